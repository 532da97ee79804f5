// Balls at scale: one camera-facing quad per ball from vertex buffers, and a fragment shader
// that meets the pixel's ray with the sphere and lights it. Only what OpenGL ES 2.0 and WebGL 1
// also have: no fixed-function call and no matrix of the GL's own.
//
// Each frame the balls in view are sorted front to back (by counting, in linear time) and most
// are drawn with the depth of their front tangent plane, which lets the depth test reject a
// hidden pixel before it is shaded. Among spheres of one radius that do not overlap, the one
// whose centre is nearer hides the other wherever both cover a pixel, and so does its front
// plane; the room's walls and floor never come between a ball's front plane and its surface. A
// pillar can, so balls within reach of one are drawn with the true depth of every pixel, and so
// are balls so close to the eye that the near plane would clip a front plane.
#pragma once

#include <string>

#include "geometry/vector3.h"
#include "render/gl_functions.h"
#include "render/sphere_shaders.h"

/// What every ball is: its radius and the colour table it cycles through by index.
struct SphereLook {
    float radius = 20.0f;
    const float (*colours)[3] = nullptr; // colourCount rows of red, green, blue
    int colourCount = 0;
};

/// The one light and the material, as the fixed-function pipeline lights a vertex with colour
/// material on ambient and diffuse: emission + colour (ambient + diffuse max(n.l, 0)) +
/// specular max(n.h, 0)^shininess while n.l > 0, h halfway between l and the eye's +z (a viewer
/// at infinity), each term clamped as a whole to 1.
struct SphereLight {
    float position[4] = {0.0f, 0.0f, 1.0f, 0.0f}; // eye coordinates; w 0: a direction
    float emission[3] = {};                       // the material's
    float ambient[3] = {};                        // the scene's and the light's, added
    float diffuse[3] = {};                        // the light's
    float specular[3] = {};                       // the light's times the material's
    float shininess = 0.0f;
};

/// An infinite cylinder around which balls get their exact depth: those whose centre lies within
/// reach of the axis.
struct ExactDepthZone {
    float point[3] = {};
    float direction[3] = {}; // unit length
    float reach = 0.0f;
};

inline constexpr int maxExactDepthZones = 4;

/// A box in which balls get their exact depth for one frame: those whose centre lies inside.
/// Its axes are unit length and square to each other.
struct ExactDepthBox {
    float centre[3] = {};
    float axes[3][3] = {};
    float halfSizes[3] = {};
};

/// While non-zero every ball is drawn with its exact depth: the reference the mixed frames are
/// compared with.
inline int sphereDepthExactEverywhere = 0;

/// Compiles and links both programs and makes buffers for capacity balls (at least 1), through
/// gl, with the current context. False with the problem (a driver's log kept short) when
/// anything fails; what was made is released and the impostors stay unavailable. For Es100
/// alone, an exact program that does not compile (no GL_EXT_frag_depth) leaves the front-plane
/// program drawing every ball.
bool prepareSphereImpostors(const GlFunctions& gl, GlslTarget target, int capacity,
                            const SphereLook& look, const ExactDepthZone* zones, int zoneCount,
                            std::string& problem);

/// Balls the buffers hold; 0 while unprepared.
int sphereImpostorCapacity();

/// True when balls that need it get their exact depth: the exact program is linked.
bool sphereImpostorsExactDepth();

/// Makes room for count balls: a no-op when there is room, otherwise the buffers are made anew
/// (the only allocation after prepareSphereImpostors). False when unprepared or when the
/// buffers cannot be made.
bool reserveSphereImpostors(int count);

/// What the last draw did.
struct ImpostorCounts {
    int inView = 0; // drawn: the rest were outside the view or around the eye
    int exact = 0;  // of them, with their exact depth
};

/// Draws balls 0 .. count - 1 (at most the capacity) at positions, ball i in colour
/// i % colourCount, those inside one of the boxes with their exact depth. modelView and projection
/// are column-major, as GL keeps them; the projection is a perspective one. Uploads the positions
/// of the balls in view only; leaves no program, buffer or attribute array bound or enabled.
/// Allocates nothing.
ImpostorCounts drawSphereImpostors(const Vector3* positions, int count, const float* modelView,
                                   const float* projection, const SphereLight& light,
                                   const ExactDepthBox* boxes = nullptr, int boxCount = 0);

/// Deletes the programs and buffers; later draws do nothing until prepared again.
void releaseSphereImpostors();
