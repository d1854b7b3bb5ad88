#pragma once
// Where the player's saves live: $XDG_DATA_HOME/korvane (default ~/.local/share/korvane),
// overridden by --data-dir or KORVANE_DATA_DIR.

#include <string>

namespace engine {

class Paths {
public:
    // The data directory, created on first use.
    static const std::string& DataDirectory();
    static void SetDataDirectory(std::string dir);
    // Creates the data directory and proves a file can be written in it; false with the reason.
    static bool CheckDataDirectory(std::string& problem);
    // The default from the environment, without creating it.
    static std::string DefaultDataDirectory();
};

}  // namespace engine
