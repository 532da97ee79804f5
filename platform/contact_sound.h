// The contact sound at any rate of contacts: it starts at most once every contactSoundGap
// seconds, and the hardest contact since the last start sets how loud it starts.
//
// Loudness: volume = min(1, closingSpeed / fullVolumeSpeed), linear in amplitude, as the
// thump of a real impact grows with its speed. The built-in ten balls meet at closing speeds
// of 5.7 (median) and 2.4 (10th percentile) units per time unit, so nearly all of their
// contacts sound at full volume, as the sound was recorded; a glancing touch is quieter, and
// the resting contacts of a settled stack are close to silent. A contact too soft to be heard
// at all (below 1/128 of full volume) starts nothing, so it cannot cut off a sound playing.
#pragma once

/// At most one start per this many seconds.
inline constexpr double contactSoundGap = 0.05;
/// Closing speed (scene units per time unit) from which a contact sounds at full volume.
inline constexpr double fullVolumeSpeed = 2.5;

/// min(1, closingSpeed / fullVolumeSpeed), 0 for a speed that is not positive or not a number.
double contactVolume(double closingSpeed);

/// The rule on a clock the caller gives (seconds, never decreasing); no sound of its own.
struct ContactSoundGate {
    double lastStart = 0.0;
    bool started = false;  // false until the first start
    double hardest = -1.0; // hardest closing speed since the last start; below 0: none

    /// A contact at now. Returns the volume to start the sound at now, or -1 when it must wait
    /// (or is too soft to hear): then it counts toward the next start.
    double contact(double closingSpeed, double now);
    /// Time has passed. Returns the volume to start at now when a contact waits and the gap
    /// is over, else -1.
    double tick(double now);
    /// Forgets the contact waiting, if any.
    void clear() { hardest = -1.0; }
};

/// The hook the physics calls for each contact while sound is on: the rule on the steady
/// clock, starting collisionSoundFile through the player. Toolkit thread only.
void playContactSound(double closingSpeed);

/// Once a frame: starts a contact that had to wait once its gap is over.
void updateContactSound();

/// Sound switched off: forgets the contact waiting and silences the sound playing.
void stopContactSound();
