/*
 * Builds the cross-promotion feed, its views and the privacy prompt, and works out the addresses
 * the services read from. An address comes from an environment variable when one is set, otherwise
 * from a bundled asset turned into a local file address. The Build functions make live objects and
 * wire them at once, while the prefab functions return recipes that run later; the feed object and
 * the menu's panel hold such recipes.
 */
#include "content/service_content.h"

#include <cstdlib>
#include <filesystem>

#include "content/assets.h"
#include "content/consent_check_start.h"
#include "content/prefabs.h"
#include "content/ui_builder.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/web/application.h"
#include "services/ads_manager.h"
#include "services/more_game_data.h"
#include "services/more_games_list.h"
#include "services/more_games_loading.h"
#include "services/more_games_main_menu.h"
#include "services/policy_pop_up.h"

namespace korvane::content {
namespace {

std::string AssetAddress(const std::string& relative) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(Assets::DefaultFolder() + "/" + relative, error);
    return "file://" + (error ? Assets::DefaultFolder() + "/" + relative : path.lexically_normal().string());
}

// A variable set to an empty string counts as unset. The value is copied at once, because later
// changes to the environment may overwrite what getenv points to.
std::string FromEnvironment(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}

}  // namespace

std::string DefaultFeedAddress() {
    return FromEnvironment("KORVANE_FEED_URL", AssetAddress("more_games/feed.xml"));
}

std::string DefaultGeolocationAddress() {
    return FromEnvironment("KORVANE_GEOLOCATION_URL", AssetAddress("geolocation/answer.json"));
}

void BuildMoreGameData() {
    auto& data = engine::GameObject::Create("MoreGameData").AddComponent<MoreGameData>();
    data.URL = DefaultFeedAddress();
    data.productName = std::string(engine::Application::ProductName());
    data.InterstitialTop = prefabs::MoreGamesInterstitial(true);
    data.InterstitialBottom = prefabs::MoreGamesInterstitial(false);
}

void StartConsentCheck(AdsManager& ads) {
    // Set before the component that starts the lookup is added, so the address is in place when
    // that component runs.
    ads.geolocationAddress = DefaultGeolocationAddress();
    ads.gameObject.AddComponent<ConsentCheckStart>();
}

void BuildMenuServices(engine::Transform& menuScreen, engine::GameObject& canvas) {
    auto& panelObject = ui::Rect(menuScreen, "MoreGamesPanel", {0, -250}, {520, 140});
    auto& panel = panelObject.AddComponent<Korvane::MoreGames_MainMenu>();
    panel.item = prefabs::MoreGamesItem();
    // Items go directly under the panel's own object, whose 520 by 140 is the size MoreGamesItem
    // gives its root; change the two together.
    panel.itemsParent = &panelObject;

    auto& prompt = menuScreen.gameObject.AddComponent<PolicyPopUp>();
    prompt.PopUp = prefabs::PopupBox();
    prompt.popUpParent = &canvas;
}

namespace prefabs {

// `top` picks the template's name and the panel's height, 60 or -40; all else in the layout is the
// same for both. It is captured by value because the recipe runs after this call has returned.
engine::Prefab MoreGamesInterstitial(bool top) {
    return {
        top ? "MoreGamesInterstitialTop" : "MoreGamesInterstitialBottom", [top]() -> engine::GameObject& {
            auto& root = engine::GameObject::Create("MoreGamesInterstitial");
            ui::Stretch(root.transform, "Shade").AddComponent<engine::Image>().color = {0, 0, 0, 0.8f};
            // Over the menu the panel sits high, clear of the tab bar; over a level, low.
            auto& panel = ui::Image(root.transform, "Panel", {0, top ? 60.0f : -40.0f}, {1000, 760});
            auto& view = root.AddComponent<Korvane::MoreGames_Loading>();
            view.account = &ui::Text(panel.transform, "Account", "More Games", {0, 330}, {900, 60});
            view.splash = &ui::Image(panel.transform, "Splash", {0, 90}, {880, 400});
            view.icon = &ui::Image(panel.transform, "Icon", {-360, -200}, {128, 128});
            view.title = &ui::Text(panel.transform, "Title", "", {40, -170}, {560, 60});
            auto& stars = ui::Image(panel.transform, "Stars", {40, -230}, {300, 50});
            stars.type = engine::Image::Type::Filled;
            stars.raycastTarget = false;
            view.stars = &stars;
            view.download = &ui::Button(panel.transform, "MoreGamesDownloadButton", "Download", {-200, -320});
            view.ExitButton = &ui::Button(panel.transform, "MoreGamesExitButton", "Close", {200, -320});
            return root;
        }};
}

engine::Prefab MoreGamesItem() {
    return {"MoreGamesItem", []() -> engine::GameObject& {
                auto& root = engine::GameObject::Create("MoreGamesItem");
                engine::RectTransform::Of(root).sizeDelta = {520, 140};
                root.AddComponent<engine::Image>();
                auto& item = root.AddComponent<Korvane::MoreGamesList>();
                item.Download = &root.AddComponent<engine::Button>();
                item.icon = &ui::Image(root.transform, "Icon", {-190, 0}, {110, 110});
                // The button sits on the root, so the icon laid over it is kept out of the
                // pointer's hit test.
                item.icon->raycastTarget = false;
                item.title = &ui::Text(root.transform, "Title", "", {60, 0}, {360, 80});
                return root;
            }};
}

}  // namespace prefabs
}  // namespace korvane::content
