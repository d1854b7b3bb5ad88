/*
 * Turns the registered cameras, meshes, lights, particles, lines and texts, and then the canvases,
 * into one flat DrawList. Tick does this for the render phase and passes the list to the backend,
 * while Gather can also fill a list that a caller owns. Both work on the single RenderState behind
 * State(), which holds the registry, the reused frame and the canvas scratch list. Each pass
 * appends to the list, so Gather clears it first. World objects go out in registry order; UI items
 * come from a walk down each canvas's hierarchy, and their order in the list is their painting
 * order.
 */
#include "platform/render/rendering.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/input/screen.h"
#include "platform/input/world_service.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_registry.h"
#include "platform/render/text_mesh3d.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace engine {

namespace {

struct RenderState {
    RenderRegistry registry;
    DrawList frame;                 // handed to the backend, reused every frame
    std::vector<Canvas*> canvases;  // scratch for the UI pass
};

void Tick(RenderState& s) {
    if (!s.registry.backend) return;
    Rendering::Gather(s.frame);
    s.registry.backend->Render(s.frame);
}

RenderState& State() {
    static detail::WorldService<RenderState> service(ServicePhase::Render, &Tick);
    return service.Get();
}

// The exact composition of the local poses, as a backend would draw them; one walk up the
// hierarchy instead of one per position, rotation and scale.
Matrix4x4 WorldMatrix(const Transform& t) {
    // The parent's matrix stands on the left, so a point takes the local pose first and then each
    // ancestor's. A rotated child under an unevenly scaled parent comes out sheared, which the
    // matrix can hold but Position, Rotation and LossyScale together cannot.
    Matrix4x4 local = Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    return t.Parent() ? WorldMatrix(*t.Parent()) * local : local;
}

void GatherViews(const RenderRegistry& r, DrawList& out) {
    for (Camera* c : r.cameras) {
        DrawView v;
        v.view = c->WorldToCameraMatrix();
        v.projection = c->ProjectionMatrix();
        // A world point is multiplied by the view first and by the projection second, hence this
        // order.
        v.viewProjection = v.projection * v.view;
        v.position = c->transform.Position();
        v.rotation = c->transform.Rotation();
        v.clearColor = c->backgroundColor;
        v.clearFlags = c->clearFlags;
        v.depth = c->depth;
        v.cullingMask = c->cullingMask;
        v.camera = c;
        out.views.push_back(v);
    }
    // Insertion sort keeps equal depths in enabling order and allocates nothing.
    auto& views = out.views;
    // Depths 2, 0, 2 become 0, 2, 2: the 0 swaps past the first 2, and the last 2 stays put
    // because 2 < 2 is false. Testing j > 0 first keeps j - 1 from wrapping below zero.
    for (std::size_t i = 1; i < views.size(); ++i)
        for (std::size_t j = i; j > 0 && views[j].depth < views[j - 1].depth; --j)
            std::swap(views[j], views[j - 1]);
}

void GatherMeshes(const RenderRegistry& r, DrawList& out) {
    for (MeshRenderer* m : r.meshes) {
        // A custom shape without a mesh has nothing to draw; other shapes go on without this
        // check.
        if (m->shape == PrimitiveType::Custom && !m->GetMesh()) continue;
        const Transform& t = m->transform;
        DrawMesh d;
        // The mesh, material and object are stored as addresses, so the list must not be used
        // after the renderer or its object is gone.
        d.mesh = &m->DrawnMesh();
        d.shape = m->shape;
        d.world = WorldMatrix(t);
        d.material = &m->material;
        d.layer = m->gameObject.layer;
        d.object = &m->gameObject;
        out.meshes.push_back(d);
    }
}

void GatherLights(const RenderRegistry& r, DrawList& out) {
    for (Light* l : r.lights) {
        DrawLight d;
        d.type = l->type;
        d.position = l->transform.Position();
        d.direction = l->transform.Forward();
        d.color = l->color;
        d.intensity = l->intensity;
        d.range = l->range;
        out.lights.push_back(d);
    }
}

bool OnCanvas(const Component& c) {
    // The walk starts at the component's own object, so a particle system on the canvas object
    // itself counts as being on the canvas.
    for (const Transform* t = &c.transform; t; t = t->Parent())
        if (t->gameObject.GetComponent<Canvas>()) return true;
    return false;
}

void GatherParticles(const RenderRegistry& r, DrawList& out) {
    for (ParticleSystem* ps : r.particleSystems) {
        // The cheap emptiness test comes first and spares idle systems the walk up their parents.
        if (ps->Particles().empty() || OnCanvas(*ps)) continue;  // UI ones go with their canvas
        int layer = ps->gameObject.layer;
        for (const ParticleSystem::Particle& p : ps->Particles())
            out.particles.push_back({p.position, ps->SizeOf(p), ps->ColorOf(p), layer});
    }
}

void GatherLines(const RenderRegistry& r, DrawList& out) {
    for (LineRenderer* l : r.lines) {
        // A single point makes no segment. Skipping here, before anything is appended, leaves no
        // stray points in the shared array.
        if (l->PositionCount() < 2) continue;
        DrawLine d;
        // All lines share one point array, and each keeps its start and length in it. A line of 3
        // points followed by one of 2 gives first 0, count 3 and then first 3, count 2. The start
        // must be read before this line's own points are appended.
        d.first = static_cast<std::uint32_t>(out.linePoints.size());
        d.count = static_cast<std::uint32_t>(l->PositionCount());
        d.width = l->width;
        d.color = l->color;
        d.loop = l->loop;
        d.layer = l->gameObject.layer;
        // Local points are converted here, so the array holds world positions whichever space the
        // renderer uses.
        for (Vector3 p : l->Positions())
            out.linePoints.push_back(l->useWorldSpace ? p : l->transform.TransformPoint(p));
        out.lines.push_back(d);
    }
}

void GatherTexts(const RenderRegistry& r, DrawList& out) {
    for (TextMesh3D* t : r.texts) {
        if (t->text.empty()) continue;
        DrawText3D d;
        d.text = t->text;
        d.position = t->transform.Position();
        d.color = t->color;
        // Only the vertical scale matters to a line height, and the absolute value keeps a
        // mirrored object's text positive: size 0.5 under a y scale of -2 gives 1.
        d.size = t->characterSize * std::fabs(t->transform.LossyScale().y);
        d.layer = t->gameObject.layer;
        d.object = &t->gameObject;
        out.texts.push_back(d);
    }
}

// The screen bounds of a rectangle under a world matrix (UI world space is screen pixels).
Rect Bounds(Rect r, const Matrix4x4& world) {
    // All four corners are transformed because a rotation can make any of them the outermost one.
    Vector3 corners[4] = {world.MultiplyPoint3x4({r.x, r.y, 0}),
                          world.MultiplyPoint3x4({r.x + r.width, r.y, 0}),
                          world.MultiplyPoint3x4({r.x, r.y + r.height, 0}),
                          world.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0})};
    return RectTransform::BoundsOf(corners);
}

