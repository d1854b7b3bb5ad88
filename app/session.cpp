#include "app/session.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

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

}  // namespace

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

    int status = 0;
    std::int64_t frames = 0;
    double seconds = 0;
    std::string stopReason;
    {
        engine::World world;
        std::unique_ptr<DesktopFrontEnd> desktop;
        if (!headless) {
            desktop = std::make_unique<DesktopFrontEnd>();
            WindowSettings window{options.windowWidth, options.windowHeight, options.fullscreen,
                                  options.vsync};
            std::string why;
            if (!desktop->Open(window, why)) {
                desktop.reset();
                if (!options.screenshotFile.empty()) {
                    std::fprintf(stderr, "korvane: no window for the screenshot: %s\n", why.c_str());
                    engine::Trace::Close();
                    return 1;
                }
                std::printf("korvane: no window (%s); running headless\n", why.c_str());
                headless = true;
            }
        }
        engine::Pixels shot;
        content::SessionSettings settings;
        settings.autoplay = options.autoplay;
        settings.headless = headless;
        std::string error;
        if (!content::StartGame(settings, error)) {
            std::fprintf(stderr, "korvane: %s\n", error.c_str());
            engine::Trace::Close();
            return 1;
        }
        // A player in a window plays until they close it.
        double limit = options.maxSeconds.value_or(
            options.frames || desktop ? std::numeric_limits<double>::infinity() : kDefaultHeadlessSeconds);
        double lastFrame = engine::Clock::MonotonicSeconds();
        double nextProgress = 10.0;
        std::printf("korvane: started (seed %llu)\n", static_cast<unsigned long long>(options.seed));
        while (true) {
            if (options.frames && frames >= *options.frames) {
                stopReason = "frame limit";
                break;
            }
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
                    lastFrame = now;
                }
                bool last = options.frames && frames + 1 == *options.frames;
                desktop->Frame(world, dt, last && !options.screenshotFile.empty() ? &shot : nullptr);
            } else {
                world.Step(kFixedStep);
            }
            ++frames;
            seconds = engine::Time::UnscaledTime();
            if (seconds >= nextProgress) {
                std::printf("korvane: %6.1f s  frame %lld  scene %s\n", seconds,
                            static_cast<long long>(frames),
                            engine::SceneManager::ActiveScene().Name().c_str());
                std::fflush(stdout);
                nextProgress += 10.0;
            }
        }
        status = content::ExitStatus();
        if (!options.screenshotFile.empty()) {
            if (shot.rgba.empty()) {
                std::fprintf(stderr,
                             "korvane: the run stopped before its last frame; no screenshot written\n");
                status = status ? status : 1;
            } else if (!engine::Screenshot::WritePng(options.screenshotFile, shot)) {
                std::fprintf(stderr, "korvane: cannot write the screenshot %s\n",
                             options.screenshotFile.c_str());
                status = status ? status : 1;
            } else {
                std::printf("korvane: screenshot written to %s\n", options.screenshotFile.c_str());
            }
        }
        std::printf(
            "korvane: stopped (%s) after %lld frames, %.1f s unscaled, %.1f s game time, scene '%s'\n",
            stopReason.c_str(), static_cast<long long>(frames), seconds, engine::Time::ScaledTime(),
            engine::SceneManager::ActiveScene().Name().c_str());
        for (const auto& line : content::SummaryLines()) std::printf("korvane: %s\n", line.c_str());
        content::EndGame();
    }
    engine::Trace::Close();
    if (engine::Trace::Failed()) {
        std::fprintf(stderr, "korvane: the trace is incomplete: %s\n",
                     engine::Log::Escape(engine::Trace::Failure()).c_str());
        return 1;
    }
    return status;
}

}  // namespace korvane
