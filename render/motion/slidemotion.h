#pragma once

#include "project/myimageinfo.h"
#include "render/motion/facefinder.h"
#include "render/motion/motionplan.h"
#include "render/motion/movingstill.h"
#include "render/picture/pictureloader.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

// A slide's motion from its record to the moving still that makes its frames: what the
// export and the step-2 preview share.
namespace vistarel::render::motion {

// The motion settings of a record; no record, a clip or a stored value outside the list
// means no motion.
struct SlideMotion
{
    project::MotionKind kind = project::MotionKind::None;
    double strength = 0.10;
    QRectF customStart;
    QRectF customEnd;

    bool moves() const { return kind != project::MotionKind::None; }
};
SlideMotion slideMotionOf(const project::TMyImageInfo* record, bool isVideo);

// How to decode a moving picture: at full size where the plan needs the picture's own
// pixels (custom views are stored in them; the automatic pan crosses the picture at full
// width), otherwise reduced as far as the closest view allows.
FitHint decodeHintFor(const SlideMotion& motion, QSize frame, bool stretch);

// Plans a slide's motion on its decoded picture. An automatic motion looks for faces (once
// per file, cached in cacheFolder through `finder`) and for the most detailed part. Any
// thread.
MotionPlan planSlideMotion(const SlideMotion& motion, const QString& file, const QImage& picture,
                           QSize frame, bool stretch, const FaceFinder& finder,
                           const QString& cacheFolder);

// The moving still of a decoded picture: planned as above, with the slide's surround
// (blur: the blurred picture, else black). Null for a null picture. Any thread.
std::shared_ptr<const MovingStill> makeMovingStill(const SlideMotion& motion, const QString& file,
                                                   const QImage& picture, QSize frame,
                                                   bool stretch, bool blur,
                                                   const QString& cacheFolder);

} // namespace vistarel::render::motion