void GatherGraphic(Graphic& g, Rect screenRect, int sortingOrder, DrawList& out) {
    DrawUiItem item;
    item.rect = screenRect;
    item.color = g.DrawnColor();
    // Written as a negation so that a NaN alpha is dropped as well, which a test for a <= 0 would
    // let through.
    if (!(item.color.a > 0)) return;  // a clear drag area or a fader at rest shows nothing
    item.sortingOrder = sortingOrder;
    item.object = &g.gameObject;
    if (auto* image = dynamic_cast<Image*>(&g)) {
        // Other image types keep the item's default fill amount.
        if (image->type == Image::Type::Filled) item.fillAmount = image->FillAmount();
        const auto& sprite = image->ActiveSprite();
        // An image without a usable sprite is still added below; it just keeps the item's default
        // kind and gets no texture.
        if (sprite && sprite->Valid() && sprite->GetTexture()) {
            const Texture& tex = *sprite->GetTexture();
            Rect px = sprite->TextureRect();
            item.kind = UiItemKind::Sprite;
            item.texture = &tex;
            // Pixels become fractions of the texture: in a 256 by 128 texture, the rectangle x 64,
            // y 32, 128 wide and 64 high becomes 0.25, 0.25, 0.5, 0.5.
            item.uv = {px.x / static_cast<float>(tex.Width()), px.y / static_cast<float>(tex.Height()),
                       px.width / static_cast<float>(tex.Width()),
                       px.height / static_cast<float>(tex.Height())};
        }
    } else if (auto* text = dynamic_cast<Text*>(&g)) {
        if (text->text.empty()) return;
        item.kind = UiItemKind::Text;
        item.text = text->text;
        item.fontSize = text->fontSize;
        item.alignment = text->alignment;
    }
    out.ui.push_back(item);
}

