// A level's layout from assets/levels/.
#include "asset_fuzz.h"
#include "content/level_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return korvane::fuzz::ReadAssetText(data, size, [](const std::string& text, std::string& error) {
        korvane::content::LevelLayout layout;
        const bool ok = korvane::content::LevelMap::Parse(text, layout, error);
        // Only an accepted layout goes on to this step, which must cope with whatever Parse lets
        // through; its result is not examined.
        if (ok) (void)korvane::content::LevelMap::NavSources(layout);
        return ok;
    });
}
