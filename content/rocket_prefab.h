#pragma once
// The rocket the player's launcher fires: a small body that flies by itself and hurts the
// soldier part it strikes.

#include "platform/runtime/scene.h"

namespace korvane::content {

engine::Prefab RocketPrefab(float damage);

}  // namespace korvane::content
