/*
 * Checks what a freshly built level holds once the player prefab is in it: the components and
 * links of the player object, the body's animator, the HUD elements and the state after start-up.
 * The fixture tests read the level that PlayerScene::SetUp has already loaded and stepped, so they
 * mostly follow references and drive nothing. The last test makes its own world and registers its
 * own level, because it has to change the HUD before the player is built.
 */
#include <gtest/gtest.h>

#include "tests/player/player_scene.h"

#include "content/ui_builder.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/fpskit/iron_sights.h"
#include "platform/fpskit/npc_registry.h"
#include "platform/fpskit/player_body.h"
#include "platform/fpskit/screen_fade.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "player/aniamtion_state_behavior.h"
#include "player/ui_aim.h"

using namespace player_test;
namespace Slot = engine::fps::WeaponSlot;

namespace {

TEST_F(PlayerScene, ThePrefabBuildsThePlayerTheLevelExpects) {
    engine::GameObject& go = player->gameObject;
    EXPECT_EQ(go.layer, 11);
    EXPECT_EQ(go.tag, "Player");
    EXPECT_NE(go.GetComponent<engine::CharacterController>(), nullptr);
    // The count is exact, so an extra audio source on the player object fails here as well as a
    // missing one.
    EXPECT_EQ(go.GetComponents<engine::AudioSource>().size(), 2u);
    // These links are compared by identity with the objects the fixture found, so a controller
    // pointing at a second player or another camera fails, not just one with an empty reference.
    EXPECT_EQ(controller->FPSMAIN.Get(), &go);
    EXPECT_EQ(controller->inputControl.Get(), input);
    EXPECT_EQ(controller->fpsPlayer.Get(), player);
    EXPECT_EQ(controller->mainCamera.Get(), &player->CameraControlComponent->gameObject);
    EXPECT_NE(controller->playerCharacter.Get(), nullptr) << "the body registered itself";
    EXPECT_NE(engine::fps::NpcRegistry::Find(), nullptr);

    auto* look = player->MouseLookComponent.Get();
    ASSERT_NE(look, nullptr);
    EXPECT_FLOAT_EQ(look->sensitivity, 4);
    EXPECT_FLOAT_EQ(look->maximumY, 85);
    EXPECT_FLOAT_EQ(look->minimumY, -85);
    EXPECT_FLOAT_EQ(look->maximumX, 360);
    EXPECT_FLOAT_EQ(look->smoothSpeed, 0.35f);
    EXPECT_TRUE(look->OnUI);

    auto& weapons = *player->PlayerWeaponsComponent;
    // The loop runs from Knife up to, but not including, Count. The slot number is printed on
    // failure, and the grenade is checked apart from the loop because it has a field of its own.
    for (int slot = Slot::Knife; slot < Slot::Count; ++slot)
        EXPECT_NE(weapons.WeaponAt(slot), nullptr) << slot;
    EXPECT_NE(weapons.grenadeWeapon.Get(), nullptr);
    EXPECT_NE(player->IronsightsComponent.Get(), nullptr);
    EXPECT_NE(player->PainFadeComponent.Get(), nullptr);
    EXPECT_NE(player->LevelLoadFadeComponent.Get(), nullptr);
    EXPECT_FALSE(player->actionCamera->ActiveSelf());
    EXPECT_EQ(player->otherfx->spatialBlend, 0);
}

TEST_F(PlayerScene, TheBodyAnimatorHasTheActionStatesAndParameters) {
    auto& body = *controller->playerCharacter->animator;
    // The first argument of HasState is the animator layer: these five states belong to layer 0,
    // while Victory is looked up on layer 3.
    for (const char* state : {"PickItem", "OpenDoor", "DrinkWater", "KickDoor", "Die"})
        EXPECT_TRUE(body.HasState(0, state)) << state;
    EXPECT_TRUE(body.HasState(3, "Victory")) << "the cover layer";
    const auto& parameters = body.Controller()->Parameters();
    for (const char* name : {"KS", "MoveState", "Run", "Cover", "Jump", "LeftRight", "Victory"})
        EXPECT_GE(body.Controller()->FindParameter(name), 0) << name;
    // The loop proves that the seven names exist; the exact size then rules out an eighth
    // parameter.
    EXPECT_EQ(parameters.size(), 7u);
    EXPECT_NE(body.GetBehaviour<Korvane::Player::AniamtionStateBehavior>(), nullptr);
}

TEST_F(PlayerScene, TheHudCarriesTheBarsCrosshairAndTheDragAreaUnderItsControls) {
    engine::Transform& canvas = hud->transform;
    for (auto* bar :
         {player->uiHealth.Get(), player->uiHunger.Get(), player->uiThirst.Get(), player->uiShield.Get()}) {
        // Stops the test on a missing bar, since the next line dereferences it.
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->transform.IsChildOf(canvas));
    }
    EXPECT_EQ(player->uiHealth->gameObject.name, "HealthBar");
    EXPECT_TRUE(player->uiHealth->gameObject.ActiveSelf());
    // A bar the level does not use is still built and linked; its object is just inactive, so code
    // that follows the reference finds a bar.
    EXPECT_FALSE(player->uiHunger->gameObject.ActiveSelf()) << "hunger is off in this level";
    EXPECT_EQ(player->crosshairUiObj->name, "Crosshair");
    EXPECT_EQ(player->hitmarkerUiObj->name, "HitMarker");
    auto* aim = controller->uiAim.Get();
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(aim->transform.Parent(), &canvas);
    EXPECT_EQ(aim->transform.SiblingIndex(), 0) << "drawn first, so every control lies over it";
}

