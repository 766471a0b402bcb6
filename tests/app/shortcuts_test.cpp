// The window's keyboard shortcuts, the keys in the buttons' tool tips and the about
// panel that lists them.
#include "app/aboutpanel.h"
#include "app/confirmpanel.h"
#include "app/formmain.h"
#include "app/navigator.h"
#include "app/shortcuts.h"
#include "app/startpanel.h"
#include "project/version.h"
#include "testsupport.h"

#include <QFile>
#include <QLabel>
#include <QTest>

namespace vistarel::app::test {

namespace {

// A shown, active window (shortcuts only reach the active window).
std::unique_ptr<TFormMain> activeWindow(WindowEnvironment& env)
{
    // Failing to activate only produces a warning. The key presses that follow are what then fail.
    auto w = env.showWindow();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("window not active");
    return w;
}

// The start panel gone and one picture in the strip: a changed project.
QString startWithOnePicture(WindowEnvironment& env, TFormMain& w)
{
    w.startPanel()->hide();
    const QString picture = env.path(QStringLiteral("a.jpg"));
    writeFile(picture);
    w.slides().appendFile(picture);
    // appendFile alone leaves the project unchanged, which newAndOpenGoBackToStep1 relies on. The
    // explicit mark makes it dirty.
    w.markProjectChanged();
    return picture;
}

void press(TFormMain& w, QKeyCombination keys)
{
    // QTest::keyClick takes the key and its modifiers separately, so the combination is split
    // here.
    QTest::keyClick(&w, keys.key(), keys.keyboardModifiers());
}

QString toolTipOf(TFormMain& w, const char* name)
{
    // Looks the widget up by its object name.
    return w.findChild<QWidget*>(QString::fromLatin1(name))->toolTip();
}

} // namespace

class ShortcutsTest : public QObject
{
    Q_OBJECT

private slots:
    void saveAsksOnlyUntilTheProjectHasAFile();
    void newAndOpenGoBackToStep1();
    void quitAsksAboutChanges();
    void toolTipsShowTheKeysInTheLanguage();
    void aboutPanelListsVersionLicenceAndKeys();
};

void ShortcutsTest::saveAsksOnlyUntilTheProjectHasAFile()
{
    WindowEnvironment env;
    auto w = activeWindow(env);
    const QString picture = startWithOnePicture(env, *w);
    const QString file = env.path(QStringLiteral("p.vrj"));

    // No file yet: Ctrl+S asks; a cancelled dialog writes nothing.
    env.desktop->fileAnswers = {{}, {file}};
    // The first queued answer is empty, standing for a cancelled dialog; the second names the
    // project file.
    press(*w, Qt::CTRL | Qt::Key_S);
    QCOMPARE(env.desktop->fileRequests.size(), 1);
    QVERIFY(w->projectDirty());
    press(*w, Qt::CTRL | Qt::Key_S);
    QCOMPARE(env.desktop->fileRequests.size(), 2);
    QCOMPARE(env.desktop->fileRequests.last().mode, FileDialogMode::Save);
    QCOMPARE(w->projectFile(), file);
    QVERIFY(!w->projectDirty());

    // From now on Ctrl+S writes to that file at once.
    w->slides().appendFile(picture);
    w->markProjectChanged();
    press(*w, Qt::CTRL | Qt::Key_S);
    // The request count stays at 2: once a file is set, Ctrl+S writes without asking.
    QCOMPARE(env.desktop->fileRequests.size(), 2);
    QVERIFY(!w->projectDirty());
    // The saved project holds an [Image1] section for the picture in the strip.
    QVERIFY(readAll(file).contains("[Image1]"));

    // Ctrl+Shift+S always asks, and the chosen file becomes the project's.
    const QString copy = env.path(QStringLiteral("copy.vrj"));
    env.desktop->fileAnswers = {{copy}};
    press(*w, Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    QCOMPARE(env.desktop->fileRequests.size(), 3);
    QCOMPARE(w->projectFile(), copy);
    QCOMPARE(readAll(copy), readAll(file));

    // A new project has no file again.
    w->startNewProject();
    press(*w, Qt::CTRL | Qt::Key_S);
    // After a new project the fourth Ctrl+S asks for a file again.
    QCOMPARE(env.desktop->fileRequests.size(), 4);
}

void ShortcutsTest::newAndOpenGoBackToStep1()
{
    WindowEnvironment env;
    auto w = activeWindow(env);
    const QString picture = startWithOnePicture(env, *w);
    // Two Next clicks reach step 3, so the shortcut's return to step 1 can be seen.
    w->navigator()->RzBmpButtonStep1NextClick();
    w->navigator()->RzBmpButtonStep2NextClick();
    QCOMPARE(w->navigator()->currentPage(), WizardPage::Step3);

    press(*w, Qt::CTRL | Qt::Key_N);
    QCOMPARE(w->navigator()->currentPage(), WizardPage::Step1);
    QVERIFY(w->confirmPanel()->isVisible());
    QCOMPARE(w->confirmPanel()->title(), w->str(71));
    // Answering No discards the changes and starts the new project, which empties the strip.
    clickButton(w.get(), "RzBmpButtonProjectNewNo");
    QCOMPARE(w->slides().count(), 0);

    // appendFile without a mark leaves the project unchanged, so Ctrl+O skips the confirm panel.
    w->slides().appendFile(picture);
    w->navigator()->RzBmpButtonStep1NextClick();
    QCOMPARE(w->navigator()->currentPage(), WizardPage::Step2);
    // A single empty answer cancels the open dialog.
    env.desktop->fileAnswers = {{}};
    press(*w, Qt::CTRL | Qt::Key_O); // unchanged: the open dialog at once
    QCOMPARE(w->navigator()->currentPage(), WizardPage::Step1);
    QCOMPARE(env.desktop->fileRequests.size(), 1);
    QCOMPARE(env.desktop->fileRequests.last().mode, FileDialogMode::Open);
    QVERIFY(!w->confirmPanel()->isVisible());
}

void ShortcutsTest::quitAsksAboutChanges()
{
    WindowEnvironment env;
    auto w = activeWindow(env);
    w->markProjectChanged();
    press(*w, Qt::CTRL | Qt::Key_Q);
    QVERIFY(w->confirmPanel()->isVisible());
    // Ctrl+Q on a changed project does not end the program; it records a pending quit and shows
    // the confirm panel.
    QCOMPARE(w->pendingAction(), TProjectAction::paQuit);
    QCOMPARE(env.endRequests, 0);
    clickButton(w.get(), "RzBmpButtonProjectNewNo");
    // No ends the program once, without saving.
    QCOMPARE(env.endRequests, 1);
}

void ShortcutsTest::toolTipsShowTheKeysInTheLanguage()
{
    WindowEnvironment env;
    auto w = env.showWindow();
    QCOMPARE(w->currentLanguage(), QStringLiteral("en"));
    // In English, the toolbar buttons carry the key in parentheses after their text, while the
    // start panel's buttons carry the key alone.
    QCOMPARE(toolTipOf(*w, "RzBmpButtonSave"), QStringLiteral("Save project (Ctrl+Shift+S)"));
    QCOMPARE(toolTipOf(*w, "ImageStep1New"), QStringLiteral("New project (Ctrl+N)"));
    QCOMPARE(toolTipOf(*w, "ImageStep1Load"), QStringLiteral("Open project (Ctrl+O)"));
    QCOMPARE(toolTipOf(*w, "RzBmpButtonClose"), QStringLiteral("Close (Ctrl+Q)"));
    QCOMPARE(toolTipOf(*w, "MyImgButtonStartNew"), QStringLiteral("Ctrl+N"));

    // German: the language file's text and Qt's names of the keys.
    w->applyLanguage(QStringLiteral("de"));
    // keysText gives the key names Qt uses, so the German expectation is built with it rather than
    // written out.
    const QString keys = WindowShortcuts::keysText(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QCOMPARE(toolTipOf(*w, "RzBmpButtonSave"), QStringLiteral("Projekt speichern (") + keys + u')');
    QCOMPARE(toolTipOf(*w, "MyImgButtonStartOpen"),
             WindowShortcuts::keysText(QKeySequence(Qt::CTRL | Qt::Key_O)));
    // Switching back takes the keys off before the texts change: nothing doubles up.
    w->applyLanguage(QStringLiteral("en"));
    QCOMPARE(toolTipOf(*w, "RzBmpButtonSave"), QStringLiteral("Save project (Ctrl+Shift+S)"));
    QCOMPARE(toolTipOf(*w, "MyImgButtonStartNew"), QStringLiteral("Ctrl+N"));
}

void ShortcutsTest::aboutPanelListsVersionLicenceAndKeys()
{
    WindowEnvironment env;
    auto w = activeWindow(env);
    AboutPanel* about = w->aboutPanel();
    QVERIFY(!about->isVisible());
    press(*w, Qt::Key_F1);
    QVERIFY(about->isVisible());
    QStringList texts;
    for (const QLabel* label : about->findChildren<QLabel*>())
        texts << label->text();
    const QString all = texts.join(u'\n');
    const project::VersionNumbers v = project::programVersion();
    QVERIFY2(all.contains(QStringLiteral("Version ") + project::versionText(v)), qPrintable(all));
    QVERIFY(all.contains(QStringLiteral("%1.%2.%3.%4").arg(v.major).arg(v.minor).arg(v.release).arg(v.build)));
    // Ids 150, 151 and 159 are texts the panel shows besides each shortcut's own message. Each
    // must be non-empty and match a label's text exactly.
    QList<int> ids{150, 151, 159};
    for (const WindowShortcut& shortcut : WindowShortcuts::table()) {
        QVERIFY(texts.contains(WindowShortcuts::keysText(shortcut.keys)));
        ids << shortcut.messageId;
    }
    for (int id : ids) {
        const QString text = w->messages().message(id);
        QVERIFY2(!text.isEmpty() && texts.contains(text), qPrintable(QString::number(id)));
    }
    // Escape goes to the focused widget and closes the panel; F1 then opens it again and a second
    // F1 closes it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!about->isVisible());
    press(*w, Qt::Key_F1);
    QVERIFY(about->isVisible());
    press(*w, Qt::Key_F1);
    QVERIFY(!about->isVisible());
}

static const bool registered = registerTest<ShortcutsTest>("ShortcutsTest");

} // namespace vistarel::app::test

#include "shortcuts_test.moc"
