#pragma once
// A blast waiting for its fuse (a grenade, a rocket's impact). When it goes off it damages,
// as an explosion, every receiver with a collider inside its radius, each once, with itself
// as the attacker, and removes its object.

#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"

namespace engine::fps {

class Explosive : public Behaviour {
public:
    float radius = 5;
    float damage = 100;
    float fuseTime = 0;
    int weaponKind = 0;  // the game's item kind, passed to what is hit
    int layerMask = -1;  // layers the blast reaches

    // A new explosive at `position`, armed; with no fuse it has gone off when this returns.
    static Explosive& Spawn(Vector3 position, float radius, float damage, float fuseTime, int weaponKind,
                            int layerMask);
    // Damages the receivers inside the sphere and returns how many there were.
    static int Blast(Vector3 center, float radius, float damage, Transform* attacker, int weaponKind,
                     int layerMask);

    void Arm();
    int Explode();
    bool Exploded() const { return exploded_; }

private:
    Routine Fuse();
    RoutineHandle fuse_;
    bool exploded_ = false;
};

}  // namespace engine::fps
