// Follower records: effective levels, pay and fees, skill values by position, the best follower of
// a list, porter capacity and ranger supply chances, and the profession numbers read from Lua.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "support/bundled_unit_rules.h"
#include "support/bundled_texts_test.h"
#include "base/live_objs.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "rules/skl.h"
#include "scenes/adv_scene.h"
#include "app/game_mode.h"
#include "battle_ui/battle_rewards.h"
#include "items/bag_ops.h"
#include "sheets/itm_card.h"
#include "story/npcs.h"
#include "story/npcs_work.h"
#include "support/hook_census_gen.h"
#include "units/party/u_pty_rolls.h"
#include "units/progress/u_skls.h"
#include "world/wld_clock.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace npcs_test {

// A follower with the numbers a case names; its skill list as given (built: race set).
npc_rec_t mk_fol(int32_t cls, int32_t skl, int32_t lv, std::vector<int32_t> skls = {}, int32_t race = 1)
{
    npc_rec_t f;
    f.cls = cls;
    f.skl = skl;
    f.lv = lv;
    f.race = race;
    f.skls = skls.empty() ? std::vector<int32_t>{cls == 21 ? 10002 : skl} : std::move(skls);
    return f;
}

// Puts the records into the table at ids 1, 2, ... and restores an empty table afterwards.
class NpcTblTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        npc_tbl_clear();
        npcs.clear();
        bk_npcs.clear();
        npc_best_id = 0;
        npc_consts() = npc_consts_t{};
    }
    void put(std::vector<npc_rec_t> recs)
    {
        npc_tbl.assign(1, npc_rec_t{});
        for (npc_rec_t& r : recs) {
            r.id = static_cast<int32_t>(npc_tbl.size());
            npc_tbl.push_back(std::move(r));
        }
        last_npc_id = static_cast<int32_t>(npc_tbl.size()) - 1;
    }
};

TEST(NpcValues, EffectiveLevelPayFeeRank)
{
    struct row_t {
        int32_t cls, skl, lv, eff, pay, fee, rank;
    };
    const row_t rows[] = {
        {21, 0, 10, 10, 30, 300, 13},       // fighter: its level; pay factor 10
        {23, 3030, 10, 20, 27, 270, 13},    // professional: lv + lv / 5 + 8
        {23, 3044, 5, 14, 90, 900, 8},      // sage of level 5: 90 a month, 900 to hire
        {23, 3030, 4, 12, 9, 90, 7},        // porter of level 4: 9 and 90
        {23, 3034, 4, 12, 12, 120, 7},      // ranger factor 12
        {23, 4005, 9, 18, 30, 300, 12},     // lock picker 15 x 2
        {23, 4009, 0, 8, 30, 300, 3},       // potion maker 30
        {23, 3002, 14, 24, 30, 300, 17},    // any other skill: an expert, 10
        {25, 3030, 1, 9, 9, 90, 4},         // class 25 takes the profession's factor
    };
    for (const row_t& r : rows) {
        const npc_rec_t f = mk_fol(r.cls, r.skl, r.lv);
        SCOPED_TRACE(testing::Message() << "cls " << r.cls << " skl " << r.skl << " lv " << r.lv);
        EXPECT_EQ(npc_eff_lv(f), r.eff);
        EXPECT_EQ(npc_pay(f), r.pay);
        EXPECT_EQ(npc_fee(f), r.fee);
        EXPECT_EQ(npc_rank(f), r.rank);
    }
    EXPECT_EQ(npc_skl(mk_fol(21, 0, 3)), 10002);
    EXPECT_EQ(npc_skl(mk_fol(23, 3034, 3)), 3034);
}

