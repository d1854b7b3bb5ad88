/*
 * Walks the main menu as one coroutine that finds controls by object name and clicks them through
 * the UI. Play goes screen by screen and pauses after most presses so the next screen can come up
 * before it is searched. The helpers return false or an empty string for a control that is
 * missing, so a screen that isn't there is passed over. What a press brought about is read back
 * from on-screen text, such as the cash shown.
 */
#include "content/autoplay_menu.h"

#include <cstdio>
#include <cstdlib>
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

// Tells a control that is present but greyed out from one that can be used; Press does not check
// this itself.
bool Ready(const std::string& name) {
    auto* button = Control(name);
    return button && button->interactable;
}

// False both when the control is missing and when the click is not taken, so callers use it as the
// condition for the rest of a step.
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

// Buys the card in view on the tab when its price is within the cash shown; only the card in
// view takes a press.
bool BuyCardInView(const std::string& tabName) {
    auto* tab = engine::GameObject::Find(tabName);
    auto* cards = tab ? tab->transform.Find("Cards") : nullptr;
    if (!cards) return false;
    // Without a CashText this reads as 0, and a card with any higher price is then passed over.
    const long long cash = std::atoll(TextOf("CashText").c_str());
    for (int i = 0; i < cards->ChildCount(); ++i) {
        engine::Transform* card = cards->GetChild(i);
        auto* buy = card->Find("BuyViaCash/BuyCash");
        auto* price = card->Find("BuyViaCash/CashPrice");
        if (!buy || !price || !buy->gameObject.ActiveInHierarchy()) continue;
        auto* priceText = price->gameObject.GetComponent<engine::Text>();
        auto* button = buy->gameObject.GetComponent<engine::Button>();
        // A price equal to the cash still passes: with 500 in hand, a card at 500 is tried and one
        // at 650 is skipped.
        if (!priceText || !button || std::atoll(priceText->text.c_str()) > cash) continue;
        // A click that isn't taken moves on to the next card, which is how the loop finds the card
        // in view without knowing its index.
        if (engine::Ui::Click(*button)) {
            Step("bought " + card->gameObject.name + " for " + priceText->text);
            return true;
        }
    }
    return false;
}

}  // namespace

engine::Routine AutoplayMenu::Play() {
    // The login gift calendar opens a second after the menu when a gift is due.
    co_await engine::UnscaledSeconds(0.5f);
    if (Shown("DailyBonus")) {
        // Takes the first day whose button is enabled and stops there, so one gift at most is
        // collected in a round.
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
            // This wait has no time limit: the round goes no further until the reward panel is
            // found.
            co_await engine::Until([] { return Shown("SpinRewardPanel"); });
            Step("the wheel stopped: " + TextOf("SpinRewardText"));
            co_await engine::UnscaledSeconds(0.5f);
            Press("SpinRewardOkButton");
        }
    }

    if (Press("StoreButton")) {
        Step("in-app store");
        co_await engine::UnscaledSeconds(0.5f);
        // Its cards are paid for with a video.
        const std::string before = TextOf("CashText");
        // The cash text is read before this press, so a reward paid at once still shows up as a
        // change. The wait below ends at the first change or after 600 frames, about 10 seconds at
        // 60 frames a second.
        if (Press("BuyButton_cash_small")) {
            Step("watching a video for a cash card");
            // A plain loop: a capturing predicate must not live in a routine's frame.
            for (int frame = 0; frame < 600 && TextOf("CashText") == before; ++frame)
                co_await engine::NextFrame();
            Step("cash now " + TextOf("CashText"));
            co_await engine::UnscaledSeconds(0.5f);
            if (Press("PositiveButton")) Step("closed the purchase notice");
        }
    }
    for (const char* tab : {"StatsButton", "AchievementsButton", "SettingsButton", "MissionButton"}) {
        if (!Press(tab)) continue;
        Step(std::string("opened ") + tab);
        co_await engine::UnscaledSeconds(0.5f);
        // Tried after each of the four screens; where no such button is found, the press does
        // nothing.
        if (Press("AchievementRewardButton")) Step("collected an achievement reward");
    }

    // One purchase for cash in the weapon store, the first card it can afford.
    if (Press("InventoryButton")) {
        Step("weapon store");
        co_await engine::UnscaledSeconds(0.5f);
        bool bought = false;
        for (const char* tab : {"Weapons", "Kits", "Equipment", "Survival", "Melee", "Explosives"}) {
            // Testing bought first keeps further tabs from being opened once something has been
            // paid for.
            if (bought || !Press(std::string("StoreTab_") + tab)) continue;
            co_await engine::UnscaledSeconds(0.3f);
            // Tries the card in view, then steps to the next one, for up to 12 cards. A next
            // button that is missing or disabled ends the tab early.
            for (int card = 0; card < 12 && !bought; ++card) {
                bought = BuyCardInView(std::string("Tab_") + tab);
                if (bought || !Ready(std::string("NextItem_") + tab)) break;
                Press(std::string("NextItem_") + tab);
                co_await engine::UnscaledSeconds(0.5f);
            }
        }
        if (!bought) Step("nothing in the store is affordable");
        co_await engine::UnscaledSeconds(0.5f);
    }
    Press("MenuButton");
    co_await engine::UnscaledSeconds(0.5f);
}

}  // namespace korvane::content
