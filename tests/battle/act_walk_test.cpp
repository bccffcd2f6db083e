// The target walk of an order and the log of its run: ammunition running out between attack
// records, retargeting after the target drops, an area shot keeping only the enemy cells its side
// sees (by day and by night), and the log of an order the player cannot see.
#include "btl_area_fixture.h"

#include "battle/orders/btl_act_ctx.h"
#include "battle/orders/btl_act_run.h"
#include "items/itm.h"

namespace act_walk_test {

// Built-in templates: a bow and its arrows.
constexpr int32_t bow = 61, arrows = 166;

// One unit outcome as the per-unit hook saw it: the attack index and the unit's name.
struct hit_t {
    int32_t atk = 0;
    std::string who;
    bool operator==(const hit_t&) const = default;
};

// Walk probe: a do_act_t whose walk runs from the test.
class probe_t : public do_act_t {
public:
    using do_act_t::do_act_t;
};

// A 15 x 9 open field; the per-unit hook records every unit outcome; every hook and the built-in
// item table are put back afterwards.
class ActWalk : public BtlAreaTest {
protected:
    std::vector<std::string> rows() const override { return std::vector<std::string>(9, std::string(15, '.')); }
    void SetUp() override
    {
        BtlAreaTest::SetUp();
        ASSERT_TRUE(run("items = {}\ninvalid_tgt = 'No target'\nunknown_res = 'Unknown'\ncast = 'uses'\n"));
        itm_base_reset();
        saved_ = act_hooks();
        act_hooks() = act_hooks_t{};
        act_hooks().apply_unit = [this](do_act_t& c, atk_info_t&, const act_outcome_t& o) {
            hits.push_back({c.atk_idx, u8(o.unit->name)});
            chained.push_back(c.chained);
            if (drop_on_hit) {
                // A unit at 0 hit points leaves the battle's unit list, as a fall does.
                o.unit->hp = 0;
                std::erase(btl_st().units, o.unit);
            }
        };
    }
    void TearDown() override
    {
        act_hooks() = saved_;
        itm_base_reset();
        BtlAreaTest::TearDown();
    }
    // Action record: attack kind, range, area; a hostile one with a damage term.
    static act_t& mk(int32_t id, int32_t atk, int32_t rng, int32_t aoe)
    {
        act_t& a = static_cast<act_t&>(*pwr_new(id, true));
        a.n = u"Shot";
        a.atk = atk, a.rng = rng, a.aoe = aoe;
        a.dmgs.resize(1);
        a.dmgs[0].count = 1, a.dmgs[0].sides = 6;
        return a;
    }
    // Item records: n attack records of the actor's main-hand weapon for an item order.
    void item_recs(int32_t n, int32_t range)
    {
        act_hooks().item_recs = [n, range](std::vector<atk_info_t>& recs, const unit_t& u, const btl_order_t&) {
            for (int32_t i = 0; i < n; ++i) {
                atk_info_t r;
                r.range = range;
                r.weapon = u.eqpts.eqps[0];
                r.hand = &u.eqpts.eqps[0];
                recs.push_back(r);
            }
        };
    }
    // Walk: the order's target walk run by a fresh context.
    static void walk(unit_t& a, int32_t id, pt_t at)
    {
        probe_t c(a, btl_order_t{id, 0, at.x, at.y, of_item});
        c.perform();
    }
    // Archer: a side-0 unit with a bow and n arrows.
    unit_t& archer(pt_t pos, int32_t n)
    {
        unit_t& a = unit("Archer", pos, 0);
        a.eqpts.eqps[0].set(bow, 1);
        a.eqpts.eqps[2].set(arrows, n);
        return a;
    }

