/*
 * Exercises the weapon store from opening a tab to owning an item, whether by cash, by video or by
 * the general unlock. Tests pick cards through the fixture's helpers, act on them with clicks or
 * direct calls, and then compare the live inventory record, the profile's cash and the card's own
 * controls. Cards are built in their tab's first open frame, so OpenStore or OpenTab has to come
 * before Card. The no-cash panel tests follow the detour a purchase takes when the cash falls
 * short, including the video that tops it up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/inventory_detail.h"
#include "platform/runtime/log.h"
#include "platform/runtime/trace.h"
#include "platform/sdk/ad_network.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/web/date_time.h"
#include "store/inventory_store.h"
#include "store/item_group_handler.h"
#include "store/item_models.h"
#include "store/no_cash_panel.h"
#include "store/store_item.h"
#include "store_menu_scene.h"

using engine::GameObject;
using engine::Prefs;
using Korvane::Generic::InventoryType;
using Korvane::Inventory::Details;
using Korvane::Store::InventoryStore;
using Korvane::Store::ItemGroupHandler;
using Korvane::Store::NoCashPanel;
using Korvane::Store::StoreItem;

namespace {

// Tab order of the store: weapons, kits, equipment, survival, melee, explosives.
constexpr int kWeapons = 0, kKits = 1, kSurvival = 3, kMelee = 4;

// Adds store navigation to the menu fixture. The helpers return references into the running scene
// or the loaded records, so after Restart they have to be called again rather than reusing what
// they returned before.
class WeaponStore : public store_test::StoreMenu {
protected:
    // The base set-up goes first: it creates the data directory and reopens the prefs there, and
    // the keys below must land in that store.
    void SetUp() override {
        StoreMenu::SetUp();
        // Today's login gift was taken: its calendar covers nothing.
        Prefs::SetInt("HasLogin", 0);
        // The time comes from the test world's clock, which the base set-up has just set, so the
        // stored login day is the same day the menu sees.
        Prefs::SetString("LoginDayTime", engine::DateTime::Now().ToString());
    }

    // Loads the menu scene anew on each call, so it can be used again after Restart. The returned
    // store is dereferenced even if the check before it fails, because EXPECT does not stop the
    // function.
    InventoryStore& OpenStore() {
        MainMenuController& menu = OpenMenu();
        world->StepSeconds(2.0f);  // the ads manager is up
        menu.OnInventoryButtonClick();
        world->Step();  // the open tab's first frame builds its cards
        EXPECT_NE(InventoryStore::Instance(), nullptr);
        return *InventoryStore::Instance();
    }
    // Needs an open store and an index in the order of kTabNames. The index is not checked.
    ItemGroupHandler& Tab(int index) {
        return *InventoryStore::Instance()->itemGroupHandlers[static_cast<std::size_t>(index)];
    }
    // Clicks the real tab button, then runs one frame so that the tab's cards exist when the test
    // asks for them.
    void OpenTab(int index) {
        ASSERT_TRUE(engine::Ui::Click(
            *Find(std::string("StoreTab_") + kTabNames[index])->GetComponent<engine::Button>()));
        world->Step();
    }
    // Finds a card by the type of its record. On a miss it records a failure and returns the tab's
    // first card so the reference stays valid, which requires the tab to have built at least one
    // card.
    StoreItem& Card(int tab, InventoryType type) {
        for (auto& card : Tab(tab).weapons)
            if (card->itemDetail->type == type) return *card;
        ADD_FAILURE() << "no card of " << Korvane::Generic::Name(type);
        return *Tab(tab).weapons.front();
    }
    // Clicks a button at a path below the card. The result is false when the path or its button
    // does not exist as well as when the click is refused.
    static bool Press(StoreItem& card, const char* path) {
        auto* child = card.transform.Find(path);
        auto* button = child ? child->gameObject.GetComponent<engine::Button>() : nullptr;
        return button && engine::Ui::Click(*button);
    }
    // Brings the card into view by the tab's own buttons.
    void Show(int tab, StoreItem& card) {
        while (Tab(tab).currentGunIndex < card.gunIndex) Tab(tab).NavigateNext();
        // Half a second lets the list finish sliding before a click. The loop only moves forward,
        // so a card before the current one is not brought back.
        world->StepSeconds(0.5f);
    }
    // Gives the live record, not a copy: writing to it changes what the store sells. The type must
    // exist in the inventory, since the pointer is dereferenced unchecked.
    static Details& Record(InventoryType type) {
        return *korvane::content::Assets::Inventory().getCurrentDetail(type);
    }
    static NoCashPanel& Panel() {
        return *InventoryStore::Instance()->noCashPanel->GetComponent<NoCashPanel>();
    }
    // Reaches the wanted total by adding the difference: with 500 held and 0 wanted, it adds -500.
    void SetCash(int cash) { Profile().addCash(cash - Cash()); }

    static constexpr const char* kTabNames[] = {"Weapons",  "Kits",  "Equipment",
                                                "Survival", "Melee", "Explosives"};
};

TEST_F(WeaponStore, TheStoreOpensOnItsFirstTabWithACardPerRecordOfTheGroup) {
    InventoryStore& store = OpenStore();
    ASSERT_EQ(store.selectedWeaponPanel, kWeapons);
    EXPECT_TRUE(Tab(kWeapons).gameObject.ActiveSelf());
    EXPECT_FALSE(Tab(kKits).gameObject.ActiveSelf());
    EXPECT_TRUE(store.listOfGroupButtons[0]->ActiveSelf());
    // The expected number of cards is counted from the records, so adding a weapon to the data
    // does not break the test.
    int weapons = 0;
    for (const auto& d : korvane::content::Assets::Inventory().ivList)
        if (d.uiGroup == Korvane::Generic::InventoryGroup::Weapon) ++weapons;
    ASSERT_EQ(static_cast<int>(Tab(kWeapons).weapons.size()), weapons);
    StoreItem& first = *Tab(kWeapons).weapons[0];
    EXPECT_EQ(first.gameObject.name, "M1911");
    EXPECT_EQ(first.weaponNameText->text, "M1911");
    EXPECT_EQ(store.currentStoreItem.Get(), &first);
    ASSERT_TRUE(first.itemModel);
    EXPECT_EQ(first.itemModel->name, "Model_M1911");
    EXPECT_TRUE(first.itemModel->ActiveSelf());
    EXPECT_FALSE(Tab(kWeapons).weapons[1]->itemModel->ActiveSelf());
    EXPECT_FALSE(Tab(kWeapons).navigatePreviousButton->interactable);
    EXPECT_TRUE(Tab(kWeapons).navigateNextButton->interactable);
    // The default of -1 tells a key that was stored as 0 from one that was never written.
    EXPECT_EQ(Prefs::GetInt("FirstTime", -1), 0);
    EXPECT_EQ(Prefs::GetInt("UserFirstTime", -1), 0);
    EXPECT_EQ(first.localizedPrice->text, "On Video");
    // Damage is out of 100, so a value of 35 would fill 0.35 of the bar.
    EXPECT_NEAR(first.damageBar->FillAmount(), Record(InventoryType::M1911).damageValue / 100.0f, 1e-6f);
}

TEST_F(WeaponStore, NavigationStopsAtEitherEndAndATabOfOneCardHasNone) {
    OpenStore();
    ItemGroupHandler& weapons = Tab(kWeapons);
    const int last = static_cast<int>(weapons.weapons.size()) - 1;
    weapons.NavigateNext();
    // One step from the first card leaves both directions open, which takes at least three
    // weapons.
    EXPECT_TRUE(weapons.navigatePreviousButton->interactable);
    EXPECT_TRUE(weapons.navigateNextButton->interactable);
    world->StepSeconds(0.5f);
    // Moving on by one card shifts the list by exactly one gap, and the half second above is
    // enough for it to arrive.
    EXPECT_EQ(weapons.buttonsParent->AnchoredPosition().y, -weapons.itemGap);
    EXPECT_EQ(InventoryStore::Instance()->currentStoreItem.Get(), weapons.weapons[1].Get());
    while (weapons.currentGunIndex < last) weapons.NavigateNext();
    EXPECT_FALSE(weapons.navigateNextButton->interactable);
    EXPECT_TRUE(weapons.navigatePreviousButton->interactable);

    // Melee holds a single card, which is first and last at once, so both buttons are off from the
    // start.
    OpenTab(kMelee);
    ItemGroupHandler& melee = Tab(kMelee);
    ASSERT_EQ(melee.weapons.size(), 1u);
    EXPECT_FALSE(melee.navigateNextButton->interactable);
    EXPECT_FALSE(melee.navigatePreviousButton->interactable);
    EXPECT_TRUE(melee.weapons[0]->itemModel->ActiveSelf());
    EXPECT_FALSE(weapons.gameObject.ActiveSelf());
}

TEST_F(WeaponStore, CashExactlyThePriceBuysTheWeaponForGood) {
    OpenStore();
    StoreItem& gun = Card(kWeapons, InventoryType::ShotGun);
    Show(kWeapons, gun);
    const int price = Record(InventoryType::ShotGun).priceInCash;
    // Holding exactly the price is the boundary case: the purchase must go through and leave 0.
    SetCash(price);
    ASSERT_TRUE(Press(gun, "BuyViaCash/BuyCash"));
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(SavedCash(), 0);
    EXPECT_TRUE(Record(InventoryType::ShotGun).purchased);
    EXPECT_EQ(Record(InventoryType::ShotGun).amount, Record(InventoryType::ShotGun).pickAmount);
    // Ownership is also written to the prefs under the product's SKU, separately from the
    // inventory record.
    EXPECT_EQ(Prefs::GetInt(Record(InventoryType::ShotGun).inappSKU, 0), 1);
    EXPECT_TRUE(gun.selectedText->ActiveSelf());
    EXPECT_FALSE(gun.buyViaCash->ActiveSelf());
    EXPECT_FALSE(gun.buyViaInApp->ActiveSelf());
    // The buy control is hidden by now, so the handler is called directly to get past it.
    gun.PurchaseViaCash();
    EXPECT_EQ(Cash(), 0) << "an owned weapon is never paid for again";

    world->Step();  // the records are saved at the end of the frame
    Restart();
    EXPECT_TRUE(Record(InventoryType::ShotGun).purchased);
    EXPECT_EQ(Cash(), 0);
    OpenStore();
    StoreItem& again = Card(kWeapons, InventoryType::ShotGun);
    EXPECT_TRUE(again.selectedText->ActiveSelf()) << "owned after a restart";
    EXPECT_FALSE(again.buyViaCash->ActiveSelf());
}

TEST_F(WeaponStore, AnOwnedCardShowsOwnedEachTimeItBecomesActive) {
    // Set before the store opens, so the card is built from a record that is already owned.
    Record(InventoryType::MP5).purchased = true;
    OpenStore();
    StoreItem& mp5 = Card(kWeapons, InventoryType::MP5);
    // The card's look is spoilt by hand. Only a refresh when the card becomes active again can put
    // it right, so the checks below cannot pass on the state left from its first showing.
    mp5.buyViaCash->SetActive(true);
    mp5.selectedText->SetActive(false);
    MainMenuController::Instance()->OnMenuButtonClick();
    MainMenuController::Instance()->OnInventoryButtonClick();
    world->Step();
    EXPECT_TRUE(mp5.selectedText->ActiveSelf());
    EXPECT_FALSE(mp5.buyViaCash->ActiveSelf());
}

TEST_F(WeaponStore, PricesPrintWithThreeDigitsOnTheTopUpLineAndPlainOnTheCard) {
    // These values are set before the tab builds its cards. The price of 7 appears as 007 on the
    // top-up line and as 7 on the card, and the amount of 5 as 05.
    Record(InventoryType::Drinks).priceInCash = 7;
    Record(InventoryType::Drinks).amount = 5;
    OpenStore();
    OpenTab(kSurvival);
    StoreItem& drinks = Card(kSurvival, InventoryType::Drinks);
    EXPECT_EQ(drinks.addItemPriceText->text, "007");
    EXPECT_EQ(drinks.cashPrice->text, "7");
    EXPECT_EQ(drinks.amounText->text, "05");
    EXPECT_EQ(drinks.addAmountText->text, "25");
}

TEST_F(WeaponStore, ToppingUpAddsThePickAmountForItsPrice) {
    OpenStore();
    OpenTab(kSurvival);
    StoreItem& drinks = Card(kSurvival, InventoryType::Drinks);
    Show(kSurvival, drinks);
    Details& record = Record(InventoryType::Drinks);
    const float before = record.amount;
    // Ten more than the price is held, so the 10 left afterwards shows that the price was taken
    // exactly once.
    SetCash(record.priceInCash + 10);
    ASSERT_TRUE(Press(drinks, "AddItem"));
    EXPECT_EQ(record.amount, before + record.pickAmount);
    EXPECT_TRUE(record.picked);
    EXPECT_EQ(Cash(), 10);
    EXPECT_EQ(drinks.amounText->text, StoreItem::TwoDigits(record.amount));
    EXPECT_FALSE(Card(kWeapons, InventoryType::Ak47).addItemButton->gameObject.ActiveSelf())
        << "no ammunition for a weapon not owned";
}

TEST_F(WeaponStore, ShortOfCashTheNoCashPanelCoversTheTabAndBackRestoresIt) {
    OpenStore();
    OpenTab(kKits);
    StoreItem& kit = *Tab(kKits).weapons[0];
    // One short of the price is the largest sum that must be refused, and the refusal must leave
    // both the cash and the record as they were.
    SetCash(kit.itemDetail->priceInCash - 1);
    ASSERT_TRUE(Press(kit, "BuyViaCash/BuyCash"));
    EXPECT_FALSE(kit.itemDetail->purchased);
    EXPECT_EQ(Cash(), kit.itemDetail->priceInCash - 1);
    ASSERT_TRUE(Shown("NoCashPanel"));
    EXPECT_EQ(TextOf("NoCashDetails"), "Watch video to get 100 cash");
    EXPECT_FALSE(Tab(kKits).gameObject.ActiveSelf());
    // The item models hang outside the tab, so the panel has to hide them separately and Back has
    // to bring both into view again.
    EXPECT_FALSE(InventoryStore::Instance()->itemModels->gameObject.ActiveSelf());
    world->StepSeconds(0.3f);
    EXPECT_FALSE(MainMenuController::Instance()->isTopBar);
    ASSERT_TRUE(Click("NoCashBackButton"));
    EXPECT_FALSE(Shown("NoCashPanel"));
    EXPECT_TRUE(Tab(kKits).gameObject.ActiveSelf()) << "the very tab it covered";
    EXPECT_FALSE(Tab(kWeapons).gameObject.ActiveSelf());
    EXPECT_TRUE(InventoryStore::Instance()->itemModels->gameObject.ActiveSelf());
    EXPECT_TRUE(MainMenuController::Instance()->isTopBar);
}

TEST_F(WeaponStore, TheNoCashVideoPaysAtOnceAndBackCannotLoseIt) {
    OpenStore();
    StoreItem& gun = Card(kWeapons, InventoryType::Ak47);
    Show(kWeapons, gun);
    SetCash(0);
    ASSERT_TRUE(Press(gun, "BuyViaCash/BuyCash"));
    ASSERT_TRUE(Click("NoCashWatchVideoButton"));
    EXPECT_TRUE(Panel().IsWaitingForVideo());
    EXPECT_FALSE(Click("NoCashBackButton")) << "the panel waits for its video";
    // The fixture's videos play for 0.5 seconds, so 0.6 is just past the end. The cash must be
    // paid and saved by then, while the panel is still open.
    world->StepSeconds(0.6f);
    EXPECT_EQ(Cash(), 100);
    EXPECT_EQ(SavedCash(), 100);
    EXPECT_FALSE(Click("NoCashBackButton")) << "it closes by itself";
    // By 1.8 seconds after the click the panel has closed itself. The cash is checked again below
    // because closing must not pay a second time.
    world->StepSeconds(1.2f);
    EXPECT_FALSE(Shown("NoCashPanel"));
    EXPECT_TRUE(Tab(kWeapons).gameObject.ActiveSelf());
    EXPECT_EQ(Cash(), 100);
}

TEST_F(WeaponStore, AClosedNoCashPanelNoLongerListensForVideos) {
    OpenStore();
    SetCash(0);
    ASSERT_TRUE(Press(*Tab(kWeapons).weapons[1], "BuyViaCash/BuyCash"));
    // Starting the video makes the panel listen for its result. It is then switched off without
    // its Back button, and the completed report is raised by hand: a handler still attached would
    // add 100.
    Panel().WatchVideoPress();
    Panel().gameObject.SetActive(false);
    AdsManager::Instance()->OnRewardedVideoCallBack.Invoke(RewardVideoResults::Completed, RewardType::Cash,
                                                           100);
    EXPECT_EQ(Cash(), 0);
}

TEST_F(WeaponStore, WithoutAVideoTheNoCashPanelSaysSoAndStays) {
    OpenStore();
    // This is a copy, so the change has no effect until SetConfig hands it back to the network.
    auto config = engine::sdk::AdNetwork::Instance().Config();
    config.rewardedFill = false;
    engine::sdk::AdNetwork::Instance().SetConfig(config);
    world->StepSeconds(1.0f);
    SetCash(0);
    ASSERT_TRUE(Press(*Tab(kWeapons).weapons[1], "BuyViaCash/BuyCash"));
    ASSERT_TRUE(Click("NoCashWatchVideoButton"));
    EXPECT_EQ(TextOf("NoCashDetails"),
              "Rewarded Video is not available for the moment, check your internet connection");
    // The panel must not stay in its waiting state, because in that state it refuses Back and no
    // video is coming to release it.
    EXPECT_FALSE(Panel().IsWaitingForVideo());
    EXPECT_TRUE(Shown("NoCashPanel"));
}

TEST_F(WeaponStore, AVideoPurchaseGrantsOnlyTheCardsOwnProduct) {
    OpenStore();
    StoreItem& ak = Card(kWeapons, InventoryType::Ak47);
    StoreItem& m4 = Card(kWeapons, InventoryType::M4);
    auto& net = engine::sdk::AdNetwork::Instance();
    auto config = net.Config();
    config.reward = engine::sdk::RewardOutcome::Skipped;
    net.SetConfig(config);
    // Called directly, since this card has not been brought into view. It leaves the card waiting
    // for a purchase report that the skipped video never sends.
    ak.PurchaseViaInApp();
    world->StepSeconds(1.0f);  // the video is skipped: no purchase is reported
    EXPECT_FALSE(Record(InventoryType::Ak47).purchased);
    // Another product's report reaches the waiting card: it is not its to take.
    AdsManager::Instance()->OnItemPurchased.Invoke(true, Record(InventoryType::M4).inappSKU);
    EXPECT_FALSE(Record(InventoryType::Ak47).purchased);
    EXPECT_FALSE(Record(InventoryType::M4).purchased);
    // The order of the two reports matters. The foreign one makes the waiting card let go, so even
    // a successful report for its own product finds no listener afterwards.
    AdsManager::Instance()->OnItemPurchased.Invoke(true, Record(InventoryType::Ak47).inappSKU);
    EXPECT_FALSE(Record(InventoryType::Ak47).purchased) << "the card let go after the report";

    config.reward = engine::sdk::RewardOutcome::Granted;
    net.SetConfig(config);
    // This purchase goes through a real click, so the card is first brought into view.
    Show(kWeapons, m4);
    ASSERT_TRUE(Press(m4, "BuyViaInApp/BuyVideo"));
    world->StepSeconds(1.0f);
    EXPECT_TRUE(Record(InventoryType::M4).purchased);
    EXPECT_FALSE(Record(InventoryType::Ak47).purchased);
    EXPECT_TRUE(m4.selectedText->ActiveSelf());
    // The reports raised by hand leave no grant event, so the single one recorded must carry the
    // M4's SKU.
    ASSERT_EQ(engine::Trace::RecordedEvents("purchase_granted").size(), 1u);
    EXPECT_NE(engine::Trace::RecordedEvents("purchase_granted")[0].find(Record(InventoryType::M4).inappSKU),
              std::string::npos);
}

TEST_F(WeaponStore, UnlockingEverythingOwnsEveryWeaponWithItsPickAmount) {
    InventoryStore& store = OpenStore();
    // Keeps the ownership of each record by its position in ivList, to be compared with the same
    // position after the unlock.
    std::vector<bool> ownedBefore;
    for (const auto& d : korvane::content::Assets::Inventory().ivList) ownedBefore.push_back(d.purchased);
    MainMenuController::Instance()->UnlockEverything();
    std::size_t i = 0;
    for (const auto& d : korvane::content::Assets::Inventory().ivList) {
        SCOPED_TRACE(d.name);
        if (d.uiGroup == Korvane::Generic::InventoryGroup::Weapon) {
            EXPECT_TRUE(d.purchased);
            EXPECT_EQ(d.amount, d.pickAmount);
        } else {
            EXPECT_EQ(d.purchased, ownedBefore[i]) << "only weapons are unlocked";
        }
        // Advances for weapons too, although only the other branch reads it; otherwise the
        // snapshot would fall out of step with the records.
        ++i;
    }
    // The unlock happens while the store is open. Leaving and returning makes the cards active
    // again, which is when they show a changed ownership.
    MainMenuController::Instance()->OnMenuButtonClick();
    MainMenuController::Instance()->OnInventoryButtonClick();
    world->Step();
    for (auto& card : Tab(kWeapons).weapons)
        EXPECT_TRUE(card->selectedText->ActiveSelf()) << card->gameObject.name;
    (void)store;
}

}  // namespace
