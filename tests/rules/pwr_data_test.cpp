// The bundled power records: they load through the start-up script without complaint, hold every
// kind of record that the rules key on, and their damage, condition and prerequisite texts read
// back as meant; one frame of those texts is saved for looking at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <filesystem>
#include <set>
#include <string>

#include "app/draw_mtxt.h"
#include "app/draw_fixture.h"
#include "app/mtxt_text.h"
#include "base/ini.h"
#include "base/lua_test_util.h"
#include "base/path.h"
#include "base/str_test_util.h"
#include "base/utf.h"
#include "rules/cond.h"
#include "rules/dmg.h"
#include "rules/pwr.h"
#include "rules/rules_bind.h"
#include "rules/uflags.h"
#include "rules_fixture.h"
#include "hr_fixture.h"
#include "pwr_fixture.h"
#include "rules/aln.h"
#include "rules/cls.h"
#include "rules/hr.h"
#include "support/hook_census_gen.h"
#include "support/test_env.h"

namespace {

// Loads the bundled start-up script, then the conditions and the powers, as the start-up does;
// the hooks, services and tables are put back afterwards.
class bundled_pwrs_t {
public:
    // The order matters: the files are in place and the old tables emptied before anything loads,
    // and conditions load ahead of powers. Records left by an earlier test therefore cannot pass
    // for bundled ones.
    explicit bundled_pwrs_t(const temp_program_dir_t& prog)
    {
        // The text folder and the config file go into the temporary program folder, so the load
        // works on a copy and the bundled data stays untouched.
        std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                              std::filesystem::copy_options::recursive);
        prog.write("config.ini", "[Main]\nlang=en\n");
        rules_tables_reset();
        pwrs_free();
        conds_reset();
        pwr_cats_reset();
        // Creature names in condition lists are turned into flags as in the game.
        rules_bind();
        // The capture starts after the resets and rules_bind, so dev holds what was written while
        // the script, the conditions and the powers loaded.
        debug_capture_t cap;
        lua_open_all();
        load_conds();
        pwrs_init();
        dev = cap.lines;
    }
    // Empties the same stores the constructor filled, then closes the script context. The
    // destructor of hooks_ runs after this body, so the saved hooks go back last and replace the
    // null set here.
    ~bundled_pwrs_t()
    {
        pwrs_free();
        conds_reset();
        pwr_cats_reset();
        dmg_pwr_name_hook_set(nullptr);
        rules_tables_reset();
        script_context().close();
        config_close();
    }
    bundled_pwrs_t(const bundled_pwrs_t&) = delete;
    bundled_pwrs_t& operator=(const bundled_pwrs_t&) = delete;

    std::vector<std::u16string> dev;  // developer output while loading

private:
    // As a member it is built before the constructor body runs, so it records the hooks as they
    // were before rules_bind changes them.
    hook_state_guard_t hooks_;  // every hook, put back afterwards
};

class PwrDataTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        // The base fixture's script state is closed first, because bundled_pwrs_t opens the script
        // libraries itself through lua_open_all.
        sc.close();
        data = std::make_unique<bundled_pwrs_t>(prog);
    }
    void TearDown() override
    {
        // The bundled data goes before the base class is torn down, because its destructor still
        // works on the script context and hooks.
        data.reset();
        LuaTest::TearDown();
    }

    // Every filled record, in id order.
    static std::vector<const Pwr*> all()
    {
        std::vector<const Pwr*> v;
        // Id 0 is skipped, and gaps in the table are passed over by pwr_exists. The pointers lead
        // into the table itself, so they must not be kept past pwrs_free.
        for (int32_t id = 1; id < pwr_tbl_size; ++id)
            if (pwr_exists(id)) v.push_back(&pwr_by_id(id));
        return v;
    }
    static bool has(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

    std::unique_ptr<bundled_pwrs_t> data;
};

TEST_F(PwrDataTest, LoadsWithoutComplaint)
{
    for (const auto& l : data->dev) {
        // A view is enough here. Searching backwards from position 0 can match only at the very
        // start, so the test below means "begins with pwrs2:" and not "contains it".
        std::u16string_view line = l;
        // The loader's closing count is the one line expected.
        bool summary = line.rfind(u"pwrs2: ", 0) == 0 && line.find(u" powers, ") != std::u16string_view::npos;
        EXPECT_TRUE(summary) << u8(Str(line));
    }
    // A lower bound and not an exact count, so records can be added to the data without touching
    // this test.
    EXPECT_GE(all().size(), 160u);
}

