#include "content/autoplay_missions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/autoplay_bot.h"
#include "core/dialog.h"
#include "core/dialog_box.h"
#include "core/game_controller.h"
#include "core/game_data.h"
#include "inventory/key_system.h"
#include "mission/bomb/bomb_planting_controller.h"
#include "mission/bomb/bomb_planting_point.h"
#include "mission/mission_handler.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_path.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace korvane::content {

namespace {

using engine::Vector3;

constexpr float kRunWay = 15;       // metres of way left worth a sprint
constexpr float kDoorAhead = 5;     // metres of way to a locked door at which the bot sees to it
constexpr float kDoorLeave = 8;     // metres from the door at which it gives up passing it
constexpr float kAtSpot = 0.3f;     // metres: near enough a spot to stay on it
constexpr float kClearance = 0.9f;  // metres a body keeps off the leaf

// A locked door's own frame: `along` the closed leaf from the hinge towards the far jamb, and
// `out` to the side the leaf swings over. The hinge is at along -half, the open leaf reaches
// out to 2 * half.
struct DoorFrame {
    Vector3 centre, along, out;
    float half = 0;
    Vector3 At(float a, float d) const { return centre + along * a + out * d; }
    float A(Vector3 p) const { return Vector3::Dot(Flat(p - centre), along); }
    float D(Vector3 p) const { return Vector3::Dot(Flat(p - centre), out); }
};

std::optional<DoorFrame> FrameOf(KeySystem& door) {
    if (!door.openRotationObj) return std::nullopt;
    DoorFrame f;
    f.centre = Flat(door.transform.Position());
    const Vector3 along = f.centre - Flat(door.openRotationObj->transform.Position());
    f.half = along.Magnitude();
    if (f.half < 0.1f) return std::nullopt;
    f.along = along * (1 / f.half);
    // The leaf lies along the hinge's local x, turned by the open angles when open.
    f.out = Flat(door.transform.Rotation() * engine::Quaternion::Euler(door.openAngle) * Vector3::Right())
                .Normalized();
    return f;
}

// The door the bot is getting through, and the side it is going to (+1 the leaf's side).
struct DoorPass {
    engine::Ref<KeySystem> door;
    float toSide = 0;
    Vector3 stand;  // where it waits for the leaf to swing, clear of it
    bool standing = false;
} pass;

bool HasKey() {
    auto* controller = Korvane::GameController::Instance();
    return controller && controller->gameData && controller->gameData->HasKey();
}

// A locked door the way crosses within kDoorAhead of its start; the way's corners start at
// the bot.
void NoteDoorOnTheWay(const std::vector<Vector3>& corners) {
    if (corners.size() < 2 || !HasKey()) return;
    for (auto* door : engine::FindAll<KeySystem>()) {
        auto frame = FrameOf(*door);
        if (!frame) continue;
        float walked = 0;
        for (std::size_t i = 1; i < corners.size() && walked < kDoorAhead; ++i) {
            const Vector3 p = corners[i - 1], q = corners[i];
            const float dp = frame->D(p), dq = frame->D(q);
            const float seg = Vector3::Distance(Flat(p), Flat(q));
            if ((dp < 0) != (dq < 0) && std::abs(dq - dp) > 1e-3f) {
                const Vector3 cross = p + (q - p) * (dp / (dp - dq));
                if (std::abs(frame->A(cross)) < frame->half + 0.6f &&
                    walked + Vector3::Distance(Flat(p), Flat(cross)) < kDoorAhead) {
                    pass = {door, dq < 0 ? -1.0f : 1.0f, {}, false};
                    return;
                }
            }
            walked += seg;
        }
    }
}

// The next spot on the way through the door being passed: a stand clear of the swing while
// it is shut, then round the open leaf and through; none once through or when it is left.
std::optional<AutoplayMissions::Way> ThroughDoor(Vector3 from) {
    KeySystem* door = pass.door.Get();
    auto frame = door ? FrameOf(*door) : std::nullopt;
    const Vector3 here = Flat(from);
    if (!frame || Vector3::Distance(here, frame->centre) > kDoorLeave) {
        pass = {};
        return std::nullopt;
    }
    const DoorFrame& f = *frame;
    const float a = f.A(here), d = f.D(here), reach = 2 * f.half;
    pass.standing = false;
    if (door->Swinging()) return AutoplayMissions::Way{f.centre, false, true};
    if (!door->isOpen) {
        // The leaf swings over the quarter round its hinge on its own side; beyond the far
        // jamb, or on the other side, it passes the bot by.
        pass.stand = d > 0 ? f.At(f.half + kClearance, 1.3f) : f.At(0, -1.3f);
        if (Vector3::Distance(here, Flat(pass.stand)) < kAtSpot) {
            pass.standing = true;
            return AutoplayMissions::Way{f.centre, false, true};
        }
        return AutoplayMissions::Way{pass.stand};
    }
    const Vector3 beyondLeaf = f.At(0.2f, reach + kClearance), inside = f.At(0, -1.6f);
    if (pass.toSide < 0) {
        if (d < -1.0f) {
            pass = {};
            return std::nullopt;
        }
        if (d < 0.3f) return AutoplayMissions::Way{inside};
        // Behind the open leaf: out past its end first, then in front of the doorway.
        if (a < -f.half && d < reach + 0.6f)
            return AutoplayMissions::Way{f.At(std::min(a, -f.half - kClearance), reach + kClearance)};
        if (a < -f.half + 0.55f) return AutoplayMissions::Way{beyondLeaf};
        if (std::abs(a - 0.1f) > 0.45f) return AutoplayMissions::Way{f.At(0.1f, 1.6f)};
        return AutoplayMissions::Way{inside};
    }
    if (d > reach + 0.6f) {
        pass = {};
        return std::nullopt;
    }
    if (d < -0.3f && std::abs(a) > 0.45f) return AutoplayMissions::Way{f.At(0, -1.5f)};
    return AutoplayMissions::Way{beyondLeaf};
}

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
    engine::Transform* target = handler && handler->hasMission && handler->currentMission
                                    ? handler->currentMission->getTarget()
                                    : nullptr;
    if (!target || !target->gameObject.ActiveInHierarchy()) {
        pass = {};
        return std::nullopt;
    }
    const Vector3 to = target->Position();
    if (pass.door)
        if (auto way = ThroughDoor(from)) return way;
    // Straight at it, houses in the way or not, only when the mesh knows no way there. A turn
    // counts as reached close, so the bot goes through a doorway rather than into its wall.
    auto start = engine::NavMesh::SamplePosition(from, 3);
    if (!start) return Way{to};
    engine::NavMeshPath path = engine::NavMesh::CalculatePath(*start, to);
    if (path.status == engine::NavMeshPathStatus::Invalid) return Way{to};
    NoteDoorOnTheWay(path.corners);
    if (pass.door)
        if (auto way = ThroughDoor(from)) return way;
    const bool run = path.Length() > kRunWay;
    for (const Vector3& corner : path.corners)
        if (Vector3::Distance(Flat(corner), Flat(*start)) > 0.75f) return Way{corner, run};
    return Way{to, run};
}

void AutoplayMissions::Start() {
    pass = {};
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
        } else if (auto* open = ShownButton("GenericButton"); open && MissionRuns() && pass.standing) {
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
