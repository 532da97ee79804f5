// The help overlay: a 2-D panel over the frame with every key and the run's live figures.
#pragma once

#include <cstddef>

/// The live figures the panel shows.
struct HelpFigures {
    double timeStep;
    bool paused;
    bool soundOn;
    bool following;
    long long frameRate; // frames drawn a second; below 0: none published yet
    double simulatedTime;
    double stepMicroseconds;            // mean over the last second; below 0: no step in it
    int passes;                         // of the last step
    long long contacts;                 // over the last second
    int balls = 0;                      // in the scene
    const char* engine = "";            // the step's name
    const char* soundProblem = nullptr; // why no sound is heard whatever F4 says; or null
};

/// The figures as the program-wide variables hold them now.
HelpFigures currentHelpFigures();

/// The panel's text, lines separated by '\n', into text (truncated to size, always
/// terminated). The time step to 9 decimals, trailing zeros cut: the keys' steps of 0.1 leave
/// rounding errors that are not the user's. Writes only into text: nothing is allocated.
void formatHelpText(char* text, std::size_t size, const HelpFigures& figures);

/// Draws the panel in the top-left corner of the viewport with the toolkit's 9 x 15 bitmap font
/// (through prepareOverlayFont's texture when it could be made), lighting and depth off; restores
/// every state, matrix and the matrix mode it changed. Allocates nothing of its own.
void drawHelpOverlay();
