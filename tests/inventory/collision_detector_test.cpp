/*
 * Checks how the player's contacts with triggers lead to level failure, a stopped sprint, door
 * dialogs and the action button. Except in the pool test, which moves the player through a real
 * trigger, contacts are passed straight to the detector and followed by one step. What a door
 * offers depends on the key flag in the game data, which is set by picking up a key, by finding
 * one in the bag at start, or directly by a test. Opening and closing run on delays, so tests step
 * past these before reading the door.
 */
#include "tests/inventory/inventory_scene.h"

#include "inventory/collision_detector.h"
#include "inventory/key_system.h"

namespace {

using inventory_test::InventoryScene;
using Korvane::Generic::InventoryType;
using Korvane::Inventory::CollisionDetector;

class CollisionDetectorTest : public InventoryScene {
protected:
    // The base set-up must run first, since the player and controller used here come from it. A
    // failed assertion in SetUp keeps the test body from running with a null pointer.
    void SetUp() override {
        InventoryScene::SetUp();
        detector = player->GetComponent<CollisionDetector>();
        ASSERT_NE(detector, nullptr);
        input = controller->inputControl.Get();
        ASSERT_NE(input, nullptr);
    }
    // The two steps let the new door start before a test touches it. Contact is then made through
    // Touch, so the distant position does not matter.
    KeySystem& Door(bool kick = false) {
        auto& door = korvane::content::BuildLockedDoor(kick ? "KickDoor" : "Door", {50, 0, 50}, kick);
        world.Step(2);
        return door;
    }
    void Touch(engine::GameObject& go, bool enter) {
        detector->CollisionAction(&go, enter);
        world.Step();
    }
    bool ActionButtonShown() const { return engine::GameObject::Find("GenericButton") != nullptr; }
    // Yaw is compared through DeltaAngle because angles wrap: a closed leaf may read 359.9
    // degrees, which is only 0.1 from 0.
    float LeafYaw(KeySystem& door) const { return door.openRotationObj->transform.LocalEulerAngles().y; }
    CollisionDetector* detector = nullptr;
    Korvane::Player::InputControl* input = nullptr;
};

TEST_F(CollisionDetectorTest, WalkingThroughThePoolFailsTheLevelOnce) {
    korvane::content::BuildPool({30, 0, 0}, {4, 1, 4});
    world.Step();
    // Setting the position puts the player inside the pool, and the time that follows lets the
    // trigger report. Entering and leaving both report a failure, but only the first may end the
    // level.
    player->transform.SetPosition({30, 1, 0});
    world.StepSeconds(0.3f);
    player->transform.SetPosition({0, 1, 0});
    world.StepSeconds(0.3f);
    EXPECT_TRUE(controller->LevelEnded());
    EXPECT_EQ(Traced("level_failed"), 1);
    EXPECT_EQ(Traced("level_failed", "\"reason\":\"deadly_zone\""), 1);
    EXPECT_TRUE(engine::Log::Contains("failure (deadly_zone) ignored")) << "leaving reported too";
}

TEST_F(CollisionDetectorTest, EnteringAnyTriggerStopsASprintAndLeavingDoesNot) {
    auto& thing = engine::GameObject::Create("Crate");
    for (int layer : {0, CollisionDetector::kPickUpLayer, CollisionDetector::kDoorLayer}) {
        thing.layer = layer;
        input->Sprint();
        ASSERT_TRUE(input->sprintHold);
        // Leaving is tried first, while the sprint is still held, because the entry that follows
        // ends it.
        Touch(thing, false);
        EXPECT_TRUE(input->sprintHold) << layer;
        Touch(thing, true);
        EXPECT_FALSE(input->sprintHold) << layer;
    }
    EXPECT_FALSE(controller->LevelEnded());
}

TEST_F(CollisionDetectorTest, WithoutTheKeyTheDoorSaysSoAndOkLetsGoOfTheDialog) {
    auto& door = Door();
    Touch(door.gameObject, true);
    ASSERT_TRUE(LargeBoxShows("Don't have Key"));
    EXPECT_EQ(dialog->largePopUp->instructionText->text,
              "You dont have key to unlock find Key aur Watch Video to Unlock");
    EXPECT_FALSE(ActionButtonShown());
    ASSERT_TRUE(PressDialog(true, true));
    world.Step();
    EXPECT_FALSE(LargeBoxShows("Don't have Key"));
    // Both answer events must be empty again, or the next dialog's answer would also run this
    // door's handlers.
    EXPECT_EQ(Korvane::Controller::Dialog::YesButton.Count(), 0);
    EXPECT_EQ(Korvane::Controller::Dialog::NoButton.Count(), 0);
    Touch(door.gameObject, false);

    // "Watch Video" closes the box and unlocks nothing.
    engine::Log::Clear();
    Touch(door.gameObject, true);
    ASSERT_TRUE(PressDialog(true, false));
    world.Step();
    EXPECT_TRUE(engine::Log::Contains("Watch video"));
    EXPECT_FALSE(LargeBoxShows("Don't have Key"));
    EXPECT_EQ(Korvane::Controller::Dialog::YesButton.Count(), 0);
    EXPECT_EQ(Korvane::Controller::Dialog::NoButton.Count(), 0);
    world.StepSeconds(1);
    EXPECT_FALSE(door.isOpen);
    EXPECT_FALSE(controller->gameData->HasKey());
}

TEST_F(CollisionDetectorTest, TheKeyOpensEveryDoorWhichSwingsInAThirdOfASecondAndClosesAgain) {
    auto& door = Door();
    auto& other = korvane::content::BuildLockedDoor("OtherDoor", {60, 0, 50});
    world.Step(2);
    inventory->OnInventoryItemPick(InventoryType::LockKey, 1);
    EXPECT_TRUE(controller->gameData->HasKey());
    Touch(door.gameObject, true);
    ASSERT_TRUE(ActionButtonShown());
    EXPECT_EQ(controller->uiController->genericButton->GetComponent<engine::Image>()->sprite,
              controller->gameData->DoorOpenIcon());
    ASSERT_TRUE(Click("GenericButton"));
    world.Step();
    EXPECT_FALSE(ActionButtonShown()) << "hidden while the door swings";
    // The swing starts after animationDelay. At 0.2 seconds past it the door is not yet open, and
    // at 0.4 seconds it is.
    world.StepSeconds(door.animationDelay + 0.2f);
    EXPECT_FALSE(door.isOpen);
    world.StepSeconds(0.2f);
    EXPECT_TRUE(door.isOpen);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(LeafYaw(door), door.openAngle.y), 0, 0.5f);

