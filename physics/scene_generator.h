// Scenes of more balls than the built-in ten: the ten, then balls stacked upward from the floor
// in layers, each clear of the room's surfaces, the pillars and every other ball, moving at a
// few units per time unit in a direction drawn from a seed. A seed gives the same scene on every
// machine: the draws come from our own generator, and only exactly rounded operations (no
// library function that may round differently) turn them into numbers.
#pragma once

#include <cstdint>

/// The seed of a run that names none.
inline constexpr std::uint64_t defaultSceneSeed = 1;

/// Centres of generated balls lie on a lattice this far apart, each moved by up to
/// generatedJitter along each axis: at least 42 apart, 2 clear of touching.
inline constexpr double generatedSpacing = 44.0;
inline constexpr double generatedJitter = 1.0;

/// Generated speeds lie in [generatedSpeedLow, generatedSpeedHigh).
inline constexpr double generatedSpeedLow = 2.0;
inline constexpr double generatedSpeedHigh = 4.0;

/// The built-in balls of setUpSceneValues, then ballCount = count: for count up to 10 the first
/// count of them, above that the ten and count - 10 generated balls, from seed. count is clamped
/// to 1 .. maxBalls. Touches no other variable.
void placeBalls(int count, std::uint64_t seed);
