// Step 3: the resolution presets and edits, the music list, the output and job fields
// with their dialogs and prefill rules, and which changes mark the project as changed.
#include "app/step1page.h"
#include "app/step3page.h"
#include "app/step3rules.h"
#include "app/step3widgets.h"
#include "testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace vistarel::app::test {

namespace {

// Looks up each step-3 control of a window once by its object name so the tests can read and drive
// it; control() aborts the test when a name is missing, so every pointer below is non-null once
// the constructor returns.
struct Step3Controls
{
    explicit Step3Controls(QWidget* w)
        : page(control<QWidget>(w, "RzPanelStep3"))
        , resolution(control<QComboBox>(w, "ElComboBoxStep3Resolution"))
        , width(control<QLineEdit>(w, "ElEditStep3ResolutionX"))
        , height(control<QLineEdit>(w, "ElEditStep3ResolutionY"))
        , music(control<QComboBox>(w, "ElComboBoxStep3Music"))
        , musicList(control<QListWidget>(w, "RzListBoxStep3Music"))
        , musicAdd(control<QAbstractButton>(w, "ImageStep3MusicAdd"))
        , musicRemove(control<QAbstractButton>(w, "ImageStep3MusicRemove"))
        , musicAddLabel(control<QLabel>(w, "LabelStep3MusicAdd"))
        , repeat(control<QComboBox>(w, "ElComboBoxStep3MusicRepeat"))
        , output(control<FileNameEdit>(w, "ElFileNameEditStep3Output"))
        , task(control<QComboBox>(w, "ElComboBoxStep3Task"))
        , job(control<FileNameEdit>(w, "ElFileNameEditStep3Task"))
    {
    }

    // The music list, its icons and their label are shown together or not at all.
    bool musicControlsShown() const
    {
        // Visibility is measured against the page with isVisibleTo, so the answer does not depend
        // on which step is on screen; the list's state is the reference the three other controls
        // must match.
        const bool shown = musicList->isVisibleTo(page);
        for (const QWidget* w : {static_cast<const QWidget*>(musicAdd),
                                 static_cast<const QWidget*>(musicRemove),
                                 static_cast<const QWidget*>(musicAddLabel)}) {
            // A mismatch aborts the whole run through qFatal instead of failing one comparison, so
            // a half-shown group can never pass as shown or hidden.
            if (w->isVisibleTo(page) != shown)
                qFatal("the music controls disagree about being shown");
        }
        return shown;
    }
    // Measured against the page too, so it also holds while another step is shown.
    bool jobShown() const { return job->isVisibleTo(page); }

    QWidget* page; // the step-3 page, hidden while another step is shown
    QComboBox* resolution;
    QLineEdit* width;
    QLineEdit* height;
    QComboBox* music;
    QListWidget* musicList;
    QAbstractButton* musicAdd;
    QAbstractButton* musicRemove;
    QLabel* musicAddLabel;
    QComboBox* repeat;
    FileNameEdit* output;
    QComboBox* task;
    FileNameEdit* job;
};

// Collects each row's text from top to bottom; an empty list gives an empty QStringList, which is
// what a new project is compared against.
QStringList itemsOf(const QListWidget* list)
{
    QStringList items;
    for (int row = 0; row < list->count(); ++row)
        items << list->item(row)->text();
    return items;
}

} // namespace

class Step3PageTest : public QObject
{
    Q_OBJECT

private slots:
    void presetsFillTheEdits_data();
    void presetsFillTheEdits();
    void typedSizesKeepOnlyDigits();
    void musicListAddRemoveAndVisibility();
    void jobFilePrefill_data();
    void jobFilePrefill();
    void jobSwitchInANewProject();
    void browseDialogsAppendTheirExtension();
    void fillingFromDataIsNotAnEdit();
};

// from is the index put in through setOutputSettings, position the index then picked in the combo
// box; width and height are the texts the edits must show afterwards and enabled says whether they
// accept typing. Each row's from differs from its position (Full HD starts at 0, the user-defined
// row at 2, the rest at 7), so setCurrentIndex really changes the index and the page reacts.
void Step3PageTest::presetsFillTheEdits_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("SD (NTSC)") << 7 << 0 << "720" << "480" << false;
    QTest::newRow("SD (PAL)") << 7 << 1 << "720" << "576" << false;
    QTest::newRow("HD") << 7 << 2 << "1280" << "720" << false;
    QTest::newRow("Full HD") << 0 << 3 << "1920" << "1080" << false;
    QTest::newRow("2K QHD") << 7 << 4 << "2048" << "1080" << false;
    QTest::newRow("4K UHD") << 7 << 5 << "3840" << "2160" << false;
    QTest::newRow("4K DCI") << 7 << 6 << "4096" << "2160" << false;
    // The user-defined size keeps what the edits held.
    QTest::newRow("benutzerdefiniert") << 2 << 7 << "11" << "22" << true;
}

