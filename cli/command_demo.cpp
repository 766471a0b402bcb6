// vistarel-cli demo: a small show built from media made on the spot, saved as a project
// beside the video and rendered.
#include "cli/commands.h"
#include "cli/renderconsole.h"

#include "project/appdata.h"
#include "project/optionlists.h"
#include "project/projectfile.h"
#include "project/slidelist.h"
#include "project/transitioncatalogue.h"
#include "render/tools/argsplit.h"
#include "render/tools/toolrunner.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <memory>

namespace vistarel::cli {

namespace {

// Any argument other than these two options makes runDemo answer with this usage text.
const char* const kUsage = "usage: vistarel-cli demo [--output FILE] [--force]\n";
// Relative: runDemo makes it absolute against the current folder, so the demo lands in
// "vistarel-demo" below it.
const QString kDefaultOutput = QStringLiteral("vistarel-demo/demo.mp4");

// A rich-text subtitle as the step-2 editor writes it: centred, two sizes and colours.
const QString kDemoSubtitle = QStringLiteral(
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Tahoma;}}"
    "{\\colortbl ;\\red255\\green214\\blue10;\\red255\\green255\\blue255;}"
    "\\qc\\f0\\fs64\\b\\cf1 Vistarel\\b0\\cf2  demo\\par"
    "\\fs36\\i pictures, a clip, music and transitions\\i0\\par}");

