// vistarel-cli list: a project's slides with their settings, one row each.
#include "cli/commands.h"
#include "cli/projectloading.h"

#include "project/mediakind.h"
#include "project/recordcreation.h"
#include "project/optionlists.h"
#include "project/slidelist.h"
#include "project/transitioncatalogue.h"
#include "subtitle/rtfparser.h"
#include "subtitle/subtitleforms.h"

#include <QStringList>

namespace vistarel::cli {

namespace {

using project::TMyImageInfo;

// Longer subtitles are cut to 21 characters plus "...", so a 30-character subtitle keeps its first
// 21 characters and the column is never wider than 24.
constexpr qsizetype kSubtitleWidth = 24;

const char* const kUsage = "usage: vistarel-cli list [--skip-missing] PROJECT.vrj\n";

// The subtitle's text on one line: rich text as its paragraphs joined by " / ".
QString subtitleText(const QString& subtitle)
{
    QString text = subtitle;
    // Only text that IsRtfText recognises is parsed; plain text goes on as given.
    if (subtitle::IsRtfText(subtitle)) {
        QStringList paragraphs;
        for (const subtitle::TRtfPara& paragraph : subtitle::ParseRtf(subtitle).Paras)
            paragraphs << paragraph.text();
        text = paragraphs.join(QStringLiteral(" / "));
    }
    // simplified turns runs of whitespace, line breaks included, into single spaces and trims the
    // ends, so each subtitle stays within one row.
    text = text.simplified();
    // An empty or whitespace-only subtitle shows as "-", the same mark used for cells that do not
    // apply.
    if (text.isEmpty())
        return QStringLiteral("-");
    return text.size() > kSubtitleWidth ? text.left(kSubtitleWidth - 3) + QStringLiteral("...")
                                        : text;
}

QString fitText(const TMyImageInfo& r)
{
    // Stretch is checked first, so a record with both Stretch and BlurBackground set is listed as
    // stretch.
    if (r.Stretch)
        return QStringLiteral("stretch");
    return r.BlurBackground ? QStringLiteral("blur") : QStringLiteral("letterbox");
}

QString clipSoundText(const TMyImageInfo& r)
{
    // The switch returns for the three modes named here; the empty text after it is reached only
    // for any other value.
    switch (project::audioModeOf(r.AudioMode)) {
    case project::AudioMode::OwnSound:
        return QStringLiteral("clip");
    case project::AudioMode::Music:
        return QStringLiteral("music");
    case project::AudioMode::OwnSoundAndMusic:
        return QStringLiteral("both");
    }
    return {};
}

// One row; a slide without settings shows the values the editor shows for it.
QStringList row(const project::SlideList& slides, int i)
{
    // A null pointer means the slide has no stored settings; the row then uses a fresh record from
    // newRecordForStep2Edit and the settings column says default.
    const TMyImageInfo* stored = slides.settings(i);
    const TMyImageInfo r = stored ? *stored : *project::newRecordForStep2Edit();
    // For clips the seconds column is "-" and the sound column comes from the audio mode; for
    // pictures the sound column is "-".
    const bool clip = project::IsVideoFile(slides.fileName(i));
    // Slides are numbered from 1, and the cell order must match the header row built in runList.
    return {QString::number(i + 1),
            clip ? QStringLiteral("clip") : QStringLiteral("picture"),
            clip ? QStringLiteral("-")
                 : QString::number(project::displaySecondsOfDuration(r.Duration)),
            r.Transition == 0 ? QStringLiteral("none") : project::transitionListName(r.Transition),
            QString::number(project::transitionMsOfPosition(r.TransitionDuration)),
            fitText(r),
            clip ? clipSoundText(r) : QStringLiteral("-"),
            subtitleText(r.Subtitle),
            stored ? QStringLiteral("own") : QStringLiteral("default"),
            slides.fileName(i)};
}

// rows must hold at least one row, and every row needs at least as many cells as the first;
// runList always passes its header row first.
void printTable(QTextStream& out, const QList<QStringList>& rows)
{
    // The last column (the file) is not padded.
    QList<qsizetype> widths(rows.first().size() - 1, 0);
    // First pass: each padded column's width is its longest cell over all rows, header included.
    for (const QStringList& cells : rows) {
        for (qsizetype c = 0; c < widths.size(); ++c)
            widths[c] = std::max(widths[c], cells[c].size());
    }
    // Second pass: each cell is padded to its column width and followed by two spaces, so with
    // widths 1 and 7 a row reads "1", two spaces, "picture", two spaces, then the next cell.
    for (const QStringList& cells : rows) {
        QString line;
        for (qsizetype c = 0; c < widths.size(); ++c)
            line += cells[c].leftJustified(widths[c]) + QStringLiteral("  ");
        out << line + cells.last() << '\n';
    }
}

} // namespace

int runList(CliContext& context)
{
    QStringList args = context.args;
    const bool skipMissing = takeFlag(args, QStringLiteral("--skip-missing"));
    // Exactly one argument that does not start with "--" is accepted; anything else prints the
    // usage text and returns kExitUsage.
    if (args.size() != 1 || args.first().startsWith(QStringLiteral("--"))) {
        context.err << "error: give one project file" << (args.isEmpty() ? "" : ", not ")
                    << args.join(u' ') << '\n'
                    << kUsage;
        return kExitUsage;
    }
    project::SlideList slides;
    project::OutputSettings output;
    // A nonzero code from loading becomes the command's exit code.
    if (const int code = loadProjectForCli(context, args.first(), skipMissing, slides, output))
        return code;
    // The header row goes in first, so printTable measures widths over it and rows is never empty,
    // even for a project with no slides.
    QList<QStringList> rows{{QStringLiteral("#"), QStringLiteral("kind"), QStringLiteral("seconds"),
                             QStringLiteral("transition"), QStringLiteral("ms"),
                             QStringLiteral("fit"), QStringLiteral("sound"),
                             QStringLiteral("subtitle"), QStringLiteral("settings"),
                             QStringLiteral("file")}};
    for (int i = 0; i < slides.count(); ++i)
        rows << row(slides, i);
    printTable(context.out, rows);
    return kExitOk;
}

} // namespace vistarel::cli
