/*
 * Drives a soldier from set-up to death: it picks and swaps weapons, tests sight of the player,
 * turns and moves the body, crouches it and takes damage. SetUpAI must run first, because it
 * fetches the components and records the standing heights that crouching scales. Weapon changes go
 * through the SelectWeapon coroutine, which sets currentWeapon; the sight test, cover search and
 * kill count then read that weapon. Movement starts in SetAgentPosition and ends when IsReached
 * stops it. Damage enters at ApplyDamage, and the hit that empties health leads to Die, which puts
 * a pooled ragdoll in the soldier's place.
 */
#include "ai/ai.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ai/body_part.h"
#include "ai/pooling_manager.h"
#include "ai/ragdoll_settings.h"
#include "ai/waves_handler.h"
#include "core/game_controller.h"
#include "mission/mission_handler.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"
#include "player/fps_player.h"

namespace Korvane::AI {

using engine::Quaternion;
using engine::Vector3;

void AI::Awake() {
    SetUpAI();
}

void AI::SetUpAI() {
    agent = GetComponent<engine::NavMeshAgent>();
    capsuleCollider = GetComponent<engine::CapsuleCollider>();
    audioSource = GetComponent<engine::AudioSource>();
    rb = GetComponent<engine::Rigidbody>();
    // These are read once while the soldier stands, so repeated crouches scale from fixed values
    // and do not shrink it further each time.
    if (auto* a = agent.Get()) agentOffsetValue = a->baseOffset;
    if (auto* c = capsuleCollider.Get()) colliderHeightValue = c->height;
    StartGun();
}

// --- weapons ---

void AI::StartGun() {
    using T = Weapon::WeaponType;
    // Knife and grenade have their own fields, RPG selects nothing, and other types take the first
    // heavy weapon of that type. If none matches, currentWeapon stays as it was.
    switch (startWeapon) {
        case T::Knife:
            RestartCoroutine(selecting_, SelectWeapon(knifeWeapon));
            return;
        case T::Grenade:
            RestartCoroutine(selecting_, SelectWeapon(GrenadeWeapon));
            return;
        case T::RPG:
            return;
        default:
            break;
    }
    for (auto& w : heavyWeapons)
        if (w && w->type == startWeapon) {
            RestartCoroutine(selecting_, SelectWeapon(w));
            return;
        }
}

// The parameter is taken by value: PrevWeapon passes prevWeapon itself, which the first line
// overwrites, and the coroutine must keep its own handle across the waits.
engine::Routine AI::SelectWeapon(engine::Ref<Weapon> _currentWeapon) {
    prevWeapon = currentWeapon;
    // currentWeapon changes before the wait, so during the 1.5 seconds Fire and the sight test
    // already use the new weapon, before this routine has switched its object on.
    currentWeapon = _currentWeapon;
    Weapon* w = _currentWeapon.Get();
    if (!w) {
        SetArmsLayer(0);
        SetUpperBodyLayer(0);
        co_await engine::NextFrame();
        co_return;
    }
    EquipWeapon();
    engine::Log::Info(std::string("current Weapon :") + Weapon::TypeName(w->type));
    for (auto& heavy : heavyWeapons)
        if (heavy && heavy->gameObject.ActiveSelf()) heavy->gameObject.SetActive(false);
    co_await engine::Seconds(weaponSwitchTime);
    // The weapon may have been destroyed during the wait, so the pointer is fetched again before
    // it is used.
    w = _currentWeapon.Get();
    if (!w) co_return;
    alertDistance = static_cast<float>(w->range);
    w->gameObject.SetActive(true);
    WeaponType(w->animtionIndex);
    ShotgunAnimation(w->isShotgun);
    LerpArmsLayer();
    SetArmsLayer(1);
    SetUpperBodyLayer(0);
    if (w->animtionIndex == 1) {
        ArmsState(0);
        SetUpperBodyLayer(0);
    }
    co_await engine::NextFrame();
}

void AI::NextWeapon() {
    currentState = State::SWITCH_WEAPON;
    hasknife = false;
    hasGrenade = false;
    // List order is the priority: the first weapon with bullets wins, even if it is the current
    // one. If all are empty, the state has already changed but no selection starts and the current
    // weapon stays.
    for (auto& w : heavyWeapons)
        if (w && w->bulletLeft > 0) {
            RestartCoroutine(selecting_, SelectWeapon(w));
            return;
        }
    engine::Log::Error("Hands UP Animation");
}

void AI::PrevWeapon() {
    currentState = State::SWITCH_WEAPON;
    RestartCoroutine(selecting_, SelectWeapon(prevWeapon));
}

void AI::SelectGrenade() {
    if (GrenadeWeapon && GrenadeWeapon->bulletLeft > 0) {
        hasknife = false;
        hasGrenade = true;
        RestartCoroutine(selecting_, SelectWeapon(GrenadeWeapon));
        return;
    }
    useGrenadeInCover = false;
    NextWeapon();
}

void AI::SelectKnife() {
    if (knifeWeapon) {
        hasknife = true;
        hasGrenade = false;
        Pull();
        RestartCoroutine(selecting_, SelectWeapon(knifeWeapon));
        return;
    }
    hasknife = false;
    NextWeapon();
}

// Replaces the base class version without calling it, so the trigger and arms state written there
// are not set from here; with no weapon nothing happens.
void AI::Fire() {
    if (Weapon* w = currentWeapon.Get()) w->Fire();
}

void AI::Aim() {
    SetArmsLayer(1);
    ArmsState(1);
}

// --- perception ---

engine::Transform* AI::PlayerTransform() {
    if (!player) {
        if (auto* controller = GameController::Instance())
            if (auto* fps = controller->fpsPlayer.Get()) player = &fps->transform;
    }
    return player.Get();
}

float AI::getPlayerDistance() {
    engine::Transform* p = PlayerTransform();
    playerDistance =
        p ? Vector3::Distance(p->Position(), transform.Position()) : std::numeric_limits<float>::infinity();
    return playerDistance;
}

bool AI::IsDetectEnemy() {
    Weapon* w = currentWeapon.Get();
    if (!w) return false;
    engine::Transform& from = aimPoint ? *aimPoint.Get() : transform;
    return GetRaycastHit(from.Position(), from.Forward(), static_cast<float>(w->range), w->hitLayers);
}

bool AI::GetRaycastHit(Vector3 origin, Vector3 direction, float hitDistance, int mask) {
    ray = {origin, direction.Normalized()};
    // Cleared first so that a call that fails early leaves no hit from an earlier ray. After a
    // false result, hit can still hold what the ray met, such as a wall in front of the player.
    hit.reset();
    if (ray.direction == Vector3::Zero()) return false;
    // Triggers (pickups, zones) do not stand in the line of fire.
    hit = engine::Physics::Raycast(ray.origin, ray.direction, hitDistance, mask,
                                   engine::QueryTriggerInteraction::Ignore);
    return hit && hit->gameObject && hit->gameObject->CompareTag("Player");
}

bool AI::IsAimed() {
    engine::Transform* p = PlayerTransform();
    if (!p) return false;
    Vector3 toPlayer = p->Position() - transform.Position();
    // Standing on the player's spot gives no direction: keep the last one.
    if (toPlayer.SqrMagnitude() > engine::Mathf::Epsilon)
        rotation = Quaternion::LookRotation(toPlayer, Vector3::Up());
    // The turn covers 20 times the frame time of the remaining angle: 0.4 of it at 0.02 seconds.
    // From 0.05 seconds up the fraction reaches 1 and the body snaps to the target.
    float fraction = 20.0f * engine::Time::DeltaTime();
    transform.SetRotation(fraction >= 1 ? rotation
                                        : Quaternion::Slerp(transform.Rotation(), rotation, fraction));
    eularAnagles = transform.EulerAngles();
    // The body stays upright by dropping its pitch; the aim point below takes the pitch instead
    // and keeps just its local x angle, since the yaw comes from the body.
    eularAnagles.x = 0;
    transform.SetEulerAngles(eularAnagles);
    if (auto* aim = aimPoint.Get()) {
        if ((p->Position() - aim->Position()).SqrMagnitude() > engine::Mathf::Epsilon)
            aim->LookAt(p->Position());
        Vector3 local = aim->LocalEulerAngles();
        aim->SetLocalEulerAngles({local.x, 0, 0});
    }
    return transform.Rotation().y == rotation.y;
}

// --- navigation ---

bool AI::RandomPoint(Vector3 center, float range, Vector3& result) {
    // Samples can miss the mesh, so up to 30 are tried. If all miss, result is the zero vector,
    // which looks like a real position, so the bool alone tells failure apart.
    for (int i = 0; i < 30; ++i) {
        Vector3 candidate = center + engine::Random::InsideUnitSphere() * range;
        if (auto point = engine::NavMesh::SamplePosition(candidate, range)) {
            result = *point;
            return true;
        }
    }
    result = Vector3::Zero();
    return false;
}

Vector3 AI::GetRandomPositon() {
    Vector3 point;
    RandomPoint(transform.Position(), randomPointRange, point);
    return point;
}

Vector3 AI::getNavMeshPath() {
    engine::Log::Info("random");
    // Straight behind by 3 units, without checking it against the nav mesh; SetAgentPosition's
    // path check handles a point that cannot be reached.
    return transform.Position() - transform.Forward() * 3.0f;
}

Vector3 AI::getBackwardDestination() {
    Vector3 point;
    RandomPoint(transform.Position() - transform.Forward() * 4.0f, randomPointRange, point);
    return point;
}

void AI::SetAgentPosition(Vector3 position, bool isWalk, bool isBack) {
    engine::NavMeshAgent* a = agent.Get();
    if (!a || !a->IsOnNavMesh()) return;
    a->SetEnabled(true);
    // RunAnimation(false) stops the agent on arrival, so it has to be released here or a new
    // destination would not move it.
    a->isStopped = false;
    // Walking backwards must not turn the body towards the direction of travel, so the agent gives
    // up rotation and leaves facing to code such as IsAimed.
    a->updateRotation = !isBack;
    if (isWalk)
        WalkAnimation(true, isBack);
    else
        RunAnimation(true, isBack);
    a->SetDestination(position);
    if (a->PathStatus() != engine::NavMeshPathStatus::Complete) a->SetDestination(GetRandomPositon());
}

void AI::WalkAnimation(bool isWalk, bool isBack) {
    if (!isWalk) {
        RunAnimation(false, isBack);
        return;
    }
    if (auto* a = agent.Get()) a->speed = 1.5f;
    MoveDirection(1);
    ForwardSpeed(1);
    Move(0, isBack ? -1.0f : 1.0f);
}

void AI::RunAnimation(bool isRun, bool isBack) {
    if (!isRun) {
        MoveDirection(0);
        MoveState(0);
        Move(0, 0);
        if (auto* a = agent.Get()) a->isStopped = true;
        return;
    }
    if (auto* a = agent.Get()) a->speed = 3;
    MoveDirection(1);
    ForwardSpeed(runSpeed);
    MoveState(1);
    Move(0, isBack ? -1.0f : 1.0f);
}

bool AI::IsReached() {
    engine::NavMeshAgent* a = agent.Get();
    if (!a || !a->HasPath()) return false;
    // The extra 0.5 lets the agent count as arrived slightly before its stopping distance. Arrival
    // also halts it, so this query changes state.
    if (a->RemainingDistance() < a->stoppingDistance + 0.5f) {
        RunAnimation(false, false);
        return true;
    }
    return false;
}

// --- cover and crouching ---

CoverPoint* AI::GetCoverPoint() {
    Weapon* w = currentWeapon.Get();
    if (!w) return nullptr;
    auto colliders =
        engine::Physics::OverlapSphere(transform.Position(), static_cast<float>(w->range), coverLayerMask);
    engine::Log::Info("Lenght" + std::to_string(colliders.size()));
    const int range = w->range;
    // Integer division cuts the limits: a range of 50 gives 16 and 25, so cover must be more than
    // 16 from the player and under 25 from the soldier.
    const float fromPlayer = static_cast<float>(range / 3), fromSoldier = static_cast<float>(range / 2);
    engine::Transform* p = PlayerTransform();
    for (engine::Collider* c : colliders) {
        auto* cover = c->GetComponent<CoverPoint>();
        if (!cover || cover->inCover) continue;
        Vector3 at = c->transform.Position();
        // With no player yet every point is far enough from it.
        float playerGap = p ? Vector3::Distance(at, p->Position()) : std::numeric_limits<float>::infinity();
        if (playerGap > fromPlayer && Vector3::Distance(at, transform.Position()) < fromSoldier) {
            engine::Log::Info("<color=green> Cover Name :" + c->gameObject.name + "</color>");
            // The first match is returned, not the nearest, and inCover is left for the caller to
            // set.
            return cover;
        }
    }
    return nullptr;
}

void AI::Crouch(bool _crouch) {
    isCrouch = _crouch;
    if (gameObject.ActiveInHierarchy()) RestartCoroutine(crouching_, CrouchAction(0.3f, _crouch));
    if (_crouch) {
        MoveState(2);
    } else {
        MoveState(0);
        ArmsState(1);
    }
}

engine::Routine AI::CrouchAction(float time, bool crouching) {
    float elapsed = 0;
    while (elapsed < time) {
        float t = elapsed / time;
        auto* a = agent.Get();
        // An enabled agent holds the body by its base offset; otherwise the collider height is
        // changed. Halfway through a crouch, an offset of 1 becomes 0.75.
        if (a && a->Enabled()) {
            a->baseOffset = crouching ? engine::Mathf::Lerp(agentOffsetValue, agentOffsetValue * 0.5f, t)
                                      : engine::Mathf::Lerp(agentOffsetValue * 0.5f, agentOffsetValue, t);
        } else if (auto* c = capsuleCollider.Get()) {
            c->height = crouching ? engine::Mathf::Lerp(colliderHeightValue, colliderHeightValue * 0.5f, t)
                                  : engine::Mathf::Lerp(colliderHeightValue * 0.5f, colliderHeightValue, t);
        }
        elapsed += engine::Time::DeltaTime();
        co_await engine::EndOfFrame();
    }
}

// --- damage and death ---

void AI::ApplyDamage(DamageDetail& detail) {
    // Several hits can land before the destroyed object is gone; this keeps the death, drop and
    // kill count to one.
    if (isDied) return;
    engine::Trace::Emit("enemy_damage",
                        {{"amount", detail.damageValue}, {"part", BodyPartName(detail.hitBodyPart)}});
    currentHealth -= detail.damageValue;
    HealthText(detail.damageValue);
    if (currentHealth > 0) {
        // A hit from beyond alertDistance sets isHit, and so does one with no player found, since
        // the distance is then infinity. Within range the flag is not touched.
        if (getPlayerDistance() > alertDistance) isHit = true;
        if (auto* source = audioSource.Get(); source && hitSound) source->PlayOneShot(hitSound);
        OnHit();
        return;
    }
    Die(detail);
}

void AI::Die(DamageDetail& detail) {
    isDied = true;
    // Ends weapon switches, crouches and the damage number started for this same hit, so none runs
    // on during death.
    StopAllCoroutines();
    if (auto* source = audioSource.Get(); source && deathSound) source->PlayOneShot(deathSound);
    currentState = State::Death;
    engine::Trace::Emit("enemy_died", {{"name", gameObject.name}});

    PoolingManager* pool = PoolingManager::Instance();
    dead = pool ? pool->getPoolGameObject(PoolObjectType::EnemyRagdoll, transform.Position(),
                                          transform.Rotation())
                : nullptr;
    if (engine::GameObject* body = dead.Get()) {
        body->SetActive(true);
        if (auto* ragdoll = body->GetComponent<RagdollSettings>()) {
            ragdoll->dropItemList = getRandomList(2);
            CompareBodyParts(ragdoll->bodyParts);
            ragdoll->UpdateTransform(&transform, detail.hitTransform.Get(), detail.attackerTransfrom.Get(),
                                     detail.isExplosion);
        }
    } else {
        engine::Log::Warning("AI: the pool gave no ragdoll; " + gameObject.name +
                             " dies without one or a drop");
    }
    CountKill();
    engine::Log::Info("Death");
    engine::Destroy(gameObject);
}

void AI::CountKill() {
    using Mission::MissionHandler;
    using Mission::MissionType;
    MissionHandler* missions = MissionHandler::Instance();
    MissionType running = missions ? missions->CurrentType() : MissionType::None;
    if (isGangster) {
        // running can equal HostageRescue only if missions exists, so the pointer needs no test of
        // its own. Gangsters never reach the wave count.
        if (running == MissionType::HostageRescue) missions->UpdateMission(MissionType::HostageRescue);
        return;
    }
    // This is the dead soldier's own weapon, not the player's: a sniper killed during a sniper
    // mission counts there and not towards the wave.
    const Weapon* weapon = currentWeapon.Get();
    if (weapon && weapon->type == Weapon::WeaponType::Sniper && missions && missions->hasMission &&
        running == MissionType::SniperEnemy) {
        missions->UpdateMission(MissionType::SniperEnemy);
        return;
    }
    if (auto* controller = GameController::Instance())
        if (auto* waves = controller->wavesHandler.Get()) waves->EnemyKilled();
}

std::string AI::DamageNumberText(float value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", engine::Mathf::RoundToInt(value));
    return std::string("-") + digits;
}

void AI::HealthText(float value) {
    engine::TextMesh3D* text = healthText.Get();
    if (!text) return;
    // ShowText moves the text, so the resting place is recorded once; taking it again mid-flight
    // would make the number climb with each hit.
    if (!textPlaced_) {
        textPlaced_ = true;
        startPostion = text->transform.LocalPosition();
        endPosition = startPostion + text->transform.Up();
    }
    text->text = DamageNumberText(value);
    if (gameObject.ActiveInHierarchy()) StartCoroutine(ShowText());
}

engine::Routine AI::ShowText() {
    engine::Ref<engine::TextMesh3D> text = healthText;
    if (!text) co_return;
    text->gameObject.SetActive(true);
    float t = 0;
    while (t <= 1) {
        if (!text) co_return;
        text->transform.SetLocalPosition(Vector3::Lerp(startPostion, endPosition, t));
        co_await engine::EndOfFrame();
        t += engine::Time::DeltaTime();
    }
    co_await engine::NextFrame();
    if (text) text->gameObject.SetActive(false);
}

std::vector<Generic::InventoryType> AI::getRandomList(int maxLenght) {
    const int count = static_cast<int>(onDeathDropList.size());
    if (maxLenght >= count) engine::Log::Error("Update Death drop list or minimize your lenght");
    std::vector<Generic::InventoryType> distinct;
    for (auto kind : onDeathDropList)
        if (std::find(distinct.begin(), distinct.end(), kind) == distinct.end()) distinct.push_back(kind);
    // Drawing stops once every kind the list can give is in, so a short list cannot spin.
    const std::size_t wanted =
        static_cast<std::size_t>(std::max(0, std::min(maxLenght, static_cast<int>(distinct.size()))));
    std::vector<Generic::InventoryType> result;
    while (result.size() < wanted) {
        // Draws come from the full list, so a kind listed twice is likelier. With A, A, B and a
        // request of 2, both A and B come out, in either order.
        auto kind = onDeathDropList[static_cast<std::size_t>(engine::Random::Range(0, count))];
        if (std::find(result.begin(), result.end(), kind) == result.end()) result.push_back(kind);
    }
    return result;
}

void AI::CompareBodyParts(const std::vector<engine::Ref<engine::GameObject>>& parts) {
    for (auto& mine : bodyParts) {
        if (!mine || !mine->ActiveInHierarchy()) continue;
        // Parts are paired by name and can only be switched on here, so those hidden on the
        // soldier keep whatever state the ragdoll gave them.
        for (auto& theirs : parts)
            if (theirs && theirs->name == mine->name) theirs->SetActive(true);
    }
}

}  // namespace Korvane::AI
