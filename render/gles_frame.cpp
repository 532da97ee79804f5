/*
 * Draws the same scene as the fixed-function path for OpenGL ES 2.0 and similar contexts, through
 * one lit, textured surface program and one flat or glyph-alpha panel program. prepareGlesFrame
 * must run first. It links both programs, looks up their uniforms, fills one static buffer with
 * room, sprite and pillar triangles, and creates stream buffers for panels, lines and arrows. It
 * also adopts or loads the four textures, makes a blank glyph texture and prepares the ball
 * impostors. state.ready is set only after all of these succeed, and each draw function returns
 * early without it. drawGlesFrame draws the scene, runs frameFinisher and swaps; drawGlesPanel and
 * drawGlesPanelLines draw in window pixels with depth and culling off, and restore them
 * afterwards. All GL names and uniform locations live in the single file-level State.
 */
#include "render/gles_frame.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <iterator>

#include "physics/scene.h"
#include "render/bmp.h"
#include "render/frame.h"
#include "render/gles_shaders.h"
#include "render/matrix4.h"
#include "render/scene_impostors.h"
#include "render/scene_view.h"
#include "render/shader_program.h"
#include "render/sphere_impostors.h"
#include "render/velocity_arrows.h"

#ifdef __EMSCRIPTEN__
#include <GL/glut.h>
#else
#include <GL/freeglut.h>
#endif

