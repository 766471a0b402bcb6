#include "exportfixtures.h"

#include "project/optionlists.h"
#include "render/export/finalassembly.h"
#include "render/export/slideexport.h"
#include "render/export/timeline.h"

#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace vistarel;
using namespace vistarel::render;
using namespace vistarel::exporttest;

namespace {

constexpr QSize kFrame(160, 90);

// A dark picture twice the frame's size with a white square in its top-left quarter, one
// in its bottom-right quarter and a blue one near the middle.
QString markedPicture(ExportFixture& f)
{
    QImage picture(320, 180, QImage::Format_RGB888);
    picture.fill(QColor(30, 30, 30));
    QPainter painter(&picture);
    painter.fillRect(40, 30, 10, 10, Qt::white);
    painter.fillRect(250, 150, 10, 10, Qt::white);
    painter.fillRect(150, 80, 10, 10, Qt::blue);
    painter.end();
    const QString file = f.media + u"marked.png"_qs;
    picture.save(file);
    return file;
}

// A picture of dark stripes: it shows every move, and nothing in it is as bright as text.
QString stripedPicture(ExportFixture& f)
{
    QImage picture(320, 180, QImage::Format_RGB888);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x)
            picture.setPixel(x, y, qRgb((x * 7) % 120, (y * 5) % 120, 60));
    const QString file = f.media + u"striped.png"_qs;
    picture.save(file);
    return file;
}

// The centre of the pixels of a decoded rgb24 frame that pass `pick`, or (-1, -1).
template <typename Pick> QPointF centreOf(const QByteArray& frame, Pick pick)
{
    double sx = 0;
    double sy = 0;
    double n = 0;
    for (int y = 0; y < kFrame.height(); ++y) {
        for (int x = 0; x < kFrame.width(); ++x) {
            const auto* p = reinterpret_cast<const uchar*>(frame.constData()) +
                            3 * (y * kFrame.width() + x);
            if (pick(p[0], p[1], p[2])) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }
    }
    return n > 0 ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

bool white(int r, int g, int b)
{
    return r > 128 && g > 128 && b > 128;
}

bool blue(int r, int g, int b)
{
    return b > 128 && r < 100 && g < 100;
}

void expectNear(QPointF actual, QPointF expected, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 0.75) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 0.75) << what;
}

} // namespace

TEST(MotionExport, AMovingPictureGoesFromItsFirstViewToItsLastFrameByFrame)
{
    ExportFixture f;
    auto record = slideRecord(0, 2, 0); // no transition, shown 1 s
    record->Motion = int(project::MotionKind::Custom);
    record->MotionStart = QRectF(0, 0, 160, 90);
    record->MotionEnd = QRectF(160, 90, 160, 90);
    f.add(markedPicture(f), std::move(record));

    TSlideSegments segments;
    const int frames =
        ExportSlideshowToFrames(*f.host, f.slides, segments, f.work, kFrame.width(), kFrame.height());
    ASSERT_EQ(frames, 25);
    // One frame file per frame of the display time, like transition frames.
    const QStringList list = f.lines(u"frames.txt"_qs);
    EXPECT_EQ(list.filter(QRegularExpression(u"^duration 0.04"_qs)).size(), 26);
    EXPECT_TRUE(QFile::exists(FrameFileName(f.work, 24)));
    EXPECT_FALSE(QFile::exists(FrameFileName(f.work, 25)));

    ASSERT_EQ(RunFFmpeg(*f.host, segments, f.base.path(), u"moving.mp4"_qs, frames, {}, false), 1);
    const QList<QByteArray> video = decodedFrames(f.base.path() + u"/moving.mp4"_qs, kFrame);
    ASSERT_GE(video.size(), 25);
    // The first frame shows the start view (the top-left quarter at its own size): the
    // first square at (45, 35); the last frame the end view: the second square at (95, 65).
    expectNear(centreOf(video[0], white), QPointF(45, 35), "first frame");
    expectNear(centreOf(video[24], white), QPointF(95, 65), "last frame");
    // Half way the view is eased half way, at (80, 45): the blue square is at (75, 40).
    expectNear(centreOf(video[12], blue), QPointF(75, 40), "middle frame");
    // Between, it moves every frame and never back.
    double last = -1;
    for (int k = 3; k <= 21; ++k) {
        const QPointF b = centreOf(video[k], blue);
        ASSERT_GE(b.x(), 0) << k;
        EXPECT_LT(b.x(), last < 0 ? 1000 : last) << k;
        last = b.x();
    }
}

