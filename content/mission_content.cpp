/*
 * Assembles the mission side of a level in code: objects are created, given colliders, models and
 * behaviours, then wired together by plain pointers. BuildMissions drives it, filling one list per
 * mission kind on the handler, then adding the HUD panel, the planting view and the game areas.
 * Most mission objects are left inactive here and wait to be shown, so building them does not
 * start a mission. The wave handlers must already be in the scene under their map names, and the
 * HUD must exist if the panel is wanted. A missing HUD, player or wave handler skips the part that
 * depends on it.
 */
#include "content/mission_content.h"

#include <string>

#include "ai/ai.h"
#include "ai/waves_handler.h"
#include "content/hostage_proximity.h"
#include "content/level_map.h"
#include "content/looks.h"
#include "content/soldier_prefab.h"
#include "content/ui_builder.h"
#include "core/game_controller.h"
#include "hud/gameplay_ui_controller.h"
#include "mission/bomb/animation_events_receiver.h"
#include "mission/bomb/bomb_destroyer.h"
#include "mission/bomb/bomb_planting_controller.h"
#include "mission/bomb/bomb_planting_point.h"
#include "mission/bomb/bomb_planting_ui.h"
#include "mission/bomb/planted_bomb_behaviour.h"
#include "mission/game_area.h"
#include "mission/hostage_rescue.h"
#include "mission/mission_handler.h"
#include "mission/mission_ui_detail.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh3d.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace korvane::content {

namespace {

using engine::GameObject;
using engine::Vector3;
using Korvane::Mission::MissionHandler;

// Has to match Layers::BombPoints in content/player_prefab.h; the number is repeated here, so a
// change to the layer plan must be made in both places.
constexpr int kBombLayer = 29;
// Matches Layers::Enemies. Hostages sit on this layer too, which puts them within the bomb's hit
// mask along with the soldiers.
constexpr int kEnemyLayer = 13;
const engine::Color kPanelShade{0, 0, 0, 0.55f};

// Off to the side of a named place, so a mission object does not sit inside what is there.
Vector3 Beside(const char* place, Vector3 offset) {
    // A place the map lacks falls back to the player's start, still with the offset added, so a
    // misspelt name shows up as mission objects standing near the start.
    const LevelPlace* p = LevelMap::Place(place);
    return (p ? p->position : LevelMap::PlayerStart()) + offset;
}

// Makes one mission soldier and hands it back hidden. It holds its ground and attacks from there,
// whichever template it uses, because the behaviour is fixed here.
GameObject& Soldier(const char* templateName, const std::string& name, Vector3 at, bool gangster) {
    const SoldierTemplate* kind = FindSoldierTemplate(templateName);
    // An unknown template name becomes the first template in the list, so the list must hold at
    // least one entry.
    if (!kind) kind = &SoldierTemplates().front();
    auto& go = engine::Instantiate(SoldierPrefab(*kind, Korvane::AI::AI::Behaviour::StationaryAttack, name),
                                   at, engine::Quaternion::Identity());
    if (auto* ai = go.GetComponent<Korvane::AI::AI>()) ai->isGangster = gangster;
    // Hidden until something shows it; the hostage guards are switched back on by BuildMissions
    // once they hang under a hidden group.
    go.SetActive(false);
    return go;
}

// Kneels with its hands up while captive; stands and runs once freed.
std::shared_ptr<engine::AnimatorController> HostageAnimation() {
    // Built on the first call and shared by every hostage afterwards, so a change made through the
    // returned pointer reaches all of them.
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Hostage");
        c->AddParameter("IsRescue", engine::AnimatorParameterType::Bool);
        c->AddParameter("Blend", engine::AnimatorParameterType::Float);
        c->AddParameter("Run", engine::AnimatorParameterType::Trigger);
        auto& base = c->AddLayer("Base Layer");
        // The references to this state and the next are used after further states are added, so
        // the layer has to keep its states at fixed addresses.
        auto& captive = base.AddState("Captive", 1).SetLoop(true);
        auto& freed = base.AddState("Freed", 1).SetLoop(true);
        base.AddState("Run", 0.7f).SetLoop(true);
        // Getting free takes two steps: the IsRescue flag stands the hostage up, then the Run
        // trigger starts it running. The parameter and state names are matched as strings, so a
        // renamed one must be changed wherever it is set.
        captive.AddTransition("Freed").If("IsRescue").SetDuration(0.2f);
        freed.AddTransition("Run").If("Run").SetDuration(0.2f);
        return c;
    }();
    return controller;
}

