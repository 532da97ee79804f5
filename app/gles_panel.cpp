#include "app/gles_panel.h"

#include <GL/gl.h>

#include "app/overlay.h"
#include "app/overlay_glyphs.h"
#include "render/gles_frame.h"

void drawGlesHelpOverlay(int lineHeight) {
    char text[2048];
    formatHelpText(text, sizeof text, currentHelpFigures());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const HelpPanelLayout panel = helpPanelLayout(text, viewport[3], lineHeight);
    GlyphCanvas canvas;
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
