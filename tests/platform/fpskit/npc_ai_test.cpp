/*
 * Checks where an NPC considers the player to be behind it, how a body part is traced back to its
 * character, and how the registry is found by object name. The direction cases place the player
 * around an NPC standing away from the world origin, then compare one query with the expected
 * answer. The other tests build small object trees and include the lookups that must come back
 * empty. Each test makes its own world first, because the objects are spawned into it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/fpskit/location_damage.h"
#include "platform/fpskit/npc_ai.h"
#include "platform/fpskit/npc_registry.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

struct BehindCase {
    const char* name;
    Vector3 player;  // from the character, which faces +Z
    bool behind;
    friend void PrintTo(const BehindCase& c, std::ostream* os) { *os << c.name; }
};

class NpcBehind : public ::testing::TestWithParam<BehindCase> {};

// The NPC stands at (5, 0, 5) and the player's position is that point plus the case's offset, so a
// check that measured from the world origin would fail. BehindAndAbove, for instance, puts the
// player at (6, 3, 3).
TEST_P(NpcBehind, ThePlayerIsBehindOutsideTheSightCone) {
    engine::testing::World world;
    auto& npc = world.Spawn<fps::NpcAi>();
    npc.transform.SetPosition({5, 0, 5});
    auto& player = GameObject::Create("Player");
    player.transform.SetPosition(Vector3{5, 0, 5} + GetParam().player);
    npc.player = &player.transform;
    EXPECT_EQ(npc.PlayerIsBehind(), GetParam().behind);
}

// The cases bracket the edge of the cone. JustPastTheSide lies about 98 degrees from +Z and still
// counts as seen, while BehindTheShoulder at 135 degrees counts as behind.
INSTANTIATE_TEST_SUITE_P(Places, NpcBehind,
                         ::testing::Values(BehindCase{"Behind", {0, 0, -2}, true},
                                           BehindCase{"BehindAndAbove", {1, 3, -2}, true},
                                           BehindCase{"InFront", {0, 0, 2}, false},
                                           BehindCase{"AtTheSide", {2, 0, 0}, false},
                                           BehindCase{"JustPastTheSide", {2, 0, -0.3f}, false},
                                           BehindCase{"BehindTheShoulder", {2, 0, -2}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NpcAi, WithoutAPlayerNoOneIsBehind) {
    engine::testing::World world;
    EXPECT_FALSE(world.Spawn<fps::NpcAi>().PlayerIsBehind());
}

// The arm holds a damage component and is a child of the NPC, so the lookup has to climb to the
// parent. The character's own object must work too, and an unrelated object gives null.
TEST(NpcAi, ABodyPartLeadsToItsCharacter) {
    engine::testing::World world;
    auto& npc = world.Spawn<fps::NpcAi>();
    npc.faction = 1;
    auto& arm = GameObject::Create("Arm", &npc.transform);
    arm.AddComponent<fps::LocationDamage>();
    auto& stone = GameObject::Create("Stone");
    EXPECT_EQ(fps::NpcAi::Of(arm), &npc);
    EXPECT_EQ(fps::NpcAi::Of(npc.gameObject), &npc);
    EXPECT_EQ(fps::NpcAi::Of(stone), nullptr);
}

TEST(NpcRegistry, IsFoundOnTheObjectOfItsName) {
    engine::testing::World world;
    // Looked up before the registry exists, so a missing one must give null rather than a failure.
    EXPECT_EQ(fps::NpcRegistry::Find(), nullptr);
    auto& registry = world.SpawnNamed<fps::NpcRegistry>(fps::NpcRegistry::kObjectName);
    EXPECT_EQ(fps::NpcRegistry::Find(), &registry);
}

}  // namespace
