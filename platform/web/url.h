#pragma once
// Small checks and encodings of web addresses.

#include <string>
#include <string_view>

namespace engine {

class Url {
public:
    // Percent-encodes a query key or value: letters, digits and "-._~" stay, every other
    // byte becomes %XX (a space too, never "+").
    static std::string Encode(std::string_view text);
    // The scheme in lower case ("http" for "HTTP://x"); empty when the text has none.
    static std::string Scheme(std::string_view url);
    // An http or https address with a host and no spaces or control characters.
    static bool IsHttp(std::string_view url);
    // `reference` read against `base`, as a page's links are: an address with a scheme is
    // kept, "//host/x" takes the base's scheme, "/x" the base's host and "x" the base's
    // folder. Dot segments are left for the fetcher; empty when `base` has no scheme.
    static std::string Resolve(std::string_view base, std::string_view reference);
};

}  // namespace engine
