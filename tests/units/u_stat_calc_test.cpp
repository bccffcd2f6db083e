// Derived-statistics calculator: worked characters with their derived entries and breakdown
// texts, the ability, armour and defence rules case by case, the recalculation frame (purity,
// nested requests) and broken records.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "items/itm.h"
#include "items/lv_tier.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "rules/vocab.h"
#include "units/progress/u_cls.h"
#include "units/stats/u_stat_calc.h"
#include "units/record/u_unit.h"
#include "units/u_bundled_fixture.h"
#include "units/u_hooks.h"

namespace u_stat_calc_test {

// Built-in item templates.
constexpr int32_t swd_m = 33, amr4 = 69, amr5 = 70, shd2 = 75;

// The fixture data: labels, conditions, races, classes, unit types and monsters.
//  Races: 1 human (medium), 2 small, 3 scaly (natural armour 2), 4 giant (size 9), 5 broken size 12,
//  6 of unit type 9. Classes: 1 fighter (good attack, fortitude), 3 wizard (will), 6 monk (all
//  saves). Unit type 14: will good. Monsters: 1 ghoul (type 14, 2 hit dice, natural armour 2),
//  2 bear form (six scores), 3 a form with two scores, 4 a lone natural armour 5 creature.
const char* const fixture_lua = R"(
base_v = 'Base'
mod = 'mod'
s_none = 'None'
magic_bns = 'Magic'
s_abi_dmg = 'Ability damage'
s_most_drop_to = 'to %d'
nac = 'Natural'
u_sz = 'Size'
not_prof_amr_pnl = 'No prof'
s_save_good = 'good'
s_save_poor = 'poor'
s_hr_low_abi = 'Low'
ac_amr = 'Armour'
ac_shd = 'Shield'
conds_data = {
  [3] = { k = 'held', n = 'Held', flags = 0x100 + 0x200 },
  [4] = { k = 'flat', n = 'Flat', flags = 0x100 },
  [16] = { k = 'big', n = 'Grown' },
  [17] = { k = 'huge', n = 'Huge' },
  [18] = { k = 'dodge', n = 'Dodging' },
  [20] = { k = 'prone', n = 'Prone' },
  [22] = { k = 'sick', n = 'Sickened' },
  [23] = { k = 'nause', n = 'Nauseated' },
  [34] = { k = 'str_dmg', n = 'Str damage' },
  [35] = { k = 'dex_dmg', n = 'Dex damage' },
  [36] = { k = 'con_dmg', n = 'Con damage' },
  [37] = { k = 'int_dmg', n = 'Int damage' },
  [38] = { k = 'wis_dmg', n = 'Wis damage' },
  [39] = { k = 'cha_dmg', n = 'Cha damage' },
  [55] = { k = 'grappled', n = 'Grappled' },
  [60] = { k = 'shape', n = 'Shape' },
  [61] = { k = 'limp', n = 'Limp' },
  [96] = { k = 'luck', n = 'Lucky' },
}
_conds_trans = { 60 }
_conds_mind = { 9, 17 }
races = {
  [1] = { k = 'human', n = 'Human', sz = 5, t = 1 },
  [2] = { k = 'small', n = 'Small', sz = 3, t = 1 },
  [3] = { k = 'scaly', n = 'Scaly', sz = 5, t = 1, nac = 2 },
  [4] = { k = 'giant', n = 'Giant', sz = 9, t = 1 },
  [5] = { k = 'broken', n = 'Broken', sz = 12, t = 1 },
  [6] = { k = 'beast', n = 'Beast', sz = 5, t = 9 },
}
clss2 = {
  [1] = { k = 'cls_f', n = 'Fighter', flags = 0x1 + 0x4 },
  [3] = { k = 'cls_w', n = 'Wizard', flags = 0x10 },
  [6] = { k = 'cls_m', n = 'Monk', flags = 0x2 + 0x4 + 0x8 + 0x10 },
}
u_tps = { [14] = { k = 'tp_u', n = 'Undead', flags = 0x10 } }
_mon_ids = { 1, 2, 3, 4 }
mons = {
  [1] = { k = 'ghoul', n = 'Ghoul', t = 14, hd = 2, sz = 5, nac = 2, abis = { 14, 12, 10, 8, 10, 6 } },
  [2] = { k = 'bear', n = 'Bear', t = 9, hd = 3, sz = 6, nac = 3, abis = { 20, 10, 16, 2, 12, 6 } },
  [3] = { k = 'thin', n = 'Thin', t = 9, sz = 5, abis = { 1, 2 } },
  [4] = { k = 'shell', n = 'Shell', t = 1, sz = 5, nac = 5 },
}
)";

// Powers: names "Pw<id>"; values where the rules read them. 500: +1 armour class per taking.
std::string pwrs_lua()
{
    // The looped ids get only a key and a name, so their effect in the tests comes from the rules
    // that ask whether the unit has them. The ids written out below also carry the amounts that
    // the expected figures are built from.
    std::string s = "pwrs2 = {\n";
    for (int32_t id : {18, 45, 46, 47, 48, 260, 261, 262, 384, 385, 393, 398, 1271, 1517})
        s += "  [" + std::to_string(id) + "] = { k = 'p" + std::to_string(id) + "', n = 'Pw" + std::to_string(id) + "' },\n";
    // The amounts show up in the cases. Power 1315 with v = 10, taken twice, lowers a spell
    // failure of 50 to 30, and power 500 with v = 1, taken twice, gives the line "+2 Pw500".
    // Changing a value here means reworking those expectations.
    s += "  [343] = { k = 'p343', n = 'Pw343', v = 2, v0 = -2 },\n"
         "  [299] = { k = 'p299', n = 'Pw299' },\n"
         "  [300] = { k = 'p300', n = 'Pw300' },\n"
         "  [1083] = { k = 'p1083', n = 'Pw1083', v = 2, v0 = 1 },\n"
         "  [1561] = { k = 'p1561', n = 'Pw1561', v = 4 },\n"
         "  [1315] = { k = 'p1315', n = 'Pw1315', v = 10 },\n"
         "  [1569] = { k = 'p1569', n = 'Pw1569', v = 1 },\n"
         "  [2320] = { k = 'p2320', n = 'Pw2320', v = 1 },\n"
         "  [500] = { k = 'p500', n = 'Pw500', func = 3, v = 1, v0 = 6, flags = 0x8000000 },\n}\n";
    return s;
}

// Wanted results of one unit: derived entries, whole texts, lists and the armour summary.
struct want_t {
    // The defaults let a row state just the part it cares about: entries alone, entries and texts,
    // or both lists as well. The lists count only when l is true, so a row that leaves them out
    // does not claim that they are empty.
    want_t(std::map<int32_t, int32_t> d = {}, std::map<int32_t, std::string> t = {}, std::vector<int32_t> im = {},
           std::vector<int32_t> tr = {}, bool l = false)
        : drv(std::move(d)), txt(std::move(t)), imms(std::move(im)), traits(std::move(tr)), lists(l)
    {
    }
    std::map<int32_t, int32_t> drv;          // index -> value
    std::map<int32_t, std::string> txt;      // text index -> whole text ("@i" stands for ability i's mod label)
    std::vector<int32_t> imms, traits;       // lists, when checked
    bool lists = false;                      // check the lists
};

