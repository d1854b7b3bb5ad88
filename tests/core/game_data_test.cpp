/*
 * Checks the bomb and defuse kit counts: two kits last for two uses, and SetBomb(-1) takes the
 * bomb away.
 */
#include <gtest/gtest.h>

#include "core/game_data.h"

using Korvane::Controller::GameData;

namespace {

TEST(GameData, BombAndDefuseKitCounters) {
    GameData g;
    EXPECT_FALSE(g.HasBomb());
    g.SetBomb(1);
    EXPECT_TRUE(g.HasBomb());
    g.SetBomb(-1);
    EXPECT_FALSE(g.HasBomb());
    g.SetDefuseKit(2);
    g.UsedDefuseKit();
    EXPECT_TRUE(g.HasDefuseKit());
    g.UsedDefuseKit();
    EXPECT_FALSE(g.HasDefuseKit());
}

}  // namespace
