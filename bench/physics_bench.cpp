// Cost of the simulation step and of its parts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "physics/ball_contact.h"
#include "physics/exact_engine.h"
#include "physics/hit_tests.h"
#include "physics/scene.h"
#include "physics/scene_generator.h"
#include "physics/simulation.h"

namespace {

void noSound(double) {}

void resetScene() {
    setUpSceneValues();
    timeStep = 0.6;
    sceneAngle = 0.0f;
    followBall = 0;
    soundEnabled = 1;
    contactSound = &noSound;
}

// Bursts fade as the drawing would let them, so that spawning sees a realistic pool.
void fadeBursts() {
    for (Burst& burst : bursts) {
        burst.alpha -= 0.05f;
    }
}

// The first 10,000 calls of the initial scene, each timed: mean, 99.9th percentile and worst
// per call, and the most event-loop passes any call made. On a shared machine the worst call
// mostly measures the scheduler; the percentile shows the step itself.
void BM_AdvanceInitialScene(benchmark::State& state) {
    constexpr int calls = 10000;
    using Clock = std::chrono::steady_clock;
    std::vector<double> ns(calls);
    std::vector<double> all;
    double worstNs = 0.0;
    int maxPasses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetScene();
        state.ResumeTiming();
        for (int call = 0; call < calls; ++call) {
            const auto start = Clock::now();
            advanceSimulation();
            const auto end = Clock::now();
            ns[call] = std::chrono::duration<double, std::nano>(end - start).count();
            maxPasses = std::max(maxPasses, lastStepPasses);
            fadeBursts();
        }
        state.PauseTiming();
        all.insert(all.end(), ns.begin(), ns.end());
        state.ResumeTiming();
    }
    std::sort(all.begin(), all.end());
    double total = 0.0;
    for (const double t : all) {
        total += t;
    }
    worstNs = all.back();
    state.SetItemsProcessed(state.iterations() * calls);
    state.counters["mean_ns_per_call"] = total / static_cast<double>(all.size());
    state.counters["p999_ns_per_call"] = all[all.size() * 999 / 1000];
    state.counters["worst_ns_per_call"] = worstNs;
    state.counters["max_passes"] = maxPasses;
}
BENCHMARK(BM_AdvanceInitialScene)->Unit(benchmark::kMillisecond);
// Fixed work, for instruction counts under callgrind:
//   valgrind --tool=callgrind spherarium_bench_physics
//       --benchmark_filter=BM_AdvanceInitialScene/iterations:2
BENCHMARK(BM_AdvanceInitialScene)->Iterations(2)->Unit(benchmark::kMillisecond);

// One call at a time at the given time step, the scene restarting every restartEvery calls.
void advanceCallByCall(benchmark::State& state, double step, int restartEvery) {
    resetScene();
    timeStep = step;
    int call = 0;
    long passes = 0;
    for (auto _ : state) {
        advanceSimulation();
        passes += lastStepPasses;
        fadeBursts();
        if (++call == restartEvery) {
            state.PauseTiming();
            resetScene();
            timeStep = step;
            call = 0;
            state.ResumeTiming();
        }
    }
    state.counters["passes_per_call"] =
        benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
}

void BM_AdvanceSimulation(benchmark::State& state) {
    advanceCallByCall(state, 0.6, 10000);
}
BENCHMARK(BM_AdvanceSimulation);

// The initial scene at time step 1000: once the balls are fast every call runs to the pass cap,
// which bounds what a call can cost.
void BM_AdvanceAtLargestStep(benchmark::State& state) {
    advanceCallByCall(state, 1000, 100);
}
BENCHMARK(BM_AdvanceAtLargestStep)->Unit(benchmark::kMicrosecond);

// Ten balls (found by a search) for which every pair gets past both rejections and none touches
// within the sub-step: all 45 pairs take all 150 samples, the most the search can do.
void placeWorstCase() {
    resetScene();
    const double subStep = 0.6;
    const double start[maxBalls][3] = {
        {-99.1, 36.1, -86.1},   {-28.9, 24.0, -46.3},  {-79.9, 16.7, -42.5}, {4.7, 24.7, -77.0},
        {-143.6, 112.3, -8.6},  {-135.2, 71.5, -37.5}, {-75.6, 57.4, -44.4}, {18.1, 101.7, 26.2},
        {-205.8, -11.4, -24.4}, {-86.9, 50.2, -5.7}};
    const double velocity[maxBalls][3] = {
        {14.2, 3.8, -71.0},      {105.3, -32.0, -40.9}, {3.1, -42.4, -14.5}, {150.4, -26.3, -67.8},
        {-53.0, 93.9, 1.5},      {-44.8, 50.0, -31.8},  {39.2, 11.9, -64.3}, {389.6, 198.9, 72.0},
        {-241.1, -153.8, -14.9}, {-84.2, 49.2, 116.1}};
    for (int k = 0; k < ballCount; ++k) {
        previousPositions[k] = Vector3(start[k][0], start[k][1], start[k][2]);
        ballVelocities[k] = Vector3(velocity[k][0], velocity[k][1], velocity[k][2]);
        ballPositions[k] = previousPositions[k] + ballVelocities[k] * subStep;
    }
}