TEST_F(PwrDataTest, SpellsFillThreeSpellListsOnEveryRing)
{
    std::map<int32_t, int> per_ring;
    std::set<int32_t> schools;
    // One bit per damage type, bit t for type t, gathered over the damage terms of the spells; the
    // loop from 1 to 14 below reads it back.
    uint32_t types = 0;
    int with_conds = 0, add_del = 0;
    for (int32_t id : spl_ids_lua) {
        const Pwr& p = pwr_by_id(id);
        SCOPED_TRACE(id);
        // Fatal, like the null check after it: what follows reads the record as an action, so a
        // wrong id must stop the test here.
        ASSERT_TRUE(pwr_is_spl(id));
        const act_t* a = p.as_act();
        ASSERT_NE(a, nullptr) << "a spell is cast as an action";
        EXPECT_EQ(p.cat, 3);
        ++per_ring[p.lv()];
        schools.insert(a->school);
        for (const dmg_term_t& t : a->dmgs) types |= t.types;
        if (!a->conds.empty() || !a->conds_self.empty()) ++with_conds;
        // An arcane spell has to be on both arcane lists, 3 and 12. A spell with only one of them
        // and without class 2 fails.
        bool arcane = has(p.cls_ids, 3) && has(p.cls_ids, 12);
        bool divine = has(p.cls_ids, 2);
        EXPECT_TRUE(arcane || divine) << "on the arcane or the divine list";
    }
    EXPECT_GE(spl_ids_lua.size(), 36u);
    // Rings 1 to 3 need four spells each and rings 4 to 9 two each. Indexing the map adds a
    // missing ring with count 0, so an empty ring fails here and is not skipped.
    for (int32_t r = 1; r <= 9; ++r) EXPECT_GE(per_ring[r], r <= 3 ? 4 : 2) << "ring " << r;
    // Slot rows hold spell levels 1 to 9: a spell outside them could never be prepared.
    for (const auto& [r, n] : per_ring) EXPECT_TRUE(r >= 1 && r <= 9) << n << " spells of ring " << r;
    EXPECT_GE(schools.size(), 2u);
    for (int32_t t = 1; t <= 14; ++t) EXPECT_TRUE(types & (1u << t)) << "damage type " << t;
    EXPECT_GE(spls_dmg_pe.size(), 2u);
    EXPECT_GE(with_conds, 8);
    // The null test comes first, so a record that is no action adds 0 and is not dereferenced.
    // Each of the four ids adds at most 1, so the sum is 4 only if they all carry conditions.
    for (int32_t id : {703, 713, 718, 728}) add_del += pwr_by_id(id).as_act() && !pwr_by_id(id).as_act()->conds.empty();
    EXPECT_EQ(add_del, 4) << "conditions added and removed by id lists";
    // Classes on the lists: 2 divine, 3 arcane (prepares), 12 arcane (knows); 8, 10, 11 at their own rings.
    for (int32_t c : {2, 3, 12, 8, 10, 11}) {
        int n = 0;
        // The bool counts as 0 or 1, so n is the number of spells that list class c.
        for (int32_t id : spl_ids_lua) n += has(pwr_by_id(id).cls_ids, c);
        EXPECT_GT(n, 0) << "class " << c;
    }
    // The level is asked for by class and need not be the spell's own ring: class 8 gets power 126
    // at level 1, and class 10 gets power 721 at level 4.
    EXPECT_EQ(pwr_lv_in_cls(pwr_by_id(126), 8), 1) << "\"lvs\" adds a class at its own ring";
    EXPECT_EQ(pwr_lv_in_cls(pwr_by_id(721), 10), 4);
}

