#pragma once
// A real HTTP server on 127.0.0.1 (an ephemeral port) for tests: fixed answers by path,
// answers held back until released, and 404 for every other path.

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/clock.h"
#include "platform/testing/test_world.h"

namespace engine::testing {

class LocalHttpServer {
public:
    // Listening once the constructor returns.
    LocalHttpServer();
    // Releases held answers first, so it never waits out a hold.
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const;
    std::string Url(std::string_view path) const;  // path starts with "/"

    void Serve(std::string path, std::string body, std::string contentType = "text/plain", int status = 200);
    // Answers `path` with a chunked body that never ends (until the client hangs up, or
    // 64 MiB as a safety bound).
    void ServeEndless(std::string path, std::string contentType = "text/plain");
    // Answers `path` with 302 and a Location header.
    void Redirect(std::string path, std::string location);
    // Answers `path` only after Release() (or, as a safety bound, after 10 s).
    void Hold(std::string path, std::string body = "late");
    void Release();

    // A port on 127.0.0.1 that nothing listens on.
    static int ClosedPort();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Sleeps about a millisecond.
void PauseBriefly();

// Steps frames until `done()` holds, sleeping a millisecond between frames, for work that
// finishes on another thread (a server, the resolver). Gives up after `maxSeconds` of real
// time; true when it held.
template <class F>
bool StepUntilAnswered(World& world, F done, double maxSeconds = 10.0) {
    const double end = Clock::MonotonicSeconds() + maxSeconds;
    while (!done()) {
        if (Clock::MonotonicSeconds() > end) return false;
        world.Step();
        PauseBriefly();
    }
    return true;
}

}  // namespace engine::testing
