/*
 * Draws a picture scaled into the widget, with two aspect-locked frames over it, and lets the
 * mouse move or resize either frame. All views are kept in picture coordinates. shownArea places
 * the bounds in the widget at one uniform scale, centred, and toWidget and toPicture convert
 * between the two systems. A press uses gripAt to pick a corner or a frame and records the press
 * point and the view. Each move builds a new view from that recorded origin, passes it through
 * fitted, repaints and emits viewsChanged; release ends the drag.
 */
#include "app/motionviewcanvas.h"

#include "app/style.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vistarel::app {

namespace {

// Half the side of the square around each corner, in widget pixels, inside which a press grabs
// that corner.
constexpr double kGripPixels = 9;
constexpr double kSmallestShare = 0.05; // of the bounds' width
const QColor kStartColour(0x4C, 0xD9, 0x64);
const QColor kEndColour(0xFF, 0x8A, 0x3D);

} // namespace

MotionViewCanvas::MotionViewCanvas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ImageMotionEditorPicture"));
    setMouseTracking(true);
    setMinimumSize(320, 200);
}

void MotionViewCanvas::setPicture(const QImage& picture, QSizeF pictureSize, const QRectF& bounds,
                                  double aspect)
{
    m_picture = picture;
    // Dropping the cached pixmap makes paintEvent scale the new picture even when its size on the
    // widget equals the old one's.
    m_scaled = {};
    m_pictureSize = pictureSize;
    m_bounds = bounds;
    // A non-positive aspect falls back to 16:9, so fitted and resized never divide by zero or by a
    // negative.
    m_aspect = aspect > 0 ? aspect : 16.0 / 9;
    update();
}

void MotionViewCanvas::setViews(const QRectF& start, const QRectF& end)
{
    m_views[0] = fitted(start);
    m_views[1] = fitted(end);
    update();
}

void MotionViewCanvas::setLabels(const QString& start, const QString& end)
{
    m_labels[0] = start;
    m_labels[1] = end;
    update();
}

QRectF MotionViewCanvas::fitted(const QRectF& view) const
{
    // With no bounds there is nothing to fit into, so the view is returned unchanged.
    if (m_bounds.isEmpty())
        return view;
    // The largest size of the aspect that fits the bounds, and the smallest allowed.
    const double widest = std::min(m_bounds.width(), m_bounds.height() * m_aspect);
    const double narrowest = kSmallestShare * m_bounds.width();
    // An empty view becomes the largest frame, centred in the bounds; for example, bounds of
    // 1600x900 at aspect 16/9 give widest = min(1600, 900*16/9) = 1600, which is a 1600x900 frame.
    const QPointF centre = view.isEmpty() ? m_bounds.center() : view.center();
    const double width = std::clamp(view.isEmpty() ? widest : view.width(), narrowest, widest);
    QRectF result(0, 0, width, width / m_aspect);
    result.moveCenter(centre);
    // The frame is moved, not shrunk: one pushed past an edge slides back inside at its own size.
    result.moveLeft(std::clamp(result.left(), m_bounds.left(), m_bounds.right() - result.width()));
    result.moveTop(std::clamp(result.top(), m_bounds.top(), m_bounds.bottom() - result.height()));
    return result;
}

