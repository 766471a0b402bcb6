// vistarel-cli beats: the tempo and beats a show timed to the music changes on.
#include "cli/argscanner.h"
#include "cli/commands.h"

#include "project/appdata.h"
#include "render/music/musiccache.h"
#include "render/music/showtiming.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vistarel::cli {

namespace {

const char* const kUsage = "usage: vistarel-cli beats [--json] MUSIC.mp3\n";

} // namespace

// Every option is taken before remaining(), so "--json" is never reported as unknown; an unknown
// option recorded there also wins over the count error below.
int runBeats(CliContext& context)
{
    ArgScanner args(context.args);
    const bool json = args.flag(QStringLiteral("--json"));
    const QStringList rest = args.remaining();
    // fail keeps only the first problem, so "give one music file" is recorded only when nothing
    // else went wrong, e.g. for no file or two files.
    if (!args.failed() && rest.size() != 1)
        args.fail(QStringLiteral("give one music file"));
    if (args.failed()) {
        context.err << "error: " << args.error() << '\n' << kUsage;
        return kExitUsage;
    }
    // The analysis comes through a cache kept under the application data folder; error is filled
    // only when no analysis comes back.
    render::music::WorkerHost host(project::AppDataDir());
    QString error;
    const auto analysis = render::music::cachedMusicAnalysis(host, rest[0], {}, &error);
    if (!analysis) {
        // The absolute path is printed so the message names the file whatever the current folder
        // is.
        context.err << "error: " << QFileInfo(rest[0]).absoluteFilePath()
                    << " cannot be analysed: " << error << Qt::endl;
        return kExitFailure;
    }
    // In JSON the numbers keep their full precision, unlike the text output below.
    if (json) {
        QJsonArray beats;
        for (const double beat : analysis->beats)
            beats.append(beat);
        const QJsonObject root{{"file", QFileInfo(rest[0]).absoluteFilePath()},
                               {"seconds", analysis->seconds},
                               {"bpm", analysis->bpm},
                               {"beats", beats}};
        context.out << QJsonDocument(root).toJson(QJsonDocument::Indented);
        return kExitOk;
    }
    // Text output rounds: the length to 3 decimals beside its formatted form, the tempo to 1 (e.g.
    // 119.97 prints "120.0 BPM"), then the beat count and one beat per line to 3 decimals.
    context.out << "Length: " << render::music::formatShowTime(analysis->seconds) << " ("
                << QString::number(analysis->seconds, 'f', 3) << " s)\n"
                << "Tempo:  " << QString::number(analysis->bpm, 'f', 1) << " BPM\n"
                << "Beats:  " << analysis->beats.size() << '\n';
    for (const double beat : analysis->beats)
        context.out << QString::number(beat, 'f', 3) << '\n';
    return kExitOk;
}

} // namespace vistarel::cli
