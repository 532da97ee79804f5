// Spherarium on a web page: the options from the page's address, checked as on the command
// line, then the scene in the canvas, drawn by the ES 2.0 frame in a loop the browser drives.
#include <GL/gl.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame_rate.h"
#include "app/frame_run.h"
#include "app/gles_panel.h"
#include "app/key_help.h"
#include "app/options.h"
#include "app/reset.h"
#include "app/run_state.h"
#include "app/shoot.h"
#include "app/start.h"
#include "app/toolkit.h"
#include "app/window.h"
#include "physics/scene.h"
#include "physics/simulation.h"
#include "platform/contact_sound.h"
#include "platform/sound_player.h"
#include "render/frame.h"
#include "render/gl_functions.h"
#include "render/gles_frame.h"
#include "render/sphere_impostors.h"
#include "web/page.h"
#include "web/page_frame.h"
#include "web/page_input.h"

namespace {

constexpr const char* helpHint = "Add ?help to the page's address for the options.";

// How the browser drives the loop: at its display's pace (requestAnimationFrame), as fast as
// it will (for measuring), or at a fixed rate of frames a second (for tests, whose browser
// may hold back the display's pace).
struct LoopPace {
    // With fast false, 0 leaves the pace to requestAnimationFrame; a rate from 1 to 1000 goes to
    // the main loop as frames a second.
    int framesPerSecond = 0; // 0: the display's, or as fast as it goes
    // The loop then runs with setImmediate timing, as often as the browser lets it.
    bool fast = false;
};

constexpr const char* paceAccepted = "display, fast or a whole number from 1 to 1000 (?pace=P)";

// --pace is the page's own; it is taken out before the shared parser reads the rest.
std::string takePace(std::vector<const char*>& arguments, LoopPace& pace) {
    std::string problem;
    // Starts at index 1 to skip the program's name; every --pace argument is erased, accepted or
    // not, so the shared parser never sees one. With several, the last accepted one sets pace and
    // only the first problem is kept.
    for (auto it = arguments.begin() + 1; it != arguments.end();) {
        const std::string_view argument = *it;
        if (argument != "--pace" && !argument.starts_with("--pace=")) {
            ++it;
            continue;
        }
        // Seven is the length of "--pace=": "--pace=60" gives "60", while "--pace" and "--pace="
        // give an empty value.
        const std::string_view value =
            argument.size() > 7 ? argument.substr(7) : std::string_view();
        int rate = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), rate);
        // The words are tested before the number: "--pace=60" gives {60, false}, while "--pace=0",
        // "--pace=1001" or "--pace=12x" fail the range or end check and give a problem.
        if (value == "display") {
            pace = {};
        } else if (value == "fast") {
            pace = {0, true};
        } else if (error == std::errc() && end == value.data() + value.size() && !value.empty() &&
                   rate >= 1 && rate <= 1000) {
            pace = {rate, false};
        } else if (problem.empty()) {
            problem = value.empty() ? std::string("--pace needs a value: ") + paceAccepted
                                    : "--pace=" + std::string(value) + ": expected " + paceAccepted;
        }
        it = arguments.erase(it);
    }
    return problem;
}

// What the page cannot do: it has no files, and the browser takes full screen only when asked
// with a key or a click.
std::string pageRefusal(const Options& options) {
    // Checked in this order and only the first refusal that applies is returned; an empty string
    // lets the start go on.
    if (!options.scene.empty()) {
        return "--scene=" + options.scene +
               ": the page reads no files (?balls and ?seed make scenes)";
    }
    if (!options.saveScene.empty()) {
        return "--save-scene=" + options.saveScene + ": the page writes no files";
    }
    if (!options.screenshot.empty()) {
        return "--screenshot=" + options.screenshot +
               ": the page writes no files (S offers the frame as a download)";
    }
    if (options.simulate) {
        return "--simulate runs without a window: the page always has one";
    }
    if (options.fullScreen) {
        return "--fullscreen: the browser gives full screen only when asked with a key or a "
               "click (press F)";
    }
    if (options.noShaders) {
        return "--no-shaders: the page draws every ball with shaders";
    }
    return "";
}

std::string pageUsage() {
    std::string text =
        "Spherarium: ten balls fall, bounce off a room and three pillars, and collide.\n"
        "\n"
        "Options go in the page's address, e.g. ?balls=1000&time-step=0.3&seed=7\n"
        "  time-step=X   simulated time per step, 0 to 10 (default 0.6)\n"
        "  balls=N       1 to 100000 balls (default 10)\n"
        "  seed=S        the stacked balls' places and velocities (default 1)\n"
        "  engine=NAME   classic (at most 10 balls) or exact\n"
        "  mute, follow, paused, overlay\n"
        "                sound off, camera on the red ball, paused, help panel shown\n"
        "  frames=N      draw N frames, show the frame rate and end\n"
        "  pace=P        display (default), fast, or N frames a second\n"
        "  help, version\n"
        "\n"
        "Keys:\n";
    for (const KeyHelp& key : keyHelp) {
        char line[96];
        std::snprintf(line, sizeof line, "  %-17s  %s\n", key.keys, key.effect);
        text += line;
    }
    return text;
}

