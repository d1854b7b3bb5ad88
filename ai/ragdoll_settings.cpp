/*
 * Poses a ragdoll like the soldier it replaces, pushes it and later swaps it for the drop.
 * UpdateTransform schedules DestroyMe, copies the pose, records the attacker's position and a
 * direction, and hands over to Push. The pose has to come first, because the direction and the
 * push are worked out from the ragdoll's own position.
 */
#include "ai/ragdoll_settings.h"

#include <string>

#include "ai/drop_container.h"
#include "ai/pooling_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/scene.h"

namespace Korvane::AI {

using engine::Vector3;

namespace {
// Text longer than the buffer is cut short by snprintf, not written past its end.
std::string Text(Vector3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}
}  // namespace

void RagdollSettings::UpdateTransform(engine::Transform* aiTransform, engine::Transform* hitTransform,
                                      engine::Transform* attackerTransfrom, bool isExplosion) {
    Invoke("DestroyMe", &RagdollSettings::DestroyMe, lifeTime);
    if (aiTransform) CopyTransformsRecurse(*aiTransform, transform);
    // Without an attacker the body's own position stands in: a blast then pushes straight up, and
    // the push by part name drops out for want of a direction.
    attackerPosition = attackerTransfrom ? attackerTransfrom->Position() : transform.Position();
    // Runs from the ragdoll's root to the part that was hit; without a hit part it is zero and
    // Push skips the cast.
    attackerDirection =
        hitTransform ? (hitTransform->Position() - transform.Position()).Normalized() : Vector3{};
    // Bones put in place by the pose copy must be where the physics sees them.
    engine::Physics::SyncTransforms();
    Push(hitTransform, isExplosion);
}

void RagdollSettings::Push(engine::Transform* hitTransform, bool isExplosion) {
    if (attackerDirection != Vector3::Zero()) {
        // The first try is a 0.2 wide sphere cast from the attacker. If it strikes a rigidbody,
        // that one alone is pushed; otherwise the bodies are gone through below.
        hit = engine::Physics::SphereCast(attackerPosition, 0.2f, attackerDirection, 750.0f, hitMask);
        engine::Rigidbody* struck = hit && hit->collider ? hit->collider->AttachedRigidbody() : nullptr;
        if (struck && attackerDirection.x != 0) {
            engine::Log::Info("here :" + Text(attackerDirection));
            struck->AddForce(attackerDirection * force, engine::ForceMode::Force);
            return;
        }
    } else {
        hit.reset();
    }
    const Vector3 root = transform.Position();
    // The hit part's parent is looked for among the ragdoll's bodies by name, as the pose copy
    // pairs its bones.
    const std::string hitParent =
        hitTransform && hitTransform->Parent() ? hitTransform->Parent()->gameObject.name : std::string();
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) {
        if (isExplosion) {
            // Taking the blast 2.5 lower adds lift: with the blast at the origin and the root at
            // (5, 0, 0) the push points along (0.89, 0.45, 0).
            Vector3 away = (root - (attackerPosition - Vector3::Up() * 2.5f)).Normalized();
            // A blast centred on the body has no direction to push it in.
            if (away == Vector3::Zero()) continue;
            body->AddForce(away * static_cast<float>(engine::Random::Range(10, 15)),
                           engine::ForceMode::Impulse);
        } else if (!hitParent.empty() && body->gameObject.name == hitParent) {
            Vector3 away = (root - attackerPosition).Normalized();
            engine::Log::Info("here :");
            if (away == Vector3::Zero()) continue;
            body->AddForce(away * force, engine::ForceMode::Impulse);
        }
    }
}

void RagdollSettings::CopyTransformsRecurse(engine::Transform& enemy, engine::Transform& ragdoll) {
    // The parent is placed before its children, since moving it afterwards would carry them out of
    // their copied poses.
    ragdoll.SetPositionAndRotation(enemy.Position(), enemy.Rotation());
    for (int i = 0; i < ragdoll.ChildCount(); ++i) {
        engine::Transform* child = ragdoll.GetChild(i);
        for (int j = 0; j < enemy.ChildCount(); ++j) {
            engine::Transform* twin = enemy.GetChild(j);
            // The first child of the same name is taken; a bone without a twin keeps its local
            // pose, and so does everything below it.
            if (twin->gameObject.name == child->gameObject.name) {
                CopyTransformsRecurse(*twin, *child);
                break;
            }
        }
    }
}

void RagdollSettings::DestroyMe() {
    if (!dropItemList.empty()) {
        PoolingManager* pool = PoolingManager::Instance();
        // The all-zero rotation is read as no rotation.
        engine::GameObject* box =
            pool ? pool->getPoolGameObject(PoolObjectType::PickUpItem, transform.Position(), {0, 0, 0, 0})
                 : nullptr;
        if (!box) {
            engine::Log::Warning("RagdollSettings: the pool gave no container; the drop is lost");
        } else if (auto* container = DropContainer::Of(*box)) {
            container->SetPickUpItem(dropItemList, DropContainer::MysteryBox);
        }
    }
    // Hidden at once, then destroyed and not returned: a pooled ragdoll serves one death, and the
    // pool skips its dead entry.
    gameObject.SetActive(false);
    engine::Destroy(gameObject);
}

}  // namespace Korvane::AI
