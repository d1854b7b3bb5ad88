/*
 * Fills the menu's profile in two layers: the authored asset first, then the player's save on top.
 * ReadAuthored is strict and changes the profile only if the whole asset is free of faults, while
 * ApplySave keeps every good value and logs the faults. LoadSaved fetches and parses the stored
 * text and passes it to ApplySave. The authored layer must be in place before a save is applied,
 * because saved stats and achievements are matched against the authored lists. A JsonReader
 * collects the faults, and its Scope objects record where in the JSON the reading currently is.
 */
#include "content/profile_reader.h"

#include <algorithm>
#include <limits>

#include "content/json_reader.h"
#include "menu/main_menu_manager.h"
#include "platform/runtime/log.h"
#include "platform/storage/saves.h"

namespace korvane::content {
namespace {

using nlohmann::json;
namespace Stats = Korvane::Statistics;
namespace Ach = Korvane::Achievements;

// Upper bounds for fields that have no tighter limit than their own type.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr double kFloatMax = std::numeric_limits<float>::max();

// The fields the asset and the save hold alike, each with its allowed range; a refused value
// leaves the field as it was (the default, or the authored value under a save).
void ReadDetails(JsonReader& r, const json& m, MainMenuDetails& d) {
    r.Int(m, "totalCash", d.totalCash, 0, kIntMax);
    r.Int(m, "totalCoins", d.totalCoins, 0, kIntMax);
    r.Int(m, "totalXP", d.totalXP, 0, kIntMax);
    r.Int(m, "totalSpins", d.totalSpins, 0, kIntMax);
    r.Bool(m, "isSoundsON", d.isSoundsON);
    r.Bool(m, "isMusicON", d.isMusicON);
    r.Int(m, "selectedLevel", d.selectedLevel, 1, kIntMax);
    r.Int(m, "selectedMission", d.selectedMission, 1, kIntMax);
    r.Int(m, "unlockedLevels", d.unlockedLevels, 1, kIntMax);
    // The enum is read through an int that starts at the current setting, and is cast back only
    // when the reader accepts a value from 0 to 2, so no undefined setting gets in.
    int g = static_cast<int>(d.graphicsSettings);
    if (r.Int(m, "graphicsSettings", g, 0, 2)) d.graphicsSettings = static_cast<GraphicsSettings>(g);
    r.Float(m, "soundsVolume", d.soundsVolume, 0, 1);
    r.Float(m, "musicVolume", d.musicVolume, 0, 1);
    r.Float(m, "sensitivityValue", d.sensitivityValue, 0, kFloatMax, true);
}

// Reads an optional list of authored entries, each an object with a valid type.
template <class T, class F>
std::vector<T> ReadEntries(JsonReader& r, const json& asset, const char* key, F readEntry) {
    std::vector<T> out;
    // A null list gives an empty result, so the caller needs no separate case for it.
    const json* list = r.List(asset, key);
    if (!list) return out;
    JsonReader::Scope scope(r, key);
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& e = (*list)[i];
        const std::string at = JsonReader::Index(i);
        if (!e.is_object()) {
            r.AddFault(at, "is " + JsonReader::Show(e) + ", not an object");
            // The loop goes on after a bad entry, so one run reports the faults of the whole list.
            continue;
        }
        JsonReader::Scope entry(r, at);
        T item;
        readEntry(e, item);
        // An entry is added even if one of its fields was refused; the caller's check for faults
        // then discards the entire result.
        out.push_back(std::move(item));
    }
    return out;
}

}  // namespace

bool ProfileReader::ReadAuthored(const json& asset, MainMenuManager& profile, std::string& error) {
    JsonReader r("profile");
    if (!asset.is_object()) {
        error = "the profile must be a JSON object";
        return false;
    }
    // Everything is read into locals first, so the profile passed in stays as it was when the
    // asset is refused.
    MainMenuDetails d;
    if (const json* m = r.Object(asset, "mainMenuDetails")) {
        JsonReader::Scope scope(r, "mainMenuDetails");
        ReadDetails(r, *m, d);
        r.String(*m, "SoundOnIcon", d.soundOnIconName);
        r.String(*m, "SoundOffIcon", d.soundOffIconName);
        r.Int(*m, "totalMissions", d.totalMissions, 0, kIntMax);
        r.Int(*m, "totalLevel", d.totalLevel, 0, kIntMax);
    }
    auto stats =
        ReadEntries<Stats::StatsData>(r, asset, "gameStats", [&](const json& e, Stats::StatsData& s) {
            r.String(e, "Title", s.Title);
            r.String(e, "description", s.description);
            r.Int(e, "max", s.max, 0, kIntMax);
            r.Int(e, "current", s.current, 0, kIntMax);
            // textType is optional and starts from its default. The type is required, since saved
            // entries are matched by it, so the 0 here is never stored unless the asset gives it.
            int tt = static_cast<int>(s.textType), ty = 0;
            if (r.Int(e, "textType", tt, 0, 2)) s.textType = static_cast<Stats::TextType>(tt);
            if (r.RequiredInt(e, "type", ty, 0, 4)) s.type = static_cast<Stats::Type>(ty);
            // Runs after both numbers are read: with max 10 and current 15 the stat starts at 10.
            s.current = std::min(s.current, s.max);
        });
    auto achievements =
        ReadEntries<Ach::ItemData>(r, asset, "gameAchievements", [&](const json& e, Ach::ItemData& a) {
            r.String(e, "Title", a.Title);
            r.String(e, "description", a.description);
            r.Int(e, "max", a.max, 0, kIntMax);
            r.Int(e, "current", a.current, 0, kIntMax);
            r.Int(e, "valueOfReward", a.valueOfReward, 0, kIntMax);
            r.Bool(e, "isCompleted", a.isCompleted);
            r.Bool(e, "isRewadCollect", a.isRewadCollect);
            r.String(e, "icon", a.iconName);
            int ty = 0;
            if (r.RequiredInt(e, "type", ty, 0, 4)) a.type = static_cast<Ach::Type>(ty);
        });
    // The single point where faults count: one anywhere in the details, stats or achievements
    // refuses the whole asset.
    if (!r.Ok()) {
        error = r.Refusal();
        return false;
    }
    profile.SetAuthored(d, std::move(stats), std::move(achievements));
    return true;
}

