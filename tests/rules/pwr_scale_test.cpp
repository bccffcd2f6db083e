// Spell lists and power scaling: the spells of a class and ring, the highest-level powers, the
// list shown in an adventure, the extra damage and attacks above caster level 20 and the growth of
// a damage term.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/str_fmt.h"
#include "base/str_test_util.h"
#include "rules/cls.h"
#include "rules/pwr.h"
#include "rules/pwr_scale.h"
#include "rules/rconst.h"
#include "app/game_mode.h"
#include "support/hook_census_gen.h"

namespace {

using ids_t = std::vector<int32_t>;

class PwrScaleTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        pwrs_free();
        pwr_scale_reset();
        saved_hooks_ = pwr_scale_hooks();
        pwr_scale_hooks() = {};
        saved_spls_ = spl_ids_lua;
    }
    void TearDown() override
    {
        spl_ids_lua = saved_spls_;
        pwr_scale_hooks() = saved_hooks_;
        pwr_scale_reset();
        clss_reset();
        pwrs_free();
        LuaTest::TearDown();
    }
    // A spell of ring lv listed for classes with their rings.
    static Pwr& spl(int32_t id, int32_t lv, ids_t cls = {}, ids_t rings = {})
    {
        Pwr& p = *pwr_new(id, true);
        p.flags = pwf_spl, p.lv_v = lv, p.cls_ids = std::move(cls), p.cls_lvs = std::move(rings);
        return p;
    }
    static act_t& act(int32_t id, int32_t lv)
    {
        auto& a = static_cast<act_t&>(spl(id, lv));
        return a;
    }

private:
    pwr_scale_hooks_t saved_hooks_;
    ids_t saved_spls_;
};

TEST_F(PwrScaleTest, SpellFilterByClassAndRing)
{
    spl(1, 1, {3, 2}, {1, 2});  // ring 1 for class 3, ring 2 for class 2
    spl(2, 3, {3}, {3});
    spl(3, 2);                  // no class list: every class, at its own level
    spl(4, 2, {8}, {4});        // not for class 3
    pwr_new(5, false)->lv_v = 1;  // not a spell
    spl(6, 5, {3}, {1});        // own level 5, ring 1 for class 3
    const ids_t all{1, 2, 3, 4, 5, 6};
    struct row {
        int32_t c, r;
        ids_t want;
    };
    const row rows[] = {
        {0, 0, {1, 2, 3, 4, 6}},  // every spell
        {0, 2, {3, 4}},           // class 0: by own level
        {0, 1, {1}},
        {0, 5, {6}},
        {3, 0, {1, 2, 3, 6}},
        {3, 1, {1, 6}},           // by the ring paired with the class
        {3, 5, {}},
        {2, 2, {1, 3}},        // 1 by its paired ring, 3 by its own level
        {2, 1, {}},
        {8, 4, {4}},
        {5, 2, {3}},           // an unlisted class takes only the spells of every class
    };
    for (const row& r : rows)
        EXPECT_EQ(spl_filter(all, r.c, r.r), r.want) << "class " << r.c << " ring " << r.r;
    EXPECT_TRUE(spl_filter({}, 0, 0).empty());
    EXPECT_TRUE(spl_filter({0, -1, 99999}, 0, 0).empty());

    spl_ids_lua = {3, 2, 1};
    EXPECT_EQ(spl_list(3, 0), (ids_t{3, 2, 1}));
    spl(1, 1, {3}, {1}).n = S("Spark");
    pwr_scale_hooks().mk_pwr_name = [](int32_t id, uint32_t) { return pwr_by_id(id).n; };
    EXPECT_EQ(u8(spl_list_text(3, 1)), "Spark");
    pwr_scale_hooks().mk_pwr_name = [](int32_t id, uint32_t flags) {
        return str_fmt(u"[%d:%x]", id, static_cast<int32_t>(flags));
    };
    EXPECT_EQ(u8(spl_list_text(3, 0)), "[3:1000000]\n[2:1000000]\n[1:1000000]");
    EXPECT_EQ(u8(spl_list_text(9, 9)), "");
}

TEST_F(PwrScaleTest, AdventureListLeavesOut165AboveDifficulty2)
{
    spl_ids_lua = {164, 165, 166};
    int32_t diff = 3;
    bool adv = false;
    pwr_scale_hooks().adv_mode = [&] { return adv; };
    pwr_scale_hooks().game_diff = [&] { return diff; };
    EXPECT_EQ(spl_ids(), (ids_t{164, 165, 166}));  // not an adventure
    adv = true;
    diff = 2;
    EXPECT_EQ(spl_ids(), (ids_t{164, 165, 166}));
    diff = 3;
    EXPECT_EQ(spl_ids(), (ids_t{164, 166}));
    spl_ids_lua = {165, 167};
    EXPECT_EQ(spl_ids(), (ids_t{164, 166})) << "made once";
    pwr_scale_reset();
    EXPECT_EQ(spl_ids(), (ids_t{167}));
}

