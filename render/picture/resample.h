#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>

namespace vistarel::render {

// The three resampling filters of the slide pictures: Lanczos3 for the first slide of an
// export and the shrinking step of the blur, fast linear (a triangle filter, widened when
// shrinking) for every other fit and for stretching, B-spline (cubic) for re-growing the
// blur.
enum class ResampleFilter { Lanczos3, FastLinear, BSpline };

// Resamples a picture to exactly width x height pixels with a separable filter. The
// source may be in any format (it is read as 24-bit RGB); the result is Format_RGB888.
// Edges are handled by dropping the filter taps outside the picture and renormalising,
// so a constant picture stays constant. Large pictures are split over the machine's cores;
// the result does not depend on the number of threads. A null source or a non-positive
// size gives a null image. Safe to call from any thread.
QImage resample(const QImage& source, int width, int height, ResampleFilter filter);

// The pixels inside `region` of the picture that resample(source, width, height, filter)
// would make, as a region-sized picture (region is clipped to width x height). threads: 0
// picks a count by the amount of work, otherwise at most that many threads are used.
QImage resampleRegion(const QImage& source, int width, int height, const QRect& region,
                      ResampleFilter filter, int threads = 0);

// The picture seen through `view` (a rectangle in the picture's own pixel units, fractional,
// which may reach past its edges) scaled onto a width x height frame: output pixel (x, y)
// is the filtered picture around (view.x + (x + 0.5) * view.width / width, likewise y).
// Only `region` of the frame is made, as a region-sized picture. Samples past the picture's
// edges are left out and the rest renormalised, so a pixel whose footprint lies partly
// outside shows the colours at the picture's edge: callers blend such pixels with what
// lies around the picture. threads as for resampleRegion; a null source, an empty view or
// region gives a null image.
QImage resampleView(const QImage& source, const QRectF& view, int width, int height,
                    const QRect& region, ResampleFilter filter, int threads = 0);

} // namespace vistarel::render
