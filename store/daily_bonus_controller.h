#pragma once
// The prize wheel: chooses the prize before the pointer turns, then turns the pointer 5 to 8
// full turns onto the prize's angle, slowing as it nears it, and has the spin screen pay.
// A spin cut short by leaving the screen ends at once and pays all the same.

#include <memory>
#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"
#include "store/bonus_item.h"

namespace engine {
class AudioSource;
}

namespace Korvane::Store {

class DailySpinUIController;

class DailyBonusController : public engine::Behaviour {
public:
    std::vector<BonusItem> BonusItems;
    engine::Ref<engine::GameObject> Arrow;        // the pointer, turned about z
    engine::Ref<engine::AudioSource> SpineSound;  // the tick as the pointer passes a prize
    engine::Ref<engine::AudioSource> ChoiceEndedSound;
    int BonusGanado = -1;  // index of the chosen prize in the (sorted) list
    bool isRegularSpin = false;
    int id = 0;  // ID of the chosen prize

    // Starts a spin; false, and nothing turns, when no prize can be chosen.
    bool ChoiceRandom(bool isRegular);
    bool IsSpinning() const { return spinning_; }

    void OnDisable() override;

private:
    engine::Routine RotateRoutine(float current, float target, float speed);
    void TurnArrow(float degrees);
    void EndRandomChoice();

    engine::RoutineHandle rotation_;
    bool spinning_ = false;
    float current_ = 0;
    float target_ = 0;
};

}  // namespace Korvane::Store
