/*
 * Draws the scene's velocity arrows as white lines from a client vertex array, turning lighting
 * and texturing off only around the draw.
 */
#include "render/velocity_arrows.h"

#include <GL/gl.h>

void drawVelocityArrows() {
    const float* vertices = nullptr;
    const int arrows = fillSceneVelocityArrows(vertices);
    if (arrows == 0) {
        return;
    }
    // Read before disabling, so each is re-enabled only if it was on.
    const GLboolean lit = glIsEnabled(GL_LIGHTING);
    const GLboolean textured = glIsEnabled(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glDrawArrays(GL_LINES, 0, 2 * arrows);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (lit != GL_FALSE) {
        glEnable(GL_LIGHTING);
    }
    if (textured != GL_FALSE) {
        glEnable(GL_TEXTURE_2D);
    }
}