// Starts from a fresh window, loads a known index with the texts 11 and 22 as project data, then
// picks a position as the user would and checks the texts, the enabled state, the changed mark and
// the stored index.
void Step3PageTest::presetsFillTheEdits()
{
    QFETCH(int, from);
    QFETCH(int, position);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(bool, enabled);
    WindowEnvironment env;
    auto w = env.showWindow();
    Step3Controls c(w.get());
    // A fresh window starts on Full HD with 1920 in a disabled width edit, whatever the row.
    QCOMPARE(c.resolution->currentText(), QStringLiteral("Full HD"));
    QCOMPARE(c.width->text(), QStringLiteral("1920"));
    QVERIFY(!c.width->isEnabled());
    project::OutputSettings s = w->step3()->outputSettings();
    s.ResolutionIndex = from;
    // Neither 11 nor 22 belongs to a preset, so the user-defined row proves the texts survive the
    // choice, while every preset row proves they are overwritten.
    s.ResolutionX = QStringLiteral("11");
    s.ResolutionY = QStringLiteral("22");
    w->step3()->setOutputSettings(s);
    // Loading settings is not an edit, so any changed mark seen later comes from the combo box
    // alone.
    QVERIFY(!w->projectDirty());

    c.resolution->setCurrentIndex(position); // a choice from the drop-down list
    QCOMPARE(c.width->text(), width);
    QCOMPARE(c.height->text(), height);
    QCOMPARE(c.width->isEnabled(), enabled);
    QCOMPARE(c.height->isEnabled(), enabled);
    QVERIFY(w->projectDirty());
    QCOMPARE(w->step3()->outputSettings().ResolutionIndex, position);
}

// Index 7, the user-defined position in the preset table above, enables the edits; the new project
// then clears the changed mark while keeping that resolution, so the typing below is the only
// edit.
void Step3PageTest::typedSizesKeepOnlyDigits()
{
    WindowEnvironment env;
    auto w = env.showWindow();
    Step3Controls c(w.get());
    c.resolution->setCurrentIndex(7);
    QVERIFY(c.width->isEnabled());
    w->startNewProject(); // the resolution stays, the changed flag goes
    QVERIFY(!w->projectDirty());
    QVERIFY(c.width->isEnabled());

    c.width->clear();
    // The letter is dropped and the digits kept: "12a4" becomes 124.
    QTest::keyClicks(c.width, QStringLiteral("12a4"));
    QCOMPARE(c.width->text(), QStringLiteral("124"));
    QVERIFY(w->projectDirty());
    c.height->clear();
    // The leading x is dropped, 9876 is accepted and the fifth digit is refused by the
    // four-character limit.
    QTest::keyClicks(c.height, QStringLiteral("x98765"));
    QCOMPARE(c.height->text(), QStringLiteral("9876")); // four characters at most
    // Backspace leaves 987, and the stored settings must follow the edit's text after a deletion
    // as well as after typing.
    QTest::keyClick(c.height, Qt::Key_Backspace);
    QCOMPARE(c.height->text(), QStringLiteral("987"));
    const project::OutputSettings s = w->step3()->outputSettings();
    QCOMPARE(s.ResolutionX, QStringLiteral("124"));
    QCOMPARE(s.ResolutionY, QStringLiteral("987"));
}

