#pragma once
// One message from the mission handler to the mission panel.

#include <memory>
#include <string>

#include "platform/runtime/game_object.h"

namespace engine {
class Sprite;
}

namespace Korvane::Mission {

struct MissionDetail {
    float missionTime = 30;
    std::string missionTitle = "Mission 1";
    bool isIncremented = false;
    int maxNumber = 1;
    int minNumber = 1;  // steps done
    std::shared_ptr<engine::Sprite> iconSprite;
    engine::Ref<engine::Transform> targetObject;
};

}  // namespace Korvane::Mission
