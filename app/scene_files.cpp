/*
 * Loads a scene file into a vector of balls held for the whole run, and writes the live balls to a
 * new file. loadSceneFile reads and decodes the file, replacing the kept balls only when decoding
 * succeeds. placeLoadedScene hands the kept balls to placeSceneBalls each time it is called, so
 * the same balls can be placed again later, and forgetLoadedScene drops them. saveSceneFile
 * encodes ballPositions and ballVelocities for ballCount balls, and saveSceneAtEnd calls it only
 * when saveSceneTarget is set.
 */
#include "app/scene_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/run_state.h"
#include "files/regular_file.h"
#include "physics/scene.h"
#include "physics/scene_file.h"

namespace {
// Shared by the load, count, place and forget calls; when it is empty, placeLoadedScene treats the
// run as having no file.
std::vector<SceneBall> loadedBalls;
} // namespace

bool loadSceneFile(const std::string& path, std::string& error) {
    // The prefix for every error line, so each one names the option and the path it came from.
    const std::string name = "--scene=" + path + ": ";
    std::vector<unsigned char> bytes;
    int problemError = 0;
    const FileProblem problem =
        readRegularFile(path.c_str(), maxSceneFileBytes, bytes, problemError);
    if (problem == FileProblem::TooLarge) {
        // The shift turns the byte limit into whole mebibytes, rounding down.
        error = name + "larger than " + std::to_string(maxSceneFileBytes >> 20) +
                " MiB, the most a scene file may be";
        return false;
    }
    if (problem != FileProblem::None) {
        error = name + describeFileProblem(problem, problemError);
        return false;
    }
    // Decoded into a local vector first, so a file that fails to decode leaves the balls kept
    // earlier as they were.
    std::vector<SceneBall> balls;
    const SceneDecodeResult result = decodeScene(bytes.data(), bytes.size(), balls);
    if (result.error != SceneError::None) {
        // The line number is shown only when it is positive; 0 means the fault is in the file as a
        // whole.
        error = name + (result.line > 0 ? "line " + std::to_string(result.line) + ": " : "") +
                result.reason;
        return false;
    }
    loadedBalls = std::move(balls);
    return true;
}

int loadedSceneBalls() {
    return static_cast<int>(loadedBalls.size());
}

bool placeLoadedScene() {
    if (loadedBalls.empty()) {
        return false;
    }
    placeSceneBalls(loadedBalls);
    return true;
}

void forgetLoadedScene() {
    loadedBalls.clear();
    // clear keeps the capacity, so shrink_to_fit also asks for the memory to be released.
    loadedBalls.shrink_to_fit();
}

bool saveSceneFile(const char* path, std::string& error) {
    std::string text;
    if (!encodeScene(ballPositions, ballVelocities, ballCount, text, error)) {
        return false;
    }
    const int failure = writeNewFile(path, text.data(), text.size());
    // writeNewFile returns an errno value; EEXIST gets its own wording because an existing file is
    // never replaced.
    if (failure == EEXIST) {
        error = "the file exists and is never overwritten";
    } else if (failure != 0) {
        error = std::strerror(failure);
    }
    return failure == 0;
}

bool saveSceneAtEnd() {
    if (saveSceneTarget == nullptr) {
        // With no --save-scene target there is nothing to do, and that counts as success.
        return true;
    }
    std::string error;
    if (!saveSceneFile(saveSceneTarget, error)) {
        std::fprintf(stderr, "spherarium: cannot save the scene in %s: %s\n", saveSceneTarget,
                     error.c_str());
        return false;
    }
    return true;
}
