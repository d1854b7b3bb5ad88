// The soldier kinds asset.
#include "asset_fuzz.h"
#include "content/soldier_prefab.h"

// Feeds arbitrary text through ReadAssetText to the soldier kinds parser, which gets a new
// SoldierKinds on every call.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return korvane::fuzz::ReadAssetText(data, size, [](const std::string& text, std::string& error) {
        korvane::content::SoldierKinds kinds;
        return korvane::content::SoldierKinds::Parse(text, kinds, error);
    });
}
