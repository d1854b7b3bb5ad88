/*
 * Runs the game's ads from one object kept across scenes, along with the popups, scene loading and
 * consent questions around them. Awake settles which instance stays, OnEnable attaches the
 * network's events and Start sets the network up. A reward request waits in pending_ until the
 * rewarded, closed or show-failed event ends it through ReportResult, which tells the listeners.
 * Separately, isAdRecentlyShowed holds back the interstitial for returning to the app, until a
 * wait started when an ad closes clears it.
 */
#include "services/ads_manager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/loading.h"
#include "platform/runtime/log.h"
#include "platform/runtime/trace.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/analytics.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "platform/web/application.h"
#include "platform/web/url.h"
#include "platform/web/web.h"
#include "services/dialog_box.h"
#include "services/more_game_data.h"

using engine::sdk::AdNetwork;
using engine::sdk::AdUnit;
using engine::sdk::BannerPosition;
using engine::sdk::BannerSize;

engine::Ref<AdsManager> AdsManager::_instance;

// ReportResult writes this text into the reward_granted trace, so a changed spelling changes the
// trace.
const char* Name(RewardType type) {
    switch (type) {
        case RewardType::Cash:
            return "Cash";
        case RewardType::Gold:
            return "Gold";
        case RewardType::Coins:
            return "Coins";
        case RewardType::Grenades:
            return "Grenades";
        case RewardType::InApps:
            return "InApps";
        case RewardType::InventoryItem:
            return "InventoryItem";
    }
    // Reached only by a value outside the enumeration, such as one cast from an int. The switch
    // has no default, so a compiler can warn when a new type lacks its case.
    return "Unknown";
}

const char* Name(RewardVideoResults result) {
    switch (result) {
        case RewardVideoResults::Completed:
            return "Completed";
        case RewardVideoResults::Skipped:
            return "Skipped";
        case RewardVideoResults::Failed:
            return "Failed";
    }
    return "Unknown";
}

// Null until the first Awake has run.
AdsManager* AdsManager::Instance() {
    return _instance.Get();
}

// --- creation and start ---

void AdsManager::Awake() {
    if (!_instance) {
        _instance = this;
        engine::SceneManager::DontDestroyOnLoad(gameObject);
    } else if (_instance.Get() != this) {
        engine::Destroy(gameObject);
    }
    // Clears all of the preferences, so RemoveAds, the consent answers and the look's sensitivity
    // go too.
    if (eraseSettings) engine::Prefs::DeleteAll();
}

// Events that need no reaction go to Ignore. The rewarded event is not attached here: RequestVideo
// adds it for a request, and whichever event ends the request removes it.
void AdsManager::OnEnable() {
    auto& net = AdNetwork::Instance();
    net.interstitial.ready.Add(this, &AdsManager::Ignore);
    net.interstitial.showSucceeded.Add(this, &AdsManager::Ignore);
    net.interstitial.clicked.Add(this, &AdsManager::Ignore);
    net.interstitial.opened.Add(this, &AdsManager::Ignore);
    net.interstitial.closed.Add(this, &AdsManager::OnInterstitialClosed);
    net.banner.loaded.Add(this, &AdsManager::Ignore);
    net.banner.clicked.Add(this, &AdsManager::Ignore);
    net.banner.screenPresented.Add(this, &AdsManager::OnBannerPresented);
    net.banner.screenDismissed.Add(this, &AdsManager::OnBannerDismissed);
    net.banner.leftApplication.Add(this, &AdsManager::Ignore);
    net.rewardedVideo.opened.Add(this, &AdsManager::Ignore);
    net.rewardedVideo.closed.Add(this, &AdsManager::OnRewardedClosed);
    net.rewardedVideo.started.Add(this, &AdsManager::Ignore);
    net.rewardedVideo.ended.Add(this, &AdsManager::Ignore);
    net.rewardedVideo.showFailed.Add(this, &AdsManager::OnRewardedShowFailed);
}

void AdsManager::Start() {
    // Destroy takes effect only at the end of the frame, so a duplicate may still get this far; it
    // must not set the network up a second time.
    if (_instance.Get() != this) return;
    Init();
    LoadSettings();
    StartAnalytics();
}

