// The help panel's glyphs, copied once from a 9 x 15 font into memory, and its text laid out
// from them into a canvas that is drawn as one textured quad. No GL here: the desktop copies
// the toolkit's bitmap font (overlay_font.h), the web page the browser's monospace font.
#pragma once

inline constexpr int glyphCellSize = 16;    // one glyph's square in the copy, pixels
inline constexpr int glyphCellsPerRow = 16; // 256 glyphs in 16 rows
inline constexpr int glyphAtlasSize = glyphCellSize * glyphCellsPerRow;
inline constexpr int glyphCellBaseline = 4; // room below the baseline for descenders
inline constexpr int glyphCellLeftRoom = 2; // room left of the pen position
inline constexpr int overlayCanvasSize = 512;

/// The glyphs' alpha, bottom row first: code c in cell (c % 16, c / 16), its baseline
/// glyphCellBaseline above the cell's bottom and its pen position glyphCellLeftRoom right of the
/// cell's left edge.
extern unsigned char glyphAtlas[glyphAtlasSize * glyphAtlasSize];
/// Each code's advance in pixels.
extern int glyphAdvances[256];
/// The laid-out text's alpha, bottom row first, overlayCanvasSize square.
extern unsigned char overlayCanvas[overlayCanvasSize * overlayCanvasSize];

/// Some glyph has ink and the space has none: the copy read real glyphs.
bool glyphAtlasLooksRight();

/// What layOutOverlayText filled: the canvas's bottom-left width x height pixels, whose
/// bottom-left corner lies glyphCellLeftRoom left of the pen and glyphCellBaseline below the
/// last line's baseline.
struct OverlayTextLayout {
    int width = 0;
    int height = 0;
    int lines = 1;
};

/// Lays text out ('\n' starts a new line, lineHeight lower) into overlayCanvas, ink only, as
/// the toolkit's bitmap string would draw it; what passes the canvas's edges is cut.
OverlayTextLayout layOutOverlayText(const char* text, int lineHeight);
