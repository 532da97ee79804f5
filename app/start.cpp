/*
 * Turns parsed options into early answers and into the run's global state. An answer with status
 * -1 means go on; any other is printed with printAnswer and ends the run with that status.
 * loadSceneOption has to run before applySceneOptions, because placement uses the balls it keeps
 * and falls back to generated balls when none are kept. applyOptions adds the window's settings on
 * top of applySceneOptions.
 */
#include "app/start.h"

#include <cstdio>

#include "app/run_state.h"
#include "app/scene_files.h"
#include "physics/scene.h"
#include "physics/scene_generator.h"
#include "physics/simulation.h"
#include "render/scene_view.h"

// The fixed-function frame's switch lives with the desktop's graphics, which the web has not.
#ifndef __EMSCRIPTEN__
#include "render/graphics.h"
#endif

namespace {

// Every mistake ends with status 2 on standard error, followed by the help hint on its own line.
StartAnswer mistake(const std::string& line, const char* helpHint) {
    return {2, "spherarium: " + line + "\n" + helpHint + "\n", false};
}

} // namespace

StartAnswer answerWithoutStarting(const CommandLine& commandLine, const char* helpHint) {
    switch (commandLine.action) {
    case CommandLineAction::Help:
        return {0, usageText(), true};
    case CommandLineAction::Version:
        return {0, std::string("spherarium ") + versionText() + "\n", true};
    case CommandLineAction::Error:
        return mistake(commandLine.error, helpHint);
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
            return mistake(*line, helpHint);
        }
    }
    // A default StartAnswer has status -1, so the run goes on.
    return {};
}

int printAnswer(const StartAnswer& answer) {
    std::fputs(answer.text.c_str(), answer.toStdout ? stdout : stderr);
    return answer.status;
}

StartAnswer loadSceneOption(const Options& options, const char* helpHint) {
    if (options.scene.empty()) {
        return {};
    }
    setUpSceneValues(); // the pillars the centres are checked against
    std::string error;
    if (!loadSceneFile(options.scene, error)) {
        // Unlike mistake, a fault in the file itself is reported without the help hint.
        return {2, "spherarium: " + error + "\n", false};
    }
    // The engine check sees how many balls the file holds, so it runs only after a successful
    // load.
    error = checkSceneEngine(options, loadedSceneBalls());
    if (!error.empty()) {
        return mistake(error, helpHint);
    }
    return {};
}

void applySceneOptions(const Options& options) {
    ballsChosen = options.balls;
    sceneSeed = options.seed;
    // A loaded file wins over --balls and --seed, although both are still stored in ballsChosen
    // and sceneSeed.
    if (!placeLoadedScene()) {
        placeBalls(ballsChosen, sceneSeed);
    }
    physicsEngine = chosenEngine(options);
    if (options.timeStep) {
        timeStep = *options.timeStep;
    }
    // saveSceneTarget points into the options' string, so options must outlive the run;
    // frameRunScreenshot below relies on the same.
    saveSceneTarget = options.saveScene.empty() ? nullptr : options.saveScene.c_str();
}

void applyOptions(const Options& options) {
    applySceneOptions(options);
    // Only scenes with more balls than the built-in count get a camera and far plane fitted to the
    // highest ball centre.
    if (ballCount > builtInBallCount) {
        const StartView view = startViewFor(highestBallCentre());
        cameraPosition = view.camera;
        farPlane = view.farPlane;
    }
    // --mute can only turn sound off and --follow can only turn following on, while --paused and
    // --overlay set their flags either way.
    soundEnabled = options.mute ? 0 : soundEnabled;
    followBall = options.follow ? 1 : followBall;
    simulationPaused = options.paused ? 1 : 0;
    helpShown = options.overlay ? 1 : 0;
#ifndef __EMSCRIPTEN__
    // The ES frame makes its own impostors: the fixed-function frame's are never drawn.
    sphereShadersOff = options.noShaders || options.glesFrame ? 1 : 0;
#endif
    framesWanted = options.frames;
    frameRunScreenshot = options.screenshot.empty() ? nullptr : options.screenshot.c_str();
}
