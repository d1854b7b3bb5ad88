/*
 * Runs the cross-promotion code against feeds and pictures served on the local machine, inside a
 * simulated scene stepped by hand. A test builds XML text, serves it, starts a MoreGameData on
 * that address and steps the world until a log line or a filled array tells that the download has
 * ended; stepping has to come before the checks, because loading goes on across frames. Results
 * are then read from the feed object's parallel arrays, where one index means one game, and from
 * process-wide recorders: the log, the trace, the opened addresses and the ad network's calls. The
 * fixtures build on one another, from an empty scene to one with a loaded game ready to show.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/service_content.h"
#include "content/ui_builder.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/trace.h"
#include "platform/sdk/ad_network.h"
#include "platform/testing/test_world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/texture.h"
#include "platform/ui/ui.h"
#include "platform/web/application.h"
#include "services/ads_manager.h"
#include "services/custom_ad.h"
#include "services/more_game_data.h"
#include "services/more_games_list.h"
#include "services/more_games_loading.h"
#include "services/more_games_main_menu.h"
#include "support/local_http_server.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

namespace ui = korvane::content::ui;

// Reads in binary mode so that picture bytes arrive unchanged. A file that can't be opened gives
// an empty string, not an error, so a wrong asset name shows up later as a picture that isn't
// valid.
std::string Asset(const std::string& name) {
    std::ifstream file(std::string(KORVANE_ASSET_DIR) + "/more_games/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The arguments go into the XML unescaped, so a name or link containing & or < would change the
// document's structure. The spelling GameRatting has to stay: it is the element name the feed
// reader asks for, as its log message about a missing child shows.
std::string Game(const std::string& name, const std::string& rating, const std::string& icon,
                 const std::string& shot, const std::string& link = "https://play.google.com/store/apps/x") {
    return "<Game><GameName>" + name + "</GameName><GameRatting>" + rating + "</GameRatting><PlayStoreLink>" +
           link + "</PlayStoreLink><GameIcon>" + icon + "</GameIcon><GameScreenshot>" + shot +
           "</GameScreenshot></Game>";
}

// The section is the element that wraps the games. Games under the default, Android, are read,
// while the same list under iOS counts as no games.
std::string Feed(const std::string& games, const std::string& section = "Android") {
    return "<MoreGames><" + section + "><AccountName>Korvane Studio</AccountName>" + games + "</" + section +
           "></MoreGames>";
}

// A PNG signature and header that claim a picture far beyond any cap, with no pixels.
std::string HugePngHeader() {
    // Each piece is given its length because the bytes include zeros; without it the string would
    // end at the first zero and the header would be cut short.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // The chunk length 0x0d is 13: four bytes of width, four of height and the five that follow
    // them.
    png += std::string("\0\0\0\x0dIHDR", 8);
    // 0x000186a0 is 65536 + 34464 = 100000, with the highest byte first.
    png += std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8);  // 100000 x 100000
    png += std::string("\x08\x06\0\0\0", 5);
    png += std::string("\0\0\0\0", 4);  // checksum, not checked before the size
    return png;
}

// The feed object of the start-up scene over a canvas, with its pictures on 127.0.0.1.
class MoreGamesTest : public ::testing::Test {
protected:
    // The ad network is a single instance that outlives a test, so it is reset here and again in
    // TearDown to keep recorded calls from leaking into the next test. The six pictures are served
    // before any feed starts, so a feed can refer to them at once.
    void SetUp() override {
        engine::sdk::AdNetwork::Instance().Reset();
        canvas = &ui::Canvas("Canvas").gameObject;
        ads = &world.SpawnNamed<AdsManager>("AdsManager");
        ads->SetCanvas(canvas);
        for (const char* name : {"harbour_run_icon.png", "sky_courier_icon.png", "mine_rescue_icon.png"})
            server.Serve(std::string("/img/") + name, Asset(name), "image/png");
        for (const char* name : {"harbour_run_shot.jpg", "sky_courier_shot.jpg", "mine_rescue_shot.jpg"})
            server.Serve(std::string("/img/") + name, Asset(name), "image/jpeg");
    }
    void TearDown() override { engine::sdk::AdNetwork::Instance().Reset(); }

    // The body is served before the feed object exists, so its first request already finds an
    // answer. The path also matters for relative picture addresses, which are resolved against it.
    MoreGameData& StartFeed(const std::string& body, std::string path = "/feed.xml") {
        server.Serve(path, body, "text/xml");
        return StartFeedAt(server.Url(path));
    }
    MoreGameData& StartFeedAt(const std::string& url) {
        auto& go = engine::GameObject::Create("MoreGameData");
        // The object is kept inactive while its fields are filled, so the component becomes active
        // with its address, product name and both interstitial templates already set.
        go.SetActive(false);
        data = &go.AddComponent<MoreGameData>();
        data->URL = url;
        data->productName = "Korvane";
        data->InterstitialTop = korvane::content::prefabs::MoreGamesInterstitial(true);
        data->InterstitialBottom = korvane::content::prefabs::MoreGamesInterstitial(false);
        go.SetActive(true);
        return *data;
    }
    // Steps until the feed was read and every picture it could fetch has ended.
    void AwaitFeed(int pictures) {
        // An entry counts once it is non-null, even if the picture is invalid, because a failed
        // download is stored too. The number must therefore be that of the downloads that end with
        // an entry, not of the good pictures; a wrong number makes the wait fail. The log
        // condition covers the feed itself, which matters when no pictures are expected. A failed
        // ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(engine::testing::StepUntilAnswered(world, [&] {
            int arrived = 0;
            for (const auto& t : data->Icons) arrived += t != nullptr;
            for (const auto& t : data->ScreenShots_Saved) arrived += t != nullptr;
            return arrived == pictures &&
                   (engine::Log::Contains("Count = ") || engine::Log::Contains("no games"));
        }));
        world.Step(3);
    }

public:
    // Public because the feed builders of the bad-feed cases are plain functions outside the
    // class. Sky Courier uses one address relative to the feed and one relative to the host; with
    // the feed at /feed.xml both lead into /img/, so waiting for six pictures also tests how
    // addresses are resolved.
    std::string ThreeGames() {
        return Feed(Game("Harbour Run", "4.5", server.Url("/img/harbour_run_icon.png"),
                         server.Url("/img/harbour_run_shot.jpg")) +
                    Game("Sky Courier", "4.2", "img/sky_courier_icon.png", "/img/sky_courier_shot.jpg") +
                    Game("Mine Rescue", "3.9", server.Url("/img/mine_rescue_icon.png"),
                         server.Url("/img/mine_rescue_shot.jpg")));
    }

protected:
    // Members are destroyed in reverse order, so the server goes before the world. The raw
    // pointers below own nothing; they refer to objects in the scene and are usable only as long
    // as those objects exist.
    engine::testing::World world;
    engine::testing::LocalHttpServer server;
    engine::GameObject* canvas = nullptr;
    AdsManager* ads = nullptr;
    MoreGameData* data = nullptr;
};

// Six pictures are three icons and three screenshots. The widths 64 and 320 tell the two kinds
// apart, so swapped arrays would be noticed.
TEST_F(MoreGamesTest, AGoodFeedFillsEveryGameAndItsPictures) {
    StartFeed(ThreeGames());
    AwaitFeed(6);
    EXPECT_EQ(data->ElementLength, 3);
    EXPECT_EQ(data->count, 3);
    EXPECT_EQ(data->AccountTitle, "Korvane Studio");
    EXPECT_THAT(data->GameName, ElementsAre("Harbour Run", "Sky Courier", "Mine Rescue"));
    EXPECT_THAT(data->RattingNum, ElementsAre("4.5", "4.2", "3.9"));
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(data->Icons[i] && data->Icons[i]->Valid()) << i;
        EXPECT_EQ(data->Icons[i]->Width(), 64);
        ASSERT_TRUE(data->ScreenShots_Saved[i] && data->ScreenShots_Saved[i]->Valid()) << i;
        EXPECT_EQ(data->ScreenShots_Saved[i]->Width(), 320);
    }
    // Set by hand because the normal choice is random; index 0 makes Harbour Run the expected
    // answer.
    data->gameIndex = 0;
    EXPECT_TRUE(data->IsReady());
    auto shown = data->LoadingData();
    EXPECT_EQ(shown.title, "Harbour Run");
    EXPECT_FLOAT_EQ(shown.rateValue, 0.9f) << "4.5 of 5 stars";
    ASSERT_TRUE(shown.icon);
    EXPECT_EQ(shown.icon->Pivot(), engine::Vector2(0, 0));
    EXPECT_FLOAT_EQ(shown.icon->PixelsPerUnit(), 100.0f);
}

// The body is a plain function pointer, so a case's lambda can capture nothing and receives the
// fixture as its argument instead. The logged text doubles as the signal that the feed has been
// judged.
struct BadFeed {
    const char* name;
    std::string (*body)(MoreGamesTest&);
    const char* logged;
};

class MoreGamesBadFeed : public MoreGamesTest, public ::testing::WithParamInterface<BadFeed> {};

// One faulty feed must yield nothing at all, even if some of its games are complete. The extra
// half second after the refusal gives a picture fetch that was wrongly started time to show
// itself.
TEST_P(MoreGamesBadFeed, GivesNoGamesAndFetchesNothing) {
    StartFeed(GetParam().body(*this));
    ASSERT_TRUE(
        engine::testing::StepUntilAnswered(world, [] { return engine::Log::Contains(GetParam().logged); }));
    world.StepSeconds(0.5f);
    EXPECT_EQ(data->ElementLength, 0);
    EXPECT_THAT(data->GameName, IsEmpty());
    EXPECT_THAT(data->Icons, IsEmpty());
    EXPECT_FALSE(engine::Log::Contains("process games"));
    EXPECT_FALSE(data->IsReady());
}

// The last argument names each case after its name field, which therefore has to be unique and
// made of letters, digits or underscores to be accepted by GoogleTest.
INSTANTIATE_TEST_SUITE_P(
    Feeds, MoreGamesBadFeed,
    ::testing::Values(BadFeed{"AGameMissingAChild",
                              [](MoreGamesTest& t) {
                                  std::string feed = t.ThreeGames();
                                  // Only Sky Courier is rated 4.2, so exactly one game loses its
                                  // rating. Games are counted from 0, which is why the second one
                                  // is reported as game 1. The complete first and third games are
                                  // dropped along with it.
                                  const std::string drop = "<GameRatting>4.2</GameRatting>";
                                  feed.erase(feed.find(drop), drop.size());
                                  return feed;
                              },
                              "game 1 of the feed has no GameRatting"},
                      BadFeed{"NotXml",
                              [](MoreGamesTest&) { return std::string("<html><body>502 Bad Gateway"); },
                              "not XML"},
                      BadFeed{"TooManyGames",
                              [](MoreGamesTest&) {
                                  std::string games;
                                  // 101 games is the smallest list above the limit of 100.
                                  for (int i = 0; i < 101; ++i)
                                      games += Game("G" + std::to_string(i), "4", "a.png", "b.jpg");
                                  return Feed(games);
                              },
                              "more than 100"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoreGamesTest, AGameListUnderAnotherSectionCountsAsNone) {
    StartFeed(Feed(Game("Harbour Run", "4", "a.png", "b.jpg"), "iOS"));
    world.StepSeconds(0.5f);
    ASSERT_TRUE(engine::testing::StepUntilAnswered(
        world, [] { return engine::Log::Contains("MoreGameData: feed"); }));
    world.Step(2);
    EXPECT_EQ(data->ElementLength, 0);
    EXPECT_FALSE(engine::Log::Contains("process games"));
}

// The response never ends by itself, so the wait can succeed only if the reader stops at its own
// byte limit. The limit is taken from the class, so the test follows a change to it.
TEST_F(MoreGamesTest, AnEndlessFeedIsCutOffAtItsCap) {
    server.ServeEndless("/feed.xml", "text/xml");
    StartFeedAt(server.Url("/feed.xml"));
    ASSERT_TRUE(
        engine::testing::StepUntilAnswered(world, [] { return engine::Log::Contains("could not be read"); }));
    EXPECT_TRUE(engine::Log::Contains("larger than " + std::to_string(MoreGameData::kMaxFeedBytes)));
    EXPECT_EQ(data->ElementLength, 0);
}

// Two outcomes are kept apart here: a picture that was fetched but refused leaves a non-null,
// invalid texture, while an address refused up front leaves a null entry. The three icons take the
// first path and the three screenshots the second, hence the wait for three entries, not six.
TEST_F(MoreGamesTest, PicturesMustBeWebAddressesOfPngOrJpegWithinTheCap) {
    server.Serve("/img/huge.png", HugePngHeader(), "image/png");
    server.Serve("/img/plain.gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", "image/gif");
    // The icon's own address is plain http and passes the address check, so the refusal has to
    // happen when the redirect is followed.
    server.Redirect("/img/jump.png", "file:///etc/hostname");
    StartFeed(Feed(Game("Huge", "4", "img/huge.png", "file:///etc/hostname") +
                   Game("Gif", "4", "img/plain.gif", "javascript:alert(1)") +
                   Game("Jump", "4", "img/jump.png", "ftp://127.0.0.1/shot.jpg")));
    AwaitFeed(3);
    EXPECT_TRUE(engine::Log::Contains("picture too large (100000x100000"));
    EXPECT_TRUE(engine::Log::Contains("neither a PNG nor a JPEG"));
    EXPECT_TRUE(engine::Log::Contains("\"file\" not supported")) << "the redirect into the disk was refused";
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(data->Icons[i]) << "the download ended, so the entry is stored";
        EXPECT_FALSE(data->Icons[i]->Valid()) << i;
        EXPECT_FALSE(data->ScreenShots_Saved[i]) << "never fetched: " << data->GameScreenshot[i];
    }
    // One message for each screenshot. The redirect isn't among them, as it is refused by the
    // transfer with a different message.
    EXPECT_EQ(engine::Log::Count("is not an http or https address"), 3);
}

// A raw line break in a game's name would look like a separate log entry, and an escape sequence
// could alter a terminal. The loop goes through all log lines, so the picture address with its tab
// is covered as well as the name.
TEST_F(MoreGamesTest, FeedTextIsEscapedBeforeItIsLogged) {
    StartFeed(Feed(Game("Evil\n[error] faked line\x1b[2J", "4", "/img/missing\tname.png", "x.jpg")));
    AwaitFeed(1);
    for (const auto& line : engine::Log::Lines()) {
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find('\x1b'), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find('\t'), std::string::npos) << line.text;
    }
    // The doubled backslashes stand for single ones: the log holds the visible characters \n and
    // \x1b in place of the control bytes.
    EXPECT_TRUE(engine::Log::Contains("Evil\\n[error] faked line\\x1b[2J"));
}

// The fill is the rating divided by 5 and held between 0 and 1: 4.5 gives 0.9, 2.5e-1 gives 0.05,
// and 7 would give 1.4 but stops at 1. Blanks around the number are accepted, but leftover text
// such as the x in 4.5x makes the whole rating 0. Infinity also gives 0, not a full bar.
TEST(MoreGamesRating, ReadsADotDecimalAndFillsWithinZeroToOne) {
    const std::pair<const char*, float> cases[] = {
        {"4.5", 0.9f},  {"5", 1.0f},   {"0", 0.0f},   {" 3.0 ", 0.6f},  {"7", 1.0f},
        {"-1", 0.0f},   {"1e1", 1.0f}, {"4,5", 0.0f}, {"", 0.0f},       {"abc", 0.0f},
        {"4.5x", 0.0f}, {"nan", 0.0f}, {"inf", 0.0f}, {"2.5e-1", 0.05f}};
    for (auto [text, fill] : cases)
        EXPECT_FLOAT_EQ(MoreGameData::RatingFill(text), fill) << '"' << text << '"';
}

// The choice is random, so it is repeated 200 times to make a stray pick of game 0 very likely to
// show. Only the names matter, so the test waits for the game count and not for the pictures.
TEST_F(MoreGamesTest, TheChoiceAvoidsAGameNamedLikeThisOne) {
    StartFeed(Feed(Game("Korvane Battle Royale", "4", "a.png", "b.jpg") +
                   Game("Sky Courier", "4", "a.png", "b.jpg") + Game("Mine Rescue", "4", "a.png", "b.jpg")));
    ASSERT_TRUE(engine::testing::StepUntilAnswered(world, [&] { return data->ElementLength == 3; }));
    data->productName = "Korvane Battle Royale";
    for (int i = 0; i < 200; ++i) {
        data->SetGameIndex();
        ASSERT_NE(data->gameIndex, 0) << "pick " << i;
        // An identical name scores 21 here, the length of Korvane Battle Royale, so a match length
        // of at most 10 is well away from the game itself.
        EXPECT_LE(data->gameMatchLength(), 10);
    }
}

// With a single game every pick is a match, so the search has to give up: one first pick and 30
// retries make the 31 log lines, while the counter stands at 30. The log is cleared first so that
// only this call's picks are counted.
TEST_F(MoreGamesTest, WithOnlyItsOwnNameTheLastOfThirtyOnePicksStands) {
    StartFeed(Feed(Game("Korvane Battle Royale", "4", "a.png", "b.jpg")));
    ASSERT_TRUE(engine::testing::StepUntilAnswered(world, [&] { return data->ElementLength == 1; }));
    data->productName = "Korvane Battle Royale";
    engine::Log::Clear();
    data->SetGameIndex();
    EXPECT_EQ(data->gameIndex, 0);
    EXPECT_EQ(data->gameRandomCount, 30);
    EXPECT_EQ(engine::Log::Count("math Count :21"), 31);
}

TEST_F(MoreGamesTest, OnlyWebStoreAddressesAreOpened) {
    EXPECT_TRUE(MoreGameData::OpenUrl("https://play.google.com/store/apps/details?id=a"));
    for (const char* bad :
         {"market://details?id=a", "javascript:alert(1)", "file:///etc/passwd", "intent://x"})
        EXPECT_FALSE(MoreGameData::OpenUrl(bad)) << bad;
    // The one recorded address is the accepted one; the refused four must leave no trace here.
    EXPECT_EQ(engine::Application::OpenedUrls().size(), 1u);
}

// The feed holds a single game, so a random choice can only be Harbour Run. The trace is cleared
// after loading, and the counts in the tests start from zero.
class MoreGamesInterstitial : public MoreGamesTest {
protected:
    void SetUp() override {
        MoreGamesTest::SetUp();
        StartFeed(Feed(Game("Harbour Run", "4.5", server.Url("/img/harbour_run_icon.png"),
                            server.Url("/img/harbour_run_shot.jpg"))));
        AwaitFeed(2);
        engine::Trace::ClearRecorded();
    }
    // Counts every screen event, whichever view caused it; a banner adds one just as an
    // interstitial does.
    static int Shown() { return static_cast<int>(engine::Trace::RecordedEvents("screen").size()); }
};

TEST_F(MoreGamesInterstitial, IsFilledWithTheChosenGame) {
    data->ShowMoreGamesInterstitial();
    world.Step(3);
    auto* shown = data->tempInterstitial.Get();
    ASSERT_NE(shown, nullptr);
    // The interstitial is placed under the canvas that was given to the ads manager, not one it
    // looks up itself.
    EXPECT_EQ(shown->transform.Parent(), &canvas->transform);
    auto* view = shown->GetComponent<Korvane::MoreGames_Loading>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title->text, "Harbour Run");
    EXPECT_EQ(view->account->text, "Korvane Studio");
    EXPECT_FLOAT_EQ(view->stars->FillAmount(), 0.9f);
    ASSERT_TRUE(view->splash->sprite);
    EXPECT_EQ(view->splash->sprite->Size(), engine::Vector2(320, 180));
    EXPECT_EQ(Shown(), 1);

    // The button leads to the chosen game's own store link, here the default of the Game helper.
    ASSERT_TRUE(engine::Ui::Click(*view->download));
    EXPECT_THAT(engine::Application::OpenedUrls(), ElementsAre("https://play.google.com/store/apps/x"));
    ASSERT_TRUE(engine::Ui::Click(*view->ExitButton));
    world.Step();
    EXPECT_FALSE(data->tempInterstitial);
    EXPECT_FALSE(data->IsIntertitial);
}

// The second request arrives through the ads manager's pause hook, so the guard has to hold for
// every route and not just for direct calls. The final count of 2 is the first interstitial plus
// the one from the home button after the hide.
TEST_F(MoreGamesInterstitial, ASecondRequestIsIgnoredWhileTheFirstIsOnScreen) {
    data->ShowMoreGamesInterstitial();
    ads->OnGamePause();
    world.Step();
    EXPECT_EQ(Shown(), 1);
    data->HideMoreGamesInterstitial();
    world.Step();
    ads->OnHomeButton();
    ads->OnReplayButton();  // not a cross-promotion moment
    world.Step();
    EXPECT_EQ(Shown(), 2);
}

// The interstitial is a child of the canvas and disappears with it, without
// HideMoreGamesInterstitial ever being called. If the flag stayed set, later requests would be
// ignored. The ads manager needs a new canvas afterwards because the old one is gone.
TEST_F(MoreGamesInterstitial, TheFlagClearsWhenASceneChangeTakesTheInterstitial) {
    data->ShowMoreGamesInterstitial();
    world.Step();
    ASSERT_TRUE(data->IsIntertitial);
    engine::Destroy(*canvas);  // as a scene change does
    world.Step();
    EXPECT_FALSE(data->IsIntertitial);
    ads->SetCanvas(&ui::Canvas("NextCanvas").gameObject);
    data->ShowMoreGamesInterstitial();
    world.Step();
    EXPECT_EQ(Shown(), 2) << "the next scene gets its cross-promotion again";
}

// A request without a canvas shows nothing but still blocks the next one, even once the canvas is
// back. Only the hide releases it, so the count goes from 0 to 1 after that.
TEST_F(MoreGamesInterstitial, WithoutACanvasLaterRequestsWaitForAHide) {
    ads->SetCanvas(nullptr);
    data->ShowMoreGamesInterstitial();
    ads->SetCanvas(canvas);
    data->ShowMoreGamesInterstitial();
    world.Step();
    EXPECT_EQ(Shown(), 0);
    data->HideMoreGamesInterstitial();
    data->ShowMoreGamesInterstitial();
    world.Step();
    EXPECT_EQ(Shown(), 1);
}

TEST_F(MoreGamesTest, TheMenuPanelRotatesTheGamesWhoseIconsArrived) {
    StartFeed(ThreeGames());
    AwaitFeed(6);
    auto& panelObject = ui::Rect(canvas->transform, "Panel", {0, 0}, {520, 140});
    // Inactive while it is set up, so the panel doesn't start before its template, parent and
    // swipe time are in place.
    panelObject.SetActive(false);
    auto& panel = panelObject.AddComponent<Korvane::MoreGames_MainMenu>();
    panel.item = korvane::content::prefabs::MoreGamesItem();
    panel.itemsParent = &panelObject;
    panel.swipeTime = 2;
    panelObject.SetActive(true);
    world.Step(3);
    ASSERT_EQ(panel.gamesList.size(), 3u);
    EXPECT_EQ(panel.gamesList[1]->gameObject.name, "Sky Courier");
    EXPECT_EQ(panel.gamesList[1]->title->text, "Sky Courier");
    std::vector<std::string> seen;
    // Each round samples the panel and then advances by one swipe time, so twelve samples cover 24
    // seconds of rotation. The order of the games is left open; only one being active at a time is
    // required.
    for (int i = 0; i < 12; ++i) {
        int active = 0;
        for (const auto& item : panel.gamesList) active += item->gameObject.ActiveSelf();
        EXPECT_EQ(active, 1) << "one game at a time";
        seen.push_back(panel.currentGame->gameObject.name);
        world.StepSeconds(2);
    }
    // Sorting comes first because std::unique removes only neighbouring duplicates.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_GE(seen.size(), 2u) << "the panel changes games";
    // The panel reports itself once, however many times it changes games.
    EXPECT_EQ(engine::Trace::RecordedEvents("screen").size(), 1u);

    ASSERT_TRUE(engine::Ui::Click(*panel.currentGame->Download));
    EXPECT_EQ(engine::Application::OpenedUrls().size(), 1u);
}

TEST_F(MoreGamesTest, TheMenuPanelWithoutGamesSaysSo) {
    StartFeed(Feed(Game("Harbour Run", "4", "", "")));
    ASSERT_TRUE(engine::testing::StepUntilAnswered(world, [&] { return data->ElementLength == 1; }));
    // Puts an invalid texture in the game's slot and a null in an extra one, so the panel has to
    // cope with both kinds of missing icon and with more icons than games.
    data->Icons[0] = engine::Texture::Invalid("x");
    data->Icons.push_back(nullptr);
    auto& panel = world.Spawn<Korvane::MoreGames_MainMenu>();
    world.Step(3);
    EXPECT_THAT(panel.gamesList, IsEmpty()) << "no item template";
    EXPECT_TRUE(engine::Log::Contains("Games Not Available"));
}

TEST_F(MoreGamesTest, OnlyOneFeedSurvivesAndTheBundledFeedReadsItsPicturesBesideIt) {
    auto& first = StartFeedAt(korvane::content::DefaultFeedAddress());
    auto& second = engine::GameObject::Create("Second").AddComponent<MoreGameData>();
    // Unlike a plain reference, this handle can still be tested after its object is destroyed,
    // which is how the test sees that the second feed was removed.
    engine::Ref<engine::GameObject> secondObject(&second.gameObject);
    data = &first;
    AwaitFeed(6);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(MoreGameData::Instance(), &first);
    EXPECT_EQ(first.ElementLength, 3);
    for (const auto& icon : first.Icons) EXPECT_TRUE(icon && icon->Valid());
}

// While the interstitial is up a banner request is dropped, not queued: after the hide it has to
// be asked for again. Of the two requests that follow, only one creates a banner, which gives two
// screen events in total.
TEST_F(MoreGamesInterstitial, TheBannerStaysAwayWhileTheInterstitialIsUp) {
    data->BannerBottom = korvane::content::prefabs::MoreGamesItem();
    data->ShowMoreGamesInterstitial();
    data->ShowMoreGamesBanner();
    world.Step();
    EXPECT_FALSE(data->tempBanner);
    data->HideMoreGamesInterstitial();
    data->ShowMoreGamesBanner();
    data->ShowMoreGamesBanner();
    world.Step();
    ASSERT_TRUE(data->tempBanner);
    EXPECT_EQ(engine::Trace::RecordedEvents("screen").size(), 2u) << "one interstitial, one banner";
    data->HideMoreGamesBanner();
    world.Step();
    EXPECT_FALSE(data->tempBanner);
    EXPECT_FALSE(data->IsBanner);
}

TEST_F(MoreGamesTest, ACustomAdTakesTheNetworksBannerAwayWhenItIsHidden) {
    auto& custom = world.Spawn<CustomAd>();
    world.Step();
    // Keeps only the two banner calls, in their order, so other traffic to the ad network doesn't
    // disturb the comparison.
    auto calls = [] {
        std::vector<std::string> names;
        for (const auto& c : engine::sdk::AdNetwork::Instance().Calls())
            if (c.call == "HideBanner" || c.call == "DestroyBanner") names.push_back(c.call);
        return names;
    };
    EXPECT_THAT(calls(), IsEmpty());
    // No world step follows, so the calls have to be made during deactivation itself, hiding the
    // banner before destroying it.
    custom.gameObject.SetActive(false);
    EXPECT_THAT(calls(), ElementsAre("HideBanner", "DestroyBanner"));
}

}  // namespace
