/*
 * On waking, finds the part's character unless one is already assigned.
 */
#include "platform/fpskit/location_damage.h"

namespace engine::fps {

void LocationDamage::Awake() {
    if (!npc) npc = GetComponentInParent<NpcAi>();
}

}  // namespace engine::fps
