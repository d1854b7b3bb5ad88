/*
 * Builds the sky dive as live scene objects and links them by reference. BuildSkyDive puts the
 * player under a root, then makes the chase camera, the lobby, the airplane, the diver and the
 * overlay; the camera and airplane must come before the diver, which follows with one and rides as
 * a child of the other. The animator controllers are made once and shared. Parts that are not
 * wanted at the start are made inactive, and the diver receives lists of what the landing is to
 * switch on and move.
 */
#include "content/sky_dive.h"

#include <memory>
#include <string>

#include "content/looks.h"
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
#include "platform/minimap/mini_map.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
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

using engine::PrimitiveType;
using engine::Vector2;
using engine::Vector3;
using Korvane::SkyDiver::AirplaneController;
using Korvane::SkyDiver::PlayerLobby;
using Korvane::SkyDiver::SkyDiver;
using Korvane::SkyDiver::SkyDiverUI;

constexpr int kPassengers = 6;
// A passenger runs to the lobby's exit at this many metres a second.
constexpr float kPassengerSpeed = 4;
const engine::Color kShade{0, 0, 0, 0.6f};

// Makes an empty object that marks a place. With a parent the position is local, so the mark moves
// along with it; without one it is a world position.
engine::Transform& Point(const std::string& name, Vector3 at, engine::Transform* parent = nullptr) {
    auto& go = engine::GameObject::Create(name, parent);
    if (parent)
        go.transform.SetLocalPosition(at);
    else
        go.transform.SetPosition(at);
    return go.transform;
}

// Built on the first call and shared from then on, which is why it is handed out as const: a
// change would reach every diver. The flow is Seated, FreeFall, Glide, Landed.
std::shared_ptr<const engine::AnimatorController> DiverController() {
    using engine::AnimatorParameterType;
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto diver = std::make_shared<engine::AnimatorController>("SkyDiver");
        // The names come from the diver's own constants, so the parameters declared here and those
        // the diver sets cannot drift apart.
        for (const char* flag : {SkyDiver::jumpString, SkyDiver::parachuteString, SkyDiver::groundString})
            diver->AddParameter(flag, AnimatorParameterType::Bool);
        diver->AddParameter(SkyDiver::horizontalString, AnimatorParameterType::Float);
        diver->AddParameter(SkyDiver::verticalString, AnimatorParameterType::Float);
        auto& base = diver->AddLayer("Base Layer");
        base.AddState("Seated").AddTransition("FreeFall").If(SkyDiver::jumpString).SetDuration(0.2f);
        auto& fall = base.AddState("FreeFall").SetLoop(true);
        // FreeFall leads to Landed as well as to Glide, so a diver that touches the ground with
        // its canopy closed still gets its landing pose.
        fall.AddTransition("Glide").If(SkyDiver::parachuteString).SetDuration(0.3f);
        fall.AddTransition("Landed").If(SkyDiver::groundString).SetDuration(0.1f);
        base.AddState("Glide")
            .SetLoop(true)
            .AddTransition("Landed")
            .If(SkyDiver::groundString)
            .SetDuration(0.1f);
        // There is no transition out, so the diver stays in this state once it is down.
        base.AddState("Landed");
        return diver;
    }();
    return controller;
}

// Run is a trigger and its state has no way back to Idle, so firing it once sets a passenger
// running for good.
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

