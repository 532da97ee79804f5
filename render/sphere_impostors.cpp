#include "render/sphere_impostors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/shader_program.h"

namespace {

// Indices are 16 bits in OpenGL ES 2.0, so balls are drawn in batches of at most this many
// (4 vertices each), every batch with the same index buffer.
constexpr int ballsPerBatch = 65536 / 4;
constexpr GLuint centreAttribute = 0;
constexpr GLuint cornerAttribute = 1;
constexpr int centreFloats = 4; // x, y, z, colour index
constexpr int cornerFloats = 2;
// Front-to-back order needs only to be rough: this many slices of the depth range.
constexpr int depthBuckets = 1024;
// A front plane this near, in units of the near plane's distance, is drawn exactly instead.
constexpr float nearFrontPlanes = 2.0f;

constexpr GLenum arrayBuffer = 0x8892;        // GL_ARRAY_BUFFER
constexpr GLenum elementArrayBuffer = 0x8893; // GL_ELEMENT_ARRAY_BUFFER
constexpr GLenum staticDraw = 0x88E4;         // GL_STATIC_DRAW
constexpr GLenum streamDraw = 0x88E0;         // GL_STREAM_DRAW

struct Program {
    GLuint name = 0;
    GLint modelView = -1, projection = -1, lightPosition = -1, emission = -1, ambient = -1,
          diffuse = -1, specular = -1, shininess = -1;
};

struct State {
    GlFunctions gl{};
    SphereLook look;
    float colours[maxSphereColours][3] = {};
    ExactDepthZone zones[maxExactDepthZones] = {};
    int zoneCount = 0;
    Program frontPlane;
    Program exact;
    GLuint centres = 0; // per vertex, rewritten every frame
    GLuint corners = 0; // per vertex, fixed
    GLuint indices = 0; // one batch's
    int capacity = 0;
    // Per frame, sized for capacity balls: the depth slice of each ball in view (-1: not in
    // view, below -1: exact, as -2 - slice), where each slice starts, the order found, and the
    // vertices as uploaded, front-plane balls from the start and exact ones from the end.
    std::vector<std::int32_t> slices;
    std::vector<std::int32_t> sliceStarts;
    std::vector<std::int32_t> order;
    std::vector<float> staging;
};

State state;

Program link(GlslTarget target, SphereDepth depth, std::string& problem) {
    const GlFunctions& gl = state.gl;
    // Attribute 0 must be an array on some desktop drivers: the centre always is.
    static_assert(centreAttribute == 0 && cornerAttribute == 1);
    const GLuint program = buildShaderProgram(gl, vertexPrelude(target, depth), sphereVertexBody,
                                              fragmentPrelude(target, depth), sphereFragmentBody,
                                              {"centre", "corner"}, problem);
    if (program == 0) {
        return {};
    }
    // What stays the same from frame to frame is set once.
    const SphereLook& look = state.look;
    const auto where = [&](const char* name) { return gl.getUniformLocation(program, name); };
    gl.useProgram(program);
    gl.uniform1f(where("radius"), look.radius);
    gl.uniform3fv(where("colours"), look.colourCount, &state.colours[0][0]);
    gl.useProgram(0);
    return {program,           where("modelView"), where("projection"), where("lightPosition"),
            where("emission"), where("ambient"),   where("diffuse"),    where("specular"),
            where("shininess")};
}

void deleteProgram(Program& program) {
    if (program.name != 0) {
        state.gl.deleteProgram(program.name);
    }
    program = {};
}

bool makeBuffers(int capacity) {
    const GlFunctions& gl = state.gl;
    const std::size_t vertices = std::size_t(capacity) * 4;
    std::vector<float> corners(vertices * cornerFloats);
    constexpr float cornerXy[4 * cornerFloats] = {-1, -1, 1, -1, 1, 1, -1, 1};
    for (std::size_t v = 0; v < vertices; ++v) {
        corners[v * cornerFloats] = cornerXy[(v % 4) * cornerFloats];
        corners[v * cornerFloats + 1] = cornerXy[(v % 4) * cornerFloats + 1];
    }
    // Two triangles per ball, counter-clockwise as seen from the eye.
    const int batchBalls = std::min(capacity, ballsPerBatch);
    std::vector<std::uint16_t> indices;
    indices.reserve(std::size_t(batchBalls) * 6);
    for (int ball = 0; ball < batchBalls; ++ball) {
        const int first = ball * 4;
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(static_cast<std::uint16_t>(first + corner));
        }
    }
    state.slices.assign(std::size_t(capacity), 0);
    state.sliceStarts.assign(depthBuckets + 1, 0);
    state.order.assign(std::size_t(capacity), 0);
    state.staging.assign(vertices * centreFloats, 0.0f);