void AdsManager::Init() {
    if (RemoveAdsInt()) return;
    std::string key = applicationKey;
    // A non-empty environment variable replaces the configured key; an empty one is ignored.
    if (const char* env = std::getenv("KORVANE_AD_APP_KEY"); env && *env) key = env;
    auto& net = AdNetwork::Instance();
    net.Init(key, {AdUnit::Interstitial});
    net.Init(key, {AdUnit::Banner});
    net.Init(key, {AdUnit::RewardedVideo});
}

void AdsManager::LoadSettings() {
    auto& net = AdNetwork::Instance();
    net.ValidateIntegration();
    // Fetches the first interstitial ahead of its use; after that, each one that closes triggers
    // the next load.
    net.LoadInterstitial();
    net.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
}

void AdsManager::StartAnalytics() {
    engine::sdk::Analytics::Instance().CheckAndFixDependencies(
        [this](engine::sdk::DependencyStatus) { OnAnalyticsReady(); }, this);
}

void AdsManager::OnAnalyticsReady() {
    engine::Log::Info("Firebase Analytics initialized");
    engine::sdk::Analytics::Instance().SetCollectionEnabled(true);
}

// --- flags ---

bool AdsManager::RemoveAdsText() const {
    return engine::Prefs::GetString("RemoveAds", "") == "true";
}
bool AdsManager::RemoveAdsInt() const {
    return engine::Prefs::GetInt("RemoveAds", 0) > 0;
}

// --- rewarded videos and purchases ---

bool AdsManager::HasRewardedVideo() const {
    return AdNetwork::Instance().IsRewardedVideoAvailable();
}

void AdsManager::ShowRewardedVideo(RewardType rewardType, int rewardAmount) {
    RequestVideo(rewardType, rewardAmount, false, {});
}

// The product is earned by watching a rewarded video and is granted through OnItemPurchased once
// that video completes. The amount of 100 goes only to the reward trace and the reward listeners.
void AdsManager::PurchaseProduct(const std::string& InAppName) {
    ShowRewardedVideoInApps(RewardType::InApps, 100, InAppName);
}

void AdsManager::ShowRewardedVideoInApps(RewardType rewardType, int rewardAmount,
                                         const std::string& product) {
    RequestVideo(rewardType, rewardAmount, true, product);
}

void AdsManager::RequestVideo(RewardType type, int amount, bool purchase, const std::string& product) {
    // A second tap while a video plays must not take the first one's reward away.
    if (pending_.active && AdNetwork::Instance().IsShowing()) {
        engine::Log::Info(
            "AdsManager: a rewarded video is already playing; the new request is refused and that video "
            "keeps its reward");
        return;
    }
    // A request still waiting with no video playing is replaced here: after asking for 50 Cash and
    // then 10 Gold, only the 10 Gold can be reported.
    _rewardValue = amount;
    _rewardType = type;
    // A plain reward leaves the old product name in place; ReportResult reads it only for a
    // purchase.
    if (purchase) _InAppPurshased = product;
    // One pending request and one reward handler, however often a video is asked for
    // while none is available: each video watched is reported once.
    pending_ = {true, purchase};
    // A value left from an earlier video would make OnRewardedClosed believe this request had its
    // reward, and a skip would go unreported.
    granted_ = false;
    AdNetwork::Instance().rewardedVideo.rewarded.Add(this, &AdsManager::OnRewarded);
    // With no video available the request stays pending and the listeners hear nothing yet. A
    // video started later by ShowRewardedVideosNew or ISshowRewardedVideo can still settle it.
    if (HasRewardedVideo()) AdNetwork::Instance().ShowRewardedVideo();
}

void AdsManager::OnRewarded(const engine::sdk::AdPlacement&) {
    AdNetwork::Instance().rewardedVideo.rewarded.Remove(this, &AdsManager::OnRewarded);
    if (!pending_.active) return;
    // Set before reporting: a listener may ask for the next video from inside the callback, and
    // RequestVideo then clears the flag for that new request.
    granted_ = true;
    ReportResult(RewardVideoResults::Completed);
}

