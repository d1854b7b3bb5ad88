// Url helpers: the input up to the first newline is a base address, the rest a reference.
#include <cctype>

#include "fuzz_input.h"
#include "platform/web/url.h"

using engine::Url;

// Checks what the Url helpers promise for any input: the whole text is encoded and scanned, then
// the scheme, http and resolve rules are tried on the two pieces. A broken rule is reported
// through Require.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = korvane::fuzz::Text(data, size);
    const auto parts = korvane::fuzz::Pieces(text, '\n', 2);
    const std::string& base = parts[0];
    // Without a newline the single piece serves as both base and reference.
    const std::string& reference = parts.size() > 1 ? parts[1] : parts[0];

    const std::string encoded = Url::Encode(text);
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(encoded[i]);
        if (c == '%') {
            // The bound is tested before the digits are read: "%4A" has size 3 and passes with 2 <
            // 3, while "%4" stops at 2 < 2.
            korvane::fuzz::Require(i + 2 < encoded.size() &&
                                       std::isxdigit(static_cast<unsigned char>(encoded[i + 1])) &&
                                       std::isxdigit(static_cast<unsigned char>(encoded[i + 2])),
                                   "every escape is two hex digits");
            // Skips the two digits; the loop's own step passes the last one.
            i += 2;
        } else {
            korvane::fuzz::Require(std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~',
                                   "only unreserved bytes stay as they are");
        }
    }
    for (char c : Url::Scheme(base))
        korvane::fuzz::Require(!std::isupper(static_cast<unsigned char>(c)), "a scheme is in lower case");
    if (Url::IsHttp(base)) {
        const std::string scheme = Url::Scheme(base);
        korvane::fuzz::Require(scheme == "http" || scheme == "https", "an http address has an http scheme");
    }
    // A relative reference on a base with a scheme is only run, with no expected result.
    const std::string resolved = Url::Resolve(base, reference);
    if (!Url::Scheme(reference).empty())
        korvane::fuzz::Require(resolved == reference, "an address with a scheme is kept");
    else if (Url::Scheme(base).empty())
        korvane::fuzz::Require(resolved.empty(), "no scheme on either side, no address");
    return 0;
}
