#pragma once
// The player bot's missions, beside its fight: it accepts every offer, heads for the running
// mission's target when no soldier is in sight, running while the way is long, opens a locked
// door on the way with the key from a spot the leaf does not swing over and walks round the
// open leaf, plants with the keypad view's button, holds the defuse button at a bomb and
// closes the missing-item notices. Snipers and guards fall to its fight.

#include <optional>

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"
#include "platform/runtime/routine.h"

namespace korvane::content {

class AutoplayMissions : public engine::Behaviour {
public:
    void Start() override;
    struct Way {
        engine::Vector3 to;  // where to walk next, or to look while staying
        bool run = false;    // the way left is long enough to sprint
        bool stay = false;   // wait here, clear of a door's swing
    };
    // Where to go next, from `from`, towards the running mission's target, while one runs: the
    // next turn of the way over the nav mesh, or the target itself when no way is known.
    static std::optional<Way> Goal(engine::Vector3 from);
    // A box the level goes on through is up: a mission's offer or time-out, or a notice of a
    // missing bomb, kit or key.
    static bool BoxShown();

private:
    engine::Routine Watch();
    engine::Routine Plant();
    engine::Routine Defuse();
};

}  // namespace korvane::content