TEST_F(PwrDataTest, DamageTextsParseCleanly)
{
    // No term of the bundled data carries an unknown letter (bit 0) or is an empty item, and every
    // term has a type: a term without one is written in the colour of type 0, which is transparent.
    for (const Pwr* p : all()) {
        const act_t* a = p->as_act();
        if (!a) continue;
        for (const dmg_term_t& t : a->dmgs) {
            EXPECT_EQ(t.types & 1u, 0u) << p->id;
            EXPECT_FALSE(t == dmg_term_t()) << p->id;
            // Two kinds of term may go without a type: weapon damage, and the share of maximum hit
            // points when it is exactly 25. A share of 50 would still need a type bit.
            bool own_colour = t.count == dmg_cnt_wpn || (t.count == dmg_cnt_pct_mhp && t.sides == 25);
            EXPECT_TRUE(own_colour || t.types != 0) << p->id;
        }
    }
    // One expected reading: the power's id, the index of the term in its damage list, and the
    // whole term as it should have been parsed.
    struct form_t {
        int32_t id;
        size_t term;
        dmg_term_t want;
    };
    // The rows are compared as whole terms, so a value that lands in the wrong field fails even if
    // the others are right. For 807 that means count 2, sides 6, type bit 12 and creature mask
    // 0x4; 728 is the untyped quarter share exempted above.
    const form_t forms[] = {
        {2, 0, {dmg_cnt_wpn, 1, 0, 0, 0, 0, 0, 0, dmg_type_wpn_bit, 0}},
        {800, 0, {dmg_cnt_wpn, 2, 0, 0, 0, 0, 0, 0, dmg_type_wpn_bit, 0}},
        {802, 1, {1, 4, 0, 0, 0, 0, 0, dmg_flag_miss, 1u << 13, 0}},
        {1020, 0, {dmg_cnt_self_sel, 0, 0, 0, 0, 0, 0, 0, 1u << 12, 0}},
        {727, 0, {dmg_cnt_pct_chp, 50, 0, 0, 0, 0, 0, 0, 1u << 13, 0}},
        {728, 0, {dmg_cnt_pct_mhp, 25, 0, 0, 0, 0, 0, 0, 0, 0}},
        {715, 0, {1, 6, 0, 1, 0, 10, 0, 0, 1u << 4, 0}},
        {126, 0, {1, 8, 1, 0, 1, 0, 5, 0, 1u << 12, 0}},
        {807, 0, {2, 6, 0, 0, 0, 0, 0, 0, 1u << 12, 0x4}},
        {721, 1, {2, 6, 0, 0, 0, 0, 0, 0, 1u << 5, 0}},
    };
    for (const form_t& f : forms) {
        const act_t* a = pwr_by_id(f.id).as_act();
        ASSERT_NE(a, nullptr) << f.id;
        // Stops before the index is used: 802 and 721 are read at term 1, so they need at least
        // two terms.
        ASSERT_GT(a->dmgs.size(), f.term) << f.id;
        EXPECT_EQ(a->dmgs[f.term], f.want) << f.id;
    }
}

