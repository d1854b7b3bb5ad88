// What the real levels look like: the Gameplay scene's draw list (the held weapon in front of
// the camera, the HUD's bars at their anchored rectangles, hidden things absent), the camera
// the first-person kit drives, and the menu's look.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ai/drop_container.h"
#include "ai/pooling_manager.h"
#include "content/assets.h"
#include "content/looks.h"
#include "content/scenes.h"
#include "core/game_controller.h"
#include "inventory/player_inventory_action.h"
#include "menu/main_menu_controller.h"
#include "mission/bomb/bomb_planting_controller.h"
#include "mission/bomb/planted_bomb_behaviour.h"
#include "mission/mission_handler.h"
#include "platform/fpskit/camera_control.h"
#include "platform/fpskit/iron_sights.h"
#include "platform/fpskit/weapon_manager.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/rendering.h"
#include "platform/runtime/scene.h"
#include "platform/sdk/ad_network.h"
#include "platform/testing/test_world.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"
#include "player/fps_player.h"
#include "player/input_control.h"
#include "services/ads_manager.h"

namespace korvane::content {
namespace {

// Gives the first drawn mesh whose object has this name, or null if none is drawn. The pointer
// leads into the list's own storage, so it must not be used once the list is gone or has been
// filled again.
const engine::DrawMesh* MeshNamed(const engine::DrawList& list, const std::string& name) {
    auto it = std::find_if(list.meshes.begin(), list.meshes.end(),
                           [&](const engine::DrawMesh& m) { return m.object->name == name; });
    return it == list.meshes.end() ? nullptr : &*it;
}

// The same search among the HUD's items; null means that no item of this name is drawn.
const engine::DrawUiItem* UiNamed(const engine::DrawList& list, const std::string& name) {
    auto it = std::find_if(list.ui.begin(), list.ui.end(),
                           [&](const engine::DrawUiItem& m) { return m.object->name == name; });
    return it == list.ui.end() ? nullptr : &*it;
}

// Brings each test to the same point: assets loaded, the gameplay scene entered, the player on the
// ground with a weapon in hand, and the weapon manager and main camera looked up. The order
// matters, because the objects sought at the end belong to the scene loaded before.
class GameplayLook : public ::testing::Test {
protected:
    void SetUp() override {
        // The ad network is one instance that outlives a test, so it is reset before and after
        // each one to keep its state from leaking into the next.
        engine::sdk::AdNetwork::Instance().Reset();
        std::string error;
        // Assets stay loaded between tests, so a later test in the same process skips the reading.
        if (!Assets::Loaded()) {
            ASSERT_TRUE(Assets::Load(Assets::DefaultFolder(), error)) << error;
        }
        world.SpawnNamed<AdsManager>("AdsManager");
        world.Step(3);
        // Registration has to come before the load, which asks for a scene by its key.
        RegisterScenes();
        ASSERT_TRUE(engine::SceneManager::Load(kGameplayScene));
        LandOnFoot();
        weapons = engine::FindFirst<engine::fps::WeaponManager>();
        ASSERT_NE(weapons, nullptr);
        // A new player lands with an empty hand; hold the sub-machine gun as an equip from the bag does.
        Korvane::GameController::Instance()->ChangeWeapon(4, 30);
        // Both conditions are needed: a weapon can be current while the switch to it is still
        // running, and its place in the view is only worth measuring once that is over.
        ASSERT_TRUE(world.StepUntil([&] { return weapons->currentWeapon && !weapons->switching; }, 600));
        world.Step(2);
        camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
    }
    void TearDown() override { engine::sdk::AdNetwork::Instance().Reset(); }

    // The level begins in the air: be pushed out, open the canopy and glide down to the player.
    void LandOnFoot() {
        // Gives null as long as the object or its Button is missing, so the same lookup can be
        // polled while waiting and then used for the click.
        auto button = [](const char* name) -> engine::Button* {
            auto* go = engine::GameObject::Find(name);
            return go ? go->GetComponent<engine::Button>() : nullptr;
        };
        ASSERT_TRUE(world.StepUntil([&] { return button("ParachuteButton") != nullptr; }, 60 * 60));
        // The click comes a second after the button appears. Landing is then told by the
        // StartMessage object and not by the player's height.
        world.StepSeconds(1);
        ASSERT_TRUE(engine::Ui::Click(*button("ParachuteButton")));
        ASSERT_TRUE(
            world.StepUntil([] { return engine::GameObject::Find("StartMessage") != nullptr; }, 60 * 90));
    }

