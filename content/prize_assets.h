#pragma once
// The menu's authored rewards from assets/prizes.json: the wheel's prizes, the seven login
// gifts and the in-app store's cards.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "store/bonus_item.h"
#include "store/in_app_item_data.h"

namespace korvane::content {

class PrizeAssets {
public:
    struct Data {
        std::vector<Korvane::Store::BonusItem> wheel;
        std::vector<int> loginGifts;  // cash of each day's gift, seven of them
        std::vector<Korvane::InAppStore::ItemData> inAppStore;
    };

    // Reads the folder's prizes.json; false with a message naming the file and the fault.
    static bool Load(const std::string& folder, std::string& error);
    // Reads an already parsed asset; false with a message naming the fault.
    static bool Read(const nlohmann::json& asset, Data& out, std::string& error);
    // The loaded prizes; the default asset folder's, read on first use, when none were
    // loaded (a broken asset is logged and gives no prizes).
    static const Data& Get();
};

}  // namespace korvane::content
