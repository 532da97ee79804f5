// Spherarium: balls in a room, from start-up to the toolkit's main loop, or to the end of a run
// without a window.
#include <GL/freeglut.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/frame_end.h"
#include "app/frame_run.h"
#include "app/gles_display.h"
#include "app/idle.h"
#include "app/mouse.h"
#include "app/options.h"
#include "app/reset.h"
#include "app/run_state.h"
#include "app/scene_files.h"
#include "app/simulate_run.h"
#include "app/window.h"
#include "files/standard_streams.h"
#include "physics/scene.h"
#include "physics/scene_generator.h"
#include "physics/simulation.h"
#include "platform/contact_sound.h"
#include "platform/sound_player.h"
#include "render/frame.h"
#include "render/graphics.h"
#include "render/graphics_driver.h"
#include "render/scene_view.h"

namespace {

// Our options are checked before the toolkit opens the display, so that --help, --version and
// a mistake answer anywhere and nothing starts on a bad one; the toolkit's own are left to it.
int answerWithoutStarting(const CommandLine& commandLine) {
    switch (commandLine.action) {
    case CommandLineAction::Help:
        std::fputs(usageText(), stdout);
        return 0;
    case CommandLineAction::Version:
        std::printf("spherarium %s\n", versionText());
        return 0;
    case CommandLineAction::Error:
        std::fprintf(stderr, "spherarium: %s\nTry 'spherarium --help' for more information.\n",
                     commandLine.error.c_str());
        return 2;
    case CommandLineAction::Run:
        break;
    }
    const Options& options = commandLine.options;
    const std::string problem =
        !options.screenshot.empty() ? checkScreenshotTarget(options.screenshot) : "";
    const std::string saveProblem =
        !options.saveScene.empty() ? checkSaveSceneTarget(options.saveScene) : "";
    for (const std::string* line : {&problem, &saveProblem}) {
        if (!line->empty()) {
            std::fprintf(stderr, "spherarium: %s\nTry 'spherarium --help' for more information.\n",
                         line->c_str());
            return 2;
        }
    }
    return -1;
}

// --scene's file is read before anything starts: a bad one ends the run with status 2 and one
// line, as a bad option does.
int loadScene(const Options& options) {
    if (options.scene.empty()) {
        return -1;
    }
    setUpSceneValues(); // the pillars the centres are checked against
    std::string error;
    if (!loadSceneFile(options.scene, error)) {
        std::fprintf(stderr, "spherarium: %s\n", error.c_str());
        return 2;
    }
    error = checkSceneEngine(options, loadedSceneBalls());
    if (!error.empty()) {
        std::fprintf(stderr, "spherarium: %s\nTry 'spherarium --help' for more information.\n",
                     error.c_str());
        return 2;
    }
    return -1;
}

// What a run with or without a window shares: the balls, the engine, the step and where the
// balls are saved at the end.
void applySceneOptions(const Options& options) {
    ballsChosen = options.balls;
    sceneSeed = options.seed;
    if (!placeLoadedScene()) {
        placeBalls(ballsChosen, sceneSeed);
    }
    physicsEngine = chosenEngine(options);
    if (options.timeStep) {
        timeStep = *options.timeStep;
    }
    saveSceneTarget = options.saveScene.empty() ? nullptr : options.saveScene.c_str();
}

void applyOptions(const Options& options) {
    applySceneOptions(options);
    if (ballCount > builtInBallCount) {
        const StartView view = startViewFor(highestBallCentre());
        cameraPosition = view.camera;
        farPlane = view.farPlane;
    }
    soundEnabled = options.mute ? 0 : soundEnabled;
    followBall = options.follow ? 1 : followBall;
    simulationPaused = options.paused ? 1 : 0;
    helpShown = options.overlay ? 1 : 0;
    // The ES frame makes its own impostors: the fixed-function frame's are never drawn.
    sphereShadersOff = options.noShaders || options.glesFrame ? 1 : 0;
    framesWanted = options.frames;
    frameRunScreenshot = options.screenshot.empty() ? nullptr : options.screenshot.c_str();
}

} // namespace

int main(int argc, char** argv) {
    // First of all, so that no descriptor we open becomes standard output by chance.
    if (const int failure = openStandardStreams(); failure != 0) {
        std::fprintf(stderr, "spherarium: cannot open /dev/null: %s\n", std::strerror(failure));
        return 1;
    }
    keepSoundOffTheSessionBus();
    static const CommandLine commandLine = parseCommandLine(argc, argv);
    int status = answerWithoutStarting(commandLine);
    if (status < 0) {
        status = loadScene(commandLine.options);
    }
    if (status >= 0) {
        return status;
    }
    if (commandLine.options.simulate) {
        // No window, GL, sound or display: only the scene's values and the step.
        applySceneOptions(commandLine.options);
        return runSimulation(*commandLine.options.simulate);
    }

    setUpScene();
    applyOptions(commandLine.options);
    rememberStartView();
    // Size and place before the toolkit reads its options, so that -geometry overrides them.
    glutInitWindowSize(windowWidth, windowHeight);
    glutInitWindowPosition(0, 0);
    // The toolkit sees its own options only, as the command line checked them.
    std::vector<char*> toolkitArgv{argv[0]};
    for (const std::string& argument : commandLine.toolkitArguments) {
        toolkitArgv.push_back(const_cast<char*>(argument.c_str()));
    }
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = static_cast<int>(toolkitArgv.size()) - 1;
    glutInit(&toolkitArgc, toolkitArgv.data());
    limitInitialWindowSize();
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    glutCreateWindow("Spherarium");
#ifdef SPHERARIUM_LEAK_CHECK
    keepGraphicsDriverLoaded();
#endif
    if (commandLine.options.fullScreen) {
        glutFullScreen();
    }
    setUpGraphics();
    limitWindowToDriver();
    if (commandLine.options.glesFrame) {
        std::string problem;
        if (!startGlesFrame(problem)) {
            std::fprintf(stderr, "spherarium: --gles-frame: %s\n", problem.c_str());
            return 1;
        }
    }
    preloadSound(collisionSoundFile); // decoded off this thread: the first contact does not wait
    frameFinisher = finishFrame;
    contactSound = playContactSound;
    glutReshapeFunc(onReshape);
    glutSpecialFunc(onSpecialKey);
    glutKeyboardFunc(onKey);
    glutMouseFunc(onMouseButton);
    glutMotionFunc(onMouseDrag);
    glutMouseWheelFunc(onMouseWheel);
    glutIdleFunc(stepSimulation);
    glutDisplayFunc(onDisplay);
    if (framesWanted > 0) {
        watchFrameRunWindow();
    }
    startFrameRunClock();
    glutMainLoop();
    return 0;
}
