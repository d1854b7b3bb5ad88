#pragma once
// The game's stand-in for the analytics SDK: the dependency check answers on a later frame,
// collection can be switched off, and logged events are kept only as the last few, for tests.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/sdk/delivery_queue.h"

namespace engine::sdk {

enum class DependencyStatus { Available, Unavailable };

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

class Analytics {
public:
    static constexpr std::size_t kKeptEvents = 16;

    // The one analytics client of the process. It reads KORVANE_ANALYTICS
    // ("dependencies=available|unavailable") when first used.
    static Analytics& Instance();

    // Answers on a later frame. With an owner, the answer is dropped if the owner has been
    // destroyed by then (a callback that captured it would touch a dead object).
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> callback,
                                 const Object* owner = nullptr);
    void SetCollectionEnabled(bool enabled);
    bool IsCollectionEnabled() const { return collectionEnabled_; }
    // Names are 1 to 40 letters, digits and underscores, starting with a letter; others are
    // logged and dropped, as are events while collection is off.
    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {});

    // --- Driven by tests and scripts ---
    void Reset();
    void SetDependencyStatus(DependencyStatus status) { status_ = status; }
    // The most recent events, oldest first.
    const std::deque<AnalyticsEvent>& RecentEvents() const { return recent_; }

private:
    Analytics();

    DependencyStatus status_ = DependencyStatus::Available;
    bool collectionEnabled_ = true;
    std::deque<AnalyticsEvent> recent_;
    DeliveryQueue queue_;
};

}  // namespace engine::sdk
