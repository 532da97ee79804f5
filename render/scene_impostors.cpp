#include "render/scene_impostors.h"

#include "physics/scene.h"
#include "render/ball_colours.h"
#include "render/sphere_impostors.h"

bool prepareSceneImpostors(const GlFunctions& gl, GlslTarget target, int capacity,
                           std::string& problem) {
    constexpr float ballRadius = 20.0f;
    SphereLook look;
    look.radius = ballRadius;
    look.colours = ballColours;
    look.colourCount = ballColourCount;
    // A pillar can come between a ball's front plane and its surface only where its drawn
    // surface, 20 inside the one a centre collides with, passes within 20 sqrt 2 of the centre
    // (the front plane's rim): within the collision radius + 8.3 of the axis.
    ExactDepthZone zones[pillarCount];
    for (int k = 0; k < pillarCount; ++k) {
        const Pillar& pillar = pillars[k];
        zones[k] = {
            {float(pillar.point.x()), float(pillar.point.y()), float(pillar.point.z())},
            {float(pillar.direction.x()), float(pillar.direction.y()), float(pillar.direction.z())},
            float(pillar.radius) + 0.5f * ballRadius};
    }
    return prepareSphereImpostors(gl, target, capacity, look, zones, pillarCount, problem);
}
