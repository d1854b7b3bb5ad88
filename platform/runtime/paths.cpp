#include "platform/runtime/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/runtime/log.h"

namespace engine {
namespace {
std::string& Dir() {
    static std::string dir;
    return dir;
}
}  // namespace

std::string Paths::DefaultDataDirectory() {
    if (const char* env = std::getenv("KORVANE_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/korvane";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/korvane";
    return ".korvane";
}

const std::string& Paths::DataDirectory() {
    if (Dir().empty()) Dir() = DefaultDataDirectory();
    std::error_code ec;
    std::filesystem::create_directories(Dir(), ec);
    if (ec) Log::Error("Cannot create the data directory " + Dir() + ": " + ec.message());
    return Dir();
}

void Paths::SetDataDirectory(std::string dir) {
    Dir() = std::move(dir);
}

}  // namespace engine
