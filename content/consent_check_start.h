#pragma once
// Starts the ads manager's country lookup once the first main menu of the run has opened, so
// that the age question it may ask lands on a screen that stays.

#include "platform/runtime/game_object.h"

namespace korvane::content {

class ConsentCheckStart : public engine::Behaviour {
public:
    void Start() override;

private:
    engine::Routine WaitForMenu();
};

}  // namespace korvane::content
