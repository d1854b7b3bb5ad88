#pragma once
// The level's message boxes: a small box for notices and a large, full-screen one for
// decisions, with a title, an instruction, an optional picture and up to two buttons whose
// presses are published on the static YesButton and NoButton events.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/runtime/event.h"
#include "platform/runtime/game_object.h"

namespace engine {
class Sprite;
}

namespace Korvane::Controller {

class DialogBox;

// A text of a dialog that may be absent: a null pointer or std::nullopt leaves its widget
// hidden. A null `const char*` is absent too, never read.
struct DialogText {
    DialogText() = default;
    DialogText(std::nullptr_t) {}
    DialogText(std::nullopt_t) {}
    DialogText(const char* s) {
        if (s) value = s;
    }
    DialogText(std::string s) : value(std::move(s)) {}
    DialogText(std::string_view s) : value(std::string(s)) {}

    bool Present() const { return value.has_value(); }
    // Empty when absent.
    const std::string& OrEmpty() const;

    std::optional<std::string> value;
};

class Dialog : public engine::Behaviour {
public:
    static Dialog* Instance();
    // Fired by the positive and negative buttons of either box. Dialog never clears them:
    // a caller removes its handlers once its decision is taken.
    static inline engine::Event<> YesButton;
    static inline engine::Event<> NoButton;

    engine::Ref<DialogBox> smallPopUp;
    engine::Ref<DialogBox> largePopUp;
    engine::Ref<DialogBox> currentDialogBox;  // the box of the last Show; none before it

    // A notice (small, no buttons) closes itself after 3 s; anything else stays until a
    // button or a caller hides it.
    void Show(DialogText title, DialogText positiveButtonText, DialogText negativeButtonText,
              DialogText instruction, std::shared_ptr<engine::Sprite> image, bool fullScreen);
    // The object of the current box; before any Show the small box is hidden and the large
    // box's object is returned. Null only when the scene lacks the box.
    engine::GameObject* getActivePopup();
    void DeActive();
    // Hides the small box when it still shows the notice of that title; any other box, and a
    // notice shown since, stay.
    void HideNotice(std::string_view title);
    void YesEventFire() { YesButton.Invoke(); }
    void NoEventFire() { NoButton.Invoke(); }

private:
    // The notice's own close: it hides the small box only, so a full-screen box shown since
    // never vanishes under it.
    void CloseNotice();
    void StopSprint();

    static engine::Ref<Dialog> _instance;
};

}  // namespace Korvane::Controller