// The exit and the passengers are children of the lobby, so their positions are offsets from it
// and moving the lobby moves them all.
void BuildLobby(const DiveRoute& route) {
    auto& lobby = engine::GameObject::Create("Lobby");
    lobby.transform.SetPosition(route.lobby);
    auto& component = lobby.AddComponent<PlayerLobby>();
    component.destination = &Point("LobbyExit", {0, 0, 20}, &lobby.transform);
    for (int i = 0; i < kPassengers; ++i) {
        std::string name = "Passenger" + std::to_string(i + 1);
        auto& passenger = engine::GameObject::Create(name, &lobby.transform);
        // The division is between integers, 6 / 2 = 3, so the six stand 1.5 apart from x = -4.5 to
        // x = 3.0 and the middle of the row lies at -0.75. The cast comes after the subtraction,
        // which must stay signed for the left half.
        passenger.transform.SetLocalPosition({static_cast<float>(i - kPassengers / 2) * 1.5f, 0, 0});
        passenger.AddComponent<engine::Animator>().SetController(PassengerController());
        // Joins the crowd when it appears; the lobby sends it to the exit at the end.
        auto& agent = passenger.AddComponent<engine::NavMeshAgent>();
        agent.speed = kPassengerSpeed;
        agent.radius = 0.4f;
        agent.height = 1.8f;
        // All six share one destination; stopping a little short keeps them from pressing onto the
        // same point.
        agent.stoppingDistance = 1;
        AddModel(passenger.transform, Look::Passenger, PrimitiveType::Capsule, {0, 0.9f, 0},
                 {0.5f, 0.9f, 0.5f});
        passenger.SetActive(false);
        component.players.push_back({name, &passenger, nullptr});
    }
}

// The start and drop points are objects of their own and not children of the airplane: as children
// they would move with it and it could never close the distance. With the route's defaults the
// flight covers z = -250 to z = -90, 160 units at 20 a second, so about 8 seconds.
AirplaneController& BuildAirplane(const DiveRoute& route) {
    auto& start = Point("AirplaneStart", route.start);
    auto& drop = Point("DropPoint", route.dropPoint);
    // The reference is dropped here, so the name is the one handle this function leaves on the
    // point.
    Point("LandingArea", route.landingArea);

    auto& plane = engine::GameObject::Create("Airplane");
    plane.transform.SetPosition(route.start);
    auto& airplane = plane.AddComponent<AirplaneController>();
    airplane.speed = route.speed;
    airplane.startPoint = &start;
    airplane.targetPoint = &drop;
    // Behind and above, looking at the airplane as it takes off.
    airplane.cameraPoint = &Point("CameraPoint", {0, 6, -25}, &plane.transform);
    // A fuselage about the diver's seat, wings and a tail fin.
    AddModel(plane.transform, Look::Airplane, PrimitiveType::Box, {0, 0.6f, 0}, {2.4f, 2.4f, 12}, "Fuselage");
    AddModel(plane.transform, Look::Airplane, PrimitiveType::Box, {0, 1.4f, 0.5f}, {16, 0.3f, 2.4f}, "Wings");
    AddModel(plane.transform, Look::Airplane, PrimitiveType::Box, {0, 2.6f, -5.2f}, {0.3f, 2, 1.6f},
             "TailFin");
    // The blade has its own object so that it can turn without the fuselage. The fuselage is 12
    // long and centred on z = 0, so its nose is at 6 and the propeller sits 0.2 in front; the spin
    // is about z alone, across the nose.
    auto& propeller = Point("Propeller", {0, 0.6f, 6.2f}, &plane.transform);
    AddModel(propeller, Look::Airplane, PrimitiveType::Box, {}, {3, 0.3f, 0.1f});
    airplane.wings.push_back({"propeller", &propeller, {0, 0, 720}});

    // The flight path on the map, drawn just above the ground.
    auto& line = engine::GameObject::Create("FlightPath");
    auto& path = line.AddComponent<engine::LineRenderer>();
    path.width = 1.5f;
    path.color = ColorOf(Look::FlightPath);
    airplane.lineRenderer = &path;
    Point("PathStart", {0, 1, 0}, &line.transform);
    Point("PathEnd", {0, 1, 0}, &line.transform);
    // Both ends still lie on the same point, so the line has no length to show until they are
    // moved.
    line.SetActive(false);
    return airplane;
}

