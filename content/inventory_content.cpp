/*
 * Builds the inventory's screens, the player's clothes and the things to find on the map, and
 * wires them to the inventory components. BuildInventory hangs the lists on the HUD and hands the
 * InventorySystem functions that build an entry on demand. AddPlayerInventory makes an object per
 * garment and tells PlayerInventoryAction which garments exclude each other. The containers, doors
 * and pools made here start from TriggerBox, which sets layer and volume, before their behaviour
 * is added. The names of the item kinds tie garments to their models, so a renamed kind also needs
 * its row in the table of worn parts changed.
 */
#include "content/inventory_content.h"

#include <algorithm>

#include "content/assets.h"
#include "content/list_layout.h"
#include "content/looks.h"
#include "content/player_prefab.h"
#include "content/ui_builder.h"
#include "hud/gameplay_ui_controller.h"
#include "inventory/collision_detector.h"
#include "inventory/inventory_item.h"
#include "inventory/inventory_system.h"
#include "inventory/key_system.h"
#include "inventory/player_inventory_action.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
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
    // The inventory screen, the quick slots and the pick-up panel share this layout and differ
    // only in `press`, the InventoryItem method the button calls: Use, QuickUse or Add. The texts
    // start empty and are handed over in itemDetail for the item to fill.
    auto& go = engine::GameObject::Create(name);
    engine::RectTransform::Of(go).sizeDelta = kEntrySize;
    go.AddComponent<engine::Image>().color = {0.15f, 0.15f, 0.15f, 0.9f};
    auto& button = go.AddComponent<engine::Button>();
    auto& item = go.AddComponent<InventoryItem>();
    button.onClick.AddListener(item, press);
    auto& icon = ui::Image(go.transform, "Icon", {-100, 0}, {60, 60});
    // Neither the icon nor the texts are raycast targets, so a tap on them reaches the background
    // image that belongs to the button.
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

// `at` and `size` place the list's rectangle in its parent, and `first` is the position of the
// first entry inside it. The other ListLayout settings keep their defaults unless the caller
// changes them, as the quick slots do to run sideways.
ListLayout& Column(engine::Transform& parent, const std::string& name, Vector2 at, Vector2 size,
                   Vector2 first) {
    auto& list = ui::Rect(parent, name, at, size).AddComponent<ListLayout>();
    list.first = first;
    return list;
}

// BuildInventory uses this text as the heading, as the start of the object names and as the name
// of the group in the InventorySystem, so a changed word changes all of them.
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
    // Reached only by a value that matches no case above.
    return "Weapon";
}

// How a garment, a bare part or the bottle looks on the body, from the feet up.
struct Worn {
    const char* part;
    Look look;
    engine::PrimitiveType shape;
    Vector3 at, size;
};