// The German language is set so the dialog title and filter can be compared with fixed German
// texts.
void Step3PageTest::musicListAddRemoveAndVisibility()
{
    WindowEnvironment env;
    env.settings().setText(project::settingname::Language, QStringLiteral("de"));
    auto w = env.showWindow();
    Step3Controls c(w.get());
    // The music list starts hidden while the repeat combo box is already visible on the page.
    QVERIFY(!c.musicControlsShown());
    QVERIFY(c.repeat->isVisibleTo(c.page));
    c.music->setCurrentIndex(0);
    QVERIFY(c.musicControlsShown());
    QVERIFY(w->projectDirty());

    const QString a = env.path(QStringLiteral("music/a.mp3"));
    const QString b = env.path(QStringLiteral("music/b.mp3"));
    const QString d = env.path(QStringLiteral("other/d.mp3"));
    // Three scripted dialogs: the first returns a and b, the second an empty list, which cancels,
    // and the third a again plus d from another folder.
    env.desktop->fileAnswers = {{a, b}, {}, {a, d}};
    c.musicAdd->click();
    const FileDialogRequest request = env.desktop->fileRequests.last();
    QCOMPARE(request.mode, FileDialogMode::OpenMany);
    QCOMPARE(request.title, QStringLiteral("MP3-Datei(en) hinzufügen"));
    QCOMPARE(request.filter, QStringLiteral("MP3-Dateien|*.mp3"));
    QCOMPARE(request.defaultSuffix, QStringLiteral("mp3"));
    // The first dialog opens where step 1 is, later ones where the last music came from.
    QCOMPARE(request.initialPath, w->step1()->currentFolder());
    // Guards against the comparison above passing only because both paths are empty.
    QVERIFY(!request.initialPath.isEmpty());
    QCOMPARE(itemsOf(c.musicList), (QStringList{a, b}));
    // Cancelling adds nothing; a file already listed comes again, at the end.
    c.musicAdd->click();
    QCOMPARE(itemsOf(c.musicList), (QStringList{a, b}));
    c.musicAdd->click();
    // a and b both came from the music folder and the cancelled dialog changed nothing, so the
    // third dialog starts there.
    QCOMPARE(env.desktop->fileRequests.last().initialPath, env.path(QStringLiteral("music")));
    // The second a is not filtered out: duplicates are appended like any other file.
    QCOMPARE(itemsOf(c.musicList), (QStringList{a, b, a, d}));
    QCOMPARE(w->step3()->outputSettings().MusicFiles, (QStringList{a, b, a, d}));

    w->startNewProject();
    QCOMPARE(itemsOf(c.musicList), QStringList());
    QVERIFY(!c.musicControlsShown());
    // The same four files, duplicate included, come in as project data, which leaves the changed
    // mark off.
    project::OutputSettings s = w->step3()->outputSettings();
    s.MusicIndex = 0;
    s.MusicFiles = {a, b, a, d};
    w->step3()->setOutputSettings(s);
    QVERIFY(!w->projectDirty());

    // A remove click with no selection changes nothing and must not mark the project.
    c.musicRemove->click(); // nothing selected
    QVERIFY(!w->projectDirty());
    // Rows 0, 2 and 3 hold a, a and d, so only b should remain.
    for (int row : {0, 2, 3})
        c.musicList->item(row)->setSelected(true);
    c.musicRemove->click();
    QCOMPARE(itemsOf(c.musicList), QStringList{b});
    QVERIFY(w->projectDirty());

    // Index 1 turns the music off and hides the whole group, while the list's contents stay in the
    // settings.
    c.music->setCurrentIndex(1);
    QVERIFY(!c.musicControlsShown());
    QCOMPARE(w->step3()->outputSettings().MusicIndex, 1);
    QCOMPARE(w->step3()->outputSettings().MusicFiles, QStringList{b}); // kept, unused
}

// current is the job field's text, saveName the name of the last save and output the output file;
// expected is the prefilled job path. With no usable save name the output's last extension becomes
// .vrj, or .vrj is appended when the file name has none; a point in a folder name does not count.
// A five-character save name such as a.vrj is taken, a four-character one falls back to the
// output. A five-character current text is replaced by the save name, a six-character one stays.
void Step3PageTest::jobFilePrefill_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("saveName");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("expected");
    QTest::newRow("new project") << "" << ".vrj" << "/v/Urlaub.mp4" << "/v/Urlaub.vrj";
    QTest::newRow("output without extension") << "" << "" << "/v/Urlaub" << "/v/Urlaub.vrj";
    QTest::newRow("point only in the folder") << "" << "" << "/v.1/Urlaub" << "/v.1/Urlaub.vrj";
    QTest::newRow("two extensions") << "" << "" << "/v/a.b.mp4" << "/v/a.b.vrj";
    QTest::newRow("save name of 5") << "" << "a.vrj" << "/v/Urlaub.mp4" << "a.vrj";
    QTest::newRow("save name of 4") << "" << "a.vr" << "/v/Urlaub.mp4" << "/v/Urlaub.vrj";
    QTest::newRow("5 characters are replaced") << "a.vrj" << "/p/s.vrj" << "/v/U.mp4" << "/p/s.vrj";
    QTest::newRow("6 characters stay") << "ab.vrj" << "/p/s.vrj" << "/v/U.mp4" << "ab.vrj";
}

