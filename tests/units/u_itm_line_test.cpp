// Item lines and item icons: the line's pieces under each flag, counts that are never written,
// prices that are not numbers, the value column at the adventure's price percentage, icon rows and
// counts, the card pieces and the example item of enchantment cards.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/mtxt_check.h"
#include "base/str_test_util.h"
#include "items/imat.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_db.h"
#include "rules/rconst.h"
#include "support/hook_census_gen.h"
#include "units/ui/u_itm_line.h"
#include "units/ui/u_itm_ui.h"
#include "units/record/u_eqpts.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace {

// Templates: trade goods (their name is shown plain) worth 15, weight 2; a bow.
constexpr int32_t goods_id = 7101, bow_id = 7102;

// Item links contain the address of the item they were made from. Expected strings are built with
// the same formatting, so they match only when the very same object was passed in.
std::string ptr(const void* p) { return u8(str_fmt(u"%p", p)); }

// Fixture with two templates and one item of trade goods. The tests change the global price
// percentage and the line hooks freely, because both are saved at the start and put back after
// each test.
class ItmLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        itm_db_clear();
        itm_t& g = itm_db().by_id[goods_id];
        g.t = 33;
        g.n = Str(u"Salt");
        g.cost = 15;
        g.wt = 2;
        itm_t& b = itm_db().by_id[bow_id];
        b.t = 1;
        b.wpn.wflags = 0x100;
        goods.set(goods_id, 1);
        // Saved before any test changes them; a percentage left at 0 would otherwise alter every
        // later price.
        saved_prc = rc::adv_prc;
        saved_hooks = itm_line_hooks();
    }
    void TearDown() override
    {
        itm_db_clear();
        rc::adv_prc = saved_prc;
        itm_line_hooks() = saved_hooks;
    }

    itm2_t goods;

private:
    int32_t saved_prc = 0;
    itm_line_hooks_t saved_hooks;
};

