// Tests of the party purse (rounding, spending, refusals that change nothing, notices) and of the
// game variables (reset, document form, the counter's bounds and "set_game_var" from Lua).
#include "units/party/u_pty_gold.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <lua.hpp>

#include "base/kv_doc.h"
#include "rules/hr.h"
#include "support/temp_program_dir.h"
#include "u_pty_fixture.h"

namespace {

using ints = std::vector<int32_t>;

// One rounding row: the purse, the amount added and the purse after.
struct round_row_t {
    double gold, add, after;
};

TEST_F(PtyTest, PurseRoundsToHundredthsHalfAwayFromZero)
{
    // The sum is rounded, not the amount alone: 10 + 0.006 = 10.006 becomes 10.01, while 10.004
    // falls back to 10. Negative sums mirror this, so -0.005 becomes -0.01, and adding -50 to 20
    // may leave a debt of -30.
    const round_row_t rows[] = {
        {10, 0.004, 10.00}, {10, 0.006, 10.01}, {0, -0.005, -0.01}, {0, -0.004, 0.0},
        {0, 0.005, 0.01},   {20, -50, -30},     {1.1, 2.2, 3.3},    {-1, 0.5, -0.5},
    };
    for (const round_row_t& r : rows) {
        plyr_pty().gold = r.gold;
        pty_gold_add(r.add);
        EXPECT_DOUBLE_EQ(plyr_pty().gold, r.after) << r.gold << " + " << r.add;
    }
    // The purse is set again for each value, so one bad amount can't hide the effect of another.
    // Spending refuses these amounts even with its funds check off.
    for (double bad : {NAN, INFINITY, -INFINITY}) {
        plyr_pty().gold = 7;
        pty_gold_add(bad);
        EXPECT_EQ(plyr_pty().gold, 7) << "a non-finite amount changes nothing";
        EXPECT_FALSE(pty_gold_spend(bad, false));
        EXPECT_FALSE(pty_gold_pay(bad));
        EXPECT_EQ(plyr_pty().gold, 7);
    }
    // Because NaN rounds to 0, a NaN sum sent through gold_round would empty the purse; the loop
    // above shows that the 7 survives.
    EXPECT_EQ(gold_round(NAN), 0.0);
}

TEST_F(PtyTest, SpendingChecksOnlyWhenAsked)
{
    plyr_pty().gold = 20;
    // The second argument asks for the funds check. Without it the spend succeeds and the purse
    // goes into debt, 20 - 50 = -30.
    EXPECT_TRUE(pty_gold_spend(50, false));
    EXPECT_EQ(plyr_pty().gold, -30);
    plyr_pty().gold = 20;
    EXPECT_FALSE(pty_gold_spend(50, true));
    EXPECT_EQ(plyr_pty().gold, 20);
    EXPECT_EQ(log.size(), 1u) << "the shortage refusal";
    EXPECT_FALSE(pty_gold_pay(20.01));
    EXPECT_EQ(log.size(), 1u) << "pay refuses silently";
    EXPECT_TRUE(pty_gold_pay(20));
    EXPECT_EQ(plyr_pty().gold, 0);
    EXPECT_TRUE(pty_gold_has(0));
    EXPECT_FALSE(pty_gold_has(0.01));
    // The only refusal since the last count is pty_gold_has(0.01), so a failed query adds a line
    // too, unlike a failed pty_gold_pay.
    EXPECT_EQ(log.size(), 2u);

    plyr_pty().gold = 5;
    // Takes a signed amount, and zero counts as success. From 5 the purse goes to 8, the checked
    // -9 is refused, and the unchecked -9 then leaves -1.
    EXPECT_TRUE(pty_gold_change(0, true));
    EXPECT_TRUE(pty_gold_change(3, true));
    EXPECT_FALSE(pty_gold_change(-9, true));
    EXPECT_TRUE(pty_gold_change(-9, false));
    EXPECT_EQ(plyr_pty().gold, -1);
}

TEST_F(PtyTest, RefusalsLeaveGoldGloryAndReputationAlone)
{
    int32_t glory = 3, glory_spent = 0;
    gold_hooks().glory = [&] { return glory; };
    // Only tallies what is asked and leaves glory at 3, so each call below is measured against the
    // same amount.
    gold_hooks().glory_spend = [&](int32_t n) { glory_spent += n; };
    plyr_pty().gold = 100;
    // Costs no gold but more glory than the 3 held. Both amounts must be covered before either is
    // taken, or a refusal would leave a half-paid price.
    EXPECT_FALSE(pty_gold_glory_spend(0, 5));
    EXPECT_EQ(plyr_pty().gold, 100);
    EXPECT_EQ(glory_spent, 0);
    EXPECT_FALSE(pty_gold_glory_spend(101, 0));
    // Asks for exactly the glory available, so equality is enough.
    EXPECT_TRUE(pty_gold_glory_spend(40, 3));
    EXPECT_EQ(plyr_pty().gold, 60);
    EXPECT_EQ(glory_spent, 3);
    EXPECT_TRUE(pty_gold_glory_spend(10, 0));
    EXPECT_EQ(glory_spent, 3) << "no glory asked, none spent";
    EXPECT_EQ(log.size(), 2u);

    gold_hooks().rep_reaches = [](int32_t rep) { return rep <= 20; };
    // Gold would cover this one and only the reputation fails; the next call reverses that. Both
    // leave the 50, and the limit of 20 itself is accepted.
    EXPECT_FALSE(pty_gold_spend_rep(10, 25));
    EXPECT_FALSE(pty_gold_spend_rep(1000, 5));
    EXPECT_EQ(plyr_pty().gold, 50);
    EXPECT_TRUE(pty_gold_spend_rep(10, 20));
    EXPECT_EQ(plyr_pty().gold, 40);
}

TEST_F(PtyTest, NoticesFollowTheirFlags)
{
    int32_t rescans = 0;
    gold_hooks().rescan_mouse = [&] { ++rescans; };
    pty_gold_add_ntf(12, gold_ntf_log | gold_ntf_rescan);
    // An assertion that stops the test, because the next line indexes log[0].
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("+12</c><ico=ico/gold>"), std::string::npos) << log[0];
    EXPECT_EQ(rescans, 1);
    EXPECT_TRUE(pty_gold_spend_ntf(2, gold_ntf_log));
    EXPECT_NE(log[1].find("-2</c><ico=ico/gold>"), std::string::npos) << log[1];
    // The refusal writes the third line and keeps the purse at 12 - 2 = 10, so the unflagged add
    // after it must leave the count at 3.
    EXPECT_FALSE(pty_gold_spend_ntf(50, gold_ntf_check | gold_ntf_log));
    EXPECT_EQ(plyr_pty().gold, 10);
    pty_gold_add_ntf(1, 0);
    EXPECT_EQ(log.size(), 3u) << "no flags, no line";

