/*
 * Draws a DrawList with OpenGL 3.3. Init must succeed first; until then Render does nothing. For
 * each view, Render may fill the sun's shadow map, then draws the shapes, then blended particles
 * and lines; world texts and the UI follow once, through Dear ImGui. BuildBatches and DrawBatches
 * work as a pair: the first fills the batch list and instance buffer that the second reads, and
 * both passes share them. Meshes and textures are uploaded on first use and kept by the address of
 * their source until the destructor frees them.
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

// Must equal the size of the uPoint arrays in kLitFragment; DrawView3D stops filling them at this
// count.
constexpr int kMaxPointLights = 4;
// 29 floats for each instance. BuildBatches writes them in this order and DrawBatches derives its
// stride and offsets from it, so the three change together.
constexpr int kInstanceFloats = 16 + 9 + 4;  // model, normal matrix, colour

// The attribute locations are fixed numbers that Upload and DrawBatches repeat. A matrix takes one
// location per column, so aModel fills 3 to 6, aNormalMatrix 7 to 9, and aColor follows at 10.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: the world matrix, its normal matrix and the material's colour.
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv;
    vShadow = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Lights one pixel and fades it into the fog. Points outside the shadow map count as lit, and the
// small depth offset in Lit keeps a surface from shadowing itself. A point light falls off with
// the square of the remaining range: at 5 m of a 10 m range it gives (1 - 0.5)² = 0.25. Fog keeps
// exp(-(distance * density)²) of the colour, so at a density of 0.01 a shape 100 m away keeps
// about 37 percent.
const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
in vec4 vColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform bool uUnlit;
uniform bool uTextured;
uniform bool uHasSun;
uniform bool uHasShadows;
uniform vec3 uSunDirection;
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
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One filtered tap: the comparison's bilinear filter softens the edge over a texel.
    return texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
}
void main() {
    // Most shapes are plain colours; a texture lookup is dear on a software GL.
    vec4 base = uTextured ? vColor * texture(uTexture, vUv) : vColor;
    vec3 color = base.rgb;
    if (!uUnlit) {
        vec3 n = normalize(vNormal);
        vec3 light = uAmbient;
        if (uHasSun) {
            // Two-sided: a plane seen from below is still lit like its top.
            float facing = abs(dot(n, -uSunDirection));
            light += uSunColor * facing * (uHasShadows ? Lit() : 1.0);
        }
        for (int i = 0; i < uPointCount; ++i) {
            vec3 toLight = uPointPosition[i] - vWorld;
            float d = length(toLight);
            float fall = clamp(1.0 - d / max(uPointRange[i], 0.001), 0.0, 1.0);
            light += uPointColor[i] * fall * fall * abs(dot(n, toLight / max(d, 0.001)));
        }
        color *= light;
    }
    float distance = length(vWorld - uCamera);
    float f = distance * uFogDensity;
    fragColor = vec4(mix(uFogColor, color, exp(-f * f)), base.a);
}
)";

// Uses the same locations for position and model matrix as kLitVertex, so the vertex arrays made
// by Upload serve both programs.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0); }
)";

// Empty because the shadow framebuffer has no colour target; the GL writes the depth by itself.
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

// Applies the same fog curve as kLitFragment but leaves alpha alone, so a distant particle takes
// the fog's colour and stays as see-through as it was.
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

// Returns 0 with the GL's log in error when the source does not compile; 0 is never a valid shader
// name. The caller owns the shader otherwise.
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

// Returns a program the caller owns, or 0 with error set. Each failing path deletes what was made
// before it.
unsigned Link(const char* vertex, const char* fragment, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion; the GL frees it together with the program.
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

// Gives -1 for a uniform the program does not have or the compiler dropped. glUniform calls ignore
// -1, so callers need no check.
GLint At(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}

Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A vector too short to have a direction becomes +Z instead of dividing by zero. SunMatrix and the
// line ribbons rely on getting some unit vector back.
Vector3 Normalized(Vector3 v) {
    float m = std::sqrt(Dot(v, v));
    return m > 1e-6f ? v * (1.0f / m) : Vector3{0, 0, 1};
}

// World to the sun's clip space: an orthographic box of half-width `extent` around `centre`.
Matrix4x4 SunMatrix(Vector3 direction, Vector3 centre, float extent) {
    Vector3 f = Normalized(direction);
    // A sun shining almost straight up or down is nearly parallel to the Y axis, and their cross
    // product would vanish; Z serves as the up vector then.
    Vector3 up = std::fabs(f.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    Vector3 r = Normalized(Cross(up, f));
    Vector3 u = Cross(f, r);
    // The box reaches four extents before and behind the centre, so tall or distant casters
    // towards the sun still fall inside. With an extent of 10 it is 20 m wide and 80 m deep.
    float depth = extent * 4;
    Matrix4x4 m;
    const Vector3 axes[3] = {r * (1.0f / extent), u * (1.0f / extent), f * (1.0f / depth)};
    for (int row = 0; row < 3; ++row) {
        m(row, 0) = axes[row].x;
        m(row, 1) = axes[row].y;
        m(row, 2) = axes[row].z;
        // Moves the centre to the origin of clip space: for the centre itself the axis product and
        // this term cancel to 0.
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
    // A matrix that flattens space has no inverse; the factor 0 avoids a division by zero and
    // yields all zeros.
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
    for (const Vector2& p : outline)
        for (int s = 0; s < segments; ++s) {
            float a = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
            m.vertices.push_back({p.x * std::cos(a), p.y, p.x * std::sin(a)});
        }
    // The modulo closes the shape: with 10 segments, step 10 is vertex 0 of the same ring, so no
    // seam vertices are needed.
    auto at = [&](std::size_t ring, int s) {
        return static_cast<std::uint32_t>(ring * segments + (s % segments));
    };
    for (std::size_t r = 0; r + 1 < outline.size(); ++r)
        for (int s = 0; s < segments; ++s)
            m.triangles.insert(m.triangles.end(), {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s),
                                                   at(r + 1, s + 1), at(r, s + 1)});
    return m;
}

// Outlines of a sphere's half, from its pole to its equator, `steps` long.
std::vector<Vector2> Dome(float radius, float centreY, bool top, int steps) {
    std::vector<Vector2> out;
    for (int i = 0; i <= steps; ++i) {
        // Runs from 0 to a quarter turn. Step 0 has radius 0, the pole; the last step has the full
        // radius, the equator.
        float a = 1.5707963f * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({radius * std::sin(a), centreY + (top ? 1.0f : -1.0f) * radius * std::cos(a)});
    }
    return out;
}

}  // namespace

// A sun's shadow needs the outline of a shape, not its smoothness, and a far shape is a few
// pixels: round built-in shapes cast, and draw from afar, from coarse copies. On a software GL
// every vertex costs.
const Mesh& GlRenderer::CasterOf(const DrawMesh& d) {
    // Makes the copies at the size of the unit shapes they replace: a sphere of radius 0.5, and a
    // capsule and cylinder of radius 0.5 reaching from -1 to 1 in height.
    auto coarse = [](PrimitiveType shape) {
        std::vector<Vector2> outline;
        if (shape == PrimitiveType::Sphere) {
            outline = Dome(0.5f, 0, false, 3);
            auto top = Dome(0.5f, 0, true, 3);
            // The top dome is reversed so that the outline keeps rising. Its equator is skipped
            // because the bottom dome already ends on the same point.
            outline.insert(outline.end(), top.rbegin() + 1, top.rend());
        } else if (shape == PrimitiveType::Capsule) {
            outline = Dome(0.5f, -0.5f, false, 2);
            auto top = Dome(0.5f, 0.5f, true, 2);
            // Here both equators stay: they lie at -0.5 and 0.5, and the band between them is the
            // capsule's straight side.
            outline.insert(outline.end(), top.rbegin(), top.rend());
        } else {
            outline = {{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}};
        }
        Mesh m = Lathe(outline, 10);
        m.RecalculateNormals();
        return m;
    };
    // Other shapes are drawn and cast from their own mesh.
    if (d.shape != PrimitiveType::Sphere && d.shape != PrimitiveType::Capsule &&
        d.shape != PrimitiveType::Cylinder)
        return *d.mesh;
    // Built on first need and then kept. The mesh lives on the heap, so its address stays put,
    // which matters because Upload uses that address as its key.
    auto& slot = casters_[static_cast<int>(d.shape)];
    if (!slot) slot = std::make_unique<Mesh>(coarse(d.shape));
    return *slot;
}

namespace {

// Whether a sphere of `radius` (in the shape's own units) around the shape's origin can reach
// the clip volume: each plane of the volume is a row combination of the matrix.
bool InsideClip(const Matrix4x4& clip, const Matrix4x4& world, float radius) {
    Vector3 c = world.Translation();
    float scale = 0;
    for (int col = 0; col < 3; ++col) {
        Vector3 axis{world(0, col), world(1, col), world(2, col)};
        // The longest transformed axis bounds the sphere under a non-uniform scale: axes of 1, 3
        // and 2 multiply the radius by 3. This may keep a shape that is just outside.
        scale = std::max(scale, std::sqrt(Dot(axis, axis)));
    }
    float r = radius * scale;
    for (int plane = 0; plane < 6; ++plane) {
        // Planes 0 and 1 use row 0, 2 and 3 row 1, 4 and 5 row 2, with the sign picking the side.
        // Plane 0, for example, is w + x >= 0.
        int row = plane / 2;
        float sign = plane % 2 ? -1.0f : 1.0f;
        float a = clip(3, 0) + sign * clip(row, 0), b = clip(3, 1) + sign * clip(row, 1);
        float e = clip(3, 2) + sign * clip(row, 2), w = clip(3, 3) + sign * clip(row, 3);
        float length = std::sqrt(a * a + b * b + e * e);
        // Dividing by the normal's length turns the value into a distance in world units,
        // comparable with r. Only a sphere wholly behind one plane is rejected; a plane with no
        // normal is passed over.
        if (length > 0 && (a * c.x + b * c.y + e * c.z + w) / length < -r) return false;
    }
    return true;
}

// Seven floats per vertex, the layout Init gives flatVao_ and DrawBillboards divides by.
void PushVertex(std::vector<float>& out, Vector3 p, Color c) {
    out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}

// The corners must go round the quad in order; they are split along a to c into two triangles, six
// vertices in all.
void PushQuad(std::vector<float>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) {
    for (Vector3 p : {a, b, c, a, c, d}) PushVertex(out, p, color);
}

}  // namespace

GlRenderer::GlRenderer() = default;

// Needs the GL context that Init ran in to be current still.
GlRenderer::~GlRenderer() {
    if (!ready_) return;
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
    }
    for (auto& [texture, id] : textures_) glDeleteTextures(1, &id);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteVertexArrays(1, &flatVao_);
    glDeleteBuffers(1, &flatVbo_);
    glDeleteBuffers(1, &instanceVbo_);
    for (unsigned p : {litProgram_, depthProgram_, flatProgram_}) glDeleteProgram(p);
    if (imgui_) {
        // The backend goes first, since its state hangs on the ImGui context destroyed next.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext();
    }
}

// Needs a current GL context. Returns false with the reason in error; ready_ is set only at the
// very end, so a failed Init leaves Render doing nothing.
bool GlRenderer::Init(std::string& error) {
    // The version comes as major times ten plus minor, so 3.3 is 33 and 4.6 is 46.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed; this context has " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    litProgram_ = Link(kLitVertex, kLitFragment, error);
    // Each program is linked only if the one before it did, so error keeps the first failure and
    // testing the last program covers all three.
    depthProgram_ = litProgram_ ? Link(kDepthVertex, kDepthFragment, error) : 0;
    flatProgram_ = depthProgram_ ? Link(kFlatVertex, kFlatFragment, error) : 0;
    if (!flatProgram_) return false;

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize, shadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Makes a texture lookup return the result of a depth comparison, as sampler2DShadow requires.
    // With the linear filter above, the GL blends neighbouring results and softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has depth only, so colour drawing and reading are switched off for it.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool shadowsOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Not an error: Render tests shadowsValid_, skips the shadow pass and the sun lights
    // everything unshadowed.
    if (!shadowsOk) Log::Warning("GlRenderer: no shadow map on this GL; the sun casts no shadows");
    shadowsValid_ = shadowsOk;

    // The white texture doubles as the mark for "no texture": DrawBatches switches sampling off
    // when it meets this id, and the UI callback turns it into null.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &flatVao_);
    glGenBuffers(1, &flatVbo_);
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glEnableVertexAttribArray(0);
    // Position, then colour, seven floats apart. The vertex array remembers this layout and its
    // buffer, so DrawBillboards only has to refill the buffer.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing of the overlay is worth a file
    ImGui::StyleColorsDark();
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        ImGui::DestroyContext();
        error = "Dear ImGui cannot draw on this GL";
        return false;
    }
    imgui_ = true;
    ready_ = true;
    // Gives the first Render a start to measure its frame time from.
    lastFrame_ = Clock::MonotonicSeconds();
    return true;
}

// Returns the GPU copy of a mesh, making or refilling it when its vertex or index count differs
// from the last upload. It changes the bound vertex array and array buffer when it uploads, so
// callers bind theirs afterwards.
const GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    GpuMesh& gpu = meshes_[&mesh];
    // A mesh built in code may be rebuilt in place; its size tells.
    if (gpu.vao && gpu.vertexCount == mesh.vertices.size() &&
        gpu.indexCount == static_cast<int>(mesh.triangles.size()))
        return gpu;
    // A changed mesh keeps its GL names and only has its buffers refilled.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    std::vector<float> data;
    data.reserve(mesh.vertices.size() * 8);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vector3 p = mesh.vertices[i];
        // A mesh without enough normals or texture coordinates gets an upward normal and zero
        // coordinates, so every vertex has its eight floats.
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3{0, 1, 0};
        Vector2 t = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // Bound while the vertex array is, which records the index buffer; DrawBatches then needs no
    // index binding of its own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(std::uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    for (GLuint a = 0; a < 11; ++a) glEnableVertexAttribArray(a);
    // Locations 3 to 10 advance once per instance rather than per vertex. Their pointers are left
    // for DrawBatches, because they depend on where a batch starts.
    for (GLuint a = 3; a < 11; ++a) glVertexAttribDivisor(a, 1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    gpu.vertexCount = mesh.vertices.size();
    gpu.indexCount = static_cast<int>(mesh.triangles.size());
    gpu.radius = 0;
    // The farthest vertex from the mesh's own origin, not from its middle: InsideClip centres its
    // sphere on the object's position.
    for (Vector3 p : mesh.vertices) gpu.radius = std::max(gpu.radius, std::sqrt(Dot(p, p)));
    return gpu;
}

// Never returns 0: a missing, invalid or empty texture gives the white one. A new texture is bound
// to the active unit, so the unit must be one the caller can spare.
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
    // A running average that calms the overlay's figure: at 10 ms, one frame of 20 ms moves it to
    // 11. The first measured time is taken as it is.
    stats_.frameMilliseconds = stats_.frameMilliseconds > 0 ? stats_.frameMilliseconds * 0.9 + ms * 0.1 : ms;
    stats_.drawCalls = stats_.meshes = stats_.uiItems = 0;

    // The first directional light is the sun; further ones light nothing.
    const DrawLight* sun = nullptr;
    for (const auto& l : frame.lights)
        if (l.type == LightType::Directional) {
            sun = &l;
            break;
        }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.screenWidth, frame.screenHeight);
    // A clear skips the depth buffer while depth writes are masked, so the mask is opened first.
    glDepthMask(GL_TRUE);
    glClearColor(0.05f, 0.05f, 0.07f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A view that draws over another (the weapon's) keeps the shadows of the one beneath.
    shadowMapReady_ = false;
    for (const auto& view : frame.views) {
        // The shadow pass comes before its view because it uses another framebuffer and the lit
        // shader reads the map it leaves. It is repeated for each view, as the box follows that
        // view.
        if (sun && shadowsValid_ && view.clearFlags != ClearFlags::Depth) ShadowPass(frame, view, sun);
        DrawView3D(frame, view, sun);
        DrawBillboards(frame, view);
    }
    DrawInterface(frame);
}

// Leaves the sun's depth map and its matrix for the views that follow, then returns to the
// screen's framebuffer and viewport.
void GlRenderer::ShadowPass(const DrawList& frame, const DrawView& view, const DrawLight* sun) {
    Vector3 ahead = view.rotation * Vector3::Forward();
    // The box is centred ahead of the viewer, where shadows are seen: an extent of 10 puts the
    // centre 6 m in front, leaving 4 m of it behind when looking along one of its sides.
    Matrix4x4 m = SunMatrix(sun->direction, view.position + ahead * (shadowExtent * 0.6f), shadowExtent);
    // Must be stored before BuildBatches, which culls casters against it; DrawView3D later passes
    // the same matrix to the lit shader.
    std::copy_n(m.Data(), 16, lightViewProjection_);
    shadowMapReady_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowMapSize, shadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(At(depthProgram_, "uLightViewProjection"), 1, GL_FALSE, lightViewProjection_);
    BuildBatches(frame, view, true);
    DrawBatches(false);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.screenWidth, frame.screenHeight);
}

// Draws one view's opaque shapes. It also sets the depth test that DrawBillboards, called next,
// relies on to hide particles behind shapes.
void GlRenderer::DrawView3D(const DrawList& frame, const DrawView& view, const DrawLight* sun) {
    glDepthMask(GL_TRUE);
    if (view.clearFlags == ClearFlags::SolidColor) {
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (view.clearFlags == ClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Shapes are drawn from both sides, so a plane is visible from below.
    glDisable(GL_CULL_FACE);
    // The world is opaque; blending it would only cost time on a software GL.
    glDisable(GL_BLEND);

    const unsigned p = litProgram_;
    glUseProgram(p);
    glUniformMatrix4fv(At(p, "uViewProjection"), 1, GL_FALSE, view.viewProjection.Data());
    glUniformMatrix4fv(At(p, "uLightViewProjection"), 1, GL_FALSE, lightViewProjection_);
    glUniform1i(At(p, "uTexture"), 0);
    glUniform1i(At(p, "uShadowMap"), 1);
    glUniform3f(At(p, "uCamera"), view.position.x, view.position.y, view.position.z);
    // The fog takes the view's background colour, so distant shapes fade into the background
    // instead of ending at a visible edge.
    glUniform3f(At(p, "uFogColor"), view.clearColor.r, view.clearColor.g, view.clearColor.b);
    glUniform1f(At(p, "uFogDensity"), fogDensity);
    glUniform1i(At(p, "uHasSun"), sun ? 1 : 0);
    // Off until some shadow pass has run in this frame, so an old map is never sampled.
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
    int points = 0;
    for (const auto& l : frame.lights) {
        // The first four in the list are used, whatever their distance; the rest are ignored.
        if (l.type != LightType::Point || points == kMaxPointLights) continue;
        char position[32], colour[32], range[32];
        std::snprintf(position, sizeof position, "uPointPosition[%d]", points);
        std::snprintf(colour, sizeof colour, "uPointColor[%d]", points);
        std::snprintf(range, sizeof range, "uPointRange[%d]", points);
        glUniform3f(At(p, position), l.position.x, l.position.y, l.position.z);
        glUniform3f(At(p, colour), l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity);
        glUniform1f(At(p, range), l.range);
        ++points;
    }
    glUniform1i(At(p, "uPointCount"), points);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Back to unit 0 before batching: TextureFor and DrawBatches bind to the active unit and would
    // otherwise replace the shadow map on unit 1.
    glActiveTexture(GL_TEXTURE0);

    BuildBatches(frame, view, false);
    DrawBatches(true);
    glBindVertexArray(0);
}

// Picks the shapes to draw, sorts them so that equal ones are neighbours, and writes their
// instance data to the buffer in that order. Each call replaces the previous batches, so
// DrawBatches must run before the next one.
void GlRenderer::BuildBatches(const DrawList& frame, const DrawView& view, bool castersOnly) {
    // Shapes outside what the view (or the sun's box) takes in are left out before the GL sees them.
    Matrix4x4 into;
    if (castersOnly)
        std::copy_n(lightViewProjection_, 16, into.m);
    else
        into = view.viewProjection;
    // Holds indices into frame.meshes, so sorting moves small numbers and leaves the frame
    // untouched.
    order_.clear();
    for (std::size_t i = 0; i < frame.meshes.size(); ++i) {
        const DrawMesh& d = frame.meshes[i];
        if (!view.Sees(d.layer) || !d.mesh || d.mesh->triangles.empty()) continue;
        // Flashes and markers cast nothing.
        if (castersOnly && d.material && d.material->unlit) continue;
        if (!InsideClip(into, d.world, Upload(*d.mesh).radius)) continue;
        order_.push_back(i);
    }
    auto meshOf = [&](const DrawMesh& d) {
        if (castersOnly) return &CasterOf(d);
        Vector3 offset = d.world.Translation() - view.position;
        // Compares squared distances, which spares a square root for every test: at a limit of 50
        // m, 60 m away means 3600 against 2500.
        return Dot(offset, offset) > lodDistance * lodDistance ? &CasterOf(d) : d.mesh;
    };
    auto texture = [&](const DrawMesh& d) {
        return TextureFor(d.material ? d.material->texture.get() : nullptr);
    };
    auto unlit = [](const DrawMesh& d) { return d.material && d.material->unlit; };
    // Mesh first, then texture, then lit before unlit: the same three things that split batches
    // below, so each combination forms one run. The index breaks ties, which keeps equal shapes in
    // the frame's order.
    std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        const DrawMesh &x = frame.meshes[a], &y = frame.meshes[b];
        if (meshOf(x) != meshOf(y)) return meshOf(x) < meshOf(y);
        if (texture(x) != texture(y)) return texture(x) < texture(y);
        if (unlit(x) != unlit(y)) return unlit(y);
        return a < b;
    });
    batches_.clear();
    instances_.clear();
    for (std::size_t n = 0; n < order_.size(); ++n) {
        const DrawMesh& d = frame.meshes[order_[n]];
        unsigned tex = texture(d);
        const Mesh* mesh = meshOf(d);
        // A new batch starts at instance n with a count of 0, raised just below. Two boxes and a
        // sphere with plain materials give batches (first 0, count 2) and (first 2, count 1).
        if (batches_.empty() || batches_.back().mesh != mesh || batches_.back().texture != tex ||
            batches_.back().unlit != unlit(d))
            batches_.push_back({mesh, tex, unlit(d), n, 0});
        ++batches_.back().count;
        float normal[9];
        NormalMatrix(d.world, normal);
        // The colour travels with the instance rather than the batch, so shapes that differ only
        // in colour share one draw call.
        Color c = d.material ? d.material->color : Color::White();
        instances_.insert(instances_.end(), d.world.Data(), d.world.Data() + 16);
        instances_.insert(instances_.end(), normal, normal + 9);
        instances_.insert(instances_.end(), {c.r, c.g, c.b, c.a});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)),
                 instances_.data(), GL_STREAM_DRAW);
}

// Draws the batches of the last BuildBatches with the program in use. Without materials it leaves
// the lit program's uniforms and textures alone, as the shadow pass needs.
void GlRenderer::DrawBatches(bool withMaterials) {
    const GLsizei stride = kInstanceFloats * sizeof(float);
    GLint unlit = withMaterials ? At(litProgram_, "uUnlit") : -1;
    GLint textured = withMaterials ? At(litProgram_, "uTextured") : -1;
    for (const Batch& b : batches_) {
        const GpuMesh& gpu = Upload(*b.mesh);
        glBindVertexArray(gpu.vao);
        // After Upload, which may have bound another array buffer; the pointers below attach to
        // whichever buffer is bound here.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // OpenGL 3.3 cannot start a draw at a later instance, so the pointers are moved to the
        // batch's first one. For first = 2 the normal matrix begins at (2 * 29 + 16) * 4 = 296
        // bytes.
        auto offset = [&](int floats) {
            return reinterpret_cast<void*>((b.first * kInstanceFloats + static_cast<std::size_t>(floats)) *
                                           sizeof(float));
        };
        for (GLuint col = 0; col < 4; ++col)
            glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride, offset(static_cast<int>(col) * 4));
        for (GLuint col = 0; col < 3; ++col)
            glVertexAttribPointer(7 + col, 3, GL_FLOAT, GL_FALSE, stride,
                                  offset(16 + static_cast<int>(col) * 3));
        // The colour follows the 16 floats of the model matrix and the 9 of the normal matrix.
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, offset(25));
        if (withMaterials) {
            glUniform1i(unlit, b.unlit ? 1 : 0);
            // Skips the texture lookup for plain shapes; the white texture itself is never
            // sampled.
            glUniform1i(textured, b.texture != whiteTexture_ ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, b.texture);
        }
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
        // Shapes are counted in the view passes only, so casting a shadow does not count twice; a
        // shape drawn in two views does.
        if (withMaterials) stats_.meshes += static_cast<int>(b.count);
    }
    glBindVertexArray(0);
}

// Turns particles and lines into triangles on the CPU and draws them all in one call, after the
// opaque shapes of the same view.
void GlRenderer::DrawBillboards(const DrawList& frame, const DrawView& view) {
    Vector3 right = view.rotation * Vector3::Right();
    Vector3 up = view.rotation * Vector3::Up();
    Vector3 ahead = view.rotation * Vector3::Forward();
    scratch_.clear();
    for (const auto& pt : frame.particles) {
        if (!view.Sees(pt.layer) || pt.size <= 0) continue;
        // Half the size each way from the centre, along the view's own right and up, so the square
        // faces the view at any angle.
        Vector3 r = right * (pt.size * 0.5f), u = up * (pt.size * 0.5f);
        PushQuad(scratch_, pt.position - r - u, pt.position - r + u, pt.position + r + u, pt.position + r - u,
                 pt.color);
    }
    for (const auto& line : frame.lines) {
        if (!view.Sees(line.layer) || line.count < 2) continue;
        // A loop has one segment more, from the last point to the first. Three points give two
        // segments, or three when looped, where the modulo wraps index 3 to 0.
        std::uint32_t segments = line.loop ? line.count : line.count - 1;
        for (std::uint32_t s = 0; s < segments; ++s) {
            Vector3 a = frame.linePoints[line.first + s];
            Vector3 b = frame.linePoints[line.first + (s + 1) % line.count];
            // A ribbon turned to face the view along its length.
            Vector3 side = Normalized(Cross(b - a, ahead)) * (line.width * 0.5f);
            PushQuad(scratch_, a - side, a + side, b + side, b - side, line.color);
        }
    }
    // Returning here leaves blending and the depth mask as they were.
    if (scratch_.empty()) return;
    glUseProgram(flatProgram_);
    glUniformMatrix4fv(At(flatProgram_, "uViewProjection"), 1, GL_FALSE, view.viewProjection.Data());
    glUniform3f(At(flatProgram_, "uCamera"), view.position.x, view.position.y, view.position.z);
    glUniform3f(At(flatProgram_, "uFogColor"), view.clearColor.r, view.clearColor.g, view.clearColor.b);
    glUniform1f(At(flatProgram_, "uFogDensity"), fogDensity);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);  // see-through particles do not hide each other
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    // Seven floats make a vertex, so one quad of 42 floats gives 6 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size() / 7));
    glBindVertexArray(0);
    // Writing must be on again, or the next view's shadow pass could neither clear nor fill its
    // depth map.
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

// Builds a complete ImGui frame: world texts, then the UI, then the overlay, drawn over the
// finished views. No window backend feeds ImGui here, so the display size and time step are set by
// hand.
void GlRenderer::DrawInterface(const DrawList& frame) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {static_cast<float>(frame.screenWidth), static_cast<float>(frame.screenHeight)};
    // ImGui demands a time step above zero, so it is held to at least 1 ms.
    io.DeltaTime = static_cast<float>(std::max(stats_.frameMilliseconds, 1.0) / 1000.0);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    // World texts first, under the UI, each at its point on the first view that sees it.
    for (const auto& t : frame.texts) {
        for (const auto& view : frame.views) {
            if (!view.Sees(t.layer)) continue;
            // The clip-space w grows with the distance in front of the camera and is zero or less
            // behind it, where dividing by it would mirror the text onto the screen.
            float w = view.viewProjection.W(t.position);
            if (w <= 0.05f) break;  // behind the camera
            Vector3 ndc = view.viewProjection.MultiplyPoint(t.position);
            // A line's height in metres over its distance, through the projection's scale.
            float pixels = t.size * view.projection(1, 1) / w * static_cast<float>(frame.screenHeight) * 0.5f;
            // Too small to read. The break ends the search, so a text is drawn at most once, and
            // the first view whose mask includes its layer decides.
            if (pixels < 4) break;
            // A string_view need not end in a zero, which the ImGui calls below expect.
            std::string text(t.text);
            ImFont* font = ImGui::GetFont();
            ImVec2 extent = font->CalcTextSizeA(pixels, 1e6f, 0.0f, text.c_str());
            // Clip space runs from -1 to 1 with y up, ImGui's pixels from the top-left with y
            // down, hence the flipped y. Half the text's extent is taken off to centre it on its
            // point.
            ImVec2 at{(ndc.x * 0.5f + 0.5f) * io.DisplaySize.x - extent.x * 0.5f,
                      (0.5f - ndc.y * 0.5f) * io.DisplaySize.y - extent.y * 0.5f};
            auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
            list.AddText(font, pixels, at,
                         IM_COL32(byte(t.color.r), byte(t.color.g), byte(t.color.b), byte(t.color.a)),
                         text.c_str());
            break;
        }
    }
    // Painted into the same background list after the world texts, so the UI covers them.
    stats_.uiItems = UiPainter::Paint(list, frame, [this](const Texture* t) -> void* {
        unsigned id = TextureFor(t);
        return id == whiteTexture_ ? nullptr : reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
    });
    // Must come before ImGui::Render, which closes the frame. The draw call figure it shows
    // therefore holds the world's calls, without ImGui's own added below.
    if (overlay) DrawOverlay();
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    for (int i = 0; i < data->CmdListsCount; ++i) stats_.drawCalls += data->CmdLists[i]->CmdBuffer.Size;
    // The interface lies over everything, so the depths left by the last view must not hide it.
    glDisable(GL_DEPTH_TEST);
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

void GlRenderer::DrawOverlay() {
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    // Without inputs or decoration the overlay never takes the mouse, and it sizes itself to its
    // text.
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                             ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("Developer overlay", nullptr, flags)) {
        ImGui::Text("frame %.2f ms (%.0f fps)", stats_.frameMilliseconds,
                    stats_.frameMilliseconds > 0 ? 1000.0 / stats_.frameMilliseconds : 0.0);
        ImGui::Text("draw calls %d", stats_.drawCalls);
        ImGui::Text("shapes %d  ui items %d", stats_.meshes, stats_.uiItems);
    }
    // ImGui requires End after every Begin, whatever Begin returned, so it stands outside the
    // condition.
    ImGui::End();
}

}  // namespace engine
