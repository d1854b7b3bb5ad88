/*
 * Checks an address by its characters and scheme, records it in the current World's state, and
 * hands it to an external opener process if conditions allow. OpenURL drives the path: Refusal
 * returns a reason or an empty string, then the address is stored and traced before Spawn may run,
 * so true means accepted, not shown in a browser. Calls that change state log an error without a
 * World, while the readers quietly return an empty list or false. The list of child processes is
 * not per World: it lasts as long as the process.
 */
#include "platform/web/application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/runtime/log.h"
#include "platform/runtime/trace.h"
#include "platform/web/url.h"
#include "platform/web/world_local.h"

extern char** environ;

namespace engine {
namespace {

struct AppState {
    bool quitRequested = false;
    bool urlOpening = false;
    std::string opener = "xdg-open";
    std::vector<std::string> openedUrls;
};
WorldLocal<AppState> g_app;

constexpr std::size_t kMaxUrlLength = 2048;

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Letters, digits and the URL punctuation we need. Quotes, "$", ";", "`", "|", "\",
// spaces and the like are refused even though no shell sees the address: the opener is
// itself a script, and nothing the game opens needs them.
bool IsSafeUrlChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also matches the terminating zero of its string, so without the first test a NUL byte
    // would count as allowed.
    return c != '\0' && std::strchr("-._~:/?#[]@!&()*+,=%", c) != nullptr;
}

// Why the address may not be opened; empty when it may.
std::string Refusal(std::string_view url) {
    if (url.empty()) return "empty address";
    if (url.size() > kMaxUrlLength)
        return "address longer than " + std::to_string(kMaxUrlLength) + " characters";
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (!IsSafeUrlChar(url[i])) return "address holds a character that is not allowed";
        // Both digits must lie inside the address: "a%4" has size 3 and i = 1, so i + 2 reaches
        // the size and it is refused before either digit is read.
        if (url[i] == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])))
            return "address holds a broken %-escape";
    }
    std::string scheme = Url::Scheme(url);
    if (scheme == "http" || scheme == "https") return Url::IsHttp(url) ? "" : "malformed web address";
    if (scheme == "market") {
        // A non-empty scheme means a colon follows it, so size + 1 stays in range. A bare "//" has
        // size 2 and is refused.
        std::string_view rest = url.substr(scheme.size() + 1);
        return rest.starts_with("//") && rest.size() > 2 ? "" : "malformed store address";
    }
    return "only http, https and market addresses are opened";
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as no display.
        if (v && *v) return true;
    }
    return false;
}

// Openers started earlier; reaped here so that none is left a zombie for long.
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

void ReapChildren() {
    // waitpid with WNOHANG returns 0 only while the child still runs. The pid (just reaped) and -1
    // (nothing to wait for) both drop the entry.
    std::erase_if(Children(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void Spawn(const std::string& opener, const std::string& url) {
    ReapChildren();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // argv needs writable char pointers, so local copies back it; they must outlive the spawn
    // call.
    std::string program = opener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so rc goes to strerror rather than errno.
    if (rc != 0) {
        Log::Warning("Application: could not start " + opener + " to open " + url + ": " + std::strerror(rc));
        return;
    }
    Children().push_back(pid);
}

}  // namespace

bool Application::OpenURL(std::string_view url) {
    if (std::string why = Refusal(url); !why.empty()) {
        // The text may hold anything; show only a bounded, printable part of it.
        std::string shown;
        // The unsigned cast keeps bytes from 0x80 up, such as UTF-8 text, from comparing as
        // negative and turning into "?".
        for (char c : url.substr(0, 120))
            shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
        Log::Warning("Application: refused to open \"" + shown + "\": " + why);
        return false;
    }
    AppState* app = g_app.Get();
    if (!app) {
        Log::Error("Application: OpenURL needs a running World");
        return false;
    }
    std::string address(url);
    app->openedUrls.push_back(address);
    Trace::Emit("open_url", {{"url", address}});
    if (app->urlOpening && HasDisplay()) {
        Spawn(app->opener, address);
    } else {
        Log::Info("Application: would open " + address + " (no display or opening is off)");
    }
    return true;
}

const std::vector<std::string>& Application::OpenedUrls() {
    // Static, so the returned reference stays valid when there is no World.
    static const std::vector<std::string> none;
    AppState* app = g_app.Get();
    return app ? app->openedUrls : none;
}

void Application::SetUrlOpening(bool enabled, std::string opener) {
    AppState* app = g_app.Get();
    if (!app) {
        Log::Error("Application: SetUrlOpening needs a running World");
        return;
    }
    app->urlOpening = enabled;
    app->opener = opener.empty() ? "xdg-open" : std::move(opener);
}

void Application::Quit() {
    AppState* app = g_app.Get();
    if (!app) {
        Log::Error("Application: Quit needs a running World");
        return;
    }
    if (!app->quitRequested) Log::Info("Application: quit requested");
    app->quitRequested = true;
}

bool Application::QuitRequested() {
    AppState* app = g_app.Get();
    return app && app->quitRequested;
}

}  // namespace engine