void BM_FindBallContactWorstCase(benchmark::State& state) {
    placeWorstCase();
    for (auto _ : state) {
        double time = 0.0;
        int first = 0;
        int second = 0;
        benchmark::DoNotOptimize(findBallContact(0.6, time, first, second));
        benchmark::DoNotOptimize(time);
    }
}
BENCHMARK(BM_FindBallContactWorstCase);

void BM_FindBallContactInitialScene(benchmark::State& state) {
    resetScene();
    for (int k = 0; k < ballCount; ++k) {
        previousPositions[k] = ballPositions[k];
        ballPositions[k] = ballPositions[k] + ballVelocities[k] * 0.6;
    }
    for (auto _ : state) {
        double time = 0.0;
        int first = 0;
        int second = 0;
        benchmark::DoNotOptimize(findApproachingBallContact(0.6, time, first, second));
    }
}
BENCHMARK(BM_FindBallContactInitialScene);

void BM_HitPlane(benchmark::State& state) {
    resetScene();
    const Vector3 origin(199, 180, 10);
    const Vector3 direction = unit(Vector3(0.5, -0.13, 0.5));
    for (auto _ : state) {
        for (const BoundaryPlane& plane : planes) {
            double distance = 0.0;
            Vector3 normal;
            benchmark::DoNotOptimize(hitPlane(plane, origin, direction, distance, normal));
            benchmark::DoNotOptimize(distance);
        }
    }
    state.SetItemsProcessed(state.iterations() * planeCount);
}
BENCHMARK(BM_HitPlane);

void BM_HitPillar(benchmark::State& state) {
    resetScene();
    const Vector3 origin(199, 180, 10);
    const Vector3 direction = unit(Vector3(-0.5, -0.13, 0.1));
    for (auto _ : state) {
        for (const Pillar& pillar : pillars) {
            double distance = 0.0;
            Vector3 normal;
            Vector3 point;
            benchmark::DoNotOptimize(hitPillar(pillar, origin, direction, distance, normal, point));
            benchmark::DoNotOptimize(distance);
        }
    }
    state.SetItemsProcessed(state.iterations() * pillarCount);
}
BENCHMARK(BM_HitPillar);

// ---- Generated scenes ------------------------------------------------------------------------

// The generated scene of a size as it stands after a number of calls of an engine: computed once
// per process (the largest takes tens of seconds), then restored for every window of calls.
struct Snapshot {
    std::vector<Vector3> positions;
    std::vector<Vector3> velocities;
    float angle = 0.0f;
};

void restore(const Snapshot& snapshot) {
    ballCount = static_cast<int>(snapshot.positions.size());
    std::copy(snapshot.positions.begin(), snapshot.positions.end(), ballPositions);
    std::copy(snapshot.velocities.begin(), snapshot.velocities.end(), ballVelocities);
    sceneAngle = snapshot.angle;
}

// With SPHERARIUM_BENCH_SNAPSHOTS=DIR each snapshot is also kept in a file in DIR and read from
// there by later runs, which then skip the warm-up (minutes under callgrind). Whichever build
// wrote the file, every build that reads it runs the same scene: two engines that round
// differently are compared on the same balls.
std::string snapshotFile(int balls, int calls, PhysicsEngine engine) {
    const char* folder = std::getenv("SPHERARIUM_BENCH_SNAPSHOTS");
    if (folder == nullptr || *folder == '\0') {
        return {};
    }
    return std::string(folder) + "/" + engineName(engine) + "-" + std::to_string(balls) + "-" +
           std::to_string(calls) + ".snapshot";
}

bool readSnapshot(const std::string& path, int balls, Snapshot& snapshot) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    const auto count = static_cast<std::size_t>(balls);
    snapshot.positions.resize(count);
    snapshot.velocities.resize(count);
    const bool read =
        std::fread(snapshot.positions.data(), sizeof(Vector3), count, file) == count &&
        std::fread(snapshot.velocities.data(), sizeof(Vector3), count, file) == count &&
        std::fread(&snapshot.angle, sizeof snapshot.angle, 1, file) == 1 && std::fgetc(file) == EOF;
    std::fclose(file);
    return read;
}

