/*
 * Moves the inventory between JSON and InventoryDetail. ReadInventoryRecords loads the authored
 * records strictly, refusing the whole asset at the first bad record, while ApplyInventorySave
 * lays a player's save over them and drops only the entries that do not fit. Loading ends by
 * taking a snapshot of the saved fields, and SaveInventoryIfChanged writes when the records differ
 * from it. So the order is authored records, then LoadSavedInventory, then the repeated save
 * calls.
 */
#include "content/inventory_records.h"

#include <cmath>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "inventory/inventory_detail.h"
#include "platform/runtime/log.h"
#include "platform/storage/saves.h"

namespace korvane::content {

using Korvane::Generic::InventoryGroup;
using Korvane::Generic::InventoryType;
using Korvane::Generic::WeaponGroup;
using Korvane::Inventory::Details;
using Korvane::Inventory::InventoryDetail;
using nlohmann::json;

namespace {

// None is tested on its own because the second test takes the name "None" as the sign of an
// unknown number and would refuse the real None as well.
bool KnownKind(int value) {
    return value == static_cast<int>(InventoryType::None) ||
           Korvane::Generic::Name(static_cast<InventoryType>(value)) != "None";
}

// What was last loaded or written, per record, so an unchanged inventory costs a comparison
// a frame and is not rewritten.
struct Held {
    InventoryType type;
    bool purchased;
    float amount;
    bool operator==(const Held&) const = default;
};
// One snapshot serves the whole program, so only one InventoryDetail can be tracked at a time.
std::vector<Held>& LastSaved() {
    static std::vector<Held> held;
    return held;
}
std::vector<Held> HeldOf(const InventoryDetail& records) {
    std::vector<Held> held;
    held.reserve(records.ivList.size());
    for (const auto& d : records.ivList) held.push_back({d.type, d.purchased, d.amount});
    return held;
}

// A missing or null key leaves `out` at its default. A value of the wrong type throws, and
// ReadInventoryRecords turns that into an error naming the record.
template <class T>
void Optional(const json& e, const char* key, T& out) {
    if (auto it = e.find(key); it != e.end() && !it->is_null()) out = it->get<T>();
}

// On failure `error` holds only the end of a sentence; the caller puts "record" and the index in
// front of it.
bool ReadRecord(const json& e, Details& d, std::string& error) {
    if (!e.is_object()) {
        error = "is not an object";
        return false;
    }
    auto type = e.find("type");
    if (type == e.end() || !type->is_number_integer() || !KnownKind(type->get<int>())) {
        error = "has no known 'type'";
        return false;
    }
    d.type = static_cast<InventoryType>(type->get<int>());
    int group = 0;
    Optional(e, "uiGroup", group);
    // Checked before the cast, so that no value outside the enum gets into a record. The test
    // relies on Explosives being the last group; one added after it would be refused until the
    // limit is moved. A missing group counts as 0.
    if (group < 0 || group > static_cast<int>(InventoryGroup::Explosives)) {
        error = "has an unknown 'uiGroup' " + std::to_string(group);
        return false;
    }
    d.uiGroup = static_cast<InventoryGroup>(group);
    int weaponGroup = static_cast<int>(WeaponGroup::None);
    Optional(e, "weaponGroup", weaponGroup);
    if (weaponGroup < 0 || weaponGroup > static_cast<int>(WeaponGroup::None)) {
        error = "has an unknown 'weaponGroup' " + std::to_string(weaponGroup);
        return false;
    }
    d.weaponGroup = static_cast<WeaponGroup>(weaponGroup);
    // The kind's own name is the default, which an authored "name" then replaces.
    d.name = std::string(Korvane::Generic::Name(d.type));
    Optional(e, "name", d.name);
    Optional(e, "IsShowDetail", d.IsShowDetail);
    Optional(e, "inappSKU", d.inappSKU);
    Optional(e, "weaponIndex", d.weaponIndex);
    Optional(e, "weaponShortDetails", d.weaponShortDetails);
    Optional(e, "damageValue", d.damageValue);
    Optional(e, "ammoPerClip", d.ammoPerClip);
    Optional(e, "priceInCash", d.priceInCash);
    Optional(e, "picked", d.picked);
    Optional(e, "purchased", d.purchased);
    Optional(e, "isReuse", d.isReuse);
    Optional(e, "isDirectApply", d.isDirectApply);
    Optional(e, "isWatchVideo", d.isWatchVideo);
    Optional(e, "isAmount", d.isAmount);
    Optional(e, "amountTitle", d.amountTitle);
    Optional(e, "amount", d.amount);
    Optional(e, "pickAmount", d.pickAmount);
    Optional(e, "ivSprite", d.ivSpriteName);
    if (d.priceInCash < 0 || !std::isfinite(d.amount) || !std::isfinite(d.pickAmount) || d.pickAmount < 0) {
        error = "has a negative price or pick amount, or an amount that is not a number";
        return false;
    }
    return true;
}

}  // namespace

// `out` is replaced only after every record has passed, so a failed load leaves the old records
// untouched.
bool ReadInventoryRecords(const json& asset, InventoryDetail& out, std::string& error) {
    auto list = asset.is_object() ? asset.find("ivList") : asset.end();
    if (!asset.is_object() || list == asset.end() || !list->is_array()) {
        error = "the inventory records need an 'ivList' array";
        return false;
    }
    InventoryDetail records;
    std::set<int> kinds;
    for (std::size_t i = 0; i < list->size(); ++i) {
        Details d;
        std::string fault;
        bool ok = false;
        try {
            ok = ReadRecord((*list)[i], d, fault);
        } catch (const json::exception& e) {
            fault = std::string("has a value of the wrong type (") + e.what() + ")";
        }
        // insert reports false in `second` when the kind is already in the set. Kinds must be
        // unique because ApplyInventorySave finds a record by its kind alone.
        if (ok && !kinds.insert(static_cast<int>(d.type)).second)
            fault = "repeats the kind " + std::string(Korvane::Generic::Name(d.type)), ok = false;
        if (!ok) {
            error = "record " + std::to_string(i) + " " + fault;
            return false;
        }
        records.ivList.push_back(std::move(d));
    }
    out = std::move(records);
    out.OnLoaded();
    return true;
}

// Writes only the kind and the two values a save restores. Everything else, such as prices and
// names, comes from the authored records each time, so changes to those reach existing players.
json InventorySave(const InventoryDetail& records) {
    json items = json::array();
    for (const auto& d : records.ivList)
        items.push_back(
            {{"type", static_cast<int>(d.type)}, {"purchased", d.purchased}, {"amount", d.amount}});
    return {{"version", 1}, {"ivList", items}};
}

// Records that the save does not mention keep their authored values, so a kind added later works
// with an older save.
void ApplyInventorySave(const json& save, InventoryDetail& records) {
    auto list = save.is_object() ? save.find("ivList") : save.end();
    if (!save.is_object() || list == save.end() || !list->is_array()) {
        engine::Log::Error("Inventory save has no record list; the authored records are used");
        return;
    }
    for (const json& e : *list) {
        auto type = e.is_object() ? e.find("type") : e.end();
        auto purchased = e.is_object() ? e.find("purchased") : e.end();
        auto amount = e.is_object() ? e.find("amount") : e.end();
        Details* d = nullptr;
        if (type != e.end() && type->is_number_integer() && KnownKind(type->get<int>()))
            d = records.getCurrentDetail(static_cast<InventoryType>(type->get<int>()));
        // The type tests stand before each get because reading a value of the wrong type would
        // throw. An amount of -1, for example, fails the last test and its entry is dropped.
        bool valid = d && purchased != e.end() && purchased->is_boolean() && amount != e.end() &&
                     amount->is_number() && std::isfinite(amount->get<double>()) &&
                     amount->get<double>() >= 0;
        if (!valid) {
            engine::Log::Error("Inventory save: the entry " + e.dump() +
                               " does not match a record and is dropped");
            continue;
        }
        d->purchased = purchased->get<bool>();
        d->amount = amount->get<float>();
        // `picked` is not in the save and is derived: an amount of 3 or a purchase sets it, while
        // 0 without a purchase leaves the authored value.
        if (d->amount > 0 || d->purchased) d->picked = true;
    }
    records.OnLoaded();
}

void LoadSavedInventory(InventoryDetail& records) {
    auto text = engine::Saves::Get(kInventorySaveName);
    if (!text) {
        LastSaved() = HeldOf(records);
        return;  // a new player: the authored records stand
    }
    // With exceptions switched off, text that is not JSON comes back as a discarded value, which
    // is tested next.
    json save = json::parse(*text, nullptr, false);
    if (save.is_discarded()) {
        std::string aside = engine::Saves::KeepAside(kInventorySaveName, *text);
        engine::Log::Error("The inventory save could not be read; it was kept as '" + aside +
                           "' and play starts from the authored records");
    } else {
        ApplyInventorySave(save, records);
    }
    // Taken after the save has been applied, so the loaded state itself does not count as a
    // change.
    LastSaved() = HeldOf(records);
}

// Records are compared by position, and a different number of them counts as a change.
// LoadSavedInventory has to run before the first call: against an empty snapshot any records look
// changed and would be written over the stored save.
void SaveInventoryIfChanged(InventoryDetail& records) {
    const auto& last = LastSaved();
    bool unchanged = last.size() == records.ivList.size();
    for (std::size_t i = 0; unchanged && i < last.size(); ++i) {
        const Details& d = records.ivList[i];
        unchanged = last[i] == Held{d.type, d.purchased, d.amount};
    }
    if (unchanged) return;
    // The snapshot moves on only when Put reports success, so after a failed write the next call
    // tries again.
    if (engine::Saves::Put(kInventorySaveName, InventorySave(records).dump())) LastSaved() = HeldOf(records);
}

}  // namespace korvane::content
