/*
 * Counts the player's colliders inside the trigger and calls Rescue(true) on the hostage for the
 * first one and Rescue(false) once none is left.
 */
#include "content/hostage_proximity.h"

#include "mission/hostage_rescue.h"
#include "platform/physics/collider.h"

namespace korvane::content {

namespace {

bool IsPlayer(engine::Collider& other) {
    return other.gameObject.tag == "Player";
}

}  // namespace

void HostageProximity::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    if (contacts_++ == 0)
        if (auto* h = hostage.Get()) h->Rescue(true);
}

void HostageProximity::OnTriggerExit(engine::Collider& other) {
    // An exit that arrives after OnDisable has cleared the count is ignored, so the count cannot
    // go negative.
    if (!IsPlayer(other) || contacts_ == 0) return;
    if (--contacts_ == 0)
        if (auto* h = hostage.Get()) h->Rescue(false);
}

void HostageProximity::OnDisable() {
    if (contacts_ == 0) return;
    contacts_ = 0;
    if (auto* h = hostage.Get()) h->Rescue(false);
}

}  // namespace korvane::content
