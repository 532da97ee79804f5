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

bool slipsIntoPillar(const Pillar& pillar, const Vector3& origin, const Vector3& velocity,
                     double remaining, double& time) {
    const Vector3& axis = pillar.direction;
    const Vector3 w = origin - pillar.point;
    const Vector3 across = w - axis * dot(w, axis);
    const Vector3 drift = velocity - axis * dot(velocity, axis);
    const double offset = across.length();
    const double startSide = offset - pillar.radius;
    const double speed2 = dot(drift, drift);
    const double closing = dot(across, drift); // half the rate of change of offset squared
    if (!(startSide >= -zeroTolerance && closing < 0.0)) {
        return false;
    }
    // Nearest the axis within the time: not only at the end, since a long path can pass
    // through the pillar and out again.
    const double nearest = std::fmin(-closing / speed2, remaining);
    if (!((across + drift * nearest).length() - pillar.radius < -zeroTolerance)) {
        return false;
    }
    if (startSide <= 0.0) {
        time = 0.0;
        return true;
    }
    // The earlier root of |across + t drift| = radius, written so that nothing cancels.
    const double c = startSide * (offset + pillar.radius);
    time = c / (-closing + std::sqrt(std::fmax(closing * closing - speed2 * c, 0.0)));
    return true;
}
