#pragma once
// Aiming down the sights: eases the view's field of view and the weapon's pose towards the
// sight while the player aims, and passes the dead-zone aiming setting on to the look.

#include "platform/fpskit/interface_ref.h"
#include "platform/fpskit/look_target.h"
#include "platform/fpskit/player_vitals.h"
#include "platform/runtime/game_object.h"

namespace engine::fps {

class IronSights : public Behaviour {
public:
    // How the aim button works, for the game: 0 hold to aim, 1 tap toggles, 2 tap toggles and
    // a longer hold aims until release.
    int zoomMode = 2;
    float defaultFov = 65;
    float aimFov = 45;
    float aimSpeed = 10;  // share per second by which the view eases to its target

    float fieldOfView = 65;  // the view's field of view now
    float sightBlend = 0;    // 0 at the hip, 1 at the sight

    // The camera control's player and look above this object unless set.
    InterfaceRef<PlayerVitals> vitals;
    InterfaceRef<LookTarget> look;

    // Aiming as the player component decided; dead-zone aiming keeps the weapon off the sight.
    bool Aiming();

    void Update() override;

private:
    void Resolve();
};

}  // namespace engine::fps
