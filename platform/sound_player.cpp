#include "platform/sound_player.h"

#ifdef _WIN32

#include <windows.h>

#include <mmsystem.h>

void keepSoundOffTheSessionBus() {}

// The system plays by name and keeps nothing, so there is nothing to load ahead.
void preloadSound(const char*) {}

// The system's call has no loudness of its own.
bool playSoundAsync(const char* fileName, double) {
    return PlaySoundA(fileName, nullptr, SND_FILENAME | SND_ASYNC) != FALSE;
}

void stopSound() {
    PlaySoundA(nullptr, nullptr, 0);
}

SoundStatus soundStatus(const char*) {
    return SoundStatus::Unknown;
}

const char* soundProblem(const char*) {
    return nullptr;
}

#else

#include <SDL.h>
#include <SDL_mixer.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef __linux__
#include <dlfcn.h>
#endif

#include "files/regular_file.h"

namespace {

// The device's format, fixed: a file's declared rate never sets the device's pace.
constexpr int deviceRate = 44100;
constexpr int deviceChannels = 2;
// Frames per device buffer: about 23 ms, so that a contact is heard at once.
constexpr int deviceFrames = 1024;
// A sound file bigger than this is refused rather than read into memory.
constexpr std::size_t maxFileBytes = std::size_t{64} << 20;
// The most SDL may fill in one piece. Converting a file declaring a very low rate would
// otherwise take gigabytes (1 Hz becomes 44100 frames a frame).
constexpr std::size_t maxPieceBytes = std::size_t{512} << 20;
// Read in pieces, so that exit does not wait for a large file.
constexpr std::size_t readPieceBytes = std::size_t{1} << 20;

enum class Device { Closed, Open, Failed };

struct Sound {
    SoundStatus status = SoundStatus::Loading;
    Mix_Chunk* chunk = nullptr;
    std::string problem; // soundProblem's words once Unplayable
};

// Shared by the caller's thread and the loader. Never destroyed: a loader still decoding at
// exit must not find it gone. The mutex is never held across a read, a decode or a device call.
struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::map<std::string, Sound, std::less<>> sounds;
    std::deque<std::string> queue;
    std::thread loader;
    bool loaderStarted = false;
    bool loaderBusy = false;
    Device device = Device::Closed;
    const char* deviceProblem = nullptr; // soundProblem's words once Failed
    std::atomic<bool> stopping{false};
    std::atomic<bool> complained{false};
};

Shared& shared() {
    static Shared* const state = new Shared;
    return *state;
}

// One line for the whole run, whatever fails and however often it is asked again.
void complain(const std::string& reason) {
    if (!shared().complained.exchange(true)) {
        std::fprintf(stderr, "Spherarium: sound is off: %s\n", reason.c_str());
    }
}

SDL_malloc_func realMalloc = nullptr;
SDL_calloc_func realCalloc = nullptr;
SDL_realloc_func realRealloc = nullptr;
SDL_free_func realFree = nullptr;
std::atomic<bool> refusedPiece{false};

void* refuse() {
    refusedPiece = true;
    return nullptr;
}

void* SDLCALL cappedCalloc(size_t count, size_t size) {
    return size != 0 && count > maxPieceBytes / size ? refuse() : realCalloc(count, size);
}

void* SDLCALL cappedRealloc(void* memory, size_t size) {
    return size > maxPieceBytes ? refuse() : realRealloc(memory, size);
}

// Conversion buffers come from calloc, and decoders grow theirs with realloc; both are filled
// whole. malloc is left alone: SDL takes a data chunk at the size the file declares, which may
// be far beyond the bytes that are there, and writes only those. The allocator SDL started with
// is wrapped, so memory from either side may be freed by the other.
void capSdlAllocations() {
    SDL_GetOriginalMemoryFunctions(&realMalloc, &realCalloc, &realRealloc, &realFree);
    SDL_SetMemoryFunctions(realMalloc, cappedCalloc, cappedRealloc, realFree);
}

void SDLCALL dropLogLine(void*, int, SDL_LogPriority, const char*) {}

#ifdef __linux__
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own errors (eight lines for a machine without a sound card) straight to
// stderr. SDL loads the same library later; the handle is kept open so the handler stays.
void silenceAlsa() {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return;
    }
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(ErrorHandler);
    void* symbol = dlsym(library, "snd_lib_error_set_handler");
    if (symbol != nullptr) {
        SetHandler setHandler = nullptr;
        std::memcpy(&setHandler, &symbol, sizeof setHandler);
        setHandler(ignoreAlsaError);
    }
}
#else
void silenceAlsa() {}
#endif

