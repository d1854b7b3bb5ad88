#pragma once
// A whole game in a test: the real content on a fresh engine, driven through the same
// controls a player uses.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/game_content.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/trace.h"
#include "platform/sdk/ad_network.h"
#include "platform/storage/prefs.h"
#include "platform/testing/test_world.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"

namespace e2e {

// Trace lines of an event, optionally only those holding a fragment.
inline int Count(const char* event, const std::string& fragment = "") {
    int n = 0;
    for (const auto& line : engine::Trace::RecordedEvents(event))
        if (fragment.empty() || line.find(fragment) != std::string::npos) ++n;
    return n;
}

// The index of the first recorded line with both fragments, or -1.
inline int FirstLine(const std::string& a, const std::string& b = "") {
    const auto& lines = engine::Trace::Recorded();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(a) != std::string::npos && (b.empty() || lines[i].find(b) != std::string::npos))
            return static_cast<int>(i);
    return -1;
}

class GameSession : public ::testing::Test {
protected:
    void SetUp() override {
        engine::sdk::AdNetwork::Instance().Reset();
        world = std::make_unique<engine::testing::World>();
        // A player who answered the age and privacy prompts long ago: they cover nothing.
        engine::Prefs::SetString("ConsentReceived", "true");
        engine::Prefs::SetFloat("PolicyAgreed", 1);
    }
    void TearDown() override {
        korvane::content::EndGame();
        world.reset();
        engine::sdk::AdNetwork::Instance().Reset();
    }
    void Start() {
        std::string error;
        ASSERT_TRUE(korvane::content::StartGame({}, error)) << error;
    }
    bool ReachScene(int index) {
        return world->StepUntil([&] { return engine::SceneManager::ActiveBuildIndex() == index; }, 3000);
    }
    static engine::Button* FindButton(const char* name) {
        auto* go = engine::GameObject::Find(name);
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
    static bool Press(const char* name) {
        auto* b = FindButton(name);
        return b && engine::Ui::Click(*b);
    }
    // As a player would: take the welcome gift when it shows, then play through the inventory
    // and mission screens.
    void PlayFromMenu() {
        ASSERT_TRUE(ReachScene(1));
        world->StepSeconds(1.2f);
        Press("TakeStartCashButton");
        world->Step(2);
        for (int i = 0; i < 3 && engine::SceneManager::ActiveBuildIndex() != 2; ++i) {
            ASSERT_TRUE(Press("PlayButton")) << "press " << i;
            world->Step(2);
        }
        ASSERT_TRUE(ReachScene(2));
    }
    // The level begins in the air: be pushed out of the airplane, open the canopy and glide down until the
    // player stands on the ground with the HUD up.
    void LandOnFoot() {
        // Pushed out over the ground as the airplane nears the drop point.
        ASSERT_TRUE(world->StepUntil([] { return FindButton("ParachuteButton") != nullptr; }, 60 * 60));
        world->StepSeconds(1);
        ASSERT_TRUE(Press("ParachuteButton"));
        ASSERT_TRUE(
            world->StepUntil([] { return engine::GameObject::Find("StartMessage") != nullptr; }, 60 * 90))
            << "the landing hands over to the player";
    }
    std::unique_ptr<engine::testing::World> world;
};

}  // namespace e2e
