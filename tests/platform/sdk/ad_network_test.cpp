/*
 * Drives a scripted ad network and checks the events, the call record and the trace lines it
 * produces. The network is one shared instance, so the fixture resets it around each test. A
 * typical test sets the fill, reward outcome and play time, calls InitAll, makes requests and
 * steps the world, because answers come in later frames and not inside the call. AdWatcher turns
 * the events into strings in order of arrival, which the tests compare as whole lists. Calls()
 * shows what was asked for, and TraceTail shows what was traced.
 */
#include "platform/sdk/ad_network.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"
#include "platform/testing/test_world.h"

using namespace engine;
using namespace engine::sdk;

namespace {

// Writes down every event of the network as "group.event" with its argument, and the frame
// and unscaled time it arrived at.
class AdWatcher : public Behaviour {
public:
    struct Seen {
        std::string what;
        // Lets a test prove that an answer came in a later frame than its request.
        std::int64_t frame;
        double time;
    };
    std::vector<Seen> seen;

    // Leaves out frame and time so that one comparison covers order, content and number of events;
    // an unexpected extra event fails it too.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& s : seen) out.push_back(s.what);
        return out;
    }

    void OnEnable() override {
        // These handlers are not removed here. The fixture's Reset drops them, so no subscription
        // reaches the next test.
        auto& ads = AdNetwork::Instance();
        auto& i = ads.interstitial;
        i.ready.Add(this, &AdWatcher::InterstitialReady);
        i.loadFailed.Add(this, &AdWatcher::InterstitialLoadFailed);
        i.showSucceeded.Add(this, &AdWatcher::InterstitialShowSucceeded);
        i.showFailed.Add(this, &AdWatcher::InterstitialShowFailed);
        i.clicked.Add(this, &AdWatcher::InterstitialClicked);
        i.opened.Add(this, &AdWatcher::InterstitialOpened);
        i.closed.Add(this, &AdWatcher::InterstitialClosed);
        auto& b = ads.banner;
        b.loaded.Add(this, &AdWatcher::BannerLoaded);
        b.loadFailed.Add(this, &AdWatcher::BannerLoadFailed);
        b.clicked.Add(this, &AdWatcher::BannerClicked);
        b.screenPresented.Add(this, &AdWatcher::BannerPresented);
        b.screenDismissed.Add(this, &AdWatcher::BannerDismissed);
        b.leftApplication.Add(this, &AdWatcher::BannerLeftApplication);
        auto& r = ads.rewardedVideo;
        r.opened.Add(this, &AdWatcher::RewardedOpened);
        r.closed.Add(this, &AdWatcher::RewardedClosed);
        r.availabilityChanged.Add(this, &AdWatcher::RewardedAvailability);
        r.started.Add(this, &AdWatcher::RewardedStarted);
        r.ended.Add(this, &AdWatcher::RewardedEnded);
        r.rewarded.Add(this, &AdWatcher::Rewarded);
        r.showFailed.Add(this, &AdWatcher::RewardedShowFailed);
    }

private:
    void Note(std::string what) {
        // Stamped when the event arrives, not when the request was made.
        seen.push_back({std::move(what), Time::FrameCount(), Time::UnscaledTime()});
    }
    // Codes appear as numbers, and the expectations build theirs from AdErrorCode in the same way,
    // so renumbering the enum breaks no test.
    static std::string Code(const AdError& e) { return std::to_string(static_cast<int>(e.code)); }