namespace {

// Written as numbers with their names beside them, because an OpenGL 1.1 gl.h does not declare
// these buffer enums.
constexpr GLenum arrayBuffer = 0x8892; // GL_ARRAY_BUFFER
constexpr GLenum staticDraw = 0x88E4;  // GL_STATIC_DRAW
constexpr GLenum streamDraw = 0x88E0;  // GL_STREAM_DRAW

// Same slot indices as frame.cpp, and the index into textureFiles below.
constexpr int marbleSlot = 0;
constexpr int sparkSlot = 1;
constexpr int floorSlot = 2;
constexpr int wallSlot = 3;
// Read only when prepareGlesFrame is given no texture names.
const char* const textureFiles[4] = {"marble.bmp", "spark.bmp", "boden.bmp", "wand.bmp"};

// The light and material of setUpGraphics, as the fixed-function pipeline holds them: light 0
// at (0, 400, 0) in eye coordinates, ambient 0.2 of the scene and 0.3 of the light, diffuse and
// specular 1, shininess 100, no emission.
constexpr float lightPosition[4] = {0.0f, 400.0f, 0.0f, 1.0f};
// 0.5 is the scene's 0.2 plus the light's 0.3, the sum currentLight in frame.cpp forms.
constexpr float lightAmbient[3] = {0.5f, 0.5f, 0.5f};
constexpr float lightDiffuse[3] = {1.0f, 1.0f, 1.0f};
// Material specular 1 times light specular 1.
constexpr float lightSpecular[3] = {1.0f, 1.0f, 1.0f};
constexpr float shininess = 100.0f;

// Position, texture coordinates and normal of one vertex.
struct SurfaceVertex {
    // Eight floats in this order; useSurfaceProgram's attribute offsets of 0, 3 and 5 floats
    // depend on it.
    float x, y, z;
    float s, t;
    float nx, ny, nz;
};
// Floats per SurfaceVertex, giving a stride of 32 bytes.
constexpr int surfaceFloats = 8;

// The room as drawFrame draws it, each quad as two triangles wound counter-clockwise from
// inside. The fixed-function room is lit with whatever normal the last frame left current: the
// burst sprite's last, -x, after a frame that drew a burst, else the pillars' last, +y. The
// room is here twice, once with each.
constexpr float roomQuads[5][4][5] = {
    {{320, 320, 320, 1, 0},
     {320, -320, 320, 1, 1},
     {-320, -320, 320, 0, 1},
     {-320, 320, 320, 0, 0}},
    {{-320, 320, -320, 1, 0},
     {-320, -320, -320, 1, 1},
     {320, -320, -320, 0, 1},
     {320, 320, -320, 0, 0}},
    {{320, 320, -320, 1, 0},
     {320, -320, -320, 1, 1},
     {320, -320, 320, 0, 1},
     {320, 320, 320, 0, 0}},
    {{-320, 320, 320, 1, 0},
     {-320, -320, 320, 1, 1},
     {-320, -320, -320, 0, 1},
     {-320, 320, -320, 0, 0}},
    {{-320, -320, 320, 1, 0},
     {320, -320, 320, 1, 1},
     {320, -320, -320, 0, 1},
     {-320, -320, -320, 0, 0}},
};
// Four walls, each quad as 6 vertices.
constexpr int wallVertices = 4 * 6;
constexpr int floorVertices = 6;
// fillSurfaces writes the room with index 0 (+y) first, so the copy with -x starts at
// roomVertices.
constexpr float roomNormals[2][3] = {{0, 1, 0}, {-1, 0, 0}};

// The burst sprite: two crossed 100 x 80 rectangles, each wound both ways.
constexpr float spriteQuads[4][3 + 4 * 5] = {
    {0, 0, 1, 0, 0, -50, -40, 0, 0, 1, 50, -40, 0, 1, 1, 50, 40, 0, 1, 0, -50, 40, 0},
    {0, 0, -1, 0, 0, -50, 40, 0, 0, 1, 50, 40, 0, 1, 1, 50, -40, 0, 1, 0, -50, -40, 0},
    {1, 0, 0, 0, 0, 0, -40, 50, 0, 1, 0, -40, -50, 1, 1, 0, 40, -50, 1, 0, 0, 40, 50},
    {-1, 0, 0, 0, 0, 0, 40, 50, 0, 1, 0, 40, -50, 1, 1, 0, -40, -50, 1, 0, 0, -40, 50},
};
// Each sprite row holds a normal, then four corners of s, t, x, y, z; 4 quads times 6 gives 24
// vertices.
constexpr int spriteVertices = 4 * 6;

// A tube of radius 1 and length 1000 along +z from z = 0: 20 sides and 2 rings of quads, with
// the quadric's texture coordinates (around, along) and outward normals.
constexpr int pillarSides = 20;
constexpr int pillarRings = 2;
// 20 sides times 2 rings times 6 gives 240 vertices.
constexpr int pillarVertices = pillarSides * pillarRings * 6;

constexpr int roomVertices = wallVertices + floorVertices;
// Totals 2 * 30 + 24 + 240 = 324 vertices; fillSurfaces must write exactly this many, in the order
// the first* offsets give.
constexpr int surfaceVertexCount = 2 * roomVertices + spriteVertices + pillarVertices;
constexpr int firstWall = 0; // then the floor, then both again with the other normal
constexpr int firstFloor = wallVertices;
// The sprite starts at vertex 60 and the pillar at 84.
constexpr int firstSprite = 2 * roomVertices;
constexpr int firstPillar = firstSprite + spriteVertices;

// Uniform locations start at -1, and GL ignores uniform calls made to -1, so a uniform the shader
// lacks is skipped without error.
struct SurfaceProgram {
    GLuint name = 0;
    GLint modelView = -1, projection = -1, colour = -1, lightPosition = -1, ambient = -1,
          diffuse = -1, specular = -1, shininess = -1;
};

// Flat colour or glyph alpha: the panels in window pixels, and the arrows in the scene.
struct PanelProgram {
    GLuint name = 0;
    GLint transform = -1, colour = -1, textured = -1;
};

// Reset to its defaults by each prepareGlesFrame, so ready stays false until a preparation
// succeeds. burstDrawn is read by the next drawGlesScene to choose which room copy to draw.
struct State {
    GlFunctions gl{};
    SurfaceProgram surface;
    PanelProgram panel;
    GLuint surfaces = 0;   // every fixed vertex
    GLuint panelQuads = 0; // the panel's two rectangles, rewritten when drawn
    GLuint panelLines = 0; // glesPanelLinePoints points, rewritten when drawn
    GLuint arrows = 0;     // every ball's arrow, rewritten when drawn
    GLuint textures[4] = {};
    GLuint glyphTexture = 0;
    bool ready = false;
    bool burstDrawn = false; // by the last frame
};

State state;

// Writes one vertex and advances out.
void put(SurfaceVertex*& out, float x, float y, float z, float s, float t, float nx, float ny,
         float nz) {
    *out++ = {x, y, z, s, t, nx, ny, nz};
}

// Corners a, b, c, d of a quad as the triangles a b c and a c d.
void putQuad(SurfaceVertex*& out, const SurfaceVertex (&corners)[4]) {
    // Both triangles keep the quad's corner order, so the winding of the quad carries over.
    for (int k : {0, 1, 2, 0, 2, 3}) {
        *out++ = corners[k];
    }
}

// Writes the room with the +y normal (vertices 0 to 29), the room with -x (30 to 59), the sprite
// (60 to 83), then the pillar (84 to 323).
void fillSurfaces(SurfaceVertex (&vertices)[surfaceVertexCount]) {
    SurfaceVertex* out = vertices;
    for (const auto& n : roomNormals) {
        for (const auto& quad : roomQuads) {
            SurfaceVertex corners[4];
            for (int k = 0; k < 4; ++k) {
                // Position and texture coordinates come from the table; the normal is the one for
                // this copy.
                corners[k] = {quad[k][0], quad[k][1], quad[k][2], quad[k][3],
                              quad[k][4], n[0],       n[1],       n[2]};
            }
            putQuad(out, corners);
        }
    }
    for (const auto& quad : spriteQuads) {
        SurfaceVertex corners[4];
        for (int k = 0; k < 4; ++k) {
            // Each corner starts after the row's 3 normal floats and takes 5 floats.
            const float* v = &quad[3 + k * 5];
            corners[k] = {v[2], v[3], v[4], v[0], v[1], quad[0], quad[1], quad[2]};
        }
        putQuad(out, corners);
    }
    constexpr double pi = 3.14159265358979323846;
    for (int ring = 0; ring < pillarRings; ++ring) {
        // Ring 0 spans z 0 to 500 with t 0 to 0.5; ring 1 spans z 500 to 1000 with t 0.5 to 1.
        const float z0 = 1000.0f * ring / pillarRings;
        const float z1 = 1000.0f * (ring + 1) / pillarRings;
        const float t0 = float(ring) / pillarRings;
        const float t1 = float(ring + 1) / pillarRings;
        for (int side = 0; side < pillarSides; ++side) {
            // As the quadric: x = sin, y = cos of the angle around, which grows clockwise seen
            // from +z, and s runs from 1 down; counter-clockwise from outside takes the next side
            // after the ring above.
            const double a0 = 2.0 * pi * side / pillarSides;
            const double a1 = 2.0 * pi * (side + 1) / pillarSides;
            const float x0 = float(std::sin(a0)), y0 = float(std::cos(a0));
            const float x1 = float(std::sin(a1)), y1 = float(std::cos(a1));
            // Side 0 has s = 1 and side 1 has s = 0.95.
            const float s0 = 1.0f - float(side) / pillarSides;
            const float s1 = 1.0f - float(side + 1) / pillarSides;
            // Two triangles per side: (a0, z0), (a0, z1), (a1, z0), then (a1, z0), (a0, z1), (a1,
            // z1). The normal (sin, cos, 0) equals the point on the unit circle, so it points
            // outward.
            put(out, x0, y0, z0, s0, t0, x0, y0, 0);
            put(out, x0, y0, z1, s0, t1, x0, y0, 0);
            put(out, x1, y1, z0, s1, t0, x1, y1, 0);
            put(out, x1, y1, z0, s1, t0, x1, y1, 0);
            put(out, x0, y0, z1, s0, t1, x0, y0, 0);
            put(out, x1, y1, z1, s1, t1, x1, y1, 0);
        }
    }
}

// Links the two stages with the attributes at 0, 1, 2 in the order given.
GLuint link(GlslTarget target, const char* vertexBody, const char* fragmentBody,
            std::initializer_list<const char*> attributes, std::string& problem) {
    // Both stages use the FrontPlane preludes. Callers treat a result of 0 as failure.
    return buildShaderProgram(state.gl, vertexPrelude(target, SphereDepth::FrontPlane), vertexBody,
                              fragmentPrelude(target, SphereDepth::FrontPlane), fragmentBody,
                              attributes, problem);
}

// On a failed read, problem names the file and no texture is defined.
bool loadTexture(GLuint name, const char* file, std::string& problem) {
    RgbImage image{};
    if (!readBmp(file, image)) {
        problem = std::string("cannot use ") + file;
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Linear minification without mipmaps, since none are generated; a mipmapping filter would
    // leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Alignment 1 accepts tightly packed RGB rows of any width; it is put back to the default of 4
    // afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, static_cast<GLsizei>(image.width),
                 static_cast<GLsizei>(image.height), 0, GL_RGB, GL_UNSIGNED_BYTE, image.pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL has already copied the pixels, so the image's memory can go.
    std::free(image.pixels);
    return true;
}

bool prepareImpostors(GlslTarget target, std::string& problem) {
    // The impostors are sized for ballCount as it is at preparation.
    return prepareSceneImpostors(state.gl, target, ballCount, problem);
}

// Must be followed by drawSurfaces calls and closed by endSurfaces. Attribute 0 is 3 floats at
// offset 0, attribute 1 is 2 floats at 12 bytes, attribute 2 is 3 floats at 20 bytes; link bound
// position, texCoord and normal to 0, 1 and 2 in that order.
void useSurfaceProgram(const Matrix4& projection) {
    const GlFunctions& gl = state.gl;
    const SurfaceProgram& p = state.surface;
    gl.useProgram(p.name);
    gl.uniformMatrix4fv(p.projection, 1, GL_FALSE, projection.m);
    gl.uniform4fv(p.lightPosition, 1, lightPosition);
    gl.uniform3fv(p.ambient, 1, lightAmbient);
    gl.uniform3fv(p.diffuse, 1, lightDiffuse);
    gl.uniform3fv(p.specular, 1, lightSpecular);
    gl.uniform1f(p.shininess, shininess);
    gl.bindBuffer(arrayBuffer, state.surfaces);
    constexpr GLsizei stride = surfaceFloats * sizeof(float);
    gl.vertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl.vertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(3 * sizeof(float)));
    gl.vertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(5 * sizeof(float)));
    for (GLuint a = 0; a < 3; ++a) {
        gl.enableVertexAttribArray(a);
    }
}

