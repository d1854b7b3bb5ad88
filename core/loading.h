#pragma once
// A loading screen: loads a scene in the background, shows its progress and lets it
// replace the current scene once ready; a load of "Gameplay" asks for the loading-time ad
// once it passes half way.

#include <memory>
#include <string>

#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

class Loading : public engine::Behaviour {
public:
    std::shared_ptr<engine::AsyncLoad> asynchOperation;
    engine::Ref<engine::Text> LoadingPercentage;
    engine::Ref<engine::Image> LoadingFiller;
    bool ShowAds = false;

    void Start() override;
    void Update() override;

    void LoadScene(const std::string& SceneName);
    void LoadScene(int SceneIndex);

    // The percentage text for a progress: two decimals at most, then " %".
    static std::string PercentText(float progress);
};

// The start-up scene's own component; the start-up load is started by the loading screen
// itself, so this one starts nothing.
class StartUpScene : public engine::Behaviour {};
