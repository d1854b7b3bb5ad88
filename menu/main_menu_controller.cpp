/*
 * Runs the main menu: one screen of a list is open at a time, and buttons, ads and rewards all act
 * through this object. Awake prepares the settings and labels and opens the menu screen; after
 * that OpenScreen makes every change of screen and keeps the tabs and top bar matching. Cash lives
 * in the profile, mainMenuManager, and the labels only repeat it, so a credit is stored first and
 * animated afterwards. Ad results come back through handlers that are added before a request and
 * removed when their result arrives.
 */
#include "menu/main_menu_controller.h"

#include "core/generic.h"
#include "core/loading.h"
#include "core/sound_controller.h"
#include "inventory/inventory_detail.h"
#include "menu/level_btn_controller.h"
#include "menu/main_menu_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/render/particle_system.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"
#include "platform/storage/prefs.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/web/application.h"
#include "platform/web/quality.h"
#include "platform/web/url.h"
#include "services/ads_manager.h"
#include "services/more_game_data.h"

using engine::Log;
using engine::Prefs;
using engine::Vector3;

engine::Ref<MainMenuController> MainMenuController::_instance;

namespace {
constexpr int kWelcomeGift = 250;
// The profile keeps the claim under this name, and both the offer in Awake and the claim itself
// use it. Changing it would offer the gift again to players who took it.
const std::string kWelcomeGiftFlag = "StartCashAwarded";
constexpr int kVideoCash = 100;
constexpr int kVideoGrenades = 2;
constexpr float kTopBarTime = 0.15f;
const Vector3 kTopBarShown{0, 0, 0};
// Anchored positions: hiding the bar moves it 130 units along y from its shown place.
const Vector3 kTopBarHidden{0, 130, 0};
}  // namespace

MainMenuController* MainMenuController::Instance() {
    return engine::CachedInstance(_instance);
}

// --- creation ---

void MainMenuController::Awake() {
    if (!_instance) _instance = this;
    // Comes before this class reads or writes any setting, so values stored further down, such as
    // weapon_7, survive the erasing.
    if (eraseSettings) Prefs::DeleteAll();
    // The order of the audio sources on the object matters: the first is the click, the second the
    // start sound.
    auto sources = GetComponents<engine::AudioSource>();
    if (!sources.empty()) btnClick = sources[0];
    if (sources.size() > 1) startSound = sources[1];
    // CurrencyShow moves this label away, so its authored position is kept as the start of every
    // flight.
    if (currencyToAdObj) currencyToAdHome_ = currencyToAdObj->transform.LocalPosition();
    // The time scale outlives a scene, so a menu entered from a paused or slowed level would
    // otherwise stay that way.
    engine::Time::SetTimeScale(1);
    updateDollarsText();
    UpdateScore();
    if (removeAds) removeAds->onClick.AddListener(this, &MainMenuController::RemoveAdsOnClick);
    Prefs::SetInt("weapon_7", 1);
    if (auto* ads = AdsManager::Instance()) ads->SetEvent("MainMenu");
    // The drop-down starts at the saved level, not at its authored value, so that applying
    // it below keeps the player's choice.
    if (graphicsSettingsDropDown && mainMenuManager)
        graphicsSettingsDropDown->SetValueWithoutNotify(
            static_cast<int>(mainMenuManager->GetGraphicsSettingsLevel()));
    SetUpGraphicsSettings();
    SetSound();
    ShowTopBar();
    // Follows ShowTopBar so that OpenScreen finds isTopBar set and can hide the bar again if the
    // menu screen has none.
    OnMenuButtonClick();
    // The gift is also offered when there is no profile to ask; takeStartCashOnClick then refuses
    // it without marking it taken.
    if (!mainMenuManager || !mainMenuManager->HasClaimed(kWelcomeGiftFlag))
        Invoke("ShowWelcomePanel", &MainMenuController::ShowWelcomePanel, 1.0f);
    if (auto* sound = Korvane::Controller::SoundController::Instance())
        sound->PlayMusic(Korvane::Controller::SoundController::SoundType::MainMenu);
    else
        Log::Error("MainMenuController: no sound controller; the menu music does not play");
}

void MainMenuController::OnEnable() {
    if (auto* ads = AdsManager::Instance()) ads->SetCanvas(&gameObject);
    RunRemoveAdsCounter();
    Invoke("ShowBottomBanner", &MainMenuController::ShowBottomBanner, 2.0f);
}

