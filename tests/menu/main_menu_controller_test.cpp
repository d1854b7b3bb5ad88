/*
 * Runs the main menu in a real engine and checks its screens, welcome gift, rewarded videos,
 * purchase, ad moments and settings. StartGame builds a world, a profile and the ads manager and
 * registers the scenes; a test then adjusts saves, settings or the ad network, and OpenMenu loads
 * the menu that reads them. Tests press controls by name, advance time, and compare the menu's
 * fields with the profile, the stored settings, the trace and the log. What the menu should find
 * at creation has to be in place before OpenMenu, and StartGame makes earlier menu references
 * invalid.
 */
#include "menu/main_menu_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/main_menu_scene.h"
#include "content/profile_reader.h"
#include "content/service_content.h"
#include "core/generic.h"
#include "core/sound_controller.h"
#include "menu/main_menu_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/log.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/trace.h"
#include "platform/sdk/ad_network.h"
#include "platform/storage/prefs.h"
#include "platform/storage/saves.h"
#include "platform/testing/test_world.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/web/application.h"
#include "platform/web/quality.h"
#include "services/ads_manager.h"
#include "services/more_game_data.h"

using engine::GameObject;
using engine::Log;
using engine::Prefs;
using engine::sdk::AdConfig;
using engine::sdk::AdNetwork;
using engine::sdk::RewardOutcome;

