// Building a GLSL program from a prelude and a body per stage, for the ball impostors and the
// ES 2.0 frame alike: the same calls on GL 2.1, ES 2.0 and WebGL 1.
#pragma once

#include <initializer_list>
#include <string>

#include "render/gl_functions.h"

/// A driver's log cut to its first 200 characters on one line, trailing blanks dropped: it goes
/// into a one-line message.
std::string shortShaderLog(const char* log);

/// Compiles each stage as its prelude followed by its body, binds the attributes named to
/// locations 0, 1, 2... in the order given, and links. The program, or 0 with the problem
/// ("vertex shader does not compile: ...", "shader program does not link: ...", ...); the
/// shaders are deleted either way.
GLuint buildShaderProgram(const GlFunctions& gl, const char* vertexPrelude, const char* vertexBody,
                          const char* fragmentPrelude, const char* fragmentBody,
                          std::initializer_list<const char*> attributes, std::string& problem);