void MainMenuController::Start() {
    StartCoroutine(FirstInterstitial());
}

// Shows the pop-up on every second activation. The stored count starts at 1, which is odd and
// shows nothing; the next activation reads 2 and shows it. The count moves on even without an ads
// manager.
void MainMenuController::RunRemoveAdsCounter() {
    removeadsPopUp = Prefs::GetInt("removeadsPopUp", 1);
    if (removeadsPopUp % 2 == 0)
        if (auto* ads = AdsManager::Instance()) ads->ShowRemoveAdsPopUp();
    Prefs::SetInt("removeadsPopUp", removeadsPopUp + 1);
}

void MainMenuController::ShowBottomBanner() {
    if (auto* ads = AdsManager::Instance()) ads->ShowAdmobBannerBottom();
}

// Waits 1 s, then asks every half second whether the ad is ready. After ten failed checks, about 6
// s in all, it makes the show call anyway and ends, so the loop cannot run forever.
engine::Routine MainMenuController::FirstInterstitial() {
    co_await engine::Seconds(1);
    int counter = 0;
    for (;;) {
        // Looked up again on each pass, since the manager may have gone during the wait.
        AdsManager* ads = AdsManager::Instance();
        if (!ads) {
            Log::Error("MainMenuController: no ads manager; the first interstitial is not shown");
            co_return;
        }
        if (ads->ISisInterstitialReady() || counter >= 10) {
            ads->ISshowInterstitial("first-ad");
            co_return;
        }
        co_await engine::Seconds(0.5f);
        Log::Info("Waiting 0.5s more");
        ++counter;
    }
}

void MainMenuController::ShowWelcomePanel() {
    if (!welcomeMsgObj) {
        Log::Error("MainMenuController: no welcome panel to offer the gift on");
        return;
    }
    welcomeMsgObj->SetActive(true);
    engine::Trace::Emit("screen", {{"name", welcomeMsgObj->name}});
}

// --- helpers ---

void MainMenuController::PlayClick() {
    if (btnClick && btnClick->clip) btnClick->Play();
}

// Returns the profile or logs which action is dropped, so callers only need to test for null.
MainMenuManager* MainMenuController::Profile(const char* action) const {
    if (!mainMenuManager)
        Log::Error(std::string("MainMenuController: no profile; ") + action + " is skipped");
    return mainMenuManager;
}

// --- screens ---

void MainMenuController::OnMenuButtonClick() {
    PlayClick();
    OpenScreen(screenIndex.menu);
}

void MainMenuController::OnBackToMainMenu() {
    OnMenuButtonClick();
}

void MainMenuController::OnInventoryButtonClick() {
    PlayClick();
    OpenScreen(screenIndex.inventory);
}

void MainMenuController::OnMissionButtonClick() {
    PlayClick();
    OpenScreen(screenIndex.mission);
}

void MainMenuController::OnFreeSpinButtonClick() {
    PlayClick();
    OpenScreen(screenIndex.freeSpin);
}

void MainMenuController::OnStoreButtonClick() {
    PlayClick();
    OpenScreen(screenIndex.store);
}

void MainMenuController::OnStatsButtonClick() {
    PlayClick();
    OpenScreen(screenIndex.stats);
    if (auto* more = MoreGameData::Instance()) more->ShowMoreGamesInterstitial();
}

void MainMenuController::OnAchievementsButtonClick() {
    PlayClick();
    OpenScreen(screenIndex.achievements);
    if (auto* more = MoreGameData::Instance()) more->ShowMoreGamesInterstitial();
}

void MainMenuController::OnSettingsButtonClick() {
    PlayClick();
    // Set without notifying, so that displaying the stored value does not count as a change by the
    // player.
    if (sensitivitySlider && mainMenuManager)
        sensitivitySlider->SetValueWithoutNotify(mainMenuManager->SensitivityValue());
    OpenScreen(screenIndex.settings);
    if (auto* ads = AdsManager::Instance()) ads->OnSettingsScreen();
}

// Play walks the player towards a level: inventory first, then mission, then loading. From any
// screen other than inventory and mission it goes to the inventory.
void MainMenuController::OnPlayButtonClick() {
    if (IsLoadPending()) return;
    if (currentIndex == screenIndex.inventory)
        OnMissionButtonClick();
    else if (currentIndex == screenIndex.mission)
        OnLoadingButtonClick();
    else
        OnInventoryButtonClick();
}

