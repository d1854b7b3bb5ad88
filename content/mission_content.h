#pragma once
// The level's missions on the map: the mission handler with its kinds placed at the map's
// named places, the enemy bombs, snipers and hostages with their guards, and the HUD's
// mission panel.

#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"

namespace Korvane::Bomb {
class BombPlantingController;
}
namespace Korvane::GamePlay {
class GameplayUIController;
}
namespace Korvane::Mission {
class MissionHandler;
class MissionUIDetail;
}  // namespace Korvane::Mission

namespace korvane::content {

// The panel, hidden, on the HUD's canvas.
Korvane::Mission::MissionUIDetail& BuildMissionPanel(Korvane::GamePlay::GameplayUIController& hud);
// A live bomb on the bomb layer; an enemy bomb arms itself whenever it is shown.
engine::GameObject& BuildBomb(const std::string& name, engine::Vector3 position, bool enemyBomb);
engine::Prefab BombBlastPrefab();
// The kneeling planting view (model, keypad, overlay) for the player's object.
Korvane::Bomb::BombPlantingController& BuildPlantingView(engine::GameObject& player);
// A planting point on the bomb layer, hidden until its mission shows it.
engine::GameObject& BuildPlantingPoint(const std::string& name, engine::Vector3 position);
// A trigger zone tagged "Area" around each of the map's wave handlers, handing the waves over.
void BuildGameAreas();
// The handler with the map's missions; its panel goes on the HUD when there is one, and the
// planting view is made for `player` when given.
Korvane::Mission::MissionHandler& BuildMissions(engine::GameObject* player);

}  // namespace korvane::content
