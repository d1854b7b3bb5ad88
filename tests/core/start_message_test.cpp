/*
 * Checks the briefing panel: activating it draws a kill target, hands that to the level
 * controller, writes the text and slides the panel in, while StartMission slides it out and closes
 * it a little later. The fixture builds the panel inactive and 800 units off its resting place, so
 * each test decides when showing happens. Message can also be called directly to draw a target
 * without showing anything.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/start_message.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/testing/test_world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

using Korvane::GameController;
using Korvane::UI::StartMessage;

namespace {

// The comparison is exact, so spacing and the line break count: 7 gives "Kill :7  Enemy", with two
// spaces before the last word.
std::string Briefing(int enemies) {
    return "Kill :" + std::to_string(enemies) +
           "  Enemy \n It is the survival of the fittest situation where you have to gun down all the "
           "passengers "
           "landed along, before they take on you. Make sure you are the last man standing to win the game!";
}

class StartMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel = &engine::GameObject::Create("StartMessage");
        // Switched off before the component is added, so nothing is drawn or moved until a test
        // activates the panel.
        panel->SetActive(false);
        rect = &engine::RectTransform::Of(*panel);
        rect->SetAnchoredPosition({0, 800});
        message = &panel->AddComponent<StartMessage>();
        message->description =
            &engine::GameObject::Create("Description", &panel->transform).AddComponent<engine::Text>();
    }
    engine::testing::World world;
    GameController& controller = world.Spawn<GameController>();
    engine::GameObject* panel = nullptr;
    engine::RectTransform* rect = nullptr;
    StartMessage* message = nullptr;
};

TEST_F(StartMessageTest, ShowingThePanelPicksTheKillTargetAndTellsThePlayer) {
    panel->SetActive(true);
    EXPECT_GE(message->randomEnemy, 5);
    EXPECT_LE(message->randomEnemy, 9);
    EXPECT_EQ(controller.maxLevelEnemies, message->randomEnemy);
    EXPECT_EQ(message->description->text, Briefing(message->randomEnemy));
    // SetUp never assigns _PopUp, so the component has fallen back to its own object.
    EXPECT_EQ(message->_PopUp.Get(), panel);
}

TEST_F(StartMessageTest, TheTargetIsFiveToNineInclusiveAndFollowsTheSeed) {
    std::set<int> seen;
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        message->Message();
        seen.insert(message->randomEnemy);
        first.push_back(message->randomEnemy);
        EXPECT_EQ(controller.maxLevelEnemies, message->randomEnemy);
    }
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8, 9}));

    // The first 200 targets came from the random state a new world starts with. They match only
    // while that state equals seed 1 and nothing draws a number before the loop, so an extra draw
    // in the setup would break the comparison.
    engine::Random::Seed(1);
    std::vector<int> again;
    for (int i = 0; i < 200; ++i) {
        message->Message();
        again.push_back(message->randomEnemy);
    }
    EXPECT_EQ(again, first) << "the same seed picks the same targets";
}

TEST_F(StartMessageTest, ThePanelSlidesInAndStartSlidesItAwayAndClosesIt) {
    panel->SetActive(true);
    // 0.1 seconds catches the panel on its way; after 0.3 in total it must rest exactly at the
    // origin.
    world.StepSeconds(0.1f);
    EXPECT_GT(rect->AnchoredPosition().y, 0);
    EXPECT_LT(rect->AnchoredPosition().y, 800);
    world.StepSeconds(0.2f);
    EXPECT_EQ(rect->AnchoredPosition(), (engine::Vector2{0, 0}));

    message->StartMission();
    world.StepSeconds(0.3f);
    EXPECT_EQ(rect->AnchoredPosition(), (engine::Vector2{0, 800}));
    // The slide is over by 0.3 seconds but the object stays active, so the close comes after the
    // movement and must have happened by 0.55.
    EXPECT_TRUE(panel->ActiveSelf());
    world.StepSeconds(0.25f);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(StartMessageTest, CloseCancelsAPendingClose) {
    panel->SetActive(true);
    message->StartMission();
    message->Close();
    EXPECT_FALSE(panel->ActiveSelf());
    panel->SetActive(true);  // shown again at once
    // Long enough for both the delayed close and the slide out of StartMission to have taken
    // effect had they survived Close.
    world.StepSeconds(1);
    EXPECT_TRUE(panel->ActiveSelf()) << "the earlier start's close was cancelled";
    EXPECT_EQ(rect->AnchoredPosition(), (engine::Vector2{0, 0})) << "and its slide away replaced";
}

TEST_F(StartMessageTest, ASeparatePanelObjectIsTheOneThatSlides) {
    auto& inner = engine::GameObject::Create("Panel", &panel->transform);
    auto& innerRect = engine::RectTransform::Of(inner);
    innerRect.SetAnchoredPosition({0, 800});
    message->_PopUp = &inner;
    panel->SetActive(true);
    world.StepSeconds(0.3f);
    EXPECT_EQ(innerRect.AnchoredPosition(), (engine::Vector2{0, 0}));
    // The outer panel keeps its starting offset, so only the object in _PopUp is moved.
    EXPECT_EQ(rect->AnchoredPosition(), (engine::Vector2{0, 800}));
}

TEST_F(StartMessageTest, MissingPartsAreLoggedAndTheTargetStillSet) {
    message->description = nullptr;
    panel->SetActive(true);
    EXPECT_TRUE(engine::Log::Contains("StartMessage: 'StartMessage' has no description text"));
    EXPECT_EQ(controller.maxLevelEnemies, message->randomEnemy);

    engine::Destroy(controller.gameObject);
    // Lets the destruction go through before Message looks for a controller.
    world.Step();
    message->Message();
    EXPECT_TRUE(engine::Log::Contains("StartMessage: no level controller to take the kill target"));
}

}  // namespace