void AdsManager::ReportResult(RewardVideoResults result) {
    // Copied and cleared before any listener runs. A listener may request another video at once,
    // and clearing afterwards would wipe out that new request.
    PendingReward request = pending_;
    pending_ = {};
    _rewardVideoResults = result;
    if (result == RewardVideoResults::Completed) {
        engine::Trace::Emit("reward_granted", {{"type", ::Name(_rewardType)}, {"amount", _rewardValue}});
    }
    // Listeners also hear of skipped and failed videos, with the type and amount that were asked
    // for, so they must look at the result before giving anything.
    OnRewardedVideoCallBack.Invoke(result, _rewardType, _rewardValue);
    // A purchase whose video was skipped or failed shows up only in the callback above.
    if (request.purchase && result == RewardVideoResults::Completed) {
        engine::Trace::Emit("purchase_granted", {{"product", _InAppPurshased}});
        OnItemPurchased.Invoke(true, _InAppPurshased);
    }
}

void AdsManager::OnRewardedClosed() {
    // A video that closed without its reward tells the waiting handlers, so they let go.
    if (pending_.active && !granted_) {
        AdNetwork::Instance().rewardedVideo.rewarded.Remove(this, &AdsManager::OnRewarded);
        ReportResult(RewardVideoResults::Skipped);
    }
    granted_ = false;
    // The handle is shared with the interstitials, so the wait counts from whichever ad closed
    // last.
    RestartCoroutine(recentAd_, WaitForBecomeActive());
}

void AdsManager::OnRewardedShowFailed(const engine::sdk::AdError&) {
    // A video shown without a request, as ISshowRewardedVideo does, has no one waiting for a
    // result.
    if (!pending_.active) return;
    AdNetwork::Instance().rewardedVideo.rewarded.Remove(this, &AdsManager::OnRewarded);
    ReportResult(RewardVideoResults::Failed);
}

// Shows a video for a placement without making a request, so unless one is already pending,
// watching it reports no reward.
void AdsManager::ISshowRewardedVideo(const std::string& placement) {
    if (RemoveAdsText()) return;
    if (!HasRewardedVideo()) {
        engine::Log::Info("ISAdManager --> ISshowRewardecVideo No Rewarded Videos Available to Show");
        return;
    }
    engine::Log::Info("ISAdManager --> ISshowRewardecVideo with placement: " + placement);
    // Set before the ad opens, because showing it can pause the app and the return would otherwise
    // bring up the become-active interstitial.
    isAdRecentlyShowed = true;
    AdNetwork::Instance().ShowRewardedVideo(placement);
}

void AdsManager::ShowRewardedVideosNew() {
    if (HasRewardedVideo()) AdNetwork::Instance().ShowRewardedVideo();
}

// --- interstitials ---

bool AdsManager::ISisInterstitialReady() const {
    return AdNetwork::Instance().IsInterstitialReady();
}

void AdsManager::ISloadInterstitial() {
    engine::Log::Info("ISAdManager --> ISLoadInterstitial");
    AdNetwork::Instance().LoadInterstitial();
}

void AdsManager::ISshowInterstitial(const std::string& placementName) {
    if (RemoveAdsText()) return;
    engine::Log::Info("ISAdManager --> ISShowInterstitial placementName: " + placementName);
    if (!ISisInterstitialReady()) {
        // Nothing is shown this time; the load prepares for a later call.
        AdNetwork::Instance().LoadInterstitial();
        return;
    }
    isAdRecentlyShowed = true;
    AdNetwork::Instance().ShowInterstitial(placementName);
}

// Unlike ISshowInterstitial, this asks for no load when none is ready.
void AdsManager::ShowIntersitialAd() {
    if (RemoveAdsInt()) return;
    if (ISisInterstitialReady()) AdNetwork::Instance().ShowInterstitial();
}

void AdsManager::OnInterstitialClosed() {
    RestartCoroutine(recentAd_, WaitForBecomeActive());
    // An interstitial is used up by being shown, so the next is fetched as soon as this one
    // closes.
    AdNetwork::Instance().LoadInterstitial();
}

// Keeps isAdRecentlyShowed up for 4 s after an ad closes: a return to the app 3 s later still
// counts as coming back from the ad, one after 5 s does not.
engine::Routine AdsManager::WaitForBecomeActive() {
    engine::Log::Info("ISAdManager --> waitForBecomeActive waiting...");
    co_await engine::Seconds(4);
    engine::Log::Info("ISAdManager --> waited, now can become active ads");
    isAdRecentlyShowed = false;
}

