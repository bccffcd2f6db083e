// Encounter record: defaults, reset keeping the description fields, group
// appending, monster ids, and the battle map request.
#include "rules/enc.h"

#include <gtest/gtest.h>

#include "base/rnd.h"
#include "maps/loc_gen.h"

namespace enc_spec_test {

using ints = std::vector<int32_t>;

TEST(EncSpec, DefaultsAndResetKeepTheDescriptionFields)
{
    enc_spec_t s;
    EXPECT_EQ(s.diff, 2);
    EXPECT_EQ(s.tpl, 5);
    EXPECT_EQ(s.mode, 1);
    EXPECT_EQ(s.flags, 0u);
    EXPECT_EQ(s.lv, 0);
    EXPECT_EQ(s.pty_sz, 0);
    EXPECT_EQ(s.grp_val, 0);
    EXPECT_EQ(s.pct, 100);
    EXPECT_TRUE(s.grps.empty());
    EXPECT_TRUE(s.ids.empty());
    EXPECT_TRUE(s.names.empty());
    EXPECT_TRUE(s.key.empty() && s.str2.empty() && s.str3.empty() && s.pre_text.empty());

    // A filled battle, then reset: mode, ids, names and str3 survive, the rest is back to defaults.
    s.diff = 3, s.tpl = 7, s.mode = 2, s.flags = 1, s.lv = 9, s.pty_sz = 4, s.grp_val = 12, s.pct = 250;
    // The filled values differ from the defaults, so a field that reset() forgets, or one it
    // clears by mistake, shows up in the checks below.
    s.add_grp(94, 6, 2);
    s.ids = {41, 42};
    s.names[94] = u"Grisk";
    s.key = "ambush", s.str2 = "two", s.str3 = "three", s.pre_text = u"<b>Halt!</b>";
    s.reset();
    EXPECT_EQ(s.diff, 2);
    EXPECT_EQ(s.tpl, 5);
    EXPECT_EQ(s.flags, 0u);
    EXPECT_EQ(s.lv, 0);
    EXPECT_EQ(s.pty_sz, 0);
    EXPECT_EQ(s.grp_val, 0);
    EXPECT_EQ(s.pct, 100);
    EXPECT_TRUE(s.grps.empty());
    EXPECT_TRUE(s.key.empty());
    EXPECT_TRUE(s.str2.empty());
    EXPECT_TRUE(s.pre_text.empty());
    EXPECT_EQ(s.mode, 2);
    EXPECT_EQ(s.ids, (ints{41, 42}));
    ASSERT_EQ(s.names.size(), 1u);
    EXPECT_EQ(s.names.at(94), Str(u"Grisk"));
    EXPECT_EQ(std::string(s.str3.c_str()), "three");
}

TEST(EncSpec, AddGroupAppendsInCallOrderAndReturnsTheCount)
{
    enc_spec_t s;
    // The return value is the count handed in for this group, not the number of groups or a
    // running total: the third call gives 6 although nine monsters are listed by then.
    EXPECT_EQ(s.add_grp(94, 3, 2), 2);
    EXPECT_EQ(s.add_grp(93, 5, 1), 1);
    EXPECT_EQ(s.add_grp(97, 4, 6), 6);
    EXPECT_EQ(s.add_grp(94, 3, 0), 0) << "a repeated id is a new group, not merged";
    EXPECT_EQ(s.grps, (std::vector<enc_grp_t>{{94, 3, 2}, {93, 5, 1}, {97, 4, 6}, {94, 3, 0}}));
    EXPECT_EQ(s.mon_ids(), (ints{94, 93, 97, 94}));
}

TEST(EncSpec, BattleMapRequestDrawsAnEvenSizeInTheRuleRange)
{
    auto& hk = loc_gen_hooks();
    const auto saved = hk.btl_map_sz;
    // Odd bounds test the rounding at both ends: a draw of 17 becomes 16 and one of 23 becomes 22,
    // which gives the limits checked below.
    hk.btl_map_sz = [] { return pt_t{17, 23}; };
    bool swapped = false, kept = false;
    // Sixty seeds give the random swap room to show both outcomes, a wider map and a taller one.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        crt_srand(seed);
        btl_map_req_t req;
        btl_map_req_t& r = btl_map_req_init(req, 1120, 32);
        EXPECT_EQ(&r, &req);
        EXPECT_EQ(req.tpl, 1120);
        EXPECT_EQ(req.flags, 32);
        for (int32_t side : {req.w, req.h}) {
            EXPECT_EQ(side % 2, 0) << "odd sides round down";
            EXPECT_GE(side, 16);
            EXPECT_LE(side, 22);
        }
        swapped |= req.w > req.h;
        kept |= req.w < req.h;
    }
    EXPECT_TRUE(swapped && kept) << "a smaller first side is swapped only half the time";

    btl_map_req_t neg;
    btl_map_req_init(neg, -1, 64);
    EXPECT_EQ(neg.tpl, -1) << "a negative template is kept for the random choice";
    EXPECT_EQ(neg.flags, 64);
    // The size hook and the random seed are shared by the whole program, so both are put back for
    // the tests that follow.
    hk.btl_map_sz = saved;
    crt_srand(1);
}


TEST(EncSpec, BattleMapRequestOverBadRuleSizes)
{
    // Bounds of 0, below 0 or swapped still give even sides between the two bounds.
    auto& hk = loc_gen_hooks();
    const auto saved = hk.btl_map_sz;
    for (const pt_t b : {pt_t{0, 0}, pt_t{24, 16}, pt_t{-6, -2}, pt_t{9, 9}}) {
        // The bounds are captured by copy because the stored hook is called later, from inside
        // btl_map_req_init.
        hk.btl_map_sz = [b] { return b; };
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            crt_srand(seed);
            btl_map_req_t req;
            btl_map_req_init(req, 7, 0);
            // The bounds may come in either order, so the limits use their minimum and maximum.
            // For 9 and 9 the only draw rounds down to 8, one below the lower bound. The evenness
            // check also holds for negative sides, as -4 % 2 is 0.
            for (int32_t side : {req.w, req.h}) {
                EXPECT_EQ(side % 2, 0) << b.x << " " << b.y;
                EXPECT_GE(side, std::min(b.x, b.y) - 1) << "an odd lower bound rounds down";
                EXPECT_LE(side, std::max(b.x, b.y));
            }
        }
    }
    hk.btl_map_sz = saved;
    crt_srand(1);
}

}  // namespace enc_spec_test
