// The reserve characters dialog over the bundled rules: slot prices and maxima as tables, the
// explanation text, refused and declined purchases, clicks that move characters between the bars
// (placeholders never move), what closing applies, damaged reserve lists, the monthly training,
// and frames of a party of two at two screen sizes.
#include "sheets/bk_pcs_dlg.h"

#include <algorithm>

#include "app/hooks.h"
#include "base/game_cmd.h"
#include "gui/btn.h"
#include "party_dlg_kit.h"
#include "sheets/u_bar.h"
#include "units/stats/u_stat_q.h"
#include "support/hook_census_gen.h"
#include "world/wld_clock.h"

namespace bk_pcs_dlg_test {

using ints = std::vector<int32_t>;

constexpr int32_t bld_warrior = 1, bld_mage = 8;

// Every test starts in adventure mode with an empty command queue; tests of the arena rules switch
// game_mode themselves.
class BkPcsDlgTest : public PartyDlgKit {
protected:
    void SetUp() override
    {
        PartyDlgKit::SetUp();
        game_mode = gm_adv;
        // A command left over from before would otherwise satisfy the search for gcmd_pty_changed
        // in the test of clicks and closing.
        game_cmd_queue_clear();
    }
    // A bare member whose Charisma modifier is mod.
    static unit_t* member_cha(int32_t mod)
    {
        auto u = std::make_unique<unit_t>();
        u->name = S("Cha");
        u->hp = 5;
        // Written straight into the derived values, so a test sets the Charisma part of the
        // reserve maximum without building a full character.
        u->drv[drv_abi_mod + 5] = mod;
        return join_pc(std::move(u));
    }
    // The ids a bar shows: real units by id, placeholders as -1 free, -2 locked, -3 n/a.
    static ints shown(const u_bar_t* b)
    {
        ints out;
        for (const li_t* it : b->items) {
            const unit_t* u = u_item_unit(it);
            // Placeholders are recognised by address, not by id, and become negative marks so that
            // a whole bar can be compared with one list.
            out.push_back(u == ph_unit(ph_free) ? -1 : u == ph_unit(ph_lock) ? -2 : u == ph_unit(ph_na) ? -3 : u->id);
        }
        return out;
    }
    void click(u_bar_t* b, int32_t i) { b->click_item(i, 0); }
    static int32_t count(const ints& v, int32_t x) { return int32_t(std::count(v.begin(), v.end(), x)); }
};

// Gold grows with the square of the slot number, 1000 * n * n, so slot 4 costs 16000. In the arena
// glory is asked as well: 1 for slot 1, 4 for slot 4 and still 4 for slot 6.
TEST_F(BkPcsDlgTest, PricesBySlot)
{
    const struct {
        int32_t n;
        bool arena;
        double gold;
        int32_t glory;
    } rows[] = {{1, false, 1000, 0}, {1, true, 1000, 1}, {3, false, 9000, 0},
                {4, true, 16000, 4}, {6, true, 36000, 4}, {96, false, 9216000, 0}};
    for (const auto& r : rows) {
        const bk_pcs_price_t p = bk_pcs_price(r.n, r.arena);
        EXPECT_EQ(p.gold, r.gold) << "slot " << r.n;
        EXPECT_EQ(p.glory, r.glory) << "slot " << r.n << (r.arena ? " in the arena" : "");
    }
}

TEST_F(BkPcsDlgTest, MaximumFromCharismaAndReputation)
{
    // The maximum is 2 plus the best Charisma modifier plus a fifth of the reputation, held
    // between 0 and 96. The division drops the fraction toward zero: -9 / 5 gives -1, so 0 - 1 + 2
    // = 1, where rounding down would give 0.
    const struct {
        int32_t best_cha, other_cha, rep;
        game_mode_t mode;
        int32_t max;
    } rows[] = {
        {3, 1, 12, gm_adv, 7},      // 3 + 12 / 5 + 2
        {-5, -6, 0, gm_adv, 0},     // below 0 held at 0
        {0, 0, -9, gm_adv, 1},      // -9 / 5 is -1
        {2, 0, 4, gm_adv, 4},       // 4 / 5 is 0
        {80, 0, 100, gm_adv, 96},   // 102 held at 96
        {74, 0, 100, gm_adv, 96},   // exactly 96
        {73, 0, 100, gm_adv, 95},
        {-5, 0, 0, gm_arena, 96},   // the arena's flat 96
    };
    for (const auto& r : rows) {
        // The party is emptied for each row, as a member left from an earlier row could still hold
        // the best modifier.
        plyr_pty().clear();
        // The second modifier joins first, so a maximum read from the first member alone would
        // fail: row one would give 1 + 2 + 2 = 5 instead of 7.
        member_cha(r.other_cha);
        member_cha(r.best_cha);
        plyr_pty().rep = r.rep;
        game_mode = r.mode;
        EXPECT_EQ(bk_pcs_max(nullptr), r.max) << r.best_cha << " / " << r.rep;
    }
}

TEST_F(BkPcsDlgTest, ExplanationLinesColouredBySign)
{
    member_cha(3);
    plyr_pty().rep = -12;
    Str t;
    // Base 2, Charisma +3 and reputation -12 / 5 = -2 add up to 3, and each part has its own line
    // in the text.
    EXPECT_EQ(bk_pcs_max(&t), 3);
    EXPECT_EQ(u8(t), "Current/Reserve maximum\n\n<h4><c=ty>Reserve maximum</c> 3</h4>2\tBase\n"
                     "<c=#ff66ee99>+3</c>\tCharisma modifier\n<c=#ffee3366>-2</c>\tReputation modifier");
    game_mode = gm_arena;
    // The same string is passed again and must be replaced, not added to. The arena's flat 96 has
    // no parts to explain, so only the heading is left.
    EXPECT_EQ(bk_pcs_max(&t), 96);
    EXPECT_EQ(u8(t), "Current/Reserve maximum");
}

TEST_F(BkPcsDlgTest, PurchasesRefusedDeclinedAndPaid)
{
    member_cha(0);  // maximum 2
    plyr_pty().gold = 5000;
    // Beyond the maximum: the notice, no question.
    EXPECT_FALSE(bk_pcs_buy_cfm(3));
    // The room check comes before the question, so the player is never asked about a slot that
    // cannot be had.
    EXPECT_TRUE(asked.empty());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("no room"), std::string::npos) << notices[0];
    // Declined: nothing paid.
    answer = false;
    // Slot 2 is just within the maximum and costs 2 * 2 * 1000 = 4000, the figure looked for in
    // the question.
    EXPECT_FALSE(bk_pcs_buy_cfm(2));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("4000"), std::string::npos) << asked[0];
    EXPECT_EQ(plyr_pty().gold, 5000);
    // Too dear: the gold notice.
    answer = true;
    // One gold short of the price; the refusal must leave the purse as it was.
    plyr_pty().gold = 3999;
    EXPECT_FALSE(bk_pcs_buy_cfm(2));
    EXPECT_NE(notices.back().find("enough gold"), std::string::npos) << notices.back();
    EXPECT_EQ(plyr_pty().gold, 3999);
    plyr_pty().gold = 4500;
    EXPECT_TRUE(bk_pcs_buy_cfm(2));
    EXPECT_EQ(plyr_pty().gold, 500);
    // The arena also asks for glory.
    game_mode = gm_arena;
    // Slot 6 gets past the room check here because the arena's maximum is 96, while Charisma 0
    // would allow only 2 in adventure mode. It costs 36000 gold and 4 glory, so glory of 1 is too
    // little.
    int32_t glory = 1, spent = 0;
    gold_hooks().glory = [&] { return glory; };
    // The hook only adds up what is spent and leaves glory alone, so the final sum also shows that
    // the refused attempt spent none.
    gold_hooks().glory_spend = [&](int32_t n) { spent += n; };
    plyr_pty().gold = 100000;
    EXPECT_FALSE(bk_pcs_buy_cfm(6));
    EXPECT_NE(notices.back().find("enough glory"), std::string::npos) << notices.back();
    // With enough gold but too little glory nothing is taken: both prices are paid together or not
    // at all.
    EXPECT_EQ(plyr_pty().gold, 100000);
    glory = 4;
    EXPECT_TRUE(bk_pcs_buy_cfm(6));
    EXPECT_EQ(plyr_pty().gold, 64000);
    EXPECT_EQ(spent, 4);
    EXPECT_EQ(asked.back(), "Buy another reserve slot for <t=$gp2><ico16=ico/gold> 36K</t>  "
                            "<t=$glory_pts_nd><ico16=ico/glory> 4</t>?");
}

