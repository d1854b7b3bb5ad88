#pragma once
// What the pause, completed and failed screens share: each owns its opening routine, which
// freezes game time 0.3 s after the screen is shown, and its buttons close it and restore
// time before anything else happens (a scene load, play going on).

#include "platform/runtime/game_object.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"
#include "platform/ui/button.h"

namespace Korvane::GamePlay {

class OverlayScreen : public engine::Behaviour {
public:
    engine::Ref<engine::Button> homeButton;
    engine::Ref<engine::Button> replayButton;

    void Start() override;

    // Shows the screen (traced by its name) and starts its opening routine in place of one
    // still running.
    void Show();
    bool IsShown() const { return gameObject.ActiveSelf(); }
    // Stops the opening routine first, so a close within 0.3 s of opening cannot freeze the
    // level later with no screen up; then time scale 1 and hidden.
    void DeActive();

    // Both leave the level through the ads manager after its moment; without one they only
    // close the screen.
    void OnHomeButtonClick();
    void OnReplayButtonClick();

protected:
    // The screen's name in the trace; the pause screen goes home by scene name.
    OverlayScreen(const char* screenName, bool homeByName);

    // The opening routine, run by Show.
    virtual engine::Routine Action() = 0;
    // The last step of every opening: 0.3 s of scaled time, then time scale 0.
    engine::Routine FreezeTime();
    // Binds a click when the button is there; a missing one is logged and skipped.
    template <class T>
    void BindClick(const engine::Ref<engine::Button>& button, const char* role, void (T::*method)());

private:
    void LogMissing(const char* role) const;

    const char* screenName_;
    bool homeByName_;
    engine::RoutineHandle opening_;
};

template <class T>
void OverlayScreen::BindClick(const engine::Ref<engine::Button>& button, const char* role,
                              void (T::*method)()) {
    if (!button) {
        LogMissing(role);
        return;
    }
    button->onClick.AddListener(static_cast<T*>(this), method);
}

}  // namespace Korvane::GamePlay
