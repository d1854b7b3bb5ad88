#pragma once
// Whole autoplay sessions run in the test's process, and what their traces say about the
// fighting.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/session.h"

namespace e2e {

struct TraceLine {
    std::string text;
    long frame = -1;
    // The integer after `"key":`, or -1.
    long Field(const std::string& key) const {
        auto at = text.find("\"" + key + "\":");
        return at == std::string::npos ? -1 : std::stol(text.substr(at + key.size() + 3));
    }
    bool Is(const std::string& event) const {
        return text.find("\"event\":\"" + event + "\"") != std::string::npos;
    }
};

// Plays one seeded autoplay session in a fresh folder and returns its trace.
inline std::vector<TraceLine> PlaySession(int seed, const std::string& dir, float maxSeconds = 400) {
    std::filesystem::create_directories(dir);
    const std::string trace = dir + "/trace.jsonl";
    auto parsed = korvane::ParseOptions({"--headless", "--autoplay", "--seed", std::to_string(seed),
                                         "--max-seconds", std::to_string(static_cast<int>(maxSeconds)),
                                         "--trace", trace, "--data-dir", dir + "/data"});
    EXPECT_TRUE(parsed.options) << parsed.error;
    if (!parsed.options) return {};
    EXPECT_EQ(korvane::RunSession(*parsed.options), 0);
    std::vector<TraceLine> lines;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        TraceLine l{line};
        l.frame = l.Field("frame");
        lines.push_back(l);
    }
    return lines;
}

inline std::string TempDir() {
    char tmpl[] = "/tmp/korvane-combat-XXXXXX";
    return mkdtemp(tmpl);
}

}  // namespace e2e