// Ability modifier label of ability i as the calculator writes it.
std::string mod_lbl(int32_t i) { return u8(calc_abi_mod_lbl(i)); }

// Expands "@i" into ability i's modifier label.
std::string expand(const std::string& s)
{
    // "@" is replaced only when a digit from 0 to 5 follows; the size test comes first, so an "@"
    // at the very end is copied like other characters. For example "+1</c>\t@1" ends up with the
    // modifier label of ability 1 after the tab.
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '@' && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '5') {
            out += mod_lbl(s[i + 1] - '0');
            // Steps over the digit, which would otherwise be copied after the label.
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Split into lines.
std::vector<std::string> lines_of(const std::string& s)
{
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string l;
    // getline drops the newline, so "a" and "a\n" give the same single line. first_diff compares
    // the whole strings before it splits them for this reason.
    while (std::getline(ss, l))
        out.push_back(l);
    return out;
}

// First difference between a unit and what is wanted, "" when none: names the entry or the line.
std::string first_diff(const unit_t& u, const want_t& w)
{
    std::ostringstream os;
    // Only the listed entries are compared, in rising index order, so the report names the lowest
    // index that differs. An entry that the row does not mention may hold any value.
    for (const auto& [i, v] : w.drv)
        if (u.drv[static_cast<size_t>(i)] != v) {
            os << "drv[" << i << "] is " << u.drv[static_cast<size_t>(i)] << ", want " << v;
            return os.str();
        }
    for (const auto& [i, want_raw] : w.txt) {
        const std::string got = u8(u.txt.at(i));
        const std::string want = expand(want_raw);
        if (got == want)
            continue;
        const auto gl = lines_of(got), wl = lines_of(want);
        for (size_t k = 0; k < std::max(gl.size(), wl.size()); ++k) {
            const std::string g = k < gl.size() ? gl[k] : "<none>";
            const std::string x = k < wl.size() ? wl[k] : "<none>";
            if (g != x) {
                os << "text " << i << " line " << k << ": got \"" << g << "\", want \"" << x << "\"";
                return os.str();
            }
        }
        // Reached when the texts differ although their lines agree, which happens when one of them
        // has a newline at the end and the other does not.
        os << "text " << i << " differs at the end: got \"" << got << "\", want \"" << want << "\"";
        return os.str();
    }
    // Vector comparison, so the order of immunities and traits matters as well as their content.
    if (w.lists && (u.imms != w.imms || u.traits != w.traits))
        return "immunity or trait list differs";
    return "";
}

// Positive, negative and zero line.
std::string pl(int32_t a, const std::string& n) { return "<c=#ff66ee99>+" + std::to_string(a) + "</c>\t" + n; }
// The minus sign comes from to_string, so the amount must be passed as a negative number: nl(-2,
// "No prof") gives "-2". The positive helper writes its own plus sign.
std::string nl(int32_t a, const std::string& n) { return "<c=#ffee3366>" + std::to_string(a) + "</c>\t" + n; }
// A zero amount still has a line, with "+0" in a third colour. Dexterity 10 gives such a line in
// the armour-class texts.
std::string zl(const std::string& n) { return "<c=#fff8f8ee>+0</c>\t" + n; }
// Level figure of a class line.
std::string lvf(int32_t n) { return "<ico=ico/lv t=$s_pc_lv_nd tk=lv>" + std::to_string(n); }

// A stand-in for the worn items' effects that adds none.
void no_item_bonuses(u_stat_calc_t&) {}

// Calculator test: the fixture data loaded, a small power table, hooks and house rules saved and
// put back.
class StatCalcTest : public LuaTest {
protected:
    // The hooks, house rules and level constant are shared by the whole test program. They are
    // copied before the first ASSERT, because TearDown runs even when one of those stops SetUp
    // early, and it then needs a full set of saved values to put back.
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_unit_ = unit_hooks();
        saved_calc_ = u_calc_hooks();
        saved_cond_ = cond_hooks();
        for (int32_t* v : hr_vars())
            saved_hrs_.push_back(*v);
        // With the house rules at 0, a test sees the plain rules until it sets one itself. This is
        // a second loop so that saving is complete before anything is overwritten.
        for (int32_t* v : hr_vars())
            *v = 0;
        // Saved but left as it is; LevelTierFollowsTheRuleConstant overwrites it, and TearDown
        // puts it back.
        saved_tier_ = rc::mon_lv_of_std_bns;
        unit_hooks() = unit_hooks_t();
        u_calc_hooks_reset();
        cond_hooks() = cond_hooks_t();
        reset_calc_tables();
        // The Lua tables have to be in place before the load calls further down, which build the
        // C++ records from them.
        ASSERT_TRUE(run(fixture_lua));
        ASSERT_TRUE(run(calc_abi_labels_lua));
        ASSERT_TRUE(run(pwrs_lua().c_str()));
        load_pwrs();
        // Gives powers the name "P<id>" in condition lines. The expected texts show how ids map:
        // condition 1475 appears as "P475" and condition 2311 as "P1311", that is, the condition
        // id less 1000. Names of the form "Pw<id>" come from the power table instead, so the two
        // sources can be told apart in a breakdown.
        cond_hooks().pwr_info = [](int32_t p, cond_pwr_info_t& out) {
            out.n = S(("P" + std::to_string(p)).c_str());
            return true;
        };
        load_conds();
        load_races();
        load_u_tps();
        load_clss();
        mons_init();
        // Items appear under their template key, such as "amr5", so the wanted texts do not depend
        // on display names.
        u_calc_hooks().itm_disp_name = [](const itm2_t& it) { return it.tmpl().k; };
        // The worn items' effects stay out: the breakdowns hold the calculator's own lines.
        u_calc_hooks().item_bonuses = no_item_bonuses;
    }
    void TearDown() override
    {
        // The calculator's tables are reset while the fixture's Lua state still exists; the base
        // class's TearDown comes last.
        reset_calc_tables();
        unit_hooks() = saved_unit_;
        u_calc_hooks() = saved_calc_;
        cond_hooks() = saved_cond_;
        size_t i = 0;
        // Restores by position, which works because hr_vars returns the same variables in the same
        // order on each call.
        for (int32_t* v : hr_vars())
            *v = saved_hrs_[i++];
        rc::mon_lv_of_std_bns = saved_tier_;
        LuaTest::TearDown();
    }
    // A house rule that a test switches on belongs in this list. The list is what gets zeroed
    // before a test and restored afterwards, so a rule left out would carry its value into later
    // tests.
    static std::vector<int32_t*> hr_vars()
    {
        return {&hr_def, &hr_mnk_ac, &hr_low_abi, &hr_trans, &hr_ac_lv_bns, &hr_no_bab, &hr_no_bsb, &hr_pal_saves};
    }

    // Hand-built unit: race, class and level, scores, gear by slot, powers, conditions (id ->
    // value, flags).
    struct cond_v_t {
        // Value and flags default to 0, so {{1475}} is enough for a condition that needs only its
        // id.
        int32_t id, value = 0, flags = 0;
    };
    // Fills in the record without recalculating, so a case can still change kind, monster or power
    // counts before it calls recalc. Gear is given as slot and template id: slot 0 for the sword,
    // 1 for the shield and 6 for the armour.
    static void build(unit_t& u, int32_t race, int32_t cls, int32_t lv, std::array<int32_t, 6> abis,
                      std::vector<std::pair<int32_t, int32_t>> gear = {}, std::vector<int32_t> pwrs = {},
                      std::vector<cond_v_t> conds = {})
    {
        // Monster cases overwrite this with 1 after build returns, so the order of the two
        // matters.
        u.kind = 2;
        u.race = race;
        u.cls = cls;
        u.lv = lv;
        u.abis = abis;
        for (const auto& [slot, id] : gear)
            u.eqpts.eqps[static_cast<size_t>(slot)].set(id, 1);
        for (int32_t p : pwrs)
            u.pwrs.add(p, false);
        for (const cond_v_t& c : conds)
            put_cond(u, c.id, c.value, c.flags);
    }
    // Writes the application straight into the unit's condition store, with no recalculation or
    // notice on the way. A second call for the same id replaces the first.
    static void put_cond(unit_t& u, int32_t id, int32_t value = 0, int32_t flags = 0)
    {
        cond_app_t a;
        a.id = id;
        a.value = value;
        a.flags = flags;
        u.conds.conds[id] = a;
    }

    unit_hooks_t saved_unit_;
    u_calc_hooks_t saved_calc_;
    cond_hooks_t saved_cond_;
    std::vector<int32_t> saved_hrs_;
    int32_t saved_tier_ = 3;
};

