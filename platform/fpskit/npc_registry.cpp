/*
 * Looks the registry up by its object's name, which must match exactly.
 */
#include "platform/fpskit/npc_registry.h"

namespace engine::fps {

NpcRegistry* NpcRegistry::Find() {
    GameObject* go = GameObject::Find(kObjectName);
    return go ? go->GetComponent<NpcRegistry>() : nullptr;
}

}  // namespace engine::fps
