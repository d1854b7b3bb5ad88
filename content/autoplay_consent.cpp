#include "content/autoplay_consent.h"

#include <cstdio>
#include <string>

#include "platform/runtime/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"

namespace korvane::content {
namespace {

struct Answer {
    const char* prompt;  // the popup's object name
    const char* button;  // the control pressed, under the popup
    const char* said;
};

// An adult who keeps the defaults: not under 16, no newsletter, no IP address for analytics.
constexpr Answer kAnswers[] = {
    {"AgePopUp", "Panel/NegativeButton", "not under 16"},
    {"Privacy Policy Guide", "Panel/NegativeButton", "no updates"},
    {"IPPermission", "Panel/NegativeButton", "IP address not shared"},
    {"MoreGamesInterstitial", "Panel/MoreGamesExitButton", "closed the cross-promotion"},
};

bool PressUnder(const char* prompt, const char* path) {
    auto* popup = engine::GameObject::Find(prompt);
    auto* control = popup ? popup->transform.Find(path) : nullptr;
    auto* button = control ? control->gameObject.GetComponent<engine::Button>() : nullptr;
    return button && engine::Ui::Click(*button);
}

}  // namespace

engine::Routine AnswerServicePrompts() {
    for (;;) {
        // A player takes a moment to read before answering.
        co_await engine::UnscaledSeconds(0.4f);
        for (const Answer& a : kAnswers)
            if (PressUnder(a.prompt, a.button)) {
                std::printf("korvane: autoplay: %s: %s\n", a.prompt, a.said);
                std::fflush(stdout);
                break;
            }
    }
}

}  // namespace korvane::content
