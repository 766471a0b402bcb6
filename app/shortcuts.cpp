/*
 * Gives the main window one action per entry of table() and routes each to run(), which hands the
 * command to the window, its navigator and its panels. The tool tips of the matching buttons get
 * the keys appended, and the appended text is stored on each button so it can be taken off again.
 * That happens around a language change: the keys come off before the language file writes the new
 * tool tips and go back on after it.
 */
#include "app/shortcuts.h"

#include "app/aboutpanel.h"
#include "app/formmain.h"
#include "app/formtranslator.h"
#include "app/navigator.h"
#include "app/rendercontrol.h"
#include "app/startpanel.h"

#include <QAction>

namespace vistarel::app {

namespace {

// The dynamic property holding the text a tool tip got appended.
constexpr const char* kKeysSuffix = "shortcutSuffix";

} // namespace

// The actions are made in table() order, and action() relies on m_actions matching that order
// index for index.
WindowShortcuts::WindowShortcuts(TFormMain& window)
    : QObject(&window)
    , m_window(window)
{
    for (const WindowShortcut& shortcut : table()) {
        auto* action = new QAction(&window);
        action->setShortcut(shortcut.keys);
        // The keys work whenever this window is active, whichever child widget has focus.
        action->setShortcutContext(Qt::WindowShortcut);
        // Copied out, so each lambda holds its own command by value rather than a reference into
        // the table.
        const WindowCommand command = shortcut.command;
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
        window.addAction(action);
        m_actions << action;
    }
    // The language file sets the tool tips; the keys go on after it, in its language.
    connect(&window, &TFormMain::languageAboutToChange, this,
            &WindowShortcuts::removeKeysFromToolTips);
    // The tool tips get their keys only when languageChanged arrives; the constructor itself adds
    // none.
    connect(&window, &TFormMain::languageChanged, this, &WindowShortcuts::addKeysToToolTips);
}

const QList<WindowShortcut>& WindowShortcuts::table()
{
    using C = WindowCommand;
    // Built once on first use and shared by every instance. An empty button list (save, about)
    // means no tool tip shows those keys.
    static const QList<WindowShortcut> shortcuts{
        {C::NewProject, QKeySequence(Qt::CTRL | Qt::Key_N), 153,
         {QStringLiteral("ImageStep1New"), QStringLiteral("MyImgButtonStartNew")}},
        {C::OpenProject, QKeySequence(Qt::CTRL | Qt::Key_O), 154,
         {QStringLiteral("ImageStep1Load"), QStringLiteral("MyImgButtonStartOpen")}},
        {C::SaveProject, QKeySequence(Qt::CTRL | Qt::Key_S), 155, {}},
        {C::SaveProjectAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), 156,
         {QStringLiteral("RzBmpButtonSave")}},
        {C::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q), 157, {QStringLiteral("RzBmpButtonClose")}},
        {C::About, QKeySequence(Qt::Key_F1), 158, {}},
    };
    return shortcuts;
}

QString WindowShortcuts::keysText(const QKeySequence& keys)
{
    // NativeText follows the platform and language, so the same sequence can read differently
    // after a language change.
    return keys.toString(QKeySequence::NativeText);
}

QAction* WindowShortcuts::action(WindowCommand command) const
{
    // A linear search of a table this short. The index found is also the index into m_actions; a
    // command missing from the table gives nullptr.
    for (qsizetype i = 0; i < table().size(); ++i) {
        if (table()[i].command == command)
            return m_actions[i];
    }
    return nullptr;
}

void WindowShortcuts::run(WindowCommand command)
{
    TFormMain& w = m_window;
    // Only new and open are refused during a render; save, save as, quit and about still run.
    const bool rendering = w.renderControl()->ActionExecuting();
    switch (command) {
    case WindowCommand::NewProject:
        if (rendering)
            return;
        w.navigator()->returnToStep1();
        w.startPanel()->hide();
        w.requestAction(TProjectAction::paNew);
        break;
    case WindowCommand::OpenProject:
        if (rendering)
            return;
        w.navigator()->returnToStep1();
        // The start panel's own "open" stays until a project was chosen.
        if (w.startPanel()->isVisible()) {
            // The panel is hidden only when openWithDialog() reports success, so a cancelled
            // dialog leaves the start panel showing.
            if (w.openWithDialog())
                w.startPanel()->hide();
        } else {
            w.requestAction(TProjectAction::paLoad);
        }
        break;
    case WindowCommand::SaveProject:
        w.saveProject();
        break;
    case WindowCommand::SaveProjectAs:
        w.saveWithDialog();
        break;
    case WindowCommand::Quit:
        // Calls the close button's own handler, so Ctrl+Q takes the same path as clicking that
        // button.
        w.RzBmpButtonCloseClick();
        break;
    case WindowCommand::About:
        w.aboutPanel()->toggle();
        break;
    }
}

void WindowShortcuts::removeKeysFromToolTips()
{
    for (const WindowShortcut& shortcut : table()) {
        for (const QString& name : shortcut.buttons) {
            auto* button = m_window.findChild<QWidget*>(name);
            // A missing button gives an empty suffix, and the emptiness check then keeps the
            // dereference below from running.
            const QString suffix = button ? button->property(kKeysSuffix).toString() : QString();
            // The text is chopped only if the tool tip still ends in the stored suffix, so a tool
            // tip rewritten in the meantime is left alone.
            if (!suffix.isEmpty() && button->toolTip().endsWith(suffix))
                button->setToolTip(button->toolTip().chopped(suffix.size()));
        }
    }
}

void WindowShortcuts::addKeysToToolTips()
{
    for (const WindowShortcut& shortcut : table()) {
        const QString keys = keysText(shortcut.keys);
        for (const QString& name : shortcut.buttons) {
            auto* button = m_window.findChild<QWidget*>(name);
            if (!button)
                continue;
            const QString text = button->toolTip();
            if (text.isEmpty()) {
                // A button without a tool tip of its own shows just the keys.
                QStringList composed = button->property("programTexts").toStringList();
                // "Hint" is added to the button's programTexts list only once, however often the
                // language changes.
                if (!composed.contains(u"Hint"))
                    markProgramTexts(button, composed << QStringLiteral("Hint"));
            }
            // A Ctrl+S shortcut on a tool tip "Save" gives "Save (Ctrl+S)", while an empty tool
            // tip becomes just "Ctrl+S". The whole appended text is stored so that
            // removeKeysFromToolTips chops exactly this many characters.
            const QString suffix = text.isEmpty() ? keys : QStringLiteral(" (") + keys + u')';
            button->setProperty(kKeysSuffix, suffix);
            button->setToolTip(text + suffix);
        }
    }
}

} // namespace vistarel::app
