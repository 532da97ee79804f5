#include "physics/scene_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "geometry/decimal_text.h"
#include "physics/scene.h"
#include "physics/surface_side.h"

namespace {

constexpr double roomHalfWidth = 300.0;
constexpr double floorHeight = -300.0;
constexpr double touchDistance = 40.0;
constexpr int numbersPerBall = 6;
// Lines before the first ball in a saved file.
constexpr int savedHeaderLines = 2;
// Longest part of a word quoted in a message.
constexpr std::size_t quotedBytes = 40;

// The shortest text that reads back as value: for messages.
std::string shortest(double value) {
    return shortestDecimal(value);
}

// A limit as a user writes it: 1000000, not 1e+06.
std::string plain(double value) {
    return plainDecimal(value);
}

// The word as the file has it, cut at a character boundary when long.
std::string quoted(std::string_view word) {
    std::size_t cut = word.size();
    if (cut > quotedBytes) {
        cut = quotedBytes;
        while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) {
            --cut;
        }
    }
    std::string text(1, '\'');
    text.append(word.data(), cut);
    text.append(cut < word.size() ? "...'" : "'");
    return text;
}

// Length of the UTF-8 sequence at text[0] (RFC 3629: no overlong forms, no surrogates, nothing
// above U+10FFFF), or 0 when it is not one.
std::size_t utf8Length(const unsigned char* text, std::size_t available) {
    const unsigned char lead = text[0];
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (available < length || text[1] < low || text[1] > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (text[k] < 0x80 || text[k] > 0xBF) {
            return 0;
        }
    }
    return length;
}

// Text, not binary: UTF-8 throughout, no control character but the tab.
SceneError checkText(const unsigned char* line, std::size_t size, std::string& reason) {
    for (std::size_t k = 0; k < size;) {
        const unsigned char c = line[k];
        if (c == 0) {
            reason = "a NUL byte: this is not a text file";
            return SceneError::ControlCharacter;
        }
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            char text[80];
            std::snprintf(text, sizeof text,
                          "control character 0x%02X (only tabs and spaces "
                          "separate numbers)",
                          c);
            reason = text;
            return SceneError::ControlCharacter;
        }
        const std::size_t length = utf8Length(line + k, size - k);
        if (length == 0) {
            char text[64];
            std::snprintf(text, sizeof text, "byte 0x%02X: the file is not UTF-8 text", c);
            reason = text;
            return SceneError::NotUtf8;
        }
        k += length;
    }
    return SceneError::None;
}

// One number, the whole word: decimal, with an optional leading '+' or '-'.
SceneError parseNumber(std::string_view word, double& value, std::string& reason) {
    std::string_view digits = word;
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-' && digits[1] != '+') {
        digits.remove_prefix(1);
    }
    const DecimalRead read = readDecimal(digits, value);
    const bool whole = read.length == digits.size();
    if (read.error == std::errc::result_out_of_range && whole) {
        reason = quoted(word) + " is out of range for a double";
        return SceneError::OutOfRange;
    }
    if (read.error != std::errc() || !whole) {
        reason = quoted(word) + " is not a decimal number";
        return SceneError::NotANumber;
    }
    if (!std::isfinite(value)) {
        reason = quoted(word) + " is not a finite number";
        return SceneError::NotFinite;
    }
    return SceneError::None;
}

// The checks of one ball on its own. Saved files may lie further beyond the walls and floor and
// into a pillar; everything else holds for every file.
SceneError checkBall(const Vector3& p, const Vector3& v, bool saved, std::string& reason) {
    const double values[numbersPerBall] = {p.x_, p.y_, p.z_, v.x_, v.y_, v.z_};
    static constexpr const char* names[numbersPerBall] = {"x", "y", "z", "vx", "vy", "vz"};
    for (int k = 0; k < numbersPerBall; ++k) {
        if (!std::isfinite(values[k])) {
            reason = std::string(names[k]) + " is not a finite number";
            return SceneError::NotFinite;
        }
    }
    const double wall = roomHalfWidth + (saved ? savedRoomAllowance : sceneRounding);
    for (int k = 0; k < 3; k += 2) {
        if (std::fabs(values[k]) > wall) {
            reason = std::string(names[k]) + " = " + shortest(values[k]) +
                     ": the centre lies beyond the wall at " + names[k] + " = " +
                     (values[k] < 0.0 ? "-300" : "300");
            return SceneError::OutsideRoom;
        }
    }
    if (p.y_ < floorHeight - (saved ? savedRoomAllowance : sceneRounding)) {
        reason = "y = " + shortest(p.y_) + ": the centre lies below the floor at y = -300";
        return SceneError::OutsideRoom;
    }
    if (p.y_ > sceneCeiling) {
        reason = "y = " + shortest(p.y_) + ": the centre lies above " + plain(sceneCeiling) +
                 ", the highest a scene may place a ball";
        return SceneError::TooHigh;
    }
    const double pillarAllowance = saved ? savedPillarAllowance : sceneRounding;
    for (const Pillar& pillar : pillars) {
        const double side = pillarSide(pillar, p);
        if (side < -pillarAllowance) {
            reason = "the centre lies " + shortest(pillar.radius + side) +
                     " from the axis of the pillar through (" + shortest(pillar.point.x_) + ", " +
                     shortest(pillar.point.y_) + ", " + shortest(pillar.point.z_) +
                     "), inside its collision radius " + shortest(pillar.radius);
            return SceneError::InsidePillar;
        }
    }
    for (int k = 3; k < numbersPerBall; ++k) {
        if (std::fabs(values[k]) > maxScenePartSpeed) {
            reason = std::string(names[k]) + " = " + shortest(values[k]) +
                     ": velocity parts lie within -" + plain(maxScenePartSpeed) + " and " +
                     plain(maxScenePartSpeed);
            return SceneError::TooFast;
        }
    }
    return SceneError::None;
}