// Needs useSurfaceProgram to be active; first and count are in vertices of the surface buffer.
void drawSurfaces(const Matrix4& modelView, const float (&colour)[4], int first, int count) {
    const GlFunctions& gl = state.gl;
    gl.uniformMatrix4fv(state.surface.modelView, 1, GL_FALSE, modelView.m);
    gl.uniform4fv(state.surface.colour, 1, colour);
    glDrawArrays(GL_TRIANGLES, first, count);
}

// Undoes useSurfaceProgram so the next program starts with no arrays enabled and no buffer bound.
void endSurfaces() {
    const GlFunctions& gl = state.gl;
    for (GLuint a = 0; a < 3; ++a) {
        gl.disableVertexAttribArray(a);
    }
    gl.bindBuffer(arrayBuffer, 0);
    gl.useProgram(0);
}

// Same eye and target as placeCamera in frame.cpp: ball 0 at (0, 0, 0) with velocity (1, 0, 0)
// gives eye (250, 250, 0) looking at (1, 0, 0).
Matrix4 cameraMatrix() {
    constexpr double up[3] = {0.0, 1.0, 0.0};
    if (followBall != 0) {
        const Vector3& ball = ballPositions[0];
        const Vector3 target = ball + ballVelocities[0];
        const double eye[3] = {ball.x() + 250.0, ball.y() + 250.0, ball.z()};
        const double at[3] = {target.x(), target.y(), target.z()};
        return lookAtMatrix(eye, at, up);
    }
    const Vector3 target = cameraPosition + cameraDirection;
    const double eye[3] = {cameraPosition.x(), cameraPosition.y(), cameraPosition.z()};
    const double at[3] = {target.x(), target.y(), target.z()};
    return lookAtMatrix(eye, at, up);
}