TEST_F(PwrDataTest, ConditionTextsNameKnownConditionsAndPowers)
{
    // Counts entries whose id is above 1000, the range where a power's own effect lives: power 723
    // has effect 1723, and 1083 has 2083.
    int named_by_power = 0;
    for (const Pwr* p : all()) {
        const act_t* a = p->as_act();
        if (!a) continue;
        for (const auto* list : {&a->conds, &a->conds_self})
            for (const cond_inst_t& e : *list) {
                // A condition name that was not recognised shows up as id 0, so the entry stays in
                // the list and is caught here.
                EXPECT_NE(e.id, 0) << "unknown condition in " << p->id;
                EXPECT_FALSE(cond_by_id(e.id).n.empty()) << p->id << " " << e.id;
                // A periodic condition's value is the round it took hold, set when it is applied.
                EXPECT_FALSE(cond_is_periodic(e.id) && e.value != 0) << p->id << " " << e.id;
                named_by_power += e.id > 1000;
            }
    }
    EXPECT_GE(named_by_power, 6);
    // A spell naming itself gets its own lasting effect; the entry's fields come from the text.
    const act_t& skin = *pwr_by_id(723).as_act();
    // Fatal, because the checks below index entry 0 directly.
    ASSERT_EQ(skin.conds_self.size(), 1u);
    EXPECT_EQ(skin.conds_self[0].id, 1723);
    EXPECT_EQ(skin.conds_self[0].dur, dur_code(u"cl_m"));
    EXPECT_EQ(skin.conds_self[0].value, 10);
    EXPECT_TRUE(cond_is_good(1723)) << "a helpful power's effect is beneficial";
    EXPECT_TRUE(cond_resavable(1394)) << "key word 0x2000 makes the effect re-savable";
    // The songs' effects show the song group they belong to.
    std::u16string_view song = cond_by_id(2083).n.view();
    // Effect 2083 belongs to power 1083, yet its name begins with that of 1081, the group, and
    // ends with the song's own name.
    EXPECT_TRUE(song.starts_with(pwr_by_id(1081).n.view())) << u8(Str(song));
    EXPECT_TRUE(song.ends_with(pwr_by_id(1083).n.view())) << u8(Str(song));
    // Here at() throws on an empty list, so missing data fails the test and does not read past the
    // end.
    const cond_inst_t& turn = pwr_by_id(807).as_act()->conds.at(0);
    EXPECT_EQ(turn.spec_tps, 0x4) << "the fifth field names creature types";
    const act_t& calm = *pwr_by_id(1086).as_act();
    ASSERT_EQ(calm.conds.size(), 2u);
    EXPECT_EQ(calm.conds[0].flags, cif_remove);
    EXPECT_EQ(pwr_by_id(732).as_act()->conds.at(0).flags, cif_miss);
    EXPECT_EQ(pwr_by_id(719).as_act()->conds.at(0).flags, cif_resist);
    const act_t& cleanse = *pwr_by_id(718).as_act();
    ASSERT_EQ(cleanse.conds.size(), 6u);
    // The six entries must all remove. In 713 below, the first entry names condition 73 with no
    // flags, so it adds.
    for (const cond_inst_t& e : cleanse.conds) EXPECT_EQ(e.flags, cif_remove);
    EXPECT_EQ(pwr_by_id(713).as_act()->conds.at(0).id, 73);
    EXPECT_EQ(pwr_by_id(713).as_act()->conds.at(0).flags, 0);
    int effects = 0;
    // A power counts once if it sets either the duration or the flags of its effect, even when it
    // sets both.
    for (const Pwr* p : all()) effects += p->cond_dur != 0 || p->cond_flags != 0;
    EXPECT_GE(effects, 6);
}

TEST_F(PwrDataTest, ActionsCoverEveryAttackKindAndUse)
{
    std::set<int32_t> kinds;
    int casting = 0, kind2 = 0, daily = 0, cooling = 0;
    bool scaled = false, creature = false;
    for (const Pwr* p : all()) {
        const act_t* a = p->as_act();
        if (!a) continue;
        // Spells are left out, so the eleven attack kinds checked below must be covered by actions
        // that are not spells.
        if (!(p->flags & pwf_spl)) kinds.insert(a->atk);
        // A non-zero result is the id of the spell this action casts, as 851 casts 126. Such an
        // action must count as spell-like, and its target must really be a spell.
        if (a->spl() != 0) {
            ++casting;
            EXPECT_TRUE(pwr_is_spl(a->spl())) << p->id;
            EXPECT_TRUE(pwr_spell_like(p->id)) << p->id;
        }
        kind2 += a->act_kind() == 2;
        daily += (p->uses & 1) != 0;
        cooling += a->cd > 0;
        for (const dmg_term_t& t : a->dmgs) {
            // The flags only ever go from false to true, so one matching term anywhere in the data
            // is enough.
            scaled = scaled || t.cnt_div != 0 || t.bns_div != 0;
            creature = creature || (t.cre_flags != 0 && !(p->flags & pwf_spl));
        }
    }
    for (int32_t k = 1; k <= 11; ++k) EXPECT_TRUE(kinds.count(k)) << "attack kind " << k;
    EXPECT_GE(casting, 6);
    EXPECT_GE(kind2, 3);
    EXPECT_GE(daily, 8);
    EXPECT_GT(cooling, 0);
    EXPECT_TRUE(scaled);
    EXPECT_TRUE(creature);
    // The two keys differ only by the "sp_" in front and must lead to different records: the
    // casting action and the spell itself.
    EXPECT_EQ(pwr_by_key(u"sp_spl_mend"), 851) << "the action casting the spell";
    EXPECT_EQ(pwr_by_key(u"spl_mend"), 126);
    EXPECT_EQ(pwr_by_id(851).lv(), 1);
    EXPECT_EQ(pwr_by_id(2).as_act()->pwr_v, 100);
    EXPECT_EQ(pwr_by_id(815).as_act()->pwr_v, 50);
    EXPECT_EQ(pwr_by_id(807).as_act()->u_flags, 0x4u);
    // The sum is 100010004. It is written in parts so that the 1 and the 4 of the dice can be seen
    // in their decimal places.
    EXPECT_EQ(pwr_by_id(721).as_act()->area_dur, 100000000 + 1 * 10000 + 4) << "dice duration of the area";
    std::set<int32_t> ranges;
    for (const Pwr* p : all())
        if (const act_t* a = p->as_act()) ranges.insert(a->rng);
    // Looks for these ranges among the actions but does not forbid others, so new data may bring
    // in further values.
    for (int32_t r : {-12, -1, 0, 1, 4, 8, 12, 64, 6}) EXPECT_TRUE(ranges.count(r)) << "range " << r;
}