// On the loader thread; the problem is empty on success, and shortProblem then null.
std::string openDevice(const char*& shortProblem) {
    shortProblem = nullptr;
    // SDL would otherwise catch SIGINT and SIGTERM for an event queue that nobody reads.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Spherarium");
    // SDL's own notices (the disk driver announces itself) would break the one-line promise.
    SDL_LogSetOutputFunction(dropLogLine, nullptr);
    silenceAlsa();
    capSdlAllocations();

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        shortProblem = "no audio driver";
        std::string problem = std::string("no audio: ") + SDL_GetError();
        SDL_Quit();
        return problem;
    }
    // No allowed changes: SDL converts to the hardware's format behind the device.
    if (Mix_OpenAudioDevice(deviceRate, AUDIO_S16SYS, deviceChannels, deviceFrames, nullptr, 0) !=
        0) {
        shortProblem = "no audio device";
        std::string problem = std::string("no audio device: ") + SDL_GetError();
        SDL_Quit();
        return problem;
    }
    Mix_AllocateChannels(1);
    return {};
}

// Reads a sound file whole, without ever blocking, in pieces so that exit need not wait for it.
std::string readSoundFile(const std::string& name, std::vector<Uint8>& bytes) {
    FileProblem opened = FileProblem::None;
    int error = 0;
    const int file = openRegularFile(name.c_str(), opened, error);
    if (opened == FileProblem::NotRegular) {
        return name + " is not a regular file";
    }
    if (file < 0) {
        return "cannot open " + name + ": " + std::strerror(error);
    }
    std::string problem;
    struct stat info {};
    if (fstat(file, &info) != 0) {
        problem = "cannot open " + name + ": " + std::strerror(errno);
    } else if (info.st_size == 0) {
        problem = name + " is empty";
    } else if (static_cast<std::size_t>(info.st_size) > maxFileBytes) {
        problem = name + " is larger than 64 MiB";
    } else {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size() && !shared().stopping) {
            const ssize_t count =
                read(file, bytes.data() + done, std::min(readPieceBytes, bytes.size() - done));
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                problem = "cannot read " + name + ": " + std::strerror(errno);
                break;
            }
            if (count == 0) { // cut short since fstat
                bytes.resize(done);
                break;
            }
            done += static_cast<std::size_t>(count);
        }
    }
    close(file);
    return problem;
}

// On the loader thread, with the device open. Sets chunk, or returns the problem.
std::string loadSound(const std::string& name, Mix_Chunk*& chunk) {
    std::vector<Uint8> bytes;
    std::string problem = readSoundFile(name, bytes);
    if (!problem.empty() || shared().stopping) {
        return problem;
    }
    if (bytes.empty()) {
        return name + " is empty";
    }
    refusedPiece = false;
    // The mixer decodes the file and converts it to the device's format, once.
    chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (chunk == nullptr) {
        return refusedPiece ? name + " is too long to keep in memory"
                            : "cannot play " + name + ": " + Mix_GetError();
    }
    if (chunk->alen == 0) {
        Mix_FreeChunk(chunk);
        chunk = nullptr;
        return name + " holds no sound";
    }
    return {};
}

void loaderMain() {
    Shared& s = shared();
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&] { return s.stopping || !s.queue.empty(); });
        if (s.stopping) {
            return;
        }
        const std::string name = s.queue.front();
        const bool needDevice = s.device == Device::Closed;
        s.loaderBusy = true;
        lock.unlock();

        const char* shortDeviceProblem = nullptr;
        std::string deviceProblem = needDevice ? openDevice(shortDeviceProblem) : std::string();
        Mix_Chunk* chunk = nullptr;
        std::string problem = deviceProblem.empty() ? loadSound(name, chunk) : deviceProblem;

        lock.lock();
        s.loaderBusy = false;
        if (s.stopping) {
            return; // the process is ending; what was loaded goes with it
        }
        if (!deviceProblem.empty()) {
            // Without a device nothing will play: every file asked for is off for good.
            s.device = Device::Failed;
            s.deviceProblem = shortDeviceProblem;
            for (auto& entry : s.sounds) {
                entry.second.status = SoundStatus::Unplayable;
            }
            s.queue.clear();
        } else {
            s.device = Device::Open;
            s.queue.pop_front();
            Sound& sound = s.sounds[name];
            sound.chunk = chunk;
            sound.status = chunk != nullptr ? SoundStatus::Ready : SoundStatus::Unplayable;
            if (chunk == nullptr) {
                sound.problem = name + " not playable";
            }
        }
        if (!problem.empty()) {
            complain(problem);
        }
    }
}

