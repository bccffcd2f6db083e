// The battle AI: levels and melee type, hurt and cell values, the fixed first choices, and the
// planner's steps on small maps, with a scripted scorer in place of the quick one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "app/ani.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "battle/loop/battle_bind.h"
#include "battle/ai/btl_ai.h"
#include "battle/field/btl_light.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_query.h"
#include "battle/btl_test_util.h"
#include "battle/field/btl_vis.h"
#include "battle/field/btl_walk.h"
#include "battle/loop/btl_loop.h"
#include "battle/loop/btl_state.h"
#include "items/itm.h"
#include "items/itm_db.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/ex_info.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "battle/resolve/btl_roll.h"
#include "units/record/u_eqpts.h"
#include "support/hook_census_gen.h"
#include "units/stats/u_calc_atk.h"
#include "units/stats/u_stat_q.h"
#include "units/u_hooks.h"

namespace btl_ai_test {

// Texts and conditions of the fixture: condition 24 is curable with a severity of 30; the
// flyer's notice.
const char* const script =
    "ai_types = { [1] = { n = 'Instinct' }, [2] = { n = 'Tactics' }, [3] = { n = 'Cunning' } }\n"
    "_conds_cure = { 24 }\n"
    "conds_data = { [24] = { k = 'sick', n = 'Sickened', dur = 'perm', sev_v = 30 } }\n"
    "s_cant_fly_to = 'Cannot land there.'\n";

// Action ids of the fixture: a strike (reach 1), a shot (range 8), a help spell, a summoning.
constexpr int32_t act_strike = 2, act_shoot = 3, act_heal = 163, act_summon = 125;

// Scorer call: where the unit stood, what it aimed at, with which id and kind.
struct call_t {
    pt_t from;
    pt_t tgt;
    int32_t id;
    int32_t kind;
};

class AiTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        ASSERT_TRUE(run(script));
        conds_reset();
        load_conds();
        pwrs_free();
        sketch(true);
        ai_types_reset();
        battle_bind();
        bf_fog_mode(0);
        saved_rnd_ = rnd_last;
        // The scripted scorer: the table's score of the target cell, every call written down.
        ai_hooks().act_score = [this](unit_t& u, btl_order_t& o, const act_t&, int32_t kind) {
            calls.push_back({u.pos, {o.x, o.y}, o.id, kind});
            return score ? score(u, o, kind) : 0.0;
        };
    }
    void TearDown() override
    {
        rnd_seed(saved_rnd_);
        bf_fog_mode(1);
        ai_types_reset();
        pwrs_free();
        conds_reset();
        LuaTest::TearDown();
    }

    // Sketch: the action records; without move the units cannot walk.
    static void sketch(bool move)
    {
        if (move)
            act(1, 0, -12, 0).flags = 0x10000;
        act(4, 0, 0, 2);
        act(8, 0, 0, 3);
        act(9, 0, 1, 3);
        act(10, 0, 0, 0);
        act(act_strike, 1, 1, 3);
        act(act_shoot, 2, 8, 3);
        act(act_heal, 0, 1, 3);
        act(act_summon, 0, 4, 3);
    }
    static act_t& act(int32_t id, int32_t atk, int32_t rng, int32_t cost)
    {
        act_t& a = static_cast<act_t&>(*pwr_new(id, true));
        a.atk = atk, a.def = atk != 0 ? 1 : 0, a.rng = rng, a.cost = cost;
        return a;
    }

    // Add: a unit of a side at a cell with speed 6 (three cells), 20 hit points and abilities 10.
    unit_t& add(int32_t side, pt_t pos, std::vector<int32_t> acts = {})
    {
        unit_t& u = b_->add(u_spec_t(side, pos, {}, 0, 20));
        u.drv[drv_max_hp] = 20;
        u.drv[drv_spd] = 6;
        u.btl.act_lv = 4;
        u.init_abis[3] = 10;
        for (int32_t i = 0; i < 6; ++i)
            u.drv[size_t(drv_abi + i)] = 10;
        for (int32_t id : acts)
            u.pwrs.add(id, false);
        (side == 0 ? btl_st().side_a : btl_st().side_b).push_back(&u);
        return u;
    }
    void map(const std::vector<std::string>& rows)
    {
        b_.reset();  // the old battle's end would empty the new one
        b_ = std::make_unique<btl_scope_t>(rows);
    }
    static void give(unit_t& u, int32_t id, unit_t* src = nullptr)
    {
        cond_app_t a;
        a.id = id;
        a.src = src;
        u.conds.conds[id] = a;
    }
    // Cells the scorer was called from, once each.
    std::set<std::pair<int32_t, int32_t>> from_cells() const
    {
        std::set<std::pair<int32_t, int32_t>> s;
        for (const call_t& c : calls)
            s.insert({c.from.x, c.from.y});
        return s;
    }
    // Orders: the unit's queue as "id@x,y/flags" words.
    static std::string orders(const unit_t& u)
    {
        std::string s;
        for (const btl_order_t& o : u.btl.orders) {
            if (!s.empty())
                s += ' ';
            s += std::to_string(o.id) + "@" + std::to_string(o.x) + "," + std::to_string(o.y);
            if (o.flags != 0)
                s += "/" + std::to_string(o.flags);
        }
        return s;
    }

    std::function<double(unit_t& u, btl_order_t& o, int32_t kind)> score;  // scripted score
    std::vector<call_t> calls;                                            // scorer calls in order
    std::unique_ptr<btl_scope_t> b_;                                      // the battle
    hook_state_guard_t hooks_;                                            // every hook put back
    int saved_rnd_ = 0;                                                   // generator before
};