// The diver is parented to the airplane at its origin and so rides along without any code for it.
// Its parts hang from it in turn: model, camera targets, canopy and air stream.
SkyDiver& BuildDiver(AirplaneController& airplane, engine::FollowRig& rig) {
    auto& go = engine::GameObject::Create("SkyDiver", &airplane.transform);
    go.layer = Layers::Player;
    go.transform.SetLocalPosition({0, 0, 0});
    auto& body = go.AddComponent<engine::Rigidbody>();
    body.mass = 80;
    // Drag holds the fall and the glide to speeds that land on the map.
    body.drag = 1;
    body.angularDrag = 5;
    // Kinematic while it is carried, since a body under physics would drop out of the airplane at
    // once. The mass and drag above take effect when this is switched off for the jump.
    body.isKinematic = true;
    // The feet stand a little below the body, so the short ground test reaches the ground.
    auto& capsule = go.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    // A height of 1.8 about a centre at 0.8 puts the capsule's bottom at 0.8 - 0.9 = -0.1, a tenth
    // under the origin, and its top at 1.7.
    capsule.center = {0, 0.8f, 0};
    auto& model = engine::GameObject::Create("DiverModel", &go.transform);
    model.AddComponent<engine::Animator>().SetController(DiverController());
    // Placed at the collider's centre, so that moving the capsule moves the visible body with it.
    AddModel(model.transform, Look::SkyDiver, PrimitiveType::Capsule, capsule.center, {0.7f, 0.9f, 0.7f},
             "DiverBody");

    auto& diver = go.AddComponent<SkyDiver>();
    diver.followCam = &rig;
    // The mask holds layer 0 alone, so ground put on another layer would no longer be found by the
    // diver's tests.
    diver.hitLayer = 1 << 0;  // the ground and what stands on it
    diver.horizontalSpeed = 0.5f;
    // A gentle descent that, left alone, comes down short of the fighting; the slider can
    // slow it to stretch the glide or speed it up to drop.
    diver.verticalSpeed = 1;
    // The starting speed of 1 lies near the slow end of 0.5 to 10, so there is far more room to
    // drop faster than to slow down. It has to stay between the two limits.
    diver.verticalSpeedMin = 0.5f;
    diver.verticalSpeedMax = 10;
    auto& targets = Point("CameraTargets", {0, 0, 0}, &go.transform);
    // The order carries meaning, because the list keeps these positions: entry 4 is the spot 3
    // above and 10 behind the diver. Swapping two entries swaps the views their indices give.
    const Vector3 offsets[] = {{0, 2, -4}, {0, 3, -6}, {0, 1.6f, -3}, {0, 4, -8}, {0, 3, -10}, {0, 2, -6}};
    // The bound must match the number of offsets above; a larger one would read past the array.
    for (int i = 0; i < 6; ++i)
        diver.cameraFollowTransform.push_back(
            &Point("CameraTarget" + std::to_string(i), offsets[i], &targets));
    auto& canopy = engine::GameObject::Create("Canopy", &go.transform);
    canopy.transform.SetLocalPosition({0, 3.5f, 0});
    // The scale multiplies whatever hangs under the canopy, so a model of 2.4 by 0.35 by 1 comes
    // out as 7.2 by 1.05 by 3.
    canopy.transform.SetLocalScale({3, 3, 3});
    // Under the canopy's object, so it is seen only while the canopy is open.
    AddModel(canopy.transform, Look::Canopy, PrimitiveType::Sphere, {}, {2.4f, 0.35f, 1});
    canopy.SetActive(false);
    diver.parachuteTransform = &canopy.transform;
    auto& stream = engine::GameObject::Create("AirStream", &go.transform);
    stream.SetActive(false);
    diver.flayerEffect = &stream;
    return diver;
}

