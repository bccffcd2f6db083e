// Simple orders through their small context (the stance of ending the turn, swapping to the set in
// hand, moves that are refused or stop early, the waiting line, ending one's own conditions, bad
// orders) and the knock-back table, check and push.
#include "btl_area_fixture.h"

#include "battle/orders/btl_act_ctx.h"
#include "battle/orders/btl_act_run.h"
#include "battle/field/btl_move.h"
#include "battle/orders/btl_simple.h"
#include "battle/field/btl_walk.h"
#include "support/plain_unit_names.h"

namespace btl_simple_test {

// The texts the simple orders and the knock-back write.
const char* const texts = R"(
items = {}
cur_wpn = 'In hand'
swp_wpn = 'swaps'
do_wait = 'waits'
do_def = 'defends'
do_def_full = 'defends fully'
do_def_0 = 'ends'
s_ends = 'stops'
s_dismisses = 'drops'
resist = 'withstands'
chk = 'check'
succeeded = 'ok'
failed = 'failed'
s_chk_f = '%s: %s%s. '
effs = { [1] = { n = 'Shove' }, [2] = { n = 'Topple' }, [3] = { n = 'Hurl' } }
)";

// A 10 x 5 field with a wall at (7, 2) and unstandable ground at x 8 and 9 of row 4.
class BtlSimple : public BtlAreaTest {
protected:
    std::vector<std::string> rows() const override
    {
        return {"..........", "..........", ".......#..", "..........", "........ww"};
    }
    void SetUp() override
    {
        BtlAreaTest::SetUp();
        ASSERT_TRUE(run(texts));
        kb_effects_reset();
        saved_act_ = act_hooks();
        saved_simple_ = simple_hooks();
        saved_move_ = btl_move_hooks();
        act_hooks() = act_hooks_t{};
        simple_hooks() = simple_hooks_t{};
        btl_move_hooks() = btl_move_hooks_t{};
        // Costs by the action kinds: 2 a move, 3 a standard action, 1 nothing.
        for (auto [id, cost] : {std::pair{1, 2}, {4, 2}, {5, 3}, {6, 1}, {10, 1}, {423, 1}, {424, 1}})
            static_cast<act_t&>(*pwr_new(id, true)).cost = cost;
        act_hooks().announce_act = [this](unit_t&, const btl_order_t& o) { scene.push_back(o.id); };
        act_hooks().after_act = [this](unit_t&, const btl_order_t& o) { scene.push_back(-o.id); };
    }
    void TearDown() override
    {
        act_hooks() = saved_act_;
        simple_hooks() = saved_simple_;
        btl_move_hooks() = saved_move_;
        kb_effects_reset();
        BtlAreaTest::TearDown();
    }
    // Order: a simple order of the unit at a cell.
    static btl_order_t order(int32_t id, int32_t arg = 0, pt_t at = {0, 0}) { return {id, arg, at.x, at.y, 0}; }

    std::vector<int32_t> scene;  // announced ids, and after-order ids negated
private:
    const plain_unit_names_t plain_;  // the log lines are compared with plain names
    act_hooks_t saved_act_;
    simple_hooks_t saved_simple_;
    btl_move_hooks_t saved_move_;
};

