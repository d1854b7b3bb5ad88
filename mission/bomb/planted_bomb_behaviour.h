#pragma once
// A live bomb: counts its fuse down with a beep, shows the time left on the HUD or on itself,
// and explodes, unless the player holds the HUD's defuse button long enough with a defuse kit.
// Serves the player's own bombs, the bombs of a defuse mission and self-arming enemy bombs.

#include <memory>
#include <string>

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/scene.h"

namespace engine {
class AudioClip;
class AudioSource;
class Text;
class TextMesh3D;
}  // namespace engine

namespace Korvane::Bomb {

class PlantedBombBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kEnemyDigits = "2354912584";
    static constexpr const char* kMissionDigits = "235491258";

    bool isPlanted = false;
    bool isDefuse = false;  // a defused bomb stays defused
    engine::Prefab blastEffect;
    engine::Ref<engine::GameObject> blastIndicator;
    engine::Ref<engine::Text> showDigit;
    engine::Ref<engine::TextMesh3D> reminderText;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<const engine::AudioClip> beepSound;
    std::shared_ptr<const engine::AudioClip> fastBeepSound;
    int hitMask = 0;
    float hitRadius = 0;
    float bombExplosionTime = 15;
    bool IsEnemyBomb = false;
    bool hasDefuseKit = false;
    bool canvasTime = true;
    float currentTime = 0;
    float subtractionTime = 0;
    float reminderTime = 0;
    float defuseTime = 0;
    float tempTime = 0;
    float intervalTime = 3;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetDetail(const std::string& bombDigits, float blastTime, engine::Vector3 showPoint,
                   bool _canvasTime);
    void PlantingMission(float explosionTime);
    void ShowButton(bool isActive);
    void DefuseBomb();
    bool IsEnd();

private:
    engine::Routine Countdown();
    void Explode();
    void YesButtonCall();
    void WatchVideo();
    void RemoveDialogHandlers();
    void TakeLevelDefuseTime();
    bool dialogHandlers_ = false;
    bool buttonShown_ = false;  // this bomb showed the HUD's defuse button
    engine::RoutineHandle countdown_;
};

}  // namespace Korvane::Bomb
