// 4 x 4 float matrices, column-major as GL takes them, for drawing without the GL's own matrix
// stack (OpenGL ES 2.0 and WebGL 1 have none).
#pragma once

/// Element (row, column) is m[column * 4 + row].
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

/// a b: b applied first, as glMultMatrix appends b to a.
Matrix4 operator*(const Matrix4& a, const Matrix4& b);

/// The perspective glFrustum-style projection for a vertical field of view (degrees), width /
/// height and the near and far planes' distances (both above 0).
Matrix4 perspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar);

/// The view from eye toward target with up as the screen's up: eye to the origin, the view
/// direction to -z.
Matrix4 lookAtMatrix(const double (&eye)[3], const double (&target)[3], const double (&up)[3]);

/// A turn of angle degrees about the unit axis (x, y, z), counter-clockwise looking down it.
Matrix4 rotationMatrix(float degrees, float x, float y, float z);

Matrix4 translationMatrix(float x, float y, float z);
Matrix4 scalingMatrix(float x, float y, float z);

/// Window pixels, y up from the bottom-left corner, to clip coordinates.
Matrix4 pixelMatrix(int width, int height);

/// The transform of point (x, y, z, 1): out gets x, y, z, w.
void transformPoint(const Matrix4& matrix, const float (&point)[3], float (&out)[4]);