constexpr engine::PrimitiveType kBox = engine::PrimitiveType::Box;
// `at` is the centre of a part, so it reaches from at.y - size.y / 2 to at.y + size.y / 2: the
// trousers run from 0.125 to 0.975, the short pants from 0.525 to the same waist. Garments for
// legs and feet are a little wider and deeper than the skin under them, or the skin would show
// through. LegsFoot covers 0 to 0.8 in one box, while OnlyLegs ends at 0.2 and OnlyFoot reaches up
// to 0.1.
constexpr Worn kWorn[] = {
    {"OutfitBoxerPant", Look::Underpants, kBox, {0, 0.85f, 0}, {0.5f, 0.25f, 0.34f}},
    {"OutfitPant", Look::Pants, kBox, {0, 0.75f, 0}, {0.52f, 0.45f, 0.36f}},
    {"OutfitTrouser", Look::Trousers, kBox, {0, 0.55f, 0}, {0.52f, 0.85f, 0.36f}},
    {"OutfitSandals", Look::Sandals, kBox, {0, 0.03f, 0.05f}, {0.46f, 0.06f, 0.36f}},
    {"OutfitBoots", Look::Boots, kBox, {0, 0.1f, 0.05f}, {0.48f, 0.2f, 0.38f}},
    {"OutfitSneakers", Look::Sneakers, kBox, {0, 0.06f, 0.05f}, {0.48f, 0.12f, 0.38f}},
    {"OutfitWig", Look::Wig, engine::PrimitiveType::Sphere, {0, 1.85f, -0.03f}, {0.42f, 0.3f, 0.42f}},
    {"OutfitCap", Look::Cap, engine::PrimitiveType::Sphere, {0, 1.9f, 0.02f}, {0.4f, 0.16f, 0.44f}},
    {"OutfitHelmet", Look::CombatHelmet, engine::PrimitiveType::Sphere, {0, 1.88f, 0}, {0.46f, 0.28f, 0.46f}},
    {"OutfitShirt", Look::Shirt, kBox, {0, 1.3f, 0}, {0.58f, 0.6f, 0.38f}},
    {"OutfitJacket", Look::Jacket, kBox, {0, 1.3f, 0}, {0.64f, 0.66f, 0.42f}},
    {"OutfitGlasses", Look::Glasses, kBox, {0, 1.72f, 0.2f}, {0.3f, 0.06f, 0.05f}},
    {"OutfitMask", Look::Mask, kBox, {0, 1.62f, 0.19f}, {0.28f, 0.14f, 0.06f}},
    {"OutfitBag", Look::Backpack, kBox, {0, 1.3f, -0.32f}, {0.44f, 0.5f, 0.2f}},
    {"OnlyLegs", Look::Skin, kBox, {0, 0.5f, 0}, {0.44f, 0.6f, 0.3f}},
    {"LegsFoot", Look::Skin, kBox, {0, 0.4f, 0}, {0.44f, 0.8f, 0.3f}},
    {"OnlyFoot", Look::Skin, kBox, {0, 0.05f, 0.05f}, {0.44f, 0.1f, 0.34f}},
    {"DrinkBottle",
     Look::Bottle,
     engine::PrimitiveType::Cylinder,
     {0.35f, 1.15f, 0.2f},
     {0.08f, 0.25f, 0.08f}},
};

// Finds a part by its exact object name, which for clothes is "Outfit" plus the name of the kind.
// Null means that the table has no such part; AddPlayerInventory then creates the object without a
// model.
const Worn* WornLook(const std::string& part) {
    for (const Worn& w : kWorn)
        if (part == w.part) return &w;
    return nullptr;
}

}  // namespace

