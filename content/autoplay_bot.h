#pragma once
// The built-in player bot of --autoplay: plays a session as a new player would, through the
// same on-screen controls and joystick axes a player uses, never by calling game internals.

#include <string>

#include "platform/runtime/game_object.h"

namespace korvane::content {

// A point or direction on the ground plane, as the bot's ways and aims are reckoned.
inline engine::Vector3 Flat(engine::Vector3 v) {
    return {v.x, 0, v.z};
}

class AutoplayBot : public engine::Behaviour {
public:
    void Start() override;
    // How the bot's last level went, in one line for the run's summary: won, died, lost or
    // still under way when the run stopped, with the HUD's kill count; empty before a level.
    static std::string Outcome();

    int replays = 0;  // levels replayed from the end screen before going home

private:
    engine::Routine Play();
    engine::Routine PlayLevel();
    // The sky dive, from the airplane to the landing (content/autoplay_dive.cpp).
    engine::Routine PlayDive();
    // On foot, until an end screen comes up (content/autoplay_combat.cpp).
    engine::Routine PlayCombat();
    // On an end screen: replays the level while replays are left, else presses home.
    engine::Routine LeaveLevel();
    // Presses the active control of that name; false when there is none to press.
    static bool Press(const std::string& objectName);
    static void Step(const std::string& what);
    // Finds the level's controls the bot waits on once, shown or not, so its waits poll
    // handles instead of searching the scene every frame.
    void HoldLevelControls();
    static bool Shown(const engine::Ref<engine::GameObject>& object);

    // Reads the HUD's kill counter into the outcome.
    void NoteKills();

    engine::Ref<engine::GameObject> healthBar_, largePopUp_, gameFailed_, failedHome_, killText_, sprintIcon_,
        sprintButton_;
};

}  // namespace korvane::content
