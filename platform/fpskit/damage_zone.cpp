/*
 * Hurts each player inside the trigger at a set interval. Enter and exit keep one entry per player
 * with a count of its touching colliders, and Update hurts those whose time has come.
 */
#include "platform/fpskit/damage_zone.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/runtime/time.h"

namespace engine::fps {

DamageZone::Inside* DamageZone::Find(PlayerVitals* player) {
    for (auto& entry : inside_)
        if (entry.player.Get() == player) return &entry;
    return nullptr;
}

void DamageZone::OnTriggerEnter(Collider& other) {
    auto* player = other.GetComponentInParent<PlayerVitals>();
    if (!player) return;
    if (Inside* entry = Find(player)) {
        ++entry->contacts;
        return;
    }
    // Due from the moment of entry, so the first hurt comes with the next Update instead of one
    // interval later.
    inside_.push_back({player, 1, Time::ScaledTime()});
}

void DamageZone::OnTriggerExit(Collider& other) {
    auto* player = other.GetComponentInParent<PlayerVitals>();
    Inside* entry = player ? Find(player) : nullptr;
    if (entry) --entry->contacts;
    // The sweep also drops entries whose player no longer exists.
    std::erase_if(inside_, [](const Inside& e) { return e.contacts <= 0 || !e.player; });
}

void DamageZone::OnDisable() {
    inside_.clear();
}

void DamageZone::Update() {
    if (inside_.empty()) return;
    double now = Time::ScaledTime();
    float step = std::max(interval, 0.0f);
    // A hurt may remove the zone's entries (a death that disables things), so walk a copy.
    std::vector<InterfaceRef<PlayerVitals>> due;
    for (auto& entry : inside_) {
        if (!entry.player || now < entry.nextHurt) continue;
        entry.nextHurt = now + step;
        due.push_back(entry.player);
    }
    // Each reference is resolved again because an earlier hurt may have removed a later player. At
    // 10 damage per second and a 0.5 s interval, one hurt deals 5.
    for (auto& player : due)
        if (PlayerVitals* p = player.Get()) p->ApplyDamage(damagePerSecond * step, nullptr, false);
}

}  // namespace engine::fps
