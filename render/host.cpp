/*
 * Implements the host's shared parts: the render log, and a progress value that notifies only on
 * change. Message pumping is throttled to one pump per 75 ms, and list files are written through
 * an atomic file write. A console host records every dialog and answers with a set result.
 */
#include "render/host.h"

#include "project/safewrite.h"

#include <QDesktopServices>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <cstdio>

namespace vistarel::render {

bool SaveListUtf8(const QStringList& lines, const QString& file)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return project::writeFileAtomically(file, bytes).ok;
}

namespace {
constexpr qint64 kPumpIntervalMs = 75;
} // namespace

Host::Host(QString appDataDir, const lang::MessageList& messages)
    : m_appDataDir(std::move(appDataDir))
    , m_messages(messages)
{
    // An empty folder stays empty rather than becoming "/".
    if (!m_appDataDir.isEmpty() && !m_appDataDir.endsWith(u'/'))
        m_appDataDir += u'/';
    m_lastTick.start();
}

Host::~Host() = default;

QString Host::message(int id) const
{
    return m_messages.message(id);
}

void Host::appendLog(const QString& text)
{
    // CR LF is tried first so that it counts as one break; a text ending in a break gives an empty
    // last line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineBreak);
    m_memoLog << lines;
    logAppended(lines);
}

void Host::clearLog()
{
    m_memoLog.clear();
}

bool Host::saveLog(const QString& path) const
{
    return SaveListUtf8(m_memoLog, path);
}

void Host::setFrameProgress(std::int64_t frame, std::int64_t frameTotal)
{
    m_frame = frame;
    m_frameTotal = frameTotal;
}

void Host::setProgress(int percent)
{
    // An unchanged percent skips progressChanged, so repeated reports cause no notification.
    if (percent == m_progress)
        return;
    m_progress = percent;
    progressChanged(percent);
}

void Host::pumpIfDue()
{
    if (m_lastTick.elapsed() > kPumpIntervalMs) {
        m_lastTick.restart();
        pumpMessages();
    }
}

void Host::openFile(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

DialogResult ConsoleHost::taskDialog(const lang::TaskDialogText& text)
{
    // Recorded whether or not printDialogs is set.
    shownDialogs << text.instruction + QStringLiteral(" | ") + text.content +
                        QStringLiteral(" | ") + text.footer;
    if (printDialogs) {
        const QString shown = text.instruction + u'\n' + text.content + u'\n' + text.footer;
        std::fprintf(stderr, "%s\n", qPrintable(shown));
    }
    return answer;
}

void ConsoleHost::messageBox(const QString& text)
{
    shownDialogs << text;
    if (printDialogs)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace vistarel::render
