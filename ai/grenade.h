#pragma once
// A soldier's thrown grenade, a pool object: flies off with one push, explodes after its fuse
// and hurts the player within its radius (never the soldiers), then goes back to the pool.

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/runtime/game_object.h"

namespace Korvane::AI {

class Grenade : public engine::Behaviour {
public:
    // What a throw hands the grenade.
    struct Blast {
        float damage = 0;
        float blastDelay = 0;
        float range = 0;
        int blastLayers = 0;
        std::shared_ptr<const engine::AudioClip> blastAudio;
    };

    float blastDelay = 5;
    float radius = 7;
    float damage = 100;
    int blastMask = engine::Physics::AllLayers;
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<engine::AudioSource> aSource;
    engine::Ref<engine::MeshRenderer> meshRender;
    std::shared_ptr<const engine::AudioClip> blastSound;
    engine::Ref<engine::Collider> hitCollider;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::GameObject> explosionObj;
    // Who threw it: the player's damage names the soldier, or the grenade without one.
    engine::Ref<engine::Transform> thrower;

    void Awake() override;
    // Arms and throws it; a throw while one fuse still burns starts the fuse again.
    void GrenadeBlast(const Blast& blastData);
    engine::Routine Explosion();

private:
    engine::RoutineHandle exploding_;
};

}  // namespace Korvane::AI
