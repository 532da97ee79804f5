// libFuzzer target: bytes decoded into a scene whose balls start inside the room, run through
// the step with the scene invariants checked after every call.
//
// Input: byte 0 gives the balls of the records (1 + b % 10), the engine (b / 10 % 2: classic,
// exact) and, for the exact engine, how many generated balls come after them (b / 20 % 6 picks
// one of 0, 20, 50, 100, 200, 400: the generated scene of that many, its first ten replaced by
// the records, run for fewer calls the more balls it has); byte 1 the time step (b % 6 picks one of
// 0.1, 0.6, 3, 10, 150, 1000; b / 6 % 2 switches the sound), then one record of six little-endian
// doubles per ball: centre x, y, z and velocity x, y, z. Only complete records count. A value in
// range (x and z in [-300, 300], y in
// [-300, 400], velocity components in [-60, 60], each up to 1e-8 beyond) is used exactly, so that
// a seed can hold any scene; any other value is mapped into the range by its low bits. A centre
// inside a pillar is moved out to its surface; one that still ends up outside the room rejects
// the input. (Records that land on generated balls start overlapping them: such pairs are held
// apart only once they have parted.)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "physics/exact_engine.h"
#include "physics/scene.h"
#include "physics/scene_generator.h"
#include "physics/simulation.h"
#include "scene_invariants.h"

namespace {

struct StepRun {
    double step;
    int calls;
};

// Fewer calls at the largest steps, where a call of fast balls runs to the pass cap.
constexpr StepRun stepRuns[] = {{0.1, 300}, {0.6, 300}, {3, 200}, {10, 200}, {150, 30}, {1000, 8}};
constexpr int generatedCounts[] = {0, 20, 50, 100, 200, 400};
// Each call checks every ball: larger scenes run fewer calls, so that no input takes long.
constexpr int ballCallsPerInput = 30000;
// An input stops after this many passes (classic) or queue entries (exact) in all: overlapping
// balls jammed between two surfaces run every call to the cap, and three hundred such calls
// would starve the search.
long long passBudget(int balls) {
    return 20LL * maxStepPasses + 50LL * balls;
}
constexpr std::size_t recordBytes = 6 * sizeof(double);

void silent(double) {}

double decode(const std::uint8_t* bytes, double low, double high) {
    double value = 0.0;
    std::memcpy(&value, bytes, sizeof value);
    if (value >= low - zeroTolerance && value <= high + zeroTolerance) {
        return value;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, bytes, sizeof bits);
    return low + (high - low) * static_cast<double>(bits & 0xffffffffu) / 4294967295.0;
}

// Out to the surface of any pillar the centre lies inside.
Vector3 outOfPillars(Vector3 p) {
    for (const Pillar& pillar : pillars) {
        const Vector3 w = p - pillar.point;
        const Vector3 foot = pillar.point + pillar.direction * dot(w, pillar.direction);
        Vector3 radial = p - foot;
        if (radial.length() >= pillar.radius) {
            continue;
        }
        if (radial.length() < zeroTolerance) {
            Vector3 across;
            cross(pillar.direction, Vector3(1, 0, 0), across);
            radial = across.length() < 0.5 ? Vector3(1, 0, 0) : across;
        }
        p = foot + unit(radial) * pillar.radius;
    }
    return p;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    contactSound = &silent;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 + recordBytes) {
        return -1;
    }
    const int requested = 1 + data[0] % builtInBallCount;
    const int complete = static_cast<int>((size - 2) / recordBytes);
    const int records = requested < complete ? requested : complete;
    const bool exact = data[0] / 10 % 2 == 1;
    const int generated = exact ? generatedCounts[data[0] / 20 % 6] : 0;
    const StepRun& run = stepRuns[data[1] % 6];

    physicsEngine = exact ? PhysicsEngine::Exact : PhysicsEngine::Classic;
    if (generated > records) {
        placeBalls(generated, defaultSceneSeed);
    } else {
        setUpSceneValues();
        ballCount = records;
    }
    timeStep = run.step;
    soundEnabled = data[1] / 6 % 2;
    followBall = 0;
    for (int k = 0; k < records; ++k) {
        const std::uint8_t* record = data + 2 + k * recordBytes;
        const Vector3 centre(decode(record, -300, 300), decode(record + 8, -300, 400),
                             decode(record + 16, -300, 300));
        ballPositions[k] = outOfPillars(centre);
        if (roomExcursion(ballPositions[k]) > zeroTolerance) {
            return -1;
        }
        ballVelocities[k] = Vector3(decode(record + 24, -60, 60), decode(record + 32, -60, 60),
                                    decode(record + 40, -60, 60));
    }

    SceneWatch watch;
    startWatch(watch);
    long long passesLeft = passBudget(ballCount);
    const int calls = std::min(run.calls, std::max(8, ballCallsPerInput / ballCount));
    for (int call = 0; call < calls && passesLeft > 0; ++call) {
        noteBeforeCall(watch);
        advanceSimulation();
        passesLeft -= lastStepPasses;
        const std::string broken = checkAfterCall(watch);
        if (!broken.empty()) {
            std::fprintf(stderr, "%s engine, %d balls, time step %g, call %d: %s\n",
                         engineName(physicsEngine), ballCount, timeStep, call, broken.c_str());
            std::abort();
        }
        for (Burst& burst : bursts) {
            burst.alpha -= 0.05f;
        }
    }
    return 0;
}
