// Worn items in battle with the bundled effects: slaying only on a natural 20, life drain held
// back by trait 7, and the item conditions at the start of a turn (once per battle, one target or
// every hostile one within six squares, one to three rounds).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/rnd.h"
#include "base/snippet.h"
#include "base/utf.h"
#include "battle/field/btl_area.h"
#include "battle/loop/btl_hooks.h"
#include "battle/resolve/btl_itm_eff.h"
#include "btl_test_util.h"
#include "items/ie.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/cond.h"
#include "support/hook_census_gen.h"
#include "units/u_bundled_gen_fixture.h"
#include "units/stats/u_itm_eff.h"
#include "units/stats/u_stat_q.h"

namespace btl_itm_eff_test {

class BtlItmEff : public UBundledGenTest {
protected:
    void SetUp() override
    {
        UBundledGenTest::SetUp();
        open_bundled({});
        load_items();
        load_conds();
        ie_tables_reset();
    }
    void TearDown() override
    {
        btl_st_reset();
        ie_tables_reset();
        itm_db_clear();
        conds_reset();
        UBundledGenTest::TearDown();
    }
    static itm2_t weapon(std::vector<int32_t> effs)
    {
        itm2_t it(26, 1);
        it.enh = 1;
        for (size_t i = 0; i < effs.size() && i < 4; ++i)
            it.ies[i] = effs[i];
        return it;
    }
    hook_state_guard_t hooks_;
};

// "kill" slays on a natural 20 and on nothing less.
TEST_F(BtlItmEff, SlayingOnTwentyOnly)
{
    btl_scope_t b({"...."});
    unit_t& a = b.add({0, {0, 0}});
    const itm2_t w = weapon({13});
    std::set<int32_t> rolls;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        unit_t& t = b.add({1, {1, 0}});
        t.drv[drv_max_hp] = 10;
        crt_srand(seed);
        const int32_t n = roll_d20();
        crt_srand(seed);
        const bool slain = itm_on_hit_slay(w, a, t);
        ASSERT_EQ(slain, n == 20) << "seed " << seed << " roll " << n;
        ASSERT_EQ(t.hp == 0, n == 20);
        rolls.insert(n);
    }
    EXPECT_TRUE(rolls.count(20) && rolls.count(19)) << "both sides of the edge were rolled";
    // A weapon without the effect slays nobody and rolls nothing.
    unit_t& t = b.add({1, {1, 0}});
    crt_srand(1);
    const int32_t before = crt_rand();
    crt_srand(1);
    EXPECT_FALSE(itm_on_hit_slay(weapon({}), a, t));
    EXPECT_EQ(crt_rand(), before);
}

// Life drain heals the attacker by its dice, never from a target with trait 7.
TEST_F(BtlItmEff, VampireHealsUnlessTrait7)
{
    btl_scope_t b({"...."});
    auto a = unit_t::from_mon(1, 3);
    a->recalc_heal();
    const int32_t full = a->hp;
    ASSERT_GT(full, 8);
    unit_t& t = b.add({1, {1, 0}});
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        a->hp = 1;
        crt_srand(seed);
        itm_on_hit_vampire(weapon({14}), *a, t);
        EXPECT_GE(a->hp, 2);
        EXPECT_LE(a->hp, 7) << "1d6 at +1";
    }
    a->hp = 1;
    t.traits.push_back(7);
    itm_on_hit_vampire(weapon({14}), *a, t);
    EXPECT_EQ(a->hp, 1);
}

// Condition effects at the start of a turn: "slow" and "shaken" strike one hostile unit within six
// squares, "dazzled" every one; each once per battle; 1 to 3 rounds; none without a foe near.
TEST_F(BtlItmEff, TurnConditions)
{
    btl_scope_t b({"..........", ".........."});
    unit_t& u = b.add({0, {0, 0}});
    unit_t& ally = b.add({0, {1, 0}});
    std::vector<unit_t*> near = {&b.add({1, {3, 0}}), &b.add({1, {6, 1}}), &b.add({1, {2, 1}})};
    unit_t& far = b.add({1, {9, 0}});
    u.itm_vals = {117, 16, 121, 11, 122, 16, 110, 2};  // slow, shaken, dazzled; a switch effect
    std::vector<std::string> cells;
    btl_area_hooks().cell_eff = [&](const Str& eff, pt_t) { cells.push_back(stra_utf8(eff.c_str()).c_str()); };
    // Without a foe within six squares nothing fires, and nothing is spent.
    {
        btl_scope_t lone({"...."});
        unit_t& v = lone.add({0, {0, 0}});
        v.itm_vals = u.itm_vals;
        u_turn_item_conds(v);
        EXPECT_TRUE(v.btl.btl_ids.empty());
        EXPECT_TRUE(v.btl.btl_ids2.empty());
        EXPECT_TRUE(cells.empty());
    }
    btl_st().units.clear();
    for (const auto& p : b.units)
        btl_st().units.push_back(p.get());
    crt_srand(21);
    u_turn_item_conds(u);
    EXPECT_EQ(u.btl.btl_ids, (std::vector<int32_t>{117})) << "flag 0x1000: the first list";
    EXPECT_EQ(u.btl.btl_ids2, (std::vector<int32_t>{121, 122}));
    int32_t shaken = 0, dazzled = 0;
    for (unit_t* t : near) {
        shaken += t->conds.has(30);
        dazzled += t->conds.has(19);
        if (const cond_app_t* c = t->conds.find(19)) {
            EXPECT_GE(c->dur, 1);
            EXPECT_LE(c->dur, 3);
        }
    }
    EXPECT_EQ(shaken, 1) << "flag 0x4000: one target";
    EXPECT_EQ(dazzled, 3);
    EXPECT_FALSE(far.conds.has(19)) << "seven squares away";
    EXPECT_FALSE(ally.conds.has(19));
    EXPECT_EQ(cells.size(), 5u) << "one effect per target struck";
    EXPECT_TRUE(std::all_of(cells.begin(), cells.end(), [](const std::string& s) { return s == "_pwr_bad"; }));
    // Once per battle: a second turn strikes nobody.
    for (unit_t* t : near)
        t->conds.conds.clear();
    u_turn_item_conds(u);
    for (unit_t* t : near)
        EXPECT_TRUE(t->conds.conds.empty());
    EXPECT_EQ(u.btl.btl_ids2.size(), 2u);
    // A new battle's lists let them act again; over seeds the rounds run 1, 2 and 3, nothing else.
    std::set<int32_t> durs;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        u.btl.btl_ids.clear();
        u.btl.btl_ids2.clear();
        for (unit_t* t : near)
            t->conds.conds.clear();
        crt_srand(seed);
        u_turn_item_conds(u);
        for (unit_t* t : near)
            if (const cond_app_t* c = t->conds.find(19))
                durs.insert(c->dur);
    }
    EXPECT_EQ(durs, (std::set<int32_t>{1, 2, 3}));
}

}  // namespace btl_itm_eff_test