TEST_F(PwrDataTest, FeatsUseEveryPrerequisiteForm)
{
    int feats = 0;
    std::set<int32_t> ex_codes, req2;
    bool x_max = false, bare4 = false, bare20 = false, abis[6] = {};
    for (int32_t id : pwrs_pc_feats) {
        const Pwr& p = pwr_by_id(id);
        ASSERT_TRUE(pwr_exists(id)) << id;
        feats += !(p.flags & pwf_auto) && !(p.flags & pwf_spl);
        // Codes from 1 upwards are folded into 1, while the negative ones are kept apart. A code
        // of 5 is stored as 1 and -3 stays -3, which gives the eight values looked for below.
        for (const auto& [code, v] : p.req_ex) ex_codes.insert(code >= 1 ? 1 : code);
        for (const auto& [q, n] : p.req_pwrs2) req2.insert(q);
        x_max = x_max || p.x_max > 0;
        // Notes for each of the six abilities whether some feat asks for a minimum in it. One feat
        // per ability is enough, and it need not be the same feat.
        for (int i = 0; i < 6; ++i) abis[i] = abis[i] || p.abis[static_cast<size_t>(i)] > 0;
    }
    for (const Pwr* p : all()) {
        // Looks for records that carry one of these flags and still give an empty prerequisite
        // text, as a power with nothing to ask for does.
        bool bare = p->req_text().empty();
        bare4 = bare4 || (bare && (p->flags & pwf_no_req4));
        bare20 = bare20 || (bare && (p->flags & pwf_no_req20));
    }
    EXPECT_GE(feats, 30);
    for (int32_t c : {1, -1, -2, -3, -4, -5, -6, -7}) EXPECT_TRUE(ex_codes.count(c)) << "req_ex code " << c;
    EXPECT_TRUE(req2.count(387));
    EXPECT_TRUE(req2.count(334));
    EXPECT_TRUE(req2.count(343) && pwr_uses_daily(pwr_by_id(343))) << "a power with daily uses";
    EXPECT_TRUE(x_max);
    EXPECT_TRUE(bare4 && bare20);
    for (bool a : abis) EXPECT_TRUE(a);
    EXPECT_EQ(pwr_depth(pwr_by_id(603)), 3) << "a key_req chain three deep";
    EXPECT_EQ(pwr_parent(pwr_by_id(603)), 602);
    // Class ids and levels are separate lists. 630 names classes 1 and 7, while 631 gives levels 4
    // and 6, one per class, which its prerequisite text shows in the same order.
    EXPECT_EQ(pwr_by_id(630).cls_ids, (std::vector<int32_t>{1, 7}));
    EXPECT_EQ(pwr_by_id(631).cls_lvs, (std::vector<int32_t>{4, 6}));
    EXPECT_EQ(pwr_by_id(626).cls_ids, (std::vector<int32_t>{0}));
}

