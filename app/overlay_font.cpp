/*
 * Draws the overlay text through a single texture. On first use, the toolkit's 9 x 15 bitmap
 * glyphs are drawn into the bottom strip of the back buffer and read back row by row into an
 * atlas, the strip's earlier pixels are put back, and an alpha canvas texture is created. Each
 * draw takes the text's lines and size from layOutOverlayText, uploads the canvas rows in use and
 * draws one quad. drawOverlayText is meant only after prepareOverlayFont has returned true, as
 * drawHelpOverlay does.
 */
#include "app/overlay_font.h"

#include <GL/freeglut.h>

#include "app/overlay_glyphs.h"

namespace {

constexpr int cellSize = glyphCellSize;
constexpr int cellsPerRow = glyphCellsPerRow;
constexpr int atlasSize = glyphAtlasSize;
constexpr int cellBaseline = glyphCellBaseline;
constexpr int cellLeftRoom = glyphCellLeftRoom;

// The text is laid out on the processor into a canvas and drawn as one textured quad: a software
// rasteriser pays per triangle, and a quad per glyph costs milliseconds a frame.
constexpr int canvasSize = overlayCanvasSize;

// Zero until the texture exists; together with copyFailed, it makes prepareOverlayFont's answer
// final.
GLuint canvasTexture = 0;
bool copyFailed = false;
int* const advances = glyphAdvances;
unsigned char* const atlas = glyphAtlas;
unsigned char* const canvas = overlayCanvas;

// For each row of cellsPerRow character codes, clears the strip, draws the glyphs into their
// cells, records each advance and reads the strip into the atlas; code = row * cellsPerRow +
// column.
void copyGlyphs() {
    // Static, so the strip's RGB pixels need no allocation; they are drawn back at the end so the
    // frame is undisturbed.
    static unsigned char saved[atlasSize * cellSize * 3];
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_PIXEL_MODE_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    // An alignment of 1 lets rows of any byte width be read and written without padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, atlasSize, cellSize, GL_RGB, GL_UNSIGNED_BYTE, saved);

    for (int row = 0; row < cellsPerRow; ++row) {
        // The black rectangle clears the strip before each row, so each cell holds only its own
        // glyph.
        glColor3f(0.0f, 0.0f, 0.0f);
        glRecti(0, 0, atlasSize, cellSize);
        glColor3f(1.0f, 1.0f, 1.0f);
        for (int column = 0; column < cellsPerRow; ++column) {
            const int code = row * cellsPerRow + column;
            advances[code] = glutBitmapWidth(GLUT_BITMAP_9_BY_15, code);
            glRasterPos2i(column * cellSize + cellLeftRoom, cellBaseline);
            glutBitmapCharacter(GLUT_BITMAP_9_BY_15, code);
        }
        // Glyphs are drawn white on black, so the red channel alone gives each pixel's coverage.
        glReadPixels(0, 0, atlasSize, cellSize, GL_RED, GL_UNSIGNED_BYTE,
                     atlas + row * cellSize * atlasSize);
    }

    glRasterPos2i(0, 0);
    glDrawPixels(atlasSize, cellSize, GL_RGB, GL_UNSIGNED_BYTE, saved);
    glPopAttrib();
    glPopClientAttrib();
}

} // namespace

bool prepareOverlayFont() {
    // A created texture or a failed atlas check is final. Only a viewport too small for the strip
    // leaves the next call to try again.
    if (canvasTexture != 0 || copyFailed) {
        return canvasTexture != 0;
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] < atlasSize || viewport[3] < cellSize) {
        return false; // tried again in a larger window
    }
    copyGlyphs();
    // When the read-back atlas fails this check, the toolkit's bitmap font is used for the rest of
    // the run.
    if (!glyphAtlasLooksRight()) {
        copyFailed = true;
        return false;
    }
    glPushAttrib(GL_TEXTURE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glGenTextures(1, &canvasTexture);
    glBindTexture(GL_TEXTURE_2D, canvasTexture);
    // Texels land on pixels one to one, so nothing may be filtered.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The texture is allocated once at canvasSize square; each draw replaces only the rows it
    // uses.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, canvasSize, canvasSize, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 canvas);
    glPopClientAttrib();
    glPopAttrib();
    return true;
}

void drawOverlayText(const char* text, int x, int baseline, int lineHeight) {
    const OverlayTextLayout layout = layOutOverlayText(text, lineHeight);
    const int lastBaseline = baseline - (layout.lines - 1) * lineHeight;
    const int width = layout.width;
    const int height = layout.height;

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, canvasTexture);
    // With an alpha texture and GL_MODULATE, the quad takes the current colour and uses the
    // canvas's coverage as its alpha.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only the rows the layout used are uploaded.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, canvasSize, height, GL_ALPHA, GL_UNSIGNED_BYTE, canvas);
    glPopClientAttrib();

    // Shifted by the cell's left room and baseline, so the canvas's pixels land where the bitmap
    // font would have drawn them.
    const int left = x - cellLeftRoom;
    const int bottom = lastBaseline - cellBaseline;
    // The texture coordinates cover just the width by height corner of the canvasSize square.
    const float s = static_cast<float>(width) / canvasSize;
    const float t = static_cast<float>(height) / canvasSize;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(left, bottom);
    glTexCoord2f(s, 0.0f);
    glVertex2i(left + width, bottom);
    glTexCoord2f(s, t);
    glVertex2i(left + width, bottom + height);
    glTexCoord2f(0.0f, t);
    glVertex2i(left, bottom + height);
    glEnd();
}
