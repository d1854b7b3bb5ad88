#pragma once
// The player of the "Gameplay" scene, built in code: the player object with its vitals, input
// and the kit's walker and body; the look, main camera and weapons; the fades, action camera and
// "NPC Manager"; the HUD pieces it uses. Also the level's layer plan.

#include <string>

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace Korvane {
class GameController;
}

namespace korvane::content {

// The level's physics layers.
namespace Layers {
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Weapons = 8;  // the first-person weapon models
inline constexpr int Ragdolls = 10;
inline constexpr int Player = 11;
inline constexpr int PlayerTriggers = 12;
inline constexpr int Enemies = 13;  // enemies and other characters
inline constexpr int BodyParts = 15;
inline constexpr int BombPoints = 29;
inline constexpr int Pickups = 30;
inline constexpr int DoorsAndDeadlyZones = 31;
}  // namespace Layers

// Builds the player standing on the ground at `position` (its feet) and tells the level
// controller about it (FPSMAIN, inputControl, mainCamera). Call it while the level is being
// built, after the HUD, whose bars, crosshair and drag area it uses or adds.
engine::GameObject& BuildPlayer(Korvane::GameController& controller, engine::Vector3 position);

}  // namespace korvane::content
