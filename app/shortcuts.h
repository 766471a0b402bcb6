#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QStringList>

class QAction;
class QWidget;

namespace vistarel::app {

class TFormMain;

// What the window's keyboard shortcuts do.
enum class WindowCommand { NewProject, OpenProject, SaveProject, SaveProjectAs, Quit, About };

struct WindowShortcut
{
    WindowCommand command;
    QKeySequence keys;
    int messageId;       // what the about panel calls it (message Str<id>)
    QStringList buttons; // controls that do the same and show the keys in their tool tips
};

// The window's keyboard shortcuts, each an action of the window: Ctrl+N, Ctrl+O, Ctrl+S
// (to the project's file without asking once it has one), Ctrl+Shift+S (asks, as the
// title bar's save button does), Ctrl+Q and F1 (about panel). New and open go back to
// step 1 first, where their buttons are; neither runs during a render. The tool tips of
// the matching buttons end in the keys, written as the current language writes them.
class WindowShortcuts : public QObject
{
    Q_OBJECT

public:
    explicit WindowShortcuts(TFormMain& window);

    // In the order the about panel lists them.
    static const QList<WindowShortcut>& table();
    // The keys as the user reads them ("Strg+S" in German).
    static QString keysText(const QKeySequence& keys);

    void run(WindowCommand command);
    QAction* action(WindowCommand command) const;

private:
    void removeKeysFromToolTips();
    void addKeysToToolTips();

    TFormMain& m_window;
    QList<QAction*> m_actions; // in the order of table()
};

} // namespace vistarel::app
