/*
 * Keeps the registered canvases and the pointers in progress in one shared UiState. Tick first
 * refreshes and lays out the canvases, then turns each device pointer's state into calls on
 * handlers: Begin on a press, MoveTo while it lasts, End on release. Ui::Press and Ui::Release run
 * the same Begin and End with made-up pointer ids, so both routes share the hit test and the
 * handler lookup. Raycasts and layout go through Ordered, which sorts the canvases again only when
 * its signature changes.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/input/world_service.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {

// One pointer from its press to its release.
struct Track {
    // One object for the whole press, shared with the PointerEvents made from it.
    std::shared_ptr<detail::PointerData> data;
    Ref<Component> press;  // the pointer handler under the press
    Ref<Component> drag;   // the drag handler under the press
    bool dragging = false;
    bool synthetic = false;  // made by Ui::Press, not by a device
};

struct UiState {
    std::vector<Ref<Canvas>> canvases;
    // The live root canvases in drawing order, kept until the signature of what decides it
    // (the canvases, their state, sorting order and place in the hierarchy) changes.
    std::vector<Canvas*> ordered;
    std::uint64_t orderSignature = 0;
    // False until the first sort, when orderSignature holds no real signature yet.
    bool orderKnown = false;
    std::vector<std::shared_ptr<Track>> tracks;
    int nextSynthetic = -1000;  // below every device pointer id
};

void Tick(UiState& s);
const std::vector<Canvas*>& Ordered();

UiState& State() {
    static detail::WorldService<UiState> service(ServicePhase::BeforeUpdate, &Tick);
    return service.Get();
}

// A component awaiting destruction already counts as dead. A Behaviour must also be enabled; other
// components just need an active object.
bool Live(const Component& c) {
    if (c.IsDestroyPending() || c.gameObject.IsDestroyPending()) return false;
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) return b->IsActiveAndEnabled();
    return c.gameObject.ActiveInHierarchy();
}

// The nearest live handler of kind H, from the object upwards. A disabled one is passed over and
// the search goes on, so its parent may take the event instead.
template <class H>
Component* FindHandler(GameObject& from) {
    for (Transform* t = &from.transform; t; t = t->Parent())
        for (const auto& c : t->gameObject.Components())
            if (dynamic_cast<H*>(c.get()) && Live(*c)) return c.get();
    return nullptr;
}

// Looked up afresh before each call, because an earlier callback may have destroyed or disabled
// the handler.
template <class H>
H* LiveHandler(const Ref<Component>& ref) {
    Component* c = ref.Get();
    return c && Live(*c) ? dynamic_cast<H*>(c) : nullptr;
}

// Whether a comes before b in the hierarchy: the active scene first, then sibling order
// from the roots down. Paths are read into fixed arrays so that ordering allocates nothing.
bool HierarchyBefore(const GameObject& a, const GameObject& b) {
    constexpr int kDeepest = 64;
    auto path = [](const GameObject& go, std::array<int, kDeepest>& out) {
        int n = 0;
        for (const Transform* t = &go.transform; t; t = t->Parent())
            if (n < kDeepest) out[n++] = t->SiblingIndex();
        return n;  // leaf first
    };
    int sceneA = a.GetScene() == &SceneManager::ActiveScene() ? 0 : 1;
    int sceneB = b.GetScene() == &SceneManager::ActiveScene() ? 0 : 1;
    if (sceneA != sceneB) return sceneA < sceneB;
    std::array<int, kDeepest> pa, pb;
    int na = path(a, pa), nb = path(b, pb);
    for (int i = 0; i < na && i < nb; ++i) {
        // The paths are stored leaf first, so they are read from the back to start at the roots.
        // For {2, 0, 1} and {3, 1} the roots tie at 1, then 0 < 3 puts a first.
        int x = pa[na - 1 - i], y = pb[nb - 1 - i];
        if (x != y) return x < y;
    }
    // One path is the start of the other: the ancestor comes before its descendant.
    return na < nb;
}

bool CanvasBefore(const Canvas& a, const Canvas& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return HierarchyBefore(a.gameObject, b.gameObject);
}

// Walks parents before children and overwrites best on each hit, so the last hit in drawing order
// wins: children over their parent, later siblings over earlier ones. A child is tested even when
// the point misses its parent's rectangle.
void FindTopmost(GameObject& go, Vector2 p, Graphic*& best) {
    if (!go.ActiveInHierarchy() || go.IsDestroyPending()) return;
    RectTransform* rect = go.GetComponent<RectTransform>();
    for (const auto& c : go.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && rect && g->raycastTarget && Live(*g) && rect->ScreenRect().Contains(p)) best = g;
    }
    for (int i = 0; i < go.transform.ChildCount(); ++i)
        FindTopmost(go.transform.GetChild(i)->gameObject, p, best);
}

// Top-down, handing each rectangle its parent's size. An object without a rectangle hands its
// children none, as RectTransform::ParentRect sees it.
void SyncTree(GameObject& go, const RectTransform* parent, Vector2 parentSize) {
    // Inactive branches are not laid out; FindTopmost skips them too.
    if (!go.ActiveInHierarchy()) return;
    RectTransform* r = go.GetComponent<RectTransform>();
    const Vector2 size = r ? r->SyncUnder(parent, parentSize) : Vector2{};
    for (int i = 0; i < go.transform.ChildCount(); ++i)
        SyncTree(go.transform.GetChild(i)->gameObject, r, size);
}

// Starts a walk at a canvas, fetching the size of the rectangle above it, if any; below that,
// sizes are handed down.
void SyncTree(GameObject& go) {
    const RectTransform* parent = nullptr;
    Vector2 parentSize{};
    if (auto* r = go.GetComponent<RectTransform>()) {
        parent = r->ParentRect();
        if (parent) parentSize = parent->Size();
    }
    SyncTree(go, parent, parentSize);
}

std::shared_ptr<Track> FindTrack(UiState& s, int id) {
    for (auto& t : s.tracks)
        if (t->data->id == id) return t;
    return nullptr;
}

// Picks the press and drag handlers once, for the whole press; they may sit on different objects,
// such as a button inside a draggable panel. A press that hits nothing is tracked too, with both
// left empty.
std::shared_ptr<Track> Begin(UiState& s, int id, Vector2 position, bool synthetic) {
    auto t = std::make_shared<Track>();
    t->synthetic = synthetic;
    t->data = std::make_shared<detail::PointerData>();
    t->data->id = id;
    t->data->position = t->data->pressPosition = position;
    t->data->pressed = true;
    if (Graphic* hit = Ui::Raycast(position)) {
        t->press = FindHandler<PointerHandler>(hit->gameObject);
        t->drag = FindHandler<DragHandler>(hit->gameObject);
    }
    // Added before the callback, so that a handler calling Ui::Release finds its own press.
    s.tracks.push_back(t);
    if (auto* h = LiveHandler<PointerHandler>(t->press)) h->OnPointerDown(PointerEvent(t->data));
    return t;
}

// Every frame, so that a resting pointer reads a delta of 0.
void MoveTo(Track& t, Vector2 position) {
    detail::PointerData& d = *t.data;
    // Must come before the position is overwritten.
    d.delta = position - d.position;
    d.position = position;
    if (d.delta == Vector2{}) return;
    auto* h = LiveHandler<DragHandler>(t.drag);
    if (!h) return;
    PointerEvent e(t.data);
    // There is no distance threshold: the first movement sends OnBeginDrag and then OnDrag in the
    // same call.
    if (!t.dragging) {
        t.dragging = d.dragging = true;
        h->OnBeginDrag(e);
        // OnBeginDrag may have destroyed or disabled the handler.
        if (!(h = LiveHandler<DragHandler>(t.drag))) return;
    }
    h->OnDrag(e);
}

// At the pointer's last position; true when the release made a click.
bool End(UiState& s, const std::shared_ptr<Track>& t) {
    detail::PointerData& d = *t->data;
    Vector2 position = d.position;
    d.pressed = false;
    PointerEvent e(t->data);
    if (auto* h = LiveHandler<PointerHandler>(t->press)) h->OnPointerUp(e);
    bool clicked = false;
    // Fetched again, since OnPointerUp may have disabled or destroyed it.
    if (auto* h = LiveHandler<PointerHandler>(t->press)) {
        Graphic* hit = Ui::Raycast(position);
        // Compares handlers, not graphics: a press on a button's label released on its background
        // still clicks, while a release over another control does not.
        if (hit && FindHandler<PointerHandler>(hit->gameObject) == t->press.Get()) {
            h->OnPointerClick(e);
            clicked = true;
        }
    }
    if (t->dragging)
        if (auto* h = LiveHandler<DragHandler>(t->drag)) h->OnEndDrag(e);
    t->dragging = d.dragging = false;
    d.delta = {};
    std::erase(s.tracks, t);
    return clicked;
}

// Layout runs before the pointers, so that presses are tested against this frame's rectangles.
void Tick(UiState& s) {
    // By index: a canvas refreshed here may add another, which re-sorts the list in place.
    const std::vector<Canvas*>& canvases = Ordered();
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        c->Refresh();
        SyncTree(c->gameObject);
    }
    const std::vector<PointerState>& pointers = Input::Pointers();
    for (const PointerState& p : pointers) {
        std::shared_ptr<Track> t = FindTrack(s, p.id);
        // A new press under an id still tracked ends the old one first. It begins at the press
        // position and MoveTo then covers the way to the current one, so a press and release
        // within one frame still gets both calls.
        if (p.down) {
            if (t) End(s, t);
            t = Begin(s, p.id, p.pressPosition, false);
        }
        // Not pressed, or its press was never seen here.
        if (!t) continue;
        MoveTo(*t, p.position);
        if (p.up || !p.pressed) End(s, t);
    }
    // A copy, because End erases from s.tracks during the loop.
    auto tracks = s.tracks;
    for (const auto& t : tracks) {
        if (t->synthetic) {
            // A press made by Ui::Press whose control was destroyed can never be released.
            if (!t->press)
                End(s, t);
            else
                t->data->delta = {};
            continue;
        }
        // A device pointer that vanished without a release (the window lost it).
        bool present = std::any_of(pointers.begin(), pointers.end(),
                                   [&](const PointerState& p) { return p.id == t->data->id; });
        // Ends at the last known position, through the same release path as usual.
        if (!present) End(s, t);
    }
}

// Returns false so that Press can log and leave in one statement.
bool NotPressed(const Component& widget, const std::string& why) {
    Log::Info("Ui: '" + widget.gameObject.name + "' was not pressed: " + why);
    return false;
}

// Matches by object, not by component, so a press can be released through another component of the
// same object.
std::shared_ptr<Track> SyntheticOn(UiState& s, const Component& widget) {
    for (auto& t : s.tracks) {
        Component* c = t->press.Get();
        if (t->synthetic && c && &c->gameObject == &widget.gameObject) return t;
    }
    return nullptr;
}

}  // namespace

// The checks run before anything changes, so a refused press leaves no track behind.
bool Ui::Press(Component& widget) {
    UiState& s = State();
    RectTransform* rect = widget.gameObject.GetComponent<RectTransform>();
    if (!rect) return NotPressed(widget, "it has no rectangle");
    if (!widget.gameObject.ActiveInHierarchy()) return NotPressed(widget, "it is not active");
    Vector2 c = rect->ScreenCenter();
    if (!(c.x >= 0 && c.y >= 0 && c.x < static_cast<float>(Screen::Width()) &&
          c.y < static_cast<float>(Screen::Height())))
        return NotPressed(widget, "it is off screen");
    // Tests the real hit rather than the widget itself. A child label on top still leads up to the
    // widget's handler, but another control in front is refused as covering it.
    Graphic* hit = Raycast(c);
    Component* handler = hit ? FindHandler<PointerHandler>(hit->gameObject) : nullptr;
    if (!handler) return NotPressed(widget, "nothing under its centre takes pointers");
    if (&handler->gameObject != &widget.gameObject)
        return NotPressed(widget, "'" + hit->gameObject.name + "' covers it");
    if (!dynamic_cast<PointerHandler*>(handler)->IsInteractable())
        return NotPressed(widget, "it is not interactable");
    if (SyntheticOn(s, widget)) return NotPressed(widget, "it is already held");
    // Each press takes the next id down (-1000, -1001, ...), so several widgets can be held at
    // once.
    Begin(s, s.nextSynthetic--, c, true);
    return true;
}

bool Ui::Release(Component& widget) {
    UiState& s = State();
    auto t = SyntheticOn(s, widget);
    if (!t) {
        Log::Info("Ui: '" + widget.gameObject.name + "' was not held; nothing to release");
        return false;
    }
    End(s, t);
    return true;
}

bool Ui::Click(Component& widget) {
    if (!Press(widget)) return false;
    UiState& s = State();
    auto t = SyntheticOn(s, widget);
    // The press may already be gone if its handler released it. End also returns false when the
    // click did not land, for example because the handler disabled itself on the way down.
    return t && End(s, t);
}

Graphic* Ui::Raycast(Vector2 screenPosition) {
    Graphic* best = nullptr;
    // best carries over from canvas to canvas, so a hit in a later canvas replaces one from an
    // earlier canvas.
    for (Canvas* c : Ordered()) FindTopmost(c->gameObject, screenPosition, best);
    return best;
}

namespace {

// Depends on the order of the values, so swapping two canvases' places changes the signature as
// well.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return (h ^ v) * 0x100000001b3ULL;
}

bool Drawn(const Canvas& c) {
    return c.IsActiveAndEnabled() && !c.IsDestroyPending() && c.IsRootCanvas();
}

// Walks what the order depends on without allocating, so a steady frame costs a few loads.
std::uint64_t OrderSignature(const UiState& s) {
    std::uint64_t h = Mix(1469598103934665603ULL, s.canvases.size());
    for (const auto& ref : s.canvases) {
        const Canvas* c = ref.Get();
        h = Mix(h, reinterpret_cast<std::uintptr_t>(c));
        // A canvas that isn't drawn adds just its address, so switching it on or off changes the
        // signature.
        if (!c || !Drawn(*c)) continue;
        h = Mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(c->sortingOrder)));
        for (const Transform* t = &c->gameObject.transform; t; t = t->Parent())
            h = Mix(h, static_cast<std::uint64_t>(t->SiblingIndex()));
        h = Mix(h, c->gameObject.GetScene() == &SceneManager::ActiveScene() ? 1 : 2);
    }
    return h;
}

// Returns the shared list itself, which a later call may sort again in place; copy it to keep it.
const std::vector<Canvas*>& Ordered() {
    UiState& s = State();
    if (s.orderKnown && OrderSignature(s) == s.orderSignature) return s.ordered;
    // Must come first: the loop below dereferences each reference without a null test.
    std::erase_if(s.canvases, [](const Ref<Canvas>& c) { return !c; });
    s.ordered.clear();
    for (const auto& ref : s.canvases) {
        Canvas* c = ref.Get();
        if (Drawn(*c)) s.ordered.push_back(c);
    }
    // Insertion sort: stable, in place, and the canvases are few.
    for (std::size_t i = 1; i < s.ordered.size(); ++i)
        for (std::size_t j = i; j > 0 && CanvasBefore(*s.ordered[j], *s.ordered[j - 1]); --j)
            std::swap(s.ordered[j], s.ordered[j - 1]);
    // Worked out again because dropping dead references changed the count; a signature from before
    // the erase would force another sort on the next call.
    s.orderSignature = OrderSignature(s);
    s.orderKnown = true;
    return s.ordered;
}

}  // namespace

std::vector<Canvas*> Ui::Canvases() {
    return Ordered();
}

void Ui::Canvases(std::vector<Canvas*>& out) {
    const std::vector<Canvas*>& ordered = Ordered();
    // assign reuses the capacity out already has.
    out.assign(ordered.begin(), ordered.end());
}

// Adding a canvas twice has no effect. The cached order needs no reset here: the changed count
// alters the signature, and the next Ordered sorts again.
void Ui::AddCanvas(Canvas& canvas) {
    UiState& s = State();
    if (std::find(s.canvases.begin(), s.canvases.end(), &canvas) == s.canvases.end())
        s.canvases.emplace_back(&canvas);
}

void Ui::RemoveCanvas(Canvas& canvas) {
    std::erase_if(State().canvases, [&](const Ref<Canvas>& c) { return c.Get() == &canvas; });
}

}  // namespace engine
