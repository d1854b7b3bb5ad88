#pragma once
// On the kneeling model: types a random digit on the keypad at each key press of the
// planting animation.

#include <memory>
#include <string>

#include "platform/runtime/game_object.h"

namespace engine {
class AudioClip;
class AudioSource;
class Text;
}  // namespace engine

namespace Korvane::Bomb {

class AnimationEventsReceiver : public engine::Behaviour {
public:
    std::shared_ptr<const engine::AudioClip> buttonPressSound;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Text> showDigit;
    int number = 0;
    std::string numberString;

    void OnEnable() override { SetEmptyString(); }

    void BombButtonPress();
    void SetEmptyString();
    const std::string& GetBombPlantedString() const { return numberString; }
};

}  // namespace Korvane::Bomb
