// The sphere impostor's GLSL: one body for desktop OpenGL 2.1 and for OpenGL ES 2.0 / WebGL 1,
// each behind a short prelude of its own, in two variants that differ in one definition.
#pragma once

/// Which GLSL the prelude is for.
enum class GlslTarget {
    Desktop120, // OpenGL 2.1
    Es100,      // OpenGL ES 2.0 and WebGL 1, depth written through GL_EXT_frag_depth
};

/// How a ball's depth comes about.
enum class SphereDepth {
    /// The quad lies in the sphere's front tangent plane and keeps the depth it is rasterised
    /// at: the shader writes none, so the depth test can reject a hidden pixel before shading.
    FrontPlane,
    /// The quad lies in the plane of the silhouette, behind every visible point of the sphere,
    /// and the shader writes the depth of the point it hits.
    Exact,
};

/// The prelude of each stage for target and depth; the body follows it unchanged.
const char* vertexPrelude(GlslTarget target, SphereDepth depth);
const char* fragmentPrelude(GlslTarget target, SphereDepth depth);

/// The bodies. Vertex stage: attribute centre (scene coordinates in xyz, the colour's index in
/// w) and corner (the quad's corner, x and y of -1 or 1); one quad per ball, square to the ray
/// from the eye to the centre, around the sphere's silhouette. Fragment stage: the ray through
/// the pixel meets the sphere, which is lit per pixel as the fixed-function light lights a
/// vertex.
extern const char* const sphereVertexBody;
extern const char* const sphereFragmentBody;

/// Colours the vertex stage can index.
inline constexpr int maxSphereColours = 16;
