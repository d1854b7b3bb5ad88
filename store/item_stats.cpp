/*
 * Fills one statistics row from its data, as a clock pair or a plain counter, plus a bar; widgets
 * that are not set are skipped.
 */
#include "store/item_stats.h"

#include <cstdio>
#include <string>

#include "menu/stats_data.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "store/progress_text.h"

namespace Korvane::Statistics {

namespace {
// Pads each part to two digits: 1 hour, 2 minutes and 3 seconds give "01 : 02 : 03".
std::string Clock(const engine::TimeSpan& span) {
    char out[40];
    std::snprintf(out, sizeof out, "%02d : %02d : %02d", span.Hours(), span.Minutes(), span.Seconds());
    return out;
}
}  // namespace

void ItemStats::SetData(const StatsData& data) {
    if (title) title->text = data.Title;
    if (description) description->text = data.description;
    if (count) {
        if (data.textType == TextType::Time) {
            timeSpan = engine::TimeSpan::FromSeconds(data.current);
            // Made into text before timeSpan is reused for the maximum, which it still holds
            // afterwards.
            std::string shown = Clock(timeSpan);
            timeSpan = engine::TimeSpan::FromSeconds(data.max);
            count->text = shown + " / " + Clock(timeSpan);
        } else {
            count->text = Korvane::Store::ProgressText::Counter(data.current, data.max);
        }
    }
    if (filler) filler->SetFillAmount(Korvane::Store::ProgressText::Fill(data.current, data.max));
}

}  // namespace Korvane::Statistics