// Four whole characters, each checked over many entries at once, while the tests further down take
// the rules one at a time.
TEST_F(StatCalcTest, WorkedCharacters)
{
    // make only builds the unit; the loop below recalculates it, so each row goes through the same
    // path.
    struct row_t {
        const char* what;
        std::function<void(unit_t&)> make;
        want_t want;
    };
    // Row (a) adds up as follows. Armour class is 10 + 1 dexterity + 5 armour + 2 shield = 18 in
    // entry 43. Touch in entry 50 leaves out armour and shield, giving 11, and flat-footed in
    // entry 51 leaves out dexterity, giving 17. Fortitude in entry 44 is 2 from constitution + 4
    // from the good class save at level 5 = 6. The poor saves add 1 each. In row (b) the missing
    // proficiency takes 2 from reflex: 2 + 1 - 2 = 1.
    const std::vector<row_t> rows = {
        {"(a) level-5 fighter in medium armour with a shield and a sword",
         [](unit_t& u) {
             build(u, 1, 1, 5, {16, 13, 14, 10, 12, 8}, {{0, swd_m}, {6, amr5}, {1, shd2}}, {48});
         },
         {{{0, 5}, {5, 16}, {6, 13}, {7, 14}, {10, 8}, {23, 3}, {24, 1}, {25, 2}, {26, 0}, {27, 1}, {28, -1},
           {17, 0}, {43, 18}, {50, 11}, {51, 17}, {52, 1}, {44, 6}, {45, 2}, {46, 2}, {47, 15}, {48, 16}, {49, 10}},
          {{5, "16\tBase"},
           {24, "10\tBase\n" + pl(1, "@1") + "\n" + pl(5, "amr5") + "\n" + pl(2, "shd2")},
           {31, "10\tBase\n" + pl(1, "@1")},
           {32, "10\tBase\n" + pl(5, "amr5") + "\n" + pl(2, "shd2")},
           {25, pl(2, "@2") + "\n" + pl(4, lvf(5) + " Fighter (good)")},
           {26, pl(1, "@1") + "\n" + pl(1, lvf(5) + " Fighter (poor)")},
           {27, pl(1, "@4") + "\n" + pl(1, lvf(5) + " Fighter (poor)")},
           {33, "+5<x=48>Armour\n+2<x=48>Shield"}},
          {66},
          {},
          true}},
        {"(b) wizard in light armour without proficiency",
         [](unit_t& u) { build(u, 1, 3, 5, {8, 14, 12, 16, 10, 10}, {{6, amr4}}); },
         {{{43, 16}, {50, 12}, {51, 14}, {52, 2}, {44, 2}, {45, 1}, {46, 4}},
          {{26, pl(2, "@1") + "\n" + pl(1, lvf(5) + " Wizard (poor)") + "\n" + nl(-2, "No prof")}}}},
        {"(c) level-9 monk, no armour",
         [](unit_t& u) { build(u, 1, 6, 9, {12, 16, 12, 10, 16, 8}, {}, {384, 385, 393, 398}); },
         {{{43, 17}, {50, 17}, {51, 14}, {44, 7}, {45, 9}, {46, 9}},
          {{24, "10\tBase\n" + pl(3, "@1") + "\n" + pl(4, "Pw384")}, {32, "10\tBase\n" + pl(4, "Pw384")}}}},
        {"(d) level-3 ghoul: magic bonus, no constitution, unit-type immunities and traits",
         [](unit_t& u) {
             // Level 3 is the first magic tier, so strength goes from 14 to 16 and dexterity from
             // 12 to 14. Constitution does not rise to 12: the unit type has none, so entry 7
             // stays at 10, entry 13 marks it as absent and its text is a dash. Armour class is 10
             // + 2 dexterity + 2 natural = 14.
             build(u, 1, 0, 3, {14, 12, 10, 8, 10, 6});
             u.kind = 1;
             u.mon = 1;
         },
         {{{5, 16}, {6, 14}, {7, 10}, {13, 1}, {8, 10}, {25, 0}, {96, 100}, {43, 14}, {50, 12}, {51, 12}, {44, 1}, {45, 3},
           {46, 4}},
          {{5, "14\tBase\n" + pl(2, "Magic")},
           {7, "-\tNone"},
           {24, "10\tBase\n" + pl(2, "@1") + "\n" + pl(2, "Natural")}},
          {20, 21, 65, 60, 64, 13, 12, 9, 17},
          {5, 10, 7, 2, 9},
          true}},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        unit_t u;
        r.make(u);
        u.recalc();
        // Comparing with the empty string makes a failure print the one entry or line that
        // differs, with both values.
        EXPECT_EQ(first_diff(u, r.want), "");
    }
}

// The fighter of row (a) again, for the armour summary fields that want_t has no place for.
TEST_F(StatCalcTest, FighterArmourSummaryAndItemText)
{
    unit_t u;
    build(u, 1, 1, 5, {16, 13, 14, 10, 12, 8}, {{0, swd_m}, {6, amr5}, {1, shd2}}, {48});
    u.recalc();
    EXPECT_EQ(u.eqpts.weight, 39);
    EXPECT_EQ(u.amr.load, 1);
    // The limit of 3 does not bite here: dexterity 13 gives only +1, which is why entry 52 is 1
    // for this fighter.
    EXPECT_EQ(u.amr.max_dex, 3);
    // Power 48 is what removes the penalty. ArmourCases wears the same armour without it and gets
    // -3 here, and a speed penalty of -2 instead of -1.
    EXPECT_EQ(u.amr.chk_pnl, 0);
    EXPECT_EQ(u.amr.spd_pnl, -1);
    EXPECT_EQ(u.amr.spl_fail, 40);
    EXPECT_EQ(u.amr.amr_grp, 2);
    EXPECT_EQ(u.amr.amr_flags, 1);
}