    GLuint names[3] = {};
    gl.genBuffers(3, names);
    state.centres = names[0];
    state.corners = names[1];
    state.indices = names[2];
    gl.bindBuffer(arrayBuffer, state.corners);
    gl.bufferData(arrayBuffer, GlSizeIPtr(corners.size() * sizeof(float)), corners.data(),
                  staticDraw);
    gl.bindBuffer(arrayBuffer, state.centres);
    gl.bufferData(arrayBuffer, GlSizeIPtr(state.staging.size() * sizeof(float)), nullptr,
                  streamDraw);
    gl.bindBuffer(arrayBuffer, 0);
    gl.bindBuffer(elementArrayBuffer, state.indices);
    gl.bufferData(elementArrayBuffer, GlSizeIPtr(indices.size() * sizeof(std::uint16_t)),
                  indices.data(), staticDraw);
    gl.bindBuffer(elementArrayBuffer, 0);
    const bool made = glGetError() == GL_NO_ERROR && names[0] != 0;
    state.capacity = made ? capacity : 0;
    return made;
}

void deleteBuffers() {
    if (state.centres != 0) {
        const GLuint names[3] = {state.centres, state.corners, state.indices};
        state.gl.deleteBuffers(3, names);
    }
    state.centres = state.corners = state.indices = 0;
    state.capacity = 0;
    state.slices = {};
    state.sliceStarts = {};
    state.order = {};
    state.staging = {};
}

// Column-major 4 x 4: element (row, column).
float at(const float* m, int row, int column) {
    return m[column * 4 + row];
}

// In eye coordinates: a plane n.p + w >= 0 on the side that is kept.
struct Plane {
    float x, y, z, w;
};

// The four side planes and the near and far planes of the view, from the projection's rows
// (w + x, w - x, w + y, w - y, w + z, w - z of the clip coordinates), scaled to unit normals.
void viewPlanes(const float* projection, Plane (&planes)[6]) {
    for (int k = 0; k < 6; ++k) {
        const int row = k / 2;
        const float sign = k % 2 == 0 ? 1.0f : -1.0f;
        Plane p{at(projection, 3, 0) + sign * at(projection, row, 0),
                at(projection, 3, 1) + sign * at(projection, row, 1),
                at(projection, 3, 2) + sign * at(projection, row, 2),
                at(projection, 3, 3) + sign * at(projection, row, 3)};
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (length > 0.0f) {
            p = {p.x / length, p.y / length, p.z / length, p.w / length};
        }
        planes[k] = p;
    }
}

bool inABox(float x, float y, float z, const ExactDepthBox* boxes, int count) {
    for (int k = 0; k < count; ++k) {
        const ExactDepthBox& box = boxes[k];
        const float d[3] = {x - box.centre[0], y - box.centre[1], z - box.centre[2]};
        bool inside = true;
        for (int a = 0; a < 3 && inside; ++a) {
            const float along =
                d[0] * box.axes[a][0] + d[1] * box.axes[a][1] + d[2] * box.axes[a][2];
            inside = std::fabs(along) <= box.halfSizes[a];
        }
        if (inside) {
            return true;
        }
    }
    return false;
}

bool nearAZone(float x, float y, float z) {
    for (int k = 0; k < state.zoneCount; ++k) {
        const ExactDepthZone& zone = state.zones[k];
        const float wx = x - zone.point[0];
        const float wy = y - zone.point[1];
        const float wz = z - zone.point[2];
        const float along =
            wx * zone.direction[0] + wy * zone.direction[1] + wz * zone.direction[2];
        const float across2 = wx * wx + wy * wy + wz * wz - along * along;
        if (across2 <= zone.reach * zone.reach) {
            return true;
        }
    }
    return false;
}

