// Scene files from tiny byte arrays: which fault fires on which line, what a saved file may hold
// that a hand-written one may not, the grid's pair search against every pair, and bit-exact
// round trips.
#include "physics/scene_file.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "physics/scene.h"
#include "physics/scene_generator.h"
#include "physics/surface_side.h"

namespace {

using namespace std::string_literals;

// decodeScene takes raw bytes. A string_view built from a std::string keeps embedded NULs, so the
// "s" literals below reach the decoder whole.
SceneDecodeResult decode(std::string_view text, std::vector<SceneBall>& balls) {
    return decodeScene(reinterpret_cast<const unsigned char*>(text.data()), text.size(), balls);
}

// Compares doubles by their bytes, which tells -0 from 0, unlike ==. memcpy is the defined way to
// read those bytes.
std::uint64_t bits(double value) {
    std::uint64_t b = 0;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

// Resets the scene globals before each test, because placeBalls, encodeScene and placeSceneBalls
// read and write them.
class SceneFile : public ::testing::Test {
  protected:
    void SetUp() override { setUpSceneValues(); }
};

// A ball line with the velocity 1 2 3, clear of every pillar at y = 250 unless placed in one.
std::string ball(double x, double y, double z) {
    // Three %.17g numbers take at most about 24 characters each, so with " 1 2 3\n" the line fits
    // well within 128.
    char line[128];
    // %.17g prints enough digits for the value to read back exactly, so a position such as
    // 300.0000000005 reaches the decoder as written.
    std::snprintf(line, sizeof line, "%.17g %.17g %.17g 1 2 3\n", x, y, z);
    return line;
}

TEST_F(SceneFile, EachFaultFiresOnItsLine) {
    const std::string mark = std::string(savedSceneMark) + "\n";
    const struct {
        const char* name;
        std::string text;
        SceneError error;
        // Counted from 1, with blank and comment lines included. It is 0 for a loaded file and for
        // whole-file faults such as an empty file.
        long line;
        std::size_t balls; // when it loads
    } cases[] = {
        // Loads.
        {"one ball", "250 250 250 1 2 3\n", SceneError::None, 0, 1},
        {"comments, blanks, tabs", "# a scene\n\n  250\t250 250 1 2 3 # the first\n\t\n#\n",
         SceneError::None, 0, 1},
        {"CRLF, no last newline", "250 250 250 1 2 3\r\n-250 250 -250 0 0 0", SceneError::None, 0,
         2},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "250 250 250 1 2 3\n",
         SceneError::None, 0, 1},
        {"plus, exponents, bare points", "+250 2.5e2 250. -.5 +1e-300 -0\n", SceneError::None, 0,
         1},
        {"UTF-8 in a comment", "# caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x8E\xB1\n250 250 250 0 0 0\n",
         SceneError::None, 0, 1},
        {"on the walls and the floor", ball(300, -300, -300) + ball(-300, 250, 300),
         SceneError::None, 0, 2},
        {"within rounding of a wall", ball(300.0000000005, 250, 0), SceneError::None, 0, 1},
        {"on a pillar's surface", ball(80, 250, 0), SceneError::None, 0, 1},
        {"at the ceiling", ball(250, 1e6, 250), SceneError::None, 0, 1},
        {"fastest", "250 250 250 10000 -10000 1e4\n", SceneError::None, 0, 1},
        {"exactly touching", ball(250, 250, 250) + ball(250, 210, 250), SceneError::None, 0, 2},
        {"touching within rounding", ball(250, 250, 250) + ball(250, 210.0000000005, 250),
         SceneError::None, 0, 2},

        // Not text.
        {"NUL byte", "250 250 250 1 2 3\n25\0 1 2 3 4 5\n"s, SceneError::ControlCharacter, 2, 0},
        {"NUL in a comment", "# \0\n250 250 250 1 2 3\n"s, SceneError::ControlCharacter, 1, 0},
        {"lone carriage return", "250 250\r250 1 2 3\n", SceneError::ControlCharacter, 1, 0},
        {"form feed", "\f\n", SceneError::ControlCharacter, 1, 0},
        {"not UTF-8", "# \xFF\n", SceneError::NotUtf8, 1, 0},
        {"overlong UTF-8", "\n# \xC0\x80\n", SceneError::NotUtf8, 2, 0},
        {"UTF-8 surrogate", "# \xED\xA0\x80\n", SceneError::NotUtf8, 1, 0},
        {"cut UTF-8 at the end", "250 250 250 1 2 3\n# \xE2\x9C", SceneError::NotUtf8, 2, 0},

        // Not six numbers.
        {"five", "250 250 250 1 2\n", SceneError::NumberCount, 1, 0},
        {"seven", "\n250 250 250 1 2 3 4\n", SceneError::NumberCount, 2, 0},
        {"sixth behind the comment", "250 250 250 1 2 #3\n", SceneError::NumberCount, 1, 0},
        {"commas", "250,250,250,1,2,3\n", SceneError::NumberCount, 1, 0},
        {"a word", "250 250 250 1 2 three\n", SceneError::NotANumber, 1, 0},
        {"hexadecimal", "0x1p3 250 250 1 2 3\n", SceneError::NotANumber, 1, 0},
        {"cut exponent", "250 250 250 1e 2 3\n", SceneError::NotANumber, 1, 0},
        {"two signs", "250 250 250 +-1 2 3\n", SceneError::NotANumber, 1, 0},
        {"sign alone", "250 250 250 + 2 3\n", SceneError::NotANumber, 1, 0},
        {"decimal comma", "250 250 250 1,5 2 3\n", SceneError::NotANumber, 1, 0},
        {"nan", "250 250 250 nan 2 3\n", SceneError::NotFinite, 1, 0},
        {"infinity", "250 250 -inf 1 2 3\n", SceneError::NotFinite, 1, 0},
        {"too large", "250 250 250 1e400 2 3\n", SceneError::OutOfRange, 1, 0},
        {"too small", "250 250 250 1e-400 2 3\n", SceneError::OutOfRange, 1, 0},

        // Not a place or a velocity a scene can hold.
        {"beyond x = 300", ball(300.00000001, 250, 0), SceneError::OutsideRoom, 1, 0},
        {"beyond z = -300", ball(250, 250, -301), SceneError::OutsideRoom, 1, 0},
        {"below the floor", ball(250, -300.001, 250), SceneError::OutsideRoom, 1, 0},
        {"above the ceiling", ball(250, 1000001, 250), SceneError::TooHigh, 1, 0},
        {"in the upright pillar", ball(0, 250, 79.9), SceneError::InsidePillar, 1, 0},
        {"in the lying pillar", ball(200, -250, 250), SceneError::InsidePillar, 1, 0},
        {"in the slanted pillar", ball(-200, 100, 100), SceneError::InsidePillar, 1, 0},
        {"too fast", "250 250 250 1 -10000.5 3\n", SceneError::TooFast, 1, 0},

        // The whole file.
        {"empty", "", SceneError::NoBalls, 0, 0},
        {"comments only", "# nothing\n\n   \n", SceneError::NoBalls, 0, 0},
        {"too close", ball(250, 250, 250) + "\n" + ball(250, 210.00000001, 250),
         SceneError::TooClose, 3, 0},
        {"coinciding", ball(250, 250, 250) + ball(-250, 250, -250) + ball(250, 250, 250),
         SceneError::TooClose, 3, 0},
        // A pair found before a later fault is the fault reported.
        {"too close before a bad line", ball(0, 250, 150) + ball(20, 250, 170) + "x\n",
         SceneError::TooClose, 2, 0},
        {"bad line before a pair", ball(0, 250, 150) + "x\n" + ball(20, 250, 170),
         SceneError::NumberCount, 2, 0},
        // The saved-state bounds need the mark on the first line.
        {"mark on line 2", "\n" + mark + ball(250, 250, -350), SceneError::OutsideRoom, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SceneBall> balls(3);
        const SceneDecodeResult result = decode(c.text, balls);
        // The reason is streamed so a failure shows the decoder's own message.
        EXPECT_EQ(result.error, c.error) << result.reason;
        EXPECT_EQ(result.line, c.line) << result.reason;
        EXPECT_EQ(balls.size(), c.balls);
        // A reason is given exactly when there is a fault.
        EXPECT_EQ(result.reason.empty(), c.error == SceneError::None) << result.reason;
        EXPECT_FALSE(result.saved);
    }
}

TEST_F(SceneFile, ReasonsNameTheFault) {
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"250 250 250 1 2\n", "expected six numbers (x y z vx vy vz), found 5"},
        {"250 250 250 abc 2 3\n", "'abc' is not a decimal number"},
        {"250 250 250 " + std::string(100, '7') + "x 2 3\n",
         "'7777777777777777777777777777777777777777...' is not a decimal number"},
        {"250 250 250 nan 2 3\n", "'nan' is not a finite number"},
        {"250 250 250 1e999 2 3\n", "'1e999' is out of range for a double"},
        {ball(301, 250, 0), "x = 301: the centre lies beyond the wall at x = 300"},
        {ball(0, 250, -301), "z = -301: the centre lies beyond the wall at z = -300"},
        {ball(0, -301, 250), "y = -301: the centre lies below the floor at y = -300"},
        {ball(0, 250, 60), "the centre lies 60 from the axis of the pillar through (0, 0, 0), "
                           "inside its collision radius 80"},
        {"250 250 250 0 0 20000\n", "vz = 20000: velocity parts lie within -10000 and 10000"},
        {ball(250, 250, 250) + ball(250, 220.5, 250),
         "the centre lies 29.5 from the one on line 1: centres must be at least 40 apart"},
        {"\0"s, "a NUL byte: this is not a text file"},
        {"\x80", "byte 0x80: the file is not UTF-8 text"},
    };
    // Each reason is compared whole. The 100-digit token shows a long word cut short and ended
    // with "...". The close pair gives 250 - 220.5 = 29.5.
    for (const auto& c : cases) {
        std::vector<SceneBall> balls;
        EXPECT_EQ(decode(c.text, balls).reason, c.reason) << c.text;
    }
}