// False before the first load and again once the operation is done; while true, Play, loading and
// exit requests are ignored.
bool MainMenuController::IsLoadPending() const {
    return loader_ && loader_->asynchOperation && !loader_->asynchOperation->IsDone();
}

void MainMenuController::OnLoadingButtonClick() {
    // OnPlayButtonClick has its own test, but this method can also be called directly, and a
    // second call would start another load.
    if (IsLoadPending()) {
        Log::Info("MainMenuController: a level is already loading");
        return;
    }
    PlayClick();
    OpenScreen(screenIndex.loading);
    if (auto* ads = AdsManager::Instance()) {
        ads->HideAdmobBanner();
        ads->ShowAdmobBannerTop();
    }
    if (Loading* loader = engine::CachedInstance(loader_, true))
        loader->LoadScene("Gameplay");
    else
        Log::Error("MainMenuController: no loading screen; \"Gameplay\" is not loaded");
}

// Works as a back button: any other screen, the exit screen included, returns to the menu, and
// only the menu leads to the exit screen. The application quits in OnGameQuit alone.
void MainMenuController::OnExitButtonClicked() {
    if (IsLoadPending()) return;
    if (currentIndex == screenIndex.menu)
        ExitGame();
    else
        OnMenuButtonClick();
}

void MainMenuController::ExitGame() {
    PlayClick();
    OpenScreen(screenIndex.exit);
    if (auto* ads = AdsManager::Instance()) {
        ads->OnExitScreen();
        ads->SetEvent("ExitScreen");
    }
}

void MainMenuController::OnGameQuit() {
    engine::Application::Quit();
}

// A state with a sprite of its own swaps the picture; a state without one is shown by tinting the
// image.
void MainMenuController::MarkTab(const Screen& screen, bool open) {
    if (!screen.buttonImage) return;
    const auto& sprite = open ? screen.selected : screen.normal;
    if (sprite)
        screen.buttonImage->sprite = sprite;
    else
        screen.buttonImage->color = open ? selectedColor : normalColor;
}

void MainMenuController::OpenScreen(int index) {
    // Reopening the current screen does nothing, so it emits no second trace event and restarts no
    // tween.
    if (index == currentIndex) return;
    const int count = static_cast<int>(screens.size());
    // Checked before any state changes, so a bad index leaves the present screen open.
    if (index < 0 || index >= count) {
        Log::Error("MainMenuController: there is no screen " + std::to_string(index) + " (" +
                   std::to_string(count) + " screens)");
        return;
    }
    previousIndex = currentIndex;
    // The old index is tested as well; one that names no screen simply closes nothing.
    if (previousIndex >= 0 && previousIndex < count) {
        Screen& previous = screens[static_cast<std::size_t>(previousIndex)];
        if (previous._Object) {
            previous._Object->SetActive(false);
            MarkTab(previous, false);
        }
    }
    currentIndex = index;
    Screen& screen = screens[static_cast<std::size_t>(index)];
    // A screen without an object still becomes the current one, but the tab, trace and top bar
    // stay untouched.
    if (!screen._Object) return;
    screen._Object->SetActive(true);
    MarkTab(screen, true);
    engine::Trace::Emit("screen", {{"name", screen.name}});
    // The bar slides only when the new screen differs from its present state, so moving between
    // two screens that both have it causes no motion.
    if (screen.hasTopBar && !isTopBar)
        ShowTopBar();
    else if (!screen.hasTopBar && isTopBar)
        HideTopBar();
}

void MainMenuController::MoveTopBar(Vector3 to) {
    // A slide still running would pull the bar towards its old goal, so it ends first. The new one
    // starts from wherever the bar is, which lets a half-finished slide turn back smoothly.
    topBarTween_.Kill();
    if (!topBar) return;
    // The lambdas hold a reference of their own and test it on each call, because the bar may be
    // destroyed during the slide.
    engine::Ref<engine::RectTransform> bar = topBar;
    topBarTween_ =
        engine::Tween::Value(
            topBar->gameObject, [bar] { return bar ? Vector3(bar->AnchoredPosition()) : Vector3::Zero(); },
            to, kTopBarTime,
            [bar](Vector3 p) {
                if (bar) bar->SetAnchoredPosition(static_cast<engine::Vector2>(p));
            })
            .SetEase(engine::Ease::Linear);
}

void MainMenuController::ShowTopBar() {
    isTopBar = true;
    MoveTopBar(kTopBarShown);
}

void MainMenuController::HideTopBar() {
    isTopBar = false;
    MoveTopBar(kTopBarHidden);
}

