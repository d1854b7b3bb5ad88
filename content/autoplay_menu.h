#pragma once
// The player bot's round of the main menu: the login gift, each screen once, the free spin
// when one is due, an achievement reward when one is ready and one purchase it can afford,
// all through the on-screen controls.

#include "platform/runtime/routine.h"

namespace korvane::content {

class AutoplayMenu {
public:
    // Ends back on the menu screen.
    static engine::Routine Play();
};

}  // namespace korvane::content
