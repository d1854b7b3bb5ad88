/*
 * Plays one or more sessions of the game in this process and turns their outcome into an exit
 * status. RunSession first prepares what the sessions share: data directory, random seed, trace,
 * display choice and clock. It then calls PlaySession once per session, which builds a fresh
 * world, steps it until a limit or a stop request, and prints a summary. The seed and the trace
 * are set up once, before the first session, so the later ones carry on from there. A negative
 * result from PlaySession ends the whole run; other results are kept as the status.
 */
#include "app/session.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "app/desktop_front_end.h"
#include "content/game_content.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/random.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"
#include "platform/runtime/world.h"
#include "platform/web/application.h"

namespace korvane {
namespace {

constexpr float kFixedStep = 1.0f / 60.0f;
// Without a limit a headless run still ends, so a stuck game cannot hang a script.
constexpr double kDefaultHeadlessSeconds = 3600.0;

// Plays one session to its end or limit; a fatal fault gives -1 with its message printed. A
// window that cannot open leaves this and every later session headless.
int PlaySession(const Options& options, bool& headless, bool fixedStep, int replays) {
    std::int64_t frames = 0;
    double seconds = 0;
    std::string stopReason;
    // Declared before the front end, so on every return the window is destroyed first and the
    // world after it.
    engine::World world;
    std::unique_ptr<DesktopFrontEnd> desktop;
    if (!headless) {
        desktop = std::make_unique<DesktopFrontEnd>();
        WindowSettings window{options.windowWidth, options.windowHeight, options.fullscreen, options.vsync};
        std::string why;
        if (!desktop->Open(window, why)) {
            desktop.reset();
            if (!options.screenshotFile.empty()) {
                std::fprintf(stderr, "korvane: no window for the screenshot: %s\n", why.c_str());
                return -1;
            }
            std::printf("korvane: no window (%s); running headless\n", why.c_str());
            headless = true;
        }
    }
    engine::Pixels shot;
    content::SessionSettings settings;
    settings.autoplay = options.autoplay;
    // Read after the attempt to open a window, so the game is told the mode it really runs in.
    settings.headless = headless;
    settings.replays = replays;
    std::string error;
    if (!content::StartGame(settings, error)) {
        std::fprintf(stderr, "korvane: %s\n", error.c_str());
        return -1;
    }
    // A player in a window plays until they close it.
    double limit = options.maxSeconds.value_or(
        options.frames || desktop ? std::numeric_limits<double>::infinity() : kDefaultHeadlessSeconds);
    // Taken after StartGame, so the time spent starting is not part of the first frame's step.
    double lastFrame = engine::Clock::MonotonicSeconds();
    double nextProgress = 10.0;
    std::printf("korvane: started (seed %llu)\n", static_cast<unsigned long long>(options.seed));
    while (true) {
        // The limits are tested before a frame is played, so a limit of 0 plays none. When several
        // reasons hold at once, the first test in this order names the stop.
        if (options.frames && frames >= *options.frames) {
            stopReason = "frame limit";
            break;
        }
        // A total that rounding leaves less than a billionth of a second short counts as having
        // reached the limit, which saves an extra frame.
        if (seconds + 1e-9 >= limit) {
            stopReason = options.maxSeconds ? "time limit" : "default time limit";
            break;
        }
        if (engine::Application::QuitRequested()) {
            stopReason = "quit";
            break;
        }
        if (auto stop = content::StopRequested()) {
            stopReason = *stop;
            break;
        }
        // Only ends the loop; RunSession sees the same failure after closing the trace and returns
        // 1.
        if (engine::Trace::Failed()) {
            stopReason = "the trace file cannot be written";
            break;
        }
        if (desktop) {
            float dt = kFixedStep;
            if (!fixedStep) {
                double now = engine::Clock::MonotonicSeconds();
                // A long stall (a dragged window, a breakpoint) is one slow frame, not a jump.
                dt = static_cast<float>(std::clamp(now - lastFrame, 0.0, 0.1));
                // Set to the real time, not advanced by dt: after a 3 s stall 0.1 s is played and
                // the other 2.9 s are dropped, not caught up.
                lastFrame = now;
            }
            // The counter still holds the frames already played, so with a limit of 600 the last
            // frame is the one that starts at 599.
            bool last = options.frames && frames + 1 == *options.frames;
            desktop->Frame(world, dt, last && !options.screenshotFile.empty() ? &shot : nullptr);
        } else {
            world.Step(kFixedStep);
        }
        ++frames;
        seconds = engine::Time::UnscaledTime();
        if (seconds >= nextProgress) {
            std::printf("korvane: %6.1f s  frame %lld  scene %s\n", seconds, static_cast<long long>(frames),
                        engine::SceneManager::ActiveScene().Name().c_str());
            std::fflush(stdout);
            // Counted from the previous mark, not from the current time, so a line printed at
            // 10.05 s is still followed by one at 20 s.
            nextProgress += 10.0;
        }
    }
    // The status and the summary lines are collected before EndGame, while the session is still
    // up.
    int status = content::ExitStatus();
    if (!options.screenshotFile.empty()) {
        // Only the frame that completes the frame limit is given the buffer, so it stays empty
        // when something else, such as a quit, ends the run earlier.
        if (shot.rgba.empty()) {
            std::fprintf(stderr, "korvane: the run stopped before its last frame; no screenshot written\n");
            // A status the game already set is kept: 3 stays 3, while 0 becomes 1.
            status = status ? status : 1;
        } else if (!engine::Screenshot::WritePng(options.screenshotFile, shot)) {
            std::fprintf(stderr, "korvane: cannot write the screenshot %s\n", options.screenshotFile.c_str());
            status = status ? status : 1;
        } else {
            std::printf("korvane: screenshot written to %s\n", options.screenshotFile.c_str());
        }
    }
    std::printf("korvane: stopped (%s) after %lld frames, %.1f s unscaled, %.1f s game time, scene '%s'\n",
                stopReason.c_str(), static_cast<long long>(frames), seconds, engine::Time::ScaledTime(),
                engine::SceneManager::ActiveScene().Name().c_str());
    for (const auto& line : content::SummaryLines()) std::printf("korvane: %s\n", line.c_str());
    content::EndGame();
    return status;
}

// Resident memory of this process in KiB, 0 when it cannot be read.
long ResidentKiB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second field counts resident pages. A short read may have filled only the first, so
        // the result goes back to 0.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    // Pages to KiB: with 4096-byte pages, 5000 pages give 5000 * 4 = 20000.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The sizes of the save files (and their logs) in the data directory.
void PrintSaveSizes() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::pair<std::string, std::uintmax_t>> files;
    // With an error code the iterator does not throw when the directory cannot be opened; it
    // yields no entries and nothing is printed.
    for (const auto& entry : fs::directory_iterator(engine::Paths::DataDirectory(), ec))
        if (entry.is_regular_file(ec))
            files.emplace_back(entry.path().filename().string(), entry.file_size(ec));
    // Directory order is unspecified; sorting by name makes the lists of two runs comparable.
    std::sort(files.begin(), files.end());
    for (const auto& [name, size] : files) std::printf("korvane: soak: %s %ju bytes\n", name.c_str(), size);
}

}  // namespace

