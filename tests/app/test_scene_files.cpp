// Scene files through the program's own reading and writing: the kinds of file that are refused
// without blocking, the one-line messages, a reset that returns to the loaded balls, saving that
// never overwrites, and the headless run's report. No display needed.
#include "app/scene_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/reset.h"
#include "app/run_state.h"
#include "app/simulate_run.h"
#include "physics/scene.h"
#include "physics/scene_file.h"
#include "physics/scene_generator.h"
#include "physics/simulation.h"

namespace {

// Each test gets a fresh folder under /tmp, the default scene values, no loaded scene and no save
// target; TearDown clears the loaded scene and target again so no test inherits them, then removes
// the folder with everything written into it.
class SceneFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array rather
        // than a string literal; afterwards it holds the created folder's path.
        char pattern[] = "/tmp/spherarium-scene-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        setUpSceneValues();
        forgetLoadedScene();
        saveSceneTarget = nullptr;
    }
    void TearDown() override {
        forgetLoadedScene();
        saveSceneTarget = nullptr;
        std::filesystem::remove_all(folder);
    }
    std::string write(const char* name, const std::string& text) {
        const std::string path = folder + "/" + name;
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before the path is used. Binary mode keeps the bytes exactly as given, and an existing
        // file is truncated.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Returns the file's whole contents byte for byte; a file that cannot be opened reads as an
    // empty string.
    static std::string read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::string folder;
};

TEST_F(SceneFiles, RefusedFilesGetOneLineAndNeverBlock) {
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = folder + "/large";
    // Growing an empty file fills it with zero bytes, here to one byte over the limit, so the size
    // check refuses it before any reading.
    std::filesystem::resize_file(write("large", ""), maxSceneFileBytes + 1);
    const std::string huge = write("huge", "");
    std::filesystem::resize_file(huge, maxSceneFileBytes);
    const std::string unreadable = write("unreadable", "250 250 250 0 0 0\n");
    // Mode 0 takes every permission away; a root process can still open it, which is why the
    // expected error depends on the effective user.
    ASSERT_EQ(chmod(unreadable.c_str(), 0), 0);
    const bool root = geteuid() == 0; // reads whatever the mode says

    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {fifo, "--scene=" + fifo + ": not a regular file"},
        {folder, "--scene=" + folder + ": not a regular file"},
        {"/dev/zero", "--scene=/dev/zero: not a regular file"},
        {folder + "/missing", "--scene=" + folder + "/missing: no such file"},
        {folder + "/missing/scene", "--scene=" + folder + "/missing/scene: no such file"},
        {large, "--scene=" + large + ": larger than 64 MiB, the most a scene file may be"},
        // The limit itself is read: 64 MiB of NUL bytes is not text.
        {huge, "--scene=" + huge + ": line 1: a NUL byte: this is not a text file"},
        {write("bad", "# one ball\n250 250 250 0 0\n"),
         "--scene=" + folder + "/bad: line 2: expected six numbers (x y z vx vy vz), found 5"},
        {write("empty", "\n# nothing\n"),
         "--scene=" + folder + "/empty: no balls: every line is blank or a comment"},
        {unreadable, root ? "" : "--scene=" + unreadable + ": Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        // A case passes only if loading succeeds exactly when no error is expected and the message
        // matches in full, the empty one included.
        EXPECT_EQ(loadSceneFile(c.path, error), c.error.empty());
        EXPECT_EQ(error, c.error);
        if (!c.error.empty()) {
            EXPECT_EQ(loadedSceneBalls(), 0) << "a refused file keeps no balls";
        }
        // Cleared after every case so a file that did load, as under root, leaves no balls for the
        // next case's check.
        forgetLoadedScene();
    }
}

