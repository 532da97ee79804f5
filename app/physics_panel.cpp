/*
 * Draws the physics panel with fixed-function OpenGL from a plan that planPhysicsPanel fills in a
 * file-wide PhysicsPanelPlan, so the texts that point into the plan stay valid while they are
 * drawn. Each call plans again from the viewport and the toolkit's clock. It then sets a
 * window-pixel projection, draws the background, the texts and the chart in the plan's order, and
 * restores the state it saved.
 */
#include "app/physics_panel.h"

#include <GL/freeglut.h>

#include "app/overlay_font.h"

namespace {

PhysicsPanelPlan plan;

// font says whether prepareOverlayFont succeeded. With it, text goes through the overlay texture
// and texturing is switched off again, so the rectangle and lines that follow stay untextured;
// without it, the toolkit's bitmap font draws the same pixels at the raster position.
void drawText(const PhysicsPanelPlan::Text& text, int lineHeight, bool font) {
    glColor4fv(text.colour);
    if (font) {
        drawOverlayText(text.text, text.x, text.baseline, lineHeight);
        glDisable(GL_TEXTURE_2D);
    } else {
        glRasterPos2i(text.x, text.baseline);
        glutBitmapString(GLUT_BITMAP_9_BY_15, reinterpret_cast<const unsigned char*>(text.text));
    }
}

void drawPoints(GLenum mode, const float (*points)[2], int count, const float* colour) {
    glColor4fv(colour);
    glBegin(mode);
    for (int i = 0; i < count; ++i) {
        glVertex2f(points[i][0], points[i][1]);
    }
    glEnd();
}

} // namespace

void drawPhysicsPanel() {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int lineHeight = glutBitmapHeight(GLUT_BITMAP_9_BY_15);
    // With nothing to show, it returns before any GL state is touched.
    if (!planPhysicsPanel(plan, viewport[2], viewport[3], lineHeight, glutGet(GLUT_ELAPSED_TIME))) {
        return;
    }

    // The saved groups cover everything changed below, including the texture binding, blending and
    // line width; glPopAttrib restores them.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT |
                 GL_TRANSFORM_BIT | GL_TEXTURE_BIT | GL_LINE_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Window pixels, y up from the bottom-left corner.
    glOrtho(0.0, viewport[2], 0.0, viewport[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(1.0f);
    // Called after the projection is set, because the font copy needs window pixels.
    const bool font = prepareOverlayFont();

    glColor4fv(plan.background);
    glRecti(plan.left, plan.bottom, plan.right, plan.top);
    for (int i = 0; i < plan.textCount; ++i) {
        drawText(plan.texts[i], lineHeight, font);
    }
    if (plan.chart) {
        drawPoints(GL_LINE_LOOP, plan.box, 4, plan.boxColour);
        drawPoints(GL_LINE_STRIP, plan.contacts, plan.stripPoints, plan.contactColour);
        drawPoints(GL_LINE_STRIP, plan.energy, plan.stripPoints, plan.energyColour);
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}