    std::string asked;
    gold_hooks().confirm = [&](const Str& q) {
        asked = u8(q);
        return true;
    };
    EXPECT_TRUE(pty_gold_confirm_pay(4, S("Rest? "), 0));
    EXPECT_EQ(plyr_pty().gold, 7);
    EXPECT_NE(asked.find("Rest? <c=ty>"), std::string::npos) << asked;
    // The confirm hook would still say yes, so this false comes from the funds check: 40 against a
    // purse of 7.
    EXPECT_FALSE(pty_gold_confirm_pay(40, S("Rest? "), gold_ntf_check));
    gold_hooks().confirm = [](const Str&) { return false; };
    // Here the gold would suffice and the declined question alone stops the payment.
    EXPECT_FALSE(pty_gold_confirm_pay(1, S("Rest? "), 0));
    EXPECT_EQ(plyr_pty().gold, 7);
}

TEST_F(PtyTest, GameVariablesResetWriteAndReadBack)
{
    // Writing and reading both take a directory besides the document, so the round trip gets a
    // temporary one.
    temp_program_dir_t dir;
    int32_t cleared = 0;
    gvar_hooks().btl_stats_clear = [&] { ++cleared; };
    auto npc = std::make_unique<unit_t>();
    npc->id = 2001;
    npc_add(std::move(npc));
    game_vars().no_flee = 1;
    game_vars().us_ais_on = 0;
    game_vars_reset();
    EXPECT_EQ(game_vars().no_flee, 0);
    EXPECT_EQ(game_vars().us_ais_on, 1);
    EXPECT_TRUE(npc_ids().empty()) << "the registry is emptied";
    EXPECT_EQ(cleared, 1);

    game_mode = gm_arena;
    game_vars_t& g = game_vars();
    g.mob_pty_sz = 4;
    g.tuts = 0x15;
    g.fixed_pcs = 1;
    g.auto_life = -2;
    g.wld_mob_alert = -1;
    g.no_flee = 1;
    g.bk_pcs = {1003, 1001};
    u_pc_id_ctr = 1234;
    auto kept = std::make_unique<unit_t>();
    kept->id = 2002;
    npc_add(std::move(kept));
    kv_doc_t doc;
    game_vars_write_doc(doc, dir.dir());
    const std::string text = u8(doc.out);
    // With position 0, rfind can match only at the start, which makes this a prefix test. It fixes
    // the order of the fields and their decimal form: 0x15 is written as 21.
    EXPECT_EQ(text.rfind("next_uid=1234\nmob_pty_sz=4\nus_ais_on=1\ntuts=21\nfixed_pcs=1\nauto_life=-2\n"
                         "wld_mob_alert=-1\nno_flee=1\n",
                         0),
              0u)
        << text;
    // The reserve list keeps its given order, 1003 before 1001, and is not sorted.
    EXPECT_NE(text.find("npcs=2002\nbk_pcs=1003,1001\n"), std::string::npos) << text;

    game_vars_reset();
    // Moved off 1234 by hand, so the value checked after reading can only have come from the
    // document.
    u_pc_id_ctr = 1001;
    kv_doc_t in;
    in.parse_text(doc.out);
    game_vars_read_doc(in, dir.dir(), 49);
    EXPECT_EQ(u_pc_id_ctr, 1234);
    EXPECT_TRUE(npc_exists(2002));
    kv_doc_t again;
    game_vars_write_doc(again, dir.dir());
    // Comparing the whole second document with the first also covers the fields that have no check
    // of their own.
    EXPECT_EQ(u8(again.out), text);
}