void ProfileReader::ApplySave(const json& save, MainMenuManager& profile) {
    if (!save.is_object()) {
        engine::Log::Error("Profile save is not an object; the authored profile is used");
        return;
    }
    JsonReader r("Profile save");
    // A reference to the live details, so a value that is absent or refused in the save leaves the
    // authored one standing.
    auto& d = profile.mainMenuDetails;
    if (const json* m = r.Object(save, "mainMenuDetails")) {
        JsonReader::Scope scope(r, "mainMenuDetails");
        ReadDetails(r, *m, d);
    }
    // Tells a save with no list of claims from one whose list is empty: only the latter sets this
    // to true.
    profile.claimsSaved = false;
    if (const json* claimed = r.List(save, "claimedRewards")) {
        profile.claimsSaved = true;
        JsonReader::Scope scope(r, "claimedRewards");
        for (std::size_t i = 0; i < claimed->size(); ++i) {
            const json& flag = (*claimed)[i];
            if (flag.is_string())
                profile.claimedRewards.push_back(flag.get<std::string>());
            else
                r.AddFault(JsonReader::Index(i), "is " + JsonReader::Show(flag) + ", not a text");
        }
    }
    // A saved entry applies only where the authored list still has an entry of its kind.
    auto apply = [&](const char* key, std::size_t count, auto typeAt, auto applyEntry) {
        // Shared by stats and achievements: typeAt gives the authored type at an index, and
        // applyEntry writes the saved values into that entry.
        const json* list = r.List(save, key);
        if (!list) return;
        JsonReader::Scope scope(r, key);
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& e = (*list)[i];
            const std::string at = JsonReader::Index(i);
            int type = -1, current = 0;
            bool read = false;
            {
                // This scope closes before the mismatch check below, which names the index itself;
                // left open, the index would appear twice in that fault's place.
                JsonReader::Scope entry(r, at);
                if (!e.is_object()) r.AddFault("", "is " + JsonReader::Show(e) + ", not an object");
                // Both numbers must be valid before anything is applied, so an entry with a good
                // type but no current changes nothing.
                read = e.is_object() && r.RequiredInt(e, "type", type, 0, 4) &&
                       r.RequiredInt(e, "current", current, 0, kIntMax);
            }
            if (!read) continue;  // the entry's own fault is told
            // Entries match by position and type together: a saved entry at index 2 with type 3
            // applies only if the authored entry at index 2 is also type 3. The count is tested
            // first so that typeAt never reads past the end of the list.
            if (i >= count || typeAt(i) != type) {
                r.AddFault(at, "no longer matches the authored list and is dropped");
                continue;
            }
            // The scope is opened again so that faults found by applyEntry, such as a flag that is
            // not a boolean, carry the entry's index.
            JsonReader::Scope entry(r, at);
            applyEntry(i, e, current);
        }
    };
    apply(
        "gameStats", profile.gameStats.size(),
        [&](std::size_t i) { return static_cast<int>(profile.gameStats[i].type); },
        [&](std::size_t i, const json&, int current) {
            // The limit comes from the authored stat, not the save: if the authored max is 50 and
            // the save holds 80, the result is 50.
            profile.gameStats[i].current = std::min(profile.gameStats[i].max, current);
        });
    apply(
        "gameAchievements", profile.gameAchievements.size(),
        [&](std::size_t i) { return static_cast<int>(profile.gameAchievements[i].type); },
        [&](std::size_t i, const json& e, int current) {
            auto& entry = profile.gameAchievements[i];
            entry.current = current;
            // The two flags may be refused singly; the authored flag then stays while the saved
            // current is kept.
            r.Bool(e, "isCompleted", entry.isCompleted);
            r.Bool(e, "isRewadCollect", entry.isRewadCollect);
        });
    // Faults are only logged here, as the good values have already been written to the profile.
    if (!r.Ok()) engine::Log::Error(r.Summary());
    profile.MarkSaved();
}

void ProfileReader::LoadSaved(MainMenuManager& profile) {
    auto text = engine::Saves::Get(MainMenuManager::kSaveName);
    if (!text) return;  // a new player: the authored values stand
    // Parsing without exceptions turns broken text into a discarded value, handled below together
    // with valid JSON that is not an object.
    json save = json::parse(*text, nullptr, false);
    if (save.is_discarded() || !save.is_object()) {
        // Keep the unreadable save for inspection; never overwrite it.
        std::string aside;
        // Looks for the first unused name, so earlier copies are not replaced: with unreadable-1
        // and unreadable-2 present, this one becomes unreadable-3.
        for (int n = 1;; ++n) {
            aside = std::string(MainMenuManager::kSaveName) + ".unreadable-" + std::to_string(n);
            if (!engine::Saves::Has(aside)) break;
        }
        engine::Saves::Put(aside, *text);
        engine::Log::Error("The profile save could not be read; it was kept as '" + aside +
                           "' and play starts from the authored profile");
        // Leaves before ApplySave, so neither the authored values nor the claims are touched.
        return;
    }
    ApplySave(save, profile);
}

}  // namespace korvane::content
