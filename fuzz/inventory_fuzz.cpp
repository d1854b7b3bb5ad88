// Inventory records: the input as the authored asset, and as the saved document applied over the
// shipped records and loaded from the save database.
#include "asset_fuzz.h"
#include "content/assets.h"
#include "content/inventory_records.h"
#include "inventory/inventory_detail.h"
#include "platform/storage/saves.h"

namespace content = korvane::content;
using Korvane::Inventory::InventoryDetail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The assets load once per process, and the engine is set up before them. Later inputs reuse
    // the stored result.
    static const bool loaded = [] {
        korvane::fuzz::Engine();
        std::string error;
        return content::Assets::Load(content::Assets::DefaultFolder(), error);
    }();
    korvane::fuzz::Require(loaded, "the shipped assets read");
    korvane::fuzz::ReadAsset(data, size, [](const nlohmann::json& asset, std::string& error) {
        InventoryDetail records;
        const bool ok = content::ReadInventoryRecords(asset, records, error);
        InventoryDetail saved = content::Assets::Inventory();
        // Runs even when the reader refused the asset, since a saved document can be wrong in the
        // same ways. It works on a local record set, and only the reader's result is returned.
        content::ApplyInventorySave(asset, saved);
        return ok;
    });
    InventoryDetail stored = content::Assets::Inventory();
    // The raw bytes are stored, so text that is not JSON, which ReadAsset drops early, reaches the
    // loader here.
    engine::Saves::Put(content::kInventorySaveName, korvane::fuzz::Text(data, size));
    content::LoadSavedInventory(stored);
    // Empties the save store so that one input's document cannot affect the next.
    for (const std::string& name : engine::Saves::Names()) engine::Saves::Remove(name);
    engine::Log::Clear();
    return 0;
}
