/*
 * Checks what graphics draw: the mesh of images and text, fill and fading, sprite sizes and vertex
 * effects. The tests change a property and read the result straight from the graphic, stepping the
 * world only where a fade needs time to pass. Bad values and bad sprites are covered as well, and
 * these must leave a usable object and a line in the log.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/ui/image.h"
#include "platform/ui/mesh_effect.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/texture.h"
#include "tests/platform/ui/ui_scene.h"

using namespace engine;
using engine::testing::AddWidget;
using engine::testing::MakeCanvas;

namespace {

class UiGraphic : public engine::testing::UiTest {
protected:
    // The base class is built before this member, so its canvas already exists here.
    Image& image = AddWidget<Image>("Bar", canvas.transform, {500, 500}, {200, 20});
};

TEST_F(UiGraphic, FillAmountIsClampedAndAFilledImageDrawsOnlyItsShare) {
    // Not-a-number cannot be clamped, so it is refused and the old value stays. The case relies on
    // coming right after 0.75.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float set, expected;
    } cases[] = {{0.3f, 0.3f}, {-0.5f, 0}, {1.7f, 1}, {0.75f, 0.75f}, {nan, 0.75f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        image.SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(image.FillAmount(), c.expected);
    }
    EXPECT_TRUE(Log::Contains("fill amount is not a number"));

    image.type = Image::Type::Filled;
    const auto& quad = image.Mesh();
    ASSERT_EQ(quad.size(), 4u);
    // Vertices are measured from the centre of the 200 wide bar. The left edge stays at -100 and
    // the right one is cut to -100 + 150 = 50.
    EXPECT_FLOAT_EQ(quad[0].position.x, -100);
    EXPECT_FLOAT_EQ(quad[2].position.x, -100 + 200 * 0.75f);
    image.SetFillAmount(0);
    // A fill of zero gives no vertices at all, rather than a quad without width.
    EXPECT_TRUE(image.Mesh().empty());
    image.type = Image::Type::Simple;
    EXPECT_EQ(image.Mesh().size(), 4u) << "only a filled image is cut";
}

TEST_F(UiGraphic, CrossFadeIgnoringTimeScaleRunsWhileTheGameIsPaused) {
    Image& other = AddWidget<Image>("Scaled", canvas.transform, {800, 500}, {20, 20});
    Time::SetTimeScale(0);
    // Both fades are alike except for the last argument, which tells whether to ignore the time
    // scale.
    image.CrossFadeAlpha(0, 1, true);
    other.CrossFadeAlpha(0, 1, false);
    world.StepSeconds(0.5f);
    EXPECT_NEAR(image.CrossFadeAlphaValue(), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(other.CrossFadeAlphaValue(), 1) << "scaled time is frozen";
    // 1.1 seconds have now passed for a fade of one second, so the alpha must stop at 0 and not
    // run below it.
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(image.CrossFadeAlphaValue(), 0);
    EXPECT_FLOAT_EQ(image.DrawnColor().a, 0);
    EXPECT_FLOAT_EQ(image.color.a, 1) << "the colour itself is left alone";

    // The frozen fade was held, not dropped: it starts moving once scaled time runs again.
    Time::SetTimeScale(1);
    world.StepSeconds(0.5f);
    EXPECT_NEAR(other.CrossFadeAlphaValue(), 0.5f, 0.02f);
}

TEST_F(UiGraphic, ANewCrossFadeStartsFromWhereTheLastOneIs) {
    image.CrossFadeAlpha(0, 1, true);
    world.StepSeconds(0.5f);
    image.CrossFadeAlpha(1, 1, true);
    // Read without a step, so it shows where the new fade begins: at about 0.5, neither 0 nor 1.
    float start = image.CrossFadeAlphaValue();
    EXPECT_NEAR(start, 0.5f, 0.02f);
    world.StepSeconds(0.5f);
    // Halfway from 0.5 to 1 is 0.75. With the old fade still running the value would be lower.
    EXPECT_NEAR(image.CrossFadeAlphaValue(), 0.75f, 0.02f) << "the old fade no longer pulls it down";

    // A duration of zero takes effect at once, without a frame.
    image.CrossFadeAlpha(0.2f, 0, true);
    EXPECT_FLOAT_EQ(image.CrossFadeAlphaValue(), 0.2f);
    image.gameObject.SetActive(false);
    image.CrossFadeAlpha(0.9f, 2, true);
    EXPECT_FLOAT_EQ(image.CrossFadeAlphaValue(), 0.9f) << "an inactive graphic takes the alpha at once";
}

TEST_F(UiGraphic, NativeSizeComesFromTheShownSprite) {
    auto tex = Texture::Create("atlas", 256, 128);
    image.sprite = Sprite::Create(tex, {0, 0, 64, 32});
    image.SetNativeSize();
    EXPECT_EQ(image.GetRectTransform().sizeDelta, Vector2(64, 32));
    // A 40 by 100 rectangle at density 200 gives 20 by 50 units.
    image.overrideSprite = Sprite::Create(tex, {100, 0, 40, 100}, {0, 0}, 200);
    image.SetNativeSize();
    EXPECT_EQ(image.GetRectTransform().sizeDelta, Vector2(20, 50)) << "the override, at twice the density";
    EXPECT_EQ(image.GetRectTransform().ScreenRect().width, 20);

    // Stretched anchors make the size depend on the parent. They are set here to show that a later
    // SetNativeSize brings them together again.
    image.GetRectTransform().anchorMin = {0, 0};
    image.GetRectTransform().anchorMax = {1, 1};
    image.overrideSprite = Sprite::Create(tex, {200, 0, 100, 10});  // outside the texture
    // The rectangle runs to x 300 in a texture 256 wide.
    image.SetNativeSize();
    EXPECT_EQ(image.GetRectTransform().sizeDelta, Vector2(20, 50)) << "an invalid sprite changes nothing";
    image.overrideSprite = nullptr;
    // Without an override the plain sprite counts again. The anchors must meet in a point, or 64
    // by 32 would be added to the stretch instead of being the size.
    image.SetNativeSize();
    EXPECT_EQ(image.GetRectTransform().anchorMax, image.GetRectTransform().anchorMin);
    EXPECT_EQ(image.GetRectTransform().Size(), Vector2(64, 32));
}

TEST(Sprite, BadPicturesAreInvalidButSafe) {
    engine::testing::World world;
    // Two pixels of four bytes each, so the data length fits the size.
    auto good = Texture::FromPixels("dot", 2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    EXPECT_TRUE(good->Valid());
    struct Case {
        const char* name;
        std::shared_ptr<Sprite> sprite;
        bool valid;
    } cases[] = {
        {"whole texture", Sprite::Create(good), true},
        {"a texture rect", Sprite::Create(good, {1, 0, 1, 1}, {0, 0}, 100), true},
        {"rect past the edge", Sprite::Create(good, {1, 0, 2, 1}), false},
        {"empty rect", Sprite::Create(good, {0, 0, 0, 1}), false},
        {"no texture", Sprite::Create(nullptr), false},
        {"short pixel data", Sprite::FromPixels("short", 2, 2, {1, 2, 3}), false},
        {"negative size", Sprite::Create(Texture::Create("neg", -4, 4)), false},
        {"zero density", Sprite::Create(good, {0, 0, 1, 1}, {0, 0}, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Even a bad picture yields an object, so callers get an invalid sprite and not a null
        // pointer.
        ASSERT_NE(c.sprite, nullptr);
        EXPECT_EQ(c.sprite->Valid(), c.valid);
        if (!c.valid) {
            EXPECT_EQ(c.sprite->Size(), Vector2(0, 0));
        }
    }
    EXPECT_EQ(Sprite::Create(good, {1, 0, 1, 1})->Name(), "dot");
    // Six of the cases are invalid. Asking for validity and size again must not repeat the
    // message.
    EXPECT_EQ(Log::Count("the sprite is invalid"), 6) << "one line for each bad sprite";
}

// Colours the vertices from bottom to top, as a menu gradient does.
class Gradient : public MeshEffect {
public:
    Color top = Color::Red(), bottom = Color::Black();
    void ModifyMesh(std::vector<UiVertex>& vertices) override {
        // The first vertex is read below, so an empty mesh has to leave early.
        if (vertices.empty()) return;
        // One pass finds the lowest and highest vertex, a second blends by relative height: with y
        // from -50 to 50, -50 gets the bottom colour and 50 the top one. A mesh without height
        // takes the bottom colour, which avoids dividing by zero.
        float lo = vertices[0].position.y, hi = lo;
        for (const auto& v : vertices) {
            lo = std::min(lo, v.position.y);
            hi = std::max(hi, v.position.y);
        }
        for (auto& v : vertices)
            v.color = Color::Lerp(bottom, top, hi > lo ? (v.position.y - lo) / (hi - lo) : 0);
    }
};

TEST_F(UiGraphic, MeshEffectsOnTheObjectModifyTheRebuiltVertices) {
    Text& title = AddWidget<Text>("Title", canvas.transform, {960, 900}, {400, 100});
    title.text = "KORVANE";
    title.color = Color::Green();
    Gradient& gradient = title.gameObject.AddComponent<Gradient>();
    const auto& mesh = title.Mesh();
    ASSERT_EQ(mesh.size(), 4u);
    EXPECT_EQ(mesh[0].color, Color::Black()) << "bottom-left";
    // The text itself is green, so red shows that the effect ran after the vertices were given
    // their colour.
    EXPECT_EQ(mesh[1].color, Color::Red()) << "top-left";
    EXPECT_EQ(mesh[2].position.y, 50);

    gradient.SetEnabled(false);
    // Disabling the effect has to bring a fresh mesh, not the vertices it had coloured.
    EXPECT_EQ(title.Mesh()[1].color, Color::Green());
    title.text.clear();
    EXPECT_TRUE(title.Mesh().empty());
    title.text = "x";
    title.gameObject.SetActive(false);
    EXPECT_TRUE(title.Mesh().empty()) << "an inactive graphic draws nothing";
}

}  // namespace
