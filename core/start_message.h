#pragma once
// The briefing panel at the start of a level: it slides in, picks how many enemies the player
// must kill, tells the player and hands the number to the level controller.

#include "platform/runtime/game_object.h"
#include "platform/tween/tween_handle.h"

namespace engine {
class Text;
}

namespace Korvane::UI {

class StartMessage : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _PopUp;  // the sliding panel; this object when unset
    engine::Ref<engine::Text> description;
    int randomEnemy = 0;  // the kill target picked

    void OnEnable() override;

    void Message();
    // Bound to the panel's start button: slides the panel away and closes it.
    void StartMission();
    void Close();

private:
    void Slide(float y);
    engine::TweenHandle slide_;
};

}  // namespace Korvane::UI
