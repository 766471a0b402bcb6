// vistarel-cli subtitle: a subtitle drawn onto a grey picture, to check how it looks.
#include "cli/commands.h"

#include "lang/textdecoding.h"
#include "project/framesize.h"
#include "subtitle/subtitledraw.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace vistarel::cli {

namespace {

constexpr const char* kUsage =
    "usage: vistarel-cli subtitle (FILE.rtf|TEXT) --out PICTURE.png [--size WxH]\n"
    "           [--font NAME] [--color RRGGBB] [--size-class 0|1|2]\n"
    "  --size        picture size (WxH or a preset such as 720p), 1920x1080 unless given\n"
    "  --font, --color, --size-class  for plain text only: font (Tahoma), colour as\n"
    "                hexadecimal red, green, blue (000000), size class 0 large (default),\n"
    "                1 medium, 2 small\n";

// Defaults when an option is absent: 1920x1080, colour 0, size class 0 and an empty font.
struct SubtitleOptions
{
    QString subject;
    QString out;
    int width = 1920;
    int height = 1080;
    QString font;
    std::uint32_t color = 0;
    std::int32_t sizeClass = 0;
};

// On rejected text o is left unchanged and false is returned.
bool parseSize(const QString& text, SubtitleOptions& o)
{
    const auto size = project::parseSizeText(text);
    if (!size)
        return false;
    o.width = size->size.width();
    o.height = size->size.height();
    return true;
}

// RRGGBB as people write colours; stored with red in the low byte.
bool parseColor(const QString& text, std::uint32_t& color)
{
    bool ok = false;
    // Base 16 with exactly six characters; FF8000 becomes 0x0080FF: red FF moves to the low byte,
    // green 80 stays, and blue 00 moves to the high byte.
    const uint rgb = text.toUInt(&ok, 16);
    if (!ok || text.size() != 6)
        return false;
    color = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
    return true;
}

// Returns an empty text when the options are fine, else what is wrong with them.
QString parseOptions(QStringList args, SubtitleOptions& o)
{
    // missing is shared by all five takeOption calls, so any option without its value fails the
    // whole parse.
    bool missing = false;
    const auto out = takeOption(args, QStringLiteral("--out"), missing);
    const auto size = takeOption(args, QStringLiteral("--size"), missing);
    const auto font = takeOption(args, QStringLiteral("--font"), missing);
    const auto color = takeOption(args, QStringLiteral("--color"), missing);
    const auto sizeClass = takeOption(args, QStringLiteral("--size-class"), missing);
    if (missing)
        return QStringLiteral("an option lacks its value");
    if (!out)
        return QStringLiteral("--out is required");
    // The picture is always written as PNG: another extension would lie about the file.
    if (!out->endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        return QStringLiteral("--out must name a .png file");
    // Once the options are taken, exactly one argument must be left: the subtitle file or text.
    if (args.size() != 1)
        return QStringLiteral("give one subtitle file or text");
    o.subject = args.first();
    o.out = *out;
    if (size && !parseSize(*size, o))
        return QStringLiteral("--size: '%1' is not accepted; give %2")
            .arg(*size, project::sizeNamesHelp());
    if (font)
        o.font = *font;
    if (color && !parseColor(*color, o.color))
        return QStringLiteral("--color wants six hexadecimal digits, RRGGBB");
    // ok starts true so that an absent --size-class passes; the range check then also holds for
    // the default 0.
    bool ok = true;
    if (sizeClass)
        o.sizeClass = sizeClass->toInt(&ok);
    if (!ok || o.sizeClass < 0 || o.sizeClass > 2)
        return QStringLiteral("--size-class wants 0, 1 or 2");
    return {};
}

} // namespace

int runSubtitle(CliContext& context)
{
    SubtitleOptions o;
    if (const QString problem = parseOptions(context.args, o); !problem.isEmpty()) {
        context.err << "error: " << problem << '\n' << kUsage;
        return kExitUsage;
    }
    QString text = o.subject;
    // The argument is read as a file only when it names an existing file; otherwise it is drawn as
    // the subtitle text itself.
    if (QFileInfo(o.subject).isFile()) {
        QFile file(o.subject);
        if (!file.open(QIODevice::ReadOnly)) {
            context.err << "error: cannot read " << o.subject << ": " << file.errorString()
                        << Qt::endl;
            return kExitFailure;
        }
        text = lang::decodeTextFile(file.readAll());
    }
    // A size too large to allocate gives a null image, which is reported here before any drawing.
    QImage picture(o.width, o.height, QImage::Format_RGB888);
    if (picture.isNull()) {
        context.err << "error: no memory for a picture of " << o.width << 'x' << o.height
                    << Qt::endl;
        return kExitFailure;
    }
    // The picture is filled before drawing, so the PNG has an even background behind the subtitle.
    picture.fill(QColor(128, 128, 128));
    subtitle::DrawSubtitle(picture, text, o.font, o.color, o.sizeClass);
    if (!picture.save(o.out, "PNG")) {
        context.err << "error: cannot write " << o.out << Qt::endl;
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace vistarel::cli