TEST_F(AiTest, LevelByRule)
{
    map({"..."});
    btl_diff_cfg_t cfg;
    u_calc2_hooks().btl_diff_cfg = [&cfg] { return cfg; };
    struct row_t {
        const char* what;
        int32_t side;
        int32_t enmy_ai;
        bool no_int;
        int32_t init_int;
        int32_t level;
    } rows[] = {
        {"player side, dull", 0, 1, true, 3, 3},
        {"enemy, setting 1", 1, 1, false, 14, 1},
        {"enemy, setting 2", 1, 2, true, 3, 2},
        {"neutral, setting 3", 3, 3, false, 3, 3},
        {"setting 4 is no setting", 1, 4, false, 9, 2},
        {"no intelligence score", 1, 0, true, 18, 1},
        {"intelligence 12", 1, 0, false, 12, 3},
        {"intelligence 11", 1, 0, false, 11, 2},
        {"intelligence 8", 1, 0, false, 8, 2},
        {"intelligence 7", 1, 0, false, 7, 1},
    };
    for (const row_t& r : rows) {
        unit_t& u = add(r.side, {0, 0});
        cfg.enmy_ai = r.enmy_ai;
        u.drv[size_t(drv_abi_none + 3)] = r.no_int ? 1 : 0;
        u.init_abis[3] = r.init_int;
        EXPECT_EQ(ai_level(u), r.level) << r.what;
        EXPECT_EQ(ai_level_bits(u), 1 << r.level) << r.what;
    }
}

TEST_F(AiTest, ConstructsPlanAdvancedTactics)
{
    // Race 40 is of the constructs ("cons", creature flag 0x8): level 3 even without intelligence.
    ASSERT_TRUE(run("races = { [40] = { k = 'golem', flags = 0x8 } }"));
    races_reset();
    load_races();
    map({"..."});
    unit_t& u = add(1, {0, 0});
    u.race = 40;
    u.drv[size_t(drv_abi_none + 3)] = 1;
    const int32_t lv = ai_level(u);
    u.race = 0;
    const int32_t lv_plain = ai_level(u);
    races_reset();
    EXPECT_EQ(lv, 3);
    EXPECT_EQ(lv_plain, 1);
}

TEST_F(AiTest, TypeTextsByLevel)
{
    EXPECT_EQ(ai_type_text(1).k.view(), u"ai_inst");
    EXPECT_EQ(ai_type_text(2).n.view(), u"Tactics");
    EXPECT_EQ(ai_type_text(3).k.view(), u"ai_tac2");
    for (int32_t i : {0, 4, 7, -1})
        EXPECT_TRUE(ai_type_text(i).n.empty() && ai_type_text(i).k.empty()) << i;
    // Without the text table the records keep their keys and have no texts.
    ASSERT_TRUE(run("ai_types = nil"));
    ai_types_reset();
    EXPECT_EQ(ai_type_text(2).k.view(), u"ai_tac");
    EXPECT_TRUE(ai_type_text(2).n.empty());
}

TEST_F(AiTest, MeleeTypeByBuildAndClass)
{
    map({"..."});
    unit_hooks().bld_flags = [](int32_t b) { return b == 7 ? 0x1u : 0u; };
    const std::vector<int32_t> saved = clss_cmn_mle;
    clss_cmn_mle = {5};
    struct row_t {
        const char* what;
        int32_t bld;
        int32_t cls;
        bool melee;
    } rows[] = {
        {"build with flag 0x1", 7, 1001, false},
        {"build without it", 3, 2, true},
        {"unit type class", 0, 1001, true},
        {"class 1000", 0, 1000, false},
        {"common melee class", 0, 5, true},
        {"other class", 0, 2, false},
    };
    for (const row_t& r : rows) {
        unit_t& u = add(1, {0, 0});
        u.bld = r.bld;
        u.cls = r.cls;
        EXPECT_EQ(ai_is_melee(u), r.melee) << r.what;
    }
    // Without "_clss_cmn_mle" no class is a common melee class; the other rules still hold.
    clss_cmn_mle.clear();
    for (const row_t& r : rows) {
        unit_t& u = add(1, {0, 0});
        u.bld = r.bld;
        u.cls = r.cls;
        EXPECT_EQ(ai_is_melee(u), r.cls == 5 ? false : r.melee) << r.what << ", no common melee classes";
    }
    clss_cmn_mle = saved;
}

