// The scene's energy and momentum, each ball of mass 1: what a teacher reads to see them kept.
#pragma once

#include "geometry/vector3.h"

struct SceneMeasures {
    /// Sum of |v|^2 / 2.
    double kinetic = 0.0;
    /// Sum of -gravity . (p - floor point): |gravity| times each centre's height above the
    /// floor's collision plane, where a ball resting on the floor has none.
    double potential = 0.0;
    /// kinetic + potential.
    double total = 0.0;
    /// Sum of v, and its length.
    Vector3 momentum = Vector3(0.0, 0.0, 0.0);
    double momentumLength = 0.0;
};

/// The measures of the first ballCount balls under gravity, against planes[0] (the floor). One
/// pass over the balls; allocates nothing.
SceneMeasures measureScene();
