// Tests of the power loader on broken data: bad keys and entries, every field of the wrong type,
// garbage texts and lists of the wrong length.
#include <gtest/gtest.h>

#include "pwr_fixture.h"

namespace {

// Every field of an action given a value of the wrong type.
const char* const mistyped_lua = R"(
local t = {}
pwrs2 = {
  [7] = { k = t, n = t, d = t, u = t, flags = 'x', flags2 = t, kws = true, cat = 'cat', t2 = t, uses = t,
          x_max = t, cond_dur = t, cond_flags = t, sev_lv = t, sev_v = t, wp_g = t, wp_itms = 'a', subs = true,
          grp = 'g', clss = t, cs2 = 'c', lv = 'high', bab = t, req_cl = t, lvs = 'l', abis = 'strong',
          req_pwrs = 'p', req_pwrs2 = true, key_req = t, req_ex = 'e', func = t, v = t, v_max = t, v0 = t,
          v1 = t, v2 = t, v3 = t, ns = 'n', ns0 = true, ns1 = 'n', ns2 = 'n', ns3 = 'n',
          cost = t, rng = t, aoe = t, atk = t, def = t, pre_vs = t, add_atk_lvs = t, max_atks = t,
          round_atk_mod = t, pwr_v = t, dmg_mod_div = t, dmg_mod_div2 = t, cd = t, area_dur = t, spl = t,
          school = t, tgt_lv_le = t, tgt_flags = t, tgt_aln = t, dmgs = t, conds = t, conds_add = 'a',
          conds_del = true, conds_self = t, u_flags = t },
}
)";

// A value of the wrong type must cost only its own field: the record still loads, the field keeps
// its default, and a message names both the record and the field.
TEST_F(PwrTest, EveryFieldMistypedLeavesDefaultsAndNamesTheRecord)
{
    debug_capture_t dev;
    load(mistyped_lua);
    const act_t* a = pwr_by_id(7).as_act();
    ASSERT_NE(a, nullptr);  // "cost" is present, whatever its value
    EXPECT_TRUE(a->k.empty());
    EXPECT_TRUE(a->n.empty());
    EXPECT_EQ(a->flags, 0u);
    EXPECT_EQ(a->flags2, 0u);
    EXPECT_EQ(a->kws, 0u);
    // The numbers are compared as one list against fifteen zeros, so a field added here needs the
    // count raised as well. A failure prints both lists, and the position tells which field is
    // off.
    EXPECT_EQ(std::vector<int32_t>({a->cat, a->t2, a->uses, a->x_max, a->lv_v, a->bab, a->req_cl, a->key_req,
                                    a->func, a->v, a->cost, a->rng, a->area_dur, a->spl_id, a->school}),
              std::vector<int32_t>(15, 0));
    // This default is 100 and not 0, which is why the field stands outside the list above.
    EXPECT_EQ(a->pwr_v, 100);
    EXPECT_TRUE(a->wp_itms.empty() && a->subs.empty() && a->grp.empty() && a->cs2.empty() && a->ns.empty());
    EXPECT_TRUE(a->cls_ids.empty() && a->req_pwrs.empty() && a->req_pwrs2.empty() && a->req_ex.empty());
    EXPECT_EQ(a->abis, (std::array<int32_t, 6>{}));
    EXPECT_TRUE(a->dmgs.empty() && a->conds.empty() && a->conds_self.empty());
    EXPECT_EQ(a->u_flags, 0u);
    // The loader words its message as "field" or "list" depending on how it reads the entry, so
    // either form passes. The quotes belong to the searched text and keep "n" from matching "ns".
    for (const char* f : {"\"flags\"", "\"cost\"", "\"dmgs\"", "\"conds_add\"", "\"abis\"", "\"area_dur\"", "\"n\"",
                          "\"u_flags\"", "\"lvs\""})
        EXPECT_TRUE(dev.has(S((std::string("pwrs2[7]: field ") + f).c_str()).view()) ||
                    dev.has(S((std::string("pwrs2[7]: list ") + f).c_str()).view()))
            << f << "\n"
            << dev.all();
}

TEST_F(PwrTest, BadKeysAndEntriesAreSkippedWithAMessage)
{
    // The capture has to exist before the load, since the messages checked below are written while
    // the table is read.
    debug_capture_t dev;
    load(R"(
pwrs2 = { [0] = { k = 'zero' }, [4000] = { k = 'big' }, [-3] = { k = 'neg' }, [2.5] = { k = 'frac' },
          [1e12] = { k = 'huge' }, [-1e12] = { k = 'neghuge' }, ['5'] = { k = 'text' }, word = { k = 'word' },
          [6] = 'not a table', [8] = 12, [9] = { k = 'fine' }, [3999] = { k = 'last' } }
)");
    EXPECT_EQ(pwr_by_key(u"fine"), 9);
    EXPECT_EQ(pwr_by_key(u"last"), 3999);
    // 0 is the answer for an unknown key, so for 'zero' this check alone can't tell a skipped
    // record from one stored under id 0. The loop over the ids settles that.
    for (const char16_t* k : {u"zero", u"big", u"neg", u"frac", u"huge", u"neghuge", u"text", u"word"})
        EXPECT_EQ(pwr_by_key(k), 0) << u8(k);
    // Walking the whole table also catches a bad key that landed in some other slot, such as 2.5
    // cut down to 2 or the text '5' taken as the number 5.
    for (int32_t id = 0; id < pwr_tbl_size; ++id) {
        if (id == 9 || id == 3999) continue;
        ASSERT_FALSE(pwr_exists(id)) << id;
    }
    EXPECT_TRUE(dev.has(u"pwrs2[6]: not a table")) << dev.all();
    EXPECT_TRUE(dev.has(u"pwrs2[8]: not a table")) << dev.all();
    for (const char16_t* line : {u"pwrs2[word]: not an id from 1 to 3999", u"pwrs2[2.5]: not an id", u"pwrs2[-3]: not an id"})
        EXPECT_TRUE(dev.has(line)) << u8(line) << "\n" << dev.all();
}

