// The toolkit's 9 x 15 bitmap font copied once, so that the help panel's text is laid out in
// memory and drawn as one textured quad instead of a bitmap per character, which the driver draws
// slowly and with heap allocations.
#pragma once

/// Copies the font's 256 glyphs, once: draws them with glutBitmapCharacter into a 256 x 16 strip
/// at the bottom-left of the back buffer, reads them back and restores the strip; then makes the
/// texture the text is drawn through.
/// Needs a window-pixel projection (as drawHelpOverlay sets) and a viewport of at least 256 x 16.
/// Returns whether the texture is ready; a failed copy is not tried again.
bool prepareOverlayFont();

/// Draws text ('\n' starts a new line, lineHeight lower) from (x, baseline) in window pixels with
/// the current colour, pixel for pixel as glutBitmapString draws it: laid out into a fixed
/// canvas (up to 512 x 512 pixels; the rest is cut), uploaded and drawn as one quad. Enables
/// texturing and binds the texture; the caller restores them. Needs prepareOverlayFont.
void drawOverlayText(const char* text, int x, int baseline, int lineHeight);
