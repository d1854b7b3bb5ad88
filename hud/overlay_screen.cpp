/*
 * Runs the life of a full-screen overlay. Show activates it and starts the derived class's Action,
 * which is expected to end in FreezeTime; DeActive undoes both the freeze and the display. The
 * home and replay handlers close the screen first, then report to the ads manager and load a scene
 * through it.
 */
#include "hud/overlay_screen.h"

#include <string>

#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"
#include "services/ads_manager.h"

namespace Korvane::GamePlay {

OverlayScreen::OverlayScreen(const char* screenName, bool homeByName)
    : screenName_(screenName), homeByName_(homeByName) {}

void OverlayScreen::Start() {
    BindClick(homeButton, "home", &OverlayScreen::OnHomeButtonClick);
    BindClick(replayButton, "replay", &OverlayScreen::OnReplayButtonClick);
}

void OverlayScreen::Show() {
    gameObject.SetActive(true);
    engine::Trace::Emit("screen", {{"name", screenName_}});
    // RestartCoroutine keeps the handle in opening_, which DeActive needs to stop a freeze still
    // to come.
    RestartCoroutine(opening_, Action());
}

void OverlayScreen::DeActive() {
    StopCoroutine(opening_);
    engine::Time::SetTimeScale(1);
    gameObject.SetActive(false);
}

void OverlayScreen::OnHomeButtonClick() {
    DeActive();
    auto* ads = AdsManager::Instance();
    if (!ads) return;
    ads->OnHomeButton();
    if (homeByName_)
        ads->LoadScene("MainMenu");
    else
        ads->LoadScene(1);
}

void OverlayScreen::OnReplayButtonClick() {
    DeActive();
    auto* ads = AdsManager::Instance();
    if (!ads) return;
    ads->OnReplayButton();
    ads->LoadScene(2);
}

engine::Routine OverlayScreen::FreezeTime() {
    // This wait needs a running time scale; at 0 it would not pass.
    co_await engine::Seconds(0.3f);
    engine::Time::SetTimeScale(0);
}

void OverlayScreen::LogMissing(const char* role) const {
    engine::Log::Warning(std::string(screenName_) + ": no " + role + " button; it is not bound");
}

}  // namespace Korvane::GamePlay