namespace {

// The fragment is matched as plain text in the recorded line, so tests can pass a piece of its
// JSON, quotes included.
int CountTrace(const char* event, const std::string& fragment) {
    int n = 0;
    for (const auto& line : engine::Trace::RecordedEvents(event))
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

// Compares the whole call name, unlike CountTrace, which accepts a part of the line.
int CountCalls(const char* call) {
    int n = 0;
    for (const auto& c : AdNetwork::Instance().Calls())
        if (c.call == call) ++n;
    return n;
}

// A real engine with the ads manager of the start-up scene, the authored profile and the
// "MainMenu" and "Gameplay" scenes registered; each test opens the menu once it has set up
// what the menu should find.
class MainMenuScene : public ::testing::Test {
protected:
    void SetUp() override { StartGame(); }
    // The menu scene is built on a plain pointer to the profile, so the world goes first. Left to
    // member order, the profile would be destroyed before the world.
    void TearDown() override { world.reset(); }

    // A new run of the game; with a data directory it continues over that folder's saves.
    void StartGame(const std::string& dataDir = {}) {
        // The old engine has to be gone before the new one is constructed; assigning alone would
        // build the second while the first still exists. It also goes before its profile is
        // replaced below.
        world.reset();
        world = std::make_unique<engine::testing::World>();
        if (!dataDir.empty()) {
            // The folder is set first and the two stores are then reopened, so that they read from
            // it.
            engine::Paths::SetDataDirectory(dataDir);
            Prefs::Reopen();
            engine::Saves::Reopen();
        }
        // Nor does the privacy prompt, answered for good.
        Prefs::SetFloat("PolicyAgreed", 1);
        auto& net = AdNetwork::Instance();
        net.Reset();
        // Reset comes before SetConfig so that the short play time is what the run uses. It lets
        // the waits in the tests outlast a shown ad.
        AdConfig config;
        config.playSeconds = 0.5f;
        net.SetConfig(config);

        std::ifstream file(std::string(KORVANE_ASSET_DIR) + "/profile.json");
        std::stringstream text;
        text << file.rdbuf();
        profile = std::make_unique<MainMenuManager>();
        std::string error;
        ASSERT_TRUE(
            korvane::content::ProfileReader::ReadAuthored(nlohmann::json::parse(text.str()), *profile, error))
            << error;
        // Saved values go on top of the authored ones; the other order would undo the progress of
        // an earlier run.
        korvane::content::ProfileReader::LoadSaved(*profile);
        // Without a data directory, a player who took the welcome gift long ago: its panel
        // covers nothing.
        if (dataDir.empty()) profile->claimedRewards.push_back("StartCashAwarded");

        GameObject::Create("AdsManager").AddComponent<AdsManager>();
        // The scene builder runs when the menu is loaded, after this function has returned, so it
        // captures the profile's address by value. StartGame registers it again for each new
        // profile.
        MainMenuManager* p = profile.get();
        engine::SceneManager::Register(
            "MainMenu", 1, [p](engine::Scene& scene) { korvane::content::BuildMainMenuScene(scene, *p); });
        engine::SceneManager::Register("Gameplay", 2, [](engine::Scene&) {});
    }

    MainMenuController& OpenMenu() {
        EXPECT_TRUE(engine::SceneManager::Load("MainMenu"));
        // One frame lets the objects of the new scene start before the test looks at them.
        world->Step();
        MainMenuController* menu = MainMenuController::Instance();
        EXPECT_NE(menu, nullptr);
        // Valid until another scene is loaded or StartGame runs.
        return *menu;
    }

    // The ads manager has started and the menu's first interstitial has come and gone.
    void SettleAds() { world->StepSeconds(2.0f); }

    static GameObject* Find(const char* name) { return GameObject::Find(name); }

    // Presses an on-screen control as the player would; false when it is hidden or covered.
    static bool Click(const char* name) {
        GameObject* go = Find(name);
        if (!go) return false;
        // A name can belong to a button, a slider or a dropdown; the first kind found is pressed.
        engine::Component* control = go->GetComponent<engine::Button>();
        if (!control) control = go->GetComponent<engine::Slider>();
        if (!control) control = go->GetComponent<engine::Dropdown>();
        return control && engine::Ui::Click(*control);
    }

    // Find skips inactive objects, so this tells whether the object is active and not merely
    // whether it exists.
    static bool Shown(const char* name) { return Find(name) != nullptr; }

    int Cash() const { return profile->GetTotalCashCount(); }

    std::unique_ptr<engine::testing::World> world;
    std::unique_ptr<MainMenuManager> profile;
};

// --- screens ---

TEST_F(MainMenuScene, CreationOpensTheMenuWithItsTopBar) {
    MainMenuController& menu = OpenMenu();
    EXPECT_EQ(menu.currentIndex, menu.screenIndex.menu);
    EXPECT_EQ(menu.previousIndex, menu.screenIndex.exit);
    EXPECT_TRUE(Shown("MenuScreen"));
    EXPECT_FALSE(Shown("ExitScreen"));
    EXPECT_TRUE(menu.isTopBar);
    EXPECT_EQ(CountTrace("screen", "\"name\":\"Menu\""), 1);
    EXPECT_EQ(Prefs::GetInt("weapon_7", 0), 1);
    EXPECT_EQ(menu.dollars, Cash());
    EXPECT_EQ(menu.totalDollarsText->text, std::to_string(Cash()));
    auto* sound = Korvane::Controller::SoundController::Instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->musicSource->clip);
    EXPECT_EQ(sound->musicSource->clip->Name(), "MainMenu");
    EXPECT_TRUE(sound->musicSource->IsPlaying());
}

TEST_F(MainMenuScene, TheEraseSwitchClearsTheSettingsBeforeTheMenuWritesItsOwn) {
    Prefs::SetInt("Grenades", 3);
    {
        engine::BuildScope scope;  // authored before it wakes
        GameObject::Create("ErasingMenu").AddComponent<MainMenuController>().eraseSettings = true;
    }
    // Grenades being gone shows the erase ran, and weapon_7 being there shows it ran before the
    // menu stored its own value.
    EXPECT_FALSE(Prefs::HasKey("Grenades"));
    EXPECT_FALSE(Prefs::HasKey("StartCashAwarded"));
    EXPECT_EQ(Prefs::GetInt("weapon_7", 0), 1);
}

TEST_F(MainMenuScene, BackOnTheMenuOpensExitWithItsAdMomentAndElsewhereReturnsToTheMenu) {
    MainMenuController& menu = OpenMenu();
    ASSERT_TRUE(Click("BackButton"));
    EXPECT_EQ(menu.currentIndex, menu.screenIndex.exit);
    EXPECT_TRUE(Shown("ExitScreen"));
    EXPECT_EQ(CountTrace("ad_moment", "OnExitScreen"), 1);
    // Time for the bar to slide: it rests at y 130 when hidden and at 0 when shown.
    world->StepSeconds(0.3f);
    EXPECT_FALSE(menu.isTopBar) << "the exit screen has no top bar";
    EXPECT_EQ(menu.topBar->AnchoredPosition(), engine::Vector2(0, 130));

    ASSERT_TRUE(Click("BackButton"));
    EXPECT_EQ(menu.currentIndex, menu.screenIndex.menu);
    world->StepSeconds(0.3f);
    EXPECT_EQ(menu.topBar->AnchoredPosition(), engine::Vector2(0, 0));

    for (const char* tab : {"SettingsButton", "StoreButton", "InventoryButton", "StatsButton"}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(Click(tab));
        EXPECT_NE(menu.currentIndex, menu.screenIndex.menu);
        ASSERT_TRUE(Click("BackButton"));
        EXPECT_EQ(menu.currentIndex, menu.screenIndex.menu);
        EXPECT_TRUE(Shown("MenuScreen"));
    }
    EXPECT_EQ(CountTrace("ad_moment", "OnExitScreen"), 1) << "only the menu's back leads to the exit screen";
}

TEST_F(MainMenuScene, TabsAreMarkedWithTheirColours) {
    MainMenuController& menu = OpenMenu();
    ASSERT_TRUE(Click("SettingsButton"));
    EXPECT_EQ(menu.screens[3].buttonImage->color, menu.selectedColor);
    EXPECT_EQ(menu.screens[1].buttonImage->color, menu.normalColor);
    EXPECT_TRUE(Shown("SettingsScreen"));
    EXPECT_FALSE(Shown("MenuScreen"));
    EXPECT_EQ(CountTrace("screen", "\"name\":\"Settings\""), 1);
}

TEST_F(MainMenuScene, OpeningTheOpenScreenChangesNothingNotEvenTheTopBar) {
    MainMenuController& menu = OpenMenu();
    // The bar is hidden by hand so that a real opening would give itself away by bringing it back.
    menu.HideTopBar();
    int screensShown = static_cast<int>(engine::Trace::RecordedEvents("screen").size());
    menu.OpenScreen(menu.currentIndex);
    world->StepSeconds(0.3f);
    EXPECT_FALSE(menu.isTopBar);
    EXPECT_EQ(menu.previousIndex, menu.screenIndex.exit);
    EXPECT_TRUE(Shown("MenuScreen"));
    EXPECT_EQ(static_cast<int>(engine::Trace::RecordedEvents("screen").size()), screensShown);
}

TEST_F(MainMenuScene, ScreenNumbersOutsideTheListAreRefused) {
    MainMenuController& menu = OpenMenu();
    // One number below zero and two past the end.
    for (int index : {-1, 11, 1000}) {
        SCOPED_TRACE(index);
        Log::Clear();
        menu.OpenScreen(index);
        EXPECT_EQ(menu.currentIndex, menu.screenIndex.menu);
        EXPECT_TRUE(Shown("MenuScreen"));
        EXPECT_TRUE(Log::Contains("there is no screen " + std::to_string(index)));
    }
}

TEST_F(MainMenuScene, AScreenWithoutObjectBecomesCurrentButShowsNothing) {
    MainMenuController& menu = OpenMenu();
    // The missing object does not stop the change: the current number moves to the store and the
    // menu is still hidden, but the top bar is not touched.
    menu.screens[static_cast<std::size_t>(menu.screenIndex.store)]._Object = nullptr;
    menu.HideTopBar();
    menu.OpenScreen(menu.screenIndex.store);
    EXPECT_EQ(menu.currentIndex, menu.screenIndex.store);
    EXPECT_FALSE(Shown("MenuScreen"));
    EXPECT_FALSE(menu.isTopBar) << "the top bar is left as it was";
    ASSERT_TRUE(Click("BackButton"));
    EXPECT_TRUE(Shown("MenuScreen"));
}

TEST_F(MainMenuScene, PlayWalksFromInventoryToMissionToTheLevel) {
    MainMenuController& menu = OpenMenu();
    ASSERT_TRUE(Click("StoreButton"));
    ASSERT_TRUE(Click("PlayButton"));
    EXPECT_EQ(menu.currentIndex, menu.screenIndex.inventory)
        << "from the store the play button goes to inventory";
    ASSERT_TRUE(Click("PlayButton"));
    EXPECT_EQ(menu.currentIndex, menu.screenIndex.mission);
    // From the mission screen play starts the load, which is still pending while the loading
    // screen is up.
    ASSERT_TRUE(Click("PlayButton"));
    EXPECT_EQ(menu.currentIndex, menu.screenIndex.loading);
    EXPECT_TRUE(menu.IsLoadPending());
    EXPECT_EQ(CountTrace("banner", "\"action\":\"show\",\"position\":\"top\""), 1);

    // While the level loads the back button and further loads do nothing.
    EXPECT_FALSE(Click("BackButton")) << "the loading screen covers the menu";
    // The handlers are called directly because the covered buttons cannot be pressed. An unchanged
    // DestroyBanner count shows they left the loading screen's banner alone.
    int destroys = CountCalls("DestroyBanner");
    menu.OnExitButtonClicked();
    menu.OnLoadingButtonClick();
    menu.OnPlayButtonClick();
    EXPECT_EQ(menu.currentIndex, menu.screenIndex.loading);
    EXPECT_EQ(CountCalls("DestroyBanner"), destroys);

    ASSERT_TRUE(
        world->StepUntil([] { return engine::SceneManager::ActiveScene().Name() == "Gameplay"; }, 120));
    EXPECT_EQ(CountTrace("scene_loaded", "\"scene\":\"Gameplay\""), 1);
    EXPECT_EQ(MainMenuController::Instance(), nullptr);
}

TEST_F(MainMenuScene, MessagesHideAfterFourSecondsOnTheFirstMessagesTimer) {
    MainMenuController& menu = OpenMenu();
    // The first message sets a hide for 4 s and the second, at 2 s, one for 6 s. At 4.1 s the
    // first hide has removed the newer text and cancelled the later timer.
    menu.ShowMessageText("first");
    world->StepSeconds(2.0f);
    menu.ShowMessageText("second");
    EXPECT_TRUE(Shown("MessageText"));
    EXPECT_EQ(menu.MessageText->text, "second");
    world->StepSeconds(2.1f);
    EXPECT_FALSE(Shown("MessageText"));
    EXPECT_FALSE(menu.IsInvoking("HideMessgae")) << "hiding cancels every pending hide";
}

// --- the welcome gift ---

TEST_F(MainMenuScene, WelcomeGiftIsOfferedAfterASecondAndGivenOnceAcrossARestart) {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array.
    char tmpl[] = "/tmp/korvane-menu-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dataDir = tmpl;
    StartGame(dataDir);
    const int authored = Cash();
    MainMenuController* menu = &OpenMenu();
    world->StepSeconds(0.9f);
    EXPECT_FALSE(Shown("WelcomePanel"));
    world->StepSeconds(0.2f);
    ASSERT_TRUE(Shown("WelcomePanel"));

    ASSERT_TRUE(Click("TakeStartCashButton"));
    EXPECT_EQ(Cash(), authored + 250) << "the gift is credited when it is taken";
    EXPECT_EQ(Prefs::GetInt("StartCashAwarded", 0), 1);
    EXPECT_FALSE(Shown("WelcomePanel"));
    // The flying amount is on screen a frame after the gift was credited, so the cash does not
    // depend on the animation finishing.
    world->Step();
    EXPECT_TRUE(Shown("CurrencyToAd"));
    // Calls the handler directly since the panel is gone; the claim itself has to block a second
    // payment.
    menu->takeStartCashOnClick();
    EXPECT_EQ(Cash(), authored + 250) << "a second take gives nothing";

    // The game ends while the amount is still flying, then starts again over the same data.
    StartGame(dataDir);
    EXPECT_EQ(Cash(), authored + 250);
    // The first menu died with its world, so the pointer is fetched anew.
    menu = &OpenMenu();
    EXPECT_EQ(menu->totalDollarsText->text, std::to_string(authored + 250));
    world->StepSeconds(1.5f);
    EXPECT_FALSE(Shown("WelcomePanel"));
    EXPECT_EQ(Cash(), authored + 250);

    // World, settings and saves are closed before the folder they use is deleted.
    world.reset();
    Prefs::Close();
    engine::Saves::Close();
    std::filesystem::remove_all(dataDir);
}

// The settings file beside the saves is lost, or left behind by a run killed mid-way: the
// gift's fate follows the save, which holds the cash and the mark in one commit.
TEST_F(MainMenuScene, TheGiftFollowsTheSaveWhateverTheSettingsFileSays) {
    // With a current save only its own mark counts, so a settings flag without the mark still
    // leaves the gift on offer. A save from before the mark falls back to the flag, which is why
    // the third case gets no offer.
    struct Case {
        const char* what;
        bool takeFirst;     // the gift is taken in a first run
        bool loseSettings;  // the settings file is gone before the next run
        bool staleFlag;     // the settings say "taken", as an old run killed between commits left them
        bool legacySave;    // the save is from before the mark was kept in it
        bool offered;       // the next run offers the gift
    } cases[] = {
        {"taken, then the settings file is lost", true, true, false, false, false},
        {"the settings say taken but the save never got the cash", false, false, true, false, true},
        {"an old save, and the settings say taken", false, false, true, true, false},
        {"a new player", false, false, false, false, true},
    };
    for (const auto& c : cases) {
        char tmpl[] = "/tmp/korvane-gift-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        const std::string dataDir = tmpl;
        StartGame(dataDir);
        const int authored = Cash();
        if (c.takeFirst) {
            OpenMenu();
            world->StepSeconds(1.1f);
            ASSERT_TRUE(Click("TakeStartCashButton")) << c.what;
        }
        if (c.staleFlag) Prefs::SetInt("StartCashAwarded", 1);
        if (c.legacySave) {
            // A run that has not saved yet has no stored profile, so one is made from the profile
            // in memory.
            auto save =
                nlohmann::json::parse(engine::Saves::Get("profile").value_or(profile->ToSave().dump()));
            // Dropping the mark and setting version 1 gives the older form, for which the flag is
            // still consulted.
            save.erase("claimedRewards");
            save["version"] = 1;
            ASSERT_TRUE(engine::Saves::Put("profile", save.dump()));
        }
        // Everything is closed first so that the files are complete and free to be removed.
        world.reset();
        Prefs::Close();
        engine::Saves::Close();
        if (c.loseSettings) {
            std::filesystem::remove(dataDir + "/settings.db");
            // The write-ahead log can hold settings not yet merged into the database, so it has to
            // go too.
            std::filesystem::remove(dataDir + "/settings.db-wal");
        }
        StartGame(dataDir);
        // In the first case cash is authored + 250 and stays there after the last call; in the
        // second it is authored, then authored + 250.
        const int paid = c.takeFirst ? 250 : 0;
        EXPECT_EQ(Cash(), authored + paid) << c.what;
        MainMenuController& menu = OpenMenu();
        world->StepSeconds(1.1f);
        EXPECT_EQ(Shown("WelcomePanel"), c.offered) << c.what;
        // Called whether or not the panel is up: where the gift is not offered, it must pay
        // nothing.
        menu.takeStartCashOnClick();
        EXPECT_EQ(Cash(), authored + (c.offered ? 250 : paid)) << c.what;
        world.reset();
        Prefs::Close();
        engine::Saves::Close();
        std::filesystem::remove_all(dataDir);
    }
}

TEST_F(MainMenuScene, TheFlyingAmountReachesTheCounterAfterHalfASecond) {
    MainMenuController& menu = OpenMenu();
    const int before = Cash();
    // The profile gains 100 at once, while the counter changes when the 0.5 s flight ends: old
    // text at 0.3 s, new text at 0.7 s.
    menu.addRewardAfterWatchingAd();
    EXPECT_EQ(Cash(), before + 100);
    world->StepSeconds(0.3f);
    EXPECT_EQ(menu.totalDollarsText->text, std::to_string(before)) << "the counter waits for the show";
    world->StepSeconds(0.4f);
    EXPECT_EQ(menu.totalDollarsText->text, std::to_string(before + 100));
    EXPECT_FALSE(Shown("CurrencyToAd"));
    EXPECT_TRUE(Log::Contains("showAddCurrencyParticles"));
}

// --- rewarded videos and the purchase ---

TEST_F(MainMenuScene, ACashVideoIsCreditedOnceAndItsHandlerLetsGo) {
    OpenMenu();
    SettleAds();
    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    const int before = Cash();
    ASSERT_TRUE(Click("WatchVideoButton"));
    // The press subscribes one handler, which has to survive rewards of other kinds and leave with
    // its own.
    EXPECT_EQ(ads->OnRewardedVideoCallBack.Count(), 1);

    // Another screen's reward of another kind is not the cash handler's.
    ads->OnRewardedVideoCallBack.Invoke(RewardVideoResults::Completed, RewardType::InventoryItem, 200);
    EXPECT_EQ(Cash(), before);
    EXPECT_EQ(ads->OnRewardedVideoCallBack.Count(), 1);

    ASSERT_TRUE(world->StepUntil([&] { return Cash() != before; }, 120));
    EXPECT_EQ(Cash(), before + 100);
    EXPECT_EQ(ads->OnRewardedVideoCallBack.Count(), 0);
    EXPECT_NE(engine::Saves::Get(MainMenuManager::kSaveName)
                  .value_or("")
                  .find("\"totalCash\":" + std::to_string(before + 100)),
              std::string::npos)
        << "the credit is saved at once";

    // Leaving the menu during the show loses nothing, and nothing arrives twice.
    Find("Canvas")->SetActive(false);
    world->StepSeconds(3.0f);
    EXPECT_EQ(Cash(), before + 100);
}

TEST_F(MainMenuScene, AVideoThatIsNotWatchedToTheEndCreditsNothingAndLeavesNoHandler) {
    for (RewardOutcome outcome : {RewardOutcome::Skipped, RewardOutcome::Failed}) {
        SCOPED_TRACE(engine::sdk::Name(outcome));
        // Each outcome gets a new game so that neither cash nor handlers carry over.
        StartGame();
        OpenMenu();
        SettleAds();
        // Changed after StartGame, which sets its own config; the current one is copied so that
        // the short play time is kept.
        AdConfig config = AdNetwork::Instance().Config();
        config.reward = outcome;
        AdNetwork::Instance().SetConfig(config);
        const int before = Cash();
        ASSERT_TRUE(Click("WatchVideoButton"));
        world->StepSeconds(2.0f);
        EXPECT_EQ(Cash(), before);
        EXPECT_EQ(AdsManager::Instance()->OnRewardedVideoCallBack.Count(), 0);
        EXPECT_TRUE(Log::Contains("Instance_OnRewardedVideoCallBack1"));
    }
}

TEST_F(MainMenuScene, WithoutAVideoTheCashButtonAsksForAConnection) {
    AdConfig config = AdNetwork::Instance().Config();
    config.rewardedFill = false;
    // In place before the first frame, so no video is ready and the press ends in a message: no
    // handler stays subscribed and no show is requested.
    AdNetwork::Instance().SetConfig(config);
    MainMenuController& menu = OpenMenu();
    SettleAds();
    ASSERT_TRUE(Click("WatchVideoButton"));
    EXPECT_TRUE(Shown("MessageText"));
    EXPECT_EQ(menu.MessageText->text, "Check Your Internet Connection...");
    EXPECT_EQ(CountCalls("ShowRewardedVideo"), 0);
    EXPECT_EQ(AdsManager::Instance()->OnRewardedVideoCallBack.Count(), 0);
}

TEST_F(MainMenuScene, TheGrenadeVideoAddsToTheStoredCountWithItsMessage) {
    Prefs::SetInt("Grenades", 3);
    MainMenuController& menu = OpenMenu();
    SettleAds();
    ASSERT_TRUE(Click("GrenadeVideoButton"));
    ASSERT_TRUE(world->StepUntil([] { return Prefs::GetInt("Grenades", 0) != 3; }, 120));
    // The reward is added to the 3 already stored, not written over them.
    EXPECT_EQ(Prefs::GetInt("Grenades", 0), 5);
    EXPECT_EQ(menu.MessageText->text, "2 Grenades are added to your inventory");
    EXPECT_TRUE(Log::Contains("1 grenade added"));
    EXPECT_EQ(AdsManager::Instance()->OnRewardedVideoCallBack.Count(), 0);
}

TEST_F(MainMenuScene, RemovingAdsStoresTheTextFlagWhenThePurchaseIsGranted) {
    MainMenuController& menu = OpenMenu();
    SettleAds();
    ASSERT_TRUE(Click("RemoveAdsButton"));
    ASSERT_TRUE(world->StepUntil([] { return Prefs::GetString("RemoveAds") == "true"; }, 120));
    EXPECT_EQ(menu.MessageText->text, "Ads are successfully removed");
    EXPECT_EQ(AdsManager::Instance()->OnItemPurchased.Count(), 0);
    // The same key is read as text and as a number, and each form has its own value: the purchase
    // leaves the number at 0 until RemoveAds writes 1.
    EXPECT_EQ(Prefs::GetInt("RemoveAds", 0), 0) << "the purchase writes the text form only";
    menu.RemoveAds();
    EXPECT_EQ(Prefs::GetInt("RemoveAds", 0), 1);
}

// --- ads at the menu's moments ---

TEST_F(MainMenuScene, TheRemoveAdsPromptIsAskedForOnEverySecondActivation) {
    // With the text flag set the prompt request leaves a line in the log.
    Prefs::SetString("RemoveAds", "true");
    const std::string asked = "Remove Ads has been purchased";
    MainMenuController& menu = OpenMenu();
    EXPECT_EQ(menu.removeadsPopUp, 1);
    EXPECT_EQ(Prefs::GetInt("removeadsPopUp", 0), 2);
    EXPECT_EQ(Log::Count(asked), 0);

    GameObject* canvas = Find("Canvas");
    // Switching the canvas off and on activates the menu again. The count it reads goes 1, 2, 3
    // while the stored one becomes 2, 3, 4; the prompt is asked for at 2, the even one.
    canvas->SetActive(false);
    canvas->SetActive(true);
    EXPECT_EQ(menu.removeadsPopUp, 2);
    EXPECT_EQ(Prefs::GetInt("removeadsPopUp", 0), 3);
    EXPECT_EQ(Log::Count(asked), 1);

    canvas->SetActive(false);
    canvas->SetActive(true);
    EXPECT_EQ(Prefs::GetInt("removeadsPopUp", 0), 4);
    EXPECT_EQ(Log::Count(asked), 1);
}

TEST_F(MainMenuScene, TheFirstInterstitialAndTheBottomBannerFollowCreation) {
    OpenMenu();
    // The interstitial is out by 1.1 s and the banner is not; it follows by 2.1 s.
    world->StepSeconds(1.1f);
    EXPECT_EQ(CountTrace("interstitial_shown", "\"placement\":\"first-ad\""), 1);
    EXPECT_EQ(CountTrace("banner", "\"action\":\"show\",\"position\":\"bottom\""), 0);
    world->StepSeconds(1.0f);
    EXPECT_EQ(CountTrace("banner", "\"action\":\"show\",\"position\":\"bottom\""), 1);
    EXPECT_EQ(AdsManager::Instance()->GetCanvas(), Find("Canvas"));
}

TEST_F(MainMenuScene, TheFirstInterstitialWaitsForAnAdAtMostTenTimes) {
    AdConfig config = AdNetwork::Instance().Config();
    config.interstitialFill = false;
    AdNetwork::Instance().SetConfig(config);
    OpenMenu();
    // Ten waits of 0.5 s make 5 s, which fits in the 7 s even after the opening delay. The show is
    // then requested once although no ad came.
    world->StepSeconds(7.0f);
    EXPECT_EQ(Log::Count("Waiting 0.5s more"), 10);
    EXPECT_EQ(Log::Count("ISShowInterstitial placementName: first-ad"), 1);
}

TEST_F(MainMenuScene, StorePagesAreOpenedWithAnEncodedQuery) {
    MainMenuController& menu = OpenMenu();
    ASSERT_TRUE(Click("RateUsButton"));
    ASSERT_TRUE(Click("MoreGamesButton"));
    // The space and the ampersand have to be encoded as %20 and %26; a bare ampersand would end
    // the id and start another parameter.
    menu.publisherNumber = "a b&c";
    menu.OnMoreGameButtonClick();
    // Only http and https addresses are opened, so this press is logged and the list stays at
    // three.
    menu.storeAddress = "javascript:alert(1)";
    Log::Clear();
    menu.OnRateUsButtonClick();
    EXPECT_TRUE(Log::Contains("is not an http or https address"));
    const auto& opened = engine::Application::OpenedUrls();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.korvane.game");
    EXPECT_EQ(opened[1], "https://play.google.com/store/apps/dev?id=7311420982645019830");
    EXPECT_EQ(opened[2], "https://play.google.com/store/apps/dev?id=a%20b%26c");
    EXPECT_EQ(CountTrace("ad_moment", "OnMoreGames"), 2);
}

// --- settings ---

TEST_F(MainMenuScene, TheSavedGraphicsLevelSurvivesMenuCreation) {
    for (GraphicsSettings level : {GraphicsSettings::Low, GraphicsSettings::Medium, GraphicsSettings::High}) {
        SCOPED_TRACE(static_cast<int>(level));
        StartGame();
        // Stored before the menu exists: filling the dropdown at creation must not write a default
        // back over it.
        profile->SetGraphicsSettingsLevel(level);
        MainMenuController& menu = OpenMenu();
        EXPECT_EQ(menu.graphicsSettingsDropDown->Value(), static_cast<int>(level));
        EXPECT_EQ(profile->GetGraphicsSettingsLevel(), level);
        EXPECT_EQ(engine::Quality::GetLevel(), static_cast<int>(level));
    }
    // The menu of the last round, still at High, so choosing 0 is a real change.
    MainMenuController& menu = *MainMenuController::Instance();
    menu.graphicsSettingsDropDown->SetValue(0);
    EXPECT_EQ(profile->GetGraphicsSettingsLevel(), GraphicsSettings::Low);
    EXPECT_EQ(engine::Quality::GetLevel(), 0);
    EXPECT_TRUE(engine::Quality::ExpensiveChangesApplied());
}

TEST_F(MainMenuScene, TheSoundButtonTogglesTheListenerAndItsIcon) {
    MainMenuController& menu = OpenMenu();
    // The flag works as a mute switch: false lets the listener play and shows SoundOnIcon, true
    // pauses it and shows SoundOffIcon.
    ASSERT_FALSE(profile->IsSoundOn()) << "the authored profile plays sound";
    EXPECT_FALSE(engine::AudioListener::Paused());
    EXPECT_EQ(menu.soundsImg->sprite, profile->mainMenuDetails.SoundOnIcon);
    ASSERT_TRUE(Click("SettingsButton"));
    EXPECT_EQ(CountTrace("ad_moment", "OnSettingsScreen"), 1);

    ASSERT_TRUE(Click("SoundButton"));
    EXPECT_TRUE(profile->IsSoundOn());
    EXPECT_TRUE(engine::AudioListener::Paused()) << "isSoundsON pauses the listener";
    EXPECT_EQ(menu.soundsImg->sprite, profile->mainMenuDetails.SoundOffIcon);
    EXPECT_EQ(menu.soundsImg->GetRectTransform().sizeDelta, engine::Vector2(64, 64));

    ASSERT_TRUE(Click("SoundButton"));
    EXPECT_FALSE(profile->IsSoundOn());
    EXPECT_FALSE(engine::AudioListener::Paused());
}

TEST_F(MainMenuScene, TheSensitivitySliderShowsAndWritesTheProfileValue) {
    // Set before the menu opens, because the slider takes its starting value from the profile.
    profile->SetSensitivityValue(1.75f);
    MainMenuController& menu = OpenMenu();
    ASSERT_TRUE(Click("SettingsButton"));
    EXPECT_FLOAT_EQ(menu.sensitivitySlider->Value(), 1.75f);
    menu.sensitivitySlider->SetValue(2.5f);
    EXPECT_FLOAT_EQ(profile->SensitivityValue(), 2.5f);
    ASSERT_TRUE(Click("SensitivitySlider"));  // a press in the middle of the range
    EXPECT_FLOAT_EQ(profile->SensitivityValue(), menu.sensitivitySlider->Value());
    // A press in the middle gives the mean of the slider's two ends, 1.55, and it reaches the
    // profile as a direct change does.
    EXPECT_NEAR(profile->SensitivityValue(), 1.55f, 0.01f);
}

// --- levels and everything else ---

TEST_F(MainMenuScene, OnlyOpenLevelsCanBeSelected) {
    struct Case {
        // Levels are open up to one past the cleared count: with 2 cleared, 3 is accepted and 4 is
        // not. The 7 set before each call remains when the choice is refused.
        int cleared, chosen, expected;
    } cases[] = {{0, 1, 1}, {0, 2, 7}, {2, 3, 3}, {2, 4, 7}, {2, 1, 1}};
    MainMenuController& menu = OpenMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cleared << " cleared, level " << c.chosen);
        Prefs::SetInt("LevelsCleared", c.cleared);
        Korvane::Generic::Globals::currentLevelNumber = 7;
        menu.levelSelected(c.chosen);
        EXPECT_EQ(Korvane::Generic::Globals::currentLevelNumber, c.expected);
    }
    // A process-wide value that outlives the world, so it is put back for later tests.
    Korvane::Generic::Globals::currentLevelNumber = 1;
}

