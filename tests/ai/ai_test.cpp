/*
 * Exercises a soldier in a simulated scene: sighting, weapons, cover, movement, damage and the
 * drop list. The fixture spawns the soldier, places the player, completes the weapon draw and
 * steps the world; the tests then read back the soldier's state, the log and the recorded trace
 * events. Sighting is checked after alternating IsAimed with world steps. Damage arrives by a
 * physics ray, by a blast or by a direct call where exact amounts matter.
 */
#include "ai/ai.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ai/cover_point.h"
#include "ai/damage_manager.h"
#include "core/generic.h"
#include "platform/fpskit/damage_receiver.h"
#include "platform/fpskit/explosive.h"
#include "platform/physics/sphere_collider.h"
#include "platform/runtime/time.h"
#include "player/fps_player.h"
#include "soldier_scene.h"

namespace soldier_test {
namespace {

using Korvane::Generic::InventoryType;
using Weapon = Korvane::AI::Weapon;

// A shot as the player's weapons fire one: the first solid collider on the way takes it.
bool Shoot(Vector3 from, Vector3 at, float damage, InventoryType weapon = InventoryType::Sniper) {
    // Clears the player's layer bit from a full mask, so that a ray starting at the player is not
    // stopped by the player's own body.
    constexpr int kAllButPlayer = ~(1 << korvane::content::Layers::Player);
    auto hit = engine::Physics::Raycast(from, (at - from).Normalized(), 200, kAllButPlayer,
                                        engine::QueryTriggerInteraction::Ignore);
    if (!hit) return false;
    // The receiver is looked for from the struck collider upwards. A collider with none, such as
    // plain scenery, absorbs the shot and the result is false.
    auto* receiver = hit->collider->GetComponentInParent<engine::fps::DamageReceiver>();
    if (!receiver) return false;
    receiver->ApplyDamage(damage, nullptr, false, static_cast<int>(weapon));
    return true;
}

// The result of Find is used unchecked, so the bone must exist on the soldier.
Vector3 PartOf(Enemy& soldier, const char* bone) {
    return soldier.transform.Find(bone)->Position();
}

// Gives these tests a suite name of their own on top of the shared scene.
class SoldierCore : public SoldierScene {};

TEST_F(SoldierCore, SpotsThePlayerInTheOpenButNotBehindTheWall) {
    Enemy& soldier = SpawnSoldier({0, 0, 0});
    Armed();
    ASSERT_NE(soldier.getCurrentWeapon(), nullptr);
    EXPECT_FLOAT_EQ(soldier.getAlertDistance(), 20);  // the AK47's range

    PutPlayer({8, 0, 4});
    // The state is read only after ten rounds of aiming and stepping, so the test does not fix how
    // many frames the soldier needs.
    for (int i = 0; i < 10; ++i) {
        soldier.IsAimed();
        world.Step();
    }
    EXPECT_TRUE(soldier.IsDetectEnemy());
    // The player is 8 m across and 4 m ahead: 64 + 16 = 80, about 8.94 m and well within the range
    // of 20.
    EXPECT_NEAR(soldier.getPlayerDistance(), std::sqrt(80.0f), 1e-3f);
    EXPECT_TRUE(soldier.IsAlert());

    // At 15 m the player is still within range, so only the wall can explain the lost sighting;
    // the hit checked below confirms it.
    PutPlayer({0, 0, 15});
    for (int i = 0; i < 10; ++i) {
        soldier.IsAimed();
        world.Step();
    }
    EXPECT_FALSE(soldier.IsDetectEnemy());
    ASSERT_TRUE(soldier.hit.has_value());
    EXPECT_EQ(soldier.hit->gameObject->name, "Wall");

    // Beyond the weapon's range the line of fire ends short of the player.
    PutPlayer({0, 0, -25});
    for (int i = 0; i < 30; ++i) {
        soldier.IsAimed();
        world.Step();
    }
    EXPECT_FALSE(soldier.IsDetectEnemy());
    EXPECT_FALSE(soldier.IsAlert());
}

TEST_F(SoldierCore, WithoutAPlayerNothingIsSightedUntilOneExists) {
    Enemy& soldier = SpawnSoldier({0, 0, 0});
    soldier.player = nullptr;  // the sky-dive phase: the level has no player body yet
    Armed();
    // An infinite distance lies beyond any finite alert distance, so a missing player cannot raise
    // the alert.
    EXPECT_EQ(soldier.getPlayerDistance(), std::numeric_limits<float>::infinity());
    EXPECT_FALSE(soldier.IsAlert());
    EXPECT_FALSE(soldier.IsAimed());
    // With nothing to aim at, a step must leave the soldier's facing untouched.
    engine::Quaternion before = soldier.transform.Rotation();
    world.Step();
    EXPECT_EQ(soldier.transform.Rotation(), before);

    // The player lands: the soldier finds it the next time it looks.
    korvane::content::BuildPlayer(*controller, {0, 0, 6});
    world.Step(2);
    ASSERT_NE(controller->fpsPlayer.Get(), nullptr);
    EXPECT_NEAR(soldier.getPlayerDistance(), 6, 1.2f);
    EXPECT_TRUE(soldier.IsAlert());
    // The soldier must hold the very transform of the controller's player, not just one at a
    // similar distance.
    EXPECT_EQ(soldier.player.Get(), &controller->fpsPlayer->transform);
}

TEST_F(SoldierCore, StandingOnThePlayersSpotKeepsTheLastRotation) {
    Enemy& soldier = SpawnSoldier({0, 0, 0});
    PutPlayer({5, 0, 0});
    for (int i = 0; i < 20; ++i) {
        soldier.IsAimed();
        world.Step();
    }
    engine::Quaternion facing = soldier.rotation;
    // Both now share one position, so the direction to the player has zero length and defines no
    // rotation. Normalising it without a guard would give NaN, hence the check of all four
    // components and of the stored rotation.
    PutPlayer(soldier.transform.Position());
    soldier.IsAimed();
    engine::Quaternion now = soldier.transform.Rotation();
    EXPECT_TRUE(std::isfinite(now.x) && std::isfinite(now.y) && std::isfinite(now.z) && std::isfinite(now.w));
    EXPECT_EQ(soldier.rotation, facing);
}

TEST_F(SoldierCore, WeaponsTakeTheirRangeAndAnRpgStartLeavesTheSoldierUnarmed) {
    Enemy& rifle = SpawnSoldier({-5, 0, 0});
    world.Step();
    // The weapon's own range counts only once the draw is complete: 10 m before Armed, 20 m after.
    EXPECT_FLOAT_EQ(rifle.getAlertDistance(), 10);  // before the draw completes
    Armed();
    EXPECT_FLOAT_EQ(rifle.getAlertDistance(), 20);
    ASSERT_NE(rifle.GetAnimator(), nullptr);
    EXPECT_FLOAT_EQ(rifle.GetAnimator()->GetLayerWeight(Korvane::AI::AnimatorAI::armsLayerId), 1);
    EXPECT_FLOAT_EQ(rifle.GetAnimator()->GetLayerWeight(Korvane::AI::AnimatorAI::upperBodyLayerId), 0);
    EXPECT_EQ(rifle.GetAnimator()->GetInteger("WeaponType"), 5);

    // Empty firearms: the soldier keeps the one in hand and says so.
    for (auto& w : rifle.heavyWeapons) w->bulletLeft = 0;
    engine::Log::Clear();
    rifle.NextWeapon();
    EXPECT_TRUE(engine::Log::Contains("Hands UP Animation"));
    EXPECT_EQ(rifle.currentState, AI::State::SWITCH_WEAPON);

    Enemy& unarmed = SpawnSoldier({5, 0, 0});
    unarmed.startWeapon = Weapon::WeaponType::RPG;
    unarmed.currentWeapon = nullptr;
    // The start weapon was changed after spawning, so StartGun is called by hand to apply it.
    unarmed.StartGun();
    Armed();
    EXPECT_EQ(unarmed.getCurrentWeapon(), nullptr);
    // Without a weapon there is no range to work from, so the soldier neither detects the player
    // nor picks cover.
    EXPECT_FALSE(unarmed.IsDetectEnemy());
    EXPECT_EQ(unarmed.GetCoverPoint(), nullptr);
}

TEST_F(SoldierCore, CoverQualifiesByTheIntegerThirdAndHalfOfTheRange) {
    auto cover = [&](const char* name, Vector3 at) -> Korvane::AI::CoverPoint& {
        auto& go = engine::GameObject::Create(name);
        go.layer = korvane::content::SoldierLayers::CoverPoints;
        go.transform.SetPosition(at);
        go.AddComponent<engine::SphereCollider>().isTrigger = true;
        return go.AddComponent<Korvane::AI::CoverPoint>();
    };
    // Integer division turns the range of 20 into 20 / 3 = 6 and 20 / 2 = 10, the two limits used
    // below.
    Enemy& soldier = SpawnSoldier({0, 0, -20});
    Armed();
    PutPlayer({0, 0, -10});
    // Range 20: more than 6 m from the player and less than 10 m from the soldier.
    auto& nearPlayer = cover("NearPlayer", {0, 0, -15.5f});  // 5.5 from the player
    // About 8.1 m from the player and 2.2 m from the soldier, so it meets both limits and is
    // nearer than Good; only inCover rules it out.
    auto& taken = cover("Taken", {1, 0, -18});
    taken.inCover = true;
    // About 8.5 m from the player and 3.6 m from the soldier, inside both limits.
    auto& good = cover("Good", {-3, 0, -18});
    // 10.5 m from the soldier, just over the limit of 10, though far enough from the player.
    auto& tooFar = cover("TooFar", {0, 0, -30.5f});
    world.Step();
    EXPECT_EQ(soldier.GetCoverPoint(), &good);
    (void)nearPlayer;
    (void)tooFar;

    // Range 1: both limits are 0, so no point can be nearer than 0 m to the soldier.
    soldier.getCurrentWeapon()->range = 1;
    EXPECT_EQ(soldier.GetCoverPoint(), nullptr);
}

TEST_F(SoldierCore, RunsToCoverOutOfThePlayersSightAndStopsThere) {
    auto& point = engine::GameObject::Create("BehindWall");
    point.layer = korvane::content::SoldierLayers::CoverPoints;
    point.transform.SetPosition({2, 0, 8.6f});
    point.AddComponent<engine::SphereCollider>().isTrigger = true;
    auto& cover = point.AddComponent<Korvane::AI::CoverPoint>();

    Enemy& soldier = SpawnSoldier({4, 0, 1});
    PutPlayer({0, 0, 22});
    Armed();
    // The point is about 7.9 m from the soldier, under 10, and about 13.6 m from the player, over
    // 6, so it qualifies.
    ASSERT_EQ(soldier.GetCoverPoint(), &cover);
    // Set only after the lookup, because GetCoverPoint passes over points that are already in use.
    cover.inCover = true;
    soldier.SetAgentPosition(cover.transform.Position(), false, false);
    EXPECT_EQ(soldier.GetAnimator()->GetInteger("MoveState"), 1);
    // A false second argument gives the running speed of 3; the arrival test passes true and gets
    // 1.5.
    EXPECT_FLOAT_EQ(soldier.agent->speed, 3);
    // IsReached is polled between steps and also stops the agent on arrival, which the next check
    // relies on. The limit of 600 steps keeps a stuck soldier from hanging the test.
    ASSERT_TRUE(world.StepUntil([&] { return soldier.IsReached(); }, 600));
    EXPECT_TRUE(soldier.agent->isStopped);
    EXPECT_EQ(soldier.GetAnimator()->GetInteger("MoveDir"), 0);
    EXPECT_LT(Vector3::Distance(soldier.transform.Position(), cover.transform.Position()), 1.1f);

    // Aiming goes on from the cover point, to show that the wall blocks the line to the player
    // from there too.
    for (int i = 0; i < 20; ++i) {
        soldier.IsAimed();
        world.Step();
    }
    EXPECT_FALSE(soldier.IsDetectEnemy());
    EXPECT_EQ(soldier.hit->gameObject->name, "Wall");

    soldier.Crouch(true);
    EXPECT_TRUE(soldier.getIsCrouch());
    EXPECT_EQ(soldier.GetAnimator()->GetInteger("MoveState"), 2);
}

TEST_F(SoldierCore, AHeadShotKillsWhereALegShotDoesNot) {
    Enemy& soldier = SpawnSoldier({0, 0, 0});
    Armed();
    PutPlayer({0, 0, 5});
    const Vector3 muzzle{0, 1.2f, 5};
    ASSERT_TRUE(Shoot(muzzle + Vector3{0, 0.1f, 0}, PartOf(soldier, "LeftUpLeg"), 90));
    // The leg factor is a half: 90 becomes 45, which leaves 55 health and shows as -45.
    EXPECT_FLOAT_EQ(soldier.currentHealth, 100 - 90 * korvane::content::SoldierKinds::Get().leg);
    EXPECT_FALSE(soldier.isDied);
    EXPECT_FALSE(soldier.isHit);  // the player stands within the alert distance
    ASSERT_NE(soldier.healthText, nullptr);
    EXPECT_EQ(soldier.healthText->text, "-45");
    EXPECT_TRUE(soldier.healthText->gameObject.ActiveSelf());
    EXPECT_EQ(engine::Trace::RecordedEvents("enemy_damage").size(), 1u);
    EXPECT_NE(engine::Trace::RecordedEvents("enemy_damage")[0].find("\"part\":\"Leg\""), std::string::npos);

    // The head factor is 2, so the same 90 becomes 180, enough to kill even from full health.
    ASSERT_TRUE(Shoot(muzzle + Vector3{0, 0.6f, 0}, PartOf(soldier, "Head"), 90));
    EXPECT_TRUE(soldier.isDied);
    EXPECT_EQ(soldier.currentState, AI::State::Death);
    ASSERT_EQ(engine::Trace::RecordedEvents("enemy_died").size(), 1u);
    EXPECT_NE(engine::Trace::RecordedEvents("enemy_died")[0].find("\"name\":\"Soldier\""), std::string::npos);
    EXPECT_EQ(Korvane::AI::WavesHandler::killedEnemies, 1);

    // Dead is dead: more hits in the same frame change nothing.
    soldier.GetComponentsInChildren<Korvane::AI::DamageManager>()[0]->ApplyDamage(50, nullptr, false,
                                                                                  InventoryType::MP5);
    // The two events are the leg and head shots; the hit on the dead soldier adds none, and the
    // kill counter stays at 1.
    EXPECT_EQ(engine::Trace::RecordedEvents("enemy_damage").size(), 2u);
    EXPECT_EQ(Korvane::AI::WavesHandler::killedEnemies, 1);
    // The soldier could still be used in the frame of its death; its object is gone only after a
    // step.
    world.Step();
    EXPECT_EQ(engine::GameObject::Find("Soldier"), nullptr);
}

TEST_F(SoldierCore, HealthRunsOutAtExactlyZeroAndAFarHitAlertsForGood) {
    Enemy& soldier = SpawnSoldier({0, 0, 0});
    Armed();
    PutPlayer({0, 0, 25});  // beyond the rifle's 20 m
    Korvane::AI::DamageDetail detail;
    detail.damageValue = 40;
    // Health goes 100, 60, 40, 0 over the three hits, so the last one tests that exactly zero
    // counts as dead.
    soldier.ApplyDamage(detail);
    EXPECT_TRUE(soldier.isHit);
    // Back inside the alert distance, where a first hit would not set isHit; the flag from the far
    // hit must survive.
    PutPlayer({0, 0, 3});
    detail.damageValue = 20;
    soldier.ApplyDamage(detail);
    EXPECT_TRUE(soldier.isHit);
    EXPECT_FALSE(soldier.isDied);
    detail.damageValue = 40;
    soldier.ApplyDamage(detail);
    EXPECT_FLOAT_EQ(soldier.currentHealth, 0);
    EXPECT_TRUE(soldier.isDied);
}

TEST(DamageNumber, ShowsTheRoundedHitWithAtLeastTwoDigits) {
    // The minus sign is a fixed prefix and the padding applies to the digits after it: 5 shows as
    // -05, and 0.4 rounds to 0 yet still shows as -00.
    const struct {
        float value;
        const char* shown;
    } cases[] = {{5, "-05"}, {37.6f, "-38"}, {120, "-120"}, {0.4f, "-00"}, {9.5f, "-10"}};
    for (const auto& c : cases) EXPECT_EQ(AI::DamageNumberText(c.value), c.shown) << c.value;
}

TEST_F(SoldierCore, TheDamageNumberRisesAndHides) {
    Enemy& soldier = SpawnSoldier({0, 0, 0});
    world.Step();
    auto* text = soldier.healthText.Get();
    // Read before HealthText is called, since that call sets the text moving.
    Vector3 start = text->transform.LocalPosition();
    soldier.HealthText(12);
    EXPECT_TRUE(text->gameObject.ActiveSelf());
    // Half a second in, the text must have risen by more than 0.3 of its 1 unit path; 1.1 seconds
    // in, it must be hidden.
    world.StepSeconds(0.5f);
    EXPECT_GT(text->transform.LocalPosition().y, start.y + 0.3f);
    world.StepSeconds(0.6f);
    EXPECT_FALSE(text->gameObject.ActiveSelf());
    EXPECT_EQ(soldier.startPostion, start);
    EXPECT_EQ(soldier.endPosition, start + Vector3::Up());
}

TEST_F(SoldierCore, DropListsDrawDistinctKindsAndNeverSpin) {
    Enemy& soldier = SpawnSoldier({0, 0, 0});
    using K = InventoryType;
    // The complaint is expected when the list is not longer than the number asked for: 2 entries
    // for 2 complain although both are drawn, while 4 for 2 do not. Repeated kinds count towards
    // the length, so three Health entries for 2 stay silent and yield one.
    const struct {
        std::vector<K> list;
        int max;
        std::size_t size;
        bool complains;
    } cases[] = {
        {{K::Health, K::Foods, K::Drinks, K::Armor}, 2, 2, false},
        {{K::Health, K::Foods}, 2, 2, true},
        {{K::Health, K::Health, K::Health}, 2, 1, false},  // one kind only: stops at it
        {{}, 2, 0, true},
        {{K::Health, K::Foods}, 0, 0, false},
    };
    for (const auto& c : cases) {
        soldier.onDeathDropList = c.list;
        // Cleared for each case, so that a complaint from an earlier one is not counted again.
        engine::Log::Clear();
        auto drawn = soldier.getRandomList(c.max);
        EXPECT_EQ(drawn.size(), c.size);
        EXPECT_EQ(engine::Log::Contains("Update Death drop list or minimize your lenght"), c.complains);
        // Compares each pair once, as a drawn list must not repeat a kind.
        for (std::size_t i = 0; i < drawn.size(); ++i)
            for (std::size_t j = i + 1; j < drawn.size(); ++j) EXPECT_NE(drawn[i], drawn[j]);
    }
}

}  // namespace
}  // namespace soldier_test

