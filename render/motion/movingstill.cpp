/*
 * Renders the frames of a moving still as RGB888 images. The constructor converts the picture and
 * shrinks it once to a working copy no denser than the closest view needs; for a blurred surround
 * it also makes a small copy. frameAt takes the eased view at t and scales it into working pixels.
 * axisOf then finds, on each axis, which frame pixels the picture touches and which it covers
 * whole, and only the touched rectangle is resampled. Where the picture leaves part of the frame,
 * fillSurround paints black or the blurred copy first, and the edge pixels are blended over it by
 * coverage.
 */
#include "render/motion/movingstill.h"

#include "render/picture/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vistarel::render::motion {

namespace {

// The working picture keeps this many of its pixels per frame pixel at the closest view:
// the frames are then always made by shrinking, where the widened filter weighs every
// picture pixel and a sub-pixel shift changes the sharpness least.
constexpr double kWorkingDensity = 1.0;
// The blurred background is a shrunk copy of the frame-filling picture, as for the still.
constexpr int kBlurShrink = 24;
// Coverage this close to whole counts as whole (rounding of the view's edges).
constexpr double kWhole = 1.0 - 1e-9;

QImage rgb888(const QImage& image)
{
    // A picture already in RGB888 is used as it is, relying on QImage's shared data; any other
    // format is converted.
    return image.format() == QImage::Format_RGB888 ? image
                                                   : image.convertToFormat(QImage::Format_RGB888);
}

void mixPixel(uchar* out, const uchar* picture, double coverage)
{
    // Blends the picture over what the surround put there, by coverage: coverage 0.25 with
    // background 200 and picture 100 gives 175.
    for (int channel = 0; channel < 3; ++channel)
        out[channel] = uchar(std::lround(out[channel] + (picture[channel] - out[channel]) * coverage));
}

} // namespace

// Which output pixels of one axis the picture reaches, and how much of each.
struct MovingStill::Axis
{
    int first = 0; // [first, end): pixels the picture touches
    int end = 0;
    int fullFirst = 0; // [fullFirst, fullEnd): pixels it covers whole
    int fullEnd = 0;
    // Indexed from first, so at(i) subtracts first.
    std::vector<double> coverage; // of the pixels [first, end)

    double at(int i) const { return coverage[std::size_t(i - first)]; }
};

MovingStill::MovingStill(const QImage& picture, const MotionPlan& plan, QSize frame,
                         Surround surround)
    : m_plan(plan)
    , m_frame(frame)
    , m_surround(surround)
{
    const QImage source = rgb888(picture);
    // A null picture or empty frame leaves m_working null, so frameAt then gives black frames, or
    // an empty image for an empty frame.
    if (source.isNull() || frame.isEmpty())
        return;
    const double closestWidth = std::min(plan.start.width(), plan.end.width());
    const double closestHeight = std::min(plan.start.height(), plan.end.height());
    // Density is frame pixels per picture pixel at the smallest view, taking the larger of the two
    // axes. Example: a 1920-wide frame whose closest view is 3840 pixels wide gives 0.5, so the
    // working copy keeps half the picture's width and height.
    const double density = std::max(frame.width() / closestWidth, frame.height() / closestHeight);
    const double keep = std::min(1.0, density * kWorkingDensity);
    // When a view is denser than the picture, keep is 1 and the picture is kept as it is, never
    // enlarged.
    if (keep < 1.0) {
        const int w = std::max(1, int(std::lround(source.width() * keep)));
        const int h = std::max(1, int(std::lround(source.height() * keep)));
        m_working = resample(source, w, h, ResampleFilter::Lanczos3);
    } else {
        m_working = source;
    }
    // These scales take source pixels, the units of the plan's views, to working pixels.
    m_scaleX = double(m_working.width()) / source.width();
    m_scaleY = double(m_working.height()) / source.height();
    m_pictureCentre = QPointF(source.width() / 2.0, source.height() / 2.0);
    if (surround == Surround::BlurredPicture) {
        const double fit = std::min({double(frame.width()) / source.width(),
                                     double(frame.height()) / source.height(), 1.0});
        const double cover = std::max(double(frame.width()) / source.width(),
                                      double(frame.height()) / source.height());
        // The blurred copy is 1/24 of the picture's size at the cover scale, and at least 2×2.
        // Example: a 4000×3000 picture in a 1920×1080 frame gives cover 0.48 and an 80×60 copy.
        m_blurred = resample(m_working,
                             std::max(2, int(std::lround(source.width() * cover / kBlurShrink))),
                             std::max(2, int(std::lround(source.height() * cover / kBlurShrink))),
                             ResampleFilter::Lanczos3);
        m_blurScaleX = double(m_blurred.width()) / source.width();
        m_blurScaleY = double(m_blurred.height()) / source.height();
        // The still shows the cover-sized middle of the blurred copy behind the fitted
        // picture; a view that moves takes the background along by the ratio of the scales.
        m_surroundFactor = fit / cover;
    }
}