// Builds lines under chosen flags and compares the complete markup, so the order of the pieces and
// the blanks between them are checked too.
TEST_F(ItmLineTest, LinePiecesByFlags)
{
    const std::string p = ptr(&goods);
    // With neither icon nor name, only the piece under test remains in the expected string.
    const uint32_t bare = il_no_icon | il_no_name;
    itm2_t empty;
    const std::string ep = ptr(&empty);
    // These counts lie around the limits: 1000000000 stands for an unlimited stack and is not
    // written, 999999999 is the largest written count, and -3 is shown as 1.
    itm2_t many(goods_id, 5), unlimited(goods_id, 1000000000), edge(goods_id, 999999999), neg(goods_id, -3);
    struct row_t {
        const char* what;
        Str got;
        std::string want;
    };
    // The lines are made while the table is initialised, before the percentage and hooks are
    // changed below, so the prices in it are the plain 15.
    const row_t rows[] = {
        {"indent of size 16 is 24", mk_itm_line(goods, il_indent | bare | il_no_link), "<dx=24> "},
        {"indent of size 32 is 32", mk_itm_line(goods, il_indent | bare | il_no_link | 0x200), "<dx=32> "},
        {"name in the link", mk_itm_line(goods, il_no_icon), "<t=&itm:" + p + ">Salt</t>"},
        {"link as tooltip with the buy price", mk_itm_line(goods, bare | il_buy),
         "<t=&itm:" + p + " tp=t></t><r n>15 <ico16=ico/gold></r>"},
        {"buy price and weight", mk_itm_line(goods, bare | il_no_link | il_buy | il_weight),
         "<r n>15 <ico16=ico/gold>  <t=$s_wt_lb>2 <ico16=ico/wt></t></r>"},
        {"lock after the link", mk_itm_line(goods, il_no_icon | il_lock), "<t=&itm:" + p + ">Salt</t><ico=ico/lock2>"},
        {"empty place always counted shows 0", mk_itm_line(empty, bare | il_cnt),
         "<t=&itm:" + ep + "> <c=twa n>x0</c></t>"},
        {"one item: always counted", mk_itm_line(goods, bare | il_no_link | il_cnt), " <c=twa n>x1</c>"},
        {"one item: not counted above 1 only", mk_itm_line(goods, bare | il_no_link | il_cnt_many), ""},
        {"stack of 5 counted above 1", mk_itm_line(many, bare | il_no_link | il_cnt_many), " <c=twa n>x5</c>"},
        {"an unlimited stack is never written", mk_itm_line(unlimited, bare | il_no_link | il_cnt), ""},
        {"999999999 is written", mk_itm_line(edge, bare | il_no_link | il_cnt), " <c=twa n>x999999999</c>"},
        {"a broken count of a real item shows 1", mk_itm_line(neg, bare | il_no_link | il_cnt), " <c=twa n>x1</c>"},
    };
    for (const auto& r : rows) EXPECT_EQ(u8(r.got), r.want) << r.what;

    // The value column at the adventure's price percentage, rounded down; 100 keeps fractions.
    struct prc_t {
        int32_t prc;
        double cost;
        const char* want;
    };
    // Worked out for a cost of 15: 150 percent is 22.5 and shows 22, 50 percent is 7.5 and shows
    // 7, and 0 percent shows 0.
    const prc_t prcs[] = {{150, 15, "<r>22<ico=ico/gold></r>"}, {100, 15, "<r>15<ico=ico/gold></r>"},
                          {50, 15, "<r>7<ico=ico/gold></r>"}, {0, 15, "<r>0<ico=ico/gold></r>"}};
    for (const auto& r : prcs) {
        rc::adv_prc = r.prc;
        itm_db().by_id[goods_id].cost = r.cost;
        EXPECT_EQ(u8(mk_itm_line(goods, bare | il_no_link | il_value)), r.want) << r.prc;
    }

    // Prices that are not numbers show 0.
    itm_line_hooks().buy_price = [](const itm2_t&) { return std::nan(""); };
    itm_line_hooks().sell_price = [](const itm2_t&) { return INFINITY; };
    EXPECT_EQ(u8(mk_itm_line(goods, bare | il_no_link | il_buy | il_sell)),
              "<r n>0 <ico16=ico/gold></r><r n>0 <ico16=ico/gold></r>");

    // The owner's face first, at the line's face size and without a tooltip when the line has no link.
    unit_t owner;
    const Str line = mk_itm_line(goods, il_no_icon | il_no_link, &owner);
    EXPECT_TRUE(u8(line).starts_with("<ico24=")) << u8(line);
    EXPECT_EQ(u8(line).find(" t="), std::string::npos) << u8(line);
    EXPECT_TRUE(u8(line).ends_with("> Salt")) << u8(line);
    // A line with many flags at once is checked for well-formed markup only, since its exact text
    // is not the point here.
    EXPECT_TRUE(mtxt_check(mk_itm_line(goods, 0x1F9F0000u, &owner)).ok);

    // Lists join by line feeds; the text lines take each item's owner.
    EXPECT_EQ(u8(mk_itm_lines({goods, goods}, il_no_icon | il_no_link)), "Salt\nSalt");
    goods.owner = &owner;
    // The owner now comes from the item's own field, and the result equals the line made with the
    // owner passed in. The null entry adds neither a line nor a line feed.
    EXPECT_EQ(mk_itm_txt_lines_p({&goods, nullptr}, il_no_icon), mk_itm_line(goods, il_no_icon, &owner));
    EXPECT_EQ(u8(mk_itm_tpl_lines({goods_id, goods_id}, il_no_icon)), "Salt\nSalt");
}

