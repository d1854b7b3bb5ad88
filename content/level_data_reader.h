#pragma once
// Fills the level's shared data (objective counters, defuse time, icons, minimap settings) from
// the game_data asset through the shared JSON reader.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Korvane::Controller {
class GameData;
}

namespace korvane::content {

class LevelDataReader {
public:
    // Reads the asset; false with a message naming the first bad or missing field. Nothing of
    // the target changes on a refusal.
    static bool Read(const nlohmann::json& asset, Korvane::Controller::GameData& out, std::string& error);
};

}  // namespace korvane::content
