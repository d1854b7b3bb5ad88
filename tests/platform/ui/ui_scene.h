#pragma once
// Builds small UI trees for tests: a canvas over the default 1920 x 1080 screen (so one canvas
// unit is one pixel) and widgets placed by the screen position of their centre.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/testing/test_world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace engine {
// Readable failure messages.
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{x " << r.x << ", y " << r.y << ", w " << r.width << ", h " << r.height << "}";
}
}  // namespace engine

namespace engine::testing {

inline Canvas& MakeCanvas(std::string name = "Canvas", int sortingOrder = 0) {
    auto& canvas = GameObject::Create(std::move(name)).AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

// Anchored at the parent's bottom-left corner, so on a canvas the anchored position is the
// centre in screen pixels.
inline GameObject& MakeWidget(std::string name, Transform& parent, Vector2 centre, Vector2 size) {
    GameObject& go = GameObject::Create(std::move(name), &parent);
    RectTransform& r = RectTransform::Of(go);
    r.anchorMin = r.anchorMax = {0, 0};
    r.sizeDelta = size;
    r.SetAnchoredPosition(centre);
    return go;
}

template <class T>
T& AddWidget(std::string name, Transform& parent, Vector2 centre, Vector2 size) {
    return MakeWidget(std::move(name), parent, centre, size).AddComponent<T>();
}

inline Button& MakeButton(std::string name, Transform& parent, Vector2 centre, Vector2 size = {100, 100}) {
    GameObject& go = MakeWidget(std::move(name), parent, centre, size);
    go.AddComponent<Image>();
    return go.AddComponent<Button>();
}

// A finger down for one frame and up the next, through the device input.
inline void Tap(World& world, Vector2 at) {
    Input::SetPointer(at, true);
    world.Step();
    Input::SetPointer(at, false);
    world.Step();
}

// A real engine with one canvas over the screen.
class UiTest : public ::testing::Test {
protected:
    World world;
    Canvas& canvas = MakeCanvas();
};

// Counts calls of the events it is subscribed to.
class Counter : public Behaviour {
public:
    int clicks = 0;
    std::vector<bool> presses;
    std::vector<float> values;
    void Click() { ++clicks; }
    void Press(bool down) { presses.push_back(down); }
    void Value(float v) { values.push_back(v); }
    void Index(int i) { values.push_back(static_cast<float>(i)); }
};

}  // namespace engine::testing