void AdsManager::OnApplicationPause(bool paused) {
    engine::Log::Info(std::string("ISAdManager --> OnApplicationPause: ") + (paused ? "True" : "False"));
    // The network hears of the resume before it may be asked to show anything.
    AdNetwork::Instance().OnApplicationPause(paused);
    // Only a return to the app can bring up an ad, and not while the flag from a recent ad is
    // still set.
    if (!paused && !isAdRecentlyShowed) {
        engine::Log::Info("ISAdManager --> Show become-active interstitial");
        ISshowInterstitial("become-active");
    }
}

// --- moments ---

void AdsManager::Moment(const char* name, bool crossPromotion) {
    // Emitted before the RemoveAds test, so the trace has the moment even for a player who gets no
    // ads.
    engine::Trace::Emit("ad_moment", {{"moment", name}});
    if (RemoveAdsText()) return;
    ShowIntersitialAd();
    // Does not depend on the interstitial: the more-games screen is asked for whether or not one
    // was ready.
    if (crossPromotion)
        if (auto* more = MoreGameData::Instance()) more->ShowMoreGamesInterstitial();
}

void AdsManager::OnLoading() {
    Moment("OnLoading", true);
}
void AdsManager::OnHomeButton() {
    Moment("OnHomeButton", true);
}
// Without cross promotion, as for replay, fail, complete and more games: only the interstitial may
// come up.
void AdsManager::OnNextButton() {
    Moment("OnNextButton", false);
}
void AdsManager::OnReplayButton() {
    Moment("OnReplayButton", false);
}
void AdsManager::OnGamePause() {
    Moment("OnGamePause", true);
}
void AdsManager::OnGameFail() {
    Moment("OnGameFail", false);
}
void AdsManager::OnGameComplete() {
    Moment("OnGameComplete", false);
}
void AdsManager::OnMoreGames() {
    Moment("OnMoreGames", false);
}
void AdsManager::OnExitScreen() {
    Moment("OnExitScreen", true);
}
void AdsManager::OnSettingsScreen() {
    Moment("OnSettingsScreen", true);
}

// --- banners ---

void AdsManager::ShowAdmobBannerTop() {
    auto& net = AdNetwork::Instance();
    // The position is given with the load, so moving the banner takes a new load before it is
    // displayed.
    net.LoadBanner(BannerSize::Banner, BannerPosition::Top);
    net.DisplayBanner();
}

void AdsManager::ShowAdmobBannerBottom() {
    auto& net = AdNetwork::Instance();
    net.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    net.DisplayBanner();
}

// Loads nothing itself; it relies on the load made by LoadSettings or by the top and bottom calls.
void AdsManager::ShowAdmobBanner() {
    if (RemoveAdsInt()) return;
    AdNetwork::Instance().DisplayBanner();
}

// Gives the banner up as well as hiding it, so a caller that wants one back should use
// ShowAdmobBannerTop or ShowAdmobBannerBottom, which load a new one.
void AdsManager::HideAdmobBanner() {
    AdNetwork::Instance().HideBanner();
    AdNetwork::Instance().DestroyBanner();
}

void AdsManager::HideBanner() {
    HideAdmobBanner();
    AdNetwork::Instance().DestroyBanner();
}

void AdsManager::DestroyBanner() {
    AdNetwork::Instance().DestroyBanner();
}

// --- scenes ---

void AdsManager::LoadScene(const std::string& sceneName) {
    if (!Loading) {
        engine::Log::Error("AdsManager: no loading-screen template; '" + sceneName + "' is not loaded");
        return;
    }
    // The screen goes under the manager's canvas if there is one, otherwise it has no parent. Its
    // own loader then carries out the scene change.
    auto& screen = engine::Instantiate(Loading, CanvasObj ? &CanvasObj->transform : nullptr);
    // The leading :: is needed: inside this class the plain name is the template member, which
    // hides the loader's type.
    if (auto* loader = screen.GetComponentInChildren<::Loading>(true))
        loader->LoadScene(sceneName);
    else
        engine::Log::Error("AdsManager: the loading-screen template has no scene loader");
}

// The same steps for a scene given by its index; a change to one overload belongs in the other
// too.
void AdsManager::LoadScene(int sceneIndex) {
    if (!Loading) {
        engine::Log::Error("AdsManager: no loading-screen template; scene " + std::to_string(sceneIndex) +
                           " is not loaded");
        return;
    }
    auto& screen = engine::Instantiate(Loading, CanvasObj ? &CanvasObj->transform : nullptr);
    if (auto* loader = screen.GetComponentInChildren<::Loading>(true))
        loader->LoadScene(sceneIndex);
    else
        engine::Log::Error("AdsManager: the loading-screen template has no scene loader");
}

