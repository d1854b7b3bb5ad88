/*
 * Checks hazards that hurt the player on contact: a zone that repeats its damage at an interval
 * and one that kills. Each hazard is a trigger box, and the tests move the player in and out by
 * setting its position, then step the world so that the contact is noticed. The player's test
 * double records the hits, and the tests check their number, size and attacker.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/fpskit/damage_zone.h"
#include "platform/fpskit/instant_death.h"
#include "tests/platform/fpskit/fps_scene.h"

using namespace engine;
using namespace fps_test;

namespace {

class HazardTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeFloor();
        rig = std::make_unique<Rig>();
        world.Step();
    }
    template <class T>
    T& MakeHazard(Vector3 at) {
        // Two units wide and deep and three high. Placed at y = 1.5 it stands on the floor, and at
        // z = 10 it covers z from 9 to 11, clear of a player at 0.
        auto& box = MakeBox("Hazard", at, {2, 3, 2});
        box.isTrigger = true;
        return box.gameObject.template AddComponent<T>();
    }
    // Keeps x and y, so the player stays at standing height. Nothing reacts until the world is
    // stepped.
    void MovePlayerTo(float z) {
        Vector3 p = rig->player->transform.Position();
        rig->player->transform.SetPosition({p.x, p.y, z});
    }

    engine::testing::World world;
    std::unique_ptr<Rig> rig;
};

TEST_F(HazardTest, ADamageZoneHurtsOnEnteringAndEveryIntervalUntilThePlayerLeaves) {
    auto& zone = MakeHazard<fps::DamageZone>({0, 1.5f, 10});
    zone.damagePerSecond = 10;
    // Each hit deals damagePerSecond times interval, 10 * 0.5 = 5.
    zone.interval = 0.5f;
    world.StepSeconds(0.5f);
    EXPECT_TRUE(rig->vitals->hits.empty()) << "outside it nothing happens";

    MovePlayerTo(10);
    // Long enough for the hits at 0, 0.5 and 1 s but not for the next one at 1.5 s.
    world.StepSeconds(1.2f);
    ASSERT_EQ(rig->vitals->hits.size(), 3u) << "on entering, at 0.5 s and at 1 s";
    for (const auto& hit : rig->vitals->hits) {
        EXPECT_FLOAT_EQ(hit.damage, 5);
        EXPECT_EQ(hit.attacker, nullptr);
        EXPECT_FALSE(hit.flag);
    }

    MovePlayerTo(0);
    world.StepSeconds(2);
    EXPECT_EQ(rig->vitals->hits.size(), 3u) << "nothing after leaving";

    MovePlayerTo(10);
    // Two frames are far less than the interval, so the new hit can't come from a timer left over
    // from the first visit.
    world.Step(2);
    EXPECT_EQ(rig->vitals->hits.size(), 4u) << "coming back hurts at once";
}

TEST_F(HazardTest, AZoneSwitchedOffAndOnKeepsNoStaleContacts) {
    // The zone surrounds the player's starting place, so contact begins without a move.
    auto& zone = MakeHazard<fps::DamageZone>({0, 1.5f, 0});
    world.Step(2);
    ASSERT_EQ(rig->vitals->hits.size(), 1u);
    zone.gameObject.SetActive(false);
    world.StepSeconds(1.5f);
    EXPECT_EQ(rig->vitals->hits.size(), 1u) << "switched off";
    // Switching on counts as a new entry although the player never moved.
    zone.gameObject.SetActive(true);
    world.Step(2);
    EXPECT_EQ(rig->vitals->hits.size(), 2u) << "the player still inside is hurt again";
    MovePlayerTo(10);
    world.StepSeconds(2);
    EXPECT_EQ(rig->vitals->hits.size(), 2u) << "and leaving still ends it";
}

TEST_F(HazardTest, InstantDeathDealsMoreThanTheHealthLeft) {
    MakeHazard<fps::InstantDeath>({0, 1.5f, 10});
    // The double subtracts each hit from hitPoints, so the damage has to exceed 60 for the result
    // to fall below 1.
    rig->vitals->hitPoints = 60;
    MovePlayerTo(10);
    world.Step(2);
    ASSERT_EQ(rig->vitals->hits.size(), 1u);
    EXPECT_GT(rig->vitals->hits[0].damage, 60);
    EXPECT_LT(rig->vitals->hitPoints, 1) << "what the player's own damage rule needs to die";
    EXPECT_EQ(rig->vitals->hits[0].attacker, nullptr);
    // The player stays inside for another second, and the contact that lasts must not deal a
    // second hit.
    world.StepSeconds(1);
    EXPECT_EQ(rig->vitals->hits.size(), 1u) << "once per contact";
}

}  // namespace
