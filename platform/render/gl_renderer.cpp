/*
 * Draws a gathered DrawList with OpenGL 3.3 and lays texts, UI and a developer overlay on top
 * through Dear ImGui. Init has to succeed once before Render does anything. For each view Render
 * may refill the sun's depth map, then draws the shapes and then the see-through particles and
 * lines; the interface follows once, after the last view. Both shape passes go through
 * BuildBatches, which sorts, transforms and uploads into shared scratch buffers and leaves its
 * vertex array bound, and DrawBatches, which must follow directly. The shadow pass also leaves the
 * sun's matrix and direction in members that culling and the lit shaders read afterwards.
 */
#include "platform/render/gl_renderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/ui_painter.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"
#include "platform/ui/texture.h"

namespace engine {

namespace {

// Must match the size of the uPoint arrays in the lit fragment shader; DrawView3D stops filling
// them at this number.
constexpr int kMaxPointLights = 4;
// Eleven floats per vertex. The order is repeated in the attribute setup in Init and in the out[0]
// to out[10] writes of BuildBatches, so a change has to be made in all three.
constexpr int kLitFloats = 3 + 3 + 2 + 3;  // position, normal, uv, colour

// Vertices come in world space: the renderer puts every shape of a batch into one buffer.
// The sun's light is worked out at the vertices, the shadow and the fog at each pixel; each
// value handed from one stage to the next costs a software GL per triangle and per pixel, so
// the uv and the normal go only to the programs that need them (TEXTURED, POINT_LIGHTS), and
// no alpha at all: the world is drawn opaque.
// The sun's box is an orthographic one: its coordinates are linear in the world and can be
// interpolated across a triangle like any other value.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uSunDirection;
out vec3 vWorld;
out vec3 vShadow;
out vec3 vColor;
out float vSun;
#if TEXTURED
out vec2 vUv;
#endif
#if POINT_LIGHTS
out vec3 vNormal;
#endif
void main() {
    vec3 n = aNormal / max(length(aNormal), 1e-6);
    vWorld = aPosition;
    vShadow = (uLightViewProjection * vec4(aPosition, 1.0)).xyz * 0.5 + 0.5;
    vColor = aColor;
    // Two-sided: a plane seen from below is still lit like its top.
    vSun = abs(dot(n, uSunDirection));
#if TEXTURED
    vUv = aUv;
#endif
#if POINT_LIGHTS
    vNormal = n;
#endif
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vShadow;
in vec3 vColor;
in float vSun;
#if TEXTURED
in vec2 vUv;
#endif
#if POINT_LIGHTS
in vec3 vNormal;
#endif
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform bool uUnlit;
uniform bool uHasSun;
uniform bool uHasShadows;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
float Lit() {
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One filtered tap: the comparison's bilinear filter softens the edge over a texel.
    return texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
}
void main() {
#if TEXTURED
    vec3 color = vColor * texture(uTexture, vUv).rgb;
#else
    vec3 color = vColor;
#endif
    if (!uUnlit) {
        vec3 light = uAmbient;
        if (uHasSun) light += uSunColor * vSun * (uHasShadows ? Lit() : 1.0);
#if POINT_LIGHTS
        vec3 n = normalize(vNormal);
        for (int i = 0; i < uPointCount; ++i) {
            vec3 toLight = uPointPosition[i] - vWorld;
            float d = length(toLight);
            float fall = clamp(1.0 - d / max(uPointRange[i], 0.001), 0.0, 1.0);
            light += uPointColor[i] * fall * fall * abs(dot(n, toLight / max(d, 0.001)));
        }
#endif
        color *= light;
    }
    float f = length(vWorld - uCamera) * uFogDensity;
    fragColor = vec4(mix(uFogColor, color, exp(-f * f)), 1.0);
}
)";

// Reads nothing but a position, matching the three-float vertices that BuildBatches writes for
// casters.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * vec4(aPosition, 1.0); }
)";

// Empty on purpose: the shadow framebuffer has no colour attachment, and the depth is written
// without the shader's help.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Particles, lines: world-space triangles in one colour per vertex, fogged like the rest.
const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Fog changes the colour but leaves alpha alone, so a distant particle takes on the fog's colour
// and stays as see-through as it was.
const char* kFlatFragment = R"(#version 330 core
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    float f = length(vWorld - uCamera) * uFogDensity;
    fragColor = vec4(mix(uFogColor, vColor.rgb, exp(-f * f)), vColor.a);
}
)";

