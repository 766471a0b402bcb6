#pragma once

#include "project/optionlists.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <optional>
#include <vector>

// The geometry of a moving still as values: which part of the picture (its view) fills the
// frame at each moment. A view is a rectangle in the picture's own pixel units, fractional,
// with the view aspect (below); it may reach past the picture's edges, where the frame
// shows the slide's background. Everything here is pure.
namespace vistarel::render::motion {

// The first and the last view of a motion; every view between lies on the straight way
// between them, eased in and out.
struct MotionPlan
{
    QRectF start;
    QRectF end;

    bool moves() const { return start != end; }
    friend bool operator==(const MotionPlan&, const MotionPlan&) = default;
};

// The eased progress of a motion at time t (0..1, clamped): a half cosine, which starts
// and stops without a jolt and has the lowest peak acceleration of the smooth ease curves.
double easeInOut(double t);
// The view at time t: each edge moves from the start to the end by easeInOut(t).
QRectF viewAt(const MotionPlan& plan, double t);
// The time of frame k of a motion that lasts `frames` frames: k / (frames - 1), so that
// the first frame shows the start and the last the end; 0 for a motion of one frame.
double frameTime(int k, int frames);

// The aspect (width / height) views have in picture pixels: the frame's, or for a
// stretched picture the picture's own (the stretch then maps it onto the frame).
double viewAspect(QSizeF picture, QSize frame, bool stretch);
// The view of the still as it is shown without motion: the whole picture, fitted into the
// frame with bars around it (never enlarged, as the still), or the whole picture when
// stretched.
QRectF fullView(QSizeF picture, QSize frame, bool stretch);
// The largest view of the aspect inside the picture, centred: the frame filled by a crop.
QRectF coverView(QSizeF picture, double aspect);
// The smallest rectangle of the aspect that holds `rect`, around the same centre.
QRectF withAspect(const QRectF& rect, double aspect);
// `rect` scaled about its centre.
QRectF scaledAbout(const QRectF& rect, double factor);

// What a motion is planned from.
struct MotionInput
{
    project::MotionKind kind = project::MotionKind::None;
    double strength = 0.10; // how far it zooms or pans, as a fraction
    QSizeF picture;         // the picture's size in the pixels the views use
    QSize frame;
    bool stretch = false;
    // Custom: the first and last view as stored (any aspect; an empty one means the still's
    // view).
    QRectF customStart;
    QRectF customEnd;
    // Automatic: the faces found in the picture and the centre of its most detailed part
    // for a view of a given size (when there is no face).
    std::vector<QRectF> faces;
    std::optional<QPointF> detailCentre;
};

// The plan of a motion. None gives a plan that stands still on the full view.
//
// Zoom in / out: between the full view and the full view scaled by (1 - strength) about
// its centre. Pans: a view of (1 - strength) times the full view's size crosses the full
// view from one side to the other, centred across. Custom: the stored views, given the
// view aspect (withAspect).
//
// Automatic: a picture whose orientation differs from the frame's (a portrait photo in a
// landscape frame, or the other way round) and that is large enough to fill the frame
// pans along its length over the frame-filling crop, by strength times its length; the
// pan keeps every face inside the view from start to end and is centred on the faces, or
// else on the detail centre. Otherwise (or when the faces do not fit one crop) a gentle
// zoom in from the full view by strength that ends on the faces (grown by a margin), or
// else on the detail centre; the last view is made larger where needed to hold every
// face. Since the first and the last view hold every face and every view between lies
// between them, no face is cut by the frame at any moment.
MotionPlan planMotion(const MotionInput& input);

// A face as found, grown by the margin that keeps hair and chin in view, within the
// picture.
QRectF faceWithMargin(const QRectF& face, QSizeF picture);

// The size the automatic zoom's last view has before faces are taken into account; the
// detail centre is looked for with a window of this size.
QSizeF automaticZoomWindow(QSizeF picture, QSize frame, bool stretch, double strength);

} // namespace vistarel::render::motion
