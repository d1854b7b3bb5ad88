// The KORVANE_ADS and KORVANE_PERMISSIONS scripts, read as the ad network and the permission
// prompt read them from the environment.
#include "fuzz_input.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/option_list.h"
#include "platform/sdk/permissions.h"

using engine::sdk::OptionList;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvane::fuzz::Engine();
    const std::string_view script = korvane::fuzz::Text(data, size);
    for (const auto& [key, value] : OptionList::Parse(script, "fuzz")) {
        korvane::fuzz::Require(!key.empty(), "a pair has a key");
        if (auto n = OptionList::ToNumber(value)) korvane::fuzz::Require(*n - *n == 0, "a number is finite");
        (void)OptionList::ToBool(value);
    }
    engine::sdk::AdNetwork::Instance().Configure(script);
    engine::sdk::Permissions::Instance().Configure(script);
    engine::sdk::AdNetwork::Instance().Reset();
    engine::sdk::Permissions::Instance().Reset();
    engine::Log::Clear();
    return 0;
}
