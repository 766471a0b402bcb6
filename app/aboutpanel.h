#pragma once

#include "app/overlaypanel.h"

#include <QList>

class QAbstractButton;
class QLabel;

namespace vistarel::app {

class TFormMain;

// The about panel RzPanelAbout (F1): the program's name and version, its licence, the
// keyboard shortcuts and a note that project files can be dropped onto the window.
// Modeless like the other overlays; "Schließen", Escape or F1 again close it. Its texts
// are composed from the messages of the current language.
class AboutPanel : public OverlayPanel
{
    Q_OBJECT

public:
    explicit AboutPanel(TFormMain& window);

    void toggle();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void composeTexts();

    TFormMain& m_window;
    QLabel* m_title;
    QLabel* m_version;
    QLabel* m_licence;
    QLabel* m_shortcutsHeading;
    QList<QLabel*> m_keys;      // per shortcut: its keys ...
    QList<QLabel*> m_commands;  // ... and what it does
    QLabel* m_dropNote;
    QAbstractButton* m_close;
};

} // namespace vistarel::app
