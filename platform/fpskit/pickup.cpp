/*
 * Tags the object on waking and destroys it after use if removeOnUse is set.
 */
#include "platform/fpskit/pickup.h"

#include "platform/runtime/scene.h"

namespace engine::fps {

void Pickup::Awake() {
    gameObject.tag = kTag;
}

void Pickup::Used() {
    if (removeOnUse) Destroy(gameObject);
}

}  // namespace engine::fps
