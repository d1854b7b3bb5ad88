/*
 * Uses weapon, ammunition, health and nourishment pickups on a player rig and checks what reaches
 * the weapon manager or the vitals. The fixture builds a floor and a rig with all weapon slots
 * filled but only the first one carried, so a weapon can be gained or refused. Use returns whether
 * the weapon manager accepted the pickup, and the tests check that result together with the weapon
 * state it leaves. Removal shows only after a further world step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/fpskit/ammo_pickup.h"
#include "platform/fpskit/healing_pickup.h"
#include "platform/fpskit/weapon_pickup.h"
#include "tests/platform/fpskit/fps_scene.h"

using namespace engine;
using namespace fps_test;

namespace {

class PickupTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeFloor();
        rig = std::make_unique<Rig>();
        // Slots other than 0 are filled but not carried, so a pickup has a weapon to hand over and
        // ammunition for it can still be refused.
        for (int slot = 0; slot < fps::WeaponSlot::Count; ++slot) rig->AddWeapon(slot).have = slot == 0;
        world.Step();
    }
    template <class T>
    T& Make() {
        return GameObject::Create("Pickup").AddComponent<T>();
    }

    // Declared before the rig, so it is destroyed after it: the rig's objects live in this world.
    engine::testing::World world;
    std::unique_ptr<Rig> rig;
};

TEST_F(PickupTest, PickupsAreTaggedUsable) {
    EXPECT_TRUE(Make<fps::WeaponPickup>().CompareTag("Usable"));
    EXPECT_TRUE(Make<fps::HealthPickup>().CompareTag("Usable"));
    EXPECT_TRUE(Make<fps::AmmoPickup>().CompareTag("Usable"));
    EXPECT_TRUE(Make<fps::FoodPickup>().CompareTag("Usable"));
}

TEST_F(PickupTest, AWeaponPickupGivesItsWeaponAndIsRemoved) {
    auto& pickup = Make<fps::WeaponPickup>();
    pickup.weaponSlot = fps::WeaponSlot::ShotGun;
    pickup.ammo = 12;
    EXPECT_FALSE(pickup.Carried(*rig->weapons));
    // Taken before use, because the pickup reference must not be touched once the object is gone.
    // The handle tests false after the removal.
    Ref<GameObject> object = &pickup.gameObject;

    EXPECT_TRUE(pickup.Use(*rig->weapons));
    auto* shotgun = rig->weapons->WeaponAt(fps::WeaponSlot::ShotGun);
    EXPECT_TRUE(shotgun->have);
    EXPECT_EQ(shotgun->reserve, 12);
    EXPECT_EQ(rig->weapons->currentWeapon.Get(), shotgun);
    EXPECT_TRUE(pickup.Carried(*rig->weapons));
    world.Step();
    EXPECT_FALSE(object) << "removed on use";
}

TEST_F(PickupTest, ANewWeaponThatCountsDoesNotFitAFullHand) {
    // With a limit of one, the knife alone fills the hand, so the M4 is refused. The second pickup
    // gets past the limit because it does not count toward the total.
    rig->weapons->maxWeapons = 1;
    rig->weapons->ChangeWeapon(fps::WeaponSlot::Knife, 0);
    auto& counted = Make<fps::WeaponPickup>();
    counted.weaponSlot = fps::WeaponSlot::M4;
    EXPECT_FALSE(counted.Use(*rig->weapons));
    EXPECT_FALSE(rig->weapons->WeaponAt(fps::WeaponSlot::M4)->have);

    auto& extra = Make<fps::WeaponPickup>();
    extra.weaponSlot = fps::WeaponSlot::M4;
    extra.countsTowardTotal = false;
    extra.removeOnUse = false;
    Ref<GameObject> object = &extra.gameObject;
    EXPECT_TRUE(extra.Use(*rig->weapons));
    world.Step();
    EXPECT_TRUE(object) << "kept when not removed on use";
}

TEST_F(PickupTest, AmmoGoesToACarriedWeaponOnly) {
    auto& forSniper = Make<fps::AmmoPickup>();
    forSniper.weaponSlot = fps::WeaponSlot::Sniper;
    forSniper.amount = 10;
    // The sniper slot is filled but not carried at this point, so the ammunition is refused.
    EXPECT_FALSE(forSniper.Use(*rig->weapons));

    rig->weapons->ChangeWeapon(fps::WeaponSlot::Sniper, 5);
    // No slot is set here, so the ammunition goes to the weapon in hand: the 5 rounds given with
    // the sniper plus 10 make 15.
    auto& inHand = Make<fps::AmmoPickup>();
    inHand.amount = 10;
    EXPECT_TRUE(inHand.Use(*rig->weapons));
    EXPECT_EQ(rig->weapons->WeaponAt(fps::WeaponSlot::Sniper)->reserve, 15);
}

TEST_F(PickupTest, HealthHealsAndFoodAndDrinkHealAsNourishment) {
    auto& health = Make<fps::HealthPickup>();
    health.amount = 40;
    auto& food = Make<fps::FoodPickup>();
    food.amount = 15;
    auto& drink = Make<fps::DrinkPickup>();
    drink.amount = 5;
    health.Use(*rig->vitals);
    food.Use(*rig->vitals);
    drink.Use(*rig->vitals);
    using Heal = std::pair<float, bool>;
    // Compared in order of use. The second value marks nourishment: false for the health pickup,
    // true for food and drink.
    EXPECT_EQ(rig->vitals->heals, (std::vector<Heal>{{40.0f, false}, {15.0f, true}, {5.0f, true}}));
}

}  // namespace
