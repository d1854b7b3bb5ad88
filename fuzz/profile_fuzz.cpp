// The profile: the input as the authored asset, and as the saved document applied over the
// shipped asset and loaded from the save database.
#include <nlohmann/json.hpp>

#include "content/assets.h"
#include "content/json_reader.h"
#include "content/profile_reader.h"
#include "fuzz_input.h"
#include "menu/main_menu_manager.h"
#include "platform/storage/saves.h"

using korvane::content::ProfileReader;

namespace {
const nlohmann::json& Shipped() {
    static const nlohmann::json asset = [] {
        nlohmann::json j;
        std::string error;
        korvane::fuzz::Require(korvane::content::JsonReader::ParseFile(
                                   korvane::content::Assets::DefaultFolder() + "/profile.json", j, error),
                               "the shipped profile reads");
        return j;
    }();
    return asset;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvane::fuzz::Engine();
    const std::string_view text = korvane::fuzz::Text(data, size);
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    std::string error;
    if (!doc.is_discarded()) {
        MainMenuManager authored;
        if (!ProfileReader::ReadAuthored(doc, authored, error))
            korvane::fuzz::Require(!error.empty(), "a refused profile says why");
    }
    MainMenuManager profile;
    korvane::fuzz::Require(ProfileReader::ReadAuthored(Shipped(), profile, error),
                           "the shipped profile reads");
    if (!doc.is_discarded()) ProfileReader::ApplySave(doc, profile);

    // Stored text that may not be JSON at all goes through the save database.
    MainMenuManager loaded;
    korvane::fuzz::Require(ProfileReader::ReadAuthored(Shipped(), loaded, error),
                           "the shipped profile reads");
    engine::Saves::Put(MainMenuManager::kSaveName, text);
    ProfileReader::LoadSaved(loaded);
    for (const std::string& name : engine::Saves::Names()) engine::Saves::Remove(name);
    engine::Log::Clear();
    return 0;
}
