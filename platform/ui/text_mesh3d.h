#pragma once
// Text placed in the 3D world rather than on a canvas (a damage number over a soldier, a
// reminder over a bomb).

#include <string>

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace engine {

class TextMesh3D : public Component {
public:
    std::string text;
    Color color = Color::White();
    float characterSize = 1.0f;
};

}  // namespace engine
