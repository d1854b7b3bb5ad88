/*
 * Turns the weapons asset into records, and a record into the settings of a live weapon. Read
 * builds a local arsenal while one reader gathers the faults of the slot list and the grenade, and
 * the caller's arsenal is replaced only if the reader ends without any. ReadRecord handles the
 * fields that slot weapons and the grenade share, so the slot number is dealt with outside it.
 * ApplyTo is the later, separate step that copies a finished record onto a weapon object.
 */
#include "content/weapon_arsenal.h"

#include <limits>
#include <set>

#include "content/json_reader.h"
#include "platform/fpskit/weapon_behaviour.h"
#include "platform/fpskit/weapon_manager.h"

namespace korvane::content {

using nlohmann::json;

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr double kFloatMax = std::numeric_limits<float>::max();

void ReadRecord(JsonReader& r, const json& e, WeaponArsenal::Record& w) {
    r.RequiredString(e, "name", w.name);
    r.RequiredInt(e, "inventoryType", w.inventoryType, 0, kIntMax);
    r.RequiredFloat(e, "damage", w.damage, 0, kFloatMax);
    r.Float(e, "fireRate", w.fireRate, 0, kFloatMax);
    r.RequiredFloat(e, "range", w.range, 0, kFloatMax, true);
    r.RequiredInt(e, "magazineSize", w.magazineSize, 1, kIntMax);
    r.Float(e, "recoilUp", w.recoilUp, 0, 90);
    // Goes through a local so that the optional is filled only when the reader reports a value; an
    // explicit 0 thus stays distinct from a side kick that was left out.
    float side = 0;
    if (r.Float(e, "recoilSide", side, 0, 90)) w.recoilSide = side;
    r.Int(e, "pellets", w.pellets, 1, 1000);
    r.Float(e, "spread", w.spread, 0, 90);
    r.Float(e, "meleeSwingDelay", w.meleeSwingDelay, 0, kFloatMax);
    r.Float(e, "explosionRadius", w.explosionRadius, 0, kFloatMax);
    r.Float(e, "fuseTime", w.fuseTime, 0, kFloatMax);
    r.Bool(e, "canAim", w.canAim);
    r.Bool(e, "wholeMagReload", w.wholeMagReload);
}

}  // namespace

void WeaponArsenal::Record::ApplyTo(engine::fps::WeaponBehaviour& weapon) const {
    weapon.inventoryType = inventoryType;
    weapon.damage = damage;
    weapon.fireRate = fireRate;
    weapon.range = range;
    weapon.magazineSize = magazineSize;
    // Applying a record to a weapon already in use also resets its ammo to a full magazine.
    weapon.ammo = magazineSize;
    weapon.recoilUp = recoilUp;
    // With recoilUp 4 and no side value the weapon gets 2; with an explicit side value of 0 it
    // gets 0.
    weapon.recoilSide = recoilSide.value_or(recoilUp * 0.5f);
    weapon.pellets = pellets;
    weapon.spread = spread;
    weapon.meleeSwingDelay = meleeSwingDelay;
    weapon.explosionRadius = explosionRadius;
    weapon.fuseTime = fuseTime;
    weapon.canAim = canAim;
    weapon.wholeMagReload = wholeMagReload;
}

bool WeaponArsenal::Read(const json& asset, WeaponArsenal& out, std::string& error) {
    if (!asset.is_object()) {
        error = "the weapons must be a JSON object";
        return false;
    }
    JsonReader r("weapons");
    WeaponArsenal a;
    if (const json* list = r.List(asset, "weapons", true)) {
        JsonReader::Scope scope(r, "weapons");
        std::set<int> slots;
        for (std::size_t i = 0; i < list->size(); ++i) {
            JsonReader::Scope entry(r, JsonReader::Index(i));
            const json& e = (*list)[i];
            if (!e.is_object()) {
                r.AddFault("", "is " + JsonReader::Show(e) + ", not an object");
                // The entry is dropped but the loop goes on, so the entries after it are still
                // checked.
                continue;
            }
            // A slot is entered in the set only once it has been read as valid, so a bad slot is
            // not reported as a duplicate too. If two entries both say 3, the second insert fails
            // and the fault falls on the later one.
            Record w;
            // Slot 0 is the empty hands.
            if (r.RequiredInt(e, "slot", w.slot, 1, engine::fps::WeaponSlot::Count - 1) &&
                !slots.insert(w.slot).second)
                r.AddFault("slot", "is " + std::to_string(w.slot) + ", the slot of an earlier weapon");
            // Runs even after a slot fault, so the other fields of the entry are checked in the
            // same pass.
            ReadRecord(r, e, w);
            a.weapons.push_back(std::move(w));
        }
    }
    if (const json* g = r.Object(asset, "grenade")) {
        JsonReader::Scope scope(r, "grenade");
        // No slot is read here, so the grenade's record keeps the default 0.
        Record w;
        ReadRecord(r, *g, w);
        a.grenade = std::move(w);
    }
    if (!r.Ok()) {
        error = r.Refusal();
        return false;
    }
    out = std::move(a);
    return true;
}

}  // namespace korvane::content
