/*
 * Tests the camera motion over a still picture, from the easing curve and the still views to the
 * start and end views that planMotion chooses for each kind of motion, and ends with the detail
 * map. Rectangles are in picture pixels, and the frame is 1920 x 1080 unless a test sets another.
 * expectRect compares rectangles coordinate by coordinate, and holds decides whether a face with
 * its margin lies inside a view. automatic builds the input for the automatic kind, which most of
 * the later tests feed to planMotion before sampling its views with viewAt.
 */
#include "render/motion/detailmap.h"
#include "render/motion/motionplan.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <random>

using namespace vistarel;
using namespace vistarel::render::motion;
using project::MotionKind;

namespace {

// The frame's 16:9 aspect is the aspect behind most expected views below, for example a height of
// 1687.5 for a width of 3000.
constexpr QSize kFrame(1920, 1080);

// Each coordinate is checked on its own, so a failure names the one that is off rather than only
// reporting that the rectangles differ.
void expectRect(const QRectF& actual, const QRectF& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

bool holds(const QRectF& view, const QRectF& face)
{
    // The view grows by this much on every side, so a face that touches the view's edge within
    // rounding still counts as held.
    constexpr double slack = 1e-6;
    return view.adjusted(-slack, -slack, slack, slack).contains(face);
}

// Only the kind, picture, frame and faces are set here, and the strength keeps its default;
// callers change the frame or strength afterwards when they need to.
MotionInput automatic(QSizeF picture, std::vector<QRectF> faces = {})
{
    MotionInput input;
    input.kind = MotionKind::Automatic;
    input.picture = picture;
    input.frame = kFrame;
    input.faces = std::move(faces);
    return input;
}

} // namespace

TEST(MotionPlan, EasingStartsAndStopsGentlyAndViewsFollowIt)
{
    EXPECT_DOUBLE_EQ(easeInOut(0), 0);
    EXPECT_DOUBLE_EQ(easeInOut(1), 1);
    EXPECT_NEAR(easeInOut(0.5), 0.5, 1e-12);
    // Times outside 0..1 are clamped to the ends.
    EXPECT_DOUBLE_EQ(easeInOut(-3), 0);
    EXPECT_DOUBLE_EQ(easeInOut(7), 1);
    double last = 0;
    for (int i = 1; i <= 100; ++i) {
        const double t = i / 100.0;
        EXPECT_GE(easeInOut(t), last);
        // Points mirrored about the middle add up to 1.
        EXPECT_NEAR(easeInOut(t) + easeInOut(1 - t), 1, 1e-12); // symmetric
        last = easeInOut(t);
    }
    // Speed is zero at both ends: the first step is far smaller than an even one.
    EXPECT_LT(easeInOut(0.01), 0.01 / 10);

    // The end view is half as wide and half as high as the start, centred on the same point.
    const MotionPlan plan{QRectF(0, 0, 1600, 900), QRectF(400, 200, 800, 450)};
    expectRect(viewAt(plan, 0), plan.start);
    expectRect(viewAt(plan, 1), plan.end);
    // The eased middle is 0.5, so each coordinate is the plain average: x is (0 + 400) / 2 = 200,
    // and the width is (1600 + 800) / 2 = 1200.
    expectRect(viewAt(plan, 0.5), QRectF(200, 100, 1200, 675));
    // Frame 0 maps to time 0 and the last frame, 174 of 175, maps to 1, so both end views are
    // shown exactly.
    EXPECT_DOUBLE_EQ(frameTime(0, 175), 0);
    EXPECT_DOUBLE_EQ(frameTime(174, 175), 1);
    // A one-frame motion still puts its only frame at time 0.
    EXPECT_DOUBLE_EQ(frameTime(0, 1), 0);
}

TEST(MotionPlan, StillViewsCoversAndTheAspectLock)
{
    // A camera photo fits by its height; a small picture keeps its size; stretch shows all.
    expectRect(fullView({4000, 3000}, kFrame, false), QRectF(-2000.0 / 3, 0, 16000.0 / 3, 3000));
    // The 800 x 600 picture is not enlarged, so the view is the frame's own size centred on it: x
    // is (800 - 1920) / 2 = -560 and y is (600 - 1080) / 2 = -240.
    expectRect(fullView({800, 600}, kFrame, false), QRectF(-560, -240, 1920, 1080));
    // With stretch the view is the whole picture, whatever its aspect.
    expectRect(fullView({800, 600}, kFrame, true), QRectF(0, 0, 800, 600));
    EXPECT_DOUBLE_EQ(viewAspect({800, 600}, kFrame, true), 800.0 / 600);
    EXPECT_DOUBLE_EQ(viewAspect({800, 600}, kFrame, false), 1920.0 / 1080);

    // The portrait keeps its full width of 3000, and the height is 3000 / (16 / 9) = 1687.5,
    // centred on the picture's middle at y 2000.
    expectRect(coverView({3000, 4000}, 16.0 / 9), QRectF(0, 2000 - 843.75, 3000, 1687.5));
    // The wide picture keeps its full height of 1000, and the width is 1000 * 16 / 9, centred on x
    // 2000.
    expectRect(coverView({4000, 1000}, 16.0 / 9), QRectF(2000 - 888.8888888888889, 0,
                                                         1777.7777777777778, 1000));

    // Locking a rectangle to an aspect grows its short side about the same centre.
    const struct
    {
        QRectF rect;
        double aspect;
        QRectF expected;
    } cases[] = {
        {QRectF(100, 100, 1600, 900), 16.0 / 9, QRectF(100, 100, 1600, 900)},
        {QRectF(100, 100, 900, 900), 16.0 / 9, QRectF(-250, 100, 1600, 900)},
        {QRectF(0, 0, 1600, 400), 16.0 / 9, QRectF(0, -250, 1600, 900)},
        {QRectF(0, 0, 400, 400), 9.0 / 16, QRectF(0, -155.55555555555554, 400, 711.1111111111111)},
    };
    // The 900 x 900 case shows the rule: the width grows to 1600 and x moves left by 350 to -250,
    // while the height and y stay as they are.
    for (const auto& c : cases) {
        const QRectF locked = withAspect(c.rect, c.aspect);
        expectRect(locked, c.expected, 1e-9);
        EXPECT_NEAR(locked.width() / locked.height(), c.aspect, 1e-12);
        // Only growing is allowed, so the locked rectangle always contains the one it came from.
        EXPECT_TRUE(locked.contains(c.rect));
    }
}

TEST(MotionPlan, PresetsZoomAndPanByTheStrength)
{
    const QSizeF picture(1920, 1080); // exactly the frame: the full view is the picture
    const QRectF full(0, 0, 1920, 1080);
    // A strength of 0.10 leaves 90 % of each side: 1728 x 972, with margins of 96 and 54.
    const QRectF zoomed(96, 54, 1728, 972); // 90 %, centred
    const struct
    {
        MotionKind kind;
        QRectF start;
        QRectF end;
    } cases[] = {
        {MotionKind::None, full, full},
        {MotionKind::ZoomIn, full, zoomed},
        {MotionKind::ZoomOut, zoomed, full},
        {MotionKind::PanLeftToRight, QRectF(0, 54, 1728, 972), QRectF(192, 54, 1728, 972)},
        {MotionKind::PanRightToLeft, QRectF(192, 54, 1728, 972), QRectF(0, 54, 1728, 972)},
        {MotionKind::PanTopToBottom, QRectF(96, 0, 1728, 972), QRectF(96, 108, 1728, 972)},
        {MotionKind::PanBottomToTop, QRectF(96, 108, 1728, 972), QRectF(96, 0, 1728, 972)},
    };
    for (const auto& c : cases) {
        MotionInput input;
        input.kind = c.kind;
        input.strength = 0.10;
        input.picture = picture;
        input.frame = kFrame;
        const MotionPlan plan = planMotion(input);
        // This labels each failure with the kind's number.
        SCOPED_TRACE(int(c.kind));
        expectRect(plan.start, c.start);
        expectRect(plan.end, c.end);
    }
    // A stronger zoom goes deeper; the strength is bounded.
    MotionInput deep;
    deep.kind = MotionKind::ZoomIn;
    deep.strength = 0.30;
    deep.picture = picture;
    deep.frame = kFrame;
    // A strength of 0.30 keeps 70 % of the width, that is 1344 pixels.
    EXPECT_NEAR(planMotion(deep).end.width(), 1920 * 0.7, 1e-9);
    // Taken unbounded, a strength of 5 would give a negative width. The test only asks that the
    // width stays positive.
    deep.strength = 5;
    EXPECT_GT(planMotion(deep).end.width(), 0);
}

TEST(MotionPlan, CustomViewsTakeTheFrameAspectAndEmptyOnesTheStill)
{
    MotionInput input;
    input.kind = MotionKind::Custom;
    input.picture = QSizeF(4000, 3000);
    input.frame = kFrame;
    input.customStart = QRectF(0, 0, 1600, 900);
    input.customEnd = QRectF(2000, 1000, 1000, 1000);
    const MotionPlan plan = planMotion(input);
    // A custom start that already has the frame's aspect is kept as it is.
    expectRect(plan.start, QRectF(0, 0, 1600, 900));
    // The square custom end is widened to 16:9 about its own centre.
    expectRect(plan.end, withAspect(input.customEnd, 16.0 / 9));
    // An empty custom view falls back to the still full view.
    input.customEnd = QRectF();
    expectRect(planMotion(input).end, fullView(input.picture, kFrame, false));
}

TEST(MotionPlan, AutomaticPansAPortraitAlongItsLengthOverTheCrop)
{
    const QSizeF portrait(3000, 4000);
    const MotionPlan plan = planMotion(automatic(portrait));
    const QRectF cover = coverView(portrait, 16.0 / 9);
    // The portrait crop uses the picture's full width of 3000 and the cover height of 1687.5.
    EXPECT_DOUBLE_EQ(plan.start.width(), 3000);
    EXPECT_DOUBLE_EQ(plan.start.size().height(), cover.height());
    EXPECT_DOUBLE_EQ(plan.start.x(), 0);
    EXPECT_DOUBLE_EQ(plan.end.x(), 0);
    // Downwards by strength times the picture's height, around the middle.
    EXPECT_NEAR(plan.end.y() - plan.start.y(), 400, 1e-9);
    // The start and end centres average to the picture's middle at 2000, so the pan runs from y
    // 1800 to y 2200 of the centre.
    EXPECT_NEAR((plan.start.center().y() + plan.end.center().y()) / 2, 2000, 1e-9);

    // A landscape photo in an upright frame pans sideways.
    MotionInput upright = automatic({4000, 3000});
    // In a 1080 x 1920 frame the 4000 pixel width is the long way, so the 400 pixel travel is
    // horizontal.
    upright.frame = QSize(1080, 1920);
    const MotionPlan sideways = planMotion(upright);
    EXPECT_DOUBLE_EQ(sideways.start.y(), 0);
    EXPECT_NEAR(sideways.end.x() - sideways.start.x(), 400, 1e-9);

    // A portrait too small to fill the frame is not enlarged: it zooms gently instead.
    const MotionPlan small = planMotion(automatic({600, 800}));
    expectRect(small.start, fullView({600, 800}, kFrame, false));
    EXPECT_LT(small.end.width(), small.start.width());
}

TEST(MotionPlan, AutomaticZoomEndsOnTheFacesOrTheDetail)
{
    // 4000 x 2250 is exactly 16:9, so the full view has no bars and a 90 % view has room on both
    // axes.
    const QSizeF wide(4000, 2250); // the frame's aspect: the view can move both ways
    // The face sits right of centre and near the top.
    const QRectF face(3000, 300, 400, 400);
    const MotionPlan plan = planMotion(automatic(wide, {face}));
    expectRect(plan.start, fullView(wide, kFrame, false));
    // The end view holds the face together with the margin that faceWithMargin adds around it.
    EXPECT_TRUE(holds(plan.end, faceWithMargin(face, wide)));
    EXPECT_NEAR(plan.end.width(), plan.start.width() * 0.9, 1e-6);
    // Towards the face (right and up), inside the picture.
    EXPECT_GT(plan.end.center().x(), plan.start.center().x());
    EXPECT_LT(plan.end.center().y(), plan.start.center().y());
    // The zoomed view never shows outside the picture here.
    EXPECT_TRUE(QRectF(QPointF(0, 0), wide).contains(plan.end));

    MotionInput detail = automatic(wide);
    // A detail centre left of and below the middle pulls the end view that way when there are no
    // faces.
    detail.detailCentre = QPointF(1000, 2000);
    const MotionPlan towardsDetail = planMotion(detail);
    EXPECT_LT(towardsDetail.end.center().x(), towardsDetail.start.center().x());
    EXPECT_GT(towardsDetail.end.center().y(), towardsDetail.start.center().y());
    // Without faces or detail it zooms into the middle.
    const MotionPlan middle = planMotion(automatic(wide));
    // With neither faces nor detail, the end is centred on the picture's middle, 4000 / 2 and 2250
    // / 2.
    EXPECT_NEAR(middle.end.center().x(), 2000, 1e-9);
    EXPECT_NEAR(middle.end.center().y(), 1125, 1e-9);

    // A 4:3 photo keeps its bars even while the zoom is too shallow to lose them: it moves
    // only up and down.
    const QSizeF camera(4000, 3000);
    const MotionPlan barred = planMotion(automatic(camera, {face}));
    EXPECT_NEAR(barred.end.center().x(), 2000, 1e-9);
    EXPECT_LT(barred.end.center().y(), 1500);
    EXPECT_TRUE(holds(barred.end, faceWithMargin(face, camera)));
}

// The promise of the automatic motion: whatever the faces, no view of the motion cuts one.
TEST(MotionPlan, AutomaticMotionNeverCutsAFace)
{
    // The fixed seed makes every run draw the same faces.
    std::mt19937 random(20);
    const QSizeF sizes[] = {{4000, 3000}, {3000, 4000}, {6000, 2000}, {1080, 1920}, {2000, 2000}};
    const QSize frames[] = {kFrame, QSize(1080, 1920), QSize(1080, 1080)};
    int plans = 0;
    for (int round = 0; round < 300; ++round) {
        // Sizes cycle every round and frames every five rounds, so each of the 15 pairings comes
        // up 20 times in 300 rounds.
        const QSizeF picture = sizes[round % 5];
        const QSize frame = frames[(round / 5) % 3];
        std::vector<QRectF> faces;
        const int count = 1 + int(random() % 4);
        for (int i = 0; i < count; ++i) {
            // Each face is a square with a side from 3 % to just under 15 % of the picture's
            // width, placed wholly inside the picture.
            const double side = picture.width() * (0.03 + 0.12 * (random() % 100) / 100.0);
            const double x = (picture.width() - side) * (random() % 1000) / 1000.0;
            const double y = (picture.height() - side) * (random() % 1000) / 1000.0;
            faces.emplace_back(x, y, side, side);
        }
        MotionInput input = automatic(picture, faces);
        input.frame = frame;
        // The strength is one of the five settings, taken from the project's own mapping.
        input.strength = project::motionStrengthOf(int(random() % 5));
        const MotionPlan plan = planMotion(input);
        // 51 evenly spaced times from 0 to 1, both ends included.
        for (int k = 0; k <= 50; ++k) {
            const QRectF view = viewAt(plan, k / 50.0);
            for (const QRectF& f : faces)
                ASSERT_TRUE(holds(view, faceWithMargin(f, picture)))
                    << "round " << round << " time " << k / 50.0;
        }
        ++plans;
    }
    // Every round was planned and checked, with none skipped.
    EXPECT_EQ(plans, 300);
}

TEST(MotionPlan, FacesThatDoNotFitOneCropTurnThePanIntoAZoom)
{
    const QSizeF portrait(3000, 4000);
    // The two faces are 3300 pixels apart vertically, far more than the 1687.5 pixel height of a
    // 16:9 crop of this portrait.
    const QRectF top(1300, 200, 300, 300);
    const QRectF bottom(1300, 3500, 300, 300);
    const MotionPlan plan = planMotion(automatic(portrait, {top, bottom}));
    // No crop holds both faces, so the plan starts from the full view and zooms in to an end that
    // holds both.
    expectRect(plan.start, fullView(portrait, kFrame, false));
    EXPECT_TRUE(holds(plan.end, faceWithMargin(top, portrait)));
    EXPECT_TRUE(holds(plan.end, faceWithMargin(bottom, portrait)));
}

TEST(DetailMap, FindsTheBusyCornerAndNothingInAFlatPicture)
{
    QImage picture(800, 600, QImage::Format_RGB888);
    picture.fill(QColor(90, 120, 150));
    // A picture of a single colour has no detail, so no centre is found.
    EXPECT_FALSE(mostDetailedCentre(measureDetail(picture), {400, 300}));
    QPainter painter(&picture);
    // Four-pixel white stripes every 8 pixels cover x 600..799 and y 420..599, the lower right
    // corner.
    for (int x = 600; x < 800; x += 8)
        painter.fillRect(x, 420, 4, 180, Qt::white); // stripes in the lower right corner
    painter.end();
    const auto centre = mostDetailedCentre(measureDetail(picture), {400, 300});
    ASSERT_TRUE(centre);
    // The centre found lies in that corner.
    EXPECT_GE(centre->x(), 550);
    EXPECT_GE(centre->y(), 400);
    // An empty image gives no centre either.
    EXPECT_FALSE(mostDetailedCentre(measureDetail(QImage()), {10, 10}));
}
