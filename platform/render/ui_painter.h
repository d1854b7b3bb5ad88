#pragma once
// Paints the draw list's UI items into a Dear ImGui draw list (so that texts come with ImGui's
// font), back to front: rectangles in their drawn colour (filled bars only up to their fill),
// sprites as their pictures tinted by that colour and labelled with the picture's name, texts
// at their alignment; a button darker while pressed and faded while not interactable, a
// slider's handle, a drop-down's arrow.

#include <functional>

#include "platform/render/draw_list.h"

struct ImDrawList;

namespace engine {

class UiPainter {
public:
    // The ImGui texture id of a picture (the backend's GL texture).
    using TextureId = std::function<void*(const Texture*)>;
    // Returns the items painted.
    static int Paint(ImDrawList& list, const DrawList& frame, const TextureId& textureId);
};

}  // namespace engine
