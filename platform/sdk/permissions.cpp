/*
 * A request picks its answer at once: from remembered grants and refusals first, then the scripted
 * answers, then the default. The answer is posted to the delivery queue, and the memory changes
 * when that delivery runs, so IsGranted does not see a grant before then.
 */
#include "platform/sdk/permissions.h"

#include <optional>

#include "platform/runtime/log.h"
#include "platform/sdk/option_list.h"

namespace engine::sdk {
namespace {
constexpr const char* kScriptSource = "KORVANE_PERMISSIONS";

std::optional<PermissionAnswer> ParseAnswer(std::string_view v) {
    if (v == "granted") return PermissionAnswer::Granted;
    if (v == "denied") return PermissionAnswer::Denied;
    if (v == "never") return PermissionAnswer::DeniedDontAskAgain;
    return std::nullopt;
}
}  // namespace

Permissions& Permissions::Instance() {
    static Permissions permissions;
    return permissions;
}

Permissions::Permissions() {
    std::string script = OptionList::Environment(kScriptSource);
    if (!script.empty()) Configure(script);
    // Configure wrote into the live fields; these copies let ResetToEnvironment restore them
    // without parsing again.
    environmentDefault_ = defaultAnswer_;
    environmentScripted_ = scripted_;
}

// Reset comes first because it overwrites both fields restored here.
void Permissions::ResetToEnvironment() {
    Reset();
    defaultAnswer_ = environmentDefault_;
    scripted_ = environmentScripted_;
}

void Permissions::Reset() {
    defaultAnswer_ = PermissionAnswer::Granted;
    scripted_.clear();
    granted_.clear();
    neverAsk_.clear();
    prompts_.clear();
    // Pending answers go too, or a late delivery would put a grant back into the emptied memory.
    queue_.Clear();
}

// Adds to the answers already set, and a later pair for the same name wins. After
// "default=denied,A=granted", A is granted and other names are denied.
void Permissions::Configure(std::string_view script) {
    for (const auto& pair : OptionList::Parse(script, kScriptSource)) {
        auto answer = ParseAnswer(pair.second);
        if (!answer)
            OptionList::Reject(kScriptSource, pair, "expected granted, denied or never");
        else if (pair.first == "default")
            defaultAnswer_ = *answer;
        else
            scripted_[pair.first] = *answer;
    }
}

bool Permissions::IsGranted(std::string_view permission) const {
    return granted_.contains(permission);
}

void Permissions::Request(const std::vector<std::string>& permissions, Callback onGranted, Callback onDenied,
                          Callback onDeniedDontAskAgain, const Object* owner) {
    for (const std::string& name : permissions) {
        if (name.empty()) {
            Log::Error("Permissions: a request for an unnamed permission was ignored");
            continue;
        }
        // The system answers from memory without showing the prompt.
        PermissionAnswer answer;
        if (granted_.contains(name)) {
            answer = PermissionAnswer::Granted;
        } else if (neverAsk_.contains(name)) {
            answer = PermissionAnswer::DeniedDontAskAgain;
        } else {
            // Recorded here and not for remembered answers, so Prompts lists what the user would
            // have seen.
            prompts_.push_back(name);
            auto it = scripted_.find(name);
            answer = it != scripted_.end() ? it->second : defaultAnswer_;
        }
        const Callback& callback = answer == PermissionAnswer::Granted  ? onGranted
                                   : answer == PermissionAnswer::Denied ? onDenied
                                                                        : onDeniedDontAskAgain;
        // Everything is captured by value because the caller's arguments may be gone when this
        // runs. An absent owner and a destroyed one both leave keep empty; tracked tells them
        // apart.
        queue_.Post(
            [this, name, answer, callback, keep = Ref<const Object>(owner), tracked = owner != nullptr] {
                // The memory is updated before the owner check, so an answer counts even if the
                // asker is gone, and before the callback, so IsGranted is already right inside it.
                if (answer == PermissionAnswer::Granted) granted_.insert(name);
                if (answer == PermissionAnswer::DeniedDontAskAgain) neverAsk_.insert(name);
                if (tracked && !keep) return;
                if (callback) callback(name);
            });
    }
}

}  // namespace engine::sdk
