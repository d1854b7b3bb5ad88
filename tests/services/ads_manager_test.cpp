#include <gtest/gtest.h>

#include "content/prefabs.h"
#include "content/ui_builder.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/trace.h"
#include "platform/sdk/ad_network.h"
#include "platform/storage/prefs.h"
#include "platform/testing/test_world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui.h"
#include "services/ads_manager.h"

using engine::sdk::AdConfig;
using engine::sdk::AdNetwork;
using engine::sdk::RewardOutcome;

namespace {

// A caller of the rewarded-video contract: filters by type and lets go after its result.
class RewardListener : public engine::Behaviour {
public:
    RewardType wants = RewardType::Cash;
    int completed = 0, skipped = 0, failed = 0, lastAmount = 0;
    void OnResult(RewardVideoResults result, RewardType type, int amount) {
        // A result of another type returns before the Remove below, so this listener stays
        // subscribed and waits for its own. On a match it removes itself while the event is still
        // being raised, which the event has to put up with.
        if (type != wants) return;
        if (result == RewardVideoResults::Completed) ++completed;
        if (result == RewardVideoResults::Skipped) ++skipped;
        if (result == RewardVideoResults::Failed) ++failed;
        lastAmount = amount;
        AdsManager::Instance()->OnRewardedVideoCallBack.Remove(this, &RewardListener::OnResult);
    }
    void Subscribe() { AdsManager::Instance()->OnRewardedVideoCallBack.Add(this, &RewardListener::OnResult); }
};

class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The network outlives each test, and the calls it recorded for an earlier one would
        // otherwise be counted here.
        AdNetwork::Instance().Reset();
        ads = &world.SpawnNamed<AdsManager>("AdsManager");
        world.Step(3);  // start-up: Init, settings, analytics
    }
    void TearDown() override { AdNetwork::Instance().Reset(); }
    // Sets how the next rewarded video ends; with fill false there is no video to show. The play
    // time of half a second lets a test see the whole video within StepSeconds(2), and the two
    // steps at the end give the new setting time to take effect before a request.
    void Configure(RewardOutcome outcome, bool fill = true) {
        AdConfig c;
        c.reward = outcome;
        c.rewardedFill = fill;
        c.playSeconds = 0.5f;
        AdNetwork::Instance().SetConfig(c);
        world.Step(2);
    }
    // Counts the network calls with exactly this name, loads as well as shows.
    int Shows(const std::string& call) {
        int n = 0;
        for (const auto& c : AdNetwork::Instance().Calls())
            if (c.call == call) ++n;
        return n;
    }
    engine::testing::World world;
    AdsManager* ads = nullptr;
};

TEST_F(AdsManagerTest, StartsTheNetworkForEachUnitAndLoadsItsAds) {
    EXPECT_TRUE(AdNetwork::Instance().IsInitialized(engine::sdk::AdUnit::Interstitial));
    EXPECT_TRUE(AdNetwork::Instance().IsInitialized(engine::sdk::AdUnit::Banner));
    EXPECT_TRUE(AdNetwork::Instance().IsInitialized(engine::sdk::AdUnit::RewardedVideo));
    EXPECT_EQ(Shows("LoadInterstitial"), 1);
    EXPECT_EQ(Shows("LoadBanner"), 1);
}

TEST_F(AdsManagerTest, OnlyOneManagerSurvives) {
    auto& second = world.SpawnNamed<AdsManager>("AdsManager2");
    // The Ref turns false once its object is destroyed, so it can still be asked after the step,
    // when the second manager must no longer be touched.
    engine::Ref<engine::GameObject> ref(&second.gameObject);
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(AdsManager::Instance(), ads);
}

TEST_F(AdsManagerTest, AGrantedVideoReachesEverySubscriberOnceWithThePendingRequest) {
    Configure(RewardOutcome::Granted);
    auto& cash = world.Spawn<RewardListener>();
    auto& item = world.Spawn<RewardListener>();
    item.wants = RewardType::InventoryItem;
    cash.Subscribe();
    item.Subscribe();
    // Both listeners are called with Cash and 100. The cash listener counts it and lets go; the
    // item listener returns early, which leaves the one subscription counted below.
    ads->ShowRewardedVideo(RewardType::Cash, 100);
    world.StepSeconds(2);
    EXPECT_EQ(cash.completed, 1);
    EXPECT_EQ(cash.lastAmount, 100);
    EXPECT_EQ(item.completed, 0) << "it filtered the other type out and stays subscribed";
    EXPECT_EQ(ads->OnRewardedVideoCallBack.Count(), 1);
    EXPECT_EQ(engine::Trace::RecordedEvents("reward_granted").size(), 1u);
}

