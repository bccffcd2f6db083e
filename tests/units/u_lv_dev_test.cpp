// Tests of level development by build: the bonus-feat and feat-count rules as tables, the monster
// feat tests over equipment rows, monsters within their hit dice, first set-ups, spells by the
// class's rule, the class powers above class level 10, the shuffled monster feat list, the
// level-up step masks, the party's level-up command, and a bundled build raised to level 10.
#include "units/progress/u_lv_dev.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "app/ani.h"
#include "base/ini.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "items/itm.h"
#include "menus/save_tree.h"
#include "rules/aln.h"
#include "rules/cls.h"
#include "rules/hr.h"
#include "rules/langs.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/pwr_scale.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "rules/u_bld.h"
#include "support/bundled_unit_rules.h"
#include "support/test_env.h"
#include "units/make/u_gen.h"
#include "units/powers/u_pwr_q.h"
#include "units/party/u_pty.h"
#include "units/progress/u_skls.h"
#include "units/stats/u_stat_calc.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace u_lv_dev_test {

using ints = std::vector<int32_t>;

// Built-in item templates of the equipment rows: a light one-handed sword, a one-handed sword, a
// two-handed sword, a double staff, a javelin (range 4), a bow (ranged, range 10), a shield.
constexpr int32_t swd_light = 28, swd_one = 33, swd_two = 34, staff_dbl = 49, javelin = 56, bow = 61, shield = 75;

// The fixture rules. Classes: 1 warrior (bonus feats every 2, every 3 above 20, a choice at
// levels 1 and 4, powers at 1 and 3), 2 priest (every spell), 3 mage (2 a level), 4 sorcerer
// (known-spells rows), 5 the repeating class powers, 6..10 bonus-feat variants, 11 an arcane
// advancer, 12 stacking level powers. Races: 10 plain, 11 bonus feat, 12 vermin.
constexpr const char* lv_rules_src = R"(
clss2 = {
  [1] = { k = 'war', skl_pts = 2, bns_feat = 2, bns_feat_e = 3, sel_pwrs = { [1] = { 606, 600 }, [4] = { 610, 611 } },
          lv_pwrs = { [1] = 801, [3] = { 802, 803 } } },
  [2] = { k = 'pri', skl_pts = 2, spl_src = 2, spls_per_lv = -1 },
  [3] = { k = 'mag', skl_pts = 2, spl_src = 1, spls_per_lv = 2 },
  [4] = { k = 'sor', skl_pts = 2, spl_src = 1, spls_per_lv = -2,
          known_spls = { 2, 1, -1, -1, -1, -1, -1, -1, -1,   3, 1, -1, -1, -1, -1, -1, -1, -1,
                         3, 2, 1, -1, -1, -1, -1, -1, -1 } },
  [5] = { k = 'zbm', adv = 1, x_pwrs = { 1407, 5, 5, 1408, 10, 5, 804, 0, 2 } },
  [6] = { k = 'lv1', flags = 0x2000 },
  [7] = { k = 'ten', flags = 0x800, bns_feat = 5 },
  [8] = { k = 'epic', adv = 10, bns_feat = 2, bns_feat_e = 4 },
  [9] = { k = 'plain', skl_pts = 3 },
  [10] = { k = 'five', bns_feat = 5 },
  [11] = { k = 'arc_adv', adv = 1, flags = 0x4000 },
  [12] = { k = 'stack', lv_pwrs = { [1] = { 807, 808 }, [2] = 807 } },
}
u_tps = { [1] = { k = 'ut1' }, [11] = { k = 'ut11' } }
races = {
  [10] = { k = 'plain', t = 1, abi_mods = { 0, 0, 0, 0, 0, 0 } },
  [11] = { k = 'bonus', t = 1, flags = 0x10000, abi_mods = { 0, 0, 0, 0, 0, 0 } },
  [12] = { k = 'vermin', t = 11, abi_mods = { 0, 0, 0, 0, 0, 0 } },
}
u_alns = { [1] = { k = 'lg' } }
items = {}
_mo_blds = { 2, 3 }
_pwrs_mon_ignore = { 605 }
u_blds = {
  [1] = { k = 'pc', race = 10, cls = 1, key_abi = 0, init_abis = { 16, 13, 14, 10, 12, 8 },
          pwrs = { 600, 601, 602, 603, 604, 605, 606 }, sel_pwrs = { [4] = { 611 } } },
  [2] = { k = 'mon', cls = 1, key_abi = 0, init_abis = { 6, 5, 4, 3, 2, 1 },
          pwrs = { 608, 600, 607, 605, 601, 602, 603, 604, 606 } },
  [3] = { k = 'pri', race = 10, cls = 2, key_abi = 4, init_abis = { 10, 10, 10, 10, 16, 10 }, pwrs = { 600 } },
  [4] = { k = 'mag', race = 10, cls = 3, key_abi = 3, init_abis = { 10, 10, 10, 16, 10, 10 }, pwrs = { 903, 901, 902 } },
  [5] = { k = 'bonus', race = 11, cls = 1, key_abi = 0, init_abis = { 16, 13, 14, 10, 12, 8 },
          pwrs = { 600, 601, 602, 603, 604, 605, 606 } },
  [6] = { k = 'sor', race = 10, cls = 4, key_abi = 5, init_abis = { 10, 10, 10, 10, 10, 16 }, pwrs = { 901, 902, 906 } },
}
local six = { 10, 14, 12, 10, 10, 10 }
_mon_ids = { 1, 2, 3, 4, 5, 6, 7 }
mons = {
  [1] = { k = 'hd4', race = 10, bld = 2, hd = 4, key_abi = 1, aln = 1, abis = six },
  [2] = { k = 'hd0', race = 10, bld = 2, key_abi = 1, aln = 1, abis = six },
  [3] = { k = 'pri', race = 10, bld = 3, aln = 1, abis = six },
  [4] = { k = 'vermin', race = 12, bld = 2, aln = 1, abis = six },
  [5] = { k = 'instinct', race = 10, bld = 2, hd = 1, aln = 1, pwrs = { 260 }, abis = six },
  [6] = { k = 'trained', race = 10, bld = 2, hd = 1, aln = 1, pwrs = { 260, 261 }, abis = six },
  [7] = { k = 'eq', race = 10, bld = 2, key_abi = 9, aln = 1, abis = six },
}
)";

