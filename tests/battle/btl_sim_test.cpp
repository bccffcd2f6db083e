// Whole battles from a seed: six random level-5 characters under the battle AI against an
// encounter built for them, on a generated battle map, without a battle scene.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "rules/cls.h"
#include "rules/ex_info.h"
#include "rules/mon.h"
#include "rules/rconst.h"
#include "base/lua_sc.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "gui/log.h"
#include "units/record/u_unit.h"

#include "battle/orders/btl_act_ctx.h"
#include "battle/ai/btl_ai.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_loop.h"
#include "battle/ai/btl_action_preview.h"
#include "battle/field/btl_targeting.h"
#include "battle/loop/btl_state.h"
#include "battle/orders/btl_act_run.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_vis.h"
#include "battle/field/btl_walk.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "units/record/u_eqpts.h"
#include "units/powers/u_pwr_q.h"
#include "units/stats/u_stat_q.h"
#include "btl_test_util.h"
#include "support/btl_sim.h"
#include "support/hook_census_gen.h"
#include "support/test_env.h"

namespace {

// The planner, the quick scorer and the order entry the battles run: what a test put in the
// hook, else the real service.
std::function<void(unit_t&)> planner()
{
    const auto& h = btl_hooks().ai_take_turn;
    return h ? h : std::function<void(unit_t&)>(ai_take_turn);
}
std::function<double(unit_t&, btl_order_t&, const act_t&, int32_t)> scorer()
{
    const auto& h = ai_hooks().act_score;
    if (h)
        return h;
    return [](unit_t& u, btl_order_t& o, const act_t& a, int32_t kind) { return double(act_score(u, o, a, kind)); };
}
std::function<bool(unit_t&, const btl_order_t&)> order_entry()
{
    const auto& h = btl_hooks().btl_run_order;
    return h ? h : std::function<bool(unit_t&, const btl_order_t&)>(btl_run_order);
}

// Every unit of the battle as one line: what a look-ahead must leave as it found it.
std::string units_state()
{
    std::string s;
    for (const unit_t* u : btl_st().units) {
        s += std::to_string(u->hp) + "/" + std::to_string(u->pos.x) + "," + std::to_string(u->pos.y) + "/" +
             std::to_string(u->btl.act_lv) + "/" + std::to_string(u->btl.turn_flags) + "/" + std::to_string(u->flags) + "/";
        for (const auto& [id, c] : u->conds.conds)
            s += std::to_string(id) + ":" + std::to_string(c.dur) + " ";
        s += "|";
    }
    return s;
}

class BtlSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data_ = std::make_unique<btl_sim_data_t>(test_env::bundled_program_dir());
        ASSERT_TRUE(data_->ok());
    }
    void TearDown() override
    {
        data_.reset();
        ai_types_reset();
    }

    // Cap: the full cap; every battle can end.
    static int32_t cap() { return 500; }

    hook_state_guard_t hooks_;                // every hook, put back afterwards
    std::unique_ptr<btl_sim_data_t> data_;    // the bundled data
};

TEST_F(BtlSimTest, BundledMonstersCoverEveryAiLevel)
{
    std::set<int32_t> levels;
    for (int32_t id = 1; id < 1000; ++id) {
        if (mon_by_id(id).k.empty())
            continue;
        const std::unique_ptr<unit_t> u = unit_t::from_mon(id, 1);
        if (u) {
            u->btl.side = 1;
            levels.insert(ai_level(*u));
        }
    }
    EXPECT_EQ(levels, (std::set<int32_t>{1, 2, 3}));
    for (int32_t i = 1; i <= 3; ++i)
        EXPECT_FALSE(ai_type_text(i).n.empty()) << "ai_types " << i;
    EXPECT_FALSE(clss_cmn_mle.empty());
}

TEST_F(BtlSimTest, EveryBundledMonsterCanMove)
{
    // A monster whose record and race give no speed stands where it was deployed for the whole
    // battle, however far its foes are.
    std::string still;
    for (int32_t id = 1; id < 1000; ++id) {
        if (mon_by_id(id).k.empty())
            continue;
        const std::unique_ptr<unit_t> u = unit_t::from_mon(id, mon_by_id(id).lv_arn);
        if (u && u->drv[drv_spd] <= 0)
            still += std::to_string(id) + " " + utf8_from_wcs(mon_by_id(id).n.view()) + "\n";
    }
    EXPECT_EQ(still, "");
}