    // Collects what the scene would draw at this moment. A list keeps the entries it was given, so
    // a test gathers again after changing something, and pointers into the list it overwrites are
    // then dead.
    engine::DrawList Gather() {
        engine::DrawList list;
        engine::Rendering::Gather(list);
        return list;
    }

    engine::testing::World world;
    engine::fps::WeaponManager* weapons = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(GameplayLook, TheHeldWeaponIsDrawnInFrontOfTheMainCamera) {
    const std::string held = weapons->currentWeapon->gameObject.name;
    // Pins down what the set-up put in the hand, since the model's name and the colour checked
    // below both follow from it.
    ASSERT_EQ(held, "MP5");
    for (bool firstPerson : {false, true}) {
        SCOPED_TRACE(firstPerson ? "first person" : "third person");
        auto* controller = Korvane::GameController::Instance();
        controller->gameType =
            firstPerson ? Korvane::Generic::GameType::FPS : Korvane::Generic::GameType::TPS;
        // gameType is written first because ApplyCameraMode takes no argument and has to find the
        // mode already set.
        controller->ApplyCameraMode();
        world.Step(2);
        engine::DrawList list = Gather();
        // ASSERT, because views[0] is read from here on.
        ASSERT_EQ(list.views.size(), 1u);
        EXPECT_EQ(list.views[0].camera, camera);

        // Held in front of the eye in first person; from behind it would float before the lens.
        const engine::DrawMesh* model = MeshNamed(list, held + "Model");
        ASSERT_NE(model, nullptr);
        // The model is in the list in both modes; what changes is whether the view takes its
        // layer. So hiding is tested with Sees here, and a missing entry would be a failure. The
        // body below works the other way round.
        EXPECT_EQ(list.views[0].Sees(model->layer), firstPerson);
        EXPECT_EQ(model->material->color, ColorOf(Look::SubMachineGun));
        // Its whole box is on screen and beyond the near plane, within arm's reach.
        for (float x : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) {
                // Takes the four corners of the box's upper face, where y is 0.5, through the
                // model's matrix into the world and from there to the viewport. There 0 to 1 spans
                // the screen in x and y, and z is the distance in front of the camera.
                engine::Vector3 v = camera->WorldToViewportPoint(model->world.MultiplyPoint3x4({x, 0.5f, z}));
                EXPECT_GT(v.x, 0);
                EXPECT_LT(v.x, 1);
                EXPECT_GT(v.y, 0);
                EXPECT_LT(v.y, 1);
                EXPECT_GT(v.z, camera->nearClipPlane);
                EXPECT_LT(v.z, 1.5f);
            }
        // Weapons not in the hand are not drawn.
        EXPECT_EQ(MeshNamed(list, "Ak47Model"), nullptr);
        EXPECT_EQ(MeshNamed(list, "GrenadeModel"), nullptr);

        // From inside the head the player's own body is left out; from behind it is seen.
        const engine::DrawMesh* body = MeshNamed(list, "BodyModel");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->shape, engine::PrimitiveType::Capsule);
        EXPECT_EQ(list.views[0].Sees(body->layer), !firstPerson);
    }
}

// Drawn meshes of a name under an object of another name.
const engine::DrawMesh* MeshUnder(const engine::DrawList& list, const std::string& owner,
                                  const std::string& name) {
    for (const auto& m : list.meshes) {
        if (m.object->name != name) continue;
        // Climbs through all the ancestors, starting at the parent, so the owner may stand several
        // levels up and a mesh never counts as its own owner.
        for (auto* t = m.object->transform.Parent(); t; t = t->Parent())
            if (t->gameObject.name == owner) return &m;
    }
    // Null also when the name is drawn, but only under other owners. That lets BoxModel be shown
    // under SupplyDrop and still count as hidden under BagWarehouse.
    return nullptr;
}

TEST_F(GameplayLook, ContainersWeaponsDoorsThePoolAndClothesHaveTheirLooks) {
    using Korvane::Generic::InventoryType;
    // What lies at the map's places shows the model of its kind, and only that one.
    const struct {
        const char* owner;
        const char* shown;
        Look look;
        const char* hidden;
    } things[] = {
        {"SupplyDrop", "BoxModel", Look::LootBox, "BagModel"},
        {"BagWarehouse", "BagModel", Look::LootBag, "BoxModel"},
        {"RifleSquare", "M4Model", Look::Rifle, "BoxModel"},
        {"ShotgunDepot", "ShotGunModel", Look::Shotgun, "Ak47Model"},
        {"DepotDoor", "LeafModel", Look::Door, ""},
        {"Body", "OutfitBoxerPantModel", Look::Underpants, "OutfitPantModel"},
        {"Body", "LegsFootModel", Look::Skin, "OnlyFootModel"},
    };
    engine::DrawList list = Gather();
    for (const auto& t : things) {
        SCOPED_TRACE(std::string(t.owner) + "/" + t.shown);
        // Looked up by owner and name together, because the same model name turns up under several
        // containers.
        const engine::DrawMesh* mesh = MeshUnder(list, t.owner, t.shown);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->material->color, ColorOf(t.look));
        if (*t.hidden) {
            EXPECT_EQ(MeshUnder(list, t.owner, t.hidden), nullptr);
        }
    }
    // The pool's trigger lies in the water the map shows there.
    auto* pool = engine::GameObject::Find("Pool");
    const engine::DrawMesh* water = MeshNamed(list, "SwimmingPoolModel");
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(water, nullptr);
    // The matrix applied to the origin gives the middle of the water. Only x and z are compared,
    // so the trigger and the surface may differ in height.
    const engine::Vector3 at = water->world.MultiplyPoint({0, 0, 0});
    EXPECT_NEAR(at.x, pool->transform.Position().x, 1e-3f);
    EXPECT_NEAR(at.z, pool->transform.Position().z, 1e-3f);

