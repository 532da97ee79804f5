// The whole frame through OpenGL ES 2.0 / WebGL 1 calls only: shaders and vertex buffers, no
// fixed-function state, matrix stack, display list or quadric. The web page draws with it; on
// the desktop --gles-frame does, beside the fixed-function frame it is compared with.
//
// It draws what drawFrame draws, in the same order and with the same light: the balls (sphere
// impostors at every count), the textured room, the three marble pillars (a cylinder mesh of
// 20 sides, as the quadric was), the velocity arrows while shown and the bursts, blended
// additively and aged one step a frame.
#pragma once

#include <string>

#include "render/gl_functions.h"
#include "render/sphere_shaders.h"

/// Links the programs, fills the vertex buffers, takes the four textures (marble, spark, floor,
/// walls: textures, or when that is null reads them as loadTextures does, from the working
/// directory) and prepares the ball impostors for ballCount balls, through gl with the current
/// context. Where target is Es100 and the context lacks GL_EXT_frag_depth,
/// every ball keeps the depth of its front plane. False with the problem in one line when
/// anything fails. Needs setUpSceneValues.
bool prepareGlesFrame(const GlFunctions& gl, GlslTarget target, const GLuint* textures,
                      std::string& problem);

/// Draws the scene into the viewport (as glGetIntegerv(GL_VIEWPORT) gives it): the camera and
/// turn from the scene's variables, a 50 degree perspective from 10 to farPlane, then the
/// balls, room, pillars, arrows (while velocityArrowsShown) and bursts (ageing each drawn one
/// unless burstsFrozen). Leaves depth test and writes on and blending off. Allocates nothing after
/// the first frame at a ball count.
void drawGlesScene();

/// The display callback of the ES frame: drawGlesScene, then frameFinisher, then the swap.
void drawGlesFrame();

/// The help panel's pieces in window pixels, y up from the bottom-left corner.
struct PanelRect {
    int left, bottom, right, top;
};

/// Text laid out into an alpha canvas, rows bottom first, stride bytes apart; width x height of
/// it are used.
struct GlyphCanvas {
    const unsigned char* alpha = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
};

/// The largest canvas drawGlesPanel takes (square, pixels).
inline constexpr int glesPanelCanvasSize = 512;

/// Draws the background rectangle in its colour, blended over the frame, then the canvas with
/// its bottom-left corner at textOrigin (pixels) in textColour, each pixel's alpha scaled by
/// the canvas's. Depth test off while it draws; restores it.
void drawGlesPanel(const PanelRect& background, const float (&backgroundColour)[4],
                   const int (&textOrigin)[2], const GlyphCanvas& text,
                   const float (&textColour)[4]);

/// Most points drawGlesPanelLines takes.
inline constexpr int glesPanelLinePoints = 512;

/// Draws count points (x, y in window pixels, at most glesPanelLinePoints) as mode (GL_LINES,
/// GL_LINE_STRIP or GL_LINE_LOOP) in colour, blended over the frame. Depth test off while it
/// draws; restores it.
void drawGlesPanelLines(GLenum mode, const float (*points)[2], int count, const float (&colour)[4]);