TEST_F(AiTest, HurtValue)
{
    map({"..."});
    struct row_t {
        int32_t hp, tmp, max;
        bool sick;
        int32_t v;
    } rows[] = {
        {10, 0, 20, false, 50}, {11, 0, 20, false, 45}, {10, 5, 20, false, 25}, {1, 0, 3, false, 66},
        {20, 0, 20, false, 0},  {5, 0, 0, false, 0},    {10, 0, 20, true, 80},  {25, 0, 20, true, 30},
    };
    for (const row_t& r : rows) {
        unit_t& u = add(0, {0, 0});
        u.hp = r.hp, u.tmp_hp = r.tmp, u.drv[drv_max_hp] = r.max;
        if (r.sick)
            give(u, 24);
        EXPECT_EQ(ai_hurt_value(u), r.v) << r.hp << "+" << r.tmp << "/" << r.max << (r.sick ? " sick" : "");
    }
}

TEST_F(AiTest, CellValueSumsInSixtyFourBits)
{
    map({"..........", ".........."});
    unit_t& a = add(1, {0, 0});
    unit_t& b = add(1, {9, 1});
    a.hp = 2000000, a.tmp_hp = 0, a.drv[drv_def + 1] = 40;
    b.hp = 3, b.tmp_hp = 2, b.drv[drv_def + 1] = -4;  // armour below 1 counts 1
    ai_scratch().hostiles = {&a, &b};
    // a: 2000000 x 40 x 82; b: 5 x 1 x 0.
    EXPECT_EQ(ai_cell_value({9, 1}, false), int64_t(2000000) * 40 * 82);
    EXPECT_EQ(ai_cell_value({9, 1}, true), -int64_t(2000000) * 40 * 82);
    ai_scratch().hostiles.clear();
}

TEST_F(AiTest, FixedFirstChoices)
{
    struct row_t {
        const char* what;
        std::function<void(unit_t&)> set;
        const char* orders;
    } rows[] = {
        {"gripping", [](unit_t& u) { give(u, fid::cond_gripping); }, "10@1,0"},
        {"prone", [](unit_t& u) { give(u, fid::cond_prone); }, "8@1,0"},
        {"no hostile", [](unit_t&) {}, "10@1,0"},
    };
    for (const row_t& r : rows) {
        map({"...."});
        unit_t& u = add(1, {1, 0}, {act_strike});
        r.set(u);
        ai_take_turn(u);
        EXPECT_EQ(orders(u), r.orders) << r.what;
    }
}

TEST_F(AiTest, OutOfAmmunitionSwapsToTheSetInUse)
{
    itm_db_clear();
    itm_t& bow = itm_db().by_id[302];
    bow.t = 1, bow.wpn.hands = 2, bow.wpn.wflags = wf_rng;
    map({"....", "...."});
    unit_t& u = add(1, {1, 0}, {act_shoot});
    add(0, {3, 1});
    u.eqpts.eqps[0] = itm2_t(302, 1);
    u.eqpts.eqps[0].owner = &u;
    const bool out = u_ammo_out(u);
    ai_take_turn(u);
    itm_db_clear();
    ASSERT_TRUE(out) << "the fixture's bow has no arrows";
    ASSERT_EQ(u.btl.orders.size(), 1u);
    EXPECT_EQ(u.btl.orders[0].id, 4);
    EXPECT_EQ(u.btl.orders[0].arg, -3);
}

TEST_F(AiTest, UnitThatCannotMovePlansFromItsOwnCell)
{
    pwrs_free();
    sketch(false);
    map({".....", ".....", "....."});
    unit_t& u = add(1, {1, 1}, {act_strike});
    add(0, {4, 1});
    score = [](unit_t&, btl_order_t& o, int32_t) { return o.id == act_strike ? 10.0 : 0.0; };
    ai_take_turn(u);
    EXPECT_EQ(from_cells(), (std::set<std::pair<int32_t, int32_t>>{{1, 1}}));
    EXPECT_EQ(orders(u), "10@1,1") << "nothing worth doing from its cell and no approach: the turn ends";
}

TEST_F(AiTest, PlannerLeavesUnitAndGeneratorAsTheyWere)
{
    map({"........", "........", "........", "........"});
    unit_t& u = add(1, {1, 1}, {act_strike, act_shoot, act_heal});
    add(0, {6, 2});
    add(0, {5, 3});
    u.btl.act_lv = 4, u.btl.turn_flags = 0x10, u.btl.facing = 3;
    unit_t& hurt = add(1, {2, 3});
    hurt.hp = 5;
    score = [](unit_t& a, btl_order_t& o, int32_t) { return double(10 + a.pos.x + o.x); };
    crt_srand(77);
    ai_take_turn(u);
    const int draw_after = rnd();
    crt_srand(77);
    const int draw_clean = rnd();
    EXPECT_EQ(draw_after, draw_clean) << "planning drew from the generator";
    EXPECT_EQ(u.pos, (pt_t{1, 1}));
    EXPECT_EQ(u.btl.act_lv, 4);
    EXPECT_EQ(u.btl.turn_flags, 0x10);
    EXPECT_EQ(u.btl.facing, 3);
    EXPECT_FALSE(calls.empty());
    EXPECT_FALSE(u.btl.orders.empty());
}