// A landscape of sky, sun and hills with a caption; every picture looks different.
QImage paintScene(int width, int height, QColor sky, QColor ground, const QString& caption)
{
    // The sky gradient fills the whole image first, so no pixel of this alpha-less image is left
    // unpainted.
    QImage image(width, height, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient skyGradient(0, 0, 0, height);
    skyGradient.setColorAt(0, sky.darker(160));
    skyGradient.setColorAt(1, sky.lighter(140));
    painter.fillRect(image.rect(), skyGradient);
    // The sun sits at 75 % of the width and 28 % of the height with a radius of 14 % of the
    // height: for 2000 x 1333 that is centre (1500, 373.24), radius 186.62, fading to transparent
    // at its edge.
    QRadialGradient sun(width * 0.75, height * 0.28, height * 0.14);
    sun.setColorAt(0, QColor(255, 250, 210));
    sun.setColorAt(1, QColor(255, 200, 80, 0));
    painter.setBrush(sun);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(width * 0.75, height * 0.28), height * 0.14, height * 0.14);
    // Three hills, each darker (100, 130, 160) and lower (tops at 55, 65 and 75 % of the height),
    // moved right by 35 % of the width each; being a full height tall they reach past the bottom,
    // so ground covers the lower part.
    for (int hill = 0; hill < 3; ++hill) {
        painter.setBrush(ground.darker(100 + 30 * hill));
        const double top = height * (0.55 + 0.1 * hill);
        painter.drawEllipse(QRectF(-width * 0.3 + hill * width * 0.35, top, width * 0.9, height));
    }
    QFont font = painter.font();
    // Caption size is a twelfth of the height but never below 12 pixels: 360 gives 30, 1333 gives
    // 111.
    font.setPixelSize(std::max(12, height / 12));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The caption starts a twentieth of the height below the top edge; an empty caption draws
    // nothing.
    painter.drawText(image.rect().adjusted(0, height / 20, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                     caption);
    return image;
}

// One slide of the demo before it goes into the SlideList, which takes over the record.
struct DemoSlide
{
    QString file;
    std::unique_ptr<project::TMyImageInfo> record; // none: the default fade-in
};

// An effect name the catalogue does not know falls back to ordinal 1; every demo slide gets white
// Tahoma text and a 1 s transition.
std::unique_ptr<project::TMyImageInfo> slideRecord(const char* effect, int durationPosition)
{
    auto record = std::make_unique<project::TMyImageInfo>();
    record->Transition = project::transitionOrdinal(QString::fromLatin1(effect)).value_or(1);
    record->TransitionDuration = 2; // 1 s
    record->Duration = durationPosition;
    record->Font = QStringLiteral("Tahoma");
    record->FontColor = project::kWhite;
    record->FontSize = 1;
    return record;
}

// The target is quoted so the space in "demo media/" does not split it; success needs exit code 0
// and the file to exist afterwards.
bool makeMedia(render::Host& host, const QString& folder, const QString& name,
               const QString& arguments)
{
    const QString target = folder + name;
    const int code = render::RunTool(host, render::GetFFmpegPath(),
                                     arguments + QStringLiteral(" -loglevel error ") + render::quotedArgument(target),
                                     nullptr, {});
    return code == 0 && QFileInfo::exists(target);
}

// Paints the pictures and has ffmpeg make the clip and the music; returns the slides.
std::vector<DemoSlide> makeDemoMedia(render::Host& host, const QString& folder, QString& music,
                                     QString& error)
{
    std::vector<DemoSlide> slides;
    // A failed save records the error but the slide is still added, so the slides.back() calls
    // after it stay valid; the caller checks error once at the end, and a later failure replaces
    // an earlier message.
    const auto picture = [&](const QString& name, const QImage& image) {
        if (!image.save(folder + name))
            error = QStringLiteral("cannot write ") + folder + name;
        slides.push_back({folder + name, nullptr});
    };
    // The pictures move: a slow zoom, the automatic pan along an upright picture, a pan
    // across the panorama.
    picture(QStringLiteral("01 meadow.jpg"),
            paintScene(2000, 1333, QColor(60, 120, 210), QColor(70, 150, 60), QStringLiteral("Meadow")));
    // slides.back() is the slide picture() just pushed; its empty record is replaced here.
    slides.back().record = slideRecord("iettFadeIn", 3);
    slides.back().record->Motion = int(project::MotionKind::ZoomIn);
    picture(QStringLiteral("02 tower.jpg"),
            paintScene(1350, 2400, QColor(200, 110, 60), QColor(90, 80, 70), QStringLiteral("Tower")));
    slides.back().record = slideRecord("iettCrossDissolve", 3);
    slides.back().record->BlurBackground = true;
    slides.back().record->Motion = int(project::MotionKind::Automatic);
    slides.back().record->MotionStrength = 3; // 20 %
    // The title picture has no caption, leaving the space to the rich-text subtitle.
    picture(QStringLiteral("03 title.png"),
            paintScene(1200, 1200, QColor(40, 40, 90), QColor(30, 60, 90), QString()));
    slides.back().record = slideRecord("iettCircularWipeFromCenter", 3);
    slides.back().record->Subtitle = kDemoSubtitle;

    const QString clip = QStringLiteral("04 clip.mp4");
    if (!makeMedia(host, folder, clip,
                   QStringLiteral("-y -f lavfi -i testsrc2=s=960x540:r=30:d=4 -f lavfi -i "
                                  "sine=f=660:d=4 -c:v libx264 -pix_fmt yuv420p -c:a aac")))
        error = QStringLiteral("cannot make the demo clip");
    // The clip slide is added even when ffmpeg failed, with error already set.
    slides.push_back({folder + clip, slideRecord("iettCrossDissolve", 3)});
    slides.back().record->AudioMode = 2; // its own sound, with the music lowered

    picture(QStringLiteral("05 panorama.jpg"),
            paintScene(2400, 800, QColor(20, 150, 200), QColor(200, 170, 90), QStringLiteral("Panorama")));
    slides.back().record = slideRecord("iettBarsInFromLeft", 3);
    slides.back().record->Motion = int(project::MotionKind::PanLeftToRight);
    slides.back().record->MotionStrength = 3;
    picture(QStringLiteral("06 small.png"),
            paintScene(480, 360, QColor(120, 60, 150), QColor(60, 110, 60), QStringLiteral("Small")));
    // The last slide is given display position 2 rather than the 3 of the others.
    slides.back().record = slideRecord("iettExpandingCircles", 2);

    // 24 s at 120 BPM: long enough to carry the show fitted to it or on its beat.
    music = folder + QStringLiteral("music.mp3");
    if (!makeMedia(
            host, folder, QStringLiteral("music.mp3"),
            QStringLiteral("-y -f lavfi -i \"aevalsrc=0.25*sin(2*PI*t*(220+55*mod(floor(t*2)"
                           "\\,5)))*min(1\\,mod(t\\,0.5)*8):s=44100:d=24\" -c:a libmp3lame")))
        error = QStringLiteral("cannot make the demo music");
    // Returned even after a failure: the caller must check error before using the slides or music.
    return slides;
}

} // namespace

