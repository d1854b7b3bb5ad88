// Gathering a frame: views in depth order, only what is active and enabled, world matrices
// and materials, lights, UI items at their rectangles; and nothing gathered without a
// backend.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_backend.h"
#include "platform/render/rendering.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace engine {
namespace {

// Builds small scenes, gathers them into a draw list and checks the views, meshes, lights and UI
// items that come out, without drawing anything. Entries are found by the address of their game
// object, and null means that the object contributed nothing. Gathering into the same list again
// replaces its contents, so a pointer from a lookup must not be used after the next gather. The
// last tests let the world's step do the gathering, which depends on a backend pointer held by
// Rendering and shared by everything in the running world.
const DrawMesh* MeshOf(const DrawList& list, const GameObject& go) {
    auto it = std::find_if(list.meshes.begin(), list.meshes.end(),
                           [&](const DrawMesh& m) { return m.object == &go; });
    return it == list.meshes.end() ? nullptr : &*it;
}

// Gives the first item of the object, or null if it has none. The pointer aims into the list's own
// storage, so look the item up again after another gather.
const DrawUiItem* UiOf(const DrawList& list, const GameObject& go) {
    auto it =
        std::find_if(list.ui.begin(), list.ui.end(), [&](const DrawUiItem& m) { return m.object == &go; });
    return it == list.ui.end() ? nullptr : &*it;
}

// Setting the shape is enough to get a mesh: the tests find these objects in the list without a
// SetMesh call. A null parent leaves the object at the top of the scene.
MeshRenderer& MakeRenderer(const std::string& name, PrimitiveType shape, Transform* parent = nullptr) {
    auto& go = GameObject::Create(name, parent);
    auto& r = go.AddComponent<MeshRenderer>();
    r.shape = shape;
    return r;
}

TEST(DrawList, ViewsComeInDepthOrderWithTheirClearSettings) {
    testing::World world;
    auto& overlay = GameObject::Create("Overlay").AddComponent<Camera>();
    // The camera made first gets a high depth, so a list in creation order would fail.
    overlay.depth = 5;
    overlay.clearFlags = ClearFlags::Depth;
    auto& main = GameObject::Create("Main").AddComponent<Camera>();
    main.depth = -1;
    main.backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    auto& same = GameObject::Create("SameDepth").AddComponent<Camera>();
    same.depth = 5;
    auto& off = GameObject::Create("Off").AddComponent<Camera>();
    off.SetEnabled(false);

    DrawList list;
    Rendering::Gather(list);
    // Four cameras exist, but the disabled one gives no view.
    ASSERT_EQ(list.views.size(), 3u);
    EXPECT_EQ(list.views[0].camera, &main);
    EXPECT_EQ(list.views[0].clearColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(list.views[1].camera, &overlay);  // equal depths keep their enabling order
    EXPECT_EQ(list.views[1].clearFlags, ClearFlags::Depth);
    EXPECT_EQ(list.views[2].camera, &same);
    (void)off;
}

TEST(DrawList, MeshesCarryWorldMatricesMaterialsAndLayers) {
    testing::World world;
    auto& parent = GameObject::Create("Parent");
    parent.transform.SetPosition({10, 0, 0});
    parent.transform.SetLocalScale({2, 2, 2});
    // The turn and the uneven position make the order of the steps visible: the child's offset is
    // scaled, then turned, and only then moved by the parent's position.
    parent.transform.SetRotation(Quaternion::Euler(0, 90, 0));
    MeshRenderer& child = MakeRenderer("Child", PrimitiveType::Sphere, &parent.transform);
    child.transform.SetLocalPosition({0, 0, 1});
    child.material.color = Color::Red();
    child.material.unlit = true;
    child.gameObject.layer = 7;

    DrawList list;
    Rendering::Gather(list);
    const DrawMesh* m = MeshOf(list, child.gameObject);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shape, PrimitiveType::Sphere);
    // Compared by address: the entry points at the shared primitive, not at a copy.
    EXPECT_EQ(m->mesh, &Mesh::Primitive(PrimitiveType::Sphere));
    EXPECT_EQ(m->material->color, Color::Red());
    EXPECT_TRUE(m->material->unlit);
    EXPECT_EQ(m->layer, 7);
    // Local +Z of the child is world +X after the parent's turn; the parent's scale applies.
    Vector3 centre = m->world.MultiplyPoint3x4({});
    // The child sits 1 ahead of its parent, which the scale makes 2, so x is 10 + 2 = 12.
    EXPECT_NEAR(centre.x, 12, 1e-4f);
    Vector3 tip = m->world.MultiplyPoint3x4({0, 0, 0.5f});
    // Half a unit ahead of the child is 1.5 ahead of the parent, doubled to 3, so x is 10 + 3 =
    // 13.
    EXPECT_NEAR(tip.x, 13, 1e-4f);
}

TEST(DrawList, InactiveObjectsDisabledRenderersAndEmptyMeshesAreAbsent) {
    testing::World world;
    MeshRenderer& shown = MakeRenderer("Shown", PrimitiveType::Box);
    MeshRenderer& disabled = MakeRenderer("Disabled", PrimitiveType::Box);
    disabled.SetEnabled(false);
    auto& hiddenParent = GameObject::Create("HiddenParent");
    MeshRenderer& underInactive = MakeRenderer("UnderInactive", PrimitiveType::Box, &hiddenParent.transform);
    // The renderer below stays enabled and its own object is not touched, so the gather has to
    // heed the state of the ancestors too.
    hiddenParent.SetActive(false);
    MeshRenderer& noMesh = MakeRenderer("NoMesh", PrimitiveType::Box);
    noMesh.SetMesh(nullptr);
    MeshRenderer& destroyed = MakeRenderer("Destroyed", PrimitiveType::Box);
    Destroy(destroyed.gameObject);
    // The step lets the destruction complete before the gather. After it the reference to the
    // destroyed renderer must not be used.
    world.Step();

    DrawList list;
    Rendering::Gather(list);
    EXPECT_NE(MeshOf(list, shown.gameObject), nullptr);
    EXPECT_EQ(MeshOf(list, disabled.gameObject), nullptr);
    EXPECT_EQ(MeshOf(list, underInactive.gameObject), nullptr);
    EXPECT_EQ(MeshOf(list, noMesh.gameObject), nullptr);
    // The total also covers the destroyed box, which can no longer be looked up through its
    // reference.
    EXPECT_EQ(list.meshes.size(), 1u);

    // And back once shown again.
    disabled.SetEnabled(true);
    hiddenParent.SetActive(true);
    Rendering::Gather(list);
    EXPECT_NE(MeshOf(list, disabled.gameObject), nullptr);
    EXPECT_NE(MeshOf(list, underInactive.gameObject), nullptr);
}

TEST(DrawList, LightsAndTheSun) {
    testing::World world;
    auto& lamp = GameObject::Create("Lamp").AddComponent<Light>();
    lamp.type = LightType::Point;
    lamp.transform.SetPosition({1, 3, 0});
    lamp.range = 4;
    EXPECT_EQ(Light::Sun(), nullptr);
    // The type is left at its default, which the sun lookup accepts, while it passed over the
    // point light above.
    auto& sun = GameObject::Create("Sun").AddComponent<Light>();
    sun.transform.SetRotation(Quaternion::Euler(90, 0, 0));
    sun.intensity = 1.2f;
    EXPECT_EQ(Light::Sun(), &sun);

    DrawList list;
    Rendering::Gather(list);
    ASSERT_EQ(list.lights.size(), 2u);
    EXPECT_EQ(list.lights[0].type, LightType::Point);
    EXPECT_EQ(list.lights[0].position, (Vector3{1, 3, 0}));
    EXPECT_EQ(list.lights[0].range, 4);
    EXPECT_NEAR(list.lights[1].direction.y, -1, 1e-5f);  // pitched down 90 degrees shines down
    EXPECT_EQ(list.lights[1].intensity, 1.2f);
}

TEST(DrawList, UiItemsSitAtTheirRectanglesInCanvasOrder) {
    testing::World world;
    Screen::SetSize(1280, 720);
    auto& top = GameObject::Create("Top").AddComponent<Canvas>();
    // The canvas made first gets the higher order, so creation order and drawing order disagree.
    top.sortingOrder = 3;
    // The reference resolution equals the screen size, so one canvas unit is one pixel in the
    // first half of the test.
    top.referenceResolution = {1280, 720};
    auto& bottom = GameObject::Create("Bottom").AddComponent<Canvas>();
    bottom.referenceResolution = {1280, 720};

    auto& bar = GameObject::Create("Bar", &bottom.transform);
    RectTransform& barRect = RectTransform::Of(bar);
    barRect.anchorMin = barRect.anchorMax = {0, 1};  // top-left corner
    // With both anchors on one point, sizeDelta is the full size. With the pivot on the same
    // corner, the anchored position is the offset of the bar's top-left corner from the screen's.
    barRect.pivot = {0, 1};
    barRect.sizeDelta = {200, 20};
    barRect.SetAnchoredPosition({10, -10});
    auto& fill = bar.AddComponent<Image>();
    fill.type = Image::Type::Filled;
    fill.SetFillAmount(0.25f);
    fill.color = Color::Green();

    auto& label = GameObject::Create("Label", &top.transform);
    RectTransform::Of(label).sizeDelta = {300, 50};
    auto& text = label.AddComponent<Text>();
    text.text = "Ready";
    text.fontSize = 32;
    text.alignment = TextAnchor::UpperLeft;
    auto& empty = GameObject::Create("Empty", &top.transform).AddComponent<Text>();

    // Four by two pixels at four bytes each, 32 bytes in all. The sprite below takes the right
    // half.
    auto tex = Texture::FromPixels("tiles", 4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 255));
    auto& icon = GameObject::Create("Icon", &bottom.transform).AddComponent<Image>();
    icon.sprite = Sprite::Create(tex, {2, 0, 2, 2});