// The system is created first because the close button listens to it and each group list is stored
// in it as soon as it is made. `records` and `profile` are passed on by address, so they have to
// outlive the system.
InventorySystem& BuildInventory(Korvane::GamePlay::GameplayUIController& hud,
                                Korvane::Inventory::InventoryDetail& records, MainMenuManager& profile) {
    engine::BuildScope scope;
    auto& system =
        engine::GameObject::Create("InventorySystem", &hud.transform).AddComponent<InventorySystem>();
    system.inventoryDetail = &records;
    system.menuManager = &profile;

    // Quick slots beside the weapon buttons, newest first.
    auto& slots = Column(hud.transform, "QuickSlots", {560, 300}, {560, 90}, {-140, 0});
    // Two entries fill the 560 wide strip: centred at -140 and 145 and 270 wide, they cover -275
    // to -5 and 10 to 280.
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
    // A new child starts as the HUD's last one. Taking the index of Paused moves Paused and the
    // siblings after it up by one, so they still cover the inventory. The parent check skips an
    // object of that name elsewhere; without a match the screen stays last.
    if (auto* paused = engine::GameObject::Find("Paused");
        paused && paused->transform.Parent() == &hud.transform)
        screen.transform.SetSiblingIndex(paused->transform.SiblingIndex());
    ui::Text(screen.transform, "Title", "INVENTORY", {0, 480}, {600, 70});
    ui::Button(screen.transform, "InventoryCloseButton", "CLOSE", {820, 480}, {200, 80})
        .onClick.AddListener(system, &InventorySystem::ShowPlayerInventory);
    const InventoryGroup groups[] = {InventoryGroup::Weapon,    InventoryGroup::MeleeWeapon,
                                     InventoryGroup::Kits,      InventoryGroup::Survival,
                                     InventoryGroup::Equipment, InventoryGroup::Explosives};
    // x is the middle of a group's first column, 290 wide, and width / 2 - 145 moves the heading
    // to the middle of the whole group. Weapon has its heading at -800 + 145 - 145 = -800.
    // Equipment follows four single columns, at -800 + 4 * 290 = 360, and is 580 wide, so its
    // heading stands at 360 + 290 - 145 = 505, halfway between columns at 360 and 650.
    float x = -800;
    for (InventoryGroup group : groups) {
        std::string name = GroupName(group);
        float width = group == InventoryGroup::Equipment ? 580.0f : 290.0f;
        ui::Text(screen.transform, name + "Heading", name, {x + width * 0.5f - 145, 400}, {280, 50});
        auto& list = Column(screen.transform, name + "Group", {x, -40}, {width, 820}, {0, 360});
        // After ten entries the list continues 290 further right, which leaves a gap of 20 between
        // entries 270 wide. Only Equipment reserves the width for a second line.
        list.perLine = 10;
        list.lineStep = {290, 0};
        system.ivGroups.push_back(
            {name, group, engine::Prefab{"InventoryEntry", InventoryEntry}, &list.transform});
        x += width;
    }
    screen.SetActive(false);
    system.playerInventoryObj = &screen;

    // The button comes with the HUD and is found by name; if it is not there, ivButton keeps its
    // default.
    if (auto* bag = engine::GameObject::Find("InventoryButton")) system.ivButton = bag;
    // Made after the other inventory parts so that it lies over them, and closed to raycasts so
    // that it cannot block the controls beneath it.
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
    // The parts hang under the child "Body" when the player has one and so move with it; otherwise
    // they hang under the player itself.
    engine::Transform* body = player.transform.Find("Body");
    engine::Transform& parent = body ? *body : player.transform;
    // Makes the object even when no model is known for the name, so that every item has something
    // to switch on and off.
    auto part = [&parent](const std::string& name, bool shown) {
        auto& go = engine::GameObject::Create(name, &parent);
        go.SetActive(shown);
        if (const Worn* worn = WornLook(name))
            AddModel(go.transform, worn->look, worn->shape, worn->at, worn->size, name + "Model");
        return engine::Ref<engine::GameObject>(&go);
    };
    // Garments that share a place on the body take one another off.
    using T = InventoryType;
    // Only kinds in the same inner list exclude each other: Trouser gets BoxerPant and Pant as
    // similarTypes, while Glasses gets an empty list. Keep each kind in a single list, because
    // every occurrence adds an item and an object of its own.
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
            // The boxer pants are the one garment shown at the start. They go with LegsFoot below,
            // the bare part that is also shown, so the player begins with bare legs and feet.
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

// `position` is a point on the ground. The object is raised by half the box's height so that the
// box stands there, and its children therefore measure from the middle: in a container 2 high the
// ground is at local y = -1.
engine::GameObject& TriggerBox(const std::string& name, int layer, Vector3 position, Vector3 size) {
    auto& go = engine::GameObject::Create(name);
    go.layer = layer;
    go.transform.SetPosition(position + Vector3{0, size.y * 0.5f, 0});
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return go;
}

// The Box look is provisional and both callers replace it. They can do so afterwards because
// AddPickUpItem only stores the look and prepares all the models whatever it is.
PickUpItem& Container(const std::string& name, Vector3 position) {
    auto& go = TriggerBox(name, Layers::Pickups, position, {3, 2, 3});
    return AddPickUpItem(go, PickUpItem::ModelType::Box);
}

}  // namespace

