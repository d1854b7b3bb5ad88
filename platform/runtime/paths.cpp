/*
 * Resolves one process-wide data directory and creates it on demand. The path sits in a
 * function-local static that starts empty; the first call that needs it fills it from the
 * environment, and SetDataDirectory replaces it. DataDirectory logs a failed creation and still
 * returns the path, while CheckDataDirectory hands the reason to its caller.
 */
#include "platform/runtime/paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/runtime/log.h"

namespace engine {
namespace {
std::string& Dir() {
    static std::string dir;
    return dir;
}
// The directory whose creation failed last, so that its error is told once, not on every use.
std::string& Reported() {
    static std::string dir;
    return dir;
}
}  // namespace

// A variable that is set but empty counts as unset. With only HOME=/home/u the result is
// /home/u/.local/share/korvane; with none of the three it is relative to the working directory.
std::string Paths::DefaultDataDirectory() {
    if (const char* env = std::getenv("KORVANE_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/korvane";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/korvane";
    return ".korvane";
}

const std::string& Paths::DataDirectory() {
    if (Dir().empty()) Dir() = DefaultDataDirectory();
    // Made once per directory: the stores ask every time they are used, some every frame.
    static std::string made;
    // Compares paths, so a directory set later is created on its next use. After a failure made is
    // unchanged and the next call tries again.
    if (made == Dir()) return Dir();
    std::error_code ec;
    std::filesystem::create_directories(Dir(), ec);
    if (!ec) made = Dir();
    if (ec && Reported() != Dir()) {
        Reported() = Dir();
        Log::Error("Cannot create the data directory " + Dir() + ": " + ec.message());
    }
    return Dir();
}

bool Paths::CheckDataDirectory(std::string& problem) {
    if (Dir().empty()) Dir() = DefaultDataDirectory();
    const std::string& dir = Dir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir)) {
        problem = dir + " is not a folder and cannot be made one" +
                  (ec ? " (" + ec.message() + ")" : std::string());
        return false;
    }
    // The process id keeps two running copies from sharing a probe file.
    const std::string probe = dir + "/.korvane-write-check-" + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && ::write(fd, "k", 1) == 1;
    // Saved before close and unlink, which may overwrite errno.
    const int err = errno;
    if (fd >= 0) {
        // close stands before && so that it runs even after a failed write.
        ok = ::close(fd) == 0 && ok;
        ::unlink(probe.c_str());
    }
    if (!ok) {
        problem = dir + " cannot be written (" + std::strerror(err) + ")";
        return false;
    }
    return true;
}

void Paths::SetDataDirectory(std::string dir) {
    Dir() = std::move(dir);
}

}  // namespace engine
