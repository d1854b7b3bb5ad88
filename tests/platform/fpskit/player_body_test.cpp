/*
 * Checks that a player body finds its animator and head as soon as it is activated, but announces
 * itself to listeners only on the next world step. A listener records the announced body and head,
 * so the test can tell the two moments apart.
 */
#include <gtest/gtest.h>

#include "platform/fpskit/player_body.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

class Level : public Behaviour {
public:
    Ref<Transform> playerHead;
    Ref<fps::PlayerBody> playerCharacter;
    int calls = 0;
    void OnBodyStarted(fps::PlayerBody& body) {
        ++calls;
        playerHead = body.head;
        playerCharacter = &body;
    }
};

TEST(PlayerBody, AnnouncesItselfWhenItStartsNotWhenItIsShown) {
    engine::testing::World world;
    auto& level = world.Spawn<Level>();
    fps::PlayerBody::onStarted.Add(&level, &Level::OnBodyStarted);

    auto& player = GameObject::Create("Player");
    // Inactive while the tree is built, so that activation happens with the model and its animator
    // already in place.
    player.SetActive(false);
    auto& model = GameObject::Create("Model", &player.transform);
    auto& animator = model.AddComponent<Animator>();
    auto& body = player.AddComponent<fps::PlayerBody>();

    player.SetActive(true);
    EXPECT_EQ(level.calls, 0);
    EXPECT_EQ(body.animator.Get(), &animator) << "found in its tree";
    EXPECT_EQ(body.head.Get(), &body.transform) << "its own transform without a head";
    world.Step();
    EXPECT_EQ(level.calls, 1);
    EXPECT_EQ(level.playerCharacter.Get(), &body);
    EXPECT_EQ(level.playerHead.Get(), &body.transform);
    // The event is static and outlasts this test, so the listener must be removed before the world
    // and the level go away.
    fps::PlayerBody::onStarted.Remove(&level, &Level::OnBodyStarted);
}

}  // namespace