TEST_F(PtyTest, TheCharacterCounterStaysAboveTheUnnumberedIds)
{
    const struct {
        const char* doc;
        int32_t ctr;
    } rows[] = {{"next_uid=5", 1001}, {"next_uid=1000", 1001}, {"next_uid=-7", 1001},
                {"next_uid=1001", 1001}, {"next_uid=2147483647", INT32_MAX}, {"next_uid=junk", 1500}};
    game_mode = gm_arena;
    for (const auto& r : rows) {
        // Differs from both the floor and the document values, which separates a counter raised to
        // 1001 from one left alone, as unreadable text leaves it.
        u_pc_id_ctr = 1500;
        kv_doc_t doc;
        doc.parse_text(S(r.doc));
        game_vars_read_doc(doc, S("/nonexistent/"), 49);
        EXPECT_EQ(u_pc_id_ctr, r.ctr) << r.doc;
    }
    u_pc_id_ctr = INT32_MAX;
    unit_t a, b;
    a.assign_pc_id();
    b.assign_pc_id();
    // At the top the counter stays put, so both units receive the same id; uniqueness ends there.
    EXPECT_EQ(a.id, INT32_MAX) << "stops at the top instead of wrapping";
    EXPECT_EQ(b.id, INT32_MAX);
    // A counter below the floor is lifted when an id is assigned: the unit gets 1001 and the
    // counter moves on to 1002.
    u_pc_id_ctr = -3;
    a.id = 0;
    a.assign_pc_id();
    EXPECT_EQ(a.id, 1001);
    EXPECT_EQ(u_pc_id_ctr, 1002);
}

TEST_F(PtyTest, BadReserveListsKeepTheResetValue)
{
    game_mode = gm_arena;
    const struct {
        const char* doc;
        ints bk;
    } rows[] = {{"bk_pcs=1,x,3", {}}, {"bk_pcs=", {}}, {"bk_pcs=_", {}}, {"bk_pcs=4,5", {4, 5}}};
    for (const auto& r : rows) {
        // Planted so that an empty result proves the reset cleared the old list. One bad entry
        // rejects the whole list: "1,x,3" does not yield 1 and 3.
        game_vars().bk_pcs = {9};
        kv_doc_t d;
        d.parse_text(S(r.doc));
        game_vars_reset();
        game_vars_read_doc(d, S("/nonexistent/"), 49);
        EXPECT_EQ(game_vars().bk_pcs, r.bk) << r.doc;
    }
}

