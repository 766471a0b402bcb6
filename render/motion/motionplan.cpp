/*
 * Computes motion plans as pure rectangle arithmetic in picture pixels. planMotion clamps the
 * strength to 0..0.9, derives the full view, and chooses by kind. Zooms scale the full view about
 * its centre, pans slide a smaller copy of it from edge to edge, and custom views are widened to
 * the view aspect. Automatic motion first tries lengthwisePan over the frame-filling crop and
 * otherwise uses automaticZoom; both are steered by the union of margined faces, or else by the
 * detail centre. easeInOut and viewAt turn a plan into the view at any moment.
 */
#include "render/motion/motionplan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vistarel::render::motion {

namespace {

using project::MotionKind;

// Strengths past this would leave almost nothing of the picture in view.
constexpr double kMaxStrength = 0.9;
// Room around a found face, as a fraction of its size: more above for the hair.
constexpr double kFaceMarginSide = 0.3;
constexpr double kFaceMarginTop = 0.4;
constexpr double kFaceMarginBottom = 0.25;

QRectF centredAt(QPointF centre, QSizeF size)
{
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
            size.height()};
}

// The start of a span of `length` on an axis: around `centre`, inside [lo, hi] when it
// fits there, else centred on that interval.
double placeSpan(double centre, double length, double lo, double hi)
{
    // Example: a span of 120 on [0, 100] starts at −10 and overhangs both ends by 10; a span of 40
    // around 90 starts at 60, the last start still inside.
    if (length >= hi - lo)
        return (lo + hi - length) / 2;
    return std::clamp(centre - length / 2, lo, hi - length);
}

MotionPlan pan(const QRectF& full, double strength, MotionKind kind)
{
    // Example: strength 0.1 on a 1000×600 full view gives a 900×540 view; a left-to-right pan
    // starts at the full view's left edge and ends at its right, so it travels 100, while staying
    // centred vertically.
    const QSizeF size = full.size() * (1 - strength);
    QRectF start = centredAt(full.center(), size);
    QRectF end = start;
    switch (kind) {
    case MotionKind::PanLeftToRight:
    case MotionKind::PanRightToLeft:
        start.moveLeft(full.left());
        end.moveRight(full.right());
        break;
    default:
        start.moveTop(full.top());
        end.moveBottom(full.bottom());
        break;
    }
    // The reverse directions use the same two views with start and end swapped.
    if (kind == MotionKind::PanRightToLeft || kind == MotionKind::PanBottomToTop)
        std::swap(start, end);
    return {start, end};
}

std::optional<QRectF> unionOfFaces(const MotionInput& input)
{
    std::optional<QRectF> all;
    for (const QRectF& face : input.faces) {
        // A face wholly outside the picture grows to an empty rectangle and is skipped, so it
        // neither widens the union nor counts as a face.
        const QRectF grown = faceWithMargin(face, input.picture);
        if (grown.isEmpty())
            continue;
        all = all ? all->united(grown) : grown;
    }
    return all;
}

