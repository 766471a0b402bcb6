#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>

namespace vistarel::render {

// A transparent picture laid over frames of its size (a subtitle over a moving still): kept
// premultiplied and cut to the part that holds something, so that each frame pays only for
// that part. Immutable; any thread.
class OverlayLayer
{
public:
    OverlayLayer() = default;
    // Any picture with alpha; a null one makes an empty layer.
    explicit OverlayLayer(const QImage& overlay);

    bool isEmpty() const { return m_pixels.isNull(); }
    QRect area() const { return m_area; }
    // Lays the overlay over a Format_RGB888 frame, top-left corners together.
    void drawOn(QImage& frame) const;

private:
    QImage m_pixels; // premultiplied, the size of m_area
    QRect m_area;
};

// A slide's subtitle as a layer for W x H frames: what DrawSubtitle draws with the four
// record fields, recovered as in subtitleOverlayFromCanvases. Empty for a blank subtitle.
OverlayLayer subtitleLayer(const QString& subtitle, const QString& font, std::uint32_t fontColor,
                           std::int32_t fontSize, int W, int H);

} // namespace vistarel::render
