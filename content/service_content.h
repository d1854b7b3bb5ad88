#pragma once
// The service layer's objects and templates: the cross-promotion feed and its views, the
// privacy prompt, and the start of the country lookup.

#include <string>

#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"

class AdsManager;

namespace korvane::content {

// The bundled sample answers, read from local file addresses unless KORVANE_FEED_URL or
// KORVANE_GEOLOCATION_URL name others.
std::string DefaultFeedAddress();
std::string DefaultGeolocationAddress();

// The feed object of the run, made in the start-up scene, with its interstitial layouts.
void BuildMoreGameData();
// Gives the ads manager its lookup address and starts the lookup once the first main menu is
// up, so that the age question lands on a screen that stays.
void StartConsentCheck(AdsManager& ads);
// The rotating panel and the privacy prompt on the main menu's home screen.
void BuildMenuServices(engine::Transform& menuScreen, engine::GameObject& canvas);

namespace prefabs {
// The cross-promotion interstitial: over the main menu (`top`) or over a level.
engine::Prefab MoreGamesInterstitial(bool top);
// One item of the main menu's rotating panel.
engine::Prefab MoreGamesItem();
}  // namespace prefabs

}  // namespace korvane::content
