// Undo and redo: every kind of edit goes back and comes again, on the page it belongs to,
// and the changed mark follows the saved state.
#include "app/autoeffectspanel.h"
#include "app/coverflowstrip.h"
#include "app/edithistory.h"
#include "app/navigator.h"
#include "app/previewview.h"
#include "app/questionpanel.h"
#include "app/settingssteps.h"
#include "app/slidestrip.h"
#include "app/step1page.h"
#include "app/step3page.h"
#include "app/subtitleeditor.h"
#include "app/widgets.h"
#include "project/optionlists.h"
#include "project/projectfile.h"
#include "step2support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

namespace vistarel::app::test {

namespace {

using project::TMyImageInfo;

// The whole slide list as text: each slide's file name and its record (or "-").
QString listState(const project::SlideList& slides)
{
    QStringList rows;
    for (int i = 0; i < slides.count(); ++i) {
        const TMyImageInfo* r = slides.settings(i);
        // settings(i) is null for a slide without a record, written as "-"; of the subtitle only
        // its length goes into the text.
        rows << QFileInfo(slides.fileName(i)).fileName() + u':' +
                    (r ? QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8/%9")
                             .arg(r->Duration)
                             .arg(r->Transition)
                             .arg(r->TransitionDuration)
                             .arg(int(r->Stretch))
                             .arg(int(r->BlurBackground))
                             .arg(r->AudioMode)
                             .arg(r->Subtitle.size())
                             .arg(r->Motion)
                             .arg(r->MotionStrength)
                       : QStringLiteral("-"));
    }
    // An empty list gives an empty string, which the strip test checks after clearing.
    return rows.join(u' ');
}

// Undoes every step (checking each state on the way back), then redoes them all.
void walkHistory(TFormMain& w, const QStringList& states)
{
    // Compares each state before undoing it and stops at index 1, so exactly size - 1 undos run;
    // states must hold the start plus one entry per history step.
    for (qsizetype i = states.size() - 1; i > 0; --i) {
        QCOMPARE(listState(w.slides()), states[i]);
        w.undoEdit();
    }
    QCOMPARE(listState(w.slides()), states.first());
    QVERIFY(!w.history().canUndo());
    for (qsizetype i = 1; i < states.size(); ++i) {
        w.redoEdit();
        QCOMPARE(listState(w.slides()), states[i]);
    }
    QVERIFY(!w.history().canRedo());
}

// Unlike control(), this returns null when the button is missing.
QAbstractButton* titleButton(TFormMain& w, const char* name)
{
    return w.findChild<QAbstractButton*>(QString::fromLatin1(name));
}

} // namespace

class UndoTest : public QObject
{
    Q_OBJECT

private slots:
    void slideStripEditsGoBackAndComeAgain();
    void clearingTwoThousandSlidesComesBackWhole();
    void theChangedMarkFollowsTheSavedState();
    void step2SettingsGoBackOnTheirSlide();
    void aSubtitleBurstIsOneStep();
    void applyToAllAndAutomaticEffectsGoBack();
    void step3SettingsGoBack();
    void anUndoneSizeShowsInTheStep2Preview();
};

void UndoTest::slideStripEditsGoBackAndComeAgain()
{
    WindowEnvironment env;
    auto w = env.showWindow();
    // The window is activated so the key shortcuts below reach it.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QStringList files;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
        files << env.path(QStringLiteral("media/%1.jpg").arg(QLatin1String(name)));
        writeFile(files.last());
    }
    // Two slides from a project, one with a record that has to travel with its slide.
    w->slides().appendFile(files[0]);
    w->slides().appendFile(files[1]);
    // Slide b gets a record, which must move with b through the drops, moves and deletes below.
    w->slides().setRecord(1, TMyImageInfo{7, 3, 1, true, false, {}, {}, 0, 0, {}, 0, 0, 1, {}, {}});
    SlideStrip* strip = w->step1()->slideStrip();
    QStringList states{listState(w->slides())};
    // Runs one edit and records the slide list it leaves, building the expected state for each
    // history step.
    const auto step = [&](const std::function<void()>& edit) {
        edit();
        states << listState(w->slides());
    };
    // Drops c, d and e at position 1.
    step([&] { emit strip->filesDropped(files.mid(2, 3), 1); });
    step([&] { emit strip->filesDropped({files[5], env.path(u"media"_qs)}, 0); });
    // A drop of nothing that exists is an edit too: a step that changes nothing.
    step([&] { emit strip->filesDropped({env.path(u"media"_qs)}, 0); });
    // Moves rows 2 and 0 to position 5.
    step([&] { emit strip->moveRequested({2, 0}, 5); });
    step([&] { emit strip->deleteRequested({1, 3}); });
    step([&] { w->step1()->LabelPreviewClearClick(); });
    // After clearing, the list's text is empty.
    QCOMPARE(states.last(), QString());
    // Six edits give six steps, the drop that changes nothing included.
    QCOMPARE(w->history().stack().count(), 6);
    walkHistory(*w, states);

