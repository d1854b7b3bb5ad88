#include "content/game_content.h"

#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"

namespace korvane::content {
namespace {
struct SessionState {
    SessionSettings settings;
    std::optional<std::string> stop;
    int exitStatus = 0;
};
SessionState& State() {
    static SessionState s;
    return s;
}
}  // namespace

bool StartGame(const SessionSettings& settings, std::string& error) {
    State() = SessionState{};
    State().settings = settings;
    engine::SceneManager::Register("Startup", 0, [](engine::Scene&) {});
    if (!engine::SceneManager::Load(0)) {
        error = "the start-up scene could not be loaded";
        return false;
    }
    return true;
}

std::optional<std::string> StopRequested() { return State().stop; }
void RequestStop(std::string reason) {
    if (!State().stop) State().stop = std::move(reason);
}
int ExitStatus() { return State().exitStatus; }
std::vector<std::string> SummaryLines() {
    return {"scene " + engine::SceneManager::ActiveScene().Name() + " (build index " +
            std::to_string(engine::SceneManager::ActiveBuildIndex()) + ")"};
}
void EndGame() {}

}  // namespace korvane::content
