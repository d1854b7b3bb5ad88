/*
 * Assembles the playable level from code. BuildGameplayLevel makes what can exist without a
 * player: the controller, the HUD with its inventory, the input sources, sound, popups and the
 * map. BuildGameplayScene calls it first, then adds the player, the item places, the cover paths,
 * the missions and the opening sky dive. The steps meet in the Assets accessors, the LevelMap
 * layout and the GameController instance, so their order matters: later steps look up or receive
 * what earlier ones made.
 */
#include "content/assets.h"
#include "content/cover_path.h"
#include "content/desktop_controls.h"
#include "content/gameplay_hud.h"
#include "content/inventory_content.h"
#include "content/level_map.h"
#include "content/looks.h"
#include "content/mission_content.h"
#include "content/player_prefab.h"
#include "content/scenes.h"
#include "content/sky_dive.h"
#include "content/ui_builder.h"
#include "core/dialog.h"
#include "core/dialog_box.h"
#include "core/game_controller.h"
#include "core/screen_fader.h"
#include "core/sound_controller.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/fpskit/weapon_manager.h"
#include "platform/joystick/vjoy_keyboard.h"
#include "platform/joystick/vjoy_pad.h"
#include "platform/joystick/vjoy_stick.h"
#include "platform/runtime/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace korvane::content {

namespace {

// Music and effects get an AudioSource each, the second on a child object, so that a short sound
// does not have to share the source that loops the music. The table pairs each name and SoundType
// with its clip.
void AddSoundController(MainMenuManager& profile) {
    using Korvane::Controller::SoundController;
    auto& go = engine::GameObject::Create("SoundController");
    auto& music = go.AddComponent<engine::AudioSource>();
    music.loop = true;
    auto& fx = engine::GameObject::Create("Sounds", &go.transform).AddComponent<engine::AudioSource>();
    auto& sound = go.AddComponent<SoundController>();
    sound.musicSource = &music;
    sound.soundSource = &fx;
    sound.menuData = &profile;
    sound.audios = {
        {"GamePlay", SoundController::SoundType::GamePlay, engine::AudioClip::Create("gameplay_music", 180)},
        {"Cover", SoundController::SoundType::Cover, engine::AudioClip::Create("cover", 0.6f)},
        {"Next", SoundController::SoundType::Next, engine::AudioClip::Create("next", 0.6f)},
        {"Jump", SoundController::SoundType::Jump, engine::AudioClip::Create("jump", 0.8f)},
    };
}

// Builds a popup in one of two layouts. A full-screen box stretches over its parent and ignores
// `size`, which is why LargePopUp passes an empty one. The small box is 260 high, so its buttons
// sit at -90, inside the lower edge at -130, where the large layout has room for -250. The box's
// name goes in front of its button names, so the two popups do not end up with buttons of the same
// name.
Korvane::Controller::DialogBox& AddDialogBox(engine::Transform& parent, const std::string& name,
                                             engine::Vector2 size, bool fullScreen) {
    auto& root = fullScreen ? ui::Stretch(parent, name) : ui::Rect(parent, name, {0, 300}, size);
    root.AddComponent<engine::Image>().color = {0, 0, 0, fullScreen ? 0.8f : 0.6f};
    auto& box = root.AddComponent<Korvane::Controller::DialogBox>();
    box.headingText = &ui::Text(root.transform, "Heading", "", {0, fullScreen ? 300.0f : 60.0f}, {900, 80});
    box.instructionText =
        &ui::Text(root.transform, "Instruction", "", {0, fullScreen ? 80.0f : -20.0f}, {900, 240});
    box.displayImage = &ui::Image(root.transform, "Image", {0, 150}, {200, 200});
    box.positiveButton =
        &ui::Button(root.transform, name + "PositiveButton", "Yes", {200, fullScreen ? -250.0f : -90.0f});
    box.negativeButton =
        &ui::Button(root.transform, name + "NegativeButton", "No", {-200, fullScreen ? -250.0f : -90.0f});
    root.SetActive(false);
    return box;
}

void AddFaderAndDialog() {
    auto& canvas = ui::Canvas("Overlay", 10);
    auto& dialog =
        engine::GameObject::Create("Dialog", &canvas.transform).AddComponent<Korvane::Controller::Dialog>();
    dialog.smallPopUp = &AddDialogBox(dialog.transform, "SmallPopUp", {1000, 260}, false);
    dialog.largePopUp = &AddDialogBox(dialog.transform, "LargePopUp", {}, true);

    // Made after the dialog, so as the later sibling it also covers the popups when it fades.
    auto& faderObject = ui::Stretch(canvas.transform, "ScreenFader");
    auto& image = faderObject.AddComponent<engine::Image>();
    image.color = engine::Color::Clear();
    // The image fills the canvas even while it is clear; as a raycast target it would take the
    // touches meant for the popups.
    image.raycastTarget = false;
    auto& fader = faderObject.AddComponent<Korvane::Controller::ScreenFader>();
    fader.fadeColor = engine::Color::Black();
    fader.fadeSpeed = 1;
}

}  // namespace

