#pragma once
// The authored mission entries of the mission screen; nothing reads or fills them yet.

#include <string>
#include <vector>

#include "platform/runtime/game_object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class MissionSelection : public engine::Behaviour {
public:
    struct Mission {
        std::string name;
        engine::Ref<engine::GameObject> _Object;
        engine::Ref<engine::Image> lockImage;
        engine::Ref<engine::Image> progressBar;
        engine::Ref<engine::Text> percentage;
    };
    std::vector<Mission> missions;
};
