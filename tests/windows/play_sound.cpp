// A Windows program on the platform layer: plays the file named on its command line (by default
// Explode.wav) and says whether it started.
#include "platform/sound_player.h"

#include <cstdio>

int main(int argc, char** argv) {
    const char* fileName = argc > 1 ? argv[1] : "Explode.wav";
    preloadSound(fileName);
    const bool started = playSoundAsync(fileName);
    std::printf("%s: %s\n", fileName, started ? "playing" : "not played");
    if (started && soundStatus(fileName) == SoundStatus::Unknown) {
        stopSound();
    }
    return started ? 0 : 1;
}
