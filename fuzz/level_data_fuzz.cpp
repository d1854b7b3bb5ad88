// The level's shared data from game_data.json.
#include "asset_fuzz.h"
#include "content/level_data_reader.h"
#include "core/game_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return korvane::fuzz::ReadAsset(data, size, [](const nlohmann::json& asset, std::string& error) {
        // A new object for each input, so no values carry over from one run to the next. ReadAsset
        // checks the error text if the read fails.
        Korvane::Controller::GameData level;
        return korvane::content::LevelDataReader::Read(asset, level, error);
    });
}