// Level development test: the fixture rules, a power table made here, and every hook, rule
// constant, house rule and list the development reads put back afterwards.
class ULvDevTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_gen_ = u_gen_hooks();
        saved_lv_ = u_lv_dev_hooks();
        saved_calc_ = u_calc_hooks();
        saved_xp_ = xp_hooks();
        saved_q_ = u_pwr_q_hooks();
        saved_scale_ = pwr_scale_hooks();
        saved_pty_ = pty_hooks();
        saved_unit_ = unit_hooks();
        saved_svc_ = pwr_svc();
        saved_ctr_ = u_mon_id_ctr;
        saved_ints_ = {hr_abis_10, hr_mon_rd_feats, hr_zbm_inc_use, rc::feat_lvs, rc::abi_lvs, rc::all_abi_lvs};
        saved_mode_ = game_mode;
        hr_abis_10 = 0, hr_mon_rd_feats = 1, hr_zbm_inc_use = 0;
        rc::feat_lvs = 3, rc::abi_lvs = 4, rc::all_abi_lvs = 10;
        game_mode = gm_main_menu;
        reset_tables();
        ASSERT_TRUE(run(lv_rules_src));
        make_pwrs();
        load_u_alns();
        load_u_tps();
        load_races();
        load_clss();
        load_u_blds();
        mons_init();
        u_lv_dev_hooks_reset();
    }
    void TearDown() override
    {
        reset_tables();
        u_dev_cur_clear();
        u_gen_hooks() = saved_gen_;
        u_lv_dev_hooks() = saved_lv_;
        u_calc_hooks() = saved_calc_;
        xp_hooks() = saved_xp_;
        u_pwr_q_hooks() = saved_q_;
        pwr_scale_hooks() = saved_scale_;
        pty_hooks() = saved_pty_;
        unit_hooks() = saved_unit_;
        pwr_svc() = saved_svc_;
        u_mon_id_ctr = saved_ctr_;
        int32_t* vars[] = {&hr_abis_10, &hr_mon_rd_feats, &hr_zbm_inc_use, &rc::feat_lvs, &rc::abi_lvs,
                           &rc::all_abi_lvs};
        for (size_t i = 0; i < std::size(vars); ++i) *vars[i] = saved_ints_[i];
        game_mode = saved_mode_;
        ani_mgr().clear();
        LuaTest::TearDown();
    }
    static void reset_tables()
    {
        u_blds_reset();
        mons_reset();
        races_reset();
        clss_reset();
        alns_reset();
        pwrs_free();
    }

    Pwr& mk(int32_t id, uint32_t flags = 0)
    {
        Pwr& p = *pwr_new(id, false);
        p.flags = flags;
        return p;
    }
    // A spell of the classes at ring r.
    void mk_spl(int32_t id, const ints& clss, int32_t r)
    {
        Pwr& p = mk(id, pwf_spl);
        p.cls_ids = clss;
        p.cls_lvs = ints(clss.size(), r);
        p.lv_v = r;
    }
    // The fixture powers: feats 600..607 (602 from level 3, 603 needs 600, 607 an action), 608 not a
    // feat, the monster feats, class features, the repeating class powers and spells.
    void make_pwrs()
    {
        for (int32_t id : {600, 601, 604, 605, 606, 610, 611, 64, 65, 34, 53, 69, 71}) mk(id, pwf_kind1);
        mk(602, pwf_kind1).lv_v = 3;
        mk(603, pwf_kind1).req_pwrs = {600};
        static_cast<act_t&>(*pwr_new(607, true)).flags = pwf_kind1;
        mk(608);
        for (int32_t id : {801, 802, 803, 804, 808, 1407, 1408}) mk(id, pwf_auto);
        mk(807, pwf_auto | 0x8000000);
        for (int32_t id : {75, 260, 261, 314}) mk(id);
        mk_spl(165, {2}, 1);
        mk_spl(900, {2}, 0);
        mk_spl(901, {3, 4}, 0);
        mk_spl(902, {3, 4}, 1);
        mk_spl(903, {3, 4}, 2);
        mk_spl(904, {2}, 2);
        mk_spl(905, {2}, 1);
        mk_spl(906, {3, 4}, 1);
        pwrs_pc_feats = {600, 601, 602, 603, 604, 605, 606, 607, 64, 65, 34, 53, 69, 71, 801};
        spl_ids_lua = {165, 900, 901, 902, 903, 904, 905, 906};
    }
    // Replaces monster 7's equipment, equipment flags and natural weapons.
    void set_eq_mon(const ints& eqpts, int32_t flags, bool nwpns)
    {
        std::ostringstream o;
        o << "mons[7].eqpts = {";
        for (int32_t e : eqpts) o << e << ",";
        o << "}; mons[7].flags = " << flags << "; mons[7].nwpns = " << (nwpns ? "{ 2, 1106 }" : "nil");
        ASSERT_TRUE(run(o.str()));
        mons_reset();
        mons_init();
    }
    // Ids of the unit's powers among ids, in ids' order.
    static ints held(const unit_t& u, const ints& ids)
    {
        ints out;
        for (int32_t id : ids)
            if (u.pwrs.has(id)) out.push_back(id);
        return out;
    }

private:
    u_gen_hooks_t saved_gen_;
    u_lv_dev_hooks_t saved_lv_;
    u_calc_hooks_t saved_calc_;
    xp_hooks_t saved_xp_;
    u_pwr_q_hooks_t saved_q_;
    pwr_scale_hooks_t saved_scale_;
    pty_hooks_t saved_pty_;
    unit_hooks_t saved_unit_;
    pwr_svc_t saved_svc_;
    int32_t saved_ctr_ = 0;
    std::vector<int32_t> saved_ints_;
    game_mode_t saved_mode_ = gm_main_menu;
};

// The feats of the fixture.
const ints feats = {600, 601, 602, 603, 604, 605, 606, 607, 608, 610, 611};