TEST_F(SceneFile, SavedFilesKeepWhatARunLeaves) {
    // Any text may follow the mark on its line.
    const std::string mark = std::string(savedSceneMark) + ": anything after it\n";
    const struct {
        const char* name;
        std::string body;
        // The expected result for the body alone, with no mark line before it.
        SceneError plain; // without the mark
        SceneError saved;
    } cases[] = {
        {"overlapping", ball(250, 250, 250) + ball(250, 210.3, 250), SceneError::TooClose,
         SceneError::None},
        {"coinciding", ball(250, 250, 250) + ball(250, 250, 250), SceneError::TooClose,
         SceneError::None},
        {"the built-in start behind the back wall", ball(-275, 300, -350), SceneError::OutsideRoom,
         SceneError::None},
        {"further behind", ball(-275, 300, -350.001), SceneError::OutsideRoom,
         SceneError::OutsideRoom},
        {"50 below the floor", ball(-250, -350, 250), SceneError::OutsideRoom, SceneError::None},
        {"rounding-deep in a pillar", ball(0, 250, 80 - 1e-7), SceneError::InsidePillar,
         SceneError::None},
        {"deeper in a pillar", ball(0, 250, 80 - 1e-5), SceneError::InsidePillar,
         SceneError::InsidePillar},
        {"too high either way", ball(250, 2e6, 250), SceneError::TooHigh, SceneError::TooHigh},
        {"not a number either way", "1 2 3 4 5 x\n", SceneError::NotANumber,
         SceneError::NotANumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SceneBall> balls;
        // The same vector is reused across the three decodes, since each decode replaces its
        // contents.
        const SceneDecodeResult plain = decode(c.body, balls);
        EXPECT_EQ(plain.error, c.plain) << plain.reason;
        EXPECT_FALSE(plain.saved);
        const SceneDecodeResult saved = decode(mark + c.body, balls);
        EXPECT_EQ(saved.error, c.saved) << saved.reason;
        EXPECT_TRUE(saved.saved);
        const SceneDecodeResult marked = decode("\xEF\xBB\xBF" + mark + c.body, balls);
        EXPECT_EQ(marked.error, c.saved) << "after a byte-order mark: " << marked.reason;
    }
}

// Worked limits from the cases above: z = -350 is accepted as saved but -350.001 is not, and 80 -
// 1e-7 from a pillar axis passes while 80 - 1e-5 does not.
TEST_F(SceneFile, HoldsAtMostTheBallArrays) {
    // A saved file may stack every ball in one place, so the count alone decides.
    std::string text = std::string(savedSceneMark) + "\n";
    for (int k = 0; k < maxBalls; ++k) {
        text += "250 250 250 0 0 0\n";
    }
    std::vector<SceneBall> balls;
    SceneDecodeResult result = decode(text, balls);
    EXPECT_EQ(result.error, SceneError::None) << result.reason;
    EXPECT_EQ(balls.size(), std::size_t(maxBalls));

    // The comment line advances the line number but adds no ball.
    text += "# a comment does not count\n250 250 250 0 0 0\n";
    result = decode(text, balls);
    EXPECT_EQ(result.error, SceneError::TooManyBalls);
    EXPECT_EQ(result.line, maxBalls + 3);
    EXPECT_EQ(result.reason, "more than 100000 balls");
    // The fault empties the vector even though the previous decode had filled it.
    EXPECT_TRUE(balls.empty());
}

// The grid against every pair: scenes dense enough that a third of them crowd somewhere, with
// centres on and around cell borders (multiples of 40) and spread over the room's height.
TEST_F(SceneFile, GridFindsTheSamePairAsEveryPairDoes) {
    // A fixed seed makes every run draw the same 300 scenes.
    std::uint64_t state = 7;
    // Each call advances the state and mixes it. The top 53 bits, times 2^-53, give a value in [0,
    // 1) that is scaled to [low, high).
    const auto draw = [&state](double low, double high) {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return low + (high - low) * static_cast<double>(z >> 11) * 0x1.0p-53;
    };
    int crowded = 0;
    for (int scene = 0; scene < 300; ++scene) {
        // Scene sizes cycle through 2 to 61 balls.
        const int count = 2 + scene % 60;
        std::vector<Vector3> centres;
        std::string text;
        while (static_cast<int>(centres.size()) < count) {
            // Near a cell border on some axes, anywhere on others.
            Vector3 p(draw(-300, 300), draw(-280, 3000), draw(-300, 300));
            // In every third scene x lies within 1e-9 of a multiple of 40, on either side of a
            // cell border.
            if (scene % 3 == 0) {
                p.x_ = 40.0 * std::round(p.x_ / 40.0) + draw(-1e-9, 1e-9);
            }
            if (scene % 5 == 0) {
                // In every fifth scene y lies exactly on a border.
                p.y_ = 40.0 * std::round(p.y_ / 40.0);
            }
            // A centre inside any pillar would fail as InsidePillar, not as the pair fault under
            // test, so it is redrawn.
            if (pillarSide(pillars[0], p) < 0.0 || pillarSide(pillars[1], p) < 0.0 ||
                pillarSide(pillars[2], p) < 0.0) {
                continue;
            }
            // Every other ball a near-touching neighbour of an earlier one.
            if (!centres.empty() && centres.size() % 2 == 0) {
                // draw(0, 1) is below 1, so the index stays below centres.size().
                const Vector3& q = centres[static_cast<std::size_t>(draw(0, 1) * centres.size())];
                // In every fourth scene the gap runs from -2e-9 to 1e-8, across the rounding
                // allowance below 40. Elsewhere it runs from -0.02 to 1.
                const double gap = scene % 4 == 0 ? draw(-0.2, 1.0) * 1e-8 : draw(-0.02, 1.0);
                const Vector3 direction = unit(Vector3(draw(-1, 1), draw(-1, 1), draw(-1, 1)));
                const Vector3 candidate = q + direction * (40.0 + gap);
                // The neighbour is used only if it lies strictly inside the walls, above the floor
                // and outside every pillar. Otherwise the freely drawn p stays.
                if (std::fabs(candidate.x_) < 300 && std::fabs(candidate.z_) < 300 &&
                    candidate.y_ > -300 && pillarSide(pillars[0], candidate) > 0.0 &&
                    pillarSide(pillars[1], candidate) > 0.0 &&
                    pillarSide(pillars[2], candidate) > 0.0) {
                    p = candidate;
                }
            }
            centres.push_back(p);
            text += ball(p.x_, p.y_, p.z_);
        }

        // The first ball, in order, closer than 40 - 1e-9 to an earlier one: the earliest.
        long expectedLine = 0;
        // The reference check compares every pair. The outer loop stops at the first ball with a
        // too-close earlier ball, and its line is i + 1 because the text has one ball per line and
        // nothing else.
        for (std::size_t i = 1; i < centres.size() && expectedLine == 0; ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                const Vector3 d = centres[i] - centres[j];
                // Compares squared distances, so no square root is taken.
                if ((d.x_ * d.x_ + d.y_ * d.y_) + d.z_ * d.z_ <
                    (40.0 - sceneRounding) * (40.0 - sceneRounding)) {
                    expectedLine = static_cast<long>(i) + 1;
                    break;
                }
            }
        }
        std::vector<SceneBall> balls;
        const SceneDecodeResult result = decode(text, balls);
        // ASSERT stops at the first scene that disagrees and names it, since the later scenes
        // would add nothing.
        ASSERT_EQ(result.line, expectedLine) << "scene " << scene << ": " << result.reason;
        ASSERT_EQ(result.error, expectedLine == 0 ? SceneError::None : SceneError::TooClose)
            << "scene " << scene;
        crowded += expectedLine != 0;
    }
    // These bounds show the generator really makes both crowded and clean scenes, so both outcomes
    // are compared.
    EXPECT_GT(crowded, 50);
    EXPECT_LT(crowded, 250);
}

