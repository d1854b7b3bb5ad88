#pragma once
// The one service object for the ad network: interstitials at the game's moments, banners,
// rewarded videos and the "purchases" they fulfil, the analytics hooks, the service popups
// and scene loads behind a loading screen. It survives every scene change.

#include <string>

#include "platform/runtime/event.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"
#include "services/ads_placement.h"

namespace engine {
class Sprite;
namespace sdk {
struct AdPlacement;
struct AdError;
}  // namespace sdk
}  // namespace engine

enum class RewardVideoResults : int { Completed = 0, Skipped = 1, Failed = 2 };
enum class RewardType : int { Cash = 0, Gold = 1, Coins = 2, Grenades = 3, InApps = 4, InventoryItem = 5 };
const char* Name(RewardType type);
const char* Name(RewardVideoResults result);

using OnRewardedVideo = engine::Event<RewardVideoResults, RewardType, int>;
using OnInappItemPurchase = engine::Event<bool, std::string>;

class AdsManager : public engine::Behaviour, public AdsPlacement {
public:
    enum class SensitiveInfo : int { storagePermission = 0, IPAddress = 1 };

    // The surviving manager, or none.
    static AdsManager* Instance();

    std::string applicationKey = "1a2b3c4d";
    RewardVideoResults _rewardVideoResults = RewardVideoResults::Completed;
    RewardType _rewardType = RewardType::Cash;
    std::string _InAppPurshased;
    int _rewardValue = 0;
    bool TestMode = false;
    bool TestDevice = false;
    bool eraseSettings = false;
    engine::Ref<engine::GameObject> CanvasObj;
    static inline std::string consentValue = "false";
    std::string countryCode;
    std::string adsManagerVersion = "2.1";
    bool isBannerShowing = false;
    engine::Prefab DialogBox;  // the popup template
    engine::Prefab Loading;    // the loading-screen template
    bool isAdRecentlyShowed = false;
    // The game's store page, opened by the rate-us popup.
    std::string storeAddress = "https://play.google.com";
    // The IP-geolocation service the country lookup asks (its "/json/" answer).
    std::string geolocationAddress = "http://ip-api.com/json/";
    // Its answer is small and quick; anything slower counts as no answer.
    float geolocationTimeout = 5.0f;
    // Reads the service's answer into `code` when it holds a two-letter country code; false when
    // the answer says it has none, so that consent is not asked on it.
    static bool ReadCountryAnswer(const std::string& text, std::string& code);

    OnRewardedVideo OnRewardedVideoCallBack;
    OnInappItemPurchase OnItemPurchased;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    // --- rewarded videos and purchases ---
    bool HasRewardedVideo() const;
    bool ISisRewardedVideoReady() const { return HasRewardedVideo(); }
    void ShowRewardedVideo(RewardType rewardType, int rewardAmount);
    void PurchaseProduct(const std::string& InAppName);
    void ShowRewardedVideoInApps(RewardType rewardType, int rewardAmount, const std::string& product);
    void ISshowRewardedVideo(const std::string& placement);
    void ShowRewardedVideosNew();

    // --- interstitials ---
    void ISshowInterstitial(const std::string& placementName);
    bool ISisInterstitialReady() const;
    bool HasInterstitial() const { return ISisInterstitialReady(); }
    void ISloadInterstitial();
    void ShowIntersitialAd();
    void ShowAdmobInterstetials() { ShowIntersitialAd(); }

    // --- the moments ---
    void OnLoading() override;
    void OnHomeButton() override;
    void OnNextButton() override;
    void OnReplayButton() override;
    void OnGamePause() override;
    void OnGameFail() override;
    void OnGameComplete() override;
    void OnMoreGames() override;
    void OnExitScreen() override;
    void OnSettingsScreen() override;

    // --- banners ---
    void ShowAdmobBannerTop();
    void ShowAdmobBannerBottom();
    void ShowAdmobBanner();
    void HideAdmobBanner();
    void HideBanner();
    void DestroyBanner();

    // --- scenes and popups ---
    void SetCanvas(engine::GameObject* canvas) { CanvasObj = canvas; }
    engine::GameObject* GetCanvas() const { return CanvasObj.Get(); }
    void LoadScene(const std::string& sceneName);
    void LoadScene(int sceneIndex);
    void ShowPopUp(const std::string& popUpName, const std::string& heading,
                   const std::string& positiveButtonText, const std::string& negativeButtonText,
                   const std::string& instruction, std::shared_ptr<engine::Sprite> image);
    void ShowRateUsPopUp();
    void ShowRemoveAdsPopUp();
    void ShowIPPermissionPopUp();
    void ShowAgePopUp();

    // --- consent ---
    void SetConsent(bool consent);
    void IPPermissionResult(bool granted);
    // Asks the age question when the country is one that needs consent and none was given.
    void StartConsent();
    // Starts the country lookup, which ends in StartConsent (restarts a running one).
    void CheckConsent();
    void AskConsent();
    void ShowConsentPopup() {}
    void ShowPermissionPopUp(SensitiveInfo) {}
    void InitializeAds() {}
    void RequestBanner() {}
    void RequestRewardedVideo() {}
    void ShowMediationTestSuite() {}
    void BeforeShowingAd();
    void consumePurchaseFailedEvent(const std::string& error);

    // --- analytics hooks: they record nothing ---
    void SetEvent(const std::string& name);
    void SetEventWithParam(const std::string& name, const std::string& param, int value);
    void CustomEvent(const std::string& name);
    void SetScreenName(const std::string& name);

    // Starts the ad network unless ads were removed (the integer form of "RemoveAds").
    void Init();

private:
    // One request waits for its video at a time; a new request replaces it.
    struct PendingReward {
        bool active = false;
        bool purchase = false;
    };
    engine::Routine WaitForBecomeActive();
    engine::Routine CountryLookup();
    void ShowQuestion(const std::string& popUpName, const std::string& heading, const std::string& question);
    void LoadSettings();
    void StartAnalytics();
    void OnAnalyticsReady();
    bool RemoveAdsText() const;
    bool RemoveAdsInt() const;
    void Moment(const char* name, bool crossPromotion);
    void RequestVideo(RewardType type, int amount, bool purchase, const std::string& product);
    void ReportResult(RewardVideoResults result);
    engine::GameObject* CreatePopup();

    // Ad network handlers.
    void OnInterstitialClosed();
    void OnRewardedClosed();
    void OnRewarded(const engine::sdk::AdPlacement& placement);
    void OnRewardedShowFailed(const engine::sdk::AdError& error);
    void OnBannerPresented() { isBannerShowing = true; }
    void OnBannerDismissed() { isBannerShowing = false; }
    void Ignore() {}

    PendingReward pending_;
    bool granted_ = false;  // the pending video granted its reward
    engine::RoutineHandle recentAd_;
    engine::RoutineHandle countryLookup_;
    bool started_ = false;
    static engine::Ref<AdsManager> _instance;
};
