/*
 * Answers ad requests from in-memory flags and the current configuration. A load or show is
 * recorded, checked against State and answered by posting closures to the delivery queue, so
 * handlers run later than the call that caused them. Those closures also move State on, which is
 * why the getters can change between a request and its answer. Interstitials and rewarded videos
 * share one `showing` slot. Init has to come before a load can succeed, and Reset empties queue
 * and state together.
 */
#include "platform/sdk/ad_network.h"

#include <cmath>
#include <optional>

#include "platform/runtime/log.h"
#include "platform/runtime/trace.h"
#include "platform/sdk/option_list.h"

namespace engine::sdk {
namespace {
constexpr const char* kScriptSource = "KORVANE_ADS";
constexpr const char* kDefaultRewardedPlacement = "DefaultRewardedVideo";

// The enumerator value is the index into State::units, which has three places; a new AdUnit needs
// that array to grow with it.
int Index(AdUnit unit) {
    return static_cast<int>(unit);
}

// Compares with Name() so that script words and outcome names stay one set. The match is exact:
// "Granted" gives nullopt.
std::optional<RewardOutcome> ParseOutcome(std::string_view v) {
    for (RewardOutcome o : {RewardOutcome::Granted, RewardOutcome::Skipped, RewardOutcome::Failed})
        if (v == Name(o)) return o;
    return std::nullopt;
}
}  // namespace

const char* Name(AdUnit unit) {
    switch (unit) {
        case AdUnit::Interstitial:
            return "Interstitial";
        case AdUnit::Banner:
            return "Banner";
        case AdUnit::RewardedVideo:
            return "RewardedVideo";
    }
    return "";
}

const char* Name(BannerSize size) {
    switch (size) {
        case BannerSize::Banner:
            return "Banner";
        case BannerSize::Large:
            return "Large";
        case BannerSize::Rectangle:
            return "Rectangle";
        case BannerSize::Smart:
            return "Smart";
    }
    return "";
}

const char* Name(BannerPosition position) {
    return position == BannerPosition::Top ? "Top" : "Bottom";
}

const char* Name(RewardOutcome outcome) {
    switch (outcome) {
        case RewardOutcome::Granted:
            return "granted";
        case RewardOutcome::Skipped:
            return "skipped";
        case RewardOutcome::Failed:
            return "failed";
    }
    return "";
}

void AdNetwork::InterstitialEvents::Clear() {
    ready.Clear();
    loadFailed.Clear();
    showSucceeded.Clear();
    showFailed.Clear();
    clicked.Clear();
    opened.Clear();
    closed.Clear();
}

void AdNetwork::BannerEvents::Clear() {
    loaded.Clear();
    loadFailed.Clear();
    clicked.Clear();
    screenPresented.Clear();
    screenDismissed.Clear();
    leftApplication.Clear();
}

void AdNetwork::RewardedVideoEvents::Clear() {
    opened.Clear();
    closed.Clear();
    availabilityChanged.Clear();
    started.Clear();
    ended.Clear();
    rewarded.Clear();
    showFailed.Clear();
}

AdNetwork& AdNetwork::Instance() {
    static AdNetwork network;
    return network;
}

// An empty script leaves the defaults. environment_ is copied after Configure, so it holds the
// checked values that ResetToEnvironment restores.
AdNetwork::AdNetwork() {
    std::string script = OptionList::Environment(kScriptSource);
    if (!script.empty()) Configure(script);
    environment_ = config_;
}

void AdNetwork::ResetToEnvironment() {
    Reset();
    SetConfig(environment_);
}

// The queue has to be emptied along with the state: generations restart at 0, so a leftover banner
// answer numbered 1 would match the first load made after the reset. environment_ is kept.
void AdNetwork::Reset() {
    config_ = AdConfig{};
    state_ = State{};
    queue_.Clear();
    calls_.clear();
    interstitial.Clear();
    banner.Clear();
    rewardedVideo.Clear();
}

void AdNetwork::Record(std::string call, std::vector<std::string> args) {
    calls_.push_back({std::move(call), std::move(args)});
}

bool AdNetwork::IsInitialized(AdUnit unit) const {
    return state_.units[Index(unit)];
}

// The event is captured by reference, so pass only members of this network; the error itself is
// stored in the closure. Handlers are called as they stand at delivery, not at the request.
void AdNetwork::PostFailure(Event<const AdError&>& event, AdErrorCode code, std::string description) {
    queue_.Post([&event, error = AdError{code, std::move(description)}] { event.Invoke(error); });
}

// Availability follows fill once the unit is initialised; only a change is announced.
void AdNetwork::PostAvailability() {
    // Compares with the last posted value, not the delivered one. If Init posts true and fill is
    // turned off before delivery, rewardedAvailable is still false; comparing with that would post
    // nothing and leave true standing.
    bool available = IsInitialized(AdUnit::RewardedVideo) && config_.rewardedFill;
    if (available == state_.announcedAvailable) return;
    state_.announcedAvailable = available;
    queue_.Post([this, available] {
        state_.rewardedAvailable = available;
        rewardedVideo.availabilityChanged.Invoke(available);
    });
}

// --- configuration ---

void AdNetwork::SetConfig(const AdConfig& config) {
    // NaN passes a plain `< 0` test, hence isfinite. A bad play time keeps the old one while the
    // other fields still take effect.
    if (!std::isfinite(config.playSeconds) || config.playSeconds < 0) {
        Log::Error("AdNetwork: play time " + std::to_string(config.playSeconds) +
                   " ignored (must be 0 or more)");
        AdConfig fixed = config;
        fixed.playSeconds = config_.playSeconds;
        config_ = fixed;
    } else {
        config_ = config;
    }
    PostAvailability();
}

void AdNetwork::Configure(std::string_view script) {
    // Edits a copy and hands it over once, so a script causes at most one availability change.
    // Later pairs override earlier ones: fill 0 then rewarded 1 leaves only rewarded on, while the
    // reverse order turns all three off.
    AdConfig next = config_;
    for (const auto& pair : OptionList::Parse(script, kScriptSource)) {
        const auto& [key, value] = pair;
        if (key == "fill" || key == "interstitial" || key == "rewarded" || key == "banner") {
            auto on = OptionList::ToBool(value);
            if (!on) {
                OptionList::Reject(kScriptSource, pair, "expected 0 or 1");
                continue;
            }
            if (key == "fill" || key == "interstitial") next.interstitialFill = *on;
            if (key == "fill" || key == "rewarded") next.rewardedFill = *on;
            if (key == "fill" || key == "banner") next.bannerFill = *on;
        } else if (key == "reward") {
            if (auto outcome = ParseOutcome(value))
                next.reward = *outcome;
            else
                OptionList::Reject(kScriptSource, pair, "expected granted, skipped or failed");
        } else if (key == "play") {
            auto seconds = OptionList::ToNumber(value);
            if (seconds && *seconds >= 0)
                next.playSeconds = static_cast<float>(*seconds);
            else
                OptionList::Reject(kScriptSource, pair, "expected seconds, 0 or more");
        } else {
            OptionList::Reject(kScriptSource, pair, "unknown key");
        }
    }
    SetConfig(next);
}

// --- initialisation ---

void AdNetwork::Init(std::string_view appKey, std::initializer_list<AdUnit> units) {
    std::string names;
    for (AdUnit u : units) {
        if (!names.empty()) names += '|';
        names += Name(u);
    }
    // Recorded before the key check, so a refused Init is in the record too. Interstitial and
    // Banner together appear as "Interstitial|Banner".
    Record("Init", {std::string(appKey), names});
    if (appKey.empty()) {
        Log::Error("AdNetwork: Init without an application key; ads stay off");
        return;
    }
    for (AdUnit u : units) state_.units[Index(u)] = true;
    PostAvailability();
}

void AdNetwork::ValidateIntegration() {
    Record("ValidateIntegration");
    std::string units;
    for (AdUnit u : {AdUnit::Interstitial, AdUnit::Banner, AdUnit::RewardedVideo})
        if (IsInitialized(u)) units += std::string(units.empty() ? "" : ", ") + Name(u);
    Log::Info("AdNetwork: integration checked; initialised units: " + (units.empty() ? "none" : units));
}

void AdNetwork::OnApplicationPause(bool paused) {
    Record("OnApplicationPause", {paused ? "true" : "false"});
}

// --- interstitial ---

void AdNetwork::LoadInterstitial() {
    Record("LoadInterstitial");
    if (!IsInitialized(AdUnit::Interstitial)) {
        PostFailure(interstitial.loadFailed, AdErrorCode::NotInitialized,
                    "the interstitial unit is not initialised");
        return;
    }
    // A repeated load gets no event of its own: the one in progress answers for both, and a ready
    // ad stays ready.
    if (state_.interstitialReady || state_.interstitialLoading) return;
    state_.interstitialLoading = true;
    // Fill is captured at the request, so a later SetConfig does not change this answer. The flags
    // are set before the events, letting a handler show or load again at once.
    queue_.Post([this, fill = config_.interstitialFill] {
        state_.interstitialLoading = false;
        if (fill) {
            state_.interstitialReady = true;
            interstitial.ready.Invoke();
        } else {
            interstitial.loadFailed.Invoke(AdError{AdErrorCode::NoFill, "no interstitial to show"});
        }
    });
}

void AdNetwork::ShowInterstitial(std::string_view placement) {
    Record("ShowInterstitial", {std::string(placement)});
    if (state_.showing != Showing::None) {
        PostFailure(interstitial.showFailed, AdErrorCode::AlreadyShowing, "another ad is on screen");
        return;
    }
    if (!state_.interstitialReady) {
        PostFailure(interstitial.showFailed, AdErrorCode::NotReady, "no interstitial is loaded");
        return;
    }
    // The ad is used up and the screen taken at once, before `opened` is delivered. A second show
    // in the same frame is refused, while the next load may already start.
    state_.interstitialReady = false;
    state_.showing = Showing::Interstitial;
    Trace::Emit("interstitial_shown", {{"placement", std::string(placement)}});
    queue_.Post([this] { interstitial.opened.Invoke(); });
    queue_.Post([this] { interstitial.showSucceeded.Invoke(); });
    queue_.Post(
        [this] {
            // Freed before the event, so that a `closed` handler can show another ad.
            state_.showing = Showing::None;
            interstitial.closed.Invoke();
        },
        config_.playSeconds);
}

void AdNetwork::ClickInterstitial() {
    if (state_.showing != Showing::Interstitial) {
        Log::Warning("AdNetwork: no interstitial on screen to click");
        return;
    }
    queue_.Post([this] { interstitial.clicked.Invoke(); });
}

// --- banner ---

void AdNetwork::TraceBanner(std::string_view action) const {
    std::string position;
    if (state_.bannerRequested) position = state_.bannerPosition == BannerPosition::Top ? "top" : "bottom";
    Trace::Emit("banner", {{"action", std::string(action)}, {"position", position}});
}

void AdNetwork::LoadBanner(BannerSize size, BannerPosition position) {
    Record("LoadBanner", {Name(size), Name(position)});
    if (!IsInitialized(AdUnit::Banner)) {
        PostFailure(banner.loadFailed, AdErrorCode::NotInitialized, "the banner unit is not initialised");
        return;
    }
    state_.bannerRequested = true;
    state_.bannerLoaded = false;
    state_.bannerPosition = position;
    // Two loads in a row take generations 1 and 2; the first answer finds 2 and returns, so only
    // the second raises an event.
    queue_.Post([this, generation = ++state_.bannerGeneration, fill = config_.bannerFill] {
        if (generation != state_.bannerGeneration) return;
        if (fill) {
            state_.bannerLoaded = true;
            banner.loaded.Invoke();
        } else {
            banner.loadFailed.Invoke(AdError{AdErrorCode::NoFill, "no banner to show"});
        }
    });
}

void AdNetwork::DisplayBanner() {
    Record("DisplayBanner");
    state_.bannerDisplayed = true;
    TraceBanner("show");
}

void AdNetwork::HideBanner() {
    Record("HideBanner");
    state_.bannerDisplayed = false;
    TraceBanner("hide");
}

void AdNetwork::DestroyBanner() {
    Record("DestroyBanner");
    // Traced first, because clearing bannerRequested would leave the position empty.
    TraceBanner("destroy");
    state_.bannerRequested = false;
    state_.bannerLoaded = false;
    state_.bannerDisplayed = false;
    // Makes a pending load answer stale; it would otherwise set bannerLoaded on a destroyed
    // banner.
    ++state_.bannerGeneration;
}

void AdNetwork::ClickBanner() {
    if (!IsBannerVisible() || state_.bannerScreenOpen) {
        Log::Warning("AdNetwork: no banner on screen to click");
        return;
    }
    // Set at once rather than on delivery, so a second tap before the landing page closes is
    // refused.
    state_.bannerScreenOpen = true;
    queue_.Post([this] { banner.clicked.Invoke(); });
    queue_.Post([this] { banner.screenPresented.Invoke(); });
    queue_.Post([this] { banner.leftApplication.Invoke(); });
    queue_.Post(
        [this] {
            state_.bannerScreenOpen = false;
            banner.screenDismissed.Invoke();
        },
        config_.playSeconds);
}

// --- rewarded video ---

void AdNetwork::ShowRewardedVideo(std::string_view placement) {
    Record("ShowRewardedVideo", {std::string(placement)});
    if (state_.showing != Showing::None) {
        PostFailure(rewardedVideo.showFailed, AdErrorCode::AlreadyShowing, "another ad is on screen");
        return;
    }
    // This flag changes when an availability answer is delivered, so a show right after the first
    // Init is still refused. Showing does not clear it, unlike a loaded interstitial.
    if (!state_.rewardedAvailable) {
        PostFailure(rewardedVideo.showFailed, AdErrorCode::NotReady, "no rewarded video is available");
        return;
    }
    const RewardOutcome outcome = config_.reward;
    // Answered before the screen is taken, so a failed video raises only showFailed, with no
    // opened or closed.
    if (outcome == RewardOutcome::Failed) {
        PostFailure(rewardedVideo.showFailed, AdErrorCode::ShowFailed, "the video could not be played");
        return;
    }
    state_.showing = Showing::RewardedVideo;
    Trace::Emit("rewarded_shown", {{"placement", std::string(placement)}});
    const double play = config_.playSeconds;
    queue_.Post([this] { rewardedVideo.opened.Invoke(); });
    queue_.Post([this] { rewardedVideo.started.Invoke(); });
    // A skipped video gets opened, started and closed, without ended or rewarded. With the default
    // 2 seconds a granted one has ended, rewarded and closed all due after 2, so their order rests
    // on the queue keeping posting order for equal delays.
    if (outcome == RewardOutcome::Granted) {
        AdPlacement info{placement.empty() ? kDefaultRewardedPlacement : std::string(placement),
                         "Virtual Item", 1};
        queue_.Post([this] { rewardedVideo.ended.Invoke(); }, play);
        queue_.Post([this, info] { rewardedVideo.rewarded.Invoke(info); }, play);
    }
    queue_.Post(
        [this] {
            state_.showing = Showing::None;
            rewardedVideo.closed.Invoke();
        },
        play);
}

}  // namespace engine::sdk
