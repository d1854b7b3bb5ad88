#include "content/autoplay_missions.h"

#include <cstdio>
#include <string>

#include "core/dialog.h"
#include "core/dialog_box.h"
#include "core/game_controller.h"
#include "core/game_data.h"
#include "inventory/key_system.h"
#include "mission/bomb/bomb_planting_controller.h"
#include "mission/bomb/bomb_planting_point.h"
#include "mission/mission_handler.h"
#include "platform/fpskit/player_body.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_path.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace korvane::content {

namespace {

constexpr float kRunWay = 15;  // metres of way left worth a sprint

void Say(const std::string& what) {
    std::printf("korvane: autoplay: %s\n", what.c_str());
    std::fflush(stdout);
}

engine::Button* ShownButton(const char* name) {
    auto* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

// The large box's title while it is up, else empty.
std::string LargeBoxTitle() {
    auto* dialog = Korvane::Controller::Dialog::Instance();
    auto* box = dialog ? dialog->largePopUp.Get() : nullptr;
    if (!box || !box->gameObject.ActiveInHierarchy() || !box->headingText) return {};
    return box->headingText->text;
}

bool PressBox(bool positive) {
    auto* dialog = Korvane::Controller::Dialog::Instance();
    auto* box = dialog ? dialog->largePopUp.Get() : nullptr;
    auto* button = box ? (positive ? box->positiveButton.Get() : box->negativeButton.Get()) : nullptr;
    return button && engine::Ui::Click(*button);
}

// A notice of something missing: a bomb, a defuse kit, the key.
bool IsMissingNotice(const std::string& title) {
    return title.rfind("Don't have ", 0) == 0;
}

bool IsMissionBox(const std::string& title) {
    return title.rfind("Mission :", 0) == 0 || title == "Time Over" || IsMissingNotice(title);
}

// The action button also opens doors; only a planting point's kneels the player.
bool AtPlantingPoint() {
    for (auto* point : engine::FindAll<Korvane::Bomb::BombPlantingPoint>())
        if (point->OffersButton()) return true;
    return false;
}

// A closed door the player stands at, whose action button the key makes an opening one.
bool AtClosedDoor() {
    auto* controller = Korvane::GameController::Instance();
    auto* player = controller ? controller->playerCharacter.Get() : nullptr;
    if (!player || !controller->gameData || !controller->gameData->HasKey()) return false;
    for (auto* door : engine::FindAll<KeySystem>())
        if (!door->isOpen && !door->Swinging() &&
            engine::Vector3::Distance(door->transform.Position(), player->transform.Position()) < 3)
            return true;
    return false;
}

bool MissionRuns() {
    auto* handler = Korvane::Mission::MissionHandler::Instance();
    return handler && handler->hasMission;
}

// The bombs of a plant mission are the bot's own: it leaves them to go off.
bool PlantMissionRuns() {
    auto* handler = Korvane::Mission::MissionHandler::Instance();
    return handler && handler->hasMission &&
           handler->CurrentType() == Korvane::Mission::MissionType::BombPlant;
}

}  // namespace

bool AutoplayMissions::BoxShown() {
    return IsMissionBox(LargeBoxTitle());
}

std::optional<AutoplayMissions::Way> AutoplayMissions::Goal(engine::Vector3 from) {
    auto* handler = Korvane::Mission::MissionHandler::Instance();
    if (!handler || !handler->hasMission || !handler->currentMission) return std::nullopt;
    engine::Transform* target = handler->currentMission->getTarget();
    if (!target || !target->gameObject.ActiveInHierarchy()) return std::nullopt;
    const engine::Vector3 to = target->Position();
    // Straight at it, houses in the way or not, only when the mesh knows no way there. A turn
    // counts as reached close, so the bot goes through a doorway rather than into its wall.
    auto start = engine::NavMesh::SamplePosition(from, 3);
    if (!start) return Way{to};
    engine::NavMeshPath path = engine::NavMesh::CalculatePath(*start, to);
    if (path.status == engine::NavMeshPathStatus::Invalid) return Way{to};
    const bool run = path.Length() > kRunWay;
    for (const engine::Vector3& corner : path.corners) {
        engine::Vector3 gap = corner - *start;
        gap.y = 0;
        if (gap.Magnitude() > 0.75f) return Way{corner, run};
    }
    return Way{to, run};
}

void AutoplayMissions::Start() {
    StartCoroutine(Watch());
}

engine::Routine AutoplayMissions::Watch() {
    while (true) {
        co_await engine::UnscaledSeconds(0.25f);
        if (engine::SceneManager::ActiveBuildIndex() != 2) continue;
        std::string title = LargeBoxTitle();
        if (title.rfind("Mission :", 0) == 0) {
            co_await engine::UnscaledSeconds(0.5f);
            if (PressBox(true)) Say("accepted the offer " + title);
        } else if (title == "Time Over") {
            co_await engine::UnscaledSeconds(0.5f);
            if (PressBox(true)) {
                Say("asked for a video to go on with the mission");
                // One ask: the video plays, or the box's own time runs out.
                co_await engine::Until([] { return LargeBoxTitle() != "Time Over"; });
            }
        } else if (IsMissingNotice(title)) {
            co_await engine::UnscaledSeconds(0.5f);
            if (PressBox(true)) Say("closed \"" + title + "\"");
        } else if (auto* plant = ShownButton("GenericButton"); plant && AtPlantingPoint()) {
            if (engine::Ui::Click(*plant)) {
                Say("at a planting point");
                co_await Plant();
            }
        } else if (auto* open = ShownButton("GenericButton"); open && MissionRuns() && AtClosedDoor()) {
            // A mission's target behind a locked door.
            if (engine::Ui::Click(*open)) Say("opened a door on the way");
            co_await engine::UnscaledSeconds(1.0f);
        } else if (ShownButton("DefuseButton") && !PlantMissionRuns()) {
            co_await Defuse();
        }
    }
}

engine::Routine AutoplayMissions::Plant() {
    auto* view = Korvane::Bomb::BombPlantingController::Instance();
    if (!view) co_return;
    // The view fades in; a press that brought no view leaves the bot on foot.
    const double pressed = engine::Time::UnscaledTime();
    co_await engine::Until([pressed] {
        return ShownButton("PlantButton") != nullptr || engine::Time::UnscaledTime() - pressed > 5;
    });
    auto* button = ShownButton("PlantButton");
    if (!button || !engine::Ui::Press(*button)) {
        Say("no keypad view came up");
        co_return;
    }
    Say("holding the plant button");
    co_await engine::Until([] { return !ShownButton("PlantButton"); });
    engine::Ui::Release(*button);
    Say("planted; back on foot");
}

engine::Routine AutoplayMissions::Defuse() {
    auto* button = ShownButton("DefuseButton");
    if (!button || !engine::Ui::Press(*button)) co_return;
    Say("holding the defuse button");
    co_await engine::Until([] { return !ShownButton("DefuseButton"); });
    if (auto* again = ShownButton("DefuseButton")) engine::Ui::Release(*again);
    engine::Ui::Release(*button);
}

}  // namespace korvane::content
