/*
 * Turns argv into a CommandLine in one pass. Each argument is handled in one of three ways: it is
 * one of the program's own options (Parser::option), it is a toolkit option copied into
 * toolkitArguments, or it is an error, and only the first error is kept. After the pass, pairs of
 * options that cannot go together are checked in a fixed order. --help and --version then override
 * any error. The remaining functions build the help text once, pick the physics engine, and check
 * before the run that an output file can be made.
 */
#include "app/options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/key_help.h"
#include "app/window.h"
#include "app/window_geometry.h"
#include "geometry/decimal_text.h"
#include "physics/scene.h"

#ifndef SPHERARIUM_VERSION
#define SPHERARIUM_VERSION "unknown"
#endif

namespace {

// Appended to every unknown-option message, so it should name each option that Parser::option
// accepts.
constexpr const char* optionList = "--time-step=X --balls=N --seed=S --engine=NAME --scene=FILE "
                                   "--save-scene=FILE --simulate=STEPS --mute --follow "
                                   "--fullscreen --paused --overlay --no-shaders --gles-frame "
                                   "--frames=N "
                                   "--screenshot=FILE --help --version";

// The toolkit's options that take the next argument as their value, and those that take none.
constexpr std::string_view toolkitWithValue[] = {"-display", "-geometry"};
constexpr std::string_view toolkitFlags[] = {"-direct", "-indirect", "-iconic", "-gldebug",
                                             "-sync"};

// A linear search; the lists hold two and five names.
template <std::size_t N> bool listed(const std::string_view (&names)[N], std::string_view name) {
    for (std::string_view listedName : names) {
        if (listedName == name) {
            return true;
        }
    }
    return false;
}

// The whole text must be the number: no sign other than '-', no spaces, no trailing characters.
template <typename Number> bool parseNumber(std::string_view text, Number& value) {
    // The stop == end test rejects trailing text such as "12x", where from_chars succeeds after
    // reading 12. An out-of-range value comes back as errc::result_out_of_range and is rejected.
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

// A non-template overload wins for a double, so --time-step goes through readDecimal rather than
// from_chars, with the same whole-text rule applied through read.length.
bool parseNumber(std::string_view text, double& value) {
    const DecimalRead read = readDecimal(text, value);
    return read.error == std::errc() && read.length == text.size() && !text.empty();
}

// The state of one parse: the result being built, the --help and --version requests, and the first
// argument of each kind that the combination checks quote back in their messages.
struct Parser {
    CommandLine result;
    bool help = false;
    bool version = false;
    // The first argument of each kind that a combination may rule out, as written.
    std::string ballsArgument;
    std::string windowArgument;

    // Only the first window option is kept, so the --simulate message names the earliest one:
    // '--fullscreen --frames=5 --simulate=9' reports --fullscreen.
    void noteWindowOption(std::string_view argument) {
        if (windowArgument.empty()) {
            windowArgument = std::string(argument);
        }
    }

    // An empty value such as "--scene=" counts as missing. Otherwise the text is taken as written,
    // and no check on the file is made here.
    void fileName(std::string_view name, std::string_view value, bool hasValue, const char* what,
                  std::string& target) {
        if (!hasValue || value.empty()) {
            fail(std::string(name) + " needs a value: the name of " + what + " (" +
                 std::string(name) + "=FILE)");
        } else {
            target = std::string(value);
        }
    }

    // Later arguments still go through option(), but their messages are dropped, so the reported
    // error is always the first bad argument on the line.
    void fail(std::string message) {
        if (result.action != CommandLineAction::Error) {
            result.action = CommandLineAction::Error;
            result.error = std::move(message);
        }
    }

    // Parses into a local and writes target only on success, so a bad value leaves target as it
    // was. For example, --balls=0 against the range 1 to 100000 fails with "--balls=0: expected a
    // whole number from 1 to 100000 (--balls=N)".
    void wholeNumber(std::string_view name, std::string_view value, bool hasValue, long low,
                     long high, long& target) {
        const std::string accepted = "a whole number from " + std::to_string(low) + " to " +
                                     std::to_string(high) + " (" + std::string(name) + "=N)";
        long number = 0;
        if (!hasValue || value.empty()) {
            fail(std::string(name) + " needs a value: " + accepted);
        } else if (!parseNumber(value, number) || number < low || number > high) {
            fail(std::string(name) + "=" + std::string(value) + ": expected " + accepted);
        } else {
            target = number;
        }
    }

    // Splits at the first '=' only, so '--scene=a=b' has the value 'a=b'. '--mute=' has an empty
    // value, but it still counts as having one and fails.
    void option(std::string_view argument) {
        const std::size_t equals = argument.find('=');
        const bool hasValue = equals != std::string_view::npos;
        const std::string_view name = argument.substr(0, equals);
        const std::string_view value = hasValue ? argument.substr(equals + 1) : std::string_view();
        Options& options = result.options;

        // All flag options share one path: flag points at the bool to set.
        bool* flag = nullptr;
        if (name == "--help") {
            flag = &help;
        } else if (name == "--version") {
            flag = &version;
        } else if (name == "--mute") {
            flag = &options.mute;
        } else if (name == "--follow") {
            flag = &options.follow;
        } else if (name == "--fullscreen") {
            flag = &options.fullScreen;
        } else if (name == "--paused") {
            flag = &options.paused;
        } else if (name == "--overlay") {
            flag = &options.overlay;
        } else if (name == "--no-shaders") {
            flag = &options.noShaders;
        } else if (name == "--gles-frame") {
            flag = &options.glesFrame;
        }
        if (flag != nullptr) {
            // Every flag except --help, --version and --mute marks the run as needing a window,
            // for the --simulate check. Only the name is recorded, since a flag takes no value.
            if (flag != &help && flag != &version && flag != &options.mute) {
                noteWindowOption(name);
            }
            if (hasValue) {
                fail(std::string(name) + " takes no value (" + std::string(name) + ")");
            } else {
                *flag = true;
            }
            return;
        }

        // Recorded before the value is checked. The combination messages are used only when no
        // argument failed, so a bad --balls is never quoted.
        if (name == "--balls" || name == "--seed") {
            if (ballsArgument.empty()) {
                ballsArgument = std::string(argument);
            }
        } else if (name == "--frames" || name == "--screenshot") {
            noteWindowOption(argument);
        }

        if (name == "--balls") {
            // Starts from the current count, so a failed parse writes the old value back. The
            // range of 1 to maxBallsOption keeps the cast to int exact.
            long balls = options.balls;
            wholeNumber(name, value, hasValue, 1, maxBallsOption, balls);
            options.balls = static_cast<int>(balls);
        } else if (name == "--seed") {
            constexpr const char* accepted =
                "a whole number from 0 to 18446744073709551615 (--seed=S)";
            // Goes through the from_chars template with std::uint64_t, which gives the whole
            // unsigned 64-bit range; from_chars takes no '-' sign for an unsigned type, so a
            // negative seed fails.
            std::uint64_t seed = 0;
            if (!hasValue || value.empty()) {
                fail(std::string("--seed needs a value: ") + accepted);
            } else if (!parseNumber(value, seed)) {
                fail("--seed=" + std::string(value) + ": expected " + accepted);
            } else {
                options.seed = seed;
            }
        } else if (name == "--engine") {
            constexpr const char* accepted = "classic or exact (--engine=NAME)";
            if (!hasValue || value.empty()) {
                fail(std::string("--engine needs a value: ") + accepted);
            } else if (value == "classic") {
                options.engine = PhysicsEngine::Classic;
            } else if (value == "exact") {
                options.engine = PhysicsEngine::Exact;
            } else {
                fail("--engine=" + std::string(value) + ": expected " + accepted);
            }
        } else if (name == "--frames") {
            wholeNumber(name, value, hasValue, 1, maxFramesOption, options.frames);
        } else if (name == "--time-step") {
            constexpr const char* accepted = "a number from 0 to 10 (--time-step=X)";
            double step = 0.0;
            if (!hasValue || value.empty()) {
                fail(std::string("--time-step needs a value: ") + accepted);
            } else if (!parseNumber(value, step) || !std::isfinite(step) ||
                       step < minTimeStepOption || step > maxTimeStepOption) {
                fail("--time-step=" + std::string(value) + ": expected " + accepted);
            } else {
                options.timeStep = step;
            }
        } else if (name == "--screenshot") {
            fileName(name, value, hasValue, "a new PNG file", options.screenshot);
        } else if (name == "--scene") {
            fileName(name, value, hasValue, "a scene file", options.scene);
        } else if (name == "--save-scene") {
            fileName(name, value, hasValue, "a new scene file", options.saveScene);
        } else if (name == "--simulate") {
            // On a bad value, steps stays 0 and simulate is still set to 0, but the run then ends
            // with the error, so that value is never used.
            long steps = 0;
            wholeNumber(name, value, hasValue, 0, maxSimulateOption, steps);
            options.simulate = steps;
        } else {
            // A '--' argument with an unrecognised name, including a misspelt flag, lands here.
            fail("unknown option '" + std::string(argument) + "' (options: " + optionList + ")");
        }
    }
};

} // namespace

// A null argv entry is read as an empty string, which falls through to the "unexpected argument"
// branch.
CommandLine parseCommandLine(int argc, const char* const* argv) {
    Parser parser;
    bool optionsEnded = false;
    bool iconic = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
        // The program takes no operands, so every argument after '--' is an error.
        if (optionsEnded) {
            parser.fail("unexpected argument '" + std::string(argument) +
                        "' (the program takes options only)");
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument.starts_with("--")) {
            parser.option(argument);
        } else if (listed(toolkitWithValue, argument)) {
            parser.noteWindowOption(argument);
            // A -display or -geometry at the end of the line with nothing after it fails, and the
            // loop ends.
            if (i + 1 >= argc) {
                parser.fail(std::string(argument) + " needs a value (" + std::string(argument) +
                            (argument == "-display" ? " NAME)" : " WIDTHxHEIGHT+X+Y)"));
                continue;
            }
            // The next argument is taken as the value even if it starts with '-': '-display -sync'
            // passes '-sync' as the display name.
            ++i;
            std::string value = argv[i] != nullptr ? argv[i] : "";
            // completeGeometry's form replaces the value, so the toolkit always receives a
            // geometry with a size; a bare '+X+Y' is given the default window size.
            if (argument == "-geometry") {
                const auto geometry =
                    completeGeometry(value, defaultWindowWidth, defaultWindowHeight);
                if (!geometry) {
                    parser.fail("-geometry " + value +
                                ": expected WIDTHxHEIGHT+X+Y, WIDTHxHEIGHT or +X+Y, with a size "
                                "from 1x1 to " +
                                std::to_string(maxGeometrySide) + "x" +
                                std::to_string(maxGeometrySide));
                    // A bad geometry adds nothing to toolkitArguments; the run ends with the error
                    // anyway.
                    continue;
                }
                value = *geometry;
            }
            parser.result.toolkitArguments.emplace_back(argument);
            parser.result.toolkitArguments.push_back(std::move(value));
        } else if (listed(toolkitFlags, argument)) {
            // The toolkit's own.
            parser.noteWindowOption(argument);
            // Remembered for the --frames check after the loop.
            iconic = iconic || argument == "-iconic";
            parser.result.toolkitArguments.emplace_back(argument);
        } else if (argument.starts_with("-")) {
            parser.fail("unknown option '" + std::string(argument) + "' (options: " + optionList +
                        ")");
        } else {
            parser.fail("unexpected argument '" + std::string(argument) +
                        "' (the program takes options only)");
        }
    }