TEST_F(PtyTest, PlayerCharacterListsReachTheReserveAndAreRecalculated)
{
    make_placeholders();
    unit_t* a = add_member(1001, 1, 5);
    auto r = mk_unit(1002, 1, 5);
    unit_t* rp = r.get();
    npc_add(std::move(r));
    // Id 1002 finds the registered unit, 777 matches nothing and is dropped, and 1 yields the free
    // placeholder.
    game_vars().bk_pcs = {1002, 777, 1};
    EXPECT_EQ(pc_list(pcl_party), (std::vector<unit_t*>{a}));
    EXPECT_EQ(pc_list(pcl_reserve), (std::vector<unit_t*>{rp, ph_unit(ph_free)}));
    EXPECT_EQ(pc_list(pcl_party | pcl_reserve).size(), 3u);
    std::vector<unit_t*> seen;
    unit_hooks().recalc_stand_in = [&](unit_t& u) { seen.push_back(&u); };
    pcs_recalc_all();
    EXPECT_EQ(seen, (std::vector<unit_t*>{a, rp})) << "placeholders are not characters";
}

// Lua state scope: a state with "set_game_var" registered, closed at the end.
class lua_scope_t {
public:
    // No standard Lua libraries are opened, so chunks have little beyond set_game_var to call.
    lua_scope_t() : L(luaL_newstate()) { lua_register(L, "set_game_var", lua_set_game_var); }
    ~lua_scope_t() { lua_close(L); }
    // The destructor closes the state, so a copy would close it a second time.
    lua_scope_t(const lua_scope_t&) = delete;
    lua_scope_t& operator=(const lua_scope_t&) = delete;
    // Runs a chunk; the error text, or "" when it ran.
    std::string run(const char* src)
    {
        if (luaL_dostring(L, src) == 0) return "";
        // Copied before the pop, since Lua guarantees the string's memory only while the value is
        // on the stack.
        std::string e = lua_tostring(L, -1);
        lua_pop(L, 1);
        return e;
    }
    lua_State* L;  // the state
};

TEST_F(PtyTest, SetGameVarNeedsASecondValueOnlyForTheWorldNames)
{
    // Holds the arguments of the last hook call; the third entry tells adding site flags (1) from
    // deleting them (0).
    ints moved;
    gvar_hooks().my_wld_pt = [&](int32_t x, int32_t y) { moved = {x, y}; };
    gvar_hooks().site_flags_add = [&](int32_t s, int32_t b) { moved = {s, b, 1}; };
    gvar_hooks().site_flags_del = [&](int32_t s, int32_t b) { moved = {s, b, 0}; };
    lua_scope_t lua;
    EXPECT_EQ(lua.run("set_game_var('no_flee', 1)"), "");
    EXPECT_EQ(game_vars().no_flee, 1);
    EXPECT_EQ(lua.run("set_game_var('fixed_pcs', 2) set_game_var('auto_life', -4) set_game_var('wld_mob_alert', -1)"),
              "");
    EXPECT_EQ(game_vars().fixed_pcs, 2);
    EXPECT_EQ(game_vars().auto_life, -4);
    EXPECT_EQ(game_vars().wld_mob_alert, -1);
    // The missing argument raises the error before the hook runs, so moved stays empty.
    EXPECT_NE(lua.run("set_game_var('my_wld_pt', 10)"), "") << "an argument error";
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(lua.run("set_game_var('my_wld_pt', 10, 12)"), "");
    EXPECT_EQ(moved, (ints{10, 12}));
    EXPECT_EQ(lua.run("set_game_var('add_site_flags', 3, 4)"), "");
    EXPECT_EQ(moved, (ints{3, 4, 1}));
    EXPECT_EQ(lua.run("set_game_var('del_site_flags', 3, 4)"), "");
    EXPECT_EQ(moved, (ints{3, 4, 0}));
    EXPECT_NE(lua.run("set_game_var('tuts', 1)"), "") << "other names need the second value too";
    EXPECT_EQ(lua.run("set_game_var('tuts', 1, 2)"), "");
    EXPECT_EQ(game_vars().tuts, 0) << "and do nothing";
    EXPECT_NE(lua.run("set_game_var()"), "");
    // A number beyond the 32-bit range is clamped to the maximum and raises no error.
    EXPECT_EQ(lua.run("set_game_var('no_flee', 1e30)"), "");
    EXPECT_EQ(game_vars().no_flee, INT32_MAX);
}

}  // namespace
