/*
 * Gives the inventory tests a running level and the helpers to drive and read it. SetUp loads the
 * assets, starts the ads manager, builds the level through the scene manager and only then
 * collects its pointers, so a test can use them as soon as its body starts. Tests act by calling
 * the inventory or by Click, which goes through the UI, and read the outcome from the shared
 * records, the entries in the on-screen lists, the dialog boxes, the trace or an EventProbe.
 */
#pragma once
// The level the inventory tests run in: the "Gameplay" level objects with the real HUD and
// inventory, the real player with its inventory actions, and fresh inventory records.

#include <gtest/gtest.h>

#include <string>

#include "content/assets.h"
#include "content/inventory_content.h"
#include "content/player_prefab.h"
#include "content/scenes.h"
#include "core/dialog.h"
#include "core/dialog_box.h"
#include "core/game_controller.h"
#include "core/game_data.h"
#include "hud/gameplay_ui_controller.h"
#include "inventory/inventory_detail.h"
#include "inventory/inventory_item.h"
#include "inventory/inventory_system.h"
#include "inventory/player_inventory_action.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"
#include "platform/sdk/ad_network.h"
#include "platform/testing/test_world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "player/fps_player.h"
#include "player/input_control.h"
#include "services/ads_manager.h"

namespace inventory_test {

using Korvane::Generic::InventoryType;

// Records what one of the inventory's events publishes while it is subscribed.
class EventProbe {
public:
    struct Call {
        InventoryType type;
        float amount;
        double at;  // scaled time
    };
    // The event keeps this object's address until the destructor removes it, so a probe has to
    // stay where it was built and end before the event does. Calls made earlier are not seen.
    explicit EventProbe(Korvane::Inventory::InventorySystem::ivItem& event) : event_(event) {
        event_.Add(this, &EventProbe::Hear);
    }
    ~EventProbe() { event_.Remove(this, &EventProbe::Hear); }
    void Hear(InventoryType type, float amount) {
        calls.push_back({type, amount, engine::Time::ScaledTime()});
    }
    // Kept in order of arrival, so the difference between two times is the gap between two events.
    std::vector<Call> calls;

private:
    Korvane::Inventory::InventorySystem::ivItem& event_;
};

class InventoryScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The ad network is one object for the process. It is reset here and again in TearDown so
        // that no test inherits another's settings.
        engine::sdk::AdNetwork::Instance().Reset();
        std::string error;
        // Fresh records for every test: the asset is one object for the whole run.
        ASSERT_TRUE(korvane::content::Assets::Load(korvane::content::Assets::DefaultFolder(), error))
            << error;
        ads = &world.SpawnNamed<AdsManager>("AdsManager");
        world.Step(3);
        engine::SceneManager::Register("InventoryLevel", 2, [](engine::Scene& scene) {
            // Building the level has to come first: the player is built on the GameController
            // instance that exists only once the level does.
            korvane::content::BuildGameplayLevel(scene);
            auto& player = korvane::content::BuildPlayer(*Korvane::GameController::Instance(), {0, 0, 0});
            korvane::content::AddPlayerInventory(player);
        });
        ASSERT_TRUE(engine::SceneManager::Load("InventoryLevel"));
        controller = Korvane::GameController::Instance();
        ASSERT_NE(controller, nullptr);
        // Frames run before the remaining pointers are taken, so that the new objects have started
        // and are linked to the controller.
        world.Step(3);
        inventory = Korvane::Inventory::InventorySystem::Instance();
        player = controller->fpsPlayer.Get();
        actions = controller->ivAction.Get();
        dialog = Korvane::Controller::Dialog::Instance();
        ASSERT_NE(inventory, nullptr);
        ASSERT_NE(player, nullptr);
        ASSERT_NE(actions, nullptr);
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override { engine::sdk::AdNetwork::Instance().Reset(); }

    static Korvane::Inventory::InventoryDetail& Records() { return korvane::content::Assets::Inventory(); }
    // Ask only for a kind that has a record, because the result is dereferenced; the test that
    // deletes a record calls getCurrentDetail itself.
    static Korvane::Inventory::Details& Detail(InventoryType type) {
        auto* d = Records().getCurrentDetail(type);
        EXPECT_NE(d, nullptr);
        return *d;
    }
    // The active children of a list (also of a group list on the closed inventory screen), in
    // sibling order.
    std::vector<engine::GameObject*> Entries(const char* list) const {
        std::vector<engine::GameObject*> out;
        engine::GameObject* go = engine::GameObject::Find(list);
        // Find returns active objects, so it misses a group on the closed screen. The inventory's
        // own group references reach it there and take priority on a name match.
        for (const auto& group : inventory->ivGroups)
            if (group.uiParrent && group.uiParrent->gameObject.name == list)
                go = &group.uiParrent->gameObject;
        for (int i = 0; go && i < go->transform.ChildCount(); ++i) {
            // An entry already marked for destruction can still be a child for the moment; leaving
            // it out keeps the count right. A list that is not found gives an empty result too.
            auto& child = go->transform.GetChild(i)->gameObject;
            if (child.ActiveSelf() && !child.IsDestroyPending()) out.push_back(&child);
        }
        return out;
    }
    static std::vector<std::string> Names(const std::vector<engine::GameObject*>& entries) {
        std::vector<std::string> out;
        for (auto* e : entries) out.push_back(e->name);
        return out;
    }
    static bool Click(engine::GameObject* go) {
        auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
        return button && engine::Ui::Click(*button);
    }
    static bool Click(const char* name) { return Click(engine::GameObject::Find(name)); }
    static int Traced(const char* event, const std::string& fragment = "") {
        int n = 0;
        // An empty fragment counts each line of the event.
        for (const auto& line : engine::Trace::RecordedEvents(event))
            if (fragment.empty() || line.find(fragment) != std::string::npos) ++n;
        return n;
    }
    bool LargeBoxShows(const std::string& title) const {
        auto* box = dialog->largePopUp.Get();
        return box && box->gameObject.ActiveInHierarchy() && box->headingText &&
               box->headingText->text == title;
    }
    bool SmallBoxShows(const std::string& title) const {
        auto* box = dialog->smallPopUp.Get();
        return box && box->gameObject.ActiveInHierarchy() && box->headingText &&
               box->headingText->text == title;
    }
    // The chosen box must be set on the dialog; only its button is checked for null.
    bool PressDialog(bool large, bool positive) {
        auto* box = large ? dialog->largePopUp.Get() : dialog->smallPopUp.Get();
        auto* button = positive ? box->positiveButton.Get() : box->negativeButton.Get();
        return button && engine::Ui::Click(*button);
    }

    engine::testing::World world;
    AdsManager* ads = nullptr;
    Korvane::GameController* controller = nullptr;
    Korvane::Inventory::InventorySystem* inventory = nullptr;
    Korvane::Player::FPSPlayer* player = nullptr;
    Korvane::Inventory::PlayerInventoryAction* actions = nullptr;
    Korvane::Controller::Dialog* dialog = nullptr;
};

}  // namespace inventory_test
