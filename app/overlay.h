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

/// Where the panel goes in a viewport height pixels high, in window pixels (y up): its
/// background, and the pen position and baseline of its first line, for a font whose lines are
/// lineHeight apart and whose glyphs advance helpPanelCharWidth.
struct HelpPanelLayout {
    int left = 0, bottom = 0, right = 0, top = 0;
    int textX = 0;
    int baseline = 0;
};
inline constexpr int helpPanelMargin = 8;
inline constexpr int helpPanelPadding = 10;
inline constexpr int helpPanelCharWidth = 9; // the 9 x 15 font's advance
HelpPanelLayout helpPanelLayout(const char* text, int height, int lineHeight);

/// The panel's colours: the background's and the text's, red, green, blue, alpha.
inline constexpr float helpPanelBackground[4] = {0.0f, 0.0f, 0.1f, 0.75f};
inline constexpr float helpPanelInk[4] = {1.0f, 1.0f, 0.85f, 1.0f};

/// Draws the panel in the top-left corner of the viewport with the toolkit's 9 x 15 bitmap font
/// (through prepareOverlayFont's texture when it could be made), lighting and depth off; restores
/// every state, matrix and the matrix mode it changed. Allocates nothing of its own.
void drawHelpOverlay();
