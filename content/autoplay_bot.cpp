#include "content/autoplay_bot.h"

#include <cstdio>

#include "content/game_content.h"
#include "content/scenes.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"

namespace korvane::content {

void AutoplayBot::Start() { StartCoroutine(Play()); }

void AutoplayBot::Step(const std::string& what) {
    std::printf("korvane: autoplay: %s\n", what.c_str());
    std::fflush(stdout);
}

bool AutoplayBot::Press(const std::string& objectName) {
    auto* go = engine::GameObject::Find(objectName);
    if (!go) return false;
    auto* button = go->GetComponent<engine::Button>();
    return button && engine::Ui::Click(*button);
}

engine::Routine AutoplayBot::Play() {
    Step("start-up scene, waiting for the main menu");
    co_await engine::Until([] { return engine::SceneManager::ActiveBuildIndex() == 1; });
    Step("main menu");
    co_await engine::UnscaledSeconds(1.5f);
    if (Press("TakeStartCashButton")) Step("took the welcome gift");
    co_await engine::UnscaledSeconds(1.0f);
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
    co_await engine::UnscaledSeconds(3.0f);
    Step("session done");
    RequestStop("autoplay session done");
}

}  // namespace korvane::content