void drawBalls(const Matrix4& view, const Matrix4& projection) {
    // When the impostors cannot hold ballCount balls, no balls are drawn this frame.
    if (!reserveSphereImpostors(ballCount)) {
        return;
    }
    ExactDepthBox aroundBursts[2 * burstCount];
    int boxes = 0;
    for (const Burst& burst : bursts) {
        if (burst.alpha >= 0.0f) {
            addBurstBoxes(burst, aroundBursts, boxes);
        }
    }
    // Built from the constants above, where frame.cpp reads the same values back from GL state.
    SphereLight light;
    std::copy(std::begin(lightPosition), std::end(lightPosition), light.position);
    std::copy(std::begin(lightAmbient), std::end(lightAmbient), light.ambient);
    std::copy(std::begin(lightDiffuse), std::end(lightDiffuse), light.diffuse);
    std::copy(std::begin(lightSpecular), std::end(lightSpecular), light.specular);
    light.shininess = shininess;
    drawSphereImpostors(ballPositions, ballCount, view.m, projection.m, light, aroundBursts, boxes);
}

void drawPillars(const Matrix4& view) {
    constexpr float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    glBindTexture(GL_TEXTURE_2D, state.textures[marbleSlot]);
    // Applied right to left, the unit tube is scaled to its radius, shifted -500 along its axis,
    // then placed: the corner (1, 0, 1000) becomes (60, 0, 1000) and then (60, 0, 500).
    const Matrix4 along = translationMatrix(0.0f, 0.0f, -500.0f);
    const Matrix4 wide = scalingMatrix(60.0f, 60.0f, 1.0f);
    const Matrix4 narrow = scalingMatrix(30.0f, 30.0f, 1.0f);
    drawSurfaces(view * rotationMatrix(90.0f, 1.0f, 0.0f, 0.0f) * along * wide, grey, firstPillar,
                 pillarVertices);
    // The translation already includes the -500 shift, so along is not used here.
    drawSurfaces(view * translationMatrix(200.0f, -300.0f, -500.0f) * wide, grey, firstPillar,
                 pillarVertices);
    drawSurfaces(view * translationMatrix(-200.0f, 0.0f, 0.0f) *
                     rotationMatrix(135.0f, 1.0f, 0.0f, 0.0f) * along * narrow,
                 grey, firstPillar, pillarVertices);
}

