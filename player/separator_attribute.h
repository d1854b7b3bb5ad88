#pragma once
// Marks a field for a separator line in an inspector; the game never reads it.

#include <string>
#include <utility>

namespace Korvane::Player {

struct SeparatorAttribute {
    std::string title;

    SeparatorAttribute() = default;
    explicit SeparatorAttribute(std::string t) : title(std::move(t)) {}
};

}  // namespace Korvane::Player