TEST_F(MainMenuScene, UnlockEverythingCreditsCashAndCoins) {
    MainMenuController& menu = OpenMenu();
    const int cash = Cash(), coins = profile->GetTotalCoinsCount();
    menu.UnlockEverything();
    EXPECT_EQ(Cash(), cash + 10000);
    EXPECT_EQ(profile->GetTotalCoinsCount(), coins + 1000);
}

TEST_F(MainMenuScene, AControllerWithNothingAuthoredLogsInsteadOfFailing) {
    Prefs::DeleteKey("StartCashAwarded");
    // Spawned on its own, without the menu scene around it, so its references are unset and the
    // handlers are called directly.
    auto& bare = world->SpawnNamed<MainMenuController>("BareMenu");
    EXPECT_TRUE(Log::Contains("graphicsSettingsDropDown is null, assign it"));
    EXPECT_TRUE(Log::Contains("no sound controller"));
    bare.OnSettingsButtonClick();
    bare.OnPlayButtonClick();
    bare.OnLoadingButtonClick();
    bare.OnExitButtonClicked();
    bare.soundsBtnOnClick();
    bare.OnSensitivityValueChanged();
    bare.watchVideoOnClick();
    bare.takeStartCashOnClick();
    bare.showSpendCurrencyParticles();
    bare.addCurrency(10);
    bare.UnlockEverything();
    bare.levelSelected(1);
    // Long enough for the delayed work, such as the welcome panel after a second and the waits for
    // the first ad, to run on the empty references too.
    world->StepSeconds(8.0f);
    EXPECT_EQ(Prefs::GetInt("StartCashAwarded", 0), 0) << "no profile, so the gift stays on offer";
    EXPECT_TRUE(Log::Contains("there is no screen"));
    EXPECT_TRUE(Log::Contains("no message line for \"Check Your Internet Connection...\""));
    EXPECT_TRUE(Log::Contains("no loading screen"));
    EXPECT_TRUE(Log::Contains("no welcome panel"));
}

