// The command line as a pure function: accepted values, rejected ones with their message, and
// the toolkit's options left alone. No display needed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "temporary_folder.h"

namespace {

// Prepends a program name, as argv[0] carries one, so each case lists only its options; the vector
// is taken by value, so the insert leaves the caller's list untouched.
CommandLine parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "spherarium");
    // The count is taken after the insert, so it includes the program name; data() supplies the
    // array of C strings the parser reads as argv.
    return parseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

// Each case pairs an argument list that must parse to Run with a check on the resulting Options;
// the lambdas capture nothing, so each converts to the plain function pointer check.
TEST(CommandLine, AcceptedValues) {
    const struct {
        std::vector<const char*> arguments;
        void (*check)(const Options&);
    } cases[] = {
        {{},
         [](const Options& o) {
             // With no arguments timeStep tests false, the value absent rather than zero, since
             // --time-step=0 is accepted and reads back as 0.0 below.
             EXPECT_FALSE(o.timeStep);
             // Ten balls by default, the same count for which --balls=10 below still picks the
             // classic engine while 11 picks exact.
             EXPECT_EQ(o.balls, 10);
             EXPECT_FALSE(o.mute || o.follow || o.fullScreen || o.paused || o.overlay ||
                          o.noShaders || o.glesFrame);
             // frames 0 stands for not given: --frames accepts only 1 to 100000000, so 0 can never
             // come from the command line.
             EXPECT_EQ(o.frames, 0);
             EXPECT_EQ(o.screenshot, "");
             EXPECT_EQ(o.scene, "");
             EXPECT_EQ(o.saveScene, "");
             // simulate, like timeStep, tests false when absent, while --simulate=0 is accepted
             // and reads back as 0.
             EXPECT_FALSE(o.simulate);
         }},
        {{"--time-step=0.6"}, [](const Options& o) { EXPECT_EQ(*o.timeStep, 0.6); }},
        {{"--time-step=0"}, [](const Options& o) { EXPECT_EQ(*o.timeStep, 0.0); }},
        {{"--time-step=10"}, [](const Options& o) { EXPECT_EQ(*o.timeStep, 10.0); }},
        {{"--time-step=.25"}, [](const Options& o) { EXPECT_EQ(*o.timeStep, 0.25); }},
        {{"--time-step=1e-1"}, [](const Options& o) { EXPECT_EQ(*o.timeStep, 0.1); }},
        {{"--balls=1"}, [](const Options& o) { EXPECT_EQ(o.balls, 1); }},
        {{"--balls=10"}, [](const Options& o) { EXPECT_EQ(o.balls, 10); }},
        {{"--balls=3", "--balls=7"}, [](const Options& o) { EXPECT_EQ(o.balls, 7); }},
        // The engine follows the scene's size unless one is chosen.
        {{"--balls=10"},
         [](const Options& o) { EXPECT_EQ(chosenEngine(o), PhysicsEngine::Classic); }},
        {{"--balls=11"},
         [](const Options& o) { EXPECT_EQ(chosenEngine(o), PhysicsEngine::Exact); }},
        {{"--balls=100000", "--engine=exact"},
         [](const Options& o) {
             // 100000, the top of the --balls range, alongside an explicit --engine=exact.
             EXPECT_EQ(o.balls, 100000);
             EXPECT_EQ(chosenEngine(o), PhysicsEngine::Exact);
         }},
        {{"--engine=exact"},
         [](const Options& o) { EXPECT_EQ(chosenEngine(o), PhysicsEngine::Exact); }},
        {{"--engine=classic", "--balls=10"},
         [](const Options& o) { EXPECT_EQ(chosenEngine(o), PhysicsEngine::Classic); }},
        {{"--seed=0"}, [](const Options& o) { EXPECT_EQ(o.seed, 0u); }},
        {{"--seed=18446744073709551615"},
         [](const Options& o) { EXPECT_EQ(o.seed, 18446744073709551615u); }},
        {{"--frames=1"}, [](const Options& o) { EXPECT_EQ(o.frames, 1); }},
        {{"--frames=100000000"}, [](const Options& o) { EXPECT_EQ(o.frames, 100000000); }},
        {{"--mute", "--follow", "--fullscreen", "--paused", "--overlay", "--no-shaders"},
         [](const Options& o) {
             // All six value-less flags can be given together in one run.
             EXPECT_TRUE(o.mute && o.follow && o.fullScreen && o.paused && o.overlay &&
                         o.noShaders);
         }},
        {{"--gles-frame", "--balls=1000"},
         [](const Options& o) {
             // --gles-frame sets only its own flag; noShaders stays false, as the two together are
             // rejected below because the ES frame draws every ball with shaders.
             EXPECT_TRUE(o.glesFrame);
             EXPECT_FALSE(o.noShaders);
         }},
        {{"--frames=5", "--screenshot=a b.png"},
         [](const Options& o) {
             // --screenshot is accepted only with --frames, so both are given; the name is kept
             // whole, space included, as one argument.
             EXPECT_EQ(o.frames, 5);
             EXPECT_EQ(o.screenshot, "a b.png");
         }},
        // A scene file runs on the exact engine unless classic is chosen; whether classic can
        // take it is known once the file is read.
        {{"--scene=my scene.txt"},
         [](const Options& o) {
             // The scene path, too, is stored verbatim with its space.
             EXPECT_EQ(o.scene, "my scene.txt");
             EXPECT_EQ(chosenEngine(o), PhysicsEngine::Exact);
         }},
        {{"--scene=s", "--engine=classic"},
         [](const Options& o) { EXPECT_EQ(chosenEngine(o), PhysicsEngine::Classic); }},
        {{"--simulate=0"}, [](const Options& o) { EXPECT_EQ(*o.simulate, 0); }},
        {{"--simulate=1000000000"}, [](const Options& o) { EXPECT_EQ(*o.simulate, 1000000000); }},
        {{"--simulate=7", "--scene=in", "--save-scene=out", "--time-step=2", "--engine=classic",
          "--mute"},
         [](const Options& o) {
             // --simulate combines with --scene, --save-scene, --time-step, --engine and --mute,
             // none of which needs a window, unlike the options refused alongside it below.
             EXPECT_EQ(*o.simulate, 7);
             EXPECT_EQ(o.scene, "in");
             EXPECT_EQ(o.saveScene, "out");
             EXPECT_EQ(*o.timeStep, 2.0);
             EXPECT_EQ(chosenEngine(o), PhysicsEngine::Classic);
         }},
        {{"--simulate=3", "--balls=500", "--seed=9"},
         [](const Options& o) {
             // Without a scene file, --balls and --seed still choose the balls of a headless run.
             EXPECT_EQ(o.balls, 500);
             EXPECT_EQ(o.seed, 9u);
         }},
        {{"--frames=3", "--save-scene=out", "--screenshot=shot.png"},
         [](const Options& o) { EXPECT_EQ(o.saveScene, "out"); }},
        // The toolkit's options, with their values, are the toolkit's business.
        {{"-display", ":7", "-geometry", "300x200+5+5", "-iconic", "-direct", "-indirect", "-sync",
          "-gldebug", "--balls=2"},
         [](const Options& o) { EXPECT_EQ(o.balls, 2); }},
        {{"-display", "--balls=9"}, [](const Options& o) { EXPECT_EQ(o.balls, 10); }},
    };
    // The arguments joined with spaces label any failure through SCOPED_TRACE; an empty case
    // traces as an empty line.
    for (const auto& c : cases) {
        std::string line;
        for (const char* argument : c.arguments) {
            line += std::string(argument) + " ";
        }
        SCOPED_TRACE(line);
        const CommandLine result = parse(c.arguments);
        // ASSERT ends the whole test at the first case that does not parse to Run, printing the
        // parser's error, so check never inspects the options of a failed parse.
        ASSERT_EQ(result.action, CommandLineAction::Run) << result.error;
        // check sees only the Options: in the last case -display takes '--balls=9' as its value,
        // so balls keeps its default of 10.
        c.check(result.options);
    }
}

