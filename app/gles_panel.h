// The help and physics panels drawn by the ES 2.0 frame: the same text, places, colours and
// chart as the fixed-function panels, through drawGlesPanel and drawGlesPanelLines.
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

/// Draws the physics panel (or a shot's notice alone) as planPhysicsPanel lays it out, lines
/// lineHeight pixels apart. Nothing when it has nothing to show.
void drawGlesPhysicsPanel(int lineHeight);
