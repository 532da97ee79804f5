// The scene's balls as impostors: their size and colours, and where the pillars may come
// between a ball's front plane and its surface. Shared by the fixed-function frame and the ES
// frame, so both draw the same balls.
#pragma once

#include <string>

#include "render/gl_functions.h"
#include "render/sphere_shaders.h"

/// prepareSphereImpostors for capacity balls with the scene's ball radius, colour table and
/// pillar zones. False with the problem when the driver cannot.
bool prepareSceneImpostors(const GlFunctions& gl, GlslTarget target, int capacity,
                           std::string& problem);
