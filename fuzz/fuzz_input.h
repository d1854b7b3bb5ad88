#pragma once
// What the fuzz programs share: the input as text, a quiet engine with a temporary data
// directory, and a check that stops the run when a reader breaks its own promise.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/testing/test_world.h"

namespace korvane::fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at each separator byte (a NUL or a newline, as asked).
inline std::vector<std::string> Pieces(std::string_view text, char separator, std::size_t most) {
    std::vector<std::string> out;
    while (out.size() + 1 < most) {
        const auto at = text.find(separator);
        if (at == std::string_view::npos) break;
        out.emplace_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    out.emplace_back(text);
    return out;
}

// One engine for the whole run; the log keeps few lines so a long run does not grow.
inline engine::testing::World& Engine() {
    static engine::testing::World* world = [] {
        auto* w = new engine::testing::World();
        engine::Log::SetEchoLevel(engine::LogLevel::Error);
        engine::Log::SetCapacity(16);
        return w;
    }();
    return *world;
}

// A broken promise is a finding: libFuzzer keeps the input that caused it.
inline void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz: %s\n", what);
        std::abort();
    }
}

}  // namespace korvane::fuzz
