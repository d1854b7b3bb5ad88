#pragma once
// A real engine for tests and tools: fixed step, a temporary data directory, a recorded
// trace and log, and helpers to spawn behaviours and step frames.

#include <string>
#include <utility>

#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/world.h"

namespace engine::testing {

class World {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    engine::World& Engine() { return *world_; }
    const std::string& DataDir() const { return dataDir_; }

    template <class T, class... A>
    T& Spawn(A&&... args) {
        return GameObject::Create(SpawnName<T>()).template AddComponent<T>(std::forward<A>(args)...);
    }
    template <class T, class... A>
    T& SpawnNamed(std::string name, A&&... args) {
        return GameObject::Create(std::move(name)).template AddComponent<T>(std::forward<A>(args)...);
    }

    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // Steps until the predicate holds or the frame limit passes; true when it held.
    template <class F>
    bool StepUntil(F predicate, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (predicate()) return true;
            Step();
        }
        return predicate();
    }

private:
    template <class T>
    static std::string SpawnName() {
        return "Spawned";
    }
    std::unique_ptr<engine::World> world_;
    std::string dataDir_;
};

}  // namespace engine::testing
