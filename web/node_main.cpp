// The physics under node, from the same sources as the page: --simulate runs with the host's
// files (--scene, --save-scene), so that its saved scenes can be compared with the desktop's
// bit for bit. Anything that needs a window is refused.
#include <cstdio>

#include "app/options.h"
#include "app/simulate_run.h"
#include "app/start.h"

namespace {
constexpr const char* helpHint = "Try 'spherarium --help' for more information.";
} // namespace

int main(int argc, char** argv) {
    static const CommandLine commandLine = parseCommandLine(argc, argv);
    StartAnswer answer = answerWithoutStarting(commandLine, helpHint);
    if (answer.status < 0 && !commandLine.options.simulate) {
        answer = {2,
                  "spherarium: this build runs --simulate=STEPS only; the page draws the scene\n",
                  false};
    }
    if (answer.status < 0) {
        answer = loadSceneOption(commandLine.options, helpHint);
    }
    if (answer.status >= 0) {
        return printAnswer(answer);
    }
    applySceneOptions(commandLine.options);
    return runSimulation(*commandLine.options.simulate);
}
