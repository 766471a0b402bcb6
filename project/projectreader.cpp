/*
 * Loads a project into a slide list and output settings. The path must be an existing regular file
 * no larger than the size cap; its bytes are decoded, parsed as an INI document, and then the
 * sections Image0, Image1, … are walked in order. Slides whose media file exists are appended with
 * a record built from their keys. Missing slides go to a caller callback, which can skip them or
 * abort. "[Settings]" is read last, and every missing or unparsable key takes a fixed fallback.
 */
#include "project/projectfile.h"

#include "lang/inifile.h"
#include "lang/textdecoding.h"
#include "project/myimageinfo.h"
#include "project/optionlists.h"
#include "project/slidelist.h"
#include "project/transitioncatalogue.h"
#include "project/valuesyntax.h"
#include "subtitle/subtitleforms.h"

#include <QFile>
#include <QFileInfo>

namespace vistarel::project {

namespace {

using lang::IniDocument;

const QString kSettings = QStringLiteral("Settings");

// A missing key and a value the project-integer parser rejects both give the fallback.
std::int32_t readInteger(const IniDocument& doc, const QString& section, const char* key,
                         std::int32_t fallback)
{
    const auto text = doc.value(section, QLatin1String(key));
    if (!text)
        return fallback;
    return parseProjectInteger(*text).value_or(fallback);
}

QString readText(const IniDocument& doc, const QString& section, const char* key,
                 const QString& fallback = {})
{
    return doc.value(section, QLatin1String(key), fallback);
}

// The effect of a slide section: a known "TransitionName" wins over "Transition".
std::int32_t readTransition(const IniDocument& doc, const QString& section)
{
    // An empty name, or one the transition catalogue does not know, falls back to the numeric
    // "Transition" key, and then to 0 (no effect).
    const QString name = readText(doc, section, "TransitionName");
    if (!name.isEmpty()) {
        if (const auto ordinal = transitionOrdinal(name))
            return *ordinal;
    }
    return readInteger(doc, section, "Transition", 0);
}

TMyImageInfo readRecord(const IniDocument& doc, const QString& section)
{
    // Fallbacks for missing keys: Duration 4 (5 s), TransitionDuration 2 (1.0 s), FontSize 1, font
    // Tahoma, colour white, motion 0. An unparsable rectangle becomes an empty QRectF, which the
    // writer treats as unset.
    TMyImageInfo r;
    r.Duration = readInteger(doc, section, "Duration", 4);
    r.Transition = readTransition(doc, section);
    r.TransitionDuration = readInteger(doc, section, "TransitionDuration", 2);
    r.Stretch = parseProjectBoolean(readText(doc, section, "Stretch", QStringLiteral("False")));
    r.BlurBackground =
        parseProjectBoolean(readText(doc, section, "BlurBackground", QStringLiteral("False")));
    r.Subtitle = subtitle::DecodeSubtitleFromProject(readText(doc, section, "Subtitle"));
    r.SubtitleEdit = readText(doc, section, "SubtitleEdit");
    r.Font = readText(doc, section, "Font", QStringLiteral("Tahoma"));
    r.FontColor = parseProjectColour(readText(doc, section, "FontColor")).value_or(kWhite);
    r.FontSize = readInteger(doc, section, "FontSize", 1);
    r.AudioMode = readInteger(doc, section, "AudioMode", 0);
    r.Motion = readInteger(doc, section, "Motion", 0);
    r.MotionStrength = readInteger(doc, section, "MotionStrength", kDefaultMotionStrengthPosition);
    r.MotionStart = parseProjectRect(readText(doc, section, "MotionStart")).value_or(QRectF());
    r.MotionEnd = parseProjectRect(readText(doc, section, "MotionEnd")).value_or(QRectF());
    return r;
}

OutputSettings readOutputSettings(const IniDocument& doc)
{
    OutputSettings s;
    s.ResolutionIndex = readInteger(doc, kSettings, "ResolutionIndex", 0);
    s.ResolutionX = readText(doc, kSettings, "ResolutionX", QStringLiteral("1920"));
    s.ResolutionY = readText(doc, kSettings, "ResolutionY", QStringLiteral("1080"));
    s.MusicIndex = readInteger(doc, kSettings, "MusicIndex", 1);
    s.MusicRepeat = readInteger(doc, kSettings, "MusicRepeat", 1);
    s.MusicFiles = splitMusicFileValue(readText(doc, kSettings, "MusicFile"));
    s.OutputFile = readText(doc, kSettings, "OutputFile");
    // Taking the struct's own default keeps reading in step with the writer, which omits the key
    // at that value.
    s.MusicTiming = readInteger(doc, kSettings, "MusicTiming", OutputSettings{}.MusicTiming);
    return s;
}

// Reads the file whole, refusing what cannot be a project (too large, unreadable).
std::optional<QString> readFileText(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    // The size is checked before any read, so a huge file is refused without loading it.
    if (file.size() > kMaxProjectFileBytes) {
        error = QStringLiteral("The file is too large to be a project (%1 bytes).")
                    .arg(file.size());
        return std::nullopt;
    }
    // Reads at most one byte past the cap, so a file that grows after the size check still cannot
    // make the read unbounded.
    const QByteArray bytes = file.read(kMaxProjectFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    return lang::decodeTextFile(bytes);
}

} // namespace

LoadResult readProjectFile(const QString& path, SlideList& slides, OutputSettings& output,
                           const LoadCallbacks& callbacks)
{
    LoadResult result;
    const QFileInfo info(path);
    // The existence check comes first so that a missing path reports FileNotFound and not
    // Unreadable.
    if (!info.exists()) {
        result.status = LoadResult::Status::FileNotFound;
        return result;
    }
    // Reading a pipe would wait forever, and "not found" would be wrong for both.
    if (!info.isFile()) {
        result.status = LoadResult::Status::Unreadable;
        result.error = info.isDir() ? QStringLiteral("this is a folder, not a project file")
                                    : QStringLiteral("this is not a regular file (a pipe, a device "
                                                     "or a socket), not a project file");
        return result;
    }
    const auto text = readFileText(path, result.error);
    if (!text) {
        result.status = LoadResult::Status::Unreadable;
        return result;
    }
    // Parsing is shared with the in-memory path, so both follow the same rules.
    return readProjectText(*text, slides, output, callbacks);
}

LoadResult readProjectText(const QString& text, SlideList& slides, OutputSettings& output,
                           const LoadCallbacks& callbacks)
{
    LoadResult result;
    const IniDocument doc = IniDocument::parse(text);

    // Slide sections count from Image0 up to the first gap.
    for (int i = 0;; ++i) {
        // Sections are numbered by position in the file, not by appended slides: if Image3 is
        // missing, Image4 and later are never read. Skipped slides leave no gap, because
        // appendFile returns the next index in the slide list.
        const QString section = QStringLiteral("Image%1").arg(i);
        if (!doc.hasSection(section))
            break;
        // Called before every section, including sections whose slide ends up skipped.
        if (callbacks.keepAlive)
            callbacks.keepAlive();
        const QString file = readText(doc, section, "Filename");
        // An empty file name, a missing path or a folder all count as missing media.
        if (!file.isEmpty() && QFileInfo(file).isFile()) {
            const int index = slides.appendFile(file);
            // The slide list takes ownership of the record through the unique_ptr.
            slides.setSettings(index, std::make_unique<TMyImageInfo>(readRecord(doc, section)));
            continue;
        }
        // With no callback the slide is skipped; only an explicit Abort answer stops the load.
        const bool skip = !callbacks.onMissingMedia ||
                          callbacks.onMissingMedia(file) == MissingMediaAnswer::Skip;
        if (!skip) {
            // Aborting empties the whole list, including slides this file had already appended.
            // The output settings are left untouched, because they are read only after the loop.
            slides.clear();
            result.status = LoadResult::Status::Aborted;
            return result;
        }
        result.skipped << file;
    }
    // Reached only when every section was loaded or skipped.
    output = readOutputSettings(doc);
    return result;
}

QStringList splitMusicFileValue(const QString& value)
{
    // The strict-delimiter reading of a delimited list: only '|' separates, and a part
    // that starts with a double quote runs to its closing quote.
    QStringList parts;
    // Example: `"a|b"" c"|  d.mp3 ||` yields `a|b" c` from the quoted part, then `  d.mp3 `, then
    // an empty part; trimming and dropping empties leaves `a|b" c` and `d.mp3`. A quote that is
    // never closed runs to the end of the text.
    const QStringView text(value);
    qsizetype pos = 0;
    while (pos < text.size()) {
        QString part;
        if (text[pos] == u'"') {
            ++pos;
            while (pos < text.size()) {
                if (text[pos] == u'"') {
                    if (pos + 1 < text.size() && text[pos + 1] == u'"') {
                        part += u'"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                part += text[pos++];
            }
        } else {
            const qsizetype end = text.indexOf(u'|', pos);
            const qsizetype stop = end < 0 ? text.size() : end;
            part = text.sliced(pos, stop - pos).toString();
            pos = stop;
        }
        parts << part;
        // Only one separator is consumed here; an immediately following '|' starts an empty part,
        // which is dropped later.
        if (pos < text.size() && text[pos] == u'|')
            ++pos;
    }
    QStringList files;
    for (const QString& part : parts) {
        // Trimming happens after splitting, so spaces inside a quoted part's ends are removed too.
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            files << trimmed;
    }
    return files;
}

} // namespace vistarel::project
