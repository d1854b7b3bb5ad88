/*
 * Builds the level's HUD as one canvas carrying a GameplayUIController, with the controls,
 * displays, start message and full screens beneath it. The Build helpers make one group each and
 * store pointers to its parts in the controller's fields, through which it can later reach them.
 * Object names matter as well, since DesktopControls and CoverPathTrigger look buttons up by them.
 * Parts that wait for an event are created inactive, and the order of the helpers decides what
 * lies on top.
 */
#include "content/gameplay_hud.h"

#include "content/assets.h"
#include "content/ui_builder.h"
#include "core/game_controller.h"
#include "core/start_message.h"
#include "core/ui_element.h"
#include "hud/game_completed.h"
#include "hud/game_failed.h"
#include "hud/gameplay_ui_controller.h"
#include "hud/paused.h"
#include "menu/main_menu_manager.h"
#include "platform/runtime/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace korvane::content {

namespace {

using engine::Vector2;
using Korvane::GamePlay::GameplayUIController;

constexpr Vector2 kSmall{160, 110};
const engine::Color kShade{0, 0, 0, 0.6f};

// A hold control: told when a press begins and ends.
engine::Button& Hold(GameplayUIController& hud, const char* name, const char* caption, Vector2 at,
                     void (GameplayUIController::*action)(bool), Vector2 size = kSmall) {
    auto& button = ui::Button(hud.transform, name, caption, at, size);
    button.onPress.AddListener(hud, action);
    return button;
}

engine::Button& Tap(GameplayUIController& hud, const char* name, const char* caption, Vector2 at,
                    void (GameplayUIController::*action)(), Vector2 size = kSmall) {
    auto& button = ui::Button(hud.transform, name, caption, at, size);
    // The handler learns only of the click, not when the press began or ended, so holding the key
    // mapped to ZoomButton or SprintButton doesn't tell it that the key is still down.
    button.onClick.AddListener(hud, action);
    return button;
}

// A screen over the whole HUD; its shade keeps presses off the controls beneath.
template <class Screen>
Screen& Overlay(GameplayUIController& hud, const char* name) {
    auto& root = ui::Stretch(hud.transform, name);
    // The shade sits on the screen's own root, so hiding the screen takes it away too and gives
    // the controls back.
    root.AddComponent<engine::Image>().color = kShade;
    return root.AddComponent<Screen>();
}

// A button renamed here must be renamed in DesktopControls::Mappings too, or its key silently
// stops working, since a name that isn't found is skipped there. Positions count y upwards: FIRE
// at {760, -340} sits low on the right, PauseButton at {-860, 470} high on the left.
void BuildActionButtons(GameplayUIController& hud) {
    using H = GameplayUIController;
    Hold(hud, "FireButton", "FIRE", {760, -340}, &H::OnFireButtonClick, {220, 220});
    Tap(hud, "ReloadButton", "RELOAD", {520, -420}, &H::OnReloadButtonClick);
    Tap(hud, "ZoomButton", "AIM", {520, -280}, &H::OnZoomButtonClick);
    auto& jump = Hold(hud, "JumpButton", "JUMP", {760, -140}, &H::OnJumpButtonClick);
    Hold(hud, "GrenadeButton", "GRENADE", {560, -130}, &H::OnGrenadeButtonClick);
    auto& crouch = Hold(hud, "CrouchButton", "CROUCH", {320, -420}, &H::OnCoverButtonClick);
    auto& prone = Hold(hud, "ProneButton", "PRONE", {320, -280}, &H::OnProneButtonClick);
    auto& sprint = Tap(hud, "SprintButton", "SPRINT", {-560, -60}, &H::OnSprintButtonClick);
    Hold(hud, "NextWeaponButton", ">", {760, 60}, &H::OnNextWeaponButtonClick);
    Hold(hud, "PrevWeaponButton", "<", {560, 60}, &H::OnPrevWeaponButtonClick);
    Tap(hud, "GameTypeButton", "VIEW", {760, 440}, &H::OnGameTypeButtonClick);
    Tap(hud, "InventoryButton", "BAG", {560, 440}, &H::OnInventoryButtonClick);
    Tap(hud, "PauseButton", "II", {-860, 470}, &H::OnPauseButtonClick, {140, 100});
    // Posture and running are taken from the player during hunger and thirst alerts.
    hud.hideOnThirstAlert = {&jump.gameObject, &sprint.gameObject, &prone.gameObject, &crouch.gameObject};

    auto& defuse = Hold(hud, "DefuseButton", "DEFUSE", {0, -300}, &H::OnDefuseButtonClick, {240, 120});
    defuse.gameObject.SetActive(false);
    hud.defuseButton = &defuse.gameObject;
    // Bound to OnGenericButtonClick by the HUD itself when it starts.
    auto& generic = ui::Button(hud.transform, "GenericButton", "", {0, -440}, {240, 100});
    generic.gameObject.SetActive(false);
    // The Button itself is stored, not just its object as with the defuse button, because the HUD
    // needs it to bind the handler.
    hud.genericButton = &generic;
}

// When the level isn't a cover path yet, the three buttons start hidden. The controller gets
// pointers to the side buttons only; CoverPathTrigger finds NextCoverButton by name under the HUD
// to show it, so that button must keep its name and its parent.
void BuildCoverButtons(GameplayUIController& hud, bool coverPath) {
    using H = GameplayUIController;
    auto& left = Tap(hud, "LeftCoverButton", "<<", {-300, -60}, &H::OnLeftCoverButtonClick);
    auto& right = Tap(hud, "RightCoverButton", ">>", {300, -60}, &H::OnRightCoverButtonClick);
    auto& next = Tap(hud, "NextCoverButton", "NEXT", {0, -160}, &H::OnNextCoverButtonClick);
    hud.leftCoverButton = &left.gameObject;
    hud.rightCoverButton = &right.gameObject;
    for (auto* button : {&left, &right, &next}) button->gameObject.SetActive(coverPath);
}

// The kill counter, timer and progress dialog each hang their texts and bars under one holder
// object, so switching the holder on or off covers all of its parts.
void BuildDisplays(GameplayUIController& hud) {
    hud.iconImage = &ui::Image(hud.transform, "WeaponIcon", {660, 200}, {200, 80});
    auto& sprintIcon =
        ui::Image(hud.transform, "SprintIcon", {-560, 80}, {80, 80}, Assets::Sprite("hud_sprint"));
    // A display must not catch presses meant for what lies beneath it; the pictures below that set
    // this do so for the same reason.
    sprintIcon.raycastTarget = false;
    sprintIcon.gameObject.SetActive(false);
    hud.sprintIcon = &sprintIcon;

    auto& kills = ui::Rect(hud.transform, "KillCount", {0, 470}, {300, 80});
    auto& counter = kills.AddComponent<Korvane::Controller::UIElement>();
    auto& fill = ui::Image(kills.transform, "KillFill", {0, -30}, {300, 16}, Assets::Sprite("hud_bar"));
    fill.type = engine::Image::Type::Filled;
    fill.raycastTarget = false;
    counter.uiImage = &fill;
    counter.uiText = &ui::Text(kills.transform, "KillText", "00/00", {0, 10}, {300, 50});
    counter.isMaxToMinFiller = true;
    kills.SetActive(false);
    hud.killCount = &counter;

    auto& timer = ui::Image(hud.transform, "TimerObject", {-500, 470}, {260, 80}, nullptr, kShade);
    timer.raycastTarget = false;
    hud.timerText = &ui::Text(timer.transform, "TimerText", "00 : 00", {0, 0}, {260, 80});
    timer.gameObject.SetActive(false);
    hud.TimerObject = &timer.gameObject;

    auto& dialog = ui::Image(hud.transform, "ProgressDialog", {0, 200}, {700, 180}, nullptr, kShade);
    dialog.raycastTarget = false;
    auto& bar = ui::Image(dialog.transform, "ProgressImage", {60, -40}, {520, 30}, Assets::Sprite("hud_bar"));
    bar.type = engine::Image::Type::Filled;
    bar.raycastTarget = false;
    bar.SetFillAmount(0);
    hud.progressImage = &bar;
    auto& icon = ui::Image(dialog.transform, "ProgressIcon", {-270, 0}, {120, 120});
    icon.raycastTarget = false;
    hud.progressIcon = &icon;
    hud.progressMsg = &ui::Text(dialog.transform, "ProgressMsg", "Progress..", {60, 30}, {520, 60});
    dialog.gameObject.SetActive(false);
    hud.progressDialog = &dialog.gameObject;
}

void BuildStartMessage(GameplayUIController& hud) {
    // It slides in from above when shown.
    auto& panel =
        ui::Image(hud.transform, "StartMessage", {0, 800}, {1000, 600}, Assets::Sprite("popup_panel"));
    auto& message = panel.gameObject.AddComponent<Korvane::UI::StartMessage>();
    message.description = &ui::Text(panel.transform, "Description", "", {0, 60}, {900, 360});
    auto& start = ui::Button(panel.transform, "StartMissionButton", "START", {0, -220});
    start.onClick.AddListener(message, &Korvane::UI::StartMessage::StartMission);
    panel.gameObject.SetActive(false);
    hud.startMessage = &message;
}

// Sound and sensitivity are wired here, but the resume, home and replay buttons are only stored in
// Paused, with no click handler attached; the two end screens get their buttons the same way. The
// profile is kept as a pointer, so it must outlive the screen.
void BuildPaused(GameplayUIController& hud, MainMenuManager& profile) {
    auto& paused = Overlay<Korvane::GamePlay::Paused>(hud, "Paused");
    auto& panel = ui::Image(paused.transform, "Panel", {0, 0}, {900, 700}, Assets::Sprite("popup_panel"));
    ui::Text(panel.transform, "Title", "PAUSED", {0, 280}, {800, 80});
    paused.resumeButton = &ui::Button(panel.transform, "PauseResumeButton", "RESUME", {0, 150});
    paused.homeButton = &ui::Button(panel.transform, "PauseHomeButton", "HOME", {-270, -250});
    paused.replayButton = &ui::Button(panel.transform, "PauseReplayButton", "REPLAY", {270, -250});
    auto& sound = ui::Button(panel.transform, "PauseSoundButton", "", {-250, 10}, {120, 120});
    sound.onClick.AddListener(paused, &Korvane::GamePlay::Paused::OnSoundButtonClick);
    auto& soundImage = ui::Image(sound.transform, "SoundImage", {0, 0}, {100, 100});
    // The picture covers 100 of the button's 120 units each way, so it has to let presses through
    // to the button.
    soundImage.raycastTarget = false;
    paused.soundImage = &soundImage;
    // The slider opens on the profile's value before the listener is attached, so building the
    // screen doesn't count as a change by the player. Its lower end of 0.1 keeps the choice above
    // zero.
    auto& slider = ui::Slider(panel.transform, "PauseSensitivitySlider", {120, 10}, 0.1f, 2.0f,
                              profile.SensitivityValue());
    slider.onValueChanged.AddListener(paused,
                                      [screen = &paused](float) { screen->OnSensitivityValueChanged(); });
    paused.sensitivitySlider = &slider;
    paused.menuManager = &profile;
    paused.gameObject.SetActive(false);
    hud._pause = &paused;
}

void BuildGameCompleted(GameplayUIController& hud) {
    auto& completed = Overlay<Korvane::GamePlay::GameCompleted>(hud, "GameCompleted");
    // It slides down from above the screen.
    auto& popUp =
        ui::Image(completed.transform, "PopUp", {0, 1100}, {900, 600}, Assets::Sprite("popup_panel"));
    ui::Text(popUp.transform, "Title", "LEVEL COMPLETED", {0, 200}, {800, 80});
    completed.homeButton = &ui::Button(popUp.transform, "CompletedHomeButton", "HOME", {-200, -180});
    completed.replayButton = &ui::Button(popUp.transform, "CompletedReplayButton", "REPLAY", {200, -180});
    // Stored apart from the screen so that the panel can move while the shade stays put. Its
    // centre starts at 1100 and it is 600 high, so its lower edge is at 1100 - 300 = 800, well
    // above the pause button's top edge at 470 + 50 = 520.
    completed.popUp = &popUp.GetRectTransform();
    completed.gameObject.SetActive(false);
    hud._gameCompleted = &completed;
}

// No pointer to the panel is stored, unlike the completed screen's popUp, so anything added to
// this screen must be created after it. Its upper edge starts at -1100 + 300 = -800, below the
// lowest control, GenericButton, which ends at -440 - 50 = -490.
void BuildGameFailed(GameplayUIController& hud) {
    auto& failed = Overlay<Korvane::GamePlay::GameFailed>(hud, "GameFailed");
    // The first child is the panel that moves in; it waits below the screen.
    auto& panel = ui::Image(failed.transform, "Panel", {0, -1100}, {900, 600}, Assets::Sprite("popup_panel"));
    ui::Text(panel.transform, "Title", "LEVEL FAILED", {0, 200}, {800, 80});
    failed.homeButton = &ui::Button(panel.transform, "FailedHomeButton", "HOME", {-200, -180});
    failed.replayButton = &ui::Button(panel.transform, "FailedReplayButton", "REPLAY", {200, -180});
    failed.gameObject.SetActive(false);
    hud._gameFailed = &failed;
}

}  // namespace

// The path type is read once, while building; a later switch to cover movement has to show its
// buttons itself, as CoverPathTrigger does. The object returned is the canvas, the root of
// everything built here.
engine::GameObject& BuildGameplayHud(Korvane::GameController& controller, MainMenuManager& profile) {
    // Everything wakes once the whole HUD exists, so hidden parts stay asleep until shown.
    engine::BuildScope scope;
    auto& canvas = ui::Canvas("HUD");
    auto& hud = canvas.gameObject.AddComponent<GameplayUIController>();
    BuildActionButtons(hud);
    BuildCoverButtons(hud, controller.pathType == Korvane::Generic::PathType::Cover);
    BuildDisplays(hud);
    BuildStartMessage(hud);
    // The screens come last so that they lie over every control.
    BuildPaused(hud, profile);
    BuildGameCompleted(hud);
    BuildGameFailed(hud);
    return canvas.gameObject;
}

}  // namespace korvane::content
