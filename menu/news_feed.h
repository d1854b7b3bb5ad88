#pragma once
// The menu's news carousel: every 5 s it cross-fades to the next image and shows the next
// caption, without end.

#include <vector>

#include "platform/runtime/game_object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class NewsFeed : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Image>> newsImages;
    std::vector<engine::Ref<engine::Text>> newsText;
    int currentIndex = 0;
    int nextIndex = 1;
    bool startfading = false;

    void OnEnable() override;

private:
    engine::Routine Cycle();
    void ShowCaption(int index);
    void Advance();
    int caption_ = 0;
};
