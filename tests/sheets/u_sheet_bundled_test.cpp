// Over every bundled build (raised to level 5) and every bundled monster: each section body counts
// the same with and without an output, and the whole sheet, expanded and collapsed, is well-formed
// mark-up whose unit links name the unit it describes.
#include <gtest/gtest.h>

#include <string>

#include "app/mtxt_check.h"
#include "base/str_test_util.h"
#include "items/itm.h"
#include "rules/mon.h"
#include "rules/u_bld.h"
#include "sheets/sheet_opts.h"
#include "sheets/u_sheet.h"
#include "sheets/u_sheet_secs.h"
#include "support/hook_census_gen.h"
#include "units/u_names_bundled_fixture.h"
#include "units/progress/u_lv_dev.h"
#include "units/make/u_names.h"
#include "units/record/u_unit.h"

namespace {

class USheetBundledTest : public UNamesBundledFixture {
protected:
    // Checks one unit: the counts agree, the sheets parse, their unit links carry this unit.
    void check(unit_t& u, const std::string& what)
    {
        using body_fn = int32_t (*)(const unit_t&, Str*);
        const struct {
            const char* name;
            body_fn fn;
        } bodies[] = {{"abis", u_abis_body},   {"abis_base", u_abis_base_body}, {"conds", u_conds_body},
                      {"dtls", u_dtls_body},   {"eqpts", u_eqpts_body},         {"feats", u_feats_body},
                      {"sacts", u_sacts_body}, {"skls", u_skls_body},           {"skls_trn", u_skls_trn_body}};
        for (const auto& b : bodies) {
            Str out;
            const int32_t with = b.fn(u, &out);
            EXPECT_EQ(b.fn(u, nullptr), with) << what << ": " << b.name;
            EXPECT_TRUE(mtxt_check(out).ok) << what << ": " << b.name << ": " << u8(out);
            if (with == 0 && std::string(b.name) != "abis_base") EXPECT_TRUE(out.empty()) << what << ": " << b.name;
        }
        for (int32_t abi = 0; abi < 6; ++abi) {
            Str out;
            EXPECT_EQ(u_abi_body(u, abi, &out), u_abi_body(u, abi, nullptr)) << what << ": ability " << abi;
        }
        const std::string self = u8(str_fmt(u":%p", static_cast<const void*>(&u)));
        for (uint32_t flags : {0u, 2046u, 1074u, 128u}) {
            const Str sheet = mk_u_sheet(u, flags);
            const mtxt_check_t c = mtxt_check(sheet);
            EXPECT_TRUE(c.ok) << what << " flags " << flags << ": " << c.why << " in " << u8(sheet);
            for (const Str& t : c.tips) {
                const std::string tip = u8(t);
                if (tip.rfind("&u", 0) == 0) EXPECT_NE(tip.find(self), std::string::npos) << what << ": " << tip;
                EXPECT_FALSE(tip.empty()) << what;
            }
        }
    }

private:
    hook_state_guard_t hooks_;  // the name builders' hooks, put back afterwards
};

TEST_F(USheetBundledTest, EveryBuildAndMonsterSheetCountsAndParses)
{
    const int32_t shows = u_xs_shows, hide = u_xs_hide_0s;
    u_xs_shows = 2046;
    u_xs_hide_0s = 0;  // every section written, even empty ones
    const std::vector<int32_t> blds = u_bld_ids();
    ASSERT_FALSE(blds.empty());
    for (int32_t b : blds) {
        std::unique_ptr<unit_t> u = unit_t::from_bld(b, 0, 0, Str(u"Pat"), Str(), Str());
        if (u == nullptr) continue;
        u_lv_up_to(*u, 0, 5, true);
        u->btl.side = 0;
        u->btl.bflags = 1;
        check(*u, "build " + std::to_string(b));
    }
    ASSERT_FALSE(mon_ids.empty());
    for (int32_t m : mon_ids) {
        std::unique_ptr<unit_t> u = unit_t::from_mon(m, 3);
        ASSERT_NE(u, nullptr);
        u->btl.bflags = 1;
        check(*u, "monster " + std::to_string(m));
    }
    u_xs_shows = shows;
    u_xs_hide_0s = hide;
}

}  // namespace
