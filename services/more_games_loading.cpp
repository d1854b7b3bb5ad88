/*
 * Fills the interstitial with the promoted game and links its buttons to the feed object. Enabling
 * restarts Fill, which connects the buttons before it waits, so the exit works while the icon is
 * still loading; destroying reports back through InterstitialGone.
 */
#include "services/more_games_loading.h"

#include "platform/runtime/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/more_game_data.h"

namespace Korvane {

void MoreGames_Loading::OnEnable() {
    RestartCoroutine(filling_, Fill());
}

void MoreGames_Loading::OnDestroy() {
    if (auto* data = MoreGameData::Instance()) data->InterstitialGone(gameObject);
}

engine::Routine MoreGames_Loading::Fill() {
    engine::Log::Info("Start More Games");
    if (download) {
        // Fill runs at each enabling; without the removal a second run would make one click open
        // the store twice.
        download->onClick.RemoveAllListeners();
        download->onClick.AddListener(this, &MoreGames_Loading::OnDownload);
    }
    if (ExitButton) {
        ExitButton->onClick.RemoveAllListeners();
        ExitButton->onClick.AddListener(this, &MoreGames_Loading::OnExit);
    }
    if (!MoreGameData::Instance()) co_return;
    co_await engine::Until([] {
        auto* data = MoreGameData::Instance();
        return !data || data->IsReady();
    });
    if (!MoreGameData::Instance()) co_return;
    // The new pick may be a game whose icon has not arrived, hence the second wait.
    MoreGameData::Instance()->SetGameIndex();
    co_await engine::Until([] {
        auto* data = MoreGameData::Instance();
        return !data || data->IsReady();
    });
    // Fetched again after the wait, since the feed object may have gone meanwhile.
    auto* data = MoreGameData::Instance();
    if (!data) co_return;
    myData = data->LoadingData();
    if (account) account->text = myData.account;
    if (title) title->text = myData.title;
    if (icon && myData.icon) icon->sprite = myData.icon;
    // The screenshot may still be on its way; the authored picture stays until then.
    if (splash && myData.splash) splash->sprite = myData.splash;
    if (stars) stars->SetFillAmount(myData.rateValue);
}

void MoreGames_Loading::OnDownload() {
    MoreGameData::OpenUrl(myData.downnloadLink);
}

void MoreGames_Loading::OnExit() {
    if (auto* data = MoreGameData::Instance()) data->HideMoreGamesInterstitial();
}

}  // namespace Korvane
