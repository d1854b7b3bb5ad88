/*
 * Plays the dive from the lobby countdown through the flight, the jump and the canopy to the
 * landing. The tests build a route, mostly call Board to get past the lobby, and then step the
 * world until a state or a moment is reached. What happened on the way is read back from the
 * places where the game leaves its marks: the recorded "dive" trace, the log, the HUD objects and
 * the render draw list. Button presses are followed by at least one step before the new state is
 * relied on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/looks.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_build_source.h"
#include "platform/render/rendering.h"
#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "skydiver/dive_scene.h"
#include "skydiver/player_lobby.h"

namespace {

using Korvane::SkyDiver::SkyDiver;
using Korvane::SkyDiver::SkyDiverUI;
using FlightTest = dive_test::DiveScene;

// Searches the recorded lines as plain text and returns the number after "t": in the first one
// that names this phase; the 4 skips the characters of "t": itself, and stod stops at the first
// character that is not part of a number. A matching line has to carry a t field. A phase that was
// not recorded gives -1, so callers can wait for a value of 0 or more.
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
    // 290 / 6 is about 48.3 s, so the diver is put out about 10 units before the end of the
    // 300-unit path. The tolerance of 0.1 s is 0.6 units of flight.
    EXPECT_NEAR(PhaseTime("jump") - PhaseTime("airplane"), 290.0 / 6, 0.1);
    EXPECT_TRUE(airplane.isJumped);
    // The airplane flies the remaining units without the diver and switches itself off on arrival,
    // within one unit of the end at z = 150.
    ASSERT_TRUE(world->StepUntil([&] { return !airplane.gameObject.ActiveSelf(); }, 60 * 3));
    EXPECT_LE(std::fabs(airplane.transform.Position().z - 150), 1.0f);
    EXPECT_FALSE(airplane.isStart);
}

TEST_F(FlightTest, AFlightThatStartsOnItsTargetKeepsItsHeadingAndEndsAtOnce) {
    // Start and end are the same point, so both the distance and the direction are zero. Dividing
    // by either would give NaN, which would then spread into the position and the flight time; the
    // isfinite checks below look for that.
    Build({{0, 80, 0}, {0, 80, 0}, 20, {0, 0, 0}});
    Board();
    auto& airplane = Airplane();
    world->StepUntil([&] { return !airplane.gameObject.ActiveSelf(); }, 10);
    EXPECT_FALSE(airplane.gameObject.ActiveSelf());
    engine::Vector3 p = airplane.transform.Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // A unit quaternion with w = 1 is no rotation at all.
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
    // 1.0 + 14.9 = 15.9 s keeps the timer just before the moment it hides, and the next 0.2 s
    // carries it to 16.1 s, just past it.
    world->StepSeconds(14.9f);
    EXPECT_TRUE(hud.TimerObject->ActiveSelf());
    world->StepSeconds(0.2f);
    EXPECT_FALSE(hud.TimerObject->ActiveSelf()) << "gone at 16 s";
    // The passengers are started one after another by a repeating call. At this moment it may
    // still be running or may already have reached the last one, so either outcome is accepted.
    EXPECT_TRUE(lobby->IsInvoking("ActivePlayer") || lobby->index == static_cast<int>(lobby->players.size()));
    world->StepSeconds(7);
    EXPECT_FALSE(lobby->IsInvoking("ActivePlayer")) << "the repetition ends once every passenger came";
    // No nav mesh is built in this test, so the message is expected; a count of 1 shows that it is
    // not repeated for the passengers that follow.
    EXPECT_EQ(engine::Log::Count("the lobby has no nav mesh"), 1) << "said once, as the passengers run";
    EXPECT_FALSE(lobby->gameObject.ActiveSelf()) << "the lobby is over after its fade";
    EXPECT_NE(Diver().currentState, SkyDiver::States::Idle);
}

// A passenger runs over the nav mesh only when there is one and a place to run to; otherwise
// the lobby says why, once, and the passengers run on the spot.
TEST_F(FlightTest, ThePassengersRunToTheExitOverANavMeshUnderTheLobby) {
    // The mesh and the exit are taken away one at a time, so a logged line can be tied to its
    // cause. With both present neither line may appear.
    const struct {
        const char* what;
        bool mesh, destination;
        const char* said;  // logged once, or nothing
    } cases[] = {
        {"a mesh and an exit", true, true, nullptr},
        {"no exit", true, false, "PlayerLobby: no destination"},
        {"no mesh", false, true, "the lobby has no nav mesh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is taken down and set up by hand so that a row does not inherit the lobby,
        // mesh or log lines of the row before it. The pairs still match: the first TearDown ends
        // the SetUp that gtest ran, and the last SetUp is ended by gtest's own TearDown.
        TearDown();
        SetUp();
        korvane::content::DiveRoute route;
        if (c.mesh) {
            // The box is 1 high and centred 0.5 below the lobby, so its top lies at the lobby's
            // own height. The height check at the end relies on that.
            ASSERT_TRUE(engine::NavMesh::Build(
                {engine::NavMeshBuildSource::Box(route.lobby + engine::Vector3{0, -0.5f, 10}, {40, 1, 50})}));
        }
        Build(route);
        auto* lobby = engine::FindFirst<Korvane::SkyDiver::PlayerLobby>();
        ASSERT_NE(lobby, nullptr);
        ASSERT_NE(lobby->destination.Get(), nullptr);
        // The exit has to be read before the next line may clear the destination.
        const engine::Vector3 exit = lobby->destination->Position();
        if (!c.destination) lobby->destination = nullptr;
        std::vector<engine::Vector3> from;
        for (const auto& p : lobby->players) {
            ASSERT_NE(p.player->GetComponent<engine::NavMeshAgent>(), nullptr) << p.name;
            // The start positions keep the order of lobby->players, as the loop below pairs them
            // by index.
            from.push_back(p.player->transform.Position());
        }
        ASSERT_TRUE(world->StepUntil([&] { return !lobby->gameObject.ActiveSelf(); }, 60 * 30));
        for (std::size_t i = 0; i < from.size(); ++i) {
            const engine::Vector3 at = lobby->players[i].player->transform.Position();
            // Running on the spot means no drift beyond 0.01. With a path, a passenger must have
            // come more than 5 units closer to the exit; arrival is not asked for, because the
            // lobby may end first.
            if (c.said) {
                EXPECT_LT(engine::Vector3::Distance(at, from[i]), 0.01f) << lobby->players[i].name;
            } else {
                EXPECT_LT(engine::Vector3::Distance(at, exit), engine::Vector3::Distance(from[i], exit) - 5)
                    << lobby->players[i].name;
                EXPECT_NEAR(at.y, route.lobby.y, 0.3f) << "on the mesh's floor";
            }
        }
        // Both lines are counted in each row: 1 for the row's own message and 0 for the other. The
        // test for null comes first because a std::string cannot be made from a null pointer.
        for (const char* line : {"PlayerLobby: no destination", "the lobby has no nav mesh"})
            EXPECT_EQ(engine::Log::Count(line), c.said && std::string(c.said) == line ? 1 : 0) << line;
        EXPECT_EQ(engine::Log::Count("SetDestination needs"), 0);
        EXPECT_EQ(engine::Log::Count("not close enough to the nav mesh"), 0);
    }
}

TEST_F(FlightTest, TheTimerShowsMinutesAndSecondsAndHidesAtZero) {
    // 75.5 loses its half second, while 19.9996, only 0.0004 s short, already reads as 20. 3599 is
    // the last whole second before the minutes would reach 60.
    const std::pair<double, const char*> cases[] = {
        {75.5, "01 : 15"}, {0, "00 : 00"}, {19.9996, "00 : 20"}, {3599, "59 : 59"}};
    for (auto [seconds, text] : cases)
        EXPECT_EQ(SkyDiverUI::FormatTime(engine::TimeSpan::FromSeconds(seconds)), text);
    Build();
    auto& hud = *Diver().uiController;
    hud.ShowTimerText(5);
    EXPECT_TRUE(hud.TimerObject->ActiveSelf());
    // Zero still writes its text before the timer is hidden, so both are checked.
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
    // Equality with the slider alone would also hold if setting the range had overwritten both
    // values, so the descent is compared with a fixed 1 as well.
    EXPECT_FLOAT_EQ(diver.verticalSpeed, 1) << "the level's descent survives the slider taking its range";
    Board();
    hud.ChangeInputControls(1);
    EXPECT_FALSE(hud.uiElements.ControlsButton->ActiveSelf());
    // 7 matches no control, so the choice made with 1, which is Tilt, has to stay.
    hud.ChangeInputControls(7);
    EXPECT_EQ(hud.inputType, SkyDiverUI::InputType::Tilt) << "an unknown control is refused";
    diver.JumpButton();
    // The canopy opens only in free fall, and the diver gets there on the step after the jump
    // press.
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

// The lines of the draw list in the flight path's colour, as their lists of points.
std::vector<std::vector<engine::Vector3>> FlightPaths() {
    engine::DrawList list;
    engine::Rendering::Gather(list);
    std::vector<std::vector<engine::Vector3>> out;
    // A line is a range, first and count, in the point array shared by the whole list. The points
    // are copied out because the list is local. Colour is the sole mark of a flight path here, so
    // another line in that colour would be returned too.
    for (const auto& line : list.lines)
        if (line.color == korvane::content::ColorOf(korvane::content::Look::FlightPath))
            out.emplace_back(list.linePoints.begin() + line.first,
                             list.linePoints.begin() + line.first + line.count);
    return out;
}

TEST_F(FlightTest, TheFlightPathIsDrawnAlongTheRouteJustAboveTheGroundUntilTheJump) {
    // The route is slanted, so its ends differ in x as well as z and a mixed-up axis would show.
    Build({{-30, 80, -150}, {40, 80, 150}, 20, {0, 0, 0}});
    EXPECT_TRUE(FlightPaths().empty()) << "no route while the passengers gather";
    Board();
    world->Step(2);
    auto paths = FlightPaths();
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(paths[0].size(), 2u);
    // The drawn ends keep x and z of the route, but the flight height of 80 is replaced by 1.
    EXPECT_EQ(paths[0][0], (engine::Vector3{-30, 1, -150}));
    EXPECT_EQ(paths[0][1], (engine::Vector3{40, 1, 150}));
    Diver().JumpButton();
    world->Step();
    EXPECT_TRUE(FlightPaths().empty()) << "the jump takes the route off the map";
}

TEST_F(FlightTest, TheSliderHandleAnswersAClickAndADragFromItStillMovesTheDescent) {
    Build({{0, 20, -60}, {0, 20, 0}, 20, {0, 0, 0}});
    Board();
    auto& diver = Diver();
    auto& slider = *diver.uiController->uiElements.gravitySlider;
    auto* handle = slider.handleRect->GetComponent<engine::Button>();
    ASSERT_NE(handle, nullptr);
    EXPECT_FALSE(engine::Ui::Click(*handle)) << "hidden in the airplane";
    diver.JumpButton();
    world->Step();
    diver.ParachuteButton();
    world->Step(2);
    // Clearing the log makes sure that the line found below comes from the click that follows.
    engine::Log::Clear();
    ASSERT_TRUE(engine::Ui::Click(*handle));
    EXPECT_TRUE(engine::Log::Contains("i am here"));
    EXPECT_FLOAT_EQ(diver.verticalSpeed, slider.Value()) << "a click on the handle leaves the value";

    // Press the handle where it sits, then drag it to the right end.
    engine::Rect handleAt = slider.handleRect->ScreenRect();
    engine::Rect bar = engine::RectTransform::Of(slider.gameObject).ScreenRect();
    engine::Vector2 from{handleAt.x + handleAt.width / 2, handleAt.y + handleAt.height / 2};
    // Press, drag and release each get a step of their own, so the press is seen on the handle
    // before the pointer moves away.
    engine::Input::SetPointer(from, true);
    world->Step();
    // 50 past the right end of the bar, so the value must stop at its maximum instead of running
    // on with the pointer.
    engine::Input::SetPointer({bar.x + bar.width + 50, from.y}, true);
    world->Step();
    engine::Input::SetPointer({bar.x + bar.width + 50, from.y}, false);
    world->Step();
    EXPECT_FLOAT_EQ(slider.Value(), slider.MaxValue());
    EXPECT_FLOAT_EQ(diver.verticalSpeed, diver.verticalSpeedMax);
    EXPECT_GT(slider.handleRect->ScreenRect().x, handleAt.x) << "the handle follows the value";
}

}  // namespace
