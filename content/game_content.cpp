/*
 * Runs a session from StartGame to EndGame around one shared SessionState. StartGame resets that
 * state, loads the assets, then the saved profile and inventory, hooks saving into the end of the
 * frame and opens the first scene. RequestStop records why the session should end, and
 * StopRequested hands that to whoever polls it. EndGame saves what is still unsaved.
 */
#include "content/game_content.h"

#include <cstdlib>
#include "content/assets.h"
#include "content/autoplay_bot.h"
#include "content/inventory_records.h"
#include "content/main_menu_scene.h"
#include "content/prize_assets.h"
#include "content/profile_reader.h"
#include "content/save_sync.h"
#include "content/scenes.h"
#include "menu/main_menu_manager.h"

#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/world.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/permissions.h"
#include "services/policy_pop_up.h"

namespace korvane::content {
namespace {
struct SessionState {
    SessionSettings settings;
    std::optional<std::string> stop;
    int exitStatus = 0;
    int saveService = 0;
};
SessionState& State() {
    static SessionState s;
    return s;
}
}  // namespace

// The indices are relied on elsewhere: StartGame loads 0 and ConsentCheckStart waits for 1. The
// menu's lambda reads the profile and inventory from Assets when it runs, not when it is
// registered.
void RegisterScenes() {
    engine::SceneManager::Register(kStartupScene, 0, BuildStartupScene);
    engine::SceneManager::Register(kMainMenuScene, 1, [](engine::Scene& scene) {
        MenuAssets assets;
        assets.inventory = &Assets::Inventory();
        BuildMainMenuScene(scene, Assets::Profile(), assets);
    });
    engine::SceneManager::Register(kGameplayScene, 2, BuildGameplayScene);
}

bool StartGame(const SessionSettings& settings, std::string& error) {
    // Clears the stop reason of an earlier session, which StopRequested would otherwise still
    // return.
    State() = SessionState{};
    SaveSync::Reset();
    State().settings = settings;
    // A session starts on fresh service stand-ins, scripted as the environment says, so that a
    // second session in one process plays as the first did.
    auto& ads = engine::sdk::AdNetwork::Instance();
    ads.ResetToEnvironment();
    engine::sdk::Permissions::Instance().ResetToEnvironment();
    // A static that outlives the session, so it has to be zeroed by hand.
    PolicyPopUp::PopUpEnablingCounter = 0;
    if (!Assets::Load(Assets::DefaultFolder(), error)) return false;
    if (!PrizeAssets::Load(Assets::DefaultFolder(), error)) return false;
    ProfileReader::LoadSaved(Assets::Profile());
    LoadSavedInventory(Assets::Inventory());
    // Changes to the profile and the inventory reach the save database by the end of the frame
    // they happen in.
    State().saveService = engine::World::Current().AddService(engine::ServicePhase::FrameEnd, [] {
        if (Assets::Profile().Dirty()) Assets::Profile().SaveNow();
        SaveInventoryIfChanged(Assets::Inventory());
        // Runs after both saves, so that it follows whatever this frame wrote.
        SaveSync::AfterFrame();
    });
    RegisterScenes();
    if (!engine::SceneManager::Load(0)) {
        error = "the start-up scene could not be loaded";
        return false;
    }
    if (settings.autoplay) {
        auto& bot = engine::GameObject::Create("AutoplayBot");
        // Keeps the bot alive through scene loads; otherwise it would go away with the start-up
        // scene.
        engine::SceneManager::DontDestroyOnLoad(bot);
        bot.AddComponent<AutoplayBot>().replays = settings.replays;
    }
    return true;
}

std::optional<std::string> StopRequested() {
    return State().stop;
}
void RequestStop(std::string reason) {
    // The first reason wins: after "done", a later "quit" changes nothing.
    if (!State().stop) State().stop = std::move(reason);
}
int ExitStatus() {
    return State().exitStatus;
}

std::vector<std::string> SummaryLines() {
    const auto& profile = Assets::Profile();
    std::vector<std::string> lines = {"scene " + engine::SceneManager::ActiveScene().Name() +
                                          " (build index " +
                                          std::to_string(engine::SceneManager::ActiveBuildIndex()) + ")",
                                      "cash " + std::to_string(profile.GetTotalCashCount()) + ", score " +
                                          std::to_string(profile.GetTotalXPCount())};
    if (std::string played = AutoplayBot::Outcome(); State().settings.autoplay && !played.empty())
        lines.push_back(played);
    return lines;
}

void EndGame() {
    // StartGame can fail before the assets are loaded, and then there is no profile or inventory
    // to save.
    if (Assets::Loaded()) {
        if (Assets::Profile().Dirty()) Assets::Profile().SaveNow();
        SaveInventoryIfChanged(Assets::Inventory());
    }
    SaveSync::Now();
}

}  // namespace korvane::content
