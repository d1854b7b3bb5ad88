#pragma once
// The root of a UI tree: lays its units over the screen, scaled from the reference screen size
// the UI was made for, and orders its tree against other canvases (a higher sortingOrder is
// drawn on top; equal ones in hierarchy order). A canvas below another canvas is part of that
// one's tree.

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace engine {

class RectTransform;

class Canvas : public Behaviour {
public:
    Canvas();

    enum class ScaleMode {
        MatchWidthOrHeight,  // by matchWidthOrHeight
        Expand,              // the reference rectangle always fits the screen whole
    };

    Vector2 referenceResolution{1920, 1080};
    ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
    // 0 scales with the screen's width, 1 with its height, between them a blend.
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    RectTransform& GetRectTransform();
    bool IsRootCanvas() const;
    // Puts a root canvas over the screen at its current size (done before every layout).
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    mutable bool warned_ = false;
};

}  // namespace engine