TEST_F(AiTest, EqualPlansInstinctKeepsTheFirstTacticsThePosition)
{
    // Every strike at an enemy scores the same. The instinct unit keeps the first plan found, from
    // its own cell; the tactical melee unit takes the cell of the best position value among those
    // its move reaches (A's threat stops it beside A): (2, 0) and (2, 2) are nearest to both
    // enemies, and of those two the first found stays.
    //   . . . . . .
    //   . U A . B .
    //   . . . . . .
    for (int32_t intel : {5, 14}) {
        map({"......", "......", "......"});
        unit_t& u = add(1, {1, 1}, {act_strike});
        u.init_abis[3] = intel;
        u.cls = 1001;  // melee
        for (pt_t p : {pt_t{2, 1}, pt_t{4, 1}}) {
            unit_t& e = add(0, p);
            e.drv[drv_def + 1] = 10;
            e.btl.aoo_made = 9;  // no attacks of opportunity: every move is as safe as staying
        }
        score = [](unit_t&, btl_order_t& o, int32_t) {
            const unit_t* t = btl_unit_at({o.x, o.y});
            return o.id == act_strike && t != nullptr && t->btl.side == 0 ? 40.0 : 0.0;
        };
        ai_take_turn(u);
        if (intel == 5)
            EXPECT_EQ(orders(u), "2@2,1") << "instinct: the first plan, from its own cell";
        else
            EXPECT_EQ(orders(u), "1@2,0/262144 2@2,1") << "tactics: nearer to both enemies";
    }
}

TEST_F(AiTest, RangedUnitKeepsCellsBetweenNearestDistanceAndRange)
{
    // The shooter is at squared distance 9 from its nearest enemy; max_rng 10 keeps its own cell,
    // its four neighbours and the cells at squared distance 9 or 10 from the enemy. At 11 it keeps
    // every reachable cell.
    for (int32_t ex : {4, 5}) {
        map({"..........", "..........", "..........", "..........", "..........", ".........."});
        pwrs_free();
        sketch(true);
        static_cast<act_t&>(const_cast<Pwr&>(pwr_by_id(act_shoot))).rng = 10;
        unit_t& u = add(1, {1, 2}, {act_shoot});
        u.cls = 2;  // not melee
        const pt_t e = ex == 4 ? pt_t{4, 2} : pt_t{4, 0};  // squared distance 9, or 9 + 4 = 13
        add(0, e);
        score = [](unit_t&, btl_order_t&, int32_t) { return 0.0; };
        calls.clear();
        ai_take_turn(u);
        std::set<std::pair<int32_t, int32_t>> want;
        for (pt_t c : ai_scratch().reach) {
            const int64_t du = int64_t(c.x - 1) * (c.x - 1) + int64_t(c.y - 2) * (c.y - 2);
            const int64_t de = int64_t(c.x - e.x) * (c.x - e.x) + int64_t(c.y - e.y) * (c.y - e.y);
            const int64_t D = ex == 4 ? 9 : 13;
            if (du <= 1 || D > 10 || (de >= D && de <= 10))
                want.insert({c.x, c.y});
        }
        EXPECT_EQ(from_cells(), want) << "enemy at squared distance " << (ex == 4 ? 9 : 13);
        if (ex == 4) {
            EXPECT_EQ(want.size(), 5u + 4u - 1u) << "own cell, four neighbours, and (1,1)/(1,3) already among them";
        } else {
            EXPECT_EQ(want.size(), ai_scratch().reach.size());
        }
    }
}

TEST_F(AiTest, RangedReachFilterTable)
{
    // The filter itself, on a fixed reach: the shooter at (0, 0) after a move range of the whole
    // open field, the enemy at (3, 0).
    map({"........", "........", "........", "........"});
    unit_t& u = add(1, {0, 0}, {act_shoot});
    u.cls = 2;
    static_cast<act_t&>(const_cast<Pwr&>(pwr_by_id(act_shoot))).rng = 10;
    add(0, {3, 0});
    score = [](unit_t&, btl_order_t&, int32_t) { return 0.0; };
    ai_take_turn(u);
    // Cells at squared distance 9 or 10 from (3, 0) within reach, plus (0,0), (1,0), (0,1).
    const std::set<std::pair<int32_t, int32_t>> all = from_cells();
    for (auto [x, y] : all) {
        const int64_t de = int64_t(x - 3) * (x - 3) + int64_t(y) * y;
        const bool near_u = x * x + y * y <= 1;
        EXPECT_TRUE(near_u || de == 9 || de == 10) << x << "," << y << " kept at " << de;
    }
    EXPECT_TRUE(all.count({0, 1}) && all.count({1, 0}) && all.count({0, 0}));
    EXPECT_TRUE(all.count({3, 3})) << "(3,3) is at 9";
    EXPECT_TRUE(all.count({2, 3})) << "(2,3) is at 10";
    EXPECT_EQ(all.count({0, 2}), 0u) << "(0,2) is at 13";
    EXPECT_EQ(all.count({2, 0}), 0u) << "(2,0) is at 1, nearer than the unit";
}