TEST_F(BtlSimple, EndingTheTurnTakesTheStanceTheActionPointsAllow)
{
    struct row_t {
        const char* what;
        int32_t ap;
        std::vector<int32_t> conds;
        uint32_t cflags;
        int32_t want;        // stance condition, 0 none
        const char* line;
    };
    const row_t rows[] = {
        {"4 points", 4, {}, 0, 17, "defends fully"},
        {"3 points", 3, {}, 0, 16, "defends"},
        {"2 points", 2, {}, 0, 0, "ends"},
        {"1 point", 1, {}, 0, 0, "ends"},
        {"grappling", 4, {57}, 0, 0, "ends"},
        {"not in control of itself", 4, {}, 0x20, 0, "ends"},
        {"cannot act", 4, {}, 0x8, 0, "ends"},
    };
    for (const row_t& r : rows) {
        log_reset();
        scene.clear();
        unit_t& u = scope_->add(u_spec_t(0, {1, 1}, r.conds, r.cflags));
        u.name = S("Ann");
        u.btl.bflags = 1;
        u.btl.act_lv = r.ap;
        EXPECT_EQ(u_defend_cond(u), r.want) << r.what;
        EXPECT_TRUE(do_simple_act(u, order(10))) << r.what;
        EXPECT_EQ(u.conds.has(16), r.want == 16) << r.what;
        EXPECT_EQ(u.conds.has(17), r.want == 17) << r.what;
        EXPECT_EQ(log_text(), std::string("Ann ") + r.line + ". ") << r.what;
        EXPECT_LT(u.btl.act_lv, 2) << r.what << ": the turn is over";
        EXPECT_EQ(scene, (std::vector<int32_t>{10, -10})) << r.what;
        btl_st().units.pop_back();
    }
}

TEST_F(BtlSimple, SwappingToTheSetInHandOnlyFloatsAText)
{
    unit_t& u = unit("Ann", {1, 1});
    u.btl.act_lv = 4;
    for (int32_t arg : {0, -2}) {
        floats.clear();
        EXPECT_FALSE(do_simple_act(u, order(4, arg))) << arg;
        EXPECT_EQ(floats, std::vector<std::string>{"Ann:In hand:4293800806:22"}) << arg;
        EXPECT_EQ(u.btl.act_lv, 4) << arg;
    }
    EXPECT_TRUE(scene.empty());
    // Another set is taken up and paid for.
    EXPECT_TRUE(do_simple_act(u, order(4, 1)));
    EXPECT_EQ(u.eqpts.cur_wpn_set, 1);
    EXPECT_EQ(u.btl.act_lv, 3);
    EXPECT_EQ(log_text().rfind("Ann swaps: ", 0), 0u) << log_text();
    EXPECT_EQ(scene, (std::vector<int32_t>{4, -4}));
}

TEST_F(BtlSimple, RefusedWalkIsUnpaidAndAStoppedOneIsPaid)
{
    unit_t& bird = unit("Bird", {7, 4});
    bird.eqpts.mv_mode = 1;
    bird.pwrs.ents[1274] = std::make_unique<pwr_ent_t>();
    bird.btl.act_lv = 4;
    // Every cell on the way is ground it cannot land on.
    EXPECT_FALSE(do_simple_act(bird, order(1, 0, {9, 4})));
    EXPECT_EQ(bird.pos, (pt_t{7, 4}));
    EXPECT_EQ(bird.btl.act_lv, 4);
    EXPECT_EQ(scene, (std::vector<int32_t>{1}));

    // A walk stopped after its first step is paid, but the order counts as used up.
    unit_t& w = unit("Walker", {5, 2});
    w.btl.act_lv = 4;
    btl_move_hooks().can_use_act = [](const unit_t&, int32_t act) { return act != 1; };
    EXPECT_FALSE(do_simple_act(w, order(1, 0, {5, 0})));
    EXPECT_EQ(w.pos, (pt_t{5, 1}));
    EXPECT_EQ(w.btl.act_lv, 3);
    btl_move_hooks().can_use_act = nullptr;
    // A walk that arrives is paid and used.
    w.btl.act_lv = 4;
    w.btl.turn_flags = 0;
    EXPECT_TRUE(do_simple_act(w, order(1, 0, {5, 0})));
    EXPECT_EQ(w.pos, (pt_t{5, 0}));
    EXPECT_EQ(w.btl.act_lv, 3);
}

