/*
 * Puts the process-wide services a test relies on (data directory, log, trace, random seed, clock)
 * into a known state, then steps an engine world on top of them at a fixed step.
 */
#include "platform/testing/test_world.h"

#include <cstdlib>
#include <filesystem>

#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/random.h"
#include "platform/runtime/trace.h"

namespace engine::testing {

World::World(std::uint64_t seed) {
    char tmpl[] = "/tmp/korvane-test-XXXXXX";
    if (char* d = mkdtemp(tmpl)) dataDir_ = d;
    Paths::SetDataDirectory(dataDir_);
    Log::Clear();
    Log::SetEchoLevel(LogLevel::Error);
    Trace::ClearRecorded();
    Trace::Record(true);
    Random::Seed(seed);
    // A fixed wall clock: 2026-01-01 12:00 UTC.
    Clock::SetSource([] { return std::int64_t{1767268800} * 1000000; }, 0);
    world_ = std::make_unique<engine::World>();
}

World::~World() {
    // Goes first, so the world shuts down while its trace, fixed clock and data directory are
    // still in place.
    world_.reset();
    Trace::Record(false);
    Clock::SetSource({});
    std::error_code ec;
    // Empty when mkdtemp failed. The error-code overload reports a failed removal without throwing
    // out of the destructor.
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

void World::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Step(kStep);
}

void World::StepSeconds(float seconds) {
    world_->StepSeconds(seconds, kStep);
}

}  // namespace engine::testing
