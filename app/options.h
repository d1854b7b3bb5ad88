#pragma once
// The korvane program's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

struct Options {
    bool headless = false;
    bool autoplay = false;
    std::uint64_t seed = 1;
    std::string traceFile;
    std::string dataDir;
    std::optional<double> maxSeconds;
    std::optional<std::int64_t> frames;
    // Sessions played back to back in one process on one data directory; the limits hold for
    // each.
    std::int64_t sessions = 1;
    // The desktop window (ignored headless).
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string screenshotFile;  // a PNG of the last frame rendered
};

struct ParseResult {
    std::optional<Options> options;  // empty on a bad command line
    std::string error;               // what was wrong
    bool help = false;
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace korvane
