/*
 * Plays one round of the main menu as a single coroutine, finding controls by object name and
 * reading results back from the text on screen. Most stages open with a press that reports whether
 * it took, and one that did not skips what lies behind it. In the weapon store it pages a tab's
 * strip until the wanted card is nearest the middle, then presses that card's "+" while the price
 * shown fits the cash shown. Nothing is kept between calls, and the waits between steps run on
 * unscaled time.
 */
#include "content/autoplay_menu.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/runtime/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace korvane::content {
namespace {

void Step(const std::string& what) {
    std::printf("korvane: autoplay: %s\n", what.c_str());
    std::fflush(stdout);
}

// Null both when no object has the name and when it carries no button, so Ready and Press answer
// false for either.
engine::Button* Control(const std::string& name) {
    auto* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

bool Ready(const std::string& name) {
    auto* button = Control(name);
    return button && button->interactable;
}

// False also when the click itself is refused, so callers can take true as the step having been
// made.
bool Press(const std::string& name) {
    auto* button = Control(name);
    return button && engine::Ui::Click(*button);
}

bool Shown(const std::string& name) {
    return engine::GameObject::Find(name) != nullptr;
}

// A missing text reads as empty, which atoll turns into 0: no cash shown counts as no cash.
std::string TextOf(const std::string& name) {
    auto* go = engine::GameObject::Find(name);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : std::string();
}

// The card the tab's strip has moved into its window: the one nearest the window's middle.
engine::Transform* CardShown(const std::string& tabName) {
    auto* tab = engine::GameObject::Find(tabName);
    auto* cards = tab ? tab->transform.Find("Cards") : nullptr;
    if (!cards) return nullptr;
    const float middle = engine::RectTransform::Of(*tab).ScreenCenter().y;
    engine::Transform* best = nullptr;
    // Infinity lets the first active card win at any distance. With the middle at 120 and cards at
    // 300 and 100, the gaps are 180 and 20, so the second replaces the first; a tie keeps the
    // earlier one.
    float nearest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < cards->ChildCount(); ++i) {
        engine::Transform* card = cards->GetChild(i);
        const float gap = std::abs(engine::RectTransform::Of(card->gameObject).ScreenCenter().y - middle);
        if (card->gameObject.ActiveInHierarchy() && gap < nearest) {
            nearest = gap;
            best = card;
        }
    }
    return best;
}

std::string CardInView(const std::string& tabName) {
    auto* card = CardShown(tabName);
    return card ? card->gameObject.name : std::string();
}

// Presses the "+" of the card in view when its price is within the cash shown.
bool TopUpCardInView(const std::string& tabName) {
    auto* card = CardShown(tabName);
    auto* add = card ? card->Find("AddItem") : nullptr;
    auto* price = card ? card->Find("AddPrice") : nullptr;
    auto* priceText = price ? price->gameObject.GetComponent<engine::Text>() : nullptr;
    auto* button = add ? add->gameObject.GetComponent<engine::Button>() : nullptr;
    // A non-null button implies a non-null add, so the order of these tests guards the last one.
    if (!button || !priceText || !add->gameObject.ActiveInHierarchy()) return false;
    // A price equal to the cash passes: 200 in hand buys at 200 but not at 201.
    if (std::atoll(priceText->text.c_str()) > std::atoll(TextOf("CashText").c_str())) return false;
    return engine::Ui::Click(*button);
}

// The tab completes the names StoreTab_, Tab_ and NextItem_, item must equal the card object's
// name, and times is an upper limit.
struct TopUp {
    const char* tab;
    const char* item;
    int times;
};
// A level's worth of pistol rounds; kits as far as the cash goes.
constexpr TopUp kTopUps[] = {{"Weapons", "M1911", 4}, {"Kits", "Health", 8}};

}  // namespace

engine::Routine AutoplayMenu::Play() {
    // The login gift calendar opens a second after the menu when a gift is due.
    co_await engine::UnscaledSeconds(0.5f);
    if (Shown("DailyBonus")) {
        for (int day = 1; day <= 7; ++day) {
            const std::string gift = "GiftDay" + std::to_string(day);
            if (Ready(gift) && Press(gift)) {
                Step("collected the login gift of day " + std::to_string(day));
                // One gift a round: the first day that takes the press ends the search.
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
        // Its cards are paid for with a video.
        const std::string before = TextOf("CashText");
        if (Press("BuyButton_cash_small")) {
            Step("watching a video for a cash card");
            // A plain loop: a capturing predicate must not live in a routine's frame.
            for (int frame = 0; frame < 600 && TextOf("CashText") == before; ++frame)
                co_await engine::NextFrame();
            // Also reached when the 600 frames run out, about ten seconds at 60 a second; the text
            // is then still the old amount.
            Step("cash now " + TextOf("CashText"));
            co_await engine::UnscaledSeconds(0.5f);
            if (Press("PositiveButton")) Step("closed the purchase notice");
        }
    }
    for (const char* tab : {"StatsButton", "AchievementsButton", "SettingsButton", "MissionButton"}) {
        if (!Press(tab)) continue;
        Step(std::string("opened ") + tab);
        co_await engine::UnscaledSeconds(0.5f);
        if (Press("AchievementRewardButton")) Step("collected an achievement reward");
    }

    // In the weapon store: rounds for the pistol (free to an owner), then health kits with
    // the cash.
    if (Press("InventoryButton")) {
        Step("weapon store");
        co_await engine::UnscaledSeconds(0.5f);
        for (const auto& [tab, item, times] : kTopUps) {
            if (!Press(std::string("StoreTab_") + tab)) continue;
            co_await engine::UnscaledSeconds(0.3f);
            // Twelve cards at most, so a strip that always offers a next one cannot hold the
            // routine here.
            for (int card = 0; card < 12; ++card) {
                if (CardInView(std::string("Tab_") + tab) == item) {
                    // Price and cash are read afresh for each press, so buying ends at the limit
                    // or at the first card press refused.
                    int bought = 0;
                    while (bought < times && TopUpCardInView(std::string("Tab_") + tab)) ++bought;
                    if (bought > 0)
                        Step("topped up " + std::string(item) + " " + std::to_string(bought) + " times");
                    break;
                }
                if (!Ready(std::string("NextItem_") + tab)) break;
                Press(std::string("NextItem_") + tab);
                // The strip needs time to move; asked too soon, CardInView could still name the
                // previous card.
                co_await engine::UnscaledSeconds(0.5f);
            }
        }
        co_await engine::UnscaledSeconds(0.5f);
    }
    Press("MenuButton");
    co_await engine::UnscaledSeconds(0.5f);
}

}  // namespace korvane::content