// Returns 0 and fills error on failure, with the compiler's log cut to what fits the buffer. On
// success the caller owns the shader and has to delete it.
unsigned Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("a shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns 0 with error set when a shader fails to compile or the two do not fit together. On
// success the caller owns the program; no shader is left for it to delete.
unsigned Link(const char* vertex, const char* fragment, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!f) {
        // The vertex shader has already been compiled by now and would leak if it were not deleted
        // on this way out.
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader just marks it; GL keeps it until the program it is attached to
    // goes. Doing it here covers both the success and the failure path.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("a shader program does not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Gives -1 for a uniform that the program lacks or that its compiler dropped, and GL ignores a
// value set at -1. DrawView3D depends on this when it sets the same names on every lit variant.
GLint At(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}

Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Vectors shorter than 1e-6 become +Z instead of being divided by nearly zero. A sun without a
// direction therefore shines along +Z, and a line segment running straight along the view still
// gets a finite sideways direction.
Vector3 Normalized(Vector3 v) {
    float m = std::sqrt(Dot(v, v));
    return m > 1e-6f ? v * (1.0f / m) : Vector3{0, 0, 1};
}

// World to the sun's clip space: an orthographic box of half-width `extent` around `centre`.
Matrix4x4 SunMatrix(Vector3 direction, Vector3 centre, float extent) {
    Vector3 f = Normalized(direction);
    // A sun that is almost vertical is nearly parallel to the Y axis, and the cross product below
    // would shrink towards zero; Z takes over as the helper axis there. For a direction of (0, -1,
    // 0) this gives r = (1, 0, 0) and u = (0, 0, 1).
    Vector3 up = std::fabs(f.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    Vector3 r = Normalized(Cross(up, f));
    // Needs no normalising: f and r are unit vectors at right angles to each other.
    Vector3 u = Cross(f, r);
    // The box is four times deeper than it is wide, so that tall or distant casters between the
    // sun and the scene still land in the map. With an extent of 10, a point 10 m beyond the
    // centre along the sun gets a depth of 10 / 40 = 0.25 in clip space.
    float depth = extent * 4;
    // Three rows are filled in below. The bottom row stays as the default constructor leaves it
    // and has to be 0, 0, 0, 1 for the box to be orthographic.
    Matrix4x4 m;
    const Vector3 axes[3] = {r * (1.0f / extent), u * (1.0f / extent), f * (1.0f / depth)};
    for (int row = 0; row < 3; ++row) {
        m(row, 0) = axes[row].x;
        m(row, 1) = axes[row].y;
        m(row, 2) = axes[row].z;
        // Moves the origin to the centre, measured along each scaled axis, so that the centre
        // itself maps to (0, 0, 0).
        m(row, 3) = -Dot(axes[row], centre);
    }
    return m;
}

// The inverse transpose of the upper 3x3: normals stay square to surfaces under any scale.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    float a = model(0, 0), b = model(0, 1), c = model(0, 2);
    float d = model(1, 0), e = model(1, 1), f = model(1, 2);
    float g = model(2, 0), h = model(2, 1), i = model(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    float k = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    // Column-major cofactor matrix over the determinant is the inverse transpose.
    float cof[9] = {A,
                    B,
                    C,
                    -(b * i - c * h),
                    a * i - c * g,
                    -(a * h - b * g),
                    b * f - c * e,
                    -(a * f - c * d),
                    a * e - b * d};
    for (int n = 0; n < 9; ++n) out[n] = cof[n] * k;
}

// A shape turned about the Y axis from its outline (radius, height), in `segments` steps.
Mesh Lathe(const std::vector<Vector2>& outline, int segments) {
    constexpr float kTwoPi = 6.28318530718f;
    Mesh m;
    // Each outline point becomes a ring of `segments` vertices, and these are appended ring by
    // ring, which is the order `at` counts on. A point of radius 0 still yields a full ring, all
    // of it in one spot.
    for (const Vector2& p : outline)
        for (int s = 0; s < segments; ++s) {
            float a = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
            m.vertices.push_back({p.x * std::cos(a), p.y, p.x * std::sin(a)});
        }
    auto at = [&](std::size_t ring, int s) {
        // The modulo closes the shape: with 10 segments, step 10 is step 0 again, so the last
        // strip shares its vertices with the first and there is no seam.
        return static_cast<std::uint32_t>(ring * segments + (s % segments));
    };
    // Two triangles for each cell between neighbouring rings. Where one ring is a pole, one of the
    // two has no area; the turning direction is not settled here either. FaceOutwards deals with
    // both, so it has to run on the result.
    for (std::size_t r = 0; r + 1 < outline.size(); ++r)
        for (int s = 0; s < segments; ++s)
            m.triangles.insert(m.triangles.end(), {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s),
                                                   at(r + 1, s + 1), at(r, s + 1)});
    return m;
}

// Outlines of a sphere's half, from its pole to its equator, `steps` long.
std::vector<Vector2> Dome(float radius, float centreY, bool top, int steps) {
    std::vector<Vector2> out;
    // Inclusive at both ends, so steps + 1 points come out. A lower dome of radius 0.5 around 0 in
    // two steps gives (0, -0.5), (0.354, -0.354) and (0.5, 0).
    for (int i = 0; i <= steps; ++i) {
        float a = 1.5707963f * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({radius * std::sin(a), centreY + (top ? 1.0f : -1.0f) * radius * std::cos(a)});
    }
    return out;
}

// Built-in closed shapes face outwards: their back faces may be culled.
bool Closed(PrimitiveType shape) {
    // Goes by the shape tag and does not look at the mesh. The tag thus decides both whether a
    // coarse copy may stand in and whether back faces are dropped.
    return shape == PrimitiveType::Box || shape == PrimitiveType::Sphere || shape == PrimitiveType::Capsule ||
           shape == PrimitiveType::Cylinder;
}

// Turns each triangle of a convex shape about the origin to face outwards, as the built-in
// shapes do (clockwise seen from outside), so its back faces can be culled; drops slivers.
void FaceOutwards(Mesh& m) {
    std::vector<std::uint32_t> kept;
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        std::uint32_t a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        Vector3 pa = m.vertices[a], pb = m.vertices[b], pc = m.vertices[c];
        // The cross product is square to the triangle, and its length is twice the area. The sum
        // of the corners points from the origin towards the middle of the triangle, so a negative
        // dot product means that the face looks inwards. This holds only while the origin lies
        // inside a convex shape. Box triangle 2, 3, 7 on the top gives a face of (0, -1, 0)
        // against a corner sum of (0.5, 1.5, -0.5): -1.5, so two corners are swapped.
        Vector3 face = Cross(pb - pa, pc - pa);
        if (Dot(face, face) < 1e-12f) continue;
        if (Dot(face, pa + pb + pc) < 0) std::swap(b, c);
        kept.insert(kept.end(), {a, b, c});
    }
    m.triangles = std::move(kept);
}

}  // namespace

