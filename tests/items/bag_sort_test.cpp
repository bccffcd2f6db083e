// Sorting store slots under the configuration bits, sorting a store's page or all its pages, the
// moves between two stores by flags, category and switches, and the bag menus' entries in order.
#include "items/bag_sort.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/utf.h"
#include "items/bag_menu.h"
#include "base/ini.h"
#include "base/lua_sc.h"
#include "itm_fixture.h"
#include "support/bundled_texts_test.h"

namespace bag_sort_test {

// Templates of the sorting table: type, subtype, cost, weight, rarity.
constexpr int32_t P = 1001;  // type 18, cost 50, weight 1, rarity 2
constexpr int32_t Q = 1002;  // type 18, cost 5, weight 3, rarity 1
// The half weight makes this the lightest template, so the order by weight differs from the orders
// by cost and by rarity.
constexpr int32_t M = 1003;  // type 20, cost 20, weight 0.5, rarity 3
constexpr int32_t G = 1004;  // type 19, cost 10, weight 10, rarity 1
// Templates of the moves.
constexpr int32_t arrows = 2001;  // ammunition
constexpr int32_t sword = 2002;   // weapon
constexpr int32_t draught = 2003; // consumable (18)
constexpr int32_t ring = 2004;    // worn item
constexpr int32_t ore = 2005;     // raw material (20)

// The slots as "id:count" words ("-" for an empty slot).
std::string show(std::span<const itm2_t> slots)
{
    std::string s;
    for (const itm2_t& it : slots) {
        if (!s.empty()) s += ' ';
        // count() turns a stored count of 0 into one item, so such a slot is printed with ":1".
        s += it.id == 0 ? "-" : std::to_string(it.id) + ":" + std::to_string(it.count());
    }
    return s;
}

class BagSortTest : public ItmDbTest {
protected:
    void SetUp() override
    {
        ItmDbTest::SetUp();
        // Arrows, sword and ring have no cost, because the move tests look only at type, subtype
        // and enhancement. The first four templates differ in cost, weight and rarity so that each
        // sort key gives its own order.
        const struct {
            int32_t id, t, sub;
            double cost, wt;
            int32_t rare;
        } tpl[] = {{P, 18, 0, 50, 1, 2},  {Q, 18, 0, 5, 3, 1},     {M, 20, 0, 20, 0.5, 3}, {G, 19, 1, 10, 10, 1},
                   {arrows, 3, 0, 0, 0.1, 1}, {sword, 1, 2, 0, 4, 1}, {draught, 18, 0, 50, 1, 1},
                   {ring, 6, 0, 0, 0, 1},   {ore, 20, 0, 5, 10, 1}};
        for (const auto& t : tpl) {
            itm_t& p = put(t.id, t.t, t.sub);
            p.cost = t.cost;
            p.wt = t.wt;
            p.rare = t.rare;
        }
    }
    // The page of the sorting table: Q x5, -, M (+3), P, -, G x2 (-1).
    static std::array<itm2_t, 6> table_page()
    {
        // Empty slots sit between the items, so a sort has to close the gaps as well as reorder.
        // The two enhancements set below put G under and M over the unenhanced P and Q.
        std::array<itm2_t, 6> a{itm2_t(Q, 5), itm2_t(), itm2_t(M, 1), itm2_t(P, 1), itm2_t(), itm2_t(G, 2)};
        a[2].enh = 3;
        a[5].enh = -1;
        return a;
    }
};

TEST_F(BagSortTest, EachKeyOrdersThePageAndTiesFallThrough)
{
    const int32_t des = sort_bit(sb_des), btm = sort_bit(sb_btm), sum = sort_bit(sb_sum);
    // Single values run Q 5, G 10, M 20, P 50. For whole stacks Q counts 5 * 5 = 25 and G 2 * 10 =
    // 20, which ties with M's 20, and the tie goes to G because type 19 comes before type 20.
    // Where empty slots go depends on sb_btm alone, so reversing the order leaves them at the end.
    const struct {
        const char* what;
        int32_t cfg;
        const char* order;
    } rows[] = {
        {"no key: type order", 0, "1001:1 1002:5 1004:2 1003:1 - -"},
        {"type, subtype, id", sort_bit(sb_type), "1001:1 1002:5 1004:2 1003:1 - -"},
        {"enhancement, ties by type", sort_bit(sb_enh), "1004:2 1001:1 1002:5 1003:1 - -"},
        {"rarity, ties by type", sort_bit(sb_rare), "1002:5 1004:2 1001:1 1003:1 - -"},
        {"value, cheapest first", sort_bit(sb_cost), "1002:5 1004:2 1003:1 1001:1 - -"},
        {"value of the stack", sort_bit(sb_cost) | sum, "1004:2 1003:1 1002:5 1001:1 - -"},
        {"weight, lightest first", sort_bit(sb_wt), "1003:1 1001:1 1002:5 1004:2 - -"},
        {"weight of the stack", sort_bit(sb_wt) | sum, "1003:1 1001:1 1002:5 1004:2 - -"},
        {"value reversed: empties still last", sort_bit(sb_cost) | des, "1001:1 1003:1 1004:2 1002:5 - -"},
        {"value, empties first", sort_bit(sb_cost) | btm, "- - 1002:5 1004:2 1003:1 1001:1"},
        {"value reversed, empties first", sort_bit(sb_cost) | des | btm, "- - 1001:1 1003:1 1004:2 1002:5"},
        {"type reversed", sort_bit(sb_type) | des, "1003:1 1004:2 1002:5 1001:1 - -"},
    };
    for (const auto& r : rows) {
        // Sorting works in place, so each row needs a fresh page. Otherwise a row would start from
        // the order the previous one left.
        std::array<itm2_t, 6> page = table_page();
        bag_sort_range(page, r.cfg);
        EXPECT_EQ(show(page), r.order) << r.what;
    }
}

TEST_F(BagSortTest, EqualStacksKeepTheirOrderEvenReversed)
{
    // Two unmerged stacks of one kind: nothing but the final id test tells them apart.
    for (int32_t cfg : {sort_bit(sb_cost), sort_bit(sb_cost) | sort_bit(sb_des)}) {
        std::array<itm2_t, 4> page{itm2_t(Q, 5), itm2_t(), itm2_t(Q, 2), itm2_t(P, 1)};
        bag_sort_range(page, cfg);
        // Reversing turns the comparison round, not the finished list. P moves ahead of both Q
        // stacks, but the stack of 5 still precedes the stack of 2 as it did on the page.
        const char* want = cfg & sort_bit(sb_des) ? "1001:1 1002:5 1002:2 -" : "1002:5 1002:2 1001:1 -";
        EXPECT_EQ(show(page), want) << cfg;
    }
    // With the stack bit the two differ after all: 2 * 5 = 10 against 5 * 5 = 25. In descending
    // order the stack of 5 therefore moves ahead of the stack of 2.
    std::array<itm2_t, 3> page{itm2_t(Q, 2), itm2_t(Q, 5), itm2_t()};
    bag_sort_range(page, sort_bit(sb_cost) | sort_bit(sb_sum) | sort_bit(sb_des));
    EXPECT_EQ(show(page), "1002:5 1002:2 -") << "the stack's value tells them apart";
}

TEST_F(BagSortTest, StoreSortsItsPageOrEveryOpenedPageAndMergesFirst)
{
    std::array<itm2_t, 12> slots{};  // 3 pages of 2 x 2, 2 opened
    bag_store_t s;
    // The store works directly on this array with four slots to a page, so page 1 begins at slot 4
    // and page 2 at slot 8. Only the first two pages count as opened.
    s.init(slots.data(), 2, 2, 3, 2, 0);
    // Assigning an empty array clears the slots without moving them, so the store set up above
    // stays attached while each case starts from the same contents.
    const auto fill = [&] {
        slots = {};
        slots[0] = itm2_t(P, 1), slots[1] = itm2_t(Q, 1);       // page 0: P Q - -
        slots[5] = itm2_t(Q, 2), slots[6] = itm2_t(P, 1);       // page 1: - Q P -
        slots[8] = itm2_t(Q, 1);                                // page 2 (not opened)
    };
    fill();
    // Only slots 4 to 7 belong to the current page. Page 0 keeps its P before Q, although by value
    // Q at 5 would go before P at 50.
    s.page = 1;
    s.sort_cfg = sort_bit(sb_cost);
    bag_store_sort(s);
    EXPECT_EQ(show(slots), "1001:1 1002:1 - - 1002:2 1001:1 - - 1002:1 - - -") << "the current page only";

    fill();
    // With sb_all the two opened pages are sorted as one run of eight slots, whatever the current
    // page is. The Q in slot 8 is on an unopened page and must not take part.
    s.sort_cfg = sort_bit(sb_cost) | sort_bit(sb_all);
    bag_store_sort(s);
    EXPECT_EQ(show(slots), "1002:1 1002:2 1001:1 1001:1 - - - - 1002:1 - - -") << "both opened pages as one";

    fill();
    // Merging covers the same slots as the sort: 1 + 2 Q become 3 and 1 + 1 P become 2, while the
    // Q on the unopened page stays a stack of its own.
    s.sort_cfg = sort_bit(sb_cost) | sort_bit(sb_all) | sort_bit(sb_merge_sort);
    bag_store_sort(s);
    EXPECT_EQ(show(slots), "1002:3 1001:2 - - - - - - 1002:1 - - -") << "merged, then sorted";
}

// Two stores of 2 x 2 slots and 3 pages: the bank (the window) with 2 opened and the bag.
class BagMoveTest : public BagSortTest {
protected:
    // The stores get their slots anew for each test. The bank opens two of its three pages and the
    // bag all three, so the bag's ore on page 1 can be reached by moves of the whole store.
    void SetUp() override
    {
        BagSortTest::SetUp();
        bank.init(bank_slots.data(), 2, 2, 3, 2, 0);
        bag.init(bag_slots.data(), 2, 2, 3, 3, 0);
    }
    std::array<itm2_t, 12> bank_slots{};
    std::array<itm2_t, 12> bag_slots{};
    bag_store_t bank;
    bag_store_t bag;
};

TEST_F(BagMoveTest, MovesByFlagsCategoryAndSwitches)
{
    // Without mv_whole only the partner's current page is moved, so the ore in slot 4 stays in the
    // first row. That row also shows that a plain page move takes ammunition despite the switch,
    // which takes effect in the moves of the whole store. A row move keeps positions: slots 2 and
    // 3 arrive in slots 2 and 3.
    const struct {
        const char* what;
        int32_t flags, cat, row;
        bag_mv_sw_t sw;
        const char* bank_after;
        const char* bag_after;
    } rows[] = {
        {"deposit page by position, ammunition too", 0, 0, 0, {true, false},
         "2001:10 2002:1 2003:1 2004:1 - - - - - - - -", "- - - - 2005:3 - - - - - - -"},
        {"deposit all, no ammunition", mv_whole, 0, 0, {true, false},
         "2002:1 2003:1 2004:1 2005:3 - - - - - - - -", "2001:10 - - - - - - - - - - -"},
        {"deposit potions", mv_whole, 18, 0, {},
         "2003:1 - - - - - - - - - - -", "2001:10 2002:1 - 2004:1 2005:3 - - - - - - -"},
        {"deposit plain arms without ammunition", mv_whole, 112, 0, {true, false},
         "2002:1 - - - - - - - - - - -", "2001:10 - 2003:1 2004:1 2005:3 - - - - - - -"},
        {"deposit enhanced gear", mv_whole, 114, 0, {},
         "2004:1 - - - - - - - - - - -", "2001:10 2002:1 2003:1 - 2005:3 - - - - - - -"},
        {"deposit materials", mv_whole, 140, 0, {},
         "2005:3 - - - - - - - - - - -", "2001:10 2002:1 2003:1 2004:1 - - - - - - - -"},
        {"deposit row 1 by position", mv_row, 0, 1, {},
         "- - 2003:1 2004:1 - - - - - - - -", "2001:10 2002:1 - - 2005:3 - - - - - - -"},
    };
    for (const auto& r : rows) {
        bank_slots = {};
        bag_slots = {};
        bag_slots[0] = itm2_t(arrows, 10), bag_slots[1] = itm2_t(sword, 1);
        bag_slots[2] = itm2_t(draught, 1), bag_slots[3] = itm2_t(ring, 1);
        // The enhancement puts the ring under category 114 and keeps it out of 112, so the two
        // gear rows move different items.
        bag_slots[3].enh = 1;
        bag_slots[4] = itm2_t(ore, 3);
        // Both stores show page 0, so a move by page or row reads bag slots 0 to 3 and leaves the
        // ore in slot 4 alone.
        bank.page = bag.page = 0;
        // Without mv_from_me the items go from the partner, the second argument, into the first
        // store.
        EXPECT_GT(bag_move(bank, &bag, r.flags, r.cat, r.row, r.sw), 0) << r.what;
        EXPECT_EQ(show(bank_slots), r.bank_after) << r.what;
        EXPECT_EQ(show(bag_slots), r.bag_after) << r.what;
    }
}

TEST_F(BagMoveTest, ToPostKeepsWhatDoesNotFitAndWithdrawGoesTheOtherWay)
{
    // Both settings of the switch run on the same contents, so the one difference in outcome is
    // where the second stack goes.
    for (bool to_post : {true, false}) {
        bank_slots = {};
        bag_slots = {};
        // Slots 4 to 6 get stacks of 5, 6 and 7, leaving only slot 7 free on the bank's current
        // page. None of them is of a kind that is moved in, so nothing can merge.
        for (int i = 4; i < 7; ++i) bank_slots[size_t(i)] = itm2_t(P, 1 + i);  // page 1 holds one free slot
        bag_slots[0] = itm2_t(draught, 1), bag_slots[1] = itm2_t(Q, 2);
        bank.page = 1;
        bag.page = 0;
        // Category 18 takes both the draught and Q. The draught fills slot 7. With to_post set Q
        // then stays behind, although page 0 is empty, and without it Q goes to slot 0.
        bag_move(bank, &bag, mv_whole, 18, 0, {false, to_post});
        if (to_post) {
            EXPECT_EQ(show(bank_slots), "- - - - 1001:5 1001:6 1001:7 2003:1 - - - -");
            EXPECT_EQ(show(bag_slots), "- 1002:2 - - - - - - - - - -") << "the rest stays in the bag";
        } else {
            EXPECT_EQ(show(bank_slots), "1002:2 - - - 1001:5 1001:6 1001:7 2003:1 - - - -") << "spills anywhere";
            EXPECT_EQ(show(bag_slots), "- - - - - - - - - - - -");
        }
    }
    // Withdrawing the bank's row 1 into the bag's row 1 (flags of the transfer menu's row entry).
    bank_slots = {};
    bag_slots = {};
    // Slots 2 and 3 are row 1 of the first page in either store. The bag's row is already taken by
    // other kinds, so keeping the positions is not possible.
    bank_slots[2] = itm2_t(P, 1), bank_slots[3] = itm2_t(Q, 1);
    bag_slots[2] = itm2_t(ore, 1), bag_slots[3] = itm2_t(G, 1);
    bank.page = bag.page = 0;
    // mv_from_me turns the direction round. P and Q find bag slots 2 and 3 occupied and go to the
    // free slots 0 and 1, so nothing is lost or left in the bank.
    EXPECT_GT(bag_move(bank, &bag, mv_from_me | mv_row, 0, 1, {}), 0);
    EXPECT_EQ(show(bank_slots), "- - - - - - - - - - - -");
    EXPECT_EQ(show(bag_slots), "1001:1 1002:1 2005:1 1004:1 - - - - - - - -") << "the full row's items go on";
    EXPECT_EQ(bag_move(bank, nullptr, mv_from_me, 0, 0, {}), 0) << "no partner: nothing";
}

TEST_F(BagSortTest, SortMenuChoicesSetTheKeyToggleTheRestAndSayWhenToSort)
{
    // The menu is built once from a setting of 0, while the rows start from other settings. A pick
    // therefore has to work from the setting passed in, not from the check marks in the entry.
    const std::vector<bm_ent_t> m = sort_menu_ents(0, false);
    // The index counts separators too: 2 is the rarity key, 6 the reverse order, 9 sorting every
    // opened page, and 11 and 12 the two merge switches. Choosing a key replaces the old key bit
    // and keeps the others. The merge switches toggle their bit without asking for a sort.
    const struct {
        int index;        // entry of the menu
        int32_t cfg;      // before
        int32_t after;    // after
        bool sorts;       // sorted at once
    } rows[] = {
        {2, sort_bit(sb_type) | sort_bit(sb_des), sort_bit(sb_rare) | sort_bit(sb_des), true},
        {6, sort_bit(sb_type), sort_bit(sb_type) | sort_bit(sb_des), true},
        {6, sort_bit(sb_type) | sort_bit(sb_des), sort_bit(sb_type), true},
        {9, 0, sort_bit(sb_all), true},
        {11, 0, sort_bit(sb_merge_sort), false},
        {12, sort_bit(sb_merge_get), 0, false},
    };
    for (const auto& r : rows) {
        int32_t cfg = r.cfg;
        int32_t bg = 0;
        EXPECT_EQ(sort_menu_pick(m[size_t(r.index)], cfg, bg), r.sorts) << r.index;
        EXPECT_EQ(cfg, r.after) << r.index;
        EXPECT_EQ(bg, 0);
    }
    // The last entry belongs to the second value: it flips the background switch from 0 to 1 and
    // must leave the sort setting as it was.
    int32_t cfg = 2;
    int32_t bg = 0;
    EXPECT_FALSE(sort_menu_pick(m.back(), cfg, bg)) << "the switch ends there";
    EXPECT_EQ(bg, 1);
    EXPECT_EQ(cfg, 2);
}

// The bundled English texts.
using BagMenuTest = BundledTextsTest;

// Entries as "text|flags|cat" words ("--" a separator; "[x]" checked, "[ ]" a check, "!" disabled).
std::vector<std::string> ents(const std::vector<bm_ent_t>& v)
{
    std::vector<std::string> out;
    for (const bm_ent_t& e : v) {
        // Separators have no text or flags worth comparing, so they end here, before the text is
        // read.
        if (e.cmd == bm_cmd_t::sep) {
            out.push_back("--");
            continue;
        }
        std::string s = e.check ? (e.checked ? "[x]" : "[ ]") : "";
        s += utf8_from_wcs(e.text.view());
        if (e.disabled) s += "!";
        // Only move entries carry flags and a category, so sort, purchase and switch entries show
        // up as text alone.
        if (e.cmd == bm_cmd_t::move) s += "|" + std::to_string(e.arg) + "|" + std::to_string(e.cat);
        out.push_back(s);
    }
    return out;
}

using lines = std::vector<std::string>;

TEST_F(BagMenuTest, MenusListTheirEntriesInOrder)
{
    // The first argument chooses between withdrawing and depositing, and the second adds the
    // materials entry. The third keeps category moves to the page: it takes 512 off their flags,
    // leaving 256 instead of 768, while the All entry keeps its 768. The row entry's 1280 is
    // mv_from_me | mv_row.
    EXPECT_EQ(ents(transfer_menu_ents(true, true, false)),
              (lines{"Sort", "--", "Withdraw row|1280|0", "Withdraw page|256|0",
                     "Withdraw All|768|0", "--", "Withdraw plain arms and armour|768|112",
                     "Withdraw enchanted gear|768|114", "Withdraw potions and consumables|768|18",
                     "Withdraw materials|768|140"}));
    EXPECT_EQ(ents(transfer_menu_ents(false, false, true)),
              (lines{"Sort", "--", "Deposit row|1280|0", "Deposit page|256|0",
                     "Deposit All|768|0", "--", "Deposit plain arms and armour|256|112",
                     "Deposit enchanted gear|256|114", "Deposit potions and consumables|256|18"}));
    // Three of ten pages are bought, so a purchase is still offered. The three switches appear as
    // checks in the order they are given, and the materials entries are missing because the last
    // argument is false.
    EXPECT_EQ(ents(more_menu_ents(3, 10, true, {true, false, false}, false)),
              (lines{"Buy a storage page", "--", "[x]Leave ammunition in the bag", "[ ]Keep moved items on the current page", "[ ]Category moves take the current page only", "--",
                     "Deposit plain arms and armour|512|112", "Deposit enchanted gear|512|114",
                     "Deposit potions and consumables|512|18", "--", "Withdraw plain arms and armour|768|112",
                     "Withdraw enchanted gear|768|114", "Withdraw potions and consumables|768|18", "--", "All|512|0",
                     "Withdraw All|768|0"}));
    // The third switch now limits category moves to the page, so their flags drop from 512 to 0
    // and from 768 to 256. Losing the purchase and its separator while gaining two materials
    // entries keeps the total at 16.
    const lines tp_on = ents(more_menu_ents(10, 10, true, {false, false, true}, true));
    ASSERT_EQ(tp_on.size(), 16u);
    EXPECT_EQ(tp_on[0], "[ ]Leave ammunition in the bag") << "no purchase once every page is bought";
    EXPECT_EQ(tp_on[4], "Deposit plain arms and armour|0|112");
    EXPECT_EQ(tp_on[7], "Deposit materials|0|140");
    EXPECT_EQ(tp_on[9], "Withdraw plain arms and armour|256|112");
    // With the third argument false nothing remains but the purchase and its separator, with no
    // switches and no moves.
    EXPECT_EQ(ents(more_menu_ents(2, 10, false, {}, false)), (lines{"Buy a storage page", "--"}));

    // The active key is both checked and disabled, since a key can be replaced but not switched
    // off. The checked toggles stay enabled so that they can be cleared again. The second argument
    // checks only the last entry.
    EXPECT_EQ(ents(sort_menu_ents(sort_bit(sb_cost) | sort_bit(sb_des) | sort_bit(sb_merge_get), true)),
              (lines{"[ ]By type", "[ ]By enhancement", "[ ]By rarity", "[x]By value!",
                     "[ ]By weight", "--", "[x]Reverse order", "[ ]Empty slots first", "[ ]Value and weight of the whole stack",
                     "[ ]Sort every opened page", "--", "[ ]Merge stacks before sorting", "[x]New items join existing stacks", "--",
                     "[x]Rarity backgrounds"}));
}

}  // namespace bag_sort_test
