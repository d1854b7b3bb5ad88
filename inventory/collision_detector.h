#pragma once
// On the player character: turns trigger contacts into calls on what the player touched,
// chosen by the touched object's layer: bomb points and bombs (29), pickups (30), doors and
// deadly zones (31).

#include "platform/runtime/game_object.h"

class KeySystem;

namespace Korvane::Inventory {

class PickUpItem;

class CollisionDetector : public engine::Behaviour {
public:
    static constexpr int kBombLayer = 29;
    static constexpr const char* kAreaTag = "Area";
    static constexpr int kPickUpLayer = 30;
    static constexpr int kDoorLayer = 31;
    static constexpr const char* kDeadlyZoneName = "Pool";

    engine::Ref<PickUpItem> pickUpScript;  // the last of each kind touched
    engine::Ref<KeySystem> keySytem;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // action: true on entering, false on leaving.
    void CollisionAction(engine::GameObject* object, bool action);

private:
};

}  // namespace Korvane::Inventory
