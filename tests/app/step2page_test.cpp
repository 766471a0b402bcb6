// Step 2: showing and storing slide settings, the changed flag, clip and picture
// controls, the apply-to-all and automatic effects panels, the strip sizes, the language
// switch and the preview's pictures.
#include "app/autoeffectspanel.h"
#include "app/coverflowstrip.h"
#include "app/formmain.h"
#include "app/previewplayer.h"
#include "app/previewview.h"
#include "app/questionpanel.h"
#include "app/step2art.h"
#include "app/step2page.h"
#include "app/step3page.h"
#include "app/style.h"
#include "app/subtitleeditor.h"
#include "app/widgets.h"
#include "render/picture/compose.h"
#include "step2support.h"
#include "testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace vistarel::app::test {

using project::TMyImageInfo;

// Qt Test class whose private slots each build a fresh Step2Window over the named picture or clip
// files and drive Step2Page through its controls; each "_data" slot feeds rows to the slot of the
// same name without the suffix.
class Step2PageTest : public QObject
{
    Q_OBJECT

private slots:
    void neverEditedSlideShowsDefaults();
    void firstEditCreatesTheRecord_data();
    void firstEditCreatesTheRecord();
    void recordsShowAndStoreOnlyWhatTheUserChanged();
    void stretchDisablesBlurAndThePreviewFollows();
    void clipAndPictureControls();
    void tabControlsDoNotOverlap();
    void applyToAll();
    void automaticEffects();
    void languageSwitchKeepsTheSlide();
    void stripSizes();
    void previewStartsFromThePreviousSlide();
    void draggingTheSliderPlaysOnceOnRelease();
    void previewHasTheVideosProportions_data();
    void previewHasTheVideosProportions();
};

// A slide without a settings record shows default controls, and neither selecting it nor an empty
// subtitle tick creates a record or sets the project's changed flag.
void Step2PageTest::neverEditedSlideShowsDefaults()
{
    Step2Window s({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png"),
                   QStringLiteral("d.png")});
    // select() takes a zero-based index while the counter is one-based, so index 3 of four slides
    // reads "Slide 4 von 4".
    s.select(3);
    QCOMPARE(controlsOf(s.page), QStringLiteral("5 nein nein 0 1.0 0"));
    QCOMPARE(s.page->transitionList()->currentItem()->text(), QStringLiteral("kein Effekt"));
    QCOMPARE(s.page->counter()->text(), QStringLiteral("Slide 4 von 4"));
    QVERIFY(s.page->blurList()->isEnabled());
    // All four records stay absent, not only the selected one's, so showing defaults writes
    // nothing anywhere.
    for (int i = 0; i < 4; ++i)
        QVERIFY(!s.record(i));
    QVERIFY(!s.w->projectDirty());
    // Typing nothing into the subtitle makes no record either.
    s.page->tabs()->setCurrentIndex(Step2Page::kSubtitleTab);
    // The timer slot is called directly instead of waiting for the timer, so the test does not
    // depend on its interval.
    s.page->TimerStep2SubtitleTimer();
    QVERIFY(!s.record(3));
    QVERIFY(!s.w->projectDirty());
}

// Each row names one control action, whether it must set the changed flag, and the five values the
// new record of slide 1 must hold.
void Step2PageTest::firstEditCreatesTheRecord_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<QString>("fields"); // Duration Transition TransitionDuration Stretch Blur
    // Duration index 5 stores 5 while every other row keeps 4, so 4 is the Duration of a freshly
    // made record.
    QTest::newRow("duration") << "duration" << true << "5 0 2 0 0";
    QTest::newRow("stretch") << "stretch" << true << "4 0 2 1 0";
    QTest::newRow("blur") << "blur" << true << "4 0 2 0 1";
    QTest::newRow("other transition") << "transition" << true << "4 17 2 0 0";
    QTest::newRow("transition duration") << "transitionDuration" << true << "4 0 5 0 0";
    // Clicking row 0, the transition already shown, still makes a record with the defaults but
    // leaves the changed flag clear, and so does the repeat label in the next row.
    QTest::newRow("same transition") << "sameTransition" << false << "4 0 2 0 0";
    QTest::newRow("repeat") << "repeat" << false << "4 0 2 0 0";
}

