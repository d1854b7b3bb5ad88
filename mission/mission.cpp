/*
 * Holds the progress step shared by the mission kinds and the helpers they use for their object
 * lists. An override does its own completion work first, then calls the base step, which moves
 * currentValue on and announces the end.
 */
#include "mission/mission.h"

#include <cstdio>

#include "core/dialog.h"
#include "core/game_controller.h"
#include "platform/runtime/log.h"
#include "platform/runtime/trace.h"
#include "services/ads_manager.h"

namespace Korvane::Mission {

void Mission::UpadteMission() {
    currentValue += 1;
    // Tested after the increase: with maxValue 3, steps one and two return here and the third
    // completes. A mission that is not incremented completes on its first step, whatever maxValue
    // says.
    if (isIncremented && currentValue < maxValue) return;
    isMissionCompleted = true;
    if (auto* dialog = Controller::Dialog::Instance())
        dialog->Show("Well Done !", nullptr, nullptr, "Mission Completed", nullptr, false);
    engine::Log::Info("Mission Completed");
    engine::Trace::Emit("mission_completed", {{"mission", Korvane::Mission::Name(type)}});
    if (auto* ads = AdsManager::Instance()) {
        char counts[32];
        std::snprintf(counts, sizeof counts, "%02d:%02d", currentValue, maxValue);
        ads->SetEvent(name + " /" + counts);
    }
}

engine::Transform* Mission::TargetIn(const Objects& objects) const {
    // After the last step currentValue can equal the list's size, which means no target rather
    // than an error.
    if (currentValue < 0 || static_cast<std::size_t>(currentValue) >= objects.size()) return nullptr;
    engine::GameObject* go = objects[static_cast<std::size_t>(currentValue)].Get();
    // An object already marked for destruction counts as gone, so nobody is sent towards it.
    return go && !go->IsDestroyPending() ? &go->transform : nullptr;
}

void Mission::SetActiveAll(const Objects& objects, bool active) {
    for (const auto& entry : objects)
        if (engine::GameObject* go = entry.Get()) go->SetActive(active);
}

MainMenuManager* Mission::Profile() {
    auto* controller = GameController::Instance();
    return controller ? controller->menuManager : nullptr;
}

}  // namespace Korvane::Mission
