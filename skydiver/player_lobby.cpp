/*
 * Counts passengers in while a timer runs, then sends them running and hands the game to the
 * diver. Two chains start in Awake and share the player list: the repeating ActivePlayer reveals
 * passengers at random, and TimeCounter polls GameTime, plays the countdown, starts the run and
 * asks for a fade. The fader's Switch event, or a direct call when there is no fader, leads to
 * StartController, which starts the diver and turns the lobby off.
 */
#include "skydiver/player_lobby.h"

#include "core/screen_fader.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"
#include "skydiver/sky_diver.h"
#include "skydiver/sky_diver_ui.h"

namespace Korvane::SkyDiver {

namespace {

SkyDiverUI* Hud() {
    auto* diver = SkyDiver::Instance();
    return diver ? diver->uiController.Get() : nullptr;
}

}  // namespace

void PlayerLobby::Awake() {
    startTime_ = engine::Time::ScaledTime();
    delayTime = static_cast<float>(startTime_);
    InvokeRepeating("ActivePlayer", &PlayerLobby::ActivePlayer, 1, 2);
    StartCoroutine(TimeCounter());
}

void PlayerLobby::Start() {
    engine::Trace::Emit("dive", {{"phase", "lobby"}});
}

void PlayerLobby::ActivePlayer() {
    // Done once every passenger there is has come; missing entries never will.
    int waiting = 0;
    // An empty list also leaves waiting at 0, so the random pick below has at least one entry to
    // draw from.
    for (const auto& p : players)
        if (p.player && !p.player->ActiveSelf()) ++waiting;
    if (waiting == 0 || index >= static_cast<int>(players.size())) {
        CancelInvoke("ActivePlayer");
        return;
    }
    const Player& pick =
        players[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(players.size())))];
    // A draw that hits a visible passenger is spent: with 8 of 10 shown, a call has 2 chances in
    // 10 of adding one.
    if (pick.player && !pick.player->ActiveSelf()) {
        pick.player->SetActive(true);
        ++index;
    }
}

bool PlayerLobby::GameTime() {
    // Measured in double: late in a session a float clock would move the end by a frame.
    currentTime = static_cast<float>(engine::Time::ScaledTime() - startTime_);
    SkyDiverUI* hud = Hud();
    if (hud) hud->ShowTimerText(gameStartTime - currentTime);
    // With gameStartTime 20 the wait ends at 16 seconds, and the text goes from about 4 straight
    // to 0.
    if (currentTime >= gameStartTime - 4) {
        if (hud) hud->ShowTimerText(0);
        return true;
    }
    return false;
}

engine::Routine PlayerLobby::TimeCounter() {
    if (!Hud()) engine::Log::Error("PlayerLobby: no sky-dive HUD for the lobby timer");
    co_await engine::Until([this] { return GameTime(); });
    if (auto* hud = Hud()) hud->PlayCounDownAnimation();
    co_await engine::Seconds(3);
    // The passengers' run to the exit needs the level's nav mesh; without one they run on the spot.
    bool walk = destination && engine::NavMesh::IsBuilt();
    if (!destination)
        engine::Log::Error("PlayerLobby: no destination; the passengers run where they stand");
    else if (!walk)
        engine::Log::Info("PlayerLobby: the lobby has no nav mesh; the passengers run where they stand");
    for (auto& p : players) {
        if (!p.player) continue;
        // Also brings in passengers the random draws have not reached; the next ActivePlayer call
        // then finds none waiting and cancels itself.
        p.player->SetActive(true);
        anim = p.player->GetComponentInChildren<engine::Animator>(true);
        agent = p.player->GetComponent<engine::NavMeshAgent>();
        if (agent && walk) agent->SetDestination(destination->Position());
        if (anim) anim->SetTrigger("Run");
    }
    co_await engine::Seconds(controlsDelay);
    Controller::ScreenFader::Switch.Add(this, &PlayerLobby::StartController);
    if (auto* fader = Controller::ScreenFader::Instance()) {
        fader->Fade(0);
    } else {
        engine::Log::Error("PlayerLobby: no screen fader; the flight starts without a fade");
        StartController();
    }
    co_await engine::NextFrame();
}

void PlayerLobby::StartController() {
    if (auto* diver = SkyDiver::Instance())
        diver->StartController();
    else
        engine::Log::Error("PlayerLobby: no sky diver to start");
    // The landing fade uses the same Switch event, so a handler left here would be called again
    // then.
    Controller::ScreenFader::Switch.Remove(this, &PlayerLobby::StartController);
    gameObject.SetActive(false);
}

}  // namespace Korvane::SkyDiver
