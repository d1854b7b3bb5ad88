/*
 * Turns prizes.json into typed lists and keeps one shared copy for the whole program. Load reads
 * and parses the file, Read checks the parsed value and fills a Data, and Get hands out the shared
 * copy, loading the default folder first if nothing is there yet. Checking is all or nothing: the
 * first bad entry refuses the whole asset, and the shared copy is replaced only after a full
 * success.
 */
#include "content/prize_assets.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/assets.h"
#include "platform/runtime/log.h"

using nlohmann::json;

namespace korvane::content {
namespace {

std::optional<PrizeAssets::Data>& Loaded() {
    // A function-local static is built on first call, so it does not depend on the start-up order
    // of other files. Empty means nothing has been loaded yet.
    static std::optional<PrizeAssets::Data> data;
    return data;
}

bool Integer(const json& e, const char* key, int& out, int min) {
    auto it = e.find(key);
    // A missing key and a wrong type are refused alike; 3.0 counts as a float in JSON and is
    // refused too.
    if (it == e.end() || !it->is_number_integer()) return false;
    const auto v = it->get<long long>();
    // The range is checked while the value is still a long long, so the cast to int below cannot
    // overflow.
    if (v < min || v > 1'000'000'000) return false;
    out = static_cast<int>(v);
    return true;
}

bool Number(const json& e, const char* key, float& out) {
    auto it = e.find(key);
    if (it == e.end() || !it->is_number()) return false;
    out = it->get<float>();
    return std::isfinite(out) && out >= 0;
}

bool Text(const json& e, const char* key, std::string& out) {
    auto it = e.find(key);
    if (it == e.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace

bool PrizeAssets::Read(const json& asset, Data& out, std::string& error) {
    if (!asset.is_object()) {
        error = "the prizes must be a JSON object";
        return false;
    }
    Data data;
    // value() returns a new json by value, and binding it to a const reference keeps it alive to
    // the end of the function. A missing wheel becomes an empty list and is accepted.
    const json& wheel = asset.value("wheel", json::array());
    if (!wheel.is_array()) {
        error = "'wheel' must be a list";
        return false;
    }
    for (const auto& e : wheel) {
        Korvane::Store::BonusItem item;
        if (!e.is_object() || !Text(e, "name", item.name) || !Integer(e, "ID", item.ID, 0) ||
            !Number(e, "ProbabilityPercent", item.ProbabilityPercent) || !Number(e, "Angle", item.Angle)) {
            error = "a 'wheel' prize needs a name, an ID and a weight and angle of 0 or more";
            return false;
        }
        data.wheel.push_back(item);
    }
    const json& gifts = asset.value("loginGifts", json::array());
    // A missing list falls back to an empty one, whose size 0 fails here, so unlike the wheel this
    // key is required.
    if (!gifts.is_array() || gifts.size() != 7) {
        error = "'loginGifts' must list seven amounts";
        return false;
    }
    for (const auto& g : gifts) {
        if (!g.is_number_integer() || g.get<long long>() < 0 || g.get<long long>() > 1'000'000'000) {
            error = "a login gift must be a whole amount of 0 or more";
            return false;
        }
        data.loginGifts.push_back(g.get<int>());
    }
    const json& cards = asset.value("inAppStore", json::array());
    if (!cards.is_array()) {
        error = "'inAppStore' must be a list";
        return false;
    }
    for (const auto& e : cards) {
        Korvane::InAppStore::ItemData card;
        int type = 0;
        std::string sprite;
        // The order matters: type is compared with 1 only after Integer has filled it, which also
        // keeps the cast below within the two reward types.
        if (!e.is_object() || !Text(e, "title", card.title) || !Text(e, "sku", card.sku) ||
            card.sku.empty() || !Number(e, "defaultPrice", card.defaultPrice) ||
            !Integer(e, "reward", card.reward, 0) || !Integer(e, "typeOfReward", type, 0) || type > 1) {
            error =
                "an 'inAppStore' card needs a title, a product, a price, a reward and a reward type of 0 or "
                "1";
            return false;
        }
        card.typeOfReward = static_cast<Korvane::InAppStore::TypeOfReward>(type);
        // The picture is optional; without the key the card keeps its default rewardSprite.
        if (Text(e, "rewardSprite", sprite)) card.rewardSprite = Assets::Sprite(sprite);
        data.inAppStore.push_back(std::move(card));
    }
    // Results are collected in a local and moved out last, so a refusal leaves the caller's Data
    // untouched.
    out = std::move(data);
    return true;
}

bool PrizeAssets::Load(const std::string& folder, std::string& error) {
    const std::string path = folder + "/prizes.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": the file is missing or cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, broken text yields a discarded value, which is tested next.
    const json asset = json::parse(text.str(), nullptr, false);
    if (asset.is_discarded()) {
        error = path + ": not valid JSON";
        return false;
    }
    Data data;
    if (!Read(asset, data, error)) {
        error = path + ": " + error;
        return false;
    }
    Loaded() = std::move(data);
    return true;
}

const PrizeAssets::Data& PrizeAssets::Get() {
    if (!Loaded()) {
        std::string error;
        if (!Load(Assets::DefaultFolder(), error)) {
            engine::Log::Error("The menu's prizes could not be read: " + error);
            // Storing an empty Data marks the prizes as loaded, so later calls neither read the
            // file nor log again. loginGifts then has no entries instead of seven.
            Loaded() = Data{};
        }
    }
    return *Loaded();
}

}  // namespace korvane::content