// A sun's shadow needs the outline of a shape, not its smoothness, and a far shape is a few
// pixels: round built-in shapes draw from afar, and cast, from coarse copies (two steps of
// them), and a box casts from its eight corners alone. On a software GL every vertex and every
// triangle costs.
const Mesh& GlRenderer::CoarseOf(const DrawMesh& d, bool forShadow, bool coarsest) {
    auto coarse = [](PrimitiveType shape, bool coarsest) {
        Mesh m;
        if (shape == PrimitiveType::Box) {
            // The bits of i choose the sides: corner 5, binary 101, is +x, -y, +z. This mesh gets
            // no normals, which is enough because boxes take it just for the shadow pass, and that
            // pass reads positions alone.
            for (int i = 0; i < 8; ++i)
                m.vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
            // Two triangles per face, as corner numbers (bit 0 x, bit 1 y, bit 2 z).
            m.triangles = {0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                           2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 3, 7, 1, 7, 5};
            FaceOutwards(m);
            return m;
        }
        // For a sphere, three steps per half and 10 segments make 7 rings of 10 vertices and 100
        // triangles once the slivers at the poles are gone; two steps and 6 segments make 30
        // vertices and 36 triangles.
        const int steps = coarsest ? 2 : 3;
        std::vector<Vector2> profile;
        if (shape == PrimitiveType::Sphere) {
            profile = Dome(0.5f, 0, false, steps);
            auto top = Dome(0.5f, 0, true, steps);
            // Reversed, so that the outline runs on from the equator up to the top pole. The + 1
            // leaves out the top half's equator, which the bottom half has already added; a
            // doubled ring would produce a band without area.
            profile.insert(profile.end(), top.rbegin() + 1, top.rend());
        } else if (shape == PrimitiveType::Capsule) {
            // One step fewer than a sphere, since the straight wall adds a band of its own. In the
            // coarsest copy that leaves a single step, and the ends become cones.
            profile = Dome(0.5f, -0.5f, false, steps - 1);
            auto top = Dome(0.5f, 0.5f, true, steps - 1);
            // Both equators stay this time: they lie at -0.5 and 0.5, and the band between them is
            // the capsule's wall.
            profile.insert(profile.end(), top.rbegin(), top.rend());
        } else {
            // Only the cylinder gets here, as open shapes are sent back before anything is built.
            // The points on the axis close its two ends.
            profile = {{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}};
        }
        m = Lathe(profile, coarsest ? 6 : 10);
        // Comes before the normals, so that these are worked out from triangles that all turn the
        // same way.
        FaceOutwards(m);
        m.RecalculateNormals();
        return m;
    };
    // The closed shapes but the box are round; a box is coarser only in its shadow.
    if (!Closed(d.shape) || (d.shape == PrimitiveType::Box && !forShadow)) return *d.mesh;
    // Built at the first request and kept, one copy per shape and coarseness. The reference handed
    // out points into this cache, so BuildBatches can hold it while it works.
    auto& slot = coarse_[coarsest][static_cast<int>(d.shape)];
    if (!slot) slot = std::make_unique<Mesh>(coarse(d.shape, coarsest));
    return *slot;
}

namespace {

// The six planes of a clip volume, each a row combination of its matrix, scaled to unit
// normals so that a distance to them is in metres.
struct ClipPlanes {
    float plane[6][4];

    // Planes come in pairs per axis: an even p gives w + axis >= 0, an odd one w - axis >= 0. For
    // p = 3 the row is 1 and the sign is -1, which is the plane y <= w.
    explicit ClipPlanes(const Matrix4x4& clip) {
        for (int p = 0; p < 6; ++p) {
            int row = p / 2;
            float sign = p % 2 ? -1.0f : 1.0f;
            float* q = plane[p];
            for (int col = 0; col < 4; ++col) q[col] = clip(3, col) + sign * clip(row, col);
            float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
            for (int col = 0; col < 4; ++col) q[col] = length > 0 ? q[col] / length : 1.0f;
        }
    }
    // Whether a sphere around `centre` can reach the volume.
    bool Reach(Vector3 c, float r) const {
        // Errs on the side of drawing: a sphere is refused once it lies wholly behind one plane,
        // so one sitting just past a corner of the volume may still pass.
        for (const auto& q : plane)
            if (q[0] * c.x + q[1] * c.y + q[2] * c.z + q[3] < -r) return false;
        return true;
    }
};

// How far the shape's farthest axis stretches its mesh.
float LargestScale(const Matrix4x4& world) {
    float scale = 0;
    // The columns of the matrix are the shape's axes in the world. Squared lengths are compared
    // and one root is taken at the end; a scale of (1, 3, 2) gives 3.
    for (int col = 0; col < 3; ++col) {
        Vector3 axis{world(0, col), world(1, col), world(2, col)};
        scale = std::max(scale, Dot(axis, axis));
    }
    return std::sqrt(scale);
}

// BuildBatches needs just the sign: negative means that the matrix mirrors the shape.
float Determinant3(const Matrix4x4& w) {
    return w(0, 0) * (w(1, 1) * w(2, 2) - w(1, 2) * w(2, 1)) -
           w(0, 1) * (w(1, 0) * w(2, 2) - w(1, 2) * w(2, 0)) +
           w(0, 2) * (w(1, 0) * w(2, 1) - w(1, 1) * w(2, 0));
}

// Seven floats per vertex, a layout shared with the flat vertex array set up in Init and with the
// division by 7 in DrawBillboards.
void PushVertex(std::vector<float>& out, Vector3 p, Color c) {
    out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}

// The corners have to follow one another around the edge, because the quad is split along a to c.
// Corners a and c are written twice, as these vertices are drawn without an index buffer.
void PushQuad(std::vector<float>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) {
    for (Vector3 p : {a, b, c, a, c, d}) PushVertex(out, p, color);
}

}  // namespace