// --- store pages and consent ---

void MainMenuController::OpenStorePage(const std::string& path, const std::string& id) {
    // The id is encoded so that characters such as & or # cannot change the query; the path is
    // added as it is and must already be valid.
    const std::string address = storeAddress + path + "?id=" + engine::Url::Encode(id);
    // Tests the assembled address, so a storeAddress with another scheme or none is never opened.
    if (!engine::Url::IsHttp(address)) {
        Log::Error("MainMenuController: the store address '" + storeAddress +
                   "' is not an http or https address");
        return;
    }
    engine::Application::OpenURL(address);
}

void MainMenuController::OnRateUsButtonClick() {
    OpenStorePage("/store/apps/details", std::string(engine::Application::Identifier()));
}

void MainMenuController::OnMoreGameButtonClick() {
    PlayClick();
    OpenStorePage("/store/apps/dev", publisherNumber);
    if (auto* ads = AdsManager::Instance()) ads->OnMoreGames();
}

void MainMenuController::OnConsentButtonClick() {
    if (auto* ads = AdsManager::Instance()) ads->ShowConsentPopup();
}

// --- settings ---

void MainMenuController::soundsBtnOnClick() {
    auto* profile = Profile("the sound toggle");
    if (!profile) return;
    profile->SetIsSoundOn(!profile->IsSoundOn());
    // SetSound reads the value just stored, so the icon and the listener follow the profile and
    // not a separate flag.
    SetSound();
}

void MainMenuController::OnSensitivityValueChanged() {
    if (!sensitivitySlider) {
        Log::Error("MainMenuController: no sensitivity slider");
        return;
    }
    if (auto* profile = Profile("the sensitivity change"))
        profile->SetSensitivityValue(sensitivitySlider->Value());
}

void MainMenuController::SetUpGraphicsSettings() {
    if (!graphicsSettingsDropDown) {
        Log::Error("graphicsSettingsDropDown is null, assign it");
        return;
    }
    const int option = graphicsSettingsDropDown->Value();
    // The option number serves both as a GraphicsSettings value and as the quality level, so the
    // order of the drop-down must match both. Values outside 0 to 2 are ignored.
    if (option < 0 || option > 2) return;
    if (auto* profile = Profile("the graphics level"))
        profile->SetGraphicsSettingsLevel(static_cast<GraphicsSettings>(option));
    // Applied even without a profile; the choice is then just not saved.
    engine::Quality::SetLevel(option, true);
}

void MainMenuController::SetSound() {
    auto* profile = Profile("the sound settings");
    if (!profile) return;
    const bool on = profile->IsSoundOn();
    if (soundsImg) {
        // Without an icon the old picture and size stay. The size is set after the sprite because
        // it is taken from the sprite.
        if (auto icon = profile->getSoundIcon(on)) {
            soundsImg->sprite = icon;
            soundsImg->SetNativeSize();
        }
    }
    engine::AudioListener::SetPaused(on);
    engine::AudioListener::SetVolume(profile->SoundVolume());
}

// --- ads and rewards ---

void MainMenuController::RemoveAdsOnClick() {
    auto* ads = AdsManager::Instance();
    if (!ads) return;
    // Added before the purchase starts, so a result that arrives at once is not missed.
    ads->OnItemPurchased.Add(this, &MainMenuController::OnRemoveAdsPurchased);
    ads->PurchaseProduct("remove_ads");
    ads->SetEvent("RemoveAdsOnClick");
}

void MainMenuController::OnRemoveAdsPurchased(bool, std::string product) {
    if (product == "remove_ads") {
        Prefs::SetString("RemoveAds", "true");
        ShowMessageText("Ads are successfully removed");
    }
    if (auto* ads = AdsManager::Instance())
        ads->OnItemPurchased.Remove(this, &MainMenuController::OnRemoveAdsPurchased);
}

void MainMenuController::RemoveAds() {
    Prefs::SetInt("RemoveAds", 1);
}

void MainMenuController::UnlockEverything() {
    if (auto* profile = Profile("unlocking everything")) {
        profile->addCash(10000);
        profile->addCoins(1000);
    }
    if (ivDetail) {
        for (auto& record : ivDetail->ivList) {
            // Only weapon records are unlocked, each with the amount one pick would give; other
            // kinds keep what they hold.
            if (record.uiGroup != Korvane::Generic::InventoryGroup::Weapon) continue;
            record.purchased = true;
            record.amount = record.pickAmount;
        }
    } else {
        Log::Error("MainMenuController: no inventory records; no weapon is unlocked");
    }
    if (auto* ads = AdsManager::Instance())
        ads->ShowPopUp("UnlockAll", "Everything is unlocked", "Done", "",
                       "Enjoy good shooting with 15 different weapons in all intense action packed missions",
                       nullptr);
}

