// Tests of the power table: loading "pwrs2" and its lists, look-ups, categories, the derived lists,
// the hooks into conditions and damage, and the queries on one record.
#include "rules/pwr.h"

#include <gtest/gtest.h>

#include "pwr_fixture.h"
#include "rules/uflags.h"

namespace {

// A small table: a feat, a plain action, a spell, an action casting it, a chain of feats.
const char* const small_lua = R"(
_batk_acts = { 2, 3 }
_skl_acts = 4
_pwrs_potion = { 126, 7, 126, 8 }
_spl_ids = { 20 }
_pwrs_wp_grp = { 30, 31 }
pwrs2 = {
  [1] = { k = ' feat ', n = 'Feat', d = 'A feat.', u = 'used', flags = 0x20, flags2 = 0x4, kws = 0x2000,
          cat = 1, t2 = 3, uses = 1, x_max = 2, cond_dur = 10, cond_flags = 0x80, sev_lv = 2, sev_v = 3,
          wp_g = 4, wp_itms = { 5, 6 }, subs = 7, grp = { 8 }, cs2 = { 9, 10 }, bab = 3, req_cl = 4,
          abis = { 13, 0, 15 }, req_pwrs = { 2 }, req_pwrs2 = { 3, 1, 4, 2 }, key_req = 5, req_ex = { 7, 4, -1, 2 },
          func = 82, v = 11, v_max = 12, v0 = 13, v1 = 14, v2 = 15, v3 = 16, ns = 1, ns0 = { 2 }, ns1 = { 3 },
          ns2 = { 4 }, ns3 = { 5, 6 } },
  [2] = { k = 'strike', n = 'Strike', cost = 0, rng = 1, aoe = -2, atk = 1, def = 1, pre_vs = 8,
          add_atk_lvs = 4, max_atks = 3, round_atk_mod = -2, dmg_mod_div = 2, dmg_mod_div2 = 3, cd = 2,
          area_dur = '2d6', tgt_lv_le = 5, tgt_flags = 6, tgt_aln = 7, dmgs = '1d8+2',
          conds_add = { 10, 11 }, conds_del = 12, u_flags = 'undead', func = 82 },
  [20] = { k = 'flame', n = 'Flame', flags = 0x10, lv = 3, cost = 1, dmgs = '2d6f', school = 4,
           pwr_v = 50, area_dur = 'd', conds = '!strike,3', conds_self = 'blind', func = 83 },
  [21] = { k = 'flame_wand', n = 'Flame wand', cost = 1, spl = 20, area_dur = 7 },
  [22] = { k = 'flame', n = 'Second flame' },
  [30] = { k = 'prof_a', wp_g = 9 },
  [31] = { k = 'prof_b', wp_g = 4 },
}
conds_data = { [1] = { k = 'blind', n = 'Blinded' } }
)";

// A look-up by id gives a usable reference for every id tried, so readers need no null test. A
// missing power reads as the empty default record, which has id 0.
TEST_F(PwrTest, DefaultRecordOutsideTheTable)
{
    load(small_lua);
    // Covers zero, a negative id, the first id past the table's end, a gap inside small_lua and a
    // huge id.
    for (int32_t id : {0, -1, 4000, 5, 1 << 30}) {
        const Pwr& p = pwr_by_id(id);
        EXPECT_TRUE(p.n.empty()) << id;
        EXPECT_EQ(p.flags, 0u) << id;
        EXPECT_TRUE(p.cls_ids.empty()) << id;
        EXPECT_EQ(p.id, 0) << id;
        EXPECT_FALSE(pwr_exists(id)) << id;
    }
    EXPECT_TRUE(pwr_exists(1));
    // Making a record is stricter than reading one: an id outside the table gives a null pointer,
    // which callers must test before use.
    EXPECT_EQ(pwr_new(0, false), nullptr);
    EXPECT_EQ(pwr_new(4000, true), nullptr);
}

