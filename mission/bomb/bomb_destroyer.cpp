/*
 * Schedules its object's removal and plays one randomly picked sound at its position.
 */
#include "mission/bomb/bomb_destroyer.h"

#include "platform/audio/audio.h"
#include "platform/runtime/random.h"
#include "platform/runtime/scene.h"

namespace Korvane::Bomb {

void BombDestroyer::Start() {
    // Comes before the early return so that an effect without sounds is removed too.
    engine::Destroy(gameObject, LifeTimeObject);
    if (Sounds.empty()) return;
    int pick = engine::Random::Range(0, static_cast<int>(Sounds.size()));
    engine::Audio::PlayClipAtPoint(Sounds[static_cast<std::size_t>(pick)], transform.Position());
}

}  // namespace Korvane::Bomb
