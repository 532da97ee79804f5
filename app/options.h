// The program's own command-line options, read before the toolkit or any window exists so that
// --help, --version and a bad option answer without an X display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "physics/simulation.h"

/// What the user asked for on the command line; unset values keep the scene's own.
struct Options {
    std::optional<double> timeStep;
    int balls = 10;
    std::uint64_t seed = 1;              // the generated balls' seed
    std::optional<PhysicsEngine> engine; // unset: classic for at most 10 balls, exact above
    bool mute = false;
    bool follow = false;
    bool fullScreen = false;
    bool paused = false;
    bool overlay = false;
    bool noShaders = false; // every ball a sphere of the fixed-function pipeline
    bool glesFrame = false; // the whole frame through the ES 2.0 path
    long frames = 0;        // 0: run until the user quits
    std::string screenshot;
    std::string scene;            // --scene: the balls' file; empty for the built-in or generated
    std::string saveScene;        // --save-scene: where the balls go at the end of the run
    std::optional<long> simulate; // --simulate: steps to take without a window
};

enum class CommandLineAction { Run, Help, Version, Error };

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    Options options;
    std::string error; // one line, without the program's name, when action is Error
    /// The toolkit's own options with their values, in order, for its initialisation; a
    /// -geometry value always with a size (completeGeometry).
    std::vector<std::string> toolkitArguments;
};

inline constexpr double minTimeStepOption = 0.0;
inline constexpr double maxTimeStepOption = 10.0;
inline constexpr long maxFramesOption = 100000000;
inline constexpr long maxBallsOption = 100000;
inline constexpr long maxSimulateOption = 1000000000;

/// The engine a run takes: the one chosen, else classic for the built-in scene of at most 10
/// balls and exact for anything larger or loaded from a file.
PhysicsEngine chosenEngine(const Options& options);

/// Once --scene's file is read: the error line when the chosen engine cannot take its
/// sceneBalls balls (classic takes at most 10), else an empty string.
std::string checkSceneEngine(const Options& options, int sceneBalls);

/// Reads argv[1..argc-1]. The toolkit's own options (-display NAME, -geometry WIDTHxHEIGHT+X+Y,
/// -direct, -indirect, -iconic, -gldebug, -sync) are left to it, but for a -geometry value that
/// is not a geometry, which is an error. --help and --version win over everything else on the
/// line; the first bad argument is the error. Then the combinations: --simulate with an option
/// that needs a window (--frames, --screenshot, --fullscreen, --paused, --overlay, --follow or
/// one of the toolkit's), --screenshot without --frames, --scene with --balls or --seed (the
/// file chooses the balls), --save-scene without --frames or --simulate, --save-scene and
/// --screenshot naming one file, classic with more than 10 balls, --frames with -iconic (an
/// iconic window draws no frame) and --gles-frame with --no-shaders (the ES 2.0 frame draws
/// every ball with shaders).
CommandLine parseCommandLine(int argc, const char* const* argv);

/// The --help text: usage, every option with its range, the toolkit's options and the keys.
const char* usageText();

/// The text after "spherarium " for --version.
const char* versionText();

/// Checks before anything starts that FILE for --screenshot does not exist yet, that its folder
/// does and may be written in, and that the file system takes a name that long; returns the
/// error line, or an empty string when FILE can be made.
std::string checkScreenshotTarget(const std::string& file);

/// The same for --save-scene's FILE.
std::string checkSaveSceneTarget(const std::string& file);
