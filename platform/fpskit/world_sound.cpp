#include "platform/fpskit/world_sound.h"

#include "platform/audio/audio_source.h"
#include "platform/runtime/scene.h"

namespace engine::fps {

GameObject* WorldSound::PlayClipAt(std::shared_ptr<const AudioClip> clip, Vector3 position, float volume) {
    if (!clip) return nullptr;
    auto& go = GameObject::Create("One shot audio");
    go.transform.SetPosition(position);
    auto& source = go.AddComponent<AudioSource>();
    source.clip = clip;
    source.volume = volume;
    source.spatialBlend = 1;
    source.Play();
    if (onTempAudioSpawned) onTempAudioSpawned(go);
    // A little past the clip, so that a timer the hook attached ends first.
    Destroy(go, clip->Length() + 0.1f);
    return &go;
}

}  // namespace engine::fps
