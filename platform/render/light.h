#pragma once
// A light of the level: a directional one (the sun: its transform's forward is where it
// shines) or a point light that fades out over its range.

#include "platform/render/draw_list.h"
#include "platform/runtime/game_object.h"

namespace engine {

class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;

    // The first enabled directional light: the level's sun.
    static Light* Sun();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
