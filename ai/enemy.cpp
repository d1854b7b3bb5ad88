/*
 * Drives a soldier as a coroutine that loops over currentState. Awake links the animator and the
 * player, then StartAI starts the machine for the chosen behaviour. Each turn runs one case to its
 * end, waits included; the case moves the soldier on by writing currentState, and the new state is
 * acted on in the next turn. Between turns a frame passes and MachineOver decides whether to go
 * on, so a death is noticed there and not inside a wait. Both machines choose mainly by the
 * player's distance, measured against alertDistance and knifeDistance, and by whether the soldier
 * holds a knife.
 */
#include "ai/enemy.h"

#include "core/game_controller.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "player/fps_player.h"

namespace Korvane::AI {

void Enemy::Awake() {
    SetAnimator(GetComponent<engine::Animator>());
    // Before the player has landed there is none; the soldier looks again when it needs one.
    if (auto* controller = GameController::Instance()) fpsPlayer = controller->fpsPlayer;
    if (auto* fps = fpsPlayer.Get()) player = &fps->transform;
    // The machine starts last, so its first step finds the animator, the player link and the
    // set-up in place.
    SetUpAI();
    StartAI();
}

// Reads currentBehavior once; the running loops do not look at it again, so a later change of the
// field alone does not switch machines.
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

// MachineOver calls this every living turn, so a soldier that woke before the landing picks up the
// player without a separate search.
Player::FPSPlayer* Enemy::FpsPlayer() {
    if (!fpsPlayer)
        if (auto* controller = GameController::Instance()) fpsPlayer = controller->fpsPlayer;
    return fpsPlayer.Get();
}

// With no player yet the machine goes on: a missing player does not count as a dead one.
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

// Without a level controller the game counts as running, so a wait on this cannot hang for lack of
// one.
bool Enemy::Paused() {
    auto* controller = GameController::Instance();
    return controller && controller->IsPaused;
}

// The point is marked when the run starts, not on arrival, so it already counts as taken on the
// way. Expects a non-null cover.
CoverPoint* Enemy::ClaimCover(CoverPoint* cover) {
    engine::Log::Info("Cover available");
    cover->inCover = true;
    SetAgentPosition(cover->transform.Position(), false, false);
    return cover;
}

// Aims for where the player stands at this moment; following a moving player takes repeated calls.
// Without a player the old destination stays.
void Enemy::ChasePlayer() {
    if (engine::Transform* p = PlayerTransform()) SetAgentPosition(p->Position(), false, false);
}

// Each machine is one routine with its steps inline: a routine awaited per step would cost a
// heap frame per soldier and step.

// --- the stationary machine ---

engine::Routine Enemy::StateMachine() {
    // Held as a Ref because the routine sleeps during the run to cover; the point is tested again
    // before its mark is cleared, in case it is gone by then.
    engine::Ref<CoverPoint> cover;
    while (true) {
        switch (currentState) {
            case State::IDLE: {
                engine::Log::Info("Idle");
                // A stationary soldier does nothing until the player comes within alertDistance,
                // and its agent is not switched on before that.
                co_await engine::Until([this] { return getPlayerDistance() <= alertDistance; });
                engine::NavMeshAgent* a = agent.Get();
                if (a) a->SetEnabled(true);
                // Tested after enabling the agent. A soldier that is off the mesh gets the agent
                // switched off again and skips ALERT, since it could not run to cover; it fights
                // from where it stands.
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
                // Has no wait of its own, so the destination is renewed every frame until the
                // player is back in range.
                if (getPlayerDistance() <= alertDistance) {
                    RunAnimation(false, false);
                    currentState = State::FIRE;
                } else {
                    ChasePlayer();
                }
                break;
            case State::FIRE: {
                const float distance = getPlayerDistance();
                // With alertDistance 20 and knifeDistance 4: at 25 a knife holder chases, while
                // one with a gun stays and goes on to the sight wait; at 3 a gun holder draws the
                // knife and comes back to this state after fireDelay.
                if (distance > alertDistance && hasknife) {
                    currentState = State::CHASE;
                    ChasePlayer();
                    break;
                }
                if (!hasknife && distance <= alertDistance && distance < knifeDistance) {
                    SelectKnife();
                    co_await engine::Seconds(fireDelay);
                    break;
                }
                // With hasGrenade set the throw does not wait for sight. The pause is waited out
                // last, so a pause that began during the sight wait still holds the shot.
                if (!hasGrenade) co_await engine::Until([this] { return Sighted(); });
                co_await engine::Until([] { return !Paused(); });
                Fire();
                break;
            }
            case State::RELOAD:
                engine::Log::Info("reload");
                // A knife needs no reload, so its holder goes straight back to attacking; the
                // others sit the reload out in cover.
                currentState = hasknife ? State::FIRE : State::COVER;
                break;
            case State::AIM:
                engine::Log::Info("aim");
                SetArmsLayer(1);
                ArmsState(1);
                co_await engine::Until([this] { return Sighted(); });
                // Holds the soldier here while currentWeapon is unset, so AIM does not lead to
                // FIRE without a weapon.
                co_await engine::Until([this] { return Armed(); });
                currentState = State::FIRE;
                break;
            case State::COVER:
                engine::Log::Info("cover");
                if (!getIsCrouch()) {
                    Crouch(true);
                    ArmsState(3);
                }
                co_await engine::Seconds(coverTime);
                // The player's distance is read after coverTime has passed, so the choice fits
                // where the player is now. Closer than knifeDistance no grenade is chosen and the
                // soldier stands up to aim.
                if (useGrenadeInCover && getPlayerDistance() > knifeDistance) {
                    currentState = State::GRENADE;  // stays crouched for the throw
                    break;
                }
                if (getIsCrouch()) Crouch(false);
                co_await engine::EndOfFrame();
                co_await engine::EndOfFrame();
                currentState = State::AIM;
                break;
            case State::ALERT:
                engine::Log::Info("alert");
                // Without a cover point the soldier goes on to AIM at once. With one, its mark is
                // cleared on arrival, before the fight from there begins.
                if (CoverPoint* found = GetCoverPoint()) {
                    cover = ClaimCover(found);
                    co_await engine::Until([this] { return IsReached(); });
                    if (cover) cover->inCover = false;
                }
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
        // Several cases finish without waiting; this frame keeps the loop from spinning inside a
        // single one.
        co_await engine::NextFrame();
        if (MachineOver()) break;
    }
    engine::Log::Info("Death");
    // Reached when the player dies as well: a soldier still alive then makes one last run to a
    // random point and drops its running animation.
    SetAgentPosition(GetRandomPositon(), false, false);
    co_await engine::Until([this] { return IsReached(); });
    RunAnimation(false, false);
    // Kept last because it covers this routine too.
    StopAllCoroutines();
}

// --- the aggressive machine ---

engine::Routine Enemy::AggressiveStateMachine() {
    engine::Ref<CoverPoint> cover;
    while (true) {
        switch (currentState) {
            case State::IDLE:
                engine::Log::Info("Idle");
                // Unlike the stationary machine this one does not wait for the player: the agent
                // goes on at once and the first patrol walk begins.
                if (auto* a = agent.Get()) a->SetEnabled(true);
                SetAgentPosition(GetRandomPositon(), true, false);
                currentState = State::PETROL;
                break;
            case State::CHASE:
                // The destination is renewed on arrival, not every frame. With alertDistance 20, a
                // player 30 away is run towards; if the soldier arrives and the player is still 26
                // away, it sets out again, and at 18 it stops and aims.
                co_await engine::Until(
                    [this] { return getPlayerDistance() <= alertDistance || IsReached(); });
                if (getPlayerDistance() <= alertDistance) {
                    RunAnimation(false, false);
                    currentState = State::AIM;
                } else {
                    ChasePlayer();
                }
                break;
            case State::PETROL: {
                auto alerted = [this] { return getPlayerDistance() <= alertDistance || isHit; };
                // The lambdas capture by reference, which holds across the wait because the locals
                // live in the coroutine's frame.
                co_await engine::Until([&] { return IsReached() || Pathless() || alerted(); });
                // A walk that found no way is tried again after a moment, not waited on forever.
                if (Pathless() && !alerted()) {
                    // Counted in scaled time: a walk found pathless at 12.0 is tried again at
                    // 13.0, or sooner if the soldier is alerted.
                    const double retry = engine::Time::ScaledTime() + 1;
                    co_await engine::Until([&] { return engine::Time::ScaledTime() >= retry || alerted(); });
                }
                // A hit comes before the distance test, so a soldier shot from beyond
                // alertDistance goes after the player. Once the patrol is left, no case here
                // returns to it.
                if (isHit) {
                    ChasePlayer();
                    currentState = State::CHASE;
                } else if (getPlayerDistance() <= alertDistance) {
                    WalkAnimation(false, false);
                    currentState = State::AIM;
                } else {
                    SetAgentPosition(GetRandomPositon(), true, false);
                }
                break;
            }
            case State::FIRE: {
                // Measured once, before the waits below, so the choice to back off rests on where
                // the player was at the start of the turn.
                const float distance = getPlayerDistance();
                if (distance > alertDistance) {
                    ChasePlayer();
                    currentState = State::CHASE;
                    break;
                }
                if (!hasknife && distance < knifeDistance) {
                    SelectKnife();
                    co_await engine::Seconds(1.5f);
                    break;
                }
                // With knifeDistance 4 and alertDistance 20 the soldier backs off between 4 and
                // 10, both ends excluded; from 10 to 20 it fires where it stands, and below 4 it
                // has already drawn the knife.
                const bool backOff = !hasknife && knifeDistance < distance && distance < alertDistance * 0.5f;
                co_await engine::Until([this] { return Sighted(); });
                // Backing off holds fire through a pause as every other shot does.
                co_await engine::Until([] { return !Paused(); });
                Fire();
                if (backOff) {
                    // The state stays FIRE, so the next shot is considered after the soldier has
                    // arrived.
                    SetAgentPosition(getNavMeshPath(), true, true);
                    co_await engine::Until([this] { return IsReached(); });
                }
                break;
            }
            case State::RELOAD:
                // The previous weapon is selected in a routine of its own while the soldier walks.
                // currentState reads SWITCH_WEAPON meanwhile and is set to AIM at the end of this
                // same case. Both waits must pass: a walk of 1 second still takes 1.5, one of 4
                // seconds takes 4.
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
                // A player gone out of reach meanwhile (or only passing overhead on the dive) is
                // come for, not aimed at forever.
                co_await engine::Until([this] { return Sighted() || getPlayerDistance() > alertDistance; });
                if (getPlayerDistance() > alertDistance) {
                    ChasePlayer();
                    currentState = State::CHASE;
                    break;
                }
                co_await engine::Seconds(fireDelay);
                // The distance was settled before fireDelay; FIRE measures it again and turns to
                // CHASE if the player has left by then.
                co_await engine::Until([this] { return Armed(); });
                currentState = State::FIRE;
                break;
            case State::COVER:
                engine::Log::Info("alert");
                if (CoverPoint* found = GetCoverPoint()) {
                    cover = ClaimCover(found);
                    co_await engine::Until([this] { return IsReached(); });
                    if (cover) cover->inCover = false;
                    // A soldier that arrives standing ducks for 2 seconds and takes 1 to rise, 3
                    // in all; one that arrives crouched just rises, which takes 1. With no cover
                    // point found it goes straight to FIRE.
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
        co_await engine::NextFrame();
        if (MachineOver()) break;
    }
    engine::Log::Info("Death");
    StopAllCoroutines();
}

}  // namespace Korvane::AI
