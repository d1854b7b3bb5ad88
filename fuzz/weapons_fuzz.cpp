// The weapons asset.
#include "asset_fuzz.h"
#include "content/weapon_arsenal.h"

// Hands the JSON that ReadAsset makes of each input to the weapons reader, with a new arsenal
// every call.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return korvane::fuzz::ReadAsset(data, size, [](const nlohmann::json& asset, std::string& error) {
        korvane::content::WeaponArsenal arsenal;
        return korvane::content::WeaponArsenal::Read(asset, arsenal, error);
    });
}
