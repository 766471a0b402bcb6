// Step 2: showing and storing a slide's settings, the change handlers, the preview
// request, and the apply-to-all and automatic-effects panels.
#include "app/autoeffectspanel.h"
#include "app/coverflowstrip.h"
#include "app/edithistory.h"
#include "app/formmain.h"
#include "app/motioneditorpanel.h"
#include "app/previewplayer.h"
#include "app/previewview.h"
#include "app/questionpanel.h"
#include "app/settingssteps.h"
#include "app/step2art.h"
#include "app/step2page.h"
#include "app/step3page.h"
#include "app/subtitleeditor.h"
#include "app/widgets.h"
#include "app/windowhost.h"
#include "project/mediakind.h"
#include "project/optionlists.h"
#include "project/recordcreation.h"
#include "project/slidelist.h"
#include "project/transitioncatalogue.h"
#include "render/export/renderjob.h"
#include "render/picture/compose.h"
#include "render/picture/pictureloader.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabWidget>

#include <random>

namespace vistarel::app {

namespace {

using project::TMyImageInfo;

using project::kNoPosition;
using project::kYesPosition;
// Number of entries in the audio list; a stored AudioMode outside 0..2 is shown as the first
// entry.
constexpr int kAudioEntries = 3;

// A stored position the list has no entry for shows as no selection.
int positionIn(const QComboBox* list, int position)
{
    // For example, a list of 10 entries and a stored 12 gives -1, so the list shows no selection
    // instead of a wrong entry.
    return position >= 0 && position < list->count() ? position : -1;
}

// The 241 entries of the transition list: a stored ordinal 241..250 (only from project
// files) has no entry.
bool isListedTransition(int ordinal)
{
    // Only ordinals up to kLastListedTransition get a row in the list; ShowSlideSettings leaves
    // the list without a selection for any other ordinal.
    return ordinal >= 0 && ordinal <= project::kLastListedTransition;
}

// Wider than isListedTransition: it also accepts the stored ordinals the list has no row for, so
// the preview can still play them.
bool isTransitionOrdinal(int ordinal)
{
    return ordinal >= 0 && ordinal < project::kTransitionCount;
}

// A list without selection (a stored value it has no entry for) gives the default.
int positionOr(int position, int fallback)
{
    // For example, positionOr(-1, 5) gives 5 and positionOr(3, 5) gives 3.
    return position >= 0 ? position : fallback;
}

// Gives the undo step its own copy of the record as it was before the edit, or nullopt when the
// slide had no record yet.
std::optional<TMyImageInfo> recordOf(const TMyImageInfo* record)
{
    return record ? std::optional<TMyImageInfo>(*record) : std::nullopt;
}

} // namespace

void Step2Page::connectControls()
{
    connect(m_strip, &CoverFlowStrip::currentChanged, this, &Step2Page::selectionChanged);
    // While the strip's slider is held, selectionChanged only shows the settings; the preview
    // waits for the release, so dragging past many slides does not start a preview for each one.
    connect(m_strip, &CoverFlowStrip::sliderPressed, this, [this] { InsideScroll = true; });
    connect(m_strip, &CoverFlowStrip::sliderReleased, this, [this] {
        // A release without a matching press (InsideScroll already false) plays nothing.
        if (!InsideScroll)
            return;
        InsideScroll = false;
        ShowStep2Preview(false);
    });
    // activated is emitted only on a user's choice, not on setCurrentIndex, so ShowSlideSettings
    // can fill these lists without storing anything.
    connect(m_duration, &QComboBox::activated, this, &Step2Page::StoreSlideSettings);
    connect(m_stretch, &QComboBox::activated, this, &Step2Page::ElComboBoxStep2StretchChange);
    connect(m_blur, &QComboBox::activated, this, &Step2Page::ElComboBoxStep2BlurChange);
    connect(m_transitionDuration, &QComboBox::activated, this, &Step2Page::StoreSlideSettings);
    connect(m_audio, &QComboBox::activated, this, &Step2Page::StoreSlideSettings);
    // A user's move through the list (mouse or keys) changes the current row; a click on
    // the row that is already current changes nothing and is caught as a click.
    connect(m_transitions, &QListWidget::currentRowChanged, this, &Step2Page::transitionChosen);
    // The viewport filter records the current row at each mouse press; the click handler below
    // compares against it.
    m_transitions->viewport()->installEventFilter(this);
    connect(m_transitions, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Only a click on the row that was already current replays the transition here; a click
        // that moved the row was already handled through currentRowChanged, and handling it again
        // would store and play twice.
        if (m_transitions->row(item) == m_transitionRowAtPress)
            transitionChosen();
    });
    connect(m_repeat, &ClickLabel::clicked, this, &Step2Page::LabelStep2TransitionRepeatClick);
    connect(m_back, &QAbstractButton::clicked, this, &Step2Page::backRequested);
    connect(m_next, &QAbstractButton::clicked, this, &Step2Page::nextRequested);
    connect(m_normalIcon, &QAbstractButton::clicked, this, &Step2Page::ImageStep2ImagesNormalClick);
    connect(m_largeIcon, &QAbstractButton::clicked, this, &Step2Page::ImageStep2ImagesLargeClick);
    // The view takes its hidden look while the player prepares, until frames arrive through
    // frameReady.
    connect(m_player, &PreviewPlayer::preparing, m_view, [this] { m_view->setHiddenLook(true); });
    connect(m_player, &PreviewPlayer::frameReady, m_view, &PreviewView::showPicture);
    connect(m_player, &PreviewPlayer::loadFailed, this, [this](const QString& file) {
        render::showPictureLoadError(m_form.host(), file);
    });
    connect(m_applyToAll, &QuestionPanel::yes, this, &Step2Page::applyViewSettingsToAll);
    connect(m_applyToAll, &QuestionPanel::no, m_applyToAll, &QWidget::hide);
    connect(m_effectsApplyToAll, &QuestionPanel::yes, this, &Step2Page::applyEffectSettingsToAll);
    connect(m_effectsApplyToAll, &QuestionPanel::no, m_effectsApplyToAll, &QWidget::hide);
    connect(m_autoEffects, &AutoEffectsPanel::applyClicked, this, &Step2Page::applyAutomaticEffects);
    connect(m_autoEffects, &AutoEffectsPanel::cancelClicked, m_autoEffects, &QWidget::hide);
    // Leaving the editor commits a pending edit as the timer would, then ends the typing burst so
    // the next typing becomes its own undo step.
    connect(m_editor->edit(), &SubtitleTextEdit::focusLost, this, [this] {
        TimerStep2SubtitleTimer();
        endSubtitleTyping();
    });
    connect(&m_form.history(), &EditHistory::slideRecordsRestored, this,
            &Step2Page::recordsRestored);
    // A structural change to the slide list can make FSubIdx name a different slide; -1 makes
    // commitSubtitleEdit skip the commit instead of writing the editor's text to the wrong slide.
    connect(&m_form.slides(), &QAbstractItemModel::modelReset, this, [this] { FSubIdx = -1; });
    connect(&m_form.slides(), &QAbstractItemModel::rowsRemoved, this, [this] { FSubIdx = -1; });
    connect(&m_form.slides(), &QAbstractItemModel::rowsInserted, this, [this] { FSubIdx = -1; });
    connect(&m_form.slides(), &QAbstractItemModel::layoutChanged, this, [this] { FSubIdx = -1; });
}

