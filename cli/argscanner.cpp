/*
 * Takes options out of one held argument list: flag, value and values each search it through find
 * and remove what they match, and remaining reports what is left. Since matched entries are
 * removed as they are read, every option must be asked for before remaining is called, or it is
 * reported as unknown. Problems go through fail, which keeps only the first message, so a caller
 * can make all its lookups and then check failed once.
 */
#include "cli/argscanner.h"

namespace vistarel::cli {

namespace {
// A bare "--" is not an option (its size is 2), so it can be taken as a value or stay as an
// argument; "-x" is not one either.
bool isOption(const QString& arg)
{
    return arg.startsWith(QStringLiteral("--")) && arg.size() > 2;
}
} // namespace

ArgScanner::ArgScanner(QStringList args)
    : m_args(std::move(args))
{
}

// Returns the first entry that is exactly name or begins with "name="; only the second case writes
// inlineValue, e.g. "--out=a.mp4" for "--out" gives mid(6) = "a.mp4". Returns -1 when neither is
// found.
qsizetype ArgScanner::find(const QString& name, QString* inlineValue) const
{
    for (qsizetype i = 0; i < m_args.size(); ++i) {
        if (m_args[i] == name)
            return i;
        if (m_args[i].startsWith(name + u'=')) {
            *inlineValue = m_args[i].mid(name.size() + 1);
            return i;
        }
    }
    return -1;
}

// removeAll takes every copy, so a repeated flag counts once and none is left for remaining.
bool ArgScanner::flag(const QString& name)
{
    return m_args.removeAll(name) > 0;
}

std::optional<QString> ArgScanner::value(const QString& name)
{
    std::optional<QString> found;
    // Repeats until no occurrence is left, so every copy is removed and each pass overwrites
    // found: the last one given wins.
    for (;;) {
        QString inlineValue;
        const qsizetype i = find(name, &inlineValue);
        if (i < 0)
            return found;
        if (m_args[i] != name) {
            found = inlineValue;
            m_args.removeAt(i);
        } else if (i + 1 < m_args.size() && !isOption(m_args[i + 1])) {
            found = m_args[i + 1];
            m_args.remove(i, 2);
        } else {
            // The bare name is still removed so the loop ends; found keeps a value read from an
            // earlier occurrence.
            fail(name + QStringLiteral(": needs a value"));
            m_args.removeAt(i);
        }
    }
}

std::optional<QStringList> ArgScanner::values(const QString& name)
{
    std::optional<QStringList> found;
    for (;;) {
        QString inlineValue;
        const qsizetype i = find(name, &inlineValue);
        if (i < 0)
            break;
        // Emplaced even if no value follows, so "given without values" differs from nullopt and
        // can be reported below.
        if (!found)
            found.emplace();
        if (m_args[i] != name) {
            *found << inlineValue;
            m_args.removeAt(i);
            continue;
        }
        qsizetype end = i + 1;
        while (end < m_args.size() && !isOption(m_args[end]))
            *found << m_args[end++];
        m_args.remove(i, end - i);
    }
    // E.g. "--files --json" leaves found empty and records the problem.
    if (found && found->isEmpty())
        fail(name + QStringLiteral(": needs at least one value"));
    return found;
}

void ArgScanner::fail(const QString& message)
{
    if (m_error.isEmpty())
        m_error = message;
}

QStringList ArgScanner::remaining()
{
    // Each leftover "--x" or "--x=y" is named by the part before '='; only the first reaches
    // error(). They stay in the returned list.
    for (const QString& arg : std::as_const(m_args)) {
        if (isOption(arg))
            fail(arg.section(u'=', 0, 0) + QStringLiteral(": not an option of this command"));
    }
    return m_args;
}

QString choiceError(const QString& option, const QString& text, const QStringList& choices)
{
    return QStringLiteral("%1: '%2' is not accepted; choose one of: %3")
        .arg(option, text, choices.join(QStringLiteral(", ")));
}

} // namespace vistarel::cli
