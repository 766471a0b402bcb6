#pragma once

#include "project/framesize.h"

#include <QString>

namespace vistarel::app {

// The resolution presets of step 3 in list order, then the user-defined entry.
using project::kResolutionPresets;
using project::kUserDefinedEntry;
using project::ResolutionPreset;

// Whether the file-name part of a path has an extension: a point anywhere in it, as the
// file dialogs of the design see it (".vrj" and "a." count).
bool hasExtension(const QString& path);
// The path with the given extension (".mp4") appended when it has none.
QString withDefaultExtension(const QString& path, const QString& extension);
// The path with its extension replaced by the given one, or the extension appended when
// it has none.
QString replaceExtension(const QString& path, const QString& extension);

// What the job-file field holds after a change of the job switch: a name of at least 6
// characters stays; otherwise the project's last save name when it has at least 5
// characters, else the output file with the extension ".vrj".
QString prefilledJobFile(const QString& current, const QString& lastSaveName,
                         const QString& outputFile);

} // namespace vistarel::app