TEST_F(PwrTest, MissingOrBrokenTableLoadsNothing)
{
    for (const char* src : {"pwrs2 = nil", "pwrs2 = 'powers'", "pwrs2 = 5"}) {
        // Each round starts from an empty table and a fresh capture, so neither a power nor a
        // message from the round before can satisfy the checks.
        pwrs_free();
        debug_capture_t dev;
        load(src);
        EXPECT_FALSE(pwr_exists(1)) << src;
        EXPECT_TRUE(dev.has(u"pwrs2: missing or not a table")) << src;
    }
    // The id lists are read all the same; a list of the wrong type is left empty.
    load("_batk_acts = 3\n_skl_acts = 'x'\n_misc_acts = { 1, 'two', 3 }");
    // A bare number is read as a list of one, while a bare text gives an empty list.
    EXPECT_EQ(batk_acts, std::vector<int32_t>({3}));
    EXPECT_TRUE(skl_acts.empty());
    // The text in the middle is dropped alone; the numbers on both sides stay in order.
    EXPECT_EQ(misc_acts, std::vector<int32_t>({1, 3}));
}

TEST_F(PwrTest, GarbageTextsAndOddListsLoadWithoutHarm)
{
    debug_capture_t dev;
    const char* garbage[] = {"2d", "d", "P", "!", ",,,,", "99999999d99999999", "", "~", "C", ";;;"};
    std::string src = "pwrs2 = {\n";
    int32_t id = 100;
    for (const char* g : garbage) {
        // The "cost" field makes each record an action, which the as_act() calls below rely on.
        // The ids run from 100 in the order of the garbage list, so 102 holds "P" and 105 the huge
        // dice.
        src += "  [" + std::to_string(id++) + "] = { cost = 1, flags = 0x10, dmgs = '" + g + "', conds = '" + g +
               "', conds_self = '" + g + "', u_flags = '" + g + "', area_dur = '" + g + "' },\n";
    }
    src += "  [200] = { lvs = { 1, 2, 3 }, req_pwrs2 = { 4, 1, 5 }, req_ex = { -1 }, abis = { 1, 2, 3, 4, 5, 6, 7 } },\n";
    src += "}\n";
    load(src.c_str());
    for (int32_t i = 100; i < id; ++i) ASSERT_TRUE(pwr_exists(i)) << i;
    // "2d" and "d" are dice with the missing parts 1; a huge count is kept within the dice code.
    EXPECT_EQ(pwr_by_id(100).as_act()->area_dur, 100020001);
    // The dice code is 100000000 + count x 10000 + sides, so "d" with both parts 1 gives
    // 100010001.
    EXPECT_EQ(pwr_by_id(101).as_act()->area_dur, 100010001);
    EXPECT_EQ(pwr_by_id(102).as_act()->area_dur, 0);
    // Count and sides are each held to 9999, the most that four digits take; a larger value would
    // carry into the digits next to it.
    EXPECT_EQ(pwr_by_id(105).as_act()->area_dur, 100000000 + 9999 * 10000 + 9999);
    EXPECT_TRUE(dev.has(u"pwrs2[102]: field \"area_dur\"")) << dev.all();
    const Pwr& p = pwr_by_id(200);
    // The list is read in pairs of class id and level: { 1, 2, 3 } gives class 1 at level 2, and
    // the 3 without a partner is dropped.
    EXPECT_EQ(p.cls_ids, std::vector<int32_t>({1}));
    EXPECT_EQ(p.cls_lvs, std::vector<int32_t>({2}));
    EXPECT_EQ(p.req_pwrs2, (std::vector<int_pair_t>{{4, 1}}));
    // A single value forms no pair, so nothing is left of this list.
    EXPECT_TRUE(p.req_ex.empty());
    EXPECT_EQ(p.abis, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6}));
    for (const char16_t* m : {u"pwrs2[200]: list \"lvs\" has an odd length", u"pwrs2[200]: list \"req_pwrs2\" has an odd",
                              u"pwrs2[200]: list \"req_ex\" has an odd", u"pwrs2[200]: \"abis\" has 7 values"})
        EXPECT_TRUE(dev.has(m)) << u8(m) << "\n" << dev.all();
}

}  // namespace
