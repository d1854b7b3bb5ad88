#pragma once
// One statistic of the player's record, such as enemies killed or time survived.

#include <string>

namespace Korvane::Statistics {

enum class Type : int { EnemyKill = 0, BombPlant = 1, BombDefuse = 2, RescueMission = 3, SurvivalTime = 4 };
enum class TextType : int { None = 0, String = 1, Time = 2 };

const char* Name(Type t);

struct StatsData {
    std::string Title;
    std::string description;
    int max = 0;
    int current = 0;
    TextType textType = TextType::String;
    Type type = Type::EnemyKill;

    // current = min(max, current + value), without overflowing.
    void AddValue(int value);
};

}  // namespace Korvane::Statistics