// UI space is screen pixels, so a particle on a canvas is a square at its position.
void GatherUiParticles(const ParticleSystem& ps, int sortingOrder, DrawList& out) {
    for (const ParticleSystem::Particle& p : ps.Particles()) {
        DrawUiItem item;
        float size = ps.SizeOf(p);
        // The position is the centre and the rectangle starts at its corner: size 8 at (100, 50)
        // gives x 96, y 46.
        item.rect = {p.position.x - size * 0.5f, p.position.y - size * 0.5f, size, size};
        item.color = ps.ColorOf(p);
        item.sortingOrder = sortingOrder;
        item.object = &ps.gameObject;
        out.ui.push_back(item);
    }
}

// Parents first, so each rectangle is brought in line with an up-to-date parent and the world
// matrix is built once per level rather than once per query.
void GatherTree(GameObject& go, const Matrix4x4& parentWorld, int sortingOrder, DrawList& out) {
    // Returning here drops the whole subtree, not just this object.
    if (!go.ActiveInHierarchy() || go.IsDestroyPending()) return;
    RectTransform* rect = go.GetComponent<RectTransform>();
    // This has to come before the local pose is read for the matrix, or the matrix would be built
    // from the rectangle's earlier placement.
    if (rect) rect->Sync();
    const Transform& t = go.transform;
    Matrix4x4 world = parentWorld * Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    for (const auto& c : go.Components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || !b->IsActiveAndEnabled() || b->IsDestroyPending()) continue;
        if (auto* g = dynamic_cast<Graphic*>(b)) {
            // A graphic needs the rectangle for its bounds, so without a RectTransform it adds
            // nothing.
            if (rect) GatherGraphic(*g, Bounds(rect->LocalRect(), world), sortingOrder, out);
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(b)) {
            GatherUiParticles(*ps, sortingOrder, out);
        }
    }
    // Children follow their parent's own items, in sibling order. UiPainter paints the list from
    // front to end, so a child covers its parent and a later sibling covers an earlier one.
    for (int i = 0; i < t.ChildCount(); ++i) GatherTree(t.GetChild(i)->gameObject, world, sortingOrder, out);
}

void GatherUi(RenderState& s, DrawList& out) {
    Ui::Canvases(s.canvases);
    for (Canvas* c : s.canvases) {
        // The canvas is refreshed before its tree is walked, so the walk reads the refreshed
        // state.
        c->Refresh();
        const Transform* parent = c->transform.Parent();
        // The walk starts from the parent's matrix because GatherTree multiplies in the canvas's
        // own local pose; passing the canvas's world matrix would apply that pose twice.
        GatherTree(c->gameObject, parent ? WorldMatrix(*parent) : Matrix4x4::Identity(), c->sortingOrder,
                   out);
    }
}

}  // namespace

RenderRegistry& RenderRegistry::Get() {
    return State().registry;
}

void Rendering::Gather(DrawList& out) {
    RenderState& s = State();
    // Needed before the passes: they only append, and GatherViews sorts the whole view list,
    // including anything left in it.
    out.Clear();
    out.screenWidth = Screen::Width();
    out.screenHeight = Screen::Height();
    GatherViews(s.registry, out);
    GatherMeshes(s.registry, out);
    GatherLights(s.registry, out);
    GatherParticles(s.registry, out);
    GatherLines(s.registry, out);
    GatherTexts(s.registry, out);
    GatherUi(s, out);
}

void Rendering::SetBackend(RenderBackend* backend) {
    State().registry.backend = backend;
}

RenderBackend* Rendering::Backend() {
    return State().registry.backend;
}

}  // namespace engine
