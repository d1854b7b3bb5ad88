#pragma once
// The base of everything the UI draws (images, texts): a colour, whether pointers hit it, an
// alpha that cross-fades over time, and the vertex list it draws, rebuilt on request and
// passed through the mesh effects on its object.

#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"
#include "platform/runtime/routine.h"

namespace engine {

class RectTransform;

struct UiVertex {
    Vector3 position;  // in the element's own units, relative to its pivot
    Color color;
    Vector2 uv;
};

class Graphic : public Behaviour {
public:
    Graphic();

    Color color = Color::White();
    // Pointers stop at it (and reach the handlers on it and above it).
    bool raycastTarget = true;

    RectTransform& GetRectTransform();

    // Fades the drawn alpha (not `color`) from its current value to `alpha`, in scaled
    // seconds or, with ignoreTimeScale, unscaled ones. A new fade replaces a running one; with
    // no duration, or on an inactive graphic, the alpha is set at once.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    float CrossFadeAlphaValue() const { return fadeAlpha_; }
    // The colour as drawn: `color` with the cross-faded alpha applied.
    Color DrawnColor() const;

    // Rebuilds the vertex list and lets every active mesh effect on the object modify it.
    // An inactive graphic draws nothing.
    const std::vector<UiVertex>& Mesh();

protected:
    // The vertices before effects: by default one quad over the rectangle, in the order
    // bottom-left, top-left, top-right, bottom-right.
    virtual void PopulateMesh(std::vector<UiVertex>& vertices);
    static void AddQuad(std::vector<UiVertex>& vertices, Rect rect, Color color, Rect uv);

private:
    Routine FadeAlpha(float from, float to, float duration, bool ignoreTimeScale);
    RoutineHandle fade_;
    float fadeAlpha_ = 1.0f;
    std::vector<UiVertex> mesh_;
};

}  // namespace engine