// Builds a captive at `at` that will run to `runTo`. The object is returned active; hiding it is
// left to the caller, which puts it under an inactive group.
GameObject& Hostage(const std::string& name, Vector3 at, Vector3 runTo) {
    auto& go = GameObject::Create(name);
    go.layer = kEnemyLayer;
    go.transform.SetPosition(at);
    AddModel(go.transform, Look::Hostage, engine::PrimitiveType::Capsule, {0, 0.9f, 0}, {0.6f, 1.8f, 0.6f});
    auto& marker = GameObject::Create(name + "Marker", &go.transform);
    marker.transform.SetLocalPosition({0, 2.4f, 0});
    AddModel(marker.transform, Look::HostageMarker, engine::PrimitiveType::Sphere, {}, {0.3f, 0.3f, 0.3f});
    auto& agent = go.AddComponent<engine::NavMeshAgent>();
    agent.radius = 0.4f;
    agent.height = 1.8f;
    agent.stoppingDistance = 0.5f;
    go.AddComponent<engine::Animator>().SetController(HostageAnimation());
    auto& hostage = go.AddComponent<Korvane::Mission::HostageRescue>();
    hostage.particleObj = &marker;
    // The run point is a root object, not a child of the hostage: as a child it would move along
    // with the runner and could not be reached.
    auto& safety = GameObject::Create(name + "RunPoint");
    safety.transform.SetPosition(runTo);
    hostage.hasTarget = true;
    hostage.targetPoint = &safety.transform;
    // Staying this near lets the hostage's recovery run.
    auto& near = GameObject::Create(name + "Proximity", &go.transform);
    near.layer = kEnemyLayer;
    auto& zone = near.AddComponent<engine::SphereCollider>();
    zone.radius = 4;
    zone.center = {0, 1, 0};
    zone.isTrigger = true;
    near.AddComponent<HostageProximity>().hostage = &hostage;
    return go;
}

}  // namespace

// Lays the panel out with its texts empty or zeroed and hands their pointers to the panel
// component. The sweep that turns off raycast targets comes after the pieces are made, so a
// graphic added below it would start blocking taps on the controls underneath.
Korvane::Mission::MissionUIDetail& BuildMissionPanel(Korvane::GamePlay::GameplayUIController& hud) {
    engine::BuildScope scope;
    auto& bg = ui::Image(hud.transform, "MissionPanel", {520, 380}, {360, 230}, nullptr, kPanelShade);
    auto& panel = bg.gameObject.AddComponent<Korvane::Mission::MissionUIDetail>();
    panel.titleText = &ui::Text(bg.transform, "MissionTitle", "", {40, 80}, {260, 50});
    panel.iconImage = &ui::Image(bg.transform, "MissionIcon", {-140, 80}, {60, 60});
    panel.iconImage->gameObject.SetActive(false);
    panel.timerText = &ui::Text(bg.transform, "MissionTimer", "00 : 00", {0, 20}, {300, 50});
    panel.counterText = &ui::Text(bg.transform, "MissionCounter", "", {0, -35}, {300, 50});
    panel.counterText->gameObject.SetActive(false);
    panel.distanceText = &ui::Text(bg.transform, "MissionDistance", "", {0, -85}, {300, 50});
    // It only tells; the bag button and quick slots it lies over still take the taps.
    for (auto* graphic : bg.gameObject.GetComponentsInChildren<engine::Graphic>(true))
        graphic->raycastTarget = false;
    bg.gameObject.SetActive(false);
    return panel;
}

// Pairs a name with a function that builds the blast, so the objects come into being when a copy
// is made, not when the prefab is handed to a bomb.
engine::Prefab BombBlastPrefab() {
    return {"BombBlast", []() -> GameObject& {
                auto& root = GameObject::Create("BombBlast");
                root.AddComponent<engine::AudioSource>().spatialBlend = 1;
                AddModel(root.transform, Look::Explosion, engine::PrimitiveType::Sphere, {}, {6, 6, 6});
                auto& destroyer = root.AddComponent<Korvane::Bomb::BombDestroyer>();
                destroyer.Sounds = {engine::AudioClip::Create("bomb_blast", 1.8f),
                                    engine::AudioClip::Create("bomb_blast_far", 1.6f)};
                return root;
            }};
}

