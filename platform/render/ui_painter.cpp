#include "platform/render/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/texture.h"

namespace engine {

namespace {

ImU32 ToImColor(Color c) {
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

Color Scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

struct Box {
    ImVec2 min, max;
};

// The UI counts from the bottom-left, ImGui from the top-left.
Box OnScreen(Rect r, float screenHeight) {
    return {{r.x, screenHeight - (r.y + r.height)}, {r.x + r.width, screenHeight - r.y}};
}

// The button's state shows on the graphics of its own object.
Color WithControlState(const GameObject* go, Color c) {
    if (!go) return c;
    if (auto* b = go->GetComponent<Button>()) {
        if (!b->IsInteractable()) return {c.r, c.g, c.b, c.a * 0.5f};
        if (b->IsPressed()) return Scaled(c, 0.7f);
    }
    return c;
}

float CanvasScale(const GameObject* go) {
    for (const Transform* t = go ? &go->transform : nullptr; t; t = t->Parent())
        if (auto* c = t->gameObject.GetComponent<Canvas>(); c && c->IsRootCanvas()) return c->ScaleFactor();
    return 1.0f;
}

void PaintText(ImDrawList& list, const DrawUiItem& item, Box box) {
    std::string text(item.text);
    ImFont* font = ImGui::GetFont();
    // ImGui's font is small for its size; half as big again reads like the authored text.
    float size = std::max(6.0f, static_cast<float>(item.fontSize) * CanvasScale(item.object) * 1.5f);
    // Long texts wrap inside their rectangle, between words: a box too narrow for one of its
    // words lets the text run over instead of breaking the word into letters.
    float wrap = std::max(box.max.x - box.min.x, size);
    for (std::size_t start = 0; start < text.size() && wrap > 0;) {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        if (font->CalcTextSizeA(size, 1e6f, 0.0f, text.data() + start, text.data() + end).x > wrap) wrap = 0;
        start = end + 1;
    }
    ImVec2 extent = font->CalcTextSizeA(size, 1e6f, wrap, text.c_str());
    int anchor = static_cast<int>(item.alignment);
    int column = anchor % 3, row = anchor / 3;  // left/centre/right, upper/middle/lower
    float x = column == 0   ? box.min.x
              : column == 1 ? (box.min.x + box.max.x - extent.x) * 0.5f
                            : box.max.x - extent.x;
    float y = row == 0   ? box.min.y
              : row == 1 ? (box.min.y + box.max.y - extent.y) * 0.5f
                         : box.max.y - extent.y;
    Color c = WithControlState(item.object, item.color);
    // A dark edge keeps a light caption readable on a light button.
    // Wrapped lines start at the rectangle's left; a short text keeps its alignment.
    if (wrap > 0 && extent.x >= wrap - 1) x = box.min.x;
    list.AddText(font, size, {x + 1, y + 1}, ToImColor({0, 0, 0, c.a * 0.8f}), text.c_str(), nullptr, wrap);
    list.AddText(font, size, {x, y}, ToImColor(c), text.c_str(), nullptr, wrap);
}

}  // namespace

int UiPainter::Paint(ImDrawList& list, const DrawList& frame, const TextureId& textureId) {
    const float height = static_cast<float>(frame.screenHeight);
    int items = 0;
    for (const DrawUiItem& item : frame.ui) {
        Box box = OnScreen(item.rect, height);
        if (item.kind == UiItemKind::Text) {
            PaintText(list, item, box);
            ++items;
            continue;
        }
        Color c = WithControlState(item.object, item.color);
        float fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
        Box shape = box;
        shape.max.x = box.min.x + (box.max.x - box.min.x) * fill;
        if (c.a > 0 && shape.max.x > shape.min.x) {
            void* id = item.kind == UiItemKind::Sprite && item.texture ? textureId(item.texture) : nullptr;
            if (id) {
                // Texture rows run bottom-up; a bar shows the left part of its picture.
                Rect uv = item.uv;
                list.AddImage(id, shape.min, shape.max, {uv.x, uv.y + uv.height},
                              {uv.x + uv.width * fill, uv.y}, ToImColor(c));
            } else {
                list.AddRectFilled(shape.min, shape.max, ToImColor(c));
            }
            ++items;
        }
        bool control = item.object && item.object->GetComponent<Button>();
        if (item.kind == UiItemKind::Sprite && item.texture && !control && item.fillAmount >= 1 &&
            box.max.y - box.min.y >= 24 && c.a > 0)
            list.AddText(ImGui::GetFont(), 12.0f, {box.min.x + 3, box.min.y + 2}, ToImColor(Scaled(c, 0.45f)),
                         item.texture->Name().c_str());
        if (!item.object) continue;
        if (auto* slider = item.object->GetComponent<Slider>(); slider && !slider->handleRect) {
            float x = box.min.x + (box.max.x - box.min.x) * slider->NormalizedValue();
            list.AddRectFilled({x - 6, box.min.y - 4}, {x + 6, box.max.y + 4}, IM_COL32(235, 235, 235, 255));
        }
        if (auto* dropdown = item.object->GetComponent<Dropdown>()) {
            float h = box.max.y - box.min.y;
            ImVec2 m{box.max.x - h * 0.5f, (box.min.y + box.max.y) * 0.5f};
            float s = h * 0.18f;
            ImU32 ink = IM_COL32(30, 30, 30, 255);
            if (dropdown->IsExpanded())
                list.AddTriangleFilled({m.x - s, m.y + s * 0.6f}, {m.x + s, m.y + s * 0.6f},
                                       {m.x, m.y - s * 0.6f}, ink);
            else
                list.AddTriangleFilled({m.x - s, m.y - s * 0.6f}, {m.x + s, m.y - s * 0.6f},
                                       {m.x, m.y + s * 0.6f}, ink);
        }
    }
    return items;
}

}  // namespace engine
