/*
 * Enables the assigned box collider whenever a collider enters this trigger, if one is assigned.
 */
#include "player/edge_climb_trigger_activate.h"

#include "platform/physics/box_collider.h"

namespace Korvane::Player {

void EdgeClimbTriggerActivate::OnTriggerEnter(engine::Collider&) {
    if (auto* box = triggerToActivate.Get()) box->SetEnabled(true);
}

}  // namespace Korvane::Player
