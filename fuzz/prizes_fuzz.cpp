// The menu's prizes asset.
#include "asset_fuzz.h"
#include "content/prize_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return korvane::fuzz::ReadAsset(data, size, [](const nlohmann::json& asset, std::string& error) {
        korvane::content::PrizeAssets::Data prizes;
        const bool ok = korvane::content::PrizeAssets::Read(asset, prizes, error);
        // The count is checked only on success: an asset with six or eight gifts has to be
        // refused, with an error text.
        if (ok) korvane::fuzz::Require(prizes.loginGifts.size() == 7, "a week of login gifts");
        return ok;
    });
}
