// --frames: a run that draws a set number of frames, reports its pace and ends.
#pragma once

#include <cstddef>

/// Takes the run's start time (steady clock); called as the main loop starts.
void startFrameRunClock();

/// True once framesWanted frames are drawn (never when framesWanted is 0).
bool frameRunComplete();

/// Writes the report line into line: "frames=F steps=N seconds=S fps=R step_us=U", where N is
/// the steps made before the last frame, R is F / S and U the steps' mean cost (0 when none).
void formatFrameRunReport(char* line, std::size_t size, long long frames, double seconds,
                          long long steps, double stepMicroseconds);

/// In a --frames run, the window manager's close, an X error (the window destroyed from
/// outside) or the loss of the X connection ends the run with status 1 and one line on standard
/// error: "spherarium: the window was closed after F of N frames", or "was lost (the X error)",
/// or "the connection to the X server was lost"; the toolkit's close would end it with 0.
void watchFrameRunWindow();

/// Prints the report for the frames drawn since startFrameRunClock on standard output, saves
/// the balls for --save-scene and ends the program: status 0, or 1 when its screenshot or its
/// balls could not be saved.
[[noreturn]] void endFrameRun();