    // Only the first combination that applies is reported: '--simulate=5 --frames=3
    // --screenshot=a.png' gives only the --simulate message.
    CommandLine result = std::move(parser.result);
    const Options& options = result.options;
    std::string combination;
    // simulate is an optional, so --simulate=0 counts here too.
    if (options.simulate && !parser.windowArgument.empty()) {
        combination = "--simulate=" + std::to_string(*options.simulate) +
                      " runs without a window: it takes no " + parser.windowArgument;
    } else if (!options.screenshot.empty() && options.frames == 0) {
        combination = "--screenshot=" + options.screenshot +
                      " needs --frames=N: the screenshot is of the last of N frames";
    } else if (!options.scene.empty() && !parser.ballsArgument.empty()) {
        combination =
            "--scene=" + options.scene + " chooses the balls: it takes no " + parser.ballsArgument;
    } else if (!options.saveScene.empty() && options.frames == 0 && !options.simulate) {
        combination = "--save-scene=" + options.saveScene +
                      " needs --frames=N or --simulate=STEPS: the balls are saved at the end "
                      "of the run";
    } else if (!options.saveScene.empty() && options.saveScene == options.screenshot) {
        combination = "--save-scene=" + options.saveScene + " names the screenshot's file";
    } else if (options.engine == PhysicsEngine::Classic && options.balls > builtInBallCount) {
        combination = "--engine=classic takes at most " + std::to_string(builtInBallCount) +
                      " balls, not " + std::to_string(options.balls) +
                      " (--engine=exact takes up to " + std::to_string(maxBallsOption) + ")";
    } else if (options.glesFrame && options.noShaders) {
        combination = "--gles-frame draws every ball with shaders: it takes no --no-shaders";
    } else if (options.frames > 0 && iconic) {
        // An iconic window is never drawn, so the run would never end.
        combination = "--frames=" + std::to_string(options.frames) +
                      " needs the window shown: it cannot start with -iconic";
    }