// Both arrays must hold at least balls.size() entries.
void expectSameBits(const std::vector<SceneBall>& balls, const Vector3* positions,
                    const Vector3* velocities) {
    for (std::size_t k = 0; k < balls.size(); ++k) {
        // Pairs each decoded vector with its source, so one loop checks both position and
        // velocity.
        const Vector3* pairs[2][2] = {{&balls[k].position, &positions[k]},
                                      {&balls[k].velocity, &velocities[k]}};
        for (const auto& pair : pairs) {
            // A failed ASSERT returns from this helper only. The calling test goes on, and the
            // ball index in the message shows where it failed.
            ASSERT_EQ(bits(pair[0]->x_), bits(pair[1]->x_)) << k;
            ASSERT_EQ(bits(pair[0]->y_), bits(pair[1]->y_)) << k;
            ASSERT_EQ(bits(pair[0]->z_), bits(pair[1]->z_)) << k;
        }
    }
}

TEST_F(SceneFile, SavedBallsLoadBackBitForBit) {
    const double smallest = std::numeric_limits<double>::denorm_min();
    // Values that round trips can get wrong: negative zero, subnormals, DBL_MIN, values one step
    // below a limit, and values that need all 17 digits.
    const std::vector<Vector3> positions = {
        Vector3(250.1, 0.2, 250.30000000000004),
        Vector3(-0.0, 1e-300, 250),
        Vector3(smallest, DBL_MIN, 260),
        Vector3(350, -350, -350), // the saved-state limits
        Vector3(-300, std::nextafter(1e6, 0.0), 300),
        Vector3(1.0 / 3.0, 250.00000000000003, -123.456789012345678),
        Vector3(199, 180, 10),
    };
    const std::vector<Vector3> velocities = {
        Vector3(0.1, -0.0, 1e4),
        Vector3(-1e4, smallest, 2.0 / 3.0),
        Vector3(1e-320, -DBL_MIN, -smallest),
        Vector3(std::nextafter(1e4, 0.0), -7e-5, 3.5),
        Vector3(0.5, -0.1, 0.5),
        Vector3(-9999.999999999998, 1e-17, 4),
        Vector3(0, 0, 0),
    };
    std::string text;
    std::string reason;
    ASSERT_TRUE(encodeScene(positions.data(), velocities.data(), static_cast<int>(positions.size()),
                            text, reason))
        << reason;
    EXPECT_TRUE(text.starts_with(std::string(savedSceneMark) + ": "));
    // Numbers are written with 17 significant digits, so 250.1 becomes 250.09999999999999. Whole
    // values print bare: 1e4 as 10000 and -0.0 as -0.
    EXPECT_NE(text.find("\n250.09999999999999 0.20000000000000001 250.30000000000004 "
                        "0.10000000000000001 -0 10000\n"),
              std::string::npos)
        << text;

    std::vector<SceneBall> balls;
    const SceneDecodeResult result = decode(text, balls);
    ASSERT_EQ(result.error, SceneError::None) << result.reason;
    EXPECT_TRUE(result.saved);
    ASSERT_EQ(balls.size(), positions.size());
    expectSameBits(balls, positions.data(), velocities.data());
}

