// vistarel-cli: Vistarel's work without the window.
#include "cli/commands.h"
#include "project/version.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

using namespace vistarel;

namespace {

// Prints each command's name, usage and summary in table order, then the global flags and the exit
// codes. It writes to whichever stream it is given: standard output for --help, standard error for
// usage errors.
void printUsage(QTextStream& stream)
{
    stream << "usage: vistarel-cli COMMAND [ARGUMENTS]\n\ncommands:\n";
    for (const cli::Command& command : cli::commands())
        stream << "  " << command.name << ' ' << command.usage << "\n      " << command.summary
               << '\n';
    stream << "\n  --help     this text (COMMAND --help: the command's own)\n"
              "  --version  the program's version\n"
              "\nexit codes: 0 done, 1 failed, 2 usage error, 130 cancelled by Ctrl-C (SIGINT),\n"
              "143 cancelled by SIGTERM\n";
}

} // namespace

int main(int argc, char* argv[])
{
    // Subtitles and pictures are drawn with Qt's painter; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The environment variable must be set before this constructor runs, because the platform
    // plugin is chosen here. It is set only when it is empty, so a user's own platform choice
    // still wins.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Vistarel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tarvik"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    // mid(1) drops the program's own name, so the first element is the command or a global flag.
    QStringList args = QGuiApplication::arguments().mid(1);
    // Calling with no arguments is a usage error. The usage text goes to standard error with the
    // usage code, while an explicit --help prints it to standard output and returns 0.
    if (args.isEmpty()) {
        printUsage(err);
        return cli::kExitUsage;
    }
    const QString name = args.takeFirst();
    if (name == QStringLiteral("--help") || name == QStringLiteral("-h")) {
        printUsage(out);
        return cli::kExitOk;
    }
    if (name == QStringLiteral("--version")) {
        out << "vistarel-cli " << project::versionText(project::programVersion()) << '\n';
        return cli::kExitOk;
    }
    for (const cli::Command& command : cli::commands()) {
        if (name == QLatin1String(command.name)) {
            // Only a lone --help after the command shows help. "new --help" prints newHelp(),
            // while "info --help x" passes both arguments on to runInfo.
            if (args == QStringList{QStringLiteral("--help")}) {
                out << (command.help
                            ? command.help()
                            : QStringLiteral("usage: vistarel-cli %1 %2\n  %3\n")
                                  .arg(QLatin1String(command.name), QLatin1String(command.usage),
                                       QLatin1String(command.summary)));
                return cli::kExitOk;
            }
            // The user's messages are loaded only after a command has matched.
            cli::CliContext context{args, cli::loadUserMessages(), out, err};
            return command.run(context);
        }
    }
    err << "vistarel-cli: unknown command '" << name << "'\n\n";
    printUsage(err);
    return cli::kExitUsage;
}
