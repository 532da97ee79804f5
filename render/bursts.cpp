#include "physics/scene.h"
#include "render/frame.h"
#include "render/sphere_impostors.h"

// The boxes around a burst's sprite in which a ball's depth decides how much of the sprite shows:
// each of its two crossed rectangles, 100 wide and 80 high times its scale, turned -45 degrees
// about y, thickened to 1.5 ball radii to each side. A ball further from both can have no point
// of its front in front of the sprite that its surface would not have.
void addBurstBoxes(const Burst& burst, ExactDepthBox* boxes, int& count) {
    constexpr float diagonal = 0.70710678f;
    constexpr float margin = 30.0f;
    const float across[2][3] = {{diagonal, 0.0f, diagonal}, {-diagonal, 0.0f, diagonal}};
    const Vector3& p = burst.position;
    for (int k = 0; k < 2; ++k) {
        ExactDepthBox& box = boxes[count++];
        box = {{float(p.x()), float(p.y()), float(p.z())},
               {{across[k][0], across[k][1], across[k][2]},
                {0.0f, 1.0f, 0.0f},
                {across[1 - k][0], across[1 - k][1], across[1 - k][2]}},
               {50.0f * burst.scale + margin, 40.0f * burst.scale + margin, margin}};
    }
}

bool ageBurst(Burst& burst) {
    if (burst.alpha < 0.0f) {
        return false;
    }
    burst.alpha = burst.alpha - 0.01f;
    burst.scale = burst.scale + 0.03f;
    return true;
}
