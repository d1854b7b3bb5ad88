/*
 * Splits comma-separated script text into key and value strings and converts single values to a
 * bool or a number. Parse gives the keys no meaning; the caller decides which it knows and can
 * report an unwanted pair through Reject. No state is kept between calls, and malformed text ends
 * in a log line or an empty optional.
 */
#include "platform/sdk/option_list.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/runtime/log.h"

namespace engine::sdk {
namespace {
// isspace is undefined for negative values, which bytes above 127 become where char is signed,
// hence the casts.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

OptionList::Pairs OptionList::Parse(std::string_view text, std::string_view source) {
    Pairs out;
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string_view piece = Trim(text.substr(0, comma));
        // npos + 1 wraps to 0, so without this test the last piece would be parsed forever.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (piece.empty()) continue;
        std::size_t eq = piece.find('=');
        std::string_view key = eq == std::string_view::npos ? std::string_view{} : Trim(piece.substr(0, eq));
        if (key.empty()) {
            Log::Error(std::string(source) + ": '" + std::string(piece) + "' ignored (expected key=value)");
            continue;
        }
        // The first '=' splits, so "a=b=c" gives a and "b=c", and "a=" gives an empty value.
        // Repeated keys are all kept.
        out.emplace_back(std::string(key), std::string(Trim(piece.substr(eq + 1))));
    }
    return out;
}

std::optional<bool> OptionList::ToBool(std::string_view value) {
    std::string v = Lower(value);
    if (v == "1" || v == "true" || v == "on" || v == "yes") return true;
    if (v == "0" || v == "false" || v == "off" || v == "no") return false;
    return std::nullopt;
}

std::optional<double> OptionList::ToNumber(std::string_view value) {
    std::string v(value);
    if (v.empty()) return std::nullopt;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    // strtod stops at the first character it cannot use, so "2s" fails the end test; "inf", "nan"
    // and overflow fail the finite one.
    if (end != v.c_str() + v.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::string OptionList::Environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

void OptionList::Reject(std::string_view source, const std::pair<std::string, std::string>& pair,
                        std::string_view why) {
    Log::Error(std::string(source) + ": " + pair.first + "=" + pair.second + " ignored (" + std::string(why) +
               ")");
}

}  // namespace engine::sdk
