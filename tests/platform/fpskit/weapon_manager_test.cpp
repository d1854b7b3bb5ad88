/*
 * Checks how the weapon manager selects, adds and draws weapons held in fixed slots. Slots are
 * filled at set-up, but a weapon counts as owned only when its have flag is set, and the tests
 * turn on that difference. ChangeWeapon grants a weapon, adds reserve ammunition and selects it,
 * while SelectWeapon only selects. A switch then takes switchTime, during which the weapon is
 * hidden and cannot fire. Refused requests are checked through the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/runtime/log.h"
#include "tests/platform/fpskit/fps_scene.h"

using namespace engine;
using namespace fps_test;

namespace {

// Every slot filled, only the unarmed one carried, as at the start of a level.
class WeaponManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeFloor();
        rig = std::make_unique<Rig>();
        // In slot order: the index of a name is the slot that its weapon goes into.
        const char* names[] = {"Unarmed", "Knife", "M1911",  "ShotGun", "MP5",
                               "Ak47",    "M4",    "Sniper", "RPG_7"};
        for (int slot = 0; slot < fps::WeaponSlot::Count; ++slot)
            rig->AddWeapon(slot, names[slot]).have = slot == 0;
        world.Step();
    }
    // Dereferences the lookup, so the slot must be a filled one.
    fps::WeaponBehaviour& At(int slot) { return *rig->weapons->WeaponAt(slot); }
    // Counts weapon objects that are switched on, each adding 0 or 1. One is the expected result,
    // whichever weapon is in hand.
    int ActiveWeapons() {
        int n = 0;
        for (auto& w : rig->weapons->weaponOrder) n += w->gameObject.ActiveSelf();
        return n;
    }
    // One full press of the given button. The step after the release lets the manager see the
    // button up, so the next call counts as a new press.
    void Press(bool fps::InputSource::*button) {
        rig->input->*button = true;
        world.Step();
        rig->input->*button = false;
        world.Step();
    }

    // Outlives the rig, since members are destroyed in reverse order of declaration.
    engine::testing::World world;
    std::unique_ptr<Rig> rig;
};

TEST_F(WeaponManagerTest, StartsUnarmedInTheFixedSlotOrder) {
    auto* weapons = rig->weapons;
    EXPECT_EQ(weapons->currentSlot, fps::WeaponSlot::Unarmed);
    EXPECT_TRUE(weapons->unarmed);
    EXPECT_EQ(ActiveWeapons(), 1);
    EXPECT_EQ(weapons->WeaponAt(fps::WeaponSlot::Knife)->gameObject.name, "Knife");
    EXPECT_EQ(weapons->WeaponAt(fps::WeaponSlot::ShotGun)->gameObject.name, "ShotGun");
    EXPECT_EQ(weapons->WeaponAt(fps::WeaponSlot::Sniper)->gameObject.name, "Sniper");
    EXPECT_EQ(weapons->WeaponAt(fps::WeaponSlot::RPG_7)->gameObject.name, "RPG_7");
    EXPECT_EQ(weapons->weaponPivot.Get(), &weapons->transform);
}

// The reserve is added to and not replaced: 10 + 90 gives 100, and a further 30 gives 130. The
// second call finds the weapon already carried, so the count stays at one.
TEST_F(WeaponManagerTest, ChangeWeaponCarriesAddsToTheReserveAndSelects) {
    auto* weapons = rig->weapons;
    At(fps::WeaponSlot::Ak47).reserve = 10;
    weapons->ChangeWeapon(fps::WeaponSlot::Ak47, 90);
    EXPECT_TRUE(At(fps::WeaponSlot::Ak47).have);
    EXPECT_EQ(At(fps::WeaponSlot::Ak47).reserve, 100);
    EXPECT_EQ(weapons->currentWeapon.Get(), &At(fps::WeaponSlot::Ak47));
    EXPECT_EQ(weapons->currentSlot, fps::WeaponSlot::Ak47);
    EXPECT_FALSE(weapons->unarmed);
    EXPECT_TRUE(At(fps::WeaponSlot::Ak47).gameObject.ActiveSelf());
    EXPECT_EQ(ActiveWeapons(), 1) << "only the weapon in hand is out";

    weapons->ChangeWeapon(fps::WeaponSlot::Ak47, 30);
    EXPECT_EQ(At(fps::WeaponSlot::Ak47).reserve, 130) << "taking it again only adds ammunition";
    EXPECT_EQ(weapons->CarriedCount(), 1);
}

// The M4 is chosen halfway through the one-second draw of the M1911. 0.7 s later, 1.2 s after the
// first change, the switch is still running, so the timer was restarted. It is over by 1.1 s after
// the second change.
TEST_F(WeaponManagerTest, ChangeWeaponDropsASwitchUnderWay) {
    auto* weapons = rig->weapons;
    weapons->switchTime = 1;
    weapons->ChangeWeapon(fps::WeaponSlot::M1911, 7);
    EXPECT_TRUE(weapons->switching);
    EXPECT_TRUE(At(fps::WeaponSlot::M1911).hidden);
    world.StepSeconds(0.5f);

    weapons->ChangeWeapon(fps::WeaponSlot::M4, 30);
    EXPECT_EQ(weapons->currentSlot, fps::WeaponSlot::M4);
    EXPECT_FALSE(At(fps::WeaponSlot::M1911).gameObject.ActiveSelf());
    world.StepSeconds(0.7f);
    EXPECT_TRUE(weapons->switching) << "the new switch takes its whole time";
    EXPECT_TRUE(At(fps::WeaponSlot::M4).hidden);
    world.StepSeconds(0.4f);
    EXPECT_FALSE(weapons->switching);
    EXPECT_FALSE(At(fps::WeaponSlot::M4).hidden);
}

// Knife, ShotGun and M4 are carried besides the unarmed slot. Next goes from ShotGun to M4 and
// then wraps to Knife; previous goes from Knife back to M4 and then to ShotGun.
TEST_F(WeaponManagerTest, NextAndPreviousStepThroughCarriedWeaponsOnEachPress) {
    for (int slot : {fps::WeaponSlot::Knife, fps::WeaponSlot::ShotGun, fps::WeaponSlot::M4})
        At(slot).have = true;
    rig->weapons->SelectWeapon(fps::WeaponSlot::ShotGun);

    rig->input->selectNextPress = true;
    world.Step(5);
    EXPECT_EQ(rig->weapons->currentSlot, fps::WeaponSlot::M4) << "held for five frames, one step";
    rig->input->selectNextPress = false;
    world.Step();
    Press(&fps::InputSource::selectNextPress);
    EXPECT_EQ(rig->weapons->currentSlot, fps::WeaponSlot::Knife) << "wraps past the end, skipping unarmed";
    Press(&fps::InputSource::selectPrevPress);
    EXPECT_EQ(rig->weapons->currentSlot, fps::WeaponSlot::M4);
    Press(&fps::InputSource::selectPrevPress);
    EXPECT_EQ(rig->weapons->currentSlot, fps::WeaponSlot::ShotGun);
}

// Fire is held from the start of a 0.5 s draw. Nothing leaves the magazine by 0.4 s, and by 0.6 s
// a single round has gone, so the held button takes effect once the draw ends.
TEST_F(WeaponManagerTest, AWeaponCannotFireWhileItIsBeingDrawn) {
    auto& gun = At(fps::WeaponSlot::MP5);
    gun.ammo = 10;
    rig->weapons->switchTime = 0.5f;
    rig->weapons->ChangeWeapon(fps::WeaponSlot::MP5, 0);
    rig->input->fireHold = true;
    world.StepSeconds(0.4f);
    EXPECT_EQ(gun.ammo, 10);
    world.StepSeconds(0.2f);
    EXPECT_EQ(gun.ammo, 9);
}

TEST_F(WeaponManagerTest, BadSlotsAreLoggedAndChangeNothing) {
    // Cleared so that the count below covers only this test's messages.
    Log::Clear();
    rig->weapons->ChangeWeapon(12, 30);
    rig->weapons->ChangeWeapon(-1, 30);
    // Count itself is one past the last slot, the nearest invalid value above the range.
    rig->weapons->SelectWeapon(fps::WeaponSlot::Count);
    EXPECT_EQ(Log::Count("WeaponManager"), 3);
    EXPECT_EQ(rig->weapons->currentSlot, fps::WeaponSlot::Unarmed);

    // A bad amount is treated differently from a bad slot: the ammunition is dropped but the
    // weapon is still given and selected.
    rig->weapons->ChangeWeapon(fps::WeaponSlot::Sniper, -5);
    EXPECT_EQ(At(fps::WeaponSlot::Sniper).reserve, 0) << "negative ammunition is refused";
    EXPECT_EQ(rig->weapons->currentSlot, fps::WeaponSlot::Sniper) << "the weapon is still taken";
}

// Unarmed is carried from the start yet does not use up room, so with a limit of two it takes both
// the knife and the pistol to fill the hand.
TEST_F(WeaponManagerTest, IsFullCountsCarriedWeaponsBesidesUnarmed) {
    rig->weapons->maxWeapons = 2;
    rig->weapons->ChangeWeapon(fps::WeaponSlot::Knife, 0);
    EXPECT_FALSE(rig->weapons->IsFull());
    rig->weapons->ChangeWeapon(fps::WeaponSlot::M1911, 0);
    EXPECT_TRUE(rig->weapons->IsFull());
}

// The rig has no grenade weapon assigned, so setting a count is reported and a throw returns
// false.
TEST_F(WeaponManagerTest, SetGrenadeWithoutAGrenadeWeaponIsLogged) {
    Log::Clear();
    rig->weapons->SetGrenade(3);
    EXPECT_TRUE(Log::Contains("no grenade weapon"));
    EXPECT_FALSE(rig->weapons->ThrowGrenade());
}

}  // namespace
