// Autosave and recovery: what is written where and when, which files are offered at
// start, and the edits of a window killed mid-work coming back in the next one.
#include "app/autosave.h"
#include "app/coverflowstrip.h"
#include "app/navigator.h"
#include "app/slidestrip.h"
#include "app/startpanel.h"
#include "app/step1page.h"
#include "app/step3page.h"
#include "project/appdata.h"
#include "project/projectfile.h"
#include "project/recoveryfile.h"
#include "project/settings.h"
#include "step2support.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace vistarel::app::test {

namespace {

void setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(time, QFileDevice::FileModificationTime))
        qFatal("cannot date %s", qPrintable(path));
}

// A project file of the given pictures, saved an hour ago.
QString writeProject(const QString& path, const QStringList& pictures)
{
    project::SlideList slides;
    for (const QString& picture : pictures)
        slides.appendFile(picture);
    if (!project::saveProjectFile(path, project::buildProjectFile(slides, {})).ok)
        qFatal("cannot write %s", qPrintable(path));
    setModified(path, QDateTime::currentDateTime().addSecs(-3600));
    return path;
}

// The state of a project as a file holds it, read the way a project is read.
QByteArray asRead(const QString& path)
{
    project::SlideList slides;
    project::OutputSettings output;
    project::readProjectFile(path, slides, output);
    return project::buildProjectFile(slides, output);
}

// A window on fixed folders that a child process can share: <dir>/settings.ini and
// <dir>/appdata/.
FormMainServices servicesIn(const QString& dir, std::shared_ptr<ScriptedDesktop> desktop)
{
    FormMainServices s;
    s.settings = project::Settings(dir + u"/settings.ini"_qs);
    s.settings.setText(project::settingname::Language, u"de"_qs);
    s.programDir = project::executableDir();
    s.appDataDir = dir + u"/appdata/"_qs;
    s.desktop = std::move(desktop);
    s.endApplication = [] {};
    return s;
}

// The child: opens the project and edits it in every step as the user does (leaving a
// step autosaves), writes what the parent should get back to <dir>/expected.vrj, says
// "ready" and waits to be killed.
int editAndWait(const QStringList& args)
{
    const QString dir = args.value(0);
    TFormMain w(servicesIn(dir, std::make_shared<ScriptedDesktop>()));
    w.show();
    w.openRecentProject(dir + u"/Urlaub.vrj"_qs);
    emit w.step1()->slideStrip()->filesDropped({dir + u"/media/c.png"_qs}, 2);
    w.navigator()->RzBmpButtonStep1NextClick();
    Step2Page* page = w.step2();
    page->strip()->setCurrentIndex(1);
    choose(page->durationList(), 12);
    choose(page->blurList(), 0);
    page->transitionList()->setCurrentRow(17);
    w.navigator()->RzBmpButtonStep2NextClick();
    w.findChild<QComboBox*>(u"ElComboBoxStep3Resolution"_qs)->setCurrentIndex(2);
    w.navigator()->RzBmpButtonStep3BackClick();
    project::saveProjectFile(dir + u"/expected.vrj"_qs,
                             project::buildProjectFile(w.slides(), w.step3()->outputSettings()));
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

const bool childRegistered = registerChild("EditAndWait", editAndWait);

} // namespace

class RecoveryTest : public QObject
{
    Q_OBJECT

private slots:
    void autosaveWritesOnlyTheRecoveryFile();
    void onlyFilesLeftBehindAreOffered();
    void editsComeBackAfterTheWindowWasKilled();
};

void RecoveryTest::autosaveWritesOnlyTheRecoveryFile()
{
    WindowEnvironment env;
    const QString a = env.path(u"show/a.png"_qs);
    writePicture(a, Qt::red);
    const QString projectFile = writeProject(env.path(u"show/Urlaub.vrj"_qs), {a});
    const QByteArray saved = readAll(projectFile);
    auto w = env.showWindow();
    w->openRecentProject(projectFile);
    AutoSave& autosave = w->autoSave();
    QVERIFY(!autosave.isRunning());
    QVERIFY(!autosave.saveNow()); // nothing unsaved, nothing written
    QVERIFY(!QFile::exists(autosave.file()));
    QVERIFY(autosave.file().startsWith(env.appDataDir));

    emit w->step1()->slideStrip()->filesDropped({a}, 1);
    QVERIFY(autosave.isRunning()); // every minute from now on
    QVERIFY(autosave.saveNow());
    QCOMPARE(project::recoveredProjectFile(QString::fromUtf8(readAll(autosave.file()))),
             QFileInfo(projectFile).absoluteFilePath());
    project::SlideList recovered;
    project::OutputSettings output;
    project::readProjectFile(autosave.file(), recovered, output);
    QCOMPARE(recovered.count(), 2);
    // Never the user's file, and nothing else beside it.
    QCOMPARE(readAll(projectFile), saved);
    QCOMPARE(QDir(env.path(u"show"_qs)).entryList(QDir::Files),
             (QStringList{u"a.png"_qs, u"Urlaub.vrj"_qs}));

    // Leaving a step writes what changed since.
    w->navigator()->RzBmpButtonStep1NextClick();
    choose(w->step2()->durationList(), 12);
    w->navigator()->RzBmpButtonStep2BackClick();
    project::SlideList later;
    project::readProjectFile(autosave.file(), later, output);
    QCOMPARE(later.settings(0)->Duration, 12);

    // Back at the saved state nothing is left to recover.
    w->undoEdit();
    w->undoEdit();
    QVERIFY(!w->projectDirty());
    QVERIFY(!QFile::exists(autosave.file()));
    QVERIFY(!autosave.isRunning());

    // A clean exit takes the file along.
    emit w->step1()->slideStrip()->filesDropped({a}, 0);
    QVERIFY(autosave.saveNow());
    const QString file = autosave.file();
    w->performAction(TProjectAction::paQuit);
    w.reset();
    QVERIFY(!QFile::exists(file));
}

