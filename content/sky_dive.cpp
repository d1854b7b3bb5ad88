#include "content/sky_dive.h"

#include <memory>
#include <string>

#include "content/player_prefab.h"
#include "content/ui_builder.h"
#include "core/game_controller.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/camera/follow_rig.h"
#include "platform/joystick/vjoy_buttons.h"
#include "platform/joystick/vjoy_stick.h"
#include "platform/joystick/vjoy_tilt.h"
#include "platform/minimap/map_line.h"
#include "platform/minimap/mini_map.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "skydiver/airplane_controller.h"
#include "skydiver/player_lobby.h"
#include "skydiver/sky_diver.h"
#include "skydiver/sky_diver_ui.h"

namespace korvane::content {

namespace {

using engine::Vector2;
using engine::Vector3;
using Korvane::SkyDiver::AirplaneController;
using Korvane::SkyDiver::PlayerLobby;
using Korvane::SkyDiver::SkyDiver;
using Korvane::SkyDiver::SkyDiverUI;

constexpr int kPassengers = 6;
const engine::Color kShade{0, 0, 0, 0.6f};

engine::Transform& Point(const std::string& name, Vector3 at, engine::Transform* parent = nullptr) {
    auto& go = engine::GameObject::Create(name, parent);
    if (parent)
        go.transform.SetLocalPosition(at);
    else
        go.transform.SetPosition(at);
    return go.transform;
}

std::shared_ptr<const engine::AnimatorController> DiverController() {
    using engine::AnimatorParameterType;
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto diver = std::make_shared<engine::AnimatorController>("SkyDiver");
        for (const char* flag : {SkyDiver::jumpString, SkyDiver::parachuteString, SkyDiver::groundString})
            diver->AddParameter(flag, AnimatorParameterType::Bool);
        diver->AddParameter(SkyDiver::horizontalString, AnimatorParameterType::Float);
        diver->AddParameter(SkyDiver::verticalString, AnimatorParameterType::Float);
        auto& base = diver->AddLayer("Base Layer");
        base.AddState("Seated").AddTransition("FreeFall").If(SkyDiver::jumpString).SetDuration(0.2f);
        auto& fall = base.AddState("FreeFall").SetLoop(true);
        fall.AddTransition("Glide").If(SkyDiver::parachuteString).SetDuration(0.3f);
        fall.AddTransition("Landed").If(SkyDiver::groundString).SetDuration(0.1f);
        base.AddState("Glide")
            .SetLoop(true)
            .AddTransition("Landed")
            .If(SkyDiver::groundString)
            .SetDuration(0.1f);
        base.AddState("Landed");
        return diver;
    }();
    return controller;
}

std::shared_ptr<const engine::AnimatorController> PassengerController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto passenger = std::make_shared<engine::AnimatorController>("Passenger");
        passenger->AddParameter("Run", engine::AnimatorParameterType::Trigger);
        auto& base = passenger->AddLayer("Base Layer");
        base.AddState("Idle").SetLoop(true).AddTransition("Run").If("Run").SetDuration(0.2f);
        base.AddState("Run").SetLoop(true);
        return passenger;
    }();
    return controller;
}

void BuildLobby() {
    // Far off the map, where the passengers gather before the flight.
    auto& lobby = engine::GameObject::Create("Lobby");
    lobby.transform.SetPosition({0, 0, -400});
    auto& component = lobby.AddComponent<PlayerLobby>();
    component.destination = &Point("LobbyExit", {0, 0, 20}, &lobby.transform);
    for (int i = 0; i < kPassengers; ++i) {
        std::string name = "Passenger" + std::to_string(i + 1);
        auto& passenger = engine::GameObject::Create(name, &lobby.transform);
        passenger.transform.SetLocalPosition({static_cast<float>(i - kPassengers / 2) * 1.5f, 0, 0});
        passenger.AddComponent<engine::Animator>().SetController(PassengerController());
        passenger.SetActive(false);
        component.players.push_back({name, &passenger, nullptr});
    }
}

AirplaneController& BuildAirplane(const DiveRoute& route) {
    auto& start = Point("AirplaneStart", route.start);
    auto& drop = Point("DropPoint", route.dropPoint);
    Point("LandingArea", route.landingArea);

    auto& plane = engine::GameObject::Create("Airplane");
    plane.transform.SetPosition(route.start);
    auto& airplane = plane.AddComponent<AirplaneController>();
    airplane.speed = route.speed;
    airplane.startPoint = &start;
    airplane.targetPoint = &drop;
    // Behind and above, looking at the airplane as it takes off.
    airplane.cameraPoint = &Point("CameraPoint", {0, 6, -25}, &plane.transform);
    auto& propeller = Point("Propeller", {0, 0, 4}, &plane.transform);
    airplane.wings.push_back({"propeller", &propeller, {0, 0, 720}});

    // The flight path on the map, drawn just above the ground.
    auto& line = engine::GameObject::Create("FlightPath");
    airplane.lineRenderer = &line.AddComponent<engine::MapLine>();
    Point("PathStart", {0, 1, 0}, &line.transform);
    Point("PathEnd", {0, 1, 0}, &line.transform);
    line.SetActive(false);
    return airplane;
}

