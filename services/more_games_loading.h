#pragma once
// The cross-promotion interstitial's content: fills itself with the promoted game once that
// game's icon has arrived, and tells the feed when it is gone.

#include <memory>
#include <string>

#include "platform/runtime/game_object.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Korvane {

class MoreGames_Loading : public engine::Behaviour {
public:
    // What the interstitial shows.
    struct Data {
        std::string account;
        std::string title;
        std::string downnloadLink;
        std::shared_ptr<engine::Sprite> icon;
        std::shared_ptr<engine::Sprite> splash;
        float rateValue = 1;
    };

    Data myData;
    engine::Ref<engine::Text> account;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> splash;
    engine::Ref<engine::Image> stars;  // a fill image
    engine::Ref<engine::Button> download;
    engine::Ref<engine::Button> ExitButton;

    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine Fill();
    void OnDownload();
    void OnExit();

    engine::RoutineHandle filling_;
};

}  // namespace Korvane
