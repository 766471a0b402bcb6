// motion_bench [WORK_FOLDER]: measures the moving still.
//  1. Compose time: the median time to compose one 1920 x 1080 frame of a moving 4000 x 3000
//     photo on one core (zoom in on black bars, zoom with the blurred background, a pan of a
//     16:9 picture), goal 6 ms.
//  2. Smoothness: a fine grid with a dark dot, moved by a pan and a zoom of 10 % over 5 s;
//     the dot is tracked to a hundredth of a pixel and the largest second difference of its
//     position (px per frame²) is printed, for frames composed here, for the same views
//     rounded to whole picture pixels (what a whole-pixel crop does), and for the frames of
//     a video rendered by vistarel-cli from the same show. Goal 0.05 px/frame².
// Run it on an otherwise idle machine after a build.

#include "bench/common/photolike.h"
#include "project/myimageinfo.h"
#include "project/optionlists.h"
#include "project/projectfile.h"
#include "project/slidelist.h"
#include "render/export/framewriter.h"
#include "render/motion/movingstill.h"
#include "render/picture/resample.h"
#include "render/tools/toolrunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace vistarel;
using namespace vistarel::render::motion;

namespace {

constexpr QSize kFrame(1920, 1080);
constexpr int kStillFrames = 125; // 5 s

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// The processor time of the calling thread: what one core spends, however busy the
// machine is with other work.
double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct ComposeTimes
{
    double cpuMs = 0;
    double wallMs = 0;
};

ComposeTimes composeMs(const MovingStill& still, int frames)
{
    std::vector<double> cpu;
    std::vector<double> wall;
    for (int k = 0; k < frames; ++k) {
        QElapsedTimer timer;
        timer.start();
        const double before = threadMs();
        const QImage frame = still.frameAt(frameTime(k, frames));
        cpu.push_back(threadMs() - before);
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (frame.isNull())
            return {-1, -1};
    }
    return {median(cpu), median(wall)};
}

void measureCompose()
{
    const QImage camera = bench::photoLike(4000, 3000, 7);
    const QImage wide = bench::photoLike(4000, 2250, 8);
    const QRectF full(-2000.0 / 3, 0, 16000.0 / 3, 3000);
    const MotionPlan zoom{full, scaledAbout(full, 0.9)};
    const QRectF wideFull(0, 0, 4000, 2250);
    const MotionPlan pan{QRectF(0, 112.5, 3600, 2025), QRectF(400, 112.5, 3600, 2025)};
    struct Case
    {
        const char* name;
        MovingStill still;
    } cases[] = {
        {"zoom in, 4:3 on black bars", MovingStill(camera, zoom, kFrame, Surround::Black)},
        {"zoom in, 4:3 on blurred picture", MovingStill(camera, zoom, kFrame, Surround::BlurredPicture)},
        {"pan, 16:9 frame-filling", MovingStill(wide, pan, kFrame, Surround::Black)},
    };
    // What the export does with each frame besides: the JPEG file, for comparison.
    {
        const QImage frame = cases[0].still.frameAt(0.5);
        std::vector<double> cpu;
        for (int k = 0; k < 40; ++k) {
            const double before = threadMs();
            render::writeFramePicture(frame, QDir::tempPath() + QStringLiteral("/motion_bench.jpg"));
            cpu.push_back(threadMs() - before);
        }
        std::printf("(writing one such frame as the export's JPEG: %.2f ms processor)\n", median(cpu));
    }
    std::printf("== compose one 1920x1080 moving frame, one core (goal: median <= 6 ms)\n");
    for (const Case& c : cases) {
        const ComposeTimes times = composeMs(c.still, kStillFrames);
        std::printf("%-34s %6.2f ms processor, %6.2f ms wall, median of %d frames (picture kept "
                    "at %dx%d)\n",
                    c.name, times.cpuMs, times.wallMs, kStillFrames, c.still.workingSize().width(),
                    c.still.workingSize().height());
    }
}

// The motion of the benchmark spans a dissolve in, 5 s and a dissolve out.
constexpr int kSpanFrames = 25 + kStillFrames + 25;

// A white picture with a grey grid every 12 pixels and a black dot at `dot`, in a clear
// white disc so that only the dot weighs when it is tracked.
QImage gridPicture(QSize size, QPointF dot)
{
    QImage picture(size, QImage::Format_RGB888);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QColor(190, 190, 190));
    for (int x = 0; x < size.width(); x += 12)
        painter.drawLine(x, 0, x, size.height());
    for (int y = 0; y < size.height(); y += 12)
        painter.drawLine(0, y, size.width(), y);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(dot, 160, 160);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(dot, 40, 40);
    return picture;
}