void RecoveryTest::onlyFilesLeftBehindAreOffered()
{
    WindowEnvironment env;
    env.settings().setInteger(project::settingname::ShowStartPanel, 0);
    const QString picture = env.path(u"x.png"_qs);
    writePicture(picture, Qt::green);
    project::SlideList slides;
    slides.appendFile(picture);
    const QString newer = env.path(u"Newer.vrj"_qs);
    const QString stale = env.appDataDir + u"recovery-3.vrj"_qs;
    const QString unsaved = env.appDataDir + u"recovery-5.vrj"_qs;
    writeFile(stale, project::buildRecoveryFile(slides, {}, newer));
    writeFile(unsaved, project::buildRecoveryFile(slides, {}, {}));
    setModified(stale, QDateTime::currentDateTime().addSecs(-60));
    writeFile(newer); // saved after the recovery file was written

    // Offered although the start panel is switched off; the stale one is gone.
    auto w = env.showWindow();
    QVERIFY(w->startPanel()->isVisible());
    QVERIFY(w->startPanel()->offersRecovery());
    QVERIFY(!QFile::exists(stale));
    const QString details = w->findChild<QLabel*>(u"LabelStartRecoveryInfo"_qs)->text();
    QVERIFY2(details.contains(w->messages().message(133)), qPrintable(details));

    // A window still running keeps its file to itself.
    emit w->step1()->slideStrip()->filesDropped({picture}, 0);
    QVERIFY(w->autoSave().saveNow());
    auto second = env.showWindow();
    QVERIFY(second->startPanel()->offersRecovery()); // recovery-5 only
    clickButton(second.get(), "RzBmpButtonStartDiscard");
    QVERIFY(!second->startPanel()->offersRecovery());
    QVERIFY(!QFile::exists(unsaved));
    QVERIFY(QFile::exists(w->autoSave().file()));
    auto third = env.showWindow();
    QVERIFY(!third->startPanel()->isVisible());
}

void RecoveryTest::editsComeBackAfterTheWindowWasKilled()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    for (const char* name : {"a", "b", "c"})
        writePicture(root + QStringLiteral("/media/%1.png").arg(QLatin1String(name)), Qt::blue);
    const QString projectFile = writeProject(
        root + u"/Urlaub.vrj"_qs, {root + u"/media/a.png"_qs, root + u"/media/b.png"_qs});
    const QByteArray saved = readAll(projectFile);
    QDir().mkpath(root + u"/tmp"_qs);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TMPDIR"_qs, root + u"/tmp"_qs); // its own temporary folders die here
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {u"--child"_qs, u"EditAndWait"_qs, root});
    QByteArray said;
    while (!said.contains("ready") && child.waitForReadyRead(60000))
        said += child.readAllStandardOutput();
    QVERIFY2(said.contains("ready"), child.readAllStandardError().constData());
    // kill -9: no clean exit, nothing tidied up.
    child.kill();
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QStringList left = QDir(root + u"/appdata"_qs).entryList({u"recovery-*.vrj"_qs});
    QCOMPARE(left.size(), 1);

    auto desktop = std::make_shared<ScriptedDesktop>();
    TFormMain w(servicesIn(root, desktop));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.startPanel()->isVisible() && w.startPanel()->offersRecovery());
    QVERIFY(w.findChild<QLabel*>(u"LabelStartRecoveryInfo"_qs)->text().contains(u"Urlaub.vrj"_qs));
    clickButton(&w, "RzBmpButtonStartRestore");
    QVERIFY(!w.startPanel()->isVisible());

    // Every slide and setting of the killed window, changed, not yet in the project file.
    QCOMPARE(project::buildProjectFile(w.slides(), w.step3()->outputSettings()),
             asRead(root + u"/expected.vrj"_qs));
    QCOMPARE(w.slides().count(), 3);
    QCOMPARE(w.slides().settings(1)->Duration, 12);
    QVERIFY(w.projectDirty());
    QCOMPARE(readAll(projectFile), saved);
    // The next save proposes the project's own file.
    QVERIFY(!w.saveWithDialog());
    QCOMPARE(desktop->fileRequests.last().initialPath, QFileInfo(projectFile).absoluteFilePath());
    // The file left behind has gone; this window keeps the edits in its own.
    QVERIFY(!QFile::exists(root + u"/appdata/"_qs + left.first()));
    QVERIFY(QFile::exists(w.autoSave().file()));
}

static const bool registered = registerTest<RecoveryTest>("RecoveryTest");

} // namespace vistarel::app::test

#include "recovery_test.moc"
