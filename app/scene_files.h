// --scene and --save-scene: the run's balls from a file and into a new one. The decoded balls are
// kept for the whole run, so that a reset returns to them.
#pragma once

#include <string>

/// Reads and decodes the scene file at path (a regular file of at most maxSceneFileBytes; a
/// FIFO, device or folder is refused without being opened) and keeps its balls. Returns false
/// with error set to one line: "--scene=PATH: line N: reason", or without the line when the
/// fault is the whole file. Needs the scene's pillars (setUpSceneValues).
bool loadSceneFile(const std::string& path, std::string& error);

/// The kept balls' count; 0 when no file was loaded.
int loadedSceneBalls();

/// Places the kept balls (placeSceneBalls) and returns true; false, touching nothing, when no
/// file was loaded.
bool placeLoadedScene();

/// Forgets the kept balls.
void forgetLoadedScene();

/// Writes the scene's ballCount balls to path as a new file (never over an existing one).
/// Returns false with error set when it cannot: "the file exists and is never overwritten", the
/// system's reason, or the ball that would not load back.
bool saveSceneFile(const char* path, std::string& error);

/// At the end of a --frames or --simulate run: saves the balls at saveSceneTarget when it is
/// set. Returns false after printing "spherarium: cannot save the scene in PATH: reason" on
/// standard error when that fails.
bool saveSceneAtEnd();
