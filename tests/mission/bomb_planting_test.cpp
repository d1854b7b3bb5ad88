/*
 * Drives bomb planting from the HUD button at a point, through the kneeling view and its progress
 * bar, to the live bomb and the player's return. The tests call the point's and the view's methods
 * directly in place of trigger contacts and touches. A point has to be entered and its view opened
 * before a hold counts, and the view must close before the next point is used. Mission counting,
 * the missing-bomb dialog and the clean-up of a hidden point are checked on the same set-up.
 */
#include <gtest/gtest.h>

#include "tests/mission/mission_scene.h"

#include "core/dialog_box.h"
#include "hud/gameplay_ui_controller.h"
#include "mission/bomb/animation_events_receiver.h"
#include "mission/bomb/bomb_planting_controller.h"
#include "mission/bomb/bomb_planting_point.h"
#include "mission/bomb/bomb_planting_ui.h"

using namespace mission_test;
using Korvane::Bomb::BombPlantingController;
using Korvane::Bomb::BombPlantingPoint;
using Korvane::Mission::BombPlant;

namespace {

class Planting : public MissionScene {
protected:
    void SetUp() override {
        MissionScene::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the lines below would go on with a scene that was never finished.
        if (HasFatalFailure()) return;
        view = &korvane::content::BuildPlantingView(player->gameObject);
        world.Step();
    }
    engine::GameObject& Point(const char* name, float metres) {
        auto& go = korvane::content::BuildPlantingPoint(
            name, player->transform.Position() + engine::Vector3{metres, 0, 0});
        // No mission is there to switch the point on, so the helper does it.
        go.SetActive(true);
        return go;
    }
    // Enters the point with a bomb and presses the HUD's button; the view opens behind the fade.
    void OpenView(engine::GameObject& point) {
        point.GetComponent<BombPlantingPoint>()->ShowButton(true);
        ASSERT_TRUE(hud->genericButton->gameObject.ActiveSelf());
        hud->OnGenericButtonClick();
        ASSERT_TRUE(world.StepUntil([&] { return view->animatedModel->ActiveSelf(); }, 600));
    }
    // Presses the plant button and keeps it down for `frames` frames.
    void Hold(int frames) {
        // The press stays down after the frames have run; a test that wants a release calls
        // StartBombPlanting(false) itself.
        view->StartBombPlanting(true);
        world.Step(frames);
    }
    BombPlantingController* view = nullptr;
};

TEST_F(Planting, FiftyHeldFramesShowAFullBarAndTheFiftyFirstPlants) {
    levelData.SetBomb(1);
    auto& point = Point("PointA", 5);
    OpenView(point);
    EXPECT_FALSE(player->gameObject.ActiveSelf()) << "the model kneels in the player's place";
    // Each held frame adds 2 %, so 50 frames give 100 %. Planting waits for the frame after the
    // full bar.
    Hold(50);
    EXPECT_EQ(view->ui->percentage->text, "100 %");
    EXPECT_FALSE(Logged("Planted"));
    world.Step();
    EXPECT_TRUE(Logged("Planted"));
    // The bomb object is looked up a moment after the planting is logged, not in the same frame.
    world.StepSeconds(0.7f);
    auto* bomb = engine::GameObject::Find("Bomb");
    ASSERT_NE(bomb, nullptr);
    auto* live = bomb->GetComponent<Korvane::Bomb::PlantedBombBehaviour>();
    EXPECT_TRUE(live->isPlanted);
    EXPECT_FLOAT_EQ(live->bombExplosionTime, 15);
    EXPECT_EQ(live->showDigit.Get(), nullptr);
    EXPECT_FALSE(point.ActiveSelf()) << "a point is used once";
    EXPECT_EQ(levelData._data.hasBomb, 1) << "planting keeps the bomb count";
    ASSERT_TRUE(world.StepUntil([&] { return player->gameObject.ActiveSelf(); }, 600));
    EXPECT_FALSE(view->animatedModel->ActiveSelf());
    // A release followed by a new press is a complete fresh gesture, so a bar still at zero shows
    // that the closed view itself refuses input.
    view->StartBombPlanting(false);
    view->StartBombPlanting(true);
    world.Step(3);
    EXPECT_FLOAT_EQ(view->currentTime, 0) << "presses after the view closed are ignored";
}

TEST_F(Planting, LettingGoEarlyStartsTheBarAgainFromNothing) {
    levelData.SetBomb(1);
    auto& point = Point("PointA", 5);
    OpenView(point);
    // 35 frames at 2 % each make 70 %.
    Hold(35);
    EXPECT_EQ(view->ui->percentage->text, "70 %");
    view->StartBombPlanting(false);
    world.Step();
    EXPECT_FLOAT_EQ(view->currentTime, 0);
    EXPECT_TRUE(view->eventsReceiver->numberString.empty());
    // Had the 70 % been kept, 15 frames would fill the bar and the 16th would plant, well inside
    // these 50.
    Hold(50);
    EXPECT_FALSE(Logged("Planted")) << "50 more frames from zero, not from 70 %";
    world.Step();
    EXPECT_TRUE(Logged("Planted"));
}

TEST_F(Planting, APlantMissionCountsThePlayersBombAtEachOfItsPoints) {
    levelData.SetBomb(1);
    // Built directly rather than through Point, which would show it at once: here accepting the
    // mission has to do that. Both distances lie beyond the 120 m minimum for offers.
    auto* first = &korvane::content::BuildPlantingPoint(
        "PointA", player->transform.Position() + engine::Vector3{150, 0, 0});
    auto* second = &korvane::content::BuildPlantingPoint(
        "PointB", player->transform.Position() + engine::Vector3{160, 0, 0});
    Handler([&](MissionHandler& h) {
        BombPlant mission;
        mission.isIncremented = true;
        mission.maxValue = 2;
        mission.bombPlantingSpot = {first, second};
        h.PlantingMission.push_back(mission);
    });
    Accept();
    ASSERT_TRUE(first->ActiveSelf());
    for (auto* point : {first, second}) {
        OpenView(*point);
        // 50 frames fill the bar, the 51st plants and one is spare. The single bomb serves both
        // points because planting does not use up the count.
        Hold(52);
        // The player has to be back before the loop enters the next point.
        ASSERT_TRUE(world.StepUntil([&] { return player->gameObject.ActiveSelf(); }, 600));
    }
    EXPECT_TRUE(handler->totalMission[0]->isMissionCompleted);
    EXPECT_EQ(Traced("mission_completed", "\"mission\":\"BombPlant\""), 1);
}

TEST_F(Planting, WithoutABombThePointShowsTheDialogOnEveryEntry) {
    auto& point = Point("PointA", 5);
    auto* component = point.GetComponent<BombPlantingPoint>();
    // The second round shows that answering the dialog and leaving the point does not use up the
    // warning.
    for (int entry = 0; entry < 2; ++entry) {
        component->ShowButton(true);
        ASSERT_TRUE(BoxUp("Don't have Bomb"));
        EXPECT_EQ(dialog->largePopUp->instructionText->text,
                  "You dont have Bomb to Plant find Bomb aur Watch Video to get Bomb and plant");
        EXPECT_FALSE(hud->genericButton->gameObject.ActiveSelf());
        world.Step(2);
        ASSERT_TRUE(PressDialog(true));
        world.Step();
        EXPECT_FALSE(BoxUp("Don't have Bomb"));
        component->ShowButton(false);
    }
    // Two rounds have passed, so a handler left behind by either would show up in this count.
    EXPECT_EQ(Korvane::Controller::Dialog::YesButton.Count(), 0);
}

TEST_F(Planting, APointHiddenUnderThePlayerTakesItsButtonAway) {
    levelData.SetBomb(1);
    auto& point = Point("PointA", 5);
    point.GetComponent<BombPlantingPoint>()->ShowButton(true);
    ASSERT_TRUE(hud->genericButton->gameObject.ActiveSelf());
    // Hiding the point sends no exit through ShowButton(false), so the point has to clean up when
    // it is switched off.
    point.SetActive(false);
    EXPECT_FALSE(hud->genericButton->gameObject.ActiveSelf());
    // onClick belongs to the class, not to one HUD, so a handler left here would outlive the
    // point's use.
    EXPECT_EQ(Korvane::GamePlay::GameplayUIController::onClick.Count(), 0);
}

}  // namespace