// Each case must give Error with exactly this text: the message quotes the argument as typed, so
// '--balls= 5', '--balls=+5' and an overflowing '99999999999999999999' all come back unchanged,
// while a missing value, with or without '=', gets the 'needs a value' form instead.
TEST(CommandLine, RejectedValuesNameTheOptionAndTheAcceptedValues) {
    // Among the rules fixed here: a value-less flag refuses even an empty '=', a headless run
    // names its first window option in argument order, so '--fullscreen --screenshot=a.png
    // --simulate=10' reports --fullscreen, and after '--' the next option is an unexpected
    // argument.
    const struct {
        // An unknown option gets the list of every option the parser knows, in a fixed order, with
        // their value placeholders.
        std::vector<const char*> arguments;
        const char* error;
    } cases[] = {
        {{"--balls=0"}, "--balls=0: expected a whole number from 1 to 100000 (--balls=N)"},
        {{"--balls=100001"},
         "--balls=100001: expected a whole number from 1 to 100000 (--balls=N)"},
        {{"--balls=-1"}, "--balls=-1: expected a whole number from 1 to 100000 (--balls=N)"},
        {{"--balls=+5"}, "--balls=+5: expected a whole number from 1 to 100000 (--balls=N)"},
        {{"--balls=5x"}, "--balls=5x: expected a whole number from 1 to 100000 (--balls=N)"},
        {{"--balls= 5"}, "--balls= 5: expected a whole number from 1 to 100000 (--balls=N)"},
        {{"--balls=2.5"}, "--balls=2.5: expected a whole number from 1 to 100000 (--balls=N)"},
        {{"--balls=99999999999999999999"},
         "--balls=99999999999999999999: expected a whole number from 1 to 100000 (--balls=N)"},
        {{"--balls"}, "--balls needs a value: a whole number from 1 to 100000 (--balls=N)"},
        {{"--balls="}, "--balls needs a value: a whole number from 1 to 100000 (--balls=N)"},
        {{"--seed=-1"},
         "--seed=-1: expected a whole number from 0 to 18446744073709551615 (--seed=S)"},
        {{"--seed=18446744073709551616"},
         "--seed=18446744073709551616: expected a whole number from 0 to 18446744073709551615 "
         "(--seed=S)"},
        {{"--seed"},
         "--seed needs a value: a whole number from 0 to 18446744073709551615 "
         "(--seed=S)"},
        {{"--engine=fast"}, "--engine=fast: expected classic or exact (--engine=NAME)"},
        {{"--engine=Exact"}, "--engine=Exact: expected classic or exact (--engine=NAME)"},
        {{"--engine="}, "--engine needs a value: classic or exact (--engine=NAME)"},
        {{"--engine=classic", "--balls=11"},
         "--engine=classic takes at most 10 balls, not 11 (--engine=exact takes up to 100000)"},
        {{"--frames=0"}, "--frames=0: expected a whole number from 1 to 100000000 (--frames=N)"},
        {{"--frames=100000001"},
         "--frames=100000001: expected a whole number from 1 to 100000000 (--frames=N)"},
        {{"--time-step=-0.1"}, "--time-step=-0.1: expected a number from 0 to 10 (--time-step=X)"},
        {{"--time-step=10.001"},
         "--time-step=10.001: expected a number from 0 to 10 (--time-step=X)"},
        {{"--time-step=nan"}, "--time-step=nan: expected a number from 0 to 10 (--time-step=X)"},
        {{"--time-step=inf"}, "--time-step=inf: expected a number from 0 to 10 (--time-step=X)"},
        {{"--time-step=0x1"}, "--time-step=0x1: expected a number from 0 to 10 (--time-step=X)"},
        {{"--time-step=1,5"}, "--time-step=1,5: expected a number from 0 to 10 (--time-step=X)"},
        {{"--time-step"}, "--time-step needs a value: a number from 0 to 10 (--time-step=X)"},
        {{"--mute=yes"}, "--mute takes no value (--mute)"},
        {{"--paused="}, "--paused takes no value (--paused)"},
        {{"--no-shaders=1"}, "--no-shaders takes no value (--no-shaders)"},
        {{"--screenshot="},
         "--screenshot needs a value: the name of a new PNG file (--screenshot=FILE)"},
        {{"--screenshot=x.png"},
         "--screenshot=x.png needs --frames=N: the screenshot is of the last of N frames"},
        {{"--ball=3"},
         "unknown option '--ball=3' (options: --time-step=X --balls=N --seed=S "
         "--engine=NAME --scene=FILE --save-scene=FILE --simulate=STEPS --mute --follow "
         "--fullscreen --paused --overlay --no-shaders --gles-frame --frames=N "
         "--screenshot=FILE --help --version)"},
        {{"-h"},
         "unknown option '-h' (options: --time-step=X --balls=N --seed=S --engine=NAME "
         "--scene=FILE --save-scene=FILE --simulate=STEPS --mute --follow --fullscreen "
         "--paused --overlay --no-shaders --gles-frame --frames=N --screenshot=FILE --help "
         "--version)"},
        {{"--scene"}, "--scene needs a value: the name of a scene file (--scene=FILE)"},
        {{"--save-scene="},
         "--save-scene needs a value: the name of a new scene file (--save-scene=FILE)"},
        {{"--simulate"},
         "--simulate needs a value: a whole number from 0 to 1000000000 (--simulate=N)"},
        {{"--simulate=-1"},
         "--simulate=-1: expected a whole number from 0 to 1000000000 (--simulate=N)"},
        {{"--simulate=1000000001"},
         "--simulate=1000000001: expected a whole number from 0 to 1000000000 (--simulate=N)"},
        // A headless run takes nothing that needs a window: the first such option is named.
        {{"--simulate=10", "--frames=5"},
         "--simulate=10 runs without a window: it takes no --frames=5"},
        {{"--fullscreen", "--screenshot=a.png", "--simulate=10"},
         "--simulate=10 runs without a window: it takes no --fullscreen"},
        {{"--simulate=10", "--screenshot=a.png"},
         "--simulate=10 runs without a window: it takes no --screenshot=a.png"},
        {{"--simulate=1", "--paused"}, "--simulate=1 runs without a window: it takes no --paused"},
        {{"--simulate=1", "--overlay"},
         "--simulate=1 runs without a window: it takes no --overlay"},
        {{"--simulate=1", "--follow"}, "--simulate=1 runs without a window: it takes no --follow"},
        {{"--simulate=1", "-geometry", "10x10+0+0"},
         "--simulate=1 runs without a window: it takes no -geometry"},
        {{"-iconic", "--simulate=1"}, "--simulate=1 runs without a window: it takes no -iconic"},
        {{"--simulate=1", "--gles-frame"},
         "--simulate=1 runs without a window: it takes no --gles-frame"},
        {{"--gles-frame=1"}, "--gles-frame takes no value (--gles-frame)"},
        {{"--no-shaders", "--gles-frame"},
         "--gles-frame draws every ball with shaders: it takes no --no-shaders"},
        // The file chooses the balls.
        {{"--scene=s.txt", "--balls=20"},
         "--scene=s.txt chooses the balls: it takes no --balls=20"},
        {{"--seed=4", "--scene=s.txt"}, "--scene=s.txt chooses the balls: it takes no --seed=4"},
        {{"--save-scene=out.txt"},
         "--save-scene=out.txt needs --frames=N or --simulate=STEPS: the balls are saved at the "
         "end of the run"},
        {{"--frames=2", "--screenshot=same", "--save-scene=same"},
         "--save-scene=same names the screenshot's file"},
        {{"balls"}, "unexpected argument 'balls' (the program takes options only)"},
        {{"--", "--mute"}, "unexpected argument '--mute' (the program takes options only)"},
        {{"-display"}, "-display needs a value (-display NAME)"},
        {{"-geometry"}, "-geometry needs a value (-geometry WIDTHxHEIGHT+X+Y)"},
        {{"-iconic", "--frames=3"},
         "--frames=3 needs the window shown: it cannot start with -iconic"},
        // The first mistake is the one reported.
        {{"--balls=0", "--frames=0"},
         "--balls=0: expected a whole number from 1 to 100000 (--balls=N)"},
    };
    for (const auto& c : cases) {
        // Every case has at least one argument, so front() is defined; it alone labels the case,
        // '--' for the '--' case.
        SCOPED_TRACE(c.arguments.front());
        const CommandLine result = parse(c.arguments);
        // EXPECT, not ASSERT, so the remaining cases still run after a mismatch.
        EXPECT_EQ(result.action, CommandLineAction::Error);
        // Compared as whole strings, so any change in wording or spacing fails here.
        EXPECT_EQ(result.error, c.error);
    }
}

