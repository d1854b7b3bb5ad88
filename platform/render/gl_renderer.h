#pragma once
// The window's OpenGL 3.3 core backend: draws each frame's draw list into the current context.
// Per view: lit shapes with distance fog and one sun that casts shadows through a shadow map,
// textures where a material has pixels, particles, lines and world texts; then the UI items;
// then, when switched on, a developer overlay with the frame time and the draw calls. Texts
// (UI and world) and the overlay are drawn with Dear ImGui.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/mesh.h"
#include "platform/render/render_backend.h"

namespace engine {

class Texture;

struct RenderStats {
    int drawCalls = 0;        // in the last frame, ImGui's included
    int meshes = 0;           // shapes drawn in the last frame, over all views
    int triangles = 0;        // handed to the GL in the last frame, the sun's shadow pass included
    int shadowTriangles = 0;  // of those, the shadow pass's
    int uiItems = 0;
    double frameMilliseconds = 0;  // between the last two frames, smoothed
};

class GlRenderer : public RenderBackend {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current OpenGL 3.3 core context; false with the reason when it cannot draw.
    bool Init(std::string& error);
    void Render(const DrawList& frame) override;

    const RenderStats& Stats() const { return stats_; }
    bool overlay = false;
    int shadowMapSize = 1024;
    float shadowExtent = 45.0f;  // metres around the view that the sun's shadows cover
    float fogDensity = 0.006f;   // per metre; the fog takes the view's clear colour
    float lodDistance = 12.0f;   // round shapes farther than this draw from coarse copies, and
                                 // from coarser ones beyond twice this

private:
    struct MeshInfo {
        std::size_t vertexCount = 0, indexCount = 0;
        float radius = 0;  // of a sphere about the origin holding every vertex
    };
    // Shapes of one look go to the GL in one call, from vertices put into world space here:
    // a software GL pays dearly for each instance of an instanced call, and far less for
    // the same vertices in one buffer.
    struct Batch {
        unsigned texture;
        bool unlit;
        bool culled;  // closed shapes seen from outside: their back faces are left out
        std::size_t firstIndex, indexCount;
        int shapes;
    };
    struct Item {
        int batch;
        float distance;  // squared, from the view
        std::size_t shape;
        const Mesh* mesh;
    };
    // A vertex and an index buffer refilled each pass, with the vertex layout of one program.
    struct Stream {
        unsigned vao = 0, vbo = 0, ibo = 0;
    };
    float RadiusOf(const Mesh& mesh);
    const Mesh& CoarseOf(const DrawMesh& d, bool forShadow, bool coarsest);
    void BuildBatches(const DrawList& frame, const DrawView& view, bool castersOnly);
    void DrawBatches(bool withMaterials);
    unsigned TextureFor(const Texture* texture);
    void ShadowPass(const DrawList& frame, const DrawView& view, const DrawLight* sun);
    void DrawView3D(const DrawList& frame, const DrawView& view, const DrawLight* sun);
    void DrawBillboards(const DrawList& frame, const DrawView& view);
    void DrawInterface(const DrawList& frame);
    void DrawOverlay();

    bool ready_ = false;
    unsigned litPrograms_[2][2] = {};  // by textured, by point lights
    unsigned viewPrograms_[2] = {};    // the view's untextured and textured ones
    unsigned depthProgram_ = 0, flatProgram_ = 0;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    unsigned flatVao_ = 0, flatVbo_ = 0;
    unsigned whiteTexture_ = 0;
    float lightViewProjection_[16] = {};
    Vector3 sunForward_;           // where the sun's light goes, for the shadow pass
    bool shadowsValid_ = false;    // the GL can make a shadow map
    bool shadowMapReady_ = false;  // one was drawn this frame
    std::unordered_map<const Mesh*, MeshInfo> meshInfo_;
    std::unique_ptr<Mesh> coarse_[2][8];  // coarse copies of built-in shapes, coarsest second, by shape
    std::map<const Texture*, unsigned> textures_;
    std::vector<float> scratch_;
    std::vector<Item> items_;
    std::vector<Batch> batches_;
    std::vector<float> vertices_;
    std::vector<std::uint32_t> indices_;
    Stream litStream_, depthStream_;
    RenderStats stats_;
    double lastFrame_ = 0;
    bool imgui_ = false;
};

}  // namespace engine
