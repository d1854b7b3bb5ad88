// The bot on foot: finds the nearest soldier it can see, turns the view onto a body part with
// drags over the aiming area and fires single taps, stepping back from soldiers within their
// guns' reach, reloads when a tap gives no kick and between fights, walks with the stick
// from cover point to cover point towards the soldiers it cannot see, and ends the level
// through whichever end screen comes up.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "ai/cover_point.h"
#include "ai/damage_manager.h"
#include "content/autoplay_bot.h"
#include "content/autoplay_cover.h"
#include "content/autoplay_inventory.h"
#include "content/autoplay_missions.h"
#include "content/player_prefab.h"
#include "inventory/pick_up_item.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace korvane::content {

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kStickFinger = 1;
constexpr int kLookFinger = 2;
constexpr float kSightRange = 60;    // metres: how far the bot picks out a soldier
constexpr float kFireRange = 50;     // metres: nearer than this it fires, farther it closes in
constexpr float kNearRange = 8;      // metres: the nearest it closes in on a soldier it misses
constexpr float kKeepAway = 28;      // metres: most soldiers' guns reach no farther; nearer, it backs off
constexpr float kHeadRange = 30;     // metres: nearer than this it aims at the head
constexpr float kKick = 0.5f;        // degrees: a shot throws the view up by more than this
constexpr int kKickFrames = 5;       // frames after a tap in which the kick shows
constexpr float kTapGap = 0.3f;      // seconds between taps, a little over the pistol's fire rate
constexpr float kReloadWait = 1.8f;  // seconds a reload takes, with some to spare
constexpr float kLullRange = 25;     // metres: no soldier nearer, the bot has time for other things
constexpr float kWeaponReach = 60;   // metres: how far it goes for a weapon lying on the ground
constexpr float kBoxReach = 20;      // metres: and for a box a fallen soldier left
constexpr float kCrateReach = 30;    // metres: and for a crate or bag of the map's supplies
constexpr float kLootSeconds = 6;    // standing in a container longer than this, it moves on

engine::GameObject* Named(const char* name) {
    return engine::GameObject::Find(name);
}

engine::Transform* Camera() {
    // What the screen shows is what the bot sees.
    auto* camera = engine::Camera::Main();
    return camera ? &camera->transform : nullptr;
}

// The soldier's body part the bot aims at, visible from the camera; none when it is hidden.
engine::Transform* VisiblePart(engine::GameObject& soldier, Vector3 eye, bool head) {
    for (const char* name : {head ? "HeadPart" : "SpinePart", head ? "SpinePart" : "HeadPart", "HipsPart"}) {
        engine::Transform* part = nullptr;
        for (auto* p : soldier.GetComponentsInChildren<Korvane::AI::DamageManager>())
            if (p->gameObject.name == name) part = &p->transform;
        if (!part) continue;
        Vector3 to = part->Position() - eye;
        auto hit = engine::Physics::Raycast(eye, to.Normalized(), to.Magnitude() + 0.5f,
                                            ~(1 << Layers::Player | 1 << Layers::Weapons),
                                            engine::QueryTriggerInteraction::Ignore);
        if (hit && hit->collider && hit->transform && hit->transform->IsChildOf(soldier.transform))
            return part;
    }
    return nullptr;
}

// The nearest weapon lying on the ground or box left by a fallen soldier within reach, still
// holding something; none when there is no such thing.
engine::Transform* NearestLoot(Vector3 from, Vector3 skipped) {
    using Kind = Korvane::Inventory::PickUpItem::ModelType;
    engine::Transform* best = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    for (auto* item : engine::FindAll<Korvane::Inventory::PickUpItem>()) {
        if (!item->gameObject.ActiveInHierarchy() || item->pickUpItems.empty()) continue;
        const float reach = item->modelType == Kind::Weapon       ? kWeaponReach
                            : item->modelType == Kind::MysteryBox ? kBoxReach
                                                                  : kCrateReach;
        const Vector3 at = Flat(item->transform.Position());
        const float d = Vector3::Distance(from, at);
        if (d > reach || d >= nearest || Vector3::Distance(at, Flat(skipped)) < 0.5f) continue;
        nearest = d;
        best = &item->transform;
    }
    return best;
}

struct Sighting {
    engine::GameObject* soldier = nullptr;
    engine::Transform* part = nullptr;
    float distance = std::numeric_limits<float>::infinity();
};

