// What a save costs the frame that makes it: one commit of a profile-sized document to a store on
// the real disk (not a memory file system), with and without a background sync running.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/save_store.h"

namespace {

std::string Folder() {
    // Beside the build, on the disk the game's data directory would be on.
    auto dir = std::filesystem::current_path() / "storage-bench-data";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void BM_SaveCommit(benchmark::State& state) {
    const std::string dir = Folder();
    {
        engine::SaveStore store(dir + "/saves.db");
        const std::string document(2048, 'x');
        // The first commits create the log file; a session makes those at its start, not mid-play.
        for (int i = 0; i < 10; ++i) store.Put("profile", document);
        store.SyncInBackground();
        store.WaitForSync();
        int n = 0;
        std::vector<double> times;
        times.reserve(1 << 20);
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            store.Put("profile", document + std::to_string(++n));
            times.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            if (state.range(0) && n % 60 == 0) store.SyncInBackground();  // a sync every second of play
        }
        // The aim is every commit below 200 us; on a busy machine the scheduler adds its own spikes,
        // so the high percentiles are shown beside the worst.
        std::sort(times.begin(), times.end());
        auto at = [&](double q) {
            return times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))];
        };
        state.counters["p99_us"] = at(0.99);
        state.counters["p999_us"] = at(0.999);
        state.counters["worst_us"] = times.back();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveCommit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