TEST_F(BtlSimple, WaitingIsLoggedOnlyWhereThePlayerSees)
{
    unit("Me", {0, 0}, 0).drv[drv_lit_r] = 2;
    unit_t& near = unit("Near", {1, 0}, 1);
    unit_t& far = unit("Far", {9, 0}, 1);
    unit("Last", {9, 4}, 1);
    btl_light_start(lit_dark);
    ASSERT_TRUE(btl_seen_by_player(near.pos));
    ASSERT_FALSE(btl_seen_by_player(far.pos));
    EXPECT_TRUE(do_simple_act(far, order(6)));
    EXPECT_EQ(log_text(), "");
    EXPECT_TRUE(do_simple_act(near, order(6)));
    EXPECT_EQ(log_text(), "Near waits. ");
    // Both went to the end of the turn order.
    EXPECT_EQ(btl_st().init_order.back(), &near);
}

TEST_F(BtlSimple, EndingOwnConditionsAndUsingItemsGoThroughTheirHooks)
{
    unit_t& u = scope_->add(u_spec_t(0, {1, 1}, {57, 40}));
    u.name = S("Ann");
    u.btl.bflags = 1;
    u.btl.act_lv = 4;
    // Without the aura rules: a plain line, then the condition ends.
    EXPECT_TRUE(do_simple_act(u, order(423, 57)));
    EXPECT_FALSE(u.conds.has(57));
    EXPECT_EQ(log_text().rfind("Ann stops", 0), 0u) << log_text();
    log_reset();
    EXPECT_TRUE(do_simple_act(u, order(424, 40)));
    EXPECT_FALSE(u.conds.has(40));
    EXPECT_EQ(log_text().rfind("Ann drops", 0), 0u) << log_text();
    // A condition it does not hold: nothing to say.
    log_reset();
    EXPECT_TRUE(do_simple_act(u, order(424, 40)));
    EXPECT_EQ(log_text(), "");

    std::vector<std::string> calls;
    simple_hooks().simple_grap_end = [&](unit_t&, int32_t id) { calls.push_back("grap " + std::to_string(id)); };
    simple_hooks().simple_cond_end = [&](unit_t&, int32_t id) { calls.push_back("cond " + std::to_string(id)); };
    simple_hooks().use_item_in_btl = [&](unit_t&, const btl_order_t& o) { calls.push_back("item " + std::to_string(o.arg)); };
    do_simple_act(u, order(423, 7));
    do_simple_act(u, order(424, 8));
    do_simple_act(u, order(5, 9));
    EXPECT_EQ(calls, (std::vector<std::string>{"grap 7", "cond 8", "item 9"}));
}

TEST_F(BtlSimple, BadOrdersAreRefusedUnpaid)
{
    unit_t& u = unit("Ann", {1, 1});
    const btl_order_t bad[] = {order(2), order(0), order(-1), order(4000), order(4, 99), order(4, -4)};
    for (const btl_order_t& o : bad) {
        u.btl.act_lv = 4;
        EXPECT_FALSE(do_simple_act(u, o)) << o.id << " " << o.arg;
        EXPECT_EQ(u.btl.act_lv, 4) << o.id << " " << o.arg;
        EXPECT_EQ(u.eqpts.cur_wpn_set, 0);
    }
    EXPECT_TRUE(scene.empty());
    // The order entry hands the simple ids to the simple context once bound.
    act_hooks().simple_act = [](unit_t& w, const btl_order_t& o) { return do_simple_act(w, o); };
    u.btl.act_lv = 4;
    EXPECT_TRUE(btl_run_order(u, order(10)));
    EXPECT_TRUE(u.conds.has(17));
}