    void InterstitialReady() { Note("interstitial.ready"); }
    void InterstitialLoadFailed(const AdError& e) { Note("interstitial.loadFailed:" + Code(e)); }
    void InterstitialShowSucceeded() { Note("interstitial.showSucceeded"); }
    void InterstitialShowFailed(const AdError& e) { Note("interstitial.showFailed:" + Code(e)); }
    void InterstitialClicked() { Note("interstitial.clicked"); }
    void InterstitialOpened() { Note("interstitial.opened"); }
    void InterstitialClosed() { Note("interstitial.closed"); }
    void BannerLoaded() { Note("banner.loaded"); }
    void BannerLoadFailed(const AdError& e) { Note("banner.loadFailed:" + Code(e)); }
    void BannerClicked() { Note("banner.clicked"); }
    void BannerPresented() { Note("banner.screenPresented"); }
    void BannerDismissed() { Note("banner.screenDismissed"); }
    void BannerLeftApplication() { Note("banner.leftApplication"); }
    void RewardedOpened() { Note("rewarded.opened"); }
    void RewardedClosed() { Note("rewarded.closed"); }
    void RewardedAvailability(bool on) { Note(std::string("rewarded.availability:") + (on ? "1" : "0")); }
    void RewardedStarted() { Note("rewarded.started"); }
    void RewardedEnded() { Note("rewarded.ended"); }
    void Rewarded(const AdPlacement& p) {
        // Gives entries such as "rewarded.rewarded:Revive:Virtual Item:1", so one string checks
        // placement, reward and amount together.
        Note("rewarded.rewarded:" + p.name + ":" + p.rewardName + ":" + std::to_string(p.rewardAmount));
    }
    void RewardedShowFailed(const AdError& e) { Note("rewarded.showFailed:" + Code(e)); }
};

// The part of a trace line after frame and time.
std::vector<std::string> TraceTail(std::string_view event) {
    std::vector<std::string> out;
    // The closing brace stays on the tail, which is why expected strings end in a brace they never
    // open. A line without an "event" key would make substr throw.
    for (const auto& line : Trace::RecordedEvents(event)) out.push_back(line.substr(line.find("\"event\"")));
    return out;
}

using Names = std::vector<std::string>;
const std::string kNotReady = std::to_string(static_cast<int>(AdErrorCode::NotReady));

class AdNetworkTest : public ::testing::Test {
protected:
    // Reset first: it drops every handler, the watcher's too.
    void SetUp() override {
        ads.Reset();
        watcher = &world.Spawn<AdWatcher>();
    }
    // Runs before the members are destroyed, so the shared network lets go of the watcher's
    // handlers while the watcher still exists.
    void TearDown() override { ads.Reset(); }

    // Initialised, with the first answers (rewarded availability) delivered and forgotten.
    void InitAll() {
        // Tests that need a special configuration set it before this call. The Init made here is
        // also the first entry in Calls().
        ads.Init("85460dcd", {AdUnit::Interstitial, AdUnit::Banner, AdUnit::RewardedVideo});
        world.Step();
        watcher->seen.clear();
    }

    engine::testing::World world;
    AdNetwork& ads = AdNetwork::Instance();
    AdWatcher* watcher = nullptr;
};

// --- rewarded video ---

struct RewardedCase {
    RewardOutcome outcome;
    Names firstFrame;  // delivered on the frame after the show
    Names afterPlay;   // delivered once the play time has passed
    // Whether a rewarded_shown line is expected; a show that fails leaves none.
    bool traced;
    // GoogleTest finds this through argument-dependent lookup and prints the outcome's name in
    // failure messages instead of the raw bytes.
    friend void PrintTo(const RewardedCase& c, std::ostream* os) { *os << Name(c.outcome); }
};

class RewardedVideoOutcome : public AdNetworkTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedVideoOutcome, EventsArriveInOrderInLaterFramesNeverInsideTheCall) {
    const RewardedCase& c = GetParam();
    AdConfig config;
    config.reward = c.outcome;
    config.playSeconds = 2;
    ads.SetConfig(config);
    InitAll();
    ASSERT_TRUE(ads.IsRewardedVideoAvailable());

    // Taken before the show, as the reference for both later checks: opening events exactly one
    // frame on, closing events at least 2 s on.
    const std::int64_t shownAt = Time::FrameCount();
    const double shownTime = Time::UnscaledTime();
    ads.ShowRewardedVideo("Revive");
    EXPECT_TRUE(watcher->seen.empty()) << "nothing is delivered inside the call";

    world.Step();
    EXPECT_EQ(watcher->Names(), c.firstFrame);
    for (const auto& s : watcher->seen) EXPECT_EQ(s.frame, shownAt + 1) << s.what;

    // One frame plus 1.9 s stays short of the 2 s play time, and the next 0.2 s pass it. For the
    // failed outcome both waits must add nothing.
    world.StepSeconds(1.9f);
    EXPECT_EQ(watcher->Names(), c.firstFrame) << "the video is still playing";