// A root that has a BoxCollider needs it before this call, since the height of the floor is worked
// out from it. The models are left hidden; showing one is not done here.
PickUpItem& AddPickUpItem(engine::GameObject& root, PickUpItem::ModelType look) {
    root.layer = Layers::Pickups;
    auto& pickUp = root.AddComponent<PickUpItem>();
    pickUp.modelType = look;
    // One model per kind of container, by its number; a model the prefab brings is used as it is.
    // Made ones stand on the floor of the trigger.
    const auto* trigger = root.GetComponent<engine::BoxCollider>();
    // For a container 2 high with its collider centred at 0 the floor is -1, so BoxModel, 0.7
    // high, is centred at -1 + 0.35 = -0.65 and its base meets the ground. Without a trigger the
    // root's origin counts as the floor.
    const float floor = trigger ? trigger->center.y - trigger->size.y * 0.5f : 0;
    const struct {
        const char* name;
        Look look;
        engine::PrimitiveType shape;
        Vector3 size;
    } kinds[] = {{"BoxModel", Look::LootBox, engine::PrimitiveType::Box, {1, 0.7f, 0.7f}},
                 {"BagModel", Look::LootBag, engine::PrimitiveType::Capsule, {0.5f, 0.6f, 0.4f}},
                 {"MysteryBoxModel", Look::MysteryBox, engine::PrimitiveType::Box, {0.8f, 0.8f, 0.8f}}};
    for (const auto& kind : kinds) {
        engine::Transform* found = root.transform.Find(kind.name);
        auto& m = found ? found->gameObject
                        : AddModel(root.transform, kind.look, kind.shape, {0, floor + kind.size.y * 0.5f, 0},
                                   kind.size, kind.name)
                              .gameObject;
        m.SetActive(false);
        // Found and made models are added alike, so the list keeps the order of `kinds`, on which
        // the choice by number depends.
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
    // Each kind listed gets a row and a hidden model at every weapon place, even when `weapons`
    // does not hold it; pickUpItems alone says what lies there.
    for (InventoryType kind :
         {InventoryType::M1911, InventoryType::ShotGun, InventoryType::MP5, InventoryType::Ak47,
          InventoryType::M4, InventoryType::Sniper, InventoryType::RPG_7, InventoryType::Knife}) {
        std::string kindName(Korvane::Generic::Name(kind));
        // A kind without a ground model gets an empty object, so its row is still complete. The
        // offset uses the number of rows before this one is added: x runs from (0 - 3.5) * 0.3 =
        // -1.05 to (7 - 3.5) * 0.3 = 1.05, centred for eight kinds, so a ninth means changing 3.5.
        // A height of -0.9 is 0.1 above the ground.
        auto* shown = AddGroundWeaponModel(pickUp.transform, static_cast<int>(kind), kindName + "Model");
        auto& model =
            shown ? shown->gameObject : engine::GameObject::Create(kindName + "Model", &pickUp.transform);
        // On the floor of the trigger, side by side.
        model.transform.SetLocalPosition(
            {(static_cast<float>(pickUp.totalItems.size()) - 3.5f) * 0.3f, -0.9f, 0});
        model.SetActive(false);
        pickUp.totalItems.push_back({kindName, kind, &model});
    }
    pickUp.pickUpItems = std::move(weapons);
    return pickUp;
}

KeySystem& BuildLockedDoor(const std::string& name, Vector3 position, bool openThroughKick,
                           Vector3 leafSize) {
    engine::BuildScope scope;
    // Built across X and turned when the doorway runs the other way.
    const bool acrossZ = leafSize.z > leafSize.x;
    // A leaf of {0.2, 3, 2} becomes {2, 3, 0.2} and the whole object is turned by 90 degrees, so
    // everything below can be laid out along X. Equal sides count as running across X.
    const Vector3 size{std::max(leafSize.x, leafSize.z), leafSize.y, std::min(leafSize.x, leafSize.z)};
    // The trigger reaches 1 past the leaf at either side and is 4 deep, which leaves 1.9 in front
    // of and behind a leaf 0.2 thick.
    auto& go = TriggerBox(name, Layers::DoorsAndDeadlyZones, position, {size.x + 2, size.y, 4});
    if (acrossZ) go.transform.SetRotation(engine::Quaternion::Euler(0, 90, 0));
    auto& door = go.AddComponent<KeySystem>();
    // The leaf turns about a hinge at its left edge.
    auto& hinge = engine::GameObject::Create("Hinge", &go.transform);
    // This offset and the leaf's cancel out. For a door 2 wide the hinge is at -1 and the leaf 1
    // to the right of it, so the closed leaf is centred in the doorway, yet turning the hinge
    // swings it about its edge.
    hinge.transform.SetLocalPosition({-size.x * 0.5f, 0, 0});
    auto& leaf = engine::GameObject::Create("Leaf", &hinge.transform);
    leaf.transform.SetLocalPosition({size.x * 0.5f, 0, 0});
    leaf.AddComponent<engine::BoxCollider>().size = size;
    AddModel(leaf.transform, Look::Door, engine::PrimitiveType::Box, {}, size);
    door.openRotationObj = &hinge;
    door.openAngle = {0, -90, 0};
    door.openThroughKick = openThroughKick;
    door.animationDelay = 0.5f;
    door.animationKickDelay = 0.4f;
    return door;
}

// Nothing but the trigger, its name and its layer marks the zone, so the name must stay as it is
// for the detector.
engine::GameObject& BuildPool(Vector3 position, Vector3 size) {
    return TriggerBox("Pool", Layers::DoorsAndDeadlyZones, position, size);
}

}  // namespace korvane::content
