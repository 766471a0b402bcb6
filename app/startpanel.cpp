/*
 * Builds the start overlay, which reports the user's choices through signals and performs none of
 * them itself. "Neues Projekt" and "Schließen" only hide the panel, "Projekt öffnen...", a recent
 * row, "Wiederherstellen" and "Verwerfen" emit signals, and the no-show switch writes the setting
 * directly. The constructor lays out a fixed column: texts, a recovery box that starts hidden, the
 * two large buttons, the recent list, then a bottom row with the switch and "Schließen".
 * showAtStart reads the switch from the settings, fills the recent list and shows the panel.
 * setRecoveryOffer shows or hides the recovery box and resizes the fixed panel to match.
 */
#include "app/startpanel.h"

#include "app/formtranslator.h"
#include "app/recentlist.h"
#include "app/style.h"
#include "app/widgets.h"
#include "project/recentprojects.h"
#include "project/settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vistarel::app {

namespace {
// Panel size without the recovery offer; setRecoveryOffer adds the box height and the gap to its
// height.
const QSize kPanelSize{560, 444};
// Fixed height of the framed recovery box; with kRecoveryGap it is exactly what the panel grows
// by, so the other rows keep their heights.
constexpr int kRecoveryBoxHeight = 140;
constexpr int kRecoveryGap = 16; // between the offer and the buttons
} // namespace