GlRenderer::GlRenderer() = default;

// The GL context that Init ran on has to be current here, since every call below goes to whichever
// context is current.
GlRenderer::~GlRenderer() {
    if (!ready_) return;
    for (Stream* st : {&litStream_, &depthStream_}) {
        glDeleteVertexArrays(1, &st->vao);
        glDeleteBuffers(1, &st->vbo);
        glDeleteBuffers(1, &st->ibo);
    }
    for (auto& [texture, id] : textures_) glDeleteTextures(1, &id);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteVertexArrays(1, &flatVao_);
    glDeleteBuffers(1, &flatVbo_);
    for (auto& programs : litPrograms_)
        for (unsigned p : programs) glDeleteProgram(p);
    for (unsigned p : {depthProgram_, flatProgram_}) glDeleteProgram(p);
    if (imgui_) {
        // The GL backend keeps its data in the ImGui context, so it is shut down before that
        // context goes.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext();
    }
}

// Expects a current GL context. On failure it returns false with error set, and ready_ stays
// false, which turns Render into a no-op.
bool GlRenderer::Init(std::string& error) {
    // The version comes as ten times the major number plus the minor one: 3.3 reads as 33, and 21
    // is reported as 2.1.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed; this context has " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    // After the first failure nothing more is compiled, so error keeps the message of the program
    // that really failed.
    bool linked = true;
    for (int textured = 0; textured < 2; ++textured)
        for (int points = 0; points < 2; ++points) {
            // The four lit variants differ in these two defines alone. They are stored as
            // [textured][points], and DrawView3D looks them up in the same way.
            std::string head = "#version 330 core\n#define TEXTURED " + std::to_string(textured) +
                               "\n#define POINT_LIGHTS " + std::to_string(points) + "\n";
            unsigned& p = litPrograms_[textured][points];
            if (linked) p = Link((head + kLitVertex).c_str(), (head + kLitFragment).c_str(), error);
            linked = linked && p;
        }
    depthProgram_ = linked ? Link(kDepthVertex, kDepthFragment, error) : 0;
    flatProgram_ = depthProgram_ ? Link(kFlatVertex, kFlatFragment, error) : 0;
    if (!flatProgram_) return false;

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize, shadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    // Linear filtering together with the comparison mode below makes a lookup compare neighbouring
    // texels and blend the results, which is the softened edge that the shader's single tap counts
    // on. Without the comparison mode, reading through a sampler2DShadow is undefined.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // Keeps the filter from blending in texels of the opposite side when a lookup falls right at
    // the border of the map.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // There is no colour attachment, and GL 3.3 may call the framebuffer incomplete while a draw
    // or read buffer still names one. The setting belongs to this framebuffer and leaves the
    // screen's alone.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool shadowsOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Not an error: Render skips the shadow pass while shadowsValid_ is false, and the sun then
    // lights everything unshadowed.
    if (!shadowsOk) Log::Warning("GlRenderer: no shadow map on this GL; the sun casts no shadows");
    shadowsValid_ = shadowsOk;

    // Stands for "no texture" throughout: DrawBatches picks the untextured program when it meets
    // this id, and DrawInterface passes it on as null. One texel is a complete mipmap chain, so
    // the default filter can sample it as it is.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    for (Stream* st : {&litStream_, &depthStream_}) {
        glGenVertexArrays(1, &st->vao);
        glGenBuffers(1, &st->vbo);
        glGenBuffers(1, &st->ibo);
        // A vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding. That is
        // why BuildBatches reaches the index buffer by binding the vertex array, yet binds the
        // vertex buffer by hand.
        glBindVertexArray(st->vao);
        glBindBuffer(GL_ARRAY_BUFFER, st->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, st->ibo);
    }
    glBindVertexArray(litStream_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, litStream_.vbo);
    const int sizes[4] = {3, 3, 2, 3};
    // The offset grows before a does, so sizes[a] is still the size of the attribute just set. The
    // attributes start at floats 0, 3, 6 and 8; the uv, for one, begins at byte 24.
    for (GLuint a = 0, at = 0; a < 4; at += sizes[a], ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, kLitFloats * sizeof(float),
                              reinterpret_cast<void*>(at * sizeof(float)));
    }
    glBindVertexArray(depthStream_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, depthStream_.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glGenVertexArrays(1, &flatVao_);
    glGenBuffers(1, &flatVbo_);
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    // Unbound so that later buffer or attribute calls cannot change the flat layout by accident.
    glBindVertexArray(0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing of the overlay is worth a file
    ImGui::StyleColorsDark();
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        // imgui_ is not set yet, so the destructor would not remove this context.
        ImGui::DestroyContext();
        error = "Dear ImGui cannot draw on this GL";
        return false;
    }
    imgui_ = true;
    ready_ = true;
    lastFrame_ = Clock::MonotonicSeconds();
    return true;
}

