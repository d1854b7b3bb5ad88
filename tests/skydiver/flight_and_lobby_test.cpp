#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "skydiver/dive_scene.h"
#include "skydiver/player_lobby.h"

namespace {

using Korvane::SkyDiver::SkyDiver;
using Korvane::SkyDiver::SkyDiverUI;
using FlightTest = dive_test::DiveScene;

double PhaseTime(const char* phase) {
    for (const auto& line : engine::Trace::RecordedEvents("dive"))
        if (line.find(std::string("\"phase\":\"") + phase + "\"") != std::string::npos)
            return std::stod(line.substr(line.find("\"t\":") + 4));
    return -1;
}

TEST_F(FlightTest, AtSixUnitsASecondAThreeHundredUnitPathPushesTheDiverOutAfterAbout48Seconds) {
    Build({{0, 80, -150}, {0, 80, 150}, 6, {0, 0, 0}});
    Board();
    auto& airplane = Airplane();
    ASSERT_TRUE(world->StepUntil([] { return PhaseTime("jump") >= 0; }, 60 * 60));
    EXPECT_NEAR(PhaseTime("jump") - PhaseTime("airplane"), 290.0 / 6, 0.1);
    EXPECT_TRUE(airplane.isJumped);
    ASSERT_TRUE(world->StepUntil([&] { return !airplane.gameObject.ActiveSelf(); }, 60 * 3));
    EXPECT_LE(std::fabs(airplane.transform.Position().z - 150), 1.0f);
    EXPECT_FALSE(airplane.isStart);
}

TEST_F(FlightTest, AFlightThatStartsOnItsTargetKeepsItsHeadingAndEndsAtOnce) {
    Build({{0, 80, 0}, {0, 80, 0}, 20, {0, 0, 0}});
    Board();
    auto& airplane = Airplane();
    world->StepUntil([&] { return !airplane.gameObject.ActiveSelf(); }, 10);
    EXPECT_FALSE(airplane.gameObject.ActiveSelf());
    engine::Vector3 p = airplane.transform.Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_FLOAT_EQ(airplane.lookRotation.w, 1.0f) << "no direction to look along: the heading stays";
    EXPECT_TRUE(std::isfinite(airplane.tempTime));
}

TEST_F(FlightTest, TheLobbyCountsDownFromTwentyAndItsPassengersAllCome) {
    Build();
    auto* lobby = engine::FindFirst<Korvane::SkyDiver::PlayerLobby>();
    ASSERT_NE(lobby, nullptr);
    auto& hud = *Diver().uiController;
    world->StepSeconds(1.0f);
    EXPECT_EQ(hud.timerText->text, "00 : 19");
    EXPECT_TRUE(hud.TimerObject->ActiveSelf());
    world->StepSeconds(14.9f);
    EXPECT_TRUE(hud.TimerObject->ActiveSelf());
    world->StepSeconds(0.2f);
    EXPECT_FALSE(hud.TimerObject->ActiveSelf()) << "gone at 16 s";
    EXPECT_TRUE(lobby->IsInvoking("ActivePlayer") || lobby->index == static_cast<int>(lobby->players.size()));
    world->StepSeconds(7);
    EXPECT_FALSE(lobby->IsInvoking("ActivePlayer")) << "the repetition ends once every passenger came";
    EXPECT_FALSE(lobby->gameObject.ActiveSelf()) << "the lobby is over after its fade";
    EXPECT_NE(Diver().currentState, SkyDiver::States::Idle);
}

TEST_F(FlightTest, TheTimerShowsMinutesAndSecondsAndHidesAtZero) {
    const std::pair<double, const char*> cases[] = {
        {75.5, "01 : 15"}, {0, "00 : 00"}, {19.9996, "00 : 20"}, {3599, "59 : 59"}};
    for (auto [seconds, text] : cases)
        EXPECT_EQ(SkyDiverUI::FormatTime(engine::TimeSpan::FromSeconds(seconds)), text);
    Build();
    auto& hud = *Diver().uiController;
    hud.ShowTimerText(5);
    EXPECT_TRUE(hud.TimerObject->ActiveSelf());
    hud.ShowTimerText(0);
    EXPECT_EQ(hud.timerText->text, "00 : 00");
    EXPECT_FALSE(hud.TimerObject->ActiveSelf());
    hud.ShowTimerText(65, "left");
    EXPECT_EQ(hud.timerText->text, "01 : 05 left");
}

TEST_F(FlightTest, TheChosenSteeringShowsUnderTheCanopyAndGoesAtTheLanding) {
    Build({{0, 20, -60}, {0, 20, 0}, 20, {0, 0, 0}});
    auto& diver = Diver();
    auto& hud = *diver.uiController;
    auto& slider = *hud.uiElements.gravitySlider;
    EXPECT_FLOAT_EQ(slider.MinValue(), diver.verticalSpeedMin);
    EXPECT_FLOAT_EQ(slider.MaxValue(), diver.verticalSpeedMax);
    EXPECT_FLOAT_EQ(slider.Value(), diver.verticalSpeed);
    Board();
    hud.ChangeInputControls(1);
    EXPECT_FALSE(hud.uiElements.ControlsButton->ActiveSelf());
    hud.ChangeInputControls(7);
    EXPECT_EQ(hud.inputType, SkyDiverUI::InputType::Tilt) << "an unknown control is refused";
    diver.JumpButton();
    world->Step();
    hud.OnParachuteButtonClick();
    world->Step(2);
    EXPECT_TRUE(hud.uiElements.inputControls[1]->ActiveSelf());
    EXPECT_FALSE(hud.uiElements.inputControls[0]->ActiveSelf());
    slider.SetValue(4);
    EXPECT_FLOAT_EQ(diver.verticalSpeed, 4) << "the slider sets the descent";
    ASSERT_TRUE(world->StepUntil([&] { return diver.currentState == SkyDiver::States::Ground; }, 60 * 30));
    EXPECT_FALSE(hud.uiElements.inputControls[1]->ActiveSelf());
    EXPECT_FALSE(hud.uiElements.updownSlider->ActiveSelf());
}

}  // namespace