    auto& hidden = GameObject::Create("Hidden", &bottom.transform).AddComponent<Image>();
    hidden.gameObject.SetActive(false);
    auto& clear = GameObject::Create("Clear", &bottom.transform).AddComponent<Image>();
    clear.color = Color::Clear();

    DrawList list;
    Rendering::Gather(list);
    EXPECT_EQ(list.screenWidth, 1280);
    ASSERT_EQ(list.ui.size(), 3u);  // the empty text, the hidden and the clear image draw nothing
    // Bar and icon share a canvas, so they keep the order in which they became its children.
    EXPECT_EQ(list.ui[0].object, &bar);
    EXPECT_EQ(list.ui[1].object, &icon.gameObject);
    EXPECT_EQ(list.ui[2].object, &label);  // the higher sorting order is drawn last, on top

    const DrawUiItem& b = list.ui[0];
    EXPECT_EQ(b.kind, UiItemKind::Rectangle);
    EXPECT_NEAR(b.rect.x, 10, 1e-3f);
    // Screen y grows upwards and the rectangle starts at its lower edge: the top is at 720 - 10 =
    // 710, and 20 below that is 690.
    EXPECT_NEAR(b.rect.y, 720 - 10 - 20, 1e-3f);
    EXPECT_NEAR(b.rect.width, 200, 1e-3f);
    // A quarter fill does not shrink the rectangle to 50. The width stays 200 and the fraction
    // travels beside it.
    EXPECT_EQ(b.fillAmount, 0.25f);
    EXPECT_EQ(b.color, Color::Green());

