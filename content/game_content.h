#pragma once
// The game as the program sees it: registers the scenes, starts the start-up scene and
// reports when a session is over.

#include <optional>
#include <string>
#include <vector>

namespace korvane::content {

struct SessionSettings {
    bool autoplay = false;
    bool headless = true;
    // Times the bot replays the level from its end screen before it goes home.
    int replays = 0;
};

// Registers every scene and loads the start-up scene; false with a message on a fatal fault
// (a broken asset names its file and the fault).
bool StartGame(const SessionSettings& settings, std::string& error);
// Set once the session has reached its end (the bot's last step, or a quit).
std::optional<std::string> StopRequested();
void RequestStop(std::string reason);
// Non-zero when the session ended on an error.
int ExitStatus();
std::vector<std::string> SummaryLines();
void EndGame();

}  // namespace korvane::content