// m_recent and m_box are created in the initializer list because the layout and the connections
// below use them; m_recoveryBox and m_recoveryDetails are only set once buildRecoveryBox runs
// during the layout.
StartPanel::StartPanel(project::Settings& settings, QWidget* parent)
    : OverlayPanel(QStringLiteral("RzPanelStart"), kPanelSize, colour::kPanel, parent)
    , m_settings(settings)
    , m_recent(new RecentList(this))
    , m_box(new BoxGlyph(QStringLiteral("LabelStartNoShowBox"), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 26, 32, 20);
    layout->setSpacing(0);
    layout->addWidget(makeLabel(QStringLiteral("LabelStartTitle"),
                                QStringLiteral("Willkommen bei Vistarel"), 24, QFont::Light,
                                Qt::white, this));
    layout->addSpacing(4);
    layout->addWidget(makeLabel(QStringLiteral("LabelStartQuestion"),
                                QStringLiteral("Wie möchten Sie beginnen?"), 14, QFont::Normal,
                                colour::kDimText, this));
    layout->addSpacing(18);
    // The recovery box is added hidden, so it takes no room in the column until setRecoveryOffer
    // shows it.
    layout->addWidget(buildRecoveryBox());

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    auto* newButton = new ImageButton(QStringLiteral("MyImgButtonStartNew"), Glyph::NewProject,
                                      QStringLiteral("Neues Projekt"), this);
    auto* openButton = new ImageButton(QStringLiteral("MyImgButtonStartOpen"), Glyph::OpenProject,
                                       QStringLiteral("Projekt öffnen..."), this);
    for (ImageButton* b : {newButton, openButton}) {
        b->setFixedHeight(104);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    layout->addSpacing(22);

    QLabel* heading = makeLabel(QStringLiteral("LabelStartRecent"),
                                QStringLiteral("ZULETZT VERWENDET"), 11, QFont::DemiBold,
                                colour::kDimText, this);
    QFont spaced = heading->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    heading->setFont(spaced);
    layout->addWidget(heading);
    layout->addSpacing(8);
    // Room for exactly four rows of the recent list plus 2 pixels.
    m_recent->setFixedHeight(4 * RecentList::kRowHeight + 2);
    layout->addWidget(m_recent);
    // The stretch takes any spare height, which keeps the bottom row at the panel's lower edge.
    layout->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    auto* noShow = new ClickLabel(QStringLiteral("LabelStartNoShow"),
                                  QStringLiteral("Beim Start nicht mehr anzeigen"), this);
    bottom->addWidget(m_box);
    bottom->addWidget(noShow);
    bottom->addStretch(1);
    QAbstractButton* close = makeButton(QStringLiteral("RzBmpButtonStartClose"),
                                        QStringLiteral("Schließen"), "secondary", this);
    close->setMinimumWidth(110);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // The new-project button emits nothing: like "Schließen" it only hides the panel.
    connect(newButton, &QAbstractButton::clicked, this, &QWidget::hide);
    connect(openButton, &QAbstractButton::clicked, this, &StartPanel::openRequested);
    connect(close, &QAbstractButton::clicked, this, &QWidget::hide);
    // The box and its label toggle the same switch, so a click on either flips the flag, the tick
    // and the stored setting together.
    connect(m_box, &BoxGlyph::clicked, this, &StartPanel::toggleStartNoShow);
    connect(noShow, &ClickLabel::clicked, this, &StartPanel::toggleStartNoShow);
    connect(m_recent, &RecentList::rowClicked, this, &StartPanel::recentClicked);
}

QWidget* StartPanel::buildRecoveryBox()
{
    m_recoveryBox = new QWidget(this);
    auto* outer = new QVBoxLayout(m_recoveryBox);
    // The gap is the wrapper's bottom margin, so hiding the wrapper removes the box and the gap
    // together, matching the height setRecoveryOffer adds or takes away.
    outer->setContentsMargins(0, 0, 0, kRecoveryGap);
    auto* box = new QFrame(m_recoveryBox);
    box->setObjectName(QStringLiteral("RzPanelStartRecovery"));
    box->setFixedHeight(kRecoveryBoxHeight);
    box->setStyleSheet(QStringLiteral(
        "#RzPanelStartRecovery { border: 1px solid #2E9FFC; background-color: #2A2A2A; }"));
    outer->addWidget(box);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(6);
    column->addWidget(makeLabel(QStringLiteral("LabelStartRecoveryTitle"),
                                QStringLiteral("Nicht gespeicherte Änderungen gefunden"), 14,
                                QFont::DemiBold, Qt::white, box));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    m_recoveryDetails = makeLabel(QStringLiteral("LabelStartRecoveryInfo"), QString(), 12,
                                  QFont::Normal, colour::kDimText, box);
    m_recoveryDetails->setWordWrap(true);
    // Plain text, so the details are shown as given even if they contain characters that rich text
    // would read as markup.
    m_recoveryDetails->setTextFormat(Qt::PlainText);
    markProgramTexts(m_recoveryDetails, {QStringLiteral("Caption")});
    row->addWidget(m_recoveryDetails, 1);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    QAbstractButton* restore = makeButton(QStringLiteral("RzBmpButtonStartRestore"),
                                          QStringLiteral("Wiederherstellen"), "primary", box);
    QAbstractButton* discard = makeButton(QStringLiteral("RzBmpButtonStartDiscard"),
                                          QStringLiteral("Verwerfen"), "secondary", box);
    for (QAbstractButton* b : {restore, discard}) {
        b->setMinimumWidth(140);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    row->addLayout(buttons);
    column->addLayout(row, 1);
    connect(restore, &QAbstractButton::clicked, this, &StartPanel::restoreRequested);
    connect(discard, &QAbstractButton::clicked, this, &StartPanel::discardRequested);
    m_recoveryBox->hide();
    return m_recoveryBox;
}

void StartPanel::showAtStart(const QString& recoveryDetails)
{
    // The flag is refreshed from the settings on every call, so the tick set below matches the
    // stored value.
    FStartNoShow = !m_settings.showStartPanel();
    // Unsaved work is offered back even when the panel is switched off.
    if (FStartNoShow && recoveryDetails.isEmpty())
        return;
    fillRecentList();
    m_box->setTicked(FStartNoShow);
    setRecoveryOffer(recoveryDetails);
    showInFront();
}

void StartPanel::setRecoveryOffer(const QString& details)
{
    m_recoveryDetails->setText(details);
    m_recoveryBox->setVisible(!details.isEmpty());
    // With details the panel becomes 560 × (444 + 140 + 16) = 560 × 600; an empty text sets it
    // back to 560 × 444.
    setFixedSize(kPanelSize + QSize(0, details.isEmpty() ? 0 : kRecoveryBoxHeight + kRecoveryGap));
    if (isVisible())
        showInFront(); // centred again at its new size
}

bool StartPanel::offersRecovery() const
{
    // isHidden rather than isVisible: the offer counts even while the panel itself is hidden, for
    // example after setRecoveryOffer and before the panel is shown.
    return !m_recoveryBox->isHidden();
}

void StartPanel::fillRecentList()
{
    m_recent->setProjects(project::recentProjectsForStartPanel(m_settings));
}

void StartPanel::toggleStartNoShow()
{
    FStartNoShow = !FStartNoShow;
    m_box->setTicked(FStartNoShow);
    // The setting stores the opposite of the flag: 0 means do not show at start, 1 means show.
    m_settings.setInteger(project::settingname::ShowStartPanel, FStartNoShow ? 0 : 1);
}

void StartPanel::recentClicked(int row)
{
    // Rows outside the list's files, including -1, are ignored.
    if (row < 0 || row >= m_recent->recentFiles().size())
        return;
    emit recentRequested(m_recent->recentFiles().at(row));
}

} // namespace vistarel::app