// The action is a pointer to a member of the overlay, so a button is tied to its method in one
// call and a misspelt name does not compile.
engine::Button& Tap(engine::Transform& parent, SkyDiverUI& ui, const char* name, const char* caption,
                    Vector2 at, void (SkyDiverUI::*action)(), Vector2 size = {220, 120}) {
    auto& button = ui::Button(parent, name, caption, at, size);
    button.onClick.AddListener(ui, action);
    return button;
}

// The three controls share one place on the left of the screen, since they are alternatives. They
// start hidden and are handed to the overlay as a list to choose from.
void BuildSteering(SkyDiverUI& ui) {
    auto& root = ui.transform;
    // Joystick: an on-screen stick.
    auto& stick = ui::Image(root, "SteerJoystick", {-700, -300}, {300, 300});
    auto& knob = ui::Image(stick.transform, "SteerKnob", {0, 0}, {120, 120});
    // The stick's own image is the surface that takes the touch; the knob over it just shows the
    // position.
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
    // The place in this list is the number the chooser passes to ChangeInputControls: 0 joystick,
    // 1 tilt, 2 touch. The captions in BuildControlsChooser must keep the same order, or a choice
    // would bring up the wrong control.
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
    // The Ref tests false once the panel is gone, so a late click does nothing. Otherwise each
    // press flips the panel's own active flag.
    button.onClick.AddListener(button, [p = engine::Ref<engine::GameObject>(&panel.gameObject)] {
        if (p) p->SetActive(!p->ActiveSelf());
    });
    const char* choices[] = {"JOYSTICK", "TILT", "TOUCH"};
    for (int i = 0; i < 3; ++i) {
        // The rows are 130 apart, at y = 130, 0 and -130. With buttons 100 high the outer edges
        // reach 180, inside the panel's half height of 210; a fourth row would need a taller
        // panel.
        auto& choice = ui::Button(panel.transform, std::string(choices[i]) + "Choice", choices[i],
                                  {0, 130.0f - 130.0f * static_cast<float>(i)}, {260, 100});
        // The index is captured by value, as the loop's counter is gone by the time a button is
        // pressed.
        choice.onClick.AddListener(ui, [screen = engine::Ref<SkyDiverUI>(&ui), i] {
            if (screen) screen->ChangeInputControls(i);
        });
    }
    // Closed on its own as well as hidden with the button, so that showing the button later does
    // not bring the choices up with it.
    panel.gameObject.SetActive(false);
    button.gameObject.SetActive(false);
}

SkyDiverUI& BuildDiveHud() {
    // Holds back waking until the overlay's fields are set and its canvas is switched off.
    // BuildSkyDive already has a scope of its own open around this one.
    engine::BuildScope scope;
    auto& canvas = ui::Canvas("SkyDiveHUD", 5);
    auto& ui = canvas.gameObject.AddComponent<SkyDiverUI>();
    using U = SkyDiverUI;

    auto& timer = ui::Image(canvas.transform, "LobbyTimer", {0, 440}, {300, 100}, nullptr, kShade);
    timer.raycastTarget = false;
    // The text is a child of the timer's box, so switching TimerObject shows or hides both.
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
    // Has the jump button's exact place and size, so the two must not be shown together: they
    // would lie on top of each other.
    auto& parachute = Tap(canvas.transform, ui, "ParachuteButton", "PARACHUTE", {740, -340},
                          &U::OnParachuteButtonClick, {260, 180});
    parachute.gameObject.SetActive(false);
    ui.uiElements.parachuteButton = &parachute.gameObject;
    auto& perfect = ui::Text(canvas.transform, "PerfectLanding", "PERFECT LANDING", {0, 200}, {700, 120});
    perfect.gameObject.SetActive(false);
    ui.uiElements.perfectLanding = &perfect.gameObject;

    // The descent: up is faster.
    auto& descent = ui::Rect(canvas.transform, "DescentSlider", {680, 0}, {440, 80});
    // The value runs from 0 to 1 and is not itself a speed; the speeds' limits are kept on the
    // diver.
    auto& slider = ui::Slider(descent.transform, "GravitySlider", {0, 0}, 0, 1, 0);
    // The new value is not passed on, because OnSliderValueChange takes no argument; the overlay
    // has the slider itself through uiElements.
    slider.onValueChanged.AddListener(ui, [screen = engine::Ref<SkyDiverUI>(&ui)](float) {
        if (screen) screen->OnSliderValueChange();
    });
    // The handle rides on the value; a drag that starts on it still moves the slider.
    auto& handle = ui::Image(slider.transform, "GravitySliderHandle", {0, 0}, {44, 72});
    handle.gameObject.AddComponent<engine::Button>().onClick.AddListener(ui, &U::OnSliderHandleClick);
    slider.handleRect = &engine::RectTransform::Of(handle.gameObject);
    ui.uiElements.gravitySlider = &slider;
    descent.SetActive(false);
    // The wrapper is what gets shown and hidden, so the slider and its handle go together.
    ui.uiElements.updownSlider = &descent;

    BuildSteering(ui);
    BuildControlsChooser(ui);
    // Shown by the diver as it wakes.
    canvas.gameObject.SetActive(false);
    return ui;
}

