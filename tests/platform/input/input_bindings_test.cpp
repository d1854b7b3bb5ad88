/*
 * Checks the table that ties action names to a key and a controller button, from its defaults
 * through changes, storage and reset to the question whether an action is held. Bindings live in
 * static state backed by Prefs, so each test creates a World before touching them. Device input
 * goes in through Input and shows in Held after a step.
 */
#include "platform/input/input_bindings.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/runtime/log.h"
#include "platform/storage/prefs.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

TEST(InputBindings, DefaultsCoverEveryControl) {
    engine::testing::World world;
    for (const char* action : {"MoveForward", "MoveBack", "MoveLeft", "MoveRight", "Fire", "Aim", "Reload",
                               "Jump", "Crouch", "Sprint", "Pause", "Use"}) {
        const Binding* b = InputBindings::Find(action);
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        ASSERT_NE(b, nullptr) << action;
        EXPECT_NE(b->key, KeyCode::None) << action;
    }
    EXPECT_EQ(InputBindings::Find("Fire")->pad, PadButton::RightTrigger);
    EXPECT_EQ(InputBindings::Find("Nothing"), nullptr);
}

TEST(InputBindings, ChangesAreStoredAtOnce) {
    engine::testing::World world;
    EXPECT_TRUE(InputBindings::SetKey("Fire", KeyCode::Space));
    // Binding a key or button takes it from its former owner. Fire takes Space and Reload takes A,
    // which leaves Jump with neither.
    EXPECT_TRUE(InputBindings::SetPad("Reload", PadButton::A));
    // One key does one thing: Jump had Space, and the A button.
    EXPECT_EQ(InputBindings::Find("Jump")->key, KeyCode::None);
    EXPECT_EQ(InputBindings::Find("Jump")->pad, PadButton::None);
    EXPECT_FALSE(InputBindings::SetKey("Dance", KeyCode::G));
    EXPECT_TRUE(Log::Contains("no action 'Dance'"));
    // Reopening the store before reading back shows that the changes were written without a
    // separate save call.
    Prefs::Reopen();
    EXPECT_EQ(Prefs::GetString("binding.Fire"), "Space");
    EXPECT_EQ(Prefs::GetString("binding.Jump"), "None");
    EXPECT_EQ(Prefs::GetString("binding.Reload.pad"), "A");
    InputBindings::ResetAll();
    EXPECT_EQ(InputBindings::Find("Jump")->key, KeyCode::Space);
    // A reset removes the stored entry, so a missing entry stands for the default.
    EXPECT_FALSE(Prefs::HasKey("binding.Fire"));
}

TEST(InputBindings, AWorldReadsTheStoreAndKeepsDefaultsForBadEntries) {
    engine::testing::World world;
    // What an earlier run (or a hand-edited file) left.
    Prefs::SetString("binding.Fire", "Space");
    // "None" is a valid entry that leaves the action without a key. An unreadable name such as
    // "Banana" falls back to the default, here Q.
    Prefs::SetString("binding.Jump", "None");
    Prefs::SetString("binding.Aim", "Banana");
    Prefs::SetString("binding.Use.pad", "Turbo");
    Prefs::SetInt("binding.Reload", 7);  // another type reads as absent
    EXPECT_EQ(InputBindings::Find("Fire")->key, KeyCode::Space);
    EXPECT_EQ(InputBindings::Find("Jump")->key, KeyCode::None);
    EXPECT_EQ(InputBindings::Find("Aim")->key, KeyCode::Q);
    EXPECT_EQ(InputBindings::Find("Use")->pad, PadButton::Y);
    EXPECT_EQ(InputBindings::Find("Reload")->key, KeyCode::R);
    EXPECT_TRUE(Log::Contains("'Banana' for Aim is not a key"));
    EXPECT_TRUE(Log::Contains("'Turbo' for Use is not a controller button"));
}

TEST(InputBindings, HeldByKeyAlternateOrControllerButton) {
    engine::testing::World world;
    struct Case {
        const char* what;
        KeyCode key;
        const char* axis;
        // A trigger is analogue: 0.9 holds Fire and 0.3 does not, so the threshold lies between
        // the two.
        float value;
        bool held;
    } cases[] = {
        {"bound key", KeyCode::F, nullptr, 0, true},
        {"another key", KeyCode::G, nullptr, 0, false},
        {"trigger pulled", KeyCode::None, "Pad RightTrigger", 0.9f, true},
        {"trigger touched", KeyCode::None, "Pad RightTrigger", 0.3f, false},
        {"another button", KeyCode::None, "Pad A", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.key != KeyCode::None) Input::SetKey(c.key, true);
        if (c.axis) Input::SetAxis(c.axis, c.value);
        world.Step();
        EXPECT_EQ(InputBindings::Held("Fire"), c.held);
        if (c.key != KeyCode::None) Input::SetKey(c.key, false);
        if (c.axis) Input::SetAxis(c.axis, 0);
        // Letting go and stepping once more returns the devices to idle, so a case can't pass on
        // input left by the one before.
        world.Step();
        EXPECT_FALSE(InputBindings::Held("Fire"));
    }
    // UpArrow was not bound by this test; it works as the alternate beside the action's own key.
    Input::SetKey(KeyCode::UpArrow, true);
    world.Step();
    EXPECT_TRUE(InputBindings::Held("MoveForward"));
}

TEST(InputBindings, NamesRoundTripAndUnknownNamesAreNone) {
    // Goes by number up to Count, so a key added without a name that parses back fails here with
    // its value.
    for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) {
        auto key = static_cast<KeyCode>(k);
        EXPECT_EQ(InputBindings::ParseKey(InputBindings::KeyName(key)), key) << k;
    }
    for (int p = 0; p < static_cast<int>(PadButton::Count); ++p) {
        auto pad = static_cast<PadButton>(p);
        EXPECT_EQ(InputBindings::ParsePad(InputBindings::PadName(pad)), pad) << p;
    }
    EXPECT_EQ(InputBindings::ParseKey("Hyper"), KeyCode::None);
    EXPECT_EQ(InputBindings::ParseKey("space"), KeyCode::None);  // names are exact
    EXPECT_EQ(InputBindings::ParsePad(""), PadButton::None);
    EXPECT_EQ(InputBindings::PadAxis(PadButton::Start), "Pad Start");
}

}  // namespace
