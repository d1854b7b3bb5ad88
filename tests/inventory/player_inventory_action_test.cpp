/*
 * Checks what using an inventory item does to the player: weapons and ammunition, hunger, thirst
 * and health, counters in the game data, and the clothing on the model. Use sends the item through
 * the inventory, from where it reaches the player's actions component, so the path is the same as
 * in the level. The tests then read the player, the weapon manager or the active model parts, and
 * the last one shows that a disabled component reacts to neither uses nor picks.
 */
#include "tests/inventory/inventory_scene.h"

#include "platform/fpskit/weapon_behaviour.h"
#include "platform/fpskit/weapon_manager.h"

namespace {

using inventory_test::InventoryScene;
using Korvane::Generic::InventoryType;
using Korvane::Inventory::PlayerInventoryAction;

class PlayerInventoryActionTest : public InventoryScene {
protected:
    void Use(InventoryType type, float amount) {
        inventory->OnInventoryItemUse(type, amount);
        world.Step();
    }
    // Find sees active objects only, so an outfit that exists but is hidden counts as not worn.
    bool Worn(const std::string& kind) const {
        auto* go = engine::GameObject::Find("Outfit" + kind);
        return go != nullptr;
    }
    // Joins the names of the visible bare parts with a plus sign, so two parts shown at once would
    // fail the comparison.
    std::string BareParts() const {
        std::string shown;
        for (auto* part : {actions->onlyLegs.Get(), actions->legsFoot.Get(), actions->onlyFoot.Get()})
            if (part->ActiveSelf()) shown += (shown.empty() ? "" : "+") + part->name;
        return shown.empty() ? "none" : shown;
    }
    engine::fps::WeaponManager& Weapons() const { return *player->PlayerWeaponsComponent; }
};

TEST_F(PlayerInventoryActionTest, AWeaponIsGivenWithItsAmmunitionAndSelected) {
    auto* rifle = Weapons().WeaponAt(engine::fps::WeaponSlot::Ak47);
    ASSERT_NE(rifle, nullptr);
    int reserve = rifle->reserve;
    // The fraction is dropped: 30.9 adds 30 rounds to the reserve.
    Use(InventoryType::Ak47, 30.9f);
    // Gives the weapon change time to finish before the slot is read.
    world.StepSeconds(1);
    EXPECT_TRUE(rifle->have);
    EXPECT_EQ(rifle->reserve, reserve + 30) << "whole rounds only";
    EXPECT_EQ(Weapons().currentSlot, engine::fps::WeaponSlot::Ak47);
    // Foods stands for the kinds that are no weapon, which map to -1.
    for (auto [kind, slot] : {std::pair{InventoryType::Knife, 1},
                              {InventoryType::M1911, 2},
                              {InventoryType::ShotGun, 3},
                              {InventoryType::MP5, 4},
                              {InventoryType::M4, 6},
                              {InventoryType::Sniper, 7},
                              {InventoryType::RPG_7, 8},
                              {InventoryType::Foods, -1}})
        EXPECT_EQ(PlayerInventoryAction::WeaponSlot(kind), slot) << Korvane::Generic::Name(kind);
}

TEST_F(PlayerInventoryActionTest, AWeaponTheKitDoesNotHaveIsLoggedAndNothingElseChanges) {
    Weapons().weaponOrder.resize(engine::fps::WeaponSlot::Sniper);  // no sniper rifle, no rocket launcher
    // RPG_7 maps to slot 8, beyond the shortened list, so the current slot has to stay as it is.
    int slot = Weapons().currentSlot;
    engine::Log::Clear();
    Use(InventoryType::RPG_7, 2);
    EXPECT_TRUE(engine::Log::Contains("no weapon in slot 8"));
    EXPECT_EQ(Weapons().currentSlot, slot);
}

TEST_F(PlayerInventoryActionTest, FoodAndDrinkLowerTheNeedsWithTheBottleInHand) {
    // Points count the need, so a drink of 25 takes 60 down to 35 and food takes 40 down to 15.
    player->thirstPoints = 60;
    player->hungerPoints = 40;
    Use(InventoryType::Drinks, 25);
    EXPECT_FLOAT_EQ(player->thirstPoints, 35);
    world.StepSeconds(0.3f);
    EXPECT_TRUE(actions->drinkModel->ActiveSelf()) << "the drink state shows the bottle";
    world.StepSeconds(2.5f);
    EXPECT_FALSE(actions->drinkModel->ActiveSelf());
    Use(InventoryType::Foods, 25);
    EXPECT_FLOAT_EQ(player->hungerPoints, 15);
}

TEST_F(PlayerInventoryActionTest, HealthShieldBombsKitsAndGrenadesReachTheirPlaces) {
    player->hitPoints = 50;
    Use(InventoryType::Health, 25);
    EXPECT_FLOAT_EQ(player->hitPoints, 75);
    Use(InventoryType::Shield, 10);
    EXPECT_TRUE(player->isShield);
    int bombs = controller->gameData->_data.hasBomb, kits = controller->gameData->_data.hasDefuseKit;
    // Counts are whole: 1.9 adds one bomb.
    Use(InventoryType::Bomb, 1.9f);
    Use(InventoryType::DefuseKit, 2);
    EXPECT_EQ(controller->gameData->_data.hasBomb, bombs + 1);
    EXPECT_EQ(controller->gameData->_data.hasDefuseKit, kits + 2);
    int grenades = Weapons().grenadeWeapon->ammo;
    Use(InventoryType::HE_Grenade, 2);
    EXPECT_EQ(Weapons().grenadeWeapon->ammo, grenades + 2);
    float health = player->hitPoints;
    for (auto kind :
         {InventoryType::FlashLight, InventoryType::Armor, InventoryType::LockKey, InventoryType::None})
        Use(kind, 5);
    EXPECT_FLOAT_EQ(player->hitPoints, health);
}

TEST_F(PlayerInventoryActionTest, ClothingShowsOnTheModelAndTheBarePartsFollow) {
    EXPECT_EQ(BareParts(), "LegsFoot") << "boxers and bare feet to begin with";
    // A step keeps what earlier ones put on unless it replaces it. Sneakers cover the feet and
    // Pant the legs; Sandals leave the feet bare, and Shirt changes neither. BoxerPant bares the
    // legs again while Sandals are on, giving LegsFoot, until Boots and Trouser cover both.
    const struct {
        InventoryType wear;
        const char* bare;
    } steps[] = {
        {InventoryType::Sneakers, "OnlyLegs"},  {InventoryType::Pant, "none"},
        {InventoryType::Sandals, "OnlyFoot"},   {InventoryType::Shirt, "OnlyFoot"},
        {InventoryType::BoxerPant, "LegsFoot"}, {InventoryType::Boots, "OnlyLegs"},
        {InventoryType::Trouser, "none"},
    };
    for (const auto& step : steps) {
        Use(step.wear, 1);
        std::string kind(Korvane::Generic::Name(step.wear));
        EXPECT_TRUE(Worn(kind)) << kind;
        EXPECT_EQ(BareParts(), step.bare) << "after " << kind;
        EXPECT_EQ(actions->currentItem.type, step.wear);
    }
    EXPECT_FALSE(Worn("Pant")) << "trousers took the pants off";
    EXPECT_FALSE(Worn("Sandals")) << "boots took the sandals off";
    EXPECT_TRUE(Worn("Shirt"));
    Use(InventoryType::Jacket, 1);
    EXPECT_FALSE(Worn("Shirt"));
    EXPECT_TRUE(Worn("Jacket"));
}

TEST_F(PlayerInventoryActionTest, PuttingOnAGarmentHealsByItsAmount) {
    player->hitPoints = 50;
    Use(InventoryType::Helmet, 3);
    EXPECT_FLOAT_EQ(player->hitPoints, 53);
    // With no garments to show, Cap is logged and does not heal, so health stays at 53 instead of
    // 56.
    actions->itemsList.clear();
    engine::Log::Clear();
    Use(InventoryType::Cap, 3);
    EXPECT_FLOAT_EQ(player->hitPoints, 53) << "nothing to put on";
    EXPECT_TRUE(engine::Log::Contains("no garment on the player for Cap"));
}

TEST_F(PlayerInventoryActionTest, TheActionsAreTheControllersAndFollowTheirObjectsActiveState) {
    EXPECT_EQ(controller->ivAction.Get(), actions);
    player->thirstPoints = 60;
    actions->SetEnabled(false);
    Use(InventoryType::Drinks, 25);
    // Picks are ignored as well while the component is off, so the key is not recorded in the game
    // data.
    inventory->OnInventoryItemPick(InventoryType::LockKey, 1);
    EXPECT_FLOAT_EQ(player->thirstPoints, 60);
    EXPECT_FALSE(controller->gameData->HasKey());
    actions->SetEnabled(true);
    Use(InventoryType::Drinks, 25);
    EXPECT_FLOAT_EQ(player->thirstPoints, 35);
}

}  // namespace
