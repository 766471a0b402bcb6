// vistarel-cli info and save-as: a project printed, or read and written again.
#include "cli/argscanner.h"
#include "cli/commands.h"
#include "cli/projectloading.h"
#include "cli/projectsaving.h"
#include "cli/showoptions.h"

#include "project/appdata.h"
#include "project/mediakind.h"
#include "project/optionlists.h"
#include "project/projectfile.h"
#include "project/slidelist.h"
#include "project/transitioncatalogue.h"
#include "project/valuesyntax.h"
#include "render/export/musicgraph.h"
#include "render/export/timeline.h"
#include "render/music/showtiming.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace vistarel::cli {

namespace {

using project::OutputSettings;
using project::SlideList;
using project::TMyImageInfo;

// Raw stored values, positions and indexes included, as the project holds them.
QJsonObject settingsJson(const OutputSettings& s)
{
    return {{"resolutionIndex", s.ResolutionIndex},
            {"resolutionX", s.ResolutionX},
            {"resolutionY", s.ResolutionY},
            {"musicIndex", s.MusicIndex},
            {"musicRepeat", s.MusicRepeat},
            {"musicFiles", QJsonArray::fromStringList(s.MusicFiles)},
            {"outputFile", s.OutputFile},
            {"musicTiming", s.MusicTiming}};
}

// The timeline under `mode`: the show and music lengths, and for each slide when it
// starts (its transition's first frame), when it takes over (the transition's middle) and
// its display frames. Needs the clips' lengths and the music's analysis; without music the
// times are as set.
QJsonObject timingJson(const SlideList& slides, const OutputSettings& s, project::TimingMode mode,
                       QJsonArray& slideArray)
{
    // Music counts only when its position is the "yes" one; otherwise the list is empty and the
    // plan falls back to the set times.
    const QStringList music =
        s.MusicIndex == project::kYesPosition ? render::musicEntries(s.MusicFiles) : QStringList();
    if (music.isEmpty())
        mode = project::TimingMode::AsSet;
    render::music::WorkerHost host(project::AppDataDir());
    const render::music::TimingFacts facts =
        render::music::gatherTimingFacts(host, slides.fileNames(), music, {});
    QJsonObject timing{{"mode", timingName(mode)}};
    // Unreadable music leaves the result with only the mode and the error, and the slides get no
    // start, change or frames fields.
    if (!facts.musicComplete()) {
        timing.insert(u"error", QStringLiteral("the music cannot be read: ") + facts.error);
        return timing;
    }
    const render::music::TimingPlan plan = render::music::planShow(slides, mode, facts);
    // Lengths of all music files added up, e.g. 30 s and 45 s give 75.
    double musicSeconds = 0;
    for (const render::music::MusicAnalysis& file : facts.music)
        musicSeconds += file.seconds;
    timing.insert(u"musicSeconds", musicSeconds);
    // A failed plan is told apart by its status: music shorter than the shortest show, else a show
    // of clips only.
    if (!plan.planned()) {
        timing.insert(u"error",
                      plan.status == render::music::TimingPlan::Status::MusicTooShort
                          ? QStringLiteral("the music is shorter than the shortest show (%1 s)")
                                .arg(render::secondsOfFrames(plan.shortestFrames))
                          : QStringLiteral("only clips: nothing to fit"));
        return timing;
    }
    timing.insert(u"showSeconds", render::secondsOfFrames(plan.totalFrames));
    timing.insert(u"changes", plan.changes);
    timing.insert(u"changesOnBeat", plan.changesOnBeat);
    // starts, changes and plan.frames are indexed by slide, so slideArray must hold one object per
    // slide in list order, as runInfo builds it.
    const auto planSlides = render::music::planSlidesOf(slides, facts.clipSeconds);
    const std::vector<int> starts = render::music::slideStartFrames(planSlides, plan.frames);
    const std::vector<double> changes = render::music::slideChangeSeconds(planSlides, plan.frames);
    for (qsizetype i = 0; i < slideArray.size(); ++i) {
        QJsonObject slide = slideArray[i].toObject();
        // Start frames are turned into seconds; the change time comes already in seconds.
        slide.insert(u"start", render::secondsOfFrames(starts[std::size_t(i)]));
        slide.insert(u"change", changes[std::size_t(i)]);
        slide.insert(u"frames", plan.frames[std::size_t(i)]);
        slideArray[i] = slide;
    }
    return timing;
}

// A slide without a record is shown with default-constructed values, and hasRecord false tells it
// apart from a record that holds those same values.
QJsonObject slideJson(const SlideList& slides, int i)
{
    const TMyImageInfo* record = slides.settings(i);
    const TMyImageInfo r = record ? *record : TMyImageInfo{};
    return {{"file", slides.fileName(i)},
            {"isVideo", project::IsVideoFile(slides.fileName(i))},
            {"hasRecord", record != nullptr},
            {"duration", r.Duration},
            {"transition", r.Transition},
            {"transitionName", project::transitionIdentifier(r.Transition)},
            {"transitionDuration", r.TransitionDuration},
            {"stretch", r.Stretch},
            {"blurBackground", r.BlurBackground},
            {"subtitle", r.Subtitle},
            {"subtitleEdit", r.SubtitleEdit},
            {"font", r.Font},
            {"fontColor", double(r.FontColor)},
            {"fontSize", r.FontSize},
            {"audioMode", r.AudioMode},
            {"motion", r.Motion},
            {"motionStrength", r.MotionStrength},
            {"motionStart", r.MotionStart.isEmpty() ? QString() : project::formatProjectRect(r.MotionStart)},
            {"motionEnd", r.MotionEnd.isEmpty() ? QString() : project::formatProjectRect(r.MotionEnd)},
            {"displaySeconds", project::displaySecondsOfDuration(r.Duration)},
            {"transitionMs", double(project::transitionMsOfPosition(r.TransitionDuration))}};
}

// The motion as the --motion option names it, with its strength.
QString motionName(const TMyImageInfo& r)
{
    static const QStringList names{u"none"_qs,          u"auto"_qs,          u"zoom-in"_qs,
                                   u"zoom-out"_qs,      u"left-to-right"_qs, u"right-to-left"_qs,
                                   u"top-to-bottom"_qs, u"bottom-to-top"_qs, u"custom"_qs};
    const auto kind = project::motionKindOf(r.Motion);
    if (kind == project::MotionKind::Custom)
        return names.last();
    return names[int(kind)] + u' ' +
           QString::number(std::lround(project::motionStrengthOf(r.MotionStrength) * 100)) + u'%';
}

// Position 0 is "yes"; every other position reads as "no".
QString yesNo(std::int32_t position)
{
    return position == 0 ? QStringLiteral("yes") : QStringLiteral("no");
}

void printReadable(QTextStream& out, const QString& path, const SlideList& slides,
                   const OutputSettings& s)
{
    out << "Project:    " << QFileInfo(path).absoluteFilePath() << '\n'
        << "Output:     " << s.OutputFile << '\n'
        << "Resolution: " << s.ResolutionX << " x " << s.ResolutionY << " (preset "
        << s.ResolutionIndex << ")\n"
        << "Music:      " << yesNo(s.MusicIndex) << ", repeat " << yesNo(s.MusicRepeat) << '\n';
    for (const QString& music : s.MusicFiles)
        out << "            " << music << '\n';
    out << "Timing:     " << timingName(project::timingModeOf(s.MusicTiming)) << '\n';
    out << "Slides:     " << slides.count() << '\n';
    for (int i = 0; i < slides.count(); ++i) {
        const TMyImageInfo* r = slides.settings(i);
        const bool video = project::IsVideoFile(slides.fileName(i));
        // The slide number is right-aligned to 3 places: "  1. ".
        out << QStringLiteral("%1. ").arg(i + 1, 3) << slides.fileName(i) << '\n'
            << "      " << (video ? "clip" : "picture");
        // A slide without a record prints only its kind; the rest of the line needs a record.
        if (!r) {
            out << ", default settings\n";
            continue;
        }
        if (!video)
            out << ", " << project::displaySecondsOfDuration(r->Duration) << " s";
        // Effect 0 is shown as "none"; stretching takes precedence over a blurred background when
        // both are set.
        out << ", effect "
            << (r->Transition == 0 ? QStringLiteral("none")
                                   : project::transitionListName(r->Transition))
            << " (" << project::transitionMsOfPosition(r->TransitionDuration) << " ms)"
            << (r->Stretch          ? ", stretched"
                : r->BlurBackground ? ", over blurred background"
                                    : ", fitted on black");
        // Clips show their audio mode; pictures show a motion only when it is not None.
        if (video)
            out << ", audio mode " << int(project::audioModeOf(r->AudioMode));
        else if (project::motionKindOf(r->Motion) != project::MotionKind::None)
            out << ", motion " << motionName(*r);
        if (!r->Subtitle.trimmed().isEmpty())
            out << ", with subtitle";
        out << '\n';
    }
}

} // namespace

