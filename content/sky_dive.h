#pragma once
// The level's sky dive, built in code: the lobby with its passengers, the airplane and its
// flight over the map, the diver with its camera targets and canopy, the chase camera, the
// minimap and the sky-dive overlay. The player and the in-game HUD are hidden until the
// landing hands over to them.

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace Korvane {
class GameController;
}

namespace korvane::content {

// Where the airplane flies: from `start` towards the drop point at the flight's height.
struct DiveRoute {
    engine::Vector3 start{0, 80, -250};
    engine::Vector3 dropPoint{0, 80, -90};
    float speed = 20;  // units per second
    // Where the fighting is: the bot steers its landing there.
    engine::Vector3 landingArea{0, 0, -15};

    // The same flight moved so that the map's origin of it lies at `origin` (the player's start).
    static DiveRoute Towards(engine::Vector3 origin) {
        DiveRoute route;
        route.start += origin;
        route.dropPoint += origin;
        route.landingArea += origin;
        return route;
    }
};

// Builds the dive in the scene being built, after the HUD and the player: the player (its
// root) and the HUD become the objects the landing hands over to.
void BuildSkyDive(Korvane::GameController& controller, engine::GameObject& player,
                  const DiveRoute& route = {});

}  // namespace korvane::content
