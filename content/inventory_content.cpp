#include "content/inventory_content.h"

#include "content/assets.h"
#include "content/list_layout.h"
#include "content/player_prefab.h"
#include "content/ui_builder.h"
#include "hud/gameplay_ui_controller.h"
#include "inventory/collision_detector.h"
#include "inventory/inventory_item.h"
#include "inventory/inventory_system.h"
#include "inventory/key_system.h"
#include "inventory/player_inventory_action.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace korvane::content {

namespace {

using engine::Vector2;
using engine::Vector3;
using Korvane::Generic::InventoryGroup;
using Korvane::Generic::InventoryType;
using Korvane::Inventory::InventoryItem;
using Korvane::Inventory::InventorySystem;
using Korvane::Inventory::PickUpItem;
using Korvane::Inventory::PlayerInventoryAction;

const engine::Color kShade{0, 0, 0, 0.75f};
constexpr Vector2 kEntrySize{270, 80};

// One entry: a button with the kind's icon, name, amount and the amount's caption.
engine::GameObject& BuildEntry(const char* name, void (InventoryItem::*press)()) {
    auto& go = engine::GameObject::Create(name);
    engine::RectTransform::Of(go).sizeDelta = kEntrySize;
    go.AddComponent<engine::Image>().color = {0.15f, 0.15f, 0.15f, 0.9f};
    auto& button = go.AddComponent<engine::Button>();
    auto& item = go.AddComponent<InventoryItem>();
    button.onClick.AddListener(item, press);
    auto& icon = ui::Image(go.transform, "Icon", {-100, 0}, {60, 60});
    icon.raycastTarget = false;
    item.itemDetail.iconImage = &icon;
    auto text = [&go](const char* part, Vector2 at, Vector2 size) {
        auto& t = ui::Text(go.transform, part, "", at, size);
        t.raycastTarget = false;
        return &t;
    };
    item.itemDetail.titleText = text("Title", {30, 18}, {200, 40});
    item.itemDetail.ammountTitleText = text("AmountTitle", {0, -20}, {110, 36});
    item.itemDetail.ammountText = text("Amount", {90, -20}, {80, 36});
    return go;
}

engine::GameObject& InventoryEntry() {
    return BuildEntry("InventoryEntry", &InventoryItem::Use);
}
engine::GameObject& QuickSlot() {
    return BuildEntry("QuickSlot", &InventoryItem::QuickUse);
}
engine::GameObject& PickUpEntry() {
    return BuildEntry("PickUpEntry", &InventoryItem::Add);
}

ListLayout& Column(engine::Transform& parent, const std::string& name, Vector2 at, Vector2 size,
                   Vector2 first) {
    auto& list = ui::Rect(parent, name, at, size).AddComponent<ListLayout>();
    list.first = first;
    return list;
}

const char* GroupName(InventoryGroup group) {
    switch (group) {
        case InventoryGroup::Weapon:
            return "Weapon";
        case InventoryGroup::Kits:
            return "Kits";
        case InventoryGroup::Equipment:
            return "Equipment";
        case InventoryGroup::Survival:
            return "Survival";
        case InventoryGroup::MeleeWeapon:
            return "MeleeWeapon";
        case InventoryGroup::Explosives:
            return "Explosives";
    }
    return "Weapon";
}

}  // namespace