    world.StepSeconds(0.2f);
    Names all = c.firstFrame;
    all.insert(all.end(), c.afterPlay.begin(), c.afterPlay.end());
    EXPECT_EQ(watcher->Names(), all);
    // Starts behind the first frame's events, so only the closing ones are timed; the 1e-6 absorbs
    // rounding in the clock. With the failed outcome the loop has nothing to visit.
    for (std::size_t i = c.firstFrame.size(); i < watcher->seen.size(); ++i)
        EXPECT_GE(watcher->seen[i].time + 1e-6, shownTime + 2.0) << watcher->seen[i].what;

    EXPECT_EQ(TraceTail("rewarded_shown"),
              c.traced ? Names{R"("event":"rewarded_shown","placement":"Revive"})"} : Names{});
    EXPECT_FALSE(ads.IsShowing());
    // Holds for all three outcomes, so a rewarded show needs no load call afterwards, unlike an
    // interstitial.
    EXPECT_TRUE(ads.IsRewardedVideoAvailable()) << "the network refills at once";
}

// Granted puts the reward between the end and the close, skipped closes with neither end nor
// reward, and failed never opens. The last argument names each instance after its outcome;
// GoogleTest needs these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    AdNetwork, RewardedVideoOutcome,
    ::testing::Values(
        RewardedCase{RewardOutcome::Granted,
                     {"rewarded.opened", "rewarded.started"},
                     {"rewarded.ended", "rewarded.rewarded:Revive:Virtual Item:1", "rewarded.closed"},
                     true},
        RewardedCase{
            RewardOutcome::Skipped, {"rewarded.opened", "rewarded.started"}, {"rewarded.closed"}, true},
        RewardedCase{RewardOutcome::Failed,
                     {"rewarded.showFailed:" + std::to_string(static_cast<int>(AdErrorCode::ShowFailed))},
                     {},
                     false}),
    [](const auto& info) { return std::string(Name(info.param.outcome)); });

TEST_F(AdNetworkTest, RewardedAvailabilityFollowsInitAndFillOnALaterFrame) {
    ads.Init("85460dcd", {AdUnit::RewardedVideo});
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    world.Step();
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());

    // Copied from the current configuration so that only the one fill flag differs.
    AdConfig noFill = ads.Config();
    noFill.rewardedFill = false;
    ads.SetConfig(noFill);
    ads.SetConfig(noFill);  // no change, no second announcement
    // The new fill is already set, but availability changes together with its event in a later
    // frame.
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    world.Step(3);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    EXPECT_EQ(watcher->Names(), (Names{"rewarded.availability:1", "rewarded.availability:0"}));

    ads.ShowRewardedVideo();
    world.Step();
    // Without fill the show is refused as not ready, still through an event on the next frame.
    EXPECT_EQ(watcher->Names().back(), "rewarded.showFailed:" + kNotReady);
    EXPECT_TRUE(TraceTail("rewarded_shown").empty());
}

TEST_F(AdNetworkTest, AnUnnamedPlacementGrantsTheDefaultOneAndTracesEmpty) {
    AdConfig quick;
    // With no play time the closing events arrive in the same frame as the opening ones, and their
    // order must still hold.
    quick.playSeconds = 0;
    ads.SetConfig(quick);
    InitAll();
    ads.ShowRewardedVideo();
    world.Step();
    EXPECT_EQ(watcher->Names(),
              (Names{"rewarded.opened", "rewarded.started", "rewarded.ended",
                     "rewarded.rewarded:DefaultRewardedVideo:Virtual Item:1", "rewarded.closed"}));
    // The event names the default placement, but the trace keeps the argument as the caller gave
    // it: empty.
    EXPECT_EQ(TraceTail("rewarded_shown"), Names{R"("event":"rewarded_shown","placement":""})"});
}

// --- interstitial ---

