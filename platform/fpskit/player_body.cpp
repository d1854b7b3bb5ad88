/*
 * Fills the unset references in Awake, before Start hands the body to the listeners.
 */
#include "platform/fpskit/player_body.h"

namespace engine::fps {

void PlayerBody::Awake() {
    if (!animator) animator = GetComponentInChildren<Animator>(true);
    if (!head) head = &transform;
}

void PlayerBody::Start() {
    onStarted.Invoke(*this);
}

}  // namespace engine::fps