QRectF MotionViewCanvas::shownArea() const
{
    if (m_bounds.isEmpty())
        return {};
    // One uniform scale fits the bounds into the widget, less one pixel on each side. For a
    // 722x402 widget and 1600x900 bounds: min(720/1600, 400/900) ≈ 0.444, so the bounds show at
    // about 711x400, with 5.5 pixels of black left and right.
    const double scale = std::min((width() - 2) / m_bounds.width(), (height() - 2) / m_bounds.height());
    const QSizeF size = m_bounds.size() * scale;
    return {QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

QPointF MotionViewCanvas::toPicture(QPointF p) const
{
    const QRectF area = shownArea();
    if (area.isEmpty())
        return {};
    // The inverse of toWidget. A point outside the shown area maps outside the bounds, and fitted
    // pulls a dragged view back in afterwards.
    return {m_bounds.left() + (p.x() - area.left()) * m_bounds.width() / area.width(),
            m_bounds.top() + (p.y() - area.top()) * m_bounds.height() / area.height()};
}

QRectF MotionViewCanvas::toWidget(const QRectF& view) const
{
    const QRectF area = shownArea();
    if (area.isEmpty())
        return {};
    // One scale serves both axes because shownArea keeps the proportions of the bounds.
    const double scale = area.width() / m_bounds.width();
    return {area.left() + (view.left() - m_bounds.left()) * scale,
            area.top() + (view.top() - m_bounds.top()) * scale, view.width() * scale,
            view.height() * scale};
}

void MotionViewCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (m_bounds.isEmpty())
        return;
    // Scaled once per size: a drag repaints on every mouse move.
    const QRect picture = toWidget(QRectF(QPointF(0, 0), m_pictureSize)).toAlignedRect();
    // The whole picture, from the origin to pictureSize, is mapped, so when the bounds include
    // bars around it the picture sits inside them with black on either side.
    if (m_scaled.size() != picture.size())
        m_scaled = QPixmap::fromImage(m_picture.scaled(picture.size(), Qt::IgnoreAspectRatio,
                                                       Qt::SmoothTransformation));
    p.drawPixmap(picture.topLeft(), m_scaled);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[2] = {kStartColour, kEndColour};
    // The start view, index 0, is drawn first, so the end frame lies on top where the two overlap;
    // gripAt searches in the reverse order to match.
    for (int i = 0; i < 2; ++i) {
        const QRectF frame = toWidget(m_views[i]);
        p.setPen(QPen(colours[i], 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(frame);
        p.setBrush(colours[i]);
        for (const QPointF corner : {frame.topLeft(), frame.topRight(), frame.bottomLeft(),
                                     frame.bottomRight()})
            p.drawRect(QRectF(corner - QPointF(4, 4), QSizeF(8, 8)));
        if (m_labels[i].isEmpty())
            continue;
        // The name tag sits 6 pixels inside the frame's top-left corner and is as large as the
        // text plus a small padding.
        const QRectF tag(frame.left() + 6, frame.top() + 6,
                         p.fontMetrics().horizontalAdvance(m_labels[i]) + 10,
                         p.fontMetrics().height() + 4);
        p.fillRect(tag, colours[i]);
        p.setPen(Qt::black);
        p.drawText(tag, Qt::AlignCenter, m_labels[i]);
    }
}

MotionViewCanvas::Grip MotionViewCanvas::gripAt(QPointF point, int& view) const
{
    // The last view lies on top: it is found first.
    for (view = 1; view >= 0; --view) {
        const QRectF frame = toWidget(m_views[view]);
        const auto near = [&](QPointF corner) {
            return std::abs(point.x() - corner.x()) <= kGripPixels &&
                   std::abs(point.y() - corner.y()) <= kGripPixels;
        };
        if (near(frame.topLeft()))
            return Grip::TopLeft;
        if (near(frame.topRight()))
            return Grip::TopRight;
        if (near(frame.bottomLeft()))
            return Grip::BottomLeft;
        if (near(frame.bottomRight()))
            return Grip::BottomRight;
    }
    // A press inside a frame moves it only when no corner of either view is near; again the end
    // frame wins.
    for (view = 1; view >= 0; --view) {
        if (toWidget(m_views[view]).contains(point))
            return Grip::Move;
    }
    // A view of -1 tells the caller that nothing was hit; mouseMoveEvent checks it together with
    // None.
    view = -1;
    return Grip::None;
}

// The view sized by dragging one corner to `to`: the opposite corner stays, the aspect
// holds.
QRectF MotionViewCanvas::resized(const QRectF& view, Grip grip, QPointF to) const
{
    const bool left = grip == Grip::TopLeft || grip == Grip::BottomLeft;
    const bool top = grip == Grip::TopLeft || grip == Grip::TopRight;
    // The fixed point is the corner diagonally opposite the one being dragged.
    const QPointF fixed(left ? view.right() : view.left(), top ? view.bottom() : view.top());
    const double widest = std::min(m_bounds.width(), m_bounds.height() * m_aspect);
    // The larger of the horizontal distance and the aspect-scaled vertical distance sets the
    // width, so the frame follows whichever axis the mouse pulled further. For fixed (100,100), a
    // drag to (500,250) and aspect 16/9: max(400, 150*16/9 ≈ 267) = 400, so the height is 225.
    double width = std::max(std::abs(to.x() - fixed.x()), std::abs(to.y() - fixed.y()) * m_aspect);
    // Room up to the bounds on the side that grows.
    const double roomX = left ? fixed.x() - m_bounds.left() : m_bounds.right() - fixed.x();
    const double roomY = top ? fixed.y() - m_bounds.top() : m_bounds.bottom() - fixed.y();
    // The upper limit is the widest frame or the room on the growing sides, whichever is smaller,
    // but never below the minimum. Near an edge the minimum wins, fitted then moves the frame back
    // inside, and the fixed corner can shift.
    width = std::clamp(width, kSmallestShare * m_bounds.width(),
                       std::max(kSmallestShare * m_bounds.width(),
                                std::min({widest, roomX, roomY * m_aspect})));
    const double height = width / m_aspect;
    return {left ? fixed.x() - width : fixed.x(), top ? fixed.y() - height : fixed.y(), width, height};
}

void MotionViewCanvas::mousePressEvent(QMouseEvent* event)
{
    // gripAt also writes the index of the dragged view into m_dragView, or -1 when nothing is hit.
    m_grip = gripAt(event->position(), m_dragView);
    if (m_grip == Grip::None)
        return;
    // The press point and the view at the press are both kept, and every move is computed from
    // them, so clamping does not build up over the course of a drag.
    m_dragStart = toPicture(event->position());
    m_dragOrigin = m_views[m_dragView];
}

void MotionViewCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // Without a drag, a move only sets the cursor to show what a press would do; the mouse
    // tracking set in the constructor delivers these moves with no button held.
    if (m_grip == Grip::None || m_dragView < 0) {
        int view = -1;
        const Grip hover = gripAt(event->position(), view);
        setCursor(hover == Grip::TopLeft || hover == Grip::BottomRight   ? Qt::SizeFDiagCursor
                  : hover == Grip::TopRight || hover == Grip::BottomLeft ? Qt::SizeBDiagCursor
                  : hover == Grip::Move                                  ? Qt::SizeAllCursor
                                                                         : Qt::ArrowCursor);
        return;
    }
    const QPointF at = toPicture(event->position());
    // A move shifts the original view by the whole mouse offset, in picture units.
    QRectF view = m_grip == Grip::Move ? m_dragOrigin.translated(at - m_dragStart)
                                       : resized(m_dragOrigin, m_grip, at);
    m_views[m_dragView] = fitted(view);
    update();
    emit viewsChanged();
}

void MotionViewCanvas::mouseReleaseEvent(QMouseEvent*)
{
    // Release ends any drag, and the views stay as they were last fitted.
    m_grip = Grip::None;
    m_dragView = -1;
}

} // namespace vistarel::app
