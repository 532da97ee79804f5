// Drawing one frame of the scene from the program-wide variables.
#pragma once

struct Burst;
struct ExactDepthBox;

/// Called by drawFrame once the frame is complete in the back buffer, just before the swap, with
/// the state drawFrame ends in; null adds nothing. The program sets it for what it draws over
/// the scene and for reading the frame's pixels.
inline void (*frameFinisher)() = nullptr;

/// While non-zero drawFrame draws the bursts as they are, without ageing them: the scene is
/// held still and two frames drawn in a row are the same.
inline int burstsFrozen = 0;

/// A burst is drawn while its alpha is 0 or more; each drawn frame takes 0.01 from alpha and adds
/// 0.03 to scale (single precision). Ages a visible burst by one frame and returns true; leaves
/// a free one (alpha below 0) as it is and returns false.
bool ageBurst(Burst& burst);

/// Adds to boxes (at count, which it advances by 2) the boxes around a burst's sprite in which a
/// ball gets its exact depth: each of the sprite's two crossed rectangles, 100 wide and 80 high
/// times its scale, turned -45 degrees about y, thickened to 1.5 ball radii to each side.
void addBurstBoxes(const Burst& burst, ExactDepthBox* boxes, int& count);

/// The display callback: camera, balls, room, pillars, the velocity arrows while shown and the
/// bursts (ageing each drawn one unless burstsFrozen), then frameFinisher, then swaps the buffers.
/// Leaves blending and texturing off, depth writes on and the modelview matrix holding camera and
/// scene turn. Needs setUpGraphics and setUpScene to have run.
void drawFrame();
