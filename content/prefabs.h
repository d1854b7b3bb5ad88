#pragma once
// Object templates shared by the scenes.

#include "platform/runtime/scene.h"

namespace korvane::content::prefabs {

// A full-screen loading panel with its scene loader, percentage text and filler bar.
engine::Prefab LoadingScreen();
// The service layer's popup box: heading, instruction, picture, two buttons, bottom line.
engine::Prefab PopupBox();

}  // namespace korvane::content::prefabs