void Step2PageTest::firstEditCreatesTheRecord()
{
    QFETCH(QString, action);
    QFETCH(bool, dirty);
    QFETCH(QString, fields);
    Step2Window s({QStringLiteral("a.png"), QStringLiteral("b.png")});
    // Slide 1 of two is edited so the final check on slide 0 proves the record appears only for
    // the selected slide.
    s.select(1);
    // The effects tab is made current first so the transition lists are on screen when the actions
    // below click them.
    s.page->tabs()->setCurrentIndex(Step2Page::kEffectsTab);
    if (action == u"duration")
        choose(s.page->durationList(), 5);
    else if (action == u"stretch")
        choose(s.page->stretchList(), 0);
    else if (action == u"blur")
        choose(s.page->blurList(), 0);
    else if (action == u"transition")
        clickRow(s.page->transitionList(), 17);
    else if (action == u"transitionDuration")
        choose(s.page->transitionDurationList(), 5);
    else if (action == u"sameTransition")
        clickRow(s.page->transitionList(), 0);
    else if (action == u"repeat")
        clickWidget(s.w.get(), "LabelStep2TransitionRepeat");
    // Every row, including the two that leave the flag clear, must find a record here.
    const TMyImageInfo* r = s.record(1);
    QVERIFY(r);
    // The five values are joined with spaces so one string compares a whole row, the two bools
    // printed as 0 or 1 through int.
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(r->Duration)
                 .arg(r->Transition)
                 .arg(r->TransitionDuration)
                 .arg(int(r->Stretch))
                 .arg(int(r->BlurBackground)),
             fields);
    // The step-2 record: Tahoma, white, medium.
    QCOMPARE(r->Font, QStringLiteral("Tahoma"));
    QCOMPARE(r->FontColor, project::kWhite);
    QCOMPARE(r->FontSize, 1);
    QCOMPARE(s.w->projectDirty(), dirty);
    // Slide 0 was never selected, so it must still have no record.
    QVERIFY(!s.record(0));
}

// A record loaded from outside keeps values the lists cannot show, and an edit of one control must
// change only that control's field.
void Step2PageTest::recordsShowAndStoreOnlyWhatTheUserChanged()
{
    Step2Window s({QStringLiteral("a.png"), QStringLiteral("b.mp4")});
    auto record = std::make_unique<TMyImageInfo>();
    record->Duration = 16;
    record->Transition = 245; // only from a project file: the list has no entry for it
    record->TransitionDuration = 12;
    record->Stretch = true;
    record->BlurBackground = true;
    record->AudioMode = 7;
    // setSettings takes the record as a unique_ptr, so ownership passes to the slides and the test
    // reads it back only through s.record.
    s.w->slides().setSettings(1, std::move(record));
    s.select(1);
    // The shown string does not match the stored 16, 245 and 12, since the controls show list
    // selections and 245 has no entry.
    QCOMPARE(controlsOf(s.page), QStringLiteral("60 ja ja -1  0"));
    // Stretch true in the record disables the blur list as soon as the slide is shown.
    QVERIFY(!s.page->blurList()->isEnabled());
    // Only showing the loaded record is no edit.
    QVERIFY(!s.w->projectDirty());
    // Changing the duration stores the lists that have a selection and keeps the rest.
    s.page->tabs()->setCurrentIndex(Step2Page::kAudioTab);
    // Audio index 2 replaces the loaded AudioMode 7, while Transition 245, TransitionDuration 12
    // and Duration 16 come through as loaded.
    choose(s.page->audioList(), 2);
    const TMyImageInfo* r = s.record(1);
    QCOMPARE(r->Transition, 245);
    QCOMPARE(r->TransitionDuration, 12);
    QCOMPARE(r->AudioMode, 2);
    QCOMPARE(r->Duration, 16);
    QVERIFY(s.w->projectDirty());
}

