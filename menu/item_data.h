#pragma once
// One achievement: a goal of some kind with its progress and reward.

#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace Korvane::Achievements {

enum class Type : int { EnemyKill = 0, BombPlant = 1, BombDefuse = 2, RescueMission = 3, SniperEnemy = 4 };

const char* Name(Type t);

struct ItemData {
    std::string Title;
    std::string description;
    int max = 0;
    int current = 0;  // may pass max until the achievements screen marks it completed
    int valueOfReward = 100;
    bool isCompleted = false;
    bool isRewadCollect = false;
    std::string iconName;  // the authored sprite name
    std::shared_ptr<engine::Sprite> icon;
    Type type = Type::EnemyKill;
};

}  // namespace Korvane::Achievements
