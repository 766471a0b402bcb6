#pragma once

#include "app/edithistory.h"
#include "project/myimageinfo.h"
#include "project/outputsettings.h"
#include "project/recordcreation.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vistarel::app {

// The steps of step 2 and step 3.

// Whether an edit goes on the one before it: typing in one field is one step while it
// goes on.
enum class Typing { NewStep, Continues };

// A change of one value from one state to another. Typing in one place (a slide's
// subtitle, a step-3 field) merges into one step while it continues; typed and taken back
// leaves no step.
template <typename Value> class ChangeStep : public EditStep
{
public:
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const ChangeStep*>(other);
        if (next->m_place != m_place || next->m_typing != Typing::Continues)
            return false;
        m_after = next->m_after;
        setObsolete(m_before == m_after);
        return true;
    }

protected:
    // mergeId: the QUndoCommand id of steps that merge, -1 for none.
    ChangeStep(EditHistory& history, Value before, Value after, int mergeId, int place,
               Typing typing)
        : EditStep(history)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_mergeId(mergeId)
        , m_place(place)
        , m_typing(typing)
    {
    }

    Value m_before;
    Value m_after;
    int m_mergeId;
    int m_place;
    Typing m_typing;
};

// One slide's record, from one state to another (either may be none): a step-2 setting,
// or a subtitle, whose commits merge while the typing continues.
class SlideSettingsStep : public ChangeStep<std::optional<project::TMyImageInfo>>
{
public:
    enum class Kind { Setting, Subtitle };

    SlideSettingsStep(EditHistory& history, int index, std::optional<project::TMyImageInfo> before,
                      project::TMyImageInfo after, Kind kind = Kind::Setting,
                      Typing typing = Typing::NewStep);
    void redo() override;
    void undo() override;
};

// The list fields of a range of slides (display duration, effect, effect duration,
// motion and its strength, stretch, blur) and whether each had a record: what apply-to-all
// and automatic effects change, kept in 24 bytes a slide.
class SlideFieldsSnapshot
{
public:
    SlideFieldsSnapshot(const project::SlideList& slides, int first, int count);
    // Takes away the records made since and writes the fields back into the others.
    void restore(project::SlideList& slides) const;
    int first() const { return m_first; }
    int count() const { return int(m_fields.size()); }

private:
    struct Fields
    {
        std::int32_t duration;
        std::int32_t transition;
        std::int32_t transitionDuration;
        std::int32_t motion;
        std::int32_t motionStrength;
        bool stretch;
        bool blur;
        bool hadRecord;
    };
    int m_first;
    std::vector<Fields> m_fields;
};

// A step that changes list fields of many slides (apply to all, automatic effects): what
// they were before comes back on undo.
class SlideFieldsStep : public EditStep
{
public:
    void redo() override;
    void undo() override;

protected:
    using EditStep::EditStep;
    // The slides the step changes: first and count (all slides unless said otherwise).
    virtual std::pair<int, int> range(const project::SlideList& slides) const;
    // Makes the change (the first time and on every redo).
    virtual void apply(project::SlideList& slides) = 0;

private:
    std::optional<SlideFieldsSnapshot> m_before;
};

// "Für alle Slides übernehmen" on "Anzeige": display duration, stretch, blur and motion.
class ApplyViewToAllStep : public SlideFieldsStep
{
public:
    ApplyViewToAllStep(EditHistory& history, int durationPosition, bool stretch, bool blur,
                       int motion, int motionStrengthPosition);

private:
    void apply(project::SlideList& slides) override;
    int m_durationPosition;
    bool m_stretch;
    bool m_blur;
    int m_motion;
    int m_motionStrength;
};

// "Für alle Slides übernehmen" on "Effekte": the effect and its duration.
class ApplyEffectToAllStep : public SlideFieldsStep
{
public:
    ApplyEffectToAllStep(EditHistory& history, int transition, int transitionDurationPosition);

private:
    void apply(project::SlideList& slides) override;
    int m_transition;
    int m_durationPosition;
};

// Automatic effects: the effects drawn the first time come back on a redo.
class AutomaticEffectsStep : public SlideFieldsStep
{
public:
    AutomaticEffectsStep(EditHistory& history, project::AutoEffectTarget target, int currentIndex,
                         int transitionDurationPosition, bool withMotion,
                         std::function<int()> pickEffect);

private:
    std::pair<int, int> range(const project::SlideList& slides) const override;
    void apply(project::SlideList& slides) override;
    void drawEffects(project::SlideList& slides);
    project::AutoEffectTarget m_target;
    int m_current;
    int m_durationPosition;
    bool m_withMotion;
    std::function<int()> m_pick;       // until the first draw is done
    std::vector<std::int16_t> m_picks; // in the order they were drawn
};

// Step 3's stored settings, from one state to another. Typing in one field is one step
// while it goes on (field: any number naming the field, 0 for edits that are not typing).
class OutputSettingsStep : public ChangeStep<project::OutputSettings>
{
public:
    OutputSettingsStep(EditHistory& history, project::OutputSettings before,
                       project::OutputSettings after, int field = 0,
                       Typing typing = Typing::NewStep);
    void redo() override;
    void undo() override;
};

} // namespace vistarel::app
