/*
 * Draws the help panel in one call. The live figures are formatted into a stack buffer. The
 * drawing state is switched to window pixels with lighting, texturing, depth and culling off and
 * alpha blending on. The translucent background is filled and the text written over it, and then
 * the matrices and attributes are put back.
 */
#include "app/overlay.h"

#include <GL/freeglut.h>

#include "app/overlay_font.h"

void drawHelpOverlay() {
    // formatHelpText truncates anything longer than this buffer and always terminates it.
    char text[2048];
    formatHelpText(text, sizeof text, currentHelpFigures());
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2];
    const int height = viewport[3];

    // The toolkit moves down by this much at a line break.
    const int lineHeight = glutBitmapHeight(GLUT_BITMAP_9_BY_15);

    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT |
                 GL_TRANSFORM_BIT | GL_TEXTURE_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Window pixels, y up from the bottom-left corner.
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Called inside the pushed state: on its first success it draws into the frame to copy glyphs,
    // and it restores what it changes.
    const bool fontTextureReady = prepareOverlayFont();

    const HelpPanelLayout panel = helpPanelLayout(text, height, lineHeight);
    glColor4fv(helpPanelBackground);
    glRecti(panel.left, panel.bottom, panel.right, panel.top);

    glColor4fv(helpPanelInk);
    const int x = panel.textX;
    const int baseline = panel.baseline;
    // Without the font texture, glutBitmapString draws the same text glyph by glyph, starting at
    // the same pen position.
    if (fontTextureReady) {
        drawOverlayText(text, x, baseline, lineHeight);
    } else {
        glRasterPos2i(x, baseline);
        glutBitmapString(GLUT_BITMAP_9_BY_15, reinterpret_cast<const unsigned char*>(text));
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}