// Sorts the balls in view by depth slice into state.order; returns how many there are, and in
// exact how many of them need their exact depth.
int sortInView(const Vector3* positions, int count, const float* modelView, const float* projection,
               const ExactDepthBox* boxes, int boxCount, int& exact) {
    Plane planes[6];
    viewPlanes(projection, planes);
    // The near and far planes' distances from the eye: a perspective keeps z <= -near and
    // z >= -far.
    const float nearDistance = -planes[4].w;
    const float farDistance = planes[5].w;
    const float sliceScale = farDistance > 0.0f ? float(depthBuckets) / farDistance : 0.0f;
    const float radius = state.look.radius;
    const float exactWithin = radius + nearFrontPlanes * nearDistance;

    std::int32_t* slices = state.slices.data();
    std::int32_t* starts = state.sliceStarts.data();
    std::fill(starts, starts + depthBuckets + 1, 0);
    int inView = 0;
    exact = 0;
    for (int i = 0; i < count; ++i) {
        const float px = static_cast<float>(positions[i].x());
        const float py = static_cast<float>(positions[i].y());
        const float pz = static_cast<float>(positions[i].z());
        const float x = at(modelView, 0, 0) * px + at(modelView, 0, 1) * py +
                        at(modelView, 0, 2) * pz + at(modelView, 0, 3);
        const float y = at(modelView, 1, 0) * px + at(modelView, 1, 1) * py +
                        at(modelView, 1, 2) * pz + at(modelView, 1, 3);
        const float z = at(modelView, 2, 0) * px + at(modelView, 2, 1) * py +
                        at(modelView, 2, 2) * pz + at(modelView, 2, 3);
        bool visible = true;
        for (const Plane& plane : planes) {
            visible = visible && plane.x * x + plane.y * y + plane.z * z + plane.w >= -radius;
        }
        const float distance2 = x * x + y * y + z * z;
        if (!visible || distance2 <= radius * radius * 1.0001f) {
            slices[i] = -1;
            continue;
        }
        const int slice = std::clamp(static_cast<int>(-z * sliceScale), 0, depthBuckets - 1);
        const bool needsExact =
            state.exact.name != 0 &&
            (sphereDepthExactEverywhere != 0 || distance2 < exactWithin * exactWithin ||
             nearAZone(px, py, pz) || inABox(px, py, pz, boxes, boxCount));
        slices[i] = needsExact ? -2 - slice : slice;
        ++starts[slice + 1];
        ++inView;
        exact += needsExact ? 1 : 0;
    }
    for (int s = 0; s < depthBuckets; ++s) {
        starts[s + 1] += starts[s];
    }
    std::int32_t* order = state.order.data();
    for (int i = 0; i < count; ++i) {
        const std::int32_t slice = slices[i] >= 0 ? slices[i] : -2 - slices[i];
        if (slices[i] != -1) {
            order[starts[slice]++] = i;
        }
    }
    return inView;
}

void putBall(float* out, const Vector3& position, float colour) {
    const float x = static_cast<float>(position.x());
    const float y = static_cast<float>(position.y());
    const float z = static_cast<float>(position.z());
    for (int k = 0; k < 4; ++k) {
        *out++ = x;
        *out++ = y;
        *out++ = z;
        *out++ = colour;
    }
}

// Draws balls first .. first + balls - 1 of the staging (uploaded already) with program.
void drawRange(const Program& program, int first, int balls, const float* modelView,
               const float* projection, const SphereLight& light) {
    if (balls <= 0) {
        return;
    }
    const GlFunctions& gl = state.gl;
    gl.useProgram(program.name);
    gl.uniformMatrix4fv(program.modelView, 1, GL_FALSE, modelView);
    gl.uniformMatrix4fv(program.projection, 1, GL_FALSE, projection);
    gl.uniform4fv(program.lightPosition, 1, light.position);
    gl.uniform3fv(program.emission, 1, light.emission);
    gl.uniform3fv(program.ambient, 1, light.ambient);
    gl.uniform3fv(program.diffuse, 1, light.diffuse);
    gl.uniform3fv(program.specular, 1, light.specular);
    gl.uniform1f(program.shininess, light.shininess);
    for (int done = 0; done < balls; done += ballsPerBatch) {
        const int batch = std::min(balls - done, ballsPerBatch);
        const std::size_t vertex = std::size_t(first + done) * 4;
        gl.bindBuffer(arrayBuffer, state.centres);
        gl.vertexAttribPointer(
            centreAttribute, centreFloats, GL_FLOAT, GL_FALSE, centreFloats * sizeof(float),
            reinterpret_cast<const void*>(vertex * centreFloats * sizeof(float)));
        // Every batch starts at the same corner of the same pattern.
        gl.bindBuffer(arrayBuffer, state.corners);
        gl.vertexAttribPointer(cornerAttribute, cornerFloats, GL_FLOAT, GL_FALSE,
                               cornerFloats * sizeof(float), nullptr);
        glDrawElements(GL_TRIANGLES, batch * 6, GL_UNSIGNED_SHORT, nullptr);
    }
}

} // namespace

