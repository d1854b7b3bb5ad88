#pragma once
// Text placed in the world rather than on a canvas (a damage number over a soldier, a
// reminder over a bomb), turned to face whichever camera draws it.

#include <string>

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace engine {

class TextMesh3D : public Behaviour {
public:
    std::string text;
    Color color = Color::White();
    float characterSize = 1.0f;  // line height in metres, before the object's scale

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
