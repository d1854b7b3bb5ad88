#pragma once
// One of the level's two message boxes (the small notice box and the large, full-screen one):
// its widgets, filled in by Dialog, and its two buttons, which answer through Dialog's events.

#include "platform/runtime/game_object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Korvane::Controller {

class DialogBox : public engine::Behaviour {
public:
    engine::Ref<engine::Text> headingText;
    engine::Ref<engine::Text> instructionText;
    engine::Ref<engine::Image> displayImage;
    // Each button holds its caption in a child text.
    engine::Ref<engine::Button> positiveButton;
    engine::Ref<engine::Button> negativeButton;

    void Start() override;

    // Fires Dialog's YesButton; the box stays open for the handler to close.
    void PositiveButtonCallBack();
    // Fires Dialog's NoButton, then hides this box.
    void NegativeButtonCallBack();
};

}  // namespace Korvane::Controller
