/*
 * Checks what the player works out frame by frame: the time scale in slow motion, aiming, the
 * crosshair and hit marker, and what the use ray rests on. The fixtures build on one another: a
 * scene, then a gun in hand, then an object in front of the view, then a character there. Tests
 * set fields directly and step the world, because the effect shows when the player next updates.
 * Where timing matters, the waits are chosen to fall on both sides of the limit.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/player/player_scene.h"

#include "platform/fpskit/healing_pickup.h"
#include "platform/fpskit/iron_sights.h"
#include "platform/fpskit/npc_ai.h"
#include "platform/fpskit/weapon_pickup.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"

using namespace player_test;
namespace Slot = engine::fps::WeaponSlot;

namespace {

TEST_F(PlayerScene, SlowMotionEasesTheTimeScaleDownAndBackAndSnapsToOne) {
    // The fixed step at full speed, which the checks in the loop scale from. Were it zero, they
    // would compare nothing with nothing.
    const float fixedStep = player->initialFixedTime;
    ASSERT_GT(fixedStep, 0);
    player->ActivateBulletTime(1.0f);
    ASSERT_TRUE(player->bulletTimeActive);
    float scale = engine::Time::TimeScale();
    for (int i = 0; i < 300 && scale > 0.35f; ++i) {
        world.Step();
        // Each frame takes off a share of the current scale, down to a floor of 0.35. With a step
        // of 1/60 s that share is 5%, so 1 goes to 0.95 and then to 0.9025.
        float expected = std::max(0.35f, scale - 3 * engine::testing::World::kStep * scale);
        EXPECT_NEAR(engine::Time::TimeScale(), expected, 1e-4f) << "frame " << i;
        // Here scale still holds the value from before this frame, so the physics step trails the
        // time scale by one frame: when the scale first drops below 1, the physics step is still
        // the full one.
        EXPECT_NEAR(engine::Time::FixedDeltaTime(), fixedStep * scale, 1e-6f) << "the physics step follows";
        scale = engine::Time::TimeScale();
    }
    EXPECT_FLOAT_EQ(scale, 0.35f);
    ASSERT_TRUE(world.StepUntil([&] { return !player->bulletTimeActive; }, 600));
    bool snapped = false;
    for (int i = 0; i < 200 && !snapped; ++i) {
        scale = engine::Time::TimeScale();
        world.Step();
        // On the way up the same share is added. Growth by shares slows nothing down near 1, but
        // the last stretch from 0.95 is taken in one jump, so the exact comparison below holds.
        if (scale < 0.95f) {
            EXPECT_NEAR(engine::Time::TimeScale(),
                        std::min(1.0f, scale + 3 * engine::testing::World::kStep * scale), 1e-4f);
        } else {
            EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "from 0.95 it snaps to 1";
            snapped = true;
        }
    }
    EXPECT_TRUE(snapped);
}

TEST_F(PlayerScene, SlowMotionLeavesAStoppedClockAlone) {
    player->ActivateBulletTime(5);
    world.Step(3);
    // The easing on its own would lift a zero straight to the 0.35 floor, so a stopped clock has
    // to be left out of it.
    engine::Time::SetTimeScale(0);
    world.Step(10);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the pause screen's freeze holds";
}

// A sub-machine gun in hand.
class ArmedTest : public PlayerScene {
protected:
    void SetUp() override {
        PlayerScene::SetUp();
        controller->ChangeWeapon(Slot::MP5, 60);
        // Gives the weapon change time to finish, so that the components read below belong to the
        // new weapon.
        world.StepSeconds(1);
        ASSERT_NE(player->WeaponBehaviourComponent.Get(), nullptr);
        sights = player->IronsightsComponent.Get();
        ASSERT_NE(sights, nullptr);
    }
    // Holds the button and leaves it held; it stays down until Release.
    void Press(float seconds) {
        input->zoomHold = true;
        world.StepSeconds(seconds);
    }
    void Release() {
        input->zoomHold = false;
        // A few frames for the player to notice that the button is up.
        world.Step(3);
    }
    bool CrosshairShown() const { return player->CrosshairGuiTexture->Enabled(); }
    void FirstPerson(bool on) {
        controller->gameType = on ? Korvane::Generic::GameType::FPS : Korvane::Generic::GameType::TPS;
        controller->ApplyCameraMode();
        world.Step();
    }
    engine::fps::IronSights* sights = nullptr;
};

TEST_F(ArmedTest, TheAimButtonWorksByTheZoomMode) {
    struct Case {
        int mode;
        float delay;
        bool afterTap, whileHeld, afterHold;
    };
    // The delay tells a tap from a hold. The tap lasts 0.1 s and the hold 1 s: a delay of 0 makes
    // both holds, 999 makes both taps, and 0.4 falls between them.
    const Case cases[] = {
        {0, 0, false, true, false},    // aims while held
        {1, 999, true, true, true},    // a tap toggles
        {2, 0.4f, true, true, false},  // a tap toggles, a long hold aims until release
    };
    for (const auto& c : cases) {
        sights->zoomMode = c.mode;
        // Cleared by hand before each press, since an aim left on by a toggle would make the next
        // press turn it off.
        player->zoomed = false;
        world.Step();
        EXPECT_FLOAT_EQ(player->zoomDelay, c.delay);
        Press(0.1f);
        EXPECT_TRUE(player->zoomed) << "mode " << c.mode << ": a press aims";
        Release();
        EXPECT_EQ(player->zoomed, c.afterTap) << "mode " << c.mode << " after a tap";
        player->zoomed = false;
        world.Step();
        Press(1);
        EXPECT_EQ(player->zoomed, c.whileHeld) << "mode " << c.mode << " while held";
        Release();
        EXPECT_EQ(player->zoomed, c.afterHold) << "mode " << c.mode << " after a hold";
    }
}

TEST_F(ArmedTest, AWeaponThatCannotAimOrIsReloadingDoesNotAim) {
    player->WeaponBehaviourComponent->canAim = false;
    Press(0.2f);
    EXPECT_FALSE(player->zoomed);
    Release();
    // Put back, so that reloading is the only thing left to stop the second press.
    player->WeaponBehaviourComponent->canAim = true;
    player->WeaponBehaviourComponent->reloading = true;
    Press(0.2f);
    EXPECT_FALSE(player->zoomed);
}

TEST_F(ArmedTest, TheCrosshairComesBackAFifthOfASecondAfterAimingEnds) {
    // The crosshair stays up while aiming in third person, so the delay can be seen only in first
    // person.
    FirstPerson(true);
    sights->zoomMode = 0;
    ASSERT_TRUE(CrosshairShown());
    Press(0.5f);
    ASSERT_TRUE(player->zoomed);
    EXPECT_FALSE(CrosshairShown()) << "aiming down the sights hides it";
    // Not through Release, whose three frames would eat into the delay being measured.
    input->zoomHold = false;
    world.Step();
    ASSERT_FALSE(player->zoomed);
    // The waits lie on both sides of a fifth of a second: still hidden after 0.15 s, shown again
    // after 0.25 s.
    world.StepSeconds(0.15f);
    EXPECT_FALSE(CrosshairShown()) << "not at once";
    world.StepSeconds(0.1f);
    EXPECT_TRUE(CrosshairShown());
}

TEST_F(ArmedTest, TheCrosshairStaysInThirdPersonAndWithAWeaponThatShowsIt) {
    sights->zoomMode = 0;
    Press(0.5f);
    EXPECT_TRUE(CrosshairShown()) << "third person";
    // The button is still held from above, so the change of camera alone hides the crosshair.
    FirstPerson(true);
    EXPECT_FALSE(CrosshairShown());
    player->WeaponBehaviourComponent->showCrosshairWhenAiming = true;
    world.Step();
    EXPECT_TRUE(CrosshairShown());
    Release();
}

TEST_F(ArmedTest, AHitShowsTheHitMarkerForAThirdOfASecond) {
    auto* marker = player->hitmarkerGuiTexture.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->Enabled());
    player->UpdateHitTime();
    world.Step();
    EXPECT_TRUE(marker->Enabled());
    EXPECT_TRUE(player->hitMarkerState);
    world.StepSeconds(0.2f);
    EXPECT_TRUE(marker->Enabled());
    // Adds up to 0.35 s, just past the third of a second for which the marker stays.
    world.StepSeconds(0.15f);
    EXPECT_FALSE(marker->Enabled());
    EXPECT_FLOAT_EQ(marker->color.a, 0.7f);
}

TEST_F(ArmedTest, TheCrosshairSitsInTheMiddleUnlessItFollowsTheWeapon) {
    world.Step();
    EXPECT_EQ(player->crosshairRect->anchorMin, engine::Vector2(0.5f, 0.5f));
    player->raycastCrosshair = true;
    // A wall straight along the view lands the crosshair where the view points: the middle.
    auto& wall = engine::GameObject::Create("Wall");
    wall.transform.SetPosition(player->mainCamTransform->Position() +
                               player->mainCamTransform->Forward() * 20);
    wall.AddComponent<engine::BoxCollider>().size = {10, 10, 1};
    world.Step(2);
    EXPECT_NEAR(player->camCrosshairPos.x, 0.5f, 1e-3f);
    EXPECT_NEAR(player->camCrosshairPos.y, 0.5f, 1e-3f);
    // The depth is measured from the camera. The wall's centre is 20 away and its face a little
    // nearer, so 15 leaves room without letting a miss at close range through.
    EXPECT_GT(player->camCrosshairPos.z, 15) << "at the wall";
    EXPECT_EQ(player->hitmarkerRect->anchorMax, player->crosshairRect->anchorMax);
}

TEST_F(ArmedTest, TheCrosshairAlphaFollowsTheDeadZoneModes) {
    auto& camera = *player->CameraControlComponent;
    // The crosshair can vanish in two ways, by being disabled or by an alpha of 0. This test looks
    // at the alpha alone, against the value the player began with.
    const float initial = player->initialReticleColor.a;
    struct Case {
        bool enabled, thirdPerson, zoomed, deadzoneZooming, swayLeading, deadzoneLooking;
        float alpha;
        const char* what;
    };
    const Case cases[] = {
        {true, true, false, false, false, false, initial, "plain"},
        {false, true, false, false, false, false, 0, "switched off"},
        {true, true, false, true, false, false, initial, "dead-zone zooming in third person"},
        {true, false, true, true, false, false, 1, "dead-zone zooming while aiming"},
        {true, false, false, true, true, false, initial, "dead-zone zooming, sway leading"},
        {true, false, false, true, false, false, 0, "dead-zone zooming at the hip"},
        {true, false, false, false, false, true, 1, "dead-zone looking"},
    };
    for (const auto& c : cases) {
        player->crosshairEnabled = c.enabled;
        camera.thirdPerson = c.thirdPerson;
        camera.deadzoneZooming = c.deadzoneZooming;
        camera.swayLeading = c.swayLeading;
        camera.deadzoneLooking = c.deadzoneLooking;
        player->zoomed = c.zoomed;
        world.Step();
        EXPECT_FLOAT_EQ(player->CrosshairGuiTexture->color.a, c.alpha) << c.what;
    }
    // The last row leaves a dead-zone mode on. With both off, the weapon's own setting is what
    // must bring the alpha to 0.
    camera.deadzoneZooming = camera.deadzoneLooking = false;
    player->crosshairEnabled = true;
    player->WeaponBehaviourComponent->hideAimCrosshair = true;
    player->zoomed = true;
    world.Step();
    EXPECT_FLOAT_EQ(player->CrosshairGuiTexture->color.a, 0) << "a weapon that hides it while aiming";
}

// Something the use ray can rest on, in front of the view within reach.
class UseRayTest : public ArmedTest {
protected:
    // Puts a box on the pickup layer straight ahead and adds the wanted component to it. The
    // centre is 4.2 from the camera and the box 0.6 deep, so its near face is about 3.9 away.
    template <class T>
    T& Usable(const char* name) {
        auto& go = engine::GameObject::Create(name);
        go.layer = korvane::content::Layers::Pickups;
        // The third-person ray starts half a metre in front of the head.
        engine::Transform& camera = *player->mainCamTransform;
        go.transform.SetPosition(camera.Position() + camera.Forward() * 4.2f);
        go.AddComponent<engine::BoxCollider>().size = {0.6f, 0.6f, 0.6f};
        return go.AddComponent<T>();
    }
    // Gives a change to the object or the player a few frames to reach the ray and then the
    // reticle.
    void LookAgain() { world.Step(3); }
    // Hands out the shared pointer itself, so the tests compare which sprite it is, not what it
    // looks like.
    const std::shared_ptr<engine::Sprite>& Shown() const { return player->CrosshairGuiTexture->sprite; }
};

// The use ray's hit is kept until the next frame's cast; what it rested on may be destroyed in
// between, and the kept hit must then read as none instead of pointing at freed memory.
TEST_F(UseRayTest, AKeptHitLetsGoOfWhatWasDestroyed) {
    auto& pickup = Usable<engine::fps::HealthPickup>("Medkit");
    LookAgain();
    ASSERT_TRUE(player->hit);
    ASSERT_EQ(player->hit->gameObject.Get(), &pickup.gameObject);
    EXPECT_NE(player->hit->collider.Get(), nullptr);
    engine::Destroy(pickup.gameObject);
    world.Step();  // the cast of this frame still saw it; the object goes at the frame's end
    // The record of the hit is still there; it is the references inside it that come back null.
    ASSERT_TRUE(player->hit);
    EXPECT_EQ(player->hit->gameObject.Get(), nullptr);
    EXPECT_EQ(player->hit->collider.Get(), nullptr);
    EXPECT_EQ(player->hit->transform.Get(), nullptr);
}

TEST_F(UseRayTest, AUsablePickupShowsThePickupReticleAndLookingAwayRestoresTheAim) {
    auto& pickup = Usable<engine::fps::HealthPickup>("Medkit");
    LookAgain();
    EXPECT_EQ(Shown(), player->pickupReticle);
    EXPECT_TRUE(player->crosshairTextureState);
    EXPECT_EQ(player->CrosshairGuiTexture->color, player->pickupReticleColor);
    EXPECT_FLOAT_EQ(player->pickupReticleColor.a, 0.95f);

    // Two by two pixels at four bytes each make the 16 bytes.
    pickup.reticle = engine::Sprite::FromPixels("medkit_reticle", 2, 2, std::vector<std::uint8_t>(16, 255));
    LookAgain();
    EXPECT_EQ(Shown(), pickup.reticle) << "a pickup's own reticle wins";

    // Far off to the side, so the ray no longer meets it although it still exists.
    pickup.transform.SetPosition({50, 0, 50});
    LookAgain();
    EXPECT_EQ(Shown(), player->aimingReticle);
    EXPECT_FALSE(player->crosshairTextureState);
    EXPECT_EQ(player->CrosshairGuiTexture->color, player->reticleColor);
}

TEST_F(UseRayTest, AWeaponPickupShowsWhetherItCanBeTaken) {
    auto& pickup = Usable<engine::fps::WeaponPickup>("Rifle");
    auto& weapons = *player->PlayerWeaponsComponent;
    struct Case {
        bool carried, full, removeOnUse;
        std::shared_ptr<engine::Sprite> expected;
        const char* what;
    };
    const Case cases[] = {
        {false, false, true, player->pickupReticle, "a new weapon that fits"},
        {false, true, true, player->swapReticle, "a new weapon that would replace one"},
        {true, false, false, player->noPickupReticle, "a carried weapon that stays"},
        {true, false, true, player->pickupReticle, "a carried weapon taken for its ammunition"},
    };
    pickup.weaponSlot = Slot::M4;
    for (const auto& c : cases) {
        weapons.WeaponAt(Slot::M4)->have = c.carried;
        // A limit of 1 is already used up by the gun in hand, so another weapon would have to
        // replace it. A limit of Count leaves room for all slots.
        weapons.maxWeapons = c.full ? 1 : Slot::Count;
        pickup.removeOnUse = c.removeOnUse;
        LookAgain();
        EXPECT_EQ(Shown(), c.expected) << c.what;
    }
    // The same full hands as in the second case, but with the swap reticle turned off the ordinary
    // pickup reticle takes its place.
    player->useSwapReticle = false;
    weapons.WeaponAt(Slot::M4)->have = false;
    weapons.maxWeapons = 1;
    LookAgain();
    EXPECT_EQ(Shown(), player->pickupReticle) << "without the swap reticle";
}

TEST_F(UseRayTest, TheRayRestsWhileThePlayerIsBusy) {
    Usable<engine::fps::HealthPickup>("Medkit");
    player->WeaponBehaviourComponent->reloading = true;
    LookAgain();
    EXPECT_EQ(Shown(), player->aimingReticle) << "reloading";
    player->WeaponBehaviourComponent->reloading = false;
    LookAgain();
    EXPECT_EQ(Shown(), player->pickupReticle);
    // Marks a run as having ended this very moment. The ray then rests for a short while: still
    // after three frames, no longer after a further half second.
    walker->sprintStopTime = static_cast<float>(engine::Time::ScaledTime());
    LookAgain();
    EXPECT_EQ(Shown(), player->aimingReticle) << "just after a run";
    world.StepSeconds(0.5f);
    EXPECT_EQ(Shown(), player->pickupReticle);
}

// A character on the enemy layer right in front of the player.
class NpcTest : public UseRayTest {
protected:
    // Usable puts the object on the pickup layer, so the layer is changed afterwards. The tag is
    // set to the neutral one, and the character is told who the player is.
    engine::fps::NpcAi& Npc() {
        auto& npc = Usable<engine::fps::NpcAi>("Character");
        npc.gameObject.layer = korvane::content::Layers::Enemies;
        npc.gameObject.tag = "Untagged";
        npc.player = &player->transform;
        return npc;
    }
};

TEST_F(NpcTest, AKnifeCanStabACharacterFromBehindOnly) {
    controller->ChangeWeapon(Slot::Knife, 0);
    world.StepSeconds(1);
    ASSERT_TRUE(player->WeaponBehaviourComponent->IsMelee());
    auto& npc = Npc();
    // Facing the same way as the player's view means the character's back is turned.
    npc.transform.SetRotation(engine::Quaternion::LookRotation(engine::Vector3::Forward()));
    LookAgain();
    EXPECT_TRUE(player->canBackstab) << "it faces away";
    npc.transform.SetRotation(engine::Quaternion::LookRotation(engine::Vector3::Back()));
    LookAgain();
    EXPECT_FALSE(player->canBackstab) << "it faces the player";
    // Turned away again first, so that the lack of health is the one reason left against a stab.
    npc.transform.SetRotation(engine::Quaternion::LookRotation(engine::Vector3::Forward()));
    npc.hitPoints = 0;
    LookAgain();
    EXPECT_FALSE(player->canBackstab) << "it is dead";
}

TEST_F(NpcTest, AFollowerShowsThePickupReticleAndOthersTheAim) {
    auto& npc = Npc();
    LookAgain();
    EXPECT_EQ(Shown(), player->aimingReticle);
    EXPECT_FALSE(player->canBackstab) << "a gun cannot stab";
    npc.faction = 1;
    npc.followOnUse = true;
    LookAgain();
    EXPECT_EQ(Shown(), player->pickupReticle);
    // The object and its collider stay in front of the ray; with the component disabled it no
    // longer counts as someone to use.
    npc.SetEnabled(false);
    LookAgain();
    EXPECT_EQ(Shown(), player->aimingReticle);
}

}  // namespace
