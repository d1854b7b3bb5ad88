/*
 * Checks the daily free spin: when one is due, which kind of spin is used up first and what the
 * wheel pays. The prefs hold a started flag, a packed time stamp, the current day number and a
 * claimed mark per day, and a DailySpinManager decides from them when it starts. So the prefs and
 * the clock have to be set before a manager is spawned or the scene restarted. The screen tests
 * press the menu's buttons and wait for the reward panel, which shows that the wheel has stopped
 * and paid.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "inventory/inventory_detail.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/trace.h"
#include "platform/web/date_time.h"
#include "store/daily_bonus_controller.h"
#include "store/daily_spin_manager.h"
#include "store/daily_spin_ui_controller.h"
#include "store/daily_stamp.h"
#include "store_menu_scene.h"

using engine::DateTime;
using engine::Prefs;
using Korvane::Generic::InventoryType;
using Korvane::Store::DailyBonusController;
using Korvane::Store::DailySpinManager;
using Korvane::Store::DailySpinUIController;
using Korvane::Store::DailyStamp;
using store_test::kDay;
using store_test::kHour;

namespace {

// Shares the clock, stamp and trace helpers that the tests use on top of the store menu scene.
class DailySpin : public store_test::StoreMenu {
protected:
    // The clock a test starts from: well after the test world's own start.
    void SetUp() override {
        StoreMenu::SetUp();
        // Day 10 leaves room for stamps in the past; the oldest one used, a week back, lies at day
        // 3.
        Clock(10 * kDay);
    }

    // A player whose daily clock was started; the stamp is written at `stampAt`.
    void StartedAt(std::int64_t stampAt, std::int64_t offsetHours = 0) {
        // The stamp is taken from DateTime::Now, so the clock itself is moved to stampAt and stays
        // there. A caller that wants time to have passed must set the clock again afterwards.
        store_test::SetClock(stampAt, offsetHours);
        Prefs::SetInt("DailyLoginStarted", 1);
        DailyStamp::WritePacked("DailyLoginTime", DateTime::Now());
    }

    // The new manager judges the prefs and the clock as they stand at this call.
    DailySpinManager& NewClock() { return world->Spawn<DailySpinManager>(); }

    // The fragment is matched as plain text, so the order of fields and the spacing must be those
    // of the trace line.
    static int TraceCount(const char* event, const std::string& fragment) {
        int n = 0;
        for (const auto& line : engine::Trace::RecordedEvents(event))
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }

    // Gives the stamp that would be written at this moment. It equals a stored one only while the
    // clock stands where it stood at the writing.
    static std::string PackedNow() { return std::to_string(DateTime::Now().ToBinary()); }

    DailySpinUIController& OpenSpinScreen() {
        MainMenuController& menu = OpenMenu();
        menu.OnFreeSpinButtonClick();
        auto* screen = engine::FindFirst<DailySpinUIController>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }

    // Steps until the wheel has stopped and paid.
    void SpinToTheEnd() {
        // An ASSERT in a helper leaves just the helper: if the wheel does not stop in time, the
        // test is marked as failed but its next lines still run.
        ASSERT_TRUE(world->StepUntil([] { return Shown("SpinRewardPanel"); }, 60 * 60));
    }
};

TEST_F(DailySpin, TheFirstStartGivesAFreeSpinAndStartsTheClock) {
    DailySpinManager& clock = NewClock();
    EXPECT_TRUE(clock.isSpinAvailable);
    EXPECT_EQ(Prefs::GetInt("DailyLoginStarted", 0), 1);
    EXPECT_EQ(Prefs::GetString("DailyLoginTime"), PackedNow());
    // The packed form keeps the kind of time in the top bits, and for a local time the sign bit is
    // set.
    EXPECT_EQ(Prefs::GetString("DailyLoginTime")[0], '-') << "a local time packs as a negative number";
}

TEST_F(DailySpin, AFreeSpinIsDueOnceAWholeDayHasPassed) {
    struct Case {
        const char* name;
        std::int64_t stampAgo;
        bool due;
    };
    // The limit itself counts as due: 86400 s after the stamp gives a spin and 86399 s does not.
    for (const Case& c : {Case{"a day later", kDay, true}, Case{"a week later", 7 * kDay, true},
                          Case{"an hour later", kHour, false},
                          Case{"a second short of a day", kDay - 1, false}, Case{"at once", 0, false}}) {
        SCOPED_TRACE(c.name);
        // Removes the stamp and the day number that the previous row left.
        Prefs::DeleteAll();
        StartedAt(10 * kDay - c.stampAgo);
        store_test::SetClock(10 * kDay);
        EXPECT_EQ(NewClock().isSpinAvailable, c.due);
        EXPECT_EQ(Prefs::GetInt("DailyLoginDay", 1), 1) << "looking does not use the day";
    }
}

TEST_F(DailySpin, AStampThatCannotBeTrustedIsReplacedByNowAndGivesNothing) {
    // The clock goes an hour ahead just to pack this stamp and is set back below, so the stamp
    // then lies in the future.
    const std::string future = [] {
        store_test::SetClock(10 * kDay + kHour);
        return std::to_string(DateTime::Now().ToBinary());
    }();
    store_test::SetClock(10 * kDay);
    // A lenient number parser such as stoll would take "-123abc" as -123 and skip the leading
    // space, so the whole text has to be checked. The long row of nines does not fit into 64 bits.
    for (const std::string& stamp :
         {future, std::string("abc"), std::string("-123abc"), std::string(""),
          std::string(" -8585000000000000000"), std::string("99999999999999999999999")}) {
        SCOPED_TRACE("stamp '" + stamp + "'");
        Prefs::SetInt("DailyLoginStarted", 1);
        Prefs::SetString("DailyLoginTime", stamp);
        engine::Log::Clear();
        EXPECT_FALSE(NewClock().isSpinAvailable);
        EXPECT_EQ(Prefs::GetString("DailyLoginTime"), PackedNow());
        EXPECT_TRUE(engine::Log::Contains("DailyLoginTime holds")) << "the reset is logged";
        // The next day's start is counted from the reset.
        store_test::SetClock(11 * kDay);
        // The reset stamp lies at day 10, so day 11 is exactly one day later and a spin is due
        // again.
        EXPECT_TRUE(NewClock().isSpinAvailable);
        store_test::SetClock(10 * kDay);
    }
}

TEST_F(DailySpin, ANewTimeZoneNeitherAddsNorTakesAwayWaitingTime) {
    struct Case {
        const char* name;
        std::int64_t after;
        std::int64_t offsetHours;
        bool due;
    };
    // The stamp is taken at UTC+0; the player then travels.
    for (const Case& c : {Case{"20 h later, 10 h further east", 20 * kHour, 10, false},
                          Case{"25 h later, 8 h further west", 25 * kHour, -8, true},
                          Case{"23 h later, 14 h further east", 23 * kHour, 14, false}}) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        StartedAt(10 * kDay, 0);
        // Elapsed time decides here, not the local clock. 20 h later and 10 h east the local clock
        // has moved 30 h, yet no spin is due; 25 h later and 8 h west it has moved only 17 h, yet
        // one is.
        store_test::SetClock(10 * kDay + c.after, c.offsetHours);
        EXPECT_EQ(NewClock().isSpinAvailable, c.due);
    }
}

TEST_F(DailySpin, ADayThatWasUsedMovesTheClockOnInsteadOfPaying) {
    StartedAt(9 * kDay);
    Prefs::SetInt("DailyLoginDay", 4);
    // The stamp is a whole day old, so a spin would be due, but day 4 is already marked as
    // claimed. The manager then moves to day 5 and starts the wait again from now.
    Prefs::SetInt(DailySpinManager::ClaimedKey(4), 1);
    store_test::SetClock(10 * kDay);
    DailySpinManager& clock = NewClock();
    EXPECT_FALSE(clock.isSpinAvailable);
    EXPECT_EQ(clock.currentDay, 5);
    EXPECT_EQ(Prefs::GetInt("DailyLoginDay", 1), 5);
    EXPECT_EQ(Prefs::GetString("DailyLoginTime"), PackedNow());
}

TEST_F(DailySpin, UsingTheFreeSpinAdvancesTheDayAndRestartsTheWaitAcrossRestarts) {
    DailySpinUIController& screen = OpenSpinScreen();
    ASSERT_TRUE(Ready("SpinPlayButton"));
    ASSERT_TRUE(Click("SpinPlayButton"));
    // Both buttons are off while the wheel turns, so a second spin cannot be started on top of the
    // first.
    EXPECT_FALSE(Ready("SpinPlayButton"));
    EXPECT_FALSE(Ready("BuySpinButton"));
    SpinToTheEnd();
    // The claimed mark goes to day 1, the day that was used, while the stored day number moves on
    // to 2.
    EXPECT_EQ(Prefs::GetInt("DailyLoginDay", 1), 2);
    EXPECT_EQ(Prefs::GetInt(DailySpinManager::ClaimedKey(1), 0), 1);
    EXPECT_FALSE(Ready("SpinPlayButton")) << "no spin is left";
    EXPECT_TRUE(Ready("BuySpinButton"));
    EXPECT_FALSE(TextOf("SpinRewardText").empty());
    (void)screen;

    // Restart makes the answer come from the saved prefs. The wait runs from the spin at day 10,
    // so one second short of day 11 still refuses.
    for (std::int64_t later : {kHour, kDay - 1}) {
        Clock(10 * kDay + later);
        Restart();
        OpenSpinScreen();
        EXPECT_FALSE(Ready("SpinPlayButton")) << later << " s after the spin";
    }
    Clock(11 * kDay);
    Restart();
    OpenSpinScreen();
    EXPECT_TRUE(Ready("SpinPlayButton")) << "a day after the spin";
}

TEST_F(DailySpin, ReserveSpinsAreUsedBeforeTheDailySpin) {
    struct Case {
        const char* name;
        bool dailyDue;
        bool playAfter;
    };
    for (const Case& c : {Case{"with the daily spin due", true, true}, Case{"without it", false, false}}) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        // DeleteAll removed this flag too, so it is put back before the scene restarts.
        Prefs::SetInt("StartCashAwarded", 1);
        // Without a stamp the restart counts as a first start, which gives a free spin; an
        // hour-old stamp makes the daily spin not due.
        if (!c.dailyDue) StartedAt(10 * kDay - kHour);
        store_test::SetClock(10 * kDay);
        Restart();
        // Adding the difference brings the reserve to exactly 2, whatever the profile held before.
        Profile().addSpins(2 - Profile().GetTotalSpins());
        DailySpinUIController& screen = OpenSpinScreen();
        EXPECT_EQ(screen.spinsAvailable, 2);
        ASSERT_TRUE(Click("SpinPlayButton"));
        SpinToTheEnd();
        EXPECT_EQ(Profile().GetTotalSpins(), 1);
        EXPECT_EQ(Prefs::GetInt("DailyLoginDay", 1), 1) << "the daily spin is left";
        // Right after a reserve spin the button follows the daily spin alone: with none due it is
        // off, although one spin is left in the reserve.
        EXPECT_EQ(Ready("SpinPlayButton"), c.playAfter);
        // Opening the screen again counts the reserve anew.
        MainMenuController::Instance()->OnStatsButtonClick();
        MainMenuController::Instance()->OnFreeSpinButtonClick();
        EXPECT_TRUE(Ready("SpinPlayButton"));
        // One change from 2 to 1 and no other like it: opening the screen again must not take a
        // spin.
        EXPECT_EQ(TraceCount("profile", "\"field\":\"totalSpins\",\"value\":1,\"delta\":-1"), 1);
    }
}

TEST_F(DailySpin, ABoughtSpinCostsTwoHundredOrOpensTheStore) {
    StartedAt(10 * kDay - kHour);  // no free spin today
    store_test::SetClock(10 * kDay);
    // 199 is one short of the price, so the press leads to the store screen instead of a spin.
    Profile().addCash(199 - Cash());
    OpenSpinScreen();
    ASSERT_TRUE(Click("BuySpinButton"));
    EXPECT_EQ(MainMenuController::Instance()->currentIndex,
              MainMenuController::Instance()->screenIndex.store);
    EXPECT_EQ(Cash(), 199) << "nothing is spent";

    // Exactly 200 is enough and leaves 0. The saved cash is checked before the wheel stops, so the
    // price does not wait for the prize.
    Profile().addCash(1);
    MainMenuController::Instance()->OnFreeSpinButtonClick();
    ASSERT_TRUE(Click("BuySpinButton"));
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(SavedCash(), 0) << "the price is saved at once";
    SpinToTheEnd();
    EXPECT_EQ(Prefs::GetInt("DailyLoginDay", 1), 1) << "a bought spin leaves the daily one";
}

TEST_F(DailySpin, LeavingTheScreenMidSpinFinishesItAndPays) {
    for (bool bought : {false, true}) {
        SCOPED_TRACE(bought ? "a bought spin" : "the free spin");
        Prefs::DeleteAll();
        Prefs::SetInt("StartCashAwarded", 1);
        Restart();
        Profile().addCash(1000 - Cash());
        OpenSpinScreen();
        auto* wheel = engine::FindFirst<DailyBonusController>();
        ASSERT_NE(wheel, nullptr);
        ASSERT_TRUE(Click(bought ? "BuySpinButton" : "SpinPlayButton"));
        world->StepSeconds(1.0f);
        ASSERT_TRUE(wheel->IsSpinning());
        // Read after the purchase, so the price is already gone and a difference later on is the
        // prize alone.
        const int cashBefore = Cash();
        engine::Trace::ClearRecorded();
        // Changing the screen has to end the spin within this very call, as no step runs before
        // the checks.
        MainMenuController::Instance()->OnStatsButtonClick();
        EXPECT_FALSE(wheel->IsSpinning());
        EXPECT_EQ(TraceCount("screen", "SpinRewardPanel"), 1);
        auto* text = Find("SpinRewardText");
        EXPECT_EQ(text, nullptr) << "the panel waits beneath the closed screen";
        // The prize is not known in advance. Prize 1 pays cash, so the amount is compared just for
        // that one.
        if (wheel->id == 1) {
            EXPECT_EQ(Cash(), cashBefore + 100);
        }
        EXPECT_EQ(SavedCash(), Cash());
        EXPECT_EQ(Prefs::GetInt("DailyLoginDay", 1), bought ? 1 : 2);
        // The pointer rests on the prize it paid.
        const float angle = wheel->Arrow->transform.LocalEulerAngles().z;
        const float expected = wheel->BonusItems[static_cast<std::size_t>(wheel->BonusGanado)].Angle;
        // Angles that differ by whole turns are the same direction. The remainder can lie close to
        // 0 or close to 360, so the smaller of it and 360 minus it is the gap: 359.995 counts as
        // 0.005.
        const float apart = std::fmod(std::fabs(angle - expected), 360.0f);
        EXPECT_NEAR(std::min(apart, 360.0f - apart), 0.0f, 0.01f);
    }
}

TEST_F(DailySpin, AWheelWithoutPrizesDoesNotTurnAndCostsNothing) {
    Profile().addCash(500 - Cash());
    OpenSpinScreen();
    auto* wheel = engine::FindFirst<DailyBonusController>();
    ASSERT_NE(wheel, nullptr);
    wheel->BonusItems.clear();
    // The prize has to be chosen before anything is charged. The press must leave both buttons
    // ready, and neither the daily spin nor the cash may be used up.
    for (const char* button : {"SpinPlayButton", "BuySpinButton"}) {
        SCOPED_TRACE(button);
        engine::Log::Clear();
        ASSERT_TRUE(Click(button));
        EXPECT_FALSE(wheel->IsSpinning());
        EXPECT_TRUE(Ready("SpinPlayButton"));
        EXPECT_TRUE(Ready("BuySpinButton"));
        EXPECT_TRUE(engine::Log::Contains("no prize could be chosen"));
    }
    EXPECT_EQ(Cash(), 500);
    EXPECT_EQ(Prefs::GetInt("DailyLoginDay", 1), 1);
}

TEST_F(DailySpin, EachPrizePaysWhatItsTextSays) {
    OpenSpinScreen();
    auto* screen = engine::FindFirst<DailySpinUIController>();
    auto& records = korvane::content::Assets::Inventory();
    struct Case {
        int id;
        InventoryType item;
        float amount;
        const char* text;
    };
    for (const Case& c : {Case{2, InventoryType::Bomb, 1, "You have got 1 (One) Time Bomb"},
                          Case{3, InventoryType::HE_Grenade, 1, "You have got 1 (One) Explosive Grenade"},
                          Case{4, InventoryType::Drinks, 20, "You have got 1 (One) Energy Drink"},
                          Case{5, InventoryType::Shield, 20, "You have got 1 (One) Armor Shield"},
                          Case{6, InventoryType::Health, 20, "You have got 1 (One) Health kit"}}) {
        SCOPED_TRACE(c.id);
        // Amounts are compared with the value just before the call, as the records may already
        // hold items.
        const float before = records.getCurrentDetail(c.item)->amount;
        // The prize is reported straight to the screen, so each id can be checked without waiting
        // for the wheel to land on it.
        screen->spinComplete(c.id, false);
        EXPECT_EQ(records.getCurrentDetail(c.item)->amount, before + c.amount);
        EXPECT_EQ(TextOf("SpinRewardText"), c.text);
    }
    const int cash = Cash();
    screen->spinComplete(1, false);
    EXPECT_EQ(Cash(), cash + 100);
    EXPECT_EQ(TextOf("SpinRewardText"), "you have got 100 cash");
    EXPECT_EQ(MainMenuController::Instance()->totalDollarsText->text, std::to_string(cash + 100));
    // No prize has the id 99, so the cash and the text of the call before it must stay.
    screen->spinComplete(99, false);
    EXPECT_EQ(Cash(), cash + 100);
    EXPECT_EQ(TextOf("SpinRewardText"), "you have got 100 cash") << "an unknown prize leaves the text";
}

}  // namespace