namespace soldier_test {
namespace {

TEST_F(SoldierCore, TheKitsBlastReachesEveryBodyPartInItsRadius) {
    Enemy& soldier = SpawnSoldier({0, 0, 0});
    // A dead soldier ignores further hits, so ample health makes sure that all five parts are
    // counted.
    soldier.currentHealth = 1000;
    Armed();
    auto& blast = engine::GameObject::Create("Blast");
    blast.transform.SetPosition({0, 1, 1.5f});
    // Brings the colliders up to the current transforms, since the blast queries physics without a
    // world step in between.
    engine::Physics::SyncTransforms();
    int reached = engine::fps::Explosive::Blast(blast.transform.Position(), 3, 10, &blast.transform,
                                                static_cast<int>(InventoryType::HE_Grenade),
                                                engine::Physics::AllLayers);
    EXPECT_EQ(reached, 5);
    // Head 2, hips and spine 1 each, the legs half each.
    EXPECT_FLOAT_EQ(soldier.currentHealth, 1000 - 10 * 5);
    auto lines = engine::Trace::RecordedEvents("enemy_damage");
    // Must hold before the first line is read, so it ends the test on a mismatch.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("\"amount\":"), std::string::npos);
}

}  // namespace
}  // namespace soldier_test

namespace soldier_test {
namespace {

TEST_F(SoldierCore, ArrivalNeedsTheRemainingDistanceBelowStoppingPlusHalfAMetre) {
    Enemy& soldier = SpawnSoldier({-10, 0, 0});
    world.Step();
    EXPECT_FALSE(soldier.IsReached());  // no path yet
    soldier.SetAgentPosition({-10, 0, 6}, true, false);
    EXPECT_FLOAT_EQ(soldier.agent->speed, 1.5f);
    EXPECT_FLOAT_EQ(soldier.GetAnimator()->GetFloat("MoveY"), 1);
    const float remaining = soldier.agent->RemainingDistance();
    // Guarantees that the stopping distance set next stays above half a metre.
    ASSERT_GT(remaining, 1);
    // The comparison is strict: with 6 m remaining and a stopping distance of 5.5, the sum is 6
    // and the soldier has not arrived.
    soldier.agent->stoppingDistance = remaining - 0.5f;  // exactly: remaining == stopping + 0.5
    EXPECT_FALSE(soldier.IsReached());
    EXPECT_FALSE(soldier.agent->isStopped);
    // Raises the stopping distance by the smallest possible float step, just enough to cross the
    // bound.
    soldier.agent->stoppingDistance = std::nextafter(remaining - 0.5f, 100.0f);
    EXPECT_TRUE(soldier.IsReached());
    EXPECT_TRUE(soldier.agent->isStopped);

    // Sent back, the soldier keeps facing forward and walks backwards.
    soldier.SetAgentPosition({-10, 0, -6}, true, true);
    // With its rotation no longer driven by the agent, the soldier can move one way and face
    // another; MoveY turns from 1 to -1 for the backward walk.
    EXPECT_FALSE(soldier.agent->updateRotation);
    EXPECT_FLOAT_EQ(soldier.GetAnimator()->GetFloat("MoveY"), -1);

    // A destination off the mesh is replaced by a random reachable point near the soldier.
    soldier.SetAgentPosition({200, 0, 200}, false, false);
    // A complete path shows that the replacement point can really be reached; the next check
    // bounds how far away it may lie.
    EXPECT_EQ(soldier.agent->PathStatus(), engine::NavMeshPathStatus::Complete);
    EXPECT_LT(Vector3::Distance(soldier.agent->Destination(), soldier.transform.Position()),
              soldier.randomPointRange * 2);
}

}  // namespace
}  // namespace soldier_test
