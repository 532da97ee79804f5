// Screenshots: the finished frame read from the back buffer and saved as a PNG.
#pragma once

#include <ctime>
#include <string>

struct CapturedFrame;

/// home/Pictures when that is a folder, else home; empty when home is null or empty.
std::string screenshotFolder(const char* home);

/// "spherarium-YYYYMMDD-HHMMSS.png" for time; from suffix 2 on "spherarium-...-HHMMSS-N.png".
std::string screenshotName(const std::tm& time, int suffix);

/// Copies the frame in the back buffer (the viewport's pixels) into frame's rgb, width and
/// height, leaving the pixel state as it was. Returns false with the reason in error.
bool captureFrame(CapturedFrame& frame, std::string& error);

/// The frame in the back buffer as a PNG at path, which must not exist, before it returns.
/// Returns false with the reason in error.
bool saveFrameAs(const std::string& path, std::string& error);

/// F12, pressed `presses` times since the last frame: copies the frame in the back buffer and
/// has the writer thread save it that many times in screenshotFolder($HOME) (queueScreenshot),
/// or says on standard error, once a press, that HOME is not set.
void takeScreenshot(int presses);
