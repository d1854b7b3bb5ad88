// The geolocation service's answer.
#include "fuzz_input.h"
#include "services/ads_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvane::fuzz::Engine();
    // Starts as a valid code, so the check below must hold whether the answer replaces it or is
    // refused.
    std::string code = "US";
    AdsManager::ReadCountryAnswer(std::string(korvane::fuzz::Text(data, size)), code);
    korvane::fuzz::Require(
        code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z',
        "the country code stays two capital letters");
    engine::Log::Clear();
    return 0;
}
