#include "render/motion/movingstill.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace vistarel::render::motion;

namespace {

// A picture of one colour, or split into black on the left and white from column `edge`.
QImage splitPicture(QSize size, int edge)
{
    QImage picture(size, QImage::Format_RGB888);
    picture.fill(Qt::black);
    QPainter(&picture).fillRect(edge, 0, size.width() - edge, size.height(), Qt::white);
    return picture;
}

// The brightness of a row summed, in pixels of white.
double whiteInRow(const QImage& frame, int row)
{
    double sum = 0;
    const uchar* p = frame.constScanLine(row);
    for (int x = 0; x < frame.width(); ++x)
        sum += p[3 * x] / 255.0;
    return sum;
}

double whiteInFrame(const QImage& frame)
{
    double sum = 0;
    for (int y = 0; y < frame.height(); ++y)
        sum += whiteInRow(frame, y);
    return sum;
}

} // namespace

TEST(MovingStill, AStillViewOfAFrameSizedPictureIsThePicture)
{
    QImage picture(64, 36, QImage::Format_RGB888);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 7, (x * y) % 256));
    const QRectF full(0, 0, 64, 36);
    const MovingStill still(picture, {full, full}, QSize(64, 36), Surround::Black);
    EXPECT_EQ(still.frameAt(0), picture);
    EXPECT_EQ(still.frameAt(1), picture);
}

// The point of sub-pixel views: an edge moves by exactly as much as the eased view, with
// no whole-pixel steps.
TEST(MovingStill, AnEdgeGlidesWithTheViewBetweenPixels)
{
    const QSize frame(200, 20);
    const QImage picture = splitPicture({220, 20}, 100);
    const MotionPlan plan{QRectF(0, 0, 200, 20), QRectF(10, 0, 200, 20)};
    const MovingStill still(picture, plan, frame, Surround::Black);
    double worst = 0;
    for (int k = 0; k <= 40; ++k) {
        const double t = k / 40.0;
        const QImage image = still.frameAt(t);
        // Columns from the edge on are white: their count says where the edge is.
        const double edge = frame.width() - whiteInRow(image, 10);
        const double expected = 100 - viewAt(plan, t).x();
        worst = std::max(worst, std::abs(edge - expected));
    }
    EXPECT_LT(worst, 0.02);
}

TEST(MovingStill, BarsStayBlackAndThePicturesEdgesAreBlendedByCoverage)
{
    const QSize frame(200, 100);
    QImage white(100, 100, QImage::Format_RGB888);
    white.fill(Qt::white);
    // The view moves a third of a pixel at a time: the white area stays the picture's.
    const MotionPlan plan{QRectF(-50, 0, 200, 100), QRectF(-40, 0, 200, 100)};
    const MovingStill still(white, plan, frame, Surround::Black);
    for (int k = 0; k <= 30; ++k) {
        const QImage image = still.frameAt(k / 30.0);
        EXPECT_NEAR(whiteInFrame(image), 100.0 * 100.0, 100 * 0.02) << k;
        EXPECT_EQ(qRed(image.pixel(0, 50)), 0);
        EXPECT_EQ(qRed(image.pixel(199, 50)), 0);
    }
    // Half way through the move (t = 0.5, eased to 0.5) the view starts at -45: whole.
    const QImage middle = still.frameAt(0.5);
    EXPECT_EQ(qRed(middle.pixel(44, 50)), 0);
    EXPECT_EQ(qRed(middle.pixel(45, 50)), 255);
}

TEST(MovingStill, TheBlurredSurroundFillsTheFrameAroundThePicture)
{
    QImage teal(300, 400, QImage::Format_RGB888);
    teal.fill(QColor(0, 128, 128));
    const QSize frame(320, 180);
    const QRectF full(-(400 * 16.0 / 9 - 300) / 2, 0, 400 * 16.0 / 9, 400);
    const MovingStill blurred(teal, {full, full}, frame, Surround::BlurredPicture);
    const QImage image = blurred.frameAt(0);
    // A picture of one colour blurs to that colour: no black anywhere.
    for (const QPoint p : {QPoint(0, 0), QPoint(5, 90), QPoint(319, 179), QPoint(160, 90)}) {
        EXPECT_NEAR(qGreen(image.pixel(p)), 128, 2) << p.x() << "," << p.y();
        EXPECT_NEAR(qBlue(image.pixel(p)), 128, 2) << p.x() << "," << p.y();
    }
}

TEST(MovingStill, FramesAreMadeFromAPictureNoLargerThanTheClosestViewNeeds)
{
    QImage camera(4000, 3000, QImage::Format_RGB888);
    camera.fill(Qt::gray);
    const QRectF full(-2000.0 / 3, 0, 16000.0 / 3, 3000);
    const QRectF closest(-2000.0 / 3 + 16000.0 / 60, 150, 16000.0 / 3 * 0.9, 2700);
    const MovingStill still(camera, {full, closest}, QSize(1920, 1080), Surround::Black);
    // 1920 frame pixels over 4800 picture pixels: 40 % of the picture is kept.
    EXPECT_EQ(still.workingSize(), QSize(1600, 1200));
    EXPECT_EQ(still.frameAt(0.3).size(), QSize(1920, 1080));
    // A small picture is used as it is.
    const MovingStill small(QImage(300, 200, QImage::Format_RGB888),
                            {QRectF(0, 0, 300, 200), QRectF(10, 10, 200, 150)}, QSize(1920, 1080),
                            Surround::Black);
    EXPECT_EQ(small.workingSize(), QSize(300, 200));
}
