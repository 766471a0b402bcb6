#pragma once

#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace vistarel::app {

// The picture of a slide with the first and the last view of its own motion as two frames
// that the mouse moves (drag inside) and sizes (drag a corner); both keep the output's
// aspect and stay inside `bounds` (the still's view: the picture, and the bars around it).
// Views are in the picture's pixels.
class MotionViewCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit MotionViewCanvas(QWidget* parent = nullptr);

    // picture: a copy of any size; pictureSize: the picture's own size, the unit of views.
    void setPicture(const QImage& picture, QSizeF pictureSize, const QRectF& bounds, double aspect);
    void setViews(const QRectF& start, const QRectF& end);
    // The names drawn at the frames ("Anfang", "Ende").
    void setLabels(const QString& start, const QString& end);
    QRectF startView() const { return m_views[0]; }
    QRectF endView() const { return m_views[1]; }

    // A view made to fit: the aspect, at least a twentieth of the bounds, inside them.
    QRectF fitted(const QRectF& view) const;

signals:
    void viewsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Grip { None, Move, TopLeft, TopRight, BottomLeft, BottomRight };
    QRectF shownArea() const;       // where the bounds lie in the widget
    QPointF toPicture(QPointF widgetPoint) const;
    QRectF toWidget(const QRectF& view) const;
    Grip gripAt(QPointF widgetPoint, int& view) const;
    QRectF resized(const QRectF& view, Grip grip, QPointF to) const;

    QImage m_picture;
    QPixmap m_scaled; // m_picture at its size on the widget
    QSizeF m_pictureSize;
    QRectF m_bounds;
    double m_aspect = 16.0 / 9;
    QRectF m_views[2];
    QString m_labels[2];
    int m_dragView = -1;
    Grip m_grip = Grip::None;
    QPointF m_dragStart;
    QRectF m_dragOrigin;
};

} // namespace vistarel::app
