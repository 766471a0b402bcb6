// Step 2: the page's controls, its layout and strip sizes, and the language reload.
#include "app/step2page.h"

#include "app/autoeffectspanel.h"
#include "app/coverflowstrip.h"
#include "app/formmain.h"
#include "app/formtranslator.h"
#include "app/motioneditorpanel.h"
#include "app/previewplayer.h"
#include "app/previewview.h"
#include "app/questionpanel.h"
#include "app/step2art.h"
#include "app/style.h"
#include "app/subtitleeditor.h"
#include "app/widgets.h"
#include "project/optionlists.h"
#include "project/settings.h"
#include "project/transitioncatalogue.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vistarel::app {

namespace {

// Used for the page's left and right edges and for the gap between the settings tabs and the
// preview area.
constexpr int kMargin = 24;
// The strip's top edge. With a 200 or 400 high strip it ends at 252 or 452, so the settings area
// (kNormalStripBottomTop 278, kLargeStripBottomTop 478) starts 26 below it in both layouts.
constexpr int kStripTop = 52;
constexpr int kNormalStripHeight = 200;
constexpr int kLargeStripHeight = 400;
constexpr int kBottomReserve = 68; // under the settings area: "Zurück" and "Weiter"
// The size of "Zurück" and "Weiter". They stand 14 above the page's bottom edge, so 41 + 14 = 55
// of the 68 in kBottomReserve is used.
constexpr int kButtonWidth = 168;
constexpr int kButtonHeight = 41;
constexpr int kTransitionListWidth = 258;
// Passed into the list's item style sheet as the item height in pixels.
constexpr int kTransitionRowHeight = 17;

} // namespace

// Hides the icons and falls back only below kLargeStripMinWindowHeight. For example, height 900
// with top 478 gives {false, true}, height 900 with top 278 gives {false, false}, and 1000 gives
// {true, false} whatever the top.
Step2StripDecision step2StripRule(int windowHeight, int bottomPanelTop)
{
    if (windowHeight >= kLargeStripMinWindowHeight)
        return {true, false};
    return {false, bottomPanelTop == kLargeStripBottomTop};
}

// The build order matters: buildTop creates m_bottom, which the tabs and the preview area take as
// parent. Controls are made before connectControls wires them, and before the subtitle editor,
// effect names and icons are initialised.
Step2Page::Step2Page(TFormMain& form)
    : QWidget(&form)
    , m_form(form)
{
    setObjectName(QStringLiteral("RzPanelStep2"));
    buildTop();
    buildTabs();
    buildPreview();
    buildPanels();
    connectControls();
    // The timer fires every 200 ms from construction on. Nothing in this file stops it, so it
    // keeps running while the page is hidden.
    TimerStep2Subtitle.setObjectName(QStringLiteral("TimerStep2Subtitle"));
    TimerStep2Subtitle.setInterval(200);
    connect(&TimerStep2Subtitle, &QTimer::timeout, this, &Step2Page::TimerStep2SubtitleTimer);
    TimerStep2Subtitle.start();
    InitSubtitleEditor();
    // Needs both the filled transition list and the auto-effects panel from buildPanels, so it
    // must follow the build calls.
    SyncAutoEffectNames();
    // Sets the icons for the normal layout, since m_bottomTop starts at kNormalStripBottomTop.
    showIconPictures();
    // The list positions are saved before a language load and put back after it. This pair of
    // connections keeps the user's selections across the reload.
    connect(&m_form, &TFormMain::languageAboutToChange, this, &Step2Page::rememberListPositions);
    connect(&m_form, &TFormMain::languageChanged, this, &Step2Page::languageChanged);
}

Step2Page::~Step2Page() = default;