TEST_F(AdsManagerTest, ASecondTapWhileAVideoPlaysKeepsTheFirstVideosReward) {
    Configure(RewardOutcome::Granted);
    auto& cash = world.Spawn<RewardListener>();
    cash.Subscribe();
    ads->ShowRewardedVideo(RewardType::Cash, 100);
    // 0.2 of the 0.5 seconds have passed, so both requests that follow arrive while the first
    // video is still playing.
    world.StepSeconds(0.2f);
    ads->ShowRewardedVideo(RewardType::Cash, 300);  // the same button again, mid-video
    ads->PurchaseProduct("remove_ads");
    world.StepSeconds(2);
    EXPECT_EQ(cash.failed, 0) << "the second request is not reported as failed";
    EXPECT_EQ(cash.completed, 1);
    EXPECT_EQ(cash.lastAmount, 100) << "the video watched grants what was asked when it began";
    EXPECT_EQ(engine::Trace::RecordedEvents("reward_granted").size(), 1u);
    EXPECT_TRUE(engine::Trace::RecordedEvents("purchase_granted").empty());
}

// The popup goes under the front canvas, so the player can see and press it.
TEST_F(AdsManagerTest, PopupsGoUnderTheFrontCanvasAndTheirButtonsAnswer) {
    namespace ui = korvane::content::ui;
    ads->DialogBox = korvane::content::prefabs::PopupBox();
    // The second argument orders the canvases, so Front at 5 lies over Back at 0. SetCanvas is
    // then given the back one on purpose, to see that the popup still goes to the front.
    auto& back = ui::Canvas("Back", 0);
    auto& front = ui::Canvas("Front", 5);
    ui::Button(back.transform, "Cover", "", {0, 0}, {4000, 4000});
    ads->SetCanvas(&back.gameObject);  // the menu's own canvas lies under the front one
    ads->ShowRateUsPopUp();
    world.Step(2);
    engine::GameObject* popup = engine::GameObject::Find("RateUsPopUp");
    ASSERT_NE(popup, nullptr);
    // Outlives the popup: the raw pointer must not be used after the click, while this one reads
    // false once the popup is destroyed.
    engine::Ref<engine::GameObject> kept = popup;
    EXPECT_EQ(popup->transform.Parent(), &front.gameObject.transform);
    auto* no = engine::GameObject::Find("NegativeButton");
    ASSERT_NE(no, nullptr);
    ASSERT_TRUE(engine::Ui::Click(*no->GetComponent<engine::Button>())) << "the popup's button answers";
    world.Step(2);
    EXPECT_FALSE(kept) << "No closes the popup";
}

TEST_F(AdsManagerTest, RequestsWithoutAVideoLeaveOneHandlerSoALaterVideoIsReportedOnce) {
    Configure(RewardOutcome::Granted, /*fill=*/false);
    auto& cash = world.Spawn<RewardListener>();
    cash.Subscribe();
    // None of these three requests finds a video, so the network is not asked to show one. The
    // purchase is the last of them to be pending, and the cash request after the refill takes its
    // place.
    ads->ShowRewardedVideo(RewardType::Cash, 100);
    ads->ShowRewardedVideo(RewardType::Cash, 100);
    ads->PurchaseProduct("remove_ads");
    EXPECT_EQ(Shows("ShowRewardedVideo"), 0);
    Configure(RewardOutcome::Granted, true);
    ads->ShowRewardedVideo(RewardType::Cash, 100);
    world.StepSeconds(2);
    // The listener lets go after the first result of its type, so a completed video here also
    // shows that the unfilled cash requests did not report one to it earlier.
    EXPECT_EQ(cash.completed, 1);
    EXPECT_EQ(engine::Trace::RecordedEvents("reward_granted").size(), 1u);
    EXPECT_EQ(engine::Trace::RecordedEvents("purchase_granted").size(), 0u) << "the purchase was replaced";
}

TEST_F(AdsManagerTest, SkippedAndFailedVideosAreReportedOnceSoHandlersLetGo) {
    // Each round names an outcome and the skipped and failed counts it must give, and uses a fresh
    // listener because the one before has already let go.
    for (auto [outcome, skipped, failed] :
         {std::tuple{RewardOutcome::Skipped, 1, 0}, {RewardOutcome::Failed, 0, 1}}) {
        Configure(outcome);
        auto& l = world.Spawn<RewardListener>();
        l.Subscribe();
        ads->ShowRewardedVideo(RewardType::Cash, 100);
        world.StepSeconds(2);
        EXPECT_EQ(l.skipped, skipped);
        EXPECT_EQ(l.failed, failed);
        EXPECT_EQ(l.completed, 0);
        // Zero subscribers show that the listener received its result and removed itself even
        // though nothing was granted.
        EXPECT_EQ(ads->OnRewardedVideoCallBack.Count(), 0);
    }
}

