// A unit's part of a power name: the named powers first, then the value-per-use form, then the
// stack forms of a power taken several times (dice, signed counts, limits, per-use links).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/str_test_util.h"
#include "base/utf.h"
#include "rules/pwr.h"
#include "rules/pwr_name.h"
#include "support/bundled_rules_test.h"
#include "support/bundled_unit_rules.h"
#include "units/powers/u_pwr_name.h"
#include "units/record/u_unit.h"

namespace {

// Each test gets its own unit u on top of the bundled rules. A case needs both halves:
// fixture_pwr() sets the power's record, take() the unit's entry for it, and suffix() reads the
// two together.
class UPwrNameTest : public BundledRulesTest {
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        bundled_unit_rules_load();
    }
    void TearDown() override
    {
        // The hooks are global and NamedPowers replaces one, so without this line its "<S>" would
        // leak into later tests.
        pwr_name_hooks() = hooks_keep_;
        bundled_unit_rules_reset();
        BundledRulesTest::TearDown();
    }
    // A fixture power in a free slot with a name, flags and value per stack.
    Pwr& fixture_pwr(int32_t id, uint32_t flags, int32_t v)
    {
        Pwr* p = pwr_new(id, false);
        EXPECT_NE(p, nullptr);
        p->id = id;
        p->n = Str(u"Knack");
        p->flags = flags;
        p->v = v;
        return *p;
    }
    // Gives the unit power id taken n times.
    void take(int32_t id, int32_t n)
    {
        auto e = std::make_unique<pwr_ent_t>();
        e->count = n;
        u.pwrs.ents[id] = std::move(e);
    }
    std::string suffix(const Pwr& p, uint32_t flags = 0)
    {
        // The text starts as "|" to show that the suffix is appended to it; a result of "|" alone
        // means nothing was added.
        Str s(u"|");
        return u8(mk_u_pwr_suffix(s, p, u, flags));
    }
    // The links carry the unit's address, which differs from run to run, so the expected text has
    // to be built from u.
    std::string addr() const { return u8(str_fmt(u"%p", static_cast<const void*>(&u))); }

    unit_t u;
    // Copied while the fixture is constructed, before SetUp() and the test body can change a hook.
    pwr_name_hooks_t hooks_keep_ = pwr_name_hooks();
};

TEST_F(UPwrNameTest, StackForms)
{
    constexpr uint32_t stk = 0x8000000;
    struct row_t {
        const char* what;
        int32_t id;
        uint32_t pflags;
        int32_t v, x_max, n;
        uint32_t flags;
        const char* want;
    };
    // The numbers are built from v and n: 0x100000 doubles three takes to 6d8, power 1316 gives 5
    // x 3 = 15, and power 1315 gives 10 x 2 as (-20%). Those last two share the same flags, so
    // their forms do not come from the flags.
    const row_t rows[] = {
        {"plain count", 3991, stk, 1, 0, 3, 0, "| (3)"},
        {"count with its limit", 3991, stk, 1, 4, 3, upn_limits, "| (3/4)"},
        {"limit below 1 not shown", 3991, stk, 1, 0, 3, upn_limits, "| (3)"},
        {"limit only when asked", 3991, stk, 1, 4, 3, 0, "| (3)"},
        {"six-sided dice", 3991, stk | 0x400000, 1, 0, 3, 0, "| +3d6"},
        {"eight-sided dice doubled", 3991, stk | 0x100000, 1, 0, 3, 0, "| +6d8"},
        {"signed doubled count", 3991, stk | 0x40000000, 1, 0, 3, 0, "| +6"},
        {"signed count needs the caller's flag", 3991, stk | 0x10000000 | 0x20000000, 1, 0, 2, 0, "|"},
        {"signed count", 3991, stk | 0x10000000 | 0x20000000, 1, 0, 2, upn_limits, "| +2"},
        {"value times count", 1316, stk, 5, 0, 3, 0, "| 15"},
        {"value times count as a penalty", 1315, stk, 10, 0, 2, 0, "| (-20%)"},
        {"not stackable", 3991, 0, 1, 0, 3, 0, "|"},
        {"not taken", 3991, stk, 1, 0, 0, 0, "|"},
    };
    for (const row_t& r : rows) {
        Pwr& p = fixture_pwr(r.id, r.pflags, r.v);
        p.x_max = r.x_max;
        // All rows share u. Without this, "not taken" would still find the count of 3 left by the
        // row before it.
        u.pwrs.ents.clear();
        if (r.n > 0) take(r.id, r.n);
        EXPECT_EQ(suffix(p, r.flags), r.want) << r.what;
    }
}

TEST_F(UPwrNameTest, PerUseDetailsLinkAndValuePerUse)
{
    Pwr& p = fixture_pwr(3992, 0x8000000, 1);
    take(3992, 2);
    // A non-empty opts is what turns the plain (2) into a link.
    u.pwrs.ents[3992]->opts = {7};
    EXPECT_EQ(suffix(p), "| <t=&u_pwr_uds:" + addr() + ":3992 c=tb>(2)</t>");

    Pwr& q = fixture_pwr(3993, 0x8000000, 3);
    // Value 3 taken twice gives 6; the stack flag is set too and would otherwise give (2).
    q.v_kind = 11;
    take(3993, 2);
    EXPECT_EQ(suffix(q), "| 6/-") << "value kind 11 is taken before the stack count";
    u.pwrs.ents.clear();
    EXPECT_EQ(suffix(q), "|") << "no value, nothing";
}

TEST_F(UPwrNameTest, NamedPowers)
{
    u.fav_enms = {3, 5};
    EXPECT_EQ(suffix(fixture_pwr(1049, 0, 0)), "| <t=&u_fav_enms:" + addr() + " c=tb>(2)</t>");
    // This reference is used again after power 1400 is made, so the record must stay at its
    // address.
    Pwr& cmp = fixture_pwr(1051, 0x8000000, 1);
    take(1051, 1);
    EXPECT_EQ(suffix(cmp), "| (1)") << "no animal companion: the later cases";
    u.fav_wpn = 0;
    EXPECT_EQ(suffix(fixture_pwr(1400, 0, 0)), "|") << "no chosen weapon";

    // The whole unit name: the name mark without the suffix, the unit's part, then the suffix.
    pwr_name_hooks().suffix = [](const Pwr&) { return Str(u"<S>"); };
    // The (1) comes from the entry taken above, which u still holds.
    EXPECT_EQ(u8(mk_u_pwr_name(cmp, u, pn_suffix | pn_link)), "<t=#pwr_1051>Knack</t> (1)<S>");
}

}  // namespace
