/*
 * Downloads an XML list of games, fetches two pictures for each, and puts a promotion for one of
 * them on screen. Start runs Download, which passes the text to ReadFeed and then starts the
 * FetchImage routines side by side. ReadFeed sizes the text and picture lists alike, so one index,
 * gameIndex, means the same game in all of them. SetGameIndex chooses that index, IsReady tells
 * whether its icon slot is filled, and LoadingData bundles the texts and sprites for display. The
 * overlay methods keep a reference and a flag for the interstitial and for the banner, and hiding
 * clears both.
 */
#include "services/more_game_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "menu/main_menu_controller.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/trace.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"
#include "platform/web/application.h"
#include "platform/web/url.h"
#include "platform/web/web.h"
#include "platform/xml/xml.h"
#include "services/ads_manager.h"

using engine::Log;

engine::Ref<MoreGameData> MoreGameData::_instance;

namespace {

// Feed text in a log line is cut here: a hostile feed cannot flood the log.
constexpr std::size_t kLoggedBytes = 200;

std::string Trimmed(std::string text) {
    auto space = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && space(text[start])) ++start;
    return text.substr(start);
}

bool HasControlBytes(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20; the
        // cast keeps UTF-8 text from being refused.
        auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
}

}  // namespace

std::shared_ptr<engine::Sprite> MoreGameData::SpriteOf(const std::shared_ptr<engine::Texture>& texture) {
    if (!texture || !texture->Valid()) return nullptr;
    return engine::Sprite::Create(
        texture,
        engine::Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
        {0, 0}, 100.0f);
}

MoreGameData* MoreGameData::Instance() {
    return _instance.Get();
}

void MoreGameData::Awake() {
    if (!_instance) {
        _instance = this;
        engine::SceneManager::DontDestroyOnLoad(gameObject);
    } else if (_instance.Get() != this) {
        engine::Destroy(gameObject);
    }
}

void MoreGameData::Start() {
    // A duplicate that still gets as far as Start must not download the feed a second time.
    if (_instance.Get() != this) return;
    StartCoroutine(Download());
}

engine::Routine MoreGameData::Download() {
    engine::WebLimits limits;
    limits.timeoutSeconds = kTimeoutSeconds;
    limits.maxBytes = kMaxFeedBytes;
    auto request = engine::Web::GetText(URL, limits);
    co_await engine::WaitFor(*request);
    Log::Info("MoreGameData: feed \"" + Log::Escape(request->Text(), kLoggedBytes) + "\"");
    if (!request->Succeeded()) {
        Log::Warning("MoreGameData: the feed could not be read (" +
                     Log::Escape(request->Error(), kLoggedBytes) + "); no games to promote");
    } else if (ReadFeed(request->Text())) {
        for (int i = 0; i < ElementLength; ++i) {
            Log::Info("process games");
            const auto at = static_cast<std::size_t>(i);
            // Neither routine is awaited: the downloads overlap, and the index tells each one
            // which slot to fill, whatever order they end in.
            StartCoroutine(FetchImage(i, true, GameIcon[at]));
            StartCoroutine(FetchImage(i, false, GameScreenshot[at]));
        }
    }
    co_await engine::Seconds(5);
}

bool MoreGameData::ReadFeed(std::string_view text) {
    static constexpr const char* kChildren[] = {"GameName", "GameRatting", "PlayStoreLink", "GameIcon",
                                                "GameScreenshot"};
    const engine::XmlDocument feed = engine::Xml::Parse(text);
    if (!feed.Ok()) {
        Log::Warning("MoreGameData: the feed is not XML (" + Log::Escape(feed.Error(), kLoggedBytes) +
                     "); no games");
        return false;
    }
    // A feed without games passes both checks below: the lists become empty, ElementLength is 0
    // and the result is still true.
    const std::vector<engine::XmlNode> games = feed.SelectNodes("MoreGames/Android/Game");
    if (games.size() > kMaxGames) {
        Log::Error("MoreGameData: the feed lists " + std::to_string(games.size()) + " games, more than " +
                   std::to_string(kMaxGames) + "; no games are read");
        return false;
    }
    // The whole feed is checked before anything is sized or fetched: one broken game
    // means no games at all.
    for (std::size_t i = 0; i < games.size(); ++i)
        for (const char* child : kChildren)
            if (games[i].Child(child).Missing()) {
                Log::Error("MoreGameData: game " + std::to_string(i) + " of the feed has no " + child +
                           "; no games are read");
                return false;
            }

    const std::size_t n = games.size();
    for (auto* list : {&GameIcon, &GameScreenshot, &PlayStoreLink, &GameName, &RattingNum})
        list->assign(n, {});
    Icons.assign(n, nullptr);
    ScreenShots_Saved.assign(n, nullptr);
    ElementLength = static_cast<int>(n);
    AccountTitle = Trimmed(feed.SelectSingle("MoreGames/Android/AccountName").InnerText());
    count = 0;
    for (const engine::XmlNode& game : games) {
        Log::Info("Count = " + std::to_string(count));
        const auto at = static_cast<std::size_t>(count);
        GameScreenshot[at] = Trimmed(game.Child("GameScreenshot").InnerText());
        GameIcon[at] = Trimmed(game.Child("GameIcon").InnerText());
        PlayStoreLink[at] = Trimmed(game.Child("PlayStoreLink").InnerText());
        RattingNum[at] = Trimmed(game.Child("GameRatting").InnerText());
        GameName[at] = Trimmed(game.Child("GameName").InnerText());
        ++count;
    }
    return true;
}