TEST_F(BtlSimTest, OneSeedReplaysAlikeAnotherDiffers)
{
    btl_sim_cfg_t cfg;
    cfg.seed = 11;
    cfg.round_cap = cap();
    const btl_sim_out_t a = btl_sim_run(cfg);
    const btl_sim_out_t b = btl_sim_run(cfg);
    ASSERT_EQ(a.error, "");
    EXPECT_GT(a.orders, 0);
    EXPECT_EQ(btl_sim_first_diff(a.events, b.events), "") << "seed " << cfg.seed << ", events";
    EXPECT_EQ(btl_sim_first_diff(a.log, b.log), "") << "seed " << cfg.seed << ", battle log";
    EXPECT_EQ(a.hash, b.hash);
    cfg.seed = 12;
    const btl_sim_out_t c = btl_sim_run(cfg);
    EXPECT_NE(a.hash, c.hash) << "seeds 11 and 12 played the same battle";
}

TEST_F(BtlSimTest, TheNextBattleReadsNoSearchGridOfTheLastOne)
{
    // Two battles in a row: before its first search, the second reads a grid of its own, never the
    // one the first battle's last search left.
    btl_sim_cfg_t cfg;
    cfg.seed = 11;
    cfg.round_cap = cap();
    ASSERT_EQ(btl_sim_run(cfg).error, "");
    EXPECT_TRUE(bf_srch().cells.empty()) << "the battle's clean-up drops its search grid";
    btl_scope_t s(std::vector<std::string>(9, std::string(9, '.')));
    unit_t& u = s.add({0, {4, 4}});
    EXPECT_FALSE(u_can_shift_to(u, {5, 5})) << "a shift judged on the last battle's grid";
}

TEST_F(BtlSimTest, EveryAiTurnLeavesTheUnitAsItWas)
{
    // At every planned turn of two seeded battles: cell, action points, turn flags, facing and
    // hit points of the unit, and every other unit's cell, are as before; at least one order is
    // queued.
    int32_t turns = 0;
    std::string faults;
    const auto plan = planner();
    ASSERT_TRUE(plan);
    btl_hooks().ai_take_turn = [&](unit_t& u) {
        const u_turn_state_t st = u_turn_state_save(u);
        const int32_t hp = u.hp;
        std::vector<pt_t> cells;
        for (const unit_t* o : btl_st().units)
            cells.push_back(o->pos);
        const size_t queued = u.btl.orders.size();
        plan(u);
        ++turns;
        const u_turn_state_t after = u_turn_state_save(u);
        std::vector<pt_t> cells_after;
        for (const unit_t* o : btl_st().units)
            cells_after.push_back(o->pos);
        if (after.cell != st.cell || after.ap != st.ap || after.tflags != st.tflags || after.facing != st.facing ||
            u.hp != hp || cells_after != cells || u.btl.orders.size() <= queued)
            faults += "turn " + std::to_string(turns) + " of round " + std::to_string(btl_st().round) + "\n";
    };
    for (uint32_t seed : {5u, 6u}) {
        btl_sim_cfg_t cfg;
        cfg.seed = seed;
        cfg.round_cap = cap();
        ASSERT_EQ(btl_sim_run(cfg).error, "");
    }
    EXPECT_GT(turns, 20);
    EXPECT_EQ(faults, "");
}

TEST_F(BtlSimTest, LookAheadsTouchNoUnitGeneratorOrLog)
{
    // With the real scorer bound: every quick score the planner asks for, and a preview of each
    // order it queued, leave every unit, the generator and the pending log text as they were.
    const auto score = scorer();
    const auto plan = planner();
    ASSERT_TRUE(score && plan);
    int32_t scores = 0;
    int32_t previews = 0;
    std::string faults;
    const auto check = [&](const char* what, const std::string& before, uint32_t gen, const std::string& log) {
        if (units_state() != before || crt_state() != gen || utf8_from_wcs(log_buf().view()) != log)
            faults += std::string(what) + " in round " + std::to_string(btl_st().round) + "\n";
    };
    ai_hooks().act_score = [&](unit_t& u, btl_order_t& o, const act_t& a, int32_t kind) {
        const std::string before = units_state();
        const uint32_t gen = crt_state();
        const std::string log = utf8_from_wcs(log_buf().view());
        const double v = score(u, o, a, kind);
        ++scores;
        check("act_score", before, gen, log);
        return v;
    };
    btl_hooks().ai_take_turn = [&](unit_t& u) {
        plan(u);
        for (const btl_order_t& o : u.btl.orders) {
            const std::string before = units_state();
            const uint32_t gen = crt_state();
            const std::string log = utf8_from_wcs(log_buf().view());
            std::vector<stat_marker_t> marks;
            Str text;
            stat_preview(u, o, marks, text);
            int32_t v = 0;
            act_preview_score(u, o, v);
            ++previews;
            check("preview", before, gen, log);
        }
    };
    for (uint32_t seed : {5u, 9u}) {
        btl_sim_cfg_t cfg;
        cfg.seed = seed;
        cfg.round_cap = cap();
        ASSERT_EQ(btl_sim_run(cfg).error, "");
    }
    EXPECT_GT(scores, 100);
    EXPECT_GT(previews, 20);
    EXPECT_EQ(faults, "");
}