void MainMenuController::watchVideoOnClick() {
    PlayClick();
    auto* ads = AdsManager::Instance();
    // Tested before the handler is added, so when no video is available no handler is left behind.
    if (!ads || !ads->HasRewardedVideo()) {
        ShowMessageText("Check Your Internet Connection...");
        return;
    }
    ads->OnRewardedVideoCallBack.Add(this, &MainMenuController::Instance_OnRewardedVideoCallBack1);
    ads->ShowRewardedVideo(RewardType::Cash, kVideoCash);
}

// Acts on cash results only: another screen's video of another kind is not ours to end.
void MainMenuController::Instance_OnRewardedVideoCallBack1(RewardVideoResults result, RewardType type,
                                                           int amount) {
    Log::Info("Instance_OnRewardedVideoCallBack1");
    if (type != RewardType::Cash) return;
    // Uses the amount reported with the result, and no start delay, so the cash flies up straight
    // away.
    if (result == RewardVideoResults::Completed) showAddCurrencyParticles(Vector3::Zero(), amount, 0);
    if (auto* ads = AdsManager::Instance())
        ads->OnRewardedVideoCallBack.Remove(this, &MainMenuController::Instance_OnRewardedVideoCallBack1);
}

void MainMenuController::WatchVideoForGrenades() {
    auto* ads = AdsManager::Instance();
    if (!ads) return;
    ads->OnRewardedVideoCallBack.Add(this, &MainMenuController::Instance_OnRewardedVideoCallBack);
    ads->ShowRewardedVideo(RewardType::Grenades, kVideoGrenades);
}

// Like the cash handler, it lets go on its own result, whatever the result.
void MainMenuController::Instance_OnRewardedVideoCallBack(RewardVideoResults result, RewardType type,
                                                          int amount) {
    Log::Info("Instance_OnRewardedVideoCallBack");
    if (type != RewardType::Grenades) return;
    if (result == RewardVideoResults::Completed) {
        // The count lives in the settings store and a missing entry counts as 0: with 3 stored, a
        // reward of 2 leaves 5.
        Prefs::SetInt("Grenades", Prefs::GetInt("Grenades", 0) + amount);
        ShowMessageText(std::to_string(amount) + " Grenades are added to your inventory");
        Log::Info("1 grenade added");
    }
    if (auto* ads = AdsManager::Instance())
        ads->OnRewardedVideoCallBack.Remove(this, &MainMenuController::Instance_OnRewardedVideoCallBack);
}

void MainMenuController::takeStartCashOnClick() {
    PlayClick();
    // Without the profile the gift stays on offer rather than being marked taken and lost.
    auto* profile = Profile("the welcome gift");
    if (!profile) return;
    // The panel closes before the claim is made, so it also goes away when the claim is refused.
    if (welcomeMsgObj) welcomeMsgObj->SetActive(false);
    if (!profile->ClaimCash(kWelcomeGiftFlag, kWelcomeGift)) {
        Log::Info("MainMenuController: the welcome gift was already taken");
        return;
    }
    // ClaimCash has already paid the gift, so only the display follows; showAddCurrencyParticles
    // would add the cash a second time.
    ShowCredited(kWelcomeGift, 0);
}

// --- currency ---

void MainMenuController::addCurrency(int val) {
    showAddCurrencyParticles(Vector3::Zero(), val, 1.5f);
}

void MainMenuController::addRewardAfterWatchingAd() {
    showAddCurrencyParticles(Vector3::Zero(), kVideoCash, 0);
}

void MainMenuController::showAddCurrencyParticles(Vector3, int amountToAd, float startWait) {
    if (auto* profile = Profile("a cash credit")) {
        // The cash is added and saved before anything is shown, so an animation that is cut short
        // loses no money.
        profile->addCash(amountToAd);
        profile->SaveNow();
    }
    ShowCredited(amountToAd, startWait);
}

void MainMenuController::ShowCredited(int amountToAd, float startWait) {
    // An inactive object cannot run the animation, so the total is refreshed at once instead.
    if (!gameObject.ActiveInHierarchy()) {
        updateDollarsText();
        return;
    }
    // A new credit replaces an animation still running. The total comes from the profile, so the
    // earlier sum is still counted in it.
    RestartCoroutine(currencyShow_, CurrencyShow(amountToAd, startWait));
}