    // Used from the bag, pants replace the boxers on the body.
    auto* actions = engine::FindFirst<Korvane::Inventory::PlayerInventoryAction>();
    ASSERT_NE(actions, nullptr);
    actions->InventoryAction(InventoryType::Pant, 1);
    world.Step(2);
    // Overwrites the list, so the water pointer from above must not be used after this line.
    list = Gather();
    const engine::DrawMesh* pants = MeshUnder(list, "Body", "OutfitPantModel");
    ASSERT_NE(pants, nullptr);
    EXPECT_EQ(pants->material->color, ColorOf(Look::Pants));
    // The boxers have to leave the draw list, not merely be covered by the pants.
    EXPECT_EQ(MeshUnder(list, "Body", "OutfitBoxerPantModel"), nullptr);

    // A dead soldier's box, filled from the pool, shows as a mystery box.
    auto* box = Korvane::AI::PoolingManager::Instance()->getPoolGameObject(
        Korvane::AI::PoolObjectType::PickUpItem, {0, 0, 0}, engine::Quaternion::Identity());
    ASSERT_NE(box, nullptr);
    Korvane::AI::DropContainer::Of(*box)->SetPickUpItem({InventoryType::Foods},
                                                        Korvane::AI::DropContainer::MysteryBox);
    world.Step(2);
    list = Gather();
    // The owner's name is read from the object, so the test does not depend on what the pool calls
    // its boxes.
    const engine::DrawMesh* mystery = MeshUnder(list, box->name, "MysteryBoxModel");
    ASSERT_NE(mystery, nullptr);
    EXPECT_EQ(mystery->material->color, ColorOf(Look::MysteryBox));
}

TEST_F(GameplayLook, TheMapItsPropsAndItsSunHaveTheirLooks) {
    engine::DrawList list = Gather();
    // size is the full edge length of the collider along each axis, not half of it.
    struct Expect {
        const char* parent;
        Look look;
        engine::Vector3 size;
    };
    const Expect props[] = {
        {"Crate1", Look::Crate, {1.4f, 1.4f, 1.4f}},
    };
    for (const Expect& e : props) {
        SCOPED_TRACE(e.parent);
        auto it = std::find_if(list.meshes.begin(), list.meshes.end(), [&](const engine::DrawMesh& m) {
            auto* parent = m.object->transform.Parent();
            // An object at the top of the scene has no parent, so that is tested before the name
            // is read.
            return parent && parent->gameObject.name == e.parent;
        });
        ASSERT_NE(it, list.meshes.end());
        EXPECT_EQ(it->material->color, ColorOf(e.look));
        EXPECT_EQ(it->material->unlit, LookOf(e.look).unlit);
        // A unit box scaled to the collider it shows.
        EXPECT_NEAR(it->world.MultiplyVector({1, 0, 0}).Magnitude(), e.size.x, 1e-4f);
        EXPECT_NEAR(it->world.MultiplyVector({0, 1, 0}).Magnitude(), e.size.y, 1e-4f);
    }
    // The map's ground is its own relief mesh, not a box.
    const engine::DrawMesh* ground = MeshNamed(list, "GroundModel");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->material->color, ColorOf(Look::Ground));
    const struct {
        const char* name;
        Look look;
    } pieces[] = {{"House01_northModel", Look::BuildingWall},
                  {"House01_roofModel", Look::Roof},
                  {"Crate1Model", Look::Crate},
                  {"Street1Model", Look::Street},
                  {"Fence1Model", Look::Fence},
                  {"SwimmingPoolModel", Look::PoolWater},
                  {"SpineModel", Look::SoldierUniform},
                  {"HeadModel", Look::SoldierSkin}};
    for (const auto& p : pieces) {
        // Where several objects share a name, the first one drawn stands for all of them.
        const engine::DrawMesh* mesh = MeshNamed(list, p.name);
        ASSERT_NE(mesh, nullptr) << p.name;
        EXPECT_EQ(mesh->material->color, ColorOf(p.look)) << p.name;
    }
    // Exactly one light, so that the checks on lights[0] can only be about the sun.
    ASSERT_EQ(list.lights.size(), 1u);
    EXPECT_EQ(list.lights[0].type, engine::LightType::Directional);
    // The direction is the way the light travels, so a negative y points at the ground.
    EXPECT_LT(list.lights[0].direction.y, 0);  // the sun shines down
    EXPECT_EQ(list.views[0].clearColor, ColorOf(Look::Sky));
}