void Step2Page::buildTop()
{
    m_title = makeLabel(QStringLiteral("LabelStep2Title"), QStringLiteral("Aktueller Slide"), 20,
                        QFont::Light, Qt::white, this);
    m_counter = makeLabel(QStringLiteral("LabelStep2Number"), QStringLiteral("Slide 1 von 100"), 14,
                          QFont::Normal, colour::kDimText, this);
    m_counter->setAlignment(Qt::AlignCenter);
    m_normalIcon = new PictureIcon(QStringLiteral("ImageStep2ImagesNormal"), Glyph::StripNormal,
                                   QStringLiteral("Normale Ansicht"), this);
    m_largeIcon = new PictureIcon(QStringLiteral("ImageStep2ImagesLarge"), Glyph::StripLarge,
                                  QStringLiteral("Vergrößerte Ansicht"), this);
    m_strip = new CoverFlowStrip(this);
    // The settings area is created here because buildTabs and buildPreview parent their widgets
    // into it.
    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("RzPanelStep2Bottom"));
    m_back = makeButton(QStringLiteral("RzBmpButtonStep2Back"), QStringLiteral("Zurück"),
                        "secondary", this);
    m_next = makeButton(QStringLiteral("RzBmpButtonStep2Next"), QStringLiteral("Weiter"),
                        "primary", this);
}

void Step2Page::buildTabs()
{
    m_tabs = new QTabWidget(m_bottom);
    m_tabs->setObjectName(QStringLiteral("RzPageControlStep2Settings"));
    // The order of the tabs must stay Anzeige, Effekte, Untertitel, Audio, because kDisplayTab to
    // kAudioTab address them by index 0 to 3.
    m_tabs->addTab(buildDisplayTab(), QStringLiteral("Anzeige"));
    m_tabs->addTab(buildEffectsTab(), QStringLiteral("Effekte"));
    m_editor = new SubtitleEditor(m_tabs);
    auto* subtitlePage = new QWidget(m_tabs);
    auto* subtitleLayout = new QVBoxLayout(subtitlePage);
    subtitleLayout->setContentsMargins(10, 10, 10, 10);
    // Adding the editor to the layout reparents it from m_tabs to subtitlePage.
    subtitleLayout->addWidget(m_editor);
    m_tabs->addTab(subtitlePage, QStringLiteral("Untertitel"));
    m_tabs->addTab(buildAudioTab(), QStringLiteral("Audio"));
    m_tabs->setCurrentIndex(kDisplayTab);
}

QWidget* Step2Page::buildDisplayTab()
{
    auto* page = new QWidget(m_tabs);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    m_duration = makeList("ElComboBoxStep2ImageDuration", project::displayDurationEntries(), page);
    m_stretch = makeList("ElComboBoxStep2Stretch", project::yesNoEntries(), page);
    m_blur = makeList("ElComboBoxStep2Blur", project::yesNoEntries(), page);
    grid->addWidget(makeFieldLabel("LabelStep2ImageDuration",
                                   QStringLiteral("Anzeigedauer in Sekunden:"), page), 0, 0);
    grid->addWidget(m_duration, 0, 1);
    grid->addWidget(makeFieldLabel("LabelStep2Stretch", QStringLiteral("Formatfüllend anzeigen:"),
                                   page), 1, 0);
    grid->addWidget(m_stretch, 1, 1);
    grid->addWidget(makeFieldLabel("LabelStep2Blur", QStringLiteral("Unscharfer Hintergrund:"),
                                   page), 2, 0);
    grid->addWidget(m_blur, 2, 1);
    // The motion controls start at grid row 3. The apply link sits in row 5, and row 6 takes the
    // spare height.
    buildMotionControls(grid, page, 3);
    ClickLabel* apply = makeLink(QStringLiteral("LabelStep2ApplyToAll"),
                                 QStringLiteral("Für alle Slides übernehmen"),
                                 page);
    grid->addWidget(apply, 5, 1, Qt::AlignLeft | Qt::AlignTop);
    // Column 3 takes the spare width, so the labels and lists keep their natural widths.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(6, 1);
    // The lambda reads m_applyToAll only when clicked, so it is fine that the panel is made later
    // in buildPanels.
    connect(apply, &ClickLabel::clicked, this, [this] { m_applyToAll->showInFront(); });
    return page;
}

