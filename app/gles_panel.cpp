/*
 * Draws the help and physics panels through the ES 2.0 panel calls. Text is laid out in the
 * overlay's glyph canvas and placed by its bottom-left origin in window pixels. The physics
 * panel's layout comes from planPhysicsPanel. When the glyph hook is null or not ready, a default
 * canvas is passed, so the panels show their backgrounds and chart without text.
 */
#include "app/gles_panel.h"

#include <GL/gl.h>

#include <algorithm>

#include "app/overlay.h"
#include "app/overlay_glyphs.h"
#include "app/physics_panel.h"
#include "app/toolkit.h"
#include "render/gles_frame.h"

namespace {

// File-level, so that planPhysicsPanel fills the same plan each frame.
PhysicsPanelPlan physicsPlan;

} // namespace

void drawGlesHelpOverlay(int lineHeight) {
    char text[2048];
    formatHelpText(text, sizeof text, currentHelpFigures());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const HelpPanelLayout panel = helpPanelLayout(text, viewport[3], lineHeight);
    GlyphCanvas canvas;
    // The x origin moves left by the glyph cell's left room, so the first glyph lines up with the
    // panel's text column. The y origin is set below, once the line count is known.
    int origin[2] = {panel.textX - glyphCellLeftRoom, 0};
    if (prepareGlesPanelGlyphs != nullptr && prepareGlesPanelGlyphs()) {
        const OverlayTextLayout layout = layOutOverlayText(text, lineHeight);
        const int lastBaseline = panel.baseline - (layout.lines - 1) * lineHeight;
        origin[1] = lastBaseline - glyphCellBaseline;
        canvas = {overlayCanvas, overlayCanvasSize, layout.width, layout.height};
    }
    drawGlesPanel({panel.left, panel.bottom, panel.right, panel.top}, helpPanelBackground, origin,
                  canvas, helpPanelInk);
}

void drawGlesPhysicsPanel(int lineHeight) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    PhysicsPanelPlan& plan = physicsPlan;
    if (!planPhysicsPanel(plan, viewport[2], viewport[3], lineHeight, glutGet(GLUT_ELAPSED_TIME))) {
        return;
    }
    const bool glyphs = prepareGlesPanelGlyphs != nullptr && prepareGlesPanelGlyphs();
    float background[4] = {};
    std::copy(plan.background, plan.background + 4, background);
    for (int i = 0; i < plan.textCount; ++i) {
        const PhysicsPanelPlan::Text& text = plan.texts[i];
        // The background once, under the first text.
        const PanelRect under = i == 0 ? PanelRect{plan.left, plan.bottom, plan.right, plan.top}
                                       : PanelRect{0, 0, 0, 0};
        GlyphCanvas canvas;
        int origin[2] = {text.x - glyphCellLeftRoom, 0};
        if (glyphs) {
            const OverlayTextLayout layout = layOutOverlayText(text.text, lineHeight);
            origin[1] = text.baseline - (layout.lines - 1) * lineHeight - glyphCellBaseline;
            canvas = {overlayCanvas, overlayCanvasSize, layout.width, layout.height};
        }
        float colour[4] = {};
        std::copy(text.colour, text.colour + 4, colour);
        drawGlesPanel(under, background, origin, canvas, colour);
    }
    if (plan.chart) {
        const auto lines = [](GLenum mode, const float(*points)[2], int count, const float* rgba) {
            float colour[4] = {};
            std::copy(rgba, rgba + 4, colour);
            drawGlesPanelLines(mode, points, count, colour);
        };
        lines(GL_LINE_LOOP, plan.box, 4, plan.boxColour);
        lines(GL_LINE_STRIP, plan.contacts, plan.stripPoints, plan.contactColour);
        lines(GL_LINE_STRIP, plan.energy, plan.stripPoints, plan.energyColour);
    }
}
