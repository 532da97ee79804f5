// The help panel drawn by the ES 2.0 frame: the same text, place and colours as the
// fixed-function panel, through drawGlesPanel.
#pragma once

/// While non-zero the frame is drawn by the ES 2.0 path (drawGlesFrame), and so is the panel.
inline int glesFrameOn = 0;

/// Pixels between the panel's lines, as the toolkit moves down at a line break.
inline int glesPanelLineHeight = 16;

/// Makes the glyph copy the panel's text is laid out from, once; true when it is there. Set by
/// the platform: the toolkit's bitmap font on the desktop, the browser's font on the web. Null:
/// the panel shows its background without text.
inline bool (*prepareGlesPanelGlyphs)() = nullptr;

/// Draws the panel over the frame in the viewport, lines lineHeight pixels apart.
void drawGlesHelpOverlay(int lineHeight);