    const DrawUiItem& i = list.ui[1];
    EXPECT_EQ(i.kind, UiItemKind::Sprite);
    EXPECT_EQ(i.texture, tex.get());
    // Sprite pixels become fractions of the texture: x is 2 / 4 = 0.5, width 2 / 4 = 0.5 and
    // height 2 / 2 = 1.
    EXPECT_EQ(i.uv, (Rect{0.5f, 0, 0.5f, 1}));

    const DrawUiItem& t = list.ui[2];
    EXPECT_EQ(t.kind, UiItemKind::Text);
    EXPECT_EQ(t.text, "Ready");
    EXPECT_EQ(t.fontSize, 32);
    EXPECT_EQ(t.alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(t.sortingOrder, 3);
    EXPECT_EQ(UiOf(list, empty.gameObject), nullptr);
    EXPECT_EQ(UiOf(list, hidden.gameObject), nullptr);
    EXPECT_EQ(UiOf(list, clear.gameObject), nullptr);

    // A bigger screen moves the corner-anchored bar with its corner at once.
    Screen::SetSize(2560, 1440);
    // No world step comes between the resize and this gather, so the layout has to be brought up
    // to date by the gather at the latest.
    Rendering::Gather(list);
    const DrawUiItem* moved = UiOf(list, bar);
    ASSERT_NE(moved, nullptr);
    // The screen is twice as large in both directions, so the canvas scales by 2: the offset of 10
    // and height of 20 become 20 and 40, and the lower edge is at 1440 - 60 = 1380.
    EXPECT_NEAR(moved->rect.y, 1440 - 2 * 30, 1e-2f);
    EXPECT_NEAR(moved->rect.width, 400, 1e-2f);
}

// Stands in for a real renderer and keeps only numbers, so nothing points into the frame's list
// once Render has returned.
struct CountingBackend : RenderBackend {
    int frames = 0;
    std::size_t meshes = 0;
    void Render(const DrawList& frame) override {
        ++frames;
        // Overwritten on each call, so it tells of the latest frame, while the frame counter adds
        // up.
        meshes = frame.meshes.size();
    }
};

TEST(DrawList, TheRenderPhaseGathersOnlyForABackend) {
    testing::World world;
    MakeRenderer("Box", PrimitiveType::Box);
    CountingBackend backend;
    world.Step(3);
    EXPECT_EQ(backend.frames, 0);
    Rendering::SetBackend(&backend);
    // One frame is rendered per step, so these two count and the three before the backend was set
    // do not.
    world.Step(2);
    EXPECT_EQ(backend.frames, 2);
    EXPECT_EQ(backend.meshes, 1u);
    // The backend is declared after the world and so is destroyed before it. Clearing the pointer
    // here also keeps it from dangling while the world ends.
    Rendering::SetBackend(nullptr);
    world.Step();
    EXPECT_EQ(backend.frames, 2);
}

TEST(DrawList, ABackendFromAnEndedWorldIsNotCarriedIntoTheNext) {
    // Declared outside the block so that it outlives the first world and its count can still be
    // read.
    CountingBackend backend;
    {
        testing::World world;
        // The block ends with the backend still set, so it is the end of the world that has to
        // drop the pointer.
        Rendering::SetBackend(&backend);
        world.Step();
    }
    testing::World next;
    next.Step();
    // The one frame comes from the first world's single step; the second world's step must add
    // none.
    EXPECT_EQ(backend.frames, 1);
    EXPECT_EQ(Rendering::Backend(), nullptr);
}

}  // namespace
}  // namespace engine
