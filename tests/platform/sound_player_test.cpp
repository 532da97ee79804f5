// The player keeps program-wide state (SDL, the device, the loader, the kept sounds), so every
// scenario runs in a forked child with its own environment, its stdout and stderr caught in
// files. SDL's disk driver stands in for a sound card: it writes what the device plays to a
// file, in real time, in the device's format (44.1 kHz, stereo, 16-bit).
#include "platform/sound_player.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "byte_builder.h"
#include "platform/contact_sound.h"
#include "wav_files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int deviceRate = 44100;
constexpr int deviceFrameBytes = 4; // 16-bit stereo
constexpr int deviceFrames = 1024;  // the player's device buffer
constexpr int audibleLevel = 1000;  // of 32767; the tones peak at half scale
// What the device may take in beyond a sound: a few buffers.
constexpr std::uintmax_t slackBytes = 4 * deviceFrames * deviceFrameBytes;

std::uintmax_t deviceBytes(double seconds) {
    return static_cast<std::uintmax_t>(seconds * deviceRate) * deviceFrameBytes;
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string readText(const std::string& path) {
    const Bytes b = readFile(path);
    return std::string(b.begin(), b.end());
}

// Device frames with a channel louder than the audible level.
long audibleFrames(const Bytes& samples) {
    long count = 0;
    for (std::size_t i = 0; i + deviceFrameBytes <= samples.size(); i += deviceFrameBytes) {
        const auto left = static_cast<std::int16_t>(samples[i] | (samples[i + 1] << 8));
        const auto right = static_cast<std::int16_t>(samples[i + 2] | (samples[i + 3] << 8));
        count += std::max(std::abs(left), std::abs(right)) > audibleLevel ? 1 : 0;
    }
    return count;
}

bool contains(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

std::uintmax_t sizeOf(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

// In the child: waits until the disk driver has written extraBytes more than it had, which with
// its real-time pace means the device has played that much. Gives up after a generous deadline.
bool waitForCapture(const std::string& path, std::uintmax_t extraBytes) {
    const std::uintmax_t start = sizeOf(path);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        if (sizeOf(path) >= start + extraBytes) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// In the child: waits until the loader has done with fileName.
SoundStatus waitForLoad(const std::string& fileName) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (soundStatus(fileName.c_str()) == SoundStatus::Loading && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return soundStatus(fileName.c_str());
}

// In the child: plays fileName once it is loaded and lets the device play seconds of it.
int playOnceLoaded(const std::string& fileName, const std::string& capture, double seconds) {
    preloadSound(fileName.c_str());
    if (waitForLoad(fileName) != SoundStatus::Ready) {
        return 10;
    }
    if (soundProblem(fileName.c_str()) != nullptr) {
        return 13;
    }
    if (!playSoundAsync(fileName.c_str())) {
        return 11;
    }
    return waitForCapture(capture, deviceBytes(seconds) + slackBytes) ? 0 : 12;
}

struct ChildResult {
    bool exited = false; // ended by exit, with status code
    int code = -1;
    int signal = 0; // or ended by this signal
    bool hung = false;
    Clock::time_point ended; // when the parent saw it end, within 5 ms
    std::string out;
    std::string err;
};

using Environment = std::vector<std::pair<const char*, const char*>>;

const Environment diskDriver = {{"SDL_AUDIODRIVER", "disk"}};

// A 0.4 s tone at the device's own format, so that it reaches the device byte for byte.
const auto toneChannels = tone(deviceRate * 2 / 5, 440.0 / deviceRate, 2);

class SoundPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "spherarium-sound-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        toneFile = dir + "/tone.wav";
        capture = dir + "/capture.raw";
        toneData = pcm16Samples(toneChannels);
        writeFile(toneFile, wavFile({WavEncoding::Pcm16, 2, deviceRate}, toneChannels));
    }

    void TearDown() override { fs::remove_all(dir); }

    // Runs body in a fresh child; its return value is the child's exit status, given to exit()
    // so that exit handlers run as they do in the program.
    ChildResult runChild(const Environment& environment, const std::function<int()>& body) {
        const std::string outPath = dir + "/stdout.txt";
        const std::string errPath = dir + "/stderr.txt";
        std::fflush(nullptr); // nothing buffered here may be written twice by the child
        const pid_t pid = fork();
        if (pid == 0) {
            unsetenv("AUDIODEV");
            unsetenv("SDL_DISKAUDIODELAY");
            setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
            for (const auto& [name, value] : environment) {
                setenv(name, value, 1);
            }
            keepSoundOffTheSessionBus(); // as the program does before anything else
            if (!std::freopen(outPath.c_str(), "w", stdout) ||
                !std::freopen(errPath.c_str(), "w", stderr)) {
                _exit(99);
            }
            std::exit(body());
        }
        ChildResult result;
        if (pid < 0) {
            ADD_FAILURE() << "fork failed";
            return result;
        }
        int status = 0;
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                result.hung = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        result.ended = Clock::now();
        result.exited = WIFEXITED(status);
        result.code = result.exited ? WEXITSTATUS(status) : -1;
        result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        result.out = readText(outPath);
        result.err = readText(errPath);
        return result;
    }

    std::string dir;
    std::string toneFile;
    std::string capture;
    Bytes toneData;
};

void expectCleanExit(const ChildResult& r) {
    EXPECT_FALSE(r.hung) << "the child did not end";
    EXPECT_TRUE(r.exited) << "ended by signal " << r.signal;
    EXPECT_EQ(r.code, 0) << "stderr: " << r.err;
    EXPECT_EQ(r.out, "") << "stdout belongs to the program";
}

void expectOneLine(const ChildResult& r, const std::string& reason) {
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.rfind("Spherarium: sound is off: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
}

// A session bus the user has is left alone; without one, none can be found or started.
TEST_F(SoundPlayerTest, KeepsOffTheSessionBusOnlyWhenThereIsNone) {
    const ChildResult r = runChild({}, [] {
        const std::string users = "unix:path=/run/user/1000/bus";
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        keepSoundOffTheSessionBus();
        const char* set = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (set == nullptr || std::string(set) != noSessionBus) {
            return 1;
        }
        setenv("DBUS_SESSION_BUS_ADDRESS", users.c_str(), 1);
        keepSoundOffTheSessionBus();
        return std::getenv("DBUS_SESSION_BUS_ADDRESS") == users ? 0 : 2;
    });
    expectCleanExit(r);
}

TEST_F(SoundPlayerTest, PlaysTheWholeSoundOnceOnTheDevice) {
    const ChildResult r =
        runChild(diskDriver, [&] { return playOnceLoaded(toneFile, capture, 0.4); });
    expectCleanExit(r);
    EXPECT_EQ(r.err, "");
    const Bytes played = readFile(capture);
    EXPECT_TRUE(contains(played, toneData)) << "the tone is not in the device's output";
    EXPECT_LE(audibleFrames(played), audibleFrames(toneData)) << "more than one tone was played";
}

TEST_F(SoundPlayerTest, ANewSoundReplacesTheOnePlaying) {
    const std::string elapsedPath = dir + "/elapsed.txt";
    const std::string high = dir + "/high.wav";
    const auto highChannels = tone(deviceRate * 2 / 5, 880.0 / deviceRate, 2);
    const Bytes highData = pcm16Samples(highChannels);
    writeFile(high, wavFile({WavEncoding::Pcm16, 2, deviceRate}, highChannels));
    const ChildResult r = runChild(diskDriver, [&] {
        preloadSound(toneFile.c_str());
        preloadSound(high.c_str());
        if (waitForLoad(toneFile) != SoundStatus::Ready ||
            waitForLoad(high) != SoundStatus::Ready) {
            return 10;
        }
        const auto start = Clock::now();
        for (int i = 0; i < 20; ++i) {
            if (!playSoundAsync(i < 19 ? toneFile.c_str() : high.c_str())) {
                return 11;
            }
        }
        std::ofstream(elapsedPath) << Seconds(Clock::now() - start).count();
        // A queue of 20 tones would have played three of them by then.
        return waitForCapture(capture, 3 * toneData.size() + slackBytes) ? 0 : 12;
    });
    expectCleanExit(r);
    const double elapsed = std::stod(readText(elapsedPath));
    const Bytes played = readFile(capture);
    // The early plays are cut short: together they last no longer than the calls took, plus
    // the buffers the device took in meanwhile. The last one plays through.
    const double cutFrames = elapsed * deviceRate + 3 * deviceFrames;
    EXPECT_LE(audibleFrames(played), audibleFrames(highData) + static_cast<long>(cutFrames))
        << "the calls took " << elapsed << " s";
    EXPECT_TRUE(contains(played, highData)) << "the last sound did not play through";
}

TEST_F(SoundPlayerTest, StopSilencesAtOnceAndLaterCallsPlayAgain) {
    const std::string longFile = dir + "/long.wav";
    writeFile(longFile, wavFile({WavEncoding::Pcm16, 2, deviceRate},
                                tone(deviceRate * 3, 440.0 / deviceRate, 2)));
    const ChildResult r = runChild(diskDriver, [&] {
        preloadSound(toneFile.c_str());
        if (playOnceLoaded(longFile, capture, 0.2) != 0) {
            return 10;
        }
        stopSound();
        if (!waitForCapture(capture, deviceBytes(1.0)) || !playSoundAsync(toneFile.c_str())) {
            return 11;
        }
        return waitForCapture(capture, toneData.size() + slackBytes) ? 0 : 12;
    });
    expectCleanExit(r);
    const Bytes played = readFile(capture);
    // Unstopped, the long tone alone would have been heard for 1.2 s by the time the short one
    // started; stopped, about 0.2 s of it plus the short tone's 0.4 s.
    EXPECT_LT(audibleFrames(played), deviceRate * 1.0);
    EXPECT_TRUE(contains(played, toneData)) << "no sound after the stop";
}

TEST_F(SoundPlayerTest, ExitWhileASoundPlaysEndsCleanly) {
    const ChildResult r = runChild(diskDriver, [&] {
        const int started = playOnceLoaded(toneFile, capture, 0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return started;
    });
    expectCleanExit(r);
    EXPECT_EQ(r.err, "");
}

TEST_F(SoundPlayerTest, InterruptStillEndsTheProgram) {
    const ChildResult r = runChild(diskDriver, [&] {
        std::signal(SIGINT, SIG_DFL); // as in a program started from a terminal
        if (playOnceLoaded(toneFile, capture, 0.0) != 0) {
            return 10;
        }
        std::raise(SIGINT);
        return 20; // SIGINT was caught
    });
    EXPECT_FALSE(r.hung);
    EXPECT_EQ(r.signal, SIGINT) << "exit status " << r.code;
}

// A file declaring 1 Hz becomes 44100 device frames a frame: seconds of converting.
TEST_F(SoundPlayerTest, ExitDoesNotWaitForAFileStillBeingConverted) {
    const std::string slow = dir + "/slow.wav";
    writeFile(slow, wavFile({WavEncoding::Pcm16, 1, 1}, tone(700, 0.25, 1)));
    const std::string exitPath = dir + "/exit.txt";
    const ChildResult r = runChild(diskDriver, [&] {
        preloadSound(slow.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (soundStatus(slow.c_str()) != SoundStatus::Loading) {
            return 10; // converted already: this machine cannot show it
        }
        std::ofstream(exitPath) << Clock::now().time_since_epoch().count();
        return 0;
    });
    expectCleanExit(r);
    const Clock::time_point exitCalled{Clock::duration{std::stoll(readText(exitPath))}};
    const double seconds = Seconds(r.ended - exitCalled).count();
    std::cout << "exit took " << seconds * 1000 << " ms with the conversion under way\n";
    EXPECT_LT(seconds, 1.0);
}

// A 60 MB file takes a few hundred milliseconds to read and decode; the caller, as the idle
// callback does every frame, keeps calling meanwhile and is never held up.
TEST_F(SoundPlayerTest, ALargeFileLoadsWhileTheCallerGoesOn) {
    const std::string large = dir + "/large.wav";
    {
        const auto second = tone(deviceRate, 440.0 / deviceRate, 1);
        Bytes file = wavFile({WavEncoding::Pcm16, 1, deviceRate}, second);
        const Bytes data(file.begin() + 44, file.end());
        const int copies = 680; // 680 s of 16-bit mono: 60 MB
        for (int i = 1; i < copies; ++i) {
            file.insert(file.end(), data.begin(), data.end());
        }
        const auto dataSize = static_cast<std::uint32_t>(data.size() * copies);
        Bytes sizes;
        put32(sizes, dataSize + 36);
        put32(sizes, dataSize);
        std::copy(sizes.begin(), sizes.begin() + 4, file.begin() + 4);
        std::copy(sizes.begin() + 4, sizes.end(), file.begin() + 40);
        writeFile(large, file);
    }
    const std::string figuresPath = dir + "/figures.txt";
    const ChildResult r = runChild(diskDriver, [&] {
        const auto start = Clock::now();
        preloadSound(large.c_str());
        double longestCall = 0.0;
        int callsWhileLoading = 0;
        bool played = false;
        while (!played && Clock::now() - start < std::chrono::seconds(30)) {
            const auto before = Clock::now();
            played = playSoundAsync(large.c_str());
            longestCall = std::max(longestCall, Seconds(Clock::now() - before).count());
            callsWhileLoading += !played && soundStatus(large.c_str()) == SoundStatus::Loading;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::ofstream(figuresPath) << Seconds(Clock::now() - start).count() << ' ' << longestCall
                                   << ' ' << callsWhileLoading;
        return played && waitForCapture(capture, deviceBytes(0.2)) ? 0 : 10;
    });
    expectCleanExit(r);
    EXPECT_EQ(r.err, "");
    double loadSeconds = 0.0;
    double longestCall = 0.0;
    int callsWhileLoading = 0;
    std::istringstream(readText(figuresPath)) >> loadSeconds >> longestCall >> callsWhileLoading;
    std::cout << "60 MB: heard after " << loadSeconds * 1000 << " ms; " << callsWhileLoading
              << " calls returned while it loaded, the longest in " << longestCall * 1e6 << " us\n";
    EXPECT_GT(callsWhileLoading, 0) << "a call waited for the load";
    EXPECT_GT(audibleFrames(readFile(capture)), deviceRate / 10);
}

// Each start of the contact sound as the device played it: where it begins (device frames) and
// its loudest sample. Starts are told apart by a silence of more than a few frames.
struct Heard {
    long start;
    int peak;
};

std::vector<Heard> startsHeard(const Bytes& samples) {
    std::vector<Heard> heard;
    long silent = 1000;
    for (std::size_t i = 0; i + deviceFrameBytes <= samples.size(); i += deviceFrameBytes) {
        const auto left = static_cast<std::int16_t>(samples[i] | (samples[i + 1] << 8));
        const auto right = static_cast<std::int16_t>(samples[i + 2] | (samples[i + 3] << 8));
        const int level = std::max(std::abs(int(left)), std::abs(int(right)));
        if (level <= audibleLevel) {
            ++silent;
            continue;
        }
        if (silent > 16) {
            heard.push_back({static_cast<long>(i / deviceFrameBytes), 0});
        }
        silent = 0;
        heard.back().peak = std::max(heard.back().peak, level);
    }
    return heard;
}

// The contact sound for these tests: 10 ms of a square wave at half scale, in the device's
// format. It has no quiet sample, and it ends long before the rule allows the next start.
class ContactSoundTest : public SoundPlayerTest {
  protected:
    void SetUp() override {
        SoundPlayerTest::SetUp();
        std::vector<std::vector<double>> square(2, std::vector<double>(deviceRate / 100));
        for (auto& channel : square) {
            for (std::size_t k = 0; k < channel.size(); ++k) {
                channel[k] = (k / 50) % 2 == 0 ? 0.5 : -0.5;
            }
        }
        clickData = pcm16Samples(square);
        writeFile(dir + "/" + collisionSoundFile,
                  wavFile({WavEncoding::Pcm16, 2, deviceRate}, square));
    }

    // In the child: the player made ready for the program's contact sound, from dir.
    bool ready() {
        if (chdir(dir.c_str()) != 0) {
            return false;
        }
        preloadSound(collisionSoundFile);
        return waitForLoad(collisionSoundFile) == SoundStatus::Ready;
    }

    Bytes clickData;
};

// A thousand contacts a second, with a frame between each: the sound starts at most once per
// gap, where without the rule it would start again in every buffer the device plays.
TEST_F(ContactSoundTest, AFloodOfContactsStartsTheSoundAtMostOncePerGap) {
    const std::string secondsPath = dir + "/seconds.txt";
    const ChildResult r = runChild(diskDriver, [&] {
        if (!ready()) {
            return 10;
        }
        const auto start = Clock::now();
        while (Clock::now() - start < std::chrono::seconds(1)) {
            playContactSound(5.0);
            updateContactSound();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::ofstream(secondsPath) << Seconds(Clock::now() - start).count();
        return waitForCapture(capture, deviceBytes(0.2)) ? 0 : 11;
    });
    expectCleanExit(r);
    const double seconds = std::stod(readText(secondsPath));
    const std::vector<Heard> heard = startsHeard(readFile(capture));
    const auto allowed = static_cast<std::size_t>(seconds / contactSoundGap) + 1;
    EXPECT_LE(heard.size(), allowed) << "in " << seconds << " s";
    EXPECT_GE(heard.size(), allowed / 2) << "the sound stopped starting";
    for (const Heard& h : heard) {
        EXPECT_GT(h.peak, 16000) << "at frame " << h.start; // every contact was a hard one
    }
}

// A hard contact starts the sound as recorded; softer ones while it plays wait for the gap
// and start it once, at the hardest one's volume; a lone soft contact later is quieter still.
TEST_F(ContactSoundTest, TheHardestContactSinceTheLastStartSetsTheLoudness) {
    const ChildResult r = runChild(diskDriver, [&] {
        if (!ready()) {
            return 10;
        }
        const auto start = Clock::now();
        playContactSound(10.0);                   // full volume
        playContactSound(fullVolumeSpeed * 0.2);  // these three wait for the gap,
        playContactSound(fullVolumeSpeed * 0.5);  // and the hardest of them
        playContactSound(fullVolumeSpeed * 0.12); // starts when it is over
        while (Clock::now() - start < std::chrono::milliseconds(250)) {
            updateContactSound();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        playContactSound(fullVolumeSpeed * 0.25); // long after: at once, at a quarter
        return waitForCapture(capture, deviceBytes(0.2)) ? 0 : 11;
    });
    expectCleanExit(r);
    const Bytes played = readFile(capture);
    EXPECT_TRUE(contains(played, clickData)) << "the hard contact's sound is not as recorded";
    const std::vector<Heard> heard = startsHeard(played);
    ASSERT_EQ(heard.size(), 3u);
    const double full = heard[0].peak;
    EXPECT_NEAR(heard[1].peak / full, 0.5, 0.01);
    EXPECT_NEAR(heard[2].peak / full, 0.25, 0.01);
    // When the waiting contacts start is the gate's rule on the clock (ContactSoundGate's tests);
    // a busy machine lets the device's thread fall behind the clock, so the recording only
    // keeps their order.
    EXPECT_GT(heard[1].start, heard[0].start);
    EXPECT_GT(heard[2].start, heard[1].start);
}

// One sound file in place of the one the player is asked for, and what the user gets.
struct FileCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    double seconds;      // of sound the device plays, when it plays
    const char* refusal; // in the one stderr line, when it does not
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

std::function<void(const std::string&)> wav(WavLayout layout, double seconds, double hertz = 440) {
    const auto frames = static_cast<int>(seconds * layout.rate);
    const auto channels = tone(frames, hertz / layout.rate, layout.channels);
    return [=](const std::string& path) { writeFile(path, wavFile(layout, channels)); };
}

std::function<void(const std::string&)> bytes(Bytes content) {
    return [=](const std::string& path) { writeFile(path, content); };
}

Bytes toneFileBytes() {
    return wavFile({WavEncoding::Pcm16, 1, deviceRate}, tone(deviceRate * 2 / 5, 0.01, 1));
}

// The first count bytes of the file: cut short.
Bytes head(const Bytes& file, std::size_t count) {
    return Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(count));
}

Bytes withDataSize(Bytes file, std::uint32_t size) {
    Bytes field;
    put32(field, size);
    std::copy(field.begin(), field.end(), file.begin() + 40);
    return file;
}

using E = WavEncoding;

const FileCase fileCases[] = {
    {"Pcm8Mono", wav({E::Pcm8, 1, 22050}, 0.3), 0.3, nullptr},
    {"Pcm16Mono8k", wav({E::Pcm16, 1, 8000}, 0.3), 0.3, nullptr},
    {"Pcm24Stereo48k", wav({E::Pcm24, 2, 48000}, 0.3), 0.3, nullptr},
    {"Pcm24StereoExtensible", wav({E::Pcm24, 2, 44100, true}, 0.3), 0.3, nullptr},
    {"Pcm32Mono", wav({E::Pcm32, 1, 44100}, 0.3), 0.3, nullptr},
    {"FloatStereo", wav({E::Float32, 2, 44100}, 0.3), 0.3, nullptr},
    {"ImaAdpcmMono", wav({E::ImaAdpcm, 1, 22050}, 0.3), 0.3, nullptr},
    {"ImaAdpcmStereo", wav({E::ImaAdpcm, 2, 44100}, 0.3), 0.3, nullptr},
    {"MsAdpcmMono", wav({E::MsAdpcm, 1, 22050}, 0.3), 0.3, nullptr},
    {"MsAdpcmStereo", wav({E::MsAdpcm, 2, 44100}, 0.3), 0.3, nullptr},
    // Declared rates far from the device's: four frames last four seconds, and 400,000 last
    // a tenth of one. The tones stay below half the device's rate.
    {"Rate1Hz", wav({E::Pcm16, 1, 1}, 4, 0.25), 4.0, nullptr},
    {"Rate100Hz", wav({E::Pcm16, 1, 100}, 0.4, 10), 0.4, nullptr},
    {"Rate4MHz", wav({E::Pcm16, 1, 4000000}, 0.1, 1000), 0.1, nullptr},
    // Cut short: what is there still plays.
    {"CutInsideTheSamples", bytes(head(toneFileBytes(), 10045)), 0.11, nullptr},
    {"DataSizeBeyondTheFile", bytes(withDataSize(toneFileBytes(), 0x7ffffff0)), 0.4, nullptr},

    {"Missing", [](const std::string&) {}, 0, "cannot open"},
    {"Empty", bytes({}), 0, "is empty"},
    {"Text", bytes({'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd', '\n'}), 0,
     "cannot play"},
    {"CutInsideTheHeader", bytes(head(toneFileBytes(), 30)), 0, "cannot play"},
    {"NoSamples", bytes(head(toneFileBytes(), 44)), 0, "holds no sound"},
    {"Folder", [](const std::string& path) { fs::create_directory(path); }, 0,
     "is not a regular file"},
    {"Fifo", [](const std::string& path) { mkfifo(path.c_str(), 0600); }, 0,
     "is not a regular file"},
    {"Device", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }, 0,
     "is not a regular file"},
    // Beyond what SDL converts from (about 4.19 MHz).
    {"Rate2147483647Hz", wav({E::Pcm16, 1, 2147483647u}, 0.0001), 0, "cannot play"},
    // 8000 frames at 1 Hz would take gigabytes once converted.
    {"Rate1HzTooLong", wav({E::Pcm16, 1, 1}, 8000, 0.25), 0, "too long to keep in memory"},
    {"LargerThan64MiB",
     [](const std::string& path) {
         writeFile(path, toneFileBytes());
         fs::resize_file(path, (std::uintmax_t{64} << 20) + 1);
     },
     0, "is larger than 64 MiB"},
};

class SoundFileTest : public SoundPlayerTest, public ::testing::WithParamInterface<FileCase> {};

// A refused file is replaced by a good one afterwards: later calls must not notice, since a
// failure is never tried again, while another file still plays.
TEST_P(SoundFileTest, PlaysOrIsRefusedInOneLine) {
    const FileCase& c = GetParam();
    const std::string file = dir + "/sound.wav";
    c.make(file);
    const ChildResult r = runChild(diskDriver, [&] {
        if (c.refusal == nullptr) {
            return playOnceLoaded(file, capture, std::min(c.seconds, 0.3));
        }
        preloadSound(file.c_str());
        if (waitForLoad(file) != SoundStatus::Unplayable) {
            return 20;
        }
        if (soundProblem(file.c_str()) != file + " not playable") {
            return 22;
        }
        fs::remove_all(file);
        writeFile(file, toneFileBytes());
        for (int i = 0; i < 200; ++i) {
            if (playSoundAsync(file.c_str())) {
                return 21;
            }
        }
        return playOnceLoaded(toneFile, capture, 0.0);
    });
    expectCleanExit(r);
    if (c.refusal == nullptr) {
        EXPECT_EQ(r.err, "");
        EXPECT_GE(audibleFrames(readFile(capture)), std::min(c.seconds, 0.3) * deviceRate / 2);
    } else {
        expectOneLine(r, c.refusal);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SoundFileTest, ::testing::ValuesIn(fileCases),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                             return std::string(info.param.name);
                         });

struct DeviceCase {
    const char* name;
    Environment environment;
    const char* problem; // soundProblem's words
};

void PrintTo(const DeviceCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundDeviceTest : public SoundPlayerTest, public ::testing::WithParamInterface<DeviceCase> {};

// Without a device nothing plays, and a driver that works later is not tried. The panel's
// words say so for every file.
TEST_P(SoundDeviceTest, NoDeviceMeansOneLineAndSilence) {
    const ChildResult r = runChild(GetParam().environment, [&] {
        if (soundProblem(toneFile.c_str()) != nullptr) {
            return 13;
        }
        preloadSound(toneFile.c_str());
        if (waitForLoad(toneFile) != SoundStatus::Unplayable) {
            return 10;
        }
        for (const char* file : {toneFile.c_str(), "other.wav"}) {
            const char* problem = soundProblem(file);
            if (problem == nullptr || std::string(problem) != GetParam().problem) {
                return 14;
            }
        }
        setenv("SDL_AUDIODRIVER", "disk", 1);
        for (int i = 0; i < 200; ++i) {
            if (playSoundAsync(i % 2 == 0 ? toneFile.c_str() : "other.wav")) {
                return 11;
            }
        }
        return soundStatus("other.wav") == SoundStatus::Unplayable ? 0 : 12;
    });
    expectCleanExit(r);
    expectOneLine(r, "no audio");
    EXPECT_FALSE(fs::exists(capture)) << "a device was opened";
}

INSTANTIATE_TEST_SUITE_P(
    Setups, SoundDeviceTest,
    ::testing::Values(
        DeviceCase{
            "NoSuchDriver", {{"SDL_AUDIODRIVER", "spherarium-no-such-driver"}}, "no audio driver"},
        // ALSA itself prints several lines when its device cannot be opened.
        DeviceCase{"AlsaWithoutDevice",
                   {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "spherarium_no_such_pcm"}},
                   "no audio device"}),
    [](const ::testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

} // namespace