// Ability rules: one unit per case, the scores, modifiers, signs and texts that follow.
TEST_F(StatCalcTest, AbilityCases)
{
    struct row_t {
        const char* what;
        std::function<void(unit_t&)> make;
        want_t want;
    };
    // Conditions come before powers here, the reverse of build's order. The arguments are captured
    // by value because the returned function runs later, from the loop, when they no longer exist.
    auto plain = [](std::array<int32_t, 6> a, std::vector<cond_v_t> c = {}, std::vector<int32_t> p = {}) {
        return [a, c, p](unit_t& u) { build(u, 1, 1, 1, a, {}, p, c); };
    };
    // All scores are 10, so whatever stands above 10 is the level's magic bonus: tier 1 at level 3
    // gives 12, and tier 3 at level 10 gives 16.
    auto monster = [](int32_t lv) {
        return [lv](unit_t& u) {
            build(u, 1, 0, lv, {10, 10, 10, 10, 10, 10});
            u.kind = 1;
        };
    };
    // Scores sit in entries 5 to 10, signs start at 17 and modifiers at 23; entries 13 and 14 mark
    // constitution and intelligence as absent. Modifiers round down, not towards zero: score 7
    // gives -1.5 and so -2, and score -3 gives -6.5 and so -7. The floor of 1 applies only to a
    // score that starts above it: 12 less 20 becomes 1, though the line still shows -20, while 0
    // less 3 goes on to -3.
    const std::vector<row_t> rows = {
        {"level-1 monster: no magic bonus", monster(1), {{{5, 10}}, {{5, "10\tBase"}}}},
        {"level-3 monster: +2 on all six, sign 0", monster(3), {{{5, 12}, {10, 12}, {17, 0}, {22, 0}}, {{10, "10\tBase\n" + pl(2, "Magic")}}}},
        {"level-10 monster: +6", monster(10), {{{7, 16}}}},
        {"1475 lowers dexterity 5 by 4 to 1", plain({10, 5, 10, 10, 10, 10}, {{1475}}),
         {{{5, 16}, {6, 1}, {24, -5}, {18, -1}}, {{6, "5\tBase\n" + nl(-4, "P475")}, {5, "10\tBase\n" + pl(6, "P475")}}}},
        {"1475 leaves dexterity 1 alone", plain({10, 1, 10, 10, 10, 10}, {{1475}}), {{{6, 1}}, {{6, "1\tBase"}}}},
        {"23 with 22: only -6", plain({10, 10, 10, 10, 10, 10}, {{22}, {23}}),
         {{{5, 4}, {6, 4}}, {{5, "10\tBase\n" + nl(-6, "Nauseated")}}}},
        {"22 alone: -2", plain({10, 10, 10, 10, 10, 10}, {{22}}), {{{5, 8}, {6, 8}, {23, -1}}}},
        {"damage 20 on strength 12 stops at 1", plain({12, 10, 10, 10, 10, 10}, {{34, 20}}),
         {{{5, 1}, {23, -5}}, {{5, "12\tBase\n" + nl(-20, "Ability damage (to 1)")}}}},
        {"strength already below the floor goes on down", plain({0, 10, 10, 10, 10, 10}, {{34, 3}}), {{{5, -3}, {23, -7}}}},
        {"1140 raises strength: sign +1", plain({10, 10, 10, 10, 10, 10}, {{1140}}), {{{5, 14}, {17, 1}}}},
        {"scores 0 and 1 give -5, 9 and 8 give -1, 7 gives -2, 11 gives 0",
         plain({0, 1, 9, 8, 7, 11}), {{{23, -5}, {24, -5}, {25, -1}, {26, -1}, {27, -2}, {28, 0}}}},
        {"helpless: strength and dexterity -5", plain({18, 18, 18, 10, 10, 10}, {{3}}), {{{23, -5}, {24, -5}, {25, 4}}}},
        {"losing the dexterity bonus keeps a negative modifier, drops a positive one",
         plain({10, 18, 10, 10, 10, 10}, {{4}}), {{{24, 0}}}},
        {"1343 and 2311 add to strength and constitution", plain({10, 10, 10, 10, 10, 10}, {{1343}, {2311}}, {1569}),
         {{{5, 17}, {7, 19}}, {{5, "10\tBase\n" + pl(3, "P1311") + "\n" + pl(4, "P343")}}}},
        {"power 260: constitution and intelligence none, wisdom 10, charisma 1",
         plain({10, 10, 14, 14, 16, 16}, {}, {260}),
         {{{7, 10}, {13, 1}, {8, 10}, {14, 1}, {9, 10}, {10, 1}, {28, -5}},
          {{7, "-\tNone"}, {8, "-\tNone"}, {9, "10\tBase"}, {10, "1\tBase"}}}},
        {"power 260 with 261 keeps intelligence", plain({10, 10, 14, 14, 16, 16}, {}, {260, 261}), {{{8, 14}, {14, 0}}}},
        {"1451: intelligence and charisma 1 with a red line", plain({10, 10, 10, 14, 10, 14}, {{1451}}),
         {{{8, 1}, {10, 1}}, {{8, "14\tBase\n<c=#ffee3366>1</c>\tP451"}}}},
        {"unit type 9 cuts intelligence to 2 with one line",
         [](unit_t& u) { build(u, 6, 1, 1, {10, 10, 10, 5, 10, 10}, {}, {}, {{1144}}); },
         {{{8, 2}}, {{8, "2\tBase"}}}},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        unit_t u;
        r.make(u);
        u.recalc();
        EXPECT_EQ(first_diff(u, r.want), "");
    }
}

TEST_F(StatCalcTest, LevelTierFollowsTheRuleConstant)
{
    // The pairs sit on both sides of the steps: 2 and 3, then 4 and 5. Level 0 must give tier 0 as
    // well.
    for (auto [lv, want] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {10, 3}})
        EXPECT_EQ(lv_tier(lv), want) << lv;
    // Lowering the constant to 1 moves the first tier down to level 1. TearDown restores it for
    // the tests that follow.
    rc::mon_lv_of_std_bns = 1;
    EXPECT_EQ(lv_tier(1), 1);
}