TEST_F(ULvDevTest, ClassBonusFeatDueRows)
{
    struct Case {
        int32_t cls, k;
        bool due;
    } cases[] = {
        {0, 1, false}, {1, 0, false}, {1, -2, false}, {99, 1, false},
        // Every 2 up to level 20 and at 1; every 3 above 20.
        {1, 1, true}, {1, 2, true}, {1, 3, false}, {1, 20, true}, {1, 21, false}, {1, 22, false}, {1, 23, true},
        // 0x2000: level 1 only, without bns_feat.
        {6, 1, true}, {6, 2, false},
        // 0x800: from level 10 on every 5; not at level 1.
        {7, 1, false}, {7, 5, false}, {7, 10, true}, {7, 12, false}, {7, 15, true},
        // An advanced class with adv 10 turns epic at 10.
        {8, 10, true}, {8, 12, false}, {8, 14, true},
        // Any class with bns_feat and without 0x800 has one at level 1.
        {10, 1, true}, {10, 3, false}, {10, 5, true}, {10, 21, false},
        {9, 1, false}, {9, 20, false},
    };
    for (const Case& c : cases) EXPECT_EQ(cls_bns_feat_due(c.cls, c.k), c.due) << c.cls << " at " << c.k;
}

TEST_F(ULvDevTest, FeatCountRows)
{
    struct Case {
        int32_t race, lv, cls, k, flags;
        ints held;  // feats the unit already has, out of the open ones
        int32_t n;
    } cases[] = {
        {10, 1, 1, 1, 0, {}, 2},         // regular + bonus
        {10, 2, 1, 2, 0, {}, 1},         // bonus only
        {10, 3, 1, 3, 0, {}, 1},         // regular only
        {10, 5, 1, 5, 0, {}, 0},
        {10, 6, 1, 6, 0, {}, 2},
        {10, 3, 0, 3, 0, {}, 1},         // class 0 never has a bonus feat
        {11, 1, 1, 1, 0, {}, 2},         // the race counts only at the first set-up
        {11, 1, 1, 1, lvf_first, {}, 3}, // regular, racial and the class's bonus
        {11, 1, 9, 1, lvf_first, {}, 2},
        {10, 1, 9, 1, lvf_first, {}, 1},
        {10, 4, 9, 1, lvf_first, {}, 2}, // a set-up above level 1 counts the levels so far
        {10, 7, 9, 1, lvf_first, {}, 3},
        // Capped by the feats still open.
        {11, 1, 1, 1, lvf_first, {600, 601, 603, 604, 605, 606, 607, 64, 65, 34, 53, 69, 71}, 0},
        {11, 1, 1, 1, lvf_first, {600, 601, 603, 604, 605, 606, 607, 64, 65, 34, 53, 69}, 1},
    };
    for (const Case& c : cases) {
        unit_t u;
        u.race = c.race;
        u.lv = c.lv;
        u.cls = c.cls;
        for (int32_t id : c.held) u.pwrs.add(id, false);
        EXPECT_EQ(u_feat_count(u, c.cls, c.k, c.flags), c.n)
            << "race " << c.race << " lv " << c.lv << " cls " << c.cls << " flags " << c.flags;
    }
    unit_t u;
    u.lv = 1;
    EXPECT_EQ(pc_feats_open(u, 1, 1), 12) << "all but 602 (level 3), 603 (after 600) and 801 (a class feature)";
    u.lv = 3;
    u.pwrs.add(600, false);
    EXPECT_EQ(pc_feats_open(u, 1, 3), 13);
}

TEST_F(ULvDevTest, MonsterFeatTestsByEquipmentRows)
{
    ASSERT_EQ(item_template(swd_one).t, 1);
    ASSERT_EQ(item_template(shield).t, 2);
    struct Case {
        ints eqpts;
        int32_t flags;
        bool nwpns;
        int32_t dex;      // strength is 12
        ints held;
        int32_t id, tp;
        bool ok;
    } cases[] = {
        // 64: more dexterity, and natural weapons or a light weapon (the filler's last one apart).
        {{swd_light}, 0, false, 14, {}, 64, 0, true},
        {{swd_light}, 0, false, 12, {}, 64, 0, false},
        {{swd_one}, 0, false, 14, {}, 64, 0, false},
        {{}, 0, true, 14, {}, 64, 0, true},
        {{swd_one, swd_light}, 1, false, 14, {}, 64, 0, false},
        {{swd_light, swd_one}, 1, false, 14, {}, 64, 0, true},
        // 34 and 2812: never for a minion, else by the type.
        {{swd_one}, 0, false, 10, {314}, 34, 6, false},
        {{swd_one}, 0, false, 10, {}, 34, 6, true},
        {{bow}, 0, false, 10, {}, 2812, 6, false},
        // 53 follows 75; 69 and 71 follow 65 and a melee weapon.
        {{}, 0, false, 10, {75}, 53, 0, true},
        {{}, 0, false, 10, {}, 53, 0, false},
        {{swd_one}, 0, false, 10, {65}, 69, 0, true},
        {{bow}, 0, false, 10, {65}, 71, 0, false},
        {{swd_one}, 0, false, 10, {}, 71, 0, false},
        // Type 5: a shield anywhere in the list.
        {{shield}, 0, false, 10, {}, 1, 5, true},
        {{swd_one, shield}, 1, false, 10, {}, 1, 5, true},
        {{swd_one}, 0, false, 10, {}, 1, 5, false},
        // Type 6: natural weapons or a melee weapon.
        {{}, 0, false, 10, {}, 1, 6, false},
        {{}, 0, true, 10, {}, 1, 6, true},
        {{bow, swd_one}, 1, false, 10, {}, 1, 6, false},
        // Type 7: two weapons' worth; a double weapon counts twice, the left-out last one takes one.
        {{swd_one, swd_light}, 0, false, 10, {}, 1, 7, true},
        {{swd_one}, 0, false, 10, {}, 1, 7, false},
        {{staff_dbl}, 0, false, 10, {}, 1, 7, true},
        {{staff_dbl}, 1, false, 10, {}, 1, 7, false},
        {{swd_one, swd_light}, 1, false, 10, {}, 1, 7, false},
        {{swd_one, swd_two}, 0, false, 10, {}, 1, 7, false},
        // Type 8: the first two-handed, or one-handed but not light, weapon decides.
        {{swd_two}, 0, false, 10, {}, 1, 8, true},
        {{swd_one}, 0, false, 10, {}, 1, 8, true},
        {{swd_one, swd_one}, 0, false, 10, {}, 1, 8, false},
        {{swd_light}, 0, false, 10, {}, 1, 8, false},
        {{swd_light, swd_two}, 0, false, 10, {}, 1, 8, true},
        {{swd_light, swd_two}, 1, false, 10, {}, 1, 8, false},
        {{}, 0, false, 10, {}, 1, 8, false},
        // Type 9: a weapon with a range.
        {{bow}, 0, false, 10, {}, 1, 9, true},
        {{javelin}, 0, false, 10, {}, 1, 9, true},
        {{swd_one}, 0, false, 10, {}, 1, 9, false},
        {{swd_one, bow}, 1, false, 10, {}, 1, 9, false},
        // Any other type.
        {{}, 0, false, 10, {}, 1, 3, true},
    };
    int row = 0;
    for (const Case& c : cases) {
        set_eq_mon(c.eqpts, c.flags, c.nwpns);
        unit_t u;
        u.mon = 7;
        u.kind = 1;
        u.race = 10;
        u.abis = {12, c.dex, 10, 10, 10, 10};
        for (int32_t id : c.held) u.pwrs.add(id, false);
        EXPECT_EQ(mon_feat_ok(u, c.id, c.tp), c.ok) << "row " << row << ": power " << c.id << " type " << c.tp;
        ++row;
    }
}