    // --help wins over --version, and both win over any error: 'spherarium --bogus --help' shows
    // the help.
    if (parser.help) {
        result.action = CommandLineAction::Help;
    } else if (parser.version) {
        result.action = CommandLineAction::Version;
    } else if (result.action == CommandLineAction::Run && !combination.empty()) {
        result.action = CommandLineAction::Error;
        result.error = std::move(combination);
    }
    return result;
}

const char* usageText() {
    // Built on the first call into a function-local static, so the returned pointer stays valid
    // for the rest of the program.
    static const std::string text = [] {
        std::string usage =
            "Usage: spherarium [OPTION]...\n"
            "Ten balls fall, bounce off a room and three pillars, and collide.\n"
            "\n"
            "Options:\n"
            "  --time-step=X      simulated time per step, 0 to 10 (default 0.6)\n"
            "  --balls=N          1 to 100000 balls (default 10): up to 10, the first N of\n"
            "                     the ten; above, the ten and balls stacked above them\n"
            "  --seed=S           the stacked balls' places and velocities, 0 to\n"
            "                     18446744073709551615 (default 1)\n"
            "  --engine=NAME      classic (at most 10 balls) or exact (default: classic for\n"
            "                     up to 10 of the ten, exact for more and for --scene)\n"
            "  --scene=FILE       the balls from FILE instead of --balls and --seed: text,\n"
            "                     one ball a line, x y z vx vy vz; '#' starts a comment\n"
            "  --save-scene=FILE  with --frames or --simulate, save the balls at the end of\n"
            "                     the run in FILE, which must not exist yet\n"
            "  --simulate=STEPS   take STEPS steps (0 to 1000000000) without a window or\n"
            "                     sound, print steps, balls, events and their pace, and end\n"
            "  --mute             start with the sound off\n"
            "  --follow           start with the camera following the red ball\n"
            "  --fullscreen       start in full screen\n"
            "  --paused           start paused (N steps, P or Space resumes)\n"
            "  --overlay          start with the help overlay shown\n"
            "  --no-shaders       draw every ball as a lit sphere without shaders (slower\n"
            "                     above 10 balls; for a driver whose shaders misbehave)\n"
            "  --gles-frame       draw the whole frame with the OpenGL ES 2.0 calls the web\n"
            "                     page uses (shaders and vertex buffers only)\n"
            "  --frames=N         draw N frames (1 to 100000000), then print the frames, the\n"
            "                     seconds, the frame rate and the step's mean cost, and end\n"
            "  --screenshot=FILE  with --frames, save the last frame as a PNG at FILE, which\n"
            "                     must not exist yet\n"
            "  --help             show this help and end\n"
            "  --version          show the version and end\n"
            "\n"
            "The toolkit's own options go to it: -display NAME, -geometry WIDTHxHEIGHT+X+Y,\n"
            "-iconic, -direct, -indirect, -sync, -gldebug.\n"
            "\n"
            "Keys:\n";
        for (const KeyHelp& key : keyHelp) {
            char line[96];
            // The keys are padded to 17 columns after two spaces, so each effect starts in the
            // same column as the option descriptions above. snprintf cuts a longer line to 95
            // characters.
            std::snprintf(line, sizeof line, "  %-17s  %s\n", key.keys, key.effect);
            usage += line;
        }
        usage += "\n"
                 "F12 saves spherarium-YYYYMMDD-HHMMSS.png in ~/Pictures, or in ~ when there is\n"
                 "no such folder. Bad options end with status 2.\n";
        return usage;
    }();
    return text.c_str();
}

