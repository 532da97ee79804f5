// libFuzzer target: any bytes as a scene file. A file either fails with a line within the file
// and a reason, or gives balls that hold what the reader promises: 1 to maxBalls finite balls
// within the room's bounds (the saved-state bounds for marked files) and, unmarked, no two
// centres closer than 40 less the rounding allowance, checked here pair by pair against the
// reader's grid. Those balls written and read again are the same bits.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "physics/scene.h"
#include "physics/scene_file.h"
#include "physics/surface_side.h"

namespace {

// Aborts, which libFuzzer treats as a crash and keeps the input; the message names the promise
// that broke.
void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "scene file fuzzer: %s\n", what);
        std::abort();
    }
}

// Compares bytes rather than using ==, so 0.0 against -0.0 counts as a difference; a round trip
// must give back the very bits.
bool sameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a.x_, &b.x_, sizeof(double)) == 0 &&
           std::memcmp(&a.y_, &b.y_, sizeof(double)) == 0 &&
           std::memcmp(&a.z_, &b.z_, sizeof(double)) == 0;
}

} // namespace

// Runs once, before the first input, so every input is judged against the same scene values.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setUpSceneValues();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<SceneBall> balls;
    const SceneDecodeResult result = decodeScene(data, size, balls);
    if (result.error != SceneError::None) {
        // Lines are one more than the newlines: "a\nb" has 2. A fault may name the line after a
        // final newline.
        long lines = 1;
        for (std::size_t k = 0; k < size; ++k) {
            lines += data[k] == '\n';
        }
        require(balls.empty(), "balls kept from a refused file");
        require(!result.reason.empty(), "a fault without a reason");
        require(result.line >= 0 && result.line <= lines, "a fault's line is not in the file");
        require((result.line == 0) == (result.error == SceneError::NoBalls),
                "only a file without balls has its fault on no line");
        return 0;
    }

    const int count = static_cast<int>(balls.size());
    require(count >= 1 && count <= maxBalls, "ball count out of range");
    // Marked files get the saved-state allowances on the walls and pillars, unmarked ones the
    // rounding allowance; y is held to sceneCeiling with no allowance above.
    const double wall = 300.0 + (result.saved ? savedRoomAllowance : sceneRounding);
    const double floor = -300.0 - (result.saved ? savedRoomAllowance : sceneRounding);
    const double pillarDepth = result.saved ? savedPillarAllowance : sceneRounding;
    for (const SceneBall& ball : balls) {
        const Vector3& p = ball.position;
        const Vector3& v = ball.velocity;
        require(std::isfinite(p.x_) && std::isfinite(p.y_) && std::isfinite(p.z_) &&
                    std::isfinite(v.x_) && std::isfinite(v.y_) && std::isfinite(v.z_),
                "a value is not finite");
        require(std::fabs(p.x_) <= wall && std::fabs(p.z_) <= wall && p.y_ >= floor &&
                    p.y_ <= sceneCeiling,
                "a centre outside the room");
        for (const Pillar& pillar : pillars) {
            // A centre may lie no deeper than pillarDepth on the negative side of any pillar.
            require(pillarSide(pillar, p) >= -pillarDepth, "a centre inside a pillar");
        }
        require(std::fabs(v.x_) <= maxScenePartSpeed && std::fabs(v.y_) <= maxScenePartSpeed &&
                    std::fabs(v.z_) <= maxScenePartSpeed,
                "a velocity part too fast");
    }
    // Only unmarked files are held to the spacing of 40; marked ones are not checked for it.
    if (!result.saved) {
        const double limit = 40.0 - sceneRounding;
        // Stopping at 2000 balls caps this quadratic loop at about two million pairs per input.
        // Squared distances are compared, so no square root is taken, and the sum is grouped in
        // one fixed order so that its rounding is always the same.
        for (int i = 0; i < count && i < 2000; ++i) {
            for (int j = 0; j < i; ++j) {
                const Vector3 d = balls[i].position - balls[j].position;
                require((d.x_ * d.x_ + d.y_ * d.y_) + d.z_ * d.z_ >= limit * limit,
                        "two centres closer than 40 passed");
            }
        }
    }

    // encodeScene takes positions and velocities as separate arrays, so the balls are split into
    // two.
    std::vector<Vector3> positions;
    std::vector<Vector3> velocities;
    for (const SceneBall& ball : balls) {
        positions.push_back(ball.position);
        velocities.push_back(ball.velocity);
    }
    std::string text;
    std::string reason;
    // Every scene the reader accepts must also be writable.
    require(encodeScene(positions.data(), velocities.data(), count, text, reason),
            "a loaded scene cannot be saved");
    std::vector<SceneBall> again;
    const SceneDecodeResult reread =
        decodeScene(reinterpret_cast<const unsigned char*>(text.data()), text.size(), again);
    // Written text must read back without a fault and be marked as saved, so the reread uses the
    // saved-state bounds.
    require(reread.error == SceneError::None && reread.saved, "a saved scene does not load");
    require(again.size() == balls.size(), "a saved scene lost balls");
    // Order counts as well: ball k read again must match ball k read first.
    for (int k = 0; k < count; ++k) {
        require(sameBits(again[k].position, balls[k].position) &&
                    sameBits(again[k].velocity, balls[k].velocity),
                "a saved scene loads back different bits");
    }
    return 0;
}
