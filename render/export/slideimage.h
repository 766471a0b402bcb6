#pragma once

#include "render/motion/movingstill.h"

#include <QImage>

#include <memory>

namespace vistarel::render {

// The frames of a slide's motion: it starts with the first frame of the transition into
// the slide, runs through its display time and ends with the last frame of the transition
// out of it, so that it never visibly stops. A part without transition has no frames.
struct MotionSpan
{
    int in = 0;    // frames of the transition into the slide
    int still = 0; // frames of its display time
    int out = 0;   // frames of the transition out of it
    int total() const { return in + still + out; }
};

// What one slide shows during the export: a picture composed at the frame size, or a
// moving still whose frames follow its motion span. Cheap to copy; shares its pixels.
struct SlideImage
{
    QImage picture; // the still; for a moving slide unused
    std::shared_ptr<const motion::MovingStill> moving;
    MotionSpan span;

    bool moves() const { return moving != nullptr; }
    // Frame k of the motion span (the picture itself for a still). Any thread.
    QImage frameAt(int k) const
    {
        return moving ? moving->frameAt(motion::frameTime(k, span.total())) : picture;
    }
};

} // namespace vistarel::render
