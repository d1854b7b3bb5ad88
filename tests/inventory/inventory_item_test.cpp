/*
 * Checks what happens when an inventory entry is used, bought, earned by video or picked up. Tests
 * set a kind's record directly, act through its entry, and follow the result through the pick and
 * use events, the dialog boxes and the profile's cash. An entry that is not available may open an
 * offer, whose positive answer plays a video and whose negative answer buys with cash. Dialog
 * answers are static events shared by the boxes, so an offer must release them once it is
 * answered.
 */
#include "tests/inventory/inventory_scene.h"

#include "menu/main_menu_manager.h"
#include "tests/player/player_scene.h"

namespace {

using inventory_test::EventProbe;
using inventory_test::InventoryScene;
using Korvane::Generic::InventoryType;
using Korvane::Inventory::InventoryItem;
using Korvane::Inventory::InventorySystem;

class InventoryItemTest : public InventoryScene {
protected:
    InventoryItem& EntryOf(InventoryType type) {
        auto* entry = inventory->getItem(type);
        EXPECT_NE(entry, nullptr);
        return *entry;
    }
    // The outcome has to be arranged before the dialog is answered. Passing false for fill leaves
    // no video to show, which leads to the "Video Not Available" box.
    void VideoWillEnd(engine::sdk::RewardOutcome outcome, bool fill = true) {
        player_test::VideoWillEnd(world, outcome, fill);
    }
    MainMenuManager& Profile() { return korvane::content::Assets::Profile(); }
};

TEST_F(InventoryItemTest, UseSendsTheSmallerOfHeldAndPickAmountOrNothingWhenNotAvailable) {
    const struct {
        InventoryType type;
        float amount, pickAmount;
        bool picked, reuse;
        // Holding 3 with a pick amount of 10 sends 3, and holding 30 sends 10. The reusable knife
        // still sends an event, carrying 0, while empty drinks and unpicked health send none.
        std::vector<float> used;  // what ItemUse carries, if anything
    } cases[] = {
        {InventoryType::Foods, 3, 10, true, false, {3}},  {InventoryType::Foods, 30, 10, true, false, {10}},
        {InventoryType::Knife, 0, 0, true, true, {0}},    {InventoryType::Drinks, 0, 25, true, false, {}},
        {InventoryType::Health, 5, 25, false, false, {}},
    };
    for (const auto& c : cases) {
        auto& d = Detail(c.type);
        d.amount = c.amount;
        d.pickAmount = c.pickAmount;
        d.picked = c.picked;
        // These flags are fixed for the rows so that a purchase or a video offer cannot change the
        // result.
        d.purchased = false;
        d.isReuse = c.reuse;
        d.isWatchVideo = false;
        auto& entry = EntryOf(c.type);
        // The probe is made anew for each row, so calls from an earlier row are not counted.
        EventProbe uses(InventorySystem::ItemUse);
        entry.Use();
        ASSERT_EQ(uses.calls.size(), c.used.size()) << Korvane::Generic::Name(c.type);
        if (!c.used.empty()) {
            EXPECT_FLOAT_EQ(uses.calls[0].amount, c.used[0]);
        }
        EXPECT_FALSE(LargeBoxShows(std::string(Korvane::Generic::Name(c.type)) + " Not Available"));
    }
}

TEST_F(InventoryItemTest, AnEmptyQuickSlotOffersEvenWithoutVideoButTheScreenEntryDoesNothing) {
    auto& d = Detail(InventoryType::Drinks);
    d.amount = 0;
    d.picked = true;
    d.isWatchVideo = false;
    EntryOf(InventoryType::Drinks).Use();
    world.Step();
    EXPECT_FALSE(LargeBoxShows("Drinks Not Available"));
    // The same empty record now gets an offer: QuickUse does not look at isWatchVideo, while Use
    // needs it set.
    EntryOf(InventoryType::Drinks).QuickUse();
    world.Step();
    ASSERT_TRUE(LargeBoxShows("Drinks Not Available")) << "the quick slot's title is the amount's caption";
    auto* box = dialog->largePopUp.Get();
    EXPECT_EQ(box->negativeButton->GetComponentInChildren<engine::Text>()->text, "Buy :50 $");
    EXPECT_EQ(box->instructionText->text, "Watch video and get reward or Buy from cash");
    d.isWatchVideo = true;
    d.amountTitle = "Energy";
    EntryOf(InventoryType::Drinks).Use();
    world.Step();
    EXPECT_TRUE(LargeBoxShows("Drinks Not Available")) << "the screen entry's title is the kind's name";
}

TEST_F(InventoryItemTest, BuyingWithExactlyThePriceLeavesNoCashAndAddsThePickAmount) {
    auto& d = Detail(InventoryType::Health);
    d.amount = 0;
    d.picked = true;
    d.priceInCash = 250;
    // Emptying the balance before adding to it gives exactly 250, whatever the profile held at the
    // start.
    Profile().consumeCash(Profile().GetTotalCashCount());
    Profile().addCash(250);
    // Setting up the balance changes cash too, so the trace is cleared to leave the purchase as
    // the one change counted below.
    engine::Trace::ClearRecorded();
    EntryOf(InventoryType::Health).QuickUse();
    world.Step();
    ASSERT_TRUE(PressDialog(true, false));
    world.Step();
    EXPECT_EQ(Profile().GetTotalCashCount(), 0);
    EXPECT_FLOAT_EQ(d.amount, 25);
    EXPECT_TRUE(SmallBoxShows("Congratulations !"));
    EXPECT_EQ(dialog->smallPopUp->instructionText->text, "25 Is Added in Your Inventory");
    EXPECT_EQ(Traced("profile", "\"field\":\"totalCash\",\"value\":0,\"delta\":-250"), 1);
    Korvane::Controller::Dialog::NoButton.Invoke();
    EXPECT_FLOAT_EQ(d.amount, 25) << "the offer let go of the dialog's buttons";
}

TEST_F(InventoryItemTest, BuyingWithoutEnoughCashOpensTheCashStoreAndTakesNothing) {
    auto& store = engine::GameObject::Create("InAppStore");
    // The store starts hidden, so finding it active later proves that the refused purchase opened
    // it.
    store.SetActive(false);
    controller->uiController->inappStore = &store;
    auto& d = Detail(InventoryType::Health);
    d.amount = 0;
    d.picked = true;
    Profile().consumeCash(Profile().GetTotalCashCount());
    Profile().addCash(249);
    EntryOf(InventoryType::Health).QuickUse();
    world.Step();
    ASSERT_TRUE(PressDialog(true, false));
    world.Step();
    EXPECT_TRUE(store.ActiveSelf());
    EXPECT_EQ(Profile().GetTotalCashCount(), 249);
    EXPECT_FLOAT_EQ(d.amount, 0);
    // The offer let go of the dialog's buttons: a later answer buys nothing.
    Korvane::Controller::Dialog::NoButton.Invoke();
    EXPECT_EQ(Profile().GetTotalCashCount(), 249);
}

TEST_F(InventoryItemTest, AWatchedVideoAddsThePickAmountAndWithoutVideoOkBuysNothing) {
    auto& d = Detail(InventoryType::Shield);
    d.amount = 0;
    d.picked = true;
    VideoWillEnd(engine::sdk::RewardOutcome::Granted);
    EntryOf(InventoryType::Shield).QuickUse();
    world.Step();
    ASSERT_TRUE(PressDialog(true, true));
    // The reward arrives only when the video ends, so time must pass before the amount goes from 0
    // to 10.
    world.StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(d.amount, 10);
    EXPECT_TRUE(LargeBoxShows("Congratulations !"));
    EXPECT_EQ(dialog->largePopUp->instructionText->text, "10 Is Added in Your Inventory");
    EXPECT_EQ(Traced("reward_granted", "InventoryItem"), 1);

    // A second video's reward is not this entry's any more.
    engine::sdk::AdNetwork::Instance().Reset();
    // The network is reset and left without a video, so the same positive answer now takes the
    // failure path.
    VideoWillEnd(engine::sdk::RewardOutcome::Granted, false);
    world.StepSeconds(3);
    int cash = Profile().GetTotalCashCount();
    d.amount = 0;
    EntryOf(InventoryType::Shield).QuickUse();
    world.Step();
    ASSERT_TRUE(PressDialog(true, true));
    world.Step();
    ASSERT_TRUE(SmallBoxShows("Video Not Available !"));
    EXPECT_EQ(dialog->smallPopUp->instructionText->text, " Check your internet connection and try again ..");
    // Closing the notice goes through the shared answer events. If the offer's cash handler were
    // still attached, this press could buy the item, so both the amount and the cash are compared
    // afterwards.
    ASSERT_TRUE(PressDialog(false, false));
    world.Step();
    EXPECT_FLOAT_EQ(d.amount, 0);
    EXPECT_EQ(Profile().GetTotalCashCount(), cash);
}

TEST_F(InventoryItemTest, ADirectApplyPickPublishesThePickAtOnceAndTheUseASecondLater) {
    auto& d = Detail(InventoryType::Bomb);
    ASSERT_TRUE(d.isDirectApply);
    // The pick-up panel and the entry are both made active and stepped before the click, so that
    // the entry can receive it.
    inventory->pickUpInventoryObj->SetActive(true);
    auto* entry = inventory->getPickItem(InventoryType::Bomb);
    ASSERT_NE(entry, nullptr);
    entry->SetActive(true);
    world.Step(2);
    EventProbe picks(InventorySystem::ItemPick);
    EventProbe uses(InventorySystem::ItemUse);
    int bombs = controller->gameData->_data.hasBomb;
    ASSERT_TRUE(Click(entry));
    // The pick is published inside the click, before any step.
    ASSERT_EQ(picks.calls.size(), 1u);
    EXPECT_FLOAT_EQ(picks.calls[0].amount, 1);
    world.Step();
    EXPECT_EQ(engine::GameObject::Find("Bomb"), nullptr) << "the pressed entry is gone";
    // One step and 0.9 seconds stay short of the one-second delay, and 0.2 more pass it. The entry
    // is already gone by then, so the delayed use must not depend on it staying alive.
    world.StepSeconds(0.9f);
    EXPECT_TRUE(uses.calls.empty());
    world.StepSeconds(0.2f);
    ASSERT_EQ(uses.calls.size(), 1u);
    EXPECT_FLOAT_EQ(uses.calls[0].amount, 1);
    EXPECT_EQ(controller->gameData->_data.hasBomb, bombs + 1);
    // The pick raises the amount from 0 to 1 and the use takes it back to 0, while the bomb count
    // keeps its increase.
    EXPECT_FLOAT_EQ(d.amount, 0) << "picked and then used";
}

TEST(InventoryItemText, TheAddedAmountIsInItsShortestForm) {
    EXPECT_EQ(InventoryItem::AddedText(25), "25 Is Added in Your Inventory");
    EXPECT_EQ(InventoryItem::AddedText(2.5f), "2.5 Is Added in Your Inventory");
    // The float nearest to 0.1 is slightly above it, so printing it with too many digits would
    // show something like 0.10000000149. Whole numbers must also come out without a decimal point.
    EXPECT_EQ(InventoryItem::AddedText(0.1f), "0.1 Is Added in Your Inventory");
}

}  // namespace
