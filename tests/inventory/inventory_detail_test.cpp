/*
 * Checks the item records on their own, without a scene: picking, using and dropping change the
 * first record of a kind, and a kind with no record is left alone.
 */
#include <gtest/gtest.h>

#include "inventory/inventory_detail.h"

using Korvane::Generic::InventoryType;
using Korvane::Inventory::Details;
using Korvane::Inventory::InventoryDetail;

namespace {

InventoryDetail TwoRecords() {
    InventoryDetail records;
    Details drinks;
    drinks.type = InventoryType::Drinks;
    drinks.amount = 10;
    Details second = drinks;  // a repeat: only the first of a kind counts
    second.amount = 99;
    records.ivList = {drinks, second};
    return records;
}

TEST(InventoryDetail, PickAddsAndMarksUseNeverGoesBelowZero) {
    auto records = TwoRecords();
    records.PickItem(InventoryType::Drinks, 5);
    EXPECT_TRUE(records.ivList[0].picked);
    EXPECT_FLOAT_EQ(records.ivList[0].amount, 15);
    EXPECT_FLOAT_EQ(records.ivList[1].amount, 99);
    // Using 40 out of 15 would give -25, so the amount is held at 0.
    records.UseItem(InventoryType::Drinks, 40);
    EXPECT_FLOAT_EQ(records.ivList[0].amount, 0);
    EXPECT_TRUE(records.ivList[0].picked) << "only a load clears picked";
    // Dropping clears the picked mark, which using up the whole amount did not.
    records.DropItem(InventoryType::Drinks);
    EXPECT_FALSE(records.ivList[0].picked);
}

TEST(InventoryDetail, AKindWithoutARecordChangesNothing) {
    auto records = TwoRecords();
    // A lookup without a match gives null, and picking or using must cope with that without adding
    // a record.
    EXPECT_EQ(records.getCurrentDetail(InventoryType::Foods), nullptr);
    records.PickItem(InventoryType::Foods, 5);
    records.UseItem(InventoryType::Foods, 5);
    EXPECT_FLOAT_EQ(records.ivList[0].amount, 10);
    EXPECT_EQ(records.ivList.size(), 2u);
}

}  // namespace