// Keeps the product of each successful purchase and stays subscribed, so a purchase granted twice
// would show up as two entries.
class PurchaseListener : public engine::Behaviour {
public:
    std::vector<std::string> products;
    void OnPurchase(bool ok, std::string product) {
        if (ok) products.push_back(product);
    }
};

TEST_F(AdsManagerTest, APurchaseIsFulfilledByAGrantedVideo) {
    Configure(RewardOutcome::Granted);
    auto& p = world.Spawn<PurchaseListener>();
    ads->OnItemPurchased.Add(&p, &PurchaseListener::OnPurchase);
    // Nothing else is called before the wait: the purchase request itself starts the rewarded
    // video that pays for it.
    ads->PurchaseProduct("remove_ads");
    world.StepSeconds(2);
    EXPECT_EQ(p.products, std::vector<std::string>{"remove_ads"});
    EXPECT_EQ(engine::Trace::RecordedEvents("purchase_granted").size(), 1u);
}

TEST_F(AdsManagerTest, TheTextFormOfRemoveAdsStopsMomentsButNotBannersOrVideos) {
    // Written after SetUp, so the network is already running and the text form has to be respected
    // when an ad moment comes up.
    engine::Prefs::SetString("RemoveAds", "true");
    int before = Shows("ShowInterstitial");
    ads->OnHomeButton();
    ads->ISshowInterstitial("first-ad");
    EXPECT_EQ(Shows("ShowInterstitial"), before);
    ads->ShowAdmobBannerTop();
    EXPECT_EQ(Shows("DisplayBanner"), 1);
    Configure(RewardOutcome::Granted);
    auto& l = world.Spawn<RewardListener>();
    l.Subscribe();
    ads->ShowRewardedVideo(RewardType::Cash, 100);
    world.StepSeconds(2);
    EXPECT_EQ(l.completed, 1);
    // A single moment is traced for the whole test, although both OnHomeButton and
    // ISshowInterstitial were called.
    EXPECT_EQ(engine::Trace::RecordedEvents("ad_moment").size(), 1u);
}

TEST(AdsManagerRemoved, TheIntegerFormKeepsTheNetworkFromStarting) {
    AdNetwork::Instance().Reset();
    engine::testing::World world;
    // The setting must be there before the manager starts. That rules out the AdsManagerTest
    // fixture, whose SetUp has already started the network, so this test resets the network itself
    // at both ends.
    engine::Prefs::SetInt("RemoveAds", 1);
    auto& ads = world.SpawnNamed<AdsManager>("AdsManager");
    world.Step(3);
    EXPECT_FALSE(AdNetwork::Instance().IsInitialized(engine::sdk::AdUnit::Interstitial));
    EXPECT_FALSE(ads.HasRewardedVideo());
    ads.OnGamePause();
    ads.ShowAdmobBanner();
    world.Step(3);
    for (const auto& c : AdNetwork::Instance().Calls()) {
        EXPECT_NE(c.call, "ShowInterstitial");
        EXPECT_NE(c.call, "DisplayBanner");
    }
    AdNetwork::Instance().Reset();
}

TEST_F(AdsManagerTest, ResumingWithinFourSecondsOfAPlacedInterstitialShowsNoOther) {
    // Gives the interstitial time to load; the assertion after it stops the test if it is not
    // ready.
    world.StepSeconds(1);
    ASSERT_TRUE(ads->ISisInterstitialReady());
    ads->ISshowInterstitial("first-ad");
    EXPECT_TRUE(ads->isAdRecentlyShowed);
    world.StepSeconds(2.6f);  // the interstitial closes after its play time
    // Counted after the placed interstitial, so the comparison below sees just what the return to
    // the app adds.
    int shows = Shows("ShowInterstitial");
    // Pausing and then unpausing plays the player leaving the app and coming back. At 2.6 seconds
    // after the show this is still inside the quiet time.
    world.Engine().SetApplicationPaused(true);
    world.Engine().SetApplicationPaused(false);
    EXPECT_EQ(Shows("ShowInterstitial"), shows);
    // Now about 7 seconds after the show, so the flag has dropped and the same leave and return
    // may bring up an interstitial.
    world.StepSeconds(4.5f);
    EXPECT_FALSE(ads->isAdRecentlyShowed);
    world.Engine().SetApplicationPaused(true);
    world.Engine().SetApplicationPaused(false);
    EXPECT_TRUE(engine::Log::Contains("ISAdManager --> Show become-active interstitial"));
}

}  // namespace