// With both seams empty the game's mode decides the adventure's list and the names are the powers' own links.
TEST_F(PwrScaleTest, TheGamesOwnModeAndNamesWithTheSeamsEmpty)
{
    hook_state_guard_t hooks;
    const game_mode_t mode = game_mode;
    pwr_scale_hooks().game_diff = [] { return 3; };
    spl_ids_lua = {164, 165, 166};
    game_mode = gm_adv;
    EXPECT_EQ(spl_ids(), (ids_t{164, 166})) << "an adventure above difficulty 2 leaves 165 out";
    pwr_scale_reset();
    game_mode = static_cast<game_mode_t>(gm_adv + 1);
    EXPECT_EQ(spl_ids(), (ids_t{164, 165, 166})) << "outside an adventure every spell";
    game_mode = mode;

    spl_ids_lua = {1, 2};
    spl(1, 1, {3}, {1}).n = S("Spark");
    Pwr& frost = spl(2, 1, {3}, {1});
    frost.n = S("Frost Needle");
    frost.a = S("Frost");
    EXPECT_EQ(u8(spl_list_text(3, 1)), "<t=#pwr_1>Spark</t>\n<t=#pwr_2>Frost</t>");
}

TEST_F(PwrScaleTest, TopLevelPowersAndSchools)
{
    spl(1, 2);
    spl(2, 4);
    spl(3, 4);
    spl(4, 1);
    act(5, 3).school = 5;
    act(6, 4).school = 5;
    EXPECT_TRUE(pwrs_top_level({}).empty());
    EXPECT_EQ(pwrs_top_level({1, 3, 4, 2}), (ids_t{3, 2}));  // ties in list order
    EXPECT_EQ(pwrs_top_level({4}), (ids_t{4}));
    EXPECT_EQ(pwrs_top_level({2, 2}), (ids_t{2, 2}));
    spl_ids_lua = {6, 1, 5};
    EXPECT_EQ(spls_of_school(5), (ids_t{6, 5}));
    EXPECT_TRUE(spls_of_school(7).empty());
}

TEST_F(PwrScaleTest, TopRingOfAClass)
{
    ASSERT_TRUE(run("clss2 = { [1] = { k = 'plain' }, [2] = { k = 'slow', ring_lvs = { 0, 1, 3, 5 } },"
                    "  [3] = { k = 'late', ring_lvs = { 0, 0, 4 } } }"));
    load_u_tps();
    load_u_sub_tps_text();
    load_clss();
    struct row {
        int32_t c, lv, ring;
    };
    const row rows[] = {
        {1, 1, 1}, {1, 2, 1}, {1, 5, 3}, {1, 17, 9}, {1, 40, 9}, {1, 0, 0},  // no table: (lv + 1) / 2, at most 9
        {2, 0, -1}, {2, 1, 1}, {2, 4, 2}, {2, 5, 3}, {2, 99, 3},
        {3, 3, -1}, {3, 4, 2},
    };
    for (const row& r : rows)
        EXPECT_EQ(cls_top_ring(r.c, r.lv), r.ring) << "class " << r.c << " level " << r.lv;
}

struct epic_row_t {
    int32_t lv;            // the power's level
    int32_t div, div2;     // dmg_mod_div, dmg_mod_div2
    int32_t per, most;     // add_atk_lvs, max_atks
    int32_t cl;            // caster level
    int32_t bonus;         // epic_dmg_bonus
    int32_t atks;          // extra_atks
};