MovingStill::Axis MovingStill::axisOf(double viewStart, double viewLength, int pictureLength,
                                      int frameLength) const
{
    Axis axis;
    // Step is the width of one frame pixel in working pixels; frame pixel i spans [viewStart +
    // i·step, viewStart + (i+1)·step).
    const double step = viewLength / frameLength;
    // First is the first pixel whose span ends past 0, and end is one past the last pixel that
    // starts before pictureLength, both within the frame. Example: viewStart −50, step 10,
    // pictureLength 300 and frame 40 give first 5 and end 35.
    axis.first = std::clamp(int(std::floor(-viewStart / step)), 0, frameLength);
    axis.end = std::clamp(int(std::ceil((pictureLength - viewStart) / step)), axis.first,
                          frameLength);
    for (int i = axis.first; i < axis.end; ++i) {
        const double lo = viewStart + i * step;
        const double covered = std::min(lo + step, double(pictureLength)) - std::max(lo, 0.0);
        axis.coverage.push_back(std::clamp(covered / step, 0.0, 1.0));
    }
    axis.fullFirst = axis.first;
    // The whole run is narrowed from both ends past partly covered pixels; when no pixel is whole,
    // fullFirst and fullEnd both reach end and the run is empty.
    while (axis.fullFirst < axis.end && axis.at(axis.fullFirst) < kWhole)
        ++axis.fullFirst;
    axis.fullEnd = axis.end;
    while (axis.fullEnd > axis.fullFirst && axis.at(axis.fullEnd - 1) < kWhole)
        --axis.fullEnd;
    return axis;
}

