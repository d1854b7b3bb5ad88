/*
 * Plays the sky dive from the menu to the ground and checks it from outside: through the trace's
 * dive events, the scene's objects, the gathered draw list and the log. Start and PlayFromMenu
 * bring a test into the level; from there it steps the world until an event or button turns up, so
 * the order of those waits follows the order of the dive. Left alone, the diver is pushed out and
 * fails the level; with the parachute opened, the dive hands over to the player on foot. Phases
 * reads the phase names alone, while Timeline adds frames relative to a level's load so that two
 * dives can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/level_map.h"
#include "content/looks.h"
#include "core/game_controller.h"
#include "e2e/game_session.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/camera/follow_rig.h"
#include "platform/minimap/mini_map.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/rendering.h"
#include "platform/runtime/log.h"
#include "player/fps_player.h"
#include "skydiver/airplane_controller.h"
#include "skydiver/player_lobby.h"
#include "skydiver/sky_diver.h"

namespace {

using e2e::Count;
using Korvane::SkyDiver::SkyDiver;
using SkyDive = e2e::GameSession;

// The dive phases in the order the trace gave them.
std::vector<std::string> Phases() {
    std::vector<std::string> out;
    for (const auto& line : engine::Trace::RecordedEvents("dive")) {
        // The key with its quotes and colon is 9 characters long, so adding 9 lands on the first
        // letter of the value, which runs to the next quote. Each dive event has to carry a phase
        // for this to hold.
        auto at = line.find("\"phase\":\"") + 9;
        out.push_back(line.substr(at, line.find('"', at) - at));
    }
    return out;
}

// Before the dive ends the player and the HUD are already registered with the controller but
// inactive; the landing is what activates the player and points the minimap at it.
TEST_F(SkyDive, AParachuteLandingHandsOverToThePlayer) {
    Start();
    PlayFromMenu();
    auto* controller = Korvane::GameController::Instance();
    ASSERT_NE(controller, nullptr);
    auto* player = controller->fpsPlayer.Get();
    ASSERT_NE(player, nullptr) << "the player registers at load";
    ASSERT_NE(controller->uiController.Get(), nullptr) << "the HUD registers at load";
    ASSERT_NE(controller->miniMap.Get(), nullptr) << "the minimap registers at load";
    EXPECT_FALSE(player->gameObject.ActiveInHierarchy());
    EXPECT_FALSE(controller->uiController->gameObject.ActiveInHierarchy());

    LandOnFoot();
    // Comparing the whole list pins the order and also that no phase is entered twice.
    EXPECT_EQ(Phases(),
              (std::vector<std::string>{"lobby", "airplane", "jump", "free_fall", "parachute", "landed"}));
    auto* diver = SkyDiver::Instance();
    ASSERT_NE(diver, nullptr);
    EXPECT_TRUE(player->gameObject.ActiveInHierarchy());
    EXPECT_TRUE(player->Started()) << "the player starts (and with it the mission counter) at the landing";
    // The player takes over close to where the diver came down, not at a start point fixed by the
    // level.
    EXPECT_LT(engine::Vector3::Distance(player->transform.Position(), diver->transform.Position()), 2.5f);
    EXPECT_EQ(engine::GameObject::Find("SkyDiveHUD"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("ChaseCamera"), nullptr) << "the chase camera gives way";
    const auto* tracked = controller->miniMap->Target();
    ASSERT_NE(tracked, nullptr);
    EXPECT_EQ(tracked->object.Get(), &player->gameObject);
    EXPECT_EQ(tracked->kind, 1);
    EXPECT_EQ(Count("level_failed"), 0);
}

// No button is pressed here: the jump comes from being pushed out, and the parachute stays closed
// until the ground.
TEST_F(SkyDive, AFreeFallLandingFailsTheLevelOnceAndThePlayerNeverStarts) {
    Start();
    PlayFromMenu();
    auto* player = Korvane::GameController::Instance()->fpsPlayer.Get();
    ASSERT_TRUE(world->StepUntil([] { return FindButton("DiveJumpButton") != nullptr; }, 60 * 40));
    ASSERT_TRUE(world->StepUntil([] { return Count("dive", "jump") == 1; }, 60 * 30));
    ASSERT_TRUE(world->StepUntil([] { return Count("level_failed") > 0; }, 60 * 30));
    // The extra seconds give a second failure time to show up before the events are counted.
    world->StepSeconds(3);
    // The two counts belong together: one failure for this reason and one failure in total mean
    // that no other reason was reported beside it.
    EXPECT_EQ(Count("level_failed", "\"reason\":\"free_fall\""), 1);
    EXPECT_EQ(Count("level_failed"), 1);
    EXPECT_EQ(Count("screen", "\"name\":\"GameFailed\""), 1) << "the failed screen shows over the dive";
    // The list lacks the parachute phase, which is what sets this landing apart from the one that
    // succeeds.
    EXPECT_EQ(Phases(), (std::vector<std::string>{"lobby", "airplane", "jump", "free_fall", "landed"}));
    auto* diver = SkyDiver::Instance();
    EXPECT_GT(diver->transform.Position().y, -0.5f) << "the fast fall did not pass through the ground";
    EXPECT_EQ(diver->cameraFollowIndex, diver->focusCameraIndex);
    EXPECT_FALSE(player->Started());
}

// The jump button is waited for but not pressed, so the airplane itself has to end the ride near
// the drop point.
TEST_F(SkyDive, ThePlayerWhoNeverJumpsIsPushedOutTenUnitsShortOfTheDropPoint) {
    Start();
    PlayFromMenu();
    ASSERT_TRUE(world->StepUntil([] { return FindButton("DiveJumpButton") != nullptr; }, 60 * 40));
    auto* diver = SkyDiver::Instance();
    auto& airplane = *diver->airplaneControls;
    auto* drop = engine::GameObject::Find("DropPoint");
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(world->StepUntil([] { return Count("dive", "jump") == 1; }, 60 * 30));
    // The distance is taken as soon as the jump is counted. A value between 9 and 10 shows that
    // the push came when the airplane crossed the ten-unit mark and that it had flown less than
    // one unit beyond it.
    float left = engine::Vector3::Distance(airplane.transform.Position(), drop->transform.Position());
    EXPECT_LT(left, 10.0f);
    EXPECT_GT(left, 9.0f);
    EXPECT_TRUE(airplane.isJumped);
    // The airplane flies on after the push and is switched off at the drop point. It is inactive
    // rather than destroyed, so its position can still be read below.
    ASSERT_TRUE(world->StepUntil([&] { return !airplane.gameObject.ActiveSelf(); }, 60 * 2));
    EXPECT_LE(engine::Vector3::Distance(airplane.transform.Position(), drop->transform.Position()), 1.0f);
    // Counted again only after the airplane has covered the rest of its way, where a repeated push
    // would have shown.
    EXPECT_EQ(Count("dive", "jump"), 1) << "pushed once";
}

// The lobby stands on the map: each passenger joins the map's nav mesh where it appears and,
// once the countdown ends, runs over the mesh towards the lobby's exit.
TEST_F(SkyDive, TheLobbysPassengersRunOverTheMapsNavMeshToItsExit) {
    Start();
    PlayFromMenu();
    auto* lobby = engine::FindFirst<Korvane::SkyDiver::PlayerLobby>();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->destination.Get(), nullptr);
    const korvane::content::LevelPlace* place = korvane::content::LevelMap::Place("Lobby");
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(lobby->transform.Position(), place->position);
    ASSERT_FALSE(lobby->players.empty());
    // The run begins as the countdown ends.
    auto running = [&] {
        // One passenger with a path is enough to mark the start of the run; the loop further down
        // then requires a path of each of them.
        for (const auto& p : lobby->players)
            if (auto* agent = p.player->GetComponent<engine::NavMeshAgent>(); agent && agent->HasPath())
                return true;
        return false;
    };
    ASSERT_TRUE(world->StepUntil(running, 60 * 25));
    const engine::Vector3 exit = lobby->destination->Position();
    // Distances to the exit at the start of the run, in the order of the lobby's player list. The
    // later loop pairs them by index, so the list must keep its order and size in between.
    std::vector<float> before;
    for (const auto& p : lobby->players) {
        auto* agent = p.player->GetComponent<engine::NavMeshAgent>();
        ASSERT_NE(agent, nullptr) << p.name;
        EXPECT_TRUE(agent->IsOnNavMesh()) << p.name;
        EXPECT_TRUE(agent->HasPath()) << p.name;
        EXPECT_EQ(agent->PathStatus(), engine::NavMeshPathStatus::Complete) << p.name;
        before.push_back(engine::Vector3::Distance(p.player->transform.Position(), exit));
    }
    ASSERT_TRUE(world->StepUntil([] { return Count("dive", "airplane") == 1; }, 60 * 5));
    // The lobby is inactive by the airplane phase, but its passengers remain in the list and their
    // last positions can be compared.
    EXPECT_FALSE(lobby->gameObject.ActiveSelf());
    for (std::size_t i = 0; i < lobby->players.size(); ++i) {
        const auto& p = lobby->players[i];
        // Two seconds at 4 m/s make 8 m, so asking for 5 m leaves slack for a run that is not
        // straight at the exit.
        float after = engine::Vector3::Distance(p.player->transform.Position(), exit);
        // Two seconds' run and the fade at 4 m/s.
        EXPECT_LT(after, before[i] - 5) << p.name;
        EXPECT_NEAR(p.player->transform.Position().y,
                    korvane::content::LevelMap::Layout().GroundHeight(p.player->transform.Position().x,
                                                                      p.player->transform.Position().z),
                    0.5f)
            << p.name << " keeps to the ground";
    }
    // These messages would tell of an agent that could not join the mesh or take its destination,
    // even if the distances happened to come out right.
    EXPECT_FALSE(engine::Log::Contains("not close enough to the nav mesh"));
    EXPECT_FALSE(engine::Log::Contains("the lobby has no nav mesh"));
    EXPECT_FALSE(engine::Log::Contains("SetDestination needs"));
}

// Each call takes a fresh picture of what would be drawn now; a list kept from earlier does not
// follow the scene.
engine::DrawList Gather() {
    engine::DrawList list;
    engine::Rendering::Gather(list);
    return list;
}

// Gives the first mesh whose object has the name, or null if none is drawn. The pointer leads into
// the list, so the list must outlive it; passing a temporary works only where the result is merely
// compared with null.
const engine::DrawMesh* MeshNamed(const engine::DrawList& list, const std::string& name) {
    for (const auto& m : list.meshes)
        if (m.object->name == name) return &m;
    return nullptr;
}

// Follows one dive through all its phases and checks at each stop which camera supplies the only
// view and which models are drawn, told apart by object name and material colour.
TEST_F(SkyDive, TheDiveIsSeenThroughTheChaseCameraAndThePlayerSeesThroughItsOwnAfterTheLanding) {
    using korvane::content::ColorOf;
    using korvane::content::Look;
    Start();
    PlayFromMenu();
    auto* chaseObject = engine::GameObject::Find("ChaseCamera");
    ASSERT_NE(chaseObject, nullptr);
    auto* chase = chaseObject->GetComponentInChildren<engine::Camera>();
    ASSERT_NE(chase, nullptr);
    // The only view from the lobby to the landing, whichever phase.
    auto seenThroughChase = [&](const char* phase) {
        SCOPED_TRACE(phase);
        engine::DrawList list = Gather();
        // An ASSERT in a lambda leaves only the lambda, not the test. That is enough here to keep
        // views[0] from being read when the list is empty.
        ASSERT_EQ(list.views.size(), 1u) << "the player's camera waits with the player";
        EXPECT_EQ(list.views[0].camera, chase);
        EXPECT_EQ(engine::Camera::Main(), chase);
    };
    seenThroughChase("lobby");
    // The passengers arrive in front of it.
    auto passengers = [] {
        // Passengers are recognised by their look's colour, and transforming the zero vector by
        // the world matrix gives each mesh's origin in the world.
        std::vector<engine::Vector3> at;
        for (const auto& m : Gather().meshes)
            if (m.material->color == ColorOf(Look::Passenger)) at.push_back(m.world.MultiplyPoint3x4({}));
        return at;
    };
    // Waiting for two of them also keeps the loop below from passing over an empty list.
    ASSERT_TRUE(world->StepUntil([&] { return passengers().size() >= 2; }, 60 * 10));
    for (engine::Vector3 at : passengers()) {
        // In viewport coordinates the picture spans 0 to 1 in x and y, and z is the distance in
        // front of the camera, so a point behind it would fail on z.
        engine::Vector3 seen = chase->WorldToViewportPoint(at);
        EXPECT_GT(seen.z, 1.0f);
        EXPECT_GT(seen.x, 0.0f);
        EXPECT_LT(seen.x, 1.0f);
        EXPECT_GT(seen.y, 0.0f);
        EXPECT_LT(seen.y, 1.0f);
    }

    ASSERT_TRUE(world->StepUntil([] { return Count("dive", "airplane") == 1; }, 60 * 40));
    world->Step(2);
    seenThroughChase("airplane");
    engine::DrawList flying = Gather();
    for (const char* part : {"Fuselage", "Wings", "TailFin", "PropellerModel"}) {
        const engine::DrawMesh* mesh = MeshNamed(flying, part);
        ASSERT_NE(mesh, nullptr) << part;
        EXPECT_EQ(mesh->material->color, ColorOf(Look::Airplane)) << part;
    }
    const engine::DrawMesh* body = MeshNamed(flying, "DiverBody");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->material->color, ColorOf(Look::SkyDiver));
    // A packed canopy is absent from the draw list altogether, so null is the expected result
    // until the parachute opens.
    EXPECT_EQ(MeshNamed(flying, "CanopyModel"), nullptr) << "the canopy is packed";

    ASSERT_TRUE(world->StepUntil([] { return FindButton("ParachuteButton") != nullptr; }, 60 * 60));
    seenThroughChase("free fall");
    EXPECT_EQ(MeshNamed(Gather(), "CanopyModel"), nullptr);
    world->StepSeconds(1);
    ASSERT_TRUE(Press("ParachuteButton"));
    world->StepSeconds(2);
    seenThroughChase("parachute");
    engine::DrawList gliding = Gather();
    const engine::DrawMesh* canopy = MeshNamed(gliding, "CanopyModel");
    ASSERT_NE(canopy, nullptr) << "the open canopy is drawn";
    EXPECT_EQ(canopy->material->color, ColorOf(Look::Canopy));
    // The chase camera has the diver in its picture.
    engine::Vector3 diverOnScreen = chase->WorldToViewportPoint(SkyDiver::Instance()->transform.Position());
    // The band is narrower than the picture: the diver has to be near the middle, not just
    // somewhere on the screen.
    EXPECT_GT(diverOnScreen.z, 1.0f);
    EXPECT_GT(diverOnScreen.x, 0.2f);
    EXPECT_LT(diverOnScreen.x, 0.8f);
    EXPECT_GT(diverOnScreen.y, 0.1f);
    EXPECT_LT(diverOnScreen.y, 0.9f);

    // The start message appears once the player has taken over, so it serves as the sign that the
    // handover is done.
    ASSERT_TRUE(
        world->StepUntil([] { return engine::GameObject::Find("StartMessage") != nullptr; }, 60 * 90));
    engine::DrawList landed = Gather();
    ASSERT_EQ(landed.views.size(), 1u);
    auto* player = Korvane::GameController::Instance()->fpsPlayer.Get();
    ASSERT_NE(player, nullptr);
    const engine::Camera* view = landed.views[0].camera;
    EXPECT_NE(view, chase);
    EXPECT_EQ(view, engine::Camera::Main());
    // Climbs from the camera through its parents to the root; meeting the player's transform on
    // the way shows that the camera belongs to the player.
    bool underPlayer = false;
    for (const engine::Transform* t = &view->transform; t; t = t->Parent())
        underPlayer = underPlayer || t == &player->transform;
    EXPECT_TRUE(underPlayer) << "the view is the player's own camera, not " << view->gameObject.name;
    EXPECT_EQ(MeshNamed(landed, "CanopyModel"), nullptr) << "the canopy is gone with the landing";
}

// The bot plays the dive as a player would, through the on-screen controls; wherever the
// fighting is within the glide's reach, it comes down on it under the canopy.
TEST_F(SkyDive, TheBotLandsOnTheLandingAreaWhereverItIs) {
    struct Case {
        const char* where;
        engine::Vector3 offset;  // from the level's own landing area
    };
    const Case cases[] = {
        {"the level's own", {0, 0, 0}},
        {"off to the right", {25, 0, -5}},
        {"nearer the drop point", {0, 0, -30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The reference c points into the array, so its address equals the array's start for the
        // first case only. That case uses the world the fixture has set up; the others tear it
        // down and build a new one, and the last is torn down by the fixture.
        if (&c != cases) {  // a fresh game for each
            TearDown();
            SetUp();
        }
        std::string error;
        korvane::content::SessionSettings settings;
        // The game is started here with autoplay on instead of through Start, so the test itself
        // presses nothing.
        settings.autoplay = true;
        ASSERT_TRUE(korvane::content::StartGame(settings, error)) << error;
        ASSERT_TRUE(ReachScene(2));
        world->Step();
        auto* area = engine::GameObject::Find("LandingArea");
        ASSERT_NE(area, nullptr);
        // The area is moved once the level is loaded, so the bot has to steer by where the object
        // stands now and not by the level's own layout.
        area->transform.SetPosition(area->transform.Position() + c.offset);
        ASSERT_TRUE(world->StepUntil(
            [] {
                return SkyDiver::Instance() && SkyDiver::Instance()->currentState == SkyDiver::States::Ground;
            },
            60 * 150));
        engine::Vector3 miss = SkyDiver::Instance()->transform.Position() - area->transform.Position();
        // Only the miss along the ground counts. An offset of (3, 1, 4) becomes (3, 0, 4) with
        // length 5, which is just too far.
        miss.y = 0;
        EXPECT_LT(miss.Magnitude(), 5.0f);
        EXPECT_TRUE(SkyDiver::Instance()->isFocusOn) << "under the canopy";
        EXPECT_EQ(Count("level_failed"), 0);
    }
}

// Each dive phase of one level with the frames since that level's scene was loaded.
std::vector<std::pair<std::string, long>> Timeline(int level) {
    // Levels are counted from 1 by their loads in the trace, and only dive lines between the
    // wanted load and the next one are kept. With the load at frame 1000, a phase at frame 1420 is
    // listed as 420.
    std::vector<std::pair<std::string, long>> out;
    long loaded = -1;
    int seen = 0;
    for (const auto& line : engine::Trace::Recorded()) {
        // The frame number starts at offset 9 of a line, and stol stops at the first character
        // that is not a digit.
        long frame = std::stol(line.substr(9));
        if (line.find("\"scene\":\"Gameplay\"") != std::string::npos) {
            ++seen;
            loaded = frame;
        } else if (seen == level && line.find("\"event\":\"dive\"") != std::string::npos) {
            auto at = line.find("\"phase\":\"") + 9;
            out.emplace_back(line.substr(at, line.find('"', at) - at), frame - loaded);
        }
    }
    return out;
}

// Plays the level twice in one session and compares the two timelines, so state left over from the
// first dive would show as a shifted or missing phase.
TEST_F(SkyDive, AReplayDivesAgainOnTheSameTimeline) {
    Start();
    PlayFromMenu();
    LandOnFoot();
    // The Ref turns false when its object is destroyed, which a plain pointer could not show after
    // the reload.
    engine::Ref<SkyDiver> first = SkyDiver::Instance();
    // Completes the level directly, skipping the mission, because only the replay button on the
    // completed screen is needed.
    Korvane::GameController::Instance()->OnGameCompleted();
    world->StepSeconds(0.5f);
    ASSERT_TRUE(Press("CompletedReplayButton"));
    ASSERT_TRUE(world->StepUntil([] { return Count("scene_loaded", "\"scene\":\"Gameplay\"") == 2; }, 600));
    auto* second = SkyDiver::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first) << "the old diver went with its level; Instance found the new one";
    EXPECT_EQ(second->currentState, SkyDiver::States::Idle);
    LandOnFoot();
    auto once = Timeline(1), again = Timeline(2);
    // The sizes are asserted first because the loop indexes both lists with the same i.
    ASSERT_EQ(once.size(), 6u);
    ASSERT_EQ(again.size(), once.size());
    for (std::size_t i = 0; i < once.size(); ++i) {
        EXPECT_EQ(again[i].first, once[i].first);
        // The physics step keeps its phase across the reload; the slow last metres under the
        // canopy stretch that into a few frames.
        if (once[i].first == "landed")
            EXPECT_NEAR(again[i].second, once[i].second, 15);
        else
            EXPECT_EQ(again[i].second, once[i].second) << once[i].first;
    }
}

}  // namespace