TEST_F(BkPcsDlgTest, EmptyReserveAsksForTheFirstSlot)
{
    member_cha(0);
    plyr_pty().gold = 5000;
    answer = false;
    // With no slot owned, the opener asks to buy slot 1 before any dialog exists; declining makes
    // it return false.
    EXPECT_FALSE(run({}, [] { return bk_pcs_dlg_open(); }));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("1000"), std::string::npos) << asked[0];
    EXPECT_TRUE(game_vars().bk_pcs.empty());
    EXPECT_EQ(bk_pcs_pty_bar(), nullptr) << "no dialog";
    EXPECT_EQ(plyr_pty().gold, 5000);
    // Bought: the list has one free slot, whatever the dialog then does.
    answer = true;
    run({}, [] { return bk_pcs_dlg_open(); });
    // In the stored list, 1 marks a free slot and other valid entries are character ids.
    EXPECT_EQ(game_vars().bk_pcs, ints{1});
    EXPECT_EQ(plyr_pty().gold, 4000);
}

TEST_F(BkPcsDlgTest, ClicksMoveCharactersAndClosingApplies)
{
    unit_t* a = join_pc(pc(bld_warrior, "Ada"));
    unit_t* b = join_pc(pc(bld_mage, "Bo"));
    const int32_t c = reserve_pc(pc(bld_warrior, "Cy"));
    // The first member is Ada. Her modifier of 1 gives 2 + 1 = 3, so a list of two slots leaves
    // one locked slot and 96 - 3 = 93 that are n/a.
    plyr_pty().members.front()->drv[drv_abi_mod + 5] = 1;  // maximum 3
    game_vars().bk_pcs = {1, c};
    const ints want_pty{a->id, b->id, -1, -1, -1, -1};
    ints pty0, rsv0, pty1, rsv1;
    ASSERT_TRUE(run({[&] {
                         pty0 = shown(bk_pcs_pty_bar());
                         rsv0 = shown(bk_pcs_rsv_bar());
                         click(bk_pcs_rsv_bar(), 2);   // a locked slot: nothing
                         click(bk_pcs_pty_bar(), 3);   // a free slot: nothing
                         // The order matters: Ada's move empties party place 0, which is why Cy
                         // lands there and not behind Bo.
                         click(bk_pcs_pty_bar(), 0);   // Ada to the reserve's first free slot
                         click(bk_pcs_rsv_bar(), 1);   // Cy to the party's first free slot
                         pty1 = shown(bk_pcs_pty_bar());
                         rsv1 = shown(bk_pcs_rsv_bar());
                     }},
                    [] { return bk_pcs_dlg_open(); }));
    EXPECT_EQ(pty0, want_pty) << "a party of 2 shows 6 places";
    ASSERT_EQ(rsv0.size(), 96u);
    EXPECT_EQ(ints(rsv0.begin(), rsv0.begin() + 4), (ints{-1, c, -2, -3}));
    EXPECT_EQ(count(rsv0, -3), 93);
    EXPECT_EQ(pty1, (ints{c, b->id, -1, -1, -1, -1})) << "Cy takes the first free place, Ada's";
    EXPECT_EQ(ints(rsv1.begin(), rsv1.begin() + 3), (ints{a->id, -1, -2}));
    // The party in bar order, the reserve in bar order, Ada kept in the registry, 0xB006 posted.
    ASSERT_EQ(plyr_pty().members.size(), 2u);
    EXPECT_EQ(plyr_pty().members[0]->id, c);
    // Compared by pointer: Bo must stay the same unit object, not one rebuilt on closing.
    EXPECT_EQ(plyr_pty().members[1], b);
    // A character is in the party or in the registry, not both, so Cy leaves the registry as Ada
    // enters it.
    EXPECT_EQ(npc_by_id(c), nullptr);
    EXPECT_EQ(npc_by_id(a->id), a);
    EXPECT_EQ(game_vars().bk_pcs, (ints{a->id, 1}));
    // The id list leaves out free slots, unlike the stored list above.
    EXPECT_EQ(bk_pcs_ids(), ints{a->id});
    bool posted = false;
    // The whole queue is drained, so the command is found wherever it stands among others.
    while (auto g = game_cmd_take(false))
        if (g->code == gcmd_pty_changed) posted = true;
    EXPECT_TRUE(posted);
}

