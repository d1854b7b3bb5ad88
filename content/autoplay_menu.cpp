#include "content/autoplay_menu.h"

#include <cstdio>
#include <string>

#include "platform/runtime/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace korvane::content {
namespace {

void Step(const std::string& what) {
    std::printf("korvane: autoplay: %s\n", what.c_str());
    std::fflush(stdout);
}

engine::Button* Control(const std::string& name) {
    auto* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

bool Ready(const std::string& name) {
    auto* button = Control(name);
    return button && button->interactable;
}

bool Press(const std::string& name) {
    auto* button = Control(name);
    return button && engine::Ui::Click(*button);
}

bool Shown(const std::string& name) {
    return engine::GameObject::Find(name) != nullptr;
}

std::string TextOf(const std::string& name) {
    auto* go = engine::GameObject::Find(name);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : std::string();
}

}  // namespace

engine::Routine AutoplayMenu::Play() {
    // The login gift calendar opens a second after the menu when a gift is due.
    co_await engine::UnscaledSeconds(0.5f);
    if (Shown("DailyBonus")) {
        for (int day = 1; day <= 7; ++day) {
            const std::string gift = "GiftDay" + std::to_string(day);
            if (Ready(gift) && Press(gift)) {
                Step("collected the login gift of day " + std::to_string(day));
                break;
            }
        }
        co_await engine::UnscaledSeconds(0.5f);
        if (Press("DailyBonusCloseButton")) Step("closed the login gifts");
    }

    if (Press("FreeSpinButton")) {
        Step("free spin screen");
        co_await engine::UnscaledSeconds(0.5f);
        if (Ready("SpinPlayButton") && Press("SpinPlayButton")) {
            Step("spinning the wheel");
            co_await engine::Until([] { return Shown("SpinRewardPanel"); });
            Step("the wheel stopped: " + TextOf("SpinRewardText"));
            co_await engine::UnscaledSeconds(0.5f);
            Press("SpinRewardOkButton");
        }
    }

    if (Press("StoreButton")) {
        Step("in-app store");
        co_await engine::UnscaledSeconds(0.5f);
    }
    for (const char* tab : {"StatsButton", "AchievementsButton", "SettingsButton", "MissionButton"}) {
        if (!Press(tab)) continue;
        Step(std::string("opened ") + tab);
        co_await engine::UnscaledSeconds(0.5f);
        if (Press("AchievementRewardButton")) Step("collected an achievement reward");
    }

    // One purchase for cash, when the wallet allows it: a spin of the wheel.
    if (Press("FreeSpinButton")) {
        co_await engine::UnscaledSeconds(0.5f);
        const std::string before = TextOf("CashText");
        if (Ready("BuySpinButton") && Press("BuySpinButton") && TextOf("CashText") != before) {
            Step("bought a spin");
            co_await engine::Until([] { return Shown("SpinRewardPanel"); });
            Step("the wheel stopped: " + TextOf("SpinRewardText"));
            co_await engine::UnscaledSeconds(0.5f);
            Press("SpinRewardOkButton");
        }
    }
    Press("MenuButton");
    co_await engine::UnscaledSeconds(0.5f);
}

}  // namespace korvane::content
