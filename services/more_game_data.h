#pragma once
// The cross-promotion feed: downloads the maker's list of other games and their icons and
// screenshots once a run, chooses the game to promote, and puts the cross-promotion
// interstitial on screen. One object for the whole run; it survives scene changes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"
#include "services/more_games_loading.h"

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

class MoreGameData : public engine::Behaviour {
public:
    // How much of the outside world a feed may bring.
    static constexpr std::size_t kMaxFeedBytes = 256 * 1024;
    static constexpr std::size_t kMaxImageBytes = 4 * 1024 * 1024;
    static constexpr std::int64_t kMaxImagePixels = std::int64_t{2048} * 2048;
    static constexpr std::size_t kMaxGames = 100;
    static constexpr float kTimeoutSeconds = 10.0f;

    // The surviving feed, or none.
    static MoreGameData* Instance();

    std::string URL;  // the feed's address (a setting)
    // Compared with the games' names so that the game does not promote itself.
    std::string productName;

    std::vector<std::string> GameIcon, GameScreenshot, PlayStoreLink, GameName, RattingNum;
    // An entry stays empty until its download has ended; one that did not decode is stored
    // as an invalid texture.
    std::vector<std::shared_ptr<engine::Texture>> Icons, ScreenShots_Saved;
    std::string AccountTitle;
    int ElementLength = 0;
    int count = 0;
    int gameIndex = 0;
    int gameRandomCount = 0;

    engine::Prefab InterstitialTop;     // over the main menu
    engine::Prefab InterstitialBottom;  // over a level
    engine::Ref<engine::GameObject> tempInterstitial;
    bool IsIntertitial = false;
    engine::Prefab BannerTop, BannerBottom;
    engine::Ref<engine::GameObject> tempBanner;
    bool IsBanner = false;

    void Awake() override;
    void Start() override;

    void ShowMoreGamesInterstitial();
    void HideMoreGamesInterstitial();
    void ShowMoreGamesBanner();
    void HideMoreGamesBanner();
    void SetGameIndex();
    Korvane::MoreGames_Loading::Data LoadingData() const;
    // The chosen game's icon has arrived.
    bool IsReady() const;
    // Positions at which the product name and the chosen game's name hold the same character.
    int gameMatchLength() const;
    // Opens a store address from the feed; only http and https addresses are opened.
    static bool OpenUrl(const std::string& url);

    // The star bar's fill for a rating text on the 0 to 5 scale, read with a "." whatever
    // the locale, and kept within 0..1; a text that is not a number fills nothing.
    static float RatingFill(std::string_view rating);
    // A sprite of the whole texture, pivot at its lower-left corner; none for a texture
    // that has not arrived or did not decode.
    static std::shared_ptr<engine::Sprite> SpriteOf(const std::shared_ptr<engine::Texture>& texture);
    // Reads a feed text; false (with a log line, and no game) when it is not a whole feed.
    bool ReadFeed(std::string_view text);
    // Told by the interstitial when it is destroyed, by a hide or with its scene.
    void InterstitialGone(const engine::GameObject& interstitial);

private:
    engine::Routine Download();
    engine::Routine FetchImage(int index, bool icon, std::string url);
    // An address from the feed, read against the feed's own; empty when it may not be fetched.
    std::string FeedAddress(const std::string& entry) const;
    void ShowOverlay(engine::Prefab& top, engine::Prefab& bottom, engine::Ref<engine::GameObject>& shown,
                     const char* screen);

    bool interstitialMade_ = false;  // the flag stands for an interstitial that was put on screen
    static engine::Ref<MoreGameData> _instance;
};