// Runs at exit on the thread that called exit. A loader in the middle of a decode is left to
// end with the process; the device is then only silenced, since the mixer is still in use.
void closeSound() {
    Shared& s = shared();
    bool loaderIdle = false;
    bool deviceOpen = false;
    {
        const std::lock_guard lock(s.mutex);
        s.stopping = true;
        loaderIdle = !s.loaderBusy;
        deviceOpen = s.device == Device::Open;
    }
    s.wake.notify_all();
    if (!loaderIdle) {
        s.loader.detach();
        if (deviceOpen) {
            Mix_HaltChannel(-1);
        }
        return;
    }
    s.loader.join();
    if (deviceOpen) {
        Mix_HaltChannel(-1);
        for (auto& entry : s.sounds) {
            Mix_FreeChunk(entry.second.chunk);
            entry.second.chunk = nullptr;
        }
        Mix_CloseAudio();
    }
    Mix_Quit();
    SDL_Quit();
}

// With the mutex held: queues fileName and starts the loader on the first request.
void request(Shared& s, const char* fileName) {
    s.sounds.emplace(fileName, Sound{});
    s.queue.emplace_back(fileName);
    if (!s.loaderStarted) {
        s.loaderStarted = true;
        s.loader = std::thread(loaderMain);
        std::atexit(closeSound);
    }
    s.wake.notify_one();
}

} // namespace

void keepSoundOffTheSessionBus() {
    setenv("DBUS_SESSION_BUS_ADDRESS", noSessionBus, 0);
}

void preloadSound(const char* fileName) {
    Shared& s = shared();
    const std::lock_guard lock(s.mutex);
    if (fileName != nullptr && !s.stopping && s.device != Device::Failed &&
        s.sounds.find(fileName) == s.sounds.end()) {
        request(s, fileName);
    }
}

bool playSoundAsync(const char* fileName, double volume) {
    if (fileName == nullptr) {
        return false;
    }
    Shared& s = shared();
    Mix_Chunk* chunk = nullptr;
    {
        const std::lock_guard lock(s.mutex);
        if (s.stopping || s.device == Device::Failed) {
            return false;
        }
        const auto entry = s.sounds.find(fileName);
        if (entry == s.sounds.end()) {
            request(s, fileName);
            return false;
        }
        if (entry->second.status != SoundStatus::Ready) {
            return false;
        }
        chunk = entry->second.chunk;
    }
    // One channel: a burst of contacts restarts the sound instead of piling up.
    const double level = volume > 0.0 ? (volume < 1.0 ? volume : 1.0) : 0.0; // NaN: silent
    Mix_Volume(0, static_cast<int>(level * MIX_MAX_VOLUME + 0.5));
    return Mix_PlayChannel(0, chunk, 0) == 0;
}

void stopSound() {
    Shared& s = shared();
    bool deviceOpen = false;
    {
        const std::lock_guard lock(s.mutex);
        deviceOpen = s.device == Device::Open && !s.stopping;
    }
    if (deviceOpen) {
        Mix_HaltChannel(-1);
    }
}

SoundStatus soundStatus(const char* fileName) {
    Shared& s = shared();
    const std::lock_guard lock(s.mutex);
    if (s.device == Device::Failed) {
        return SoundStatus::Unplayable;
    }
    const auto entry = fileName != nullptr ? s.sounds.find(fileName) : s.sounds.end();
    return entry == s.sounds.end() ? SoundStatus::Unknown : entry->second.status;
}

const char* soundProblem(const char* fileName) {
    Shared& s = shared();
    const std::lock_guard lock(s.mutex);
    if (s.device == Device::Failed) {
        return s.deviceProblem;
    }
    const auto entry = fileName != nullptr ? s.sounds.find(fileName) : s.sounds.end();
    if (entry == s.sounds.end() || entry->second.status != SoundStatus::Unplayable) {
        return nullptr;
    }
    return entry->second.problem.c_str();
}

#endif
