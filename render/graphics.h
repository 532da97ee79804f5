// The fixed graphics state that every frame relies on, set once after the window exists.
#pragma once

#include <GL/gl.h>

/// Display list of the burst sprite: two crossed 100 x 80 rectangles centred on the origin, each
/// wound both ways so one side always survives culling. Leaves a -45 degree turn about y applied;
/// callers bracket it with a matrix push and pop.
extern GLuint burstListId;

/// Display list of a ball: the toolkit's solid sphere of radius 20 with 20 slices and 20 stacks,
/// built once so that no frame rebuilds it. 0 when no list could be made; the sphere is then
/// drawn directly.
extern GLuint ballListId;

/// While non-zero every ball is drawn as a lit sphere from ballListId, whatever the count, and
/// no shader is made: a driver whose shaders misbehave, and the plain path's tests and figures.
inline int sphereShadersOff = 0;

/// True when the balls can be drawn by the shaders, with room for count of them: the context
/// has OpenGL 2.0 or later, the program compiles and links and the buffers are made. Tried once
/// (never when sphereShadersOff is set); when that fails, says so in one line on stderr and
/// stays false. Needs setUpGraphics to have run.
bool sphereShadersReady(int count);

/// Sets clear colour, a 50 degree perspective of aspect 1 (near 10, far 1700), smooth shading,
/// culling, depth test, front material, light 0 at (0, 400, 0) in eye coordinates, colour
/// material, additive blending and texturing; loads the textures, compiles burstListId and
/// ballListId and starts the frame-rate counter. Needs a current GL context.
void setUpGraphics();
