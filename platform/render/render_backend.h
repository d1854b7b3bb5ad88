#pragma once
// Something that draws a frame (the window's OpenGL renderer). Headless there is none, and
// then no draw list is gathered at all.

namespace engine {

struct DrawList;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Called in the render phase of every frame with the frame's list.
    virtual void Render(const DrawList& frame) = 0;
};

}  // namespace engine