// Calls the free function directly, without a window.
void Step3PageTest::jobFilePrefill()
{
    QFETCH(QString, current);
    QFETCH(QString, saveName);
    QFETCH(QString, output);
    QFETCH(QString, expected);
    QCOMPARE(prefilledJobFile(current, saveName, output), expected);
}

// The job field starts hidden. Typing an output path and then choosing task 0 prefills the job
// from the output name with .vrj; neither the task switch nor typing in the job field marks the
// project, and task 1 hides the field again.
void Step3PageTest::jobSwitchInANewProject()
{
    WindowEnvironment env;
    auto w = env.showWindow();
    Step3Controls c(w.get());
    QVERIFY(!c.jobShown());
    const QString output = env.path(QStringLiteral("Ferien/Urlaub.mp4"));
    c.output->setText(output);
    c.task->setCurrentIndex(0);
    QCOMPARE(c.job->text(), env.path(QStringLiteral("Ferien/Urlaub.vrj")));
    QVERIFY(c.jobShown());
    QVERIFY(w->step3()->saveJob());
    QVERIFY(!w->projectDirty()); // the job switch is not project data
    QTest::keyClicks(c.job->lineEdit(), QStringLiteral("x"));
    QVERIFY(!w->projectDirty());
    c.task->setCurrentIndex(1);
    QVERIFY(!c.jobShown());
    QVERIFY(!w->step3()->saveJob());

    // After a save the save dialog's name wins over the output name.
    const QString saved = env.path(QStringLiteral("saved.vrj"));
    env.desktop->fileAnswers = {{saved}};
    // The scripted save dialog answers with saved, which becomes the save name used by later
    // prefills.
    QVERIFY(w->saveWithDialog());
    // The field is emptied so the prefill applies; an empty current text is always replaced, as in
    // the data rows above.
    c.job->setText(QString());
    c.task->setCurrentIndex(0);
    QCOMPARE(c.job->text(), saved);
}

// German texts are set so the titles and filters can be compared with fixed strings.
void Step3PageTest::browseDialogsAppendTheirExtension()
{
    WindowEnvironment env;
    env.settings().setText(project::settingname::Language, QStringLiteral("de"));
    auto w = env.showWindow();
    Step3Controls c(w.get());
    const QString before = c.output->text();
    // The output field starts with the window's default slideshow output, which is also where its
    // dialog opens.
    QCOMPARE(before, w->slideshowOutput());
    // Three answers in order: "film" without an extension for the output dialog, then "job"
    // without one and "job.vrj" with one for two job dialogs.
    env.desktop->fileAnswers = {{env.path(QStringLiteral("film"))},
                                {env.path(QStringLiteral("job"))},
                                {env.path(QStringLiteral("job.vrj"))}};
    c.output->browseButton()->click();
    FileDialogRequest request = env.desktop->fileRequests.last();
    QCOMPARE(request.mode, FileDialogMode::Save);
    QCOMPARE(request.title, QStringLiteral("Ausgabedatei speichern"));
    QCOMPARE(request.filter, QStringLiteral("MP4-Dateien|*.mp4"));
    QCOMPARE(request.initialPath, before);
    // The missing .mp4 is appended to the chosen name.
    QCOMPARE(c.output->text(), env.path(QStringLiteral("film.mp4")));
    QVERIFY(w->projectDirty());

    w->startNewProject();
    c.task->setCurrentIndex(0);
    const QString prefilled = c.job->text();
    c.job->browseButton()->click();
    request = env.desktop->fileRequests.last();
    QCOMPARE(request.title, QStringLiteral("Auftrag speichern"));
    QCOMPARE(request.filter, QStringLiteral("Vistarel-Aufträge|*.vrj"));
    // The job dialog opens at the path the prefill just put in the field.
    QCOMPARE(request.initialPath, prefilled);
    QCOMPARE(c.job->text(), env.path(QStringLiteral("job.vrj")));
    c.job->browseButton()->click();
    // An answer that already ends in .vrj gets no second extension.
    QCOMPARE(c.job->text(), env.path(QStringLiteral("job.vrj")));
    // Choosing the job file through its dialog is not a project edit.
    QVERIFY(!w->projectDirty());

    // Typing the output name is an edit; cancelling its dialog is not.
    c.output->browseButton()->click();
    // No answers are left, so this dialog is cancelled: the text stays and nothing is marked.
    QVERIFY(!w->projectDirty());
    QTest::keyClicks(c.output->lineEdit(), QStringLiteral("x"));
    QVERIFY(w->projectDirty());

    // The point in the folder "a.b" does not count as an extension, so .mp4 is appended; the next
    // case keeps an existing .MP4 in capitals unchanged.
    QCOMPARE(withDefaultExtension(QStringLiteral("/a.b/c"), QStringLiteral(".mp4")),
             QStringLiteral("/a.b/c.mp4"));
    QCOMPARE(withDefaultExtension(QStringLiteral("/a/c.MP4"), QStringLiteral(".mp4")),
             QStringLiteral("/a/c.MP4"));
}

