/*
 * Answers a dependency query through the delivery queue with a status set from the environment
 * script, and adds well-named events to a bounded list while collection is on.
 */
#include "platform/sdk/analytics.h"

#include <cctype>

#include "platform/runtime/log.h"
#include "platform/sdk/option_list.h"

namespace engine::sdk {
namespace {
constexpr const char* kScriptSource = "KORVANE_ANALYTICS";

bool ValidEventName(std::string_view name) {
    // The cast matters: isalpha is undefined for negative char values. "level_2" passes, "2_level"
    // does not.
    if (name.empty() || name.size() > 40 || !std::isalpha(static_cast<unsigned char>(name.front())))
        return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}
}  // namespace

Analytics& Analytics::Instance() {
    static Analytics analytics;
    return analytics;
}

Analytics::Analytics() {
    for (const auto& pair : OptionList::Parse(OptionList::Environment(kScriptSource), kScriptSource)) {
        if (pair.first != "dependencies")
            OptionList::Reject(kScriptSource, pair, "unknown key");
        else if (pair.second == "available")
            status_ = DependencyStatus::Available;
        else if (pair.second == "unavailable")
            status_ = DependencyStatus::Unavailable;
        else
            OptionList::Reject(kScriptSource, pair, "expected available or unavailable");
    }
}

void Analytics::Reset() {
    // Returns to Available even if the script asked for unavailable.
    status_ = DependencyStatus::Available;
    collectionEnabled_ = true;
    recent_.clear();
    queue_.Clear();
}

void Analytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> callback, const Object* owner) {
    if (!callback) return;
    // The status is the one at the time of asking. `tracked` tells a call made without an owner,
    // which is answered, from one whose owner has since gone, which is dropped.
    queue_.Post([callback = std::move(callback), keep = Ref<const Object>(owner), tracked = owner != nullptr,
                 status = status_] {
        if (tracked && !keep) return;
        callback(status);
    });
}

void Analytics::SetCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
}

void Analytics::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    // Checked before the collection switch, so bad names are logged even with collection off.
    if (!ValidEventName(name)) {
        Log::Error("Analytics: event name '" + std::string(name) +
                   "' dropped (1 to 40 letters, digits or _, starting with a letter)");
        return;
    }
    if (!collectionEnabled_) return;
    recent_.push_back({std::string(name), std::move(parameters)});
    if (recent_.size() > kKeptEvents) recent_.pop_front();
}

}  // namespace engine::sdk