void writeSnapshot(const std::string& path, const Snapshot& snapshot) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return;
    }
    const std::size_t count = snapshot.positions.size();
    std::fwrite(snapshot.positions.data(), sizeof(Vector3), count, file);
    std::fwrite(snapshot.velocities.data(), sizeof(Vector3), count, file);
    std::fwrite(&snapshot.angle, sizeof snapshot.angle, 1, file);
    std::fclose(file);
}

const Snapshot& generatedAfter(int balls, int calls, PhysicsEngine engine) {
    static std::map<std::pair<std::pair<int, int>, PhysicsEngine>, Snapshot> taken;
    const auto key = std::make_pair(std::make_pair(balls, calls), engine);
    const auto found = taken.find(key);
    if (found != taken.end()) {
        return found->second;
    }
    Snapshot& snapshot = taken[key];
    resetScene();
    const std::string path = snapshotFile(balls, calls, engine);
    if (!path.empty() && readSnapshot(path, balls, snapshot)) {
        return snapshot;
    }
    placeBalls(balls, defaultSceneSeed);
    physicsEngine = engine;
    for (int call = 0; call < calls; ++call) {
        advanceSimulation();
        fadeBursts();
    }
    snapshot.positions.assign(ballPositions, ballPositions + ballCount);
    snapshot.velocities.assign(ballVelocities, ballVelocities + ballCount);
    snapshot.angle = sceneAngle;
    if (!path.empty()) {
        writeSnapshot(path, snapshot);
    }
    return snapshot;
}

// Calls warm + 1 .. warm + window of the generated scene of state.range(0) balls, again and
// again: after every window the scene goes back to its snapshot, and the call in which the
// engine takes it in (for the exact engine, every ball as new) is not timed. Counters: events
// per call, the time per event and per call and events per second (of CPU time), and the bytes
// the exact engine keeps per ball it can hold.
void advanceGenerated(benchmark::State& state, PhysicsEngine engine, int warm, int window) {
    const Snapshot& snapshot = generatedAfter(static_cast<int>(state.range(0)), warm, engine);
    physicsEngine = engine;
    restore(snapshot);
    advanceSimulation();
    int call = 0;
    double events = 0.0;
    for (auto _ : state) {
        advanceSimulation();
        events += static_cast<double>(lastStepEvents);
        fadeBursts();
        if (++call == window) {
            state.PauseTiming();
            restore(snapshot);
            advanceSimulation();
            call = 0;
            state.ResumeTiming();
        }
    }
    physicsEngine = PhysicsEngine::Classic;
    state.counters["events_per_call"] =
        benchmark::Counter(events, benchmark::Counter::kAvgIterations);
    state.counters["time_per_event"] =
        benchmark::Counter(events, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["events_per_s"] = benchmark::Counter(events, benchmark::Counter::kIsRate);
    state.counters["time_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (engine == PhysicsEngine::Exact) {
        state.counters["bytes_per_ball"] = static_cast<double>(exactEngineBytesPerBall());
    }
}

// Calls 1,000 to 2,000 of each scene (the 10,000-ball target's window). The 100,000-ball scene
// collapses from a stack 25,000 high: by call 1,000 a call answers some 400,000 events and
// takes seconds, and warming it up that far takes minutes, so it runs calls 200 to 250.
void BM_ExactGenerated(benchmark::State& state) {
    const bool largest = state.range(0) >= 100000;
    advanceGenerated(state, PhysicsEngine::Exact, largest ? 200 : 1000, largest ? 50 : 1000);
}
BENCHMARK(BM_ExactGenerated)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
// A whole window each.
BENCHMARK(BM_ExactGenerated)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExactGenerated)->Arg(100000)->Iterations(50)->Unit(benchmark::kMillisecond);
// Fixed work for instruction counts under callgrind, which compare two builds exactly; the
// warm-up (1,000 calls) runs under it too, so the scene is small:
//   valgrind --tool=callgrind spherarium_bench_physics
//       --benchmark_filter=BM_ExactGenerated/1000/iterations:300
BENCHMARK(BM_ExactGenerated)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);
// The same at 10,000 and 100,000 balls, with their warm-ups read from SPHERARIUM_BENCH_SNAPSHOTS:
//   SPHERARIUM_BENCH_SNAPSHOTS=DIR spherarium_bench_physics --benchmark_filter=Generated
//   SPHERARIUM_BENCH_SNAPSHOTS=DIR valgrind --tool=callgrind spherarium_bench_physics
//       --benchmark_filter=BM_ExactGenerated/10000/iterations:30
BENCHMARK(BM_ExactGenerated)->Arg(10000)->Iterations(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExactGenerated)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

// The classic step on the same scenes while it is still usable: at 1,000 balls a call takes
// about a second.
void BM_ClassicGenerated(benchmark::State& state) {
    advanceGenerated(state, PhysicsEngine::Classic, 1000, 1000);
}
BENCHMARK(BM_ClassicGenerated)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