TEST_F(AiTest, EnemyOutOfFullViewIsApproached)
{
    // Dim field: the unit has no low-light vision, so the enemy is seen but not fully; the attack
    // step is skipped and the unit walks toward it, stopping on sight. A blind unit (condition
    // flag 0x80) never waits to see and shoots anyway.
    for (bool blind : {false, true}) {
        map({"..........", "..........", ".........."});
        unit_t& u = add(1, {0, 1}, {act_shoot});
        add(0, {6, 1});
        u.conds.flags = blind ? ai_c::cfl_blind : 0;
        btl_light_start(lit_dim);
        score = [](unit_t&, btl_order_t&, int32_t) { return 30.0; };
        calls.clear();
        ai_take_turn(u);
        btl_light_end();
        if (!blind) {
            EXPECT_TRUE(calls.empty());
            ASSERT_EQ(u.btl.orders.size(), 1u) << orders(u);
            EXPECT_EQ(u.btl.orders[0].id, 1);
            EXPECT_EQ(u.btl.orders[0].flags & ord_stop_on_sight, ord_stop_on_sight);
            EXPECT_GT(u.btl.orders[0].x, 0);
        } else {
            EXPECT_FALSE(calls.empty());
            ASSERT_FALSE(u.btl.orders.empty());
            EXPECT_EQ(u.btl.orders.back().id, act_shoot) << orders(u);
        }
    }
}

TEST_F(AiTest, SecondSummonNotPlannedWhileTheFirstStands)
{
    for (bool first_stands : {false, true}) {
        map({"........", "........", "........"});
        unit_t& u = add(1, {1, 1}, {act_summon});
        add(0, {6, 1});
        if (first_stands) {
            unit_t& s = add(1, {2, 2});
            s.btl.sum.summoner = &u;
            s.btl.sum.pwr = act_summon;
        }
        ai_take_turn(u);
        const bool summons = !u.btl.orders.empty() && u.btl.orders.back().id == act_summon;
        EXPECT_EQ(summons, !first_stands) << orders(u);
    }
}

TEST_F(AiTest, HelpStepFromHurtValueFifty)
{
    for (int32_t hp : {10, 11}) {  // hurt values 50 and 45... 49 needs max 100
        map({"........", "........"});
        unit_t& u = add(1, {1, 0}, {act_heal, act_strike});
        unit_t& ally = add(1, {3, 1});
        ally.drv[drv_max_hp] = 100;
        ally.hp = hp == 10 ? 50 : 51;  // hurt 50, then 49
        add(0, {7, 1});
        score = [](unit_t&, btl_order_t& o, int32_t kind) { return kind == 1 && o.id == act_heal ? 75.0 : 0.0; };
        calls.clear();
        ai_take_turn(u);
        const bool helped = std::any_of(calls.begin(), calls.end(), [](const call_t& c) { return c.kind == 1; });
        EXPECT_EQ(helped, hp == 10) << "ally hurt " << (hp == 10 ? 50 : 49);
        if (hp == 10) {
            ASSERT_FALSE(u.btl.orders.empty());
            EXPECT_EQ(u.btl.orders.back().id, act_heal) << orders(u);
        }
    }
}

TEST_F(AiTest, AssistWakesSleepingAllyUnlessInstinct)
{
    for (int32_t intel : {5, 10}) {
        map({"........", "........", "........"});
        unit_t& u = add(1, {1, 1}, {act_strike});
        u.init_abis[3] = intel;
        unit_t& ally = add(1, {3, 1});
        give(ally, fid::cond_sleep);
        add(0, {7, 2});
        ai_take_turn(u);
        if (intel == 5) {
            EXPECT_TRUE(u.btl.orders.empty() || u.btl.orders.back().id != 9) << orders(u);
        } else {
            ASSERT_EQ(u.btl.orders.size(), 2u) << orders(u);
            EXPECT_EQ(u.btl.orders[0].id, 1);
            EXPECT_EQ(u.btl.orders[1].id, 9);
            EXPECT_EQ(u.btl.orders[1].x, 3);
            EXPECT_EQ(u.btl.orders[1].y, 1);
        }
    }
}

TEST_F(AiTest, StrongerSleeperIsWokenBeforeTheAttackAWeakerOneAfter)
{
    // An enemy stands in reach and a sleeping ally beside the unit: a stronger sleeper is woken
    // before any attack; a weaker one waits while there is something to strike.
    for (int32_t ally_str : {14, 8}) {
        map({"......", "......", "......"});
        unit_t& u = add(1, {1, 1}, {act_strike});
        u.init_abis[3] = 10;
        u.drv[drv_abi] = 12;
        unit_t& ally = add(1, {1, 2});
        ally.drv[drv_abi] = ally_str;
        give(ally, fid::cond_sleep);
        add(0, {2, 1});
        score = [](unit_t&, btl_order_t& o, int32_t) {
            const unit_t* t = btl_unit_at({o.x, o.y});
            return o.id == act_strike && t != nullptr && t->btl.side == 0 ? 40.0 : 0.0;
        };
        ai_take_turn(u);
        ASSERT_FALSE(u.btl.orders.empty());
        EXPECT_EQ(u.btl.orders.back().id, ally_str > 12 ? 9 : act_strike) << "ally strength " << ally_str << ": "
                                                                           << orders(u);
    }
}