// An entry with a scheme of its own must be http or https. One without is resolved against URL, so
// a feed fetched over the web gives web addresses and a feed read from a file gives file
// addresses. An empty result tells FetchImage to skip the picture.
std::string MoreGameData::FeedAddress(const std::string& entry) const {
    if (entry.empty() || HasControlBytes(entry)) return {};
    if (!engine::Url::Scheme(entry).empty()) return engine::Url::IsHttp(entry) ? entry : std::string();
    const std::string resolved = engine::Url::Resolve(URL, entry);
    const std::string scheme = engine::Url::Scheme(resolved);
    if (scheme == "http" || scheme == "https")
        return engine::Url::IsHttp(resolved) ? resolved : std::string();
    // A feed shipped in the game's own files names its pictures beside it, never above.
    if (scheme == "file" && entry.find("..") == std::string::npos) return resolved;
    return {};
}

// The address is taken by value because the routine runs on after its caller; a reference into
// GameIcon could dangle once ReadFeed refills the lists.
engine::Routine MoreGameData::FetchImage(int index, bool icon, std::string url) {
    const std::string address = FeedAddress(url);
    if (address.empty()) {
        Log::Warning("MoreGameData: game " + std::to_string(index) + ": \"" + Log::Escape(url, kLoggedBytes) +
                     "\" is not an http or https address; the picture is not fetched");
        co_return;
    }
    engine::WebLimits limits;
    limits.timeoutSeconds = kTimeoutSeconds;
    limits.maxBytes = kMaxImageBytes;
    limits.image.pngOrJpegOnly = true;
    limits.image.maxPixels = kMaxImagePixels;
    auto request = engine::Web::GetTexture(address, limits);
    co_await engine::WaitFor(*request);
    // The list is picked after the wait and the index checked against its present size, so a list
    // that shrank meanwhile is not written out of range.
    auto& slots = icon ? Icons : ScreenShots_Saved;
    const auto at = static_cast<std::size_t>(index);
    if (at < slots.size()) slots[at] = request->Texture().ToTexture(address);
}

void MoreGameData::SetGameIndex() {
    gameIndex = 0;
    gameRandomCount = 0;
    // With no games the index stays 0, which IsReady and LoadingData reject because 0 is not below
    // a size of 0.
    if (ElementLength <= 0) return;
    for (;;) {
        gameIndex = engine::Random::Range(0, ElementLength);
        // Ten equal positions still pass and eleven cause another pick; gameRandomCount counts the
        // rejected picks, so the loop ends even when every name is close.
        const int match = gameMatchLength();
        Log::Info("math Count :" + std::to_string(match));
        // A name this close to ours is our own game; after 31 picks the last one stands.
        if (match <= 10 || gameRandomCount >= 30) break;
        ++gameRandomCount;
    }
}

// Compares byte by byte, up to the shorter name and with case: "Sky Race" against "Sky Dive" gives
// 5, four for "Sky " and one for the final "e".
int MoreGameData::gameMatchLength() const {
    if (gameIndex < 0 || gameIndex >= static_cast<int>(GameName.size())) return 0;
    const std::string& name = GameName[static_cast<std::size_t>(gameIndex)];
    const std::size_t shorter = std::min(name.size(), productName.size());
    int same = 0;
    for (std::size_t i = 0; i < shorter; ++i)
        if (name[i] == productName[i]) ++same;
    return same;
}

