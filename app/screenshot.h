// Screenshots: the finished frame read from the back buffer and saved as a PNG.
#pragma once

#include <ctime>
#include <string>

/// home/Pictures when that is a folder, else home; empty when home is null or empty.
std::string screenshotFolder(const char* home);

/// "spherarium-YYYYMMDD-HHMMSS.png" for time; from suffix 2 on "spherarium-...-HHMMSS-N.png".
std::string screenshotName(const std::tm& time, int suffix);

/// The frame in the back buffer (the viewport's pixels) as a PNG at path, which must not exist.
/// Returns false with the reason in error.
bool saveFrameAs(const std::string& path, std::string& error);

/// The frame in the back buffer as a PNG in folder under the first free screenshotName for now
/// (names are taken with O_EXCL, so nothing is overwritten). Sets path, or returns false with
/// the reason in error.
bool saveFrameInFolder(const std::string& folder, const std::tm& now, std::string& path,
                       std::string& error);

/// F12: saves the frame in the back buffer in screenshotFolder($HOME) and prints the path on
/// standard output, or one line on standard error saying why it could not.
void takeScreenshot();