TEST_F(PwrDataTest, NamedIdsExist)
{
    // Ids that must exist as automatic powers of category 2. The later count runs over the whole
    // table, so it takes in features missing from this list too.
    const int32_t class_features[] = {334, 343, 348, 355, 382, 384, 387, 390, 393, 394, 398, 1020, 1021,
                                      1060, 1081, 1082, 1083, 1084, 1085, 1086, 1211, 1272, 1273, 1304,
                                      1306, 1310, 1407, 1408, 1559, 1560, 1561, 1590};
    for (int32_t id : class_features) {
        const Pwr& p = pwr_by_id(id);
        EXPECT_TRUE(pwr_exists(id)) << id;
        EXPECT_TRUE(p.flags & pwf_auto) << id;
        EXPECT_EQ(p.cat, 2) << id;
    }
    int features = 0;
    for (const Pwr* p : all()) features += (p->flags & pwf_auto) && p->cat == 2;
    EXPECT_GE(features, 25);
    const int32_t fixed[] = {1, 2, 3, 4, 5, 6, 10, 423, 424, 13, 1509, 29, 43, 44, 47, 48, 49, 2052, 126,
                             165, 271, 272, 273, 274, 275, 276, 1023, 307, 342, 563, 1617, 1618, 2400,
                             2401, 2402, 2447};
    for (int32_t id : fixed) EXPECT_TRUE(pwr_exists(id)) << id;
    for (int32_t id : {1, 2, 3, 4, 5, 6, 10, 423, 424}) EXPECT_TRUE(pwr_is_act(id)) << id;
    // A round trip: the group leads to its power, and that power must name the same group. Two
    // groups sharing one power would fail for at least one of them.
    for (int32_t g = 1; g <= 13; ++g) EXPECT_EQ(pwr_by_id(pwr_of_wp_grp(g)).wp_g, g) << "weapon group " << g;
    // The block has no gaps, so all sixty ids from 200 to 259 must be filled.
    for (int32_t id = 200; id <= 259; ++id) EXPECT_TRUE(pwr_exists(id)) << id;
    for (int32_t t = 1; t <= 14; ++t) {
        const dmg_type_t& d = dmg_type_by_id(t);
        // A damage type may lack some of these five powers, which is written as 0; an id that is
        // given must lead to a filled record.
        for (int32_t q : {d.pwr_dr_pass, d.pwr_res100, d.pwr_res200, d.pwr_res50, d.pwr_vuln})
            if (q != 0) {
                EXPECT_TRUE(pwr_exists(q)) << "type " << t << " power " << q;
            }
    }
    std::set<int32_t> cats;
    for (const Pwr* p : all()) cats.insert(p->cat);
    // Category 0 must be in use like the others, but its text is not tested.
    for (int32_t c = 0; c <= 11; ++c) {
        EXPECT_TRUE(cats.count(c)) << "category " << c;
        if (c > 0) {
            EXPECT_FALSE(pwr_cat_txt(c).n.empty()) << c;
        }
    }
    std::set<int32_t> funcs;
    for (const Pwr* p : all())
        if (p->func != 0) funcs.insert(p->func);
    EXPECT_GE(funcs.size(), 5u);
    for (int32_t f : {60, 82, 83}) EXPECT_FALSE(pwrs_of_func(f).empty()) << "handler " << f;
    EXPECT_TRUE(pwr_func_is_82(720));
    EXPECT_TRUE(pwr_func_82_83(739));
}

TEST_F(PwrDataTest, IdListsAreFilled)
{
    // Potion groups are group numbers, not powers.
    const std::vector<int32_t>* groups[] = {&rd_potion_grps, &bus_potion_grps};
    const std::vector<int32_t>* lists[] = {
        &batk_acts, &skl_acts, &misc_acts, &misc_acts_low, &key_acts, &key_acts_low, &pwrs_detect,
        &pwrs_smite, &pwrs_tgr_lmt, &pwrs_wp_grp, &pwrs_wp_ex, &pwrs_wp_race_cls, &pwrs_wp_wpn, &pwrs_wp,
        &pwrs_prof_shd_amr, &pwrs_prof_eqpt, &pwrs_pc_feats, &pwrs_potion, &pwrs_potion_bns,
        &pwrs_potion_npc, &pwrs_potion_cmn, &pwrs_potion_abi, &pwrs_potion_atk, &pwrs_potion_def,
        &pwrs_potion_rmv, &pwrs_potion_msc, &spl_ids_lua};
    for (const auto* l : lists) {
        EXPECT_FALSE(l->empty());
        for (int32_t id : *l) EXPECT_TRUE(pwr_exists(id)) << id;
    }
    for (const auto* l : groups) {
        EXPECT_FALSE(l->empty());
        for (int32_t g : *l) EXPECT_TRUE(g >= 0 && g <= 9) << g;
    }
    EXPECT_TRUE(has(pwrs_potion, 126));
    EXPECT_FALSE(has(potion_pwrs, 126));
    // Together with the two checks above this shows that 126 stands twice in pwrs_potion. Both
    // copies are missing from potion_pwrs, and the other entries keep their number.
    EXPECT_EQ(potion_pwrs.size(), pwrs_potion.size() - 2) << "every 126 is dropped";
    for (int32_t id : pwrs_potion) EXPECT_TRUE(pwr_is_spl(id)) << id;
    for (int32_t id : pwrs_wp_ex) EXPECT_FALSE(pwr_by_id(id).wp_itms.empty()) << id;
}

