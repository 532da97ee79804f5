/*
 * Drives the contact sound through one shared gate on the steady clock: each contact records its
 * speed and may start the sound at once, and the per-frame update starts a waiting contact once
 * the gap has passed.
 */
#include "platform/contact_sound.h"

#include <chrono>

#include "platform/sound_player.h"

namespace {

// Below this a start would be silent: 0 of the player's 128 steps.
constexpr double audibleVolume = 0.5 / 128.0;

ContactSoundGate gate;

double secondsNow() {
    using Seconds = std::chrono::duration<double>;
    return Seconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void start(double volume) {
    // The gate returns -1 when nothing is to start.
    if (volume >= 0.0) {
        playSoundAsync(collisionSoundFile, volume);
    }
}

} // namespace

double contactVolume(double closingSpeed) {
    // The negated test also sends NaN to 0.
    if (!(closingSpeed > 0.0)) {
        return 0.0;
    }
    // With fullVolumeSpeed 2.5, a speed of 1.25 gives 0.5 and 3.0 gives 1.
    return closingSpeed >= fullVolumeSpeed ? 1.0 : closingSpeed / fullVolumeSpeed;
}

double ContactSoundGate::contact(double closingSpeed, double now) {
    if (closingSpeed > 0.0 && closingSpeed > hardest) {
        hardest = closingSpeed;
    }
    return tick(now);
}

double ContactSoundGate::tick(double now) {
    if (hardest < 0.0 || (started && now - lastStart < contactSoundGap)) {
        return -1.0;
    }
    const double volume = contactVolume(hardest);
    // Cleared even when the contact is too soft, so a quiet contact is dropped instead of retried
    // on later ticks.
    hardest = -1.0;
    if (volume < audibleVolume) {
        return -1.0;
    }
    lastStart = now;
    started = true;
    return volume;
}

void playContactSound(double closingSpeed) {
    start(gate.contact(closingSpeed, secondsNow()));
}

void updateContactSound() {
    start(gate.tick(secondsNow()));
}

void stopContactSound() {
    gate.clear();
    stopSound();
}
