#pragma once
// The UI's input side. Once a frame (before the updates, in unscaled time, so it works while
// the game is paused at time scale 0) it lays out every canvas and delivers the pointers of
// platform/input: a press goes to the topmost active raycast-target graphic under it (canvases
// by sortingOrder, then hierarchy order; later is on top) and from there up to the first
// handler; a click is a press and release over the same handler.
//
// Tests and the player bot press controls through the same path with Click, Press and
// Release: only a control that is on screen, active, interactable and not covered reacts.

#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace engine {

class Canvas;
class Graphic;

class Ui {
public:
    // Press and release at the centre of the widget's rectangle. True when the widget's own
    // handler took it; otherwise nothing is pressed (the reason goes to the log).
    static bool Click(Component& widget);
    // Holds a press on the widget until Release (for hold controls).
    static bool Press(Component& widget);
    // Ends a press made by Press; true when there was one.
    static bool Release(Component& widget);

    // The topmost active raycast-target graphic at a screen point, or null.
    static Graphic* Raycast(Vector2 screenPosition);
    // The root canvases that are active, bottom first.
    static std::vector<Canvas*> Canvases();
    // The same into `out` (cleared first), without allocating once it has the room.
    static void Canvases(std::vector<Canvas*>& out);

private:
    friend class Canvas;
    static void AddCanvas(Canvas& canvas);
    static void RemoveCanvas(Canvas& canvas);
};

}  // namespace engine