TEST_F(SceneFile, BuiltInAndGeneratedScenesLoadBack) {
    for (const int count : {10, 1, 2000}) {
        SCOPED_TRACE(count);
        // Seed 99 for each count.
        placeBalls(count, 99);
        // A moment of the run: ball 3 still behind the back wall, the generated balls moving.
        std::string text;
        std::string reason;
        ASSERT_TRUE(encodeScene(ballPositions, ballVelocities, ballCount, text, reason)) << reason;
        std::vector<SceneBall> balls;
        const SceneDecodeResult result = decode(text, balls);
        ASSERT_EQ(result.error, SceneError::None) << result.reason;
        ASSERT_EQ(balls.size(), static_cast<std::size_t>(ballCount));
        expectSameBits(balls, ballPositions, ballVelocities);

        // A copy of the positions, taken before ball 0 is overwritten, shows that placeSceneBalls
        // writes every position back.
        const std::vector<Vector3> before(ballPositions, ballPositions + ballCount);
        ballPositions[0] = Vector3(1, 2, 3);
        // Loads the decoded balls into the global arrays and sets ballCount from their number.
        placeSceneBalls(balls);
        EXPECT_EQ(ballCount, count);
        expectSameBits(balls, ballPositions, ballVelocities);
        // The restored positions match the ones that were saved, so the overwrite of ball 0 was
        // replaced.
        expectSameBits(balls, before.data(), ballVelocities);
    }
}

