/*
 * Keeps a chosen index and its caption in step, and builds the option list anew each time it
 * opens. Show puts a blocker and then the list under the root canvas; clicks on them come back
 * through Hide or Choose. Hide destroys both, and the reference to the list doubles as the
 * expanded state.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine {

namespace {

// Does not stop at the first canvas found, so the outermost one wins; null when there is none.
Canvas* RootCanvasOf(GameObject& go) {
    Canvas* root = nullptr;
    for (Transform* t = &go.transform; t; t = t->Parent())
        if (auto* c = t->gameObject.GetComponent<Canvas>()) root = c;
    return root;
}

RectTransform& Stretch(GameObject& go) {
    RectTransform& r = RectTransform::Of(go);
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    // With the anchors at opposite corners, a zero delta makes the size equal to the parent's.
    r.sizeDelta = {0, 0};
    r.SetAnchoredPosition({0, 0});
    return r;
}

}  // namespace

Dropdown::Dropdown() {
    RectTransform::Of(gameObject);
}

void Dropdown::Set(int index, bool notify) {
    // With 3 options, 7 becomes 2 and -1 becomes 0. No options is handled apart because clamp
    // needs a low bound no greater than the high one.
    int next = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    bool changed = next != value_;
    value_ = next;
    RefreshShownValue();
    // Fired last, so a listener finds the value and the caption already updated.
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int index) {
    Set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Reset directly, so clearing does not fire onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The options are public and may have shrunk below the value; the caption is then emptied.
    const OptionData* shown = value_ >= 0 && value_ < static_cast<int>(options.size())
                                  ? &options[static_cast<std::size_t>(value_)]
                                  : nullptr;
    if (auto* caption = captionText.Get()) caption->text = shown ? shown->text : std::string();
    if (auto* image = captionImage.Get()) {
        image->sprite = shown ? shown->image : nullptr;
        // An image without a sprite would still draw its quad, so it is disabled.
        image->SetEnabled(image->sprite != nullptr);
    }
}

bool Dropdown::IsInteractable() const {
    return interactable && IsActiveAndEnabled();
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnDisable() {
    // The list and blocker hang under the canvas, not under this object, so they must be removed
    // explicitly.
    Hide();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable()) return;
    Canvas* canvas = RootCanvasOf(gameObject);
    if (!canvas) {
        Log::Error("Dropdown '" + gameObject.name + "' is not on a canvas; it cannot open its list");
        return;
    }
    Rect own = RectTransform::Of(gameObject).ScreenRect();
    float scale = canvas->ScaleFactor();
    // From screen pixels to canvas units: 300 pixels at scale 1.5 are 200 units.
    Vector2 itemSize{own.width / scale, own.height / scale};
    float listHeight = itemSize.y * static_cast<float>(options.size());

    // Drawn over everything on its canvas but the list; pressing it closes the list.
    GameObject& blocker = GameObject::Create("Blocker", &canvas->transform);
    Stretch(blocker);
    blocker.AddComponent<Image>().color = Color::Clear();
    blocker.AddComponent<Button>().onClick.AddListener(*this, [this] { Hide(); });
    blocker_ = &blocker;

    // Below the dropdown, or above it when there is no room below.
    GameObject& list = GameObject::Create("Dropdown List", &canvas->transform);
    RectTransform& lr = RectTransform::Of(list);
    lr.sizeDelta = {itemSize.x, listHeight};
    // Compared in pixels: with the bottom edge at 100 and a list 150 high, 100 - 150 is negative,
    // so it opens upwards. The pivot is the list edge that touches the dropdown.
    bool below = own.y - listHeight * scale >= 0;
    lr.pivot = {0.5f, below ? 1.0f : 0.0f};
    list.transform.SetPosition({own.x + own.width * 0.5f, below ? own.y : own.y + own.height, 0});
    list_ = &list;

    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject& item =
            GameObject::Create("Item " + std::to_string(i) + ": " + options[i].text, &list.transform);
        RectTransform& ir = RectTransform::Of(item);
        ir.anchorMin = {0, 1};
        ir.anchorMax = {1, 1};
        ir.pivot = {0.5f, 1};
        ir.sizeDelta = {0, itemSize.y};
        // Offsets run down from the list's top: at height 40, item 2 sits at -80.
        ir.SetAnchoredPosition({0, -itemSize.y * static_cast<float>(i)});
        item.AddComponent<Image>();
        int index = static_cast<int>(i);
        item.AddComponent<Button>().onClick.AddListener(*this, [this, index] { Choose(index); });
        GameObject& label = GameObject::Create("Item Label", &item.transform);
        Stretch(label);
        label.AddComponent<Text>().text = options[i].text;
    }
}

void Dropdown::Hide() {
    if (auto* list = list_.Get()) Destroy(*list);
    if (auto* blocker = blocker_.Get()) Destroy(*blocker);
    // From here on IsExpanded is false, whenever the objects themselves go.
    list_.Reset();
    blocker_.Reset();
}

void Dropdown::Choose(int index) {
    // Listeners of the change run while the list is still open.
    SetValue(index);
    Hide();
}

Button* Dropdown::ItemButton(int index) const {
    GameObject* list = list_.Get();
    if (!list || index < 0 || index >= list->transform.ChildCount()) return nullptr;
    return list->transform.GetChild(index)->gameObject.GetComponent<Button>();
}

}  // namespace engine
