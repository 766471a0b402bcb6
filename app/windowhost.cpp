/*
 * Connects the render engine's host callbacks to the main form. Dialogs and message boxes are
 * shown by TFormMain, progress goes to its progress page, event pumping uses Qt's processEvents,
 * and files open through the desktop URL handler. When an open fails, its path is remembered.
 */
#include "app/windowhost.h"

#include "app/formmain.h"
#include "app/progresspage.h"

#include <QCoreApplication>
#include <QUrl>

namespace vistarel::app {

WindowHost::WindowHost(TFormMain& form, const QString& appDataDir,
                       const lang::MessageList& messages)
    : render::Host(appDataDir, messages)
    , m_form(form)
{
}

void WindowHost::pumpMessages()
{
    // Handles pending Qt events, so the window can repaint and take input between engine calls.
    QCoreApplication::processEvents();
}

// The engine's task dialogs report errors; none of their answers is evaluated, so they
// offer one "OK".
render::DialogResult WindowHost::taskDialog(const lang::TaskDialogText& text)
{
    m_form.taskDialog(text, TaskDialogKind::Error);
    return render::DialogResult::Ok;
}

void WindowHost::messageBox(const QString& text)
{
    m_form.messageBox(text, MessageKind::Warning);
}

void WindowHost::progressChanged(int percent)
{
    m_form.progressPage()->setProgress(percent);
}

void WindowHost::openFile(const QString& path)
{
    // The path is cleared first, so m_unopenedVideo holds only the most recent failed open and is
    // empty after a successful one.
    m_unopenedVideo.clear();
    if (!m_form.desktop().openUrl(QUrl::fromLocalFile(path)))
        m_unopenedVideo = path;
}

} // namespace vistarel::app