// A download that ended in an invalid texture also counts as ready, so a broken picture does not
// hold up the waiting routines; SpriteOf turns it into no sprite.
bool MoreGameData::IsReady() const {
    return gameIndex >= 0 && gameIndex < static_cast<int>(Icons.size()) &&
           Icons[static_cast<std::size_t>(gameIndex)] != nullptr;
}

float MoreGameData::RatingFill(std::string_view rating) {
    const std::string text = Trimmed(std::string(rating));
    float value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be one finite number: "4.5" gives 4.5 * 2 / 10 = 0.9, "7" gives 1.4 and
    // is cut to 1, while "4.5 stars" and "inf" give 0.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return 0;
    return std::clamp(value * 2 / 10, 0.0f, 1.0f);
}

Korvane::MoreGames_Loading::Data MoreGameData::LoadingData() const {
    Korvane::MoreGames_Loading::Data data;
    data.account = AccountTitle;
    // Without a valid index the result carries just the account name, with the other texts empty,
    // the sprites null and rateValue at its default of 1.
    if (gameIndex < 0 || gameIndex >= ElementLength) return data;
    const auto at = static_cast<std::size_t>(gameIndex);
    data.title = GameName[at];
    data.downnloadLink = PlayStoreLink[at];
    data.icon = SpriteOf(Icons[at]);
    data.splash = SpriteOf(ScreenShots_Saved[at]);
    data.rateValue = RatingFill(RattingNum[at]);
    return data;
}

bool MoreGameData::OpenUrl(const std::string& url) {
    if (!engine::Url::IsHttp(url)) {
        Log::Warning("MoreGameData: \"" + Log::Escape(url, kLoggedBytes) +
                     "\" is not an http or https address; not opened");
        return false;
    }
    return engine::Application::OpenURL(url);
}

// --- the interstitial and the banner ---

void MoreGameData::ShowOverlay(engine::Prefab& top, engine::Prefab& bottom,
                               engine::Ref<engine::GameObject>& shown, const char* screen) {
    AdsManager* ads = AdsManager::Instance();
    engine::GameObject* canvas = ads ? ads->GetCanvas() : nullptr;
    if (!canvas || shown) return;
    // A MainMenuController on the canvas marks the main menu; any other canvas gets the bottom
    // layout.
    engine::Prefab& layout = canvas->GetComponent<MainMenuController>() ? top : bottom;
    if (!layout) {
        Log::Error(std::string("MoreGameData: no layout for the ") + screen);
        return;
    }
    engine::GameObject& go = engine::Instantiate(layout, &canvas->transform);
    go.SetActive(true);
    shown = &go;
    engine::Trace::Emit("screen", {{"name", screen}});
}

void MoreGameData::ShowMoreGamesInterstitial() {
    // A scene change takes the interstitial with it; the flag must not outlive it.
    if (IsIntertitial && interstitialMade_ && !tempInterstitial) {
        IsIntertitial = false;
        interstitialMade_ = false;
    }
    if (IsIntertitial) return;
    IsIntertitial = true;
    ShowOverlay(InterstitialTop, InterstitialBottom, tempInterstitial, "MoreGamesInterstitial");
    // Set when ShowOverlay left an object behind, so the reset above applies to an interstitial
    // that was shown and has since vanished, not to an attempt that made none.
    interstitialMade_ = static_cast<bool>(tempInterstitial);
}

void MoreGameData::HideMoreGamesInterstitial() {
    IsIntertitial = false;
    interstitialMade_ = false;
    if (auto* go = tempInterstitial.Get()) {
        go->SetActive(false);
        engine::Destroy(*go);
    }
    tempInterstitial = nullptr;
}

void MoreGameData::InterstitialGone(const engine::GameObject& interstitial) {
    // Destroying an interstitial reports back here through MoreGames_Loading::OnDestroy. If a new
    // one was shown by then, the comparison keeps the old one's report from clearing the new one's
    // state.
    if (tempInterstitial && tempInterstitial.Get() != &interstitial) return;  // an older one
    IsIntertitial = false;
    interstitialMade_ = false;
    tempInterstitial = nullptr;
}

void MoreGameData::ShowMoreGamesBanner() {
    // A live interstitial keeps the banner away, but a banner does not hold back the interstitial.
    if (IsBanner || tempInterstitial) return;
    IsBanner = true;
    ShowOverlay(BannerTop, BannerBottom, tempBanner, "MoreGamesBanner");
}

void MoreGameData::HideMoreGamesBanner() {
    IsBanner = false;
    if (auto* go = tempBanner.Get()) {
        go->SetActive(false);
        engine::Destroy(*go);
    }
    tempBanner = nullptr;
}
