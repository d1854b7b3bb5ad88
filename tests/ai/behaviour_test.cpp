// The soldiers' two behaviour machines, run by real soldiers on the small field.

#include <gtest/gtest.h>

#include "ai/grenade.h"
#include "player/fps_player.h"
#include "tests/ai/soldier_scene.h"

namespace soldier_test {
namespace {

using Korvane::AI::Weapon;

class Behaviours : public SoldierScene {
protected:
    // The base fixture's player has only a body, so this gives it hit points and a death flag and
    // points the level controller at them. Each call adds another component, so a test calls it
    // once and keeps the reference.
    Korvane::Player::FPSPlayer& Vitals() {
        auto& fps = player->AddComponent<Korvane::Player::FPSPlayer>();
        controller->fpsPlayer = &fps;
        return fps;
    }
    static float Flat(Vector3 a, Vector3 b) {
        a.y = b.y = 0;
        return Vector3::Distance(a, b);
    }
};

// The two distances lie just either side of the knife distance. Each case checks both outcomes: at
// 3.9 m the knife is taken and the clip stays untouched, at 4.6 m no knife is taken and the rifle
// has fired. The 3.5 s leave about two seconds after the start weapon's draw.
TEST_F(Behaviours, AStationarySoldierTakesTheKnifeOnlyWithinItsDistanceAndFiresBeyondIt) {
    struct Case {
        float distance;
        bool knife;
    };
    for (const Case c : {Case{3.9f, true}, Case{4.6f, false}}) {
        SCOPED_TRACE(c.distance);
        PutPlayer({0, 0, -10 + c.distance});
        Enemy& soldier = SpawnSoldier({0, 0, -10}, "Rifleman", 0, AI::Behaviour::StationaryAttack);
        Weapon* gun = soldier.heavyWeapons[0].Get();
        const int loaded = gun->bulletLeft;
        world.StepSeconds(3.5f);
        EXPECT_EQ(soldier.hasknife, c.knife);
        EXPECT_EQ(gun->bulletLeft < loaded, !c.knife) << "the rifle fired";
        // Both cases use the same spot, so the first soldier has to be gone before the second is
        // spawned there.
        engine::Destroy(soldier.gameObject);
        world.Step();
    }
}

TEST_F(Behaviours, AnAggressiveSoldierBacksOffAfterAShotAtMediumRangeButNotBeyondHalfItsAlert) {
    struct Case {
        float distance;
        bool backsOff;
    };
    // The assault rifle reaches 22 m: half of it is 11.
    for (const Case c : {Case{9, true}, Case{13, false}}) {
        SCOPED_TRACE(c.distance);
        PutPlayer({0, 0, -10 + c.distance});
        Enemy& soldier = SpawnSoldier({0, 0, -10}, "Assault", 0, AI::Behaviour::AggressiveAttack);
        soldier.currentState = AI::State::PETROL;
        Weapon* gun = soldier.heavyWeapons[0].Get();
        // The 600 steps bound the wait: a soldier that never fires fails the assert below instead
        // of hanging the test.
        const int loaded = gun->bulletLeft;
        // Until its rifle is drawn it may patrol a step, so the move is measured from the first shot.
        for (int i = 0; i < 600 && gun->bulletLeft == loaded; ++i) world.Step();
        ASSERT_LT(gun->bulletLeft, loaded) << "it fired";
        const Vector3 shotFrom = soldier.transform.Position();
        const float range = Flat(shotFrom, player->transform.Position());
        world.StepSeconds(3);
        const float moved = Flat(soldier.transform.Position(), shotFrom);
        if (c.backsOff) {
            EXPECT_GT(moved, 2.0f);
            // Distance moved alone would also accept a sidestep or an advance. The gap to the
            // player must grow by more than a metre as well.
            EXPECT_GT(Flat(soldier.transform.Position(), player->transform.Position()), range + 1)
                << "away from the player";
        } else {
            EXPECT_LT(moved, 0.5f);
        }
        engine::Destroy(soldier.gameObject);
        world.Step();
    }
}

// The player stands 4 m away in the open and the five seconds run well past the draw, so neither
// range nor an undrawn rifle explains the silence.
TEST_F(Behaviours, ACoverSoldierNeverMovesOrFires) {
    PutPlayer({0, 0, -6});
    Enemy& soldier = SpawnSoldier({0, 0, -10}, "Rifleman", 0, AI::Behaviour::CoverAttack);
    Weapon* gun = soldier.heavyWeapons[0].Get();
    const int loaded = gun->bulletLeft;
    world.StepSeconds(5);
    EXPECT_EQ(gun->bulletLeft, loaded);
    EXPECT_LT(Flat(soldier.transform.Position(), {0, 0, -10}), 0.01f);
}

TEST_F(Behaviours, ThePlayersDeathStopsTheFiring) {
    auto& fps = Vitals();
    PutPlayer({0, 0, -2});
    for (auto behaviour : {AI::Behaviour::StationaryAttack, AI::Behaviour::AggressiveAttack}) {
        SCOPED_TRACE(static_cast<int>(behaviour));
        // The vitals are shared by both cases, and the first one leaves the player dead.
        fps.isDead = false;
        Enemy& soldier = SpawnSoldier({0, 0, -10}, "Rifleman", 0, behaviour);
        world.StepSeconds(4);
        Weapon* gun = soldier.heavyWeapons[0].Get();
        ASSERT_LT(gun->bulletLeft, gun->bulletPerClip) << "it was firing";
        fps.isDead = true;
        // Half a second lets a shot already under way finish. The count is taken only then, and
        // must hold for three more seconds.
        world.StepSeconds(0.5f);
        const int left = gun->bulletLeft;
        world.StepSeconds(3);
        EXPECT_EQ(gun->bulletLeft, left);
        engine::Destroy(soldier.gameObject);
        world.Step();
    }
}

TEST_F(Behaviours, AStationarySoldierThrowsFromCoverOnlyBeyondKnifeDistanceAndTheBlastNamesIt) {
    auto& fps = Vitals();
    // The raised hit points keep the player alive through rifle fire and the blast; a dead player
    // would stop the soldier's attack.
    fps.hitPoints = fps.maximumHitPoints = 1000;
    struct Case {
        float distance;
        bool throws;
    };
    for (const Case c : {Case{3, false}, Case{6, true}}) {
        SCOPED_TRACE(c.distance);
        PutPlayer({0, 0, -10 + c.distance});
        Enemy& soldier = SpawnSoldier({0, 0, -10}, "Rifleman", 0, AI::Behaviour::StationaryAttack);
        soldier.gameObject.name = "Grenadier";
        soldier.useGrenadeInCover = true;
        // The rifle is drawn before the state is forced, so the cover time is not spent on the
        // draw.
        Armed();
        soldier.currentState = AI::State::COVER;
        world.StepSeconds(soldier.coverTime + 0.1f);
        EXPECT_EQ(soldier.currentState == AI::State::GRENADE, c.throws);
        if (c.throws) {
            Weapon& grenade = *soldier.GrenadeWeapon;
            // Clip and reserve are added together because a reload only moves rounds between them.
            // The sum falls only when a grenade is used.
            const int grenades = grenade.bulletLeft + grenade.maxBullet;
            world.StepSeconds(8);  // drawn, thrown, three seconds of fuse
            EXPECT_LT(grenade.bulletLeft + grenade.maxBullet, grenades) << "thrown";
            EXPECT_EQ(soldier.getCurrentWeapon(), soldier.heavyWeapons[0].Get()) << "back to the rifle";
            bool named = false;
            for (const auto& line : engine::Trace::RecordedEvents("damage"))
                named |= line.find("\"attacker\":\"Grenadier\"") != std::string::npos;
            EXPECT_TRUE(named) << "the player's damage names the soldier";
        }
        engine::Destroy(soldier.gameObject);
        world.Step();
    }
}

}  // namespace
}  // namespace soldier_test
