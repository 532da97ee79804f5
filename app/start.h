// What a run does with its options before anything starts, shared by the desktop program, the
// web page and the physics under node: answering --help, --version and mistakes, reading
// --scene's file, and putting the options into the scene and the run's state.
#pragma once

#include <string>

#include "app/options.h"

/// How a command line is answered without starting: status -1 to go on; otherwise the status to
/// end with and the text to show (on standard output when toStdout, else standard error).
struct StartAnswer {
    int status = -1;
    std::string text;
    bool toStdout = false;
};

/// --help, --version, a mistake (its line, then helpHint) and a --screenshot or --save-scene
/// file that exists already.
StartAnswer answerWithoutStarting(const CommandLine& commandLine, const char* helpHint);

/// Prints answer's text where it belongs and returns its status.
int printAnswer(const StartAnswer& answer);

/// Reads --scene's file, when there is one, and checks its size against the engine. Status -1
/// to go on, else 2 with the problem's line.
StartAnswer loadSceneOption(const Options& options, const char* helpHint);

/// What a run with or without a window shares: the balls, the engine, the step and where the
/// balls are saved at the end.
void applySceneOptions(const Options& options);

/// applySceneOptions, then the start view for a stacked scene and the window's settings: sound,
/// camera, pause, panel, the plain spheres and the frame run.
void applyOptions(const Options& options);