TEST_F(SceneFiles, ResetReturnsToTheLoadedBalls) {
    std::string error;
    const std::string path =
        write("three", "250 250 250 1 2 3\n-250 0 -250 0 0 0\n# last\n-150 -280 250 -4 0 4\n");
    ASSERT_TRUE(loadSceneFile(path, error)) << error;
    EXPECT_EQ(loadedSceneBalls(), 3);
    // A ball count that differs from the file's three shows that the file wins over it, and later
    // that a reset without a file falls back to it.
    ballsChosen = 10; // what --balls would give, passed over for the file
    ASSERT_TRUE(placeLoadedScene());
    EXPECT_EQ(ballCount, 3);
    // Copied before the simulation runs, since the arrays are overwritten in place.
    const Vector3 start[3] = {ballPositions[0], ballPositions[1], ballPositions[2]};
    EXPECT_EQ(start[2].y(), -280.0);
    EXPECT_EQ(ballVelocities[2].x(), -4.0);

    // Fifty advances move ball 0, checked next, so the reset's return to the start is observable.
    for (int call = 0; call < 50; ++call) {
        advanceSimulation();
    }
    EXPECT_NE(ballPositions[0].y(), start[0].y());
    resetScene();
    ASSERT_EQ(ballCount, 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(ballPositions[k].x(), start[k].x()) << k;
        EXPECT_EQ(ballPositions[k].y(), start[k].y()) << k;
        EXPECT_EQ(ballPositions[k].z(), start[k].z()) << k;
    }
    EXPECT_EQ(ballVelocities[0].z(), 3.0);

    // Without a file, a reset places the chosen balls again.
    forgetLoadedScene();
    EXPECT_FALSE(placeLoadedScene());
    EXPECT_EQ(ballCount, 3) << "placeLoadedScene without a file touches nothing";
    resetScene();
    EXPECT_EQ(ballCount, 10);
}

TEST_F(SceneFiles, SavingNeverOverwritesAndLoadsBack) {
    placeBalls(25, 3);
    ballPositions[3] = Vector3(-275, 300, -350); // still behind the back wall, as it starts
    const std::string path = folder + "/saved.txt";
    std::string error;
    ASSERT_TRUE(saveSceneFile(path.c_str(), error)) << error;
    const std::string saved = read(path);
    // Read back before the second save attempt, so the refusal can be shown to leave the file byte
    // for byte unchanged.
    EXPECT_TRUE(saved.starts_with(savedSceneMark));

    // Taken now: refused, and the file is as it was.
    placeBalls(11, 4);
    EXPECT_FALSE(saveSceneFile(path.c_str(), error));
    EXPECT_EQ(error, "the file exists and is never overwritten");
    EXPECT_EQ(read(path), saved);

    // A missing parent folder yields the system's own message text.
    EXPECT_FALSE(saveSceneFile((folder + "/none/saved.txt").c_str(), error));
    EXPECT_EQ(error, "No such file or directory");

    // A ball lost to a fault is not written: the file would not load.
    ballPositions[5] = Vector3(0, 0, std::nan(""));
    EXPECT_FALSE(saveSceneFile((folder + "/lost.txt").c_str(), error));
    EXPECT_EQ(error, "the ball on line 8 would not load back: z is not a finite number");
    // The refused save leaves no file behind, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists(folder + "/lost.txt"));

    // The first save still loads, and ball 3's changed z survives the round trip.
    ASSERT_TRUE(loadSceneFile(path, error)) << error;
    ASSERT_TRUE(placeLoadedScene());
    ASSERT_EQ(ballCount, 25);
    EXPECT_EQ(ballPositions[3].z(), -350.0);
}

TEST_F(SceneFiles, SaveAtTheEndReportsAFailure) {
    // With no target set there is nothing to save, and that counts as success.
    EXPECT_TRUE(saveSceneAtEnd()) << "nothing to save";
    const std::string taken = write("taken", "keep me");
    saveSceneTarget = taken.c_str();
    // The failure is printed to stderr as one line with the program's prefix, and the existing
    // file keeps its contents.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveSceneAtEnd());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "spherarium: cannot save the scene in " + taken +
                  ": the file exists and is never overwritten\n");
    EXPECT_EQ(read(taken), "keep me");
}

// The rates come from the other figures: 80 events over 0.5 s is 160 per second, and 0.5 s over
// 1000 steps is 500 µs per step. Zero steps or seconds give 0 rather than a division failure, and
// 2.5e-6 s over 3 steps is 0.833 µs even though the seconds round to 0.000.
TEST(SimulationReport, NamesEveryFigure) {
    const struct {
        long long steps;
        int balls;
        long long events;
        double seconds;
        const char* line;
    } cases[] = {
        {1000, 10, 80, 0.5,
         "steps=1000 balls=10 events=80 seconds=0.500 events_per_s=160 "
         "us_per_step=500.000"},
        {0, 100000, 0, 0.0,
         "steps=0 balls=100000 events=0 seconds=0.000 events_per_s=0 "
         "us_per_step=0.000"},
        {3, 1, 0, 2.5e-6,
         "steps=3 balls=1 events=0 seconds=0.000 events_per_s=0 "
         "us_per_step=0.833"},
    };
    for (const auto& c : cases) {
        char line[200];
        formatSimulationReport(line, sizeof line, c.steps, c.balls, c.events, c.seconds);
        EXPECT_STREQ(line, c.line);
    }
}

} // namespace
