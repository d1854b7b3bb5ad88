#pragma once
// The player as the kit sees it: the operations its weapons, hazards and pickups call, and
// the state they read. The game's player component derives from it and owns these fields.

namespace engine {
class Transform;
}

namespace engine::fps {

class PlayerVitals {
public:
    virtual ~PlayerVitals() = default;

    // attacker is null for hazards that have no one behind them.
    virtual void ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack) = 0;
    virtual void HealPlayer(float healAmt, bool isHungryThirsty) = 0;
    // A shot of the player's hit something that can be hurt (the hit marker).
    virtual void UpdateHitTime() = 0;
    virtual void ActivateBulletTime(float duration) = 0;

    bool zoomed = false;  // aiming
    float hitPoints = 100;
    float maximumHitPoints = 200;
    bool isDead = false;
    bool restarting = false;
    bool bulletTimeActive = false;
    bool canBackstab = false;
    bool dzAiming = false;  // dead-zone aiming: the view holds while the weapon moves
};

}  // namespace engine::fps