TEST_F(PlayerScene, StartingSetsUpTheLayersTheFadeAndTheSounds) {
    // Pairs of layers that must ignore each other after start-up. 11 is the player's own layer, as
    // the first test checks. The pair 11 and 13 further down must still collide, which shows that
    // ignoring is not simply on for everything.
    const int pairs[][2] = {{11, 12}, {12, 12}, {8, 2}, {8, 13}, {8, 12}, {8, 11}, {8, 10}};
    for (const auto& p : pairs)
        EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(p[0], p[1])) << p[0] << "," << p[1];
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(11, 13));
    auto* fade = player->levelLoadFadeObj->GetComponent<engine::Image>();
    // SetUp takes just three steps after loading the level, so the fade is still more than half
    // opaque here. A much longer settling time in the fixture would break this check.
    EXPECT_GT(fade->color.a, 0.5f) << "the level fades in from black";
    world.StepSeconds(1.6f);
    EXPECT_LT(fade->color.a, 0.01f);
    EXPECT_EQ(player->targetTransform.Position(), player->transform.Position()) << "the revive point";
}

// A HUD that already has the bars keeps them: the prefab adds none of its own.
TEST(PlayerPrefab, TakesTheBarsTheHudAlreadyHas) {
    engine::testing::World world;
    std::string error;
    // The loaded assets are static state that an earlier test may have filled, so they are loaded
    // only when needed.
    if (!korvane::content::Assets::Loaded()) {
        ASSERT_TRUE(korvane::content::Assets::Load(korvane::content::Assets::DefaultFolder(), error))
            << error;
    }
    // The order inside the builder is the point of the test: first the HUD, then a HealthBar on
    // it, and the player last, so the prefab meets a HUD that already has its bar.
    engine::SceneManager::Register("PrefabLevel", 2, [](engine::Scene& scene) {
        korvane::content::BuildGameplayLevel(scene);
        auto* controller = engine::FindFirst<Korvane::GameController>(true);
        if (!engine::FindFirst<Korvane::GamePlay::GameplayUIController>(true))
            korvane::content::BuildGameplayHud(*controller, korvane::content::Assets::Profile());
        auto* hud = engine::FindFirst<Korvane::GamePlay::GameplayUIController>(true);
        auto& bar = korvane::content::ui::Rect(hud->transform, "HealthBar", {0, 0}, {100, 20});
        bar.AddComponent<Korvane::Controller::UIElement>();
        if (!engine::FindFirst<Korvane::Player::FPSPlayer>(true))
            korvane::content::BuildPlayer(*controller, {});
    });
    ASSERT_TRUE(engine::SceneManager::Load("PrefabLevel"));
    world.Step(2);
    auto* player = engine::FindFirst<Korvane::Player::FPSPlayer>();
    ASSERT_NE(player, nullptr);
    int bars = 0;
    // Counts by name over all the elements found, not just the one the player is linked to, so a
    // bar added by the prefab beside the first would make it 2.
    for (auto* element : engine::FindAll<Korvane::Controller::UIElement>(true))
        if (element->gameObject.name == "HealthBar") ++bars;
    EXPECT_EQ(bars, 1);
    // The bar in use must hang directly under the HUD's root, which is where the builder above put
    // it.
    EXPECT_EQ(player->uiHealth->gameObject.transform.Parent(),
              &player->uiHealth->GetComponentInParent<Korvane::GamePlay::GameplayUIController>()->transform);
}

}  // namespace
