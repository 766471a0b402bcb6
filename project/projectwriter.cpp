/*
 * Builds a project file as text in memory and encodes it once at the end. The "[Settings]" section
 * comes first, then one "[Image<i>]" section per slide in list order. A slide with a record gets
 * its fields in a fixed order, with the motion keys written only when they differ from their
 * defaults. A slide without a record gets a fixed block of literal lines. Saving hands the
 * finished bytes to the atomic writer.
 */
#include "project/projectfile.h"

#include "project/myimageinfo.h"
#include "project/optionlists.h"
#include "project/slidelist.h"
#include "project/transitioncatalogue.h"
#include "project/valuesyntax.h"
#include "subtitle/subtitleforms.h"

namespace vistarel::project {

namespace {

// Collects the whole file in a QString; every line, including the empty line that ends a section,
// gets CR LF. bytes() converts to UTF-8, which QString::toUtf8 writes without a byte-order mark.
class LineWriter
{
public:
    void line(const QString& text) { m_text += text + QStringLiteral("\r\n"); }
    void key(const char* name, const QString& value)
    {
        line(QLatin1String(name) + u'=' + value);
    }
    // Integers are written in decimal, so -3 becomes "-3".
    void key(const char* name, std::int32_t value) { key(name, QString::number(value)); }
    QByteArray bytes() const { return m_text.toUtf8(); }

private:
    QString m_text;
};

void writeSettings(LineWriter& w, const OutputSettings& s, const VersionNumbers& version)
{
    w.line(QStringLiteral("[Settings]"));
    w.key("Version", versionDigits(version));
    w.key("ResolutionIndex", s.ResolutionIndex);
    w.key("ResolutionX", s.ResolutionX);
    w.key("ResolutionY", s.ResolutionY);
    w.key("MusicIndex", s.MusicIndex);
    w.key("MusicRepeat", s.MusicRepeat);
    // The files are joined with '|', the separator that splitMusicFileValue splits on when
    // reading.
    w.key("MusicFile", s.MusicFiles.join(u'|'));
    w.key("OutputFile", s.OutputFile);
    // Written only when set, so that projects without it keep their bytes.
    if (s.MusicTiming != OutputSettings{}.MusicTiming)
        w.key("MusicTiming", s.MusicTiming);
    // The empty line separates this section from the first slide section.
    w.line({});
}

// Motion keys only where they differ from the default, so that a project without motion
// is written as before.
void writeMotion(LineWriter& w, const TMyImageInfo& r)
{
    if (r.Motion != std::int32_t(MotionKind::None))
        w.key("Motion", r.Motion);
    if (r.MotionStrength != kDefaultMotionStrengthPosition)
        w.key("MotionStrength", r.MotionStrength);
    // Start and end views are written only for a custom motion, and only when they are non-empty;
    // the reader turns an absent key into an empty rectangle again.
    if (r.Motion != std::int32_t(MotionKind::Custom))
        return;
    if (!r.MotionStart.isEmpty())
        w.key("MotionStart", formatProjectRect(r.MotionStart));
    if (!r.MotionEnd.isEmpty())
        w.key("MotionEnd", formatProjectRect(r.MotionEnd));
}

void writeRecord(LineWriter& w, const TMyImageInfo& r)
{
    w.key("Duration", r.Duration);
    w.key("Transition", r.Transition);
    // Both the ordinal and the catalogue name are written; the reader prefers a name it knows.
    w.key("TransitionName", transitionIdentifier(r.Transition));
    w.key("TransitionDuration", r.TransitionDuration);
    w.key("Stretch", formatProjectBoolean(r.Stretch));
    w.key("BlurBackground", formatProjectBoolean(r.BlurBackground));
    w.key("Subtitle", subtitle::EncodeSubtitleForProject(r.Subtitle));
    w.key("SubtitleEdit", r.SubtitleEdit);
    w.key("Font", r.Font);
    w.key("FontColor", formatProjectColour(r.FontColor));
    w.key("FontSize", r.FontSize);
    w.key("AudioMode", r.AudioMode);
    writeMotion(w, r);
}

// What a slide without record is saved as: a fixed block, which differs from a record's
// form in "FontColor" ($00FFFFFF rather than clWhite).
void writeDefaultsBlock(LineWriter& w)
{
    // These lines are written verbatim rather than through the value formatters, so their text
    // never changes with those formatters.
    for (const char* line : {"Duration=4", "Transition=0", "TransitionName=iettNone",
                             "TransitionDuration=2", "Stretch=False", "BlurBackground=False",
                             "Subtitle=", "SubtitleEdit=", "Font=Tahoma", "FontColor=$00FFFFFF",
                             "FontSize=0", "AudioMode=0"})
        w.line(QLatin1String(line));
}

} // namespace

QByteArray buildProjectFile(const SlideList& slides, const OutputSettings& output,
                            const VersionNumbers& version)
{
    LineWriter w;
    writeSettings(w, output, version);
    for (int i = 0; i < slides.count(); ++i) {
        // The section numbers run 0, 1, 2… without gaps, which the reader needs, since it stops at
        // the first missing number.
        w.line(QStringLiteral("[Image%1]").arg(i));
        w.key("Filename", slides.fileName(i));
        // A null record means the slide was never edited; it is saved as the defaults block.
        const TMyImageInfo* record = slides.settings(i);
        if (record)
            writeRecord(w, *record);
        else
            writeDefaultsBlock(w);
        w.line({});
    }
    return w.bytes();
}

SaveResult saveProjectFile(const QString& path, const QByteArray& bytes)
{
    return writeFileAtomically(path, bytes);
}

} // namespace vistarel::project
