/*
 * Builds the whole main menu scene in code: camera, sound, canvas, screens, bars, overlays and the
 * loading screen. The menu controller on the canvas object is the hub: widgets are stored in its
 * fields as they are made, and buttons call its methods. Screens live in one list indexed by
 * ScreenIndex, which later steps use to find a screen's root or to record its button image. The
 * order of building matters, because later children of the canvas are drawn over earlier ones and
 * because the reward screens are filled into roots that must already be registered.
 */
#include "content/main_menu_scene.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "content/binding_editor.h"
#include "content/looks.h"
#include "content/main_menu_rewards.h"
#include "content/service_content.h"
#include "content/ui_builder.h"
#include "core/loading.h"
#include "core/sound_controller.h"
#include "menu/main_menu_controller.h"
#include "menu/main_menu_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Transform;
using engine::Vector2;

namespace korvane::content {
namespace {

using Controller = MainMenuController;
using SoundType = Korvane::Controller::SoundController::SoundType;

// Placed by its centre, measured from the parent's bottom-left corner (screen pixels on the
// 1920 x 1080 reference canvas).
GameObject& Widget(std::string name, Transform& parent, Vector2 centre, Vector2 size) {
    return ui::Placed(parent, name, centre, size);
}

// Stretched over the parent, so the text needs no size of its own and follows the control it
// captions.
Text& Label(std::string name, Transform& parent, std::string text, int fontSize = 28) {
    Text& t = ui::Stretch(parent, name).AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.raycastTarget = false;  // presses go to the control beneath
    return t;
}

Text& TextAt(std::string name, Transform& parent, Vector2 centre, Vector2 size, std::string text = {}) {
    Text& t = Widget(std::move(name), parent, centre, size).AddComponent<Text>();
    t.text = std::move(text);
    t.raycastTarget = false;
    return t;
}

Button& ButtonAt(std::string name, Transform& parent, Vector2 centre, Controller& controller,
                 void (Controller::*method)(), std::string caption, Vector2 size = {220, 90}) {
    GameObject& go = Widget(name, parent, centre, size);
    go.AddComponent<Image>();
    Button& button = go.AddComponent<Button>();
    // A null method leaves the button without a listener, for a button that another part of the
    // program is to connect; RemoveAdsButton is made this way.
    if (method) button.onClick.AddListener(controller, method);
    Label(name + "Caption", go.transform, std::move(caption));
    return button;
}

// Makes an opaque grey square. The buffer of 64 * 64 * 4 = 16384 bytes is first filled with the
// shade, then every fourth byte, starting at index 3, is set to 255, because it is the alpha of
// its pixel and would otherwise be as faint as the shade.
std::shared_ptr<engine::Sprite> PlainIcon(const std::string& name, std::uint8_t shade) {
    constexpr int kSide = 64;
    std::vector<std::uint8_t> rgba(kSide * kSide * 4, shade);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return engine::Sprite::FromPixels(name, kSide, kSide, std::move(rgba));
}

// An icon already in the profile is kept. Otherwise the one from the assets is used, and failing
// that a plain square, named after the profile's icon name or a default when that is empty. The
// shades 220 and 90 keep the on and off squares apart to the eye.
void GiveSoundIcons(MainMenuManager& profile, const MenuAssets& assets) {
    auto& d = profile.mainMenuDetails;
    if (!d.SoundOnIcon)
        d.SoundOnIcon = assets.soundOnIcon
                            ? assets.soundOnIcon
                            : PlainIcon(d.soundOnIconName.empty() ? "icon_sound_on" : d.soundOnIconName, 220);
    if (!d.SoundOffIcon)
        d.SoundOffIcon =
            assets.soundOffIcon
                ? assets.soundOffIcon
                : PlainIcon(d.soundOffIconName.empty() ? "icon_sound_off" : d.soundOffIconName, 90);
}

// Music and effects get separate sources, so looping applies to the music alone and a click does
// not cut it off. The controller keeps a pointer to the profile, which must outlive it.
void BuildSoundController(MainMenuManager& profile) {
    GameObject& root = GameObject::Create("SoundController");
    auto& music = GameObject::Create("Music", &root.transform).AddComponent<engine::AudioSource>();
    music.loop = true;
    auto& sound = GameObject::Create("Sound", &root.transform).AddComponent<engine::AudioSource>();
    auto& controller = root.AddComponent<Korvane::Controller::SoundController>();
    controller.menuData = &profile;
    controller.musicSource = &music;
    controller.soundSource = &sound;
    controller.audios.push_back(
        {"MainMenu", SoundType::MainMenu, engine::AudioClip::Create("MainMenu", 96.0f)});
    controller.audios.push_back({"Click", SoundType::Click, engine::AudioClip::Create("Click", 0.2f)});
}

// Screen numbers follow ScreenIndex's authored values.
constexpr const char* kScreenNames[] = {"Exit",      "Menu",     "Inventory",   "Settings",
                                        "Store",     "FreeSpin", "Mission",     "Loading",
                                        "MoreGames", "Stats",    "Achievements"};
// Taken from the table of names, so adding a name also makes room for its screen. The indices in
// ScreenIndex must stay below this count, since they are used on the list without a check.
constexpr int kScreenCount = static_cast<int>(std::size(kScreenNames));

}  // namespace

// The profile is kept by pointer in the menu and in the sound controller, so it must live as long
// as the scene. The scene argument itself is not used.
void BuildMainMenuScene(engine::Scene&, MainMenuManager& profile, const MenuAssets& assets) {
    GiveSoundIcons(profile, assets);

    GameObject& mainCamera = GameObject::Create("MainCamera");
    mainCamera.AddComponent<engine::AudioListener>();
    AddMenuBackdrop(AddMainCamera(mainCamera, Look::MenuSky));
    // Made before the menu so that the menu finds it awake when it asks for its music.
    BuildSoundController(profile);

    GameObject& canvasObject = GameObject::Create("Canvas");
    // The first audio source is the click, the second the start sound.
    canvasObject.AddComponent<engine::AudioSource>().clip = engine::AudioClip::Create("ButtonClick", 0.2f);
    canvasObject.AddComponent<engine::AudioSource>().clip = engine::AudioClip::Create("MenuStart", 1.0f);
    canvasObject.AddComponent<engine::Canvas>().scaleMode = engine::Canvas::ScaleMode::Expand;
    Controller& menu = canvasObject.AddComponent<Controller>();
    menu.mainMenuManager = &profile;
    menu.ivDetail = assets.inventory;
    Transform& canvas = canvasObject.transform;
    const ScreenIndex& at = menu.screenIndex;

    // --- the screens, drawn beneath the bars ---
    menu.screens.resize(kScreenCount);
    // The list gets its full size before references into it are handed out. Growing it later could
    // move the entries and leave such references dangling.
    for (int i = 0; i < kScreenCount; ++i) menu.screens[static_cast<std::size_t>(i)].name = kScreenNames[i];
    auto screen = [&](int index) -> Screen& { return menu.screens[static_cast<std::size_t>(index)]; };
    // Makes the root of a screen and registers it in the list, where BuildMenuRewards will look
    // for it. Only the home screen starts active. Call it once per index: a second call would make
    // another root and lose the pointer to the first.
    auto panel = [&](int index) -> GameObject& {
        GameObject& go = ui::Stretch(canvas, screen(index).name + "Screen");
        go.SetActive(index == at.menu);
        screen(index)._Object = &go;
        return go;
    };

    GameObject& exitScreen = panel(at.exit);
    screen(at.exit).hasTopBar = false;
    TextAt("ExitQuestion", exitScreen.transform, {960, 700}, {900, 80}, "Quit?");
    ButtonAt("QuitButton", exitScreen.transform, {760, 520}, menu, &Controller::OnGameQuit, "Yes");
    ButtonAt("StayButton", exitScreen.transform, {1160, 520}, menu, &Controller::OnBackToMainMenu, "No");

    GameObject& menuScreen = panel(at.menu);
    ButtonAt("WatchVideoButton", menuScreen.transform, {360, 560}, menu, &Controller::watchVideoOnClick,
             "+100");
    ButtonAt("GrenadeVideoButton", menuScreen.transform, {360, 420}, menu, &Controller::WatchVideoForGrenades,
             "+2 Grenades");
    // Kept in the menu with no click method, unlike its neighbours.
    menu.removeAds = &ButtonAt("RemoveAdsButton", menuScreen.transform, {1560, 560}, menu, nullptr, "No Ads");
    ButtonAt("RateUsButton", menuScreen.transform, {1560, 420}, menu, &Controller::OnRateUsButtonClick,
             "Rate Us");
    ButtonAt("ConsentButton", menuScreen.transform, {1560, 280}, menu, &Controller::OnConsentButtonClick,
             "Privacy");

    // Just an empty root for now; the weapon store is built into it by BuildMenuRewards further
    // down.
    panel(at.inventory);

    GameObject& settingsScreen = panel(at.settings);
    Button& soundButton = ButtonAt("SoundButton", settingsScreen.transform, {960, 720}, menu,
                                   &Controller::soundsBtnOnClick, "Sound");
    menu.soundsImg = soundButton.GetComponent<Image>();

    GameObject& dropObject = Widget("GraphicsDropDown", settingsScreen.transform, {960, 560}, {360, 80});
    dropObject.AddComponent<Image>();
    auto& dropdown = dropObject.AddComponent<engine::Dropdown>();
    dropdown.captionText = &Label("GraphicsDropDownCaption", dropObject.transform, "");
    dropdown.AddOptions({"Low", "Medium", "High"});
    // Index 1 is Medium. It is set without notifying, and before the listener is added, so
    // building the menu does not count as a change by the player.
    dropdown.SetValueWithoutNotify(1);
    // The new value is ignored in the lambda; the menu can read it from the dropdown it is given
    // on the next line.
    dropdown.onValueChanged.AddListener(canvasObject, [&menu](int) { menu.SetUpGraphicsSettings(); });
    menu.graphicsSettingsDropDown = &dropdown;

    GameObject& sliderObject = Widget("SensitivitySlider", settingsScreen.transform, {960, 400}, {600, 40});
    sliderObject.AddComponent<Image>();
    auto& slider = sliderObject.AddComponent<engine::Slider>();
    // The limits are set before the value, so that 1.0 is judged against the range 0.1 to 3 and
    // not against the slider's defaults.
    slider.SetMinValue(0.1f);
    slider.SetMaxValue(3.0f);
    slider.SetValueWithoutNotify(1.0f);
    GameObject& fill = ui::Stretch(sliderObject.transform, "Fill");
    // Neither the fill nor the handle takes raycasts, so a press on them reaches the slider's own
    // image beneath.
    fill.AddComponent<Image>().raycastTarget = false;
    slider.fillRect = &RectTransform::Of(fill);
    GameObject& handle = Widget("Handle", sliderObject.transform, {0, 20}, {40, 60});
    handle.AddComponent<Image>().raycastTarget = false;
    slider.handleRect = &RectTransform::Of(handle);
    slider.onValueChanged.AddListener(canvasObject, [&menu](float) { menu.OnSensitivityValueChanged(); });
    menu.sensitivitySlider = &slider;
    BindingEditor::Build(settingsScreen.transform);

    // Later issues fill these.
    for (int index : {at.store, at.freeSpin, at.mission, at.moregame, at.stats, at.achievements})
        panel(index);

    // --- the tab bar and the back button ---
    GameObject& tabBar = Widget("TabBar", canvas, {960, 80}, {1920, 160});
    struct Tab {
        const char* name;
        int screen;
        void (Controller::*click)();
        const char* caption;
    };
    // One row ties a tab button to its screen and its click method. The screen number is used
    // below to store the button's image with that screen, so a wrong number would attach the image
    // to another screen.
    const Tab tabs[] = {
        {"MenuButton", at.menu, &Controller::OnMenuButtonClick, "Home"},
        {"InventoryButton", at.inventory, &Controller::OnInventoryButtonClick, "Inventory"},
        {"MissionButton", at.mission, &Controller::OnMissionButtonClick, "Missions"},
        {"StoreButton", at.store, &Controller::OnStoreButtonClick, "Store"},
        {"FreeSpinButton", at.freeSpin, &Controller::OnFreeSpinButtonClick, "Free Spin"},
        {"SettingsButton", at.settings, &Controller::OnSettingsButtonClick, "Settings"},
        {"StatsButton", at.stats, &Controller::OnStatsButtonClick, "Stats"},
        {"AchievementsButton", at.achievements, &Controller::OnAchievementsButtonClick, "Achievements"},
        {"MoreGamesButton", at.moregame, &Controller::OnMoreGameButtonClick, "More Games"},
    };
    float x = 110;
    // Buttons are 180 wide and 190 apart, which leaves gaps of 10; the nine centres run from 110
    // to 1630.
    for (const Tab& tab : tabs) {
        Button& b = ButtonAt(tab.name, tabBar.transform, {x, 80}, menu, tab.click, tab.caption, {180, 110});
        screen(tab.screen).buttonImage = b.GetComponent<Image>();
        x += 190;
    }
    Button& play = ButtonAt("PlayButton", tabBar.transform, {1790, 80}, menu, &Controller::OnPlayButtonClick,
                            "Play", {220, 120});
    // Loading and exit have no tab, so the play and back buttons lend them their images. With the
    // nine tabs this gives all eleven screens a button image.
    screen(at.loading).buttonImage = play.GetComponent<Image>();
    Button& back =
        ButtonAt("BackButton", canvas, {80, 1010}, menu, &Controller::OnExitButtonClicked, "Back", {120, 90});
    screen(at.exit).buttonImage = back.GetComponent<Image>();

    // --- the top bar: anchored at the top edge, it slides up out of sight ---
    GameObject& bar = GameObject::Create("TopBar", &canvas);
    RectTransform& barRect = RectTransform::Of(bar);
    // Both anchors and the pivot sit at the middle of the top edge, so position {0, 0} puts the
    // bar flush with the top, and raising it by its height of 110 takes it just out of sight. As
    // the anchors coincide, sizeDelta is the bar's real size.
    barRect.anchorMin = barRect.anchorMax = {0.5f, 1};
    barRect.pivot = {0.5f, 1};
    barRect.sizeDelta = {1000, 110};
    barRect.SetAnchoredPosition({0, 0});
    bar.AddComponent<Image>().raycastTarget = false;
    menu.topBar = &barRect;
    GameObject& cashGroup = Widget("CashGroup", bar.transform, {750, 55}, {400, 90});
    cashGroup.AddComponent<Image>().raycastTarget = false;
    menu.currencyParent = &cashGroup;
    menu.totalDollarsText = &Label("CashText", cashGroup.transform, "0", 36);
    menu.totalScoreText = &TextAt("ScoreText", bar.transform, {250, 55}, {400, 90}, "0");

    // --- the message line and the currency effect, over the screens ---
    Text& message = TextAt("MessageText", canvas, {960, 780}, {1400, 70});
    // Hidden until there is a message to show; the menu reaches it through MessageText.
    message.gameObject.SetActive(false);
    menu.MessageText = &message;

    GameObject& flying = GameObject::Create("CurrencyToAd", &canvas);
    RectTransform::Of(flying).sizeDelta = {240, 80};
    Label("CurrencyToAdText", flying.transform, "0", 40);
    flying.SetActive(false);
    menu.currencyToAdObj = &flying;

    GameObject& burst = Widget("SpendCurrencyParticles", canvas, {1460, 1000}, {10, 10});
    burst.AddComponent<engine::AudioSource>().clip = engine::AudioClip::Create("Coins", 1.0f);
    AddCurrencyBurst(burst);
    menu.spendCurrenyParticles = &burst;

    // --- the loading screen covers everything but the welcome panel ---
    GameObject& loading = panel(at.loading);
    screen(at.loading).hasTopBar = false;
    loading.AddComponent<Image>().color = engine::Color::Black();
    auto& loader = loading.AddComponent<Loading>();
    loader.LoadingPercentage = &TextAt("LoadingPercentage", loading.transform, {960, 600}, {400, 80}, "0 %");
    GameObject& filler = Widget("LoadingFiller", loading.transform, {960, 480}, {1200, 40});
    auto& fillerImage = filler.AddComponent<Image>();
    fillerImage.type = Image::Type::Filled;
    // Starts empty, to agree with the "0 %" text above it; the loader is given both.
    fillerImage.SetFillAmount(0);
    fillerImage.raycastTarget = false;
    loader.LoadingFiller = &fillerImage;

    // Needs the roots registered by panel. A screen not registered by now would be skipped without
    // any error and stay empty.
    BuildMenuRewards(menu, canvas);

    // --- the welcome gift, over everything ---
    GameObject& welcome = ui::Stretch(canvas, "WelcomePanel");
    welcome.AddComponent<Image>().color = engine::Color(0, 0, 0, 0.7f);
    // The amount is fixed text, so it has to be kept equal to what takeStartCashOnClick gives.
    TextAt("WelcomeAmount", welcome.transform, {960, 640}, {600, 100}, "250");
    ButtonAt("TakeStartCashButton", welcome.transform, {960, 460}, menu, &Controller::takeStartCashOnClick,
             "Take");
    // Hidden at first; the menu gets the pointer below so that it can open the panel when the gift
    // is due.
    welcome.SetActive(false);
    menu.welcomeMsgObj = &welcome;

    // Last, so that the privacy prompt opens over everything.
    BuildMenuServices(menuScreen.transform, canvasObject);
}

}  // namespace korvane::content