// Builds the bomb with its trigger, countdown text, blinker and beeper, and returns it active.
// Callers that want it to wait for a mission must hide it themselves, as BuildMissions does.
GameObject& BuildBomb(const std::string& name, Vector3 position, bool enemyBomb) {
    engine::BuildScope scope;
    auto& go = GameObject::Create(name);
    go.layer = kBombLayer;
    go.transform.SetPosition(position);
    auto& trigger = go.AddComponent<engine::BoxCollider>();
    // With the centre one unit up, the box reaches from the ground to a height of 2 and 1.5 units
    // to each side of the bomb.
    trigger.size = {3, 2, 3};
    trigger.center = {0, 1, 0};
    trigger.isTrigger = true;
    AddModel(go.transform, Look::Bomb, engine::PrimitiveType::Box, {0, 0.2f, 0}, {0.6f, 0.4f, 0.4f});
    // The seconds left, over the bomb, when the HUD's timer line is not used.
    auto& reminder = GameObject::Create(name + "Reminder", &go.transform);
    reminder.transform.SetLocalPosition({0, 1.1f, 0});
    auto& seconds = reminder.AddComponent<engine::TextMesh3D>();
    seconds.color = ColorOf(Look::BombTimer);
    seconds.characterSize = 0.3f;
    reminder.SetActive(false);
    auto& indicator = GameObject::Create(name + "Indicator", &go.transform);
    indicator.transform.SetLocalPosition({0, 0.5f, 0});
    AddModel(indicator.transform, Look::BombIndicator, engine::PrimitiveType::Sphere, {},
             {0.15f, 0.15f, 0.15f});
    indicator.SetActive(false);
    auto& bomb = go.AddComponent<Korvane::Bomb::PlantedBombBehaviour>();
    bomb.blastIndicator = &indicator;
    bomb.blastEffect = BombBlastPrefab();
    bomb.reminderText = &seconds;
    auto& beeps = go.AddComponent<engine::AudioSource>();
    beeps.spatialBlend = 1;
    bomb.audioSource = &beeps;
    bomb.beepSound = engine::AudioClip::Create("bomb_beep", 0.15f);
    bomb.fastBeepSound = engine::AudioClip::Create("bomb_fast_beep", 0.1f);
    // Shifts bind tighter than the bitwise or, so this is bit 13 plus bit 11: enemies and other
    // characters, and the player's layer. Objects on other layers are outside the mask.
    bomb.hitMask = 1 << kEnemyLayer | 1 << 11;
    bomb.hitRadius = 8;
    bomb.IsEnemyBomb = enemyBomb;
    return go;
}

namespace {

// Kneels at the keypad, presses three keys a second while the plant button is held, throws.
std::shared_ptr<engine::AnimatorController> PlantingAnimation() {
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("BombPlanting");
        c->AddParameter("startBombPlant", engine::AnimatorParameterType::Bool);
        c->AddParameter("throwBomb", engine::AnimatorParameterType::Trigger);
        auto& base = c->AddLayer("Base Layer");
        auto& kneel = base.AddState("Kneel", 1).SetLoop(true);
        auto& type = base.AddState("TypeCode", 1).SetLoop(true);
        // The state loops with a length of 1, so presses come at 0.2, 0.5 and 0.8, then again at
        // 1.2. The event name must equal the one BuildPlantingView registers, or the keypad stays
        // silent.
        type.AddEvent(0.2f, "BombButtonPress")
            .AddEvent(0.5f, "BombButtonPress")
            .AddEvent(0.8f, "BombButtonPress");
        auto& toss = base.AddState("ThrowBomb", 0.6f);
        kneel.AddTransition("TypeCode").If("startBombPlant").SetDuration(0.1f);
        type.AddTransition("Kneel").IfNot("startBombPlant").SetDuration(0.1f);
        // Reachable from any state, so the throw starts whether the model is kneeling or still
        // typing.
        base.AddAnyStateTransition("ThrowBomb").If("throwBomb").SetDuration(0.1f);
        // No condition here: the throw plays to its end once, then the model kneels again, ready
        // for another bomb.
        toss.AddTransition("Kneel").SetExitTime(1);
        return c;
    }();
    return controller;
}

// The level's HUD; while the scene is still being built it has not registered in the controller yet.
Korvane::GamePlay::GameplayUIController* LevelHud() {
    // The registered HUD is preferred; the scene search is the fallback during building. The
    // result can be null, and both callers check for it.
    auto* controller = Korvane::GameController::Instance();
    if (controller && controller->uiController) return controller->uiController.Get();
    return engine::FindFirst<Korvane::GamePlay::GameplayUIController>(true);
}

}  // namespace