TEST(NpcValues, SkillValueByPosition)
{
    // An expert of level 6: 15 in its profession, 14 in the next two, 11 further on; a human's
    // fourth skill also gets the 3.
    const std::vector<int32_t> skls = {3002, 41, 42, 43, 44};
    const npc_rec_t other = mk_fol(23, 3002, 6, skls, 5);
    const npc_rec_t human = mk_fol(23, 3002, 6, skls, 10);
    const int32_t want_other[] = {15, 14, 14, 11, 11};
    const int32_t want_human[] = {15, 14, 14, 14, 11};
    for (size_t i = 0; i < skls.size(); ++i) {
        EXPECT_EQ(npc_skl_val(other, skls[i]), want_other[i]) << "position " << i;
        EXPECT_EQ(npc_skl_val(human, skls[i]), want_human[i]) << "position " << i;
    }
    EXPECT_EQ(npc_skl_val(other, 99), 0);
    // A fighter: its level for the attack, lv + lv / 5 + 8 for every later skill.
    const npc_rec_t fighter = mk_fol(21, 0, 10, {10002, 41, 42});
    EXPECT_EQ(npc_skl_val(fighter, 10002), 10);
    EXPECT_EQ(npc_skl_val(fighter, 41), 20);
    EXPECT_EQ(npc_skl_val(fighter, 42), 20);
}

TEST(NpcValues, RangerSupplyChance)
{
    struct row_t {
        int32_t lv, pct;
    };
    // Below effective level 30 twice the level (29 -> 58), from 30 on e + 30 (30 -> 60), at most 80.
    const row_t rows[] = {{1, 18}, {10, 40}, {18, 58}, {19, 60}, {20, 62}, {42, 80}, {1000, 80}};
    for (const row_t& r : rows)
        EXPECT_EQ(npc_sup_pct(mk_fol(23, 3034, r.lv)), r.pct) << "lv " << r.lv;
    npc_consts().sup_max = 200;
    EXPECT_EQ(npc_sup_pct(mk_fol(23, 3034, 44)), 90);  // effective 60
    npc_consts() = npc_consts_t{};
}

TEST(NpcValues, PorterCapacity)
{
    // Level 4: strength 16 carries 230; effective 12 x 5 % = 60 % more.
    EXPECT_EQ(npc_wt_add(mk_fol(23, 3030, 4)), 368);
    // Level 0: strength 15 carries 200; effective 8 -> 140 %.
    EXPECT_EQ(npc_wt_add(mk_fol(23, 3030, 0)), 280);
    npc_consts().wt_x = 0;
    EXPECT_EQ(npc_wt_add(mk_fol(23, 3030, 4)), 230);
    npc_consts() = npc_consts_t{};
}

TEST(NpcValues, HugeLevelsDoNotWrap)
{
    const npc_rec_t f = mk_fol(23, 3044, INT32_MAX, {3044, 41});
    EXPECT_EQ(npc_eff_lv(f), INT32_MAX);
    EXPECT_GT(npc_pay(f), 0);
    EXPECT_GT(npc_fee(f), 0);
    EXPECT_GT(npc_skl_val(f, 41), 0);
    EXPECT_GT(npc_wt_add(mk_fol(23, 3030, 5000)), 0);
}

TEST_F(NpcTblTest, BestSkillRemembersFirstOfEquals)
{
    put({mk_fol(23, 3002, 6, {3002, 41}), mk_fol(23, 3003, 6, {3003, 41}), mk_fol(23, 3004, 9, {3004, 41}),
         mk_fol(23, 41, 0, {41})});
    // Followers 1 and 2 have 14 in skill 41 (second place); 3 has 17; 4 has 8 (first place).
    EXPECT_EQ(npc_best_skl({1, 2}, 41), 14);
    EXPECT_EQ(npc_best_id, 1);
    EXPECT_EQ(npc_best_skl({2, 1, 4}, 41), 14);
    EXPECT_EQ(npc_best_id, 2);
    EXPECT_EQ(npc_best_skl({4, 1, 3}, 41), 17);
    EXPECT_EQ(npc_best_id, 3);
    EXPECT_EQ(npc_best_skl({1, 2}, 77), npc_no_skl);
    EXPECT_EQ(npc_best_id, 0);
    EXPECT_TRUE(npcs_have_skl({4}, 41));
    EXPECT_FALSE(npcs_have_skl({1, 2, 3}, 77));
}

TEST_F(NpcTblTest, OutsideTheTableReadsTheSharedDefault)
{
    npc_default_reset();
    put({mk_fol(23, 3044, 5)});
    EXPECT_TRUE(npc_rec_exists(0));
    EXPECT_TRUE(npc_rec_exists(1));
    EXPECT_FALSE(npc_rec_exists(2));
    EXPECT_FALSE(npc_rec_exists(-1));
    npc_rec_t& d = npc_by_idx(7);
    EXPECT_EQ(&d, &npc_by_idx(-3));
    EXPECT_EQ(d.cls, 23);
    EXPECT_EQ(d.skl, 3030);
    EXPECT_EQ(d.src, 1);
    EXPECT_GE(d.lv, 1);
    EXPECT_LE(d.lv, 4);
    EXPECT_EQ(npc_by_idx(1).skl, 3044);
    npc_default_reset();
}