TEST_F(ULvDevTest, MonsterFeatListIsShuffledBySeedWith64And65First)
{
    set_eq_mon({swd_light, swd_one}, 0, false);
    unit_t u;
    u.mon = 7;
    u.kind = 1;
    u.abis = {10, 14, 10, 10, 10, 10};
    const ints list = {600, 601, 602, 603, 604, 605, 64, 65};
    rnd_seed(11);
    const ints a = mon_feat_order(u, list);
    rnd_seed(11);
    EXPECT_EQ(mon_feat_order(u, list), a) << "one seed, one order";
    ASSERT_EQ(a.size(), list.size());
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), list.begin()));
    EXPECT_EQ(a[0], 65) << "two weapons: 65 first";
    EXPECT_EQ(a[1], 64) << "dexterity and a light weapon: 64 next";

    // Held powers and unsuitable monsters keep their shuffled place.
    u.pwrs.add(65, false);
    u.abis[1] = 8;
    int front = 0;
    for (int s = 1; s <= 40; ++s) {
        rnd_seed(s);
        const ints b = mon_feat_order(u, list);
        front += b[0] == 65 || b[0] == 64;
    }
    EXPECT_LT(front, 40);

    // Each of three feats leads about a third of the time.
    std::array<int, 3> firsts{};
    for (int s = 1; s <= 600; ++s) {
        rnd_seed(s);
        const ints b = mon_feat_order(u, {600, 601, 602});
        ++firsts[static_cast<size_t>(b[0] - 600)];
    }
    for (int f : firsts) EXPECT_GT(f, 150);
}

TEST_F(ULvDevTest, MonsterWithHitDiceGainsNoRaisesOrChoicesWithinThem)
{
    hr_mon_rd_feats = 0;
    const std::unique_ptr<unit_t> base = unit_t::from_mon(1, 1);
    ASSERT_EQ(base->cls, 1);
    const int32_t per = skl_pts_per_lv(*base, 1);
    ASSERT_GT(per, 0);
    const std::unique_ptr<unit_t> at4 = unit_t::from_mon(1, 4);
    EXPECT_EQ(at4->abis, base->abis) << "level 4 lies within the hit dice: no key-ability raise";
    EXPECT_EQ(at4->skl_pts, base->skl_pts + 3 * per) << "skill points still come";
    EXPECT_EQ(held(*at4, feats), ints{});
    EXPECT_EQ(held(*at4, {801, 802, 803}), ints{});

    const std::unique_ptr<unit_t> at6 = unit_t::from_mon(1, 6);
    EXPECT_EQ(at6->abis, base->abis);
    // Level 5: no feat (not due, not a feat level); level 6: a regular and a bonus feat, in the
    // build's order without 608 (no feat), 607 (an action) and 605 (ignored for monsters).
    EXPECT_EQ(held(*at6, {608, 600, 607, 605, 601, 602}), (ints{600, 601}));
    EXPECT_EQ(held(*at6, {801, 802, 803}), (ints{801, 802, 803})) << "the powers of earlier levels come late";

    // Without hit dice the same level 4 raises the monster's key ability.
    const std::unique_ptr<unit_t> plain = unit_t::from_mon(2, 4);
    std::array<int32_t, 6> want = base->abis;
    ++want[1];
    EXPECT_EQ(plain->abis, want);
    EXPECT_EQ(plain->abis4, (std::array<int32_t, 6>{0, 1, 0, 0, 0, 0}));
}

TEST_F(ULvDevTest, MonstersTakeBuildFeatsInOrderUnlessShuffled)
{
    hr_mon_rd_feats = 0;
    // Level 1 set-up (2 feats) and levels 2, 3 (one each): the first four takeable in order.
    std::unique_ptr<unit_t> u = unit_t::from_mon(2, 3);
    EXPECT_EQ(held(*u, {600, 601, 602, 603, 604}), (ints{600, 601, 602, 603}));
    EXPECT_FALSE(u->pwrs.has(605)) << "ignored by monsters";
    EXPECT_FALSE(u->pwrs.has(607)) << "an action";

    hr_mon_rd_feats = 1;
    bool other = false;
    for (int s = 1; s <= 20 && !other; ++s) {
        rnd_seed(s);
        u = unit_t::from_mon(2, 3);
        other = held(*u, {600, 601, 602, 603, 604}) != ints{600, 601, 602, 603};
        EXPECT_EQ(held(*u, {600, 601, 602, 603, 604}).size(), 4u);
    }
    EXPECT_TRUE(other) << "some seed takes another order";
}

TEST_F(ULvDevTest, SkipRuleStopsSkillsAndChoices)
{
    struct Case {
        int32_t mon;
        bool skips;
    } cases[] = {{4, true}, {5, true}, {6, false}, {2, false}};
    for (const Case& c : cases) {
        const std::unique_ptr<unit_t> u1 = unit_t::from_mon(c.mon, 1);
        const std::unique_ptr<unit_t> u3 = unit_t::from_mon(c.mon, 3);
        EXPECT_EQ(u3->skl_pts == u1->skl_pts, c.skips) << "monster " << c.mon;
        EXPECT_EQ(held(*u3, feats).empty(), c.skips) << "monster " << c.mon;
    }
}