TEST_F(BtlSimTest, BattlesThatCannotBeFoughtEndAtOnceOrAtTheCap)
{
    // Nobody to fight: won before any order. A side whose turns plan nothing loses to one that
    // acts. Nobody planning anything: the round cap stops the battle (left, rounds 0..cap).
    const auto plan = planner();
    ASSERT_TRUE(plan);
    struct row_t {
        const char* name;
        bool no_enemies;
        int32_t idle_side;  // side whose turns plan nothing (-1 none, 2 both)
        int32_t cap;
        int32_t result;
    };
    const row_t rows[] = {
        {"no enemies", true, -1, 500, btl_res::won},
        {"enemies idle", false, 1, 500, btl_res::won},
        {"party idle", false, 0, 500, btl_res::lost},
        {"both idle", false, 2, 6, btl_res::left},
    };
    for (const row_t& r : rows) {
        btl_hooks().ai_take_turn = [&](unit_t& u) {
            if (r.idle_side != 2 && u.btl.side != r.idle_side)
                plan(u);
        };
        btl_sim_cfg_t cfg;
        cfg.seed = 3;
        cfg.no_enemies = r.no_enemies;
        cfg.round_cap = r.cap;
        const btl_sim_out_t o = btl_sim_run(cfg);
        ASSERT_EQ(o.error, "") << r.name;
        EXPECT_EQ(o.result, r.result) << r.name;
        if (r.no_enemies)
            EXPECT_EQ(o.orders, 0) << r.name;
        if (r.result == btl_res::left) {
            EXPECT_TRUE(o.capped) << r.name;
            EXPECT_EQ(o.rounds, r.cap + 1) << r.name << ": rounds 0.." << r.cap;
        } else {
            EXPECT_FALSE(o.capped) << r.name;
        }
    }
}

// Hostile battle map sides through the real loaders and set-up. Sides read from the data are held to
// the allowed limits, so those battles are fought. A map of side 0 or 1 (or below) has no cell for a
// side: the set-up says so and nothing is fought, where the units once stood off the map for ever.
TEST_F(BtlSimTest, HostileMapSidesAreHeldOrEndTheSetUp)
{
    struct row_t {
        const char* data;  // the rule constants set in the data script
        int32_t side;      // a map side given to the map build, -1 drawn from the constants
        int32_t lo, hi;    // the map's sides
        bool fought;
    };
    const row_t rows[] = {
        {"_btl_map_sz_min, _btl_map_sz_max = 0, 0", -1, 8, 8, true},
        {"_btl_map_sz_min, _btl_map_sz_max = 1, 1", -1, 8, 8, true},
        {"_btl_map_sz_min, _btl_map_sz_max = -5, -5", -1, 8, 8, true},
        {"_btl_map_sz_min, _btl_map_sz_max = 16, 100000", -1, 16, 64, true},
        {"", 0, 0, 0, false},
        {"", 1, 1, 1, false},
        {"", -5, 0, 0, false},
    };
    lua_State* L = script_context().L;
    // The data's constants are put back however the test ends (a failed assertion returns early).
    struct consts_back_t {
        lua_State* L;
        ~consts_back_t()
        {
            luaL_dostring(L, "_btl_map_sz_min, _btl_map_sz_max = nil, nil");
            rule_consts_reset();
            load_rule_tables();
        }
    } back{L};
    for (const row_t& r : rows) {
        SCOPED_TRACE(std::string(r.data) + " side " + std::to_string(r.side));
        ASSERT_EQ(luaL_dostring(L, "_btl_map_sz_min, _btl_map_sz_max = nil, nil"), 0);
        ASSERT_EQ(luaL_dostring(L, r.data), 0);
        rule_consts_reset();
        load_rule_tables();
        btl_sim_cfg_t cfg;
        cfg.seed = 5;
        cfg.round_cap = 2;
        cfg.map_side = r.side;
        testing::internal::CaptureStderr();
        const btl_sim_out_t o = btl_sim_run(cfg);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(o.error, "");
        EXPECT_GE(std::min(o.map_w, o.map_h), r.lo);
        EXPECT_LE(std::max(o.map_w, o.map_h), r.hi);
        if (r.fought) {
            EXPECT_GT(o.orders, 0);
            EXPECT_EQ(err.find("the battle is not fought"), std::string::npos) << err;
        } else {
            EXPECT_EQ(o.result, btl_res::left);
            EXPECT_EQ(o.orders, 0);
            EXPECT_EQ(o.rounds, 1);
            EXPECT_NE(err.find("found no cell on the " + std::to_string(o.map_w) + " x " + std::to_string(o.map_h) +
                               " battle map"),
                      std::string::npos)
                << err;
            EXPECT_NE(err.find("has nobody on the map: the battle is not fought"), std::string::npos) << err;
        }
    }
}