TEST(MotionExport, AMovingPictureLastsItsPlannedTimeWhenTheShowIsTimedToTheMusic)
{
    ExportFixture f;
    auto record = slideRecord(0, 2, 0); // set to 1 s, planned 1.6 s
    record->Motion = int(project::MotionKind::ZoomIn);
    f.add(markedPicture(f), std::move(record));

    TSlideSegments segments;
    const int frames = ExportSlideshowToFrames(*f.host, f.slides, segments, f.work, kFrame.width(),
                                               kFrame.height(), {40});
    EXPECT_EQ(frames, 40);
    EXPECT_EQ(f.lines(u"frames.txt"_qs).filter(QRegularExpression(u"^duration 0.04"_qs)).size(), 41);
    EXPECT_TRUE(QFile::exists(FrameFileName(f.work, 39)));
    EXPECT_FALSE(QFile::exists(FrameFileName(f.work, 40)));
}

TEST(MotionExport, TheMotionRunsOnThroughTheTransitionsAndTheSubtitleStaysStill)
{
    ExportFixture f;
    f.add(f.picture(u"still.png"_qs, 160, 90, Qt::darkGreen), slideRecord(0, 2, 0));
    auto moving = slideRecord(1, 0, 0); // 12 frames of dissolve in, 1 s shown
    moving->Motion = int(project::MotionKind::ZoomIn);
    moving->MotionStrength = 4; // 30 %
    moving->Subtitle = u"Still"_qs;
    moving->FontColor = project::kWhite;
    f.add(stripedPicture(f), std::move(moving));
    f.add(f.picture(u"end.png"_qs, 160, 90, Qt::darkRed), slideRecord(1, 0, 0));

    TSlideSegments segments;
    const int frames =
        ExportSlideshowToFrames(*f.host, f.slides, segments, f.work, kFrame.width(), kFrame.height());
    // 25 + 12 + 25 + 12 + 25 frames: the static stills are one picture each.
    EXPECT_EQ(frames, 99);
    const QStringList list = f.lines(u"frames.txt"_qs);
    EXPECT_EQ(list.filter(QRegularExpression(u"^duration 0.04"_qs)).size(), 12 + 25 + 12 + 1);
    // Frames: 0 still, 1..12 in, 13..37 moving still, 38..49 out, 50 still.
    const auto frame = [&](int n) { return QImage(FrameFileName(f.work, n)); };
    // The picture moves in every frame of the transitions as well as of its display.
    for (const auto& [a, b] : {std::pair{6, 7}, {13, 14}, {36, 37}, {40, 41}})
        EXPECT_NE(frame(a), frame(b)) << a;
    // The subtitle's pixels stand where they stood in the first moving frame.
    const QImage first = frame(13);
    const QImage last = frame(37);
    int brightBoth = 0;
    int brightFirst = 0;
    for (int y = 45; y < 90; ++y)
        for (int x = 0; x < 160; ++x)
            if (qGray(first.pixel(x, y)) > 200) {
                ++brightFirst;
                brightBoth += qGray(last.pixel(x, y)) > 200;
            }
    EXPECT_GT(brightFirst, 20);
    EXPECT_GT(brightBoth, brightFirst * 8 / 10);
    // Transition frames carry no subtitle: the last frame out is the next slide.
    EXPECT_LT(qRed(frame(49).pixel(80, 80)) - 128, 10);
    EXPECT_FALSE(f.host->ActionCanceled);
}