// Sets up the level without a player. The controller gets its data before the HUD is built around
// it, and the inventory needs the finished HUD.
void BuildGameplayLevel(engine::Scene&) {
    auto& controllerObject = engine::GameObject::Create("GameController");
    auto& controller = controllerObject.AddComponent<Korvane::GameController>();
    controller.gameData = &Assets::LevelData();
    controller.menuManager = &Assets::Profile();
    controller.gameType = Korvane::Generic::GameType::TPS;
    controller.pathType = Korvane::Generic::PathType::Free;

    auto& hud = BuildGameplayHud(controller, Assets::Profile());
    // The HUD root has to carry a GameplayUIController, because the inventory hangs its lists and
    // panels under that component's object.
    BuildInventory(*hud.GetComponent<Korvane::GamePlay::GameplayUIController>(), Assets::Inventory(),
                   Assets::Profile());
    // Movement: the on-screen stick, and the keyboard and game controller of the desktop build,
    // whose bound keys and buttons also hold the HUD buttons.
    auto& stick =
        ui::Image(hud.transform, "Joystick", {-700, -300}, {300, 300}, Assets::Sprite("joystick_base"));
    // The stick component sits on the base image, so the base must receive the touch; the knob
    // lies in front of it and gives up its raycasts for that reason.
    auto& stickSource = stick.gameObject.AddComponent<engine::VJoyStick>();
    auto& knob = ui::Image(stick.transform, "Knob", {0, 0}, {120, 120}, Assets::Sprite("joystick_knob"));
    knob.raycastTarget = false;
    stickSource.knob = &engine::RectTransform::Of(knob.gameObject);
    auto& keyboard = engine::GameObject::Create("Keyboard");
    keyboard.AddComponent<engine::VJoyKeyboard>();
    keyboard.AddComponent<engine::VJoyPad>();
    keyboard.AddComponent<DesktopControls>();
    AddSoundController(Assets::Profile());
    AddFaderAndDialog();

    LevelMap::Build(LevelMap::Layout());
    AddSun();
}

// BuildGameplayLevel has to run first, since the GameController it creates is the one Instance()
// is expected to return below.
void BuildGameplayScene(engine::Scene& scene) {
    BuildGameplayLevel(scene);
    // Read once and used twice: the player is placed here and the dive is aimed here.
    const engine::Vector3 start = LevelMap::PlayerStart();
    auto& player = BuildPlayer(*Korvane::GameController::Instance(), start);
    AddPlayerInventory(player);
    BuildInventoryPlaces(LevelMap::Layout().places);
    CoverPath::Build(CoverPath::Layout(), LevelMap::Layout());
    BuildMissions(&player);
    // The level begins in the air; the player takes over at the landing.
    DiveRoute route = DiveRoute::Towards(start);
    // Without a Lobby place the route keeps the value Towards gave it, and the scene is still
    // built to the end.
    if (const LevelPlace* lobby = LevelMap::Place("Lobby"))
        route.lobby = lobby->position;
    else
        engine::Log::Error(
            "Gameplay: the map has no Lobby; the passengers gather off the map and cannot walk");
    BuildSkyDive(*Korvane::GameController::Instance(), player, route);
}

}  // namespace korvane::content