bool prepareSphereImpostors(const GlFunctions& gl, GlslTarget target, int capacity,
                            const SphereLook& look, const ExactDepthZone* zones, int zoneCount,
                            std::string& problem) {
    releaseSphereImpostors();
    if (gl.createProgram == nullptr) {
        problem = "no shader functions";
        return false;
    }
    if (look.colours == nullptr || look.colourCount < 1 || look.colourCount > maxSphereColours ||
        zoneCount < 0 || zoneCount > maxExactDepthZones || (zoneCount > 0 && zones == nullptr)) {
        problem = "no usable colour table or depth zones";
        return false;
    }
    state.gl = gl;
    state.look = look;
    for (int i = 0; i < look.colourCount; ++i) {
        std::copy(look.colours[i], look.colours[i] + 3, state.colours[i]);
    }
    state.zoneCount = zoneCount;
    std::copy(zones, zones + zoneCount, state.zones);
    while (glGetError() != GL_NO_ERROR) {
        // Earlier errors are not ours to report.
    }
    state.frontPlane = link(target, SphereDepth::FrontPlane, problem);
    if (state.frontPlane.name != 0) {
        state.exact = link(target, SphereDepth::Exact, problem);
    }
    // OpenGL ES 2.0 and WebGL 1 write a depth only through GL_EXT_frag_depth: without it every
    // ball keeps its front plane's depth, which misses only where a pillar or a burst's sprite
    // comes between that plane and the surface.
    const bool frontPlaneOnly =
        target == GlslTarget::Es100 && state.frontPlane.name != 0 && state.exact.name == 0;
    if (frontPlaneOnly) {
        problem.clear();
    } else if (state.exact.name == 0) {
        releaseSphereImpostors();
        return false;
    }
    if (!makeBuffers(std::max(capacity, 1))) {
        problem = "cannot make the vertex buffers";
        releaseSphereImpostors();
        return false;
    }
    return true;
}

int sphereImpostorCapacity() {
    return state.capacity;
}

bool sphereImpostorsExactDepth() {
    return state.exact.name != 0;
}

bool reserveSphereImpostors(int count) {
    if (state.frontPlane.name == 0) {
        return false;
    }
    if (count <= state.capacity) {
        return true;
    }
    deleteBuffers();
    return makeBuffers(count);
}

ImpostorCounts drawSphereImpostors(const Vector3* positions, int count, const float* modelView,
                                   const float* projection, const SphereLight& light,
                                   const ExactDepthBox* boxes, int boxCount) {
    ImpostorCounts counts;
    if (state.frontPlane.name == 0 || state.capacity == 0 || count <= 0) {
        return counts;
    }
    count = std::min(count, state.capacity);
    counts.inView = sortInView(positions, count, modelView, projection, boxes,
                               boxes != nullptr ? boxCount : 0, counts.exact);
    const int front = counts.inView - counts.exact;

    // Front-plane balls front to back from the start, exact ones back to front from the end.
    float* staging = state.staging.data();
    constexpr std::size_t ballFloats = 4 * centreFloats;
    int frontPut = 0;
    int exactPut = 0;
    for (int k = 0; k < counts.inView; ++k) {
        const int i = state.order[std::size_t(k)];
        const float colour = float(i % state.look.colourCount);
        if (state.slices[std::size_t(i)] >= 0) {
            putBall(staging + std::size_t(frontPut++) * ballFloats, positions[i], colour);
        } else {
            putBall(staging + std::size_t(state.capacity - 1 - exactPut++) * ballFloats,
                    positions[i], colour);
        }
    }
    const int exactFirst = state.capacity - counts.exact;

    const GlFunctions& gl = state.gl;
    gl.bindBuffer(arrayBuffer, state.centres);
    if (front > 0) {
        gl.bufferSubData(arrayBuffer, 0,
                         GlSizeIPtr(std::size_t(front) * ballFloats * sizeof(float)), staging);
    }
    if (counts.exact > 0) {
        const std::size_t offset = std::size_t(exactFirst) * ballFloats;
        gl.bufferSubData(arrayBuffer, GlIntPtr(offset * sizeof(float)),
                         GlSizeIPtr(std::size_t(counts.exact) * ballFloats * sizeof(float)),
                         staging + offset);
    }
    gl.enableVertexAttribArray(centreAttribute);
    gl.enableVertexAttribArray(cornerAttribute);
    gl.bindBuffer(elementArrayBuffer, state.indices);
    drawRange(state.frontPlane, 0, front, modelView, projection, light);
    drawRange(state.exact, exactFirst, counts.exact, modelView, projection, light);
    gl.disableVertexAttribArray(centreAttribute);
    gl.disableVertexAttribArray(cornerAttribute);
    gl.bindBuffer(arrayBuffer, 0);
    gl.bindBuffer(elementArrayBuffer, 0);
    gl.useProgram(0);
    return counts;
}

void releaseSphereImpostors() {
    deleteBuffers();
    deleteProgram(state.frontPlane);
    deleteProgram(state.exact);
    state.gl = GlFunctions{};
    state.zoneCount = 0;
}
