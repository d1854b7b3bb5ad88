#include "content/autoplay_inventory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace korvane::content {

namespace {

// Weapons from worst to best, as the bot sees them: it fights from afar, where the shotgun's
// pellets spread past a soldier and the pistol still hits; the rocket launcher is kept for later.
const std::vector<std::string> kWeaponRanking = {"Knife", "ShotGun", "M1911", "MP5", "Sniper", "M4", "Ak47"};

bool IsGarment(const std::string& kind) {
    static const std::vector<std::string> kGarments = {"BoxerPant", "Pant",    "Trouser", "Sandals", "Boots",
                                                       "Sneakers",  "Wig",     "Cap",     "Helmet",  "Shirt",
                                                       "Jacket",    "Glasses", "Mask"};
    return std::find(kGarments.begin(), kGarments.end(), kind) != kGarments.end();
}

int Rank(const std::string& kind) {
    for (std::size_t i = 0; i < kWeaponRanking.size(); ++i)
        if (kWeaponRanking[i] == kind) return static_cast<int>(i);
    return -1;
}

void Say(const std::string& what) {
    std::printf("korvane: autoplay: %s\n", what.c_str());
    std::fflush(stdout);
}

bool Shown(const char* name) {
    return engine::GameObject::Find(name) != nullptr;
}

bool Click(engine::GameObject* go) {
    auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
    return button && engine::Ui::Click(*button);
}

// The entries a list shows, in the order a player reads them.
std::vector<engine::GameObject*> Entries(const char* list) {
    std::vector<engine::GameObject*> out;
    auto* go = engine::GameObject::Find(list);
    for (int i = 0; go && i < go->transform.ChildCount(); ++i) {
        auto& child = go->transform.GetChild(i)->gameObject;
        if (child.ActiveInHierarchy() && !child.IsDestroyPending()) out.push_back(&child);
    }
    return out;
}

// The amount an entry shows; 0 when its amount is hidden.
int ShownAmount(engine::GameObject& entry) {
    engine::Transform* amount = entry.transform.Find("Amount");
    auto* text =
        amount && amount->gameObject.ActiveSelf() ? amount->gameObject.GetComponent<engine::Text>() : nullptr;
    return text ? std::atoi(text->text.c_str()) : 0;
}

engine::GameObject* Entry(const char* list, const std::string& kind) {
    for (auto* entry : Entries(list))
        if (entry->name == kind) return entry;
    return nullptr;
}

int Health() {
    auto* bar = engine::GameObject::Find("HealthBar");
    auto* text = bar ? bar->GetComponentInChildren<engine::Text>() : nullptr;
    return text ? std::atoi(text->text.c_str()) : 100;
}

bool InLevel() {
    return engine::SceneManager::ActiveBuildIndex() == 2;
}

// Hands off while a dialog, the briefing or an end screen has the player's attention.
bool Busy() {
    return Shown("LargePopUp") || Shown("SmallPopUp") || Shown("StartMessage") || Shown("GameFailed") ||
           Shown("GameCompleted") || Shown("Paused");
}

bool rearmWanted = false;

}  // namespace

void AutoplayInventory::Rearm() {
    rearmWanted = true;
}

void AutoplayInventory::Start() {
    StartCoroutine(Watch());
}

engine::Routine AutoplayInventory::Watch() {
    for (;;) {
        co_await engine::Until([] { return InLevel(); });
        weapon_.clear();
        worn_.clear();
        rearmWanted = false;
        // On foot once the briefing has been read (the level may begin in the air).
        co_await engine::Until([] { return !InLevel() || Shown("StartMessage"); });
        co_await engine::Until([] { return !InLevel() || !Busy(); });
        if (InLevel()) co_await Review(false);
        while (InLevel()) {
            co_await LootAndUse();
            co_await engine::NextFrame();
        }
    }
}

engine::Routine AutoplayInventory::LootAndUse() {
    if (Busy()) co_return;
    bool looted = false;
    for (auto entries = Entries("PickUpPanel"); !entries.empty() && !Busy();
         entries = Entries("PickUpPanel")) {
        if (!Click(entries.front())) break;
        Say("picked up " + entries.front()->name);
        looted = true;
        co_await engine::NextFrame();
    }
    // A kit each time it is badly hurt; without one the bag is looked in again only now and
    // then, not every frame of a fight.
    const double now = engine::Time::UnscaledTime();
    bool hurt = Health() < 60 && now - hurtLooked_ > 5;
    if (hurt) hurtLooked_ = now;
    if (looted || hurt || rearmWanted) co_await Review(hurt);
}

engine::Routine AutoplayInventory::Review(bool hurt) {
    if (Busy() || !Shown("InventoryButton")) co_return;
    if (!Shown("PlayerInventory")) Click(engine::GameObject::Find("InventoryButton"));
    co_await engine::NextFrame();
    if (!Shown("PlayerInventory")) co_return;
    if (hurt) {
        if (auto* kit = Entry("KitsGroup", "Health"); kit && ShownAmount(*kit) > 0 && Click(kit)) {
            Say("used a health kit");
        }
        // Nearly dead: a few seconds no hit gets through, to win the fight or get away.
        if (auto* shield = Entry("KitsGroup", "Shield");
            Health() < 40 && shield && ShownAmount(*shield) > 0 && Click(shield))
            Say("raised the shield");
    }
    for (const char* need : {"Foods", "Drinks"})
        if (auto* entry = Entry("SurvivalGroup", need); entry && ShownAmount(*entry) > 0 && Click(entry))
            Say(std::string(need == std::string("Foods") ? "ate" : "drank"));
    // Whatever it found to wear goes on (a garment takes off the one in its place).
    for (auto* entry : Entries("EquipmentGroup"))
        if (IsGarment(entry->name) && ShownAmount(*entry) > 0 &&
            std::find(worn_.begin(), worn_.end(), entry->name) == worn_.end() && Click(entry)) {
            worn_.push_back(entry->name);
            Say("put on the " + entry->name);
        }
    // A weapon closes the bag; so it comes last.
    engine::GameObject* best = nullptr;
    for (const char* list : {"WeaponGroup", "MeleeWeaponGroup"})
        for (auto* entry : Entries(list)) {
            bool usable = ShownAmount(*entry) > 0 || entry->name == "Knife";
            if (usable && Rank(entry->name) > Rank(best ? best->name : weapon_)) best = entry;
        }
    // An empty gun takes the rounds the bag holds for it (a tap on it loads one pick's worth).
    if (!best && rearmWanted)
        if (auto* held = Entry("WeaponGroup", weapon_); held && ShownAmount(*held) > 0) best = held;
    rearmWanted = false;
    if (best && Click(best)) {
        Say((best->name == weapon_ ? "took more rounds for the " : "equipped the ") + best->name);
        weapon_ = best->name;
    }
    co_await engine::NextFrame();
    if (Shown("PlayerInventory")) Click(engine::GameObject::Find("InventoryCloseButton"));
}

}  // namespace korvane::content
