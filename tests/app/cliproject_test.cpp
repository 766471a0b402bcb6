// A project made by "vistarel-cli new" opens in the window with the settings the command
// was given: step 2 shows each slide's choices, step 3 the project's.
#include "app/coverflowstrip.h"
#include "app/navigator.h"
#include "app/step2page.h"
#include "app/step3widgets.h"
#include "project/projectfile.h"
#include "project/settings.h"
#include "project/slidelist.h"
#include "step2support.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTest>

namespace vistarel::app::test {

namespace {

// Runs vistarel-cli beside this test with its settings and work folder in env.
int runCli(const WindowEnvironment& env, const QStringList& args, QByteArray& err)
{
    // Waits up to 60 seconds for the command-line program; a run that does not end in time gives
    // -1, which no expected exit code equals, and leaves err as it was.
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is inherited, so the XDG folders that main moved into its
    // temporary folder apply to the child as well; only the app-data and config folders are
    // pointed at this test's environment, where the window reads them later.
    environment.insert(QStringLiteral("VISTAREL_APPDATA"), env.appDataDir);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), env.path(QStringLiteral("config")));
    cli.setProcessEnvironment(environment);
    cli.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vistarel-cli")),
              args);
    // The program is looked up beside the running test executable, not on the search path.
    if (!cli.waitForFinished(60000))
        return -1;
    err = cli.readAllStandardError();
    return cli.exitCode();
}

} // namespace

class CliProjectTest : public QObject
{
    Q_OBJECT

private slots:
    void newProjectOpensWithItsSettings();
};

void CliProjectTest::newProjectOpensWithItsSettings()
{
    WindowEnvironment env;
    env.settings().setInteger(project::settingname::ShowStartPanel, 0);
    // The names are written out of order and include "b 2" and "b 10". The list compared below (a,
    // b 2, b 10) puts 2 before 10, which a character-by-character order would not.
    for (const char* name : {"b 10.png", "b 2.png", "a.png"})
        writePicture(env.path(QStringLiteral("holiday/") + QLatin1String(name)), Qt::darkCyan);
    writeFile(env.path(QStringLiteral("song.mp3")));
    const QString file = env.path(QStringLiteral("show.vrj"));
    QByteArray err;
    QCOMPARE(
        runCli(env,
               {QStringLiteral("new"), file, env.path(QStringLiteral("holiday")),
                QStringLiteral("--duration"), QStringLiteral("4"), QStringLiteral("--transition"),
                QStringLiteral("random"), QStringLiteral("--transition-time"),
                QStringLiteral("1500"), QStringLiteral("--fit"), QStringLiteral("blur"),
                QStringLiteral("--clip-sound"), QStringLiteral("both"), QStringLiteral("--music"),
                env.path(QStringLiteral("song.mp3")), QStringLiteral("--repeat"),
                QStringLiteral("yes"), QStringLiteral("--size"), QStringLiteral("1080x1920")},
               err),
        0);
    // The effects drawn, as the file has them.
    project::SlideList stored;
    // Reading the file directly, before any window exists, gives the transitions the command
    // picked, which the step-2 check below must match.
    project::OutputSettings storedOutput;
    QCOMPARE(project::readProjectFile(file, stored, storedOutput).status,
             project::LoadResult::Status::Loaded);
    QCOMPARE(stored.count(), 3);

    auto w = env.showWindow();
    // Opening a project made elsewhere must not count as a change.
    QVERIFY(w->readProject(file));
    QVERIFY(!w->projectDirty());
    QCOMPARE(w->slides().fileNames(), (QStringList{env.path(QStringLiteral("holiday/a.png")),
                                                   env.path(QStringLiteral("holiday/b 2.png")),
                                                   env.path(QStringLiteral("holiday/b 10.png"))}));

    w->navigator()->RzBmpButtonStep1NextClick();
    Step2Page* page = w->step2();
    for (int i = 0; i < 3; ++i) {
        page->strip()->setCurrentIndex(i);
        // With "--transition random" each slide has its own effect, so the expected number comes
        // from the stored record, not a constant.
        const int effect = stored.settings(i)->Transition;
        QVERIFY(effect >= 1 && effect <= 240);
        // Duration 4 s, stretch "nein", blur "ja", 1.5 s, clip and music, the effect.
        QCOMPARE(positionsOf(page), QStringLiteral("3 1 0 4 2 %1").arg(effect));
    }
    // Selecting slides in the strip only shows their settings and must not mark the project
    // changed.
    QVERIFY(!w->projectDirty());

    w->navigator()->RzBmpButtonStep2NextClick();
    QCOMPARE(control<QComboBox>(w.get(), "ElComboBoxStep3Resolution")->currentIndex(), 7);
    QCOMPARE(control<QLineEdit>(w.get(), "ElEditStep3ResolutionX")->text(), QStringLiteral("1080"));
    QCOMPARE(control<QLineEdit>(w.get(), "ElEditStep3ResolutionY")->text(), QStringLiteral("1920"));
    QCOMPARE(control<QComboBox>(w.get(), "ElComboBoxStep3Music")->currentIndex(), 0);
    QCOMPARE(control<QComboBox>(w.get(), "ElComboBoxStep3MusicRepeat")->currentIndex(), 0);
    const QListWidget* music = control<QListWidget>(w.get(), "RzListBoxStep3Music");
    QCOMPARE(music->count(), 1);
    QCOMPARE(music->item(0)->text(), env.path(QStringLiteral("song.mp3")));
    // With no output named, the video takes the project's path with a new suffix: show.vrj gives
    // show.mp4 in the same folder.
    QCOMPARE(control<FileNameEdit>(w.get(), "ElFileNameEditStep3Output")->text(),
             env.path(QStringLiteral("show.mp4")));
    QVERIFY(!w->projectDirty());
}

// Registered at static initialisation under the name that main compares its first argument with.
static const bool registered = registerTest<CliProjectTest>("CliProjectTest");

} // namespace vistarel::app::test

#include "cliproject_test.moc"