InventorySystem& BuildInventory(Korvane::GamePlay::GameplayUIController& hud,
                                Korvane::Inventory::InventoryDetail& records, MainMenuManager& profile) {
    engine::BuildScope scope;
    auto& system =
        engine::GameObject::Create("InventorySystem", &hud.transform).AddComponent<InventorySystem>();
    system.inventoryDetail = &records;
    system.menuManager = &profile;

    // Quick slots beside the weapon buttons, newest first.
    auto& slots = Column(hud.transform, "QuickSlots", {560, 300}, {560, 90}, {-140, 0});
    slots.step = {285, 0};
    system.selectedCanvasTransform = &slots.transform;
    system.selectedItemTemplate = engine::Prefab{"QuickSlot", QuickSlot};

    // The items of the container the player stands in, on the left.
    auto& panel = Column(hud.transform, "PickUpPanel", {-250, 40}, {280, 620}, {0, 260});
    system.pickUpInventoryObj = &panel.gameObject;
    system.pickObject = engine::Prefab{"PickUpEntry", PickUpEntry};

    // The screen lies over the HUD's controls and under the pause and end screens, which the
    // HUD keeps last.
    auto& screen = ui::Stretch(hud.transform, "PlayerInventory");
    screen.AddComponent<engine::Image>().color = kShade;
    if (auto* paused = engine::GameObject::Find("Paused");
        paused && paused->transform.Parent() == &hud.transform)
        screen.transform.SetSiblingIndex(paused->transform.SiblingIndex());
    ui::Text(screen.transform, "Title", "INVENTORY", {0, 480}, {600, 70});
    ui::Button(screen.transform, "InventoryCloseButton", "CLOSE", {820, 480}, {200, 80})
        .onClick.AddListener(system, &InventorySystem::ShowPlayerInventory);
    const InventoryGroup groups[] = {InventoryGroup::Weapon,    InventoryGroup::MeleeWeapon,
                                     InventoryGroup::Kits,      InventoryGroup::Survival,
                                     InventoryGroup::Equipment, InventoryGroup::Explosives};
    float x = -800;
    for (InventoryGroup group : groups) {
        std::string name = GroupName(group);
        float width = group == InventoryGroup::Equipment ? 580.0f : 290.0f;
        ui::Text(screen.transform, name + "Heading", name, {x + width * 0.5f - 145, 400}, {280, 50});
        auto& list = Column(screen.transform, name + "Group", {x, -40}, {width, 820}, {0, 360});
        list.perLine = 10;
        list.lineStep = {290, 0};
        system.ivGroups.push_back(
            {name, group, engine::Prefab{"InventoryEntry", InventoryEntry}, &list.transform});
        x += width;
    }
    screen.SetActive(false);
    system.playerInventoryObj = &screen;

    if (auto* bag = engine::GameObject::Find("InventoryButton")) system.ivButton = bag;
    auto& icon = ui::Image(hud.transform, "PickedIcon", {0, 0}, {80, 80});
    icon.raycastTarget = false;
    icon.gameObject.SetActive(false);
    system.moveImage = &icon;
    return system;
}

void AddPlayerInventory(engine::GameObject& player) {
    engine::BuildScope scope;
    player.AddComponent<Korvane::Inventory::CollisionDetector>();
    auto& actions = player.AddComponent<PlayerInventoryAction>();
    engine::Transform* body = player.transform.Find("Body");
    engine::Transform& parent = body ? *body : player.transform;
    auto part = [&parent](const std::string& name, bool shown) {
        auto& go = engine::GameObject::Create(name, &parent);
        go.SetActive(shown);
        return engine::Ref<engine::GameObject>(&go);
    };
    // Garments that share a place on the body take one another off.
    using T = InventoryType;
    const std::vector<std::vector<T>> places = {{T::BoxerPant, T::Pant, T::Trouser},
                                                {T::Sandals, T::Boots, T::Sneakers},
                                                {T::Wig, T::Cap, T::Helmet},
                                                {T::Shirt, T::Jacket},
                                                {T::Glasses},
                                                {T::Mask},
                                                {T::Bag}};
    for (const auto& place : places)
        for (T kind : place) {
            PlayerInventoryAction::PlayerItem item;
            item.name = std::string(Korvane::Generic::Name(kind));
            item.type = kind;
            item.itemObject = part("Outfit" + item.name, kind == T::BoxerPant);
            for (T other : place)
                if (other != kind) item.similarTypes.push_back(other);
            actions.itemsList.push_back(std::move(item));
        }
    actions.onlyLegs = part("OnlyLegs", false);
    actions.legsFoot = part("LegsFoot", true);
    actions.onlyFoot = part("OnlyFoot", false);
    actions.drinkModel = part("DrinkBottle", false);
}

namespace {

engine::GameObject& TriggerBox(const std::string& name, int layer, Vector3 position, Vector3 size) {
    auto& go = engine::GameObject::Create(name);
    go.layer = layer;
    go.transform.SetPosition(position + Vector3{0, size.y * 0.5f, 0});
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return go;
}

PickUpItem& Container(const std::string& name, Vector3 position) {
    auto& go = TriggerBox(name, Layers::Pickups, position, {3, 2, 3});
    return AddPickUpItem(go, PickUpItem::ModelType::Box);
}

}  // namespace

