#include "app/options.h"

#include <charconv>
#include <cmath>

namespace korvane {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        try {
            std::size_t used = 0;
            double v = std::stod(text, &used);
            if (used != text.size() || !std::isfinite(v)) return false;
            out = static_cast<T>(v);
            return true;
        } catch (...) {
            return false;
        }
    } else {
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && ptr == text.data() + text.size();
    }
}

}  // namespace

std::string Usage() {
    return "usage: korvane [--headless] [--autoplay] [--seed N] [--trace FILE] [--data-dir DIR]\n"
           "               [--max-seconds S] [--frames N]\n"
           "  --headless       run without a window at a fixed step\n"
           "  --autoplay       let the built-in player bot play\n"
           "  --seed N         fix every random choice (default 1)\n"
           "  --trace FILE     write one JSON object per line for each game event\n"
           "  --data-dir DIR   where saves live (default $XDG_DATA_HOME/korvane)\n"
           "  --max-seconds S  stop after S seconds of unscaled game time\n"
           "  --frames N       stop after N frames\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options o;
    auto fail = [&](std::string why) {
        result.error = std::move(why);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--help" || a == "-h") {
            result.help = true;
            return result;
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed)) return fail("--seed needs a non-negative integer");
        } else if (a == "--trace") {
            if (!value(v) || v.empty()) return fail("--trace needs a file name");
            o.traceFile = v;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--max-seconds") {
            double s = 0;
            if (!value(v) || !ParseNumber(v, s) || s <= 0)
                return fail("--max-seconds needs a positive number");
            o.maxSeconds = s;
        } else if (a == "--frames") {
            std::int64_t n = 0;
            if (!value(v) || !ParseNumber(v, n) || n <= 0) return fail("--frames needs a positive integer");
            o.frames = n;
        } else {
            return fail("unknown flag '" + a + "'");
        }
    }
    result.options = o;
    return result;
}

}  // namespace korvane
