// Spell and scaling questions about one unit: its spells of a school or of its top ring, whether a
// power is already within its reach, and a damage term grown by its levels and bonuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rules/cls.h"
#include "rules/pwr.h"
#include "rules/pwr_scale.h"
#include "units/combat/u_conds.h"
#include "units/stats/u_facts.h"
#include "units/powers/u_pwr_scale.h"
#include "units/record/u_unit.h"
#include "u_pwrs_fixture.h"

namespace {

class UPwrScaleTest : public UPwrsTest {
protected:
    void SetUp() override
    {
        UPwrsTest::SetUp();
        pwr_scale_reset();
        saved_ = {clss_spl, clss_arcane, clss_divine};
        clss_spl = {2, 3, 4};
        clss_arcane = {3};
        clss_divine = {2, 4};
    }
    void TearDown() override
    {
        clss_spl = saved_[0], clss_arcane = saved_[1], clss_divine = saved_[2];
        pwr_scale_reset();
        UPwrsTest::TearDown();
    }
    // A spell of a school and own level, listed for classes at rings.
    act_t& spell(int32_t id, int32_t school, int32_t lv, std::vector<int32_t> cls = {}, std::vector<int32_t> rings = {})
    {
        act_t& a = mk_act(id);
        a.flags = pwf_spl, a.school = school, a.lv_v = lv, a.cls_ids = std::move(cls), a.cls_lvs = std::move(rings);
        return a;
    }

private:
    std::vector<std::vector<int32_t>> saved_;
};

TEST_F(UPwrScaleTest, SpellsOfASchoolAndOfTheTopRing)
{
    spell(100, 5, 2, {3, 2}, {2, 3});
    spell(101, 7, 1, {2}, {1});
    mk_act(102).school = 5;  // an action of the school, not a spell
    unit_t u;
    u.clss = {3, 3, 2, 5};  // class 3 at level 3 (top ring 2), class 2 at level 5 (top ring 3)
    u.pwrs.add(100, false);
    u.pwrs.add(102, false);
    EXPECT_TRUE(u_knows_spl_of(u, 5, 2));
    EXPECT_FALSE(u_knows_spl_of(u, 5, 1));
    EXPECT_FALSE(u_knows_spl_of(u, 7, 1));  // not known
    EXPECT_FALSE(u_knows_spl_of(u, 5, 0));
    EXPECT_TRUE(unit_facts_t(u).has_school_spl(5, 2));

    // 100 is of ring 2 for class 3 (its top ring) and of ring 3 for class 2 (its top ring too).
    EXPECT_TRUE(u_knows_top_ring_spl(u, 1));
    EXPECT_TRUE(u_knows_top_ring_spl(u, 2));
    EXPECT_TRUE(u_knows_top_ring_spl(u, 3));
    EXPECT_TRUE(unit_facts_t(u).has_max_ring_spl(1));
    u.clss = {3, 5, 2, 7};  // top rings 3 and 4: the spell is below both
    EXPECT_FALSE(u_knows_top_ring_spl(u, 1));
    EXPECT_FALSE(u_knows_top_ring_spl(u, 3));
    EXPECT_FALSE(u_knows_top_ring_spl(u, 0));
    u.clss = {7, 3, 2, 5};  // class 7 is no caster: only kind 0 looks at it, and 100 is not for it
    EXPECT_FALSE(u_knows_top_ring_spl(u, 1));
    EXPECT_TRUE(u_knows_top_ring_spl(u, 2));
    EXPECT_TRUE(u_knows_top_ring_spl(u, 0));

    EXPECT_EQ(u_spl_filter(u, 2, 3), (std::vector<int32_t>{100}));
    EXPECT_TRUE(u_spl_filter(u, 3, 1).empty());
}

TEST_F(UPwrScaleTest, PowerBeyondAndClassOnly)
{
    // Rings reach at level 2r - 1 without class records: ring 2 at 3, ring 3 at 5.
    Pwr& p = spell(100, 5, 2, {2, 3}, {3, 2});
    unit_t u;
    u.clss = {2, 4, 3, 5};
    EXPECT_TRUE(pwr_beyond_unit(u, p));  // divine class 2 at 4 is below 5
    u.clss = {2, 5};
    EXPECT_FALSE(pwr_beyond_unit(u, p));
    u.clss = {3, 9};
    EXPECT_TRUE(pwr_beyond_unit(u, p)) << "only the divine classes count";

    // Through class 3 only: the unit's class 2 stays below its casting level.
    u.clss = {3, 3, 2, 4};
    EXPECT_TRUE(pwr_cls_only(u, p, 3));
    EXPECT_FALSE(pwr_cls_only(u, p, 2)) << "class 3 already reaches its ring";
    u.clss = {3, 3, 2, 5};
    EXPECT_FALSE(pwr_cls_only(u, p, 3));
    EXPECT_FALSE(pwr_cls_only(u, p, 4)) << "not listed";
    u.clss = {2, 9};
    EXPECT_FALSE(pwr_cls_only(u, p, 3)) << "the unit lacks class 3";
    p.cls_ids = {0, 3};
    p.cls_lvs = {1, 2};
    u.clss = {3, 3};
    EXPECT_FALSE(pwr_cls_only(u, p, 3)) << "a listed 0";

    // A feat compares class levels with the listed numbers.
    Pwr& feat = mk(200);
    feat.cls_ids = {5, 6};
    feat.cls_lvs = {1, 4};
    u.clss = {5, 2, 6, 3};
    EXPECT_TRUE(pwr_cls_only(u, feat, 5));
    u.clss = {5, 2, 6, 4};
    EXPECT_FALSE(pwr_cls_only(u, feat, 5));
}

TEST_F(UPwrScaleTest, DamageTermForAUnit)
{
    act_t& blow = mk_act(300);  // not a spell: the unit's level
    act_t& bolt = spell(301, 5, 1, {3}, {1});  // a spell: the caster level
    unit_t u;
    u.lv = 6;
    u.clss = {3, 4};
    u.drv[127] = 2;  // bonus caster levels: caster level 6
    u.drv[60] = 1, u.drv[61] = 10, u.drv[62] = 100, u.drv[63] = 1000;
    struct row {
        const act_t* p;
        uint32_t flags;
        int32_t count, bonus;
    };
    const row rows[] = {
        {&blow, 0, 6, 0},
        {&blow, 0x10, 6, 1},
        {&blow, 0x80, 6, 1},
        {&blow, 0x1000, 6, 1010},
        {&blow, 0x2000, 6, 100},
        {&blow, 0x30f0, 6, 1111},
        {&bolt, 0, 6, 0},
    };
    for (const row& r : rows) {
        dmg_term_t t{.count = 1, .sides = 6, .cnt_div = 1, .flags = r.flags};
        dmg_term_scale_u(t, *r.p, u);
        EXPECT_EQ(t.count, r.count) << r.p->id << " flags " << r.flags;
        EXPECT_EQ(t.bonus, r.bonus) << r.p->id << " flags " << r.flags;
    }
    u.lv = 2;  // the spell keeps its caster level, the blow follows the level
    dmg_vec_t list{{.count = 1, .sides = 6, .cnt_div = 1}, {.count = -9, .sides = 2, .cnt_div = 1}};
    dmg_terms_scale_u(list, blow, u);
    EXPECT_EQ(list[0].count, 2);
    EXPECT_EQ(list[1].count, -9);
    dmg_term_t t{.count = 1, .sides = 6, .cnt_div = 1};
    dmg_term_scale_u(t, bolt, u);
    EXPECT_EQ(t.count, 6);

    // Plain dice of a power grown for the unit: the condition rules' dice of power 136.
    u.lv = 25;
    mk(136);
    const dice_plus_t d = dice_scale_u(u, {2, 4, 1}, 136);
    EXPECT_EQ(d.count, 2);
    EXPECT_EQ(d.sides, 4);
    EXPECT_EQ(d.bonus, 1 + 12) << "the extra damage above level 20";
    EXPECT_FALSE(u_cond_hooks().dmg_dice_adjust);
}

}  // namespace
