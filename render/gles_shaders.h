// The GLSL of the frame drawn through OpenGL ES 2.0 / WebGL 1 calls (beside the balls' own, in
// sphere_shaders.h): lit textured surfaces, and flat or glyph-textured rectangles in window
// pixels. Each body follows the prelude of vertexPrelude / fragmentPrelude for its target.
#pragma once

/// Surfaces: attributes position, texCoord and normal (scene coordinates); lit per vertex as the
/// fixed-function light lights a vertex with colour material on ambient and diffuse, then
/// modulated by the texture.
extern const char* const surfaceVertexBody;
extern const char* const surfaceFragmentBody;

/// Window-pixel rectangles: attributes position (pixels) and texCoord; the colour alone, or its
/// alpha times an alpha texture's (the help panel's text).
extern const char* const panelVertexBody;
extern const char* const panelFragmentBody;