    // The next approach offers to close it.
    Touch(door.gameObject, false);
    Touch(door.gameObject, true);
    EXPECT_EQ(controller->uiController->genericButton->GetComponent<engine::Image>()->sprite,
              controller->gameData->DoorCloseIcon());
    ASSERT_TRUE(Click("GenericButton"));
    world.StepSeconds(door.animationDelay + 0.5f);
    EXPECT_FALSE(door.isOpen);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(LeafYaw(door), 0), 0, 0.5f);

    // The key is kept, and the other door opens with it too.
    EXPECT_TRUE(controller->gameData->HasKey());
    Touch(other.gameObject, true);
    EXPECT_TRUE(ActionButtonShown());
}

TEST_F(CollisionDetectorTest, AKeyHeldInTheBagWhenTheLevelStartsOpensTheDoors) {
    EXPECT_FALSE(controller->gameData->HasKey());
    // The amount must be in place before the second component is created. The fixture's own
    // actions started without a key, so it is the new component's start that finds this one and
    // sets the flag.
    Detail(InventoryType::LockKey).amount = 1;  // as a save brings it back
    auto& second =
        engine::GameObject::Create("SecondActions").AddComponent<Korvane::Inventory::PlayerInventoryAction>();
    world.Step(2);
    EXPECT_TRUE(controller->gameData->HasKey());
    EXPECT_EQ(controller->ivAction.Get(), actions) << "the first actions stay the controller's";
    engine::Destroy(second.gameObject);
}

TEST_F(CollisionDetectorTest, AKickedDoorCannotBeClosed) {
    auto& door = Door(true);
    controller->gameData->SetHasKey(true);
    Touch(door.gameObject, true);
    ASSERT_TRUE(Click("GenericButton"));
    world.StepSeconds(door.animationKickDelay + 0.5f);
    ASSERT_TRUE(door.isOpen);
    Touch(door.gameObject, false);
    Touch(door.gameObject, true);
    EXPECT_FALSE(ActionButtonShown()) << "an open kick door ignores the player";
    // Open is called directly, past the missing button, and given the full kick delay to act. The
    // door must stay open at its open angle.
    door.Open();
    world.StepSeconds(door.animationKickDelay + 0.5f);
    EXPECT_TRUE(door.isOpen);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(LeafYaw(door), door.openAngle.y), 0, 0.5f);
}

}  // namespace
