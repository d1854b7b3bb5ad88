/*
 * Keeps the line's points in a vector; SetPositionCount must make room before SetPosition can fill
 * a point.
 */
#include "platform/minimap/map_line.h"

#include <string>

#include "platform/runtime/log.h"

namespace engine {

void MapLine::SetPositionCount(int count) {
    // Growing keeps the old points and adds default ones, shrinking drops them from the end, and a
    // negative count empties the line.
    positions_.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
}

void MapLine::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("MapLine '" + gameObject.name + "': no point " + std::to_string(index));
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 MapLine::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return {};
    return positions_[static_cast<std::size_t>(index)];
}

}  // namespace engine
