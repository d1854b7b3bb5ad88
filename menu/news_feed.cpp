/*
 * Runs one endless coroutine that fades the current image out and the next one in, steps the
 * caption, then moves the index pair on. Each pass holds two five-second waits, so fades begin ten
 * seconds apart.
 */
#include "menu/news_feed.h"

#include "platform/runtime/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void NewsFeed::OnEnable() {
    if (newsImages.size() < 2) {
        engine::Log::Warning("NewsFeed on '" + gameObject.name +
                             "' has fewer than two images; nothing cycles");
        return;
    }
    StartCoroutine(Cycle());
}

engine::Routine NewsFeed::Cycle() {
    for (;;) {
        co_await engine::Seconds(5);
        startfading = true;
        // The fades run on unscaled time, as the menu may be frozen beneath a popup.
        if (auto& from = newsImages[static_cast<std::size_t>(currentIndex)]) from->CrossFadeAlpha(0, 1, true);
        if (auto& to = newsImages[static_cast<std::size_t>(nextIndex)]) to->CrossFadeAlpha(1, 1, true);
        // Captions wrap on their own count, so the two lists may differ in length; a single
        // caption stays at index 0.
        if (!newsText.empty()) ShowCaption((caption_ + 1) % static_cast<int>(newsText.size()));
        co_await engine::Seconds(5);
        startfading = false;
        Advance();
    }
}

void NewsFeed::ShowCaption(int index) {
    caption_ = index;
    for (std::size_t i = 0; i < newsText.size(); ++i)
        if (newsText[i]) newsText[i]->gameObject.SetActive(static_cast<int>(i) == index);
}

void NewsFeed::Advance() {
    const int last = static_cast<int>(newsImages.size()) - 1;
    if (currentIndex != last) {
        ++currentIndex;
        // With three images the pairs run 0-1, 1-2, 2-0 and then 0-1 again.
        nextIndex = currentIndex == last ? 0 : currentIndex + 1;
    } else {
        currentIndex = 0;
        nextIndex = 1;
    }
}
