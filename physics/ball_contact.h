// The earliest sampled moment within a sub-step at which two balls touch (centres 40 apart or
// less). Reads ballCount, ballVelocities, previousPositions (start centres) and ballPositions
// (tentative end centres); writes no program-wide variable.
#pragma once

/// Samples every pair at subStep / 150 increments and reports the sampled moment before the
/// first touching sample (0 when the first sample touches); ties go to the first pair visited
/// (lower i, then lower j). Writes contactTime and first < second only when it returns true.
bool findBallContact(double subStep, double& contactTime, int& first, int& second);

/// The step's search. As findBallContact, but passes over a pair it could not change: one whose
/// centres do not approach at its candidate time faster than rounding level,
/// dot(Pj - Pi, v_i - v_j) <= 1e-12 (|v_i| + |v_j|) |Pj - Pi|, or whose centres lie closer than
/// 1e-8 (no line between them); a later contact of another pair is still found. And its coarse
/// rejection never skips a pair whose relative path passes within 39.75 of j's start centre:
/// measured to j's end centre alone, it would let two balls pass through each other.
bool findApproachingBallContact(double subStep, double& contactTime, int& first, int& second);
