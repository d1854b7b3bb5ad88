// The main menu's look: its camera and backdrop, and the coin burst over its canvas.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/assets.h"
#include "content/looks.h"
#include "content/scenes.h"
#include "menu/main_menu_controller.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/rendering.h"
#include "platform/runtime/scene.h"
#include "platform/sdk/ad_network.h"
#include "platform/testing/test_world.h"
#include "services/ads_manager.h"

namespace korvane::content {
namespace {

class MenuLook : public ::testing::Test {
protected:
    void SetUp() override {
        // The ad network is one object for the whole process, so it is reset before and after each
        // test to keep one test's state out of the next.
        engine::sdk::AdNetwork::Instance().Reset();
        std::string error;
        if (!Assets::Loaded()) {
            ASSERT_TRUE(Assets::Load(Assets::DefaultFolder(), error)) << error;
        }
        world.SpawnNamed<AdsManager>("AdsManager");
        world.Step(3);
        // The scenes have to be registered before one can be loaded by name, and the menu instance
        // is fetched only after the load and three steps.
        RegisterScenes();
        ASSERT_TRUE(engine::SceneManager::Load(kMainMenuScene));
        world.Step(3);
        menu = MainMenuController::Instance();
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override { engine::sdk::AdNetwork::Instance().Reset(); }

    // Counts the burst's items in a draw list and hands back the width of the last one. With no
    // item in the list the size is left as it was.
    int BurstItems(const engine::DrawList& list, float& size) {
        int n = 0;
        for (const auto& item : list.ui)
            if (item.object->name == "SpendCurrencyParticles") {
                ++n;
                size = item.rect.width;
            }
        return n;
    }

    engine::testing::World world;
    MainMenuController* menu = nullptr;
};

TEST_F(MenuLook, NothingOfTheMenuHangsOffAWideOrASquareScreen) {
    // The first size is 20:9 and the second 4:3, one wider and one narrower than the 16:9 used for
    // the burst test.
    for (engine::Vector2 size : {engine::Vector2{2400, 1080}, engine::Vector2{1440, 1080}}) {
        SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
        engine::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        // The new screen size gets a step before the draw list is gathered, so the layout can
        // follow it.
        world.Step();
        engine::DrawList list;
        engine::Rendering::Gather(list);
        // An empty list would pass every bound below, so it must hold something first.
        ASSERT_FALSE(list.ui.empty());
        for (const auto& item : list.ui) {
            SCOPED_TRACE(item.object->name);
            // Half a pixel of rounding is allowed at each edge.
            EXPECT_GE(item.rect.x, -0.5f);
            EXPECT_GE(item.rect.y, -0.5f);
            EXPECT_LE(item.rect.x + item.rect.width, size.x + 0.5f);
            EXPECT_LE(item.rect.y + item.rect.height, size.y + 0.5f);
        }
    }
}

TEST_F(MenuLook, TheMenuCameraLooksAtItsBackdrop) {
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject.name, "MainCamera");
    engine::DrawList list;
    engine::Rendering::Gather(list);
    ASSERT_EQ(list.views.size(), 1u);
    EXPECT_EQ(list.views[0].clearColor, ColorOf(Look::MenuSky));
    int crates = 0;
    for (const auto& m : list.meshes) {
        if (m.object->name != "Crate") continue;
        ++crates;
        // The zero point taken through the mesh's matrix is the crate's origin in the world.
        // Viewport x runs from 0 at the left edge to 1 at the right, and z is the distance in
        // front of the camera, so a crate behind it would fail on z.
        engine::Vector3 v = camera->WorldToViewportPoint(m.world.MultiplyPoint3x4({}));
        EXPECT_GT(v.z, 2);
        EXPECT_GT(v.x, 0);
        EXPECT_LT(v.x, 1);
        EXPECT_EQ(m.material->color, ColorOf(Look::MenuCrate));
    }
    // The loop skips other meshes, so this count also proves that the crates were there to be
    // checked.
    EXPECT_EQ(crates, 3);
    EXPECT_EQ(list.lights.size(), 1u);
}

TEST_F(MenuLook, SpendingCoinsBurstsFifteenCoinsOverTheCanvasThatFadeAway) {
    // Both sizes are 16:9, 1920 by 1080 and 1280 by 720, so only the scale of the canvas changes
    // between the rounds.
    for (int height : {1080, 720}) {
        SCOPED_TRACE(height);
        engine::Screen::SetSize(height * 16 / 9, height);
        world.Step();
        menu->showSpendCurrencyParticles();
        engine::DrawList list;
        engine::Rendering::Gather(list);
        float size = 0;
        // The coins are looked for among the UI items right after the call, with no step in
        // between, so the burst has to put out all 15 at once.
        EXPECT_EQ(BurstItems(list, size), 15);
        EXPECT_TRUE(list.particles.empty()) << "UI particles are not drawn in the world";
        // Sizes are canvas units, so the coins keep their share of the screen.
        EXPECT_NEAR(size, 28.0f * static_cast<float>(height) / 1080, 0.5f);
        // After one second the coins must be gone, which also leaves the canvas empty for the next
        // height. At 1080 a coin is 28 pixels wide and at 720 about 18.7.
        world.StepSeconds(1);
        // The same list is gathered into again, so the 15 items of the first gathering must not
        // remain in it.
        engine::Rendering::Gather(list);
        EXPECT_EQ(BurstItems(list, size), 0);
    }
}

}  // namespace
}  // namespace korvane::content