bool Step2Page::eventFilter(QObject* watched, QEvent* event)
{
    // The row is read before the press changes it; the event is still passed on, so the list
    // handles the press as usual.
    if (watched == m_transitions->viewport() && event->type() == QEvent::MouseButtonPress)
        m_transitionRowAtPress = m_transitions->currentRow();
    return QWidget::eventFilter(watched, event);
}

int Step2Page::currentSlide() const
{
    const int c = m_strip->currentIndex();
    // A strip index the slide list has no record for (for example, while the two counts differ)
    // counts as no current slide.
    return c >= 0 && c < m_form.slides().count() ? c : -1;
}

// ImageEnMViewStep2ImagesImageSelect
void Step2Page::selectionChanged()
{
    ShowSlideSettings();
    // While the slider is dragged, the release handler plays the preview once.
    if (!InsideScroll)
        ShowStep2Preview(false);
}

void Step2Page::ShowSlideSettings()
{
    // An edit the timer has not taken yet belongs to the slide the editor shows.
    commitSubtitleEdit();
    const int c = currentSlide();
    const TMyImageInfo* r = c >= 0 ? m_form.slides().settings(c) : nullptr;
    {
        // The blocker keeps setCurrentRow from emitting currentRowChanged, which would call
        // transitionChosen and store and replay the slide. The combo boxes need no blocker,
        // because they are connected through activated.
        const QSignalBlocker block(m_transitions);
        if (r) {
            m_duration->setCurrentIndex(positionIn(m_duration, r->Duration));
            m_audio->setCurrentIndex(r->AudioMode >= 0 && r->AudioMode < kAudioEntries ? r->AudioMode : 0);
            m_transitions->setCurrentRow(isListedTransition(r->Transition) ? r->Transition : -1);
            m_transitionDuration->setCurrentIndex(positionIn(m_transitionDuration, r->TransitionDuration));
            m_stretch->setCurrentIndex(r->Stretch ? kYesPosition : kNoPosition);
            m_blur->setCurrentIndex(r->BlurBackground ? kYesPosition : kNoPosition);
        } else {
            m_duration->setCurrentIndex(project::kDefaultDurationPosition);
            m_audio->setCurrentIndex(0);
            m_transitions->setCurrentRow(0);
            m_transitionDuration->setCurrentIndex(project::kDefaultTransitionDurationPosition);
            m_stretch->setCurrentIndex(kNoPosition);
            m_blur->setCurrentIndex(kNoPosition);
        }
    }
    showMotionSettings(r);
    // Blur applies only to slides that are not stretched; slideOf in ShowStep2Preview ignores blur
    // on a stretched slide for the same reason.
    m_blur->setEnabled(m_stretch->currentIndex() == kNoPosition);
    // No slide counts as not a clip, so the duration list stays enabled and the audio tab is
    // hidden.
    SetMediaKindControls(c >= 0 && project::IsVideoFile(m_form.slides().fileName(c)));
    LoadSubtitleEditor();
    // Also ends a burst begun on the slide shown before, so typing on this slide starts a new undo
    // step.
    endSubtitleTyping();
    writeCounter();
}