TEST_F(GameplayLook, EachMissionsThingsAreDrawnWithTheirLooksOnceItsMissionShowsThem) {
    auto* missions = Korvane::Mission::MissionHandler::Instance();
    ASSERT_NE(missions, nullptr);
    // The rescue mission's first entry is read on the next line, so the list must not be empty.
    ASSERT_FALSE(missions->rescueMission.empty());
    // The hostage's object names are built from the name of the rescue entry, so the test follows
    // the map if that entry is renamed.
    const std::string hostage = missions->rescueMission[0].hostageRescues[0]->name + "Hostage";
    // The names are std::string and not const char*, because some are joined on the spot and a
    // pointer into such a temporary would dangle.
    const struct {
        std::string name;
        Look look;
    } things[] = {{"PlantWarehouseModel", Look::PlantingPoint},
                  {"PlantSquareModel", Look::PlantingPoint},
                  {"EnemyBombDepotModel", Look::Bomb},
                  {"EnemyBombDepotIndicatorModel", Look::BombIndicator},
                  {hostage + "Model", Look::Hostage},
                  {hostage + "MarkerModel", Look::HostageMarker},
                  {"Keypad", Look::Keypad}};
    // Gathered before any set-up, so that being drawn later can be put down to the set-up and not
    // to having been there from the start.
    engine::DrawList before = Gather();
    for (const auto& t : things)
        EXPECT_EQ(MeshNamed(before, t.name), nullptr) << t.name << " hidden at first";

    // As each mission's set-up shows its objects, and as the planting view kneels at its keypad.
    missions->PlantingMission[0].SetMission();
    missions->DefusingMission[0].SetMission();
    missions->rescueMission[0].SetMission();
    // The keypad is part of the planting view's model and not of a mission's objects, so it is
    // switched on by itself.
    Korvane::Bomb::BombPlantingController::Instance()->animatedModel->SetActive(true);
    world.Step();
    engine::DrawList list = Gather();
    for (const auto& t : things) {
        const engine::DrawMesh* mesh = MeshNamed(list, t.name);
        ASSERT_NE(mesh, nullptr) << t.name;
        EXPECT_EQ(mesh->material->color, ColorOf(t.look)) << t.name;
        EXPECT_EQ(mesh->material->unlit, LookOf(t.look).unlit) << t.name;
    }

    // The bomb's own seconds, when the HUD's line does not show them.
    auto* bomb =
        engine::GameObject::Find("EnemyBombDepot")->GetComponent<Korvane::Bomb::PlantedBombBehaviour>();
    bomb->SetDetail("1", 40, engine::Vector3::Zero(), false);
    // Only two steps pass after the 40 seconds are set, so the text still reads 40 when it is
    // checked.
    world.Step(2);
    list = Gather();
    // Texts in the world have a list of their own, apart from meshes and HUD items, so neither of
    // the name helpers can find them.
    auto text = std::find_if(list.texts.begin(), list.texts.end(), [](const engine::DrawText3D& t) {
        return t.object->name == "EnemyBombDepotReminder";
    });
    ASSERT_NE(text, list.texts.end());
    EXPECT_EQ(text->text, "40 sec");
    EXPECT_EQ(text->color, ColorOf(Look::BombTimer));
}