// With the list-line and name seams empty, a list shows an item by its item line and an empty place
// by nothing, and a unit's slots are named by the items' own names.
TEST_F(ItmLineTest, ListsAndSlotsShowTheItemsOwnNames)
{
    // The fixture restores only the line hooks, so the guard is in place before the other two hook
    // sets are emptied.
    hook_state_guard_t hooks;
    itm_ui_hooks().itm_line = {};
    eqp_hooks().disp_name = {};
    EXPECT_EQ(u8(itm_list_line(goods, il_no_icon | il_no_link)), "Salt");
    EXPECT_EQ(u8(itm_list_line(goods, il_no_icon)).find(">Salt</t>") != std::string::npos, true);
    // An empty item gives an empty string, without a leftover blank or link.
    EXPECT_EQ(u8(itm_list_line(itm2_t(), il_no_icon | il_no_link)), "");
    unit_t u;
    u.eqpts.itm_at(2) = goods;
    u.eqpts.itm_at(3) = goods;
    // The names follow the order of the slots asked for and are joined by a slash, even when both
    // are the same.
    EXPECT_EQ(u8(u.eqpts.slot_names({2, 3})), "Salt/Salt");
}

TEST_F(ItmLineTest, IconsRowsAndSlots)
{
    std::vector<itm2_t> row{goods, goods, goods};
    const std::string s = u8(mk_itm_icon_row(row, 48));
    // Each search starts where the last one matched, so the icons have to appear in this order.
    // With a size of 48 they begin at 0, 48 and 96.
    size_t at = 0;
    for (const char* x : {"<x=0><ico48=", "<x=48><ico48=", "<x=96><ico48="}) {
        at = s.find(x, at);
        EXPECT_NE(at, std::string::npos) << x << " in " << s;
    }
    EXPECT_NE(s.find(" tw=320 la=b uh>"), std::string::npos) << s;
    EXPECT_EQ(s.find("<dx=-"), std::string::npos) << "single items carry no count: " << s;

    // A count is centred under the icon; from 1,000,000,000 on it is not shown.
    itm2_t stack(goods_id, 25000);
    // Passing 0 as the count uses the stack's own, and 25000 is written as 25K. The negative dx
    // moves back from the icon's right edge so that the count lands beneath it.
    const std::string c = u8(mk_itm_icon(stack, 48, Str(), 0, 17, 0xFFF8F8EE));
    EXPECT_NE(c.find("<c=#fff8f8ee f=#17 shadow>25K</c>"), std::string::npos) << c;
    EXPECT_NE(c.find("<dx=-"), std::string::npos) << c;
    EXPECT_EQ(u8(mk_itm_icon(stack, 48, Str(), 1000000000, 17, 0xFFF8F8EE)).find("<dx=-"), std::string::npos);
    // A count other than 0 replaces the item's own, so even a single item shows 7.
    EXPECT_NE(u8(mk_itm_icon(goods, 48, Str(), 7, 17, 0xFFF8F8EE)).find(">7</c>"), std::string::npos);
    EXPECT_TRUE(mtxt_check(mk_itm_icon(stack, 48, Str(u" la=b"), 0, 17, 1)).ok);

    // Only the end of the markup is compared: the link, then the slot number in the given colour,
    // set back over the icon.
    const std::string slot = u8(mk_itm_slot_icon(goods, 3, 0xFF112233));
    EXPECT_TRUE(slot.ends_with(" bg=ui/inv_itm_bg t=&itm:" + ptr(&goods) +
                               " tw=320 la=b><dx=-8><c=#ff112233 bg_c=#80 f=n3>3</c>"))
        << slot;
    // A template has no item object to point at, so its link carries the id where the item version
    // carries an address.
    EXPECT_TRUE(u8(mk_itm_tpl_slot_icon(goods_id, 4, 0xFF000000))
                    .ends_with(" bg=ui/inv_itm_bg t=#itm_7101 tw=320 la=b><dx=-8><c=#ff000000 bg_c=#80 f=n3>4</c>"));
}