// With the class, alignment and house-rule seams empty, the texts a player reads name the bundled
// classes, powers and alignments, and the alignment test reads the bundled groups.
TEST_F(PwrDataTest, TextsNameTheBundledClassesAndAlignmentsWithTheSeamsEmpty)
{
    // Declared before the loads below, so the house-rule state is held from the start and released
    // last.
    hr_state_guard_t hrs;
    load_u_tps();
    load_u_sub_tps_text();
    load_clss();
    load_u_alns();
    hr_tbl_reset();
    load_house_rules();
    // The local's destructor empties classes and alignments on every way out of the test. It is
    // declared after hrs and so runs before hrs is destroyed.
    struct clear_t {
        ~clear_t()
        {
            clss_reset();
            alns_reset();
        }
    } clear;

    const struct {
        int32_t pwr;
        const char* part;
    } reqs[] = {{630, "Warrior/Mystic 4"}, {631, "Warrior 4/Berserker 6"}, {617, "alignment Lawful good"}};
    for (const auto& r : reqs)
        EXPECT_NE(u8(pwr_by_id(r.pwr).req_text()).find(r.part), std::string::npos)
            << r.pwr << ": " << u8(pwr_by_id(r.pwr).req_text());
    // The same unit is asked twice with only its alignment changed, so the two different answers
    // can come from nothing but the alignment test.
    fake_unit_t u;
    u.aln_ = 1;
    EXPECT_TRUE(pwr_can_take(u, 0, 1, 617)) << "a lawful good unit swears the oath";
    u.aln_ = 9;
    EXPECT_FALSE(pwr_can_take(u, 0, 1, 617)) << "a chaotic evil one may not";

    Str text;
    hr_text(text, hr_tbl[size_t(hr_row_of("hr_unarm_x"))]);
    EXPECT_EQ(u8(text).rfind("<ico20=clss/cls_6 t=#cls_6_nb tk=cls_6><t=#cls_6_nb tk=cls_6 c=fc_b>Ascetic</t>: "
                             "<t=#pwr_382 tk=pwr_382 c=fc_b>Open Hand</t>: ",
                             0),
              0u)
        << u8(text);
    // The text object is reused without being emptied, and the result must still begin with the
    // new rule's icon, so nothing of the previous text may stay in front.
    hr_text(text, hr_tbl[size_t(hr_row_of("hr_rage"))]);
    EXPECT_EQ(u8(text).rfind("<ico20=clss/cls_5 t=#cls_5_nb tk=cls_5><t=#pwr_343 tk=pwr_343 c=fc_b>Battle Fury</t>: ",
                             0),
              0u)
        << "the class that grants the power: " << u8(text);
    Str notes;
    hr_power_notes(notes, 614);
    EXPECT_EQ(u8(notes).rfind("\n\n<ico=ico/_s_hr> <c=o>Can be taken up to 3 times.</c>", 0), 0u) << u8(notes);
    // Emptied by hand, so the note written for 614 cannot be found by the search for 343.
    notes = Str();
    hr_power_notes(notes, 343);
    EXPECT_EQ(u8(notes).find("Can be taken"), std::string::npos) << "a power taken once has no such note";
}

