#pragma once
// One row of the statistics screen: title, description, counter and progress bar.

#include "platform/runtime/game_object.h"
#include "platform/web/time_span.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Korvane::Statistics {

struct StatsData;

class ItemStats : public engine::Behaviour {
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Text> count;
    engine::Ref<engine::Image> filler;
    engine::TimeSpan timeSpan;

    void SetData(const StatsData& data);
};

}  // namespace Korvane::Statistics
