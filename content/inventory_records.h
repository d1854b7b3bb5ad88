#pragma once
// Reading the inventory records asset, and keeping what the player owns of it (the bought
// flags and the amounts held) in the save database beside the profile.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Korvane::Inventory {
class InventoryDetail;
}

namespace korvane::content {

// Reads the authored records: one per item kind, each with a known kind and group; false with
// a message naming the record and the fault.
bool ReadInventoryRecords(const nlohmann::json& asset, Korvane::Inventory::InventoryDetail& out,
                          std::string& error);

// The saved part of the records: per kind, bought or not and the amount held.
nlohmann::json InventorySave(const Korvane::Inventory::InventoryDetail& records);
// Applies a save over the authored records; entries for kinds without a record, or with bad
// values, are dropped with a log line.
void ApplyInventorySave(const nlohmann::json& save, Korvane::Inventory::InventoryDetail& records);

// The save database document the records live in.
inline constexpr const char* kInventorySaveName = "inventory";
// Loads the saved records over the authored ones (an unreadable save is kept aside).
void LoadSavedInventory(Korvane::Inventory::InventoryDetail& records);
// Writes the records when they differ from what was last loaded or written: the stores change
// the records' fields directly, so a change is found by comparing.
void SaveInventoryIfChanged(Korvane::Inventory::InventoryDetail& records);

}  // namespace korvane::content
