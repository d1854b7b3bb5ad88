/*
 * Checks the calendar of seven login gifts: which one is offered, what it pays and when the next
 * is due. The prefs keep a login mark, the number of gifts taken this week and the local time of
 * the last one as text. Tests that start in the middle of a week write these first, then restart
 * the scene and visit the menu, which offers a due gift after about a second. Taking a gift pays
 * cash, saves it and moves the count on.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/log.h"
#include "platform/web/date_time.h"
#include "store/check_daily_bonuns.h"
#include "store/daily_bonus_ui_controller.h"
#include "store/daily_stamp.h"
#include "store_menu_scene.h"

using engine::DateTime;
using engine::Prefs;
using store_test::kDay;
using store_test::kHour;

namespace {

// Reads the calendar through its buttons but writes its prefs directly, so a test can begin at a
// chosen gift without playing the days before it.
class LoginGifts : public store_test::StoreMenu {
protected:
    void SetUp() override {
        StoreMenu::SetUp();
        Clock(10 * kDay);
    }

    // Opens the menu and waits the second after which a due gift is offered.
    void Visit() {
        OpenMenu();
        world->StepSeconds(1.2f);
    }

    // The gift calendar is up with exactly this gift (1 to 7) on offer.
    void ExpectOffered(int day) {
        ASSERT_TRUE(Shown("DailyBonus"));
        // Being ready must match the day for all seven buttons, so a second gift on offer fails as
        // surely as a missing one.
        for (int d = 1; d <= 7; ++d) EXPECT_EQ(Ready("GiftDay" + std::to_string(d)), d == day) << "day " << d;
    }

    // The gift's first child is the mark shown once it is taken. A gift that cannot be found
    // counts as not collected.
    static bool Collected(int day) {
        auto* gift = Find("GiftDay" + std::to_string(day));
        return gift && gift->transform.GetChild(0)->gameObject.ActiveSelf();
    }

    // A player who collected `gifts` gifts, the last one at `at` (local time).
    static void CollectedBefore(int gifts, const DateTime& at) {
        // 0 is also what a missing number commonly reads as, so it is the presence of this key
        // that marks an earlier login.
        Prefs::SetInt("HasLogin", 0);
        Prefs::SetInt("CurrentGiftCollected", gifts);
        Prefs::SetString("LoginDayTime", at.ToString());
    }
};

TEST_F(LoginGifts, TheFirstVisitOffersTheFirstGiftWhichPaysOnceAndIsSaved) {
    const int cash = Cash();
    Visit();
    ExpectOffered(1);
    ASSERT_TRUE(Click("GiftDay1"));
    EXPECT_EQ(Cash(), cash + 100);
    EXPECT_EQ(SavedCash(), cash + 100);
    EXPECT_EQ(MainMenuController::Instance()->totalDollarsText->text, std::to_string(cash + 100));
    EXPECT_EQ(Prefs::GetInt("CurrentGiftCollected", 0), 1);
    EXPECT_TRUE(Prefs::HasKey("HasLogin"));
    EXPECT_EQ(Prefs::GetString("LoginDayTime"), DateTime::Now().ToString());
    EXPECT_TRUE(Collected(1));
    EXPECT_FALSE(Ready("GiftDay1"));
    EXPECT_FALSE(Click("GiftDay1"));
    Korvane::Store::DailyBonusUiController* calendar =
        engine::FindFirst<Korvane::Store::DailyBonusUiController>();
    ASSERT_NE(calendar, nullptr);
    // These calls go past the buttons: gift 1 is already taken and gift 2 is not yet due, so the
    // handlers themselves must refuse to pay.
    calendar->RewardCollected_Day1();
    calendar->RewardCollected_Day2();
    EXPECT_EQ(Cash(), cash + 100) << "a gift that is not on offer pays nothing";
    ASSERT_TRUE(Click("DailyBonusCloseButton"));
    EXPECT_FALSE(Shown("DailyBonus"));
}

TEST_F(LoginGifts, TheNextGiftWaitsForADayOfLocalTime) {
    struct Case {
        const char* name;
        std::int64_t after;
        std::int64_t offsetHours;
        bool offered;
    };
    // The last gift was taken at UTC+0. The calendar counts local days, so a new zone shifts
    // the wait by its difference.
    for (const Case& c : {Case{"an hour later", kHour, 0, false}, Case{"a day later", kDay, 0, true},
                          Case{"23 h later", 23 * kHour, 0, false},
                          Case{"20 h later, 10 h further east", 20 * kHour, 10, true},
                          Case{"30 h later, 8 h further west", 30 * kHour, -8, false}}) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        Prefs::SetInt("StartCashAwarded", 1);
        store_test::SetClock(10 * kDay);
        CollectedBefore(2, DateTime::Now());
        // Local time decides: 20 h later and 10 h east makes 30 h on the local clock, so the gift
        // is offered; 30 h later and 8 h west makes 22 h, so it is not.
        Clock(10 * kDay + c.after, c.offsetHours);
        Restart();
        Visit();
        if (!c.offered) {
            EXPECT_FALSE(Shown("DailyBonus"));
            continue;
        }
        // Two gifts were taken, so the third is next and the first two carry their marks.
        ExpectOffered(3);
        EXPECT_TRUE(Collected(1));
        EXPECT_TRUE(Collected(2));
        EXPECT_FALSE(Collected(3));
    }
}

TEST_F(LoginGifts, AStampThatCannotBeTrustedIsReplacedByNowAndOffersNothing) {
    store_test::SetClock(10 * kDay + kHour);
    const std::string future = DateTime::Now().ToString();
    store_test::SetClock(10 * kDay);
    const std::string now = DateTime::Now().ToString();
    // The stamp must have exactly the form that ToString writes. Leading zeros, a space in front
    // or a zone at the end are refused, even where a more lenient parser would read the date.
    for (const std::string& stamp :
         {future, std::string(""), std::string("yesterday"), std::string("01/01/2026 12:00:00 PM"),
          std::string(" 1/1/2026 12:00:00 PM"), std::string("1/1/2026 12:00:00 PM UTC")}) {
        SCOPED_TRACE("stamp '" + stamp + "'");
        Prefs::SetInt("HasLogin", 0);
        Prefs::SetString("LoginDayTime", stamp);
        Restart();
        // Cleared after the restart, so the message has to come from the visit itself.
        engine::Log::Clear();
        Visit();
        EXPECT_FALSE(Shown("DailyBonus"));
        EXPECT_EQ(Prefs::GetString("LoginDayTime"), now);
        EXPECT_TRUE(engine::Log::Contains("LoginDayTime holds"));
    }
}

TEST_F(LoginGifts, AGiftNumberOutsideTheWeekCountsAsTheFirst) {
    // Valid counts run from 0 to 6, and the gift offered is the count plus one; 7 would ask for an
    // eighth gift.
    for (int stored : {7, -1, 1000}) {
        SCOPED_TRACE(stored);
        // This clock is just for the stamp. The visit runs at day 10, which SetUp gave to Clock,
        // so a whole day has passed.
        store_test::SetClock(9 * kDay);
        CollectedBefore(stored, DateTime::Now());
        Restart();
        const int cash = Cash();
        Visit();
        ExpectOffered(1);
        EXPECT_FALSE(Collected(1));
        ASSERT_TRUE(Click("GiftDay1"));
        EXPECT_EQ(Cash(), cash + 100);
        // The count starts again at 1 instead of adding to the stored number.
        EXPECT_EQ(Prefs::GetInt("CurrentGiftCollected", 0), 1);
    }
}

TEST_F(LoginGifts, TheSeventhGiftStartsTheWeekAgain) {
    store_test::SetClock(9 * kDay);
    CollectedBefore(6, DateTime::Now());
    Restart();
    const int cash = Cash();
    Visit();
    ExpectOffered(7);
    for (int d = 1; d <= 6; ++d) EXPECT_TRUE(Collected(d)) << d;
    ASSERT_TRUE(Click("GiftDay7"));
    EXPECT_EQ(Cash(), cash + 500);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Prefs::GetInt("CurrentGiftCollected", -1), 0);

    // The seventh gift was taken at day 10, so the first one of the new week is due at day 11,
    // with the old marks gone.
    Clock(11 * kDay);
    Restart();
    Visit();
    ExpectOffered(1);
    EXPECT_FALSE(Collected(1));
}

}  // namespace
