// Soldiers' weapons, the waves and the kill count, on the small field of the soldier tests.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ai/grenade.h"
#include "ai/shadow_object.h"
#include "ai/weapon.h"
#include "player/fps_player.h"
#include "tests/ai/soldier_scene.h"

namespace soldier_test {
namespace {

using Korvane::AI::Grenade;
using Korvane::AI::ShadowObject;
using Korvane::AI::WavesHandler;
using Korvane::AI::Weapon;

// Shared by the weapon tests and, through Waves, by the wave tests. The player gets vitals only
// when a test asks for them, so a test can also look at the time before there is a player to
// fight.
class Combat : public SoldierScene {
protected:
    // A player with vitals on the player's layer, standing at `at`.
    // Its transform sits at the middle of its body, as the real player's does.
    Korvane::Player::FPSPlayer& Vitals(Vector3 at) {
        // The capsule's centre drops by 0.9 m and the transform rises by 0.9 m, so the body fills
        // the same space as before while its origin moves from the feet to the middle.
        player->GetComponent<engine::CapsuleCollider>()->center = {0, 0, 0};
        PutPlayer(at + Vector3{0, 0.9f, 0});
        auto& fps = player->AddComponent<Korvane::Player::FPSPlayer>();
        controller->fpsPlayer = &fps;
        world.Step();
        return fps;
    }
    // Counts from the start of the test, since SetUp empties the record. A test that clears the
    // record itself starts the count again.
    static int Damages() { return static_cast<int>(engine::Trace::RecordedEvents("damage").size()); }
};

TEST_F(Combat, PullsWithinTheRateGiveOneShotAndTheClipRefillsFromTheReserve) {
    Enemy& soldier = SpawnSoldier({0, 0, -10});
    Armed();
    Weapon& w = *soldier.getCurrentWeapon();
    w.bulletPerClip = 3;
    w.bulletLeft = 3;
    w.maxBullet = 2;
    w.fireRate = 0.5f;
    w.Fire();
    w.Fire();  // within the rate
    EXPECT_EQ(w.bulletLeft, 2);
    struct Pull {
        int left, reserve;
        Korvane::AI::AI::State state;
    };
    // Two more shots, a reload pull that loads the smaller reserve, two shots, an empty pull.
    const Pull after[] = {{1, 2, AI::State::None},
                          {0, 2, AI::State::None},
                          {2, 0, AI::State::RELOAD},
                          {1, 0, AI::State::RELOAD},
                          {0, 0, AI::State::RELOAD}};
    soldier.currentState = AI::State::None;
    for (const Pull& p : after) {
        // Slightly more than the 0.5 s rate set above, so no pull in the table is refused for
        // coming too soon.
        world.StepSeconds(0.55f);
        w.Fire();
        EXPECT_EQ(w.bulletLeft, p.left);
        EXPECT_EQ(w.maxBullet, p.reserve);
        EXPECT_EQ(soldier.currentState, p.state);
    }
    // The shot that emptied the clip left the state alone. It takes one more pull, with clip and
    // reserve both at 0, to ask for another weapon.
    world.StepSeconds(0.55f);
    w.Fire();
    EXPECT_EQ(soldier.currentState, AI::State::SWITCH_WEAPON) << "nothing left: the soldier changes weapon";
}

// The clip reads 2 after every pull, so the count cannot show when a clip is used up. The state
// does: with a clip of 2, pulls 0 and 1 leave it at None and pull 2 asks for the reload.
TEST_F(Combat, InfiniteAmmoStillPullsAReloadEveryClip) {
    Enemy& soldier = SpawnSoldier({0, 0, -10});
    Armed();
    Weapon& w = *soldier.getCurrentWeapon();
    w.infinityAmmo = true;
    w.bulletPerClip = 2;
    w.bulletLeft = 2;
    for (int i = 0; i < 3; ++i) {
        world.StepSeconds(w.fireRate + 0.05f);
        // Reset before each pull, so a RELOAD seen afterwards comes from that pull and not from an
        // earlier one.
        soldier.currentState = AI::State::None;
        w.Fire();
        EXPECT_EQ(w.bulletLeft, 2);
        EXPECT_EQ(soldier.currentState, i == 2 ? AI::State::RELOAD : AI::State::None) << i;
    }
}

// The gun is created with no parent, so its activation finds no soldier above it. Parenting it
// later binds nothing by itself; the pull does, and afterwards the damage range is the weapon's
// range plus 5.
TEST_F(Combat, AWeaponBindsItsOwnerAtItsFirstPullWhenItsActivationCouldNot) {
    auto& go = engine::GameObject::Create("LooseGun");
    auto& w = go.AddComponent<Weapon>();
    world.Step();
    EXPECT_FALSE(w.enemy);
    Enemy& soldier = SpawnSoldier({0, 0, -10});
    go.transform.SetParent(&soldier.transform, false);
    world.StepSeconds(1);
    w.Fire();
    EXPECT_EQ(w.enemy.Get(), &soldier);
    EXPECT_FLOAT_EQ(w.damageRange, static_cast<float>(w.range) + 5);
}

TEST_F(Combat, AWeaponStillBeingDrawnDoesNotFire) {
    Enemy& soldier = SpawnSoldier({0, 0, -10});
    // One step is far short of the 1.5 s draw. The assert below holds the precondition, so the
    // refused pull is due to the gun's object still being off.
    world.Step();
    Weapon& w = *soldier.getCurrentWeapon();
    ASSERT_FALSE(w.gameObject.ActiveSelf());
    const int loaded = w.bulletLeft;
    w.Fire();
    EXPECT_EQ(w.bulletLeft, loaded);
    Armed();
    w.Fire();
    EXPECT_EQ(w.bulletLeft, loaded - 1);
}

// Damage is the weapon's damage times 50, divided by the distance. With damage 3 that is 150 / 10
// = 15 at ten metres and 150 / 2 = 75 at two. At zero the distance is held at 0.01, giving 15000
// instead of a division by zero.
TEST_F(Combat, DamageFallsOffWithDistanceAndIsFloored) {
    Enemy& soldier = SpawnSoldier({0, 0, -10});
    Weapon& w = *soldier.heavyWeapons[0];
    w.damage = 3;
    const Vector3 at = w.transform.Position();
    EXPECT_NEAR(w.GetDamage(at + Vector3{10, 0, 0}), 15, 1e-3f);
    EXPECT_NEAR(w.GetDamage(at + Vector3{0, 2, 0}), 75, 1e-3f);
    EXPECT_NEAR(w.GetDamage(at), 3 * 50 / 0.01f, 1) << "a shot from point blank is finite";
    EXPECT_TRUE(std::isfinite(w.GetDamage(at)));
}

TEST_F(Combat, ShotsHurtThePlayerByTheSoldiersNameButNotWhilePausedOrBehindTheWall) {
    auto& fps = Vitals({0, 0, 0});
    Enemy& soldier = SpawnSoldier({0, 0, -8});
    soldier.gameObject.name = "Sergeant";
    Armed();
    Weapon& w = *soldier.getCurrentWeapon();
    // Keeps an empty clip from being the reason a later shot does no damage.
    w.infinityAmmo = true;
    // One full shot: aim, wait out the fire rate, aim again at the present positions, pull, then
    // wait once more. The last wait matters because damage arrives after the bullet's flight time
    // and not at the pull.
    auto fire = [&] {
        soldier.IsAimed();
        world.StepSeconds(w.fireRate + 0.05f);
        soldier.IsAimed();
        w.Fire();
        world.StepSeconds(w.fireRate);
    };
    fire();
    ASSERT_EQ(Damages(), 1);
    EXPECT_NE(engine::Trace::RecordedEvents("damage")[0].find("\"attacker\":\"Sergeant\""),
              std::string::npos);
    EXPECT_LT(fps.hitPoints, 100);

    // Health is compared with its value after the first hit, so the check does not depend on how
    // much that hit took.
    const float health = fps.hitPoints;
    controller->IsPaused = true;
    fire();
    EXPECT_EQ(Damages(), 1);
    EXPECT_EQ(fps.hitPoints, health);
    controller->IsPaused = false;

    PutPlayer({0, 0.9f, 14});  // behind the wall
    // Soldier and player now face each other across the wall at z = 10, at 6 and 14. Both stand at
    // x = 0, the middle of its 12 m length, so the straight line between them is blocked.
    soldier.transform.SetPosition({0, 0, 6});
    fire();
    EXPECT_EQ(Damages(), 1);
}

// The pull stores what the ray met, and the damage follows later. Between the two the target can
// disappear, so the stored hit must be checked again on landing.
TEST_F(Combat, AShotWhoseTargetIsGoneBeforeItLandsDoesNothing) {
    auto& fps = Vitals({0, 0, 0});
    Enemy& soldier = SpawnSoldier({0, 0, -8});
    Armed();
    Weapon& w = *soldier.getCurrentWeapon();
    soldier.IsAimed();
    world.Step();
    soldier.IsAimed();
    w.Fire();
    ASSERT_TRUE(w.hit.has_value()) << "the ray found the player";
    // The player's body goes before the bullet's flight time is up.
    engine::Destroy(*player->GetComponent<engine::CapsuleCollider>());
    world.StepSeconds(w.fireRate);
    EXPECT_EQ(Damages(), 0);
    EXPECT_EQ(fps.hitPoints, 100);
}

TEST_F(Combat, NonFiniteDamageIsIgnoredWithALogLine) {
    auto& fps = Vitals({0, 0, 0});
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // Cleared for each value, so NaN and infinity must each write their own line.
        engine::Log::Clear();
        fps.ApplyDamage(bad, nullptr, false);
        EXPECT_EQ(fps.hitPoints, 100);
        EXPECT_TRUE(engine::Log::Contains("not a number")) << bad;
    }
    // A NaN let into the hit points would make every later comparison false, and the player could
    // not die. An ordinary hit taking 100 to 90 shows the value is still a usable number.
    fps.ApplyDamage(10, nullptr, false);
    EXPECT_EQ(fps.hitPoints, 90) << "the player is still mortal";
}

TEST_F(Combat, AGrenadeHurtsThePlayerWithinItsRadiusAndNeverTheSoldiers) {
    auto& fps = Vitals({0, 0, 0});
    Enemy& soldier = SpawnSoldier({3, 0, 0});
    const float soldierHealth = soldier.currentHealth;
    struct Case {
        Vector3 at;
        bool hurt;
    };
    // The player stands at the origin, so the blast radius lies between the two distances, 6 m and
    // 9 m.
    for (const Case c : {Case{{0, 0.1f, 6.0f}, true}, Case{{0, 0.1f, 9.0f}, false}}) {
        auto* pooled = Korvane::AI::PoolingManager::Instance()->getPoolGameObject(
            Korvane::AI::PoolObjectType::Grenade, c.at, engine::Quaternion::Identity());
        ASSERT_NE(pooled, nullptr);
        auto* g = pooled->GetComponent<Grenade>();
        ASSERT_NE(g, nullptr);
        pooled->SetActive(true);
        g->GrenadeBlast({40, 0.5f, 0, engine::Physics::AllLayers, nullptr});
        // A kinematic body neither falls nor rolls, so the grenade goes off at the distance the
        // case gives.
        if (auto* rb = pooled->GetComponent<engine::Rigidbody>()) rb->isKinematic = true;
        const float before = fps.hitPoints;
        world.StepSeconds(0.6f);
        EXPECT_EQ(fps.hitPoints < before, c.hurt) << c.at.z;
        if (c.hurt) {
            EXPECT_NEAR(before - fps.hitPoints, 40, 1e-3f) << "the same damage anywhere within it";
        }
        world.StepSeconds(2.1f);
        EXPECT_FALSE(pooled->ActiveSelf()) << "back in the pool";
    }
    EXPECT_EQ(soldier.currentHealth, soldierHealth);
}

// --- the waves ---

class Waves : public Combat {
protected:
    // A handler of its own with `spawns` spawn points around the player; the fixture's first
    // handler is switched off.
    WavesHandler& Handler(int spawns, int total, int atOnce) {
        // Left on, the fixture's handler would work beside the new one and blur the counts.
        waves->gameObject.SetActive(false);
        engine::BuildScope scope;
        auto& go = engine::GameObject::Create("Wave");
        auto& h = go.AddComponent<WavesHandler>();
        h.waveEnemy.maxEnemy = total;
        h.waveEnemy.maximumInWave = atOnce;
        for (int i = 0; i < spawns; ++i) {
            auto& s = engine::GameObject::Create("Spawn" + std::to_string(i), &go.transform);
            // Points sit two metres apart along X: five of them stand at -4, -2, 0, 2 and 4.
            s.transform.SetPosition({-4.0f + 2.0f * static_cast<float>(i), 0, -3});
            s.AddComponent<ShadowObject>();
        }
        return h;
    }
    // Counts by object name, so soldiers made with SpawnSoldier, which carry the prefab name
    // Soldier, stay out of it.
    static int Alive() {
        int n = 0;
        for (auto* e : engine::FindAll<Enemy>())
            if (e->gameObject.name == "Enemy" && !e->isDied) ++n;
        return n;
    }
    // Kills the first living one found and returns; with none alive it does nothing. The damage of
    // 1000 is far above what a soldier survives.
    static void KillOne() {
        for (auto* e : engine::FindAll<Enemy>())
            if (e->gameObject.name == "Enemy" && !e->isDied) {
                Korvane::AI::DamageDetail d;
                d.damageValue = 1000;
                e->ApplyDamage(d);
                return;
            }
    }
};

// Total 3, two at once, five points. Two spawn; one dies and the third takes its place; then both
// die and nobody follows. Each spawn uses up a point, so the list goes from 5 to 5 - 3 = 2.
TEST_F(Waves, NoPlayerNoSpawnThenTwoAtOnceAndNeverMoreThanTheTotal) {
    WavesHandler& h = Handler(5, 3, 2);
    world.Step(3);
    EXPECT_EQ(h.waveEnemy.shadowList.size(), 5u);
    EXPECT_EQ(Alive(), 0) << "before the player lands nothing is near it";
    Vitals({0, 0, 0});
    world.Step(2);
    EXPECT_EQ(Alive(), 2);
    EXPECT_EQ(h.alertEnemies, 2);
    KillOne();
    world.Step(3);
    EXPECT_EQ(Alive(), 2);
    KillOne();
    KillOne();
    world.Step(3);
    EXPECT_EQ(Alive(), 0) << "three of the wave's three are spent though spawn points remain";
    EXPECT_EQ(h.waveEnemy.shadowList.size(), 2u);
}

TEST_F(Waves, NoSpawnWhilePausedAndAFailedSpawnUndoesItsCount) {
    WavesHandler& h = Handler(2, 5, 2);
    Vitals({0, 0, 0});
    controller->IsPaused = true;
    world.Step(5);
    EXPECT_EQ(Alive(), 0);
    // The pool's soldiers are all taken and it can make no more.
    auto* pool = Korvane::AI::PoolingManager::Instance();
    // Both loops are needed. Without the template the pool cannot grow, and with every copy
    // switched on it has no free one to give, so the request returns nothing.
    for (auto& p : pool->pools)
        if (p.typeOfObject == Korvane::AI::PoolObjectType::Enemy) p.prefab = {};
    for (auto& p : pool->pools)
        if (p.typeOfObject == Korvane::AI::PoolObjectType::Enemy)
            for (auto& o : p.list)
                if (o) o->SetActive(true);
    engine::Log::Clear();
    controller->IsPaused = false;
    world.Step(3);
    // A spawn is counted in alertEnemies, so a failed one must be taken back. Two counts left
    // behind would fill the limit of two at once and block the wave for good.
    EXPECT_EQ(h.alertEnemies, 0) << "no phantom soldiers hold the wave";
    EXPECT_TRUE(engine::Log::Contains("the pool gave no soldier"));
}

TEST_F(Waves, KillsCountIntoTheProfileTheHudAndCompleteTheLevelOnceAtTheTarget) {
    // No spawn points, so no soldier appears and the only kills are the direct EnemyKilled calls
    // below.
    Handler(0, 5, 2);
    world.Step();
    struct Case {
        int target;
        int kills;
        int completed;
    };
    // No briefing yet (0) counts but completes nothing; a target of 2 completes at the second.
    for (const Case c : {Case{0, 2, 0}, Case{2, 3, 1}}) {
        SCOPED_TRACE(c.target);
        engine::Trace::ClearRecorded();
        // The count is static and outlives any one handler, so each case has to start it from
        // zero.
        WavesHandler::killedEnemies = 0;
        controller->maxLevelEnemies = c.target;
        engine::Log::Clear();
        for (int i = 0; i < c.kills; ++i) controller->wavesHandler->EnemyKilled();
        // This field has neither a profile nor a HUD: said, and skipped.
        EXPECT_EQ(engine::Log::Count("no profile to count the kill in"), c.kills);
        EXPECT_EQ(engine::Log::Count("no HUD to show the kill count on"), c.kills);
        auto kills = engine::Trace::RecordedEvents("kill");
        ASSERT_EQ(static_cast<int>(kills.size()), c.kills);
        // The events must carry the running count 1, 2, 3 in order, not just be the right number
        // of events.
        for (int i = 0; i < c.kills; ++i)
            EXPECT_NE(kills[static_cast<std::size_t>(i)].find("\"count\":" + std::to_string(i + 1)),
                      std::string::npos);
        EXPECT_EQ(static_cast<int>(engine::Trace::RecordedEvents("level_completed").size()), c.completed);
    }
    // The cases make 2 + 3 = 5 kills and this counter is not reset between them, so it goes from 0
    // to -5.
    EXPECT_EQ(controller->wavesHandler->alertEnemies, -5) << "kills of soldiers it did not spawn count too";
}

}  // namespace
}  // namespace soldier_test
