#pragma once
// The render phase: gathers what the frame looks like into a DrawList for the backend. With
// no backend (headless) nothing is gathered, so a headless frame pays nothing; tests and
// tools gather on demand.

#include "platform/render/draw_list.h"

namespace engine {

class RenderBackend;

class Rendering {
public:
    // Fills `out` (cleared first) from the current World at the current screen size.
    static void Gather(DrawList& out);
    // The backend the render phase hands each frame to; null turns gathering off. The
    // backend must outlive its installation (or be uninstalled first).
    static void SetBackend(RenderBackend* backend);
    static RenderBackend* Backend();
};

}  // namespace engine
