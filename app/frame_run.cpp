/*
 * Times a --frames run on the steady clock, from startFrameRunClock to endFrameRun, and decides
 * when the wanted frames are drawn. At the end it prints one report line and ends with a status
 * set by the screenshot and scene saves.
 */
#include "app/frame_run.h"

#include <chrono>
#include <cstdio>

#include "app/run_state.h"
#include "app/scene_files.h"
#include "app/window.h"

namespace {
std::chrono::steady_clock::time_point runStart;
} // namespace

void startFrameRunClock() {
    runStart = std::chrono::steady_clock::now();
}

bool frameRunComplete() {
    return framesWanted > 0 && framesDrawn >= framesWanted;
}

void formatFrameRunReport(char* line, std::size_t size, long long frames, double seconds,
                          long long steps, double stepMicroseconds) {
    // Zero seconds or zero steps give 0 instead of dividing by zero. For example, 300 frames in
    // 5.0 s give fps=60.0.
    const double rate = seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0;
    const double meanStep = steps > 0 ? stepMicroseconds / static_cast<double>(steps) : 0.0;
    std::snprintf(line, size, "frames=%lld steps=%lld seconds=%.3f fps=%.1f step_us=%.3f", frames,
                  steps, seconds, rate, meanStep);
}

void endFrameRun() {
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - runStart;
    char line[160];
    formatFrameRunReport(line, sizeof line, framesDrawn, seconds.count(), stepCalls,
                         stepMicroseconds);
    std::puts(line);
    const bool saved = saveSceneAtEnd();
    // The scene is saved even when the screenshot failed; either failure gives status 1.
    quitProgram(frameRunFailed != 0 || !saved ? 1 : 0);
}
