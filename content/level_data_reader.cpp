/*
 * Reads the game_data asset section by section into a local GameData and hands it over only when
 * no fault was found. One JsonReader gathers the faults of all sections, with a Scope for each
 * nested level so that messages carry the full path. A bad entry or section is skipped and reading
 * goes on, which lets the refusal count the later faults too. Optional fields that are absent keep
 * the defaults of the local object, not the values the target held before.
 */
#include "content/level_data_reader.h"

#include <limits>

#include "content/json_reader.h"
#include "core/game_data.h"

namespace korvane::content {

using Korvane::Controller::GameData;
using nlohmann::json;
namespace MiniMap = Korvane::MiniMap;

namespace {
constexpr int kIntMax = std::numeric_limits<int>::max();
// A double, since the reader compares limits in double before it narrows the value.
constexpr double kFloatMax = std::numeric_limits<float>::max();
}  // namespace

bool LevelDataReader::Read(const json& asset, GameData& out, std::string& error) {
    if (!asset.is_object()) {
        error = "the level data must be a JSON object";
        return false;
    }
    JsonReader r("game_data");
    GameData g;
    // A missing section is one fault and its fields are not reported one by one.
    if (const json* d = r.Object(asset, "data", true)) {
        JsonReader::Scope scope(r, "data");
        r.Bool(*d, "hasLockKey", g._data.hasLockKey);
        r.Int(*d, "hasBomb", g._data.hasBomb, 0, kIntMax);
        r.Int(*d, "hasDefuseKit", g._data.hasDefuseKit, 0, kIntMax);
        // The last argument makes the lower limit exclusive, so a defuse time of 0 is refused.
        r.RequiredFloat(*d, "defuseTime", g._data.defuseTime, 0, kFloatMax, true);
        r.String(*d, "bombPlantingIcon", g._data.bombPlantingIconName);
        r.String(*d, "bombDefusingIcon", g._data.bombDefusingIconName);
        r.String(*d, "doorOpenIcon", g._data.doorOpenIconName);
        r.String(*d, "doorCloseIcon", g._data.doorCloseIconName);
    }
    if (const json* m = r.Object(asset, "minMap", true)) {
        JsonReader::Scope scope(r, "minMap");
        r.RequiredFloat(*m, "height", g.minMap.height, 0, kFloatMax, true);
        if (const json* items = r.List(*m, "mm_Items", true)) {
            JsonReader::Scope list(r, "mm_Items");
            for (std::size_t i = 0; i < items->size(); ++i) {
                const json& e = (*items)[i];
                // Made afresh for each entry, and ended by `continue` as well, so the next index
                // never piles onto this one.
                JsonReader::Scope entry(r, JsonReader::Index(i));
                int type = -1;
                if (!r.RequiredInt(e, "Type", type)) continue;
                // Checked before the cast, so that only known kinds become enum values and reach
                // Name.
                if (!MiniMap::IsMM_ItemType(type)) {
                    r.AddFault("Type", "is " + std::to_string(type) + ", not a minimap item kind");
                    continue;
                }
                MiniMap::MM_Item item;
                item.Type = static_cast<MiniMap::MM_ItemType>(type);
                // The kind's own name is the default; a "name" text in the entry overrides it.
                item.name = MiniMap::Name(item.Type);
                r.String(e, "name", item.name);
                r.String(e, "Icon", item.iconName);
                r.Float(e, "Size", item.Size, 0, kFloatMax);
                if (const json* c = r.List(e, "IconColor")) {
                    JsonReader::Scope colour(r, "IconColor");
                    if (c->size() != 4) {
                        r.AddFault("", "must hold 4 numbers (red, green, blue, alpha)");
                    } else {
                        float rgba[4] = {1, 1, 1, 1};
                        // Float looks values up by key, so the four list entries are given names
                        // first. A bad green in entry 2 is then reported as
                        // "minMap.mm_Items[2].IconColor.g".
                        const json channels = {
                            {"r", (*c)[0]}, {"g", (*c)[1]}, {"b", (*c)[2]}, {"a", (*c)[3]}};
                        bool ok = true;
                        const char* names[] = {"r", "g", "b", "a"};
                        // The read stands before `&& ok` so that the remaining channels are still
                        // checked after one has failed.
                        for (int k = 0; k < 4; ++k) ok = r.Float(channels, names[k], rgba[k], 0, 1) && ok;
                        if (ok) item.IconColor = {rgba[0], rgba[1], rgba[2], rgba[3]};
                    }
                }
                r.String(e, "Info", item.Info);
                // An entry with a faulty optional field is still added here, but the fault makes
                // the whole asset refused below.
                g.minMap.mm_Items.push_back(std::move(item));
            }
        }
    }
    if (const json* mission = r.Object(asset, "mission", true)) {
        JsonReader::Scope scope(r, "mission");
        if (const json* icons = r.List(*mission, "icons", true)) {
            JsonReader::Scope list(r, "icons");
            for (std::size_t i = 0; i < icons->size(); ++i) {
                const json& name = (*icons)[i];
                if (!name.is_string()) {
                    r.AddFault(JsonReader::Index(i), "is " + JsonReader::Show(name) + ", not a text");
                    continue;
                }
                g._mission.iconNames.push_back(name.get<std::string>());
            }
            // Kept the same length as the names, so that an icon and its name share an index.
            g._mission.icons.resize(g._mission.iconNames.size());
        }
    }
    if (!r.Ok()) {
        error = r.Refusal();
        return false;
    }
    out = std::move(g);
    return true;
}

}  // namespace korvane::content
