/*
 * Lays a transparent picture over RGB888 frames. The constructor converts it to premultiplied
 * ARGB, finds the bounding box of pixels with nonzero alpha, and keeps only that cut-out and its
 * position. drawOn blends that cut-out over the matching part of each frame, and subtitleLayer
 * builds a layer from what the subtitle drawing paints on a W x H canvas.
 */
#include "render/picture/overlaylayer.h"

#include "render/picture/subtitleoverlay.h"
#include "subtitle/subtitledraw.h"

namespace vistarel::render {

OverlayLayer::OverlayLayer(const QImage& overlay)
{
    if (overlay.isNull())
        return;
    const QImage premultiplied = overlay.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The bounds start inverted so the first visible pixel sets all four; right still at -1 after
    // the scan means every pixel is transparent.
    int left = premultiplied.width();
    int right = -1;
    int top = premultiplied.height();
    int bottom = -1;
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return;
    m_area = QRect(QPoint(left, top), QPoint(right, bottom));
    m_pixels = premultiplied.copy(m_area);
}

void OverlayLayer::drawOn(QImage& frame) const
{
    if (isEmpty() || frame.format() != QImage::Format_RGB888)
        return;
    const QRect area = m_area & frame.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* over =
            reinterpret_cast<const QRgb*>(m_pixels.constScanLine(y - m_area.top())) +
            (area.left() - m_area.left());
        uchar* to = frame.scanLine(y) + 3 * area.left();
        for (int x = 0; x < area.width(); ++x, to += 3) {
            const QRgb p = over[x];
            const int keep = 255 - qAlpha(p);
            if (keep == 255)
                continue;
            // Premultiplied "over": the colour plus the frame scaled by 255 - alpha, rounded. For
            // example, red 128 at alpha 128 over 200 gives 128 + (200 * 127 + 127) / 255 = 128 +
            // 100 = 228. A premultiplied channel never exceeds its alpha, so the sum fits a byte.
            to[0] = uchar(qRed(p) + (to[0] * keep + 127) / 255);
            to[1] = uchar(qGreen(p) + (to[1] * keep + 127) / 255);
            to[2] = uchar(qBlue(p) + (to[2] * keep + 127) / 255);
        }
    }
}

OverlayLayer subtitleLayer(const QString& subtitle, const QString& font, std::uint32_t fontColor,
                           std::int32_t fontSize, int W, int H)
{
    if (subtitle.trimmed().isEmpty())
        return {};
    return OverlayLayer(drawnOverlay(W, H, [&](QImage& canvas) {
        subtitle::DrawSubtitle(canvas, subtitle, font, fontColor, fontSize);
    }));
}

} // namespace vistarel::render
