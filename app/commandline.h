#pragma once

#include <QString>
#include <QStringList>

namespace vistarel::app {

// Options for reviewing the window's look (screenshots of a scene), not for users.
struct ReviewOptions
{
    QString screenshot;
    QString scene;
    QString project;     // a step-2 scene: project file to open, or folder of media
    QString subtitleRtf; // the step-2 subtitle scene writes the typed subtitle's RTF here
    int delayMs = 1500;
};

// What the program's command line asks for.
struct CommandLine
{
    enum class Kind {
        Run,     // open the window (with projectFile, when given)
        Help,    // print `text` on standard output and end with exit code 0
        Version, // the same
        Error,   // print `text` on standard error and end with exit code 2
    };
    Kind kind = Kind::Run;
    QString text;
    QString projectFile; // absolute; empty: the start panel as usual
    ReviewOptions review;
};

// Reads the arguments after the program name. A relative project path is made absolute
// against `currentDir`. --help and --version win over everything else on the line, so
// they can be answered before the window's toolkit starts (arguments of Qt's own it has
// not yet taken do not stand in their way).
CommandLine parseCommandLine(const QStringList& arguments, const QString& currentDir);

} // namespace vistarel::app
