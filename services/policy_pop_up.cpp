/*
 * Shows the privacy prompt on some activations of its object and counts the rest in a static
 * counter, until agreement is stored in the preferences.
 */
#include "services/policy_pop_up.h"

#include "platform/runtime/log.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui.h"
#include "services/dialog_box.h"

void PolicyPopUp::OnEnable() {
    if (engine::Prefs::GetFloat("PolicyAgreed", 0) != 0) return;
    if (PopUpEnablingCounter == 0) {
        Show();
        ++PopUpEnablingCounter;
        return;
    }
    // With DelayNextToShow 3 the first activation shows the prompt, the next two raise the counter
    // to 3, the fourth makes it 4 and resets it to 0, and the fifth shows the prompt again.
    if (++PopUpEnablingCounter > DelayNextToShow) PopUpEnablingCounter = 0;
}

void PolicyPopUp::Show() {
    if (!PopUp) {
        engine::Log::Error("PolicyPopUp: no popup template");
        return;
    }
    engine::GameObject* parent = popUpParent.Get();
    if (!parent) {
        const auto canvases = engine::Ui::Canvases();
        if (!canvases.empty()) parent = &canvases.front()->gameObject;
    }
    engine::GameObject& go = engine::Instantiate(PopUp, parent ? &parent->transform : nullptr);
    if (auto* box = go.GetComponent<DialogBox>())
        box->ShowQuestion("Privacy Policy Guide", "Privacy Policy Guide",
                          "Do you want to subscribe updates ?");
    else
        engine::Log::Error("PolicyPopUp: the popup template has no DialogBox");
}
