/*
 * Creates and updates slide records for the bulk actions of the editing steps. Records are made
 * lazily: bulk view and effect settings give every slide a record, starting new ones from a
 * template, whereas motion changes touch only slides that already have a record and are not video
 * files. The automatic-effect functions choose their slides by target: the current slide only,
 * slides without an effect, or all slides.
 */
#include "project/recordcreation.h"

#include "project/mediakind.h"
#include "project/optionlists.h"
#include "project/slidelist.h"

namespace vistarel::project {

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

// The template is copied into a new record only when the slide has none. The returned reference
// points into the record the slide list owns.
TMyImageInfo& recordOrNew(SlideList& slides, int index, TMyImageInfo initial)
{
    if (!slides.settings(index))
        slides.setSettings(index, std::make_unique<TMyImageInfo>(std::move(initial)));
    return *slides.settings(index);
}

// An existing record only gets its transition fields changed. Otherwise a new record is made with
// the default duration and Tahoma, and every other field at its member default.
void applyAutomaticEffect(SlideList& slides, int index, int effect, int durationPosition)
{
    if (TMyImageInfo* record = slides.settings(index)) {
        record->Transition = effect;
        record->TransitionDuration = durationPosition;
        return;
    }
    TMyImageInfo fresh;
    fresh.Duration = kDefaultDurationPosition;
    fresh.Transition = effect;
    fresh.TransitionDuration = durationPosition;
    fresh.Stretch = false;
    fresh.Font = kTahoma;
    slides.setSettings(index, std::make_unique<TMyImageInfo>(std::move(fresh)));
}

} // namespace

std::unique_ptr<TMyImageInfo> newRecordForStep2Edit()
{
    // Fields not set here, such as Motion 0 and MotionStrength 1, keep their member initialisers.
    auto record = std::make_unique<TMyImageInfo>();
    record->Duration = kDefaultDurationPosition;
    record->TransitionDuration = kDefaultTransitionDurationPosition;
    record->Font = kTahoma;
    record->FontColor = kWhite;
    record->FontSize = 1;
    return record;
}

void applyViewSettingsToAll(SlideList& slides, int durationPosition, bool stretch, bool blur)
{
    // Template for slides without a record; its duration, stretch and blur are overwritten by the
    // loop like any other record's.
    TMyImageInfo initial;
    initial.Transition = 0;
    initial.TransitionDuration = kDefaultTransitionDurationPosition;
    initial.Font = kTahoma;
    for (int i = 0; i < slides.count(); ++i) {
        TMyImageInfo& record = recordOrNew(slides, i, initial);
        record.Duration = durationPosition;
        record.Stretch = stretch;
        record.BlurBackground = blur;
    }
}

void applyEffectSettingsToAll(SlideList& slides, int transition, int transitionDurationPosition)
{
    TMyImageInfo initial;
    initial.Duration = kDefaultDurationPosition;
    initial.Stretch = false;
    initial.Font = kTahoma;
    for (int i = 0; i < slides.count(); ++i) {
        TMyImageInfo& record = recordOrNew(slides, i, initial);
        record.Transition = transition;
        record.TransitionDuration = transitionDurationPosition;
    }
}

void applyMotionToAll(SlideList& slides, int motion, int strengthPosition)
{
    // A custom motion is never applied in bulk; the call returns without changing any slide.
    if (motionKindOf(motion) == MotionKind::Custom)
        return;
    for (int i = 0; i < slides.count(); ++i) {
        TMyImageInfo* record = slides.settings(i);
        // Slides without a record stay without one, and video files keep their own motion.
        if (!record || IsVideoFile(slides.fileName(i)))
            continue;
        record->Motion = motion;
        record->MotionStrength = strengthPosition;
    }
}

std::vector<int> automaticEffectSlides(const SlideList& slides, AutoEffectTarget target,
                                       int currentIndex)
{
    std::vector<int> indices;
    if (target == AutoEffectTarget::CurrentSlide) {
        // A current index outside the list gives an empty result.
        if (currentIndex >= 0 && currentIndex < slides.count())
            indices.push_back(currentIndex);
        return indices;
    }
    for (int i = 0; i < slides.count(); ++i) {
        const TMyImageInfo* record = slides.settings(i);
        // A slide without a record counts as having no effect, just like one whose Transition is
        // 0.
        if (target == AutoEffectTarget::SlidesWithoutEffect && record && record->Transition != 0)
            continue;
        indices.push_back(i);
    }
    return indices;
}

void applyAutomaticMotion(SlideList& slides, const std::vector<int>& indices)
{
    for (const int i : indices) {
        TMyImageInfo* record = slides.settings(i);
        // No records are created here; slides without one are passed over.
        if (record && !IsVideoFile(slides.fileName(i)))
            record->Motion = int(MotionKind::Automatic);
    }
}

void applyAutomaticEffects(SlideList& slides, AutoEffectTarget target, int currentIndex,
                           int transitionDurationPosition, const std::function<int()>& pickEffect)
{
    if (target == AutoEffectTarget::CurrentSlide) {
        if (currentIndex >= 0 && currentIndex < slides.count())
            applyAutomaticEffect(slides, currentIndex, pickEffect(), transitionDurationPosition);
        return;
    }
    for (int i = 0; i < slides.count(); ++i) {
        // The effect is picked before the skip test, so every slide consumes one pick whatever the
        // target. With three slides where slide 1 already has an effect, slide 0 gets the first
        // pick, slide 1 keeps its effect, and slide 2 gets the third.
        const int effect = pickEffect();
        const TMyImageInfo* record = slides.settings(i);
        if (target == AutoEffectTarget::SlidesWithoutEffect && record && record->Transition != 0)
            continue;
        applyAutomaticEffect(slides, i, effect, transitionDurationPosition);
    }
}

} // namespace vistarel::project