PickUpItem& AddPickUpItem(engine::GameObject& root, PickUpItem::ModelType look) {
    root.layer = Layers::Pickups;
    auto& pickUp = root.AddComponent<PickUpItem>();
    pickUp.modelType = look;
    // One model per kind of container, by its number; a model the prefab brings is used as it is.
    for (const char* model : {"BoxModel", "BagModel", "MysteryBoxModel"}) {
        engine::Transform* found = root.transform.Find(model);
        auto& m = found ? found->gameObject : engine::GameObject::Create(model, &root.transform);
        m.SetActive(false);
        pickUp.models.emplace_back(&m);
    }
    auto& effect = engine::GameObject::Create("TakeEffect", &root.transform);
    effect.SetActive(false);
    pickUp.particle = &effect;
    return pickUp;
}

PickUpItem& BuildContainer(const std::string& name, Vector3 position, PickUpItem::ModelType look,
                           ItemKinds items) {
    engine::BuildScope scope;
    auto& pickUp = Container(name, position);
    pickUp.modelType = look;
    pickUp.pickUpItems = std::move(items);
    return pickUp;
}

PickUpItem& BuildWeaponPickup(const std::string& name, Vector3 position, ItemKinds weapons) {
    engine::BuildScope scope;
    auto& pickUp = Container(name, position);
    pickUp.modelType = PickUpItem::ModelType::Weapon;
    for (InventoryType kind :
         {InventoryType::M1911, InventoryType::ShotGun, InventoryType::MP5, InventoryType::Ak47,
          InventoryType::M4, InventoryType::Sniper, InventoryType::RPG_7, InventoryType::Knife}) {
        std::string kindName(Korvane::Generic::Name(kind));
        auto& model = engine::GameObject::Create(kindName + "Model", &pickUp.transform);
        model.SetActive(false);
        pickUp.totalItems.push_back({kindName, kind, &model});
    }
    pickUp.pickUpItems = std::move(weapons);
    return pickUp;
}

engine::Prefab MysteryBoxPickupPrefab() {
    return engine::Prefab{"PickUpItem", []() -> engine::GameObject& {
                              auto& pickUp = Container("PickUpItem", {});
                              pickUp.modelType = PickUpItem::ModelType::MysteryBox;
                              pickUp.gameObject.SetActive(false);
                              return pickUp.gameObject;
                          }};
}

KeySystem& BuildLockedDoor(const std::string& name, Vector3 position, bool openThroughKick) {
    engine::BuildScope scope;
    auto& go = TriggerBox(name, Layers::DoorsAndDeadlyZones, position, {4, 3, 4});
    auto& door = go.AddComponent<KeySystem>();
    // The leaf turns about a hinge at its left edge.
    auto& hinge = engine::GameObject::Create("Hinge", &go.transform);
    hinge.transform.SetLocalPosition({-1, 0, 0});
    auto& leaf = engine::GameObject::Create("Leaf", &hinge.transform);
    leaf.transform.SetLocalPosition({1, 0, 0});
    leaf.AddComponent<engine::BoxCollider>().size = {2, 3, 0.2f};
    door.openRotationObj = &hinge;
    door.openAngle = {0, -90, 0};
    door.openThroughKick = openThroughKick;
    door.animationDelay = 0.5f;
    door.animationKickDelay = 0.4f;
    return door;
}

engine::GameObject& BuildPool(Vector3 position, Vector3 size) {
    return TriggerBox("Pool", Layers::DoorsAndDeadlyZones, position, size);
}

void BuildInventoryTestGround(Vector3 origin) {
    using T = InventoryType;
    using Look = PickUpItem::ModelType;
    // On the way to the target: what a new player needs.
    BuildContainer("SupplyBox", origin + Vector3{0, 0, 5}, Look::Box,
                   {T::Ak47, T::Foods, T::Drinks, T::Health, T::Pant});
    BuildWeaponPickup("WeaponOnGround", origin + Vector3{-14, 0, 5}, {T::M4});
    // In the street off to the side: the key, the door it opens, and the pool behind it.
    BuildContainer("KeyBag", origin + Vector3{40, 0, 4}, Look::Bag, {T::LockKey, T::Sneakers});
    BuildLockedDoor("LockedDoor", origin + Vector3{40, 0, 10});
    BuildPool(origin + Vector3{40, 0, 18}, {4, 1, 4});
}

}  // namespace korvane::content