engine::GameObject& BuildPlantingPoint(const std::string& name, Vector3 position) {
    engine::BuildScope scope;
    auto& go = GameObject::Create(name);
    go.layer = kBombLayer;
    go.transform.SetPosition(position);
    auto& trigger = go.AddComponent<engine::BoxCollider>();
    trigger.size = {4, 2, 4};
    trigger.center = {0, 1, 0};
    trigger.isTrigger = true;
    AddModel(go.transform, Look::PlantingPoint, engine::PrimitiveType::Cylinder, {0, 0.02f, 0},
             {3, 0.04f, 3});
    go.AddComponent<Korvane::Bomb::BombPlantingPoint>();
    go.SetActive(false);
    return go;
}

Korvane::Bomb::BombPlantingController& BuildPlantingView(GameObject& player) {
    using namespace Korvane::Bomb;
    engine::BuildScope scope;
    auto& root = GameObject::Create("BombPlantingController");
    auto& planting = root.AddComponent<BombPlantingController>();
    planting.mainPlayer = &player;
    planting.player = &player.transform;
    if (auto* hud = LevelHud()) planting.mainPlayerHud = &hud->gameObject;

    auto& model = GameObject::Create("PlantingModel", &root.transform);
    AddModel(model.transform, Look::PlayerBody, engine::PrimitiveType::Capsule, {0, 0.6f, 0},
             {0.6f, 1.2f, 0.6f});
    AddModel(model.transform, Look::Keypad, engine::PrimitiveType::Box, {0, 0.3f, 0.6f}, {0.5f, 0.3f, 0.4f},
             "Keypad");
    model.AddComponent<engine::Animator>().SetController(PlantingAnimation());
    auto& receiver = model.AddComponent<AnimationEventsReceiver>();
    receiver.audioSource = &model.AddComponent<engine::AudioSource>();
    // The animator was added just above, which is why it is used without a null check.
    model.GetComponent<engine::Animator>()->SetEventHandler("BombButtonPress", receiver,
                                                            &AnimationEventsReceiver::BombButtonPress);
    auto& spawn = GameObject::Create("BombSpawnPoint", &model.transform);
    // Being a child of the model, the spawn point stays 1.5 units in front of it whichever way the
    // model is turned.
    spawn.transform.SetLocalPosition({0, 0, 1.5f});
    planting.animatedModel = &model;
    planting.eventsReceiver = &receiver;
    planting.bombSpawnPoint = &spawn.transform;
    // Makes a player's bomb, not an enemy one, at the origin; the spawn point is handed over
    // separately to say where it belongs.
    planting.blastBombTemplate = {"PlantedBomb",
                                  []() -> GameObject& { return BuildBomb("Bomb", {}, false); }};
    model.SetActive(false);

    auto& canvas = ui::Canvas("PlantingUI", 20);
    auto& overlay = canvas.gameObject.AddComponent<BombPlantingUI>();
    auto& hold = ui::Button(canvas.transform, "PlantButton", "PLANT", {700, -350}, {260, 160});
    hold.onPress.AddListener(overlay, &BombPlantingUI::OnPlantingButtonClick);
    auto& bar = ui::Image(canvas.transform, "PlantProgress", {0, -420}, {600, 40}, nullptr, kPanelShade);
    auto& fill =
        ui::Image(bar.transform, "PlantFiller", {0, 0}, {600, 40}, nullptr, ColorOf(Look::BombIndicator));
    fill.type = engine::Image::Type::Filled;
    // Starts the bar empty; the Filled type set above is what lets an amount between 0 and 1 show
    // as a partly drawn bar.
    fill.SetFillAmount(0);
    auto& percent = ui::Text(bar.transform, "PlantPercentage", "00 %", {0, 50}, {300, 50});
    receiver.showDigit = &ui::Text(canvas.transform, "KeypadDisplay", "", {0, 300}, {500, 80});
    auto& fade =
        ui::Image(canvas.transform, "PlantFade", {0, 0}, {4000, 4000}, nullptr, engine::Color{0, 0, 0, 0});
    overlay.plantButton = &hold.gameObject;
    overlay.progressBar = &bar.gameObject;
    overlay.filler = &fill;
    overlay.percentage = &percent;
    overlay.fadeImage = &fade;
    overlay.fadeSpeed = 0.5f;
    overlay.fadeDelay = 0.2f;
    planting.ui = &overlay;
    fade.gameObject.SetActive(false);
    canvas.gameObject.SetActive(false);
    return planting;
}