// Hides things in two ways, by disabling one renderer and by switching off a whole object, and
// checks that exactly those meshes leave the list.
TEST_F(GameplayLook, HiddenObjectsAndDisabledRenderersAreAbsent) {
    engine::GameObject* target = engine::GameObject::Find("Crate1");
    engine::GameObject* zone = engine::GameObject::Find("Guard01");
    ASSERT_TRUE(target && zone);
    auto* targetModel = target->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(targetModel, nullptr);
    engine::DrawList all = Gather();
    const std::size_t before = all.meshes.size();
    // Counts what is drawn anywhere below the guard, because switching off an object takes
    // everything under it out of the list.
    const auto underZone = std::count_if(
        all.meshes.begin(), all.meshes.end(),
        [&](const engine::DrawMesh& m) { return m.object->transform.IsChildOf(zone->transform); });
    // More than one mesh, so the test really covers a subtree and not a single part.
    ASSERT_GT(underZone, 1);
    // No step follows these two changes: the list has to reflect them as soon as it is gathered
    // again.
    targetModel->SetEnabled(false);
    zone->SetActive(false);
    engine::DrawList list = Gather();
    // With 100 meshes at first and 5 of them under the guard, 100 - 1 - 5 = 94 must be left. This
    // holds only while the crate is not below the guard, or its mesh would be taken off twice. The
    // cast is there because count_if gives a signed number.
    EXPECT_EQ(list.meshes.size(), before - 1 - static_cast<std::size_t>(underZone));
    for (const auto& m : list.meshes) {
        EXPECT_NE(m.object, &targetModel->gameObject);
        EXPECT_FALSE(m.object->transform.IsChildOf(zone->transform));
    }
    EXPECT_EQ(UiNamed(list, "ShieldBarFill"), nullptr);  // the shield bar waits for a shield
    // The health bar is the counter-check: it shows that the HUD is being drawn, so the shield
    // bar's absence means something.
    EXPECT_NE(UiNamed(list, "HealthBarFill"), nullptr);
}

struct ScreenSize {
    int width, height;
};