TEST_F(AdNetworkTest, InterstitialWithFillLoadsShowsAndMustBeLoadedAgain) {
    InitAll();
    ads.LoadInterstitial();
    EXPECT_FALSE(ads.IsInterstitialReady());
    world.Step();
    EXPECT_TRUE(ads.IsInterstitialReady());
    EXPECT_EQ(watcher->Names(), Names{"interstitial.ready"});

    ads.ShowInterstitial("OnLoading");
    // The show uses up the loaded ad inside the call, before any opening event has arrived.
    EXPECT_FALSE(ads.IsInterstitialReady());
    // Read without a step in between: the trace line is written during the call, while the events
    // wait for the next frame.
    EXPECT_EQ(TraceTail("interstitial_shown"),
              Names{R"("event":"interstitial_shown","placement":"OnLoading"})"});
    world.Step();
    EXPECT_EQ(watcher->Names(),
              (Names{"interstitial.ready", "interstitial.opened", "interstitial.showSucceeded"}));
    // Clicked while the ad is on screen, so the click is delivered ahead of the close that ends
    // the play time.
    ads.ClickInterstitial();
    world.StepSeconds(2.1f);
    EXPECT_EQ(watcher->Names(),
              (Names{"interstitial.ready", "interstitial.opened", "interstitial.showSucceeded",
                     "interstitial.clicked", "interstitial.closed"}));
    // Closing does not refill an interstitial; another one needs another load.
    EXPECT_FALSE(ads.IsInterstitialReady());

    ads.ShowInterstitial();
    world.Step();
    EXPECT_EQ(watcher->Names().back(), "interstitial.showFailed:" + kNotReady);
    // Still the single line from the first show, since the refused one adds none.
    EXPECT_EQ(TraceTail("interstitial_shown").size(), 1u);
}

TEST_F(AdNetworkTest, InterstitialWithoutFillFailsToLoadAndToShow) {
    // Switches off the fill of this one unit and leaves the others at their defaults.
    ads.Configure("interstitial=0");
    InitAll();
    ads.LoadInterstitial();
    world.Step();
    EXPECT_FALSE(ads.IsInterstitialReady());
    // The load fails for lack of fill, but the show fails as not ready, because all it sees is
    // that no ad is loaded.
    ads.ShowInterstitial("OnHomeButton");
    world.Step();
    EXPECT_EQ(watcher->Names(),
              (Names{"interstitial.loadFailed:" + std::to_string(static_cast<int>(AdErrorCode::NoFill)),
                     "interstitial.showFailed:" + kNotReady}));
    EXPECT_TRUE(TraceTail("interstitial_shown").empty());
}

TEST_F(AdNetworkTest, RequestsBeforeInitFailOnALaterFrame) {
    const std::string notInit = std::to_string(static_cast<int>(AdErrorCode::NotInitialized));
    ads.LoadInterstitial();
    ads.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    ads.ShowRewardedVideo();
    EXPECT_TRUE(watcher->seen.empty());
    world.Step();
    // The two loads report that the unit is not initialised. The rewarded show has no load step
    // and reports not ready instead. The answers keep the order of the requests.
    EXPECT_EQ(watcher->Names(), (Names{"interstitial.loadFailed:" + notInit, "banner.loadFailed:" + notInit,
                                       "rewarded.showFailed:" + kNotReady}));

    ads.Init("", {AdUnit::Interstitial});
    EXPECT_TRUE(Log::Contains("without an application key"));
    EXPECT_FALSE(ads.IsInitialized(AdUnit::Interstitial));
}

TEST_F(AdNetworkTest, OnlyOneAdIsOnScreenAtATime) {
    InitAll();
    ads.LoadInterstitial();
    world.Step();
    ads.ShowInterstitial();
    // No step separates the two shows, so the interstitial counts as showing from its call on, not
    // from its opened event.
    ads.ShowRewardedVideo("Revive");
    world.Step();
    // The refusal is queued behind the interstitial's own opening events, which makes it the last
    // entry.
    EXPECT_EQ(watcher->Names().back(),
              "rewarded.showFailed:" + std::to_string(static_cast<int>(AdErrorCode::AlreadyShowing)));
    EXPECT_TRUE(TraceTail("rewarded_shown").empty());
}

// A handler that asks for the next ad while the network is delivering.
class Reloader : public Behaviour {
public:
    void OnEnable() override { AdNetwork::Instance().interstitial.closed.Add(this, &Reloader::Reload); }
    void Reload() { AdNetwork::Instance().LoadInterstitial(); }
};

TEST_F(AdNetworkTest, ARequestMadeByAHandlerIsAnsweredOnTheNextFrame) {
    AdConfig quick;
    // Lets the interstitial close in the frame after its show, so Reload runs during that frame's
    // delivery.
    quick.playSeconds = 0;
    ads.SetConfig(quick);
    InitAll();
    world.Spawn<Reloader>();
    ads.LoadInterstitial();
    world.Step();
    ads.ShowInterstitial();
    world.Step();
    // Reload has already made its request by now, yet the answer is held for the next frame. A
    // handler that asks again each time therefore gets one answer per frame instead of prolonging
    // the current delivery.
    EXPECT_EQ(watcher->Names().back(), "interstitial.closed");
    EXPECT_FALSE(ads.IsInterstitialReady());
    world.Step();
    EXPECT_EQ(watcher->Names().back(), "interstitial.ready");
}

