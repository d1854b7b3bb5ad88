#pragma once
// The level's shared data asset: objective counters (bombs, defuse kits, the door key), the
// defuse time, the icons of the objective buttons and missions, and the minimap settings.

#include <memory>
#include <string>
#include <vector>

#include "core/mm_item.h"

namespace Korvane::Controller {

class GameData {
public:
    struct Data {
        bool hasLockKey = false;
        int hasBomb = 0;
        int hasDefuseKit = 0;
        float defuseTime = 10;
        std::shared_ptr<engine::Sprite> bombPlantingIcon, bombDefusingIcon, doorOpenIcon, doorCloseIcon;
        std::string bombPlantingIconName, bombDefusingIconName, doorOpenIconName, doorCloseIconName;
    };
    struct MinMapData {
        float height = 100;
        std::vector<MiniMap::MM_Item> mm_Items;
    };
    struct Mission {
        std::vector<std::shared_ptr<engine::Sprite>> icons;
        std::vector<std::string> iconNames;
    };

    Data _data;
    MinMapData minMap;
    Mission _mission;

    bool HasKey() const { return _data.hasLockKey; }
    void SetHasKey(bool v) { _data.hasLockKey = v; }
    const std::shared_ptr<engine::Sprite>& DoorOpenIcon() const { return _data.doorOpenIcon; }
    const std::shared_ptr<engine::Sprite>& DoorCloseIcon() const { return _data.doorCloseIcon; }
    void SetBomb(int amount) { _data.hasBomb += amount; }
    bool HasBomb() const { return _data.hasBomb > 0; }
    void UsedBomb() { _data.hasBomb -= 1; }
    const std::shared_ptr<engine::Sprite>& BombPlantingIcon() const { return _data.bombPlantingIcon; }
    void SetDefuseKit(int amount) { _data.hasDefuseKit += amount; }
    bool HasDefuseKit() const { return _data.hasDefuseKit > 0; }
    void UsedDefuseKit() { _data.hasDefuseKit -= 1; }
    float DefuseTime() const { return _data.defuseTime; }
    void SetDefuseTime(float t) { _data.defuseTime = t; }
    const std::shared_ptr<engine::Sprite>& BombDefusingIcon() const { return _data.bombDefusingIcon; }
    float minMapHeight() const { return minMap.height; }
    void SetMinMapHeight(float h) { minMap.height = h; }

    // The first record of that kind; none (and an error line) when there is no record.
    const MiniMap::MM_Item* GetMiniMapItem(MiniMap::MM_ItemType type) const;
    // The icon of a mission number; none (and an error line) outside the list.
    std::shared_ptr<engine::Sprite> getMissionIcon(int id) const;
};

}  // namespace Korvane::Controller
