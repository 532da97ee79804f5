/*
 * Compiles a vertex and a fragment shader, each from two source strings, and links them into a
 * program whose attributes are bound to successive locations. Driver logs are turned into short
 * one-line messages. buildShaderProgram stops at the first failure, deletes whatever shader it
 * already made, and writes problem only on failure. A shader's prelude string always comes before
 * its body.
 */
#include "render/shader_program.h"

namespace {

constexpr GLenum vertexShaderType = 0x8B31;   // GL_VERTEX_SHADER
constexpr GLenum fragmentShaderType = 0x8B30; // GL_FRAGMENT_SHADER
constexpr GLenum compileStatus = 0x8B81;      // GL_COMPILE_STATUS
constexpr GLenum linkStatus = 0x8B82;         // GL_LINK_STATUS

// Returns the shader name, or 0 with problem set; a shader that fails to compile is deleted here,
// so the caller owns only non-zero results.
GLuint compile(const GlFunctions& gl, GLenum type, const char* prelude, const char* body,
               std::string& problem) {
    const GLuint shader = gl.createShader(type);
    if (shader == 0) {
        problem = "cannot create a shader";
        return 0;
    }
    const GlChar* sources[] = {prelude, body};
    // Null lengths make the GL read each string up to its terminating zero, and the prelude is
    // sent first so its #version line leads the source.
    gl.shaderSource(shader, 2, sources, nullptr);
    gl.compileShader(shader);
    GLint ok = GL_FALSE;
    gl.getShaderiv(shader, compileStatus, &ok);
    if (ok != GL_TRUE) {
        // Zero-filled, so a log the driver leaves unwritten reads as empty text.
        char log[512] = {};
        gl.getShaderInfoLog(shader, sizeof log, nullptr, log);
        // Only the two stage types reach here, so any type other than the vertex one is named
        // fragment.
        problem = std::string(type == vertexShaderType ? "vertex" : "fragment") +
                  " shader does not compile: " + shortShaderLog(log);
        gl.deleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::string shortShaderLog(const char* log) {
    std::string text;
    // Each newline or carriage return becomes a space. For example, "error\n" becomes "error ",
    // and the loop below trims it to "error".
    for (const char* c = log; *c != '\0' && text.size() < 200; ++c) {
        text += *c == '\n' || *c == '\r' ? ' ' : *c;
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

GLuint buildShaderProgram(const GlFunctions& gl, const char* vertexPrelude, const char* vertexBody,
                          const char* fragmentPrelude, const char* fragmentBody,
                          std::initializer_list<const char*> attributes, std::string& problem) {
    const GLuint vertex = compile(gl, vertexShaderType, vertexPrelude, vertexBody, problem);
    if (vertex == 0) {
        return 0;
    }
    const GLuint fragment = compile(gl, fragmentShaderType, fragmentPrelude, fragmentBody, problem);
    if (fragment == 0) {
        // The vertex shader is the only object made so far, so it alone needs deleting.
        gl.deleteShader(vertex);
        return 0;
    }
    GLuint program = gl.createProgram();
    if (program != 0) {
        gl.attachShader(program, vertex);
        gl.attachShader(program, fragment);
        // Locations follow list order, so {"centre", "corner"} binds centre to 0 and corner to 1;
        // binding must come before linkProgram to take effect.
        GLuint index = 0;
        for (const char* name : attributes) {
            gl.bindAttribLocation(program, index++, name);
        }
        gl.linkProgram(program);
        GLint ok = GL_FALSE;
        gl.getProgramiv(program, linkStatus, &ok);
        if (ok != GL_TRUE) {
            char log[512] = {};
            gl.getProgramInfoLog(program, sizeof log, nullptr, log);
            problem = "shader program does not link: " + shortShaderLog(log);
            gl.deleteProgram(program);
            // Zeroed so the shared cleanup below returns 0 after the failed link.
            program = 0;
        }
    } else {
        problem = "cannot create a shader program";
    }
    gl.deleteShader(vertex); // a linked program keeps what it needs
    gl.deleteShader(fragment);
    return program;
}
