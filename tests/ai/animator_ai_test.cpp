#include "ai/animator_ai.h"

#include <gtest/gtest.h>

#include "soldier_scene.h"

namespace soldier_test {
namespace {

using Korvane::AI::AnimatorAI;

TEST(AnimatorSweep, LeavesTheLastNonNegativeWeightAndEndsForAnyFrameTime) {
    const struct {
        float frameTime;
        bool sets;
        float most;  // the weight left is at most this
    } cases[] = {{1.0f / 60, true, 1.0f / 120},
                 {0.5f, true, 0.25f},
                 {3.0f, true, 1},
                 {0, false, 0},
                 // Too small to move a float: the sweep ends where the rise left it.
                 {1e-30f, true, 1},
                 {-1, false, 0}};
    for (const auto& c : cases) {
        float weight = -5;
        EXPECT_EQ(AnimatorAI::SweepWeight(c.frameTime, weight), c.sets) << c.frameTime;
        if (!c.sets) continue;
        EXPECT_GE(weight, 0) << c.frameTime;
        EXPECT_LE(weight, c.most) << c.frameTime;
    }
}

class SoldierAnimation : public SoldierScene {};

TEST_F(SoldierAnimation, FireSetsArmsStateTwoWhateverCameBefore) {
    Enemy& soldier = SpawnSoldier({0, 0, 0});
    world.Step();
    soldier.ArmsState(3);
    soldier.Fire();  // the soldier's weapon pull, not the animation: no change
    soldier.AnimatorAI::Fire();
    EXPECT_EQ(soldier.GetAnimator()->GetInteger("ArmsState"), 2);
    EXPECT_TRUE(soldier.GetAnimator()->GetBool("Fire"));
}

TEST_F(SoldierAnimation, AWeaponChangeLeavesArmsAtOneAndUpperBodyAtZero) {
    Enemy& soldier = SpawnSoldier({0, 0, 0});
    Armed();
    soldier.SetUpperBodyLayer(1);
    soldier.SetArmsLayer(0);
    soldier.SelectKnife();
    EXPECT_TRUE(soldier.hasknife);
    EXPECT_FLOAT_EQ(soldier.GetAnimator()->GetLayerWeight(AnimatorAI::upperBodyLayerId), 1);  // the pull
    Armed();
    EXPECT_EQ(soldier.getCurrentWeapon(), soldier.knifeWeapon.Get());
    EXPECT_FLOAT_EQ(soldier.GetAnimator()->GetLayerWeight(AnimatorAI::armsLayerId), 1);
    EXPECT_FLOAT_EQ(soldier.GetAnimator()->GetLayerWeight(AnimatorAI::upperBodyLayerId), 0);
    EXPECT_EQ(soldier.GetAnimator()->GetInteger("ArmsState"), 0);  // the knife's animtionIndex is 1

    soldier.PrevWeapon();
    Armed();
    EXPECT_EQ(soldier.getCurrentWeapon(), soldier.heavyWeapons[0].Get());
    EXPECT_TRUE(soldier.hasknife);  // stays set after other changes
    EXPECT_FLOAT_EQ(soldier.getAlertDistance(), 20);
}

}  // namespace
}  // namespace soldier_test
