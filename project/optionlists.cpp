/*
 * Holds the fixed option lists whose positions slide records and project files store, and turns
 * stored positions into usable values. The list functions build a new list on each call, while the
 * converters keep a function-static copy made on first use. Every converter tolerates any stored
 * integer: out-of-range input falls back to a default, or is clamped for transition times, so a
 * damaged project still yields values the rest of the program can use.
 */
#include "project/optionlists.h"

#include <algorithm>

namespace vistarel::project {

QStringList yesNoEntries()
{
    return {QStringLiteral("ja"), QStringLiteral("nein")};
}

QStringList displayDurationEntries()
{
    return {QStringLiteral("1"),  QStringLiteral("2"),  QStringLiteral("3"),
            QStringLiteral("4"),  QStringLiteral("5"),  QStringLiteral("6"),
            QStringLiteral("7"),  QStringLiteral("8"),  QStringLiteral("9"),
            QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
            QStringLiteral("25"), QStringLiteral("30"), QStringLiteral("40"),
            QStringLiteral("50"), QStringLiteral("60")};
}

QStringList transitionDurationEntries()
{
    return {QStringLiteral("0.5"),  QStringLiteral("0.75"), QStringLiteral("1.0"),
            QStringLiteral("1.25"), QStringLiteral("1.5"),  QStringLiteral("1.75"),
            QStringLiteral("2.0"),  QStringLiteral("2.25"), QStringLiteral("2.5"),
            QStringLiteral("2.75")};
}

int displaySecondsOfDuration(std::int32_t position)
{
    // Built once on the first call. Position 10 reads "15" and gives 15 seconds; position 17 or -1
    // has no entry and gives 5, as would an entry whose text failed to parse.
    static const QStringList entries = displayDurationEntries();
    if (position < 0 || position >= entries.size())
        return kFallbackDisplaySeconds;
    bool ok = false;
    const int seconds = entries[position].toInt(&ok);
    return ok ? seconds : kFallbackDisplaySeconds;
}

std::int64_t transitionMsOfPosition(std::int32_t position)
{
    // Computed, not looked up, so positions past the list still mean something: position 2 gives
    // 1000 ms, -3 gives -250 and clamps to 0, and 300 gives 75500 and clamps to 60000. The 64-bit
    // product cannot overflow for any 32-bit position.
    return std::clamp<std::int64_t>(500 + 250 * std::int64_t(position), 0, kMaxTimingMs);
}

MotionKind motionKindOf(std::int32_t stored)
{
    // The cast is valid because the enumerators' values equal the list positions 0..8.
    return (stored >= 0 && stored < kMotionKindCount) ? MotionKind(stored) : MotionKind::None;
}

QStringList motionEntries()
{
    return {QStringLiteral("keine"),
            QStringLiteral("automatisch"),
            QStringLiteral("hineinzoomen"),
            QStringLiteral("herauszoomen"),
            QStringLiteral("von links nach rechts"),
            QStringLiteral("von rechts nach links"),
            QStringLiteral("von oben nach unten"),
            QStringLiteral("von unten nach oben"),
            QStringLiteral("eigene")};
}

QStringList motionStrengthEntries()
{
    return {QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
            QStringLiteral("30")};
}

double motionStrengthOf(std::int32_t position)
{
    static const QStringList entries = motionStrengthEntries();
    // An out-of-range position is replaced by the default position 1 before the lookup. Position 4
    // reads "30" and gives 0.30; position 9 gives 0.10.
    if (position < 0 || position >= entries.size())
        position = kDefaultMotionStrengthPosition;
    return entries[position].toDouble() / 100.0;
}

AudioMode audioModeOf(std::int32_t stored)
{
    // For example, a stored 3 becomes OwnSound.
    return (stored >= 0 && stored <= 2) ? AudioMode(stored) : AudioMode::OwnSound;
}

TimingMode timingModeOf(std::int32_t stored)
{
    return (stored >= 0 && stored <= 2) ? TimingMode(stored) : TimingMode::AsSet;
}

} // namespace vistarel::project