// The toolkit fills a size it was not given from memory it never set; a position alone keeps
// the window's own size, and a size it cannot use never reaches it.
TEST(CommandLine, ToolkitOptionsReachItInOrderWithAGeometryThatHasASize) {
    // Each accepted case lists what reaches the toolkit: this program's options dropped, the
    // toolkit's kept in order with their values, '300X200' lower-cased to '300x200', a leading '='
    // dropped, and a geometry with only a position given the size 640x480, e.g. '+10+10' becomes
    // '640x480+10+10'.
    const struct {
        std::vector<const char*> arguments;
        std::vector<std::string> toolkit;
    } accepted[] = {
        {{}, {}},
        {{"--balls=2", "-display", ":7", "-iconic", "-direct", "-indirect", "-sync", "-gldebug"},
         {"-display", ":7", "-iconic", "-direct", "-indirect", "-sync", "-gldebug"}},
        {{"-geometry", "300x200+5+5"}, {"-geometry", "300x200+5+5"}},
        {{"-geometry", "300X200"}, {"-geometry", "300x200"}},
        {{"-geometry", "+10+10"}, {"-geometry", "640x480+10+10"}},
        {{"-geometry", "-0-0"}, {"-geometry", "640x480-0-0"}},
        {{"-geometry", "=+-5+-5"}, {"-geometry", "640x480+-5+-5"}},
        {{"-geometry", "1x1+5000+5000"}, {"-geometry", "1x1+5000+5000"}},
        {{"-geometry", "32767x32767"}, {"-geometry", "32767x32767"}},
        {{"-geometry", "10x10", "-geometry", "+3+4"},
         {"-geometry", "10x10", "-geometry", "640x480+3+4"}},
    };
    for (const auto& c : accepted) {
        // The last argument labels the case, '(none)' for the empty one, so back() is never called
        // on an empty list.
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.back());
        const CommandLine result = parse(c.arguments);
        // ASSERT, so toolkitArguments is compared only after a successful parse.
        ASSERT_EQ(result.action, CommandLineAction::Run) << result.error;
        // Two -geometry options are both passed on, each filled on its own: '10x10' stays, '+3+4'
        // becomes '640x480+3+4'.
        EXPECT_EQ(result.toolkitArguments, c.toolkit);
    }

    // Each refused geometry fails the whole command line: a zero or negative size, a missing
    // width, height or offset, a third offset, a space on either side, trailing text, 32768 in
    // either the size or an offset, and '' or '=' alone; '-0-0' above shows that a leading minus
    // is still accepted in an offset.
    for (const char* geometry : {"",
                                 "=",
                                 "0x0",
                                 "0x480",
                                 "640x0",
                                 "-640x480",
                                 "640x-480",
                                 "640",
                                 "640x",
                                 "x480",
                                 "+10",
                                 "+10+",
                                 "10+10",
                                 "640x480+1",
                                 "640x480+1+2+3",
                                 "640x480 ",
                                 " 640x480",
                                 "abc",
                                 "32768x100",
                                 "99999999999999999999x1",
                                 "+32768+0",
                                 "640x480+0+0junk"}) {
        SCOPED_TRACE(geometry);
        const CommandLine result = parse({"-geometry", geometry, "--frames=3"});
        EXPECT_EQ(result.action, CommandLineAction::Error);
        // The message repeats the value as given: for '' it reads '-geometry : expected
        // WIDTHxHEIGHT+X+Y, ...'.
        EXPECT_EQ(result.error, "-geometry " + std::string(geometry) +
                                    ": expected WIDTHxHEIGHT+X+Y, WIDTHxHEIGHT or +X+Y, with a "
                                    "size from 1x1 to 32767x32767");
    }
}