TEST_F(AiTest, AttackOfOpportunityDangerSumsHitChances)
{
    map({".....", ".....", "....."});
    unit_t& u = add(1, {2, 1});
    u.drv[drv_def + 1] = 15;
    unit_t& a = add(0, {1, 1});
    unit_t& b = add(0, {3, 1});
    add(0, {0, 0});  // too far to threaten
    for (unit_t* q : {&a, &b})
        q->drv[130] = 1;
    const int32_t d = ai_aoo_danger(u);
    // Each threat's chance that its melee attack value beats armour 15.
    const int32_t each = hit_pct(u_atk_val(a, 1, nullptr), 15);
    EXPECT_EQ(d, each + hit_pct(u_atk_val(b, 1, nullptr), 15));
}

TEST_F(AiTest, HostilesInViewWithinRangeOfTheLastPlan)
{
    map({"..........", ".........."});
    unit_t& u = add(1, {0, 0});
    unit_t& a = add(0, {3, 0});  // squared distance 9
    unit_t& b = add(0, {3, 1});  // squared distance 10
    unit_t gone;                 // no longer in the battle
    gone.pos = {1, 0};
    ai_scratch().hostiles = {&gone, &a, &b};
    ai_scratch().max_rng = 3;
    EXPECT_EQ(ai_hostiles_in_view(u, false), 1) << "9 is within 3 squared, 10 is not";
    ai_scratch().max_rng = 4;
    EXPECT_EQ(ai_hostiles_in_view(u, false), 2);
    EXPECT_EQ(ai_hostiles_in_view(u, true), 1);
    EXPECT_TRUE(ai_hostile_in_view(u));
    ai_scratch().max_rng = 2;
    EXPECT_FALSE(ai_hostile_in_view(u));
    ai_scratch() = ai_scratch_t{};
}

TEST_F(AiTest, ApproachGoesAlongThePathAsFarAsTheMoveReaches)
{
    // Nothing worth doing: the unit walks toward the nearest hostile along the path round the
    // wall's northern end, as far as its move of three cells reaches, flagged to stop on sight;
    // not to (2, 4), the reachable cell nearest to the enemy, where the wall blocks the way.
    //   . . . . . . . .
    //   . . . . . . . .
    //   . . . # . . . .
    //   . . . # . . . .
    //   . . . # . . E .
    //   . U . # . . . .
    //   . . . # . . . .
    map({"........", "........", "...#....", "...#....", "...#....", "...#....", "...#...."});
    unit_t& u = add(1, {1, 5}, {act_strike});
    u.drv[drv_spd] = 3;
    add(0, {6, 4});
    ai_take_turn(u);
    ASSERT_EQ(u.btl.orders.size(), 1u) << orders(u);
    const btl_order_t& o = u.btl.orders[0];
    EXPECT_EQ(o.id, 1);
    EXPECT_EQ(o.flags & ord_stop_on_sight, ord_stop_on_sight);
    EXPECT_EQ(o.y, 2) << orders(u);
}

TEST_F(AiTest, ApproachPathLooksOnlyAtUnitsWithinTheMovesReach)
{
    // The way round the wall's northern end is held by a neutral unit beyond the three cells the
    // unit moves (and farther than the enemy): the search still goes that way, so the unit heads
    // north rather than for the dead end nearest to the enemy, (2, 4).
    //   . . . N . . . .
    //   . . . # . . . .
    //   . . . # . . . .
    //   . . . # . . . .
    //   . . . # . . E .
    //   . U . # . . . .
    //   . . . # . . . .
    map({"........", "...#....", "...#....", "...#....", "...#....", "...#....", "...#...."});
    unit_t& u = add(1, {1, 5}, {act_strike});
    u.drv[drv_spd] = 3;
    add(0, {6, 4});
    add(3, {3, 0});
    ai_take_turn(u);
    ASSERT_EQ(u.btl.orders.size(), 1u) << orders(u);
    EXPECT_EQ(u.btl.orders[0].id, 1);
    EXPECT_EQ(u.btl.orders[0].x, 2) << orders(u);
    EXPECT_EQ(u.btl.orders[0].y, 2) << orders(u);
}