QWidget* Step2Page::buildEffectsTab()
{
    auto* page = new QWidget(m_tabs);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(10, 10, 16, 10);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    m_transitions = new QListWidget(page);
    m_transitions->setObjectName(QStringLiteral("RzListBoxStep2Transition"));
    m_transitions->setFixedWidth(kTransitionListWidth);
    m_transitions->setUniformItemSizes(true);
    m_transitions->setStyleSheet(
        QStringLiteral("QListWidget::item { height: %1px; padding: 0px 4px; }").arg(kTransitionRowHeight));
    // Row 0 is "no effect", and rows 1 to kLastListedTransition carry the catalogue ordinal equal
    // to their row. A row index therefore is a transition ordinal.
    m_transitions->addItem(QStringLiteral("kein Effekt"));
    for (int ordinal = 1; ordinal <= project::kLastListedTransition; ++ordinal)
        m_transitions->addItem(project::transitionListName(ordinal));
    // Only entry 0 is translated; the effect names are the catalogue's.
    markProgramTexts(m_transitions, {QStringLiteral("Items")});
    m_transitions->setCurrentRow(0);
    m_transitionDuration =
        makeList("ElComboBoxStep2TransitionDuration", project::transitionDurationEntries(), page);
    // Starts at the project's default duration position rather than the list's first entry.
    m_transitionDuration->setCurrentIndex(project::kDefaultTransitionDurationPosition);
    ClickLabel* apply = makeLink(QStringLiteral("LabelStep2EffectsApplyToAll"),
                                 QStringLiteral("Für alle Slides übernehmen"), page);
    QAbstractButton* automatic = makeButton(QStringLiteral("FlatButtonStep2AutoEffects"),
                                            QStringLiteral("Automatische Effekte"), "secondary", page);
    // The label stands above its list: beside it, the longer translations would run
    // into the transition list in the narrow room right of it.
    grid->addWidget(m_transitions, 0, 0, 5, 1);
    grid->addWidget(makeFieldLabel("LabelStep2TransitionDuration",
                                   QStringLiteral("Effektdauer in Sekunden:"), page), 0, 1,
                    Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(m_transitionDuration, 1, 1, Qt::AlignLeft);
    grid->addWidget(apply, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    // Row 3 has the stretch, so this button is pushed to the bottom right, below the link in row
    // 2.
    grid->addWidget(automatic, 4, 1, Qt::AlignRight | Qt::AlignBottom);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    connect(apply, &ClickLabel::clicked, this, [this] { m_effectsApplyToAll->showInFront(); });
    connect(automatic, &QAbstractButton::clicked, this, [this] { m_autoEffects->showInFront(); });
    return page;
}

QWidget* Step2Page::buildAudioTab()
{
    auto* page = new QWidget(m_tabs);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(16);
    // A fixed three-entry list: its indexes 0 to 2 are what a stored choice refers to.
    m_audio = makeList("ElComboBoxStep2VideoAudio",
                       {QStringLiteral("Originalton"), QStringLiteral("Hintergrundmusik"),
                        QStringLiteral("Originalton + Hintergrundmusik")},
                       page);
    grid->addWidget(makeFieldLabel("LabelStep2VideoAudio",
                                   QStringLiteral("Tonspur des Video-Clips:"), page), 0, 0);
    grid->addWidget(m_audio, 0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
    return page;
}

void Step2Page::buildPreview()
{
    m_previewArea = new QWidget(m_bottom);
    QLabel* caption = makeLabel(QStringLiteral("LabelStep2Preview"), QStringLiteral("Effektvorschau"),
                                15, QFont::Normal, Qt::white, m_previewArea);
    m_repeat =
        makeLink(QStringLiteral("LabelStep2TransitionRepeat"), QStringLiteral("⟳"), m_previewArea);
    // The repeat link gets its own font: no underline, 18 px, for the single ⟳ glyph.
    QFont f = m_repeat->font();
    f.setUnderline(false);
    f.setPixelSize(18);
    m_repeat->setFont(f);
    m_repeat->setToolTip(QStringLiteral("Wiederholen"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(caption);
    row->addWidget(m_repeat);
    row->addStretch(1);
    m_view = new PreviewView(m_previewArea);
    auto* column = new QVBoxLayout(m_previewArea);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addLayout(row);
    column->addWidget(m_view, 1);
    // Owned by the page and given the window's app data folder. It is stopped whenever the page
    // hides.
    m_player = new PreviewPlayer(m_form.appDataDir(), this);
}

void Step2Page::buildPanels()
{
    // The panels are children of the page itself, not of the settings area, so they can cover the
    // whole page. layoutPage raises them after each layout.
    m_applyToAll = new QuestionPanel(
        QStringLiteral("RzPanelApplyToAll"), QStringLiteral("ApplyToAll"), QStringLiteral("Anzeige"),
        QStringLiteral("Sind Sie sicher, dass die vorgenommenen Einstellungen für die Anzeige für "
                       "alle Slides übernommen werden sollen?"),
        this);
    m_effectsApplyToAll = new QuestionPanel(
        QStringLiteral("RzPanelEffectsApplyToAll"), QStringLiteral("EffectsApplyToAll"),
        QStringLiteral("Überblendungseffekt"),
        QStringLiteral("Sind Sie sicher, dass der definierte Überblendungseffekt für alle Slides "
                       "übernommen werden soll?"),
        this);
    m_autoEffects = new AutoEffectsPanel(this);
}

// Hides all four overlays, including the motion editor. hideEvent calls it only when the page is
// left, not when the window is minimised.
void Step2Page::closeOverlays()
{
    m_applyToAll->hide();
    m_effectsApplyToAll->hide();
    m_autoEffects->hide();
    m_motionEditor->hide();
}

// ---- layout ---------------------------------------------------------------------------

void Step2Page::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Every resize reruns the full manual layout; the page has no layout manager of its own.
    layoutPage();
}

void Step2Page::layoutPage()
{
    const int w = width();
    const int h = height();
    m_title->adjustSize();
    m_title->move(kMargin, 12);
    // The counter sits in a 300-wide box centred on the page. For example, w = 1200 gives x 450 to
    // 750.
    m_counter->setGeometry(w / 2 - 150, 18, 300, 24);
    // The large-strip icon is placed at the right margin, and the normal icon 8 px to its left, so
    // the normal icon's position depends on the large one.
    m_largeIcon->move(w - kMargin - m_largeIcon->width(), 18);
    m_normalIcon->move(m_largeIcon->x() - 8 - m_normalIcon->width(), 18);
    const int stripHeight = isLargeStrip() ? kLargeStripHeight : kNormalStripHeight;
    m_strip->setGeometry(kMargin, kStripTop, w - 2 * kMargin, stripHeight);
    // The settings area runs from m_bottomTop down to the button reserve, at least 120 high. At h
    // = 968 that is 968 − 478 − 68 = 422 with the large strip, or 622 with the normal one.
    m_bottom->setGeometry(kMargin, m_bottomTop, w - 2 * kMargin,
                          std::max(120, h - m_bottomTop - kBottomReserve));
    layoutSettingsArea();
    m_back->setGeometry(kMargin, h - kButtonHeight - 14, kButtonWidth, kButtonHeight);
    m_next->setGeometry(w - kMargin - kButtonWidth, h - kButtonHeight - 14, kButtonWidth,
                        kButtonHeight);
    // Raising the panels after every layout keeps them above the strip and the settings area.
    for (QWidget* panel : {static_cast<QWidget*>(m_applyToAll),
                           static_cast<QWidget*>(m_effectsApplyToAll),
                           static_cast<QWidget*>(m_autoEffects),
                           static_cast<QWidget*>(m_motionEditor)})
        panel->raise();
}

// The tabs on the left at most 620 wide, the preview beside them.
void Step2Page::layoutSettingsArea()
{
    const int w = m_bottom->width();
    const int h = m_bottom->height();
    // Takes 56% of the area's width, limited to 500..620. For example, w = 1000 gives 560, w = 800
    // gives 448 and so 500, and w = 1400 gives 784 and so 620.
    const int tabsWidth = std::clamp(w * 56 / 100, 500, 620);
    m_tabs->setGeometry(0, 0, tabsWidth, h);
    const int x = tabsWidth + kMargin;
    // The preview area keeps at least 80 of width even when the tabs take almost everything.
    m_previewArea->setGeometry(x, 0, std::max(80, w - x), h);
}

void Step2Page::setStripLayout(bool large)
{
    // m_bottomTop is the only record of the strip size; isLargeStrip, the strip height and the
    // icon states all derive from it.
    m_bottomTop = large ? kLargeStripBottomTop : kNormalStripBottomTop;
    layoutPage();
    showIconPictures();
}

void Step2Page::showIconPictures()
{
    m_largeIcon->setCurrent(isLargeStrip());
    m_normalIcon->setCurrent(!isLargeStrip());
}

void Step2Page::ImageStep2ImagesLargeClick()
{
    // A window shorter than kLargeStripMinWindowHeight refuses the large strip and leaves
    // ImagesOption unchanged.
    if (m_form.height() < kLargeStripMinWindowHeight)
        return;
    // Stored as 1 for the large strip and 0 for the normal one. restoreStartSettings reads the
    // value back at start.
    m_form.settings().setInteger(project::settingname::ImagesOption, 1);
    setStripLayout(true);
    if (isVisible())
        ShowStep2Preview(false);
}

void Step2Page::ImageStep2ImagesNormalClick()
{
    m_form.settings().setInteger(project::settingname::ImagesOption, 0);
    setStripLayout(false);
    if (isVisible())
        ShowStep2Preview(false);
}

void Step2Page::restoreStartSettings(const project::Settings& settings)
{
    // Goes through the click handler, so a start with a short window keeps the normal strip.
    if (settings.imagesOption() == 1)
        ImageStep2ImagesLargeClick();
}

void Step2Page::applyWindowHeight(int windowHeight)
{
    // Growing the window past 968 again only shows the icons. The strip stays normal until the
    // large icon is clicked, because this never calls setStripLayout(true).
    const Step2StripDecision d = step2StripRule(windowHeight, m_bottomTop);
    m_normalIcon->setVisible(d.showSizeIcons);
    m_largeIcon->setVisible(d.showSizeIcons);
    if (d.fallBackToNormal)
        setStripLayout(false); // ImagesOption keeps the user's choice
}

void Step2Page::refreshPreview()
{
    if (isVisible())
        ShowStep2Preview(false);
}

void Step2Page::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The layout is redone on every show, before any preview that was held back is played.
    layoutPage();
    if (m_pendingPreview) {
        const bool stillOnly = *m_pendingPreview;
        // Cleared before the replay, so the preview that was held back runs only once.
        m_pendingPreview.reset();
        ShowStep2Preview(stillOnly);
    }
}

void Step2Page::hideEvent(QHideEvent* event)
{
    // Leaving the page keeps what was typed last and closes the panels; a minimised
    // window (a spontaneous hide) keeps them.
    commitSubtitleEdit();
    // The preview stops on every hide, including a minimise, unlike the overlays.
    m_player->stop();
    if (!event->spontaneous())
        closeOverlays();
    QWidget::hideEvent(event);
}

// ---- language -------------------------------------------------------------------------

void Step2Page::rememberListPositions()
{
    // The brace order must match the field order of ListPositions, because this is aggregate
    // assignment.
    m_positions = {m_duration->currentIndex(),           m_stretch->currentIndex(),
                   m_blur->currentIndex(),               m_transitions->currentRow(),
                   m_transitionDuration->currentIndex(), m_audio->currentIndex(),
                   m_autoEffects->targetList()->currentIndex(),
                   m_autoEffects->durationList()->currentIndex(),
                   m_motion->currentIndex(),
                   m_motionStrength->currentIndex()};
}

void Step2Page::languageChanged()
{
    const ListPositions& p = m_positions;
    m_duration->setCurrentIndex(p.duration);
    m_stretch->setCurrentIndex(p.stretch);
    // Blur and audio are set only when a position was saved, so -1 leaves their reloaded selection
    // as it is.
    if (p.blur >= 0)
        m_blur->setCurrentIndex(p.blur);
    {
        // Blocks the list's signals while the row is set back, so restoring is not taken as a
        // user's transition choice.
        const QSignalBlocker block(m_transitions);
        m_transitions->setCurrentRow(p.transition);
    }
    m_transitionDuration->setCurrentIndex(p.transitionDuration);
    if (p.audio >= 0)
        m_audio->setCurrentIndex(p.audio);
    m_autoEffects->targetList()->setCurrentIndex(p.autoTarget);
    m_autoEffects->durationList()->setCurrentIndex(p.autoDuration);
    m_motion->setCurrentIndex(p.motion);
    m_motionStrength->setCurrentIndex(p.motionStrength);
    // After the reload the panel's links are placed again and the effect names resynced, because
    // only entry 0 of the transition list is translated. The counter, the subtitle editor and the
    // layout are then redone for the new texts.
    m_autoEffects->placeLinks();
    SyncAutoEffectNames();
    writeCounter();
    LoadSubtitleEditor();
    layoutPage();
}

void Step2Page::SyncAutoEffectNames()
{
    // Hands the transition list to the auto-effects panel, so its names follow the list's entries.
    m_autoEffects->SyncAutoEffectNames(*m_transitions);
}

} // namespace vistarel::app