// Matches the layout's waves to handlers by object name, so it must run after the wave objects are
// made. A name with no object or no handler gets no area and raises no message.
void BuildGameAreas() {
    engine::BuildScope scope;
    auto& group = GameObject::Create("GameAreas");
    for (const LevelWaves& w : LevelMap::Layout().waves) {
        GameObject* waves = GameObject::Find(w.name);
        auto* handler = waves ? waves->GetComponent<Korvane::AI::WavesHandler>() : nullptr;
        if (!handler) continue;
        // The town in the middle, the four outskirts around it, apart from one another.
        float side = w.position.x == 0 && w.position.z == 0 ? 170.0f : 110.0f;
        auto& area = GameObject::Create("Area" + w.name, &group.transform);
        area.tag = "Area";
        area.transform.SetPosition(w.position);
        auto& box = area.AddComponent<engine::BoxCollider>();
        // The sides are full widths: the town reaches 85 units from its centre and an outskirt 55,
        // so an outskirt centred at least 140 units away along x or z does not overlap the town.
        box.size = {side, 20, side};
        box.isTrigger = true;
        area.AddComponent<Korvane::Area::GameArea>().handler = handler;
    }
}

MissionHandler& BuildMissions(GameObject* player) {
    engine::BuildScope scope;
    auto& root = GameObject::Create("MissionHandler");
    auto& handler = root.AddComponent<MissionHandler>();

    // Plant: a bomb at the warehouse and one in the square.
    Korvane::Mission::BombPlant plant;
    plant.missionTime = 240;
    plant.isIncremented = true;
    // Equals the number of planting places listed below; keep the two in step when adding or
    // removing one.
    plant.maxValue = 2;
    for (const char* name : {"PlantWarehouse", "PlantSquare"})
        if (const LevelPlace* place = LevelMap::Place(name))
            plant.bombPlantingSpot.push_back(&BuildPlantingPoint(name, place->position));
    handler.PlantingMission.push_back(plant);

    // Defuse: the enemy's bomb at the depot; its fuse is the mission's time.
    Korvane::Mission::BombDefuse defuse;
    defuse.missionTime = 90;
    auto& bomb = BuildBomb("EnemyBombDepot", Beside("PlantDepot", {4, 0, -4}), false);
    bomb.SetActive(false);
    defuse.bombDefuseSpot.push_back(&bomb);
    handler.DefusingMission.push_back(defuse);

    // Snipers on the north hill: two kills with their own rifles.
    Korvane::Mission::SniperEnemy snipers;
    snipers.missionTime = 180;
    snipers.isIncremented = true;
    snipers.maxValue = 2;
    snipers.sniperObjects.push_back(
        &Soldier("Sniper", "SniperNorth", Beside("SniperHill", {10, 0, -10}), false));
    snipers.sniperObjects.push_back(
        &Soldier("Sniper", "SniperWest", Beside("SniperHill", {-10, 0, -20}), false));
    handler.sniperMissions.push_back(snipers);

    // Hostages: each group kept by two gangsters; the guards' deaths count. The hostage and
    // its guards are side by side in the group, so a freed hostage runs off alone.
    for (const LevelPlace& place : LevelMap::Places("HostageGroup")) {
        Korvane::Mission::Rescue rescue;
        rescue.missionTime = 150;
        rescue.isIncremented = true;
        rescue.maxValue = 2;
        auto& group = GameObject::Create(place.name);
        group.transform.SetPosition(place.position);
        auto& hostage = Hostage(place.name + "Hostage", place.position, LevelMap::PlayerStart());
        // Passing true keeps the world position. The hostage already stands at the group's place,
        // so treating that position as local would count it twice: a group at x 50 would put the
        // hostage at x 100.
        hostage.transform.SetParent(&group.transform, true);
        group.SetActive(false);
        rescue.hostageRescues.push_back(&group);
        // The two guards stand 4 units to either side and 3 units forward in z, with names ending
        // in Guard1 and Guard2. Their number has to agree with the rescue's maxValue of 2, since
        // their deaths are what is counted.
        for (int i = 0; i < 2; ++i) {
            auto& guard = Soldier("Rifleman", place.name + "Guard" + std::to_string(i + 1),
                                  place.position + Vector3{i == 0 ? 4.0f : -4.0f, 0, 3}, true);
            guard.transform.SetParent(&group.transform, true);
            // Undoes the hiding done in Soldier, and only after the guard hangs under the inactive
            // group. It stays unseen until the group is shown, and then appears together with the
            // hostage; switched on before the parenting, it would be live in the level at once.
            guard.SetActive(true);
        }
        handler.rescueMission.push_back(rescue);
    }

    if (auto* hud = LevelHud()) handler.missionDetail = &BuildMissionPanel(*hud);
    if (player) BuildPlantingView(*player);
    BuildGameAreas();
    return handler;
}

}  // namespace korvane::content
