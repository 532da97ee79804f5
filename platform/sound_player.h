// Asynchronous playback of a sound file by name. Nothing here waits for a file or a device.
//
// On Windows this is the system's PlaySoundA. Elsewhere SDL2_mixer plays it: the device is opened
// once at a fixed format (44.1 kHz, stereo, 16-bit), whatever rate a file declares, and every
// file is read, decoded and converted once, on a loader thread, and kept. A file is opened only
// when it is a regular file, so a FIFO or a device in its place never blocks. Without a device,
// or for a file that cannot be played, the failure is remembered (no retry on later calls) and
// told in one line on stderr for the whole run; nothing is written to stdout. At exit the sound
// is halted and the device closed, without waiting for a file still being decoded.
#pragma once

/// The sound a contact between two balls plays, relative to the working directory.
inline constexpr const char* collisionSoundFile = "Explode.wav";

/// The session bus address keepSoundOffTheSessionBus sets: one that cannot exist.
inline constexpr const char* noSessionBus = "unix:path=/dev/null/spherarium-no-session-bus";

/// Call before any thread starts. When no session bus is set (DBUS_SESSION_BUS_ADDRESS), sets
/// noSessionBus: SDL's audio start-up connects to the session bus, and without an address D-Bus
/// forks a helper to start a bus daemon that outlives the program (under the sanitizers the
/// forked child can even hang for good). The sound needs no bus. Nothing on Windows.
void keepSoundOffTheSessionBus();

enum class SoundStatus {
    Unknown,    // never asked for
    Loading,    // being read and decoded, or waiting for the device
    Ready,      // plays at once
    Unplayable, // refused, and told on stderr (or the device is off)
};

/// Starts reading and decoding fileName off the calling thread, opening the device first when
/// it is not open yet. Returns at once; does nothing for a file already asked for.
void preloadSound(const char* fileName);

/// Plays fileName on the one channel at volume (0 silent .. 1 as recorded, in 128 steps; the
/// system's own loudness on Windows), cutting off the sound still playing. Returns at once:
/// false when it is not ready yet (the first call for a file starts loading it, as
/// preloadSound) or cannot be played, true when it started.
bool playSoundAsync(const char* fileName, double volume = 1.0);

/// Silences the sound now playing, if any; later calls play again.
void stopSound();

/// Where fileName stands; Unknown on Windows, which keeps nothing.
SoundStatus soundStatus(const char* fileName);

/// Why fileName will not be heard, in a few words for a panel: "no audio driver" or "no audio
/// device" once the device has failed, "NAME not playable" once the file has been refused; null
/// while nothing stands in its way (on Windows always). The text lives as long as the program.
const char* soundProblem(const char* fileName);