// White lines, unlit and depth-tested, through the panel's program.
void drawArrows(const Matrix4& transform) {
    const float* vertices = nullptr;
    // Gives the arrow count and points vertices at 6 floats per arrow, two xyz endpoints; 0 means
    // nothing to draw.
    const int arrows = fillSceneVelocityArrows(vertices);
    if (arrows == 0) {
        return;
    }
    const GlFunctions& gl = state.gl;
    constexpr float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    gl.useProgram(state.panel.name);
    // The panel program takes one transform, so projection and view come in already multiplied.
    gl.uniformMatrix4fv(state.panel.transform, 1, GL_FALSE, transform.m);
    // textured 0 selects the flat colour.
    gl.uniform1f(state.panel.textured, 0.0f);
    gl.uniform4fv(state.panel.colour, 1, white);
    gl.bindBuffer(arrayBuffer, state.arrows);
    // The buffer was sized in prepareGlesFrame for maxBalls arrows of 24 bytes each.
    gl.bufferSubData(arrayBuffer, 0, std::size_t(arrows) * 6 * sizeof(float), vertices);
    gl.vertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    gl.enableVertexAttribArray(0);
    glDrawArrays(GL_LINES, 0, 2 * arrows);
    gl.disableVertexAttribArray(0);
    gl.bindBuffer(arrayBuffer, 0);
    gl.useProgram(0);
}

