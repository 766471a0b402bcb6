/*
 * Turns the arguments after the program name into a CommandLine. QCommandLineParser reads help,
 * version, the review options and at most one positional project path. Help and version are
 * answered before any parse error is looked at, so an unknown option next to them does not stop
 * them. Every error gives the Error kind with a "vistarel: " message followed by the help text.
 * The review options have no description, and the help printed is kHelp rather than the parser's
 * own, so they never appear in it.
 */
#include "app/commandline.h"

#include "project/version.h"

#include <QCommandLineParser>
#include <QDir>

namespace vistarel::app {

namespace {

const char* const kHelp =
    "Usage: vistarel [PROJECT.vrj]\n"
    "Turns photos and video clips into one slideshow video.\n"
    "\n"
    "  PROJECT.vrj    open this project at start\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n";

QString versionLine()
{
    return QStringLiteral("vistarel ") + project::versionText(project::programVersion()) + u'\n';
}

// The error text is the message, a blank line and then the full help, for example "vistarel:
// Unknown option 'x'." followed by the usage lines.
CommandLine failure(const QString& message)
{
    return {CommandLine::Kind::Error,
            QStringLiteral("vistarel: ") + message + QStringLiteral("\n\n") + QString::fromLatin1(kHelp),
            {}, {}};
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments, const QString& currentDir)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    // An empty description and a value name give an option that takes a value. The value name
    // appears only in the parser's own help, which is never printed.
    QCommandLineOption screenshot(QStringLiteral("screenshot"), QString(), QStringLiteral("file"));
    QCommandLineOption scene(QStringLiteral("scene"), QString(), QStringLiteral("name"));
    QCommandLineOption delay(QStringLiteral("screenshot-delay"), QString(), QStringLiteral("ms"));
    QCommandLineOption project(QStringLiteral("project"), QString(), QStringLiteral("file"));
    QCommandLineOption rtf(QStringLiteral("subtitle-rtf"), QString(), QStringLiteral("file"));
    for (const QCommandLineOption& option : {help, version, screenshot, scene, delay, project, rtf})
        parser.addOption(option);
    // parse() treats the first element as the program name, so one is put in front of the
    // arguments it is given.
    const bool parsed = parser.parse(QStringList{QStringLiteral("vistarel")} + arguments);
    // This is checked before `parsed`, so "--help --bogus" still prints the help and is not
    // reported as an error.
    if (parser.isSet(help))
        return {CommandLine::Kind::Help, QString::fromLatin1(kHelp), {}, {}};
    if (parser.isSet(version))
        return {CommandLine::Kind::Version, versionLine(), {}, {}};
    if (!parsed)
        return failure(parser.errorText());
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return failure(QStringLiteral("only one project can be opened at a time"));

    CommandLine line;
    if (!files.isEmpty())
        line.projectFile = QDir::cleanPath(QDir(currentDir).absoluteFilePath(files.first()));
    // Options that are not given read as empty strings. The delay starts at 1500 ms.
    line.review = {parser.value(screenshot), parser.value(scene), parser.value(project),
                   parser.value(rtf), 1500};
    if (parser.isSet(delay)) {
        bool ok = false;
        // toInt fails on "1.5" or "abc". Zero is accepted and a negative number is rejected.
        line.review.delayMs = parser.value(delay).toInt(&ok);
        if (!ok || line.review.delayMs < 0)
            return failure(QStringLiteral("--screenshot-delay needs a number of milliseconds"));
    }
    return line;
}

} // namespace vistarel::app
