// Opening projects without the dialog: the command line (parsed, and opened at start
// instead of the start panel) and project files dropped onto the window.
#include "app/commandline.h"
#include "app/confirmpanel.h"
#include "app/formmain.h"
#include "app/startpanel.h"
#include "project/version.h"
#include "testsupport.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTest>

namespace vistarel::app::test {

namespace {

// A project of two pictures (and, when given, a third that is gone).
QString writeProject(WindowEnvironment& env, const QString& name, const QString& missing = {})
{
    // The settings section comes first, with CRLF line endings. Each picture gets its own [ImageN]
    // section numbered from 0, so the two real pictures are Image0 and Image1. The optional
    // missing one takes Image2 and is never written to disk.
    QByteArray text = "[Settings]\r\nResolutionIndex=3\r\n";
    int index = 0;
    for (const char* media : {"media/a.jpg", "media/b.jpg"}) {
        const QString path = env.path(QString::fromLatin1(media));
        // Each listed picture is created on disk, so only the optional third entry is absent when
        // the project loads.
        writeFile(path);
        text += "[Image" + QByteArray::number(index++) + "]\r\nFilename=" + path.toUtf8() + "\r\n";
    }
    if (!missing.isEmpty())
        text += "[Image2]\r\nFilename=" + missing.toUtf8() + "\r\n";
    const QString file = env.path(name);
    writeFile(file, text);
    return file;
}

// Drags the files from outside the window and drops them onto it; true when the window
// accepted the drag.
bool dropOnto(TFormMain& window, const QStringList& files)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    mime.setUrls(urls);
    // The middle of the window is used as the drag and drop position.
    const QPoint at(window.width() / 2, window.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    // A drop is only sent after the enter event was accepted, as in a real drag. A window that
    // refuses at enter therefore yields false without ever seeing a drop event.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
}

} // namespace

class ProjectOpeningTest : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void projectOnTheCommandLineOpensAtStart();
    void unreadableStartProjectFallsBackToTheStartPanel();
    void droppedProject_data();
    void droppedProject();
    void otherDropsAreRefused();
};

void ProjectOpeningTest::commandLine_data()
{
    using Kind = CommandLine::Kind;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("projectFile");
    QTest::addColumn<QString>("text"); // the start of the printed text

    // The expected start of the version output is the program name, the version text and a
    // newline, checked as a prefix in commandLine.
    const QString version = QStringLiteral("vistarel ") +
                            project::versionText(project::programVersion()) + u'\n';
    QTest::newRow("nothing") << QStringList{} << Kind::Run << "" << "";
    // Relative paths resolve against the folder given to parseCommandLine, so "shows/a.vrj"
    // becomes "/home/u/shows/a.vrj". The next row shows ".." being folded, so "/data/../b.vrj"
    // gives "/b.vrj".
    QTest::newRow("relative") << QStringList{"shows/a.vrj"} << Kind::Run << "/home/u/shows/a.vrj" << "";
    QTest::newRow("absolute") << QStringList{"/data/../b.vrj"} << Kind::Run << "/b.vrj" << "";
    // After "--", an argument that begins with a dash is taken as a project file, not an option.
    QTest::newRow("after --") << QStringList{"--", "-odd.vrj"} << Kind::Run << "/home/u/-odd.vrj" << "";
    QTest::newRow("--help") << QStringList{"--help"} << Kind::Help << "" << "Usage: vistarel [PROJECT.vrj]\n";
    // Help wins even when a project file is also given, and the projectFile result then stays
    // empty.
    QTest::newRow("-h with a file") << QStringList{"a.vrj", "-h"} << Kind::Help << "" << "Usage: vistarel";
    // Before the toolkit starts, its own options are still on the line.
    QTest::newRow("-platform, --help") << QStringList{"-platform", "xcb", "--help"} << Kind::Help << "" << "Usage";
    QTest::newRow("--version") << QStringList{"--version"} << Kind::Version << "" << version;
    QTest::newRow("-v") << QStringList{"-v"} << Kind::Version << "" << version;
    QTest::newRow("unknown option") << QStringList{"--open", "a.vrj"} << Kind::Error << ""
                                    << "vistarel: Unknown option 'open'.\n\nUsage";
    QTest::newRow("two projects") << QStringList{"a.vrj", "b.vrj"} << Kind::Error << ""
                                  << "vistarel: only one project";
    QTest::newRow("bad delay") << QStringList{"--screenshot-delay", "soon"} << Kind::Error << ""
                               << "vistarel: --screenshot-delay";
}

void ProjectOpeningTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Kind, kind);
    QFETCH(QString, projectFile);
    QFETCH(QString, text);
    const CommandLine line = parseCommandLine(arguments, QStringLiteral("/home/u"));
    QCOMPARE(line.kind, kind);
    QCOMPARE(line.projectFile, projectFile);
    // Rows with an empty expected text skip only the prefix check.
    if (!text.isEmpty())
        QVERIFY2(line.text.startsWith(text), qPrintable(line.text));
    // Printed text must be present exactly when the kind is not Run, so Help, Version and Error
    // rows always print something.
    QCOMPARE(line.text.isEmpty(), kind == CommandLine::Kind::Run);
}