// Two balls closer than 40 (less the rounding allowance).
struct Crowding {
    int ball = -1;  // the later of the two in file order; -1 for none
    int other = -1; // the earliest ball it is too close to
    double distance = 0.0;
};

// Centres lie within x, z in [-300, 300] and y in [-300, 1e6] (less the rounding allowance),
// so cells of 40 have indices from -8 to 25,000 and pack into one key. Two centres closer than
// 40 differ by less than one cell along every axis: rounding the quotient cannot make up the
// missing 2.5e-11 of a cell at these sizes.
constexpr int cellOffset = 16;

int cellIndex(double coordinate) {
    return static_cast<int>(std::floor(coordinate / touchDistance)) + cellOffset;
}

std::int64_t cellKey(int x, int z, int y) {
    return ((static_cast<std::int64_t>(x) * 64 + z) << 32) + y;
}

// The first ball, in file order, that lies too close to an earlier one, with the earliest such
// one; on a grid sorted by cell, so that each ball meets only the balls of its 27 cells.
Crowding findCrowding(const std::vector<SceneBall>& balls) {
    const int count = static_cast<int>(balls.size());
    std::vector<std::pair<std::int64_t, int>> grid(balls.size());
    for (int i = 0; i < count; ++i) {
        const Vector3& p = balls[i].position;
        grid[i] = {cellKey(cellIndex(p.x_), cellIndex(p.z_), cellIndex(p.y_)), i};
    }
    std::sort(grid.begin(), grid.end());
    const double limit = touchDistance - sceneRounding;
    const double limitSquared = limit * limit;

    for (int i = 0; i < count; ++i) {
        const Vector3& p = balls[i].position;
        const int x = cellIndex(p.x_);
        const int z = cellIndex(p.z_);
        const int y = cellIndex(p.y_);
        Crowding found;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dz = -1; dz <= 1; ++dz) {
                const std::int64_t low = cellKey(x + dx, z + dz, y - 1);
                const std::int64_t high = cellKey(x + dx, z + dz, y + 1);
                auto entry = std::lower_bound(grid.begin(), grid.end(),
                                              std::pair<std::int64_t, int>(low, -1));
                for (; entry != grid.end() && entry->first <= high; ++entry) {
                    const int j = entry->second;
                    if (j >= i || (found.other >= 0 && j >= found.other)) {
                        continue;
                    }
                    const Vector3& q = balls[j].position;
                    const double ex = p.x_ - q.x_;
                    const double ey = p.y_ - q.y_;
                    const double ez = p.z_ - q.z_;
                    const double squared = (ex * ex + ey * ey) + ez * ez;
                    if (squared < limitSquared) {
                        found = {i, j, std::sqrt(squared)};
                    }
                }
            }
        }
        if (found.ball >= 0) {
            return found;
        }
    }
    return {};
}

SceneDecodeResult failure(SceneError error, long line, std::string reason) {
    SceneDecodeResult result;
    result.error = error;
    result.line = line;
    result.reason = std::move(reason);
    return result;
}

} // namespace

