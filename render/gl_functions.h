// The OpenGL 2.0 / OpenGL ES 2.0 entry points the shader drawing needs, looked up at run time:
// a desktop library need not export them, and a context may lack them.
#pragma once

#include <GL/gl.h>

#include <cstddef>

#ifndef APIENTRY
#define APIENTRY
#endif

// Types of OpenGL 2.0 that a 1.1 header does not declare.
using GlChar = char;
using GlSizeIPtr = std::ptrdiff_t;
using GlIntPtr = std::ptrdiff_t;

/// The entry points, null until loadGlFunctions finds them all.
struct GlFunctions {
    void(APIENTRY* genBuffers)(GLsizei, GLuint*);
    void(APIENTRY* deleteBuffers)(GLsizei, const GLuint*);
    void(APIENTRY* bindBuffer)(GLenum, GLuint);
    void(APIENTRY* bufferData)(GLenum, GlSizeIPtr, const void*, GLenum);
    void(APIENTRY* bufferSubData)(GLenum, GlIntPtr, GlSizeIPtr, const void*);
    GLuint(APIENTRY* createShader)(GLenum);
    void(APIENTRY* deleteShader)(GLuint);
    void(APIENTRY* shaderSource)(GLuint, GLsizei, const GlChar* const*, const GLint*);
    void(APIENTRY* compileShader)(GLuint);
    void(APIENTRY* getShaderiv)(GLuint, GLenum, GLint*);
    void(APIENTRY* getShaderInfoLog)(GLuint, GLsizei, GLsizei*, GlChar*);
    GLuint(APIENTRY* createProgram)();
    void(APIENTRY* deleteProgram)(GLuint);
    void(APIENTRY* attachShader)(GLuint, GLuint);
    void(APIENTRY* bindAttribLocation)(GLuint, GLuint, const GlChar*);
    void(APIENTRY* linkProgram)(GLuint);
    void(APIENTRY* getProgramiv)(GLuint, GLenum, GLint*);
    void(APIENTRY* getProgramInfoLog)(GLuint, GLsizei, GLsizei*, GlChar*);
    void(APIENTRY* useProgram)(GLuint);
    GLint(APIENTRY* getUniformLocation)(GLuint, const GlChar*);
    void(APIENTRY* uniform1f)(GLint, GLfloat);
    void(APIENTRY* uniform3fv)(GLint, GLsizei, const GLfloat*);
    void(APIENTRY* uniform4fv)(GLint, GLsizei, const GLfloat*);
    void(APIENTRY* uniformMatrix4fv)(GLint, GLsizei, GLboolean, const GLfloat*);
    void(APIENTRY* vertexAttribPointer)(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*);
    void(APIENTRY* enableVertexAttribArray)(GLuint);
    void(APIENTRY* disableVertexAttribArray)(GLuint);
};

/// How a name is looked up: the toolkit's or the platform's get-proc-address.
using GlLookup = void (*(*)(const char* name))();

/// Fills functions from lookup. False, leaving functions all null, when one is missing.
bool loadGlFunctions(GlLookup lookup, GlFunctions& functions);

/// The major and minor version from a GL_VERSION string ("2.1 Mesa ...", "OpenGL ES 2.0 ...");
/// 0.0 for anything else. Sets es for an OpenGL ES context.
struct GlVersion {
    int major = 0;
    int minor = 0;
    bool es = false;
};
GlVersion parseGlVersion(const char* text);
