// The cross-promotion feed as the menu reads it.
#include "fuzz_input.h"
#include "platform/runtime/game_object.h"
#include "services/more_game_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvane::fuzz::Engine();
    // Created once, after the engine it needs, and kept for the run, so each feed is read into an
    // object that earlier inputs may have filled.
    static MoreGameData* feed = &engine::GameObject::Create("MoreGameData").AddComponent<MoreGameData>();
    if (feed->ReadFeed(korvane::fuzz::Text(data, size))) {
        korvane::fuzz::Require(feed->GameName.size() <= MoreGameData::kMaxGames, "at most the games allowed");
        for (const std::string& rating : feed->RattingNum) {
            const float fill = MoreGameData::RatingFill(rating);
            // Both comparisons are false for NaN, so a NaN fill also stops the run.
            korvane::fuzz::Require(fill >= 0.0f && fill <= 1.0f, "a rating fills at most its stars");
        }
        (void)feed->LoadingData();
    }
    engine::Log::Clear();
    return 0;
}