int runDemo(CliContext& context)
{
    QStringList args = context.args;
    bool missingValue = false;
    // takeOption and takeFlag remove what they match, so anything left over, an unknown option
    // included, falls to the usage check below; "--output" with nothing after it sets
    // missingValue.
    const QString output = QFileInfo(takeOption(args, QStringLiteral("--output"), missingValue)
                                         .value_or(kDefaultOutput))
                               .absoluteFilePath();
    const bool force = takeFlag(args, QStringLiteral("--force"));
    if (missingValue || !args.isEmpty()) {
        context.err << kUsage;
        return kExitUsage;
    }
    const QFileInfo outputInfo(output);
    // The media folder and the project sit beside the video, the project named after its base:
    // "out/show.mp4" gives "out/show.vrj".
    const QString media = outputInfo.absolutePath() + QStringLiteral("/demo media/");
    const QString projectFile =
        outputInfo.absolutePath() + u'/' + outputInfo.completeBaseName() + QStringLiteral(".vrj");
    // The demo writes a project and its media beside the video: never over a user's files.
    const bool mediaInUse =
        !QDir(media).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot) && QFileInfo(media).isDir();
    if (!force && (QFileInfo::exists(projectFile) || mediaInUse)) {
        context.err << "error: " << (mediaInUse ? media : projectFile)
                    << " exists; --force overwrites the demo's project and media" << Qt::endl;
        return kExitFailure;
    }
    // mkpath also creates the video's folder, which the save and the render below need.
    if (!QDir().mkpath(media)) {
        context.err << "error: cannot create " << media << Qt::endl;
        return kExitFailure;
    }

    render::ConsoleHost toolHost(project::AppDataDir(), context.messages);
    QString music;
    QString error;
    std::vector<DemoSlide> made = makeDemoMedia(toolHost, media, music, error);
    if (!error.isEmpty()) {
        context.err << "error: " << error << Qt::endl;
        return kExitFailure;
    }
    // The records move into the SlideList; made keeps only empty pointers afterwards.
    project::SlideList slides;
    for (DemoSlide& slide : made)
        slides.setSettings(slides.appendFile(slide.file), std::move(slide.record));

    // Resolution index 2 with the size written out as 1280 x 720; music and repeat use position 0,
    // the one info prints as "yes".
    project::OutputSettings settings;
    settings.ResolutionIndex = 2; // HD
    settings.ResolutionX = QStringLiteral("1280");
    settings.ResolutionY = QStringLiteral("720");
    settings.MusicIndex = 0;
    settings.MusicRepeat = 0;
    settings.MusicFiles = {music};
    settings.OutputFile = output;
    const auto saved = project::saveProjectFile(projectFile, project::buildProjectFile(slides, settings));
    if (!saved.ok) {
        context.err << "error: cannot save " << projectFile << ": " << saved.error << Qt::endl;
        return kExitFailure;
    }
    context.out << "project: " << projectFile << Qt::endl;

    // The render job repeats the project's own choices (music on and repeated, same size), so the
    // video matches what the saved project describes.
    render::RenderJobSettings job;
    job.outputFile = output;
    job.withMusic = true;
    job.musicFiles = settings.MusicFiles;
    job.repeatMusic = true;
    job.widthText = settings.ResolutionX;
    job.heightText = settings.ResolutionY;
    job.projectFile = projectFile;
    // The render's exit code is returned as the command's.
    return renderOnConsole(context, slides, job, {});
}

} // namespace vistarel::cli
