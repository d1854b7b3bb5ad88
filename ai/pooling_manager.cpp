/*
 * Keeps lists of reusable objects, one list per configured kind. Awake fills them through
 * MakeCopy, and getPoolGameObject searches them and calls MakeCopy when nothing is free. Nothing
 * is handed back by a call: a copy is free again as soon as it is inactive.
 */
#include "ai/pooling_manager.h"

#include "platform/runtime/log.h"

namespace Korvane::AI {

engine::Ref<PoolingManager> PoolingManager::_instance;

PoolingManager* PoolingManager::Instance() {
    return engine::CachedInstance(_instance);
}

void PoolingManager::Awake() {
    // An instance already stored is kept; a second manager does not replace it.
    if (!_instance) _instance = this;
    for (auto& pool : pools) {
        if (!pool.prefab) continue;
        for (int i = 0; i < pool.numberOfPool; ++i) MakeCopy(pool, {}, {}, &transform);
    }
}

engine::GameObject* PoolingManager::MakeCopy(PoolObject& pool, engine::Vector3 position,
                                             engine::Quaternion rotation, engine::Transform* parent) {
    if (!pool.prefab) {
        engine::Log::Error(std::string("PoolingManager: the ") + PoolObjectTypeName(pool.typeOfObject) +
                           " pool has no template; nothing handed out");
        return nullptr;
    }
    engine::GameObject* copy = nullptr;
    {
        // Built and put away before it wakes: a copy starts its life when it is handed out.
        engine::BuildScope scope;
        copy = &engine::Instantiate(pool.prefab, position, rotation, parent);
        copy->SetActive(false);
    }
    copy->name = PoolObjectTypeName(pool.typeOfObject);
    pool.list.emplace_back(copy);
    return copy;
}

engine::GameObject* PoolingManager::getPoolGameObject(PoolObjectType _type, engine::Vector3 _position,
                                                      engine::Quaternion _rotation) {
    poolObject = nullptr;
    for (auto& pool : pools) {
        if (pool.typeOfObject != _type) continue;
        engine::Log::Info("print count" + std::to_string(pool.list.size()));
        for (auto& entry : pool.list) {
            engine::GameObject* go = entry.Get();
            // Being active is the sole mark of use, so a caller must activate its copy before
            // asking again or it may get the same one. Destroyed entries stay in the list and are
            // passed over.
            if (!go || go->IsDestroyPending() || go->ActiveInHierarchy()) continue;
            go->transform.SetPositionAndRotation(_position, _rotation);
            engine::Log::Info("i am here");
            poolObject = go;
            return go;
        }
        // The new copy joins the list for later reuse but has no parent, unlike those made in
        // Awake. The first pool of the kind settles the request.
        poolObject = MakeCopy(pool, _position, _rotation, nullptr);
        return poolObject.Get();
    }
    return nullptr;
}

void PoolingManager::ResetObject(PoolObjectType _type, engine::GameObject& object) {
    if (_type == PoolObjectType::Bullet) object.SetActive(false);
}

}  // namespace Korvane::AI
