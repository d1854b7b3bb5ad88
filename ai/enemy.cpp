#include "ai/enemy.h"

#include "core/game_controller.h"
#include "platform/runtime/log.h"
#include "player/fps_player.h"

namespace Korvane::AI {

void Enemy::Awake() {
    SetAnimator(GetComponent<engine::Animator>());
    // Before the player has landed there is none; the soldier looks again when it needs one.
    if (auto* controller = GameController::Instance()) fpsPlayer = controller->fpsPlayer;
    if (auto* fps = fpsPlayer.Get()) player = &fps->transform;
    SetUpAI();
    StartAI();
}

void Enemy::StartAI() {
    switch (currentBehavior) {
        case Behaviour::AggressiveAttack:
            StartCoroutine(AggressiveStateMachine());
            break;
        case Behaviour::StationaryAttack:
            StartCoroutine(StateMachine());
            break;
        case Behaviour::CoverAttack:
            break;
    }
}

Player::FPSPlayer* Enemy::FpsPlayer() {
    if (!fpsPlayer)
        if (auto* controller = GameController::Instance()) fpsPlayer = controller->fpsPlayer;
    return fpsPlayer.Get();
}

bool Enemy::MachineOver() {
    if (currentState == State::Death) return true;
    Player::FPSPlayer* fps = FpsPlayer();
    return fps && fps->isDead;
}

bool Enemy::Sighted() {
    // Both every time: the soldier keeps turning to the player while it waits.
    const bool detected = IsDetectEnemy();
    const bool aimed = IsAimed();
    return detected || aimed;
}

bool Enemy::Paused() {
    auto* controller = GameController::Instance();
    return controller && controller->IsPaused;
}

engine::Routine Enemy::RunToCover(CoverPoint* found) {
    engine::Ref<CoverPoint> cover = found;
    engine::Log::Info("Cover available");
    cover->inCover = true;
    SetAgentPosition(cover->transform.Position(), false, false);
    co_await engine::Until([this] { return IsReached(); });
    if (cover) cover->inCover = false;
}

// --- the stationary machine ---

engine::Routine Enemy::StateMachine() {
    while (true) {
        co_await StationaryStep();
        co_await engine::NextFrame();
        if (MachineOver()) break;
    }
    co_await StationaryEnd();
}

engine::Routine Enemy::StationaryEnd() {
    engine::Log::Info("Death");
    SetAgentPosition(GetRandomPositon(), false, false);
    co_await engine::Until([this] { return IsReached(); });
    RunAnimation(false, false);
    StopAllCoroutines();
}

engine::Routine Enemy::StationaryStep() {
    switch (currentState) {
        case State::IDLE: {
            engine::Log::Info("Idle");
            co_await engine::Until([this] { return getPlayerDistance() <= alertDistance; });
            engine::NavMeshAgent* a = agent.Get();
            if (a) a->SetEnabled(true);
            if (a && a->IsOnNavMesh()) {
                currentState = State::ALERT;
            } else {
                if (a) a->SetEnabled(false);
                currentState = State::AIM;
            }
            break;
        }
        case State::CHASE:
            engine::Log::Info("Chase");
            if (getPlayerDistance() <= alertDistance) {
                RunAnimation(false, false);
                currentState = State::FIRE;
            } else if (engine::Transform* p = PlayerTransform()) {
                SetAgentPosition(p->Position(), false, false);
            }
            break;
        case State::FIRE:
            co_await StationaryFire();
            break;
        case State::RELOAD:
            engine::Log::Info("reload");
            currentState = hasknife ? State::FIRE : State::COVER;
            break;
        case State::AIM:
            engine::Log::Info("aim");
            SetArmsLayer(1);
            ArmsState(1);
            co_await engine::Until([this] { return Sighted(); });
            co_await engine::Until([this] { return Armed(); });
            currentState = State::FIRE;
            break;
        case State::COVER: {
            engine::Log::Info("cover");
            if (!getIsCrouch()) {
                Crouch(true);
                ArmsState(3);
            }
            co_await engine::Seconds(coverTime);
            if (useGrenadeInCover && getPlayerDistance() > knifeDistance) {
                currentState = State::GRENADE;  // stays crouched for the throw
                break;
            }
            if (getIsCrouch()) Crouch(false);
            co_await engine::EndOfFrame();
            co_await engine::EndOfFrame();
            currentState = State::AIM;
            break;
        }
        case State::ALERT:
            engine::Log::Info("alert");
            if (CoverPoint* cover = GetCoverPoint()) co_await RunToCover(cover);
            currentState = State::AIM;
            break;
        case State::SWITCH_WEAPON:
            if (!getIsCrouch()) Crouch(true);
            engine::Log::Info("Switch Weapon");
            co_await engine::Seconds(1);
            if (getIsCrouch()) {
                Crouch(false);
                co_await engine::Seconds(1);
            }
            currentState = State::AIM;
            break;
        case State::GRENADE:
            engine::Log::Info("grenade");
            SelectGrenade();
            co_await engine::Seconds(1.5f);
            currentState = State::FIRE;
            break;
        default:
            break;
    }
}

engine::Routine Enemy::StationaryFire() {
    const float distance = getPlayerDistance();
    if (distance > alertDistance && hasknife) {
        currentState = State::CHASE;
        if (engine::Transform* p = PlayerTransform()) SetAgentPosition(p->Position(), false, false);
        co_return;
    }
    if (!hasknife && distance <= alertDistance && distance < knifeDistance) {
        SelectKnife();
        co_await engine::Seconds(fireDelay);
        co_return;
    }
    if (!hasGrenade) co_await engine::Until([this] { return Sighted(); });
    co_await engine::Until([] { return !Paused(); });
    Fire();
}

// --- the aggressive machine ---

engine::Routine Enemy::AggressiveStateMachine() {
    while (true) {
        co_await AggressiveStep();
        co_await engine::NextFrame();
        if (MachineOver()) break;
    }
    engine::Log::Info("Death");
    StopAllCoroutines();
}

engine::Routine Enemy::AggressiveStep() {
    switch (currentState) {
        case State::IDLE:
            engine::Log::Info("Idle");
            if (auto* a = agent.Get()) a->SetEnabled(true);
            SetAgentPosition(GetRandomPositon(), true, false);
            currentState = State::PETROL;
            break;
        case State::CHASE:
            co_await engine::Until([this] { return getPlayerDistance() <= alertDistance || IsReached(); });
            if (getPlayerDistance() <= alertDistance) {
                RunAnimation(false, false);
                currentState = State::AIM;
            } else if (engine::Transform* p = PlayerTransform()) {
                SetAgentPosition(p->Position(), false, false);
            }
            break;
        case State::PETROL: {
            co_await engine::Until(
                [this] { return IsReached() || getPlayerDistance() <= alertDistance || isHit; });
            engine::Transform* p = PlayerTransform();
            if (isHit) {
                if (p) SetAgentPosition(p->Position(), false, false);
                currentState = State::CHASE;
            } else if (getPlayerDistance() <= alertDistance) {
                WalkAnimation(false, false);
                currentState = State::AIM;
            } else {
                SetAgentPosition(GetRandomPositon(), true, false);
            }
            break;
        }
        case State::FIRE:
            co_await AggressiveFire();
            break;
        case State::RELOAD:
            if (hasknife) {
                SetAgentPosition(GetRandomPositon(), true, false);
                currentState = State::SWITCH_WEAPON;
                StartCoroutine(SelectWeapon(prevWeapon));
                co_await engine::Seconds(1.5f);
                co_await engine::Until([this] { return IsReached(); });
                currentState = State::AIM;
            } else {
                currentState = State::COVER;
            }
            break;
        case State::AIM:
            engine::Log::Info("aim");
            SetArmsLayer(1);
            ArmsState(1);
            co_await engine::Until([this] { return Sighted(); });
            co_await engine::Seconds(fireDelay);
            co_await engine::Until([this] { return Armed(); });
            currentState = State::FIRE;
            break;
        case State::COVER:
            engine::Log::Info("alert");
            if (CoverPoint* cover = GetCoverPoint()) {
                co_await RunToCover(cover);
                if (!getIsCrouch()) {
                    Crouch(true);
                    ArmsState(3);
                    co_await engine::Seconds(2);
                }
                if (getIsCrouch()) {
                    Crouch(false);
                    co_await engine::Seconds(1);
                }
            }
            currentState = State::FIRE;
            break;
        case State::SWITCH_WEAPON:
            engine::Log::Info("Switch Weapon");
            co_await engine::Seconds(1.5f);
            currentState = State::AIM;
            break;
        default:
            break;
    }
}

engine::Routine Enemy::AggressiveFire() {
    const float distance = getPlayerDistance();
    if (distance > alertDistance) {
        if (engine::Transform* p = PlayerTransform()) SetAgentPosition(p->Position(), false, false);
        currentState = State::CHASE;
        co_return;
    }
    if (!hasknife && distance < knifeDistance) {
        SelectKnife();
        co_await engine::Seconds(1.5f);
        co_return;
    }
    if (!hasknife && knifeDistance < distance && distance < alertDistance * 0.5f) {
        co_await engine::Until([this] { return Sighted(); });
        // Backing off holds fire through a pause as every other shot does.
        co_await engine::Until([] { return !Paused(); });
        Fire();
        SetAgentPosition(getNavMeshPath(), true, true);
        co_await engine::Until([this] { return IsReached(); });
        co_return;
    }
    co_await engine::Until([this] { return Sighted(); });
    co_await engine::Until([] { return !Paused(); });
    Fire();
}

}  // namespace Korvane::AI