// Record 1 sets the common fields to mostly different values, so a field read from the wrong key
// shows up. It has none of the keys that would make it an action.
TEST_F(PwrTest, LoadsEveryFieldOfAPower)
{
    load(small_lua);
    const Pwr& p = pwr_by_id(1);
    EXPECT_FALSE(p.is_act());
    // The table has ' feat ' with blanks around it; the loader trims keys.
    EXPECT_EQ(u8(p.k), "feat");
    EXPECT_EQ(u8(p.n), "Feat");
    EXPECT_EQ(u8(p.d), "A feat.");
    EXPECT_EQ(u8(p.u), "used");
    EXPECT_EQ(p.id, 1);
    EXPECT_EQ(p.flags, 0x20u);
    EXPECT_EQ(p.flags2, 0x4u);
    EXPECT_EQ(p.kws, 0x2000u);
    // Many fields are compared as one list, so both lists must keep the same order; a failure
    // prints the two of them whole.
    EXPECT_EQ(std::vector<int32_t>({p.cat, p.t2, p.uses, p.x_max, p.cond_dur, p.cond_flags, p.sev_lv, p.sev_v,
                                    p.wp_g, p.bab, p.req_cl, p.key_req, p.func}),
              std::vector<int32_t>({1, 3, 1, 2, 10, 0x80, 2, 3, 4, 3, 4, 5, 82}));
    EXPECT_EQ(std::vector<int32_t>({p.v, p.v_max, p.v0, p.v1, p.v2, p.v3}),
              std::vector<int32_t>({11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(p.wp_itms, std::vector<int32_t>({5, 6}));
    // The table gives a bare 7 here, not a list. The loader accepts a single number as a list of
    // one.
    EXPECT_EQ(p.subs, std::vector<int32_t>({7}));
    EXPECT_EQ(p.grp, std::vector<int32_t>({8}));
    EXPECT_EQ(p.cs2, std::vector<int32_t>({9, 10}));
    // The table gives three values and the remaining places stay 0, which means no requirement for
    // that ability.
    EXPECT_EQ(p.abis, (std::array<int32_t, 6>{13, 0, 15, 0, 0, 0}));
    EXPECT_EQ(p.req_pwrs, std::vector<int32_t>({2}));
    // The flat list 3, 1, 4, 2 is read two at a time: power 3 with 1, power 4 with 2.
    EXPECT_EQ(p.req_pwrs2, (std::vector<int_pair_t>{{3, 1}, {4, 2}}));
    EXPECT_EQ(p.req_ex, (std::vector<int_pair_t>{{7, 4}, {-1, 2}}));
    EXPECT_EQ(p.ns, std::vector<int32_t>({1}));
    EXPECT_EQ(p.ns3, std::vector<int32_t>({5, 6}));
    EXPECT_TRUE(p.a.empty());
}

TEST_F(PwrTest, LoadsEveryFieldOfAnAction)
{
    load(small_lua);
    // "cost" = 0 still makes an action: only the key counts.
    const act_t* a = pwr_by_id(2).as_act();
    // Fatal on purpose, as everything below reads through this pointer.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::vector<int32_t>({a->cost, a->rng, a->aoe, a->atk, a->def, a->pre_vs, a->add_atk_lvs, a->max_atks,
                                    a->round_atk_mod, a->dmg_mod_div, a->dmg_mod_div2, a->cd, a->tgt_lv_le,
                                    a->tgt_flags, a->tgt_aln}),
              std::vector<int32_t>({0, 1, -2, 1, 1, 8, 4, 3, -2, 2, 3, 2, 5, 6, 7}));
    EXPECT_EQ(a->pwr_v, 100);  // missing "pwr_v"
    EXPECT_EQ(pwr_by_id(20).as_act()->pwr_v, 50);
    // Dice for a duration are packed into one number: 100000000 as a mark, the count times 10000,
    // then the sides. '2d6' gives 100020006.
    EXPECT_EQ(a->area_dur, 100000000 + 2 * 10000 + 6);
    EXPECT_EQ(pwr_by_id(20).as_act()->area_dur, 100010001);  // "d": empty count and sides are 1
    // A plain number is kept as it is, without the mark that dice carry.
    EXPECT_EQ(pwr_by_id(21).as_act()->area_dur, 7);
    ASSERT_EQ(a->dmgs.size(), 1u);
    EXPECT_EQ(a->dmgs[0].count, 1);
    EXPECT_EQ(a->dmgs[0].sides, 8);
    EXPECT_EQ(a->dmgs[0].bonus, 2);
    EXPECT_EQ(a->u_flags, uf_parse(u"undead"));
    // Guards the comparison above, which would also hold if the word were unknown and both sides
    // came out as 0.
    EXPECT_NE(a->u_flags, 0u);
    // "conds_add" then "conds_del" entries, with the remove flag on the second kind.
    ASSERT_EQ(a->conds.size(), 3u);
    EXPECT_EQ(a->conds[0].id, 10);
    EXPECT_EQ(a->conds[0].flags, 0);
    EXPECT_EQ(a->conds[2].id, 12);
    EXPECT_EQ(a->conds[2].flags, cif_remove);
    // The wand has no flame data of its own; it points at spell 20, and level queries go through
    // that link.
    EXPECT_EQ(pwr_by_id(21).spl(), 20);
    EXPECT_EQ(pwr_by_id(20).as_act()->school, 4);
}