// Strength damaged to 0 with an application that may reach 0: 61 and 55 come, and a held size
// condition that 61 ends is gone from the result as in a plain recalculation with them held.
TEST_F(StatCalcTest, StrengthZeroAddsConditionsAndNestedRequestRunsAfter)
{
    // The hook counts finished recalculations. It refers to this local, so it is of use only
    // within this test; TearDown replaces it.
    int32_t seen = 0;
    unit_hooks().recalc_seen = [&](unit_t&) { ++seen; };
    unit_t u;
    // Strength 10 less 10 damage is 0, and the 0x40 flag on the application lets it get there.
    // Without that flag the floor of 1 from AbilityCases would hold, and neither 61 nor 55 would
    // come.
    build(u, 1, 1, 1, {10, 10, 10, 10, 10, 10}, {}, {}, {{34, 10, 0x40}, {16}});
    // Named and known, so the notices of the new conditions read no shared texts.
    u.name = S("Tester");
    u.btl.bflags |= 1;
    u.recalc();
    EXPECT_TRUE(u.conds.has(61));
    EXPECT_TRUE(u.conds.has(55));
    EXPECT_FALSE(u.conds.has(16));
    EXPECT_EQ(u.drv[5], 0);
    // One call, although conditions joined and left during the calculation. This is checked before
    // v is recalculated, because v goes through the same hook and would raise the count.
    EXPECT_EQ(seen, 1);

    unit_t v;
    // The reference unit holds 61 and 55 from the start and has no 16. Equal entries and texts
    // show that the conditions which arrived midway were counted fully and that nothing of 16 was
    // left behind.
    build(v, 1, 1, 1, {10, 10, 10, 10, 10, 10}, {}, {}, {{34, 10, 0x40}, {61}, {55}});
    v.recalc();
    EXPECT_EQ(u.drv, v.drv);
    for (int32_t i = 0; i < u_stat_txt_t::n_txts; ++i)
        EXPECT_EQ(u8(u.txt.at(i)), u8(v.txt.at(i))) << "text " << i;

    // Strength back above 0: 61 ends.
    u.conds.conds[34].value = 5;
    u.recalc();
    EXPECT_FALSE(u.conds.has(61));
    // Back to 10 less 5. The score is worked out afresh from the base, not from the earlier 0.
    EXPECT_EQ(u.drv[5], 5);
}

// A recalculation must read the base record and replace the derived results, not add to them.
// Condition 1475, for instance, raises strength by 6, and writing that back into the base score
// would show up as a further 6 on the second run.
TEST_F(StatCalcTest, RecalcIsPure)
{
    unit_t u;
    build(u, 3, 1, 5, {16, 13, 14, 10, 12, 8}, {{0, swd_m}, {6, amr5}, {1, shd2}}, {48, 500, 500},
          {{1475}, {22}, {1131, 3}, {16}});
    // Sets the count outright, so it is 2 whatever adding the same id twice did to it.
    u.pwrs.entry(500).count = 2;
    u.recalc();
    // These are copies, not references, since the next recalculation overwrites the originals.
    const auto drv1 = u.drv;
    const auto imms1 = u.imms, traits1 = u.traits;
    std::vector<std::string> txt1;
    for (int32_t i = 0; i < u_stat_txt_t::n_txts; ++i)
        txt1.push_back(u8(u.txt.at(i)));
    u.recalc();
    // The copy is taken from a unit that already has results, so this also checks that copied
    // derived values do not feed into the new ones.
    unit_t copy = u;
    copy.recalc();
    for (const unit_t* x : {&u, &copy}) {
        EXPECT_EQ(x->drv, drv1);
        EXPECT_EQ(x->imms, imms1);
        EXPECT_EQ(x->traits, traits1);
        for (int32_t i = 0; i < u_stat_txt_t::n_txts; ++i)
            EXPECT_EQ(u8(x->txt.at(i)), txt1[static_cast<size_t>(i)]) << "text " << i;
    }
    // No text ends in a newline.
    for (int32_t i = 0; i < u_stat_txt_t::n_txts; ++i) {
        const std::string s = u8(u.txt.at(i));
        EXPECT_TRUE(s.empty() || s.back() != '\n') << "text " << i;
    }
}

