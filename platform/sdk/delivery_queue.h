#pragma once
// Holds an SDK double's callbacks until a later frame and runs them on the main thread from a
// frame service, the way the real SDKs post their answers back: never inside the call that
// caused them.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine::sdk {

class DeliveryQueue {
public:
    DeliveryQueue() = default;
    ~DeliveryQueue();
    DeliveryQueue(const DeliveryQueue&) = delete;
    DeliveryQueue& operator=(const DeliveryQueue&) = delete;

    // Runs `fn` in a frame after this one, once `delaySeconds` of unscaled time have passed.
    // Deliveries due in the same frame run in the order they were posted.
    void Post(std::function<void()> fn, double delaySeconds = 0);
    void Clear();
    bool Empty() const { return items_.empty(); }

private:
    struct Item {
        std::function<void()> fn;
        std::int64_t frame;  // posted in this frame
        double due;          // unscaled time
    };
    void EnsureService();
    void Pump();

    std::vector<Item> items_;
    // Lives inside the world's service entry, so it expires with the world that runs us.
    std::weak_ptr<int> service_;
    int serviceId_ = 0;
};

}  // namespace engine::sdk