// --- popups ---

engine::GameObject* AdsManager::CreatePopup() {
    if (!DialogBox) {
        engine::Log::Error("AdsManager: no popup template");
        return nullptr;
    }
    // On top of everything the player sees, so its buttons can be pressed.
    auto canvases = engine::Ui::Canvases();
    // The last canvas in the list counts as the topmost. Without any, the manager's own canvas
    // serves, and without that the popup is created with no parent.
    engine::Transform* parent = !canvases.empty() ? &canvases.back()->gameObject.transform
                                : CanvasObj       ? &CanvasObj->transform
                                                  : nullptr;
    if (!parent) engine::Log::Error("AdsManager: no canvas to show a popup on; it cannot be pressed");
    auto& popup = engine::Instantiate(DialogBox, parent);
    // Later siblings are drawn over earlier ones, so the newest popup covers those already on the
    // canvas.
    popup.transform.SetAsLastSibling();
    return &popup;
}

// The empty texts choose the layout. An instruction without a negative button gives one button
// with text, no instruction gives one button with the image, and with both present everything is
// passed on.
void AdsManager::ShowPopUp(const std::string& popUpName, const std::string& heading,
                           const std::string& positiveButtonText, const std::string& negativeButtonText,
                           const std::string& instruction, std::shared_ptr<engine::Sprite> image) {
    auto* go = CreatePopup();
    if (!go) return;
    auto* box = go->GetComponent<::DialogBox>();
    if (!box) return;
    if (negativeButtonText.empty() && !instruction.empty())
        box->SetPopUpDetails(popUpName, heading, positiveButtonText, instruction, image);
    else if (instruction.empty())
        box->SetPopUpDetails(popUpName, heading, positiveButtonText, image);
    else
        box->SetPopUpDetails(popUpName, heading, positiveButtonText, negativeButtonText, instruction, image,
                             "");
}

void AdsManager::ShowRateUsPopUp() {
    if (engine::Prefs::GetString("RateUsClicked", "") == "true") {
        engine::Log::Info("User has rated this app, No need to show this pop up any more");
        return;
    }
    auto* go = CreatePopup();
    if (!go) return;
    if (auto* box = go->GetComponent<::DialogBox>())
        box->SetPopUpDetails("RateUsPopUp", "Will you Rate Us?", "Yes", "No",
                             "You might have liked our game, tap on YES and give us a review.", nullptr, "");
}

void AdsManager::ShowRemoveAdsPopUp() {
    if (RemoveAdsText())
        engine::Log::Info("Remove Ads has been purchased, No need to show this pop up any more");
}

// --- consent ---

namespace {
// The countries whose players are asked for consent, in the order they are tested.
constexpr std::array<std::string_view, 32> kConsentCountries = {
    "BE", "EL", "LT", "PT", "BG", "ES", "LU", "RO", "CZ", "FR", "HU", "SI", "DK", "HR", "MT", "SK",
    "DE", "IT", "NL", "FI", "EE", "CY", "AT", "SE", "IE", "LV", "PL", "UK", "CH", "NO", "IS", "LI"};

// The answer is small; anything bigger is not the service we know.
constexpr std::size_t kLookupMaxBytes = 16 * 1024;

// "PL" passes, "pl" and "POL" do not. Capitals matter because StartConsent compares the code with
// the table exactly.
bool IsCountryCode(const std::string& code) {
    return code.size() == 2 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}
}  // namespace

// The result says whether the consent check goes on, not whether a code was found. It is false
// only for an object without countryCode; an empty, malformed or badly coded answer returns true
// and leaves `code` as it was.
bool AdsManager::ReadCountryAnswer(const std::string& text, std::string& code) {
    // Only a JSON object with a two-letter code counts as an answer; anything else is no
    // answer, which keeps the code we had.
    if (text.empty()) {
        engine::Log::Info("AdsManager: the country lookup had no answer");
    } else {
        // The last argument turns exceptions off: bad text yields a discarded value, tested next,
        // instead of throwing out of the coroutine.
        const nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
        if (answer.is_discarded() || !answer.is_object()) {
            engine::Log::Warning("AdsManager: the country lookup answered no JSON object: \"" +
                                 engine::Log::Escape(text, 80) + "\"");
        } else if (!answer.contains("countryCode")) {
            engine::Log::Info("AdsManager: the country lookup answered without a country code");
            return false;
        } else if (const auto& found = answer.at("countryCode");
                   found.is_string() && IsCountryCode(found.get<std::string>())) {
            code = found.get<std::string>();
        } else {
            engine::Log::Warning(
                "AdsManager: the country lookup answered a country code that is not two capital "
                "letters: " +
                engine::Log::Escape(found.dump(), 40));
        }
    }
    return true;
}