TEST_F(ULvDevTest, FirstSetUpOfABonusFeatRaceCountsThreeFeats)
{
    // Regular, racial and the class's level-1 bonus feat, after the class choice (606 of 606, 600).
    const std::unique_ptr<unit_t> u = unit_t::from_bld(5, 0, 0, Str(u"A"), Str(), Str());
    EXPECT_EQ(held(*u, {606}), ints{606}) << "the class choice";
    EXPECT_EQ(held(*u, {600, 601, 602, 603, 604, 605}), (ints{600, 601, 603})) << "602 waits for level 3";
    EXPECT_EQ(held(*u, {801}), ints{801});

    const std::unique_ptr<unit_t> plain = unit_t::from_bld(1, 0, 0, Str(u"B"), Str(), Str());
    EXPECT_EQ(held(*plain, {600, 601, 602, 603, 604, 605}), (ints{600, 601}));
}

TEST_F(ULvDevTest, ClassChoiceListPrefersTheBuildsEntries)
{
    unit_t u;
    u.race = 10;
    u_pick_cls_sel(u, 1, 1, 4);
    EXPECT_EQ(held(u, {610, 611}), ints{611}) << "the build's 611 before the class's 610";
    u_pick_cls_sel(u, 1, 1, 4);
    EXPECT_EQ(held(u, {610, 611}), (ints{610, 611})) << "then the class's own";
    u_pick_cls_sel(u, 1, 1, 3);
    u_pick_cls_sel(u, 2, 1, 1);
    EXPECT_EQ(held(u, {606, 600}), ints{606}) << "a build without a list takes the class's";
    u_pick_cls_sel(u, 1, 9, 1);
    EXPECT_EQ(u.pwrs.ents.size(), 3u) << "nothing for a class without a choice at that level";
}

TEST_F(ULvDevTest, ClassLevelPowersAndRepeatsAboveLevel10)
{
    unit_t u;
    u.lv = 1;
    u_add_cls_lv_pwrs(u, 12, 1);
    u_add_cls_lv_pwrs(u, 12, 2);
    EXPECT_EQ(u.pwrs.count(807), 2) << "a stacking power only from its own level";
    u.pwrs.remove(808);
    u_add_cls_lv_pwrs(u, 12, 3);
    EXPECT_EQ(u.pwrs.count(807), 2);
    EXPECT_TRUE(u.pwrs.has(808)) << "an earlier level's power comes back";

    struct Case {
        int32_t k;
        bool hr;
        ints pwrs;
        ints hrs;
    } cases[] = {
        {5, false, {1407}, {}},
        {10, false, {1407, 1408}, {}},
        {15, false, {}, {}},
        {15, true, {1407, 1408}, {5}},
        {20, true, {1407, 1408}, {5}},
        {12, true, {}, {}},  // neither repeats at 12; a first level of 0 never does
    };
    for (const Case& c : cases) {
        unit_t v;
        v.hrs = c.k == 20 ? ints{5} : ints{};
        hr_zbm_inc_use = c.hr;
        u_add_cls_lv_pwrs(v, 5, c.k);
        EXPECT_EQ(held(v, {1407, 1408, 804}), c.pwrs) << "class level " << c.k;
        EXPECT_EQ(v.hrs, c.hrs) << "class level " << c.k;
    }
}

TEST_F(ULvDevTest, SpellsByTheClassRule)
{
    // Every takeable spell at every level: ring 1 from level 1, ring 2 from level 3.
    std::unique_ptr<unit_t> pri = unit_t::from_bld(3, 0, 0, Str(u"P"), Str(), Str());
    EXPECT_EQ(held(*pri, spl_ids_lua), (ints{165, 900, 905}));
    u_gain_lvs(*pri, 0, 2, false);
    EXPECT_EQ(held(*pri, spl_ids_lua), (ints{165, 900, 904, 905}));

    // The hardest adventures bar 165.
    game_mode = gm_adv;
    pty_hooks().game_diff = [] { return 3; };
    pri = unit_t::from_bld(3, 0, 0, Str(u"P"), Str(), Str());
    EXPECT_EQ(held(*pri, spl_ids_lua), (ints{900, 905}));
    pty_hooks().game_diff = [] { return 2; };
    pri = unit_t::from_bld(3, 0, 0, Str(u"P"), Str(), Str());
    EXPECT_TRUE(pri->pwrs.has(165));
    game_mode = gm_main_menu;

    // A monster learns none.
    const std::unique_ptr<unit_t> mon = unit_t::from_mon(3, 3);
    EXPECT_EQ(held(*mon, spl_ids_lua), ints{});

    // Two a level from the build's list, in its order, as the rings open.
    std::unique_ptr<unit_t> mag = unit_t::from_bld(4, 0, 0, Str(u"M"), Str(), Str());
    EXPECT_EQ(held(*mag, {903, 901, 902}), (ints{901, 902}));
    u_gain_lvs(*mag, 0, 2, false);
    EXPECT_TRUE(mag->pwrs.has(903));

    // Known-spells rows, entry L - 1 being spell level L: 2 spells of level 1 and 1 of level 2 at
    // level 1, capped by what the class has (none of level 2 yet; 901 of level 0 never counts).
    const std::unique_ptr<unit_t> sor = unit_t::from_bld(6, 0, 0, Str(u"S"), Str(), Str());
    EXPECT_EQ(held(*sor, {901, 902, 903, 906}), (ints{902, 906}));
    EXPECT_EQ(spl_learn_counts(*sor, 4, 2), (ints{0, 0, 0, 0, 0, 0, 0, 0, 0})) << "level 1 rises but none is left";
    EXPECT_EQ(spl_learn_counts(*sor, 4, 3), (ints{0, 1, 0, 0, 0, 0, 0, 0, 0})) << "903 is the one of level 2";
    u_lv_dev_hooks().spl_learn_counts = [](const unit_t&, int32_t, int32_t) { return ints{1, 5}; };
    EXPECT_EQ(u_spl_choice_count(*sor, 4, 3), 6);
    unit_t blank;
    u_learn_spls_by_lv(blank, 4, 3, {901, 902, 903, 906});
    EXPECT_EQ(held(blank, {901, 902, 903, 906}), (ints{902, 903})) << "count r is of spell level r + 1";
}