// A pan along a picture whose orientation differs from the frame's, over the frame-filling
// crop; none when the picture is not of that kind, too small to fill the frame, or its
// faces do not fit one crop.
std::optional<MotionPlan> lengthwisePan(const MotionInput& input, const std::optional<QRectF>& faces)
{
    // A square picture or a square frame is neither vertical nor horizontal, so it never pans
    // lengthwise.
    const double pictureAspect = input.picture.width() / input.picture.height();
    const double frameAspect = double(input.frame.width()) / input.frame.height();
    const bool vertical = pictureAspect < 1 && frameAspect > 1;
    const bool horizontal = pictureAspect > 1 && frameAspect < 1;
    if (input.stretch || (!vertical && !horizontal))
        return std::nullopt;
    const QRectF cover = coverView(input.picture, frameAspect);
    // The crop has the frame's aspect, so comparing widths alone tells whether it has fewer pixels
    // than the frame.
    if (cover.width() < input.frame.width())
        return std::nullopt; // the crop would be enlarged
    const double length = vertical ? input.picture.height() : input.picture.width();
    const double extent = vertical ? cover.height() : cover.width();
    // Positions of the view's leading edge along the picture.
    double lo = 0;
    // [lo, hi] holds the allowed positions of the view's leading edge: 0 puts the view at the
    // picture's start and length − extent at its end.
    double hi = length - extent;
    double centre = (lo + hi) / 2;
    if (faces) {
        // With faces, the range narrows to positions where the view holds the whole union.
        // Example: extent 600 with faces from 300 to 500 gives lo = max(0, −100) = 0 and hi =
        // min(hi, 300).
        lo = std::max(lo, (vertical ? faces->bottom() : faces->right()) - extent);
        hi = std::min(hi, vertical ? faces->top() : faces->left());
        if (lo > hi)
            return std::nullopt;
        centre = (lo + hi) / 2;
    } else if (input.detailCentre) {
        // The detail centre is turned into the leading-edge position that centres the view on it.
        centre = (vertical ? input.detailCentre->y() : input.detailCentre->x()) - extent / 2;
    }
    // Example: strength 0.1 on a picture 3000 long travels 300 when [lo, hi] has that much room,
    // and less otherwise.
    const double travel = std::min(input.strength * length, hi - lo);
    // Because travel never exceeds hi − lo, the clamp's bounds are in order and both ends of the
    // travel stay in range.
    const double first = std::clamp(centre - travel / 2, lo, hi - travel);
    QRectF start = cover;
    QRectF end = cover;
    if (vertical) {
        // Only the leading edge moves; across the pan, both views keep the crop's centred position
        // and its size.
        start.moveTop(first);
        end.moveTop(first + travel);
    } else {
        start.moveLeft(first);
        end.moveLeft(first + travel);
    }
    return MotionPlan{start, end};
}

MotionPlan automaticZoom(const MotionInput& input, const QRectF& full,
                         const std::optional<QRectF>& faces)
{
    QSizeF size = full.size() * (1 - input.strength);
    QPointF centre = full.center();
    if (faces) {
        // grow is at least 1 and enlarges the end view just enough to hold the faces on both axes,
        // keeping its aspect. Example: a 500×300 view with faces 600 wide grows by 1.2 to 600×360,
        // capped at the full view's size.
        const double grow = std::max({1.0, faces->width() / size.width(),
                                      faces->height() / size.height()});
        size = (size * grow).boundedTo(full.size());
        centre = faces->center();
    } else if (input.detailCentre) {
        centre = *input.detailCentre;
    }
    // Inside the picture where it is larger than the view, else centred on it (the bars of
    // the full view then shrink evenly); either way the faces stay inside.
    const double left = placeSpan(centre.x(), size.width(), 0, input.picture.width());
    const double top = placeSpan(centre.y(), size.height(), 0, input.picture.height());
    // The zoom always starts on the full view; only its end view follows the faces or the detail.
    return {full, QRectF(QPointF(left, top), size)};
}

} // namespace

double easeInOut(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // t = 0, 0.5 and 1 give 0, 0.5 and 1, and the slope is zero at both ends.
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t);
}

QRectF viewAt(const MotionPlan& plan, double t)
{
    const double e = easeInOut(t);
    // Mixing all four edges by the same factor moves the centre and the size linearly together, so
    // when both views share an aspect, every view between has it too.
    const auto mix = [e](double a, double b) { return a + (b - a) * e; };
    const double left = mix(plan.start.left(), plan.end.left());
    const double top = mix(plan.start.top(), plan.end.top());
    const double right = mix(plan.start.right(), plan.end.right());
    const double bottom = mix(plan.start.bottom(), plan.end.bottom());
    return {left, top, right - left, bottom - top};
}

double frameTime(int k, int frames)
{
    // Example: with 5 frames, k = 0..4 gives times 0, 0.25, 0.5, 0.75 and 1.
    return frames > 1 ? double(k) / double(frames - 1) : 0.0;
}

double viewAspect(QSizeF picture, QSize frame, bool stretch)
{
    // A stretched picture of zero height falls back to the frame's aspect, and a frame of zero
    // height gives 1.
    if (stretch && picture.height() > 0)
        return picture.width() / picture.height();
    return frame.height() > 0 ? double(frame.width()) / frame.height() : 1.0;
}