void Step2Page::writeCounter()
{
    const int c = currentSlide();
    if (c >= 0)
        m_counter->setText(m_form.str(12) + QString::number(c + 1) + m_form.str(13) +
                           QString::number(m_strip->count()));
}

void Step2Page::SetMediaKindControls(bool isClip)
{
    m_duration->setEnabled(!isClip);
    updateMotionControls();
    // The audio tab is left before it is hidden, so a hidden tab never stays current.
    if (!isClip && m_tabs->currentIndex() == kAudioTab)
        m_tabs->setCurrentIndex(kDisplayTab);
    m_tabs->setTabVisible(kAudioTab, isClip);
}

void Step2Page::StoreSlideSettings()
{
    storeSlideSettings(currentSlide());
}

void Step2Page::storeSlideSettings(int index)
{
    project::SlideList& slides = m_form.slides();
    if (index < 0 || index >= slides.count())
        return;
    const TMyImageInfo* current = slides.settings(index);
    // A slide without a record starts from a new record, so a first edit compares against its
    // default values.
    TMyImageInfo r = current ? *current : *project::newRecordForStep2Edit();
    const int stretch = m_stretch->currentIndex();
    const int blur = m_blur->currentIndex();
    bool changed = false;
    // changed is true when at least one storeField call reports a change.
    changed |= storeField(r.Duration, m_duration->currentIndex(), m_duration->currentIndex());
    changed |= storeField(r.Transition, m_transitions->currentRow(), m_transitions->currentRow());
    changed |= storeField(r.TransitionDuration, m_transitionDuration->currentIndex(),
                          m_transitionDuration->currentIndex());
    changed |= storeField(r.Stretch, stretch, stretch == kYesPosition);
    changed |= storeField(r.BlurBackground, blur, blur == kYesPosition);
    changed |= storeField(r.AudioMode, m_audio->currentIndex(), m_audio->currentIndex());
    // With no audio selection the record keeps mode 0, matching what ShowSlideSettings shows for
    // an out-of-range mode.
    if (m_audio->currentIndex() < 0)
        r.AudioMode = 0;
    changed |= storeMotionSettings(r);
    // A reported change becomes an undo step that holds the record before the edit. Otherwise the
    // record is written directly and is not an undo step: a missing record is created, or one that
    // differs from what the controls show (for example, an AudioMode forced to 0) is corrected.
    if (changed)
        m_form.history().push(
            new SlideSettingsStep(m_form.history(), index, recordOf(current), std::move(r)));
    else if (!current || r != *current)
        slides.setRecord(index, r); // a record made with the values it shows is no edit
}

