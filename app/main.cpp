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
#include "app/shoot.h"
#include "app/simulate_run.h"
#include "app/start.h"
#include "app/window.h"
#include "files/standard_streams.h"
#include "physics/scene.h"
#include "physics/simulation.h"
#include "platform/contact_sound.h"
#include "platform/sound_player.h"
#include "render/frame.h"
#include "render/graphics.h"
#include "render/graphics_driver.h"

namespace {

constexpr const char* helpHint = "Try 'spherarium --help' for more information.";

} // namespace

int main(int argc, char** argv) {
    // First of all, so that no descriptor we open becomes standard output by chance.
    if (const int failure = openStandardStreams(); failure != 0) {
        std::fprintf(stderr, "spherarium: cannot open /dev/null: %s\n", std::strerror(failure));
        return 1;
    }
    keepSoundOffTheSessionBus();
    static const CommandLine commandLine = parseCommandLine(argc, argv);
    // Our options are checked before the toolkit opens the display, so that --help, --version
    // and a mistake answer anywhere and nothing starts on a bad one; the toolkit's own are left
    // to it. --scene's file is read before anything starts too.
    StartAnswer answer = answerWithoutStarting(commandLine, helpHint);
    if (answer.status < 0) {
        answer = loadSceneOption(commandLine.options, helpHint);
    }
    if (answer.status >= 0) {
        return printAnswer(answer);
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
    makeRoomForShots = sphereShadersReady;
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
