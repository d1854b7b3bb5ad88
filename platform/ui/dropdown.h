#pragma once
// A choice among options. A click opens a list of the options below it (with a blocker over
// the rest of the screen that closes it); clicking an option chooses it. The value is always
// a valid index (0 with no options) and onValueChanged fires once for every change.

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/ui_event.h"

namespace engine {

class Button;
class Image;
class Sprite;
class Text;

class Dropdown : public Behaviour, public PointerHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    Dropdown();

    bool interactable = true;
    // After changing the options directly, RefreshShownValue shows the chosen one again.
    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    UiEvent<int> onValueChanged;

    int Value() const { return value_; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The button of an option in the open list, or null.
    Button* ItemButton(int index) const;

    bool IsInteractable() const override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnDisable() override;

private:
    void Set(int index, bool notify);
    void Choose(int index);

    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace engine