TEST_F(ULvDevTest, KeyAbilityAndMonsterRaises)
{
    unit_t u;
    u.kind = 2;
    EXPECT_EQ(u_key_abi(u, 3), 4);
    u.pwrs.add(309, false);
    EXPECT_EQ(u_key_abi(u, 3), 5);
    u.pwrs.add(310, false);
    EXPECT_EQ(u_key_abi(u, 3), 2);
    unit_t m;
    m.kind = 1;
    m.mon = 1;
    EXPECT_EQ(u_key_abi(m, 3), 1) << "the monster's own key ability";
    m.mon = 7;
    EXPECT_EQ(u_key_abi(m, 3), 4) << "out of range: the build's";
    m.pwrs.add(309, false);
    EXPECT_EQ(u_key_abi(m, 3), 4) << "309 is for characters";
    const std::array<int32_t, 6> a0 = m.abis, b0 = m.abis4;
    u_raise_key_abi(m, 3);
    EXPECT_EQ(m.abis[4], a0[4] + 1);
    EXPECT_EQ(m.abis4[4], b0[4] + 1);
    EXPECT_EQ(m.abis[3], a0[3]);

    struct Case {
        int32_t mon, level, hr;
        std::array<int32_t, 6> ups;
    } cases[] = {
        {1, 4, 0, {}},                    // within the hit dice
        {1, 3, 0, {}},
        {1, 12, 0, {0, 2, 0, 0, 0, 0}},   // 8 and 12
        {1, 12, 1, {1, 3, 1, 1, 1, 1}},   // and 10 for all six
        {2, 12, 0, {0, 3, 0, 0, 0, 0}},   // 4, 8 and 12
        {7, 8, 0, {2, 0, 0, 0, 0, 0}},    // the build's key ability
        {2, 0, 0, {}},
    };
    for (const Case& c : cases) {
        hr_abis_10 = c.hr;
        std::array<int32_t, 6> a{};
        mon_lv_abi_ups(a, mon_by_id(c.mon), c.level);
        EXPECT_EQ(a, c.ups) << "monster " << c.mon << " to " << c.level;
    }
}

TEST_F(ULvDevTest, RaisesOfAllSixEveryTenthLevelUnderTheHouseRule)
{
    hr_abis_10 = 1;
    std::unique_ptr<unit_t> u = unit_t::from_bld(1, 0, 0, Str(u"A"), Str(), Str());
    const std::array<int32_t, 6> start = u->abis;
    u_gain_lvs(*u, 0, 9, false);
    EXPECT_EQ(u->abis, (std::array<int32_t, 6>{start[0] + 3, start[1] + 1, start[2] + 1, start[3] + 1, start[4] + 1,
                                               start[5] + 1}));
    EXPECT_EQ(u->abis4, (std::array<int32_t, 6>{2, 0, 0, 0, 0, 0})) << "only the key raises are recorded";
}

TEST_F(ULvDevTest, ZeroLevelDivisorsReadAsTheirDefaults)
{
    std::unique_ptr<unit_t> ref = unit_t::from_bld(1, 0, 0, Str(u"A"), Str(), Str());
    u_gain_lvs(*ref, 0, 11, false);
    for (int32_t bad : {0, -3}) {
        rc::feat_lvs = rc::abi_lvs = rc::all_abi_lvs = bad;
        EXPECT_EQ(lv_feat_lvs(), 3);
        EXPECT_EQ(lv_abi_lvs(), 4);
        EXPECT_EQ(lv_all_abi_lvs(), 10);
        std::unique_ptr<unit_t> u = unit_t::from_bld(1, 0, 0, Str(u"A"), Str(), Str());
        u_gain_lvs(*u, 0, 11, false);
        EXPECT_EQ(u->abis, ref->abis);
        EXPECT_EQ(held(*u, feats), held(*ref, feats));
        std::array<int32_t, 6> a{};
        mon_lv_abi_ups(a, mon_by_id(2), 8);
        EXPECT_EQ(a[1], 2);
        lvup_steps_t r;
        r.kind = 2;
        u->bld = bld_none;
        lvup_plan_flags(*u, r);
        EXPECT_EQ(r.mask & 8, 8) << "level 12 is a raise level";
    }
}

TEST_F(ULvDevTest, MultiClassUnitsAdvanceTheBuildsClassElseTheLast)
{
    std::unique_ptr<unit_t> u = unit_t::from_bld(1, 0, 0, Str(u"A"), Str(), Str());
    u->lv = 2;
    u->clss = {9, 1, 1, 1};
    u_gain_lv(*u, 0);
    EXPECT_EQ(u->clss, (ints{9, 1, 1, 2})) << "the build's class 1";
    EXPECT_EQ(u_dev_cur_cls, 1);
    EXPECT_EQ(u_dev_cur_cls_lv, 2);
    EXPECT_EQ(u->clss_rec, (ints{1, 2}));
    u->clss = {1, 2, 9, 1};
    u->bld = 4;  // class 3, not held
    u_gain_lv(*u, 0);
    EXPECT_EQ(u->clss, (ints{1, 2, 9, 2})) << "the last class";
    EXPECT_EQ(u_dev_cur_cls, 9);
    EXPECT_EQ(u->lv, 4);
}

TEST_F(ULvDevTest, StepMasksAndNames)
{
    struct Case {
        int32_t kind, bld, lv;
        ints held;
        int32_t mask;
    } cases[] = {
        {0, 1, 1, {}, 385},
        {1, bld_none, 1, {}, 318},
        {2, 1, 4, {}, 256},
        {2, bld_none, 2, {}, 276},
        {2, bld_none, 4, {}, 284},
        {2, bld_none, 3, {}, 276 + 32},
        {2, bld_none, 12, {}, 284 + 32},
        {2, bld_none, 1, {}, 276 + 32},
        {2, bld_none, 3, {600, 601, 602, 603, 604, 605, 606, 607, 64, 65, 34, 53, 69, 71}, 276},
    };
    for (const Case& c : cases) {
        unit_t u;
        u.bld = c.bld;
        u.lv = c.lv;
        for (int32_t id : c.held) u.pwrs.add(id, false);
        lvup_steps_t r{0, c.kind, 7, 7, 7, 7};
        lvup_plan_flags(u, r);
        EXPECT_EQ(r.mask, c.mask) << "kind " << c.kind << " lv " << c.lv;
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.feats + r.spls + r.spl_cls + r.spl_cls_lv, 0);
    }
    lvup_steps_t all{1, 2, 3, 4, 5, 6};
    lvup_plan_all(all);
    EXPECT_EQ(all.mask, 447);
    EXPECT_EQ(all.feats + all.spls + all.spl_cls + all.spl_cls_lv + all.kind, 0);

    const char16_t* names[] = {u"bld", u"race", u"cls", u"abis", u"skls", u"feats", u"spls", u"lvup_misc", u"lvup_done"};
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(Str(lvup_step_name(i)), Str(names[i]));
    EXPECT_EQ(Str(lvup_step_name(9)), Str(u"bld"));
    EXPECT_EQ(Str(lvup_step_name(-1)), Str(u"bld"));
}

