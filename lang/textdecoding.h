#pragma once

#include <QByteArray>
#include <QString>

namespace vistarel::lang {

// Decodes the bytes of a settings-like text file: a UTF-8 or UTF-16 byte-order mark
// selects that encoding; without one each line is read as UTF-8, or as Latin-1 when that
// line is not valid UTF-8 (files written by older programs in an 8-bit code page).
QString decodeTextFile(const QByteArray& bytes);

} // namespace vistarel::lang
