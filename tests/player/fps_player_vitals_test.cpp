/*
 * Checks what changes the player's health: hits, healing, regeneration, blocking with a weapon,
 * and the shield. Most tests call ApplyDamage with an amount, an attacker and a melee flag, then
 * compare hitPoints and the side effects, such as the bar, the trace, the pain flash and the
 * camera kick. A null attacker stands for a hazard, which has no direction and so cannot be
 * blocked. Health starts at 100 of 200, and within a test the hits add up, so the expected numbers
 * depend on the order of the calls.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <string>

#include "tests/player/player_scene.h"

#include "platform/fpskit/weapon_behaviour.h"
#include "platform/render/particle_system.h"
#include "platform/runtime/log.h"
#include "platform/ui/image.h"

using namespace player_test;
using Korvane::Player::FPSPlayer;
namespace Slot = engine::fps::WeaponSlot;

namespace {

// A bare object is enough for an attacker: its name goes into the trace and its position decides
// whether a block faces it.
engine::Transform& Attacker(const char* name, engine::Vector3 at) {
    auto& go = engine::GameObject::Create(name);
    go.transform.SetPosition(at);
    return go.transform;
}

// With nothing recorded this gives an empty string, so a search in it finds nothing and the
// expectation fails instead of reading a missing line.
std::string LastTrace(const char* event) {
    auto lines = engine::Trace::RecordedEvents(event);
    return lines.empty() ? std::string() : lines.back();
}

TEST_F(PlayerScene, HitsLowerHealthAndTheBarShowsItInItsColour) {
    struct Case {
        float health, damage, left;
        engine::Color colour;
        const char* text;
    };
    // The rows close in on the colour limits: 25.4 left is still yellow while 25 is red, although
    // both read "25/200". The last row shows the padding to two digits.
    const Case cases[] = {
        {100, 10, 90, engine::Color::White(), "90/200"},
        {50, 10, 40, engine::Color::Yellow(), "40/200"},
        {41, 15.6f, 25.4f, engine::Color::Yellow(), "25/200"},
        {30, 5, 25, engine::Color::Red(), "25/200"},
        {25, 24, 1, engine::Color::Red(), "01/200"},
    };
    for (const auto& c : cases) {
        // Health is set anew for each row, so no row depends on the one before it.
        player->hitPoints = c.health;
        player->ApplyDamage(c.damage, nullptr, false);
        EXPECT_FLOAT_EQ(player->hitPoints, c.left) << c.health << " - " << c.damage;
        EXPECT_EQ(player->uiHealth->uiText->text, c.text);
        EXPECT_EQ(player->uiHealth->uiText->color, c.colour) << c.left;
        EXPECT_EQ(player->uiHealth->uiImage->color, c.colour) << c.left;
    }
}

TEST_F(PlayerScene, EachHitThatHurtsIsTracedWithItsAttacker) {
    player->ApplyDamage(12, &Attacker("Soldier", {0, 1, 8}), false);
    EXPECT_NE(LastTrace("damage").find("\"amount\":12"), std::string::npos) << LastTrace("damage");
    EXPECT_NE(LastTrace("damage").find("\"attacker\":\"Soldier\""), std::string::npos);
    player->ApplyDamage(3, nullptr, false);
    EXPECT_NE(LastTrace("damage").find("\"attacker\":\"\""), std::string::npos);
    // The trace count stays at 2 and health at 100 - 12 - 3 = 85.
    player->invulnerable = true;
    player->ApplyDamage(3, nullptr, false);
    EXPECT_EQ(Traced("damage"), 2) << "a hit that lowers nothing is not traced";
    EXPECT_FLOAT_EQ(player->hitPoints, 85);
}

TEST_F(PlayerScene, BadDamageAndHealingAreLoggedAndIgnored) {
    engine::Log::Clear();
    // A NaN has to be stopped before the subtraction: once in hitPoints it would stay there, and
    // every ordered comparison with it would be false.
    player->ApplyDamage(std::nanf(""), nullptr, false);
    player->HealPlayer(std::numeric_limits<float>::infinity(), false);
    EXPECT_FLOAT_EQ(player->hitPoints, 100);
    EXPECT_TRUE(engine::Log::Contains("not a number"));
    // The arguments arrive as untyped values, so a wrong type can only be noticed at run time. A
    // lone string is refused with a log line.
    player->ApplyDamageEmerald({std::string("ten")});
    EXPECT_TRUE(engine::Log::Contains("ApplyDamageEmerald wants"));
    // The order is amount, attacker, melee flag.
    player->ApplyDamageEmerald({std::any(10.0f), std::any(), std::any(false)});
    EXPECT_FLOAT_EQ(player->hitPoints, 90) << "an empty attacker is a hazard";
}

TEST_F(PlayerScene, HealingFillsUpToTheCapAndANegativeAmountHurts) {
    player->hitPoints = 150;
    // 150 + 80 would be 230; the cap holds it at 200.
    player->HealPlayer(80, false);
    EXPECT_FLOAT_EQ(player->hitPoints, 200);
    player->HealPlayer(-20, false);
    EXPECT_FLOAT_EQ(player->hitPoints, 180) << "taken as damage";
    EXPECT_EQ(Traced("damage"), 1);
    // The second argument marks food and drink. The same -20 then lowers health directly, and the
    // damage trace stays at one entry.
    player->HealPlayer(-20, true);
    EXPECT_FLOAT_EQ(player->hitPoints, 160) << "food and drink change health without a hit";
    EXPECT_EQ(Traced("damage"), 1);
    player->hitPoints = 0.5f;
    player->HealPlayer(50, false);
    EXPECT_FLOAT_EQ(player->hitPoints, 0.5f) << "no healing below 1";
    // The guard against healing below 1 sits in HealPlayer, not here: 0.5 + 50 = 50.5.
    player->UpdateHealth(50);
    EXPECT_FLOAT_EQ(player->hitPoints, 50.5f) << "UpdateHealth still adds";
    // With this flag the amount no longer matters: adding 1 to 50.5 fills health to 200.
    player->updateUpToMax = true;
    player->UpdateHealth(1);
    EXPECT_FLOAT_EQ(player->hitPoints, 200);
}

TEST_F(PlayerScene, RegenerationStartsAfterItsDelay) {
    player->regenerateHealth = true;
    player->ApplyDamage(50, nullptr, false);
    // Still 50 after 6.5 s and more after 8 s, so the delay ends between the two checks.
    world.StepSeconds(6.5f);
    EXPECT_FLOAT_EQ(player->hitPoints, 50);
    world.StepSeconds(1.5f);
    EXPECT_GT(player->hitPoints, 50);
    world.StepSeconds(3);
    EXPECT_GE(player->hitPoints, 100);
    EXPECT_LT(player->hitPoints, 101) << "it stops at maxRegenHealth";
}

// A sub-machine gun in hand whose aim is a block.
class BlockTest : public PlayerScene {
protected:
    // The base set-up must run first, as it provides the controller, player and input used here.
    // The weapon change takes time, so the current weapon is read only after a second.
    void SetUp() override {
        PlayerScene::SetUp();
        controller->ChangeWeapon(Slot::MP5, 30);
        world.StepSeconds(1);
        gun = player->PlayerWeaponsComponent->currentWeapon.Get();
        ASSERT_NE(gun, nullptr);
        gun->aimIsBlock = true;
        // A blocked hit loses three quarters: of 20 points, 5 get through.
        gun->blockFraction = 0.75f;
        gun->blockCoverage = 0.5f;
        // Aiming is only requested here; the player takes it over while the world steps. Without
        // zoomed set, no test below would see a block.
        input->ZoomWeapon();
        world.Step(2);
        ASSERT_TRUE(player->zoomed);
    }
    engine::fps::WeaponBehaviour* gun = nullptr;
};

TEST_F(BlockTest, AnAimedBlockStopsItsShareOfAHitFromInFront) {
    // The player looks along positive z, so these two stand straight ahead and straight behind.
    auto& front = Attacker("Front", player->transform.Position() + engine::Vector3{0, 0, 5});
    auto& behind = Attacker("Behind", player->transform.Position() + engine::Vector3{0, 0, -5});
    player->ApplyDamage(20, &front, false);
    EXPECT_FLOAT_EQ(player->hitPoints, 95);
    EXPECT_FALSE(player->painFadeObj->ActiveSelf()) << "a blocked hit does not flash";
    // An attacker straight ahead lies above the blockCoverage of 0.5 set for this gun.
    EXPECT_GT(player->blockAngle, 0.5f);
    EXPECT_FALSE(player->blockState) << "the block ends with the hit";
    player->ApplyDamage(20, &behind, false);
    EXPECT_FLOAT_EQ(player->hitPoints, 75) << "a hit from behind is not blocked";
    player->ApplyDamage(20, nullptr, false);
    EXPECT_FLOAT_EQ(player->hitPoints, 55) << "a hazard has no direction to block";
    EXPECT_TRUE(player->painFadeObj->ActiveSelf()) << "the pain flash";

    gun->blocksMeleeOnly = true;
    player->ApplyDamage(20, &front, false);
    EXPECT_FLOAT_EQ(player->hitPoints, 35) << "a melee-only block lets bullets through";
    // The same attacker and amount, but now as a melee hit: 35 - 5 = 30.
    player->ApplyDamage(20, &front, true);
    EXPECT_FLOAT_EQ(player->hitPoints, 30);
}

TEST_F(BlockTest, ABlockedHitThrowsSparksInFrontOfThePlayer) {
    ASSERT_TRUE(player->blockParticles);
    auto* sparks = player->blockParticles->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->ParticleCount(), 0);
    // The unblocked hit comes first, while the count is still 0, so sparks thrown by mistake would
    // show.
    player->ApplyDamage(20, &Attacker("Behind", player->transform.Position() + engine::Vector3{0, 0, -5}),
                        false);
    EXPECT_EQ(sparks->ParticleCount(), 0) << "an unblocked hit throws none";
    player->ApplyDamage(20, &Attacker("Front", player->transform.Position() + engine::Vector3{0, 0, 5}),
                        false);
    // One hit throws a whole second's worth of emission at once.
    EXPECT_EQ(sparks->ParticleCount(), engine::Mathf::RoundToInt(sparks->emissionRate));
    // Third person, no distance set: half a metre above the player's origin.
    engine::Vector3 at = player->transform.Position() + player->transform.Up() * 0.5f;
    EXPECT_LT(engine::Vector3::Distance(sparks->transform.Position(), at), 1e-3f);
    world.StepSeconds(1);
    EXPECT_EQ(sparks->ParticleCount(), 0) << "they die out";
}

TEST_F(BlockTest, AHitThatBreaksTheBlockEndsAiming) {
    // The hit is still blocked, costing 5 and not 20, and only then is the aim lost.
    gun->hitCancelsBlock = true;
    player->ApplyDamage(20, &Attacker("Front", player->transform.Position() + engine::Vector3{0, 0, 5}),
                        true);
    EXPECT_FLOAT_EQ(player->hitPoints, 95);
    EXPECT_FALSE(player->zoomed);
}

TEST_F(PlayerScene, TheShieldStopsEveryHitAndExtendsWithASecondOne) {
    auto* bar = player->uiShield.Get();
    ASSERT_NE(bar, nullptr);
    player->UseShield(30);
    EXPECT_TRUE(bar->gameObject.ActiveSelf());
    player->ApplyDamage(500, nullptr, false);
    EXPECT_FLOAT_EQ(player->hitPoints, 100);
    EXPECT_FALSE(player->isDialog) << "not even a killing hit gets through";
    world.StepSeconds(1);
    // The second shield adds to the total and keeps the time already run: 30 + 10 = 40, with 1 s
    // gone. The bar's text therefore begins with 1 s and ends with 40 s.
    player->UseShield(10);
    EXPECT_FLOAT_EQ(player->shieldTotalTime, 40);
    world.StepSeconds(0.2f);
    const std::string& text = bar->uiText->text;
    ASSERT_GE(text.size(), 7u);
    EXPECT_EQ(text.substr(text.size() - 7), "00 : 40") << text;
    EXPECT_EQ(text.substr(0, 7), "00 : 01") << text;
    // 1 + 0.2 + 38.5 = 39.7 s, just before the end; the next half second passes 40.
    world.StepSeconds(38.5f);
    EXPECT_TRUE(player->isShield);
    world.StepSeconds(0.5f);
    EXPECT_FALSE(player->isShield);
    EXPECT_FALSE(bar->gameObject.ActiveSelf());
    player->ApplyDamage(10, nullptr, false);
    EXPECT_FLOAT_EQ(player->hitPoints, 90);
}

TEST_F(PlayerScene, AShieldWithNoStepEndsAtOnce) {
    // With a step of 0 the elapsed time could never reach the total. The shield must end within
    // the call itself, as nothing is stepped here.
    player->shieldInterval = 0;
    player->UseShield(5);
    EXPECT_FALSE(player->isShield);
    EXPECT_FALSE(player->uiShield->gameObject.ActiveSelf());
}

TEST_F(PlayerScene, InFirstPersonAHitKicksTheCameraUnlessNoKickIsAuthored) {
    controller->gameType = Korvane::Generic::GameType::FPS;
    // Setting gameType alone is not relied on: the mode is applied and stepped before the camera's
    // rotation is taken as the reference.
    controller->ApplyCameraMode();
    world.Step(2);
    engine::Transform& camera = *player->mainCamTransform;
    engine::Quaternion before = camera.LocalRotation();
    player->ApplyDamage(10, nullptr, false);
    EXPECT_GT(engine::Quaternion::Angle(before, camera.LocalRotation()), 0.5f);

    // Clears what the first kick left, so that an unmoved camera can be compared exactly.
    camera.SetLocalRotation(engine::Quaternion::Identity());
    player->painScreenKickAmt = 0;
    player->ApplyDamage(10, nullptr, false);
    EXPECT_EQ(camera.LocalRotation(), engine::Quaternion::Identity());
    EXPECT_FLOAT_EQ(player->hitPoints, 80);
}

}  // namespace
