// Tests of the paged item store: putting onto a same-kind stack before an empty slot, the first
// empty slot, a full store, the saved keys (the page count only with its flag) and bad pages.
#include "items/bag_store.h"

#include <gtest/gtest.h>

#include <array>

#include "base/kv_doc.h"
#include "base/str_test_util.h"

namespace {

// A party-bag-shaped store: 10 x 5 a page, 4 pages, all opened.
class BagStoreTest : public ::testing::Test {
protected:
    // Ten by five slots on four pages make exactly the 200 slots of the array, which the store
    // uses in place. The flags are 0, so the page count is not saved.
    void SetUp() override { bag.init(slots.data(), 10, 5, 4, 4, 0); }
    std::array<itm2_t, 200> slots{};  // the slots
    bag_store_t bag;                  // the store over them
};

TEST_F(BagStoreTest, PutsOntoASameKindStackBeforeAnEmptySlot)
{
    // With 50 slots to a page, slot 120 is on the third page. The put must look through all pages
    // for the same kind before it settles for an empty slot.
    slots[120].set(9124, 30);
    itm2_t arrows(9124, 30);
    EXPECT_TRUE(bag.put(arrows, -1));
    EXPECT_EQ(slots[120].count(), 60);
    EXPECT_EQ(slots[0].id, 0);
    EXPECT_EQ(arrows.id, 0) << "what went in left the item";

    itm2_t other(9122, 3);
    EXPECT_TRUE(bag.put(other, 2));
    EXPECT_EQ(slots[0].id, 9122);
    EXPECT_EQ(slots[0].count(), 2);
    EXPECT_EQ(other.count(), 1);
    EXPECT_EQ(bag.free_places(), 198);
    EXPECT_EQ(bag.find_same(other), &slots[0]);
    EXPECT_EQ(bag.find_id(9124), &slots[120]);
    // Empty slots carry id 0, so a search for 0 must give null and not the first empty slot.
    EXPECT_EQ(bag.find_id(0), nullptr);
    EXPECT_EQ(bag.find_id(1), nullptr);

    itm2_t none;
    EXPECT_FALSE(bag.put(none, -1));
    EXPECT_FALSE(bag.put(other, 0));
}

TEST_F(BagStoreTest, AFullStoreRefusesAndKeepsTheItem)
{
    for (itm2_t& s : slots) s.set(5, 1);
    itm2_t it(9124, 4);
    EXPECT_FALSE(bag.put(it, -1));
    EXPECT_EQ(it.count(), 4);
    EXPECT_EQ(bag.free_places(), 0);
    // Only the very last slot is freed, which shows that the search for a place runs to the end of
    // the store.
    slots[199].clear();
    EXPECT_TRUE(bag.put(it, -1));
    EXPECT_EQ(slots[199].count(), 4);
}

TEST_F(BagStoreTest, ResetEmptiesSlotsAndRestoresSettings)
{
    slots[3].set(9124, 1);
    bag.page = 2;
    bag.sort_cfg = 7;
    bag.opened = 1;
    bag.reset();
    EXPECT_EQ(slots[3].id, 0);
    EXPECT_EQ(bag.page, 0);
    EXPECT_EQ(bag.sort_cfg, 2);
    // Resetting brings back the opened count given to init, 4 here, and not 0.
    EXPECT_EQ(bag.opened, 4);
}

TEST_F(BagStoreTest, WritesAndReadsItsKeysWithThePageCountOnlyWhenFlagged)
{
    slots[0].set(9124, 2);
    slots[199].set(9122, 1);
    bag.page = 3;
    bag.sort_cfg = 5;
    kv_doc_t doc;
    bag.write(doc);
    const std::string text = u8(doc.out);
    // Searching backwards from position 0 can only match at the start, so this tests a prefix. It
    // also shows that no opened_bags key precedes bag_i without the flag.
    EXPECT_EQ(text.rfind("bag_i=3\nsort_cfg=5\n\n[itms]\n0=", 0), 0u) << text;
    EXPECT_NE(text.find("\n199="), std::string::npos);

    std::array<itm2_t, 200> other{};
    bag_store_t back;
    back.init(other.data(), 10, 5, 4, 4, 0);
    kv_doc_t in;
    in.parse_text(doc.out);
    back.read(in);
    EXPECT_EQ(back.page, 3);
    EXPECT_EQ(back.sort_cfg, 5);
    EXPECT_EQ(other[0].count(), 2);
    EXPECT_EQ(other[199].id, 9122);
    kv_doc_t again;
    // Writing the store that was read back must give the same text, so a save and a load lose
    // nothing that is written.
    back.write(again);
    EXPECT_EQ(u8(again.out), text);

    std::array<itm2_t, 500> bank_slots{};
    bag_store_t bank;
    bank.init(bank_slots.data(), 10, 5, 10, 0, bag_f_save_opened);
    // The item lies on a page that is not opened, so it is left out of the text below.
    bank_slots[0].set(9124, 1);
    kv_doc_t bd;
    bank.write(bd);
    EXPECT_EQ(u8(bd.out), "opened_bags=0\nbag_i=0\nsort_cfg=2\n") << "no pages opened, no items written";
}

TEST_F(BagStoreTest, BadPagesAreHeldToTheStore)
{
    const struct {
        const char* doc;
        int32_t page, opened;
    } rows[] = {
        {"bag_i=4", 3, 4}, {"bag_i=-2", 0, 4}, {"bag_i=x", 0, 4}, {"bag_i=1", 1, 4},
        {"opened_bags=99", 0, 4}, {"opened_bags=-1", 0, 4},
    };
    for (const auto& r : rows) {
        kv_doc_t doc;
        doc.parse_text(S(r.doc));
        // The store is the same for every row, so a key that is missing has to reset its value:
        // the opened_bags rows give page 0 although the row before left page 1. Without the flag
        // the opened_bags key is ignored and 4 stays.
        bag.read(doc);
        EXPECT_EQ(bag.page, r.page) << r.doc;
        EXPECT_EQ(bag.opened, r.opened) << r.doc;
    }
    std::array<itm2_t, 100> few{};
    bag_store_t bank;
    bank.init(few.data(), 10, 5, 2, 0, bag_f_save_opened);
    for (const auto& [text, opened] : {std::pair{"opened_bags=2", 2}, {"opened_bags=3", 2}, {"opened_bags=-5", 0}}) {
        kv_doc_t doc;
        doc.parse_text(S(text));
        // With the flag the count is read and held between 0 and the store's two pages, so 3
        // becomes 2 and -5 becomes 0.
        bank.read(doc);
        EXPECT_EQ(bank.opened, opened) << text;
    }
}

}  // namespace
