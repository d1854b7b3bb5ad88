// Over twenty seeds the bot wins most levels. Slow (a whole level per seed): run it with
// `ctest --preset slow`.

#include <cstdio>

#include "e2e/combat_level.h"

namespace {

TEST(BotSeeds, TheBotWinsAtLeastFifteenLevelsOfTwenty) {
    int wins = 0, losses = 0;
    for (int seed = 1; seed <= 20; ++seed) {
        const std::string dir = e2e::TempDir();
        bool won = false, lost = false;
        for (const auto& l : e2e::PlaySession(seed, dir)) {
            won = won || l.Is("level_completed");
            lost = lost || l.Is("level_failed");
        }
        std::filesystem::remove_all(dir);
        EXPECT_FALSE(won && lost) << "seed " << seed << " ended twice";
        wins += won;
        losses += lost;
        std::printf("seed %d: %s\n", seed, won ? "won" : lost ? "lost" : "unfinished");
    }
    std::printf("the bot won %d of 20 levels (%d lost)\n", wins, losses);
    EXPECT_GE(wins, 15);
}

}  // namespace
