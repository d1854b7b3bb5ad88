#pragma once
// The level's planting view: swaps the player for a model kneeling at a keypad, fills the
// progress while the plant button is held, then the model throws a live bomb and the view
// fades back to the player.

#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/scene.h"

namespace engine {
class Animator;
}

namespace Korvane::Bomb {

class AnimationEventsReceiver;
class BombPlantingPoint;
class BombPlantingUI;
class PlantedBombBehaviour;

class BombPlantingController : public engine::Behaviour {
public:
    static BombPlantingController* Instance();

    bool hasBomb = false;  // kept for the scene; nothing reads it
    engine::Ref<BombPlantingUI> ui;
    engine::Ref<AnimationEventsReceiver> eventsReceiver;
    engine::Ref<engine::GameObject> animatedModel;
    engine::Prefab blastBombTemplate;
    engine::Ref<engine::Transform> bombSpawnPoint;
    engine::Ref<engine::GameObject> mainPlayer;
    engine::Ref<engine::Transform> player;
    float pantingTime = 5;
    float bombExplosionTime = 15;
    bool isProgressCompleted = true;  // nothing to plant until the view opens
    engine::Ref<engine::GameObject> mainPlayerHud;
    engine::Ref<PlantedBombBehaviour> bombController;
    float currentTime = 0;
    engine::Ref<engine::Animator> anim;
    bool isPlant = false;
    engine::Ref<BombPlantingPoint> plantedPoint;

    void Settings(bool isActive);
    void StartBombPlanting(bool isStartPlant);
    void ShowBomb(BombPlantingPoint* currentPoint);

private:
    engine::Routine StartPlantingBomb();
    engine::RoutineHandle planting_;
    static engine::Ref<BombPlantingController> _instance;
};

}  // namespace Korvane::Bomb
