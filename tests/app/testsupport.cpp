/*
 * Test helpers shared by the app tests: name-keyed registries of test classes and child programs,
 * a desktop that records every request and answers from lists filled beforehand, and a per-test
 * environment that builds main windows over a temporary folder. Tests fill the answer lists before
 * the action and read the recorded lists afterwards. services() hands each window the same shared
 * desktop, the environment's settings and folders, and a callback that only counts requests to end
 * the application.
 */
#include "testsupport.h"

#include "project/appdata.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace vistarel::app::test {

std::map<std::string, TestFactory>& testRegistry()
{
    // A function-local static, created on first use, so registrations made from other files'
    // static initialisers find it ready.
    static std::map<std::string, TestFactory> registry;
    return registry;
}

std::map<std::string, ChildMain>& childRegistry()
{
    static std::map<std::string, ChildMain> registry;
    return registry;
}

QStringList ScriptedDesktop::chooseFiles(QWidget*, const FileDialogRequest& request)
{
    fileRequests << request;
    // Answers are consumed in order; with none left the dialog counts as cancelled.
    return fileAnswers.isEmpty() ? QStringList() : fileAnswers.takeFirst();
}

render::DialogResult ScriptedDesktop::taskDialog(QWidget*, const lang::TaskDialogText& text,
                                                 TaskDialogKind kind, const QStringList& buttons)
{
    taskDialogs << TaskDialogCall{text, kind, buttons};
    return taskAnswers.isEmpty() ? render::DialogResult::Ok : taskAnswers.takeFirst();
}

void ScriptedDesktop::messageBox(QWidget*, const QString& text, MessageKind)
{
    messageBoxes << text;
    if (onMessageBox)
        onMessageBox(text);
}

void ScriptedDesktop::crashNotice(QWidget*, const CrashNotice& notice)
{
    crashNotices << notice;
}

bool ScriptedDesktop::openUrl(const QUrl& url)
{
    openedUrls << url;
    return openUrlWorks;
}

WindowEnvironment::WindowEnvironment()
    : programDir(project::executableDir())
    , appDataDir(m_dir.filePath(QStringLiteral("appdata/")))
{
    QDir().mkpath(appDataDir);
}

FormMainServices WindowEnvironment::services()
{
    FormMainServices s;
    s.settings = settings();
    s.programDir = programDir;
    s.appDataDir = appDataDir;
    s.desktop = desktop;
    s.updateUrl = updateUrl;
    // The callback keeps a pointer to this environment, so every window made here must be
    // destroyed first, which tests get by declaring the environment before the window.
    s.endApplication = [this] { ++endRequests; };
    return s;
}

std::unique_ptr<TFormMain> WindowEnvironment::makeWindow()
{
    return std::make_unique<TFormMain>(services());
}

std::unique_ptr<TFormMain> WindowEnvironment::showWindow()
{
    auto window = makeWindow();
    window->show();
    // A window that is never exposed only gives a warning; the test goes on.
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    return window;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure and aborts the run.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // An unreadable file and an empty one both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void clickButton(QWidget* window, const char* objectName)
{
    auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(objectName));
    if (!button)
        qFatal("no button %s", objectName);
    button->click();
}

} // namespace vistarel::app::test
