#pragma once

#include <QByteArray>
#include <QString>

namespace vistarel::project {

struct SaveResult
{
    bool ok = false;
    QString error; // the system's reason when !ok
};

// Writes the bytes to a temporary file beside `path` and renames it over the old file only
// when every byte was written, so a full disk, a missing permission or an interrupted
// write leaves the previous file intact. Any thread.
SaveResult writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace vistarel::project