TEST_F(ItmLineTest, CardPiecesAndTheExampleItem)
{
    itm2_t it(goods_id, 1);
    struct row_t {
        int32_t enh, mat;
        bool labelled;
        const char* enh_txt;
        const char* dmg;
    };
    // The bane material takes one off the damage bonus: enchantment +1 gives +0 in white,
    // enchantment 0 gives -1 in red. The enchantment text ignores the material. The labelled form
    // adds a blank inside the colour, and an item with neither shows nothing.
    const row_t rows[] = {
        {0, 0, true, "", ""},
        {2, 0, false, "<c=g>+2</c>", "<c=g>+2</c>"},
        {-1, 0, true, "<c=r>-1</c>", "<c=r>-1 </c>"},
        {1, imat_bane, true, "<c=g>+1</c>", "<c=w>+0 </c>"},
        {0, imat_bane, false, "", "<c=r>-1</c>"},
    };
    for (const auto& r : rows) {
        it.enh = r.enh;
        it.mat = r.mat;
        EXPECT_EQ(u8(mk_enh_txt(it)), r.enh_txt) << r.enh;
        EXPECT_EQ(u8(mk_itm_dmg_bns(it, r.labelled)), r.dmg) << r.enh << "/" << r.mat;
    }
    // The colours are reversed compared with a bonus: a positive penalty is bad and red, a
    // negative one good and green, and zero is white.
    EXPECT_EQ(pen_colour_char(3), u'r');
    EXPECT_EQ(pen_colour_char(-3), u'g');
    EXPECT_EQ(pen_colour_char(0), u'w');
    // Each of the three flags is enough by itself, and the additional bit 0x1000 does not disturb
    // the test.
    for (uint32_t f : {0x2u, 0x100u, 0x200u}) {
        itm_wpn_t w;
        w.wflags = f | 0x1000;
        EXPECT_TRUE(wpn_is_ranged(w)) << f;
    }
    EXPECT_FALSE(wpn_is_ranged(itm_wpn_t{}));
    EXPECT_TRUE(mk_itm_owners(it).empty()) << "goods fit no slot";

    // The card of an enchantment is the card of one kept item, reset for every call.
    const itm2_t* seen = nullptr;
    itm_line_hooks().item_card = [&seen](const itm2_t& e, uint32_t flags) {
        seen = &e;
        return str_fmt(u"%d x%d %+d ie %d f%d", e.id, e.count(), e.enh, e.ies[0], static_cast<int32_t>(flags));
    };
    EXPECT_EQ(u8(mk_ench_card(bow_id, 3, 28)), "7102 x1 +0 ie 28 f3");
    const itm2_t* first = seen;
    // The second call gives no effect and must show 0; 28 here would mean that the effect of the
    // previous call was left in the kept item.
    EXPECT_EQ(u8(mk_ench_card(goods_id, 1)), "7101 x1 +0 ie 0 f1");
    EXPECT_EQ(seen, first);
    EXPECT_EQ(seen, &ench_example_itm());
    itm_line_hooks().item_card = nullptr;
    // Without a card hook the result falls back to a heading with the template's name.
    EXPECT_EQ(u8(mk_ench_card(goods_id, 3)), "<h2>Salt</h2>");
}

