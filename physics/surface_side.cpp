#include "physics/surface_side.h"

Vector3 pillarNormal(const Pillar& pillar, const Vector3& p) {
    const Vector3 w = p - pillar.point;
    return unit(w - pillar.direction * dot(w, pillar.direction));
}

bool slipsThrough(double startSide, double endSide, double remaining, double& time) {
    if (!(startSide >= -zeroTolerance && endSide < -zeroTolerance)) {
        return false;
    }
    time = startSide > 0.0 ? remaining * (startSide / (startSide - endSide)) : 0.0;
    return true;
}