// Takes the landed level from GameplayLook and adds a screen size as the parameter, so the whole
// landing runs again for each size.
class GameplayHudBars : public GameplayLook, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(GameplayHudBars, SitAtTheRectanglesTheirAnchorsGive) {
    const int w = GetParam().width, h = GetParam().height;
    // The size changes after the level is up, so the HUD has to follow a change while running; the
    // step lets it lay itself out before the list is gathered.
    engine::Screen::SetSize(w, h);
    world.Step();
    engine::DrawList list = Gather();
    EXPECT_EQ(list.screenWidth, w);
    // The HUD is made for 1920 x 1080 and scales so that all of that fits the screen.
    const float s = std::min(static_cast<float>(w) / 1920, static_cast<float>(h) / 1080);
    struct Bar {
        const char* name;
        engine::Vector2 centre;  // from the screen's centre, in HUD units
        engine::Vector2 size;
    };
    const Bar bars[] = {
        {"HealthBarFill", {-700, 450}, {320, 16}},
        {"HealthBarText", {-700, 480}, {320, 40}},
        {"KillFill", {0, 440}, {300, 16}},
        {"KillText", {0, 480}, {300, 50}},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.name);
        const engine::DrawUiItem* item = UiNamed(list, b.name);
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(item->rect.width, b.size.x * s, 0.01f);
        EXPECT_NEAR(item->rect.height, b.size.y * s, 0.01f);
        // rect.x is the left edge, so half the width is added to get the centre. At 1440 x 1080
        // the scale is 0.75: the health bar is 320 x 0.75 = 240 wide with its centre at 720 - 700
        // x 0.75 = 195, and so reaches from 75 to 315.
        EXPECT_NEAR(item->rect.x + item->rect.width / 2, w / 2.0f + b.centre.x * s, 0.01f);
        EXPECT_NEAR(item->rect.y + item->rect.height / 2, h / 2.0f + b.centre.y * s, 0.01f);
    }
    // Nothing of the HUD hangs off the screen, on a wide phone either.
    for (const engine::DrawUiItem& item : list.ui) {
        SCOPED_TRACE(item.object->name);
        // The slack of 0.01 takes up rounding for an item that lies exactly on the edge of the
        // screen.
        EXPECT_GE(item.rect.x, -0.01f);
        EXPECT_GE(item.rect.y, -0.01f);
        EXPECT_LE(item.rect.x + item.rect.width, w + 0.01f);
        EXPECT_LE(item.rect.y + item.rect.height, h + 0.01f);
    }
    const engine::DrawUiItem* fill = UiNamed(list, "HealthBarFill");
    // Read without a null check, as the loop over the bars has already asserted that this one is
    // in the list.
    EXPECT_EQ(fill->kind, engine::UiItemKind::Sprite);
    // The fill is a share from 0 to 1, and zero is left out because a player who has just landed
    // still has health.
    EXPECT_GT(fill->fillAmount, 0);
    EXPECT_LE(fill->fillAmount, 1);
}

// One screen of the HUD's own shape, one wider and one narrower. 1280 x 720 scales by 2/3 on both
// axes; at 2400 x 1080 the height decides, min(1.25, 1) = 1; at 1440 x 1080 the width does,
// min(0.75, 1) = 0.75.
INSTANTIATE_TEST_SUITE_P(Screens, GameplayHudBars,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{2400, 1080},
                                           ScreenSize{1440, 1080}),
                         [](const auto& info) {
                             // Names each run by its size, such as 1280x720. GoogleTest takes only
                             // letters, digits and underscores here, so the separator has to be a
                             // letter.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(GameplayLook, TheCameraTakesTheIronSightsFieldOfView) {
    auto* sights = engine::FindFirst<engine::fps::IronSights>();
    ASSERT_NE(sights, nullptr);
    // Compared once before zooming and again after it, so the camera is shown to follow the sights
    // and not just to begin with the same value.
    EXPECT_FLOAT_EQ(camera->fieldOfView, sights->fieldOfView);
    auto* player = engine::FindFirst<Korvane::Player::FPSPlayer>();
    auto* input = player->GetComponent<Korvane::Player::InputControl>();
    sights->zoomMode = 0;
    // The zoom is asked for through the player's input and not by writing a field of view, so the
    // whole way from input through sights to camera is tried.
    input->zoomHold = true;
    world.StepSeconds(1);
    // The field of view needs time to narrow, hence the second of stepping above; after that it
    // must be more than 5 degrees below the default.
    EXPECT_LT(camera->fieldOfView, sights->defaultFov - 5);
    EXPECT_FLOAT_EQ(camera->fieldOfView, sights->fieldOfView);
    input->zoomHold = false;
}

}  // namespace
}  // namespace korvane::content
