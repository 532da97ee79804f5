// The sound player on the web page: emscripten's SDL mixer emulation, which decodes the file
// with the browser's audio and plays it through Web Audio. The browser lets a page make sound
// only after a click or a key; the emulation resumes its audio then, and a contact before that
// plays nothing. Same contract as the desktop player (sound_player.h): nothing waits, and a
// failure is told once on stderr.
#include <SDL/SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sound_player.h"

namespace {

// One file at a time is all the program plays; its name, chunk and standing.
struct Loaded {
    std::string file;
    Mix_Chunk* chunk = nullptr;
    SoundStatus status = SoundStatus::Unknown;
};

Loaded loaded;
bool deviceOpen = false;
bool deviceFailed = false;
bool complained = false;

void complain(const std::string& reason) {
    if (!complained) {
        complained = true;
        std::fprintf(stderr, "Spherarium: sound is off: %s\n", reason.c_str());
    }
}

Loaded& load(const char* fileName) {
    if (loaded.status != SoundStatus::Unknown && loaded.file == fileName) {
        return loaded;
    }
    loaded = Loaded{fileName, nullptr, SoundStatus::Unplayable};
    if (!deviceOpen && !deviceFailed) {
        deviceOpen = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        deviceFailed = !deviceOpen;
    }
    if (!deviceOpen) {
        complain("the browser has no audio");
        return loaded;
    }
    // Decoded by the browser, in the background: a start before it is done begins when it is.
    loaded.chunk = Mix_LoadWAV(fileName);
    if (loaded.chunk == nullptr) {
        complain(std::string("cannot read ") + fileName);
        return loaded;
    }
    loaded.status = SoundStatus::Ready;
    return loaded;
}

} // namespace

void preloadSound(const char* fileName) {
    load(fileName);
}

bool playSoundAsync(const char* fileName, double volume) {
    Loaded& sound = load(fileName);
    if (sound.status != SoundStatus::Ready) {
        return false;
    }
    const double clamped = volume > 1.0 ? 1.0 : (volume > 0.0 ? volume : 0.0);
    Mix_HaltChannel(0); // a new start cuts off the sound still playing
    Mix_Volume(0, static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME)));
    return Mix_PlayChannel(0, sound.chunk, 0) >= 0;
}

void stopSound() {
    if (deviceOpen) {
        Mix_HaltChannel(-1);
    }
}

SoundStatus soundStatus(const char* fileName) {
    return loaded.file == fileName ? loaded.status : SoundStatus::Unknown;
}

// The browser's audio has no session bus to keep away from.
void keepSoundOffTheSessionBus() {}

const char* soundProblem(const char* fileName) {
    if (deviceFailed) {
        return "no audio in the browser";
    }
    if (loaded.file == fileName && loaded.status == SoundStatus::Unplayable) {
        return "Explode.wav not playable";
    }
    return nullptr;
}