SkyDiver& BuildDiver(AirplaneController& airplane, engine::FollowRig& rig) {
    auto& go = engine::GameObject::Create("SkyDiver", &airplane.transform);
    go.layer = Layers::Player;
    go.transform.SetLocalPosition({0, 0, 0});
    auto& body = go.AddComponent<engine::Rigidbody>();
    body.mass = 80;
    // Drag holds the fall and the glide to speeds that land on the map.
    body.drag = 1;
    body.angularDrag = 5;
    body.isKinematic = true;
    // The feet stand a little below the body, so the short ground test reaches the ground.
    auto& capsule = go.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    capsule.center = {0, 0.8f, 0};
    auto& model = engine::GameObject::Create("DiverModel", &go.transform);
    model.AddComponent<engine::Animator>().SetController(DiverController());

    auto& diver = go.AddComponent<SkyDiver>();
    diver.followCam = &rig;
    diver.hitLayer = 1 << 0;  // the ground and what stands on it
    diver.horizontalSpeed = 0.5f;
    diver.verticalSpeed = 5;
    diver.verticalSpeedMin = 1;
    diver.verticalSpeedMax = 10;
    auto& targets = Point("CameraTargets", {0, 0, 0}, &go.transform);
    const Vector3 offsets[] = {{0, 2, -4}, {0, 3, -6}, {0, 1.6f, -3}, {0, 4, -8}, {0, 3, -10}, {0, 2, -6}};
    for (int i = 0; i < 6; ++i)
        diver.cameraFollowTransform.push_back(
            &Point("CameraTarget" + std::to_string(i), offsets[i], &targets));
    auto& canopy = engine::GameObject::Create("Canopy", &go.transform);
    canopy.transform.SetLocalPosition({0, 3.5f, 0});
    canopy.transform.SetLocalScale({3, 3, 3});
    canopy.SetActive(false);
    diver.parachuteTransform = &canopy.transform;
    auto& stream = engine::GameObject::Create("AirStream", &go.transform);
    stream.SetActive(false);
    diver.flayerEffect = &stream;
    return diver;
}

engine::Button& Tap(engine::Transform& parent, SkyDiverUI& ui, const char* name, const char* caption,
                    Vector2 at, void (SkyDiverUI::*action)(), Vector2 size = {220, 120}) {
    auto& button = ui::Button(parent, name, caption, at, size);
    button.onClick.AddListener(ui, action);
    return button;
}

void BuildSteering(SkyDiverUI& ui) {
    auto& root = ui.transform;
    // Joystick: an on-screen stick.
    auto& stick = ui::Image(root, "SteerJoystick", {-700, -300}, {300, 300});
    auto& knob = ui::Image(stick.transform, "SteerKnob", {0, 0}, {120, 120});
    knob.raycastTarget = false;
    stick.gameObject.AddComponent<engine::VJoyStick>().knob = &engine::RectTransform::Of(knob.gameObject);
    // Tilt: the device's accelerometer; a hint on the screen.
    auto& tilt = ui::Text(root, "SteerTilt", "TILT TO STEER", {-700, -300}, {400, 80});
    tilt.gameObject.AddComponent<engine::VJoyTilt>();
    // Touch: four buttons.
    auto& touch = ui::Rect(root, "SteerTouch", {-700, -300}, {400, 400});
    auto& buttons = touch.AddComponent<engine::VJoyButtons>();
    buttons.left = &ui::Button(touch.transform, "SteerLeft", "<", {-130, 0}, {120, 120});
    buttons.right = &ui::Button(touch.transform, "SteerRight", ">", {130, 0}, {120, 120});
    buttons.up = &ui::Button(touch.transform, "SteerUp", "^", {0, 130}, {120, 120});
    buttons.down = &ui::Button(touch.transform, "SteerDown", "v", {0, -130}, {120, 120});
    for (auto* control : {&stick.gameObject, &tilt.gameObject, &touch}) {
        control->SetActive(false);
        ui.uiElements.inputControls.push_back(control);
    }
}

