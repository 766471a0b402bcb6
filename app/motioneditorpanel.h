#pragma once

#include "app/overlaypanel.h"

#include <QImage>
#include <QRectF>

namespace vistarel::app {

class MotionViewCanvas;

// "Eigene Bewegung" (RzPanelMotionEditor): the current picture with the first and the last
// view of its own motion, placed and sized by the mouse; "Übernehmen" reports them, and
// "Abbrechen" closes without a change. Modeless, like the other step-2 panels.
class MotionEditorPanel : public OverlayPanel
{
    Q_OBJECT

public:
    explicit MotionEditorPanel(QWidget* parent);

    // Shows the panel with the picture (any size; pictureSize is its own size, the unit of
    // the views), the bounds the views stay in, the output's aspect and the views to start
    // from (empty ones: the whole bounds).
    void edit(const QImage& picture, QSizeF pictureSize, const QRectF& bounds, double aspect,
              const QRectF& start, const QRectF& end);
    // The names drawn at the two frames.
    void setLabels(const QString& start, const QString& end);
    MotionViewCanvas* canvas() const { return m_canvas; }

signals:
    void applied(const QRectF& start, const QRectF& end);
    void cancelled();

private:
    MotionViewCanvas* m_canvas;
};

} // namespace vistarel::app