// A subtitle the editor has accepted. The commits of one typing burst (the same slide,
// no pause over kTypingPauseMs, the editor kept the focus) are one step.
void Step2Page::storeSubtitle(int index, const QString& rtf, const QString& snapshotHex)
{
    const TMyImageInfo* current = m_form.slides().settings(index);
    TMyImageInfo r = current ? *current : *project::newRecordForStep2Edit();
    r.Subtitle = rtf;
    r.SubtitleEdit = snapshotHex;
    // An unchanged subtitle pushes no step and does not restart the pause clock.
    if (current && r == *current)
        return;
    // For example, two commits on slide 3 closer together than kTypingPauseMs merge into one step;
    // a commit on another slide, or one after a longer pause, starts a new step.
    const bool continues = index == m_typingSlide && m_typingClock.isValid() &&
                           m_typingClock.elapsed() < kTypingPauseMs;
    m_form.history().push(new SlideSettingsStep(m_form.history(), index, recordOf(current),
                                                std::move(r), SlideSettingsStep::Kind::Subtitle,
                                                continues ? Typing::Continues : Typing::NewStep));
    // The slide and the clock of this commit decide whether the next commit continues this step.
    m_typingSlide = index;
    m_typingClock.restart();
}

void Step2Page::endSubtitleTyping()
{
    // -1 matches no slide index, so the next storeSubtitle always starts a new step.
    m_typingSlide = -1;
}

// After an undo or redo: the page shows what came back, on the slide it belongs to.
void Step2Page::recordsRestored(int first, int count)
{
    // While the page is hidden nothing is refreshed.
    if (!isVisible())
        return; // entering step 2 shows the records afresh
    const int c = currentSlide();
    // When a single record came back on a slide other than the current one, the strip moves to
    // that slide.
    if (count == 1 && first != c && first >= 0 && first < m_strip->count()) {
        m_strip->setCurrentIndex(first); // shows its settings and plays its preview
        return;
    }
    // Otherwise the current slide is refreshed, with a still preview only.
    ShowSlideSettings();
    ShowStep2Preview(true);
}

// RzListBoxStep2TransitionClick
void Step2Page::transitionChosen()
{
    StoreSlideSettings();
    // A transition change plays the whole transition; a stretch or blur change needs only a still
    // frame.
    ShowStep2Preview(false);
}

void Step2Page::ElComboBoxStep2StretchChange()
{
    m_blur->setEnabled(m_stretch->currentIndex() == kNoPosition);
    StoreSlideSettings();
    ShowStep2Preview(true);
}

void Step2Page::ElComboBoxStep2BlurChange()
{
    StoreSlideSettings();
    ShowStep2Preview(true);
}

void Step2Page::LabelStep2TransitionRepeatClick()
{
    StoreSlideSettings();
    ShowStep2Preview(false);
}