// The largest distance of a vertex from the mesh's own origin, not from its middle, because
// BuildBatches centres the sphere on the object's position. Kept per mesh address and worked out
// again when the number of vertices or indices differs. A unit box gives the root of 0.75, about
// 0.87.
float GlRenderer::RadiusOf(const Mesh& mesh) {
    MeshInfo& info = meshInfo_[&mesh];
    // A mesh built in code may be rebuilt in place; its size tells.
    if (info.vertexCount == mesh.vertices.size() && info.indexCount == mesh.triangles.size())
        return info.radius;
    info.vertexCount = mesh.vertices.size();
    info.indexCount = mesh.triangles.size();
    info.radius = 0;
    for (Vector3 p : mesh.vertices) info.radius = std::max(info.radius, Dot(p, p));
    info.radius = std::sqrt(info.radius);
    return info.radius;
}

// Uploads at the first request and returns the same id from then on. It binds on whichever texture
// unit is active, so callers need unit 0 active to leave the shadow map on unit 1 in place.
unsigned GlRenderer::TextureFor(const Texture* texture) {
    if (!texture || !texture->Valid() || texture->Pixels().empty()) return whiteTexture_;
    auto found = textures_.find(texture);
    if (found != textures_.end()) return found->second;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows come bottom-up, as GL wants them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->Pixels().data());
    // Has to follow the upload, since it derives the smaller levels from the first; the mipmapped
    // filter set below needs them all.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    textures_[texture] = id;
    return id;
}

