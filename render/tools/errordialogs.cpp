#include "render/tools/toolrunner.h"

#include <algorithm>

namespace vistarel::render {

namespace {

const QString kTwoLineBreaks = QStringLiteral("\r\n\r\n");

QString renderLogPath(const Host& host)
{
    return host.AppDataDir() + QStringLiteral("render.log");
}

} // namespace

void ShowMediaError(Host& host, const QString& file)
{
    // The dialog is shown even when the log cannot be written.
    host.saveLog(renderLogPath(host));
    showMediaErrorDialog(host, file);
}

void showMediaErrorDialog(Host& host, const QString& file)
{
    host.taskDialog({host.message(23), host.message(24) + kTwoLineBreaks + file, host.message(26)});
}

void ShowRenderError(Host& host)
{
    constexpr int kShownLines = 8;
    QString content;
    if (host.saveLog(renderLogPath(host))) {
        content = host.message(38) + kTwoLineBreaks + renderLogPath(host);
    } else {
        // A full disk takes the log with it: the dialog shows what it would have said.
        content = host.message(120) + kTwoLineBreaks +
                  host.MemoLog()
                      .mid(std::max<qsizetype>(0, host.MemoLog().size() - kShownLines))
                      .join(QStringLiteral("\r\n"));
    }
    host.taskDialog({host.message(37), content, host.message(40)});
}

} // namespace vistarel::render
