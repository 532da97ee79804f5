/*
 * GLSL bodies kept as raw string constants and passed to the shader compiler by the caller.
 * Surfaces are lit per vertex and modulated by their texture; panel rectangles are mapped by one
 * transform and coloured flat or with the glyph texture's alpha.
 */
#include "render/gles_shaders.h"

// A lightPosition.w of 1 aims l from the vertex to the light, and 0 takes xyz as a direction.
// Specular uses the half vector with the eye along +z and is added only on lit sides; the sum is
// clamped per channel.
const char* const surfaceVertexBody = R"glsl(
attribute vec3 position;
attribute vec2 texCoord;
attribute vec3 normal;
uniform mat4 modelView;
uniform mat4 projection;
uniform vec4 colour;
uniform vec4 lightPosition;
uniform vec3 ambient;
uniform vec3 diffuse;
uniform vec3 specular;
uniform float shininess;
varying vec2 uv;
varying vec4 lit;

void main() {
    vec4 p = modelView * vec4(position, 1.0);
    // Rigid turns and a scale across the axis only: normalising restores unit length.
    vec3 n = normalize((modelView * vec4(normal, 0.0)).xyz);
    vec3 l = normalize(lightPosition.xyz - p.xyz * lightPosition.w);
    float d = max(dot(n, l), 0.0);
    vec3 shine = vec3(0.0);
    if (d > 0.0) {
        shine = specular * pow(max(dot(n, normalize(l + vec3(0.0, 0.0, 1.0))), 0.0), shininess);
    }
    lit = vec4(min(colour.rgb * (ambient + diffuse * d) + shine, vec3(1.0)), colour.a);
    uv = texCoord;
    gl_Position = projection * p;
}
)glsl";

const char* const surfaceFragmentBody = R"glsl(
uniform sampler2D image;
varying vec2 uv;
varying vec4 lit;

void main() {
    gl_FragColor = texture2D(image, uv) * lit;
}
)glsl";

const char* const panelVertexBody = R"glsl(
attribute vec3 position;
attribute vec2 texCoord;
uniform mat4 transform;
varying vec2 uv;

void main() {
    uv = texCoord;
    gl_Position = transform * vec4(position, 1.0);
}
)glsl";

// Choosing on textured > 0.5 lets one program draw both backgrounds and text.
const char* const panelFragmentBody = R"glsl(
uniform vec4 colour;
uniform float textured;
uniform sampler2D glyphs;
varying vec2 uv;

void main() {
    float alpha = textured > 0.5 ? colour.a * texture2D(glyphs, uv).a : colour.a;
    gl_FragColor = vec4(colour.rgb, alpha);
}
)glsl";
