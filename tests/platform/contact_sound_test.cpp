// The contact sound's rule on a clock of the test's own: how loud, and when it may start. The
// rule on the real player and device is in sound_player_test.cpp.
#include "platform/contact_sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "physics/scene.h"
#include "physics/simulation.h"

namespace {

TEST(ContactVolume, RisesWithTheClosingSpeedToFull) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double speed, volume;
    } cases[] = {{0.0, 0.0}, {-3.0, 0.0},       {nan, 0.0},  {0.625, 0.25},  {1.25, 0.5},
                 {2.5, 1.0}, {2.4999, 0.99996}, {17.0, 1.0}, {infinity, 1.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(contactVolume(c.speed), c.volume, 1e-12) << c.speed;
    }
}

// The built-in ten balls keep today's thump: nearly every contact of theirs is at full volume.
TEST(ContactVolume, TheBuiltInBallsUsualContactsSoundAtFullVolume) {
    // Static, so the lambda can reach it without a capture.
    static std::vector<double> speeds;
    setUpSceneValues();
    soundEnabled = 1;
    contactSound = [](double speed) { speeds.push_back(speed); };
    for (int call = 0; call < 100000; ++call) {
        advanceSimulation();
    }
    // The hook is program-wide, so it is cleared before later tests run their own contacts.
    contactSound = nullptr;
    ASSERT_GT(speeds.size(), 200u);
    int full = 0;
    for (double speed : speeds) {
        full += contactVolume(speed) == 1.0 ? 1 : 0;
    }
    // Integer arithmetic: with 240 contacts, at least 240 * 85 / 100 = 204 must be at full volume.
    EXPECT_GE(full, static_cast<int>(speeds.size() * 85 / 100))
        << full << " of " << speeds.size() << " contacts at full volume";
}

// One step of a gate scenario, with starts as the value the step must return. A Tick or a Clear
// leaves speed unused.
struct Event {
    enum Kind { Contact, Tick, Clear } kind;
    double time;
    double speed;  // of a contact
    double starts; // the volume started at, or -1 for none
};

TEST(ContactSoundGate, StartsAtMostOncePerGapAtTheHardestContactSinceTheLast) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<Event> events;
    } cases[] = {
        {"the first contact starts at once", {{Event::Contact, 0.0, 5.0, 1.0}}},
        {"contacts within the gap wait, and the hardest of them starts when it is over",
         {{Event::Contact, 0.0, 5.0, 1.0},
          {Event::Contact, 0.01, 0.5, -1},
          {Event::Contact, 0.02, 1.25, -1},
          {Event::Contact, 0.03, 0.25, -1},
          {Event::Tick, 0.049, 0, -1},
          {Event::Tick, 0.05, 0, 0.5},
          {Event::Tick, 0.06, 0, -1}}},
        {"a contact once the gap is over starts at once, at its own volume",
         {{Event::Contact, 0.0, 5.0, 1.0}, {Event::Contact, 0.05, 1.25, 0.5}}},
        {"a later contact ends the wait as a tick would",
         {{Event::Contact, 0.0, 5.0, 1.0},
          {Event::Contact, 0.02, 2.0, -1},
          {Event::Contact, 0.07, 0.5, 0.8}}},
        {"a contact too soft to hear starts nothing and does not hold the next back",
         {{Event::Contact, 0.0, 5.0, 1.0},
          {Event::Contact, 0.1, 0.001, -1},
          {Event::Contact, 0.101, 2.5, 1.0}}},
        {"no speed, no sound",
         {{Event::Contact, 0.0, 0.0, -1},
          {Event::Contact, 0.0, -2.0, -1},
          {Event::Contact, 0.0, nan, -1},
          {Event::Tick, 1.0, 0, -1}}},
        {"switched off, the waiting contact is forgotten",
         {{Event::Contact, 0.0, 5.0, 1.0},
          {Event::Contact, 0.01, 5.0, -1},
          {Event::Clear, 0.02, 0, -1},
          {Event::Tick, 0.1, 0, -1}}},
    };
    // Each case uses a fresh gate, so no wait carries over from one case to the next. In the
    // second case, the waiting contacts' hardest speed, 1.25, starts at 0.5 once the tick at 0.05
    // comes. A tick at 0.049 is still inside the gap.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContactSoundGate gate;
        for (const Event& e : c.events) {
            // A Clear returns nothing, so it is checked against -1.
            double started = -1.0;
            if (e.kind == Event::Contact) {
                started = gate.contact(e.speed, e.time);
            } else if (e.kind == Event::Tick) {
                started = gate.tick(e.time);
            } else {
                gate.clear();
            }
            EXPECT_DOUBLE_EQ(started, e.starts) << "at " << e.time;
        }
    }
}

// A flood of contacts, a thousand times more than the rule lets through, with frames between.
TEST(ContactSoundGate, AFloodStartsOncePerGapAtTheHardestSinceTheLastStart) {
    ContactSoundGate gate;
    // A linear congruential generator with a fixed seed, so every run sees the same speeds.
    std::uint32_t random = 12345;
    double hardestSince = 0.0;
    double lastStart = -1.0;
    int starts = 0;
    const double seconds = 2.0;
    for (int k = 0; k < 40000; ++k) {
        // 40000 contacts spread over 2 s, one every 50 microseconds.
        const double now = seconds * k / 40000.0;
        random = random * 1664525u + 1013904223u;
        // The top 24 bits scaled to [0, 3), so some speeds lie beyond full volume.
        const double speed = 3.0 * (random >> 8) / double(1u << 24);
        hardestSince = std::fmax(hardestSince, speed);
        double started = gate.contact(speed, now);
        // A frame comes only every 300th contact, every 15 ms, and only when that contact started
        // nothing. A start held for the gap can therefore come from either call.
        if (k % 300 == 0 && started < 0.0) {
            started = gate.tick(now); // a frame
        }
        if (started >= 0.0) {
            // The first start has no earlier start to measure its gap from.
            if (lastStart >= 0.0) {
                EXPECT_GE(now - lastStart, contactSoundGap) << "at " << now;
            }
            // The volume must come from the hardest contact since the last start, which is why
            // hardestSince is reset right after.
            EXPECT_DOUBLE_EQ(started, contactVolume(hardestSince)) << "at " << now;
            lastStart = now;
            hardestSince = 0.0;
            ++starts;
        }
    }
    // With one start per gap, 2 s allows seconds / gap starts, give or take one for where the
    // first and last fall.
    EXPECT_GE(starts, static_cast<int>(seconds / contactSoundGap) - 1);
    EXPECT_LE(starts, static_cast<int>(seconds / contactSoundGap) + 1);
}

} // namespace
