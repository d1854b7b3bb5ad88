/*
 * Holds the points of a line and puts the component in the registry's line list while it is
 * enabled. Points can be set one by one only within the current count, so the count has to be set
 * first.
 */
#include "platform/render/line_renderer.h"

#include <string>

#include "platform/render/render_registry.h"
#include "platform/runtime/log.h"

namespace engine {

// A negative count becomes 0; cast directly to an unsigned size it would turn huge.
void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("LineRenderer '" + gameObject.name + "': no point " + std::to_string(index) + " of " +
                   std::to_string(PositionCount()));
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

// Unlike SetPosition, a bad index is not logged here and gives a default vector.
Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return {};
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Get().lines, this);
}

void LineRenderer::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Get().lines, this);
}

}  // namespace engine