// The planned approach walked out, nobody having pressed the auto-turn button: an enemy, and an
// ally the AI plays while the automatic battle is on, stop on the first cell from which the
// hostile lies within the plan's largest range (the shot's 8 cells) to plan again; an ally the
// player plays walks the whole way.
TEST_F(AiTest, AnAiWalkStopsWhereAHostileComesIntoRange)
{
    struct row_t {
        const char* what;
        int32_t side;
        uint32_t flags;  // bit 10: an ally the AI plays
        int32_t allies;  // the automatic battle switch
        int32_t end_x;   // -1: the planned cell
    };
    const row_t rows[] = {
        {"an enemy", 1, 0, 1, 2},
        {"an enemy with the automatic battle off", 1, 0, 0, 2},
        {"an ally the AI plays", 0, 0x400, 1, 2},
        {"an ally while the automatic battle is off", 0, 0x400, 0, -1},
    };
    const int32_t allies = btl_ai_allies;
    for (const row_t& r : rows) {
        map({"............"});
        unit_t& u = add(r.side, {0, 0}, {act_shoot});
        u.flags = r.flags;
        u.drv[drv_spd] = 12;
        add(r.side == 0 ? 1 : 0, {10, 0});
        btl_ai_allies = r.allies;
        ai_take_turn(u);
        ASSERT_EQ(u.btl.orders.size(), 1u) << r.what << ": " << orders(u);
        const btl_order_t o = u.btl.orders[0];
        ASSERT_EQ(o.id, 1) << r.what << ": " << orders(u);
        ASSERT_GT(o.x, 2) << r.what << ": the planned move goes past the cell where the hostile comes in range";
        EXPECT_EQ(btl_st().auto_turn, 0);
        const int32_t end_x = r.end_x < 0 ? o.x : r.end_x;
        EXPECT_EQ(u_walk_path(u, {o.x, o.y}, o.flags), end_x == o.x ? walk_moved : walk_stopped) << r.what;
        EXPECT_EQ(u.pos, (pt_t{end_x, 0})) << r.what;
    }
    btl_ai_allies = allies;
    ai_scratch() = ai_scratch_t{};
}

// A flyer ordered onto a wall lands short; the red notice is for a unit the player plays, not
// for one the battle AI plays.
TEST_F(AiTest, TheCantFlyNoticeIsForAUnitThePlayerPlays)
{
    struct row_t {
        const char* what;
        int32_t side;
        uint32_t flags;  // bit 10: an ally the AI plays
        int32_t allies;  // the automatic battle switch
        bool notice;
    };
    const row_t rows[] = {
        {"the player's unit", 0, 0, 1, true},
        {"an ally the AI plays", 0, 0x400, 1, false},
        {"that ally with the automatic battle off", 0, 0x400, 0, true},
        {"an enemy", 1, 0, 1, false},
    };
    const int32_t allies = btl_ai_allies;
    for (const row_t& r : rows) {
        map({"..#.#.#", "......."});
        unit_t& w = add(r.side, {0, 0});
        w.eqpts.mv_mode = 1;
        w.pwrs.ents[1274] = std::make_unique<pwr_ent_t>();  // flies
        w.flags = r.flags;
        btl_ai_allies = r.allies;
        ani_mgr().clear();
        EXPECT_EQ(u_walk_path(w, {6, 0}, 0), walk_moved) << r.what;
        EXPECT_EQ(w.pos, (pt_t{5, 0})) << r.what;
        EXPECT_EQ(ani_mgr().count(), r.notice ? 1u : 0u) << r.what;
    }
    ani_mgr().clear();
    btl_ai_allies = allies;
}

// Forced turns.

TEST_F(AiTest, FleeFromTheSourceTheNearestHostileOrNowhere)
{
    struct row_t {
        const char* what;
        int32_t src;    // 0 none, 1 the far enemy, 2 a unit that left the battle
        bool hostile;   // a hostile stands in battle
    } rows[] = {
        {"from the unit that frightened it", 1, true},
        {"no source: from the nearest hostile", 0, true},
        {"source gone: from the nearest hostile", 2, true},
        {"no source, no hostile: end turn", 0, false},
    };
    for (const row_t& r : rows) {
        map({"..........", "..........", ".........."});
        unit_t& u = add(1, {4, 1});
        unit_t* far = nullptr;
        unit_t* near = nullptr;
        if (r.hostile) {
            near = &add(0, {6, 1});  // nearest, to the east
            far = &add(0, {0, 1});   // farther, to the west
        }
        unit_t gone;
        unit_t* src = r.src == 1 ? far : r.src == 2 ? &gone : nullptr;
        give(u, fid::cond_fear_p, src);
        u.conds.flags = 0x20;
        ai_forced_turn(u);
        ASSERT_EQ(u.btl.orders.size(), 1u) << r.what;
        const btl_order_t& o = u.btl.orders[0];
        if (!r.hostile) {
            EXPECT_EQ(o.id, 10) << r.what;
            continue;
        }
        EXPECT_EQ(o.id, 1) << r.what;
        if (r.src == 1)
            EXPECT_GT(o.x, 4) << r.what << ": runs east, away from the west";
        else
            EXPECT_LT(o.x, 4) << r.what << ": runs west, away from the nearest";
        (void)near;
    }
}

TEST_F(AiTest, FleeWhoseFarthestCellIsItsOwnOnlyEndsTheTurn)
{
    // Walled in a one-cell pocket: the movement range holds nothing but the own cell.
    map({"#####", "#...#", "#####"});
    unit_t& u = add(1, {1, 1});
    unit_t& e = add(0, {3, 1});
    add(1, {2, 1});  // an ally blocks the corridor
    give(u, fid::cond_fear_p, &e);
    u.conds.flags = 0x20;
    ai_forced_turn(u);
    EXPECT_EQ(orders(u), "10@1,1");
}

