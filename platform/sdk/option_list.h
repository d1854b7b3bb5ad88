#pragma once
// Reads the scripts of the SDK doubles: "key=value" pairs separated by commas, as given in an
// environment variable such as KORVANE_ADS="fill=1,reward=granted,play=2".

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::sdk {

class OptionList {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // The pairs in order, keys and values trimmed. A piece without '=' or with an empty key
    // is logged under `source` and skipped.
    static Pairs Parse(std::string_view text, std::string_view source);

    // "1", "true", "on", "yes" and "0", "false", "off", "no"; none for anything else.
    static std::optional<bool> ToBool(std::string_view value);
    // A finite number, the whole text; none otherwise.
    static std::optional<double> ToNumber(std::string_view value);

    // The variable's text, empty when it is not set.
    static std::string Environment(const char* name);

    // Logs "<source>: <key>=<value> ignored (<why>)".
    static void Reject(std::string_view source, const std::pair<std::string, std::string>& pair,
                       std::string_view why);
};

}  // namespace engine::sdk