TEST_F(ULvDevTest, ClassLevelPlanCountsFeatsAndSpells)
{
    // The class-feature choices stay out: their popups would wait for the player.
    u_lv_dev_hooks().lv_up_choices = [](unit_t&, int32_t, int32_t) {};
    unit_t u;
    u.race = 11;
    u.lv = 1;
    u.cls = 1;
    lvup_steps_t r{};
    r.kind = 1;
    lvup_plan_cls(u, 1, 1, r);
    EXPECT_EQ(r.feats, 3) << "a new character counts as a first set-up";
    EXPECT_EQ(r.mask, 32);
    EXPECT_TRUE(u.pwrs.has(801)) << "the class level's powers";

    unit_t m;
    m.lv = 1;
    m.cls = 3;
    lvup_steps_t s{};
    s.kind = 2;
    lvup_plan_cls(m, 3, 1, s);
    EXPECT_EQ(s.mask, 32 + 64);
    EXPECT_EQ(s.spls, 2) << "two a level, with two to choose from";
    EXPECT_EQ(s.spl_cls, 3);
    EXPECT_EQ(s.spl_cls_lv, 1);
    for (int32_t id : {901, 902, 906}) m.pwrs.add(id, false);
    lvup_steps_t none{};
    none.kind = 2;
    lvup_plan_spls(m, 3, none);
    EXPECT_EQ(none.mask, 0) << "nothing left to choose";
    EXPECT_EQ(none.spls + none.spl_cls + none.spl_cls_lv, 0);

    // An arcane advancer plans the spells of the classes it advances: every spell of a priest at
    // once, the mage's as a choice at the mage's advanced level.
    unit_t a;
    a.lv = 4;
    a.clss = {2, 1, 3, 1, 11, 2};
    a.adv_cores = {11, 2, 11, 3};
    lvup_steps_t t{};
    t.kind = 2;
    lvup_plan_cls(a, 11, 2, t);
    EXPECT_EQ(held(a, spl_ids_lua), (ints{165, 900, 904, 905})) << "priest spells at 1 + 2 levels";
    EXPECT_EQ(t.spl_cls, 3);
    EXPECT_EQ(t.spl_cls_lv, 3);
    EXPECT_EQ(t.spls, 2);
    EXPECT_EQ(t.mask & 64, 64);
}

// The party: three members behind the hooks, the track box and the pick recorded.
class ULvDevPtyTest : public ULvDevTest {
protected:
    void SetUp() override
    {
        ULvDevTest::SetUp();
        xp_tables_init();
        for (int i = 0; i < 3; ++i) pty.push_back(unit_t::from_bld(1, 0, 0, Str(u"M"), Str(), Str()));
        pty[0]->xp = xp_for_lv(5);
        pty[1]->xp = xp_for_lv(3);
        pty[2]->xp = xp_for_lv(7);
        for (auto& u : pty) u->hp = 10;
        xp_hooks().pty_members = [this] {
            std::vector<unit_t*> v;
            for (auto& u : pty) v.push_back(u.get());
            v.push_back(nullptr);
            return v;
        };
        u_lv_dev_hooks().trk_box = [this](int32_t& v, int32_t lo, int32_t hi, const Str&) {
            box = {v, lo, hi};
            v = pick_lv;
            return pick_lv > 0;
        };
    }
    std::vector<std::unique_ptr<unit_t>> pty;
    std::array<int32_t, 3> box{};  // start, low, high
    int32_t pick_lv = 0;
};

TEST_F(ULvDevPtyTest, CountsAndTheLevelChoice)
{
    EXPECT_TRUE(plyr_pty_can_lv_up());
    EXPECT_EQ(plyr_pty_lv_up_count(), 3);
    pty[1]->hp = 0;
    pty[2]->bld = bld_none;
    EXPECT_EQ(plyr_pty_lv_up_count(), 2) << "the dead do not count";
    EXPECT_EQ(plyr_pty_lv_up_dlg(true), 1) << "only built members";
    pty[1]->hp = 10;
    pty[2]->bld = 1;

    pick_lv = 0;
    EXPECT_EQ(plyr_pty_lv_up_dlg(false), 0) << "cancelled";
    EXPECT_EQ(box, (std::array<int32_t, 3>{7, 2, 7}));
    EXPECT_EQ(pty[0]->lv, 1);

    pick_lv = 5;
    EXPECT_EQ(plyr_pty_lv_up_dlg(false), 3);
    EXPECT_EQ(pty[0]->lv, 5);
    EXPECT_EQ(pty[1]->lv, 3) << "no further than its experience";
    EXPECT_EQ(pty[2]->lv, 5);

    int32_t asked_max = -1, asked_flags = -1;
    u_pwr_q_hooks().sel_pcs_dlg_run = [&](const std::vector<unit_t*>&, int32_t max, int32_t flags,
                                          std::vector<unit_t*>&) {
        asked_max = max;
        asked_flags = flags;
        return false;
    };
    EXPECT_EQ(plyr_pty_lv_up_dlg(false), 0) << "nobody picked";
    EXPECT_EQ(asked_flags, 0x1000) << "every candidate starts checked";
    EXPECT_EQ(asked_max, 0) << "no cap, so no count in the title";
    EXPECT_EQ(pty[2]->lv, 5);
    u_pwr_q_hooks().sel_pcs_dlg_run = [this](const std::vector<unit_t*>& c, int32_t, int32_t, std::vector<unit_t*>& out) {
        EXPECT_EQ(c.size(), 1u);
        out = {pty[2].get()};
        return true;
    };
    pick_lv = 99;
    EXPECT_EQ(plyr_pty_lv_up_dlg(false), 1);
    EXPECT_EQ(pty[2]->lv, 7) << "a picked level beyond the range is held to it";
}