// The preview picture follows each stretch and blur change, and stretching disables the blur list
// without clearing the stored blur flag.
void Step2PageTest::stretchDisablesBlurAndThePreviewFollows()
{
    Step2Window s({QStringLiteral("a.png")});
    // waitForPreview follows every change so the picture read next belongs to the new settings.
    s.waitForPreview();
    PreviewView* view = s.page->previewView();
    // The 64 x 48 picture is smaller than the view: black around it, or its blurred copy.
    const auto corner = [&] { return view->picture().pixelColor(1, 1); };
    const auto middle = [&] {
        return view->picture().pixelColor(view->picture().width() / 2, view->picture().height() / 2);
    };
    // The view's picture has exactly the page's preview frame size, so the corner and middle
    // points are positions in that frame.
    QCOMPARE(view->picture().size(), s.page->previewFrameSize());
    QCOMPARE(corner(), QColor(Qt::black));

    choose(s.page->blurList(), 0);
    s.waitForPreview();
    // The blurred border is checked only by ranges, red above 200 and green below 60, because
    // blurring does not keep the exact red.
    QVERIFY(corner().red() > 200 && corner().green() < 60);
    QCOMPARE(middle(), QColor(Qt::red));

    // Stretch index 0 turns stretch on, as in the data rows of the first-edit test.
    choose(s.page->stretchList(), 0);
    QVERIFY(!s.page->blurList()->isEnabled());
    s.waitForPreview();
    QCOMPARE(corner(), QColor(Qt::red));
    QVERIFY(s.record(0)->BlurBackground); // kept while stretched

    // Index 1 turns stretch off again, and the blurred border comes back because the stored blur
    // flag was kept.
    choose(s.page->stretchList(), 1);
    QVERIFY(s.page->blurList()->isEnabled());
    s.waitForPreview();
    QVERIFY(corner().red() > 200 && corner().green() < 60);
    // None of these edits opens the apply-to-all panel.
    QVERIFY(!s.w->findChild<QWidget*>(QStringLiteral("RzPanelApplyToAll"))->isVisible());
}

// A clip shows the audio tab and disables the duration list; a picture hides that tab, and if it
// was current the page falls back to the display tab.
void Step2PageTest::clipAndPictureControls()
{
    // The clip's name is in capitals, and the audio tab is still expected for it.
    Step2Window s({QStringLiteral("a.png"), QStringLiteral("Clip.MP4"), QStringLiteral("c.png")});
    QTabWidget* tabs = s.page->tabs();
    QVERIFY(!tabs->isTabVisible(Step2Page::kAudioTab));
    QVERIFY(s.page->durationList()->isEnabled());
    s.select(1);
    QVERIFY(tabs->isTabVisible(Step2Page::kAudioTab));
    QVERIFY(!s.page->durationList()->isEnabled());
    tabs->setCurrentIndex(Step2Page::kAudioTab);
    s.select(2);
    QVERIFY(!tabs->isTabVisible(Step2Page::kAudioTab));
    // The audio tab was current when slide 2 was selected, so hiding it must move the current
    // index to the display tab.
    QCOMPARE(tabs->currentIndex(), Step2Page::kDisplayTab);
    QVERIFY(s.page->durationList()->isEnabled());
    // The clip's picture cannot be made from an empty file: reported once per preview.
    s.select(1);
    s.waitForPreview();
    // The failure goes to the desktop stub's task dialogs, and the last dialog's text must end
    // with the clip's file name.
    QVERIFY(!s.env.desktop->taskDialogs.isEmpty());
    QVERIFY(s.env.desktop->taskDialogs.last().text.content.endsWith(s.w->slides().fileName(1)));
}