TEST_F(BkPcsDlgTest, EmptyingThePartyChangesNothing)
{
    unit_t* a = join_pc(pc(bld_warrior, "Ada"));
    game_vars().bk_pcs = {1};
    // Ada's move happens only on the bars. Closing with nobody left in the party returns false and
    // applies none of it, so she is neither listed in the reserve nor registered.
    EXPECT_FALSE(run({[&] { click(bk_pcs_pty_bar(), 0); }}, [] { return bk_pcs_dlg_open(); }));
    EXPECT_EQ(plyr_pty().members, std::vector<unit_t*>{a});
    EXPECT_EQ(game_vars().bk_pcs, ints{1});
    EXPECT_EQ(npc_by_id(a->id), nullptr);
}

TEST_F(BkPcsDlgTest, BuyingInTheDialogFreesTheFirstLockedSlot)
{
    // A maximum of 4 with one slot owned shows one free slot, three locked ones and n/a from the
    // fifth on.
    join_pc(pc(bld_warrior, "Ada"))->drv[drv_abi_mod + 5] = 2;  // maximum 4
    plyr_pty().gold = 100000;
    game_vars().bk_pcs = {1};
    ints before, after;
    ASSERT_TRUE(run({[&] {
                         before = shown(bk_pcs_rsv_bar());
                         click_wnd(bk_pcs_buy_btn());
                         after = shown(bk_pcs_rsv_bar());
                     }},
                    [] { return bk_pcs_dlg_open(); }));
    EXPECT_EQ(ints(before.begin(), before.begin() + 5), (ints{-1, -2, -2, -2, -3}));
    EXPECT_EQ(ints(after.begin(), after.begin() + 5), (ints{-1, -1, -2, -2, -3}));
    EXPECT_EQ(game_vars().bk_pcs, (ints{1, 1}));
    // The price follows the number of the slot being bought, here the second: 100000 - 4000 =
    // 96000.
    EXPECT_EQ(plyr_pty().gold, 96000);
}

