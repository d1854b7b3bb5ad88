/*
 * Keeps one table of actions per World, built from the defaults and then overlaid with the choices
 * found in the settings store. Every lookup and change reaches the table through Loaded, which
 * fills it on first use, so no separate start-up call is needed. Changes go to the table and the
 * store together, and take effect at the next query. Keys and buttons are stored by name, and the
 * two name arrays translate in both directions; the button names also yield the axis names that
 * Held reads.
 */
#include "platform/input/input_bindings.h"

#include <algorithm>

#include "platform/input/world_service.h"
#include "platform/runtime/log.h"
#include "platform/storage/prefs.h"

namespace engine {

namespace {

// Indexed by KeyCode, so the order must match the enum exactly: "Up" is entry 37, as is
// KeyCode::UpArrow. These names are also what the store holds, so changing one makes bindings
// saved under the old name unreadable.
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> kKeyNames{
    "None",      "A",         "B",          "C",           "D",
    "E",         "F",         "G",          "H",           "I",
    "J",         "K",         "L",          "M",           "N",
    "O",         "P",         "Q",          "R",           "S",
    "T",         "U",         "V",          "W",           "X",
    "Y",         "Z",         "0",          "1",           "2",
    "3",         "4",         "5",          "6",           "7",
    "8",         "9",         "Up",         "Down",        "Left",
    "Right",     "Space",     "Return",     "Escape",      "Tab",
    "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",   "RightAlt"};

// In PadButton's order. Besides being stored, each name becomes part of an axis name in PadAxis,
// so it must also match what the window layer reports.
constexpr std::array<std::string_view, static_cast<std::size_t>(PadButton::Count)> kPadNames{"None",
                                                                                             "A",
                                                                                             "B",
                                                                                             "X",
                                                                                             "Y",
                                                                                             "Back",
                                                                                             "Start",
                                                                                             "LeftStick",
                                                                                             "RightStick",
                                                                                             "LeftShoulder",
                                                                                             "RightShoulder",
                                                                                             "LeftTrigger",
                                                                                             "RightTrigger",
                                                                                             "DPadUp",
                                                                                             "DPadDown",
                                                                                             "DPadLeft",
                                                                                             "DPadRight"};

// The second keys are set only here. An action's name is part of its store entries, so renaming
// one leaves the player's saved choice for it behind.
std::vector<Binding> Defaults() {
    using K = KeyCode;
    using P = PadButton;
    return {
        {"MoveForward", K::W, K::UpArrow, P::None},
        {"MoveBack", K::S, K::DownArrow, P::None},
        {"MoveLeft", K::A, K::LeftArrow, P::None},
        {"MoveRight", K::D, K::RightArrow, P::None},
        {"Fire", K::F, K::None, P::RightTrigger},
        {"Aim", K::Q, K::None, P::LeftTrigger},
        {"Reload", K::R, K::None, P::X},
        {"Jump", K::Space, K::None, P::A},
        {"Crouch", K::C, K::None, P::B},
        {"Sprint", K::LeftShift, K::None, P::LeftStick},
        {"Pause", K::Escape, K::None, P::Start},
        {"Use", K::E, K::None, P::Y},
    };
}

// Loading, storing and resetting all build the entry name here and so agree on it; callers append
// ".pad" for the button.
std::string KeyOf(std::string_view action) {
    return "binding." + std::string(action);
}

struct Table {
    std::vector<Binding> bindings;
    // False in the fresh Table a new World starts with, which makes Loaded read the store again.
    bool loaded = false;
};

// The table has no work per frame, but WorldService calls its tick without checking for null, so
// it needs a function.
void NoTick(Table&) {}

Table& Loaded() {
    static detail::WorldService<Table> service(ServicePhase::FrameEnd, &NoTick);
    Table& t = service.Get();
    if (t.loaded) return t;
    t.loaded = true;
    t.bindings = Defaults();
    for (auto& b : t.bindings) {
        std::string key = Prefs::GetString(KeyOf(b.action));
        if (!key.empty()) {
            KeyCode k = InputBindings::ParseKey(key);
            // ParseKey gives None both for the name "None" and for an unknown one, so the text
            // itself tells a deliberately unbound action from a bad entry. A bad entry keeps the
            // default.
            if (k == KeyCode::None && key != "None")
                Log::Error("InputBindings: the stored key '" + key + "' for " + b.action +
                           " is not a key; keeping " + std::string(InputBindings::KeyName(b.key)));
            else
                b.key = k;
        }
        std::string pad = Prefs::GetString(KeyOf(b.action) + ".pad");
        if (!pad.empty()) {
            PadButton p = InputBindings::ParsePad(pad);
            if (p == PadButton::None && pad != "None")
                Log::Error("InputBindings: the stored button '" + pad + "' for " + b.action +
                           " is not a controller button; keeping " +
                           std::string(InputBindings::PadName(b.pad)));
            else
                b.pad = p;
        }
    }
    return t;
}

// Unlike Find, logs an unknown action, since its callers are trying to change a binding.
Binding* Mutable(std::string_view action) {
    for (auto& b : Loaded().bindings)
        if (b.action == action) return &b;
    Log::Error("InputBindings: there is no action '" + std::string(action) + "'");
    return nullptr;
}

}  // namespace

const std::vector<Binding>& InputBindings::All() {
    return Loaded().bindings;
}

// The pointer goes stale when ResetAll replaces the table's contents, so look the action up again
// rather than keep it.
const Binding* InputBindings::Find(std::string_view action) {
    for (const auto& b : All())
        if (b.action == action) return &b;
    return nullptr;
}

bool InputBindings::Held(std::string_view action) {
    const Binding* b = Find(action);
    if (!b) return false;
    // None marks an unused slot and must not be asked for as a key.
    auto key = [](KeyCode k) { return k != KeyCode::None && Input::GetKey(k); };
    // Triggers report values in between, so a button counts as held only above half: 0.6 does, 0.5
    // does not.
    return key(b->key) || key(b->alternate) ||
           (b->pad != PadButton::None && Input::GetAxisRaw(PadAxis(b->pad)) > 0.5f);
}

bool InputBindings::SetKey(std::string_view action, KeyCode key) {
    Binding* b = Mutable(action);
    if (!b) return false;
    // Any number of actions may be unbound, so None is not taken from the others.
    if (key != KeyCode::None)
        for (auto& other : Loaded().bindings)
            if (&other != b && other.key == key) {
                other.key = KeyCode::None;
                // Stored as "None" rather than deleted, because an empty entry would bring the
                // default back at the next load. Giving R to Fire, for example, leaves Reload
                // unbound in later sessions too.
                Prefs::SetString(KeyOf(other.action), "None");
            }
    b->key = key;
    return Prefs::SetString(KeyOf(action), KeyName(key));
}

bool InputBindings::SetPad(std::string_view action, PadButton button) {
    Binding* b = Mutable(action);
    if (!b) return false;
    // Works as in SetKey: None may be shared, and an action that loses its button is stored as
    // "None".
    if (button != PadButton::None)
        for (auto& other : Loaded().bindings)
            if (&other != b && other.pad == button) {
                other.pad = PadButton::None;
                Prefs::SetString(KeyOf(other.action) + ".pad", "None");
            }
    b->pad = button;
    return Prefs::SetString(KeyOf(action) + ".pad", PadName(button));
}

void InputBindings::ResetAll() {
    Table& t = Loaded();
    t.bindings = Defaults();
    for (const auto& b : t.bindings) {
        // With the entries gone, the next load falls through to the defaults.
        Prefs::DeleteKey(KeyOf(b.action));
        Prefs::DeleteKey(KeyOf(b.action) + ".pad");
    }
}

std::string_view InputBindings::KeyName(KeyCode key) {
    // A negative value turns into a huge index, so the one comparison below catches both ends of
    // the range.
    auto i = static_cast<std::size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : "None";
}

// The position in the array is the enum's value. The match is exact, including case: "W" is found,
// "w" gives None.
KeyCode InputBindings::ParseKey(std::string_view name) {
    auto it = std::find(kKeyNames.begin(), kKeyNames.end(), name);
    return it == kKeyNames.end() ? KeyCode::None : static_cast<KeyCode>(it - kKeyNames.begin());
}

std::string_view InputBindings::PadName(PadButton button) {
    auto i = static_cast<std::size_t>(button);
    return i < kPadNames.size() ? kPadNames[i] : "None";
}

PadButton InputBindings::ParsePad(std::string_view name) {
    auto it = std::find(kPadNames.begin(), kPadNames.end(), name);
    return it == kPadNames.end() ? PadButton::None : static_cast<PadButton>(it - kPadNames.begin());
}

std::string_view InputBindings::PadAxis(PadButton button) {
    // Static, so the returned views stay valid after the call. A value out of range gets entry 0,
    // "Pad None".
    static const auto names = [] {
        std::array<std::string, kPadNames.size()> all;
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = "Pad " + std::string(kPadNames[i]);
        return all;
    }();
    auto i = static_cast<std::size_t>(button);
    return names[i < names.size() ? i : 0];
}

KeyCode InputBindings::KeyPressedThisFrame() {
    // Starts at 1 to skip None. When several keys go down in one frame the enum's order decides,
    // so A wins over Space.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
        if (Input::GetKeyDown(static_cast<KeyCode>(k))) return static_cast<KeyCode>(k);
    return KeyCode::None;
}

}  // namespace engine
