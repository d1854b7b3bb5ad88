/*
 * Checks how the sound controller picks clips, drives the music source and keeps volumes in step
 * with the player's profile, and how a timed audio object takes its volume and switches itself
 * off. The fixture wires one controller to two sources, a profile and a small clip table, without
 * stepping the world. The controller's Start is therefore still to come when a test body begins,
 * and a test can prepare the profile first.
 */
#include <gtest/gtest.h>

#include "core/sound_controller.h"
#include "menu/main_menu_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/storage/prefs.h"
#include "platform/testing/test_world.h"

using Korvane::Controller::SoundController;
using Korvane::Controller::TempAudioTimer;
using SoundType = SoundController::SoundType;

namespace {

class SoundControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& go = engine::GameObject::Create("Sound");
        music = &go.AddComponent<engine::AudioSource>();
        sound = &engine::GameObject::Create("fx", &go.transform).AddComponent<engine::AudioSource>();
        controller = &go.AddComponent<SoundController>();
        controller->musicSource = music;
        controller->soundSource = sound;
        controller->menuData = &profile;
        // The clipless Click entry stands first so that a lookup has to pass over it, and two more
        // follow to show that order decides. Warning and GamePlay are left out to serve as kinds
        // without a clip.
        controller->audios = {{"empty", SoundType::Click, nullptr},
                              {"click", SoundType::Click, engine::AudioClip::Create("click", 0.2f)},
                              {"click2", SoundType::Click, engine::AudioClip::Create("click2", 0.2f)},
                              {"menu", SoundType::MainMenu, engine::AudioClip::Create("menu", 60)}};
    }
    engine::testing::World world;
    MainMenuManager profile;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* sound = nullptr;
    SoundController* controller = nullptr;
};

TEST_F(SoundControllerTest, TheFirstEntryOfAKindWithAClipWins) {
    ASSERT_TRUE(controller->GetClip(SoundType::Click));
    EXPECT_EQ(controller->GetClip(SoundType::Click)->Name(), "click");
    EXPECT_EQ(controller->GetClip(SoundType::Warning), nullptr);
}

TEST_F(SoundControllerTest, MusicOfAKindWithoutAClipStopsTheMusic) {
    controller->PlayMusic(SoundType::MainMenu);
    world.Step();
    EXPECT_TRUE(music->IsPlaying());
    controller->PlayMusic(SoundType::GamePlay);
    world.Step();
    EXPECT_EQ(music->clip, nullptr);
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(SoundControllerTest, StartTakesTheProfileVolumesAndSettersWriteThemBack) {
    // Set before the first step, because Start reads the profile during that step.
    profile.SetMusicVolume(0.3f);
    profile.SetSoundVolume(0.7f);
    world.Step();
    EXPECT_FLOAT_EQ(music->volume, 0.3f);
    EXPECT_FLOAT_EQ(sound->volume, 0.7f);
    controller->SetSoundVolume(0.2f);
    EXPECT_FLOAT_EQ(sound->volume, 0.2f);
    EXPECT_FLOAT_EQ(profile.SoundVolume(), 0.2f);
    controller->SetSensitivity(2.5f);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("Sensitivity", 0), 2.5f);
    EXPECT_FLOAT_EQ(SoundController::getSensitivity(), 2.5f);
}

TEST_F(SoundControllerTest, ATimedAudioObjectTakesTheVolumeWhenActivatedAndSwitchesOffAfterItsClip) {
    controller->soundVolume = 0.4f;
    auto& go = engine::GameObject::Create("shot");
    // Inactive while it is put together, so that the activation below happens with the source,
    // clip and timer all in place.
    go.SetActive(false);
    auto& source = go.AddComponent<engine::AudioSource>();
    source.clip = engine::AudioClip::Create("bang", 0.5f);
    auto& timer = go.AddComponent<TempAudioTimer>();
    go.SetActive(true);
    EXPECT_FLOAT_EQ(source.volume, 0.4f);
    controller->soundVolume = 0.9f;
    EXPECT_FLOAT_EQ(source.volume, 0.4f) << "picked up only when it next becomes active";
    timer.StartCoroutine(timer.DeactivateTimer());
    // The clip lasts 0.5 seconds: at 0.45 the object must still be on, and at 0.55 it must be off.
    world.StepSeconds(0.45f);
    EXPECT_TRUE(go.ActiveSelf());
    world.StepSeconds(0.1f);
    EXPECT_FALSE(go.ActiveSelf());
}

}  // namespace