void ProjectOpeningTest::projectOnTheCommandLineOpensAtStart()
{
    WindowEnvironment env;
    const QString gone = env.path(QStringLiteral("media/gone.jpg"));
    const QString file = writeProject(env, QStringLiteral("shows/holiday.vrj"), gone);
    auto w = env.makeWindow();
    // The start project is set before show(), so the window opens it at start instead of showing
    // the start panel.
    w->setStartProject(file);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The test waits because opening happens after the window appears. The count is 2 because the
    // gone third picture adds no slide.
    QTRY_COMPARE(w->slides().count(), 2);
    // As "open project": the missing picture is asked about, the project is listed first.
    QCOMPARE(env.desktop->taskDialogs.size(), 1);
    QVERIFY(env.desktop->taskDialogs.first().text.content.contains(gone));
    // recent(1) is the first place in the recent-projects list, where an opened project is
    // expected.
    QCOMPARE(env.settings().text(project::settingname::recent(1)).value_or(QString()), file);
    QCOMPARE(w->projectFile(), file);
    QVERIFY(!w->projectDirty());
    QVERIFY(!w->startPanel()->isVisible());
    // An empty fileRequests list shows that no file dialog was requested along the way.
    QVERIFY(env.desktop->fileRequests.isEmpty());
}

void ProjectOpeningTest::unreadableStartProjectFallsBackToTheStartPanel()
{
    WindowEnvironment env;
    const QString file = env.path(QStringLiteral("nowhere.vrj"));
    auto w = env.makeWindow();
    w->setStartProject(file);
    w->show();
    // The test waits for the error message, which is string 22 followed by the path, since loading
    // runs after the window is shown.
    QTRY_COMPARE(env.desktop->messageBoxes, QStringList{w->str(22) + file});
    QTRY_VERIFY(w->startPanel()->isVisible());
    QCOMPARE(w->slides().count(), 0);
    QCOMPARE(w->projectFile(), QString());
}

void ProjectOpeningTest::droppedProject_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("answer"); // the confirmation panel's button, if it asks
    QTest::addColumn<bool>("opened");
    // Unchanged work is replaced at once. With changes, the confirmation panel asks: "No" discards
    // them and opens, while "Cancel" keeps the current slides.
    QTest::newRow("unchanged project") << false << "" << true;
    QTest::newRow("changes, don't save") << true << "RzBmpButtonProjectNewNo" << true;
    QTest::newRow("changes, cancel") << true << "RzBmpButtonProjectNewCancel" << false;
}

void ProjectOpeningTest::droppedProject()
{
    QFETCH(bool, changed);
    QFETCH(QString, answer);
    QFETCH(bool, opened);
    WindowEnvironment env;
    auto w = env.showWindow();
    const QString file = writeProject(env, QStringLiteral("dropped.vrj"));
    const QString other = env.path(QStringLiteral("other.jpg"));
    writeFile(other);
    if (changed) {
        // Changes are made after the start panel has gone.
        w->startPanel()->hide();
        w->slides().appendFile(other);
        w->markProjectChanged();
    }
    // The drop carries a picture beside the project file, and the window still accepts it.
    QVERIFY(dropOnto(*w, {env.path(QStringLiteral("media/a.jpg")), file}));
    if (changed) {
        QTRY_VERIFY(w->confirmPanel()->isVisible());
        QCOMPARE(w->confirmPanel()->title(), w->str(72));
        // While the panel asks, nothing has been loaded yet: the slides are still the single added
        // picture.
        QCOMPARE(w->slides().fileNames(), QStringList{other});
        clickButton(w.get(), answer.toLatin1().constData());
    }
    QTRY_COMPARE(w->projectFile(), opened ? file : QString());
    // After opening there are the project's two slides. After cancelling, the one added picture
    // remains.
    QCOMPARE(w->slides().count(), opened ? 2 : 1);
    QVERIFY(!w->startPanel()->isVisible());
    QVERIFY(env.desktop->fileRequests.isEmpty());
    if (!opened) {
        // The dropped file was forgotten with the answer: "open project" asks as usual.
        w->requestAction(TProjectAction::paLoad);
        clickButton(w.get(), "RzBmpButtonProjectNewNo");
        QCOMPARE(env.desktop->fileRequests.size(), 1);
        QCOMPARE(w->slides().fileNames(), QStringList{other});
    }
}

void ProjectOpeningTest::otherDropsAreRefused()
{
    WindowEnvironment env;
    auto w = env.showWindow();
    const QString picture = env.path(QStringLiteral("a.jpg"));
    writeFile(picture);
    // Both a lone picture and a project file that does not exist are refused.
    QVERIFY(!dropOnto(*w, {picture}));
    QVERIFY(!dropOnto(*w, {env.path(QStringLiteral("gone.vrj"))}));
    // Queued events run here, so a late message box or panel change would show before the checks.
    QCoreApplication::processEvents();
    QVERIFY(w->startPanel()->isVisible());
    QVERIFY(env.desktop->messageBoxes.isEmpty());
}

// The test class is registered under its name when this static is initialised.
static const bool registered = registerTest<ProjectOpeningTest>("ProjectOpeningTest");

} // namespace vistarel::app::test

#include "projectopening_test.moc"
