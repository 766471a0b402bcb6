/*
 * Paints the preview field. The page colour fills the whole widget, then the held picture is drawn
 * centred at its size in device pixels, shrunk only when it is larger than the widget.
 * showPicture, clear and setHiddenLook each store state and request a repaint, and paintEvent
 * reads that state.
 */
#include "app/previewview.h"

#include "app/style.h"

#include <QPainter>

#include <cmath>

namespace vistarel::app {

PreviewView::PreviewView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ImageEnViewStep2TransitionPreview"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize PreviewView::pixelSize() const
{
    // Rounding, and a floor of 1, keep the size usable even for a collapsed widget: for example,
    // 0×0 at ratio 2 gives 1×1.
    const qreal ratio = devicePixelRatioF();
    return QSize(std::max(1, int(std::lround(width() * ratio))),
                 std::max(1, int(std::lround(height() * ratio))));
}

void PreviewView::showPicture(const QImage& picture)
{
    m_picture = picture;
    m_hidden = false;
    update();
}

void PreviewView::clear()
{
    m_picture = QImage();
    update();
}

void PreviewView::setHiddenLook(bool hidden)
{
    m_hidden = hidden;
    update();
}

void PreviewView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), colour::kPage);
    if (m_hidden || m_picture.isNull())
        return;
    const qreal ratio = devicePixelRatioF();
    // Dividing by the ratio turns device pixels into widget units, so a picture made at pixelSize
    // fills the widget exactly.
    QSizeF size = QSizeF(m_picture.size()) / ratio;
    if (size.width() > width() || size.height() > height())
        size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                        size.height());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_picture);
}

} // namespace vistarel::app