// Additive glow, depth-tested but leaving the depth buffer alone.
void drawBursts(const Matrix4& view) {
    glEnable(GL_BLEND);
    // Source alpha times the sprite added to what is already drawn, giving the additive glow.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_FALSE);
    glBindTexture(GL_TEXTURE_2D, state.textures[sparkSlot]);
    // The same -45-degree turn about y that addBurstBoxes gives the sprite's boxes.
    const Matrix4 turn = rotationMatrix(-45.0f, 0.0f, 1.0f, 0.0f);
    // Set true below if any burst is visible; the next frame's room copy depends on it.
    state.burstDrawn = false;
    for (Burst& burst : bursts) {
        if (burst.alpha < 0.0f) {
            continue;
        }
        state.burstDrawn = true;
        // Ageing comes before drawing, as in frame.cpp.
        if (burstsFrozen == 0) {
            ageBurst(burst);
        }
        const float colour[4] = {1.0f, 1.0f, 0.0f, burst.alpha};
        const Vector3& p = burst.position;
        // Turned, then scaled, then moved to the burst, so no division by scale is needed as in
        // the fixed-function path.
        const Matrix4 model = translationMatrix(float(p.x()), float(p.y()), float(p.z())) *
                              scalingMatrix(burst.scale, burst.scale, burst.scale) * turn;
        drawSurfaces(view * model, colour, firstSprite, spriteVertices);
    }
    // Restores depth writes and turns blending off for the next frame's balls and room.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace

bool prepareGlesFrame(const GlFunctions& gl, GlslTarget target, const GLuint* textures,
                      std::string& problem) {
    // Clears any earlier setup, so ready is false until this call succeeds.
    state = State{};
    state.gl = gl;
    // glGetError returns one flag per call, so this loops until all are cleared; the check after
    // the texture setup then sees only errors from this setup.
    while (glGetError() != GL_NO_ERROR) {
        // Earlier errors are not ours to report.
    }
    // position, texCoord and normal go to attributes 0, 1 and 2, matching the pointers in
    // useSurfaceProgram.
    state.surface.name = link(target, surfaceVertexBody, surfaceFragmentBody,
                              {"position", "texCoord", "normal"}, problem);
    if (state.surface.name == 0) {
        return false;
    }
    state.panel.name =
        link(target, panelVertexBody, panelFragmentBody, {"position", "texCoord"}, problem);
    if (state.panel.name == 0) {
        return false;
    }
    // A name the program lacks gives -1.
    const auto where = [&](GLuint program, const char* name) {
        return gl.getUniformLocation(program, name);
    };
    const GLuint s = state.surface.name;
    state.surface.modelView = where(s, "modelView");
    state.surface.projection = where(s, "projection");
    state.surface.colour = where(s, "colour");
    state.surface.lightPosition = where(s, "lightPosition");
    state.surface.ambient = where(s, "ambient");
    state.surface.diffuse = where(s, "diffuse");
    state.surface.specular = where(s, "specular");
    state.surface.shininess = where(s, "shininess");
    const GLuint p = state.panel.name;
    state.panel.transform = where(p, "transform");
    state.panel.colour = where(p, "colour");
    state.panel.textured = where(p, "textured");

    // Static storage keeps the 324 * 32 = 10368 bytes off the stack; bufferData copies them into
    // the buffer.
    static SurfaceVertex vertices[surfaceVertexCount];
    fillSurfaces(vertices);
    GLuint buffers[4] = {};
    gl.genBuffers(4, buffers);
    state.surfaces = buffers[0];
    state.panelQuads = buffers[1];
    state.panelLines = buffers[2];
    state.arrows = buffers[3];
    gl.bindBuffer(arrayBuffer, state.surfaces);
    // Static draw, since these vertices are never rewritten.
    gl.bufferData(arrayBuffer, sizeof vertices, vertices, staticDraw);
    gl.bindBuffer(arrayBuffer, state.panelQuads);
    // 12 vertices of 4 floats each, the size of the quads array in drawGlesPanel.
    gl.bufferData(arrayBuffer, 12 * 4 * sizeof(float), nullptr, streamDraw);
    gl.bindBuffer(arrayBuffer, state.panelLines);
    // Two floats per point; drawGlesPanelLines clamps its count to glesPanelLinePoints so it fits.
    gl.bufferData(arrayBuffer, glesPanelLinePoints * 2 * sizeof(float), nullptr, streamDraw);
    gl.bindBuffer(arrayBuffer, state.arrows);
    // Room for one 6-float arrow per ball, up to maxBalls.
    gl.bufferData(arrayBuffer, std::size_t(maxBalls) * 6 * sizeof(float), nullptr, streamDraw);
    gl.bindBuffer(arrayBuffer, 0);

    if (textures != nullptr) {
        // Only the four names are copied; nothing is loaded into them here.
        std::copy(textures, textures + 4, state.textures);
    } else {
        glGenTextures(4, state.textures);
        for (int slot = 0; slot < 4; ++slot) {
            // Stops at the first file that cannot be read, with problem naming it.
            if (!loadTexture(state.textures[slot], textureFiles[slot], problem)) {
                return false;
            }
        }
    }
    glGenTextures(1, &state.glyphTexture);
    glBindTexture(GL_TEXTURE_2D, state.glyphTexture);
    // Nearest filtering keeps glyph texels sharp when drawn at pixel size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Static storage is zero-filled, so the glyph texture starts fully transparent.
    static unsigned char blank[glesPanelCanvasSize * glesPanelCanvasSize];
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, glesPanelCanvasSize, glesPanelCanvasSize, 0, GL_ALPHA,
                 GL_UNSIGNED_BYTE, blank);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    // One check covers every buffer and texture call since the queue was cleared.
    if (glGetError() != GL_NO_ERROR) {
        problem = "cannot make the buffers and textures";
        return false;
    }
    // The impostors come last; state.ready is set only once they are prepared too.
    if (!prepareImpostors(target, problem)) {
        return false;
    }
    state.ready = true;
    return true;
}