void Step2Page::ShowStep2Preview(bool stillOnly)
{
    // A preview requested while the page is hidden is kept for later, at the view's real size.
    if (!isVisible()) {
        // Made when the page is shown, at the view's real size.
        m_pendingPreview = m_pendingPreview.value_or(true) && stillOnly;
        return;
    }
    const int c = currentSlide();
    const TMyImageInfo* r = c >= 0 ? m_form.slides().settings(c) : nullptr;
    int effect = m_transitions->currentRow();
    // With no list row, a stored ordinal that is a valid transition is played as stored; otherwise
    // row 0 is selected without signals and used.
    if (effect < 0 && r && isTransitionOrdinal(r->Transition)) {
        effect = r->Transition; // an effect the list does not offer plays as stored
    } else if (effect < 0) {
        const QSignalBlocker block(m_transitions);
        m_transitions->setCurrentRow(0);
        effect = 0;
    }
    // With no slide, playback stops and the view is cleared.
    if (c < 0) {
        m_player->stop();
        m_view->clear();
        return;
    }
    const auto slideOf = [this](int i) {
        const TMyImageInfo* s = m_form.slides().settings(i);
        const bool stretch = s && s->Stretch;
        // A slide without a record is previewed neither stretched nor blurred.
        return PreviewSlide{m_form.slides().fileName(i), stretch, s && s->BlurBackground && !stretch};
    };
    PreviewRequest request;
    request.size = previewFrameSize();
    request.current = slideOf(c);
    // The first slide has no previous slide to transition from.
    if (c > 0)
        request.previous = slideOf(c - 1);
    request.effect = effect;
    const int p = m_transitionDuration->currentIndex();
    // Positions 0..9 map through transitionMsOfPosition; a list without a selection, or any other
    // position, plays for 1000 ms.
    request.durationMs = p >= 0 && p <= 9 ? int(project::transitionMsOfPosition(p)) : 1000;
    request.stillOnly = stillOnly;
    request.motion = previewMotion(c);
    // The subtitle travels with the request only when the record has one.
    if (r && !r->Subtitle.isEmpty())
        request.subtitle = {r->Subtitle, r->Font, r->FontColor, r->FontSize};
    m_player->play(request);
}

// The frame the preview composes: the video's proportions (step 3's size; the view's own
// while that size is not a usable one), as large as the view allows.
QSize Step2Page::previewFrameSize() const
{
    const project::OutputSettings output = m_form.step3()->outputSettings();
    const std::optional<QSize> size =
        render::parseFrameSize(output.ResolutionX, output.ResolutionY);
    // An unparsable step-3 size becomes an empty QSize, which frameRectInView takes as the case
    // for using the view's own proportions.
    return render::frameRectInView(size.value_or(QSize()), m_view->pixelSize()).size();
}

// ---- apply to all and automatic effects -------------------------------------------

void Step2Page::applyViewSettingsToAll()
{
    // Lists without a selection fall back to their defaults (motion to position 0), so the step
    // always carries valid positions.
    m_form.history().push(new ApplyViewToAllStep(
        m_form.history(), positionOr(m_duration->currentIndex(), project::kDefaultDurationPosition),
        m_stretch->currentIndex() == kYesPosition, m_blur->currentIndex() == kYesPosition,
        positionOr(m_motion->currentIndex(), 0),
        positionOr(m_motionStrength->currentIndex(), project::kDefaultMotionStrengthPosition)));
    m_applyToAll->hide();
}

void Step2Page::applyEffectSettingsToAll()
{
    const int c = currentSlide();
    const TMyImageInfo* r = c >= 0 ? m_form.slides().settings(c) : nullptr;
    // Without a list row, the current slide's stored ordinal is used, or 0 when there is no slide.
    m_form.history().push(new ApplyEffectToAllStep(
        m_form.history(), positionOr(m_transitions->currentRow(), r ? r->Transition : 0),
        positionOr(m_transitionDuration->currentIndex(),
                   project::kDefaultTransitionDurationPosition)));
    m_effectsApplyToAll->hide();
}

void Step2Page::applyAutomaticEffects()
{
    // With no effect ticked, only a warning is shown and no step is pushed.
    if (m_autoEffects->CountTickedEffects() == 0) {
        m_form.messageBox(m_form.str(74), MessageKind::Warning);
        return;
    }
    // The generator is seeded from the clock, so each apply draws a different sequence of effects.
    std::mt19937 generator(std::uint32_t(QDateTime::currentMSecsSinceEpoch()));
    m_form.history().push(new AutomaticEffectsStep(
        m_form.history(), m_autoEffects->target(), currentSlide(), m_autoEffects->durationPosition(),
        m_autoEffects->withMotion(), [&] { return m_autoEffects->PickAutoEffect(generator); }));
    // The records may have changed, so the page shows the current slide again, with the preview
    // skipped while the slider is held.
    ShowSlideSettings();
    if (!InsideScroll)
        ShowStep2Preview(false);
    m_autoEffects->hide();
}

} // namespace vistarel::app