QRectF fullView(QSizeF picture, QSize frame, bool stretch)
{
    if (stretch || picture.isEmpty() || frame.isEmpty())
        return {QPointF(0, 0), picture};
    // The scale takes picture pixels to frame pixels and is capped at 1. Example: a 500×400
    // picture in a 1920×1080 frame keeps scale 1, so the view is 1920×1080 centred on the picture,
    // reaching 710 past each side and 340 above and below.
    const double scale = std::min({frame.width() / picture.width(),
                                   frame.height() / picture.height(), 1.0});
    return centredAt(QRectF(QPointF(0, 0), picture).center(), QSizeF(frame) / scale);
}

QRectF coverView(QSizeF picture, double aspect)
{
    QSizeF size = picture;
    // A picture too wide for the aspect keeps its height and is cut in width; otherwise it keeps
    // its width. Example: 4000×3000 at aspect 16/9 gives 4000×2250.
    if (picture.width() > picture.height() * aspect)
        size.setWidth(picture.height() * aspect);
    else
        size.setHeight(picture.width() / aspect);
    return centredAt(QRectF(QPointF(0, 0), picture).center(), size);
}

QRectF withAspect(const QRectF& rect, double aspect)
{
    QSizeF size = rect.size();
    // The short side is lengthened, never the long side shortened, so the result always holds the
    // whole rect.
    if (size.width() < size.height() * aspect)
        size.setWidth(size.height() * aspect);
    else
        size.setHeight(size.width() / aspect);
    return centredAt(rect.center(), size);
}

QRectF scaledAbout(const QRectF& rect, double factor)
{
    return centredAt(rect.center(), rect.size() * factor);
}

QRectF faceWithMargin(const QRectF& face, QSizeF picture)
{
    // Example: a 100×100 face grows by 30 on each side, 40 above and 25 below, to 160×165, and is
    // then cut to the picture.
    const QRectF grown = face.adjusted(-kFaceMarginSide * face.width(),
                                       -kFaceMarginTop * face.height(),
                                       kFaceMarginSide * face.width(),
                                       kFaceMarginBottom * face.height());
    return grown & QRectF(QPointF(0, 0), picture);
}

QSizeF automaticZoomWindow(QSizeF picture, QSize frame, bool stretch, double strength)
{
    // The same clamp as planMotion applies, so this size equals the end view automaticZoom starts
    // from.
    return fullView(picture, frame, stretch).size() * (1 - std::clamp(strength, 0.0, kMaxStrength));
}

MotionPlan planMotion(const MotionInput& given)
{
    // The strength is clamped on a copy, so the caller's input stays as given.
    MotionInput input = given;
    input.strength = std::clamp(input.strength, 0.0, kMaxStrength);
    const QRectF full = fullView(input.picture, input.frame, input.stretch);
    // An empty picture or frame cannot be planned, so the plan stands still on what fullView gave.
    if (input.picture.isEmpty() || input.frame.isEmpty())
        return {full, full};
    const double aspect = viewAspect(input.picture, input.frame, input.stretch);
    switch (input.kind) {
    case MotionKind::None:
        break;
    case MotionKind::ZoomIn:
        return {full, scaledAbout(full, 1 - input.strength)};
    case MotionKind::ZoomOut:
        return {scaledAbout(full, 1 - input.strength), full};
    case MotionKind::PanLeftToRight:
    case MotionKind::PanRightToLeft:
    case MotionKind::PanTopToBottom:
    case MotionKind::PanBottomToTop:
        return pan(full, input.strength, input.kind);
    case MotionKind::Custom:
        return {input.customStart.isEmpty() ? full : withAspect(input.customStart, aspect),
                input.customEnd.isEmpty() ? full : withAspect(input.customEnd, aspect)};
    case MotionKind::Automatic: {
        const std::optional<QRectF> faces = unionOfFaces(input);
        // A lengthwise pan is preferred whenever it applies and its faces fit one crop.
        if (const auto lengthwise = lengthwisePan(input, faces))
            return *lengthwise;
        return automaticZoom(input, full, faces);
    }
    }
    // None, and any kind not listed, stands still on the full view.
    return {full, full};
}

} // namespace vistarel::render::motion