    std::vector<hit_t> hits;   // unit outcomes in order
    std::vector<bool> chained;  // the context's chained flag at each outcome
    bool drop_on_hit = false;  // every unit hit drops
    act_hooks_t saved_;
};

TEST_F(ActWalk, AmmunitionRunsOutBetweenRecords)
{
    mk(3980, 2, 10, 0);
    item_recs(3, 10);
    unit_t& a = archer({1, 4}, 2);
    unit("Orc", {6, 4}, 1);
    walk(a, 3980, {6, 4});
    // Two arrows: the first two records shoot, the third finds the quiver empty.
    EXPECT_EQ(hits, (std::vector<hit_t>{{0, "Orc"}, {1, "Orc"}}));
    EXPECT_EQ(a.eqpts.eqps[2].id, 0);

    // A record without a weapon never shoots; a weapon that needs no ammunition always does.
    hits.clear();
    a.eqpts.eqps[0] = itm2_t();
    walk(a, 3980, {6, 4});
    EXPECT_TRUE(hits.empty());
    a.eqpts.eqps[0].set(1, 1);  // a natural weapon
    walk(a, 3980, {6, 4});
    EXPECT_EQ(hits.size(), 3u);
}

TEST_F(ActWalk, RetargetGoesToTheEnemyNearestTheDroppedTarget)
{
    mk(3981, 5, 12, 0);
    item_recs(3, 12);
    drop_on_hit = true;
    unit_t& a = unit("Me", {2, 4}, 0);
    unit("Foe", {7, 4}, 1);
    unit("Ally", {7, 5}, 0);    // nearest the target of all, but an ally
    unit("Near", {2, 7}, 1);    // nearest the actor: 9 from it, 34 from the target
    unit("Far", {10, 6}, 1);    // 64 from the actor, 13 from the target
    walk(a, 3981, {7, 4});
    // Each record drops its unit: the next goes to the enemy nearest the one that dropped.
    EXPECT_EQ(hits, (std::vector<hit_t>{{0, "Foe"}, {1, "Far"}, {2, "Near"}}));
}

TEST_F(ActWalk, RetargetEndsWithoutEnemiesAndSparesHelpfulActions)
{
    item_recs(3, 12);
    drop_on_hit = true;
    unit_t& a = unit("Me", {2, 4}, 0);
    unit("Foe", {7, 4}, 1);
    unit("Ally", {7, 5}, 0);
    mk(3982, 5, 12, 0);
    walk(a, 3982, {7, 4});
    EXPECT_EQ(hits, (std::vector<hit_t>{{0, "Foe"}}));

    // A helpful action is never turned to another unit: its records stay on the cell aimed at.
    hits.clear();
    unit("Foe2", {7, 4}, 1);
    unit("Foe3", {8, 4}, 1);
    act_t& help = mk(3983, 5, 12, 0);
    help.flags = 0x20000;
    walk(a, 3983, {7, 4});
    EXPECT_EQ(hits, (std::vector<hit_t>{{0, "Foe2"}}));
}

TEST_F(ActWalk, ChainLinksEnemiesNearTheFirstInUnitOrder)
{
    mk(167, 5, 12, 0);
    item_recs(1, 12);
    unit_t& a = unit("Me", {1, 4}, 0);
    unit("First", {6, 4}, 1);
    unit("Pal", {7, 4}, 0);                  // an ally: never a link
    unit("Two", {12, 4}, 1);                 // 6 away: in
    unit("Gone", {13, 4}, 1);                // 7 away: out
    scope_->add(u_spec_t(1, {6, 6}, {101})).name = S("Ghost");  // the other plane: out
    unit("Three", {6, 8}, 1);
    unit("Four", {5, 3}, 1);
    a.lv = 2;  // two links after the first
    walk(a, 167, {6, 4});
    EXPECT_EQ(hits, (std::vector<hit_t>{{0, "First"}, {0, "Two"}, {0, "Three"}}));
    EXPECT_EQ(chained, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(log_text(), "\n    \n    \n    ");

    // A link that gives no outcome ends the chain: "Two" is too high for the action.
    hits.clear();
    static_cast<act_t&>(const_cast<Pwr&>(pwr_by_id(167))).tgt_lv_le = 1;
    scope_->units[3]->lv = 9;
    walk(a, 167, {6, 4});
    EXPECT_EQ(hits, (std::vector<hit_t>{{0, "First"}}));

    // Without a unit in the aimed cell the chain makes nothing.
    hits.clear();
    walk(a, 167, {3, 1});
    EXPECT_TRUE(hits.empty());
}

// Area shot: a 3 x 3 shot at (8, 4) from (4, 4) over two enemies, an ally and a neutral unit.
class ActWalkArea : public ActWalk {
protected:
    void place()
    {
        mk(3984, 2, 12, 1);
        item_recs(1, 12);
        a = &archer({4, 4}, 20);
        a->drv[drv_lit_r] = 3;
        unit("Near", {7, 4}, 1);     // 3 cells away: inside the light
        unit("Far", {9, 4}, 1);      // 5 cells away: outside it
        unit("Friend", {7, 5}, 0);
        unit("Bystander", {7, 3}, 3);
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const hit_t& h : hits)
            out.push_back(h.who);
        return out;
    }
    unit_t* a = nullptr;
};

TEST_F(ActWalkArea, KeepsOnlySeenEnemyCellsByDay)
{
    place();
    btl_light_start(lit_bright);
    walk(*a, 3984, {8, 4});
    EXPECT_EQ(names(), (std::vector<std::string>{"Near", "Far"}));
}

TEST_F(ActWalkArea, KeepsOnlySeenEnemyCellsByNight)
{
    place();
    btl_light_start(lit_dark);
    ASSERT_TRUE(btl_seen_by_side({7, 4}, 0));
    ASSERT_FALSE(btl_seen_by_side({9, 4}, 0));
    walk(*a, 3984, {8, 4});
    EXPECT_EQ(names(), (std::vector<std::string>{"Near"}));
}

TEST_F(ActWalkArea, OtherAreaActionsKeepEveryCell)
{
    place();
    btl_light_start(lit_dark);
    static_cast<act_t&>(const_cast<Pwr&>(pwr_by_id(3984))).atk = 5;
    walk(*a, 3984, {8, 4});
    EXPECT_EQ(names(), (std::vector<std::string>{"Bystander", "Near", "Far", "Friend"}));
}

// Run log: an order the player cannot see leaves nothing in the log; one against the player's unit,
// or by an actor in the player's view, is logged.
TEST_F(ActWalk, RunLogOnlyWhatThePlayerMaySee)
{
    mk(3985, 5, 14, 0);
    unit_t& me = unit("Me", {0, 4}, 0);
    me.drv[drv_lit_r] = 2;
    unit_t& c1 = unit("Lurker", {10, 4}, 1);
    unit("Beast", {12, 4}, 2);
    btl_light_start(lit_dark);
    ASSERT_FALSE(btl_seen_by_player(c1.pos));
    struct row_t {
        const char* what;
        pt_t from, at;
        bool logged;
    };
    const row_t rows[] = {
        {"unseen, against a computer unit", {10, 4}, {12, 4}, false},
        {"unseen, against the player's unit", {10, 4}, {0, 4}, true},
        {"in view, against a computer unit", {2, 4}, {12, 4}, true},
    };
    for (const row_t& r : rows) {
        log_reset();
        c1.pos = r.from;
        btl_u_light_refresh(c1);
        c1.btl.act_lv = 4;
        btl_run_order(c1, btl_order_t{3985, 0, r.at.x, r.at.y, 0});
        EXPECT_TRUE(log_pending.empty()) << r.what;
        const std::string text = u8(*log_bound().store);
        EXPECT_EQ(text.find("Lurker uses") != std::string::npos, r.logged) << r.what << ": " << text;
    }
}

TEST_F(ActWalk, UnknownAreaKindReportsNoTarget)
{
    mk(3986, 5, 12, -8);
    unit_t& a = unit("Me", {2, 4}, 0);
    unit("Foe", {5, 4}, 1);
    a.btl.act_lv = 4;
    btl_run_order(a, btl_order_t{3986, 0, 5, 4, 0});
    EXPECT_TRUE(hits.empty());
    EXPECT_NE(u8(*log_bound().store).find("No target"), std::string::npos) << u8(*log_bound().store);
}

}  // namespace act_walk_test