// --- banner ---

TEST_F(AdNetworkTest, BannerLoadShowHideDestroyIsRecordedAndTraced) {
    InitAll();
    ads.LoadBanner(BannerSize::Banner, BannerPosition::Top);
    EXPECT_FALSE(ads.IsBannerLoaded());
    world.Step();
    EXPECT_EQ(watcher->Names(), Names{"banner.loaded"});
    // Loading alone does not put the banner on screen; it becomes visible here, and at once rather
    // than on the next frame.
    ads.DisplayBanner();
    EXPECT_TRUE(ads.IsBannerVisible());
    ads.HideBanner();
    EXPECT_FALSE(ads.IsBannerVisible());
    ads.DestroyBanner();
    EXPECT_FALSE(ads.IsBannerLoaded());
    ads.DisplayBanner();  // nothing left to show

    // The last show comes after the destroy, which has cleared the position, so the request is
    // still traced but with an empty one.
    EXPECT_EQ(TraceTail("banner"), (Names{R"("event":"banner","action":"show","position":"top"})",
                                          R"("event":"banner","action":"hide","position":"top"})",
                                          R"("event":"banner","action":"destroy","position":"top"})",
                                          R"("event":"banner","action":"show","position":""})"}));
    // Skips the first entry, the Init call made by InitAll.
    std::vector<AdCall> banner(ads.Calls().begin() + 1, ads.Calls().end());
    EXPECT_EQ(banner, (std::vector<AdCall>{{"LoadBanner", {"Banner", "Top"}},
                                           {"DisplayBanner", {}},
                                           {"HideBanner", {}},
                                           {"DestroyBanner", {}},
                                           {"DisplayBanner", {}}}));
    EXPECT_FALSE(ads.IsBannerVisible());
}

TEST_F(AdNetworkTest, ABannerDestroyedWhileLoadingNeverArrives) {
    InitAll();
    ads.LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    // Drops the pending load altogether: neither a loaded nor a failed event follows. Two steps
    // are one more than a load normally takes to answer.
    ads.DestroyBanner();
    world.Step(2);
    EXPECT_TRUE(watcher->seen.empty());
    EXPECT_FALSE(ads.IsBannerLoaded());
}

TEST_F(AdNetworkTest, ABannerWithoutFillFailsToLoad) {
    ads.Configure("banner=0");
    InitAll();
    ads.LoadBanner(BannerSize::Large, BannerPosition::Bottom);
    // Requested before the load has answered; once the load fails, this early request must not
    // leave a banner marked as visible.
    ads.DisplayBanner();
    world.Step();
    EXPECT_EQ(watcher->Names(),
              Names{"banner.loadFailed:" + std::to_string(static_cast<int>(AdErrorCode::NoFill))});
    EXPECT_FALSE(ads.IsBannerVisible());
}

TEST_F(AdNetworkTest, AClickedBannerPresentsItsScreenUntilThePlayTimeHasPassed) {
    InitAll();
    // With no banner on screen a click is only logged. It produces no event, which is why the list
    // below begins with the load.
    ads.ClickBanner();
    EXPECT_TRUE(Log::Contains("no banner on screen"));
    ads.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    world.Step();
    ads.DisplayBanner();
    ads.ClickBanner();
    world.Step();
    EXPECT_EQ(watcher->Names(),
              (Names{"banner.loaded", "banner.clicked", "banner.screenPresented", "banner.leftApplication"}));
    // Long enough to pass the play time, which also decides how long the screen opened by a banner
    // click stays up.
    world.StepSeconds(2.1f);
    EXPECT_EQ(watcher->Names().back(), "banner.screenDismissed");
}

// --- record and script ---