TEST_F(BtlSimple, KnockBackTable)
{
    struct row_t {
        int32_t idx;
        const char* key;
        const char* name;
        int32_t def;
    };
    const row_t rows[] = {
        {0, "", "", 0}, {1, "kb", "Shove", 5}, {2, "kbo1", "Topple", 5}, {3, "kbo2", "Hurl", 5},
        {4, "", "", 0}, {7, "", "", 0}, {-1, "", "", 0}, {INT32_MIN, "", "", 0},
    };
    for (const row_t& r : rows) {
        const eff_t& e = kb_effect(r.idx);
        EXPECT_EQ(u8(e.k), r.key) << r.idx;
        EXPECT_EQ(u8(e.n), r.name) << r.idx;
        EXPECT_EQ(e.def, r.def) << r.idx;
    }
    // The texts are read once; a reset reads them again.
    ASSERT_TRUE(run("effs = { [1] = { n = 'Push' } }"));
    EXPECT_EQ(u8(kb_effect(1).n), "Shove");
    kb_effects_reset();
    EXPECT_EQ(u8(kb_effect(1).n), "Push");
    // Without the text table the effects keep their keys and defences and have no names.
    ASSERT_TRUE(run("effs = nil"));
    kb_effects_reset();
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(u8(kb_effect(i).k), rows[i].key) << i;
        EXPECT_EQ(u8(kb_effect(i).n), "") << i;
        EXPECT_EQ(kb_effect(i).def, 5) << i;
    }
}

TEST_F(BtlSimple, KnockBackPushesAndKnocksDownEvenAgainstAWall)
{
    struct row_t {
        const char* what;
        int32_t idx;
        pt_t from, to;
        bool prone;
    };
    // The pusher stands to the left of the pushed unit.
    const row_t rows[] = {
        {"kb in the open", 1, {3, 0}, {4, 0}, false},
        {"kbo1 in the open", 2, {3, 0}, {4, 0}, true},
        {"kbo2 in the open", 3, {3, 0}, {5, 0}, true},
        {"kbo2 stopped by the wall after one", 3, {5, 2}, {6, 2}, true},
        {"kbo1 against the wall", 2, {6, 2}, {6, 2}, true},
        {"kbo2 at the border", 3, {9, 1}, {9, 1}, true},
        {"kb against the wall", 1, {6, 2}, {6, 2}, false},
        {"index 4: nothing", 4, {3, 0}, {3, 0}, false},
        {"index -1: nothing", -1, {3, 0}, {3, 0}, false},
    };
    for (const row_t& r : rows) {
        unit_t& a = unit("Ogre", {r.from.x - 1, r.from.y}, 1);
        unit_t& t = unit("Ann", r.from, 0);
        kb_apply(kb_rec_t{r.idx, 1000000000}, a, t);
        EXPECT_EQ(t.pos, r.to) << r.what;
        const cond_app_t* down = t.conds.find(55);
        EXPECT_EQ(down != nullptr, r.prone) << r.what;
        if (down != nullptr)
            EXPECT_EQ(down->src, &a) << r.what;
        btl_st().units.clear();
    }
}

TEST_F(BtlSimple, KnockBackPreparesThePushedUnitsOwnGrid)
{
    // The first push of a battle, before anyone moved: the search grid still holds nothing (or
    // another battle's map), and the push must not read it.
    unit_t& a = unit("Ogre", {2, 0}, 1);
    unit_t& t = unit("Ann", {3, 0}, 0);
    base_tmap_t* map = btl_st().map;
    btl_st().map = nullptr;
    bf_set_move_costs(a, mv_mode::walking);
    btl_st().map = map;
    kb_push(3, a, t);
    EXPECT_EQ(t.pos, (pt_t{5, 0}));
}

TEST_F(BtlSimple, KnockBackCheckAgainstTheManoeuvreDefence)
{
    unit_t& a = unit("Ogre", {2, 0}, 1);
    unit_t& t = unit("Ann", {3, 0}, 0);
    t.drv[42 + 5] = 30;  // out of reach of any roll but a 20
    kb_apply(kb_rec_t{2, -100}, a, t);
    EXPECT_EQ(t.pos, (pt_t{3, 0}));
    EXPECT_FALSE(t.conds.has(55));
    EXPECT_NE(log_text().find("Ann withstands Topple. "), std::string::npos) << log_text();
    t.drv[42 + 5] = -1000;
    kb_apply(kb_rec_t{2, 0}, a, t);
    EXPECT_EQ(t.pos, (pt_t{4, 0}));
    EXPECT_TRUE(t.conds.has(55));
}

}  // namespace btl_simple_test
