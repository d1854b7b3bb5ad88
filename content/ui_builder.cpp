/*
 * Builds UI objects in layers: Rect makes a named child with its rectangle, and Image, Text,
 * Button and Slider add their components to such a child. Placed and Stretch differ from Rect in
 * the anchors they set. The helpers keep no state and return a reference to what they made, so
 * callers can adjust it further.
 */
#include "content/ui_builder.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace korvane::content::ui {

engine::Canvas& Canvas(const std::string& name, int sortingOrder) {
    auto& go = engine::GameObject::Create(name);
    engine::RectTransform::Of(go);
    auto& canvas = go.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    // The whole 1920 x 1080 layout fits any screen: a wider one (a 20:9 phone) or a squarer one
    // (a 4:3 tablet) only adds room, where a blend of width and height pushed edge rows off.
    canvas.scaleMode = engine::Canvas::ScaleMode::Expand;
    return canvas;
}

engine::GameObject& Rect(engine::Transform& parent, const std::string& name, engine::Vector2 position,
                         engine::Vector2 size) {
    auto& go = engine::GameObject::Create(name, &parent);
    auto& rect = engine::RectTransform::Of(go);
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return go;
}

engine::GameObject& Placed(engine::Transform& parent, const std::string& name, engine::Vector2 centre,
                           engine::Vector2 size) {
    auto& go = engine::GameObject::Create(name, &parent);
    auto& rect = engine::RectTransform::Of(go);
    // Both anchors meet at the parent's bottom-left corner, so sizeDelta is the full size and the
    // position counts from there: {960, 540} is the middle of a 1920 x 1080 parent.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(centre);
    return go;
}

engine::GameObject& Stretch(engine::Transform& parent, const std::string& name) {
    auto& go = engine::GameObject::Create(name, &parent);
    auto& rect = engine::RectTransform::Of(go);
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    // With the anchors on opposite corners, sizeDelta is added to the parent's size, so zero
    // matches the parent exactly and keeps matching when it resizes.
    rect.sizeDelta = {0, 0};
    rect.SetAnchoredPosition({0, 0});
    return go;
}

engine::Image& Image(engine::Transform& parent, const std::string& name, engine::Vector2 position,
                     engine::Vector2 size, std::shared_ptr<engine::Sprite> sprite, engine::Color color) {
    auto& image = Rect(parent, name, position, size).AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
}

engine::Text& Text(engine::Transform& parent, const std::string& name, const std::string& text,
                   engine::Vector2 position, engine::Vector2 size) {
    auto& t = Rect(parent, name, position, size).AddComponent<engine::Text>();
    t.text = text;
    // Holds for each label made here, so a press on the words goes to what lies behind them.
    t.raycastTarget = false;
    return t;
}

engine::Button& Button(engine::Transform& parent, const std::string& name, const std::string& caption,
                       engine::Vector2 position, engine::Vector2 size) {
    auto& go = Rect(parent, name, position, size);
    go.AddComponent<engine::Image>();
    auto& button = go.AddComponent<engine::Button>();
    // The caption's rectangle is as large as the button and centred on it.
    Text(go.transform, "Text", caption, {0, 0}, size);
    return button;
}

engine::Slider& Slider(engine::Transform& parent, const std::string& name, engine::Vector2 position,
                       float min, float max, float value) {
    auto& go = Rect(parent, name, position, {400, 40});
    go.AddComponent<engine::Image>();
    auto& slider = go.AddComponent<engine::Slider>();
    // The limits go in before the value, so the value is set against the final range, and setting
    // it raises no change event.
    slider.SetMinValue(min);
    slider.SetMaxValue(max);
    slider.SetValueWithoutNotify(value);
    return slider;
}

}  // namespace korvane::content::ui