TEST_F(BkPcsDlgTest, DamagedListsKeepTheirSlotsAndLoseNobody)
{
    unit_t* a = join_pc(pc(bld_warrior, "Ada"));
    const int32_t c = reserve_pc(pc(bld_mage, "Cy"));
    // Negative, unknown, repeated, a member's id and a placeholder's: each keeps a free slot.
    game_vars().bk_pcs = {-4, c, 99999, c, a->id, 3};
    ints rsv;
    ASSERT_TRUE(run({[&] { rsv = shown(bk_pcs_rsv_bar()); }}, [] { return bk_pcs_dlg_open(); }));
    // Owned slots beyond the maximum stay usable, so nothing is locked and n/a starts right after
    // the sixth. The first mention of Cy keeps him and the repeat turns into a free slot, so he
    // cannot appear twice.
    EXPECT_EQ(ints(rsv.begin(), rsv.begin() + 7), (ints{-1, c, -1, -1, -1, -1, -3})) << "maximum 2, list of 6";
    EXPECT_EQ(game_vars().bk_pcs, (ints{1, c, 1, 1, 1, 1}));
    EXPECT_EQ(plyr_pty().members, std::vector<unit_t*>{a});
    ASSERT_NE(npc_by_id(c), nullptr);

    // More than 96 entries: all shown, nothing locked or n/a, buying refused.
    game_vars().bk_pcs.assign(100, 1);
    // Enough for slot 101 at 101 * 101 * 1000 = 10201000, so the refusal cannot come from the
    // price.
    plyr_pty().gold = 1e9;
    ints many;
    ASSERT_TRUE(run({[&] {
                         click_wnd(bk_pcs_buy_btn());
                         many = shown(bk_pcs_rsv_bar());
                     }},
                    [] { return bk_pcs_dlg_open(); }));
    EXPECT_EQ(many, ints(100, -1));
    EXPECT_EQ(game_vars().bk_pcs.size(), 100u);
    EXPECT_EQ(plyr_pty().gold, 1e9);
}