// Armour summary, armour class and saves: the edge cases.
TEST_F(StatCalcTest, ArmourCases)
{
    // Unlike the earlier tables, this one can also test the armour summary, through extra; rows
    // that need no such check pass nullptr.
    struct row_t {
        const char* what;
        std::function<void(unit_t&)> make;
        want_t want;
        std::function<bool(const unit_t&)> extra;  // a further check on the summary
    };
    // The summary's value for "no limit". The dexterity bonus is still held by the smaller of the
    // two, so dexterity 18 puts 4 in entry 52, while the medium load's limit of 3 puts 3 there.
    constexpr int32_t no_limit = 1000000000;
    // Sources of the same kind compete instead of adding up. Natural armour 2 against an item's 3
    // gives 13, not 15, with only the item's line. Condition 1133 works as armour of 4: it lifts
    // armour of 3 to 14 in all and adds nothing to armour of 4. The touch row shows the opposite,
    // kinds that do add: 10 + 5 armour + 2 shield + 2 natural = 19, with touch left at 10.
    const std::vector<row_t> rows = {
        {"no armour: no dexterity limit",
         [](unit_t& u) { build(u, 1, 1, 1, {10, 18, 10, 10, 10, 10}); },
         {{{52, 4}, {43, 14}, {50, 14}, {51, 10}}},
         [](const unit_t& u) { return u.amr.max_dex == no_limit && u.amr.load == 1; }},
        {"medium load caps dexterity at 3",
         [](unit_t& u) { build(u, 1, 1, 1, {4, 18, 10, 10, 10, 10}, {{0, swd_m}, {1, shd2}}); },
         {{{52, 3}}},
         [](const unit_t& u) { return u.amr.load == 2 && u.amr.max_dex == 3 && u.amr.chk_pnl == -2; }},
        {"armour without proficiency: its check penalty, speed one worse",
         [](unit_t& u) { build(u, 1, 1, 1, {16, 10, 10, 10, 10, 10}, {{6, amr5}}); },
         {{{45, -3}}},
         [](const unit_t& u) { return u.amr.chk_pnl == -3 && u.amr.spd_pnl == -2; }},
        {"proficient: the light load's penalty",
         [](unit_t& u) { build(u, 1, 1, 1, {16, 10, 10, 10, 10, 10}, {{6, amr5}}, {48}); },
         {{{45, 0}}},
         [](const unit_t& u) { return u.amr.chk_pnl == 0 && u.amr.spd_pnl == -1; }},
        {"1475: spell failure 50, power 1315 taken twice lowers it by 20",
         [](unit_t& u) {
             // Power 1315 lowers spell failure by 10 per taking: 50 - 2 * 10 = 30.
             build(u, 1, 1, 1, {10, 10, 10, 10, 10, 10}, {}, {1315}, {{1475}});
             u.pwrs.entry(1315).count = 2;
         },
         {},
         [](const unit_t& u) { return u.amr.spl_fail == 30; }},
        {"natural armour 2 with an item of +3: the item counts, no natural line",
         [](unit_t& u) { build(u, 3, 1, 1, {10, 10, 10, 10, 10, 10}); },
         {{{43, 13}, {51, 13}}, {{24, "10\tBase\n" + zl("@1") + "\n" + pl(3, "Ring")}}},
         nullptr},
        {"natural armour 5 with an item of +3: the item does not count",
         [](unit_t& u) { build(u, 1, 1, 1, {10, 10, 10, 10, 10, 10}); u.mon = 4; },
         {{{43, 15}}, {{24, "10\tBase\n" + zl("@1") + "\n" + pl(5, "Natural")}}},
         nullptr},
        {"1133 with armour +3 gives +4",
         [](unit_t& u) { build(u, 1, 1, 1, {10, 10, 10, 10, 10, 10}, {{6, 68}}, {}, {{1133}}); },
         {{{43, 14}, {51, 14}}},
         nullptr},
        {"1133 with armour +4: the armour only",
         [](unit_t& u) { build(u, 1, 1, 1, {10, 10, 10, 10, 10, 10}, {{6, amr4}}, {47}, {{1133}}); },
         {{{43, 14}}, {{24, "10\tBase\n" + zl("@1") + "\n" + pl(4, "amr4")}}},
         nullptr},
        {"1132: armour class but not flat-footed",
         [](unit_t& u) { build(u, 1, 1, 1, {10, 10, 10, 10, 10, 10}, {}, {}, {{1132}}); },
         {{{43, 14}, {51, 10}, {50, 10}}},
         nullptr},
        {"no dexterity to defence: step 14 bonuses gone, penalties stay",
         [](unit_t& u) { build(u, 1, 1, 1, {10, 10, 10, 10, 10, 10}, {}, {18}, {{4}, {18}, {20}}); },
         {{{43, 8}, {50, 8}}},
         nullptr},
        {"step 14 bonuses in order with the dexterity bonus",
         [](unit_t& u) {
             // 10 + 1 from power 18 + 2 from power 500 taken twice + 2 from condition 18 = 15,
             // with the lines in that order. Flat-footed stays at 10, since these bonuses go when
             // dexterity does.
             build(u, 1, 1, 1, {10, 10, 10, 10, 10, 10}, {}, {18, 500}, {{18}});
             u.pwrs.entry(500).count = 2;
         },
         {{{43, 15}, {50, 15}, {51, 10}},
          {{31, "10\tBase\n" + zl("@1") + "\n" + pl(1, "Pw18") + "\n" + pl(2, "Pw500") + "\n" + pl(2, "Dodging")}}},
         nullptr},
        {"touch armour class holds no armour, shield or natural armour",
         [](unit_t& u) { build(u, 3, 1, 1, {10, 10, 10, 10, 10, 10}, {{6, amr5}, {1, shd2}}, {48}); },
         {{{50, 10}, {43, 19}}},
         nullptr},
        {"size conditions without the defence rule: armour class only",
         [](unit_t& u) { build(u, 1, 1, 1, {10, 10, 10, 10, 10, 10}, {}, {}, {{17}}); },
         {{{43, 14}, {50, 14}, {44, 2}, {45, 0}, {46, 0}}},
         nullptr},
        {"small race: size modifier in the base, with its line",
         [](unit_t& u) { build(u, 2, 1, 1, {10, 10, 10, 10, 10, 10}); },
         {{{0, 3}, {43, 12}, {50, 12}}, {{24, "10\tBase\n" + zl("@1") + "\n" + pl(2, "Size mod")}}},
         nullptr},
        {"saves: conditions 96 and 52, power 2320",
         [](unit_t& u) { build(u, 1, 1, 1, {10, 10, 10, 10, 10, 10}, {}, {2320}, {{96}, {52, 3}}); },
         {{{44, 2 + 1 - 3 + 1}, {45, 0 + 1 - 3 + 1}, {46, 0 + 1 - 3 + 1}}},
         nullptr},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        unit_t u;
        r.make(u);
        // The row's description chooses the hooks: a text containing "item of +3" gets the ring,
        // so rewording such a row changes what it tests. The else branches are needed because
        // hooks set for one row would otherwise stay in force for the next.
        if (std::string(r.what).find("item of +3") != std::string::npos)
            u_calc_hooks().item_bonuses = [](u_stat_calc_t& c) {
                // Static, because the calculator is handed a pointer to the ring and reads it
                // after this function has returned.
                static itm2_t ring(1, 1);
                // Index 133 is the item's natural armour bonus, and the same index in isrc names
                // the item whose name goes on the line.
                c.ibns[133] = 3;
                c.isrc[133] = &ring;
            };
        else
            u_calc_hooks().item_bonuses = no_item_bonuses;
        if (std::string(r.what).find("item of +3") != std::string::npos)
            u_calc_hooks().itm_disp_name = [](const itm2_t&) { return S("Ring"); };
        else
            u_calc_hooks().itm_disp_name = [](const itm2_t& it) { return it.tmpl().k; };
        u.recalc();
        EXPECT_EQ(first_diff(u, r.want), "");
        // An empty function must not be called, so rows with nullptr stop at the comparison above.
        if (r.extra) {
            EXPECT_TRUE(r.extra(u)) << "max_dex " << u.amr.max_dex << " chk " << u.amr.chk_pnl << " spd "
                                    << u.amr.spd_pnl << " fail " << u.amr.spl_fail << " load " << u.amr.load;
        }
    }
}

// Effects in progress and neighbours come from the battle rules through the hooks.
TEST_F(StatCalcTest, EffectsAndNeighboursInBattle)
{
    // A reference to the shared hooks, so the assignments below take effect at once for the
    // recalculations in the loop.
    u_calc_hooks_t& h = u_calc_hooks();
    h.has_eff = [](const unit_t&, int32_t e) { return e == 1083 || e == 1561; };
    h.eff_entry = [](const unit_t&, int32_t e) { return e == 1561 ? 3 : 0; };  // ability 2
    // Captured by reference in the two hooks below, so each row changes the answers by assigning
    // here without setting the hooks again.
    int32_t allies = 1, found = 2;
    h.adj_allies = [&](const unit_t&, int32_t p) { return p == 299 ? allies : 0; };
    // Answers only for filter 0x40, so a search with a different filter finds nobody and adds
    // nothing.
    h.btl_units_find = [&](const unit_t&, uint32_t filter, int32_t) { return filter == 0x40 ? found : 0; };
    struct row_t {
        // In battle, the adjacent ally with power 299 adds 2, and power 300 adds 2 for each unit
        // found. With one ally and two found, armour class is 12 + 2 + 4 = 18 and reflex 1 + 2 + 4
        // = 7. Outside battle the same neighbours count for nothing.
        bool battle;
        int32_t allies, found;
        int32_t want_ac, want_rf;
    };
    // Base: armour class 10 + 2 (1083); reflex 0 + 1 (1083).
    for (const row_t& r : std::vector<row_t>{{false, 1, 2, 12, 1}, {true, 1, 2, 18, 7}, {true, 0, 1, 14, 3}, {true, 0, 0, 12, 1}}) {
        SCOPED_TRACE(testing::Message() << "battle " << r.battle << " allies " << r.allies << " found " << r.found);
        // Set again on each pass, because it refers to the row of the current pass.
        h.btl_no_result = [&] { return r.battle; };
        allies = r.allies;
        found = r.found;
        unit_t u;
        build(u, 1, 3, 1, {10, 10, 10, 10, 10, 10}, {}, {300});
        u.recalc();
        EXPECT_EQ(u.drv[43], r.want_ac);
        EXPECT_EQ(u.drv[45], r.want_rf);
        // Touch stays at 12 in each row: the 2 from effect 1083 reaches it, the bonuses from
        // neighbours do not.
        EXPECT_EQ(u.drv[50], 12);
        EXPECT_EQ(u.drv[7], 14);  // 1561 raises ability 2 by its value
    }
}

