#pragma once
// Something the player's weapons can hurt (an enemy's body part). A shot or swing calls the
// receiver found on the hit collider's object or one of its parents; an explosion calls each
// receiver in its radius once.

namespace engine {
class Transform;
}

namespace engine::fps {

class DamageReceiver {
public:
    virtual ~DamageReceiver() = default;
    // weaponKind is the game's item kind of the weapon, carried as a plain integer.
    virtual void ApplyDamage(float damage, Transform* attacker, bool isExplosion, int weaponKind) = 0;
};

}  // namespace engine::fps