// Display apply-to-all copies duration, stretch and blur of the current slide into every slide,
// making records where none exist; the effects variant copies only the transition and its
// duration.
void Step2PageTest::applyToAll()
{
    Step2Window s({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")});
    // Slide 1 gets a transition and a subtitle that the display apply-to-all must leave alone.
    auto record = std::make_unique<TMyImageInfo>();
    record->Duration = 1;
    record->Transition = 17;
    record->TransitionDuration = 8;
    record->Subtitle = QStringLiteral("{\\rtf1 Bleibt}");
    s.w->slides().setSettings(1, std::move(record));
    s.select(0);
    // Duration index 9 and stretch index 0 on slide 0 are the values to be copied.
    choose(s.page->durationList(), 9);
    choose(s.page->stretchList(), 0);
    QTest::mouseClick(s.w->findChild<QWidget*>(QStringLiteral("LabelStep2ApplyToAll")),
                      Qt::LeftButton);
    QVERIFY(s.page->applyToAllPanel()->isVisible());
    // "No" closes the panel and writes nothing, so slide 2, never edited, still has no record.
    clickButton(s.w.get(), "RzBmpButtonApplyToAllNo");
    QVERIFY(!s.page->applyToAllPanel()->isVisible());
    QVERIFY(!s.record(2));

    // showInFront reopens the panel directly instead of through the label.
    s.page->applyToAllPanel()->showInFront();
    clickButton(s.w.get(), "RzBmpButtonApplyToAllYes");
    QVERIFY(!s.page->applyToAllPanel()->isVisible());
    for (int i = 0; i < 3; ++i) {
        // All three slides, including the one that had no record, get Duration 9 and Stretch;
        // BlurBackground is false because blur was never chosen on slide 0.
        QCOMPARE(s.record(i)->Duration, 9);
        QVERIFY(s.record(i)->Stretch);
        QVERIFY(!s.record(i)->BlurBackground);
    }
    // Slide 1's transition and subtitle are not display settings, so they stay as loaded.
    QCOMPARE(s.record(1)->Transition, 17);
    QCOMPARE(s.record(1)->Subtitle, QStringLiteral("{\\rtf1 Bleibt}"));
    // A record made by this path: no effect, 1.0 s, Tahoma in colour 0 at size class 0.
    QCOMPARE(s.record(2)->Transition, 0);
    QCOMPARE(s.record(2)->TransitionDuration, 2);
    QCOMPARE(s.record(2)->Font, QStringLiteral("Tahoma"));
    QCOMPARE(s.record(2)->FontColor, 0u);

    // Clearing slide 2's record shows what the effects apply-to-all puts into a fresh record.
    s.w->slides().setSettings(2, nullptr);
    s.page->tabs()->setCurrentIndex(Step2Page::kEffectsTab);
    // Row 42 and duration index 7 are chosen on slide 0, which still holds Duration 9 and Stretch
    // from the display apply-to-all.
    clickRow(s.page->transitionList(), 42);
    choose(s.page->transitionDurationList(), 7);
    s.page->effectsApplyToAllPanel()->showInFront();
    clickButton(s.w.get(), "RzBmpButtonEffectsApplyToAllYes");
    for (int i = 0; i < 3; ++i) {
        // Every slide gets 42 and 7, whatever transition it held before.
        QCOMPARE(s.record(i)->Transition, 42);
        QCOMPARE(s.record(i)->TransitionDuration, 7);
    }
    // The fresh record of slide 2 gets the default Duration 4 and no Stretch, not slide 0's 9 and
    // stretch, so this path copies only the two transition fields.
    QCOMPARE(s.record(2)->Duration, 4);
    QVERIFY(!s.record(2)->Stretch);
    // Slide 1 keeps the Duration 9 it got from the display apply-to-all.
    QCOMPARE(s.record(1)->Duration, 9);
}

// The automatic-effects panel draws one ticked effect at random for each target slide and writes
// it with the chosen duration; applying with nothing ticked is refused with a message.
void Step2PageTest::automaticEffects()
{
    Step2Window s({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")});
    auto record = std::make_unique<TMyImageInfo>();
    record->Transition = 17;
    record->TransitionDuration = 8;
    s.w->slides().setSettings(1, std::move(record));
    AutoEffectsPanel* panel = s.page->autoEffectsPanel();
    // The panel's name list has one row per transition list entry, which lets a row index stand
    // for a Transition value in the checks below.
    QCOMPARE(panel->names()->count(), s.page->transitionList()->count());
    // A new panel starts with 241 effects ticked.
    QCOMPARE(panel->CountTickedEffects(), 241);
    s.page->tabs()->setCurrentIndex(Step2Page::kEffectsTab);
    clickButton(s.w.get(), "FlatButtonStep2AutoEffects");
    QVERIFY(panel->isVisible());

    clickWidget(s.w.get(), "LabelAutoEffectsSelectNone");
    QCOMPARE(panel->CountTickedEffects(), 0);
    clickButton(s.w.get(), "RzBmpButtonAutoEffectsApply");
    // With nothing ticked, applying shows only message 74, keeps the panel open and writes no
    // record.
    QCOMPARE(s.env.desktop->messageBoxes, QStringList{s.w->str(74)});
    QVERIFY(panel->isVisible());
    QVERIFY(!s.record(0) && !s.w->projectDirty());

    // Only "kein Effekt" and effect 5 may be drawn.
    panel->names()->item(0)->setCheckState(Qt::Checked);
    panel->names()->item(5)->setCheckState(Qt::Checked);
    // The fixed seed 7 makes the fifty draws the same on every run; each must return 0 or 5, the
    // only two ticked rows.
    std::mt19937 generator(7);
    for (int i = 0; i < 50; ++i)
        QVERIFY(QList<int>({0, 5}).contains(panel->PickAutoEffect(generator)));
    // All ticks are cleared before row 5 alone is ticked, so every draw below yields 5.
    panel->setAllTicked(false);
    panel->names()->item(5)->setCheckState(Qt::Checked);
    panel->targetList()->setCurrentIndex(1); // slides without effect
    // Duration index 9 is stored as TransitionDuration 9 on every slide written.
    panel->durationList()->setCurrentIndex(9);
    clickButton(s.w.get(), "RzBmpButtonAutoEffectsApply");
    QVERIFY(!panel->isVisible());
    QVERIFY(s.w->projectDirty());
    // Slide 1 already had effect 17, so the target "slides without effect" skips it and it keeps
    // 17 and 8.
    QCOMPARE(s.record(1)->Transition, 17);
    QCOMPARE(s.record(1)->TransitionDuration, 8);
    for (int i : {0, 2}) {
        QCOMPARE(s.record(i)->Transition, 5);
        QCOMPARE(s.record(i)->TransitionDuration, 9);
        // Duration stays at the default 4 because the panel writes only the transition fields into
        // the new records of slides 0 and 2.
        QCOMPARE(s.record(i)->Duration, 4);
    }
    // The current slide's settings show the new effect.
    QCOMPARE(s.page->transitionList()->currentRow(), 5);

    panel->setAllTicked(false);
    panel->names()->item(99)->setCheckState(Qt::Checked);
    // Target 2 writes only the selected slide, so slide 1 gets 99 while slide 0 keeps 5.
    panel->targetList()->setCurrentIndex(2); // the current slide
    s.select(1);
    panel->showInFront();
    clickButton(s.w.get(), "RzBmpButtonAutoEffectsApply");
    QCOMPARE(s.record(1)->Transition, 99);
    QCOMPARE(s.record(0)->Transition, 5);

    // Leaving step 2 closes an open panel.
    panel->showInFront();
    s.page->hide();
    // The panel must still be hidden after show, so it is closed on hide and returning to the page
    // does not reopen it.
    s.page->show();
    QVERIFY(!panel->isVisible());
}

// A language switch rebuilds the texts but must keep slide 1's record, the controls' positions,
// the typed subtitle, the panel's target choice and the changed flag as it was.
void Step2PageTest::languageSwitchKeepsTheSlide()
{
    // Runs twice: once with the project saved first so the flag is clear, once with unsaved edits
    // so it stays set.
    for (bool dirty : {false, true}) {
        Step2Window s({QStringLiteral("a.png"), QStringLiteral("b.mp4"), QStringLiteral("c.png")});
        s.select(1);
        choose(s.page->stretchList(), 0);
        s.page->tabs()->setCurrentIndex(Step2Page::kEffectsTab);
        clickRow(s.page->transitionList(), 33);
        s.page->tabs()->setCurrentIndex(Step2Page::kAudioTab);
        choose(s.page->audioList(), 1);
        s.page->tabs()->setCurrentIndex(Step2Page::kSubtitleTab);
        s.page->subtitleEditor()->edit()->setFocus();
        QTest::keyClicks(s.page->subtitleEditor()->edit(), QStringLiteral("Untertitel"));
        s.page->TimerStep2SubtitleTimer();
        s.page->autoEffectsPanel()->targetList()->setCurrentIndex(2);
        if (!dirty) {
            // Writing the project to p.vrj clears the changed flag, as the next line checks.
            QVERIFY(s.w->writeProject(s.env.path(QStringLiteral("p.vrj"))));
            QVERIFY(!s.w->projectDirty());
        }
        // Positions and a copy of slide 1's record are taken before the switch to compare after
        // it.
        const QString positions = positionsOf(s.page);
        const TMyImageInfo before = *s.record(1);

        s.w->applyLanguage(QStringLiteral("en"));
        QCOMPARE(s.w->projectDirty(), dirty);
        QCOMPARE(positionsOf(s.page), positions);
        // Audio entry 1 and the counter "Slide 2 of 3" prove the texts were rebuilt in English
        // while the selections stayed.
        QCOMPARE(s.page->audioList()->currentText(), QStringLiteral("Background music"));
        QCOMPARE(s.page->transitionList()->item(0)->text(), QStringLiteral("no effect"));
        QCOMPARE(s.page->autoEffectsPanel()->names()->item(0)->text(), QStringLiteral("no effect"));
        QCOMPARE(s.page->autoEffectsPanel()->targetList()->currentIndex(), 2);
        QCOMPARE(s.page->counter()->text(), QStringLiteral("Slide 2 of 3"));
        QCOMPARE(s.page->subtitleEditor()->plainText(), QStringLiteral("Untertitel"));
        // The whole record is compared with ==, so every field must be unchanged by the switch.
        QCOMPARE(*s.record(1), before);
    }
}

// The large strip is offered only when the window is tall enough; below that height the page uses
// the normal strip while the stored choice stays.
void Step2PageTest::stripSizes()
{
    Step2Window s({QStringLiteral("a.png")});
    s.w->resize(s.w->width(), 900);
    // QTRY_VERIFY polls because the resize is handled through the event loop.
    QTRY_VERIFY(!s.page->largeIcon()->isVisible());
    // Calling the click slot while the icon is hidden changes neither the strip nor the stored
    // option 0.
    s.page->ImageStep2ImagesLargeClick();
    QVERIFY(!s.page->isLargeStrip());
    QCOMPARE(s.env.settings().imagesOption(), 0);

    s.w->resize(s.w->width(), 1000);
    QTRY_VERIFY(s.page->largeIcon()->isVisible());
    clickWidget(s.w.get(), "ImageStep2ImagesLarge");
    QVERIFY(s.page->isLargeStrip());
    // The large strip is 400 high and the settings area starts at kLargeStripBottomTop; the normal
    // strip below is 200 high.
    QCOMPARE(s.page->settingsArea()->y(), kLargeStripBottomTop);
    QCOMPARE(s.page->strip()->height(), 400);
    QCOMPARE(s.env.settings().imagesOption(), 1);
    QVERIFY(s.page->largeIcon()->showsActive() && !s.page->normalIcon()->showsActive());
    // This height is kept to compare once the window has shrunk and grown again.
    const int largeAreaHeight = s.page->settingsArea()->height();

    // Too low a window falls back to the normal strip and keeps the stored choice.
    s.w->resize(s.w->width(), 900);
    QTRY_VERIFY(!s.page->isLargeStrip());
    QCOMPARE(s.page->settingsArea()->y(), kNormalStripBottomTop);
    QCOMPARE(s.page->strip()->height(), 200);
    // The option stays 1 although the strip fell back to normal; only a click on an icon changes
    // it.
    QCOMPARE(s.env.settings().imagesOption(), 1);
    s.w->resize(s.w->width(), 1000);
    // The expected height is the large-strip area height plus 200, the difference between the 400
    // and 200 strip heights.
    QTRY_COMPARE(s.page->settingsArea()->height(), largeAreaHeight + 200);
    // Clicking the normal icon stores option 0 and moves the active look to the normal icon.
    clickWidget(s.w.get(), "ImageStep2ImagesNormal");
    QCOMPARE(s.env.settings().imagesOption(), 0);
    QVERIFY(!s.page->largeIcon()->showsActive() && s.page->normalIcon()->showsActive());
}

// A transition preview starts from the previous slide's picture and ends on the current one, and
// the subtitle appears only on the final still frame.
void Step2PageTest::previewStartsFromThePreviousSlide()
{
    Step2Window s({QStringLiteral("a.png"), QStringLiteral("b.png")});
    s.waitForPreview();
    auto record = std::make_unique<TMyImageInfo>();
    // Slide 1's subtitle is "XX" at size 200 in the colour table's blue entry, so hasBlue can find
    // it on a frame.
    record->Subtitle = QStringLiteral("{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\fs200\\cf1 XX\\par}");
    s.w->slides().setSettings(1, std::move(record));
    PreviewPlayer* player = s.page->previewPlayer();
    const QSize size = s.page->previewFrameSize();
    for (int slide : {0, 1}) {
        s.select(slide);
        s.waitForPreview();
        s.page->tabs()->setCurrentIndex(Step2Page::kEffectsTab);
        clickRow(s.page->transitionList(), 1); // cross-dissolve
        // The spy starts after the click, so it counts the frames of the play that the transition
        // choice starts; at least three are required.
        QSignalSpy frames(player, &PreviewPlayer::frameReady);
        s.waitForPreview();
        QVERIFY(frames.count() >= 3);
        const QImage first = frames.first().at(0).value<QImage>();
        const QImage last = frames.last().at(0).value<QImage>();
        QCOMPARE(first.size(), size);
        const QPoint centre(size.width() / 2, size.height() / 2);
        // Slide 0 has no previous slide, so its first frame's centre is black; slide 1 starts from
        // slide 0's red and ends on its own green.
        QCOMPARE(first.pixelColor(centre), slide == 0 ? QColor(Qt::black) : QColor(Qt::red));
        QCOMPARE(last.pixelColor(centre), slide == 0 ? QColor(Qt::red) : QColor(Qt::green));
        // The subtitle is drawn on the still picture that ends the play, not before.
        const auto hasBlue = [](const QImage& image) {
            // Blue means blue above 200 with red below 60, the same kind of range as the blurred
            // border check.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y).blue() > 200 && image.pixelColor(x, y).red() < 60)
                        return true;
            return false;
        };
        QCOMPARE(hasBlue(last), slide == 1);
        // The frame before the last has no blue for either slide, so the subtitle comes only with
        // the final frame.
        QVERIFY(!hasBlue(frames.at(frames.count() - 2).at(0).value<QImage>()));
    }
}

// Moving the strip's slider while it is held down changes the selection and counter at once but
// starts no preview until release, which starts exactly one.
void Step2PageTest::draggingTheSliderPlaysOnceOnRelease()
{
    Step2Window s({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png"),
                   QStringLiteral("d.png")});
    s.waitForPreview();
    QSignalSpy preparing(s.page->previewPlayer(), &PreviewPlayer::preparing);
    QScrollBar* bar = s.page->strip()->scrollBar();
    bar->setSliderDown(true);
    // Values 1, 2 and 3 land on slide index 3, "Slide 4 von 4", with no preparing signal on the
    // way.
    for (int i = 1; i <= 3; ++i)
        bar->setValue(i);
    QCOMPARE(s.page->strip()->currentIndex(), 3);
    QCOMPARE(s.page->counter()->text(), QStringLiteral("Slide 4 von 4"));
    QCOMPARE(preparing.count(), 0);
    bar->setSliderDown(false);
    // Release prepares once for the final slide, not once per step of the drag.
    QCOMPARE(preparing.count(), 1);
    // A plain selection plays at once.
    s.select(1);
    // A selection without the slider adds its preparing signal straight away.
    QCOMPARE(preparing.count(), 2);
}

// In the window's first size and in both languages, no control of a tab lies on another
// and no label is cut short.
void Step2PageTest::tabControlsDoNotOverlap()
{
    Step2Window s({QStringLiteral("a.png"), QStringLiteral("Clip.MP4")});
    // Slide 1 is the clip, so the audio tab is visible and every tab gets checked.
    s.select(1);
    QTabWidget* tabs = s.page->tabs();
    for (const QString& language : {QStringLiteral("de"), QStringLiteral("en")}) {
        s.w->applyLanguage(language);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QWidget* page = tabs->widget(tab);
            // processEvents lets the tab show and lay out before its geometries are read.
            QCoreApplication::processEvents();
            QList<QWidget*> controls;
            // Only direct children visible within the page are compared; nested widgets count
            // through their parent's rectangle.
            for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (child->isVisibleTo(page))
                    controls << child;
            }
            QVERIFY(!controls.isEmpty());
            for (qsizetype i = 0; i < controls.size(); ++i) {
                const QString where = language + u' ' + controls[i]->objectName();
                // Each control must lie inside the page, and each label must be at least as wide
                // as its size hint, which is the check for a cut-short text.
                QVERIFY2(page->rect().contains(controls[i]->geometry()), qPrintable(where));
                if (auto* label = qobject_cast<QLabel*>(controls[i]))
                    QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(where));
                // Each pair is compared once, j starting at i + 1, so 6 controls give 15 overlap
                // checks.
                for (qsizetype j = i + 1; j < controls.size(); ++j)
                    QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                             qPrintable(where + u' ' + controls[j]->objectName()));
            }
        }
    }
}