TEST_F(BtlSimTest, TwentySeedsEndWithAResultUnderTheCap)
{
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        btl_sim_cfg_t cfg;
        cfg.seed = seed;
        const btl_sim_out_t o = btl_sim_run(cfg);
        ASSERT_EQ(o.error, "") << "seed " << seed;
        EXPECT_FALSE(o.capped) << "seed " << seed << " reached the round cap of " << cfg.round_cap;
        EXPECT_TRUE(o.result == btl_res::won || o.result == btl_res::lost)
            << "seed " << seed << " ended with " << o.result;
    }
}

TEST_F(BtlSimTest, CaptivatingSongHoldsItsNearestFoesOnly)
{
    // Harpies sing 1083 at the party: each song holds at least one and at most the singer's count
    // of living foes, nearest first, and the song's lines name no one it does not hold.
    const auto run = order_entry();
    ASSERT_TRUE(run);
    int32_t songs = 0;
    std::string faults;
    btl_hooks().btl_run_order = [&](unit_t& u, const btl_order_t& o) {
        const bool ok = run(u, o);
        if (o.id != 1083 || !ok)
            return ok;
        ++songs;
        const std::vector<const unit_t*>& b = u.btl.bound;
        const size_t n = size_t(std::max(1, u_pwr_tgt_max(u, 1083)));
        if (b.empty() || b.size() > n)
            faults += "holds " + std::to_string(b.size()) + "\n";
        int64_t far = -1;
        for (const unit_t* t : b) {
            const int64_t dx = t->pos.x - u.pos.x, dy = t->pos.y - u.pos.y;
            if (t->btl.side == u.btl.side || dx * dx + dy * dy < far)
                faults += "holds an ally or out of order\n";
            far = dx * dx + dy * dy;
        }
        return ok;
    };
    btl_sim_cfg_t cfg;
    cfg.seed = 1;
    cfg.mons = {41, 41, 72, 40};
    ASSERT_EQ(btl_sim_run(cfg).error, "");
    EXPECT_GT(songs, 0);
    EXPECT_EQ(faults, "");
}

TEST_F(BtlSimTest, BundledFliersFlyAndLandOnOpenGround)
{
    // The bundled fliers (power 1274, lightly loaded) take their moves as fliers; a walker never
    // stands on a wall or water cell and no move ends on one.
    const auto refresh = btl_move_hooks().light_refresh;
    std::string faults;
    btl_move_hooks().light_refresh = [&](unit_t& u) {
        if (refresh)
            refresh(u);
        else
            btl_u_light_refresh(u);
        if (u.hp > 0 && !pt_walkable(u.pos) && !u_flies(u))
            faults += "a walker on an unwalkable cell\n";
    };
    const auto run = order_entry();
    ASSERT_TRUE(run);
    std::set<int32_t> flew;
    btl_hooks().btl_run_order = [&](unit_t& u, const btl_order_t& o) {
        const bool ok = run(u, o);
        if (o.id == 1 && u_flies(u))
            flew.insert(u.mon);
        if (o.id == 1 && u.hp > 0 && !pt_walkable(u.pos))
            faults += "a move ends on an unwalkable cell\n";
        return ok;
    };
    btl_sim_cfg_t cfg;
    cfg.seed = 3;
    cfg.lv = 10;
    cfg.mons = {41, 16, 16, 221};
    ASSERT_EQ(btl_sim_run(cfg).error, "");
    EXPECT_FALSE(flew.empty());
    for (const int32_t m : flew)
        EXPECT_TRUE(m == 41 || m == 16 || m == 221) << m;
    EXPECT_EQ(faults, "");
}

