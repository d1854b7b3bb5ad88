#pragma once
// A point where the player plants a bomb: entering it with a bomb offers the HUD's action
// button, which swaps the player for the kneeling planting view.

#include <memory>

#include "platform/runtime/game_object.h"

namespace engine {
class Sprite;
}

namespace Korvane::Bomb {

class BombPlantingPoint : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> buttonSprite;
    bool hasBomb = false;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowButton(bool isActive);
    // The HUD's action button is this point's now.
    bool OffersButton() const { return buttonShown_; }

private:
    void OnButtonClick();
    void FadeCallBack();
    void CloseNoBomb();
    void WatchVideo();
    void RemoveDialogHandlers();
    bool buttonShown_ = false;
    bool dialogHandlers_ = false;
};

}  // namespace Korvane::Bomb