// The soldier in sight, the one fought already while it stays in sight, otherwise the nearest;
// and, apart from it, the nearest one at all.
void LookAround(Vector3 eye, bool head, engine::GameObject* fought, Sighting& seen, Sighting& nearest) {
    seen = nearest = {};
    if (fought && fought->ActiveInHierarchy())
        if (auto* part = VisiblePart(*fought, eye, head)) seen = {fought, part, -1};
    for (auto* soldier : engine::GameObject::FindGameObjectsWithTag("Enemy")) {
        if (!soldier->ActiveInHierarchy()) continue;
        float d = Vector3::Distance(eye, soldier->transform.Position());
        if (d < nearest.distance) nearest = {soldier, nullptr, d};
        if (d > kSightRange || d >= seen.distance) continue;
        if (auto* part = VisiblePart(*soldier, eye, head)) seen = {soldier, part, d};
    }
}

// The on-screen stick held by one finger; a zero direction lets go.
struct Stick {
    bool down = false;
    void Push(Vector2 direction) {
        auto* stick = Named("Joystick");
        if (!stick) return;
        engine::Rect r = engine::RectTransform::Of(*stick).ScreenRect();
        Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        if (direction.Magnitude() < 1e-2f) {
            if (down) engine::Input::SetTouch(kStickFinger, centre, false);
            down = false;
            return;
        }
        if (!down) engine::Input::SetTouch(kStickFinger, centre, true);
        down = true;
        engine::Input::SetTouch(kStickFinger, centre + direction * (r.width * 0.45f), true);
    }
};

// The HUD's sprint toggle, its icon telling whether the run is on.
struct Sprint {
    const engine::Ref<engine::GameObject>& icon;
    const engine::Ref<engine::GameObject>& button;
    void Hold(bool on) {
        if ((icon && icon->ActiveInHierarchy()) == on || !button || !button->ActiveInHierarchy()) return;
        if (auto* b = button->GetComponent<engine::Button>()) engine::Ui::Click(*b);
    }
};

// A finger dragging over the aiming area; it lifts and comes back down before it runs off.
struct Look {
    bool down = false;
    Vector2 at;
    void Drag(Vector2 by) {
        const Vector2 home{1300, 560};
        if (down && (std::abs(at.x - home.x) > 250 || std::abs(at.y - home.y) > 250)) {
            // Lifted in one frame and put down in the next, so the jump back is no drag.
            Lift();
            return;
        }
        if (!down) {
            at = home;
            engine::Input::SetTouch(kLookFinger, at, true);
            down = true;
            return;
        }
        at = at + by;
        engine::Input::SetTouch(kLookFinger, at, true);
    }
    void Lift() {
        if (down) engine::Input::SetTouch(kLookFinger, at, false);
        down = false;
    }
};

// Degrees to turn right and up to face `point` from the camera.
Vector2 AimError(engine::Transform& camera, Vector3 point) {
    Vector3 to = point - camera.Position();
    Vector3 fwd = camera.Forward();
    float yaw = Vector3::SignedAngle(Flat(fwd), Flat(to), Vector3::Up());
    float pitchNow = std::atan2(fwd.y, Flat(fwd).Magnitude());
    float pitchTo = std::atan2(to.y, Flat(to).Magnitude());
    return {yaw, (pitchTo - pitchNow) * 57.29578f};
}

float Pitch(engine::Transform& camera) {
    const Vector3 fwd = camera.Forward();
    return std::atan2(fwd.y, Flat(fwd).Magnitude()) * engine::Mathf::Rad2Deg;
}

// Degrees off the aimed part within which a shot lands: most of the part's half width as seen
// from `distance`, a little more the longer the bot has waited for a steady aim.
float Tolerance(bool head, float distance, float waited) {
    const float half = head ? 0.1f : 0.18f;
    const float angle = std::atan2(half, std::max(distance, 1.0f)) * engine::Mathf::Rad2Deg;
    return std::max(0.1f, angle * 0.8f) * std::min(1.0f + waited, 2.5f);
}

// Which way to back off from a soldier, relative to the view: straight back, else to a side
// that is free; none when walls stand all round.
Vector2 BackOff(engine::Transform& body, engine::Transform& camera) {
    Vector3 fwd = Flat(camera.Forward());
    if (fwd.SqrMagnitude() < 1e-6f) return {};
    fwd = fwd.Normalized();
    const Vector3 right = Vector3::Cross(Vector3::Up(), fwd);
    const Vector3 from = body.Position() + Vector3{0, 0.5f, 0};
    const int mask = ~(1 << Layers::Player | 1 << Layers::Weapons);
    for (Vector2 way :
         {Vector2{0, -1}, Vector2{0.7f, -0.7f}, Vector2{-0.7f, -0.7f}, Vector2{1, 0}, Vector2{-1, 0}}) {
        const Vector3 dir = (right * way.x + fwd * way.y).Normalized();
        if (!engine::Physics::Raycast(from, dir, 2.0f, mask, engine::QueryTriggerInteraction::Ignore))
            return way;
    }
    return {};
}

}  // namespace

