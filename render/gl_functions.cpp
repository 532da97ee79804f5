/*
 * Looks up the OpenGL 2.0 entry points through a lookup function the caller passes in, and reads
 * the version numbers from a GL_VERSION string. loadGlFunctions is all or nothing: it fills a
 * local table and hands it out only when every name was found. parseGlVersion accepts an optional
 * "OpenGL ES " prefix, then digits, a dot and digits, and ignores whatever follows.
 */
#include "render/gl_functions.h"

#include <cstring>

namespace {

// Each slot with the name it is looked up by.
template <typename Pointer> bool find(GlLookup lookup, const char* name, Pointer& slot) {
    // The lookup returns a generic function pointer; the cast gives it the slot's own type. A null
    // result means the name was not found.
    slot = reinterpret_cast<Pointer>(lookup(name));
    return slot != nullptr;
}

// Digits from text; -1 when there are none.
int readNumber(const char*& text) {
    // Without a leading digit, text is not advanced.
    if (*text < '0' || *text > '9') {
        return -1;
    }
    int value = 0;
    // Stops once value reaches 1000, so the int stays small: "12345" yields 1234 and leaves text
    // at the '5'.
    while (*text >= '0' && *text <= '9' && value < 1000) {
        value = value * 10 + (*text++ - '0');
    }
    return value;
}

} // namespace

bool loadGlFunctions(GlLookup lookup, GlFunctions& functions) {
    GlFunctions found{};
    // The && chain stops at the first missing name, leaving the remaining slots of found null.
    const bool all = find(lookup, "glGenBuffers", found.genBuffers) &&
                     find(lookup, "glDeleteBuffers", found.deleteBuffers) &&
                     find(lookup, "glBindBuffer", found.bindBuffer) &&
                     find(lookup, "glBufferData", found.bufferData) &&
                     find(lookup, "glBufferSubData", found.bufferSubData) &&
                     find(lookup, "glCreateShader", found.createShader) &&
                     find(lookup, "glDeleteShader", found.deleteShader) &&
                     find(lookup, "glShaderSource", found.shaderSource) &&
                     find(lookup, "glCompileShader", found.compileShader) &&
                     find(lookup, "glGetShaderiv", found.getShaderiv) &&
                     find(lookup, "glGetShaderInfoLog", found.getShaderInfoLog) &&
                     find(lookup, "glCreateProgram", found.createProgram) &&
                     find(lookup, "glDeleteProgram", found.deleteProgram) &&
                     find(lookup, "glAttachShader", found.attachShader) &&
                     find(lookup, "glBindAttribLocation", found.bindAttribLocation) &&
                     find(lookup, "glLinkProgram", found.linkProgram) &&
                     find(lookup, "glGetProgramiv", found.getProgramiv) &&
                     find(lookup, "glGetProgramInfoLog", found.getProgramInfoLog) &&
                     find(lookup, "glUseProgram", found.useProgram) &&
                     find(lookup, "glGetUniformLocation", found.getUniformLocation) &&
                     find(lookup, "glUniform1f", found.uniform1f) &&
                     find(lookup, "glUniform3fv", found.uniform3fv) &&
                     find(lookup, "glUniform4fv", found.uniform4fv) &&
                     find(lookup, "glUniformMatrix4fv", found.uniformMatrix4fv) &&
                     find(lookup, "glVertexAttribPointer", found.vertexAttribPointer) &&
                     find(lookup, "glEnableVertexAttribArray", found.enableVertexAttribArray) &&
                     find(lookup, "glDisableVertexAttribArray", found.disableVertexAttribArray);
    // On failure every slot is reset to null, including those already found.
    functions = all ? found : GlFunctions{};
    return all;
}

GlVersion parseGlVersion(const char* text) {
    GlVersion version;
    if (text == nullptr) {
        // Null text gives 0.0, not ES.
        return version;
    }
    constexpr const char* esPrefix = "OpenGL ES ";
    // Only the prefix length is compared, so "OpenGL ES 2.0 ..." matches.
    if (std::strncmp(text, esPrefix, std::strlen(esPrefix)) == 0) {
        version.es = true;
        text += std::strlen(esPrefix);
    }
    const int major = readNumber(text);
    // Needs digits followed by a dot: "2.1 Mesa" gives major 2 with text on the '.'.
    if (major < 0 || *text != '.') {
        // Returns a default version, so es is false again even after an ES prefix was seen.
        return {};
    }
    ++text;
    // Text after the minor digits is ignored: "2.1 Mesa" ends as 2.1.
    const int minor = readNumber(text);
    if (minor < 0) {
        return {};
    }
    version.major = major;
    version.minor = minor;
    return version;
}
