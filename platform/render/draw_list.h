#pragma once
// What one frame looks like, as plain data a backend walks: the views of the enabled cameras
// in depth order, then everything in the world once (each view draws the items whose layer
// is in its culling mask), then the UI canvases in sort order as screen-space items.
//
// Pointers and texts point into the scene's own objects: walk the list in the frame it was
// gathered. Clear keeps the capacity, so gathering again into the same list allocates nothing
// once it has grown to the scene.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/render/matrix4x4.h"
#include "platform/render/mesh.h"
#include "platform/runtime/math.h"
#include "platform/ui/text_anchor.h"

namespace engine {

class Camera;
class GameObject;
class Texture;
struct Material;

enum class ClearFlags : std::uint8_t {
    SolidColor,  // colour and depth
    Depth,       // depth only: the view draws over the ones before it (a weapon view)
    Nothing,
};

struct DrawView {
    // World to view space (right-handed, looking down -Z) and view to OpenGL clip space.
    Matrix4x4 view;
    Matrix4x4 projection;
    Matrix4x4 viewProjection;
    Vector3 position;
    Quaternion rotation;
    Color clearColor;
    ClearFlags clearFlags = ClearFlags::SolidColor;
    float depth = 0;
    std::uint32_t cullingMask = ~0u;  // bit per layer
    const Camera* camera = nullptr;

    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
};

struct DrawMesh {
    // Always set: the renderer's own mesh or the shared mesh of its primitive.
    const Mesh* mesh = nullptr;
    PrimitiveType shape = PrimitiveType::Box;
    Matrix4x4 world;
    const Material* material = nullptr;
    int layer = 0;
    const GameObject* object = nullptr;
};

enum class LightType : std::uint8_t { Directional, Point };

struct DrawLight {
    LightType type = LightType::Directional;
    Vector3 position;
    Vector3 direction;  // where a directional light shines
    Color color;
    float intensity = 1;
    float range = 10;  // point lights fall off to nothing here
};

// A camera-facing square of `size` metres.
struct DrawParticle {
    Vector3 position;
    float size = 0;
    Color color;
    int layer = 0;
};

// A polyline through points[first .. first + count) of DrawList::linePoints.
struct DrawLine {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    float width = 0.1f;
    Color color;
    bool loop = false;
    int layer = 0;
};

// Text in the world, turned to face each view by the backend.
struct DrawText3D {
    std::string_view text;
    Vector3 position;
    Color color;
    float size = 1;  // height of a line, in metres
    int layer = 0;
    const GameObject* object = nullptr;
};

enum class UiItemKind : std::uint8_t { Rectangle, Sprite, Text };

struct DrawUiItem {
    UiItemKind kind = UiItemKind::Rectangle;
    // Screen pixels from the bottom-left corner.
    Rect rect;
    Color color;
    // A filled bar shows this share of its rectangle (and of its sprite), from the left.
    float fillAmount = 1;
    const Texture* texture = nullptr;  // sprites only
    Rect uv{0, 0, 1, 1};               // the sprite's part of its texture, 0..1
    std::string_view text;             // texts only
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    int sortingOrder = 0;  // of its canvas
    const GameObject* object = nullptr;
};

struct DrawList {
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<DrawView> views;  // by depth, lowest first
    std::vector<DrawMesh> meshes;
    std::vector<DrawLight> lights;
    std::vector<DrawParticle> particles;
    std::vector<DrawLine> lines;
    std::vector<Vector3> linePoints;
    std::vector<DrawText3D> texts;
    std::vector<DrawUiItem> ui;  // back to front

    void Clear() {
        views.clear();
        meshes.clear();
        lights.clear();
        particles.clear();
        lines.clear();
        linePoints.clear();
        texts.clear();
        ui.clear();
    }
};

}  // namespace engine