// Flies the amount towards the total, then bursts and refreshes the number. With the 1.5 s delay
// of addCurrency the flight starts at 1.5 s and the new total appears at 2 s.
engine::Routine MainMenuController::CurrencyShow(int amountToAd, float startWait) {
    co_await engine::Seconds(startWait);
    if (currencyToAdObj) {
        engine::GameObject& flying = *currencyToAdObj;
        // Tweens left from an interrupted flight would fight with the position and scale set
        // below.
        engine::Tween::KillAll(flying);
        if (auto* label = flying.GetComponentInChildren<engine::Text>(true))
            label->text = std::to_string(amountToAd);
        flying.transform.SetLocalPosition(currencyToAdHome_);
        flying.transform.SetLocalScale(Vector3::One() * 1.5f);
        flying.SetActive(true);
        engine::Tween::Scale(flying, Vector3::One(), 0.5f).SetEase(engine::Ease::Linear);
        engine::Tween::MoveLocal(flying, {500, 323, 0}, 0.5f).SetEase(engine::Ease::EaseInBack);
    }
    // Equals the length of both tweens above, so the burst comes as the label arrives; the three
    // durations must change together.
    co_await engine::Seconds(0.5f);
    PlayCurrencyBurst();
    if (currencyToAdObj) currencyToAdObj->SetActive(false);
    Log::Info("showAddCurrencyParticles");
    updateDollarsText();
}

// Shared by earning and spending. Each of the burst, the sound and the bounce is left out if its
// object or component is absent.
void MainMenuController::PlayCurrencyBurst() {
    if (spendCurrenyParticles)
        if (auto* burst = spendCurrenyParticles->GetComponent<engine::ParticleSystem>()) burst->Emit(15);
    if (spendCurrenyParticles)
        if (auto* sound = spendCurrenyParticles->GetComponent<engine::AudioSource>(); sound && sound->clip)
            sound->Play();
    if (currencyParent) {
        engine::Tween::KillAll(*currencyParent);
        // Starts from a fixed half size after stopping older tweens, so quick repeats always end
        // at full size.
        currencyParent->transform.SetLocalScale(Vector3::One() * 0.5f);
        engine::Tween::Scale(*currencyParent, Vector3::One(), 0.2f).SetEase(engine::Ease::EaseOutBack);
    }
}

// The total is read anew from the profile, so the caller must take the cash before calling this.
void MainMenuController::showSpendCurrencyParticles() {
    PlayCurrencyBurst();
    updateDollarsText();
}

void MainMenuController::updateDollarsText() {
    // Without a profile the last known figure stays on the label.
    if (!mainMenuManager) return;
    dollars = mainMenuManager->GetTotalCashCount();
    if (totalDollarsText) totalDollarsText->text = std::to_string(dollars);
}

void MainMenuController::UpdateScore() {
    if (!mainMenuManager) return;
    score = mainMenuManager->GetTotalXPCount();
    if (totalScoreText) totalScoreText->text = std::to_string(score);
}

// --- messages and levels ---

void MainMenuController::ShowMessageText(const std::string& mgs) {
    if (!MessageText) {
        Log::Error("MainMenuController: no message line for \"" + mgs + "\"");
        return;
    }
    MessageText->gameObject.SetActive(true);
    MessageText->text = mgs;
    // The message hides itself after 4 s; HideMessgae can also be called earlier.
    Invoke("HideMessgae", &MainMenuController::HideMessgae, 4.0f);
}

void MainMenuController::HideMessgae() {
    if (MessageText) MessageText->gameObject.SetActive(false);
    // Drops any hide still queued under this name, so it cannot close a message shown after this
    // point.
    CancelInvoke("HideMessgae");
}

void MainMenuController::levelSelected(int num) {
    PlayClick();
    // A locked level still gives the click sound but changes neither the marks nor the current
    // level.
    if (!LevelBtnController::IsOpen(num, LevelBtnController::LevelsCleared())) return;
    // Levels count from 1 and the list from 0, so level 3 marks the button at index 2 and clears
    // the others; levelBtns must be in level order.
    for (std::size_t i = 0; i < levelBtns.size(); ++i)
        if (levelBtns[i]) levelBtns[i]->SetSelected(static_cast<int>(i) == num - 1);
    Korvane::Generic::Globals::currentLevelNumber = num;
}
