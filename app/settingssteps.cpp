/*
 * Undo steps for slide and output settings. SlideSettingsStep swaps one slide's whole record.
 * SlideFieldsStep snapshots the view and effect fields of a range of slides on its first redo,
 * lets a subclass change them in apply, and restores the snapshot on undo. OutputSettingsStep only
 * hands the before or after settings back to the history. Every undo, and every redo after the
 * first, tells the history what came back; the first redo makes no such report.
 */
#include "app/settingssteps.h"

#include "project/slidelist.h"

namespace vistarel::app {

namespace {

// QUndoCommand ids of the steps that merge.
constexpr int kSubtitleTypingId = 1;
// Subtitle slide steps get id 1 and output steps with a nonzero field get id 2; every other step
// uses -1, which QUndoStack never merges.
constexpr int kOutputTypingId = 2;

} // namespace

// ---- one slide -----------------------------------------------------------------------

SlideSettingsStep::SlideSettingsStep(EditHistory& history, int index,
                                     std::optional<project::TMyImageInfo> before,
                                     project::TMyImageInfo after, Kind kind, Typing typing)
    : ChangeStep(history, std::move(before), std::move(after),
                 kind == Kind::Subtitle ? kSubtitleTypingId : -1, index, typing)
{
}

void SlideSettingsStep::redo()
{
    m_history.slides().setRecord(m_place, m_after);
    if (!firstRedo())
        m_history.recordsRestored(m_place, 1);
}

void SlideSettingsStep::undo()
{
    m_history.slides().setRecord(m_place, m_before);
    m_history.recordsRestored(m_place, 1);
}

// ---- many slides ---------------------------------------------------------------------

SlideFieldsSnapshot::SlideFieldsSnapshot(const project::SlideList& slides, int first, int count)
    : m_first(first)
{
    // A negative count reserves nothing, and the loop below then runs zero times.
    m_fields.reserve(std::size_t(std::max(count, 0)));
    for (int i = first; i < first + count; ++i) {
        const project::TMyImageInfo* r = slides.settings(i);
        // Only the view and effect fields are kept, not the subtitle. A slide without a record is
        // stored with hadRecord false.
        m_fields.push_back(r ? Fields{r->Duration, r->Transition, r->TransitionDuration, r->Motion,
                                      r->MotionStrength, r->Stretch, r->BlurBackground, true}
                             : Fields{0, 0, 0, 0, 0, false, false, false});
    }
}

void SlideFieldsSnapshot::restore(project::SlideList& slides) const
{
    for (int k = 0; k < count(); ++k) {
        const Fields& f = m_fields[std::size_t(k)];
        const int index = m_first + k;
        if (!f.hadRecord) {
            // A slide that had no record before the change has its settings set to null again.
            slides.setSettings(index, nullptr);
        } else if (project::TMyImageInfo* r = slides.settings(index)) {
            r->Duration = f.duration;
            r->Transition = f.transition;
            r->TransitionDuration = f.transitionDuration;
            r->Stretch = f.stretch;
            r->BlurBackground = f.blur;
            r->Motion = f.motion;
            r->MotionStrength = f.motionStrength;
        }
    }
}

void SlideFieldsStep::redo()
{
    project::SlideList& slides = m_history.slides();
    const bool first = firstRedo();
    // The snapshot is taken once, before the first apply, so it holds the fields from before the
    // change; later redos apply again over what undo restored.
    if (first) {
        const auto [from, count] = range(slides);
        m_before.emplace(slides, from, count);
    }
    apply(slides);
    if (!first)
        m_history.recordsRestored(m_before->first(), m_before->count());
}

void SlideFieldsStep::undo()
{
    m_before->restore(m_history.slides());
    m_history.recordsRestored(m_before->first(), m_before->count());
}

std::pair<int, int> SlideFieldsStep::range(const project::SlideList& slides) const
{
    // By default every slide is affected; AutomaticEffectsStep narrows this to one slide for
    // CurrentSlide.
    return {0, slides.count()};
}

ApplyViewToAllStep::ApplyViewToAllStep(EditHistory& history, int durationPosition, bool stretch,
                                       bool blur, int motion, int motionStrengthPosition)
    : SlideFieldsStep(history)
    , m_durationPosition(durationPosition)
    , m_stretch(stretch)
    , m_blur(blur)
    , m_motion(motion)
    , m_motionStrength(motionStrengthPosition)
{
}

void ApplyViewToAllStep::apply(project::SlideList& slides)
{
    project::applyViewSettingsToAll(slides, m_durationPosition, m_stretch, m_blur);
    project::applyMotionToAll(slides, m_motion, m_motionStrength);
}

ApplyEffectToAllStep::ApplyEffectToAllStep(EditHistory& history, int transition,
                                           int transitionDurationPosition)
    : SlideFieldsStep(history)
    , m_transition(transition)
    , m_durationPosition(transitionDurationPosition)
{
}

void ApplyEffectToAllStep::apply(project::SlideList& slides)
{
    project::applyEffectSettingsToAll(slides, m_transition, m_durationPosition);
}

AutomaticEffectsStep::AutomaticEffectsStep(EditHistory& history, project::AutoEffectTarget target,
                                           int currentIndex, int transitionDurationPosition,
                                           bool withMotion, std::function<int()> pickEffect)
    : SlideFieldsStep(history)
    , m_target(target)
    , m_current(currentIndex)
    , m_durationPosition(transitionDurationPosition)
    , m_withMotion(withMotion)
    , m_pick(std::move(pickEffect))
{
}

std::pair<int, int> AutomaticEffectsStep::range(const project::SlideList& slides) const
{
    if (m_target == project::AutoEffectTarget::CurrentSlide)
        return {m_current, 1};
    return {0, slides.count()};
}

void AutomaticEffectsStep::apply(project::SlideList& slides)
{
    // Which slides get an effect depends on the effects before the change.
    const std::vector<int> changing =
        m_withMotion ? project::automaticEffectSlides(slides, m_target, m_current)
                     : std::vector<int>{};
    drawEffects(slides);
    project::applyAutomaticMotion(slides, changing);
}

void AutomaticEffectsStep::drawEffects(project::SlideList& slides)
{
    // The first run takes effects from m_pick and records each one, then drops m_pick. Every later
    // redo replays the recorded picks in the same order instead of calling the picker again.
    if (m_pick) {
        project::applyAutomaticEffects(slides, m_target, m_current, m_durationPosition, [this] {
            const int effect = m_pick();
            m_picks.push_back(std::int16_t(effect));
            return effect;
        });
        m_pick = nullptr;
        return;
    }
    std::size_t next = 0;
    project::applyAutomaticEffects(slides, m_target, m_current, m_durationPosition,
                                   [&] { return int(m_picks.at(next++)); });
}

// ---- step 3 --------------------------------------------------------------------------

OutputSettingsStep::OutputSettingsStep(EditHistory& history, project::OutputSettings before,
                                       project::OutputSettings after, int field, Typing typing)
    : ChangeStep(history, std::move(before), std::move(after), field != 0 ? kOutputTypingId : -1,
                 field, typing)
{
}

// Later redos hand m_after back so the page shows it again.
void OutputSettingsStep::redo()
{
    // The first time the page holds the settings already.
    if (!firstRedo())
        m_history.outputRestored(m_after);
}

void OutputSettingsStep::undo()
{
    m_history.outputRestored(m_before);
}

} // namespace vistarel::app
