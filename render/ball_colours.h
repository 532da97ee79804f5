// The balls' colours, by index, cycling: ball 9 is red like ball 0, and ball i has the colour
// of ball i - 10.
#pragma once

inline constexpr int ballColourCount = 10;

/// Red, green and blue of each colour.
inline constexpr float ballColours[ballColourCount][3] = {
    {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f},  {0.0f, 1.0f, 1.0f},
    {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.65f, 0.2f, 0.3f}, {1.0f, 0.0f, 1.0f},
    {0.0f, 0.7f, 0.4f}, {1.0f, 0.0f, 0.0f},
};
