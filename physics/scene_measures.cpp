/*
 * Sums the kinetic and potential energy and the momentum of the first ballCount balls, each of
 * mass 1, in one pass over their positions and velocities, measuring height from planes[0]'s point
 * against gravity.
 */
#include "physics/scene_measures.h"

#include <cmath>

#include "physics/scene.h"

SceneMeasures measureScene() {
    const Vector3& floor = planes[0].point;
    const double gx = gravity.x_;
    const double gy = gravity.y_;
    const double gz = gravity.z_;
    double kinetic = 0.0;
    double potential = 0.0;
    double px = 0.0;
    double py = 0.0;
    double pz = 0.0;
    for (int k = 0; k < ballCount; ++k) {
        const Vector3& p = ballPositions[k];
        const Vector3& v = ballVelocities[k];
        kinetic += ((v.x_ * v.x_ + v.y_ * v.y_) + v.z_ * v.z_) * 0.5;
        // With gravity (0, -g, 0) this adds g times the centre's height above the floor point; a
        // centre below that point would subtract.
        potential -= (gx * (p.x_ - floor.x_) + gy * (p.y_ - floor.y_)) + gz * (p.z_ - floor.z_);
        px += v.x_;
        py += v.y_;
        pz += v.z_;
    }
    SceneMeasures measures;
    measures.kinetic = kinetic;
    measures.potential = potential;
    measures.total = kinetic + potential;
    measures.momentum = Vector3(px, py, pz);
    measures.momentumLength = std::sqrt((px * px + py * py) + pz * pz);
    return measures;
}
