// Power queries of a unit: values by count and level, targets, caster level and the tests.
#include <gtest/gtest.h>

#include <cstdint>

#include "rules/hr.h"
#include "rules/pwr.h"
#include "units/u_pwr_q.h"
#include "units/unit.h"
#include "u_pwrs_fixture.h"

namespace {

class UPwrQTest : public UPwrsTest {
protected:
    void SetUp() override
    {
        UPwrsTest::SetUp();
        saved_q_ = u_pwr_q_hooks();
        u_pwr_q_hooks() = {};
    }
    void TearDown() override
    {
        u_pwr_q_hooks() = saved_q_;
        UPwrsTest::TearDown();
    }

    // Gives the unit a power taken n times.
    static void take(unit_t& u, int32_t id, int32_t n)
    {
        u.pwrs.add(id, false);
        u.pwrs.entry(id).count = n;
    }

private:
    u_pwr_q_hooks_t saved_q_;
};

struct v_by_lv_case_t {
    int32_t v;         // the power's v
    bool multi;        // flags 0x8000000: taken several times
    int32_t count;     // times taken (0: never)
    int32_t lv;        // unit level
    int32_t expected;  // u_pwr_v_by_lv
};

TEST_F(UPwrQTest, ValueByLevelAndCount)
{
    const v_by_lv_case_t cases[] = {
        {-3, false, 1, 10, 3},   // level / -v
        {-4, false, 1, 3, 0},    // integer division
        {1, false, 1, 10, 0},    // v 1: nothing
        {0, false, 1, 10, 0},    // v 0: nothing
        {2, false, 1, 7, 14},    // v x level
        {3, true, 2, 20, 6},     // taken twice: count x v, not the level
        {3, true, 0, 20, 0},     // several-times power never taken
        {2000000000, false, 1, 30, INT32_MAX},  // saturates instead of wrapping
        {INT32_MIN, false, 1, 30, 0},           // the negation does not overflow
    };
    for (const v_by_lv_case_t& c : cases) {
        pwrs_free();
        Pwr& p = mk(600);
        p.v = c.v;
        p.flags = c.multi ? 0x8000000 : 0;
        unit_t u;
        u.lv = c.lv;
        if (c.count > 0)
            take(u, 600, c.count);
        EXPECT_EQ(u_pwr_v_by_lv(u, p), c.expected) << "v " << c.v << " lv " << c.lv << " n " << c.count;
    }
}

TEST_F(UPwrQTest, CountValueOfPower348FollowsTheRule)
{
    Pwr& p = mk(348);
    p.flags = 0x8000000, p.v = 2;
    unit_t u;
    u.clss = {5, 7, 1, 3};
    take(u, 348, 3);
    EXPECT_EQ(u_pwr_cnt_val(u, 348), 6);
    EXPECT_EQ(u_pwr_v_by_lv(u, p), 6);
    hr_bbn_dr = 1;
    EXPECT_EQ(u_pwr_v_by_lv(u, p), 7);  // the level in class 5
    EXPECT_EQ(u_pwr_cnt_val(u, 348), 6);
}

TEST_F(UPwrQTest, Power1566OfTheEffectSource)
{
    mk(1566).v = 2;
    unit_t src, tgt;
    take(src, 1566, 3);
    EXPECT_EQ(u_cmp_pwr1566(tgt, 1082), 0);  // no battle rules: no source
    int32_t asked = 0;
    u_pwr_q_hooks().eff_src = [&](const unit_t& u, int32_t eff) -> const unit_t* {
        asked = eff;
        return &u == &tgt && eff == 1082 ? &src : nullptr;
    };
    EXPECT_EQ(u_cmp_pwr1566(tgt, 1082), 6);
    EXPECT_EQ(asked, 1082);
    EXPECT_EQ(u_cmp_pwr1566(tgt, 1083), 0);  // no such effect in progress
}

}  // namespace