// Checks which worn items of the party are listed beside a given one: those in slots the given
// item would fit, with ammunition and other items kept apart.
TEST_F(ItmLineTest, PartyItemsInTheSameSlots)
{
    // A thrown knife fits the hands and the four belt places; arrows fit the belt places only.
    constexpr int32_t sword_id = 7103, knife_id = 7104, arrow_id = 7105;
    itm_db().by_id[sword_id].t = 1;
    itm_t& k = itm_db().by_id[knife_id];
    k.t = 1;
    k.wpn.hands = 1;
    k.wpn.wflags = 0x100;
    itm_db().by_id[arrow_id].t = 3;
    plyr_pty().clear();
    auto a = std::make_unique<unit_t>();
    auto b = std::make_unique<unit_t>();
    // The units move into the party below, but they stay at the same heap address, so these
    // references remain usable until the party is cleared.
    unit_t& ann = *a;
    unit_t& bo = *b;
    // Ann has a sword in a hand and arrows and knives at the belt; Bo has only arrows. Every
    // comparison below follows from this layout.
    ann.eqpts.eqps[0].set(sword_id, 1);
    ann.eqpts.eqps[2].set(arrow_id, 20);
    ann.eqpts.eqps[3].set(knife_id, 2);
    bo.eqpts.eqps[4].set(arrow_id, 5);
    plyr_pty().add_owned(std::move(a));
    plyr_pty().add_owned(std::move(b));

    const itm2_t knife(knife_id, 1), arrows(arrow_id, 1);
    // Each member's first item shows the face, the next ones are indented; ammunition goes with
    // ammunition only.
    const Str want_knife = str_fmt(u"<hr>%s\n%s", mk_itm_line(ann.eqpts.eqps[0], il_cnt_many, &ann),
                                   mk_itm_line(ann.eqpts.eqps[3], il_cnt_many | il_indent, &ann));
    EXPECT_EQ(u8(mk_itm_owners(knife)), u8(want_knife));
    EXPECT_TRUE(u8(want_knife).find("<dx=24> <t=&itm:") != std::string::npos);
    // Each member contributes one stack, so both lines start with a face and neither is indented.
    const Str want_arrows = str_fmt(u"<hr>%s\n%s", mk_itm_line(ann.eqpts.eqps[2], il_cnt_many, &ann),
                                    mk_itm_line(bo.eqpts.eqps[4], il_cnt_many, &bo));
    EXPECT_EQ(u8(mk_itm_owners(arrows)), u8(want_arrows));
    // The sword and knives are still worn, which shows that they are not offered for arrows and
    // that the rule is drawn only when at least one line follows it.
    ann.eqpts.eqps[2].clear();
    bo.eqpts.eqps[4].clear();
    EXPECT_EQ(u8(mk_itm_owners(arrows)), "") << "nobody carries any: no rule either";
    // Clearing the party ends the use of ann and bo, whose units it owned; from here on only the
    // separate knife item is passed.
    plyr_pty().clear();
    EXPECT_EQ(u8(mk_itm_owners(knife)), "");
}

}  // namespace

namespace {

// The entry form: only the parts whose flags are set, the name linked by its own flag.
TEST_F(ItmLineTest, EntryFormByFlags)
{
    const std::string p = ptr(&goods);
    // The counts 0 and -1 are both shown as 1, and the billion again means unlimited and shows no
    // count.
    itm2_t five(goods_id, 5), none(goods_id, 0), neg(goods_id, -1), huge(goods_id, 1000000000);
    itm2_t bad;
    // No template was registered under this id, so even with every flag set the result is just
    // ERR.
    bad.id = 250;
    const struct {
        const char* what;
        Str got;
        std::string want;
    } rows[] = {
        {"plain name", mk_itm_line_a(goods, 0), "Salt"},
        {"linked name", mk_itm_line_a(goods, ila_link), "<t=&itm:" + p + ">Salt</t>"},
        {"count of a stack when above 1", mk_itm_line_a(five, il_cnt_many), "Salt <c=twa n>x5</c>"},
        {"no count for one item", mk_itm_line_a(goods, il_cnt_many), "Salt"},
        {"count 1 always", mk_itm_line_a(goods, il_cnt), "Salt <c=twa n>x1</c>"},
        {"a stored 0 counts as 1", mk_itm_line_a(none, il_cnt), "Salt <c=twa n>x1</c>"},
        {"a negative count shows as 1", mk_itm_line_a(neg, il_cnt), "Salt <c=twa n>x1</c>"},
        {"an unlimited stack is not counted", mk_itm_line_a(huge, il_cnt), "Salt"},
        {"lock", mk_itm_line_a(goods, il_lock), "Salt<ico=ico/lock2>"},
        {"sell price: a tenth of 15", mk_itm_line_a(goods, il_sell), "Salt<r n>1.5 <ico16=ico/gold></r>"},
        {"template not valid", mk_itm_line_a(bad, 0xFFFFFFFF), "ERR"},
    };
    for (const auto& r : rows) EXPECT_EQ(u8(r.got), r.want) << r.what;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // icon comes first, whatever image name follows.
    EXPECT_EQ(u8(mk_itm_line_a(goods, ila_ico16)).rfind("<ico='", 0), 0u);
    EXPECT_EQ(u8(mk_itm_line_a(goods, ila_ico24)).rfind("<ico24='", 0), 0u);
}

}  // namespace
