/*
 * Shows one achievement entry in its row and pays its reward. SetData keeps pointers to the entry
 * and the profile, so both must outlive the row's use of them, and then calls Set. Set writes the
 * completed flag back to the entry as well as drawing it, and the collect button ends in Set to
 * redraw the row.
 */
#include "store/achievement_item.h"

#include "menu/item_data.h"
#include "menu/main_menu_controller.h"
#include "menu/main_menu_manager.h"
#include "platform/runtime/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "store/progress_text.h"

using Korvane::Store::ProgressText;

namespace Korvane::Achievements {

void AchievementItem::SetData(ItemData& data, MainMenuManager* owner) {
    _data = &data;
    profile = owner;
    Set();
}

void AchievementItem::Set() {
    if (!_data) return;
    ItemData& d = *_data;
    if (title) title->text = d.Title;
    if (description) description->text = d.description;
    if (count) count->text = ProgressText::Counter(d.current, d.max);
    if (filler) filler->SetFillAmount(ProgressText::Fill(d.current, d.max));
    if (reward) reward->text = ProgressText::Padded(d.valueOfReward, 2);
    if (icon) icon->sprite = d.icon;
    // Recomputed from the numbers in both directions: 5 of 5 sets the flag, and 3 of 5 clears one
    // that was set.
    const bool completed = d.current >= d.max;
    if (completed != d.isCompleted) {
        d.isCompleted = completed;
        if (profile) profile->MarkChanged();
    }
    // The next three lines show one state at a time: progress, then the button, then the collected
    // mark.
    if (rewardButton) rewardButton->gameObject.SetActive(d.isCompleted && !d.isRewadCollect);
    if (collectedObject) collectedObject->SetActive(d.isCompleted && d.isRewadCollect);
    if (progressObject) progressObject->SetActive(!d.isCompleted);
}

void AchievementItem::OnRewardCollectButton() {
    if (!_data) return;
    ItemData& d = *_data;
    // Only a completed reward, and only once.
    if (!d.isCompleted || d.isRewadCollect) return;
    // Set before SaveNow, so that the payment and its mark can go into the same save.
    d.isRewadCollect = true;
    if (profile) {
        profile->addCash(d.valueOfReward);
        profile->SaveNow();
    } else {
        engine::Log::Error("AchievementItem: no profile; the reward is marked collected without cash");
    }
    if (auto* menu = MainMenuController::Instance()) menu->updateDollarsText();
    Set();
}

}  // namespace Korvane::Achievements