TEST_F(BtlSimTest, FlierCrossesWaterThatHoldsTheWalkersBack)
{
    // A river runs the whole height of the field between the sides. The party and a boar walk;
    // the lesser air elemental flies: it crosses to the party's bank, nobody else ever leaves
    // their own bank, and nobody stands in the water.
    const std::vector<std::string> rows(10, "       ww       ");
    text_map_t map(rows);
    const int32_t river_l = 7, river_r = 8;
    btl_sim_cfg_t cfg;
    cfg.seed = 5;
    cfg.lv = 6;
    cfg.n = 3;
    cfg.round_cap = 12;
    cfg.mons = {221, 13};
    cfg.map = &map;
    cfg.place = [](const std::vector<unit_t*>& party, const std::vector<unit_t*>& enemy) {
        for (size_t i = 0; i < party.size(); ++i)
            party[i]->pos = {2, int32_t(2 + 2 * i)};
        for (size_t i = 0; i < enemy.size(); ++i)
            enemy[i]->pos = {13, int32_t(3 + 3 * i)};
    };
    std::string faults;
    bool crossed = false, flew_over = false;
    const auto run = order_entry();
    ASSERT_TRUE(run);
    btl_hooks().btl_run_order = [&](unit_t& u, const btl_order_t& o) {
        const pt_t from = u.pos;
        const bool ok = run(u, o);
        if (u.hp <= 0)
            return ok;
        const bool left = u.pos.x < river_l, right = u.pos.x > river_r;
        if (!left && !right)
            faults += "a unit ends an order in the river\n";
        if (u.mon == 221) {
            EXPECT_TRUE(u_flies(u));
            crossed = crossed || left;
            flew_over = flew_over || (from.x > river_r && left);
        } else if ((u.btl.side == 0) != left) {
            faults += utf8_from_wcs(u.name.view()) + " walked to the other bank\n";
        }
        return ok;
    };
    const btl_sim_out_t o = btl_sim_run(cfg);
    ASSERT_EQ(o.error, "");
    std::string events;
    for (const std::string& e : o.events)
        events += e + "\n";
    EXPECT_TRUE(crossed) << "the air elemental never reached the party's bank\n" << events;
    EXPECT_TRUE(flew_over) << "no single move took the air elemental over the river";
    EXPECT_EQ(faults, "") << events;
}

TEST_F(BtlSimTest, WornSightEffectsReachTheBattlesSenses)
{
    // A boar with its light put out and no senses of its own looks for another boar, its light out
    // too, 8 cells away on a dark field. A cloth mask with darkvision (111) in an effect slot shows it; one with
    // low-light vision (112) gives that sense but shows nothing where no light falls.
    const struct {
        int32_t ie;       // the mask's effect (0: no mask)
        int32_t dv, llv;  // darkvision range and low-light vision after the recalculation
        bool sees;        // the far boar's cell is in view
    } rows[] = {{0, 0, 0, false}, {111, 60, 0, true}, {112, 0, 1, false}};
    const int32_t mask = 7130;
    ASSERT_EQ(item_template(mask).t, 13) << "the bundled cloth mask";
    for (const auto& r : rows) {
        text_map_t map(std::vector<std::string>(5, std::string(14, ' ')));
        std::unique_ptr<unit_t> viewer = unit_t::from_mon(13, 4), far = unit_t::from_mon(13, 4);
        ASSERT_TRUE(viewer && far);
        viewer->flags |= 1u;
        far->flags |= 1u;
        far->recalc();
        if (r.ie != 0) {
            itm2_t m(mask, 1);
            m.ies[0] = r.ie;
            ASSERT_TRUE(u_put_in_free_slot(*viewer, m, 0));
        }
        viewer->recalc();
        viewer->heal_full();
        far->heal_full();
        EXPECT_EQ(viewer->drv[drv_dv], r.dv) << "effect " << r.ie;
        EXPECT_EQ(viewer->drv[drv_llv], r.llv) << "effect " << r.ie;
        btl_lit().lvl = lit_dark;
        btl_setup({viewer.get()}, {far.get()}, &map);
        viewer->pos = {2, 2};
        far->pos = {10, 2};
        btl_light_start(btl_lit().lvl);
        EXPECT_EQ(btl_u_sees(*viewer, far->pos), r.sees) << "effect " << r.ie;
        btl_cleanup();
        btl_lit().lvl = lit_bright;
    }
}

}  // namespace