// Twenty bundled mark-up lines drawn one under another: damage texts of each form, condition
// entries of each kind and prerequisite texts.
class PwrDataShow : public DrawTest {
protected:
    void SetUp() override
    {
        // Taken before the base set-up and the bundled load, so TearDown can return to the folder
        // that was current before the test.
        cwd_ = std::filesystem::current_path();
        DrawTest::SetUp();
        ASSERT_TRUE(font_table_init());
        draw_mtxt_install();
    }
    void TearDown() override
    {
        // Metrics and painter are unhooked while the drawing fixture still exists, so later
        // mark-up calls cannot reach a fixture that has been torn down.
        mtxt_set_metrics(nullptr);
        mtxt_set_painter(nullptr);
        DrawTest::TearDown();
        // The start-up script runs from the program folder, which goes away with the test.
        std::error_code ec;
        // The form with an error code does not throw, so a folder that has vanished cannot abort
        // the clean-up.
        std::filesystem::current_path(cwd_, ec);
    }

private:
    std::filesystem::path cwd_;  // working directory before the test
};

TEST_F(PwrDataShow, DamageConditionAndPrerequisiteLines)
{
    // A local and not a fixture member: it is destroyed at the end of the test body, before
    // TearDown. The service stubs below are set after it because its constructor binds the real
    // ones.
    bundled_pwrs_t data(prog);
    // Class names come with the class records, which are not loaded here.
    pwr_svc().cls_in_pc_all = [](int32_t) { return true; };
    pwr_svc().cls_name = [](int32_t c) { return str_fmt(u"Class %d", c); };
    pwr_svc().dr_mat_text = [](int32_t n) { return str_fmt(u"tier %d", n); };
    // Both helpers use at(), so a record with fewer entries than expected throws and no stray
    // memory is drawn.
    auto dmg = [](int32_t id, size_t i) { return dmg_entry_text(pwr_by_id(id).as_act()->dmgs.at(i), 0); };
    auto cond = [](int32_t id, size_t i, int32_t flags) {
        return cond_inst_text(pwr_by_id(id).as_act()->conds.at(i), flags, 0);
    };
    const Str lines[] = {
        dmg(700, 0),    // dice of a type
        dmg(2, 0),      // weapon damage
        dmg(800, 0),    // weapon damage twice
        dmg(802, 1),    // marked "miss"
        dmg(1020, 0),   // chosen by the user
        dmg(727, 0),    // share of current hit points
        dmg(728, 0),    // a quarter of maximum hit points
        dmg(734, 0),    // instant death
        dmg(807, 0),    // against one kind of creature
        dmg(729, 0),    // untyped
        dmg(715, 0),    // grows with the level
        cond(706, 0, 0x2),                                                   // by duration keyword
        cond(711, 0, 0x1),                                                   // rounds
        cond(1086, 0, 0x2),                                                  // removes
        cond_inst_text(pwr_by_id(723).as_act()->conds_self.at(0), 0x2, 0),  // a power's own effect
        cond(807, 0, 0x4),                                                   // creature types
        cond(732, 0, 0x4),                                                   // on a miss
        cond(722, 1, 0x2),                                                   // dice value
        pwr_by_id(603).req_text(),
        pwr_by_id(631).req_text(),
    };
    clear_screen(0xFF202428);
    // Rows are 40 apart: the twenty lines start at 8, 48 and so on, down to 8 + 19 * 40 = 768.
    int32_t y = 8;
    for (const Str& l : lines) {
        EXPECT_FALSE(l.empty());
        draw_markup(l, {12, y, 1320, 40}, 0, 0xFFF8F8EE, 0);
        y += 40;
    }
    // The expectation is built from the loaded texts and names, so rewording them does not break
    // it. The "tier 4" comes from the stub set above.
    EXPECT_EQ(u8(pwr_by_id(612).req_text()),
              u8(str_fmt(u"<c=ty>%s: </c>%s (tier 4)", get_text(u"pre_req").n, pwr_by_id(387).n)));
    EXPECT_EQ(u8(pwr_by_id(614).req_text()),
              u8(str_fmt(u"<c=ty>%s: </c>%s %s", get_text(u"pre_req").n, pwr_by_id(343).n,
                         str_fmt(get_text(u"s_x_per_day").n.c_str(), 2))));
    // With the variable set, the frame is saved at that path and outlives the test; otherwise it
    // goes into the temporary program folder.
    const char* keep = std::getenv("OMBRATH_FRAME_PNG");
    Str file = keep ? str_from_utf8(keep) : prog.file("pwr_show.png");
    ASSERT_TRUE(save_frame_png(file));
    EXPECT_TRUE(std::filesystem::exists(path_native(file)));
}

}  // namespace