TEST_F(ULvDevPtyTest, FirstLevelUpRunsTheDialogUntilCancelled)
{
    std::vector<int32_t> asked;
    int32_t cancel_at = 0;
    u_lv_dev_hooks().lv_up_dlg = [&](unit_t& u) {
        asked.push_back(u.lv);
        if (static_cast<int32_t>(asked.size()) == cancel_at) return false;
        u_gain_lvs(u, 0, 1, true);
        return true;
    };
    cancel_at = 3;
    plyr_pty_first_lv_up();
    EXPECT_EQ(asked, (ints{1, 2, 3}));
    EXPECT_EQ(pty[0]->lv, 3);
    EXPECT_EQ(pty[1]->lv, 1) << "stopped at the cancelled dialog";

    asked.clear();
    cancel_at = 0;
    pty[1]->hp = 0;
    plyr_pty_first_lv_up();
    EXPECT_EQ(asked, (ints{3, 4, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(pty[1]->lv, 1);
    EXPECT_EQ(pty[2]->lv, 7);

    // A dialog that takes no level is not asked again and again.
    asked.clear();
    pty[1]->hp = 10;
    u_lv_dev_hooks().lv_up_dlg = [&](unit_t& u) {
        asked.push_back(u.lv);
        return true;
    };
    plyr_pty_first_lv_up();
    EXPECT_EQ(asked, ints{1});
}

TEST_F(ULvDevPtyTest, RaiseToLevelAndLevelUpOne)
{
    unit_t& u = *pty[0];
    u_raise_to_lv(u, 1, rtl_set_xp | rtl_gain);
    EXPECT_EQ(u.lv, 1);
    u.xp = 0;
    u_raise_to_lv(u, 4, rtl_set_xp);
    EXPECT_EQ(u.lv, 1);
    EXPECT_EQ(u.xp, xp_for_lv(4));
    u_raise_to_lv(u, 4, rtl_gain);
    EXPECT_EQ(u.lv, 4);
    u_lv_up_to(u, 0, 3, true);
    EXPECT_EQ(u.lv, 4);

    std::vector<Str> logged;
    msg_log_hook() = [&](const Str& s) { logged.push_back(s); };
    u_lv_dev_hooks().lvup_text = [](const unit_t& v) { return str_fmt(u"up %d", v.lv); };
    int preps = 0;
    u_gen_hooks().auto_prep_spls = [&](unit_t&) { ++preps; };
    u_lv_up_one(u, false);
    EXPECT_EQ(u.lv, 5);
    EXPECT_EQ(preps, 1);
    EXPECT_EQ(logged, std::vector<Str>{Str(u"up 5")});

    unit_t loose;
    loose.lv = 2;
    loose.bld = bld_none;
    u_lv_up_one(loose, false);
    EXPECT_EQ(logged.size(), 1u);
    u_lv_up_one(loose, true);
    EXPECT_EQ(loose.lv, 2) << "a unit without build only gets the notice";
    EXPECT_EQ(logged.size(), 2u);
    msg_log_hook() = nullptr;
}

// The bundled data after the real start-up loaders, with the development hooks bound.
class ULvDevBundledTest : public ULvDevTest {
protected:
    void SetUp() override
    {
        ULvDevTest::SetUp();
        for (const hr_t& h : hr_tbl)
            if (h.var != nullptr) saved_hrs_.push_back(*h.var);
        reset_tables();
        bundled_texts_in();
        lua_open_all();
        bundled_unit_rules_load();
    }
    void TearDown() override
    {
        bundled_unit_rules_reset();
        size_t i = 0;
        for (const hr_t& h : hr_tbl)
            if (h.var != nullptr && i < saved_hrs_.size()) *h.var = saved_hrs_[i++];
        ULvDevTest::TearDown();
        config_close();
    }

private:
    std::vector<int32_t> saved_hrs_;  // every house rule's value before the start-up loaders
};

TEST_F(ULvDevBundledTest, AVeteranRaisedToLevel10)
{
    ASSERT_EQ(u8(u_bld_by_id(130).k), "bld_veteran");
    std::unique_ptr<unit_t> u = unit_t::from_bld(130, 0, 0, Str(u"Vet"), Str(), Str());
    const ints list = u_bld_by_id(130).pwrs;
    const auto taken = [&] { return held(*u, list); };
    std::vector<ints> by_lv{taken()};
    ints order, raised_at;
    for (int32_t L = 2; L <= 10; ++L) {
        const int32_t str = u->abis[0];
        u_gain_lvs(*u, 0, 1, L == 10);
        if (u->abis[0] != str) raised_at.push_back(L);
        ints now = taken(), added;
        for (int32_t id : now)
            if (std::find(by_lv.back().begin(), by_lv.back().end(), id) == by_lv.back().end()) added.push_back(id);
        by_lv.push_back(now);
        order.insert(order.end(), added.begin(), added.end());
        SCOPED_TRACE(L);
        // A bonus feat at even levels, a regular one at levels divisible by 3.
        const int32_t want = (L % 3 == 0 ? 1 : 0) + (L % 2 == 0 ? 1 : 0);
        EXPECT_EQ(static_cast<int32_t>(added.size()), want);
    }
    // Level 1: the build's class choice 606 and two feats; then the rest of the list in its order,
    // 606 being held already.
    EXPECT_EQ(by_lv[0], (ints{13, 600, 606}));
    EXPECT_EQ(order, (ints{601, 604, 605, 639, 628, 607, 602, 630}));
    EXPECT_EQ(raised_at, (ints{4, 8}));
    EXPECT_EQ(u->lv, 10);
    const u_bld_t& b = u_bld_by_id(130);
    std::array<int32_t, 6> want = b.init_abis;
    want[0] += 2 + 2;  // the human's free +2 and the raises at 4 and 8
    EXPECT_EQ(u->abis, want);
    EXPECT_EQ(u->abis4, (std::array<int32_t, 6>{2, 0, 0, 0, 0, 0}));
    EXPECT_GT(u->hp, 0);
    EXPECT_EQ(u->clss_rec, (ints{1, 10}));
}

}  // namespace u_lv_dev_test