engine::Routine AutoplayBot::PlayCombat() {
    Stick stick;
    Look look;
    Sprint sprint{sprintIcon_, sprintButton_};
    engine::Button* fire = nullptr;
    bool firing = false;
    // The gun fires single taps; the view's kick after a tap tells whether a round went off.
    int tapFrame = -1, dryTaps = 0, shotsSinceHit = 0, shotsSinceReload = 0;
    float pitchAtTap = 0, waited = 0;
    double nextTap = 0;
    // The hit marker on the screen tells a hit; taps that give none bring the bot nearer.
    engine::Ref<engine::Image> marker;
    if (auto* go = Named("HitMarker")) marker = go->GetComponent<engine::Image>();
    engine::Vector3 goal;
    bool hasGoal = false;
    engine::Ref<engine::GameObject> target;
    Vector3 lastPos, skipped{1e6f, 0, 0};
    float stuckFor = 0, lootFor = 0, reach = kFireRange;
    bool coverRun = false;
    Step("hunting soldiers");
    engine::Ref<engine::GameObject> body = Named("Player"), completed = Named("CompletedHomeButton");
    auto ended = [&] {
        // The missions' boxes come and go while the level goes on; any other large box ends it.
        return (Shown(largePopUp_) && !AutoplayMissions::BoxShown()) || Shown(gameFailed_) ||
               Shown(failedHome_) || Shown(completed) || engine::SceneManager::ActiveBuildIndex() != 2;
    };
    while (!ended()) {
        NoteKills();
        engine::Transform* camera = Camera();
        if (!completed) completed = Named("CompletedHomeButton");
        if (!camera || !body || AutoplayMissions::BoxShown()) {
            // Hands off while the player is away or a mission box waits for its answer.
            if (firing && fire) engine::Ui::Release(*fire);
            firing = false;
            stick.Push({});
            co_await engine::NextFrame();
            continue;
        }
        if (!fire)
            if (auto* go = Named("FireButton")) fire = go->GetComponent<engine::Button>();
        const float dt = engine::Time::UnscaledDeltaTime();
        Sighting seen, nearest;
        // The head near, the wider body far off.
        LookAround(camera->Position(),
                   target && Vector3::Distance(camera->Position(), target->transform.Position()) < kHeadRange,
                   target.Get(), seen, nearest);
        // A new soldier is fired at from as far as the gun reaches; one not hit from there is
        // come nearer to.
        if (seen.soldier && seen.soldier != target.Get()) reach = kFireRange;
        target = seen.soldier;
        // The map's cover path is run once, in a lull: no one in sight and no one near.
        if (!coverRun && !seen.soldier && nearest.distance > kLullRange) {
            coverRun = true;
            sprint.Hold(false);
            if (firing && fire) engine::Ui::Release(*fire);
            firing = false;
            stick.Push({});
            look.Lift();
            co_await AutoplayCover::Play();
            hasGoal = false;
            continue;
        }

        Vector3 aimAt;
        bool shoot = false;
        // Weapons lying near and boxes the fallen left are gone for while no one is in sight.
        const Vector3 here = Flat(body->transform.Position());
        // A running mission's way comes before loot and cover.
        const auto missionWay =
            seen.soldier ? std::nullopt : AutoplayMissions::Goal(body->transform.Position());
        engine::Transform* loot = seen.soldier || missionWay ? nullptr : NearestLoot(here, skipped);
        // The run goes where the view faces: only on a long straight stretch of the way.
        sprint.Hold(missionWay && missionWay->run &&
                    std::abs(AimError(*camera, missionWay->to + Vector3{0, 1.6f, 0}).x) < 8);
        if (seen.soldier) {
            hasGoal = false;
            aimAt = seen.part->Position();
            Vector2 error = AimError(*camera, aimAt);
            const float distance = Vector3::Distance(camera->Position(), aimAt);
            if (distance > reach) {
                stick.Push(std::abs(error.x) < 20 ? Vector2{0, 1} : Vector2{});
            } else {
                // Out of their guns' reach it stands; nearer, it steps back as it shoots.
                stick.Push(distance < std::min(kKeepAway, reach) ? BackOff(body->transform, *camera)
                                                                 : Vector2{});
                const float tolerance = Tolerance(seen.part->gameObject.name == "HeadPart", distance, waited);
                shoot = std::abs(error.x) < tolerance && std::abs(error.y) < tolerance;
                waited = shoot ? 0 : waited + dt;
            }
        } else {
            waited = 0;
            // Out of sight: walk to the cover point nearest the closest soldier, on the way there.
            // Stuck against something: give up on that cover point.
            stuckFor = Vector3::Distance(Flat(body->transform.Position()), Flat(lastPos)) < 0.02f
                           ? stuckFor + dt
                           : 0;
            lastPos = body->transform.Position();
            if (stuckFor > 1.5f && hasGoal) {
                skipped = goal;
                hasGoal = false;
                stuckFor = 0;
            }
            // It stands in a container while the bag takes what it holds.
            if (loot) {
                goal = loot->Position();
                hasGoal = true;
                const bool inside = Vector3::Distance(here, Flat(goal)) < 0.6f;
                lootFor = inside ? lootFor + dt : 0;
                if (lootFor > kLootSeconds) {
                    skipped = goal;
                    lootFor = 0;
                }
                if (inside) stuckFor = 0;
                aimAt = goal + Vector3{0, 1.6f, 0};
                Vector2 error = AimError(*camera, aimAt);
                stick.Push(!inside && std::abs(error.x) < 30 ? Vector2{0, 1} : Vector2{});
            } else if (!hasGoal || Vector3::Distance(here, Flat(goal)) < 1.5f) {
                Vector3 from = body->transform.Position();
                Vector3 towards = nearest.soldier ? nearest.soldier->transform.Position() : from;
                float best = std::numeric_limits<float>::infinity();
                hasGoal = false;
                for (auto* cover : engine::FindAll<Korvane::AI::CoverPoint>()) {
                    Vector3 at = cover->transform.Position();
                    float gap = Vector3::Distance(Flat(from), Flat(at));
                    if (gap < 3 || gap > 30 || Vector3::Distance(at, skipped) < 0.5f) continue;
                    float score = Vector3::Distance(Flat(at), Flat(towards)) + gap * 0.5f;
                    if (score < best) {
                        best = score;
                        goal = at;
                        hasGoal = true;
                    }
                }
                if (!hasGoal && nearest.soldier) {
                    goal = towards;
                    hasGoal = true;
                }
            }
            if (missionWay) {
                goal = missionWay->to;
                hasGoal = true;
            }
            if (!loot) {
                aimAt = (hasGoal ? goal : body->transform.Position() + body->transform.Forward()) +
                        Vector3{0, 1.6f, 0};
                Vector2 error = AimError(*camera, aimAt);
                const bool stay = missionWay && missionWay->stay;
                stick.Push(hasGoal && !stay && std::abs(error.x) < 30 ? Vector2{0, 1} : Vector2{});
            }
        }
        const double now = engine::Time::ScaledTime();
        if (tapFrame >= 0) {
            // The view holds still after a tap so that its kick shows.
            look.Drag({});
            ++tapFrame;
            if (tapFrame == 2 && firing) {
                engine::Ui::Release(*fire);
                firing = false;
            }
            if (tapFrame >= kKickFrames) {
                tapFrame = -1;
                if (Pitch(*camera) - pitchAtTap > kKick) {
                    dryTaps = 0;
                    ++shotsSinceHit;
                    ++shotsSinceReload;
                } else if (++dryTaps == 1) {
                    // No round: the clip is out. A second dry tap after the reload: so is the
                    // reserve, and the bag's rounds are taken.
                    if (Press("ReloadButton")) Step("reloading");
                    shotsSinceReload = 0;
                    nextTap = now + kReloadWait;
                } else {
                    Step("the gun is empty");
                    AutoplayInventory::Rearm();
                    dryTaps = 0;
                    nextTap = now + kReloadWait;
                }
            }
        } else {
            Vector2 error = AimError(*camera, aimAt);
            look.Drag({std::clamp(error.x * 2.0f, -60.0f, 60.0f), std::clamp(error.y * 2.0f, -60.0f, 60.0f)});
            if (shoot && fire && now >= nextTap && (firing = engine::Ui::Press(*fire))) {
                tapFrame = 0;
                pitchAtTap = Pitch(*camera);
                nextTap = now + kTapGap;
            }
        }
        if (marker && marker->Enabled()) shotsSinceHit = 0;
        if (shotsSinceHit >= 6) {
            // Round after round and no hit marker: come nearer.
            shotsSinceHit = 0;
            reach = std::max(kNearRange, reach * 0.7f);
        }
        // Between fights the clip is filled again.
        if (!seen.soldier && shotsSinceReload > 0 && tapFrame < 0) {
            if (Press("ReloadButton")) Step("reloading");
            shotsSinceReload = 0;
        }
        co_await engine::NextFrame();
    }
    if (firing && fire) engine::Ui::Release(*fire);
    sprint.Hold(false);
    stick.Push({});
    look.Lift();
}

}  // namespace korvane::content
