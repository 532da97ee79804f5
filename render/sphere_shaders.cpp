/*
 * Supplies GLSL for the sphere impostors as a prelude chosen per stage by target and depth mode,
 * followed by one shared body per stage. The prelude fixes the language version and adds ES
 * precision. For exact depth it defines EXACT_DEPTH, and in the fragment stage it defines
 * FRAG_DEPTH as the depth output. The bodies switch on these with #ifdef. The vertex body places a
 * camera-facing quad over each sphere, and the fragment body meets each pixel's ray with the
 * sphere, discards misses, may write the true depth, and lights the hit.
 */
#include "render/sphere_shaders.h"

// Precision qualifiers are ES only, and GLSL 1.20 has the depth output without an extension.
const char* vertexPrelude(GlslTarget target, SphereDepth depth) {
    // Both ES preludes declare highp float precision for every stage.
    if (target == GlslTarget::Es100) {
        return depth == SphereDepth::Exact ? "#version 100\n"
                                             "precision highp float;\n"
                                             "#define EXACT_DEPTH 1\n"
                                           : "#version 100\n"
                                             "precision highp float;\n";
    }
    return depth == SphereDepth::Exact ? "#version 120\n"
                                         "#define EXACT_DEPTH 1\n"
                                       : "#version 120\n";
}

const char* fragmentPrelude(GlslTarget target, SphereDepth depth) {
    if (target == GlslTarget::Es100) {
        // With require, the exact fragment stage fails to compile outright on a driver without
        // GL_EXT_frag_depth, leaving prepareSphereImpostors with only the front-plane program.
        return depth == SphereDepth::Exact ? "#version 100\n"
                                             "#extension GL_EXT_frag_depth : require\n"
                                             "precision highp float;\n"
                                             "#define EXACT_DEPTH 1\n"
                                             "#define FRAG_DEPTH gl_FragDepthEXT\n"
                                           : "#version 100\n"
                                             "precision highp float;\n";
    }
    return depth == SphereDepth::Exact ? "#version 120\n"
                                         "#define EXACT_DEPTH 1\n"
                                         "#define FRAG_DEPTH gl_FragDepth\n"
                                       : "#version 120\n";
}

const char* const sphereVertexBody = R"glsl(
attribute vec4 centre;
attribute vec2 corner;
uniform mat4 modelView;
uniform mat4 projection;
uniform float radius;
uniform vec3 colours[16];
varying vec3 eyeCentre;
varying vec3 fromCentre;
varying vec3 colour;

void main() {
    vec3 c = (modelView * vec4(centre.xyz, 1.0)).xyz;
    colour = colours[int(centre.w)];
    eyeCentre = c;
    float distance2 = dot(c, c);
    float radius2 = radius * radius;
    if (distance2 <= radius2 * 1.0001) {
        // The eye inside the ball sees only its culled back faces: no area, nothing drawn.
        fromCentre = vec3(0.0);
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }
    float distance = sqrt(distance2);
    vec3 w = c / distance;
    vec3 helper = abs(w.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    vec3 u = normalize(cross(w, helper));
    vec3 v = cross(u, w);
    // The cone from the eye that touches the sphere has the half angle a, sin a = r / d; at
    // distance t along the ray to the centre it is t r / sqrt(d^2 - r^2) wide.
    float tangent = sqrt(distance2 - radius2);
#ifdef EXACT_DEPTH
    // The circle where the cone touches the sphere: every visible point lies nearer, so the
    // near plane never clips the quad where the sphere would still show.
    float along = tangent * tangent / distance;
#else
    // The front tangent plane: nearer than every point of the sphere.
    float along = distance - radius;
#endif
    vec3 p = w * along + (along * radius / tangent) * (corner.x * u + corner.y * v);
    fromCentre = p - c;
    gl_Position = projection * vec4(p, 1.0);
}
)glsl";

// The ray misses exactly when |q| exceeds the radius, making h2 negative. The nearer hit lies
// sqrt(h2) back along d from q: with r 1 and |q| 0.6, h2 is 0.64 and n = q - 0.8 d. Exact depth
// maps NDC z into the depth range, so the default range 0..1 turns z 0 into 0.5. A lightPosition
// with w 0 is a direction; with w 1 it is a point, and l is taken from p.
const char* const sphereFragmentBody = R"glsl(
uniform mat4 projection;
uniform float radius;
uniform vec4 lightPosition;
uniform vec3 emission;
uniform vec3 ambient;
uniform vec3 diffuse;
uniform vec3 specular;
uniform float shininess;
varying vec3 eyeCentre;
varying vec3 fromCentre;
varying vec3 colour;

void main() {
    // The ray from the eye through this point of the quad, and q from the centre to the ray's
    // nearest point, from small vectors only: no cancellation however far the ball is.
    vec3 d = normalize(eyeCentre + fromCentre);
    vec3 q = fromCentre - dot(fromCentre, d) * d;
    float h2 = radius * radius - dot(q, q);
    if (h2 < 0.0) {
        discard;
    }
    vec3 n = (q - sqrt(h2) * d) / radius;
    vec3 p = eyeCentre + radius * n;
#ifdef EXACT_DEPTH
    vec4 clip = projection * vec4(p, 1.0);
    float z = clip.z / clip.w;
    if (z < -1.0 || z > 1.0) {
        discard; // beyond the near or far plane, where a polygon would be clipped
    }
    FRAG_DEPTH = 0.5 * (gl_DepthRange.diff * z + gl_DepthRange.near + gl_DepthRange.far);
#endif
    // The fixed-function light with colour material: emission + colour (ambient + diffuse n.l)
    // + specular (n.h)^shininess while n.l > 0, h halfway to an eye at infinity along +z.
    vec3 l = normalize(lightPosition.xyz - p * lightPosition.w);
    float lit = max(dot(n, l), 0.0);
    vec3 shine = vec3(0.0);
    if (lit > 0.0) {
        shine = specular * pow(max(dot(n, normalize(l + vec3(0.0, 0.0, 1.0))), 0.0), shininess);
    }
    gl_FragColor = vec4(min(emission + colour * (ambient + diffuse * lit) + shine, vec3(1.0)), 1.0);
}
)glsl";
