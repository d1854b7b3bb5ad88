#pragma once
// Builders and probes shared by the physics tests: boxes placed in one line, a behaviour
// that writes every contact callback into one timeline, and stepping by physics steps.

#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/time.h"
#include "platform/testing/test_world.h"

namespace physics_test {

inline engine::BoxCollider& MakeBox(std::string name, engine::Vector3 position,
                                    engine::Vector3 size = engine::Vector3::One(), int layer = 0) {
    auto& go = engine::GameObject::Create(std::move(name));
    go.layer = layer;
    go.transform.SetPosition(position);
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.size = size;
    return box;
}

// Writes "<receiver> enter|exit|hit <other>" lines.
class ContactLog : public engine::Behaviour {
public:
    explicit ContactLog(std::vector<std::string>& timeline) : timeline_(timeline) {}
    void OnTriggerEnter(engine::Collider& other) override { Write("enter", other.gameObject.name); }
    void OnTriggerExit(engine::Collider& other) override { Write("exit", other.gameObject.name); }
    void OnCollisionEnter(const engine::Collision& c) override {
        collisions.push_back(c);
        Write("hit", c.gameObject->name);
    }
    std::vector<engine::Collision> collisions;

private:
    void Write(const char* what, const std::string& other) {
        timeline_.push_back(gameObject.name + " " + what + " " + other);
    }
    std::vector<std::string>& timeline_;
};

// Steps whole frames until `steps` more physics steps have run.
inline void StepPhysics(engine::testing::World& world, int steps) {
    double target = engine::Time::FixedTime() + steps * engine::Time::FixedDeltaTime() - 1e-4;
    while (engine::Time::FixedTime() < target) world.Step();
}

}  // namespace physics_test