void drawGlesScene() {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2];
    const int height = viewport[3];
    // Depth, culling, winding and blending are set on every frame, because panels and impostors
    // change them between frames.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    // Clears before the ready check, so an unprepared context still shows a cleared frame.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!state.ready || width <= 0 || height <= 0) {
        return;
    }
    const Matrix4 projection =
        perspectiveMatrix(50.0, double(width) / double(height), 10.0, farPlane);
    // Camera, then the scene turn, in the same order as drawFrame.
    const Matrix4 view = cameraMatrix() * rotationMatrix(sceneAngle, 0.0f, 1.0f, 0.0f);

    drawBalls(view, projection);
    useSurfaceProgram(projection);
    constexpr float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Uses the previous frame's burstDrawn: 0 picks the +y copy at vertex 0, any burst picks the
    // -x copy at vertex 30.
    const int room = state.burstDrawn ? roomVertices : 0;
    glBindTexture(GL_TEXTURE_2D, state.textures[wallSlot]);
    drawSurfaces(view, white, room + firstWall, wallVertices);
    glBindTexture(GL_TEXTURE_2D, state.textures[floorSlot]);
    drawSurfaces(view, white, room + firstFloor, floorVertices);
    drawPillars(view);
    if (velocityArrowsShown != 0) {
        // The arrows use the panel program, so the surface program is ended here and set up again
        // afterwards.
        endSurfaces();
        drawArrows(projection * view);
        useSurfaceProgram(projection);
    }
    // Runs while the surface program is still active; endSurfaces then closes it.
    drawBursts(view);
    endSurfaces();
    glBindTexture(GL_TEXTURE_2D, 0);
}

void drawGlesFrame() {
    drawGlesScene();
    if (frameFinisher != nullptr) {
        frameFinisher();
    }
    glutSwapBuffers();
}