QImage MovingStill::frameAt(double t) const
{
    QImage out(m_frame, QImage::Format_RGB888);
    if (out.isNull())
        return out;
    const QRectF view = viewAt(m_plan, t);
    // The negated comparisons also catch NaN sizes, which have nothing to show.
    if (m_working.isNull() || !(view.width() > 0) || !(view.height() > 0)) {
        out.fill(Qt::black);
        return out;
    }
    const QRectF working(view.x() * m_scaleX, view.y() * m_scaleY, view.width() * m_scaleX,
                         view.height() * m_scaleY);
    const Axis x = axisOf(working.x(), working.width(), m_working.width(), m_frame.width());
    const Axis y = axisOf(working.y(), working.height(), m_working.height(), m_frame.height());
    const QRect touched(x.first, y.first, x.end - x.first, y.end - y.first);
    const QRect whole(x.fullFirst, y.fullFirst, x.fullEnd - x.fullFirst, y.fullEnd - y.fullFirst);
    // The picture lies wholly outside the frame, so only the surround is drawn.
    if (touched.isEmpty()) {
        fillSurround(out, view, QRect());
        return out;
    }
    // The result covers only the touched rectangle, addressed from its top-left corner as the loop
    // below reads it.
    const QImage picture =
        resampleView(m_working, working, m_frame.width(), m_frame.height(), touched,
                     ResampleFilter::FastLinear, 1);
    // When every frame pixel is covered whole, the resampled image is the whole frame and needs no
    // surround or blending.
    if (whole == out.rect())
        return picture;
    // The surround goes down first, so the edge pixels below blend the picture over it.
    fillSurround(out, view, whole);
    for (int row = touched.top(); row <= touched.bottom(); ++row) {
        const uchar* from = picture.constScanLine(row - touched.top());
        uchar* to = out.scanLine(row) + 3 * touched.left();
        const double rowCoverage = y.at(row);
        // Whole rows copy their fully covered middle as it is and blend only the partly covered
        // columns on either side.
        if (rowCoverage >= kWhole && whole.width() > 0) {
            const int left = whole.left() - touched.left();
            std::memcpy(to + 3 * left, from + 3 * left, std::size_t(3 * whole.width()));
            for (int column = touched.left(); column < whole.left(); ++column)
                mixPixel(to + 3 * (column - touched.left()), from + 3 * (column - touched.left()),
                         x.at(column));
            for (int column = whole.right() + 1; column <= touched.right(); ++column)
                mixPixel(to + 3 * (column - touched.left()), from + 3 * (column - touched.left()),
                         x.at(column));
            continue;
        }
        // Partly covered rows blend every column by the product of both coverages: a corner pixel
        // covered 0.5 across and 0.4 down takes 0.2 of the picture.
        for (int column = touched.left(); column <= touched.right(); ++column)
            mixPixel(to + 3 * (column - touched.left()), from + 3 * (column - touched.left()),
                     x.at(column) * rowCoverage);
    }
    return out;
}

// Fills every pixel outside `whole` (the pixels the picture covers entirely).
void MovingStill::fillSurround(QImage& out, const QRectF& view, const QRect& whole) const
{
    const QRect frame = out.rect();
    std::vector<QRect> parts;
    if (whole.isEmpty()) {
        parts.push_back(frame);
    } else {
        // Four bands around whole: full-width strips above and below it, and side strips beside it
        // at its height; empty bands draw nothing.
        parts = {QRect(0, 0, frame.width(), whole.top()),
                 QRect(0, whole.bottom() + 1, frame.width(), frame.height() - whole.bottom() - 1),
                 QRect(0, whole.top(), whole.left(), whole.height()),
                 QRect(whole.right() + 1, whole.top(), frame.width() - whole.right() - 1,
                       whole.height())};
    }
    // Black also serves when no blurred copy was made, as with a black surround or a null picture.
    if (m_surround == Surround::Black || m_blurred.isNull()) {
        for (const QRect& part : parts)
            for (int row = part.top(); row <= part.bottom(); ++row)
                std::memset(out.scanLine(row) + 3 * part.left(), 0, std::size_t(3 * part.width()));
        return;
    }
    // For the fitted full view, of size frame/fit centred on the picture, this gives a view of
    // size frame/cover centred on the picture: the middle the still shows. Other views move and
    // scale the background by fit/cover of their own offset.
    const QRectF background(m_pictureCentre + (view.topLeft() - m_pictureCentre) * m_surroundFactor,
                            view.size() * m_surroundFactor);
    const QRectF blurredView(background.x() * m_blurScaleX, background.y() * m_blurScaleY,
                             background.width() * m_blurScaleX, background.height() * m_blurScaleY);
    for (const QRect& part : parts) {
        if (part.isEmpty())
            continue;
        // Every band is resampled from the same blurred view over the whole frame's size, so the
        // bands meet without seams.
        const QImage filled = resampleView(m_blurred, blurredView, frame.width(), frame.height(),
                                           part, ResampleFilter::BSpline, 1);
        for (int row = 0; row < part.height(); ++row)
            std::memcpy(out.scanLine(part.top() + row) + 3 * part.left(), filled.constScanLine(row),
                        std::size_t(3 * part.width()));
    }
}

} // namespace vistarel::render::motion