void GlRenderer::Render(const DrawList& frame) {
    if (!ready_) return;
    double now = Clock::MonotonicSeconds();
    double ms = (now - lastFrame_) * 1000.0;
    lastFrame_ = now;
    // A running average, seeded with the first measurement: after a steady 16 ms, one frame of 26
    // ms moves it to 17.
    stats_.frameMilliseconds = stats_.frameMilliseconds > 0 ? stats_.frameMilliseconds * 0.9 + ms * 0.1 : ms;
    stats_.drawCalls = stats_.meshes = stats_.triangles = stats_.shadowTriangles = stats_.uiItems = 0;

    const DrawLight* sun = nullptr;
    // Only the first directional light in the list shines and casts shadows.
    for (const auto& l : frame.lights)
        if (l.type == LightType::Directional) {
            sun = &l;
            break;
        }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.screenWidth, frame.screenHeight);
    // glClear leaves the depth buffer untouched while depth writes are off.
    glDepthMask(GL_TRUE);
    // Covers the case of no views at all, or of a first view that clears nothing.
    glClearColor(0.05f, 0.05f, 0.07f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A view that draws over another (the weapon's) keeps the shadows of the one beneath.
    shadowMapReady_ = false;
    for (const auto& view : frame.views) {
        // Comes before the view is drawn, because DrawView3D hands the matrix made here to the
        // shaders. With the flag reset for each frame, a depth-only view that comes first draws
        // without shadows instead of using last frame's map.
        if (sun && shadowsValid_ && view.clearFlags != ClearFlags::Depth) ShadowPass(frame, view, sun);
        DrawView3D(frame, view, sun);
        DrawBillboards(frame, view);
    }
    DrawInterface(frame);
}

void GlRenderer::ShadowPass(const DrawList& frame, const DrawView& view, const DrawLight* sun) {
    Vector3 ahead = view.rotation * Vector3::Forward();
    // The box is pushed ahead of the camera, where shadows are seen. With an extent of 50 its
    // centre lies 30 m ahead, so along one of the box's own axes it reaches 80 m forward and 20 m
    // back.
    Matrix4x4 m = SunMatrix(sun->direction, view.position + ahead * (shadowExtent * 0.6f), shadowExtent);
    std::copy_n(m.Data(), 16, lightViewProjection_);
    // BuildBatches drops faces turned away from the sun with this, so it has to be set before the
    // batches are built.
    sunForward_ = Normalized(sun->direction);
    shadowMapReady_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowMapSize, shadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    // DrawInterface leaves the depth test off at the end of a frame, and DrawBillboards leaves
    // blending on after a view; this pass needs the opposite of both.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(At(depthProgram_, "uLightViewProjection"), 1, GL_FALSE, lightViewProjection_);
    BuildBatches(frame, view, true);
    DrawBatches(false);
    // The view drawn next expects the screen as its target, at its full size.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.screenWidth, frame.screenHeight);
}

void GlRenderer::DrawView3D(const DrawList& frame, const DrawView& view, const DrawLight* sun) {
    glDepthMask(GL_TRUE);
    // ClearFlags::Nothing falls through both branches, so the view is drawn into the colours and
    // depths already there.
    if (view.clearFlags == ClearFlags::SolidColor) {
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (view.clearFlags == ClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    // The world is opaque; blending it would only cost time on a software GL.
    glDisable(GL_BLEND);

    int points = 0;
    for (const auto& l : frame.lights) points += l.type == LightType::Point;
    points = std::min(points, kMaxPointLights);
    // Slot 0 is the untextured program and slot 1 the textured one, as DrawBatches indexes them.
    // Views without point lights get the variants that do no per-pixel light loop.
    viewPrograms_[0] = litPrograms_[0][points > 0];
    viewPrograms_[1] = litPrograms_[1][points > 0];
    // Uniform values belong to a program, so both candidates are filled before it is known which
    // batches will use them.
    for (const unsigned p : viewPrograms_) {
        glUseProgram(p);
        glUniformMatrix4fv(At(p, "uViewProjection"), 1, GL_FALSE, view.viewProjection.Data());
        glUniformMatrix4fv(At(p, "uLightViewProjection"), 1, GL_FALSE, lightViewProjection_);
        glUniform1i(At(p, "uTexture"), 0);
        // Kept on a different unit from uTexture even where shadows are off: GL refuses to draw
        // when two kinds of sampler point at the same unit.
        glUniform1i(At(p, "uShadowMap"), 1);
        glUniform3f(At(p, "uCamera"), view.position.x, view.position.y, view.position.z);
        // Fog takes the view's clear colour, so distant shapes fade into the background behind
        // them.
        glUniform3f(At(p, "uFogColor"), view.clearColor.r, view.clearColor.g, view.clearColor.b);
        glUniform1f(At(p, "uFogDensity"), fogDensity);
        glUniform1i(At(p, "uHasSun"), sun ? 1 : 0);
        glUniform1i(At(p, "uHasShadows"), sun && shadowMapReady_ ? 1 : 0);
        if (sun) {
            Vector3 d = Normalized(sun->direction);
            glUniform3f(At(p, "uSunDirection"), d.x, d.y, d.z);
            glUniform3f(At(p, "uSunColor"), sun->color.r * sun->intensity, sun->color.g * sun->intensity,
                        sun->color.b * sun->intensity);
        }
        // Sky light: enough that the shadowed side of a shape still reads.
        float ambient = sun ? 0.35f : 0.8f;
        glUniform3f(At(p, "uAmbient"), ambient, ambient, ambient * 1.05f);
        int n = 0;
        for (const auto& l : frame.lights) {
            // The first four point lights in list order are taken, wherever they stand relative to
            // the view.
            if (l.type != LightType::Point || n == kMaxPointLights) continue;
            char position[32], colour[32], range[32];
            // Each element of a uniform array is looked up by its own name, such as
            // uPointColor[2].
            std::snprintf(position, sizeof position, "uPointPosition[%d]", n);
            std::snprintf(colour, sizeof colour, "uPointColor[%d]", n);
            std::snprintf(range, sizeof range, "uPointRange[%d]", n);
            glUniform3f(At(p, position), l.position.x, l.position.y, l.position.z);
            glUniform3f(At(p, colour), l.color.r * l.intensity, l.color.g * l.intensity,
                        l.color.b * l.intensity);
            glUniform1f(At(p, range), l.range);
            ++n;
        }
        glUniform1i(At(p, "uPointCount"), n);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Unit 0 is made active again before the batches are built, because TextureFor and DrawBatches
    // bind on the active unit.
    glActiveTexture(GL_TEXTURE0);

    BuildBatches(frame, view, false);
    DrawBatches(true);
    glBindVertexArray(0);
}

// Works in four steps: choose the visible shapes and give each a batch, sort them, write their
// world-space vertices and indices one after another, and upload the result. castersOnly switches
// the clip volume, the vertex layout and the level of detail. On return the stream's vertex array
// is still bound for DrawBatches.
void GlRenderer::BuildBatches(const DrawList& frame, const DrawView& view, bool castersOnly) {
    // Shapes outside what the view (or the sun's box) takes in are left out before the GL sees them.
    Matrix4x4 into;
    if (castersOnly)
        std::copy_n(lightViewProjection_, 16, into.m);
    else
        into = view.viewProjection;
    const ClipPlanes clip(into);
    items_.clear();
    batches_.clear();
    for (std::size_t i = 0; i < frame.meshes.size(); ++i) {
        const DrawMesh& d = frame.meshes[i];
        // Applies to casters as well: a shape on a layer that this view does not draw casts no
        // shadow in it.
        if (!view.Sees(d.layer) || !d.mesh || d.mesh->triangles.empty()) continue;
        const bool unlit = d.material && d.material->unlit;
        // Flashes and markers cast nothing.
        if (castersOnly && unlit) continue;
        Vector3 centre = d.world.Translation();
        float reach = RadiusOf(*d.mesh) * LargestScale(d.world);
        if (!clip.Reach(centre, reach)) continue;
        Vector3 offset = centre - view.position;
        // Left squared, and compared below with squared limits, which saves a root per shape.
        float distance = Dot(offset, offset);
        // Shadows go one step coarser than the shapes that cast them.
        const float lod = lodDistance * lodDistance;
        // The 4 is a doubled distance, squared. With lodDistance at 20, a shape is drawn from its
        // own mesh up to 20 m, coarse up to 40 m and coarsest beyond; its shadow is coarse up to
        // 20 m and coarsest after that.
        const Mesh* mesh = castersOnly || distance > lod
                               ? &CoarseOf(d, castersOnly, distance > (castersOnly ? lod : 4 * lod))
                               : d.mesh;
        // Casters need no texture and unlit ones are already gone, so a shadow pass ends up with
        // at most two batches, culled and not culled.
        unsigned texture = castersOnly ? 0 : TextureFor(d.material ? d.material->texture.get() : nullptr);
        // From inside a closed shape its inner side shows, as from a shape with no back.
        bool culled = Closed(d.shape) && (castersOnly || distance > reach * reach);
        // A plain search over the batches met so far; when none matches, the loop ends one past
        // the last and a new batch is added.
        int batch = 0;
        while (batch < static_cast<int>(batches_.size()) &&
               (batches_[batch].texture != texture || batches_[batch].unlit != unlit ||
                batches_[batch].culled != culled))
            ++batch;
        if (batch == static_cast<int>(batches_.size())) batches_.push_back({texture, unlit, culled, 0, 0, 0});
        items_.push_back({batch, distance, i, mesh});
    }
    // Near to far, so that the GL's depth test spares it the shading of what is hidden.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // Batch comes first because each batch is drawn as one unbroken range of indices. The
        // position in the list settles ties, which keeps the order the same from run to run.
        if (a.batch != b.batch) return a.batch < b.batch;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.shape < b.shape;
    });
    vertices_.clear();
    indices_.clear();
    const std::size_t stride = castersOnly ? 3 : kLitFloats;
    for (const Item& item : items_) {
        const DrawMesh& d = frame.meshes[item.shape];
        const Mesh& mesh = *item.mesh;
        Batch& batch = batches_[item.batch];
        // Works because the sort has put a batch's shapes side by side: its first shape marks
        // where the range starts, and the others append to it.
        if (batch.shapes++ == 0) batch.firstIndex = indices_.size();
        // Mesh indices count from 0 within their own mesh and have to be shifted past the vertices
        // already written. After a 24-vertex shape at 11 floats each, 264 / 11 gives a base of 24.
        const auto base = static_cast<std::uint32_t>(vertices_.size() / stride);
        const float* w = d.world.Data();
        float normal[9];
        if (!castersOnly) NormalMatrix(d.world, normal);
        Color c = d.material ? d.material->color : Color::White();
        const std::size_t start = vertices_.size();
        vertices_.resize(start + mesh.vertices.size() * stride);
        // Taken after the resize, which may move the storage; an older pointer would dangle.
        float* out = vertices_.data() + start;
        for (std::size_t v = 0; v < mesh.vertices.size(); ++v, out += stride) {
            Vector3 p = mesh.vertices[v];
            // The matrix is stored column by column, so x uses elements 0, 4 and 8, and the
            // translation sits in 12 to 14.
            out[0] = w[0] * p.x + w[4] * p.y + w[8] * p.z + w[12];
            out[1] = w[1] * p.x + w[5] * p.y + w[9] * p.z + w[13];
            out[2] = w[2] * p.x + w[6] * p.y + w[10] * p.z + w[14];
            if (castersOnly) continue;
            // A mesh may have fewer normals or uvs than vertices; the rest get an upward normal
            // and a zero uv, so that nothing is read past the end.
            Vector3 n = v < mesh.normals.size() ? mesh.normals[v] : Vector3{0, 1, 0};
            Vector2 t = v < mesh.uv.size() ? mesh.uv[v] : Vector2{};
            out[3] = normal[0] * n.x + normal[3] * n.y + normal[6] * n.z;
            out[4] = normal[1] * n.x + normal[4] * n.y + normal[7] * n.z;
            out[5] = normal[2] * n.x + normal[5] * n.y + normal[8] * n.z;
            out[6] = t.x;
            out[7] = t.y;
            out[8] = c.r;
            out[9] = c.g;
            out[10] = c.b;
        }
        // A mirrored shape turns its triangles over; turned back, its outside still faces out.
        const bool mirrored = Determinant3(d.world) < 0;
        const std::size_t first = indices_.size();
        // Room for the whole mesh is made first and the unused tail is cut off after the loop,
        // since culling may drop triangles along the way.
        indices_.resize(first + mesh.triangles.size());
        std::uint32_t* index = indices_.data() + first;
        const float* at = vertices_.data();
        auto position = [&](std::uint32_t v) {
            const float* q = at + static_cast<std::size_t>(v) * stride;
            return Vector3{q[0], q[1], q[2]};
        };
        for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            const std::uint32_t i0 = base + mesh.triangles[t];
            // Swapping the last two corners undoes the flip: a mirrored triangle 4, 5, 6 is
            // written as 4, 6, 5.
            const std::uint32_t i1 = base + mesh.triangles[t + (mirrored ? 2 : 1)];
            const std::uint32_t i2 = base + mesh.triangles[t + (mirrored ? 1 : 2)];
            // The back faces of a closed shape go no further: the GL would shade their
            // corners before it found them turned away. Outside is b - a across c - a.
            if (batch.culled) {
                const Vector3 a = position(i0);
                const Vector3 outward = Cross(position(i1) - a, position(i2) - a);
                // The outward side is compared with the direction to the sun for casters, and with
                // the direction from this corner to the eye otherwise. Edge-on triangles give 0
                // and are dropped too, as they cover no pixels.
                if (Dot(outward, castersOnly ? -sunForward_ : view.position - a) <= 0) continue;
            }
            index[0] = i0;
            index[1] = i1;
            index[2] = i2;
            index += 3;
        }
        const auto kept = static_cast<std::size_t>(index - (indices_.data() + first));
        indices_.resize(first + kept);
        batch.indexCount += kept;
    }
    const Stream& stream = castersOnly ? depthStream_ : litStream_;
    // Bound before the index upload, because GL_ELEMENT_ARRAY_BUFFER refers to the buffer of the
    // bound vertex array. Binding it later would send the indices to another one.
    glBindVertexArray(stream.vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, stream.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
}

// Draws what BuildBatches has just uploaded, with its vertex array still bound. Without materials
// the caller's program stays in use, which is how ShadowPass keeps the depth program.
void GlRenderer::DrawBatches(bool withMaterials) {
    unsigned program = 0;
    // Front faces are clockwise on the screen, as they are seen in the world.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    for (const Batch& b : batches_) {
        if (b.culled)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        if (withMaterials) {
            unsigned wanted = viewPrograms_[b.texture != whiteTexture_];
            if (wanted != program) glUseProgram(program = wanted);
            // Set for every batch, since the program keeps the value of the previous one.
            glUniform1i(At(program, "uUnlit"), b.unlit ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, b.texture);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b.firstIndex * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
        // Counts both passes, whereas shadowTriangles holds the casters' share and meshes counts
        // lit shapes only.
        stats_.triangles += static_cast<int>(b.indexCount / 3);
        if (!withMaterials) stats_.shadowTriangles += static_cast<int>(b.indexCount / 3);
        if (withMaterials) stats_.meshes += b.shapes;
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void GlRenderer::DrawBillboards(const DrawList& frame, const DrawView& view) {
    Vector3 right = view.rotation * Vector3::Right();
    Vector3 up = view.rotation * Vector3::Up();
    Vector3 ahead = view.rotation * Vector3::Forward();
    scratch_.clear();
    for (const auto& pt : frame.particles) {
        if (!view.Sees(pt.layer) || pt.size <= 0) continue;
        Vector3 r = right * (pt.size * 0.5f), u = up * (pt.size * 0.5f);
        PushQuad(scratch_, pt.position - r - u, pt.position - r + u, pt.position + r + u, pt.position + r - u,
                 pt.color);
    }
    for (const auto& line : frame.lines) {
        if (!view.Sees(line.layer) || line.count < 2) continue;
        // A loop of 4 points has 4 segments, the last one leading from point 3 back to point (3 +
        // 1) % 4 = 0; left open, it has 3.
        std::uint32_t segments = line.loop ? line.count : line.count - 1;
        for (std::uint32_t s = 0; s < segments; ++s) {
            Vector3 a = frame.linePoints[line.first + s];
            Vector3 b = frame.linePoints[line.first + (s + 1) % line.count];
            // A ribbon turned to face the view along its length.
            Vector3 side = Normalized(Cross(b - a, ahead)) * (line.width * 0.5f);
            PushQuad(scratch_, a - side, a + side, b + side, b - side, line.color);
        }
    }
    if (scratch_.empty()) return;
    glUseProgram(flatProgram_);
    glUniformMatrix4fv(At(flatProgram_, "uViewProjection"), 1, GL_FALSE, view.viewProjection.Data());
    glUniform3f(At(flatProgram_, "uCamera"), view.position.x, view.position.y, view.position.z);
    glUniform3f(At(flatProgram_, "uFogColor"), view.clearColor.r, view.clearColor.g, view.clearColor.b);
    glUniform1f(At(flatProgram_, "uFogDensity"), fogDensity);
    // The depth test is still on from DrawView3D, so solid shapes hide what lies behind them.
    // Quads blend in list order, particles before lines, without sorting by distance.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);  // see-through particles do not hide each other
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size() / 7));
    glBindVertexArray(0);
    // Depth writes have to be back on before the next view: ShadowPass clears its map without
    // setting the mask itself.
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

void GlRenderer::DrawInterface(const DrawList& frame) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {static_cast<float>(frame.screenWidth), static_cast<float>(frame.screenHeight)};
    // The floor of 1 ms keeps the step above zero, which ImGui insists on after its first frame.
    io.DeltaTime = static_cast<float>(std::max(stats_.frameMilliseconds, 1.0) / 1000.0);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    // The background list is drawn beneath ImGui's windows, so the developer overlay ends up over
    // the texts and the UI.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    // World texts first, under the UI, each at its point on the first view that sees it.
    for (const auto& t : frame.texts) {
        for (const auto& view : frame.views) {
            if (!view.Sees(t.layer)) continue;
            float w = view.viewProjection.W(t.position);
            // Leaves the loop over the views, not just this one: the first view that sees the
            // layer decides, and a text behind it is not tried in the others.
            if (w <= 0.05f) break;  // behind the camera
            Vector3 ndc = view.viewProjection.MultiplyPoint(t.position);
            // A line's height in metres over its distance, through the projection's scale.
            float pixels = t.size * view.projection(1, 1) / w * static_cast<float>(frame.screenHeight) * 0.5f;
            if (pixels < 4) break;
            // Copied because a string_view need not end in a zero, which c_str() guarantees.
            std::string text(t.text);
            ImFont* font = ImGui::GetFont();
            ImVec2 extent = font->CalcTextSizeA(pixels, 1e6f, 0.0f, text.c_str());
            // Centres the text on its point. ImGui counts y downwards from the top, hence the
            // minus sign on ndc.y.
            ImVec2 at{(ndc.x * 0.5f + 0.5f) * io.DisplaySize.x - extent.x * 0.5f,
                      (0.5f - ndc.y * 0.5f) * io.DisplaySize.y - extent.y * 0.5f};
            auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
            list.AddText(font, pixels, at,
                         IM_COL32(byte(t.color.r), byte(t.color.g), byte(t.color.b), byte(t.color.a)),
                         text.c_str());
            break;
        }
    }
    stats_.uiItems = UiPainter::Paint(list, frame, [this](const Texture* t) -> void* {
        unsigned id = TextureFor(t);
        // Null lets the painter tell a missing or unusable texture from a real one.
        return id == whiteTexture_ ? nullptr : reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
    });
    if (overlay) DrawOverlay();
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    // Added after the overlay's text was put together, so the number shown there covers the
    // world's draw calls without the interface's.
    for (int i = 0; i < data->CmdListsCount; ++i) stats_.drawCalls += data->CmdLists[i]->CmdBuffer.Size;
    glDisable(GL_DEPTH_TEST);
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

// Has to run between ImGui::NewFrame and ImGui::Render, as DrawInterface calls it.
void GlRenderer::DrawOverlay() {
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                             ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("Developer overlay", nullptr, flags)) {
        ImGui::Text("frame %.2f ms (%.0f fps)", stats_.frameMilliseconds,
                    stats_.frameMilliseconds > 0 ? 1000.0 / stats_.frameMilliseconds : 0.0);
        ImGui::Text("draw calls %d", stats_.drawCalls);
        ImGui::Text("shapes %d  triangles %d  ui items %d", stats_.meshes, stats_.triangles, stats_.uiItems);
    }
    // Stands outside the if because ImGui wants an End for every Begin, even when Begin returns
    // false.
    ImGui::End();
}

}  // namespace engine