TEST_F(MainMenuScene, StatsAndAchievementsPutTheMenusCrossPromotionUp) {
    auto& feedObject = GameObject::Create("MoreGameData");
    // Kept inactive while its fields are filled, so the component wakes with its address and both
    // prefabs in place.
    feedObject.SetActive(false);
    auto& feed = feedObject.AddComponent<MoreGameData>();
    // A local path that does not exist keeps the test off the network.
    feed.URL = "file:///nonexistent/korvane/feed.xml";
    feed.InterstitialTop = korvane::content::prefabs::MoreGamesInterstitial(true);
    feed.InterstitialBottom = korvane::content::prefabs::MoreGamesInterstitial(false);
    feedObject.SetActive(true);
    MainMenuController& menu = OpenMenu();
    SettleAds();
    for (const char* button : {"StatsButton", "AchievementsButton"}) {
        ASSERT_TRUE(Click(button)) << button;
        // Read again in each round, because the exit button closed the one before.
        GameObject* shown = feed.tempInterstitial.Get();
        ASSERT_NE(shown, nullptr) << button;
        EXPECT_EQ(shown->transform.Parent(), &menu.transform);
        EXPECT_GT(engine::RectTransform::Of(shown->transform.Find("Panel")->gameObject).AnchoredPosition().y,
                  0)
            << "the layout for the menu, clear of its tab bar";
        ASSERT_TRUE(Click("MoreGamesExitButton"));
        world->Step();
        ASSERT_TRUE(Click("MenuButton"));
    }
    EXPECT_EQ(CountTrace("screen", "MoreGamesInterstitial"), 2);
}

}  // namespace