TEST_F(PwrScaleTest, ExtraDamageAndAttacksByCasterLevel)
{
    const ids_t keep = rc::spl_dmg_mod_divs;
    rc::spl_dmg_mod_divs = {10, 8};  // "_spl_dmg_mod_divs": ring 0, ring 1
    const epic_row_t rows[] = {
        {5, 0, 0, 0, 0, 25, 12, 1},    // no divisor and no list entry: 25 x 5 / 10
        {5, 0, 0, 0, 0, 20, 0, 1},     // 20 and below: none
        {5, 0, 0, 0, 0, 21, 8, 1},
        {1, 0, 0, 0, 0, 25, 15, 1},    // the list's divisor for ring 1
        {0, 0, 0, 0, 0, 25, 12, 1},
        {1, 5, 0, 0, 0, 25, 25, 1},    // its own divisor first
        {1, 5, 2, 0, 0, 25, 12, 1},    // times the second divisor
        {1, 5, 1, 0, 0, 25, 25, 1},    // a second divisor of 1 changes nothing
        {1, -4, 0, 0, 0, 25, 15, 1},   // not positive: the list
        {1, 0, 0, 2, 5, 1, 0, 1},      // attacks: 1 at caster level 1
        {1, 0, 0, 2, 5, 3, 0, 2},      // 2 at level 3
        {1, 0, 0, 2, 5, 30, 4, 5},     // capped at 5: the divisor 8 x 5
        {1, 0, 0, 2, 0, 30, 1, 15},    // no cap: 8 x 15
        {1, 4, 0, 10, 0, 25, 10, 3},   // n = 24 / 10 + 1 = 3: divisor 12
        {3, 4, 0, 30, 0, 25, 31, 1},   // fewer levels than one step: 1 attack, divisor unchanged
        {1, 0, 0, -2, 5, 30, 22, 1},   // no steps: 1 attack, the divisor 8 alone
    };
    for (const epic_row_t& r : rows) {
        pwrs_free();
        act_t& a = act(1, r.lv);
        a.dmg_mod_div = r.div, a.dmg_mod_div2 = r.div2, a.add_atk_lvs = r.per, a.max_atks = r.most;
        SCOPED_TRACE(testing::Message() << "lv " << r.lv << " div " << r.div << "/" << r.div2 << " per " << r.per
                                        << " most " << r.most << " cl " << r.cl);
        EXPECT_EQ(epic_dmg_bonus(a, r.cl), r.bonus);
        EXPECT_EQ(extra_atks(a, r.cl), r.atks);
    }
    // A plain power has none of the action fields.
    Pwr& plain = *pwr_new(2, false);
    plain.lv_v = 9;
    EXPECT_EQ(extra_atks(plain, 40), 1);
    EXPECT_EQ(epic_dmg_bonus(plain, 25), 15);  // level 1 as a power that casts nothing
    // Huge caster levels saturate instead of overflowing.
    EXPECT_GT(epic_dmg_bonus(plain, 2000000000), 0);
    rc::spl_dmg_mod_divs = keep;
}

TEST_F(PwrScaleTest, ExtraDamageByDivisor)
{
    const int32_t rows[][3] = {{25, 0, 12}, {25, 5, 25}, {20, 1, 0}, {21, -3, 8}, {40, 4, 80}, {-50, 1, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(epic_dmg_bonus_div(r[0], r[1]), r[2]) << r[0] << " / " << r[1];
    EXPECT_EQ(epic_dmg_bonus_div(2000000000, 1), INT32_MAX);
}

TEST_F(PwrScaleTest, DamageTermGrowsWithTheLevel)
{
    act_t& a = act(1, 3);
    act_t& g426 = act(426, 2);
    act_t& in_grp = act(427, 2);
    in_grp.grp = {426, 427};
    struct row {
        const act_t* p;
        dmg_term_t in;
        int32_t lv;
        int32_t count, bonus, cnt_div;
    };
    const row rows[] = {
        {&a, {.count = 1, .sides = 6, .bonus = 2}, 10, 1, 2, 0},                              // no scaling
        {&a, {.count = 1, .sides = 6, .bonus = 2, .cnt_div = 1, .bns_div = 2}, 10, 10, 10, 1},  // x level, x level / 2
        {&a, {.count = 1, .sides = 6, .cnt_div = 1, .cnt_cap = 5}, 10, 5, 0, 1},              // capped
        {&a, {.count = 1, .sides = 6, .bonus = 1}, 25, 1, 1 + 12, 0},                        // plus the extra damage
        {&g426, {.count = 3, .sides = 6}, 11, 3, 0, 0},                                      // 426 at 11: unchanged
        {&g426, {.count = 3, .sides = 6}, 12, 6, 0, 2},                                      // above 11: 1 die per 2 levels
        {&in_grp, {.count = 3, .sides = 6}, 14, 7, 0, 2},                                    // the group of 426
    };
    for (const row& r : rows) {
        dmg_term_t t = r.in;
        dmg_term_scale(t, *r.p, r.lv);
        EXPECT_EQ(t.count, r.count) << r.p->id << " at " << r.lv;
        EXPECT_EQ(t.bonus, r.bonus) << r.p->id << " at " << r.lv;
        EXPECT_EQ(t.cnt_div, r.cnt_div) << r.p->id << " at " << r.lv;
        EXPECT_EQ(t.sides, r.in.sides);
    }
    // A list scales every term but those of a special count.
    dmg_vec_t list{{.count = 1, .sides = 4, .cnt_div = 1}, {.count = -7, .sides = 50, .cnt_div = 1}, {.count = 0, .bonus = 3}};
    dmg_terms_scale(list, a, 4);
    EXPECT_EQ(list[0].count, 4);
    EXPECT_EQ(list[1].count, -7);
    EXPECT_EQ(list[1].sides, 50);
    EXPECT_EQ(list[2].bonus, 3);
}

}  // namespace
