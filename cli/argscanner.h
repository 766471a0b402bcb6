#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vistarel::cli {

// Takes a command's options out of its arguments, "--name VALUE" or "--name=VALUE",
// and keeps the first problem (an option without its value, an unknown option) as a
// message that names the option.
class ArgScanner
{
public:
    explicit ArgScanner(QStringList args);

    // Removes every "--name"; whether it was there.
    bool flag(const QString& name);
    // Removes "--name VALUE"; the last one wins when it is given twice.
    std::optional<QString> value(const QString& name);
    // Removes "--name V1 V2 ..." (the values run up to the next option); several
    // occurrences add up in order. nullopt when the option is not there.
    std::optional<QStringList> values(const QString& name);

    // Records a problem unless one is already recorded.
    void fail(const QString& message);
    bool failed() const { return !m_error.isEmpty(); }
    const QString& error() const { return m_error; }

    // The arguments left once the options are taken. An argument left that starts with
    // "--" is an unknown option: recorded as the problem.
    QStringList remaining();

private:
    qsizetype find(const QString& name, QString* inlineValue) const;

    QStringList m_args;
    QString m_error;
};

// "--name: MESSAGE" when text is not one of the choices, listing them.
QString choiceError(const QString& option, const QString& text, const QStringList& choices);

} // namespace vistarel::cli
