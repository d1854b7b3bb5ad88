/*
 * Drives the menu's reward screens as a player would and compares what they show with the profile,
 * prefs and saves behind them. The fixture tests open the real menu scene, step the world where a
 * screen needs a frame, then click buttons or call handlers directly. Restart is used where a
 * value has to reach a new run of the game. The two plain tests instead wire a single statistics
 * row or store card by hand and check how it formats its values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/generic.h"
#include "menu/item_data.h"
#include "menu/level_btn_controller.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/trace.h"
#include "platform/sdk/ad_network.h"
#include "platform/ui/image.h"
#include "services/dialog_box.h"
#include "store/achievement_item.h"
#include "store/in_app_item.h"
#include "store/item_stats.h"
#include "store_menu_scene.h"

using engine::GameObject;
using engine::Prefs;
using Korvane::Achievements::AchievementItem;
using Korvane::InAppStore::InAppItem;
using Korvane::InAppStore::TypeOfReward;
using Korvane::Statistics::ItemStats;
using Korvane::Statistics::StatsData;
using Korvane::Statistics::TextType;

namespace {

using RewardScreens = store_test::StoreMenu;

// --- statistics ---

TEST(ItemStats, CountersPrintAsCountsOrAsClockTimesWithinADay) {
    engine::testing::World world;
    auto& row = world.Spawn<ItemStats>();
    row.count = &GameObject::Create("Count").AddComponent<engine::Text>();
    row.filler = &GameObject::Create("Filler").AddComponent<engine::Image>();
    struct Case {
        TextType textType;
        int current, max;
        const char* shown;
        float fill;
    };
    // The fill is current over max, held at 1: 7 / 50 gives 0.14, while 120 / 100 fills the bar
    // and still prints 120. A max of 0 counts as full. Clock times wrap at a day, so 90000
    // seconds, which is 25 hours, prints as 01 : 00 : 00.
    for (const Case& c :
         {Case{TextType::String, 7, 50, "07 / 50", 0.14f}, Case{TextType::None, 120, 100, "120 / 100", 1.0f},
          Case{TextType::Time, 65, 3600, "00 : 01 : 05 / 01 : 00 : 00", 65 / 3600.0f},
          Case{TextType::Time, 90000, 90000, "01 : 00 : 00 / 01 : 00 : 00", 1.0f},
          Case{TextType::String, 3, 0, "03 / 00", 1.0f}}) {
        SCOPED_TRACE(c.shown);
        StatsData data;
        data.textType = c.textType;
        data.current = c.current;
        data.max = c.max;
        row.SetData(data);
        EXPECT_EQ(row.count->text, c.shown);
        EXPECT_NEAR(row.filler->FillAmount(), c.fill, 1e-5f);
    }
}

TEST_F(RewardScreens, TheStatisticsScreenListsEveryStatisticOnceInOrder) {
    Profile().UpdateStatistics(Korvane::Statistics::Type::EnemyKill, 7);
    MainMenuController& menu = OpenMenu();
    menu.OnStatsButtonClick();
    world->Step();
    auto rows = Find("StatsList")->GetComponentsInChildren<ItemStats>();
    ASSERT_EQ(rows.size(), Profile().gameStats.size());
    EXPECT_EQ(rows[0]->title->text, Profile().gameStats[0].Title);
    EXPECT_EQ(rows[0]->count->text, "07 / 100000");
    // Leaving the screen and coming back must reuse the rows; a second build would double the
    // count.
    menu.OnMenuButtonClick();
    menu.OnStatsButtonClick();
    world->Step();
    EXPECT_EQ(Find("StatsList")->GetComponentsInChildren<ItemStats>().size(), rows.size()) << "built once";
}

// --- achievements ---

TEST_F(RewardScreens, ShowingAnAchievementCompletesItAndCollectingPaysItsRewardOnce) {
    auto& entries = Profile().gameAchievements;
    ASSERT_EQ(entries[0].type, Korvane::Achievements::Type::EnemyKill);
    Profile().UpdateAchievements(Korvane::Achievements::Type::EnemyKill, 12);  // past its 10
    MainMenuController& menu = OpenMenu();
    menu.OnAchievementsButtonClick();
    world->Step();
    auto rows = Find("AchievementsList")->GetComponentsInChildren<AchievementItem>();
    ASSERT_EQ(rows.size(), entries.size());
    AchievementItem& first = *rows[0];
    EXPECT_EQ(first.count->text, "12 / 10");
    EXPECT_EQ(first.reward->text, "100");
    EXPECT_TRUE(entries[0].isCompleted);
    EXPECT_TRUE(first.rewardButton->gameObject.ActiveSelf());
    EXPECT_FALSE(first.collectedObject->ActiveSelf());
    EXPECT_FALSE(first.progressObject->ActiveSelf());
    EXPECT_TRUE(rows[1]->progressObject->ActiveSelf());
    EXPECT_FALSE(rows[1]->rewardButton->gameObject.ActiveSelf());

    // The next kill goes to the next achievement of its kind.
    Profile().UpdateAchievements(Korvane::Achievements::Type::EnemyKill, 1);
    // The first entry is completed by now, so it keeps its 12 and the new kill starts the second
    // entry at 1.
    EXPECT_EQ(entries[0].current, 12);
    EXPECT_EQ(entries[1].current, 1);

    const int cash = Cash();
    ASSERT_TRUE(engine::Ui::Click(*first.rewardButton));
    EXPECT_FALSE(first.rewardButton->gameObject.ActiveSelf());
    EXPECT_TRUE(first.collectedObject->ActiveSelf());
    EXPECT_EQ(Cash(), cash + entries[0].valueOfReward);
    // SavedCash loads into a copy of the profile whose cash was set to -1, so a match proves the
    // payment reached the save database and not just memory.
    EXPECT_EQ(SavedCash(), Cash());
    // The handlers are called directly because neither row has a visible button now. The first
    // reward is already collected and the second achievement is not completed, so neither call may
    // pay.
    first.OnRewardCollectButton();
    rows[1]->OnRewardCollectButton();
    EXPECT_EQ(Cash(), cash + entries[0].valueOfReward) << "once, and only for a completed one";

    Restart();
    EXPECT_TRUE(Profile().gameAchievements[0].isRewadCollect);
    EXPECT_TRUE(Profile().gameAchievements[0].isCompleted);
}

// --- levels ---

TEST_F(RewardScreens, LevelButtonsFollowTheClearedCount) {
    struct Case {
        const char* name;
        bool stored;
        int cleared;
        int selected;  // 0: none
        int lastOpen;
    };
    // With two levels cleared, 1 and 2 show as completed, and 3 is both selected and the last one
    // open. A negative count acts like 0. INT_MAX plus one would not fit an int; that case expects
    // ten open levels, no selection and a current level of 0.
    for (const Case& c :
         {Case{"nothing stored", false, 0, 1, 1}, Case{"two cleared", true, 2, 3, 3},
          Case{"a negative count", true, -5, 1, 1}, Case{"the largest count", true, INT_MAX, 0, 10}}) {
        SCOPED_TRACE(c.name);
        // The data directory is kept across Restart, so the count stored by the previous case has
        // to be removed before this one.
        Prefs::DeleteKey("LevelsCleared");
        if (c.stored) Prefs::SetInt("LevelsCleared", c.cleared);
        Restart();
        // This global outlives Restart. Without the reset, the level chosen by the previous case
        // would still be there in the last case, which expects 0.
        Korvane::Generic::Globals::currentLevelNumber = 0;
        MainMenuController& menu = OpenMenu();
        menu.OnMissionButtonClick();
        ASSERT_EQ(menu.levelBtns.size(), 10u);
        for (int level = 1; level <= 10; ++level) {
            SCOPED_TRACE(level);
            LevelBtnController& b = *menu.levelBtns[static_cast<std::size_t>(level - 1)];
            const bool open = level <= c.lastOpen;
            EXPECT_EQ(b.GetComponent<engine::Button>()->interactable, open);
            // The lock picture stays hidden even on closed levels; a closed level is told apart by
            // its button not being interactable.
            EXPECT_FALSE(b.lockImage->ActiveSelf());
            EXPECT_EQ(b.selectedCircle->ActiveSelf(), level == c.selected);
            // An open level is marked completed unless it is the selected one, so with nothing
            // stored level 1 is selected and no level is marked completed.
            EXPECT_EQ(b.completed->ActiveSelf(), open && level != c.selected);
        }
        EXPECT_EQ(Korvane::Generic::Globals::currentLevelNumber, c.selected);
    }
}

TEST_F(RewardScreens, SelectingALevelMovesTheMarkAndALockedOneChangesNothing) {
    Prefs::SetInt("LevelsCleared", 2);
    MainMenuController& menu = OpenMenu();
    menu.OnMissionButtonClick();
    ASSERT_TRUE(Click("LevelButton2"));
    EXPECT_EQ(Korvane::Generic::Globals::currentLevelNumber, 2);
    EXPECT_TRUE(menu.levelBtns[1]->selectedCircle->ActiveSelf());
    EXPECT_FALSE(menu.levelBtns[2]->selectedCircle->ActiveSelf());
    // With two levels cleared, 4 and 5 are locked. Level 4 is selected through the controller's
    // own call, which bypasses its button, and level 5 through a click, which the button refuses.
    // Buttons are indexed by level minus one, so levelBtns[3] below is level 4.
    menu.levelSelected(4);
    EXPECT_FALSE(Click("LevelButton5"));
    EXPECT_EQ(Korvane::Generic::Globals::currentLevelNumber, 2);
    EXPECT_TRUE(menu.levelBtns[1]->selectedCircle->ActiveSelf());
    EXPECT_FALSE(menu.levelBtns[3]->selectedCircle->ActiveSelf());
}

// --- the in-app store ---

TEST(InAppItem, CardsPrintTheirRewardAndPrice) {
    struct Case {
        float price;
        int reward;
        const char* priceShown;
        const char* rewardShown;
    };
    engine::testing::World world;
    auto& card = world.Spawn<InAppItem>();
    card.priceText = &GameObject::Create("Price").AddComponent<engine::Text>();
    card.rewardText = &GameObject::Create("Reward").AddComponent<engine::Text>();
    // Prices take two decimals and rewards at least two digits, so 4.5 prints as 4.50 and 7 as 07,
    // while 3000 is left as it is.
    for (const Case& c : {Case{0.99f, 7, "0.99  $", "07"}, Case{4.5f, 3000, "4.50  $", "3000"},
                          Case{0, 0, "0.00  $", "00"}}) {
        card.myData.defaultPrice = c.price;
        card.myData.reward = c.reward;
        card.SetValue();
        EXPECT_EQ(card.priceText->text, c.priceShown);
        EXPECT_EQ(card.rewardText->text, c.rewardShown);
    }
    card.myData.reward = 7;
    // Unlike the card, the notice prints the amount without padding. The test sets no kind of
    // reward, so the word Cash comes from the card's default data.
    EXPECT_EQ(card.PurchaseNotice(), "You Successfuly purchased  7 Cash");
}

// The purchase notice comes up in the middle of the screen and its button takes it away.
void CloseNotice(const std::string& text) {
    auto* notice = engine::FindFirst<DialogBox>();
    // A failed ASSERT here leaves only this helper; the calling test carries on with its next
    // statement.
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->instructionText->text, text);
    ASSERT_TRUE(engine::Ui::Click(*notice->positiveButton));
    // A frame runs after the click, so that a later search for a dialog can expect to find none.
    engine::World::Current().Step(engine::testing::World::kStep);
}

TEST_F(RewardScreens, ACardPaysOnlyForAGrantedPurchaseOfItsOwnProduct) {
    MainMenuController& menu = OpenMenu();
    world->StepSeconds(2.0f);  // the ads manager is up
    ASSERT_TRUE(Click("DailyBonusCloseButton")) << "the first visit's login gifts cover the store";
    menu.OnStoreButtonClick();
    auto* cash = Find("InAppCard_cash_small")->GetComponent<InAppItem>();
    auto* coins = Find("InAppCard_coins_small")->GetComponent<InAppItem>();
    ASSERT_TRUE(cash && coins);
    EXPECT_EQ(cash->priceText->text, "0.99  $");
    const int startCash = Cash(), startCoins = Profile().GetTotalCoinsCount();

    // Reports for another product, or failed ones, credit nothing and let the handler go.
    cash->BuyButtonCallBack(true, "coins_small");
    cash->BuyButtonCallBack(false, "cash_small");
    EXPECT_EQ(Cash(), startCash);
    // The event is raised with a successful report for the card's own product, the one combination
    // that would pay if the earlier reports had left its handler attached.
    AdsManager::Instance()->OnItemPurchased.Invoke(true, "cash_small");
    EXPECT_EQ(Cash(), startCash) << "no handler is left behind";

    ASSERT_TRUE(Click("BuyButton_coins_small"));
    world->StepSeconds(1.0f);
    EXPECT_EQ(Profile().GetTotalCoinsCount(), startCoins + coins->myData.reward);
    EXPECT_EQ(Cash(), startCash);
    EXPECT_EQ(menu.totalDollarsText->text, std::to_string(startCash));
    // The reports made by hand above left no grant event, so the single one recorded belongs to
    // the click on the coins card.
    EXPECT_EQ(engine::Trace::RecordedEvents("purchase_granted").size(), 1u);
    CloseNotice("You Successfuly purchased  50 Coin");

    ASSERT_TRUE(Click("BuyButton_cash_small"));
    world->StepSeconds(1.0f);
    EXPECT_EQ(Cash(), startCash + cash->myData.reward);
    EXPECT_EQ(SavedCash(), Cash());
    // The total on the menu has to follow the purchase without the screen being reopened.
    EXPECT_EQ(menu.totalDollarsText->text, std::to_string(Cash()));
    EXPECT_EQ(Profile().GetTotalCoinsCount(), startCoins + coins->myData.reward) << "each card pays once";
    CloseNotice("You Successfuly purchased  500 Cash");
    EXPECT_EQ(engine::FindFirst<DialogBox>(), nullptr);
    EXPECT_TRUE(Click("InventoryButton")) << "nothing is left over the controls";
}

}  // namespace