SceneDecodeResult decodeScene(const unsigned char* bytes, std::size_t size,
                              std::vector<SceneBall>& balls) {
    balls.clear();
    std::vector<long> lines; // the line of each ball
    SceneDecodeResult result;
    bool saved = false;

    std::size_t at = 0;
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        at = 3; // a byte-order mark, as some editors write
    }
    long line = 0;
    while (at < size && result.error == SceneError::None) {
        ++line;
        const unsigned char* start = bytes + at;
        const unsigned char* newline =
            static_cast<const unsigned char*>(std::memchr(start, '\n', size - at));
        std::size_t length =
            newline != nullptr ? static_cast<std::size_t>(newline - start) : size - at;
        at += length + 1;
        if (length > 0 && start[length - 1] == '\r') {
            --length; // CRLF
        }
        const std::string_view text(reinterpret_cast<const char*>(start), length);
        if (line == 1 && text.starts_with(savedSceneMark)) {
            saved = true;
        }
        std::string reason;
        SceneError error = checkText(start, length, reason);
        if (error != SceneError::None) {
            result = failure(error, line, reason);
            break;
        }

        const std::string_view data = text.substr(0, text.find('#'));
        double values[numbersPerBall] = {};
        int words = 0;
        std::size_t wordStart = data.find_first_not_of(" \t");
        while (wordStart != std::string_view::npos) {
            const std::size_t wordEnd = data.find_first_of(" \t", wordStart);
            const std::string_view word = data.substr(wordStart, wordEnd - wordStart);
            if (words < numbersPerBall && error == SceneError::None) {
                error = parseNumber(word, values[words], reason);
            }
            ++words;
            wordStart = data.find_first_not_of(" \t", wordEnd);
        }
        if (words == 0) {
            continue; // blank, or a comment only
        }
        if (words != numbersPerBall) {
            result =
                failure(SceneError::NumberCount, line,
                        "expected six numbers (x y z vx vy vz), found " + std::to_string(words));
            break;
        }
        if (error != SceneError::None) {
            result = failure(error, line, reason);
            break;
        }
        if (static_cast<int>(balls.size()) == maxBalls) {
            result = failure(SceneError::TooManyBalls, line,
                             "more than " + std::to_string(maxBalls) + " balls");
            break;
        }
        const SceneBall ball{Vector3(values[0], values[1], values[2]),
                             Vector3(values[3], values[4], values[5])};
        error = checkBall(ball.position, ball.velocity, saved, reason);
        if (error != SceneError::None) {
            result = failure(error, line, reason);
            break;
        }
        balls.push_back(ball);
        lines.push_back(line);
    }

    if (result.error == SceneError::None && balls.empty()) {
        result = failure(SceneError::NoBalls, 0, "no balls: every line is blank or a comment");
    }
    // Saved files keep the overlaps the run left. Among the balls read so far a crowded pair
    // lies on an earlier line than any fault that stopped the reading.
    if (!saved) {
        const Crowding crowding = findCrowding(balls);
        if (crowding.ball >= 0) {
            result = failure(SceneError::TooClose, lines[crowding.ball],
                             "the centre lies " + shortest(crowding.distance) +
                                 " from the one on line " + std::to_string(lines[crowding.other]) +
                                 ": centres must be at least 40 apart");
        }
    }
    if (result.error != SceneError::None) {
        balls.clear();
    }
    result.saved = saved;
    return result;
}

bool encodeScene(const Vector3* positions, const Vector3* velocities, int count, std::string& text,
                 std::string& reason) {
    if (count < 1 || count > maxBalls) {
        reason = "a scene holds 1 to " + std::to_string(maxBalls) + " balls, not " +
                 std::to_string(count);
        return false;
    }
    for (int k = 0; k < count; ++k) {
        std::string why;
        if (checkBall(positions[k], velocities[k], true, why) != SceneError::None) {
            reason = "the ball on line " + std::to_string(k + 1 + savedHeaderLines) +
                     " would not load back: " + why;
            return false;
        }
    }

    std::string out = std::string(savedSceneMark) + ": the balls as a run left them.\n" +
                      "# One ball a line: x y z vx vy vz\n";
    // Six numbers of at most 24 characters, their separators and the line end.
    out.reserve(out.size() + static_cast<std::size_t>(count) * 150);
    char number[32];
    for (int k = 0; k < count; ++k) {
        const double values[numbersPerBall] = {positions[k].x_,  positions[k].y_,
                                               positions[k].z_,  velocities[k].x_,
                                               velocities[k].y_, velocities[k].z_};
        for (int n = 0; n < numbersPerBall; ++n) {
            out.append(number, writeDecimal17(values[n], number));
            out += n + 1 < numbersPerBall ? ' ' : '\n';
        }
    }
    text = std::move(out);
    return true;
}

void placeSceneBalls(const std::vector<SceneBall>& balls) {
    setUpSceneValues();
    const int count = static_cast<int>(std::min(balls.size(), std::size_t(maxBalls)));
    if (count == 0) {
        return; // nothing to place: the built-in balls stay
    }
    for (int k = 0; k < count; ++k) {
        ballPositions[k] = balls[k].position;
        ballVelocities[k] = balls[k].velocity;
    }
    ballCount = count;
}
