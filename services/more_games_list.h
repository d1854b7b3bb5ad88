#pragma once
// One promoted game on the main menu's rotating panel: its title, its icon and a button
// that opens its store page.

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

class MoreGamesList : public engine::Behaviour {
public:
    struct Data {
        std::string name;
        std::shared_ptr<engine::Sprite> sprite;
        std::string path;  // the store address
    };

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Button> Download;
    Data myData;

    void Start() override;
    void OnButtonClick();
    // Shows myData's title and icon.
    void SetDetail();
};

}  // namespace Korvane
