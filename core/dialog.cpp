/*
 * Fills and shows one of two message boxes and closes the small one by timer when it is a mere
 * notice. Show picks the box, hides its optional widgets, then turns on those it was given content
 * for, and remembers the box in currentDialogBox for getActivePopup, DeActive and HideNotice. The
 * timer is scheduled under a single name, which lets a new Show, DeActive or HideNotice cancel it.
 * Button presses do not pass through this code; they reach callers through the static events.
 */
#include "core/dialog.h"

#include <vector>

#include "core/dialog_box.h"
#include "core/game_controller.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/trace.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "player/input_control.h"
#include "services/ads_manager.h"

namespace Korvane::Controller {

namespace {

// The name under which the notice's close is scheduled and cancelled.
constexpr const char* kNoticeClose = "DeActive";
constexpr float kNoticeSeconds = 3.0f;

// Switches off the widget's whole game object, children included. Null is accepted, so callers can
// pass a reference's Get() without testing it first.
void Hide(engine::Component* widget) {
    if (widget) widget->gameObject.SetActive(false);
}

// One line naming every widget the box lacks, so a badly built box is reported once a Show.
void ReportMissing(const DialogBox& box) {
    std::vector<const char*> missing;
    if (!box.headingText) missing.push_back("headingText");
    if (!box.instructionText) missing.push_back("instructionText");
    if (!box.displayImage) missing.push_back("displayImage");
    if (!box.positiveButton) missing.push_back("positiveButton");
    if (!box.negativeButton) missing.push_back("negativeButton");
    if (missing.empty()) return;
    std::string line = "Dialog: box '" + box.gameObject.name + "' has no";
    // The first name follows a space and the later ones a comma, giving for example "has no
    // headingText, displayImage".
    for (std::size_t i = 0; i < missing.size(); ++i) line += std::string(i ? ", " : " ") + missing[i];
    engine::Log::Error(line);
}

// The button is activated before its caption is looked up, so one without a caption text still
// appears and can be pressed; only an error line tells of it. The search takes in inactive
// children.
void ShowButton(engine::Button* button, const std::string& caption, const char* which) {
    if (!button) return;
    button->gameObject.SetActive(true);
    if (auto* text = button->GetComponentInChildren<engine::Text>(true))
        text->text = caption;
    else
        engine::Log::Error(std::string("Dialog: the ") + which + " button '" + button->Name() +
                           "' has no caption text");
}

}  // namespace

const std::string& DialogText::OrEmpty() const {
    // Static because a reference is returned: a local string would be gone by the time the caller
    // reads it.
    static const std::string kEmpty;
    return value ? *value : kEmpty;
}

engine::Ref<Dialog> Dialog::_instance;

Dialog* Dialog::Instance() {
    return engine::CachedInstance(_instance);
}

// A button or instruction appears when its text is present, and an empty string counts as present:
// "" as the positive caption shows a blank button, while nullptr keeps it hidden.
void Dialog::Show(DialogText title, DialogText positiveButtonText, DialogText negativeButtonText,
                  DialogText instruction, std::shared_ptr<engine::Sprite> image, bool fullScreen) {
    // A box shown now must not be closed by an earlier notice's timer.
    CancelInvoke(kNoticeClose);

    DialogBox* box = nullptr;
    if (fullScreen) {
        if (smallPopUp) Hide(smallPopUp.Get());
        box = largePopUp.Get();
    } else {
        box = smallPopUp.Get();
    }
    // Without a box nothing is traced, and currentDialogBox keeps the box of the previous
    // successful Show.
    if (!box) {
        engine::Log::Error(std::string("Dialog: no ") + (fullScreen ? "large" : "small") + " box to show \"" +
                           title.OrEmpty() + "\"");
        return;
    }
    currentDialogBox = box;
    box->gameObject.SetActive(true);
    if (fullScreen) StopSprint();

    ReportMissing(*box);
    // The box is reused, so whatever the last Show turned on is hidden before the new content is
    // chosen. The heading is left out because its text is overwritten every time, with an empty
    // string if there is no title.
    Hide(box->displayImage.Get());
    Hide(box->negativeButton.Get());
    Hide(box->instructionText.Get());
    Hide(box->positiveButton.Get());
    if (box->headingText) box->headingText->text = title.OrEmpty();

    if (image && box->displayImage) {
        engine::Image& picture = *box->displayImage;
        picture.gameObject.SetActive(true);
        // The sprite goes in before SetNativeSize, so that the sizing works on the new picture and
        // not on the previous one.
        picture.sprite = image;
        picture.SetNativeSize();
    }
    if (negativeButtonText.Present())
        ShowButton(box->negativeButton.Get(), negativeButtonText.OrEmpty(), "negative");
    if (positiveButtonText.Present())
        ShowButton(box->positiveButton.Get(), positiveButtonText.OrEmpty(), "positive");
    if (instruction.Present() && box->instructionText) {
        box->instructionText->gameObject.SetActive(true);
        box->instructionText->text = instruction.OrEmpty();
    }

    // Only the buttons and the size decide this: a small box with a picture and an instruction but
    // no captions still closes itself, while one with a single "OK" button waits.
    if (!positiveButtonText.Present() && !negativeButtonText.Present() && !fullScreen)
        Invoke(kNoticeClose, &Dialog::CloseNotice, kNoticeSeconds);

    engine::Trace::Emit("dialog", {{"title", title.OrEmpty()}, {"full_screen", fullScreen}});
    if (AdsManager* ads = AdsManager::Instance()) ads->SetEvent("Title :" + title.OrEmpty() + " / PopUp");
}

void Dialog::StopSprint() {
    // Only when held: the HUD's sprint action is a toggle and would otherwise start a sprint.
    auto* controller = Korvane::GameController::Instance();
    if (controller && controller->inputControl && controller->inputControl->sprintHold &&
        controller->uiController)
        controller->uiController->OnSprintButtonClick();
}

// Returns the box last shown, whether or not it is still visible. Calling it before any Show is
// not a pure query, as it hides the small box.
engine::GameObject* Dialog::getActivePopup() {
    if (currentDialogBox) return &currentDialogBox->gameObject;
    if (smallPopUp) Hide(smallPopUp.Get());
    if (largePopUp) return &largePopUp->gameObject;
    engine::Log::Error("Dialog: no large box");
    return nullptr;
}

// Works on whatever getActivePopup returns, so before any Show it hides both boxes. The pending
// notice close is cancelled as well, or it could fire on a box that was already dismissed.
void Dialog::DeActive() {
    if (engine::GameObject* popup = getActivePopup()) popup->SetActive(false);
    CancelInvoke(kNoticeClose);
}

// The notice is recognised by its heading text alone, so two notices in a row with the same title
// cannot be told apart: a call meant for the first also hides the second.
void Dialog::HideNotice(std::string_view title) {
    DialogBox* box = smallPopUp.Get();
    if (!box || !box->gameObject.ActiveSelf() || !box->headingText || box->headingText->text != title) return;
    Hide(box);
    // If the large box is current, the Show that opened it has already cancelled the notice timer,
    // so there is nothing to cancel here.
    if (currentDialogBox.Get() == box) CancelInvoke(kNoticeClose);
}

void Dialog::CloseNotice() {
    if (smallPopUp) Hide(smallPopUp.Get());
}

}  // namespace Korvane::Controller