// Returns 1 when the run is refused, a session fails fatally or the trace is incomplete; otherwise
// the last non-zero session status, or 0.
int RunSession(const Options& options) {
    if (!options.dataDir.empty()) engine::Paths::SetDataDirectory(options.dataDir);
    engine::Random::Seed(options.seed);
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    // A session whose saves or trace would be lost is refused before it starts, in one message.
    if (std::string problem; !engine::Paths::CheckDataDirectory(problem)) {
        std::fprintf(stderr, "korvane: the data directory cannot be used: %s\n",
                     engine::Log::Escape(problem).c_str());
        return 1;
    }
    if (!options.traceFile.empty() && !engine::Trace::Open(options.traceFile)) {
        std::fprintf(stderr, "korvane: %s\n", engine::Log::Escape(engine::Trace::Failure()).c_str());
        return 1;
    }
    bool headless = options.headless;
    if (!headless && !DesktopWindow::DisplayAvailable()) {
        if (!options.screenshotFile.empty()) {
            std::fprintf(
                stderr,
                "korvane: --screenshot needs a display (run under xvfb-run on a machine without one)\n");
            // The trace may be open from here on, so each later return closes it first.
            engine::Trace::Close();
            return 1;
        }
        std::printf("korvane: no display; running headless\n");
        headless = true;
    }
    if (headless && !options.screenshotFile.empty()) {
        std::fprintf(stderr, "korvane: --screenshot needs a window; leave out --headless\n");
        engine::Trace::Close();
        return 1;
    }
    // A screenshot run steps at the fixed rate as well, so the same frame is the same picture.
    const bool fixedStep = headless || !options.screenshotFile.empty();
    if (fixedStep) {
        // A headless run is repeatable: the wall clock is fixed at the start of a known day.
        engine::Clock::SetSource([] { return std::int64_t{1767268800} * 1000000; }, 0);
    }

    const bool soak = options.sessions > 1;
    const auto errorsBefore = engine::Log::ErrorCount();
    long firstEnd = 0;
    const long start = ResidentKiB();
    if (soak) std::printf("korvane: soak: resident memory at the start %ld KiB\n", start);
    int status = 0;
    for (std::int64_t n = 1; n <= options.sessions; ++n) {
        if (soak)
            std::printf("korvane: soak: session %lld of %lld\n", static_cast<long long>(n),
                        static_cast<long long>(options.sessions));
        // Every second session of a soak replays its level once from the end screen.
        const int result = PlaySession(options, headless, fixedStep, soak && n % 2 == 0 ? 1 : 0);
        if (result < 0) {
            engine::Trace::Close();
            return 1;
        }
        // A later success does not hide an earlier failure: results 0, 2, 0 leave 2.
        if (result != 0) status = result;
        // Separates one-time loading from growth: 50000 KiB at the start, 90000 here and 91000 at
        // the end mean that only 1000 came with the later sessions.
        if (n == 1) firstEnd = ResidentKiB();
        // A quit or a failed trace ends the whole soak, while a session that reached its limit is
        // followed by the next.
        if (engine::Trace::Failed() || engine::Application::QuitRequested()) break;
    }
    if (soak) {
        std::printf("korvane: soak: resident memory after the first session %ld KiB, at the end %ld KiB\n",
                    firstEnd, ResidentKiB());
        PrintSaveSizes();
        std::printf("korvane: soak: %llu error lines\n",
                    static_cast<unsigned long long>(engine::Log::ErrorCount() - errorsBefore));
    }
    // Closed before the test, so a failure that shows only on closing is reported too.
    engine::Trace::Close();
    if (engine::Trace::Failed()) {
        std::fprintf(stderr, "korvane: the trace is incomplete: %s\n",
                     engine::Log::Escape(engine::Trace::Failure()).c_str());
        return 1;
    }
    return status;
}

}  // namespace korvane