void BuildControlsChooser(SkyDiverUI& ui) {
    auto& button = ui::Button(ui.transform, "ControlsButton", "CONTROLS", {-760, 440}, {260, 100});
    ui.uiElements.ControlsButton = &button.gameObject;
    // The choice closes with the button that opened it.
    auto& panel = ui::Image(button.transform, "ControlsPanel", {300, -200}, {300, 420}, nullptr, kShade);
    button.onClick.AddListener(button, [p = engine::Ref<engine::GameObject>(&panel.gameObject)] {
        if (p) p->SetActive(!p->ActiveSelf());
    });
    const char* choices[] = {"JOYSTICK", "TILT", "TOUCH"};
    for (int i = 0; i < 3; ++i) {
        auto& choice = ui::Button(panel.transform, std::string(choices[i]) + "Choice", choices[i],
                                  {0, 130.0f - 130.0f * static_cast<float>(i)}, {260, 100});
        choice.onClick.AddListener(ui, [screen = engine::Ref<SkyDiverUI>(&ui), i] {
            if (screen) screen->ChangeInputControls(i);
        });
    }
    panel.gameObject.SetActive(false);
    button.gameObject.SetActive(false);
}

SkyDiverUI& BuildDiveHud() {
    engine::BuildScope scope;
    auto& canvas = ui::Canvas("SkyDiveHUD", 5);
    auto& ui = canvas.gameObject.AddComponent<SkyDiverUI>();
    using U = SkyDiverUI;

    auto& timer = ui::Image(canvas.transform, "LobbyTimer", {0, 440}, {300, 100}, nullptr, kShade);
    timer.raycastTarget = false;
    ui.timerText = &ui::Text(timer.transform, "LobbyTimerText", "00 : 00", {0, 0}, {300, 100});
    timer.gameObject.SetActive(false);
    ui.TimerObject = &timer.gameObject;
    auto& countDown = ui::Text(canvas.transform, "CountDown", "3  2  1", {0, 0}, {600, 200});
    countDown.gameObject.SetActive(false);
    ui.countDownAnimation = &countDown.gameObject;

    auto& jump =
        Tap(canvas.transform, ui, "DiveJumpButton", "JUMP", {740, -340}, &U::OnJumpButtonClick, {260, 180});
    jump.gameObject.SetActive(false);
    ui.uiElements.jumpButton = &jump.gameObject;
    auto& parachute = Tap(canvas.transform, ui, "ParachuteButton", "PARACHUTE", {740, -340},
                          &U::OnParachuteButtonClick, {260, 180});
    parachute.gameObject.SetActive(false);
    ui.uiElements.parachuteButton = &parachute.gameObject;
    auto& perfect = ui::Text(canvas.transform, "PerfectLanding", "PERFECT LANDING", {0, 200}, {700, 120});
    perfect.gameObject.SetActive(false);
    ui.uiElements.perfectLanding = &perfect.gameObject;

    // The descent: up is faster.
    auto& descent = ui::Rect(canvas.transform, "DescentSlider", {680, 0}, {440, 80});
    auto& slider = ui::Slider(descent.transform, "GravitySlider", {0, 0}, 0, 1, 0);
    slider.onValueChanged.AddListener(ui, [screen = engine::Ref<SkyDiverUI>(&ui)](float) {
        if (screen) screen->OnSliderValueChange();
    });
    ui.uiElements.gravitySlider = &slider;
    descent.SetActive(false);
    ui.uiElements.updownSlider = &descent;

    BuildSteering(ui);
    BuildControlsChooser(ui);
    // Shown by the diver as it wakes.
    canvas.gameObject.SetActive(false);
    return ui;
}

engine::FollowRig& BuildChaseCamera() {
    auto& holder = engine::GameObject::Create("SkyDiveCamera");
    auto& camera = engine::GameObject::Create("ChaseCamera", &holder.transform);
    auto& rig = camera.AddComponent<engine::FollowRig>();
    // Still until the airplane's first step puts it behind the airplane.
    rig.SetEnabled(false);
    return rig;
}

}  // namespace

void BuildSkyDive(Korvane::GameController& controller, engine::GameObject& player, const DiveRoute& route) {
    engine::BuildScope scope;
    if (!engine::FindFirst<engine::MiniMap>(true))
        engine::GameObject::Create("MiniMap").AddComponent<engine::MiniMap>();

    // The player waits under a root at its feet; the player drops the root when it starts.
    auto& root = engine::GameObject::Create("PlayerRoot");
    root.transform.SetPosition(player.transform.Position() - Vector3{0, player.transform.Position().y, 0});
    player.transform.SetParent(&root.transform, true);

    auto& rig = BuildChaseCamera();
    BuildLobby();
    auto& airplane = BuildAirplane(route);
    auto& diver = BuildDiver(airplane, rig);
    diver.uiController = &BuildDiveHud();
    diver.ActiveOrDeactiveObjs.push_back(&root);
    if (auto* hud = controller.uiController
                        ? controller.uiController.Get()
                        : engine::FindFirst<Korvane::GamePlay::GameplayUIController>(true))
        diver.ActiveOrDeactiveObjs.push_back(&hud->gameObject);
    else
        engine::Log::Error("BuildSkyDive: the level has no HUD to hand over to");
    diver.PostionObjects.push_back(&root.transform);
    diver.RotationObjects.push_back(&root.transform);
}

}  // namespace korvane::content