int runInfo(CliContext& context)
{
    ArgScanner args(context.args);
    const bool json = args.flag(QStringLiteral("--json"));
    const bool skipMissing = args.flag(QStringLiteral("--skip-missing"));
    // The timing option is taken before remaining(), so "--timing" is not reported as unknown.
    const std::optional<project::TimingMode> timing = takeTimingOption(args);
    const QStringList rest = args.remaining();
    if (args.failed() || rest.size() != 1) {
        if (args.failed())
            context.err << "error: " << args.error() << '\n';
        context.err << "usage: vistarel-cli info [--json] [--skip-missing] "
                       "[--timing as-set|fit|beat] PROJECT.vrj\n";
        return kExitUsage;
    }
    SlideList slides;
    OutputSettings output;
    // loadProjectForCli returns 0 on success and otherwise the exit code to give, which is passed
    // on.
    if (const int code = loadProjectForCli(context, rest.first(), skipMissing, slides, output))
        return code;
    if (json) {
        QJsonArray slideArray;
        for (int i = 0; i < slides.count(); ++i)
            slideArray.append(slideJson(slides, i));
        // "--timing" overrides the mode stored in the project only for this report.
        const project::TimingMode mode = timing.value_or(project::timingModeOf(output.MusicTiming));
        // timingJson writes start, change and frames into slideArray in place, so the array is
        // built first and put into root afterwards.
        const QJsonObject timeline = timingJson(slides, output, mode, slideArray);
        const QJsonObject root{
            {"settings", settingsJson(output)}, {"slides", slideArray}, {"timing", timeline}};
        context.out << QJsonDocument(root).toJson(QJsonDocument::Indented);
    } else {
        // The readable report computes no timing, so it needs neither the music nor the clips to
        // be analysed.
        printReadable(context.out, rest.first(), slides, output);
    }
    return kExitOk;
}

int runSaveAs(CliContext& context)
{
    QStringList args = context.args;
    const bool skipMissing = takeFlag(args, QStringLiteral("--skip-missing"));
    // Only --skip-missing is taken, so any other option leaves three or more arguments or a "--"
    // among the two, and either gives the usage text.
    if (args.size() != 2 || args[0].startsWith(QStringLiteral("--")) ||
        args[1].startsWith(QStringLiteral("--"))) {
        context.err << "usage: vistarel-cli save-as [--skip-missing] IN.vrj OUT.vrj\n";
        return kExitUsage;
    }
    SlideList slides;
    OutputSettings output;
    if (const int code = loadProjectForCli(context, args[0], skipMissing, slides, output))
        return code;
    return saveProjectForCli(context, args[1], slides, output);
}

} // namespace vistarel::cli