    // The title bar's buttons and the keys do the same.
    QAbstractButton* undo = titleButton(*w, "RzBmpButtonUndo");
    QAbstractButton* redo = titleButton(*w, "RzBmpButtonRedo");
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    undo->click();
    // One undo goes back to the state before the clear, and redo becomes possible.
    QCOMPARE(listState(w->slides()), states[states.size() - 2]);
    QVERIFY(redo->isEnabled());
    strip->setFocus();
    QTest::keyClick(w.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(listState(w->slides()), states.last());
    // Ctrl+Z undoes and Ctrl+Shift+Z redoes, so the list ends where it was.
    QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(listState(w->slides()), states.last());
}

void UndoTest::clearingTwoThousandSlidesComesBackWhole()
{
    WindowEnvironment env;
    auto w = env.showWindow();
    // Two of every three slides get a record whose values vary with i, so any mix-up in order or
    // records changes the file text.
    for (int i = 0; i < 2000; ++i) {
        w->slides().appendFile(QStringLiteral("/photos/%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        if (i % 3 != 0) {
            TMyImageInfo r;
            r.Duration = i % 17;
            r.Transition = i % 241;
            r.Subtitle = QStringLiteral("{\\rtf1 Bild %1\\par}").arg(i);
            r.SubtitleEdit = QStringLiteral("AB%1").arg(i);
            w->slides().setRecord(i, r);
        }
    }
    // The project file text serves as a fingerprint of order, files and records.
    const QByteArray before = project::buildProjectFile(w->slides(), {});
    w->step1()->LabelPreviewClearClick();
    QCOMPARE(w->slides().count(), 0);
    QVERIFY(w->projectDirty());
    w->undoEdit();
    QCOMPARE(w->slides().count(), 2000);
    // Order, files and every record (or its absence) as before.
    QCOMPARE(project::buildProjectFile(w->slides(), {}), before);
    // The list was filled directly, not through edits, so undoing the clear returns to the
    // unchanged state.
    QVERIFY(!w->projectDirty());
    w->redoEdit();
    QCOMPARE(w->slides().count(), 0);
}

void UndoTest::theChangedMarkFollowsTheSavedState()
{
    WindowEnvironment env;
    auto w = env.showWindow();
    const QString file = env.path(u"media/a.jpg"_qs);
    writeFile(file);
    SlideStrip* strip = w->step1()->slideStrip();
    emit strip->filesDropped({file}, 0);
    QVERIFY(w->projectDirty());
    QVERIFY(w->writeProject(env.path(u"p.vrj"_qs)));
    QVERIFY(!w->projectDirty());
    emit strip->filesDropped({file}, 0);
    QVERIFY(w->projectDirty());
    w->undoEdit(); // back at the saved state
    QVERIFY(!w->projectDirty());
    w->undoEdit(); // before it
    QVERIFY(w->projectDirty());
    w->redoEdit();
    QVERIFY(!w->projectDirty());
    w->redoEdit();
    QVERIFY(w->projectDirty());
    // A new project starts with no steps.
    w->performAction(TProjectAction::paNew);
    QVERIFY(!w->projectDirty());
    QVERIFY(!w->history().canUndo());
    QVERIFY(!titleButton(*w, "RzBmpButtonUndo")->isEnabled());
    // So does a project read from its file.
    emit strip->filesDropped({file}, 0);
    w->openRecentProject(env.path(u"p.vrj"_qs));
    QCOMPARE(w->slides().count(), 1);
    QVERIFY(!w->history().canUndo());
    QVERIFY(!w->projectDirty());
}

void UndoTest::step2SettingsGoBackOnTheirSlide()
{
    Step2Window s({u"a.png"_qs, u"b.png"_qs, u"c.png"_qs});
    // Three edits: a duration on slide 0, then the stretch and, on the effects tab, a transition
    // on slide 1.
    choose(s.page->durationList(), 9);
    s.select(1);
    choose(s.page->stretchList(), 0);
    s.page->tabs()->setCurrentIndex(Step2Page::kEffectsTab);
    clickRow(s.page->transitionList(), 5);
    QCOMPARE(s.w->history().stack().count(), 3);
    const QString edited = listState(s.w->slides());

    // Slide 2 is current when the undo key comes, so the undo must move the page back to slide 1.
    s.select(2);
    s.page->transitionList()->setFocus();
    QTest::keyClick(s.w.get(), Qt::Key_Z, Qt::ControlModifier);
    // The undone step's slide becomes current and shows what came back.
    QCOMPARE(s.page->currentSlide(), 1);
    QCOMPARE(s.page->transitionList()->currentRow(), 0);
    // Only the transition was undone; the stretch choice is still in place.
    QCOMPARE(s.page->stretchList()->currentIndex(), 0);
    s.w->undoEdit();
    QCOMPARE(s.page->stretchList()->currentIndex(), 1);
    QVERIFY(s.page->blurList()->isEnabled());
    QCOMPARE(s.record(1), nullptr); // it had none before the first change
    s.w->undoEdit();
    QCOMPARE(s.page->currentSlide(), 0);
    // Undoing the first edit brings back slide 0 with duration index 4.
    QCOMPARE(s.page->durationList()->currentIndex(), 4);
    QCOMPARE(s.record(0), nullptr);
    // All three steps undone returns to the unchanged state.
    QVERIFY(!s.w->projectDirty());
    for (int i = 0; i < 3; ++i)
        s.w->redoEdit();
    QCOMPARE(listState(s.w->slides()), edited);
    QCOMPARE(s.page->currentSlide(), 1);
    QCOMPARE(s.page->transitionList()->currentRow(), 5);
}

void UndoTest::aSubtitleBurstIsOneStep()
{
    Step2Window s({u"a.png"_qs});
    s.page->tabs()->setCurrentIndex(Step2Page::kSubtitleTab);
    QTextEdit* edit = s.page->subtitleEditor()->edit();
    edit->setFocus();
    // The timer commits after every key: a burst of commits, one step.
    for (const char* word : {"Ha", "ll", "o"}) {
        QTest::keyClicks(edit, QString::fromLatin1(word));
        // The timer slot is called directly instead of waiting for the timer.
        s.page->TimerStep2SubtitleTimer();
    }
    // Leaving the editor ends the burst.
    edit->clearFocus();
    edit->setFocus();
    QTest::keyClicks(edit, u" Welt"_qs);
    s.page->TimerStep2SubtitleTimer();
    QCOMPARE(subtitleText(s.record(0)->Subtitle), u"Hallo Welt"_qs);
    // Two steps: "Hallo" from the first burst, " Welt" from the second.
    QCOMPARE(s.w->history().stack().count(), 2);

    s.w->undoEdit();
    QCOMPARE(subtitleText(s.record(0)->Subtitle), u"Hallo"_qs);
    // The editor shows the undone text, not only the record.
    QCOMPARE(s.page->subtitleEditor()->plainText(), u"Hallo"_qs);
    s.w->undoEdit();
    QVERIFY(s.record(0)->Subtitle.isEmpty());
    QCOMPARE(s.page->subtitleEditor()->plainText(), QString());
    QVERIFY(!s.w->projectDirty());
    s.w->redoEdit();
    s.w->redoEdit();
    QCOMPARE(s.page->subtitleEditor()->plainText(), u"Hallo Welt"_qs);

    // Typed and taken back within one burst: no step is left.
    const int steps = s.w->history().stack().count();
    edit->setFocus();
    QTest::keyClicks(edit, u"!"_qs);
    s.page->TimerStep2SubtitleTimer();
    QTest::keyClick(edit, Qt::Key_Backspace);
    s.page->TimerStep2SubtitleTimer();
    QCOMPARE(s.w->history().stack().count(), steps);
}

void UndoTest::applyToAllAndAutomaticEffectsGoBack()
{
    // Slide 2 has its own record, whose subtitle must survive every later step.
    Step2Window s({u"a.png"_qs, u"b.png"_qs, u"c.png"_qs, u"d.png"_qs});
    TMyImageInfo kept;
    kept.Duration = 2;
    kept.Transition = 17;
    kept.TransitionDuration = 6;
    kept.Subtitle = u"{\\rtf1 Bleibt\\par}"_qs;
    s.w->slides().setRecord(2, kept);
    const QString start = listState(s.w->slides());

    QStringList states{start};
    choose(s.page->durationList(), 12);
    states << listState(s.w->slides());
    choose(s.page->blurList(), 0);
    states << listState(s.w->slides());
    choose(s.page->motionList(), int(project::MotionKind::ZoomOut));
    states << listState(s.w->slides());
    choose(s.page->motionStrengthList(), 4);
    states << listState(s.w->slides());
    // Apply to all copies the current slide's settings, so slide 3 gets ZoomOut at strength 4.
    s.page->applyToAllPanel()->findChild<QAbstractButton*>(u"RzBmpButtonApplyToAllYes"_qs)->click();
    states << listState(s.w->slides());
    QCOMPARE(s.w->slides().settings(3)->Motion, int(project::MotionKind::ZoomOut));
    QCOMPARE(s.w->slides().settings(3)->MotionStrength, 4);
    s.page->autoEffectsPanel()->findChild<QAbstractButton*>(u"CheckBoxAutoEffectsMotion"_qs)->click();
    s.page->autoEffectsPanel()
        ->findChild<QAbstractButton*>(u"RzBmpButtonAutoEffectsApply"_qs)
        ->click();
    states << listState(s.w->slides());
    // The automatic effects change the list, so this is a real step.
    QVERIFY(states[6] != states[5]);
    QCOMPARE(s.w->slides().settings(3)->Motion, int(project::MotionKind::Automatic));
    // A redo brings back the effects drawn the first time.
    walkHistory(*s.w, states);
    // After the full walk slide 2 still carries its own subtitle.
    QCOMPARE(s.w->slides().settings(2)->Subtitle, kept.Subtitle);
}

void UndoTest::anUndoneSizeShowsInTheStep2Preview()
{
    Step2Window s({u"a.png"_qs});
    s.waitForPreview();
    const QSize wide = s.page->previewFrameSize();
    const project::OutputSettings before = s.w->step3()->outputSettings();
    project::OutputSettings square = before;
    // A user-defined 1080 by 1080 size makes the preview square.
    square.ResolutionIndex = project::kUserDefinedResolution;
    square.ResolutionX = u"1080"_qs;
    square.ResolutionY = u"1080"_qs;
    s.w->step3()->setOutputSettings(square);
    // setOutputSettings is not an edit, so the step is pushed by hand with the settings before and
    // after.
    s.w->history().push(new OutputSettingsStep(s.w->history(), before, square));
    s.page->refreshPreview();
    s.waitForPreview();
    const QImage& shown = s.page->previewView()->picture();
    QCOMPARE(shown.width(), shown.height());
    // The preview is drawn again at the proportions the undo brings back.
    s.w->undoEdit();
    QCOMPARE(s.w->step3()->outputSettings(), before);
    s.waitForPreview();
    // Undo restores the old settings, and the redrawn preview has the earlier wide size again.
    QCOMPARE(s.page->previewView()->picture().size(), wide);
}

void UndoTest::step3SettingsGoBack()
{
    WindowEnvironment env;
    auto w = env.showWindow();
    // Step 3 is shown so its controls are live.
    w->navigator()->showPage(WizardPage::Step3);
    auto* resolution = w->findChild<QComboBox*>(u"ElComboBoxStep3Resolution"_qs);
    auto* width = w->findChild<QLineEdit*>(u"ElEditStep3ResolutionX"_qs);
    const project::OutputSettings start = w->step3()->outputSettings();
    // Index 2 fills 1280, the same as the HD preset.
    resolution->setCurrentIndex(2);
    QCOMPARE(width->text(), u"1280"_qs);
    resolution->setCurrentIndex(project::kUserDefinedResolution);
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, u"640"_qs); // three keys, one step
    const project::OutputSettings typed = w->step3()->outputSettings();
    QCOMPARE(typed.ResolutionX, u"640"_qs);
    // Three steps: the preset, the user-defined choice and the typed 640.
    QCOMPARE(w->history().stack().count(), 3);

    resolution->setFocus();
    w->undoEdit();
    // The first undo removes the typing: 1280 comes back and the edit stays enabled for the
    // user-defined size.
    QCOMPARE(width->text(), u"1280"_qs);
    QVERIFY(width->isEnabled());
    w->undoEdit();
    w->undoEdit();
    QCOMPARE(w->step3()->outputSettings(), start);
    // Back at the start the preset disables the edit again.
    QVERIFY(!width->isEnabled());
    QVERIFY(!w->projectDirty());
    for (int i = 0; i < 3; ++i)
        w->redoEdit();
    QCOMPARE(w->step3()->outputSettings(), typed);
    // Restoring is no edit of its own.
    QCOMPARE(w->history().stack().count(), 3);
    QVERIFY(!w->history().canRedo());

    // Typing after an undo is a step of its own, not part of the typing before it.
    width->setFocus();
    // Backspace after the redos makes a fourth step. Undoing it and typing 1 still leaves four, so
    // the undone step is dropped and the new key forms its own step instead of joining the earlier
    // 640.
    QTest::keyClick(width, Qt::Key_Backspace);
    w->undoEdit();
    QTest::keyClick(width, Qt::Key_1);
    QCOMPARE(w->history().stack().count(), 4);
    w->undoEdit();
    // Undoing the 1 gives back the settings typed before.
    QCOMPARE(w->step3()->outputSettings(), typed);
}

// Registered at static initialisation under its class name for the test main.
static const bool registered = registerTest<UndoTest>("UndoTest");

} // namespace vistarel::app::test

#include "undo_test.moc"