// An explicit --engine always wins. Otherwise classic is picked only with no --scene and at most
// builtInBallCount balls, so any --scene gives exact.
PhysicsEngine chosenEngine(const Options& options) {
    if (options.engine) {
        return *options.engine;
    }
    return options.scene.empty() && options.balls <= builtInBallCount ? PhysicsEngine::Classic
                                                                      : PhysicsEngine::Exact;
}

std::string checkSceneEngine(const Options& options, int sceneBalls) {
    // Only an explicit --engine=classic can fail here, because chosenEngine picks exact for any
    // --scene.
    if (chosenEngine(options) != PhysicsEngine::Classic || sceneBalls <= builtInBallCount) {
        return "";
    }
    return "--engine=classic takes at most " + std::to_string(builtInBallCount) +
           " balls, not the " + std::to_string(sceneBalls) + " of --scene=" + options.scene +
           " (--engine=exact takes up to " + std::to_string(maxBallsOption) + ")";
}

const char* versionText() {
    return SPHERARIUM_VERSION;
}

namespace {

// A file the run will create: it must not exist yet, its folder must, and the file system must
// take its name.
std::string checkNewFileTarget(const char* option, const std::string& file) {
    // Built up front because two branches below return it.
    const std::string tooLong =
        std::string(option) + "=" + file + ": the name is longer than the file system allows";
    struct stat status {};
    // lstat does not follow links, so a symbolic link at FILE, even a dangling one, counts as an
    // existing file.
    if (lstat(file.c_str(), &status) == 0) {
        return std::string(option) + "=" + file + ": the file exists and is never overwritten";
    }
    // When lstat fails, errno says why. ENAMETOOLONG is reported at once; any other failure goes
    // on to the folder checks.
    if (errno == ENAMETOOLONG) {
        return tooLong;
    }
    // The folder is the text before the last '/': 'shot.png' gives '.', '/shot.png' gives '/', and
    // 'out/shot.png' gives 'out'.
    const std::size_t slash = file.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
    if (stat(folder.c_str(), &status) != 0) {
        return errno == ENAMETOOLONG
                   ? tooLong
                   : std::string(option) + "=" + file + ": there is no folder " + folder;
    }
    // stat follows links, so a link to a folder passes as that folder.
    if (!S_ISDIR(status.st_mode)) {
        return std::string(option) + "=" + file + ": there is no folder " + folder;
    }
    // Not every file system says so when a name is looked up.
    const long nameMax = pathconf(folder.c_str(), _PC_NAME_MAX);
    // The length of the last part of the path: 8 for 'out/shot.png' (12 - 3 - 1). pathconf returns
    // -1 for no limit or on error, which the nameMax > 0 test skips.
    const std::size_t nameLength =
        slash == std::string::npos ? file.size() : file.size() - slash - 1;
    if (nameMax > 0 && nameLength > static_cast<std::size_t>(nameMax)) {
        return tooLong;
    }
    // Creating the file needs write permission on its folder. access checks it with the process's
    // real user and group ids.
    if (access(folder.c_str(), W_OK) != 0) {
        return std::string(option) + "=" + file + ": cannot write in " + folder + ": " +
               std::strerror(errno);
    }
    return "";
}

} // namespace

std::string checkScreenshotTarget(const std::string& file) {
    return checkNewFileTarget("--screenshot", file);
}

std::string checkSaveSceneTarget(const std::string& file) {
    return checkNewFileTarget("--save-scene", file);
}
