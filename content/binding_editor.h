#pragma once
// The settings screen's table of controls: a drop-down picks an action (move, fire, aim, ...),
// its button shows the key and controller button bound to it, and clicking that button takes
// the next key pressed as the action's new key, or the next controller button as its new button
// (Escape gives up, except for Pause, which it may be). A reset button brings every binding back
// to its default. The bindings are kept in the settings store.

#include "platform/runtime/game_object.h"

namespace engine {
class Button;
class Dropdown;
class Text;
}  // namespace engine

namespace korvane::content {

class BindingEditor : public engine::Behaviour {
public:
    // Builds the editor on the settings screen.
    static BindingEditor& Build(engine::Transform& screen);

    engine::Ref<engine::Dropdown> actions;
    engine::Ref<engine::Text> keyCaption;

    bool Listening() const { return listening_; }
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Listen();
    void ResetAll();
    void Show();
    const char* Action() const;

    bool listening_ = false;
};

}  // namespace korvane::content