// The dot's centre in a grey frame (w x h bytes): darkness weighs linearly (so that a pixel
// half covered by the dot counts half), within `radius` of `near`.
QPointF trackDot(const uchar* grey, int w, int h, QPointF near, int radius)
{
    double sx = 0;
    double sy = 0;
    double sw = 0;
    const int x0 = std::max(0, int(near.x()) - radius);
    const int x1 = std::min(w, int(near.x()) + radius);
    const int y0 = std::max(0, int(near.y()) - radius);
    const int y1 = std::min(h, int(near.y()) + radius);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double weight = std::max(0, 245 - int(grey[y * w + x]));
            sx += weight * (x + 0.5);
            sy += weight * (y + 0.5);
            sw += weight;
        }
    }
    return sw > 0 ? QPointF(sx / sw, sy / sw) : near;
}

struct Smoothness
{
    double worst = 0;     // the largest |second difference|, px / frame²
    double eased = 0;     // the same for the ideal eased path: what the easing itself asks
    double deviation = 0; // the largest distance from the ideal path, px
    double travel = 0;
};

double worstSecondDifference(const std::vector<QPointF>& path)
{
    double worst = 0;
    for (std::size_t k = 1; k + 1 < path.size(); ++k) {
        const QPointF d = path[k + 1] - 2 * path[k] + path[k - 1];
        worst = std::max({worst, std::abs(d.x()), std::abs(d.y())});
    }
    return worst;
}

// The tracked path against the ideal one (the dot where the views put it); the tracker's
// constant offset is taken out.
Smoothness smoothness(const std::vector<QPointF>& path, const std::vector<QPointF>& ideal)
{
    Smoothness s;
    s.worst = worstSecondDifference(path);
    s.eased = worstSecondDifference(ideal);
    QPointF offset;
    for (std::size_t k = 0; k < path.size(); ++k)
        offset += (path[k] - ideal[k]) / double(path.size());
    for (std::size_t k = 0; k < path.size(); ++k) {
        const QPointF d = path[k] - ideal[k] - offset;
        s.deviation = std::max(s.deviation, std::hypot(d.x(), d.y()));
    }
    if (!path.empty())
        s.travel = std::hypot(path.back().x() - path.front().x(), path.back().y() - path.front().y());
    return s;
}

