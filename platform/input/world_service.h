#pragma once
// The state of an engine service that installs itself on first use: the first use under a
// World adds its frame work to that World and starts from a fresh state, so nothing left by an
// ended World (a finished test, a restarted engine) is ever seen by the next one.

#include <memory>

#include "platform/runtime/world.h"

namespace engine::detail {

template <class State>
class WorldService {
public:
    using Tick = void (*)(State&);
    WorldService(ServicePhase phase, Tick tick) : phase_(phase), tick_(tick) {}
    WorldService(const WorldService&) = delete;
    WorldService& operator=(const WorldService&) = delete;

    // The current World's state; with no World, whatever the last one left.
    State& Get() {
        if (World::Exists() && life_.expired()) Install();
        return state_;
    }

private:
    void Install() {
        state_ = State{};
        auto life = std::make_shared<char>(0);
        life_ = life;
        // The World owns the closure and with it `life`, which expires when the World ends.
        World::Current().AddService(phase_, [this, life] { tick_(state_); });
    }

    ServicePhase phase_;
    Tick tick_;
    State state_{};
    std::weak_ptr<char> life_;
};

}  // namespace engine::detail
