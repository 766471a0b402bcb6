/*
 * Turns a slide's stored motion settings into a plan and a moving still that makes its frames.
 * slideMotionOf reads the record, decodeHintFor picks how large to decode the picture,
 * planSlideMotion gathers a MotionInput (with faces or a detail centre for automatic motion) and
 * hands it to planMotion, and makeMovingStill plans and builds the still in one call.
 */
#include "render/motion/slidemotion.h"

#include "render/motion/detailmap.h"
#include "render/motion/facecache.h"

namespace vistarel::render::motion {

using project::MotionKind;

SlideMotion slideMotionOf(const project::TMyImageInfo* record, bool isVideo)
{
    SlideMotion motion;
    // A missing record or a clip keeps the defaults: kind None, strength 0.10.
    if (!record || isVideo)
        return motion;
    motion.kind = project::motionKindOf(record->Motion);
    motion.strength = project::motionStrengthOf(record->MotionStrength);
    motion.customStart = record->MotionStart;
    motion.customEnd = record->MotionEnd;
    return motion;
}

// For example, a 1920x1080 frame at strength 0.10 asks for the picture at 2133x1200.
FitHint decodeHintFor(const SlideMotion& motion, QSize frame, bool stretch)
{
    // Custom and automatic plans work in the picture's own pixels, so no reduced size is asked
    // for.
    if (motion.kind == MotionKind::Custom || motion.kind == MotionKind::Automatic)
        return {};
    // The closest view is (1 - strength) of the still's: the picture is needed that much
    // larger than for the still.
    return {(QSizeF(frame) / (1 - motion.strength)).toSize(), stretch};
}

MotionPlan planSlideMotion(const SlideMotion& motion, const QString& file, const QImage& picture,
                           QSize frame, bool stretch, const FaceFinder& finder,
                           const QString& cacheFolder)
{
    MotionInput input;
    input.kind = motion.kind;
    input.strength = motion.strength;
    input.picture = picture.size();
    input.frame = frame;
    input.stretch = stretch;
    input.customStart = motion.customStart;
    input.customEnd = motion.customEnd;
    if (motion.kind == MotionKind::Automatic && !picture.isNull()) {
        input.faces = facesInPixels(cachedFaces(file, picture, finder, cacheFolder), input.picture);
        // The detail search runs only when no face was found, and only within the automatic zoom
        // window.
        if (input.faces.empty())
            input.detailCentre = mostDetailedCentre(
                measureDetail(picture),
                automaticZoomWindow(input.picture, frame, stretch, motion.strength));
    }
    return planMotion(input);
}

std::shared_ptr<const MovingStill> makeMovingStill(const SlideMotion& motion, const QString& file,
                                                   const QImage& picture, QSize frame,
                                                   bool stretch, bool blur,
                                                   const QString& cacheFolder)
{
    if (picture.isNull())
        return nullptr;
    const MotionPlan plan = planSlideMotion(motion, file, picture, frame, stretch,
                                            *currentFaceFinder(), cacheFolder);
    // A stretched slide always gets a black surround, even with blur on.
    return std::make_shared<const MovingStill>(
        picture, plan, frame, blur && !stretch ? Surround::BlurredPicture : Surround::Black);
}

} // namespace vistarel::render::motion
