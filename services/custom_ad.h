#pragma once
// Removes the ad network's banner when its object is deactivated (a screen that shows its
// own promotion instead).

#include "platform/runtime/game_object.h"

class CustomAd : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Wait();
    engine::RoutineHandle waiting_;
};