TEST_F(AiTest, ForcedAttackOnNearestAndOwnSide)
{
    for (int32_t cond : {int32_t(fid::pcond_atk_nearest), int32_t(fid::pcond_atk_own_side)}) {
        map({"........", "........"});
        unit_t& u = add(1, {3, 0});
        add(1, {5, 0});   // own side, two cells east
        add(0, {0, 0});   // other side, three cells west
        give(u, cond);
        u.conds.flags = 0x20;
        crt_srand(5);
        ai_forced_turn(u);
        ASSERT_FALSE(u.btl.orders.empty());
        const btl_order_t& a = u.btl.orders.back();
        EXPECT_EQ(a.id, act_strike);
        EXPECT_EQ(a.x, 5) << "the nearest other unit is its ally in both cases";
        EXPECT_EQ(u.pos, (pt_t{3, 0}));
    }
}

TEST_F(AiTest, ApproachHeadsForTheNearestHostileWhateverTheirOrder)
{
    // Hostiles are sorted by squared distance, nearest first: with nothing worth doing the unit
    // walks toward the nearer one, wherever the battle lists it.
    struct row_t {
        pt_t first, second;  // hostiles in the order they join the battle
        int32_t toward;      // the sign of the move's step along the row
    };
    const row_t rows[] = {
        {{0, 0}, {9, 0}, 1},    // 25 against 16
        {{10, 0}, {2, 0}, -1},  // 25 against 9
        {{1, 0}, {10, 0}, -1},  // 16 against 25
    };
    for (const row_t& r : rows) {
        map({"..........."});
        unit_t& u = add(1, {5, 0}, {act_strike});
        add(0, r.first);
        add(0, r.second);
        ai_take_turn(u);
        ASSERT_FALSE(u.btl.orders.empty());
        const btl_order_t& o = u.btl.orders[0];
        EXPECT_EQ(o.id, 1) << orders(u);
        EXPECT_EQ((o.x > 5) - (o.x < 5), r.toward) << orders(u);
    }
}

TEST_F(AiTest, ProvokedAttacksLowerAPlansScore)
{
    // adj = s - danger - aoo: beside a foe that may strike back (a hit chance of 95 against armour
    // 0), a shot worth 100 falls below the same shot worth 90 after a step away, which provokes
    // nothing; when the foe cannot strike, the shot from the unit's own cell stays best.
    struct row_t {
        int32_t aoos;  // attacks of opportunity the foe may make
        bool steps;
    };
    const row_t rows[] = {{1, true}, {0, false}};
    for (const row_t& r : rows) {
        map({".......", ".......", "......."});
        unit_t& u = add(1, {2, 1}, {act_shoot});
        u.drv[drv_def + 1] = 0;
        u.drv[drv_spd] = 2;
        unit_t& foe = add(0, {1, 1});
        foe.drv[130] = r.aoos;
        // The shot at the foe scores 100 from the unit's cell, 90 from any other.
        score = [](unit_t& s, btl_order_t& o, int32_t) {
            if (o.id != act_shoot || o.x != 1 || o.y != 1)
                return 0.0;
            return s.pos == pt_t{2, 1} ? 100.0 : 90.0;
        };
        ai_take_turn(u);
        ASSERT_FALSE(u.btl.orders.empty());
        EXPECT_EQ(u.btl.orders.front().id == 1, r.steps) << orders(u);
        EXPECT_EQ(u.btl.orders.back().id, act_shoot) << orders(u);
        EXPECT_EQ(u.btl.orders.back().x, 1) << orders(u);
    }
}

}  // namespace btl_ai_test

namespace btl_ai_rel_test {

// The relation of an action's targets, by its flags, its area and the help actions.
TEST(AiTgtRelation, ByFlagsAreaAndHelpActions)
{
    const struct {
        int32_t id;
        uint32_t flags;
        int32_t aoe;
        uint32_t want;
    } rows[] = {
        {900, 0x1000000, 2, 0x2004},            // own side only, even with an area
        {fid::pwr_spl_mend, 0x20000, 0, 0x2004},  // a help action without an area
        {fid::pwr_spl_mend, 0x20000, 2, 0x2000},  // the same with an area: any unit
        {900, 0x2000000 | 0x20000, 3, 0x2002},  // hostile units only, though helpful
        {900, 0, 0, 0x2002},                    // hostile without an area
        {900, 0, 2, 0x2000},                    // hostile with an area: any unit
        {900, 0x20000, 0, 0x2000},              // helpful, not a help action
    };
    for (const auto& r : rows) {
        act_t a;
        a.id = r.id;
        a.flags = r.flags;
        a.aoe = r.aoe;
        EXPECT_EQ(ai_tgt_relation(a), r.want) << r.id << " flags " << std::hex << r.flags << " aoe " << r.aoe;
    }
}

}  // namespace btl_ai_rel_test