// Loads every step-3 field through setOutputSettings and a job file through setJobFile, then
// checks that the controls follow the data while the changed mark stays off.
void Step3PageTest::fillingFromDataIsNotAnEdit()
{
    WindowEnvironment env;
    auto w = env.showWindow();
    Step3Controls c(w.get());
    project::OutputSettings s;
    s.ResolutionIndex = 7;
    s.ResolutionX = QStringLiteral("640");
    s.ResolutionY = QStringLiteral("3600"); // as typed, however odd
    s.MusicIndex = 0;
    s.MusicRepeat = 0;
    s.MusicFiles = {QStringLiteral("/m/a.mp3")};
    s.OutputFile = QStringLiteral("/v/x.mp4");
    w->step3()->setOutputSettings(s);
    w->step3()->setJobFile(QStringLiteral("/p/job.vrj"), true);
    QVERIFY(!w->projectDirty());
    // The page hands back exactly what it was given, including the unusual height 3600.
    QCOMPARE(w->step3()->outputSettings(), s);
    QVERIFY(c.width->isEnabled());
    QVERIFY(c.musicControlsShown());
    QVERIFY(c.jobShown());
    QCOMPARE(c.repeat->currentIndex(), 0);

    // A preset position with other texts keeps them, disabled, as the file had them.
    s.ResolutionIndex = 2;
    // Music index 1 hides the music group as project data too, without marking the project.
    s.MusicIndex = 1;
    w->step3()->setOutputSettings(s);
    QCOMPARE(c.width->text(), QStringLiteral("640"));
    QVERIFY(!c.width->isEnabled());
    QVERIFY(!c.musicControlsShown());
    QVERIFY(!w->projectDirty());

    // A file read from disk fills the page the same way.
    const QString file = env.path(QStringLiteral("p.vrj"));
    // An INI-style project with CRLF line ends; the two music paths are joined by the separator
    // shown and come back as two rows of the list.
    writeFile(file, "[Settings]\r\nResolutionIndex=7\r\nResolutionX=1000\r\nResolutionY=500\r\n"
                    "MusicIndex=0\r\nMusicRepeat=0\r\nMusicFile=/m/a.mp3| |/m/b.mp3\r\n"
                    "OutputFile=/v/y.mp4\r\n");
    // A new project first, so reading the file is the only change that follows.
    w->startNewProject();
    QVERIFY(w->readProject(file));
    QVERIFY(!w->projectDirty());
    QCOMPARE(c.width->text(), QStringLiteral("1000"));
    QVERIFY(c.width->isEnabled());
    QCOMPARE(itemsOf(c.musicList), (QStringList{QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")}));
    QVERIFY(c.musicControlsShown());
    QCOMPARE(c.output->text(), QStringLiteral("/v/y.mp4"));
    // After reading, the job field holds the project file's own path and is shown.
    QCOMPARE(c.job->text(), file);
    QVERIFY(c.jobShown());
}

// Registered at static initialisation under its class name, so the test main can run it by that
// name.
static const bool registered = registerTest<Step3PageTest>("Step3PageTest");

} // namespace vistarel::app::test

#include "step3page_test.moc"
