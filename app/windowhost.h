#pragma once

#include "render/host.h"

#include <utility>

namespace vistarel::app {

class TFormMain;

// The render engine's host in the program: dialogs go through the window, pending
// events are processed while the engine works, and finished videos open with the
// desktop's default player. Progress goes to the progress page's ring; the log stays in
// MemoLog (never shown).
class WindowHost : public render::Host
{
public:
    WindowHost(TFormMain& form, const QString& appDataDir, const lang::MessageList& messages);

    void pumpMessages() override;
    render::DialogResult taskDialog(const lang::TaskDialogText& text) override;
    void messageBox(const QString& text) override;
    // Opens the finished video; when no program opens it, the path is kept for the
    // window to name once the progress page shows the finished state.
    void openFile(const QString& path) override;
    // The video openFile could not open since the last call; empty when none.
    QString takeUnopenedVideo() { return std::exchange(m_unopenedVideo, QString()); }

protected:
    void progressChanged(int percent) override;

private:
    TFormMain& m_form;
    QString m_unopenedVideo;
};

} // namespace vistarel::app