TEST_F(PwrTest, ConditionTextsAreReadAfterTheTable)
{
    // Power 1 names power 5 by key although the table is walked in any order.
    ASSERT_TRUE(run(R"(
pwrs2 = { [1] = { k = 'a', cost = 1, conds = '!late,2;blind', conds_add = { 3 }, conds_self = '-blind' },
          [5] = { k = 'late', n = 'Late', cost = 1 } }
conds_data = { [1] = { k = 'blind', n = 'Blinded' } }
)"));
    // Conditions are loaded before the powers because the condition texts name 'blind' by key and
    // must turn it into id 1.
    load_conds();
    pwrs_init();
    const act_t& a = *pwr_by_id(1).as_act();
    ASSERT_EQ(a.conds.size(), 3u);
    EXPECT_EQ(a.conds[0].id, 3);  // entries of "conds_add" come first
    // A power used as a condition has the id 1000 plus its own, so power 5 becomes 1005. Power 1
    // can name it whichever of the two was read first.
    EXPECT_EQ(a.conds[1].id, 1005);
    EXPECT_EQ(a.conds[1].dur, 2);
    EXPECT_EQ(a.conds[2].id, 1);
    ASSERT_EQ(a.conds_self.size(), 1u);
    EXPECT_EQ(a.conds_self[0].id, 1);
    // The leading minus in '-blind' turns the entry into a removal.
    EXPECT_EQ(a.conds_self[0].flags, cif_remove);
}

// Class ids and levels are built from three sources: the bits of "clss", the common level "lv",
// and the class and level pairs of "lvs". The two resulting lists run in parallel.
TEST_F(PwrTest, ClassListsFromClassBitsLevelAndLevelPairs)
{
    struct row_t {
        const char* fields;
        std::vector<int32_t> ids, lvs;
    };
    // clss = 5 has bits 0 and 2 set, hence classes 0 and 2, both at level 3. A pair for a class
    // already there replaces it and moves it to the end: with { 0, 9 } the ids become 2, 0 and the
    // levels 3, 9. A level without class bits is filed under class 0, and bit 31 must survive as
    // class 31.
    const row_t rows[] = {
        {"clss = 5, lv = 3", {0, 2}, {3, 3}},
        {"clss = 5, lv = 3, lvs = { 2, 7 }", {0, 2}, {3, 7}},
        {"clss = 5, lv = 3, lvs = { 0, 9 }", {2, 0}, {3, 9}},
        {"clss = 5, lv = 3, lvs = { 4, 1 }", {0, 2, 4}, {3, 3, 1}},
        {"lv = 4", {0}, {4}},
        {"lvs = { 3, 2, 1, 5 }", {3, 1}, {2, 5}},
        {"lv = 4, lvs = { 3, 2 }", {0, 3}, {4, 2}},
        {"clss = 0x80000000, lv = 1", {31}, {1}},
        {"", {}, {}},
        {"lvs = { 3, 2, 1 }", {3}, {2}},  // odd length: the last value is dropped
    };
    for (const row_t& r : rows) {
        // Each row reuses id 9, so the table is emptied first and nothing is carried over from the
        // row before.
        pwrs_free();
        // The joined string is a temporary that lives to the end of this statement, so the pointer
        // from c_str() is good for the whole load call.
        load((std::string("pwrs2 = { [9] = { k = 'x', ") + r.fields + " } }").c_str());
        const Pwr& p = pwr_by_id(9);
        EXPECT_EQ(p.cls_ids, r.ids) << r.fields;
        EXPECT_EQ(p.cls_lvs, r.lvs) << r.fields;
    }
}

TEST_F(PwrTest, IdListsAndDerivedLists)
{
    load(small_lua);
    EXPECT_EQ(batk_acts, std::vector<int32_t>({2, 3}));
    EXPECT_EQ(skl_acts, std::vector<int32_t>({4}));
    EXPECT_EQ(pwrs_potion, std::vector<int32_t>({126, 7, 126, 8}));
    // Derived from the list above, which holds pairs: the second number of each, 7 and 8, is the
    // power.
    EXPECT_EQ(potion_pwrs, std::vector<int32_t>({7, 8}));
    EXPECT_TRUE(misc_acts.empty());
    // "f" is not damage type 12: no spell is listed (SpellsOfDamageTypeTwelve lists one).
    EXPECT_TRUE(spls_dmg_pe.empty());
    // Powers 1 and 2 both have handler 82. The index covers plain powers and actions alike.
    EXPECT_EQ(pwrs_of_func(82).size(), 2u);
    EXPECT_EQ(pwrs_of_func(83), std::vector<int32_t>({20}));
    EXPECT_TRUE(pwrs_of_func(60).empty());
    // A reload starts the lists afresh.
    pwrs_init();
    // The same Lua table is read a second time. Lists that were appended to without being cleared
    // would now hold each entry twice.
    EXPECT_EQ(batk_acts, std::vector<int32_t>({2, 3}));
    EXPECT_EQ(pwrs_of_func(83), std::vector<int32_t>({20}));
}

// A power enters this list when it is a spell and has a damage term of type 12. The letter for
// that type is looked up first, so the test does not depend on which letter it is.
TEST_F(PwrTest, SpellsOfDamageTypeTwelve)
{
    char16_t letter = 0;
    // Stops at the first letter found; if none maps to type 12, the variable stays 0 and the next
    // check ends the test.
    for (char16_t c = u'a'; c <= u'z' && !letter; ++c)
        if (dmg_letter_type(c) == 12) letter = c;
    ASSERT_NE(letter, 0);
    std::string l(1, static_cast<char>(letter));
    // Power 6 has the right damage but no spell flag, and power 7 has the flag but other damage.
    // Just power 5 meets both conditions.
    load(("pwrs2 = { [5] = { cost = 1, flags = 0x10, dmgs = '1d6" + l + "' },\n"
          "  [6] = { cost = 1, dmgs = '1d6" + l + "' },\n"
          "  [7] = { cost = 1, flags = 0x10, dmgs = '1d6' } }")
             .c_str());
    EXPECT_EQ(spls_dmg_pe, std::vector<int32_t>({5}));
}

// Without the "sp_" prefix a key gives the lowest id that has it. With the prefix, the action
// casting the spell of that name is tried first, and the whole key is tried literally after that.
TEST_F(PwrTest, ByKeyWithSpellPrefix)
{
    load(small_lua);
    EXPECT_EQ(pwr_by_key(u"strike"), 2);
    EXPECT_EQ(pwr_by_key(u"flame"), 20);        // the first id of a repeated key
    EXPECT_EQ(pwr_by_key(u"sp_flame"), 21);     // the action casting the spell, not the spell
    EXPECT_EQ(pwr_by_key(u"sp_strike"), 0);     // nothing casts it, and no key "sp_strike"
    EXPECT_EQ(pwr_by_key(u"feat"), 1);          // keys are trimmed
    EXPECT_EQ(pwr_by_key(u"nothing"), 0);
    EXPECT_EQ(pwr_by_key(u""), 0);
    // Keys are written straight into records after look-ups have already been made, so a result
    // kept from before must not hide them.
    mk(50).k = u"sp_strike";
    EXPECT_EQ(pwr_by_key(u"sp_strike"), 50);    // falls back to the exact key
    mk(40).k = u"strike";
    EXPECT_EQ(pwr_by_key(u"strike"), 2);        // still the lowest id
    mk(2).k = u"renamed";                       // a record made again at id 2
    EXPECT_EQ(pwr_by_key(u"strike"), 40);
}

TEST_F(PwrTest, CategoriesFromTheTextTable)
{
    // Entry 2 tries to give its own key. The keys are fixed by position and the text table
    // supplies names, so category 2 stays "cls".
    ASSERT_TRUE(run("pwr_cats = { [0] = { n = 'None' }, [2] = { k = 'other', n = 'Class feature' } }"));
    const char* keys[12] = {"", "cmn", "cls", "spl", "wpn", "amr", "melee", "tw", "th", "range", "cm", "skl"};
    for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(u8(pwr_cat_txt(i).k), keys[i]) << i;
    EXPECT_EQ(u8(pwr_cat_txt(2).n), "Class feature");
    // Compares addresses: an index outside 0 to 11 gives the very entry 0, not a copy that happens
    // to look the same.
    EXPECT_EQ(&pwr_cat_txt(12), &pwr_cat_txt(0));
    EXPECT_EQ(&pwr_cat_txt(-1), &pwr_cat_txt(0));
    EXPECT_EQ(u8(pwr_cat_txt(0).n), "None");
}

TEST_F(PwrTest, HooksGiveConditionsAndDamageThePowers)
{
    ASSERT_TRUE(run(R"(
pwrs2 = { [7] = { k = 'haste', n = 'Haste', d = 'Fast.', cost = 1, def = 3, cond_dur = 0, sev_lv = 2,
                  conds = 'blind,4', flags = 0x20000 },
          [8] = { k = 'bolt', n = 'Bolt', cost = 1, spl = 7 } }
conds_data = { [1] = { k = 'blind', n = 'Blinded' } }
)"));
    load_conds();
    pwrs_init();
    // Id 1007 stands for power 7. There is no such entry in conds_data; the name and the defence
    // are filled from the power through the hook.
    const cond_t& c = cond_by_id(1007);
    EXPECT_EQ(u8(c.n), "Haste");
    EXPECT_EQ(c.def, 3);
    // cond_dur is 0 in the table, so the 4 from 'blind,4' is used.
    EXPECT_EQ(c.dur, 4);  // the first entry's duration
    EXPECT_TRUE(c.flags & cf_good);
    EXPECT_EQ(cond_id_of(u"!haste"), 1007);
    EXPECT_EQ(cond_id_of(u"!bolt"), 1007);  // an action casting a spell stands for the spell
    EXPECT_EQ(cond_id_of(u"!none"), 0);
    EXPECT_TRUE(cond_by_id(1009).n.empty());
    dmg_vec_t v;
    Str expl;
    // Adds one die of six on behalf of power 8; the explanation must name that power, which the
    // damage code learns through its hook.
    dmg_vec_add_term(8, v, dmg_term_t{1, 6}, expl);
    EXPECT_NE(u8(expl).find("Bolt"), std::string::npos) << u8(expl);
}

TEST_F(PwrTest, RecordQueries)
{
    Pwr& spell = mk(3);
    spell.flags = pwf_spl;
    spell.lv_v = 3;
    spell.cls_ids = {2, 5};
    // One level for two classes, on purpose. For class 5, lv_for_cls falls back to the spell's own
    // level 3, while pwr_lv_in_cls treats the missing entry as out of reach.
    spell.cls_lvs = {4};
    act_t& wand = mk_act(4);
    wand.spl_id = 3;
    act_t& plain = mk_act(6);
    plain.flags2 = pwf2_kind2;
    Pwr& feat = mk(7);
    // Set to show that it is ignored: a power that neither is nor casts a spell has level 1.
    feat.lv_v = 6;
    feat.flags = pwf_kind1;
    feat.t2 = 6;

    EXPECT_EQ(spell.lv(), 3);
    EXPECT_EQ(wand.lv(), 3);
    EXPECT_EQ(plain.lv(), 1);  // casts nothing
    EXPECT_EQ(feat.lv(), 1);
    EXPECT_EQ(spell.lv_for_cls(2), 4);
    EXPECT_EQ(spell.lv_for_cls(5), 3);   // listed but the level list is short
    EXPECT_EQ(spell.lv_for_cls(9), 3);   // not listed
    EXPECT_EQ(spell.lv_for_cls(0), 3);
    // The wand takes level 3 from its spell, but not the spell's level 4 for class 2, since the
    // wand has no class list itself.
    EXPECT_EQ(wand.lv_for_cls(2), 3);
    EXPECT_EQ(pwr_lv_in_cls(spell, 2), 4);
    EXPECT_EQ(pwr_lv_in_cls(spell, 5), pwr_lv_never);
    EXPECT_EQ(pwr_lv_in_cls(spell, 9), pwr_lv_never);
    // The spell's level 3 gives 2 x 3 - 1 = 5. The cast is valid because record 4 was made as an
    // action.
    EXPECT_EQ(static_cast<const act_t&>(pwr_by_id(4)).min_cl(), 5);

    struct kind_row_t {
        int32_t id, act_kind, spl_kind;
        bool is_act, spell_like;
    };
    spell.flags |= pwf_kind1;
    const kind_row_t rows[] = {
        {3, 1, 1, false, true},   // a plain spell record
        {4, 0, 0, true, true},    // an action casting a spell
        {6, 2, 0, false, false},  // an action of kind 2
        {7, 1, 1, false, true},   // sub-type 6
        {99, 1, 0, false, false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(pwr_by_id(r.id).act_kind(), r.act_kind) << r.id;
        EXPECT_EQ(pwr_by_id(r.id).spl_kind(), r.spl_kind) << r.id;
        EXPECT_EQ(pwr_is_act(r.id), r.is_act) << r.id;
        EXPECT_EQ(pwr_spell_like(r.id), r.spell_like) << r.id;
    }
    // An action that is itself a spell of kind 1 gives 2, where the plain record 3 with the same
    // two flags gives 1.
    act_t& sp_act = mk_act(8);
    sp_act.flags = pwf_spl | pwf_kind1;
    EXPECT_EQ(sp_act.spl_kind(), 2);
    EXPECT_TRUE(pwr_is_spl(3));
    EXPECT_FALSE(pwr_is_spl(4));
    EXPECT_FALSE(pwr_is_spl(0));
    feat.flags |= pwf_no_req4;
    EXPECT_TRUE(pwr_flag4(7));
    feat.func = 82;
    wand.func = 83;
    EXPECT_TRUE(pwr_func_is_82(7));
    EXPECT_TRUE(pwr_func_82_83(7));
    EXPECT_TRUE(pwr_func_82_83(4));
    EXPECT_FALSE(pwr_func_is_82(4));

    EXPECT_TRUE(feat.for_cls(3));  // empty class list
    feat.cls_ids = {0, 4};
    EXPECT_TRUE(feat.for_cls(3));  // starts with 0
    feat.cls_ids = {2, 4};
    EXPECT_TRUE(feat.for_cls(4));
    EXPECT_FALSE(feat.for_cls(3));
}

// The parent is key_req if set, otherwise the first required power, otherwise the first counted
// one. The depth is the number of steps up that chain, and it has to end even when the data loops.
TEST_F(PwrTest, ParentAndDepthStopAtFlagsAndCycles)
{
    mk(1);                                    // root
    mk(2).key_req = 1;
    mk(3).req_pwrs = {2, 9};
    mk(4).req_pwrs2 = {{3, 1}};
    Pwr& five = mk(5);
    five.key_req = 4;
    five.req_pwrs = {1};
    EXPECT_EQ(pwr_parent(five), 4);           // key_req first
    EXPECT_EQ(pwr_parent(pwr_by_id(3)), 2);
    EXPECT_EQ(pwr_parent(pwr_by_id(4)), 3);
    EXPECT_EQ(pwr_parent(pwr_by_id(1)), 0);
    EXPECT_EQ(pwr_depth(pwr_by_id(1)), 0);
    // The chain is 4, 3, 2, 1, so three steps; power 5 hangs below 4 and gets four.
    EXPECT_EQ(pwr_depth(pwr_by_id(4)), 3);
    EXPECT_EQ(pwr_depth(five), 4);
    Pwr& three = mk(3);                       // a fresh record 3 that stops the walk
    three.flags2 = pwf2_no_depth;
    three.req_pwrs = {2, 9};
    // The walk from 5 goes to 4 and then 3, where the flag stops it: two steps, although 3 still
    // names a parent.
    EXPECT_EQ(pwr_depth(five), 2);
    // A cycle 6 -> 7 -> 8 -> 6 ends at the repeat; a power naming itself has depth 0.
    mk(6).key_req = 7;
    mk(7).key_req = 8;
    mk(8).key_req = 6;
    // From 6 the walk reaches 7 and 8. The next step would return to 6, so it stops at two.
    EXPECT_EQ(pwr_depth(pwr_by_id(6)), 2);
    mk(9).key_req = 9;
    EXPECT_EQ(pwr_depth(pwr_by_id(9)), 0);
    // A parent outside the table counts one step.
    mk(10).key_req = 3999;
    EXPECT_EQ(pwr_depth(pwr_by_id(10)), 1);

    // The first argument is the power needed and the second the one needing it. All of req_pwrs is
    // searched, so 9 counts as well as 2.
    EXPECT_TRUE(pwr_needs(2, 3));
    EXPECT_TRUE(pwr_needs(9, 3));
    EXPECT_TRUE(pwr_needs(3, 4));
    mk(11).req_pwrs2 = {{1, 1}, {2, 1}};
    EXPECT_FALSE(pwr_needs(2, 11));           // only the first pair counts
    EXPECT_FALSE(pwr_needs(1, 2));            // key_req is not a need
}

// A power gets its classes from the class service when it is automatic, in category 2 and has no
// class list yet. Three of the four records break one of these conditions and must stay as they
// are.
TEST_F(PwrTest, FinishGivesAutomaticFeaturesTheirClasses)
{
    Pwr& feature = mk(1);
    feature.flags = pwf_auto;
    feature.cat = 2;
    Pwr& listed = mk(2);
    listed.flags = pwf_auto;
    listed.cat = 2;
    listed.cls_ids = {4};
    listed.cls_lvs = {1};
    Pwr& other_cat = mk(3);
    other_cat.flags = pwf_auto;
    Pwr& not_auto = mk(4);
    not_auto.cat = 2;
    pwrs_finish();  // no class service yet: nothing changes
    EXPECT_TRUE(feature.cls_ids.empty());
    int calls = 0;
    // The service appends to the two lists it is handed, and must add to both so that they stay
    // parallel. The id times ten makes the result easy to tell from the input.
    pwr_svc().pc_clss_lvs = [&](int32_t pwr, std::vector<int32_t>& c, std::vector<int32_t>& l) {
        ++calls;
        c.push_back(pwr * 10);
        l.push_back(pwr);
    };
    pwrs_finish();
    // One call for four records: the conditions are tested before the service is asked.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(feature.cls_ids, std::vector<int32_t>({10}));
    EXPECT_EQ(feature.cls_lvs, std::vector<int32_t>({1}));
    EXPECT_EQ(listed.cls_ids, std::vector<int32_t>({4}));
    EXPECT_TRUE(other_cat.cls_ids.empty());
    EXPECT_TRUE(not_auto.cls_ids.empty());
}

// Finds the powers that make a unit proficient with an item. Weapons are matched by group, by
// template and by the race's own weapons, armour by its class, and the expected lists fix the
// order too.
TEST_F(PwrTest, ProficiencyPowers)
{
    load(R"(
_pwrs_wp_grp = { 30, 31 }
_pwrs_wp_wpn = { 40, 41 }
_pwrs_wp_ex = { 42 }
pwrs2 = { [30] = { wp_g = 9 }, [31] = { wp_g = 4 }, [40] = { wp_itms = { 5, 6 } }, [41] = { wp_itms = 7 },
          [42] = { wp_itms = { 6 } } }
)");
    EXPECT_EQ(pwr_of_wp_grp(4), 31);
    EXPECT_EQ(pwr_of_wp_grp(9), 30);
    EXPECT_EQ(pwr_of_wp_grp(2), 0);
    EXPECT_EQ(amr_prof_pwrs(2), std::vector<int32_t>({47, 48}));
    EXPECT_EQ(amr_prof_pwr(7), 49);
    std::map<int32_t, itm_prof_info_t> tmpls = {
        {5, {1, 2, 4, 0}}, {6, {1, 3, 9, 0}}, {8, {1, 1, 4, 0}}, {9, {1, 4, 4, 0}}, {26, {1, 2, 4, 0}},
        {10, {4, 0, 0, 2}}, {11, {2, 0, 0, 1}}, {12, {2, 0, 0, 3}}, {13, {7, 0, 0, 0}},
    };
    // Templates outside the map give an empty record. Testing with count first keeps operator[]
    // from adding such a template to the map.
    pwr_svc().itm_prof_info = [&](int32_t t) { return tmpls.count(t) ? tmpls[t] : itm_prof_info_t(); };
    fake_unit_t u;
    // The race lists templates 5 and 6, which brings in 2052 and the power of the weapon's group
    // when "all" is off. Template 8 is not listed and gets neither.
    u.race_wpns = {{5, 2}, {6, 3}};
    struct row_t {
        int32_t tmpl;
        bool all;
        std::vector<int32_t> want;
    };
    // For template 5, 31 comes from group 4 and 40 from its list of templates. With "all" on, 40
    // and 2052 drop out and 31 remains.
    const row_t rows[] = {
        {5, false, {2052, 31, 40}},
        {5, true, {31}},
        {6, false, {2052, 30, 40}},
        {6, true, {30, 42}},        // class 3 reads the extra list with all
        {8, false, {29}},
        {9, false, {}},             // proficiency class 4
        {26, false, {}},            // template 26
        {10, false, {48}},
        {10, true, {47, 48, 43}},
        {11, false, {43}},
        {12, false, {44}},
        {13, false, {}},
    };
    for (const row_t& r : rows) EXPECT_EQ(itm_prof_pwrs(u, r.tmpl, r.all), r.want) << r.tmpl << " " << r.all;
    // Without the race's entry template 5 loses both 2052 and the group power 31, leaving 40,
    // which names the template directly.
    u.race_wpns.clear();
    EXPECT_EQ(itm_prof_pwrs(u, 5, false), std::vector<int32_t>({40}));
}

}  // namespace
