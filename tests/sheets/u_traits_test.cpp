// The traits body over units with set figures: the immunity line and its label, the conditions
// that an immunity kind covers, resistances, damage reduction with and without bypass, the figure
// rows with the bypass mark on their own row only, and the count of tooltip tags.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/mtxt_check.h"
#include "base/str_test_util.h"
#include "rules/cond.h"
#include "rules/mon.h"
#include "rules/u_bld.h"
#include "sheets/u_traits.h"
#include "units/progress/u_lv_dev.h"
#include "units/record/u_unit.h"
#include "units/u_names_bundled_fixture.h"

namespace {

// Derived block places: resistance of type t at 86 + t, typed reduction at 53 + t, general
// reduction 84, miss chance 129, regeneration 122, healing received 124.
constexpr size_t res0 = 86, rd0 = 53, dr = 84, miss = 129, hr = 122, be_heal = 124;

class UTraitsTest : public UNamesBundledFixture {
protected:
    void SetUp() override
    {
        UNamesBundledFixture::SetUp();
        load_conds();
    }
    void TearDown() override
    {
        conds_reset();
        UNamesBundledFixture::TearDown();
    }
    static std::string body(const unit_t& u)
    {
        Str out;
        const int32_t n = u_traits_body(u, &out);
        EXPECT_EQ(u_traits_body(u, nullptr), n) << u8(out);
        EXPECT_EQ(tip_tag_count(out), n) << u8(out);
        EXPECT_TRUE(mtxt_check(out).ok) << u8(out);
        return u8(out);
    }
};

TEST_F(UTraitsTest, ImmunityLines)
{
    // Condition 66 on the list still is never listed.
    ASSERT_TRUE(run("_conds_imm[#_conds_imm + 1] = 66"));
    struct row_t {
        const char* what;
        std::vector<int32_t> imm_types, imms, kinds;
        std::string want;
        int32_t count;
    } const rows[] = {
        {"nothing", {}, {}, {}, "", 0},
        {"fire and a condition: one line, fire first", {4}, {20}, {},
         "<c=y t=$imm_nd>Immune to</c> <t=#dt_4>fire</t>, <t=#cond_20>Blinded</t>", 2},
        {"only conditions still get the label", {}, {20, 24}, {},
         "<c=y t=$imm_nd>Immune to</c> <t=#cond_20>Blinded</t>, <t=#cond_24>Sickened</t>", 2},
        {"three types count three", {4, 5, 6}, {}, {},
         "<c=y t=$imm_nd>Immune to</c> <t=#dt_4>fire</t>, <t=#dt_5>cold</t>, <t=#dt_6>lightning</t>", 3},
        // Paralysis (flag 0x400) is covered by the mind kind; disease (0x100000) by kind 10.
        {"kinds cover their conditions", {}, {54, 29, 20}, {2, 10},
         "<c=y t=$imm_nd>Immune to</c> <t=#cond_20>Blinded</t>, <t=#imx_2>Mind</t>, <t=#imx_10>Disease</t>", 3},
        {"condition 66 is never listed", {}, {66}, {}, "", 0},
        {"a condition outside the list is not listed", {}, {22}, {}, "", 0},
    };
    for (const row_t& r : rows) {
        unit_t u;
        for (int32_t t : r.imm_types) u.drv[res0 + size_t(t)] = 100;
        u.imms = r.imms;
        u.traits = r.kinds;
        Str out;
        EXPECT_EQ(u_traits_body(u, &out), r.count) << r.what;
        EXPECT_EQ(u8(out), r.want) << r.what;
    }
}

TEST_F(UTraitsTest, ResistancesReductionAndFigures)
{
    unit_t u;
    u.drv[res0 + 5] = 50;
    u.drv[res0 + 7] = 200;
    u.drv[res0 + 4] = -100;
    EXPECT_EQ(body(u), "<c=y t=$res_nd>Resists</c> <t=#dt_5>cold</t>\n"
                       "<c=y t=$aff_nd>Thrives on</c> <t=#dt_7>acid</t>\n"
                       "<c=y t=$vul_nd>Vulnerable to</c> <t=#dt_4>fire</t>");

    unit_t d;
    d.drv[dr] = 5;
    d.drv[miss] = 20;
    d.drv[rd0 + 4] = 10;
    EXPECT_EQ(body(d), "<t=$s_res_ene_nd><c=y>fire resistance</c> 10</t>\n"
                       "<t=$s_miss_chance_nd><c=y>Miss chance</c> 20%</t>\n"
                       "<t=$s_dr_nd><c=y>Damage reduction</c> 5/-</t>");

    // Extreme figures stay numbers.
    unit_t x;
    x.drv[be_heal] = INT_MIN;
    x.drv[dr] = INT_MAX;
    EXPECT_NE(body(x).find(" -2147483648</t>"), std::string::npos);
}

TEST_F(UTraitsTest, BypassMarkFollowsItsOwnRowOnly)
{
    unit_t u;
    u.pwrs.add(198, false);  // a material that overcomes the reduction
    u.drv[dr] = 5;
    // Regeneration absent, healing received present: no mark may cut the reduction line.
    u.drv[be_heal] = 2;
    const std::string no_hr = body(u);
    EXPECT_NE(no_hr.find("Damage reduction</c> 5<c=r t="), std::string::npos) << no_hr;
    EXPECT_NE(no_hr.find("</c></t>\n<t=\""), std::string::npos) << no_hr;
    u.drv[hr] = 3;
    const std::string with_hr = body(u);
    EXPECT_NE(with_hr.find("Regeneration</c> 3</t><c=r t="), std::string::npos) << with_hr;
}

TEST_F(UTraitsTest, EveryBuildAndMonster)
{
    for (int32_t b : u_bld_ids()) {
        std::unique_ptr<unit_t> u = unit_t::from_bld(b, 0, 0, Str(u"Pat"), Str(), Str());
        if (u == nullptr) continue;
        u_lv_up_to(*u, 0, 5, true);
        SCOPED_TRACE("build " + std::to_string(b));
        body(*u);
    }
    for (int32_t m : mon_ids) {
        std::unique_ptr<unit_t> u = unit_t::from_mon(m, 20);
        ASSERT_NE(u, nullptr);
        SCOPED_TRACE("monster " + std::to_string(m));
        body(*u);
    }
}

}  // namespace
