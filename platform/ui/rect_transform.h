#pragma once
// The rectangle of a UI element, kept beside its Transform: anchors in the parent's rectangle,
// a pivot, a size and a position relative to the anchors. UI world space is screen pixels (the
// canvas maps its units onto the screen), so the Transform's position is the pivot on screen
// and moving the Transform (a tween, SetParent keeping the world pose) moves the rectangle.

#include <cstdint>

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace engine {

class RectTransform final : public Component {
public:
    RectTransform();
    // The object's rectangle; one is added when it has none.
    static RectTransform& Of(GameObject& object);

    // Fractions of the parent's rectangle; apart, the element stretches with its parent.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    // The size beyond the share of the parent that the anchors span.
    Vector2 sizeDelta{100, 100};

    // The pivot relative to the anchors. It is the Transform's local position seen from the
    // anchors, so it is read and written through these and always agrees with the Transform.
    Vector2 AnchoredPosition();
    void SetAnchoredPosition(Vector2 position);
    void SetAnchoredPositionX(float x);
    void SetAnchoredPositionY(float y);
    Vector3 LocalScale() const { return transform.LocalScale(); }
    void SetLocalScale(Vector3 scale) { transform.SetLocalScale(scale); }

    Vector2 Size() const;
    // Relative to the pivot, in the element's own units.
    Rect LocalRect() const;
    // On screen, in pixels from the bottom-left corner (the bounds, if something rotates it).
    Rect ScreenRect();
    Vector2 ScreenCenter();
    // The axis-aligned bounds of a rectangle's four corners, however it is turned.
    static Rect BoundsOf(const Vector3 (&corners)[4]);
    // The rectangle of the parent object, if it has one.
    RectTransform* ParentRect() const;

    // Brings the Transform in line with the rectangle after anchors, sizes or the parent
    // changed; a Transform moved from outside keeps its place and the anchored position
    // follows it. The UI does this for every canvas once a frame, and before every query.
    void Sync();
    // The UI's frame pass, from the canvas down: with the parent's size known nothing walks back
    // up the tree, so a frame costs one step per rectangle. The anchoring is worked out again
    // only when this rectangle's size, anchors or pivot or its parent's changed. Returns this
    // rectangle's size.
    Vector2 SyncUnder(const RectTransform* parent, Vector2 parentSize);
    // How many times a frame pass worked a rectangle's anchoring out, over all rectangles: for
    // tests and benchmarks of the layout's cost.
    static std::uint64_t LayoutsComputed();

private:
    void SyncChain();
    Vector2 AnchorReference() const;
    Vector2 AnchorReference(const RectTransform* parent, Vector2 parentSize) const;
    void SyncTo(Vector2 reference);

    Vector2 anchored_;
    Vector2 written_;  // the local position this rectangle last gave the Transform

    // What the frame pass last worked from, and what it found.
    struct LayoutInputs {
        const RectTransform* parent = nullptr;
        Vector2 parentSize, parentPivot, anchorMin, anchorMax, pivot, sizeDelta;
        bool operator==(const LayoutInputs&) const = default;
    };
    LayoutInputs laidOutFrom_;
    bool laidOut_ = false;
    Vector2 reference_, size_;
};

}  // namespace engine
