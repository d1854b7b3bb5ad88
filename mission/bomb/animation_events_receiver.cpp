/*
 * Collects one random digit per key press and mirrors the string on the display.
 * BombPlantingController later passes that string to the planted bomb, so clearing it discards the
 * code.
 */
#include "mission/bomb/animation_events_receiver.h"

#include "platform/audio/audio_source.h"
#include "platform/runtime/random.h"
#include "platform/ui/text.h"

namespace Korvane::Bomb {

void AnimationEventsReceiver::BombButtonPress() {
    number = engine::Random::Range(0, 10);
    numberString += std::to_string(number);
    if (showDigit) showDigit->text = numberString;
    if (audioSource && buttonPressSound) audioSource->PlayOneShot(buttonPressSound);
}

void AnimationEventsReceiver::SetEmptyString() {
    numberString.clear();
    if (showDigit) showDigit->text.clear();
}

}  // namespace Korvane::Bomb
