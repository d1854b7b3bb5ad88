/*
 * Arm either starts a coroutine that waits out the fuse or explodes at once; both ways end in
 * Explode, whose flag lets an instance go off a single time. The damage is done by Blast, which
 * needs no instance and works in two passes: it collects the distinct receivers, then hurts them.
 */
#include "platform/fpskit/explosive.h"

#include <algorithm>
#include <vector>

#include "platform/fpskit/damage_receiver.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/runtime/scene.h"

namespace engine::fps {

Explosive& Explosive::Spawn(Vector3 position, float radius, float damage, float fuseTime, int weaponKind,
                            int layerMask) {
    auto& go = GameObject::Create("Explosive");
    go.transform.SetPosition(position);
    auto& explosive = go.AddComponent<Explosive>();
    explosive.radius = radius;
    explosive.damage = damage;
    explosive.fuseTime = fuseTime;
    explosive.weaponKind = weaponKind;
    explosive.layerMask = layerMask;
    // Last, because without a fuse this explodes inside the call and reads the fields set above.
    explosive.Arm();
    return explosive;
}

int Explosive::Blast(Vector3 center, float radius, float damage, Transform* attacker, int weaponKind,
                     int layerMask) {
    // Gathered first: a receiver's reaction may change what the sphere would find.
    std::vector<Ref<Component>> hit;
    for (Collider* c : Physics::OverlapSphere(center, radius, layerMask, QueryTriggerInteraction::Ignore)) {
        auto* receiver = c->GetComponentInParent<DamageReceiver>();
        auto* component = dynamic_cast<Component*>(receiver);
        if (!component) continue;
        // Three colliders of one body lead to the same receiver three times; it is kept once.
        if (std::find(hit.begin(), hit.end(), Ref<Component>(component)) == hit.end())
            hit.emplace_back(component);
    }
    int count = 0;
    for (const auto& ref : hit) {
        // A receiver destroyed by an earlier one's reaction reads as null and is not counted.
        if (auto* receiver = dynamic_cast<DamageReceiver*>(ref.Get())) {
            receiver->ApplyDamage(damage, attacker, true, weaponKind);
            ++count;
        }
    }
    return count;
}

void Explosive::Arm() {
    if (exploded_) return;
    // An inactive or disabled explosive cannot wait for its fuse, so it goes off now.
    if (fuseTime > 0 && IsActiveAndEnabled())
        RestartCoroutine(fuse_, Fuse());
    else
        Explode();
}

Routine Explosive::Fuse() {
    co_await Seconds(fuseTime);
    Explode();
}

int Explosive::Explode() {
    if (exploded_) return 0;
    // Set before the blast, so a reaction that calls Explode again gets 0 and not a second blast.
    exploded_ = true;
    int count = Blast(transform.Position(), radius, damage, &transform, weaponKind, layerMask);
    Destroy(gameObject);
    return count;
}

}  // namespace engine::fps
