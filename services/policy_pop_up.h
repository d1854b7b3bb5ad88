#pragma once
// The recurring privacy-policy prompt: shown at the first activation of its object in a run
// and then at every (DelayNextToShow + 1)th, unless the policy was agreed to.

#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"

class PolicyPopUp : public engine::Behaviour {
public:
    engine::Prefab PopUp;  // a DialogBox template
    // Where the prompt goes; the first canvas in the scene when unset.
    engine::Ref<engine::GameObject> popUpParent;
    int DelayNextToShow = 3;
    // Shared by every prompt for the whole run.
    static inline int PopUpEnablingCounter = 0;

    void OnEnable() override;

private:
    void Show();
};