QByteArray greyOf(const QImage& frame)
{
    const QImage grey = frame.convertToFormat(QImage::Format_Grayscale8);
    QByteArray bytes;
    for (int y = 0; y < grey.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    return bytes;
}

std::vector<QPointF> trackFrames(const std::vector<QByteArray>& frames, QPointF start)
{
    std::vector<QPointF> path;
    QPointF at = start;
    for (const QByteArray& frame : frames) {
        at = trackDot(reinterpret_cast<const uchar*>(frame.constData()), kFrame.width(),
                      kFrame.height(), at, 48);
        path.push_back(at);
    }
    return path;
}

struct Motion
{
    const char* name;
    project::MotionKind kind;
    MotionPlan plan;
    QPointF dot;
};

// Where the dot shows in the frame for a view.
QPointF dotInFrame(QPointF dot, const QRectF& view);

std::vector<QPointF> idealPath(const Motion& m, int firstFrame, int frames)
{
    std::vector<QPointF> path;
    for (int k = firstFrame; k < firstFrame + frames; ++k)
        path.push_back(dotInFrame(m.dot, viewAt(m.plan, frameTime(k, kSpanFrames))));
    return path;
}

void print(const char* name, const Smoothness& s)
{
    std::printf("  %-30s %.4f px/frame² (the eased path itself: %.4f), off the ideal path by "
                "at most %.3f px; travel %.1f px\n",
                name, s.worst, s.eased, s.deviation, s.travel);
}

QRectF roundedView(const QRectF& view)
{
    return QRectF(std::round(view.x()), std::round(view.y()), std::round(view.width()),
                  std::round(view.height()));
}

// Where the dot shows in the frame for a view.
QPointF dotInFrame(QPointF dot, const QRectF& view)
{
    return {(dot.x() - view.x()) * kFrame.width() / view.width(),
            (dot.y() - view.y()) * kFrame.height() / view.height()};
}


void measureComposedSmoothness(const std::vector<Motion>& motions, QSize pictureSize)
{
    std::printf("== smoothness of composed frames over the whole motion (%d frames; goal: <= 0.05 "
                "px/frame²)\n",
                kSpanFrames);
    for (const Motion& m : motions) {
        const QImage picture = gridPicture(pictureSize, m.dot);
        const MovingStill still(picture, m.plan, kFrame, Surround::Black);
        std::vector<QByteArray> ours;
        std::vector<QByteArray> whole;
        for (int k = 0; k < kSpanFrames; ++k) {
            const double t = frameTime(k, kSpanFrames);
            ours.push_back(greyOf(still.frameAt(t)));
            whole.push_back(greyOf(render::resampleView(picture, roundedView(viewAt(m.plan, t)),
                                                        kFrame.width(), kFrame.height(),
                                                        QRect(QPoint(0, 0), kFrame),
                                                        render::ResampleFilter::FastLinear, 1)));
        }
        const std::vector<QPointF> ideal = idealPath(m, 0, kSpanFrames);
        std::printf("%s\n", m.name);
        print("sub-pixel views", smoothness(trackFrames(ours, ideal.front()), ideal));
        print("whole-pixel crops", smoothness(trackFrames(whole, ideal.front()), ideal));
    }
}

bool renderShow(const QString& folder, const std::vector<Motion>& motions, QSize pictureSize,
                QString& video)
{
    project::SlideList slides;
    for (const Motion& m : motions) {
        const QString file = folder + QStringLiteral("/grid_%1.png").arg(int(m.kind));
        gridPicture(pictureSize, m.dot).save(file);
        auto record = std::make_unique<project::TMyImageInfo>();
        record->Duration = 4; // 5 s
        record->Transition = 1; // dissolve, 1 s
        record->TransitionDuration = 2;
        record->Font = QStringLiteral("Tahoma");
        record->Motion = int(m.kind);
        slides.setSettings(slides.appendFile(file), std::move(record));
    }
    // A still slide at the end, so that every moving slide is left by a dissolve.
    auto last = std::make_unique<project::TMyImageInfo>(*slides.settings(0));
    last->Motion = 0;
    slides.setSettings(slides.appendFile(slides.fileName(0)), std::move(last));
    project::OutputSettings settings;
    video = folder + QStringLiteral("/grid.mp4");
    settings.OutputFile = video;
    const QString projectFile = folder + QStringLiteral("/grid.vrj");
    if (!project::saveProjectFile(projectFile, project::buildProjectFile(slides, settings)).ok)
        return false;
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/vistarel-cli");
    return QProcess::execute(cli, {QStringLiteral("render"), projectFile, QStringLiteral("--output"),
                                   video}) == 0;
}

std::vector<QByteArray> decodeGrey(const QString& video)
{
    QProcess ffmpeg;
    ffmpeg.start(render::GetFFmpegPath(), {QStringLiteral("-v"), QStringLiteral("error"),
                                           QStringLiteral("-i"), video, QStringLiteral("-f"),
                                           QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"),
                                           QStringLiteral("gray"), QStringLiteral("-")});
    ffmpeg.waitForFinished(-1);
    const QByteArray bytes = ffmpeg.readAllStandardOutput();
    const qsizetype size = qsizetype(kFrame.width()) * kFrame.height();
    std::vector<QByteArray> frames;
    for (qsizetype at = 0; at + size <= bytes.size(); at += size)
        frames.push_back(bytes.mid(at, size));
    return frames;
}

void measureVideoSmoothness(const QString& folder, const std::vector<Motion>& motions,
                            QSize pictureSize)
{
    std::printf("== smoothness in the rendered video (vistarel-cli render, H.264)\n");
    QString video;
    if (!renderShow(folder, motions, pictureSize, video)) {
        std::printf("rendering the grid show failed\n");
        return;
    }
    const std::vector<QByteArray> frames = decodeGrey(video);
    // Each slide's motion spans the dissolve in (the fade-in for the first), its display time
    // and the dissolve out; the display times are measured (two dots blend in dissolves).
    int first = 25;
    for (const Motion& m : motions) {
        if (first + kStillFrames > int(frames.size()))
            break;
        const std::vector<QByteArray> still(frames.begin() + first,
                                            frames.begin() + first + kStillFrames);
        const std::vector<QPointF> ideal = idealPath(m, 25, kStillFrames);
        std::printf("%s\n", m.name);
        print("display time in the video", smoothness(trackFrames(still, ideal.front()), ideal));
        first += kStillFrames + 25;
    }
    std::printf("video: %s (%zu frames)\n", qPrintable(video), frames.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QDir::currentPath() + QStringLiteral("/bench-motion");
    QDir().mkpath(folder);
    measureCompose();
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("compose"))
        return 0;

    // A 3840 x 2160 grid: pictures of the frame's aspect fill it, the full view is the picture.
    const QSize pictureSize(3840, 2160);
    const QRectF full(QPointF(0, 0), QSizeF(pictureSize));
    const std::vector<Motion> motions{
        {"pan left to right 10%", project::MotionKind::PanLeftToRight,
         MotionPlan{QRectF(0, 108, 3456, 1944), QRectF(384, 108, 3456, 1944)}, QPointF(1900, 1000)},
        {"zoom in 10%", project::MotionKind::ZoomIn, MotionPlan{full, scaledAbout(full, 0.9)},
         QPointF(600, 400)},
    };
    measureComposedSmoothness(motions, pictureSize);
    measureVideoSmoothness(folder, motions, pictureSize);
    return 0;
}
