#pragma once

#include <QSize>
#include <QString>

#include <array>
#include <optional>

namespace vistarel::project {

// The resolution presets of step 3 in list order; the list's last position (7,
// "benutzerdefiniert") has no preset: the edits keep what the user typed.
struct ResolutionPreset
{
    const char* name; // the design text of the entry
    int width;
    int height;
};
inline constexpr std::array<ResolutionPreset, 7> kResolutionPresets{{
    {"SD (NTSC)", 720, 480},
    {"SD (PAL)", 720, 576},
    {"HD", 1280, 720},
    {"Full HD", 1920, 1080},
    {"2K QHD", 2048, 1080},
    {"4K UHD", 3840, 2160},
    {"4K DCI", 4096, 2160},
}};
inline constexpr const char* kUserDefinedEntry = "benutzerdefiniert";

// The largest frame side a render accepts.
inline constexpr int kMaxFrameSide = 8192;

// The frame size of the resolution texts: whole positive even numbers up to
// kMaxFrameSide (the H.264 picture needs even sides); nullopt otherwise.
std::optional<QSize> parseFrameSize(const QString& widthText, const QString& heightText);

// A frame size as step 3 stores it: the resolution list position (a preset, or 7 for a
// size of its own) and the size.
struct FrameSizeChoice
{
    int resolutionIndex = 0;
    QSize size;
    friend bool operator==(const FrameSizeChoice&, const FrameSizeChoice&) = default;
};

// Reads a size as people type it on a command line: "WIDTHxHEIGHT" (x or X, spaces
// around it allowed) within the render's limits, or a preset's short name ("720p",
// "1080p", "4k", ... see sizeNamesHelp()) or its list text ("Full HD"), any letter case.
// A typed size that equals a preset's selects that preset. nullopt when it is neither.
std::optional<FrameSizeChoice> parseSizeText(const QString& text);

// The accepted forms, for usage messages: "WxH (even, up to 8192) or one of 480p, ...".
QString sizeNamesHelp();

} // namespace vistarel::project
