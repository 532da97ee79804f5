/*
 * Holds the glyph copy, each code's advance and the text canvas as program-wide arrays, which the
 * platform's font copy fills and the drawing code uploads. glyphAtlasLooksRight checks a fresh
 * copy; layOutOverlayText stamps text into the canvas from the copy. The canvas's rows run bottom
 * up, so the text's first line lands highest and its last line sits on row 0.
 */
#include "app/overlay_glyphs.h"

#include <algorithm>
#include <cstring>

unsigned char glyphAtlas[glyphAtlasSize * glyphAtlasSize];
int glyphAdvances[256];
unsigned char overlayCanvas[overlayCanvasSize * overlayCanvasSize];

bool glyphAtlasLooksRight() {
    auto ink = [](int code) {
        const int cellX = code % glyphCellsPerRow * glyphCellSize;
        const int cellY = code / glyphCellsPerRow * glyphCellSize;
        int lit = 0;
        for (int y = 0; y < glyphCellSize; ++y) {
            for (int x = 0; x < glyphCellSize; ++x) {
                lit += glyphAtlas[(cellY + y) * glyphAtlasSize + cellX + x] > 127 ? 1 : 0;
            }
        }
        return lit;
    };
    // 'H' must light more than 10 of its cell's pixels above half alpha (127), and the space none;
    // a read-back that is all clear or all lit fails one of the two tests.
    return ink('H') > 10 && ink(' ') == 0;
}

OverlayTextLayout layOutOverlayText(const char* text, int lineHeight) {
    OverlayTextLayout layout;
    for (const char* c = text; *c != '\0'; ++c) {
        layout.lines += *c == '\n' ? 1 : 0;
    }
    const int height = std::min(overlayCanvasSize, (layout.lines - 1) * lineHeight + glyphCellSize);
    std::memset(overlayCanvas, 0, static_cast<std::size_t>(height) * overlayCanvasSize);

    // The pen starts glyphCellLeftRoom in, so the first cell's left edge (left = penX - 2) is
    // column 0.
    int penX = glyphCellLeftRoom;
    int penY = (layout.lines - 1) * lineHeight; // the current line's cell bottom on the canvas
    int width = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != '\0'; ++c) {
        if (*c == '\n') {
            penX = glyphCellLeftRoom;
            penY -= lineHeight;
            continue;
        }
        const int left = penX - glyphCellLeftRoom;
        const int cellX = *c % glyphCellsPerRow * glyphCellSize;
        const int cellY = *c / glyphCellsPerRow * glyphCellSize;
        // A glyph that starts past the canvas's right edge is cut whole.
        for (int row = 0; left < overlayCanvasSize && row < glyphCellSize && penY + row < height;
             ++row) {
            const unsigned char* from = glyphAtlas + (cellY + row) * glyphAtlasSize + cellX;
            unsigned char* to = overlayCanvas + (penY + row) * overlayCanvasSize + left;
            // Ink only: a glyph's empty cell must not clear its neighbour's ink.
            for (int column = 0; column < glyphCellSize && left + column < overlayCanvasSize;
                 ++column) {
                to[column] = std::max(to[column], from[column]);
            }
        }
        // Width reaches the far edge of the cell rather than the pen, so the last glyph's whole
        // cell is kept; it is capped at the canvas.
        width = std::max(width, std::min(overlayCanvasSize, left + glyphCellSize));
        // Advances come from the table and may be narrower than a cell, so neighbouring cells
        // overlap; that is why ink is merged with max.
        penX += glyphAdvances[*c];
    }
    layout.width = width;
    layout.height = height;
    return layout;
}