// House rules of armour class: the capped unarmoured bonus and the low-ability adjustment.
TEST_F(StatCalcTest, ArmourClassHouseRules)
{
    struct row_t {
        const char* what;
        // The house rule to switch on for this row, or null to run under the plain rules.
        int32_t* rule;
        int32_t cls, lv;
        std::array<int32_t, 6> abis;
        std::vector<std::pair<int32_t, int32_t>> gear;
        int32_t want_ac, want_rf;
    };
    // The first two rows are the same monk. Without the cap, 10 + 5 + (1 + 5) = 21. With it,
    // dexterity and wisdom together are held to the better one plus 4, so 5 + 5 becomes 9 and the
    // total 20. In the low-ability rows, reflex is 5 from level 16 plus 2: in one the 2 is the
    // adjustment, in the next it is the modifier of dexterity 14 itself.
    const std::vector<row_t> rows = {
        {"monk, no cap: 10 + dex 5 + (9 / 5 + wis 5)", nullptr, 6, 9, {10, 20, 10, 10, 20, 10}, {}, 21, 11},
        {"monk, capped: dex + wis held to the best + 4", &hr_mnk_ac, 6, 9, {10, 20, 10, 10, 20, 10}, {}, 20, 11},
        {"low ability, strength best, no armour: dexterity gains 2", &hr_low_abi, 1, 16, {14, 10, 10, 10, 10, 10}, {}, 12, 7},
        {"low ability, dexterity best: nothing", &hr_low_abi, 1, 16, {10, 14, 10, 10, 10, 10}, {}, 12, 7},
        {"low ability under armour: the armour form of the adjustment (0 here)", &hr_low_abi, 1, 16,
         {14, 10, 10, 10, 10, 10}, {{6, amr5}}, 15, 7},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.rule != nullptr)
            *r.rule = 1;
        unit_t u;
        // The monk needs power 384 for the unarmoured bonus; the others get 48, the proficiency
        // for the armour in the last row.
        build(u, 1, r.cls, r.lv, r.abis, r.gear, {r.cls == 6 ? 384 : 48});
        u.recalc();
        EXPECT_EQ(u.drv[43], r.want_ac);
        EXPECT_EQ(u.drv[45], r.want_rf);
        // Switched off again so that the next row runs under its own rule alone.
        if (r.rule != nullptr)
            *r.rule = 0;
    }
}

TEST_F(StatCalcTest, HouseRuleDefenceAddsSizeConditionsToSaves)
{
    // Condition 16 adds 2 to armour class in any case; with this rule it also adds 2 to the saves.
    // Compare the size-condition row in ArmourCases, where the rule is off and the saves keep
    // their class values.
    hr_def = 1;
    unit_t u;
    build(u, 1, 1, 1, {10, 10, 10, 10, 10, 10}, {}, {}, {{16}});
    u.recalc();
    EXPECT_EQ(u.drv[43], 12);
    EXPECT_EQ(u.drv[44], 2 + 2);
    EXPECT_EQ(u.drv[45], 0 + 2);
}

// Sizes: power 262 grows a size-9 unit past the table without reading past it; broken race
// sizes and unknown ids still give a full result.
TEST_F(StatCalcTest, SizesAndBrokenRecords)
{
    struct row_t {
        const char* what;
        int32_t race, mon;
        std::vector<int32_t> pwrs;
        int32_t want_sz, want_ac;
    };
    // Size 10 has no modifier of its own, so it takes that of size 9: 10 - 8 = 2. A race size of
    // 12 is brought down to 9 first and ends at the same 2, while an unknown race counts as size 5
    // with no modifier.
    const std::vector<row_t> rows = {
        {"giant with 262", 4, 0, {262}, 10, 2},
        {"giant", 4, 0, {}, 9, 2},
        {"race size 12 reads as 9", 5, 0, {}, 9, 2},
        {"unknown race reads as medium", 77, 0, {}, 5, 10},
        {"unknown monster: the race", 1, 99, {}, 5, 10},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        unit_t u;
        // Class 55 is not in the fixture either, so each row also runs with an unknown class.
        build(u, r.race, 55, 1, {10, 10, 10, 10, 10, 10}, {}, r.pwrs);
        u.mon = r.mon;
        u.recalc();
        EXPECT_EQ(u.drv[0], r.want_sz);
        EXPECT_EQ(u.drv[43], r.want_ac);
    }
}

// Forms: a form with six scores replaces the physical three; one with fewer leaves them.
TEST_F(StatCalcTest, FormScores)
{
    // The unit's own strength is 11 and constitution 13. Monster 2 brings 20 and 16; monster 3 has
    // only two scores, so they are not used; 0 means no form.
    for (auto [mon, str, con] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{{2, 20, 16}, {3, 11, 13}, {0, 11, 13}}) {
        SCOPED_TRACE(mon);
        unit_t u;
        // The value of condition 60 is the id of the monster whose form is taken.
        build(u, 1, 1, 1, {11, 12, 13, 14, 15, 16}, {}, {}, {{60, mon}});
        u.recalc();
        EXPECT_EQ(u.drv[5], str);
        EXPECT_EQ(u.drv[7], con);
        // Wisdom stays the unit's own 15 even in the bear's form, whose wisdom is 12.
        EXPECT_EQ(u.drv[9], 15);
        // The form is set for monster 3 too: its scores are ignored, but the unit still counts as
        // changed.
        EXPECT_EQ(u.form != nullptr, mon != 0);
    }
}

// The size table on all three armour classes: the modifier sits in the base and shows as its own
// line, smaller creatures gaining.
TEST_F(StatCalcTest, SizeModifierOnEveryArmourClass)
{
    // Adds races 21 to 29, one for each size from 1 to 9. They exist for the calculator only after
    // load_races has read the table again.
    ASSERT_TRUE(run("for s = 1, 9 do races[20 + s] = { k = 'sz' .. s, n = 'Sz' .. s, sz = s, t = 1 } end"));
    load_races();
    // (size, armour class = touch = flat-footed, line amount; 0 for no line)
    const std::vector<std::array<int32_t, 3>> rows = {
        {1, 18, 8}, {2, 14, 4}, {3, 12, 2}, {4, 11, 1}, {5, 10, 0}, {6, 9, -1}, {7, 8, -2}, {8, 6, -4}, {9, 2, -8}};
    for (const auto& [sz, ac, line] : rows) {
        SCOPED_TRACE("size " + std::to_string(sz));
        unit_t u;
        build(u, 20 + sz, 1, 1, {10, 10, 10, 10, 10, 10});
        u.recalc();
        // Stays empty for size 5, because a modifier of 0 gets no line at all, unlike a dexterity
        // modifier of 0.
        std::string sz_line;
        if (line != 0)
            sz_line = "\n" + (line > 0 ? pl(line, "Size mod") : nl(line, "Size mod"));
        // Entry and text numbers run in parallel: 43 with 24 for armour class, 50 with 31 for
        // touch, 51 with 32 for flat-footed. Only the last has no dexterity line; the size line
        // stands in all three.
        const want_t want{{{0, sz}, {43, ac}, {50, ac}, {51, ac}},
                          {{24, "10\tBase\n" + zl("@1") + sz_line},
                           {31, "10\tBase\n" + zl("@1") + sz_line},
                           {32, "10\tBase" + sz_line}}};
        EXPECT_EQ(first_diff(u, want), "");
    }
}