TEST_F(NpcTblTest, LinksToARecordEndWhenTheTableMoves)
{
    put({mk_fol(23, 3044, 5)});
    npc_tbl.shrink_to_fit();
    const npc_rec_t* rec = &npc_tbl[1];
    const Str link = npc_portrait(*rec);
    EXPECT_NE(live_find(reinterpret_cast<uintptr_t>(rec), live_npc), nullptr);
    std::vector<int32_t> out;
    npc_new(out, 0, 23, 3030);  // the table grows past its room
    EXPECT_EQ(live_find(reinterpret_cast<uintptr_t>(rec), live_npc), nullptr);
    (void)npc_face(npc_tbl[2], 16);
    const npc_rec_t* rec2 = &npc_tbl[2];
    npc_tbl_clear();
    EXPECT_EQ(live_find(reinterpret_cast<uintptr_t>(rec2), live_npc), nullptr);
}

TEST_F(NpcTblTest, NewFollowersTakeNextIdsAndTheReserve)
{
    put({mk_fol(23, 3044, 5)});
    std::vector<int32_t> out = {9};
    npc_new(out, 4, 21, 0);
    EXPECT_EQ(out, (std::vector<int32_t>{9, 2}));
    EXPECT_EQ(last_npc_id, 2);
    ASSERT_EQ(npc_tbl.size(), 3u);
    EXPECT_EQ(npc_tbl[2].id, 2);
    EXPECT_EQ(npc_tbl[2].src, 4);
    EXPECT_EQ(npc_tbl[2].cls, 21);
    npcs_bar_dirty = 0;
    std::vector<int32_t> got;
    bk_npcs = {1};
    npcs_new_from_skls(got, {3030, 4005});
    EXPECT_EQ(got, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(bk_npcs, (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(npc_tbl[4].skl, 4005);
    EXPECT_EQ(npc_tbl[4].src, 0);
    EXPECT_NE(npcs_bar_dirty, 0);
    npcs_bar_dirty = 0;
}

class NpcConstsTest : public LuaTest {
protected:
    void TearDown() override
    {
        npc_consts() = npc_consts_t{};
        LuaTest::TearDown();
    }
};

TEST_F(NpcConstsTest, GlobalsOverDefaultsZeroDivisorsKeepTheirDefault)
{
    ASSERT_TRUE(run("_npc_wt_x = 7; _npc_sup_max = 'many'; _sag_up_div = 0; _sag_xp_div = -1;"
                    "_mk_potions_div = 0; _mk_potion_grps_dec = 0; _npc_lockpick_div = 3.9"));
    debug_capture_t cap;
    load_npc_consts();
    const npc_consts_t& k = npc_consts();
    EXPECT_EQ(k.wt_x, 7);
    EXPECT_EQ(k.sup_max, -1);        // not a number
    EXPECT_EQ(k.sag_up_div, 10);     // 0 would divide by zero
    EXPECT_EQ(k.sag_xp_div, -1);
    EXPECT_EQ(k.potions_div, 10);
    EXPECT_EQ(k.potion_grps_dec, 0); // not a divisor
    EXPECT_EQ(k.lockpick_div, 3);
    EXPECT_EQ(k.sag_xp_max, 50);     // absent
    EXPECT_EQ(k.potions_lvs, 5);
    EXPECT_TRUE(cap.has(u"_sag_up_div"));
    EXPECT_TRUE(cap.has(u"_mk_potions_div"));
}

}  // namespace npcs_test

namespace npcs_test {

class NpcBundledConsts : public BundledTextsTest {
protected:
    void TearDown() override
    {
        npc_consts() = npc_consts_t{};
        BundledTextsTest::TearDown();
    }
};

TEST_F(NpcBundledConsts, TheBundledNumbersAreTheRulesOwn)
{
    for (const char* g : {"_npc_wt_x", "_npc_sup_max", "_npc_lockpick_div", "_sag_up_div", "_sag_xp_div",
                          "_sag_xp_max", "_mk_potions_lvs", "_mk_potions_div", "_mk_potion_grps_dec"})
        EXPECT_TRUE(script_context().has_global(g)) << g;
    debug_capture_t cap;
    load_npc_consts();
    const npc_consts_t& got = npc_consts();
    EXPECT_EQ(got.wt_x, 5);
    EXPECT_EQ(got.sup_max, 80);
    EXPECT_EQ(got.lockpick_div, 5);
    EXPECT_EQ(got.sag_up_div, 10);
    EXPECT_EQ(got.sag_xp_div, 2);
    EXPECT_EQ(got.sag_xp_max, 50);
    EXPECT_EQ(got.potions_lvs, 5);
    EXPECT_EQ(got.potions_div, 10);
    EXPECT_EQ(got.potion_grps_dec, 12);
    EXPECT_EQ(cap.all(), "");
}

}  // namespace npcs_test

namespace npcs_test {

// The hooks the start-up fills answer for the hired followers only.
TEST_F(NpcTblTest, BoundHooksAnswerForTheHiredFollowers)
{
    hook_state_guard_t hooks;
    const int old_adv2 = world_kind;
    world_kind = wk_generated;
    npcs_bind();
    // 1 a lock picker of level 6 (15 in 4005, 14 in 60 and 58), 2 a porter of level 4, 3 a sage of
    // effective 40, 4 a ranger of level 20 in the reserve.
    put({mk_fol(23, 4005, 6, {4005, 60, 58}), mk_fol(23, 3030, 4), mk_fol(23, 3044, 27), mk_fol(23, 3034, 20)});
    npcs = {1, 2, 3};
    bk_npcs = {4};
    for (int32_t id : npcs) {
        npc_built_units.push_back(std::make_unique<unit_t>());
        npc_built_units.back()->id = -id;
    }
    const pty_roll_hooks_t& r = pty_roll_hooks();
    EXPECT_TRUE(r.npc_has_skl(60));
    EXPECT_FALSE(r.npc_has_skl(3034)) << "the reserve does not count";
    EXPECT_EQ(r.npc_best_skl(58), 14);
    EXPECT_EQ(npc_best_id, 1);
    EXPECT_FALSE(itm_card_hooks().npc_face(16).empty());
    r.npc_best_forget();
    EXPECT_EQ(npc_best_id, 0);
    EXPECT_TRUE(itm_card_hooks().npc_face(16).empty());
    const std::vector<npc_user_t> users = r.npc_users(3030);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].u, npc_built_units[1].get());
    EXPECT_EQ(users[0].val, 12);
    EXPECT_EQ(u_skl_hooks().follower_rks(*npc_built_units[0], 4005), 15);
    EXPECT_EQ(u_skl_hooks().follower_rks(*npc_built_units[0], 3030), 0);
    int32_t cap = 10;
    inv_hooks().followers_cap_add(cap);
    EXPECT_EQ(cap, 10 + 368);
    EXPECT_EQ(rwd_hooks().follower_xp(100), 120);
    EXPECT_EQ(clk_hooks().follower_hours(5, 10), 5) << "the ranger is in the reserve";
    npcs.push_back(4);
    EXPECT_EQ(clk_hooks().follower_hours(5, 10), 4);
    // Outside the generated world the followers add nothing.
    world_kind = wk_fixed;
    cap = 10;
    inv_hooks().followers_cap_add(cap);
    EXPECT_EQ(cap, 10);
    EXPECT_EQ(rwd_hooks().follower_xp(100), 100);
    npc_built_units.clear();
    world_kind = world_kind_t(old_adv2);
}

}  // namespace npcs_test