TEST_F(BkPcsDlgTest, MonthlyTrainingOnDaysOfThirty)
{
    join_pc(pc(bld_warrior, "Ada", 3));
    const int32_t low = reserve_pc(pc(bld_mage, "Low", 1));
    const int32_t even = reserve_pc(pc(bld_warrior, "Even", 3));
    const int32_t loose = reserve_pc(pc(bld_warrior, "Loose", 1));  // in the registry, not the reserve
    // The free slot in the middle checks that training passes over it and still reaches the entry
    // behind it.
    game_vars().bk_pcs = {low, 1, even};
    const struct {
        int32_t day;
        // Rows build on each other, since the same characters are kept throughout. Low gains a
        // level on days 60 and 90, both multiples of 30, and stops at the party's level 3, so day
        // 120 adds nothing.
        int32_t low_lv;
    } rows[] = {{31, 1}, {59, 1}, {60, 2}, {61, 2}, {90, 3}, {120, 3}};
    for (const auto& r : rows) {
        bk_pcs_train_monthly(r.day);
        EXPECT_EQ(npc_by_id(low)->lv, r.low_lv) << "day " << r.day;
        EXPECT_EQ(npc_by_id(even)->lv, 3) << "at the party's level";
        EXPECT_EQ(npc_by_id(loose)->lv, 1) << "not a reserve character";
    }
    EXPECT_EQ(npc_by_id(low)->xp, xp_for_lv(3));
    // One for being registered and one for each month that gave a level; day 120 gave none and is
    // not counted.
    EXPECT_EQ(npc_by_id(low)->in_reg, 3) << "registered, then two months trained";
}

// The clock's thirtieth day trains the reserve through the game's own step, its seam empty.
TEST_F(BkPcsDlgTest, TheClocksThirtiethDayTrainsTheReserve)
{
    // Puts the hooks replaced below back when the test ends.
    hook_state_guard_t hooks;
    clk_hooks_t& h = clk_hooks();
    // Left empty on purpose: the clock then falls back to the game's own reserve training, which
    // is what this test checks.
    h.reserves_daily = nullptr;
    const auto none = [] {};
    // The other daily steps do nothing here, so a change of day affects only the reserve.
    h.bank_interest = none;
    h.sites_daily = none;
    h.wld_ptys_daily = none;
    h.log_clear = none;
    h.pty_restore = [](int32_t) {};
    app_hooks().clock = none;
    join_pc(pc(bld_warrior, "Ada", 3));
    const int32_t low = reserve_pc(pc(bld_mage, "Low", 1));
    game_vars().bk_pcs = {low};
    // The clock and the monthly party figures are globals, saved here and restored at the end so
    // that later tests do not start on day 60.
    const int32_t day = game_day, secs = game_secs, hour = game_hour;
    const int32_t m_lv = month_pty_lv, m_size = month_pty_size, m_rep = month_pty_rep;
    game_day = 58;
    game_secs = 28800;
    // 86400 seconds are one full day, so 08:00 on day 58 becomes 08:00 on day 59, one day short of
    // training.
    advance_game_days(86400);
    EXPECT_EQ(npc_by_id(low)->lv, 1) << "day 59";
    advance_game_days(86400);
    EXPECT_EQ(npc_by_id(low)->lv, 2) << "day 60 trains the reserve";
    game_day = day, game_secs = secs, game_hour = hour;
    month_pty_lv = m_lv, month_pty_size = m_size, month_pty_rep = m_rep;
}

class BkPcsDlgShow : public BkPcsDlgTest, public ::testing::WithParamInterface<sz_t> {
protected:
    // Set in the constructor because GoogleTest calls SetUp only after construction, so the size
    // is already in place there.
    BkPcsDlgShow() { kit_size = GetParam(); }
};

TEST_P(BkPcsDlgShow, PartyOfTwoWithFreeLockedAndNaSlots)
{
    // A modifier of 2 gives a maximum of 4; with two slots owned, one frame shows a character, a
    // free slot, two locked slots and n/a ones.
    join_pc(pc(bld_warrior, "Ada"))->drv[drv_abi_mod + 5] = 2;
    join_pc(pc(bld_mage, "Bo"));
    const int32_t c = reserve_pc(pc(bld_warrior, "Cy"));
    game_vars().bk_pcs = {c, 1};
    run({[&] {
            snap("reserve");
            // Slot 0 holds Cy, so its centre must differ from plain black if the portrait was
            // drawn.
            const rect_t r = bk_pcs_rsv_bar()->item_rect(0);
            EXPECT_NE(pixel(r.x + r.w / 2, r.y + r.h / 2), 0xFF000000u) << "a portrait in the first slot";
        }},
        [] { return bk_pcs_dlg_open(); });
}

INSTANTIATE_TEST_SUITE_P(Screens, BkPcsDlgShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the sizes read like 1280x800.
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace bk_pcs_dlg_test