// Draws a background rectangle, then the glyph canvas on top in window pixels. The drawn size is
// clamped to the canvas, and s and t are the used fraction of the glyph texture: a text 128 wide
// on a canvas 512 wide gives s = 0.25.
void drawGlesPanel(const PanelRect& background, const float (&backgroundColour)[4],
                   const int (&textOrigin)[2], const GlyphCanvas& text,
                   const float (&textColour)[4]) {
    if (!state.ready) {
        return;
    }
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GlFunctions& gl = state.gl;
    const int width = std::min(text.width, glesPanelCanvasSize);
    const int height = std::min(text.height, glesPanelCanvasSize);
    const float left = float(textOrigin[0]);
    const float bottom = float(textOrigin[1]);
    const float s = float(width) / glesPanelCanvasSize;
    const float t = float(height) / glesPanelCanvasSize;
    const float b[4] = {float(background.left), float(background.bottom), float(background.right),
                        float(background.top)};
    // x, y, s, t of both rectangles as triangle pairs.
    const float quads[12 * 4] = {
        b[0],
        b[1],
        0,
        0,
        b[2],
        b[1],
        0,
        0,
        b[2],
        b[3],
        0,
        0,
        b[0],
        b[1],
        0,
        0,
        b[2],
        b[3],
        0,
        0,
        b[0],
        b[3],
        0,
        0,
        left,
        bottom,
        0,
        0,
        left + width,
        bottom,
        s,
        0,
        left + width,
        bottom + height,
        s,
        t,
        left,
        bottom,
        0,
        0,
        left + width,
        bottom + height,
        s,
        t,
        left,
        bottom + height,
        0,
        t,
    };
    // Depth testing and culling go off so the panel always shows whatever its winding; they are
    // turned back on at the end, matching drawGlesScene.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.useProgram(state.panel.name);
    // Maps window pixels of the current viewport to clip space.
    const Matrix4 pixels = pixelMatrix(viewport[2], viewport[3]);
    gl.uniformMatrix4fv(state.panel.transform, 1, GL_FALSE, pixels.m);
    gl.bindBuffer(arrayBuffer, state.panelQuads);
    gl.bufferSubData(arrayBuffer, 0, sizeof quads, quads);
    // Stride is 16 bytes; position is 2 floats and texture coordinates are 2 floats at 8 bytes.
    gl.vertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    gl.vertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                           reinterpret_cast<const void*>(2 * sizeof(float)));
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
    gl.uniform1f(state.panel.textured, 0.0f);
    gl.uniform4fv(state.panel.colour, 1, backgroundColour);
    // The first six vertices are the background, whose s and t are unused.
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // The text is skipped when there are no pixels or the clamped size is zero.
    if (text.alpha != nullptr && width > 0 && height > 0) {
        glBindTexture(GL_TEXTURE_2D, state.glyphTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Whole rows of the canvas: ES 2.0 has no row length to skip the rest.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, text.stride, height, GL_ALPHA, GL_UNSIGNED_BYTE,
                        text.alpha);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl.uniform1f(state.panel.textured, 1.0f);
        gl.uniform4fv(state.panel.colour, 1, textColour);
        // Vertices 6 to 11 are the text rectangle.
        glDrawArrays(GL_TRIANGLES, 6, 6);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    gl.disableVertexAttribArray(0);
    gl.disableVertexAttribArray(1);
    gl.bindBuffer(arrayBuffer, 0);
    gl.useProgram(0);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

// Draws count points in window pixels with any primitive mode, in one colour. Points beyond
// glesPanelLinePoints are dropped so the upload fits the buffer made in prepareGlesFrame. The same
// depth, culling and blending state is set and restored as in drawGlesPanel.
void drawGlesPanelLines(GLenum mode, const float (*points)[2], int count,
                        const float (&colour)[4]) {
    if (!state.ready || count <= 0) {
        return;
    }
    count = std::min(count, glesPanelLinePoints);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GlFunctions& gl = state.gl;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.useProgram(state.panel.name);
    const Matrix4 pixels = pixelMatrix(viewport[2], viewport[3]);
    gl.uniformMatrix4fv(state.panel.transform, 1, GL_FALSE, pixels.m);
    gl.uniform1f(state.panel.textured, 0.0f);
    gl.uniform4fv(state.panel.colour, 1, colour);
    gl.bindBuffer(arrayBuffer, state.panelLines);
    // Two floats per point, at most glesPanelLinePoints points.
    gl.bufferSubData(arrayBuffer, 0, std::size_t(count) * 2 * sizeof(float), points);
    gl.vertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    gl.enableVertexAttribArray(0);
    glDrawArrays(mode, 0, count);
    gl.disableVertexAttribArray(0);
    gl.bindBuffer(arrayBuffer, 0);
    gl.useProgram(0);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}
