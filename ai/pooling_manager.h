#pragma once
// The level's pool of the objects a fight spawns often: tracers, grenades, explosions, dropped
// containers, ragdolls and the waves' soldiers. Copies are made once at the start; a request
// hands out an inactive copy, and a dry pool grows by one copy per request.

#include <string>
#include <vector>

#include "ai/pool_object_type.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"

namespace Korvane::AI {

class PoolingManager : public engine::Behaviour {
public:
    struct PoolObject {
        std::string name;  // a label only
        PoolObjectType typeOfObject = PoolObjectType::Bullet;
        engine::Prefab prefab;
        int numberOfPool = 0;
        std::vector<engine::Ref<engine::GameObject>> list;  // in creation order
    };

    std::vector<PoolObject> pools;
    engine::Ref<engine::GameObject> poolObject;  // the object handed out last

    // The stored instance while it lives, otherwise the first one in the loaded scenes.
    static PoolingManager* Instance();

    void Awake() override;
    // An inactive object of the kind at the pose, for the caller to activate; none without a
    // pool of that kind or when no copy can be made.
    engine::GameObject* getPoolGameObject(PoolObjectType _type, engine::Vector3 _position,
                                          engine::Quaternion _rotation);
    void ResetObject(PoolObjectType _type, engine::GameObject& poolObject);

private:
    // A new inactive copy of the pool's template, or none (logged) without one.
    engine::GameObject* MakeCopy(PoolObject& pool, engine::Vector3 position, engine::Quaternion rotation,
                                 engine::Transform* parent);
    static engine::Ref<PoolingManager> _instance;
};

}  // namespace Korvane::AI