namespace npcs_test {

class NpcTexts : public BundledTextsTest {
protected:
    void TearDown() override
    {
        skls_team = team_before;
        BundledTextsTest::TearDown();
    }
    static std::string u8(const Str& s) { return std::string(stra_utf8(s.c_str()).c_str()); }
    static size_t lines(const std::string& s) { return s.empty() ? 0 : 1 + size_t(std::count(s.begin(), s.end(), '\n')); }

    std::vector<int32_t> team_before = skls_team;
};

TEST_F(NpcTexts, DescriptionShowsPayChecksAndEmploymentByLevel)
{
    skls_team = {3030, 3034, 3044, 4005, 4009};
    npc_rec_t f = mk_fol(23, 3030, 4);
    f.name = Str(u"Tam");
    const std::string four = u8(npc_info_text(f));
    EXPECT_NE(four.find("<c=#fff8f8ee>Tam</c>"), std::string::npos) << four;
    EXPECT_NE(four.find("Party carrying capacity +368"), std::string::npos) << four;
    EXPECT_NE(four.find("Monthly pay"), std::string::npos);
    EXPECT_NE(four.find("Skill checks: </c><ico=ico/_s_0_yes>"), std::string::npos) << four;
    EXPECT_NE(four.find("Business specialist: </c><ico=ico/_s_0_no>"), std::string::npos) << four;
    f.lv = 5;
    const std::string five = u8(npc_info_text(f));
    EXPECT_NE(five.find("Business specialist: </c><ico=ico/_s_0_yes>"), std::string::npos) << five;
    // An expert's skill is no profession: no effect line.
    skls_team = {3034};
    EXPECT_EQ(u8(npc_info_text(f)).find("carrying capacity"), std::string::npos);
    EXPECT_EQ(u8(npc_txt_name(f, 0xFF112233u)), "<c=#ff112233>Tam</c>");
}

// A follower's line links its class: a fighter by the class's icon and name, the others by their
// profession skill's icon and name.
TEST_F(NpcTexts, LineLinksTheClassByItsIconOrTheProfessionsSkill)
{
    bundled_unit_rules_load();
    const struct {
        int32_t cls, skl;
        const char* link;
    } rows[] = {
        {21, 0, "<t=#cls_21_inb tk=cls_21 tw=-800><ico=clss/cls_21>Man-at-Arms</t>"},
        {23, 3030, "<t=#cls_23_inb tk=cls_23 tw=-800><ico=ico/skl_porter>Porterage</t>"},
    };
    for (const auto& r : rows) {
        npc_rec_t f = mk_fol(r.cls, r.skl, 4);
        f.name = Str(u"Tam");
        const std::string line = u8(npc_txt_line(f));
        EXPECT_EQ(line.rfind("<c=#", 0), 0u) << line;
        EXPECT_TRUE(line.ends_with(std::string(" ") + r.link)) << line;
    }
    bundled_unit_rules_reset();
}

TEST_F(NpcTexts, ProfessionLines)
{
    // A sage of effective 40 trains 4 and gives 20 %; a lock picker of effective 20 brings 4.
    npc_rec_t sage = mk_fol(23, 3044, 27);
    const std::string s = u8(npc_prof_text(sage));
    EXPECT_EQ(s, "Trains up to 4 other followers by a level every 10 days\nParty experience +20%");
    npc_rec_t picker = mk_fol(23, 4005, 10);
    const std::string p = u8(npc_prof_text(picker));
    EXPECT_EQ(p.substr(0, 2), "+4");
    EXPECT_EQ(p.substr(p.size() - 14), " every 10 days");
    // A ranger's lines stop before the first terrain without a saving: effective 9 (r = 1) two
    // terrains, 32 (r = 6) seven, 60 (r = 12) all eleven; then its supply line.
    struct row_t {
        int32_t lv;
        size_t tvl_lines;
        const char* sup;
    };
    const row_t rows[] = {{1, 2, "(18%) per day"}, {20, 7, "(62%) per day"}, {44, 11, "(80%) per day"}};
    for (const row_t& r : rows) {
        npc_rec_t ranger = mk_fol(23, 3034, r.lv);
        const std::string t = u8(npc_tvl_text(ranger));
        EXPECT_EQ(lines(t), r.tvl_lines) << t;
        EXPECT_EQ(t.rfind("Travel (", 0), 0u) << t;
        const std::string all = u8(npc_prof_text(ranger));
        EXPECT_EQ(lines(all), r.tvl_lines + 1);
        EXPECT_NE(all.find(r.sup), std::string::npos) << all;
    }
    EXPECT_EQ(u8(npc_prof_text(*std::make_unique<npc_rec_t>(mk_fol(21, 0, 9)))), "");
}

}  // namespace npcs_test
