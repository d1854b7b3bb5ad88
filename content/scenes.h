#pragma once
// The game's three scenes, by name and build index.

#include "platform/runtime/scene.h"

namespace korvane::content {

inline constexpr const char* kStartupScene = "Startup";
inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kGameplayScene = "Gameplay";

// Registers the start-up scene (0), "MainMenu" (1) and "Gameplay" (2).
void RegisterScenes();

void BuildStartupScene(engine::Scene& scene);
// The level without its player and test-ground props, for tests that place their own.
void BuildGameplayLevel(engine::Scene& scene);
void BuildGameplayScene(engine::Scene& scene);

}  // namespace korvane::content
