#pragma once
// A fuzz program for a reader of one parsed data asset: a refusal must say why.

#include <nlohmann/json.hpp>

#include "fuzz_input.h"

namespace korvane::fuzz {

template <class Read>
int ReadAsset(const std::uint8_t* data, std::size_t size, Read read) {
    Engine();
    const nlohmann::json asset = nlohmann::json::parse(Text(data, size), nullptr, false);
    if (asset.is_discarded()) return 0;
    std::string error;
    if (!read(asset, error)) Require(!error.empty(), "a refused asset says why");
    engine::Log::Clear();
    return 0;
}

// The same for a reader that parses the text itself.
template <class Read>
int ReadAssetText(const std::uint8_t* data, std::size_t size, Read read) {
    Engine();
    std::string error;
    if (!read(std::string(Text(data, size)), error)) Require(!error.empty(), "a refused asset says why");
    engine::Log::Clear();
    return 0;
}

}  // namespace korvane::fuzz
