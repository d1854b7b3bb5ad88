/*
 * Checks firing, reloading, melee, explosions and grenades against targets that record the damage
 * calls they receive. The fixture places a gun in the player's hand and notes the eye position,
 * and targets are laid out from that point along the view. A test holds an input for some frames,
 * steps the world and compares the recorded calls with the ammunition left. Waits between shots
 * must exceed the fire rate, or the second shot is held back. Melee swings and grenades land later
 * than the input, so their tests check both before and after the delay.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "platform/fpskit/explosive.h"
#include "tests/platform/fpskit/fps_scene.h"

using namespace engine;
using namespace fps_test;

namespace {

// The tests need only a recognisable value here, to see that a weapon's inventoryType arrives as
// the kind of the damage call.
constexpr int kMP5Kind = 58;

// The player on a floor with a sub-machine gun in hand and a body part ten metres ahead, at eye height.
class WeaponTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeFloor();
        rig = std::make_unique<Rig>();
        gun = &rig->AddWeapon(fps::WeaponSlot::MP5, "MP5");
        gun->ammo = 30;
        gun->magazineSize = 30;
        gun->reserve = 60;
        gun->damage = 25;
        gun->fireRate = 0.25f;
        gun->inventoryType = kMP5Kind;
        gun->hitMask = 1 << kEnemyLayer;
        // Set before the first step, so that the manager starts with the gun in hand.
        rig->weapons->initialSlot = fps::WeaponSlot::MP5;
        world.Step(2);
        // Read after the steps, as the tests place their targets relative to this point and
        // compare it with the shot's origin.
        eye = rig->camera->transform.Position();
    }
    TestTarget& TargetAhead(float distance, int layer = kEnemyLayer) {
        return MakeTarget("Body part", eye + Vector3{0, 0, distance}, layer);
    }
    // Holds fire for the given frames and then lets go. No frame runs after the release, so the
    // weapon sees the button up only when the caller steps again.
    void Fire(int frames = 1) {
        rig->input->fireHold = true;
        world.Step(frames);
        rig->input->fireHold = false;
    }

    engine::testing::World world;
    std::unique_ptr<Rig> rig;
    fps::WeaponBehaviour* gun = nullptr;
    Vector3 eye;
};

// Follows one shot through all it touches: the target's damage call, the hit time on the vitals,
// the magazine and the ray's origin and direction. The attacker passed on is the camera's
// transform, not the player's.
TEST_F(WeaponTest, AShotHitsAReceiverOnTheMaskFromTheCamera) {
    ASSERT_EQ(rig->weapons->currentWeapon.Get(), gun);
    auto& target = TargetAhead(10);
    Fire();
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_FLOAT_EQ(target.calls[0].damage, 25);
    EXPECT_EQ(target.calls[0].attacker, &rig->camera->transform);
    EXPECT_FALSE(target.calls[0].flag) << "a bullet is not an explosion";
    EXPECT_EQ(target.calls[0].kind, kMP5Kind);
    EXPECT_EQ(rig->vitals->hitTimeUpdates, 1);
    EXPECT_EQ(gun->ammo, 29);
    EXPECT_EQ(gun->origin, eye);
    EXPECT_EQ(gun->lookDirection, Vector3::Forward());
}

// Only the arm has a collider and only its parent has a receiver, so the shot must search upward
// from what it hit.
TEST_F(WeaponTest, TheReceiverMayBeOnAParentOfTheHitCollider) {
    auto& enemy = GameObject::Create("Enemy");
    auto& receiver = enemy.AddComponent<TestTarget>();
    auto& arm = MakeBox("Arm", eye + Vector3{0, 0, 6}, {1, 1, 1}, kEnemyLayer);
    arm.transform.SetParent(&enemy.transform);
    Fire();
    EXPECT_EQ(receiver.calls.size(), 1u);
}

// The object on layer 13 stands in front of the target, yet the shot passes through it. The cover
// box is on the mask but has no receiver, so it stops the second shot without counting as a hit.
TEST_F(WeaponTest, OnlyCollidersOnTheMaskAreHitOrBlock) {
    auto& elsewhere = MakeTarget("Other layer", eye + Vector3{0, 0, 4}, 13);
    auto& target = TargetAhead(10);
    Fire();
    EXPECT_TRUE(elsewhere.calls.empty()) << "a target on another layer is passed through";
    EXPECT_EQ(target.calls.size(), 1u);

    MakeBox("Cover", eye + Vector3{0, 0, 7}, {2, 2, 0.5f}, kEnemyLayer);
    // Longer than the 0.25 s fire rate, so the next shot is not refused for coming too soon.
    world.StepSeconds(0.3f);
    Fire();
    EXPECT_EQ(target.calls.size(), 1u) << "a nearer collider on the mask stops the shot";
    EXPECT_EQ(rig->vitals->hitTimeUpdates, 1) << "hitting cover is no hit on an enemy";
    EXPECT_EQ(gun->ammo, 28);
}

TEST_F(WeaponTest, FireRateLimitsShotsWhileFireIsHeld) {
    auto& target = TargetAhead(10);
    // Turns 0.6 s into whole frames. The shots fall at 0, 0.25 and 0.5 s, and the next would be
    // due at 0.75 s.
    Fire(static_cast<int>(0.6f / engine::testing::World::kStep));
    EXPECT_EQ(target.calls.size(), 3u) << "at 0, 0.25 and 0.5 s";
    EXPECT_EQ(gun->ammo, 27);
}

// Follows the reserve through two reloads. Filling an empty magazine of 30 takes the reserve from
// 40 to 10, and topping up from 25 takes only the missing 5, leaving 5.
TEST_F(WeaponTest, AnEmptyMagazineDoesNotFireAndReloadFillsItFromTheReserve) {
    auto& target = TargetAhead(10);
    gun->ammo = 0;
    gun->reserve = 40;
    Fire(3);
    EXPECT_TRUE(target.calls.empty());

    rig->input->reloadPress = true;
    world.Step();
    EXPECT_TRUE(gun->reloading);
    Fire();
    EXPECT_TRUE(target.calls.empty()) << "no shot while reloading";
    world.StepSeconds(gun->reloadTime);
    rig->input->reloadPress = false;
    EXPECT_FALSE(gun->reloading);
    EXPECT_EQ(gun->ammo, 30);
    EXPECT_EQ(gun->reserve, 10);

    gun->ammo = 25;
    EXPECT_TRUE(gun->Reload());
    world.StepSeconds(gun->reloadTime + 0.05f);
    EXPECT_EQ(gun->ammo, 30) << "the reserve's last ten cover the five missing";
    EXPECT_EQ(gun->reserve, 5);
    EXPECT_FALSE(gun->Reload()) << "a full magazine needs no reload";
    gun->ammo = 0;
    gun->reserve = 0;
    EXPECT_FALSE(gun->Reload()) << "nor can an empty reserve give one";
}

// The magazine has room for three shells but the reserve holds two, so the reserve ends the reload
// at 3 + 2 = 5. lastReloadStep turns true while the final shell is still going in and is false
// again when the reload is over.
TEST_F(WeaponTest, ShellByShellReloadAddsOneShellPerStep) {
    gun->wholeMagReload = false;
    gun->magazineSize = 6;
    gun->ammo = 3;
    gun->reserve = 2;
    ASSERT_TRUE(gun->Reload());
    EXPECT_FALSE(gun->shellReloadDone);
    EXPECT_FALSE(gun->lastReloadStep);
    // The small extra carries the clock just past the first shell, and the next wait then lands
    // just past the second.
    world.StepSeconds(gun->shellReloadTime + 0.02f);
    EXPECT_EQ(gun->ammo, 4);
    EXPECT_EQ(gun->reserve, 1);
    EXPECT_TRUE(gun->lastReloadStep) << "the reserve's last shell is going in";
    EXPECT_TRUE(gun->reloading);
    world.StepSeconds(gun->shellReloadTime);
    EXPECT_EQ(gun->ammo, 5);
    EXPECT_EQ(gun->reserve, 0);
    EXPECT_FALSE(gun->reloading);
    EXPECT_FALSE(gun->lastReloadStep);
    EXPECT_TRUE(gun->shellReloadDone);
}

TEST_F(WeaponTest, RecoilReachesTheLook) {
    gun->recoilUp = 2;
    gun->recoilSide = 0.5f;
    Fire();
    EXPECT_FLOAT_EQ(rig->look->recoilY, 2);
    // Side recoil is checked only as a bound of 0.5 either way, whereas the upward kick is exact.
    EXPECT_LE(std::fabs(rig->look->recoilX), 0.5f);
    world.StepSeconds(0.3f);
    Fire();
    EXPECT_FLOAT_EQ(rig->look->recoilY, 4) << "kicks add up until the look uses them";
}

// The button stays down through the stop, and half a second is twice the fire rate, so only the
// hold can explain the missing shot. One frame with the button up lifts it.
TEST_F(WeaponTest, StopShootingHoldsFireUntilTheButtonIsReleased) {
    auto& target = TargetAhead(10);
    rig->input->fireHold = true;
    world.Step();
    ASSERT_EQ(target.calls.size(), 1u);
    gun->StopShooting();
    world.StepSeconds(0.5f);
    EXPECT_EQ(target.calls.size(), 1u);
    rig->input->fireHold = false;
    world.Step();
    Fire();
    EXPECT_EQ(target.calls.size(), 2u);
}

struct ReachCase {
    const char* name;
    float distance;
    bool hits;
    friend void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }
};

// Combines the gun fixture with a parameter, so the swing tests reuse its rig and eye position.
class MeleeReach : public WeaponTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(MeleeReach, ASwingHitsWithinReachAfterItsDelay) {
    auto& knife = rig->AddWeapon(fps::WeaponSlot::Knife, "Knife");
    knife.meleeSwingDelay = 0.2f;
    knife.range = 2;
    knife.damage = 50;
    knife.fireRate = 0.5f;
    knife.inventoryType = 25;
    knife.hitMask = 1 << kEnemyLayer;
    rig->weapons->SelectWeapon(fps::WeaponSlot::Knife);
    // The added half metre makes the distance count to the near face of the target and not its
    // centre: at 1.8 m the centre is at 2.3 m, and the swing still has to reach it with a range of
    // 2.
    auto& target = MakeTarget("Body part", eye + Vector3{0, 0, GetParam().distance + 0.5f}, kEnemyLayer);
    world.Step();

    Fire();
    EXPECT_TRUE(knife.swinging);
    EXPECT_TRUE(target.calls.empty()) << "not before the swing lands";
    // Added to the frame already fired, this passes the 0.2 s swing delay, so a hit has landed by
    // now if there is to be one.
    world.StepSeconds(0.25f);
    EXPECT_FALSE(knife.swinging);
    ASSERT_EQ(target.calls.size(), GetParam().hits ? 1u : 0u);
    if (GetParam().hits) {
        EXPECT_FLOAT_EQ(target.calls[0].damage, 50);
        EXPECT_EQ(target.calls[0].kind, 25);
        EXPECT_EQ(rig->vitals->hitTimeUpdates, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, MeleeReach,
                         ::testing::Values(ReachCase{"Close", 0.5f, true},
                                           ReachCase{"AtArmsLength", 1.8f, true},
                                           ReachCase{"OutOfReach", 2.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The struck target takes the direct hit, and the others test the blast around it. The enemy's
// parts are 2 m to the side, inside the 3 m radius, while Far is 8 m away. Off mask is as near as
// the enemy but on another layer, so it is spared.
TEST_F(WeaponTest, ARocketDamagesEveryReceiverInItsRadiusOnceAsAnExplosion) {
    auto& rpg = rig->AddWeapon(fps::WeaponSlot::RPG_7, "RPG");
    rpg.ammo = 1;
    rpg.explosionRadius = 3;
    rpg.damage = 100;
    rpg.inventoryType = 20;
    rpg.hitMask = 1 << kEnemyLayer;
    rig->weapons->SelectWeapon(fps::WeaponSlot::RPG_7);

    auto& struck = TargetAhead(10);
    // One enemy with two body parts: it is hurt once.
    auto& enemy = GameObject::Create("Enemy");
    // The parent holds the only receiver, so a blast that finds both parts must still call it
    // once.
    auto& enemyReceiver = enemy.AddComponent<TestTarget>();
    for (float dy : {-0.5f, 0.5f}) {
        auto& part = MakeBox("Part", eye + Vector3{2, dy, 10}, {0.5f, 0.5f, 0.5f}, kEnemyLayer);
        part.transform.SetParent(&enemy.transform);
    }
    auto& far = MakeTarget("Far", eye + Vector3{8, 0, 10}, kEnemyLayer);
    auto& offMask = MakeTarget("Off mask", eye + Vector3{-2, 0, 10}, 13);
    world.Step();

    Fire();
    ASSERT_EQ(struck.calls.size(), 1u);
    EXPECT_TRUE(struck.calls[0].flag) << "isExplosion";
    EXPECT_EQ(struck.calls[0].kind, 20);
    EXPECT_FLOAT_EQ(struck.calls[0].damage, 100);
    EXPECT_EQ(enemyReceiver.calls.size(), 1u);
    EXPECT_TRUE(far.calls.empty());
    EXPECT_TRUE(offMask.calls.empty());
    EXPECT_EQ(rpg.ammo, 0);
}

// The factory makes a bare object with no damage of its own. With an explosion radius set and a
// target straight ahead, an empty call list shows that the weapon's own hit was replaced by the
// projectile.
TEST_F(WeaponTest, AWeaponWithAProjectileFiresItAlongTheViewInstead) {
    auto& rpg = rig->AddWeapon(fps::WeaponSlot::RPG_7, "RPG");
    rpg.ammo = 1;
    rpg.explosionRadius = 3;
    rpg.projectile = {"Rocket", []() -> GameObject& { return GameObject::Create("Rocket"); }};
    rig->weapons->SelectWeapon(fps::WeaponSlot::RPG_7);
    auto& target = TargetAhead(10);
    world.Step();
    Fire();
    GameObject* rocket = GameObject::Find("Rocket");
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(rocket->transform.Position(), eye);
    EXPECT_NEAR(Vector3::Distance(rocket->transform.Forward(), Vector3::Forward()), 0, 1e-4f);
    EXPECT_TRUE(target.calls.empty()) << "the rocket does its own damage";
    EXPECT_TRUE(FindAll<fps::Explosive>().empty());
}

// The button stays held from the first throw on. The first grenade goes at once and the second
// about a second later, when the throw rate allows it. Each bursts a second after its throw, so
// one hit is recorded at about 1.1 s and both by the end. With no ammunition left, the held button
// throws nothing more.
TEST_F(WeaponTest, GrenadesAreCountedAndThrownWhileTheButtonIsHeld) {
    auto& grenadeObject = GameObject::Create("Grenade", &rig->weapons->transform);
    grenadeObject.SetActive(false);
    auto& grenade = grenadeObject.AddComponent<fps::WeaponBehaviour>();
    grenade.explosionRadius = 4;
    grenade.damage = 100;
    grenade.fuseTime = 1;
    grenade.range = 8;
    grenade.fireRate = 1;
    grenade.inventoryType = 21;
    grenade.hitMask = 1 << kEnemyLayer;
    rig->weapons->grenadeWeapon = &grenade;
    std::vector<int> counts;
    // Records each count the manager announces, so the test can check the order and number of
    // changes as well as the last value.
    struct Counter : Behaviour {
        std::vector<int>* out = nullptr;
        void Count(int n) { out->push_back(n); }
    };
    auto& counter = GameObject::Create("Grenade counter").AddComponent<Counter>();
    counter.out = &counts;
    rig->weapons->grenadeCountChanged.Add(&counter, &Counter::Count);

    rig->weapons->SetGrenade(2);
    // Setting the count announces it straight away, without a step.
    EXPECT_EQ(counts, (std::vector<int>{2}));
    auto& target = TargetAhead(10);  // a throw of 8 m lands 1.5 m short of it
    rig->input->grenadeHold = true;
    world.Step();
    EXPECT_EQ(counts, (std::vector<int>{2, 1}));
    EXPECT_TRUE(target.calls.empty()) << "the fuse is still burning";
    world.StepSeconds(0.5f);
    EXPECT_EQ(counts.size(), 2u) << "the throw rate holds the second grenade back";
    world.StepSeconds(0.6f);
    // The landing point is 1.5 m short of the target, well inside the 4 m radius, so the blast
    // reaches it without a direct hit.
    EXPECT_EQ(target.calls.size(), 1u);
    EXPECT_TRUE(target.calls[0].flag);
    EXPECT_EQ(target.calls[0].kind, 21);
    world.StepSeconds(2);
    EXPECT_EQ(counts, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(target.calls.size(), 2u);
    EXPECT_EQ(grenade.ammo, 0);
    EXPECT_TRUE(FindAll<fps::Explosive>().empty()) << "spent explosives are removed";
}

}  // namespace
