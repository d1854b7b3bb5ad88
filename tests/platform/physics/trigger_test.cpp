/*
 * Follows trigger contacts through their life: when they open, when they close, who is told and in
 * which order. ZoneScene sets up a static trigger and a kinematic player that share one timeline;
 * tests move, switch off or destroy a side, step the physics, and compare the lines written.
 * Contacts are updated by steps, so a change is followed by StepPhysics or MovePlayer before the
 * timeline is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/runtime/scene.h"
#include "tests/platform/physics/physics_scene.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::MakeBox;
using physics_test::StepPhysics;
using Lines = std::vector<std::string>;

namespace {

constexpr int kPlayerLayer = 11;
constexpr int kDoorLayer = 31;

// A trigger zone at the origin and a kinematic player body waiting beside it.
struct ZoneScene {
    ZoneScene() {
        zone = &MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, kDoorLayer);
        zone->isTrigger = true;
        zone->gameObject.AddComponent<ContactLog>(timeline);
        player = &MakeBox("Player", {5, 0, 0}, Vector3::One(), kPlayerLayer);
        player->gameObject.AddComponent<Rigidbody>().isKinematic = true;
        player->gameObject.AddComponent<ContactLog>(timeline);
        // Runs with the player at x = 5, clear of the zone's face at x = 1, so tests start from a
        // settled scene with no contact.
        StepPhysics(world, 2);
    }
    // Places the player in one jump and then steps, since the contact is found by the steps and
    // not by the move itself.
    void MovePlayer(Vector3 p, int steps = 3) {
        player->transform.SetPosition(p);
        StepPhysics(world, steps);
    }

    Lines timeline;  // outlives the world, which may still write to it while closing
    engine::testing::World world;
    BoxCollider* zone = nullptr;
    BoxCollider* player = nullptr;
};

// The scene is a separate base and not the fixture itself, so that TriggerRemoval can build a new
// one for each of its rows.
class Triggers : public ::testing::Test, protected ZoneScene {};

TEST_F(Triggers, EnterAndExitReachBothSidesOnceEach) {
    EXPECT_TRUE(timeline.empty());
    MovePlayer({0.5f, 0, 0}, 10);
    EXPECT_EQ(timeline, (Lines{"Zone enter Player", "Player enter Zone"}));
    // Spans x -1 to 0, still inside the zone, so the ten steps must add nothing.
    MovePlayer({-0.5f, 0, 0}, 10);
    EXPECT_EQ(timeline.size(), 2u) << "moving inside is no new contact";
    MovePlayer({-5, 0, 0});
    EXPECT_EQ(timeline,
              (Lines{"Zone enter Player", "Player enter Zone", "Zone exit Player", "Player exit Zone"}));
}

TEST_F(Triggers, ANearMissIsNotInsideButLeavingNeedsAClearGap) {
    // Bullet keeps points for shapes a little apart; only an overlap starts a contact.
    auto& ball = GameObject::Create("Ball").AddComponent<SphereCollider>();
    ball.gameObject.AddComponent<Rigidbody>().isKinematic = true;
    auto place = [&](float x) {
        ball.transform.SetPosition({x, 0, 0});
        StepPhysics(world, 5);
    };
    // The ball's surface is its centre less 0.5: at 1.51 it is 0.01 outside the face, at 1.45 it
    // is 0.05 inside, at 1.505 it is 0.005 outside, and at 2 there is a gap of 0.5. Only the
    // second opens the contact and only the last closes it. The ball has no ContactLog, so just
    // the zone's lines appear.
    place(1.51f);  // a centimetre outside the zone's face at x = 1
    EXPECT_TRUE(timeline.empty());
    place(1.45f);
    EXPECT_EQ(timeline, (Lines{"Zone enter Ball"}));
    place(1.505f);  // just apart again: not out yet
    EXPECT_EQ(timeline.size(), 1u);
    place(2.0f);
    EXPECT_EQ(timeline, (Lines{"Zone enter Ball", "Zone exit Ball"}));
}

TEST(TriggerRemoval, ContactEndsOnceWhenASideLeavesTheWorldWhileInside) {
    // Who hears the exit depends on what is taken away. A deactivated or destroyed object is told
    // nothing, which leaves one line; switching off or destroying only a collider leaves its
    // object active, so both sides write theirs.
    struct Case {
        const char* how;
        Lines after;     // what the removal adds: the survivor always hears it
        bool comesBack;  // undoing it enters again
    } cases[] = {
        {"deactivate player", {"Zone exit Player"}, true},
        {"disable player collider", {"Zone exit Player", "Player exit Zone"}, true},
        {"deactivate zone", {"Player exit Zone"}, true},
        {"disable zone collider", {"Zone exit Player", "Player exit Zone"}, true},
        {"destroy player", {"Zone exit Player"}, false},
        {"destroy zone collider", {"Zone exit Player", "Player exit Zone"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A new scene for each row, as some rows destroy parts that later rows need.
        ZoneScene s;
        s.MovePlayer({0, 0, 0});
        ASSERT_EQ(s.timeline, (Lines{"Zone enter Player", "Player enter Zone"}));
        s.timeline.clear();

        std::string how = c.how;
        GameObject& playerObject = s.player->gameObject;
        GameObject& zoneObject = s.zone->gameObject;
        if (how == "deactivate player") playerObject.SetActive(false);
        if (how == "disable player collider") s.player->SetEnabled(false);
        if (how == "deactivate zone") zoneObject.SetActive(false);
        if (how == "disable zone collider") s.zone->SetEnabled(false);
        if (how == "destroy player") Destroy(playerObject);
        if (how == "destroy zone collider") Destroy(*s.zone);
        StepPhysics(s.world, 3);
        EXPECT_EQ(s.timeline, c.after);

        // Rows that destroy something stop here, because the code below uses the objects and
        // colliders again.
        if (!c.comesBack) continue;
        s.timeline.clear();
        // Switches on all four parts, whichever one the row had switched off. The contact is then
        // new and must enter on both sides again.
        playerObject.SetActive(true);
        zoneObject.SetActive(true);
        s.player->SetEnabled(true);
        s.zone->SetEnabled(true);
        StepPhysics(s.world, 3);
        EXPECT_EQ(s.timeline, (Lines{"Zone enter Player", "Player enter Zone"}));
    }
}

TEST_F(Triggers, LayerMatrixKeepsLayersApartUntilAllowedAgain) {
    Physics::IgnoreLayerCollision(kPlayerLayer, kDoorLayer);
    // Asked with the layers swapped: the setting belongs to the pair, not to an order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kDoorLayer, kPlayerLayer));
    MovePlayer({0, 0, 0}, 10);
    EXPECT_TRUE(timeline.empty());

    Physics::IgnoreLayerCollision(kPlayerLayer, kDoorLayer, false);
    StepPhysics(world, 3);
    EXPECT_EQ(timeline, (Lines{"Zone enter Player", "Player enter Zone"}));

    // Ignoring while inside ends the contact.
    Physics::IgnoreLayerCollision(kDoorLayer, kPlayerLayer);
    StepPhysics(world, 3);
    // Two enters and two exits. Allowing the pair again below brings two more enters, and the move
    // to an ignored layer two more exits, which makes the 8 at the end.
    EXPECT_EQ(timeline.size(), 4u);
    EXPECT_EQ(timeline[2], "Zone exit Player");

    // So does moving to an ignored layer.
    Physics::IgnoreLayerCollision(kDoorLayer, kPlayerLayer, false);
    StepPhysics(world, 3);
    player->gameObject.layer = 2;
    Physics::IgnoreLayerCollision(2, kDoorLayer);
    StepPhysics(world, 3);
    EXPECT_EQ(timeline.back(), "Player exit Zone");
    EXPECT_EQ(timeline.size(), 8u);
}

// The zone has no body, so whether a contact counts rests on the other box having one; being a
// trigger makes no difference. The box is created inside the zone, so an overlap alone is not
// enough.
TEST_F(Triggers, ContactsNeedAMovingSide) {
    struct Case {
        const char* what;
        bool otherIsTrigger;
        bool otherHasBody;
        bool counts;
    } cases[] = {
        {"static solid", false, false, false},
        {"static trigger", true, false, false},
        {"trigger with a kinematic body", true, true, true},
        {"solid with a kinematic body", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        timeline.clear();
        auto& other = MakeBox(c.what, {0, 0.5f, 0});
        other.isTrigger = c.otherIsTrigger;
        if (c.otherHasBody) other.gameObject.AddComponent<Rigidbody>().isKinematic = true;
        StepPhysics(world, 3);
        EXPECT_EQ(timeline, c.counts ? Lines{"Zone enter " + std::string(c.what)} : Lines{});
        // Takes the box out before the next row puts another in the same place.
        other.gameObject.SetActive(false);
    }
}

TEST_F(Triggers, SeveralContactsInOneStepArriveInCreationOrder) {
    // Made over the waiting player in an order that is not alphabetical, so sorting by name would
    // fail. These zones have no ContactLog, which leaves only the player's lines.
    for (const char* name : {"Zone B", "Zone A", "Zone C"}) {
        auto& z = MakeBox(name, {5, 0, 0}, {2, 2, 2}, kDoorLayer);
        z.isTrigger = true;
    }
    StepPhysics(world, 3);
    EXPECT_EQ(timeline, (Lines{"Player enter Zone B", "Player enter Zone A", "Player enter Zone C"}));
}

TEST_F(Triggers, ABodysChildColliderReportsToTheBodysObjectToo) {
    auto& root = GameObject::Create("Carrier");
    root.transform.SetPosition({0, 5, 0});
    // The body is on the parent and the collider on the child, each with its own ContactLog, to
    // show that one contact reaches both objects.
    root.AddComponent<Rigidbody>().isKinematic = true;
    root.AddComponent<ContactLog>(timeline);
    auto& sensor = MakeBox("Sensor", {0, 5, 0});
    sensor.isTrigger = true;
    sensor.transform.SetParent(&root.transform);
    sensor.gameObject.AddComponent<ContactLog>(timeline);
    StepPhysics(world, 2);

    // Moving the parent carries the sensor into the zone. The zone names the collider's object,
    // not the carrier, and the carrier is told after the sensor.
    root.transform.SetPosition({-0.5f, 0, 0});
    StepPhysics(world, 3);
    // The zone hears the sensor (trigger pairs need a body; the sensor's body moves it).
    EXPECT_EQ(timeline, (Lines{"Zone enter Sensor", "Sensor enter Zone", "Carrier enter Zone"}));
}

// Deactivates its own object the moment something enters, as an emptied pickup does.
class VanishOnEnter : public Behaviour {
public:
    // Changes the scene from inside a contact callback, while the other side has not yet been told
    // of the same enter.
    void OnTriggerEnter(Collider&) override { gameObject.SetActive(false); }
};

TEST_F(Triggers, ASideThatDeactivatesItselfOnEnterStillPairsEnterWithExit) {
    // Added after the zone's ContactLog, and the expected lines have the zone's enter written
    // before it goes inactive. The player still gets its enter and then a matching exit; the zone,
    // now inactive, writes no exit.
    zone->gameObject.AddComponent<VanishOnEnter>();
    MovePlayer({0, 0, 0}, 5);
    EXPECT_EQ(timeline, (Lines{"Zone enter Player", "Player enter Zone", "Player exit Zone"}));
    EXPECT_FALSE(zone->gameObject.ActiveSelf());
}

}  // namespace