// A new call replaces a lookup still running, so two answers cannot each raise a question.
void AdsManager::CheckConsent() {
    RestartCoroutine(countryLookup_, CountryLookup());
}

engine::Routine AdsManager::CountryLookup() {
    engine::WebLimits limits;
    limits.timeoutSeconds = geolocationTimeout;
    limits.maxBytes = kLookupMaxBytes;
    auto request = engine::Web::GetText(geolocationAddress, limits);
    // The coroutine resumes when the request is over, and the text is read only then.
    co_await engine::WaitFor(*request);
    if (!ReadCountryAnswer(request->Text(), countryCode)) co_return;
    StartConsent();
}

// A stored "DE" leads to the question, "US" does not, and neither does a code that was never
// filled in with a listed country.
void AdsManager::StartConsent() {
    const bool needsConsent =
        std::find(kConsentCountries.begin(), kConsentCountries.end(), countryCode) != kConsentCountries.end();
    // The default "false" means a player who has never answered is asked. SetConsent stores "true"
    // for either answer, so a refusal is not asked about again.
    if (needsConsent && engine::Prefs::GetString("ConsentReceived", "false") == "false") {
        ShowAgePopUp();
        engine::Log::Info("asking consent");
    }
}

// Unlike StartConsent, this looks at neither the country nor an earlier answer.
void AdsManager::AskConsent() {
    ShowAgePopUp();
}

void AdsManager::ShowQuestion(const std::string& popUpName, const std::string& heading,
                              const std::string& question) {
    auto* go = CreatePopup();
    if (!go) return;
    // A question is answered on screen: centred on its canvas, not at the world's origin.
    go->transform.SetLocalPosition(engine::Vector3::Zero());
    // Set after the local position so that the anchored one, measured from the popup's anchors,
    // decides where it ends up.
    engine::RectTransform::Of(*go).SetAnchoredPosition({0, 0});
    if (auto* box = go->GetComponent<::DialogBox>()) box->ShowQuestion(popUpName, heading, question);
}

void AdsManager::ShowAgePopUp() {
    ShowQuestion("AgePopUp", "Age Verification", "Are you under 16?");
}

// The two keys are spelled differently: UserConsent holds "True" or "False", ConsentReceived a
// lower-case "true". StartConsent compares the latter exactly with "false", so readers must keep
// to each spelling.
void AdsManager::SetConsent(bool consent) {
    engine::Prefs::SetString("UserConsent", consent ? "True" : "False");
    engine::Prefs::SetString("ConsentReceived", "true");
    engine::Log::Info("Consent Received");
}

void AdsManager::ShowIPPermissionPopUp() {
    // Only a granted permission ends the asking: a refusal is stored as "false", and the next call
    // shows the question again.
    if (engine::Prefs::GetString("IPPermission", "") == "true") {
        engine::Log::Info("IPPermission has been set, No need to show this pop up any more");
        return;
    }
    ShowQuestion("IPPermission", "User Permissions..!",
                 "We are collecting your ip address for analytics purpose, Do you want us to allow this?");
}

void AdsManager::IPPermissionResult(bool granted) {
    engine::Prefs::SetString("IPPermission", granted ? "true" : "false");
    engine::Prefs::SetString("PermissionGranted", "true");
}

void AdsManager::BeforeShowingAd() {
    engine::Log::Info("Permission Granted...");
}
void AdsManager::consumePurchaseFailedEvent(const std::string& error) {
    engine::Log::Info("consumePurchaseFailedEvent: " + error);
}

void AdsManager::SetEvent(const std::string&) {}
void AdsManager::SetEventWithParam(const std::string&, const std::string&, int) {}
void AdsManager::CustomEvent(const std::string&) {}
void AdsManager::SetScreenName(const std::string&) {}