TEST_F(SceneFile, GeneratedSceneOfEveryBallLoadsAsAPlainFile) {
    // Without the mark every pair is checked: 100,000 balls stacked 44 apart, none crowded.
    placeBalls(maxBalls, 5);
    std::string text;
    std::string reason;
    ASSERT_TRUE(encodeScene(ballPositions, ballVelocities, ballCount, text, reason)) << reason;
    // Turns the first line into a comment, so the file has no mark and loads as plain, with every
    // pair checked.
    text.replace(0, std::strlen(savedSceneMark), "# Plain scene from");
    // Ball 3 of the built-in ten starts behind the back wall: leave it out.
    const std::size_t at = text.find("\n-275 300 -350 ");
    ASSERT_NE(at, std::string::npos);
    // Turns that ball's leading '-' into '#', making its line a comment, so one ball fewer loads.
    text[at + 1] = '#';
    std::vector<SceneBall> balls;
    const SceneDecodeResult result = decode(text, balls);
    EXPECT_EQ(result.error, SceneError::None) << result.line << ": " << result.reason;
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(balls.size(), std::size_t(maxBalls - 1));
}

TEST_F(SceneFile, WriterRefusesWhatWouldNotLoadBack) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        Vector3 position;
        Vector3 velocity;
        const char* reason;
    } cases[] = {
        {"lost ball", Vector3(nan, 0, 0), Vector3(), "x is not a finite number"},
        {"far behind a wall", Vector3(0, 250, 351), Vector3(),
         "z = 351: the centre lies beyond the wall at z = 300"},
        {"too fast", Vector3(250, 250, 250), Vector3(0, -2e4, 0),
         "vy = -20000: velocity parts lie within -10000 and 10000"},
        {"infinitely fast", Vector3(250, 250, 250), Vector3(0, 0, -HUGE_VAL),
         "vz is not a finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 positions[2] = {Vector3(-250, 250, -250), c.position};
        const Vector3 velocities[2] = {Vector3(), c.velocity};
        // A refused write must leave the output text as it was.
        std::string text = "untouched";
        std::string reason;
        EXPECT_FALSE(encodeScene(positions, velocities, 2, text, reason));
        // "far behind a wall" is past the saved-state limit of 350, yet the reason names the wall
        // at z = 300.
        EXPECT_EQ(reason, std::string("the ball on line 4 would not load back: ") + c.reason);
        EXPECT_EQ(text, "untouched");
    }
    std::string text;
    std::string reason;
    // A count of 0 is refused on the count alone.
    EXPECT_FALSE(encodeScene(ballPositions, ballVelocities, 0, text, reason));
    EXPECT_EQ(reason, "a scene holds 1 to 100000 balls, not 0");
}

} // namespace
