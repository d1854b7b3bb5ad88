#pragma once
// What the game asks of the application it runs in: its names and version, opening a web
// or store address in the desktop's browser, and a request to quit that the program's
// loop reads. State belongs to the current World, so each run starts afresh.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application {
public:
    static std::string_view ProductName() { return "Korvane"; }
    static std::string_view Identifier() { return "com.korvane.game"; }
    static std::string_view Version() { return "2.1"; }
    static bool IsAndroid() { return false; }

    // Accepts http and https addresses and the store's "market://" form; anything else is
    // refused with a log line. An accepted address is recorded and traced ("open_url"),
    // and handed to the opener (started without a shell) only while a display exists and
    // opening is enabled. True when accepted.
    static bool OpenURL(std::string_view url);
    // Addresses accepted during this World, oldest first.
    static const std::vector<std::string>& OpenedUrls();
    // Off until the windowed program turns it on; `opener` is looked up on PATH.
    static void SetUrlOpening(bool enabled, std::string opener = "xdg-open");

    static void Quit();
    static bool QuitRequested();
};

}  // namespace engine
