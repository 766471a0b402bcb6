/*
 * Holds the table of every command, which main() searches by name and prints in the usage text.
 * Each entry pairs a name, its argument line and a one-line summary with the function that runs
 * it, and optionally with a function giving the longer "--help" text.
 */
#include "cli/commands.h"

#include <array>

namespace vistarel::cli {

std::span<const Command> commands()
{
    // The array is a function-local static, built on the first call and alive until the program
    // ends. Its size must match the entries: more initialisers fail to compile, and fewer leave
    // trailing entries with null pointers that the usage loop and the name lookup would read.
    static const std::array<Command, 11> table = {{
        {"info", "[--json] [--skip-missing] [--timing as-set|fit|beat] PROJECT.vrj",
         "print a project (with --json also when each slide starts)", runInfo},
        {"save-as", "[--skip-missing] IN.vrj OUT.vrj", "read a project and write it again",
         runSaveAs},
        {"rtf", "[--json] FILE.rtf", "show how a subtitle's RTF is read", runRtf},
        {"subtitle", "(FILE.rtf|TEXT) --out PICTURE.png [--size WxH] [options]",
         "draw a subtitle onto a grey picture", runSubtitle},
        {"transitions", "--list | --sheet OUT.png [--size WxH] [--effects LIST]",
         "list the transition effects or draw them as a contact sheet", runTransitions},
        {"new", "OUT.vrj MEDIA... [--sort name|date|exif-date] [--recursive] [settings] [--render]",
         "make a project from pictures, clips and folders (vistarel-cli new --help)", runNew,
         newHelp},
        {"set", "PROJECT.vrj [--slides RANGE] [settings]",
         "change the settings of all or some slides, or of the project", runSet, setHelp},
        {"list", "[--skip-missing] PROJECT.vrj", "print the slides with their settings as a table",
         runList},
        {"render",
         "PROJECT.vrj [--output FILE] [--size SIZE] [--keep-work] [--open]\n"
         "         [--timing as-set|fit|beat] [--progress plain|bar|json] [--quiet]",
         "render a project's video with its own output settings (Ctrl-C cancels)", runRender},
        {"beats", "[--json] MUSIC.mp3",
         "print the tempo and the beats a show timed to the music changes on", runBeats},
        {"demo", "[--output FILE] [--force]",
         "make a small show from generated media, save it beside FILE and render it", runDemo},
    }};
    // The span views the static array, so callers can keep it for the life of the program.
    return table;
}

} // namespace vistarel::cli
