#include "core/game_data.h"

#include <nlohmann/json.hpp>

#include "platform/runtime/log.h"

namespace Korvane::MiniMap {

const char* Name(MM_ItemType t) {
    switch (t) {
        case MM_ItemType::Enemy:
            return "Enemy";
        case MM_ItemType::Player:
            return "Player";
        case MM_ItemType::AirPlane:
            return "AirPlane";
        case MM_ItemType::SkyDiver:
            return "SkyDiver";
        case MM_ItemType::Sniper:
            return "Sniper";
        case MM_ItemType::BombPlantingPoint:
            return "BombPlantingPoint";
        case MM_ItemType::BombDefuse:
            return "BombDefuse";
        case MM_ItemType::Hostages:
            return "Hostages";
        case MM_ItemType::SniperEnemy:
            return "SniperEnemy";
        case MM_ItemType::PickUp:
            return "PickUp";
        case MM_ItemType::Weapon:
            return "Weapon";
        case MM_ItemType::Survival:
            return "Survival";
        case MM_ItemType::OutFits:
            return "OutFits";
        case MM_ItemType::Equipment:
            return "Equipment";
        case MM_ItemType::Melee:
            return "Melee";
        case MM_ItemType::Explosive:
            return "Explosive";
    }
    return "Unknown";
}

bool IsMM_ItemType(int v) {
    switch (v) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 20:
        case 50:
        case 51:
        case 52:
        case 53:
        case 70:
        case 71:
        case 72:
        case 73:
        case 74:
        case 75:
        case 76:
            return true;
        default:
            return false;
    }
}

}  // namespace Korvane::MiniMap

namespace Korvane::Controller {

using nlohmann::json;

const MiniMap::MM_Item* GameData::GetMiniMapItem(MiniMap::MM_ItemType type) const {
    for (const auto& item : minMap.mm_Items)
        if (item.Type == type) return &item;
    engine::Log::Error(std::string(MiniMap::Name(type)) + " Add Item Data .......GameData.");
    return nullptr;
}

std::shared_ptr<engine::Sprite> GameData::getMissionIcon(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= _mission.icons.size()) {
        engine::Log::Error("GameData: no mission icon " + std::to_string(id));
        return nullptr;
    }
    return _mission.icons[static_cast<std::size_t>(id)];
}

bool GameData::Load(const json& asset, std::string& error) {
    try {
        return LoadChecked(asset, error);
    } catch (const json::exception& e) {
        error = std::string("a value has the wrong type (") + e.what() + ")";
        return false;
    }
}

bool GameData::LoadChecked(const json& asset, std::string& error) {
    if (!asset.is_object()) {
        error = "the level data must be a JSON object";
        return false;
    }
    GameData g;
    auto str = [](const json& o, const char* k, std::string& out) {
        if (auto it = o.find(k); it != o.end() && it->is_string()) out = it->get<std::string>();
    };
    if (auto it = asset.find("data"); it != asset.end()) {
        if (!it->is_object()) {
            error = "'data' must be an object";
            return false;
        }
        const json& d = *it;
        g._data.hasLockKey = d.value("hasLockKey", false);
        g._data.hasBomb = d.value("hasBomb", 0);
        g._data.hasDefuseKit = d.value("hasDefuseKit", 0);
        g._data.defuseTime = d.value("defuseTime", 10.0f);
        str(d, "bombPlantingIcon", g._data.bombPlantingIconName);
        str(d, "bombDefusingIcon", g._data.bombDefusingIconName);
        str(d, "doorOpenIcon", g._data.doorOpenIconName);
        str(d, "doorCloseIcon", g._data.doorCloseIconName);
    }
    if (auto it = asset.find("minMap"); it != asset.end()) {
        if (!it->is_object()) {
            error = "'minMap' must be an object";
            return false;
        }
        g.minMap.height = it->value("height", 100.0f);
        if (auto items = it->find("mm_Items"); items != it->end()) {
            if (!items->is_array()) {
                error = "'minMap.mm_Items' must be a list";
                return false;
            }
            for (const auto& e : *items) {
                if (!e.is_object() || !e.contains("Type") || !e["Type"].is_number_integer() ||
                    !MiniMap::IsMM_ItemType(e["Type"].get<int>())) {
                    error = "a minimap item has no valid 'Type'";
                    return false;
                }
                MiniMap::MM_Item item;
                item.Type = static_cast<MiniMap::MM_ItemType>(e["Type"].get<int>());
                item.name = e.value("name", std::string(MiniMap::Name(item.Type)));
                str(e, "Icon", item.iconName);
                item.Size = e.value("Size", 20.0f);
                if (auto c = e.find("IconColor"); c != e.end() && c->is_array() && c->size() == 4)
                    item.IconColor = {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(),
                                      (*c)[3].get<float>()};
                str(e, "Info", item.Info);
                g.minMap.mm_Items.push_back(std::move(item));
            }
        }
    }
    if (auto it = asset.find("mission"); it != asset.end()) {
        if (!it->is_object() || !it->contains("icons") || !(*it)["icons"].is_array()) {
            error = "'mission.icons' must be a list";
            return false;
        }
        for (const auto& name : (*it)["icons"])
            g._mission.iconNames.push_back(name.is_string() ? name.get<std::string>() : "");
        g._mission.icons.resize(g._mission.iconNames.size());
    }
    *this = std::move(g);
    return true;
}

}  // namespace Korvane::Controller
