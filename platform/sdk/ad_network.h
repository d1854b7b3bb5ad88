#pragma once
// The game's stand-in for the ad-mediation network: interstitials, a banner and rewarded
// videos with the network's events, answered on a later frame as a test or the
// KORVANE_ADS script says. Every request is recorded, and shows are written to the trace.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/event.h"
#include "platform/sdk/delivery_queue.h"

namespace engine::sdk {

enum class AdUnit { Interstitial, Banner, RewardedVideo };
enum class BannerSize { Banner, Large, Rectangle, Smart };
enum class BannerPosition { Top, Bottom };
// How a rewarded video that starts to show ends.
enum class RewardOutcome { Granted, Skipped, Failed };

enum class AdErrorCode { NotInitialized = 1, NoFill, NotReady, AlreadyShowing, ShowFailed };

struct AdError {
    AdErrorCode code = AdErrorCode::ShowFailed;
    std::string description;
};

// What a rewarded placement grants.
struct AdPlacement {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
};

struct AdCall {
    std::string call;               // the request's name, "ShowRewardedVideo"
    std::vector<std::string> args;  // its arguments as text, "Revive"
    bool operator==(const AdCall&) const = default;
};

struct AdConfig {
    bool interstitialFill = true;
    bool rewardedFill = true;
    bool bannerFill = true;
    RewardOutcome reward = RewardOutcome::Granted;
    float playSeconds = 2;  // unscaled seconds an ad stays on screen
    bool operator==(const AdConfig&) const = default;
};

class AdNetwork {
public:
    struct InterstitialEvents {
        Event<> ready;
        Event<const AdError&> loadFailed;
        Event<> showSucceeded;
        Event<const AdError&> showFailed;
        Event<> clicked;
        Event<> opened;
        Event<> closed;
        void Clear();
    };
    struct BannerEvents {
        Event<> loaded;
        Event<const AdError&> loadFailed;
        Event<> clicked;
        Event<> screenPresented;
        Event<> screenDismissed;
        Event<> leftApplication;
        void Clear();
    };
    struct RewardedVideoEvents {
        Event<> opened;
        Event<> closed;
        Event<bool> availabilityChanged;
        Event<> started;
        Event<> ended;
        Event<const AdPlacement&> rewarded;
        Event<const AdError&> showFailed;
        void Clear();
    };

    // The one network of the process. It reads KORVANE_ADS when first used.
    static AdNetwork& Instance();

    InterstitialEvents interstitial;
    BannerEvents banner;
    RewardedVideoEvents rewardedVideo;

    // --- The network's interface ---
    void Init(std::string_view appKey, std::initializer_list<AdUnit> units);
    void ValidateIntegration();
    void OnApplicationPause(bool paused);

    // A show that goes on screen is traced at once (interstitial_shown, rewarded_shown); a
    // refused one is answered by showFailed and leaves no trace line.
    void LoadInterstitial();
    bool IsInterstitialReady() const { return state_.interstitialReady; }
    void ShowInterstitial(std::string_view placement = {});

    // Loading does not show the banner; DisplayBanner does, before or after the load. Display,
    // hide and destroy are traced as "banner" with the requested position.
    void LoadBanner(BannerSize size, BannerPosition position);
    void DisplayBanner();
    void HideBanner();
    void DestroyBanner();

    bool IsRewardedVideoAvailable() const { return state_.rewardedAvailable; }
    void ShowRewardedVideo(std::string_view placement = {});

    // --- Driven by tests and scripts ---
    // Back to a fresh, uninitialised network with the default configuration: no handlers,
    // no pending answers, no record.
    void Reset();
    // A Reset back to what the KORVANE_ADS script asked for; the script is read and its faults
    // logged once per process, when the network is first used.
    void ResetToEnvironment();
    const AdConfig& Config() const { return config_; }
    // A change of rewarded fill is announced by availabilityChanged on a later frame.
    void SetConfig(const AdConfig& config);
    // Applies a script over the current configuration: fill (all three), interstitial,
    // rewarded, banner (0/1), reward (granted, skipped, failed), play (seconds). Bad pieces
    // are logged and left as they were.
    void Configure(std::string_view script);

    // The user taps the interstitial on screen, or the banner (which opens its landing page
    // until the play time has passed).
    void ClickInterstitial();
    void ClickBanner();

    const std::vector<AdCall>& Calls() const { return calls_; }
    bool IsInitialized(AdUnit unit) const;
    bool IsShowing() const { return state_.showing != Showing::None; }
    bool IsBannerLoaded() const { return state_.bannerLoaded; }
    bool IsBannerVisible() const { return state_.bannerLoaded && state_.bannerDisplayed; }

private:
    enum class Showing { None, Interstitial, RewardedVideo };
    // Everything a Reset forgets besides handlers, answers and the record.
    struct State {
        bool units[3] = {false, false, false};
        bool interstitialLoading = false;
        bool interstitialReady = false;
        Showing showing = Showing::None;
        bool rewardedAvailable = false;
        bool announcedAvailable = false;  // the last availability posted
        bool bannerRequested = false;
        bool bannerLoaded = false;
        bool bannerDisplayed = false;
        bool bannerScreenOpen = false;
        BannerPosition bannerPosition = BannerPosition::Bottom;
        int bannerGeneration = 0;  // a destroy or a new load makes earlier load answers stale
    };

    AdNetwork();
    void Record(std::string call, std::vector<std::string> args = {});
    void PostAvailability();
    void PostFailure(Event<const AdError&>& event, AdErrorCode code, std::string description);
    void TraceBanner(std::string_view action) const;

    AdConfig config_;
    AdConfig environment_;
    State state_;
    DeliveryQueue queue_;
    std::vector<AdCall> calls_;
};

const char* Name(AdUnit unit);
const char* Name(BannerSize size);
const char* Name(BannerPosition position);
const char* Name(RewardOutcome outcome);

}  // namespace engine::sdk
