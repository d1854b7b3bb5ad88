#pragma once
// The controller of the "MainMenu" scene: shows one screen at a time, slides the cash and
// score bar, applies the profile's sound and graphics settings, hands out the welcome gift and
// video rewards, offers ad removal, asks for the menu's ads and starts a level.

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"
#include "platform/runtime/routine.h"
#include "platform/tween/tween_handle.h"

class MainMenuManager;
class Loading;
class LevelBtnController;
enum class RewardVideoResults : int;
enum class RewardType : int;

namespace Korvane::Inventory {
class InventoryDetail;  // the shared item records (not written yet)
}

namespace engine {
class Animator;
class AudioSource;
class Button;
class Dropdown;
class Image;
class RectTransform;
class Slider;
class Sprite;
class Text;
}  // namespace engine

// One screen of the menu and its tab button.
struct Screen {
    std::string name;
    engine::Ref<engine::GameObject> _Object;  // may be missing
    engine::Ref<engine::Image> buttonImage;
    std::shared_ptr<engine::Sprite> normal;    // tab sprite while closed; unset: tint with normalColor
    std::shared_ptr<engine::Sprite> selected;  // tab sprite while open; unset: tint with selectedColor
    bool hasTopBar = true;
};

// The positions of the screens in the controller's list.
struct ScreenIndex {
    int store = 4;
    int moregame = 8;
    int settings = 3;
    int menu = 1;
    int inventory = 2;
    int loading = 7;
    int freeSpin = 5;
    int mission = 6;
    int exit = 0;
    int stats = 9;
    int achievements = 10;
};

class MainMenuController : public engine::Behaviour {
public:
    // The first controller created, or the one found in the loaded scenes once it is gone.
    static MainMenuController* Instance();

    std::vector<Screen> screens;
    ScreenIndex screenIndex;
    engine::Color selectedColor = engine::Color::White();
    engine::Color normalColor{0.6f, 0.6f, 0.6f, 1};
    engine::Ref<engine::RectTransform> topBar;
    engine::Ref<engine::Text> totalDollarsText;
    engine::Ref<engine::Text> totalScoreText;
    int dollars = 0;
    int score = 0;
    // The burst object, with the audio source that plays when currency arrives or is spent.
    engine::Ref<engine::GameObject> spendCurrenyParticles;
    engine::Ref<engine::GameObject> currencyParent;
    engine::Ref<engine::GameObject> welcomeMsgObj;
    engine::Ref<engine::GameObject> currencyToAdObj;  // with a child text: the flying amount
    engine::Ref<engine::AudioSource> btnClick;        // the first audio source on this object
    engine::Ref<engine::AudioSource> startSound;      // the second one; never played
    engine::Ref<engine::Image> soundsImg;
    engine::Ref<engine::Slider> sensitivitySlider;
    engine::Ref<engine::Dropdown> graphicsSettingsDropDown;  // options 0 Low, 1 Medium, 2 High
    bool eraseSettings = false;                              // erases the settings store on creation
    engine::Ref<engine::Button> removeAds;
    engine::Ref<engine::Text> MessageText;
    std::vector<engine::Ref<LevelBtnController>> levelBtns;
    MainMenuManager* mainMenuManager = nullptr;               // the shared player profile
    Korvane::Inventory::InventoryDetail* ivDetail = nullptr;  // the shared item records
    int removeadsPopUp = 0;
    int currentIndex = 0;
    int previousIndex = 0;
    bool isTopBar = true;
    // The store pages the menu opens: the game's own (by package identifier) and the maker's.
    std::string storeAddress = "https://play.google.com";
    std::string publisherNumber = "7311420982645019830";

    // Authored but read by nothing.
    engine::Ref<engine::Animator> cameraAnimator;
    engine::Ref<engine::Image> playerIcon;
    engine::Ref<engine::Text> playerName;
    int menuState = 0;
    int levelCount = 10;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // --- screens ---
    void OnMenuButtonClick();
    void OnBackToMainMenu();
    void OnInventoryButtonClick();
    void OnMissionButtonClick();
    void OnFreeSpinButtonClick();
    void OnStoreButtonClick();
    void OnStatsButtonClick();
    void OnAchievementsButtonClick();
    void OnSettingsButtonClick();
    void OnPlayButtonClick();
    void OnLoadingButtonClick();
    void OnExitButtonClicked();
    void ExitGame();
    void OnGameQuit();
    void OpenScreen(int index);
    void ShowTopBar();
    void HideTopBar();
    // A level load has been asked for and has not finished.
    bool IsLoadPending() const;

    // --- store pages and consent ---
    void OnRateUsButtonClick();
    void OnMoreGameButtonClick();
    void OnConsentButtonClick();

    // --- settings ---
    void soundsBtnOnClick();
    void OnSensitivityValueChanged();
    void SetUpGraphicsSettings();
    void SetSound();

    // --- ads and rewards ---
    void RemoveAdsOnClick();
    void RemoveAds();
    void UnlockEverything();
    void watchVideoOnClick();
    void WatchVideoForGrenades();
    void takeStartCashOnClick();

    // --- currency ---
    // Each of these credits the cash to the profile at once and saves it; the flying amount
    // that follows is only a show, so leaving the menu during it loses nothing.
    void addCurrency(int val);
    void addRewardAfterWatchingAd();
    void showAddCurrencyParticles(engine::Vector3 startPos, int amountToAd, float startWait);
    void showSpendCurrencyParticles();
    void updateDollarsText();
    void UpdateScore();

    // --- messages and levels ---
    void ShowMessageText(const std::string& mgs);
    void HideMessgae();
    void levelSelected(int num);

    // --- kept for controls that call them; they do nothing ---
    void PurchaseUnlockAll() {}
    void Instance_OnItemPurchased(bool, std::string) {}
    void tetsPuchaseOnClick() {}
    void ShowLeaderBoard() {}
    void ShowAchievementUi() {}
    void ResetAchievements() {}

private:
    void PlayClick();
    MainMenuManager* Profile(const char* action) const;
    // The flying-cash show of an amount already credited.
    void ShowCredited(int amountToAd, float startWait);
    void MarkTab(const Screen& screen, bool open);
    void MoveTopBar(engine::Vector3 to);
    void ShowWelcomePanel();
    void ShowBottomBanner();
    void RunRemoveAdsCounter();
    void OpenStorePage(const std::string& path, const std::string& id);
    void PlayCurrencyBurst();
    engine::Routine FirstInterstitial();
    engine::Routine CurrencyShow(int amountToAd, float startWait);

    // Rewarded-video and purchase handlers.
    void Instance_OnRewardedVideoCallBack1(RewardVideoResults result, RewardType type, int amount);
    void Instance_OnRewardedVideoCallBack(RewardVideoResults result, RewardType type, int amount);
    void OnRemoveAdsPurchased(bool result, std::string product);

    engine::Ref<Loading> loader_;
    engine::RoutineHandle currencyShow_;
    engine::TweenHandle topBarTween_;
    engine::Vector3 currencyToAdHome_;  // where the flying amount starts each time
    static engine::Ref<MainMenuController> _instance;
};
