#include "platform/sdk/delivery_queue.h"

#include <algorithm>

#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/runtime/world.h"

namespace engine::sdk {
namespace {
// Absorbs the drift of summing fixed frame steps, so a 2 s wait ends on frame 120 at 60 Hz.
constexpr double kTimeSlack = 1e-6;
}  // namespace

DeliveryQueue::~DeliveryQueue() {
    if (!service_.expired() && World::Exists()) World::Current().RemoveService(serviceId_);
}

void DeliveryQueue::Post(std::function<void()> fn, double delaySeconds) {
    EnsureService();
    Item item{std::move(fn), Time::FrameCount(), Time::UnscaledTime() + std::max(0.0, delaySeconds)};
    // Kept sorted by due time; equal times stay in posting order.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.due,
                               [](double due, const Item& other) { return due < other.due; });
    items_.insert(at, std::move(item));
}

void DeliveryQueue::Clear() {
    items_.clear();
}

void DeliveryQueue::EnsureService() {
    if (!service_.expired()) return;
    if (serviceId_ != 0 && !items_.empty()) {
        // The world these were meant for is gone; a new one must not receive them.
        Log::Warning("SDK: " + std::to_string(items_.size()) +
                     " pending answer(s) of an ended world dropped");
        items_.clear();
    }
    if (!World::Exists()) {
        Log::Warning("SDK: called before the engine runs; the answer waits for the next call");
        serviceId_ = 0;
        return;
    }
    auto token = std::make_shared<int>(0);
    service_ = token;
    serviceId_ = World::Current().AddService(ServicePhase::BeforeUpdate, [this, token] { Pump(); });
}

void DeliveryQueue::Pump() {
    const std::int64_t frame = Time::FrameCount();
    const double now = Time::UnscaledTime() + kTimeSlack;
    // A delivery may post more; those carry this frame's number and wait for the next.
    for (;;) {
        auto it = std::find_if(items_.begin(), items_.end(),
                               [&](const Item& i) { return i.frame < frame && i.due <= now; });
        if (it == items_.end()) return;
        auto fn = std::move(it->fn);
        items_.erase(it);
        if (fn) fn();
    }
}

}  // namespace engine::sdk
