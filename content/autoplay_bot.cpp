/*
 * Drives one session as a chain of coroutines: Play gets from the menu into the level, PlayLevel
 * takes it from the dive to an end screen, and LeaveLevel goes home or awaits PlayLevel again for
 * a replay. Build index 1 is the main menu and 2 the level, and the waits poll that index or a
 * control's visibility. The level's handles must be filled by HoldLevelControls before combat,
 * which reads them each frame. Progress collects in a file-wide record that outlives the bot, so
 * the static Outcome can report on a run stopped midway.
 */
#include "content/autoplay_bot.h"

#include <cstdio>

#include "content/autoplay_consent.h"
#include "content/autoplay_inventory.h"
#include "content/autoplay_menu.h"
#include "content/autoplay_missions.h"
#include "content/game_content.h"
#include "content/scenes.h"
#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace korvane::content {

namespace {

engine::Button* FindButton(const std::string& objectName) {
    auto* go = engine::GameObject::Find(objectName);
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

void AutoplayBot::HoldLevelControls() {
    struct Wanted {
        const char* name;
        engine::Ref<engine::GameObject>& ref;
    } wanted[] = {{"HealthBar", healthBar_},         {"LargePopUp", largePopUp_}, {"GameFailed", gameFailed_},
                  {"FailedHomeButton", failedHome_}, {"KillText", killText_},     {"SprintIcon", sprintIcon_},
                  {"SprintButton", sprintButton_}};
    // The visitor fills only empty handles, so the first object of a name wins; without this reset
    // a replay could keep handles from the level before.
    for (auto& w : wanted) w.ref = nullptr;
    engine::detail::VisitLoadedObjects([&](engine::GameObject& go) {
        for (auto& w : wanted)
            if (!w.ref && go.name == w.name) w.ref = &go;
        return true;
    });
}

namespace {

// One bot plays at a time; a new session starts a fresh record.
struct LevelOutcome {
    // Set only after the dive, so a run stopped during its first dive reports nothing.
    bool inLevel = false;
    std::string end;  // empty while the level is under way
    int kills = 0, target = 0;
} outcome;

}  // namespace

std::string AutoplayBot::Outcome() {
    if (!outcome.inLevel) return {};
    const std::string kills =
        std::to_string(outcome.kills) + " of " + std::to_string(outcome.target) + " kills";
    if (outcome.end.empty()) return "autoplay: the run stopped with the level under way, " + kills;
    return "autoplay: " + outcome.end + " with " + kills;
}

// Both numbers must parse: "7/12" stores 7 kills of 12, while a missing or half-written counter
// leaves the last good reading in place.
void AutoplayBot::NoteKills() {
    auto* text = killText_ ? killText_->GetComponent<engine::Text>() : nullptr;
    int kills = 0, target = 0;
    if (text && std::sscanf(text->text.c_str(), "%d/%d", &kills, &target) == 2) {
        outcome.kills = kills;
        outcome.target = target;
    }
}

bool AutoplayBot::Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

void AutoplayBot::Start() {
    // The record is shared by the whole process, so an earlier session's result would otherwise
    // show up in this one.
    outcome = {};
    gameObject.AddComponent<AutoplayInventory>();
    gameObject.AddComponent<AutoplayMissions>();
    StartCoroutine(Play());
    StartCoroutine(AnswerServicePrompts());
}

void AutoplayBot::Step(const std::string& what) {
    std::printf("korvane: autoplay: %s\n", what.c_str());
    // Output to a pipe or file is block buffered, so without the flush these lines would arrive
    // late, or not at all if the process is killed.
    std::fflush(stdout);
}

// False covers a missing object, one without a Button and a click that Ui::Click turns down, so
// callers log a step only after a press that counted.
bool AutoplayBot::Press(const std::string& objectName) {
    auto* button = FindButton(objectName);
    return button && engine::Ui::Click(*button);
}

engine::Routine AutoplayBot::Play() {
    Step("start-up scene, waiting for the main menu");
    co_await engine::Until([] { return engine::SceneManager::ActiveBuildIndex() == 1; });
    Step("main menu");
    co_await engine::UnscaledSeconds(1.5f);
    if (Press("TakeStartCashButton")) Step("took the welcome gift");
    co_await engine::UnscaledSeconds(1.0f);
    co_await AutoplayMenu::Play();
    // The play button walks the inventory and mission screens into the level.
    for (int i = 0; i < 3 && engine::SceneManager::ActiveBuildIndex() == 1; ++i) {
        // At most three presses, half a second apart; the loop ends early once the menu is no
        // longer the active scene.
        if (!Press("PlayButton")) {
            Step("no play button to press");
            RequestStop("autoplay found no play button");
            co_return;
        }
        Step("pressed play");
        co_await engine::UnscaledSeconds(0.5f);
    }
    co_await engine::Until([] { return engine::SceneManager::ActiveBuildIndex() == 2; });
    Step("in the level");
    co_await PlayLevel();
    co_await engine::Until([] { return engine::SceneManager::ActiveBuildIndex() == 1; });
    Step("back in the main menu");
    co_await engine::UnscaledSeconds(1.0f);
    Step("session done");
    RequestStop("autoplay session done");
}

engine::Routine AutoplayBot::PlayLevel() {
    co_await PlayDive();
    // The dive can end with the level already gone; the record is then left as it was and Play
    // goes on to wait for the menu.
    if (engine::SceneManager::ActiveBuildIndex() != 2) co_return;
    co_await engine::UnscaledSeconds(1.5f);
    HoldLevelControls();
    outcome.inLevel = true;
    outcome.end.clear();
    if (Press("StartMissionButton")) Step("read the briefing");
    co_await engine::UnscaledSeconds(1.0f);

    if (Press("PauseButton")) {
        Step("paused");
        // Unscaled time, so this wait ends even if pausing stops the scaled clock.
        co_await engine::UnscaledSeconds(1.0f);
        if (Press("PauseResumeButton")) Step("resumed");
    }
    co_await PlayCombat();
    // PlayCombat tests for the end before it reads the counter, so a kill in its last frame is
    // picked up only here.
    NoteKills();
    // Sampled before the wait, as the dialog may be gone once the failed screen is up; it tells
    // "died" from "level lost" below.
    const bool died = Shown(largePopUp_);
    if (died) {
        Step("the death dialog is up; letting its timer run out");
        co_await engine::Until([this] { return Shown(failedHome_); });
    }
    if (Shown(engine::GameObject::Find("CompletedHomeButton")))
        outcome.end = "level won";
    else if (Shown(failedHome_))
        outcome.end = died ? "died" : "level lost";
    co_await LeaveLevel();
}

engine::Routine AutoplayBot::LeaveLevel() {
    co_await engine::UnscaledSeconds(1.0f);
    const bool won = Shown(engine::GameObject::Find("CompletedHomeButton"));
    Step(won ? "level completed" : "level failed");
    // With no replays left the replay button is not tried; if it can't be pressed, the bot goes
    // home instead. Starting from replays = 2, the count goes 2, 1, 0, which makes three levels in
    // all.
    if (replays <= 0 || !Press(won ? "CompletedReplayButton" : "FailedReplayButton")) {
        if (Press(won ? "CompletedHomeButton" : "FailedHomeButton")) Step("pressed home");
        co_return;
    }
    --replays;
    Step("pressed replay");
    // The end screen goes with the old level; the new one is up once it has.
    engine::Ref<engine::GameObject> oldScreen =
        engine::GameObject::Find(won ? "CompletedHomeButton" : "FailedHomeButton");
    // The index is still 2 on the old end screen, so that test alone would pass at once; the
    // handle going empty shows that the old level was torn down.
    co_await engine::Until(
        [&oldScreen] { return !oldScreen && engine::SceneManager::ActiveBuildIndex() == 2; });
    Step("in the level again");
    co_await PlayLevel();
}

}  // namespace korvane::content
