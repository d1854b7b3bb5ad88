/*
 * Turns the command line into Options or into one message saying what is wrong. ParseOptions walks
 * the arguments once, and numeric values go through ParseNumber, whose verdict picks the wording
 * of the error. The first mistake ends the parse, and the result holds options only when the whole
 * line was accepted.
 */
#include "app/options.h"

#include "platform/runtime/log.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

namespace korvane {
namespace {

// TooLarge and TooSmall are kept apart from Bad so that a well-formed number out of range can get
// its own message.
enum class Number { Ok, Bad, TooLarge, TooSmall };

// Whole text only; a finite double (denormals included) or an integer of the target type.
template <class T>
Number ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return Number::Bad;
    if constexpr (std::is_floating_point_v<T>) {
        // strtod skips leading white space, so a value with a space before its digits has to be
        // refused first; from_chars below refuses it by itself.
        if (std::isspace(static_cast<unsigned char>(text.front()))) return Number::Bad;
        char* end = nullptr;
        errno = 0;
        const double v = std::strtod(text.c_str(), &end);
        if (end != text.c_str() + text.size() || std::isnan(v)) return Number::Bad;
        // Both 1e999 and the word inf end here.
        if (std::isinf(v)) return Number::TooLarge;
        // ERANGE alone is not enough, as it may also be set for a denormal: 1e-310 is accepted,
        // 1e-400 becomes 0 and is TooSmall, and a plain 0 passes as Ok.
        if (errno == ERANGE && v == 0) return Number::TooSmall;  // a non-zero text that underflows
        out = static_cast<T>(v);
        return Number::Ok;
    } else {
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        // On overflow from_chars still moves ptr past all the digits, so the length check tells a
        // number that is too large from one followed by other text, which is Bad.
        if (ec == std::errc::result_out_of_range && ptr == text.data() + text.size()) return Number::TooLarge;
        return ec == std::errc() && ptr == text.data() + text.size() ? Number::Ok : Number::Bad;
    }
}

// Splits at the first x, so in 1280x720x2 the height text is 720x2 and fails. width and height are
// written only once both sides have passed, and a refused size leaves the caller's values as they
// were.
bool ParseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (ParseNumber(text.substr(0, x), w) != Number::Ok || ParseNumber(text.substr(x + 1), h) != Number::Ok)
        return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

std::string Usage() {
    return "usage: korvane [--headless] [--autoplay] [--seed N] [--trace FILE] [--data-dir DIR]\n"
           "               [--max-seconds S] [--frames N] [--sessions N] [--window WxH]\n"
           "               [--fullscreen] [--vsync on|off] [--screenshot FILE]\n"
           "  --headless       run without a window at a fixed step\n"
           "  --autoplay       let the built-in player bot play\n"
           "  --seed N         fix every random choice (default 1)\n"
           "  --trace FILE     write one JSON object per line for each game event\n"
           "  --data-dir DIR   where saves live (default $XDG_DATA_HOME/korvane)\n"
           "  --max-seconds S  stop after S seconds of unscaled game time\n"
           "  --frames N       stop after N frames\n"
           "  --sessions N     play N sessions back to back in one process (a soak)\n"
           "  --window WxH     the window's size (default 1280x720)\n"
           "  --fullscreen     fill the screen\n"
           "  --vsync on|off   wait for the display's refresh (default on)\n"
           "  --screenshot F   write a PNG of the last frame to F (in a window or under Xvfb)\n";
}

// Help returns at once and leaves later arguments unread, but a mistake before it is reported
// instead.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options o;
    auto fail = [&](std::string why) {
        result.error = std::move(why);
        return result;
    };
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            // Moving i on keeps the loop from reading the value as a flag. Whatever follows is
            // taken, even text that starts with two dashes.
            out = args[++i];
            return true;
        };
        // Only arguments in flag position reach this check, so a value may repeat a flag's text.
        if (a.rfind("--", 0) == 0 && !seen.insert(a).second)
            return fail(engine::Log::Escape(a) + " is given more than once");
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--help" || a == "-h") {
            result.help = true;
            return result;
        } else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a non-negative integer");
            switch (ParseNumber(v, o.seed)) {
                case Number::Ok:
                    break;
                case Number::TooLarge:
                    return fail("--seed " + engine::Log::Escape(v) +
                                " is too large: a seed fits in 64 bits (at most 18446744073709551615)");
                default:
                    return fail("--seed needs a non-negative integer");
            }
        } else if (a == "--trace") {
            if (!value(v) || v.empty()) return fail("--trace needs a file name");
            o.traceFile = v;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--max-seconds") {
            double s = 0;
            if (!value(v)) return fail("--max-seconds needs a positive number");
            switch (ParseNumber(v, s)) {
                case Number::Ok:
                    // This break leaves the switch for the assignment below it. Zero parses as Ok,
                    // so it and negative numbers are turned down here.
                    if (s > 0) break;
                    return fail("--max-seconds needs a positive number");
                case Number::TooLarge:
                    return fail("--max-seconds " + engine::Log::Escape(v) +
                                " is too large to be a number of seconds");
                case Number::TooSmall:
                    return fail("--max-seconds " + engine::Log::Escape(v) +
                                " is too small to tell from zero");
                default:
                    return fail("--max-seconds needs a positive number");
            }
            o.maxSeconds = s;
        } else if (a == "--frames" || a == "--sessions") {
            // The two flags share their checks and differ only in the target: frames is an
            // optional that emplace creates before n is stored, while sessions takes n directly.
            std::int64_t n = 0;
            const std::string need = a + " needs a positive integer";
            if (!value(v)) return fail(need);
            switch (ParseNumber(v, n)) {
                case Number::Ok:
                    if (n > 0) break;
                    return fail(need);
                case Number::TooLarge:
                    return fail(a + " " + engine::Log::Escape(v) +
                                " is too large (at most 9223372036854775807)");
                default:
                    return fail(need);
            }
            (a == "--frames" ? o.frames.emplace() : o.sessions) = n;
        } else if (a == "--window") {
            if (!value(v) || !ParseSize(v, o.windowWidth, o.windowHeight))
                return fail("--window needs a size such as 1280x720 (each side 64 to 16384)");
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--vsync") {
            if (!value(v) || (v != "on" && v != "off")) return fail("--vsync needs on or off");
            o.vsync = v == "on";
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshotFile = v;
        } else {
            return fail("unknown flag '" + engine::Log::Escape(a) + "'");
        }
    }
    // Checked after the loop so that --screenshot and --frames may come in either order.
    if (!o.screenshotFile.empty() && !o.frames)
        return fail("--screenshot needs --frames N: the frame to capture");
    result.options = o;
    return result;
}

}  // namespace korvane
