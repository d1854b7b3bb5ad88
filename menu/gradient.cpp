/*
 * Finds the vertical extent of the mesh, then colours each vertex by its relative height.
 */
#include "menu/gradient.h"

#include <algorithm>

void Gradient::ModifyMesh(std::vector<engine::UiVertex>& vertices) {
    if (vertices.empty()) return;
    float lowest = vertices.front().position.y;
    float highest = lowest;
    for (const auto& v : vertices) {
        lowest = std::min(lowest, v.position.y);
        highest = std::max(highest, v.position.y);
    }
    const float span = highest - lowest;
    // With heights from 10 to 30, a vertex at 15 gets a quarter of topColor.
    for (auto& v : vertices)
        v.color = span > 0 ? engine::Color::Lerp(bottomColor, topColor, (v.position.y - lowest) / span)
                           : bottomColor;
}