// --help wins whatever surrounds it, a valid option or --version; --version wins over an unknown
// option beside it instead of an error.
TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
    EXPECT_EQ(parse({"--help"}).action, CommandLineAction::Help);
    EXPECT_EQ(parse({"--balls=99", "--help"}).action, CommandLineAction::Help);
    EXPECT_EQ(parse({"--version", "--bogus"}).action, CommandLineAction::Version);
    // With both, Help comes back even though --version is first.
    EXPECT_EQ(parse({"--version", "--help"}).action, CommandLineAction::Help);

    // The usage text must name every option with its placeholder and the F11 and F12 keys; each is
    // found by substring, so order and layout are free.
    const std::string usage = usageText();
    for (const char* option : {"--time-step=X",
                               "--balls=N",
                               "--seed=S",
                               "--engine=NAME",
                               "--mute",
                               "--follow",
                               "--fullscreen",
                               "--paused",
                               "--overlay",
                               "--no-shaders",
                               "--gles-frame",
                               "--frames=N",
                               "--screenshot=FILE",
                               "--scene=FILE",
                               "--save-scene=FILE",
                               "--simulate=STEPS",
                               "--help",
                               "--version",
                               "F11",
                               "F12"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

// checkSceneEngine runs once the scene file's ball count is known, returning no message when the
// engine can take it.
TEST(CommandLine, ClassicTakesAScenesBallsUpToTen) {
    Options scene;
    scene.scene = "s.txt";
    // Engine not chosen: even 100000 balls pass, since a scene file defaults to the exact engine.
    EXPECT_EQ(checkSceneEngine(scene, 100000), "");
    scene.engine = PhysicsEngine::Classic;
    // Classic takes exactly 10; 11 is refused with a message naming the scene file rather than
    // --balls.
    EXPECT_EQ(checkSceneEngine(scene, 10), "");
    EXPECT_EQ(checkSceneEngine(scene, 11),
              "--engine=classic takes at most 10 balls, not the 11 of --scene=s.txt "
              "(--engine=exact takes up to 100000)");
}

// Both file targets must name a new file in an existing, writable folder, and each failure message
// quotes the option with its value.
TEST(CommandLine, NewFileTargetsMustBeNewInAnExistingFolder) {
    const TemporaryFolder temporary;
    // Stops here if no folder path came back.
    ASSERT_FALSE(temporary.path.empty());
    const std::string& folder = temporary.path;
    // An existing file for the refused cases, made by opening it for writing and closing it at
    // once.
    const std::string taken = folder + "/taken.png";
    std::FILE* file = std::fopen(taken.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);

    EXPECT_EQ(checkScreenshotTarget(folder + "/new.png"), "");
    EXPECT_EQ(checkScreenshotTarget(taken),
              "--screenshot=" + taken + ": the file exists and is never overwritten");
    // A missing folder is reported by its own path, 'folder/none'.
    EXPECT_EQ(checkScreenshotTarget(folder + "/none/new.png"),
              "--screenshot=" + folder + "/none/new.png: there is no folder " + folder + "/none");
    // A regular file in the folder's place counts as no folder.
    EXPECT_EQ(checkScreenshotTarget(taken + "/new.png"),
              "--screenshot=" + taken + "/new.png: there is no folder " + taken);
    EXPECT_EQ(checkSaveSceneTarget(folder + "/new.txt"), "");
    EXPECT_EQ(checkSaveSceneTarget(taken),
              "--save-scene=" + taken + ": the file exists and is never overwritten");
    EXPECT_EQ(checkSaveSceneTarget(folder + "/none/new.txt"),
              "--save-scene=" + folder + "/none/new.txt: there is no folder " + folder + "/none");
    // A dangling link is taken too: creating the file would follow it.
    const std::string link = folder + "/link.txt";
    // symlink returns 0 on success; the link's target, 'nowhere', is never created.
    ASSERT_EQ(symlink((folder + "/nowhere").c_str(), link.c_str()), 0);
    EXPECT_EQ(checkSaveSceneTarget(link),
              "--save-scene=" + link + ": the file exists and is never overwritten");
    // A name the file system cannot hold is refused now, not after the frames are drawn.
    const std::string longest = folder + "/" + std::string(251, 'a') + ".png";
    // 251 letters plus '.png' make a 255-character name, which passes; 252 letters make 256 and
    // fail.
    EXPECT_EQ(checkScreenshotTarget(longest), "");
    // The third name fails on its over-long folder part even though that folder does not exist, so
    // the length is checked before the folder.
    for (const std::string& tooLong :
         {folder + "/" + std::string(252, 'a') + ".png", folder + "/" + std::string(300, 'a'),
          folder + "/" + std::string(300, 'b') + "/x.png"}) {
        EXPECT_EQ(checkScreenshotTarget(tooLong),
                  "--screenshot=" + tooLong + ": the name is longer than the file system allows");
        EXPECT_EQ(checkSaveSceneTarget(tooLong),
                  "--save-scene=" + tooLong + ": the name is longer than the file system allows");
    }
    // Skipped as root, whose writes are not stopped by permission bits, so the refusal could not
    // be produced.
    if (geteuid() != 0) {
        const std::string locked = folder + "/locked";
        std::filesystem::create_directory(locked);
        // Read and search permission for the owner but no write, so no file can be created inside.
        std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
        // The message ends with the system's text for the error, 'Permission denied'.
        EXPECT_EQ(checkScreenshotTarget(locked + "/new.png"), "--screenshot=" + locked +
                                                                  "/new.png: cannot write in " +
                                                                  locked + ": Permission denied");
    }
}

} // namespace