// Deflection: the stronger of condition 1131's value and the item's wins, the item on a tie;
// 1491 gives +1 only where no item gives at least 1, and 1131 at 0 does not hide it.
TEST_F(StatCalcTest, DeflectionTies)
{
    struct row_t {
        const char* what;
        std::vector<cond_v_t> conds;
        int32_t item;        // the item's deflection bonus
        int32_t ac;          // armour class = touch = flat-footed
        const char* line;    // name on the deflection line ("" none)
        int32_t amount;      // its amount
    };
    // The sources do not add up: condition 1131 at 2 with an item of 2 gives 12 and one line, not
    // 14. In the first row 1131 is held but worth 0, so 1491 still gives its 1.
    const std::vector<row_t> rows = {
        {"1131 at 0 with 1491, no item: 1491's +1", {{1131, 0}, {1491}}, 0, 11, "P491", 1},
        {"1131 at 2 with 1491", {{1131, 2}, {1491}}, 0, 12, "P131", 2},
        {"1131 ties the item: the item", {{1131, 2}}, 2, 12, "Cloak", 2},
        {"1131 above the item", {{1131, 3}}, 2, 13, "P131", 3},
        {"1491 with an item of 1: the item", {{1491}}, 1, 11, "Cloak", 1},
        {"1131 at 0 alone: nothing", {{1131, 0}}, 0, 10, "", 0},
    };
    // Static, so the pointer handed out below stays good, and the hook can name the cloak without
    // capturing it.
    static itm2_t cloak(1, 1);
    u_calc_hooks().itm_disp_name = [](const itm2_t&) { return S("Cloak"); };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        // Copied into a local so that the hook holds the number itself and not a reference to the
        // row.
        const int32_t item = r.item;
        u_calc_hooks().item_bonuses = [item](u_stat_calc_t& c) {
            c.ibns[134] = item;
            // No source is given when the bonus is 0, as for a unit that wears no such item.
            c.isrc[134] = item != 0 ? &cloak : nullptr;
        };
        unit_t u;
        build(u, 1, 1, 1, {10, 10, 10, 10, 10, 10}, {}, {}, r.conds);
        u.recalc();
        // An empty name in the row means that no deflection line may appear, so the wanted text
        // ends with the dexterity or base line.
        const std::string dl = *r.line ? "\n" + pl(r.amount, r.line) : "";
        const want_t want{{{43, r.ac}, {50, r.ac}, {51, r.ac}},
                          {{24, "10\tBase\n" + zl("@1") + dl}, {31, "10\tBase\n" + zl("@1") + dl}, {32, "10\tBase" + dl}}};
        EXPECT_EQ(first_diff(u, want), "");
    }
}

}  // namespace u_stat_calc_test

namespace u_stat_calc_test {

// The bundled data: the breakdown labels in both languages, and every monster and class
// recalculating to a size in range and texts without a trailing newline.
class StatCalcDataTest : public UBundledTest {
protected:
    void TearDown() override
    {
        // The tables are reset before the bundled data is taken down, in the same order as in
        // StatCalcTest.
        reset_calc_tables();
        UBundledTest::TearDown();
    }
};

TEST_F(StatCalcDataTest, LabelsAreBundledInBothLanguages)
{
    for (const char* lang : {"en", "fr"}) {
        SCOPED_TRACE(lang);
        open_bundled(lang);
        // The calculator looks these labels up by key, so one missing in either language would
        // leave a gap in its breakdown lines.
        for (const char* k : {"base_v", "s_none", "magic_bns", "s_abi_dmg", "s_most_drop_to", "nac", "u_sz", "ac_amr",
                              "ac_shd", "s_lv_bns", "s_anm_cmp", "s_save_good", "s_save_poor", "s_epic_bns", "def_ac",
                              "def_tc", "def_fc"})
            EXPECT_FALSE(global(k).empty()) << k;
        // The limit is printed into this label, as in "Ability damage (to 1)"; a translation
        // without %d would lose the number.
        EXPECT_NE(global("s_most_drop_to").find("%d"), std::string::npos);
        // Closed on each pass, so the second language is opened fresh and its labels cannot be
        // mistaken for the first's.
        close_bundled();
    }
}

TEST_F(StatCalcDataTest, EveryMonsterAndClassRecalculates)
{
    // The fixture tables are not used here; the same load steps as in StatCalcTest run over the
    // bundled data, with pwrs_init in place of the small power table.
    open_bundled("en");
    load_conds();
    pwrs_init();
    load_races();
    load_u_tps();
    load_clss();
    mons_init();
    // An empty list would let the loop below pass without checking a single monster.
    ASSERT_FALSE(mon_ids.empty());
    // No exact figures are wanted here, only what must hold for any record: a size from 1 to 9 and
    // texts that do not end in a newline.
    auto check = [](unit_t& u, const std::string& what) {
        u.recalc();
        EXPECT_GE(u.drv[0], 1) << what;
        EXPECT_LE(u.drv[0], 9) << what;
        for (int32_t i = 0; i < u_stat_txt_t::n_txts; ++i) {
            const std::string s = u8(u.txt.at(i));
            EXPECT_TRUE(s.empty() || s.back() != '\n') << what << " text " << i;
        }
    };
    for (int32_t id : mon_ids) {
        const mon_t& m = mon_by_id(id);
        unit_t u;
        u.kind = 1;
        u.mon = id;
        // A record with no hit dice still gets level 1.
        u.lv = std::max(m.hd, 1);
        // Shorter lists are not copied, so such a monster is checked with the unit's initial
        // scores.
        if (m.abis.size() == 6)
            std::copy(m.abis.begin(), m.abis.end(), u.abis.begin());
        check(u, "monster " + std::to_string(id));
    }
    int32_t n_cls = 0;
    for (int32_t c = 1; c < 100; ++c) {
        // Ids without a class give a record with an empty key; the ids have gaps, so these are
        // skipped rather than counted as failures.
        if (cls_by_id(c).k.empty())
            continue;
        ++n_cls;
        for (int32_t lv : {1, 5, 20}) {
            unit_t u;
            u.kind = 2;
            u.race = 1;
            u.cls = c;
            u.lv = lv;
            u.abis = {12, 12, 12, 12, 12, 12};
            check(u, "class " + std::to_string(c) + " level " + std::to_string(lv));
        }
    }
    // Guards against a pass in which no class was loaded and the loop checked nothing.
    EXPECT_GT(n_cls, 0);
}

}  // namespace u_stat_calc_test
