#pragma once
// Where a soldier was hit.

#include <cstdint>

namespace Korvane::AI {

enum class BodyPart : std::int32_t { None = 0, Head = 1, Leg = 2, Body = 3 };

const char* BodyPartName(BodyPart part);

}  // namespace Korvane::AI