void Step2PageTest::previewHasTheVideosProportions_data()
{
    // Each row sets the resolution index and the width and height strings of the output settings,
    // and gives the size the frame must fit.
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QSize>("output"); // empty: no usable size, the view's own proportions
    QTest::newRow("Full HD") << 3 << u"1920"_qs << u"1080"_qs << QSize(1920, 1080);
    QTest::newRow("SD (NTSC)") << 0 << u"720"_qs << u"480"_qs << QSize(720, 480);
    QTest::newRow("own square size") << 7 << u"600"_qs << u"600"_qs << QSize(600, 600);
    // The odd width 601 gives an empty expected size, so frameRectInView uses the view's own
    // proportions and the ratio check below is skipped.
    QTest::newRow("own odd width") << 7 << u"601"_qs << u"600"_qs << QSize();
}

// A 4:3 photo in the frame of the video: the frame has the video's proportions and is as
// large as the view allows; the photo's black bars lie inside it and the page's colour
// around it, as the video will show them.
void Step2PageTest::previewHasTheVideosProportions()
{
    QFETCH(int, resolution);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QSize, output);
    Step2Window s({u"a.png"_qs});
    // The picture becomes a red 1600 x 1200 image, a 4:3 photo, before the preview is refreshed.
    writePicture(s.w->slides().fileName(0), Qt::red, {1600, 1200});
    project::OutputSettings settings = s.w->step3()->outputSettings();
    settings.ResolutionIndex = resolution;
    settings.ResolutionX = width;
    settings.ResolutionY = height;
    // The settings are copied from step 3, changed and set back, then the preview is refreshed
    // explicitly.
    s.w->step3()->setOutputSettings(settings);
    s.page->refreshPreview();
    s.waitForPreview();
    PreviewView* view = s.page->previewView();
    // The frame is computed with the same function the check relies on, so the picture's size must
    // match it exactly.
    const QRect frame = render::frameRectInView(output, view->pixelSize());
    const QImage picture = view->picture();
    QCOMPARE(picture.size(), frame.size());
    // The ratio must agree within 0.01, for Full HD 1920 / 1080 ≈ 1.778.
    if (!output.isEmpty())
        QVERIFY(qAbs(double(frame.width()) / frame.height() -
                     double(output.width()) / output.height()) < 0.01);
    // Fitted by its height or its width, the photo leaves bars where the proportions differ.
    const double photo = 4.0 / 3.0;
    const double aspect = double(frame.width()) / frame.height();
    const QPoint middle(frame.width() / 2, frame.height() / 2);
    QCOMPARE(picture.pixelColor(middle), QColor(Qt::red));
    // Above 4/3 + 0.02, as 16:9 ≈ 1.78 or 720 x 480 = 1.5, the photo fills the height and leaves
    // black at the left; below 4/3 − 0.02, as 1:1, black lies at the top; within that band no bar
    // is checked.
    if (aspect > photo + 0.02)
        QCOMPARE(picture.pixelColor(1, middle.y()), QColor(Qt::black));
    else if (aspect < photo - 0.02)
        QCOMPARE(picture.pixelColor(middle.x(), 1), QColor(Qt::black));
    // Around the frame: the page's colour, not black.
    const QImage shown = view->grab().toImage();
    // A margin is checked only when the frame starts at least two pixels in, so a border row of
    // the frame is not mistaken for it.
    if (frame.top() > 1)
        QCOMPARE(shown.pixelColor(shown.width() / 2, 0), colour::kPage);
    if (frame.left() > 1)
        QCOMPARE(shown.pixelColor(0, shown.height() / 2), colour::kPage);
}

// The result initialises a namespace-scope constant, so registerTest runs during static
// initialisation without any other call.
static const bool registered = registerTest<Step2PageTest>("Step2PageTest");

} // namespace vistarel::app::test

#include "step2page_test.moc"
