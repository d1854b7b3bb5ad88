/*
 * Connects a box's two buttons to Dialog's static yes and no events once the box starts. The click
 * handlers look Dialog up at each press and hold no reference to it.
 */
#include "core/dialog_box.h"

#include "core/dialog.h"
#include "platform/runtime/log.h"
#include "platform/ui/button.h"

namespace Korvane::Controller {

// The buttons are wired independently, so a box lacking one still answers through the other.
void DialogBox::Start() {
    if (positiveButton)
        positiveButton->onClick.AddListener(this, &DialogBox::PositiveButtonCallBack);
    else
        engine::Log::Error("DialogBox: '" + gameObject.name + "' has no positive button");
    if (negativeButton)
        negativeButton->onClick.AddListener(this, &DialogBox::NegativeButtonCallBack);
    else
        engine::Log::Error("DialogBox: '" + gameObject.name + "' has no negative button");
}

void DialogBox::PositiveButtonCallBack() {
    if (Dialog* dialog = Dialog::Instance())
        dialog->YesEventFire();
    else
        engine::Log::Error("DialogBox: no Dialog in the scene to answer yes");
}

void DialogBox::NegativeButtonCallBack() {
    if (Dialog* dialog = Dialog::Instance())
        dialog->NoEventFire();
    else
        engine::Log::Error("DialogBox: no Dialog in the scene to answer no");
    // Stands outside the test, so the box closes even when there is no Dialog to answer, and only
    // after NoEventFire has returned.
    gameObject.SetActive(false);
}

}  // namespace Korvane::Controller