TEST_F(AdNetworkTest, EveryRequestIsRecordedWithItsArguments) {
    // The units are recorded in the order given here, joined by a bar.
    ads.Init("85460dcd", {AdUnit::RewardedVideo, AdUnit::Interstitial});
    ads.ValidateIntegration();
    ads.OnApplicationPause(true);
    ads.OnApplicationPause(false);
    ads.LoadInterstitial();
    world.Step();
    (void)ads.IsInterstitialReady();  // queries are not requests
    ads.ShowInterstitial("OnLoading");
    // Refused, because the interstitial is already showing, but recorded all the same: the record
    // holds requests, not results. The missing placement appears as one empty argument, while a
    // call without parameters has an empty list.
    ads.ShowRewardedVideo();
    EXPECT_EQ(ads.Calls(), (std::vector<AdCall>{{"Init", {"85460dcd", "RewardedVideo|Interstitial"}},
                                                {"ValidateIntegration", {}},
                                                {"OnApplicationPause", {"true"}},
                                                {"OnApplicationPause", {"false"}},
                                                {"LoadInterstitial", {}},
                                                {"ShowInterstitial", {"OnLoading"}},
                                                {"ShowRewardedVideo", {""}}}));
    // Empties the record and also takes back the initialisation, so a unit has to be initialised
    // again after a reset.
    ads.Reset();
    EXPECT_TRUE(ads.Calls().empty());
    EXPECT_FALSE(ads.IsInitialized(AdUnit::RewardedVideo));
}

TEST_F(AdNetworkTest, ScriptsSetTheConfigurationAndBadPiecesAreLoggedAndSkipped) {
    struct Case {
        const char* script;
        AdConfig expected;
        const char* logged;  // a fragment of the error line, or empty
    };
    // Builds an expectation from the defaults plus one change, so the comparison also proves that
    // a script leaves all other fields alone.
    auto with = [](auto change) {
        AdConfig c;
        change(c);
        return c;
    };
    // fill sets all three units, and banner=1 after fill=0 turns only the banner back on. Spaces
    // around keys and values and empty pieces are accepted without a log line. A bad value or an
    // unknown key leaves the defaults untouched and is logged.
    const Case cases[] = {
        {"fill=0", with([](AdConfig& c) { c.interstitialFill = c.rewardedFill = c.bannerFill = false; }), ""},
        {" fill = 1 , reward = skipped , play = 0.5 ", with([](AdConfig& c) {
             c.reward = RewardOutcome::Skipped;
             c.playSeconds = 0.5f;
         }),
         ""},
        {"fill=0,banner=1", with([](AdConfig& c) { c.interstitialFill = c.rewardedFill = false; }), ""},
        {"reward=failed,,", with([](AdConfig& c) { c.reward = RewardOutcome::Failed; }), ""},
        {"reward=maybe", AdConfig{}, "reward=maybe ignored"},
        {"play=-1", AdConfig{}, "play=-1 ignored"},
        {"play=soon", AdConfig{}, "play=soon ignored"},
        {"fill=2", AdConfig{}, "fill=2 ignored"},
        {"volume=3", AdConfig{}, "unknown key"},
        {"garbage,=1", AdConfig{}, "expected key=value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Configuration and log are both put back first; otherwise a setting or an error line from
        // the previous case could decide this one.
        ads.Reset();
        Log::Clear();
        ads.Configure(c.script);
        EXPECT_EQ(ads.Config(), c.expected);
        // An empty fragment means that the script must not log a single line.
        if (*c.logged)
            EXPECT_TRUE(Log::Contains(c.logged)) << "expected a log line";
        else
            EXPECT_TRUE(Log::Lines().empty());
    }
}

// The script is read when the network is first used: run in a fresh process.
TEST(AdNetworkEnvironment, KorvaneAdsScriptsTheNetworkOnFirstUse) {
    // A plain TEST, because the AdNetworkTest fixture touches the instance while it is being
    // built, before the variable could be set. The block runs in a child process, so neither the
    // variable nor the instance reaches other tests. The verdict comes back as the exit code: 0
    // only if all five fields match the script, with 0.25 compared exactly since a float holds it
    // without rounding.
    EXPECT_EXIT(
        {
            setenv("KORVANE_ADS", "fill=0,reward=skipped,play=0.25", 1);
            const AdConfig& c = AdNetwork::Instance().Config();
            bool ok = !c.interstitialFill && !c.rewardedFill && !c.bannerFill &&
                      c.reward == RewardOutcome::Skipped && c.playSeconds == 0.25f;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