bool refuse(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    showPageMessage(PageMessage::Refused, text.c_str());
    // Returns false so that main returns 1 after a refusal.
    return false;
}

// The loader's lookup: WebGL 1 function addresses from emscripten, cast to the plain function
// pointer type that loadGlFunctions takes.
void (*lookUp(const char* name))() {
    return reinterpret_cast<void (*)()>(emscripten_webgl1_get_proc_address(name));
}

bool start(int argc, char** argv) {
    // Static, so these live on after start returns while the browser keeps calling the loop.
    static std::vector<const char*> arguments(argv, argv + argc);
    static LoopPace pace;
    const std::string paceProblem = takePace(arguments, pace);
    static const CommandLine commandLine =
        parseCommandLine(static_cast<int>(arguments.size()), arguments.data());
    // A status below 0 means go on starting, 0 means show the text in the scene's place, above 0
    // means refuse; each check below runs only while nothing earlier has answered, so help or
    // version wins over a bad pace, and a bad pace over a page refusal.
    StartAnswer answer = answerWithoutStarting(commandLine, helpHint);
    if (commandLine.action == CommandLineAction::Help) {
        // The page shows its own usage, with the address's options, instead of the command line's
        // text.
        answer.text = pageUsage();
    }
    if (answer.status < 0 && !paceProblem.empty()) {
        answer = {2, "spherarium: " + paceProblem + "\n" + helpHint + "\n", false};
    }
    if (answer.status < 0) {
        const std::string refusal = pageRefusal(commandLine.options);
        if (!refusal.empty()) {
            answer = {2, "spherarium: " + refusal + "\n", false};
        }
    }
    if (answer.status == 0) {
        showPageMessage(PageMessage::Help, answer.text.c_str());
        return false;
    }
    if (answer.status > 0) {
        return refuse(answer.text);
    }

    // The scene and the options are set first, as the window is created at windowWidth by
    // windowHeight as they then stand.
    setUpSceneValues();
    applyOptions(commandLine.options);
    rememberStartView();
    glutInitWindowSize(windowWidth, windowHeight);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    if (glutCreateWindow("Spherarium") == 0) {
        return refuse("spherarium: the browser gives this page no WebGL\n");
    }
    // Sets windowWidth, windowHeight and the viewport once the context exists.
    onReshape(windowWidth, windowHeight);
    GlFunctions functions{};
    std::string problem;
    if (!loadGlFunctions(lookUp, functions)) {
        problem = "WebGL lacks shader functions";
    } else if (!prepareGlesFrame(functions, GlslTarget::Es100, nullptr, problem)) {
        problem = "cannot draw the scene: " + problem;
    }
    if (!problem.empty()) {
        return refuse("spherarium: " + problem + "\n");
    }
    // Without exact depth the page still starts; it only warns on stderr.
    if (!sphereImpostorsExactDepth()) {
        std::fputs("Spherarium: WebGL has no EXT_frag_depth: balls keep their front plane's "
                   "depth\n",
                   stderr);
    }
    // The hooks are set before the loop starts, so the first frame already finishes through
    // finishPageFrame and can use the browser's glyphs.
    prepareGlesPanelGlyphs = copyBrowserGlyphs;
    glesPanelLineHeight = 16;
    makeRoomForShots = reserveSphereImpostors;
    preloadSound(collisionSoundFile);
    frameFinisher = finishPageFrame;
    contactSound = playContactSound;
    startListening();
    std::string keys = "Keys:\n";
    for (const KeyHelp& key : keyHelp) {
        char line[96];
        std::snprintf(line, sizeof line, "  %-17s  %s\n", key.keys, key.effect);
        keys += line;
    }
    showPageKeys(keys.c_str());
    // The frame-rate and frame-run clocks start just before the loop, so their first interval
    // begins here.
    fpsLastTime = glutGet(GLUT_ELAPSED_TIME);
    startFrameRunClock();
    // A rate of 0 follows the display through requestAnimationFrame; the last argument 0 makes the
    // call return, so start and main return while the browser keeps calling pageFrame.
    emscripten_set_main_loop(pageFrame, pace.framesPerSecond, 0);
    if (pace.fast) {
        // The timing can be changed only once a main loop is set, hence after the call above.
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // 0 when the loop runs; 1 for help, version or a refusal.
    return start(argc, argv) ? 0 : 1;
}
