#pragma once
// Small helpers that build the UI objects scenes and prefabs are made of.

#include <memory>
#include <string>

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace engine {
class Button;
class Canvas;
class Image;
class RectTransform;
class Slider;
class Sprite;
class Text;
}  // namespace engine

namespace korvane::content::ui {

// A screen-filling canvas at the reference resolution, scaled so that all of it fits the screen.
engine::Canvas& Canvas(const std::string& name, int sortingOrder = 0);
// An object with a rectangle, centred in its parent at `position` with `size`.
engine::GameObject& Rect(engine::Transform& parent, const std::string& name, engine::Vector2 position,
                         engine::Vector2 size);
// An object with a rectangle placed by its centre, measured from the parent's bottom-left
// corner, as the menu's screens are laid out.
engine::GameObject& Placed(engine::Transform& parent, const std::string& name, engine::Vector2 centre,
                           engine::Vector2 size);
// A rectangle stretched over its whole parent.
engine::GameObject& Stretch(engine::Transform& parent, const std::string& name);
engine::Image& Image(engine::Transform& parent, const std::string& name, engine::Vector2 position,
                     engine::Vector2 size, std::shared_ptr<engine::Sprite> sprite = nullptr,
                     engine::Color color = engine::Color::White());
engine::Text& Text(engine::Transform& parent, const std::string& name, const std::string& text,
                   engine::Vector2 position, engine::Vector2 size = {400, 60});
// A button with an image and a caption child; the caption does not block presses.
engine::Button& Button(engine::Transform& parent, const std::string& name, const std::string& caption,
                       engine::Vector2 position, engine::Vector2 size = {240, 90});
engine::Slider& Slider(engine::Transform& parent, const std::string& name, engine::Vector2 position,
                       float min, float max, float value);

}  // namespace korvane::content::ui
