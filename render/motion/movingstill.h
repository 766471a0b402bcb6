#pragma once

#include "render/motion/motionplan.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <vector>

namespace vistarel::render::motion {

// How the frame around a picture is filled where a view reaches past its edges.
enum class Surround { Black, BlurredPicture };

// A still picture that moves: makes every frame of its motion at the frame size from the
// decoded picture, through a sub-pixel view and a resampling filter (never a whole-pixel
// crop), so that the picture glides instead of stepping. Where the view reaches past the
// picture the frame shows black or a blurred copy of the picture that moves along more
// slowly, as the still's blurred background does; the picture's edges are blended with
// it by how much of each pixel they cover. Immutable after construction: frames may be
// made on several threads at once.
class MovingStill
{
public:
    // picture: the decoded, upright picture (any format); plan: in its pixels.
    MovingStill(const QImage& picture, const MotionPlan& plan, QSize frame, Surround surround);

    QSize frameSize() const { return m_frame; }
    const MotionPlan& plan() const { return m_plan; }
    // The size of the picture the frames are made from (shrunk so that the closest view
    // still has about one of its pixels per frame pixel).
    QSize workingSize() const { return m_working.size(); }

    // The frame at time t (0..1) of the motion, Format_RGB888. Any thread.
    QImage frameAt(double t) const;

private:
    struct Axis;
    Axis axisOf(double viewStart, double viewLength, int pictureLength, int frameLength) const;
    void fillSurround(QImage& out, const QRectF& view, const QRect& inner) const;

    QImage m_working;
    double m_scaleX = 1; // working pixels per picture pixel
    double m_scaleY = 1;
    MotionPlan m_plan;
    QSize m_frame;
    Surround m_surround;
    QImage m_blurred;          // the picture shrunk for the blurred background
    double m_blurScaleX = 1;   // blurred pixels per picture pixel
    double m_blurScaleY = 1;
    double m_surroundFactor = 1; // how much the background moves for a move of the view
    QPointF m_pictureCentre;
};

} // namespace vistarel::render::motion
