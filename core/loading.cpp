/*
 * Starts scene loads in the background and drives the loading screen from them. Both LoadScene
 * overloads keep the operation in asynchOperation with activation held back. Update then polls it
 * each frame: it fills the bar, calls the ad manager once for a gameplay load, allows activation
 * when the progress reads 0.9f, and writes the percentage.
 */
#include "core/loading.h"

#include <cmath>
#include <cstdio>

#include "platform/runtime/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/ads_manager.h"

void Loading::Start() {
    // In the start-up scene the loading screen starts the one load of the main menu.
    if (engine::SceneManager::ActiveBuildIndex() == 0) LoadScene("MainMenu");
}

void Loading::LoadScene(const std::string& SceneName) {
    if (asynchOperation && !asynchOperation->IsDone()) {
        engine::Log::Info("Loading: a load is already under way; '" + SceneName + "' ignored");
        return;
    }
    // Set afresh for each accepted load, so a flag left by an earlier one does not carry over. An
    // ignored request returns before this and leaves the running load's flag alone.
    ShowAds = SceneName == "Gameplay";
    asynchOperation = engine::SceneManager::LoadAsync(SceneName);
    if (asynchOperation) asynchOperation->SetAllowActivation(false);
}

void Loading::LoadScene(int SceneIndex) {
    if (asynchOperation && !asynchOperation->IsDone()) {
        engine::Log::Info("Loading: a load is already under way; scene " + std::to_string(SceneIndex) +
                          " ignored");
        return;
    }
    ShowAds = engine::SceneManager::NameOfBuildIndex(SceneIndex) == "Gameplay";
    asynchOperation = engine::SceneManager::LoadAsync(SceneIndex);
    if (asynchOperation) asynchOperation->SetAllowActivation(false);
}

std::string Loading::PercentText(float progress) {
    // 0.4567 gives 45.67 and 0.455 gives "45.50", cut to "45.5".
    double v = std::round(static_cast<double>(progress) * 100.0 * 100.0) / 100.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    // The default number format drops trailing zeros: 45.50 is 45.5, 90.00 is 90.
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The point stops the loop above, so zeros before it survive: "100.00" becomes "100." and then
    // "100", and "0.00" becomes "0".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s + " %";
}

void Loading::Update() {
    if (!asynchOperation) return;
    float progress = asynchOperation->Progress();
    if (LoadingFiller) LoadingFiller->SetFillAmount(progress);
    if (progress > 0.5f && ShowAds) {
        if (auto* ads = AdsManager::Instance()) ads->OnLoading();
        // Progress stays above one half on later frames, so clearing the flag keeps this to one
        // call per load. It is cleared even when there is no ads manager.
        ShowAds = false;
    }
    if (progress == 0.9f) asynchOperation->SetAllowActivation(true);
    if (LoadingPercentage) LoadingPercentage->text = PercentText(progress);
}
