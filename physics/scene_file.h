// Scene files: the balls of a scene as UTF-8 text, one ball a line, "x y z vx vy vz" in scene
// units separated by spaces or tabs; '#' starts a comment to the end of the line and blank lines
// are ignored. Decoding and encoding work in memory only (the program reads and writes the
// files), so tests and the fuzzer feed bytes directly. Numbers are read as std::from_chars
// reads them and written with 17 significant digits (geometry/decimal_text.h): exact both ways
// and independent of the locale, so a saved file loads back bit for bit.
//
// A file the program saved starts with savedSceneMark. A run can leave balls overlapping (the
// classic engine's sampled contacts) and the built-in scene starts a ball 50 behind the back
// wall, so for marked files the reader accepts any overlap and centres up to 50 beyond the
// room's walls and floor or rounding-deep in a pillar; the writer refuses a state outside even
// those bounds, so whatever it writes loads back.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "geometry/vector3.h"

/// One ball of a scene file.
struct SceneBall {
    Vector3 position;
    Vector3 velocity;
};

/// The first line of every file the program saves; a file whose first line starts with it gets
/// the saved-state bounds.
inline constexpr const char* savedSceneMark = "# Spherarium saved scene";

/// Larger files are refused before they are read: 100,000 saved balls take about 15 MB.
inline constexpr std::size_t maxSceneFileBytes = std::size_t(64) << 20;
/// Centres may lie this far beyond a wall, the floor or a pillar's surface, and pairs this much
/// closer than 40: decimal rounding of a value meant to lie on the surface.
inline constexpr double sceneRounding = 1e-9;
/// The room has no ceiling, but a centre above this is refused: up there the spacing of doubles
/// nears the engines' 1e-9 precision.
inline constexpr double sceneCeiling = 1e6;
/// Each velocity part lies within +- this (units per time unit); far faster than any scene
/// reaches, and slow enough that the step's squares and products stay finite.
inline constexpr double maxScenePartSpeed = 1e4;
/// Saved files only: how far a centre may lie beyond a wall or the floor (where the built-in
/// scene's ball 3 starts) and inside a pillar (the classic engine's surface rounding).
inline constexpr double savedRoomAllowance = 50.0;
inline constexpr double savedPillarAllowance = 1e-6;

/// What is wrong with a scene file.
enum class SceneError {
    None,
    NotUtf8,          ///< a byte sequence that is not UTF-8
    ControlCharacter, ///< a NUL or another control character other than a tab
    NumberCount,      ///< a ball line without exactly six numbers
    NotANumber,       ///< a word that is not a decimal number
    NotFinite,        ///< nan or inf
    OutOfRange,       ///< a number too large or too small for a double
    OutsideRoom,      ///< x or z beyond +-300, y below -300
    TooHigh,          ///< y above sceneCeiling
    InsidePillar,     ///< within a pillar's collision radius of its axis
    TooFast,          ///< a velocity part beyond +-maxScenePartSpeed
    TooClose,         ///< two centres less than 40 apart
    NoBalls,          ///< no ball line at all
    TooManyBalls,     ///< more than maxBalls ball lines
};

/// The outcome of decodeScene: on failure the 1-based line (0 when the fault is the whole file)
/// and one sentence saying what is wrong.
struct SceneDecodeResult {
    SceneError error = SceneError::None;
    long line = 0;
    std::string reason;
    bool saved = false; ///< the file carries savedSceneMark
};

/// Decodes a scene file's bytes into balls (replaced; left empty on failure). A UTF-8 byte-order
/// mark and CRLF line ends are accepted, a leading '+' on a number too, hexadecimal numbers
/// are not. Checks the centres against the room's walls (x, z within +-300), floor (y >= -300)
/// and the program-wide pillars, so setUpSceneValues must have run. Pairs are found on a grid of
/// 40-unit cells: N log N for N balls. Stops at the first fault, in line order.
SceneDecodeResult decodeScene(const unsigned char* bytes, std::size_t size,
                              std::vector<SceneBall>& balls);

/// The text of a saved file for the first count balls (positions and velocities): the mark, a
/// comment, then one line per ball with 17 significant digits. Returns false with reason set,
/// writing nothing into text, when the balls are not 1 to maxBalls or one lies outside the
/// saved-state bounds (not finite, too high, too fast, too far beyond the room or in a pillar):
/// such a file would not load back.
bool encodeScene(const Vector3* positions, const Vector3* velocities, int count, std::string& text,
                 std::string& reason);

/// setUpSceneValues, then ballCount = balls.size() (1 to maxBalls) balls placed as given.
/// Touches no other variable.
void placeSceneBalls(const std::vector<SceneBall>& balls);
