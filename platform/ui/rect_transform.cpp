/*
 * Works out sizes and positions from anchors, pivot and size delta, and reconciles them with a
 * Transform that other code may also move. The anchored position is an offset from the point the
 * anchors give; the last written position is remembered so that outside moves can be told apart.
 * SyncUnder lays out from a parent size passed in and caches the result, while queries go through
 * SyncChain, which brings the ancestors up to date first. Both end in SyncTo.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include "platform/ui/canvas.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
Vector2 XY(Vector3 v) {
    return {v.x, v.y};
}
}  // namespace

RectTransform::RectTransform() {
    written_ = XY(transform.LocalPosition());
    // Takes the present position as the offset, so adding a rectangle does not move the object.
    anchored_ = written_ - AnchorReference();
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    Transform* p = transform.Parent();
    return p ? p->gameObject.GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::Size() const {
    const RectTransform* p = ParentRect();
    Vector2 parentSize = p ? p->Size() : Vector2{};
    // In a parent 800 wide, anchors 0 and 1 with a delta of -20 give 780. Without a parent
    // rectangle the delta is the whole size.
    return sizeDelta + Mul(anchorMax - anchorMin, parentSize);
}

Rect RectTransform::LocalRect() const {
    Vector2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// Where the anchors put the pivot when the anchored position is zero, in the parent's local
// space (whose origin is the parent's pivot).
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = ParentRect();
    return p ? AnchorReference(p, p->Size()) : Vector2{};
}

Vector2 RectTransform::AnchorReference(const RectTransform* p, Vector2 ps) const {
    if (!p) return {};
    Vector2 parentMin{-p->pivot.x * ps.x, -p->pivot.y * ps.y};
    // For a parent 200 wide with pivot 0.5, anchors 0 and 1 and an own pivot of 0.25, this is -100
    // + 200 * 0.25 = -50.
    return parentMin + Mul(ps, anchorMin + Mul(anchorMax - anchorMin, pivot));
}

void RectTransform::Sync() {
    SyncTo(AnchorReference());
}

namespace {
std::uint64_t layoutsComputed = 0;
}

std::uint64_t RectTransform::LayoutsComputed() {
    return layoutsComputed;
}

Vector2 RectTransform::SyncUnder(const RectTransform* parent, Vector2 parentSize) {
    // Holds each input the cached reference and size depend on; a new input to either formula must
    // be added here, or stale results would be kept.
    const LayoutInputs now{parent, parentSize, parent ? parent->pivot : Vector2{}, anchorMin, anchorMax,
                           pivot,  sizeDelta};
    if (!laidOut_ || !(now == laidOutFrom_)) {
        reference_ = AnchorReference(parent, parentSize);
        size_ = sizeDelta + Mul(anchorMax - anchorMin, parent ? parentSize : Vector2{});
        laidOutFrom_ = now;
        laidOut_ = true;
        ++layoutsComputed;
    }
    // Still checked every frame: a tween or SetParent may have moved the Transform itself.
    SyncTo(reference_);
    return size_;
}

void RectTransform::SyncTo(Vector2 ref) {
    Vector3 local = transform.LocalPosition();
    // A position other than the last one written was set from outside, and becomes the new offset:
    // moved to 130 with the reference at 100, it is 30. If only the reference moved, say from 100
    // to 150, an offset of 10 is kept and the object goes from 110 to 160.
    if (XY(local) != written_) anchored_ = XY(local) - ref;
    Vector2 want = ref + anchored_;
    if (want != XY(local)) transform.SetLocalPosition({want.x, want.y, local.z});
    written_ = want;
}

void RectTransform::SyncChain() {
    // Top first: a canvas at the top puts itself over the screen, then every rectangle below
    // follows its parent. Recursion rather than a list keeps a query free of allocations.
    if (RectTransform* p = ParentRect())
        p->SyncChain();
    else if (auto* canvas = gameObject.GetComponent<Canvas>())
        canvas->Refresh();
    Sync();
}

Vector2 RectTransform::AnchoredPosition() {
    SyncChain();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    anchored_ = position;
    Vector3 local = transform.LocalPosition();
    // Recorded as written so that the next SyncTo does not take this for an outside move.
    written_ = AnchorReference() + anchored_;
    transform.SetLocalPosition({written_.x, written_.y, local.z});
}

void RectTransform::SetAnchoredPositionX(float x) {
    // Reading the other axis syncs first, so an outside move along it is kept.
    SetAnchoredPosition({x, AnchoredPosition().y});
}

void RectTransform::SetAnchoredPositionY(float y) {
    SetAnchoredPosition({AnchoredPosition().x, y});
}

Rect RectTransform::ScreenRect() {
    SyncChain();
    Rect r = LocalRect();
    // All four corners are needed, since under rotation any of them may be the outermost; the
    // result is their upright bounding box.
    Vector3 corners[4] = {transform.TransformPoint({r.x, r.y, 0}),
                          transform.TransformPoint({r.x + r.width, r.y, 0}),
                          transform.TransformPoint({r.x, r.y + r.height, 0}),
                          transform.TransformPoint({r.x + r.width, r.y + r.height, 0})};
    return BoundsOf(corners);
}

Rect RectTransform::BoundsOf(const Vector3 (&corners)[4]) {
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vector2 RectTransform::ScreenCenter() {
    Rect r = ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

}  // namespace engine
