#include "content/autoplay_bot.h"

#include <cstdio>
#include <cstdlib>

#include "content/autoplay_consent.h"
#include "content/autoplay_inventory.h"
#include "content/autoplay_menu.h"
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
    } wanted[] = {{"HealthBar", healthBar_},
                  {"LargePopUp", largePopUp_},
                  {"GameFailed", gameFailed_},
                  {"FailedHomeButton", failedHome_}};
    for (auto& w : wanted) w.ref = nullptr;
    engine::detail::VisitLoadedObjects([&](engine::GameObject& go) {
        for (auto& w : wanted)
            if (!w.ref && go.name == w.name) w.ref = &go;
        return true;
    });
}

bool AutoplayBot::Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

// What the health bar on the screen reads.
std::string AutoplayBot::HealthText() const {
    auto* text = Shown(healthBar_) ? healthBar_->GetComponentInChildren<engine::Text>() : nullptr;
    return text ? text->text : std::string();
}

void AutoplayBot::Start() {
    gameObject.AddComponent<AutoplayInventory>();
    StartCoroutine(Play());
    StartCoroutine(AnswerServicePrompts());
}

void AutoplayBot::Step(const std::string& what) {
    std::printf("korvane: autoplay: %s\n", what.c_str());
    std::fflush(stdout);
}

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
    if (engine::SceneManager::ActiveBuildIndex() != 2) co_return;
    co_await engine::UnscaledSeconds(1.5f);
    HoldLevelControls();
    if (Press("StartMissionButton")) Step("read the briefing");
    co_await engine::UnscaledSeconds(1.0f);

    // Look about a little with a drag over the aiming area, right and back, then aim and fire
    // ahead.
    engine::Vector2 look{1300, 540};
    engine::Input::SetPointer(look, true);
    co_await engine::NextFrame();
    for (int i = 0; i < 20; ++i) {
        look.x += i < 10 ? 2.0f : -2.0f;
        engine::Input::SetPointer(look, true);
        co_await engine::NextFrame();
    }
    engine::Input::SetPointer(look, false);
    co_await engine::NextFrame();
    if (Press("ZoomButton")) Step("aimed");
    if (auto* fire = FindButton("FireButton"); fire && engine::Ui::Press(*fire)) {
        Step("firing");
        co_await engine::UnscaledSeconds(1.0f);
        engine::Ui::Release(*fire);
    }
    Press("ZoomButton");

    if (Press("PauseButton")) {
        Step("paused");
        co_await engine::UnscaledSeconds(1.0f);
        if (Press("PauseResumeButton")) Step("resumed");
    }
    co_await engine::UnscaledSeconds(0.5f);

    // Walk forward into the hazard ahead and stand in it once the health bar starts to fall.
    Step("walking forward");
    // Only a fall counts: putting on clothes on the way heals.
    int health = std::atoi(HealthText().c_str());
    engine::Input::SetKey(engine::KeyCode::UpArrow, true);
    co_await engine::Until([this, &health] {
        int now = std::atoi(HealthText().c_str());
        bool fell = now < health;
        health = now;
        return fell || Shown(largePopUp_);
    });
    co_await engine::UnscaledSeconds(0.3f);
    engine::Input::SetKey(engine::KeyCode::UpArrow, false);
    Step("standing in the damage zone");
    co_await engine::Until([this] { return Shown(largePopUp_) || Shown(gameFailed_); });
    if (Shown(largePopUp_)) Step("the death dialog is up; letting its timer run out");
    co_await engine::Until([this] { return Shown(failedHome_); });
    Step("level failed");
    co_await LeaveFailedLevel();
}

engine::Routine AutoplayBot::LeaveFailedLevel() {
    co_await engine::UnscaledSeconds(1.0f);
    if (replays <= 0 || !Press("FailedReplayButton")) {
        if (Press("FailedHomeButton")) Step("pressed home");
        co_return;
    }
    --replays;
    Step("pressed replay");
    // The failed screen goes with the old level; the new one is up once it has.
    engine::Ref<engine::GameObject> oldScreen = engine::GameObject::Find("FailedHomeButton");
    co_await engine::Until(
        [&oldScreen] { return !oldScreen && engine::SceneManager::ActiveBuildIndex() == 2; });
    Step("in the level again");
    co_await PlayLevel();
}

}  // namespace korvane::content
