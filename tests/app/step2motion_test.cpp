// Step 2: the motion of a picture: its lists, the editor of its own views, apply-to-all
// and automatic effects with motion, and the preview that plays it.
#include "app/autoeffectspanel.h"
#include "app/formmain.h"
#include "app/motioneditorpanel.h"
#include "app/motionviewcanvas.h"
#include "app/previewplayer.h"
#include "app/previewview.h"
#include "app/questionpanel.h"
#include "app/step2page.h"
#include "app/widgets.h"
#include "project/optionlists.h"
#include "step2support.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

namespace vistarel::app::test {

using project::MotionKind;

// Qt Test class whose private slots each open a fresh Step2Window over a few slides and check the
// step 2 motion controls against the slide records they store.
class Step2MotionTest : public QObject
{
    Q_OBJECT

private slots:
    void listsStoreTheMotionAndFollowTheSlide();
    void ownViewsAreDrawnOnThePictureAndStored();
    void applyToAllAndAutomaticEffectsCarryTheMotion();
    void thePreviewPlaysTheMotionAtTheOutputsAspect();
};

void Step2MotionTest::listsStoreTheMotionAndFollowTheSlide()
{
    Step2Window s({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.mp4")});
    // A new project shows no motion, and the strength list stays disabled until a motion is
    // chosen.
    QCOMPARE(s.page->motionList()->currentText(), QStringLiteral("keine"));
    QVERIFY(!s.page->motionStrengthList()->isEnabled());
    choose(s.page->motionList(), int(MotionKind::ZoomIn));
    QVERIFY(s.w->projectDirty());
    // The record stores the list index as its motion value: ZoomIn is 2 here, and choosing any
    // motion also stores strength index 1.
    QCOMPARE(s.record(0)->Motion, 2);
    QCOMPARE(s.record(0)->MotionStrength, 1);
    QVERIFY(s.page->motionStrengthList()->isEnabled());
    // The link to the own views stays hidden for a preset motion; it shows only after custom views
    // are applied.
    QVERIFY(!s.page->motionViewsLink()->isVisible());
    choose(s.page->motionStrengthList(), 4);
    QCOMPARE(s.record(0)->MotionStrength, 4);

    s.select(1);
    QCOMPARE(s.page->motionList()->currentIndex(), 0);
    QCOMPARE(s.page->motionStrengthList()->currentIndex(), 1);
    // Only showing slide b with the default values creates no record for it.
    QVERIFY(!s.record(1));
    s.select(0);
    QCOMPARE(s.page->motionList()->currentIndex(), 2);
    // Strength index 4 is displayed as "30" in the list.
    QCOMPARE(s.page->motionStrengthList()->currentText(), QStringLiteral("30"));
    // A clip keeps its own motion.
    s.select(2);
    // Both lists are disabled for the clip.
    QVERIFY(!s.page->motionList()->isEnabled());
    QVERIFY(!s.page->motionStrengthList()->isEnabled());
}

void Step2MotionTest::ownViewsAreDrawnOnThePictureAndStored()
{
    Step2Window s({QStringLiteral("a.png"), QStringLiteral("b.png")});
    // Slide a gets a real 1600x1200 picture, which is 4:3, so a 16:9 start view covering it must
    // include bars.
    writePicture(s.w->slides().fileName(0), Qt::darkCyan, {1600, 1200});
    MotionEditorPanel* editor = s.page->motionEditor();
    choose(s.page->motionList(), int(MotionKind::Custom));
    QVERIFY(editor->isVisible());
    MotionViewCanvas* canvas = editor->canvas();
    // It starts from a gentle zoom in: the whole view (bars included), then 90 % of it.
    const QRectF start = canvas->startView();
    const QRectF end = canvas->endView();
    QCOMPARE(start.width() / start.height(), 16.0 / 9);
    QVERIFY(qAbs(end.width() - 0.9 * start.width()) < 1e-6);

    // Dragging inside the last view moves it; its size and aspect stay.
    QTest::qWait(50);
    // The short wait lets the shown canvas be laid out before its centre is taken as the press
    // point.
    const QPoint from = canvas->rect().center();
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    // A move of 40 px left and 20 px up is sent directly with the left button held; the last
    // view's centre must then move left by more than a pixel.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(-40, -20)),
                     canvas->mapToGlobal(QPointF(from + QPoint(-40, -20))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(-40, -20));
    const QRectF moved = canvas->endView();
    QVERIFY(moved.center().x() < end.center().x() - 1);
    QVERIFY(qAbs(moved.width() - end.width()) < 1e-6);

    // Applying stores Motion 8 (Custom) with both views exactly as the canvas holds them, hides
    // the editor, shows the link and disables strength.
    clickButton(s.w.get(), "RzBmpButtonMotionEditorApply");
    QVERIFY(!editor->isVisible());
    QCOMPARE(s.record(0)->Motion, 8);
    QCOMPARE(s.record(0)->MotionStart, start);
    QCOMPARE(s.record(0)->MotionEnd, moved);
    QVERIFY(s.page->motionViewsLink()->isVisible());
    QVERIFY(!s.page->motionStrengthList()->isEnabled());

    // The link opens the editor on the stored views; cancelling changes nothing.
    s.page->motionViewsLink()->clicked();
    // The editor opens again with the stored end view, not a new default.
    QVERIFY(editor->isVisible());
    QCOMPARE(canvas->endView(), moved);
    // Cancel leaves the stored end view unchanged.
    clickButton(s.w.get(), "RzBmpButtonMotionEditorCancel");
    QCOMPARE(s.record(0)->MotionEnd, moved);
}

void Step2MotionTest::applyToAllAndAutomaticEffectsCarryTheMotion()
{
    Step2Window s({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.mp4")});
    // Pan top to bottom with strength 3 goes to all slides: picture b takes 6 and 3, while clip c
    // keeps 0.
    choose(s.page->motionList(), int(MotionKind::PanTopToBottom));
    choose(s.page->motionStrengthList(), 3);
    s.page->applyToAllPanel()->showInFront();
    clickButton(s.w.get(), "RzBmpButtonApplyToAllYes");
    QCOMPARE(s.record(1)->Motion, 6);
    QCOMPARE(s.record(1)->MotionStrength, 3);
    QCOMPARE(s.record(2)->Motion, 0); // the clip

    AutoEffectsPanel* panel = s.page->autoEffectsPanel();
    panel->showInFront();
    // Automatic effects with motion checked give both pictures motion value 1, and the clip again
    // stays at 0.
    panel->motionBox()->setChecked(true);
    clickButton(s.w.get(), "RzBmpButtonAutoEffectsApply");
    for (int i : {0, 1})
        QCOMPARE(s.record(i)->Motion, 1);
    QCOMPARE(s.record(2)->Motion, 0);
    // The current slide's list shows the new value at once.
    QCOMPARE(s.page->motionList()->currentIndex(), 1);
}

void Step2MotionTest::thePreviewPlaysTheMotionAtTheOutputsAspect()
{
    Step2Window s({QStringLiteral("a.png"), QStringLiteral("b.png")});
    // Slide b gets a small 400x300 picture; the preview must still come out at the output's 16:9.
    writePicture(s.w->slides().fileName(1), Qt::darkMagenta, {400, 300});
    s.select(1);
    // Waiting for the first preview to finish means the later busy check can only come from the
    // change of motion.
    s.waitForPreview();
    choose(s.page->durationList(), 0); // 1 s
    choose(s.page->motionList(), int(MotionKind::ZoomIn));
    // Choosing a motion starts playing the preview at once.
    QVERIFY(s.page->previewPlayer()->isBusy());
    s.waitForPreview();
    const PreviewPlayer::Statistics played = s.page->previewPlayer()->statistics();
    QVERIFY2(played.framesShown > 5, qPrintable(QString::number(played.framesShown)));
    // The duration played is 25 motion intervals, whereas only more than five shown frames are
    // required.
    QCOMPARE(played.durationMs, 25 * PreviewPlayer::kMotionIntervalMs);
    const QImage still = s.page->previewView()->picture();
    QVERIFY(!still.isNull());
    // The picture left after playing is within 0.02 of 16:9, although its source is 4:3.
    QVERIFY(qAbs(double(still.width()) / still.height() - 16.0 / 9) < 0.02);
}

// registerTest runs during static initialisation, so the class is registered under this name
// before main starts.
static const bool registered = registerTest<Step2MotionTest>("Step2MotionTest");

} // namespace vistarel::app::test

#include "step2motion_test.moc"
