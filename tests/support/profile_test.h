#pragma once
// A small authored profile (30 cash, two kill counters before a survival timer) loaded into a
// real engine, for the profile's own tests and those of its reader.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/profile_reader.h"
#include "menu/main_menu_manager.h"
#include "platform/testing/test_world.h"

inline const char* kAuthoredProfile = R"({
  "mainMenuDetails": {"totalCash": 30, "soundsVolume": 0.8, "musicVolume": 0.6, "sensitivityValue": 1.5,
                      "graphicsSettings": 1},
  "gameStats": [
    {"Title": "Kills", "max": 3, "current": 0, "type": 0},
    {"Title": "Kills again", "max": 100, "current": 0, "type": 0},
    {"Title": "Time", "max": 1000, "current": 0, "textType": 2, "type": 4}
  ],
  "gameAchievements": [
    {"Title": "10 kills", "max": 10, "type": 0},
    {"Title": "50 kills", "max": 50, "type": 0},
    {"Title": "Planter", "max": 5, "type": 1}
  ]
})";

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(korvane::content::ProfileReader::ReadAuthored(nlohmann::json::parse(kAuthoredProfile),
                                                                  profile, error))
            << error;
    }
    engine::testing::World world;
    MainMenuManager profile;
};
