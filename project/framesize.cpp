/*
 * Reads frame sizes as typed on a command line and maps them onto the step-3 resolution list.
 * parseSizeText tries a preset name first; otherwise it splits WIDTHxHEIGHT and lets
 * parseFrameSize check both sides, and a typed size equal to a preset takes that preset's
 * position. sizeNamesHelp lists the aliases from the same table the parser reads.
 */
#include "project/framesize.h"

#include "project/outputsettings.h"

#include <QRegularExpression>
#include <QStringList>

namespace vistarel::project {

namespace {

// Short names people use for the presets, by list position.
struct PresetAlias
{
    const char* alias;
    int position;
};
constexpr std::array<PresetAlias, 10> kPresetAliases{{
    {"480p", 0},
    {"ntsc", 0},
    {"576p", 1},
    {"pal", 1},
    {"720p", 2},
    {"1080p", 3},
    {"2k", 4},
    {"4k", 5},
    {"2160p", 5},
    {"4k-dci", 6},
}};

std::optional<int> presetByName(const QString& text)
{
    const QString wanted = text.trimmed();
    // Aliases are tried before the list texts, both after trimming and in any letter case: "4K"
    // gives 5 and "full hd" gives 3.
    for (const PresetAlias& alias : kPresetAliases) {
        if (wanted.compare(QLatin1String(alias.alias), Qt::CaseInsensitive) == 0)
            return alias.position;
    }
    for (std::size_t i = 0; i < kResolutionPresets.size(); ++i) {
        if (wanted.compare(QLatin1String(kResolutionPresets[i].name), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return std::nullopt;
}

int presetPositionOf(QSize size)
{
    // Width and height must both match: 1920x1080 gives 3, while 1080x1920 gives
    // kUserDefinedResolution.
    for (std::size_t i = 0; i < kResolutionPresets.size(); ++i) {
        if (QSize(kResolutionPresets[i].width, kResolutionPresets[i].height) == size)
            return int(i);
    }
    return kUserDefinedResolution;
}

} // namespace

std::optional<QSize> parseFrameSize(const QString& widthText, const QString& heightText)
{
    // At most five digits keeps toInt from overflowing and refuses signs, inner spaces and empty
    // text; 0 marks a refused side, since accepted sides are positive.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,5}$"));
    const auto side = [](const QString& text) -> int {
        const QString trimmed = text.trimmed();
        if (!digits.match(trimmed).hasMatch())
            return 0;
        const int value = trimmed.toInt();
        // E.g. 1081 is odd and 9000 is above kMaxFrameSide, so both give 0.
        return value > 0 && value % 2 == 0 && value <= kMaxFrameSide ? value : 0;
    };
    const int width = side(widthText);
    const int height = side(heightText);
    if (width == 0 || height == 0)
        return std::nullopt;
    return QSize(width, height);
}

std::optional<FrameSizeChoice> parseSizeText(const QString& text)
{
    if (const std::optional<int> position = presetByName(text)) {
        const ResolutionPreset& preset = kResolutionPresets[std::size_t(*position)];
        return FrameSizeChoice{*position, QSize(preset.width, preset.height)};
    }
    // The lazy first group stops at the first x, so "1920 x 1080" splits into 1920 and 1080.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\S+?)\\s*[xX]\\s*(\\S+)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const std::optional<QSize> size = parseFrameSize(match.captured(1), match.captured(2));
    if (!size)
        return std::nullopt;
    return FrameSizeChoice{presetPositionOf(*size), *size};
}

QString sizeNamesHelp()
{
    QStringList names;
    for (const PresetAlias& alias : kPresetAliases)
        names << QLatin1String(alias.alias);
    return QStringLiteral("WIDTHxHEIGHT (even numbers, 2 to %1, e.g. 1080x1920 or 1080x1080) "
                          "or a preset: %2")
        .arg(kMaxFrameSide)
        .arg(names.join(QStringLiteral(", ")));
}

} // namespace vistarel::project