// The level's main camera until the landing: the player's own camera waits with the player,
// and the landing switches this one off with its holder.
engine::FollowRig& BuildChaseCamera(const DiveRoute& route) {
    auto& holder = engine::GameObject::Create("SkyDiveCamera");
    auto& camera = engine::GameObject::Create("ChaseCamera", &holder.transform);
    // Watching the passengers gather.
    camera.transform.SetPosition(route.lobby + Vector3{0, 1.7f, -7});
    auto& rig = camera.AddComponent<engine::FollowRig>();
    // The rig keeps level; its targets sit above and behind the diver, so the lens looks down
    // at it.
    auto& lens = engine::GameObject::Create("ChaseLens", &camera.transform);
    // From the target 3 up and 6 behind, the diver's middle at 0.8 lies atan(2.2 / 6), about 20
    // degrees, below level, so this tilt puts it near the centre of the picture.
    lens.transform.SetLocalEulerAngles({20, 0, 0});
    AddMainCamera(lens, Look::Sky);
    // Still until the airplane's first step puts it behind the airplane.
    rig.SetEnabled(false);
    return rig;
}

}  // namespace

void BuildSkyDive(Korvane::GameController& controller, engine::GameObject& player, const DiveRoute& route) {
    // Keeps the new components from waking until the links are made; the diver would otherwise
    // wake without its overlay and its hand-over lists.
    engine::BuildScope scope;
    // Made only when the search finds none, so a level that brings its own minimap keeps that one.
    if (!engine::FindFirst<engine::MiniMap>(true))
        engine::GameObject::Create("MiniMap").AddComponent<engine::MiniMap>();

    // The player waits under a root at its feet; the player drops the root when it starts.
    auto& root = engine::GameObject::Create("PlayerRoot");
    // Taking away the height alone puts the root at y = 0 under the player: a player at (4, 1, -3)
    // gets a root at (4, 0, -3). Parenting with `true` then leaves the player where it stood, so
    // the ground under the start is taken to be at height 0.
    root.transform.SetPosition(player.transform.Position() - Vector3{0, player.transform.Position().y, 0});
    player.transform.SetParent(&root.transform, true);

    auto& rig = BuildChaseCamera(route);
    BuildLobby(route);
    auto& airplane = BuildAirplane(route);
    auto& diver = BuildDiver(airplane, rig);
    diver.uiController = &BuildDiveHud();
    // The lists hold the root and not the player, so switching, moving or turning it carries the
    // player along at its own height.
    diver.ActiveOrDeactiveObjs.push_back(&root);
    // The controller's own link comes first, and the scene is searched only when that is empty.
    // With neither, the dive is still built, and the log tells that the landing has no HUD to
    // show.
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
