/*
 * Keeps a snapshot of the target and of each registered item for the map's view. SetTarget and
 * RegisterItem fill it at once through Project, and LateUpdate refreshes it after dropping the
 * items whose object is gone. The target is held apart from the item list, so one object can be
 * both.
 */
#include "platform/minimap/mini_map.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"

namespace engine {

Event<MiniMap*> MiniMap::Created;
Ref<MiniMap> MiniMap::instance_;

MiniMap* MiniMap::Instance() {
    return CachedInstance(instance_);
}

void MiniMap::Awake() {
    instance_ = this;
    Created.Invoke(this);
}

void MiniMap::OnDestroy() {
    // A minimap destroyed after a newer one has awoken must not clear the newer one's entry.
    if (instance_ == this) instance_.Reset();
}

MiniMapIcon MiniMap::Checked(MiniMapIcon icon, const GameObject& object) {
    if (!std::isfinite(icon.size) || icon.size <= 0) {
        Log::Warning("MiniMap: icon size " + std::to_string(icon.size) + " of '" + object.name +
                     "' is not positive; using 20");
        icon.size = MiniMapIcon{}.size;
    }
    return icon;
}

void MiniMap::Project(MiniMapItem& item) {
    GameObject* go = item.object.Get();
    // Lets LateUpdate project the target without first asking whether one is set.
    if (!go) return;
    Vector3 p = go->transform.Position();
    item.mapPosition = {p.x, p.z};
    Vector3 f = go->transform.Forward();
    // Looking straight up or down keeps the last heading.
    if (f.x * f.x + f.z * f.z > Mathf::Epsilon) {
        // With x as the first argument, 0 faces +z and 90 faces +x; facing -x gives -90, stored as
        // 270.
        float h = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        item.heading = h < 0 ? h + 360.0f : h;
    }
    item.visible = go->ActiveInHierarchy();
}

void MiniMap::SetTarget(GameObject& object, int itemKind, MiniMapIcon icon) {
    // Starting from a blank item keeps the old target's heading from staying on when the new one
    // looks straight up or down.
    target_ = MiniMapItem{};
    target_.object = &object;
    target_.kind = itemKind;
    target_.icon = Checked(std::move(icon), object);
    Project(target_);
}

void MiniMap::RegisterItem(GameObject& object, int itemKind, MiniMapIcon icon) {
    icon = Checked(std::move(icon), object);
    auto it =
        std::find_if(items_.begin(), items_.end(), [&](const MiniMapItem& i) { return i.object == &object; });
    // An object already listed keeps its place in the list; only its kind, icon and projection
    // change.
    if (it == items_.end()) {
        it = items_.insert(items_.end(), MiniMapItem{});
        it->object = &object;
    }
    it->kind = itemKind;
    it->icon = std::move(icon);
    Project(*it);
}

void MiniMap::UnregisterItem(const GameObject& object) {
    std::erase_if(items_, [&](const MiniMapItem& i) { return i.object.Get() == &object; });
}

const MiniMapItem* MiniMap::Target() const {
    return target_.object ? &target_ : nullptr;
}

const MiniMapItem* MiniMap::FindItem(const GameObject& object) const {
    for (const auto& i : items_)
        if (i.object.Get() == &object) return &i;
    return nullptr;
}

Vector3 MiniMap::CameraPosition() const {
    // Read from the live transform, so it can be ahead of the target's mapPosition until the next
    // LateUpdate.
    Vector3 base = target_.object ? target_.object->transform.Position() : Vector3::Zero();
    return base + Vector3::Up() * cameraHeight;
}

void MiniMap::LateUpdate() {
    std::erase_if(items_, [](const MiniMapItem& i) { return !i.object; });
    Project(target_);
    for (auto& i : items_) Project(i);
}

}  // namespace engine
