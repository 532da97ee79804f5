/*
 * Matrix building for drawing without a GL matrix stack. The results are combined with operator*,
 * whose right operand applies first: lookAtMatrix rotates after translating the eye to the origin.
 * transformPoint applies a matrix to a point whose w is 1.
 */
#include "render/matrix4.h"

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

// A zero-length vector is left as is, so lookAtMatrix yields zero axes when eye equals target or
// the view runs along up.
void normalise(double (&v)[3]) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0) {
        for (double& c : v) {
            c /= length;
        }
    }
}

void cross(const double (&a)[3], const double (&b)[3], double (&out)[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

} // namespace

// Sums row of a times column of b in the column-major layout, in float.
Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 product;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            }
            product.m[column * 4 + row] = sum;
        }
    }
    return product;
}

// Example: fovy 50 gives f ≈ 2.1445; with near 10 and far 1700, m[10] ≈ -1.0118 and m[14] ≈
// -20.12. An eye z of -10 then gives clip z -10 and w 10 (from m[11]), so depth -1.
Matrix4 perspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar) {
    // f = cot(fovy / 2); depth maps near to -1 and far to 1.
    const double f = 1.0 / std::tan(fovyDegrees * pi / 360.0);
    Matrix4 p;
    p.m[0] = static_cast<float>(f / aspect);
    p.m[5] = static_cast<float>(f);
    p.m[10] = static_cast<float>((zFar + zNear) / (zNear - zFar));
    p.m[11] = -1.0f;
    p.m[14] = static_cast<float>(2.0 * zFar * zNear / (zNear - zFar));
    p.m[15] = 0.0f;
    return p;
}

// side = forward × up and upward = side × forward; these and -forward become the rotation's rows,
// and the rotation is applied after translation by -eye.
Matrix4 lookAtMatrix(const double (&eye)[3], const double (&target)[3], const double (&up)[3]) {
    double forward[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    normalise(forward);
    double side[3];
    cross(forward, up, side);
    normalise(side);
    double upward[3];
    cross(side, forward, upward);
    Matrix4 view;
    for (int k = 0; k < 3; ++k) {
        view.m[k * 4 + 0] = static_cast<float>(side[k]);
        view.m[k * 4 + 1] = static_cast<float>(upward[k]);
        view.m[k * 4 + 2] = static_cast<float>(-forward[k]);
    }
    return view * translationMatrix(static_cast<float>(-eye[0]), static_cast<float>(-eye[1]),
                                    static_cast<float>(-eye[2]));
}

// The axis is used unnormalised, so it must already have unit length.
Matrix4 rotationMatrix(float degrees, float x, float y, float z) {
    const double angle = degrees * pi / 180.0;
    const float c = static_cast<float>(std::cos(angle));
    const float s = static_cast<float>(std::sin(angle));
    const float t = 1.0f - c;
    Matrix4 r;
    r.m[0] = x * x * t + c;
    r.m[1] = y * x * t + z * s;
    r.m[2] = x * z * t - y * s;
    r.m[4] = x * y * t - z * s;
    r.m[5] = y * y * t + c;
    r.m[6] = y * z * t + x * s;
    r.m[8] = x * z * t + y * s;
    r.m[9] = y * z * t - x * s;
    r.m[10] = z * z * t + c;
    return r;
}

Matrix4 translationMatrix(float x, float y, float z) {
    Matrix4 t;
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    return t;
}

Matrix4 scalingMatrix(float x, float y, float z) {
    Matrix4 s;
    s.m[0] = x;
    s.m[5] = y;
    s.m[10] = z;
    return s;
}

// Example: width 800 maps x 0 to -1 and x 800 to 1. A zero size gives a zero scale instead of a
// division.
Matrix4 pixelMatrix(int width, int height) {
    Matrix4 p;
    p.m[0] = width > 0 ? 2.0f / static_cast<float>(width) : 0.0f;
    p.m[5] = height > 0 ? 2.0f / static_cast<float>(height) : 0.0f;
    p.m[12] = -1.0f;
    p.m[13] = -1.0f;
    return p;
}

void transformPoint(const Matrix4& matrix, const float (&point)[3], float (&out)[4]) {
    for (int row = 0; row < 4; ++row) {
        out[row] = matrix.m[row] * point[0] + matrix.m[4 + row] * point[1] +
                   matrix.m[8 + row] * point[2] + matrix.m[12 + row];
    }
}
