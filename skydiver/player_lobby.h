#pragma once
// The lobby before the flight: passengers appear one by one while the timer counts down; then
// the countdown plays, the passengers run off, the screen fades and the diver's flight starts.

#include <string>
#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace Korvane::SkyDiver {

class PlayerLobby : public engine::Behaviour {
public:
    struct Player {
        std::string name;
        engine::Ref<engine::GameObject> player;
        engine::Ref<engine::Transform> agentTarget;  // nothing reads it
    };

    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Transform> destination;  // where the passengers run to
    std::vector<Player> players;
    float controlsDelay = 2;
    float gameStartTime = 20;
    float currentTime = 0;
    float delayTime = 0;
    int index = 0;

    void Awake() override;
    void Start() override;

    void ActivePlayer();
    bool GameTime();
    engine::Routine TimeCounter();
    void StartController();

private:
    double startTime_ = 0;  // delayTime at full precision
};

}  // namespace Korvane::SkyDiver
