// Attack records: unit sketches against every record they give (count, attack value, damage,
// threat, critical figures, range, entry flags) with the breakdown lines adding up to the figures
// they explain; iterative and two-weapon penalties, strength paths, the finishing pass, extra
// attacks, the shuffled critical conditions and the source records.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/mk_fmt.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "gui/log.h"
#include "items/ipot.h"
#include "items/itm.h"
#include "rules/cond.h"
#include "rules/hr.h"
#include "rules/race.h"
#include "rules/vocab.h"
#include "units/combat/u_atk_info.h"
#include "units/u_calc2_fixture.h"
#include "units/combat/u_dmg.h"
#include "units/powers/u_pwr_q.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace u_atk_info_test {

// Templates: long sword, short sword (light), great axe (x3), mace, long bow, arrows.
constexpr int32_t swd_m = 33, swd_s = 28, axe_b = 40, mace = 51, bow = 61, arrows = 166;
// Races: 4 plain, 6 two claws and a secondary bite, 7 a single bite.
constexpr int32_t r_plain = 4, r_claws = 6, r_bite = 7;

// Labels are short made-up words, so a breakdown line can be compared whole. Powers 2100 and 2101
// differ in v0, which is matched against the school of power 505. Races 10 to 13 each have one
// natural weapon, used for the conditions that weapon effects give.
const char* const fixture_lua = R"(
items = {}
races = { [4] = { k = 'h', sz = 5, t = 1 },
  [6] = { k = 'c', sz = 5, t = 1, nwpns = { 2, 2006, 1, 100004 } },
  [7] = { k = 'b', sz = 5, t = 1, nwpns = { 1, 0 } },
  [10] = { k = 'g', sz = 5, t = 1, nwpns = { 17, 1000 } }, [11] = { k = 't', sz = 5, t = 1, nwpns = { 18, 1000 } },
  [12] = { k = 'l', sz = 5, t = 1, nwpns = { 19, 1000 } }, [13] = { k = 'p', sz = 5, t = 1, nwpns = { 22, 1000 } } }
base_v = 'base'
mod = 'mod'
magic_bns = 'magic'
masterwork = 'masterwork'
not_prof = 'not proficient'
s_tier = 'tier'
s_bab_atk = 'iterative'
tw = 'two weapons'
pnl_v = 'penalty'
main_hand = 'main hand'
off_hand = 'off hand'
off_light = 'light off hand'
th = 'two hands'
s_nwpn_sec = 'secondary'
s_nwpn_1_p = 'single natural'
s_bow_cs = 'composite'
avg = 'average'
pwrs2 = {
  [2] = { k = 'atk', n = 'Attack', cost = 1, atk = 1, def = 1, rng = 1 },
  [3] = { k = 'shoot', n = 'Shoot', cost = 1, atk = 2, def = 1, rng = 1 },
  [54] = { k = 'a54', cost = 1, atk = 1, def = 1 }, [57] = { k = 'a57', cost = 1, atk = 1, def = 1 },
  [59] = { k = 'a59', cost = 1, atk = 1, def = 1 }, [84] = { k = 'a84', cost = 1, atk = 1, def = 1 },
  [86] = { k = 'a86', cost = 1, atk = 1, def = 1 }, [2814] = { k = 'a2814', cost = 1, atk = 1, def = 1 },
  [81] = { k = 'a81', cost = 1, atk = 1, def = 1 },
  [156] = { k = 'a156', cost = 1, atk = 0, def = 0, dmgs = '1d6' },
  [500] = { k = 'touch', cost = 1, atk = 0, def = 0, rng = 3, dmgs = '2d6+3' },
  [501] = { k = 'trip', cost = 1, atk = 6, def = 2, rng = -1 },
  [502] = { k = 'heavy', cost = 1, atk = 1, def = 1, flags2 = 0x100000 },
  [505] = { k = 'spark', cost = 1, atk = 5, def = 3, rng = 6, school = 2, pre_vs = 8, dmgs = '3d6' },
  [2100] = { k = 'p2100', func = 65, v0 = 2, v = 2 }, [2101] = { k = 'p2101', func = 65, v0 = 3, v = 5 },
  [34] = { k = 'p34', n = 'Keen' },
  [126] = { k = 'heal', n = 'Heal', u = 'Heals %s.', cost = 1, atk = 0, def = 0, dmgs = '2d8+1' },
  [503] = { k = 'bolts', cost = 1, atk = 5, def = 3, rng = 6, dmgs = '1d4', add_atk_lvs = 4 },
  [504] = { k = 'no_def', cost = 1, atk = 1, def = 0 },
  [32] = { k = 'p32', n = 'Specialised', v = 2 },
  [37] = { k = 'p37', n = 'Bleed' }, [38] = { k = 'p38', n = 'Deep bleed' },
  [39] = { k = 'p39', n = 'Daze' }, [40] = { k = 'p40', n = 'Stun' },
  [41] = { k = 'p41', n = 'Crush' }, [42] = { k = 'p42', n = 'Double critical' },
  [65] = { k = 'p65', n = 'Twin blades' }, [71] = { k = 'p71', n = 'Full off hand' },
  [298] = { k = 'p298', n = 'Twice' }, [314] = { k = 'p314', n = 'Steady' },
  [1575] = { k = 'p1575', n = 'Greater specialised', v = 3 },
  [2468] = { k = 'p2468', n = 'Venom' },
}
)";

// One expected record: attack value, first damage dice, threat, critical multiplier, range and
// entry flags; lines that must stand in the attack and damage texts.
struct rec_exp_t {
    // The attack value is the final one. For an action without defence it is atk_always_hits and
    // not a sum.
    int32_t atk = 0;
    int32_t count = 0, sides = 0, bonus = 0;
    // The threat is a count and not the lowest roll: the swords expect 2, the axe and the bow 1.
    int32_t threat = 0, crit_mult = 0, range = 0;
    // Compared as a whole and not as a mask, so an extra flag on the entry fails the record too.
    int32_t eflags = 0;
    std::vector<std::string> atk_lines;
    std::vector<std::string> dmg_lines;
};

// One unit sketch and the records its action gives.
struct sketch_t {
    std::string name;
    int32_t race = r_plain;
    std::vector<std::pair<int32_t, int32_t>> gear;  // (slot, template)
    int32_t str = 0;                                // strength modifier
    std::vector<int32_t> pwrs;
    // Handed out through the act_full_atk_ok hook, not worked out from the unit.
    bool full = false;                              // the full-attack test passes
    // Handed out through the u_bab_xatks hook; 3 gives three iterative records on a full attack.
    int32_t bab = 0;                                // base-attack extra attacks
    int32_t id = 2;                                 // action
    std::vector<rec_exp_t> recs;
};

// The signed amount before the tab of a line, tags left out; nullopt for dice and words.
std::optional<int32_t> line_amount(const std::string& line)
{
    std::string plain;
    bool tag = false;
    // The order of the three tests drops both brackets: an opening one sets the flag before the
    // copy, a closing one clears it after. A coloured '-5' before the tab therefore leaves just
    // '-5'. A line without a tab is taken whole.
    for (char c : line.substr(0, line.find('\t'))) {
        if (c == '<') tag = true;
        if (!tag) plain += c;
        if (c == '>') tag = false;
    }
    // Dice such as '1d8' and words such as 'average' hold other characters and give no amount. The
    // test for an empty text comes first, as std::stoi throws when it finds no number.
    if (plain.empty() || plain.find_first_not_of("+-0123456789") != std::string::npos) return std::nullopt;
    return std::stoi(plain);
}

// Sum of the amounts of a breakdown's lines.
int32_t lines_sum(const Str& t)
{
    int32_t sum = 0;
    std::string s = u8(t);
    size_t a = 0;
    // With the end included, the last line counts although no line break follows it. std::min
    // turns 'not found' into the end of the text, and the next start then lies past it, which ends
    // the loop. An empty text gives 0.
    while (a <= s.size()) {
        const size_t b = std::min(s.find('\n', a), s.size());
        if (auto v = line_amount(s.substr(a, b - a))) sum += *v;
        a = b + 1;
    }
    return sum;
}

// The text holds the line whole.
bool has_line(const Str& t, const std::string& l)
{
    // Line breaks are added at both ends so that the first and last lines match like the others,
    // and so that a part of a longer line does not match.
    const std::string s = "\n" + u8(t) + "\n";
    return s.find("\n" + l + "\n") != std::string::npos;
}

// Hooks, tables and rule variables are shared by the whole program, so each one changed here is
// saved first and put back afterwards. Tests steer the full-attack answer and the extra attacks
// through full_ and bab_, which the hooks read when they are called.
class AtkInfoTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        // All the copies are taken before anything is replaced, otherwise TearDown would put the
        // test's own hooks back.
        saved_atk_ = atk_hooks();
        saved_info_ = atk_info_hooks();
        saved_eqp_ = eqp_hooks();
        saved_unit_ = unit_hooks();
        saved_stat_ = u_stat_q_hooks();
        // Saving and clearing are two loops over the same list. The values are kept in list order,
        // which TearDown relies on.
        for (int32_t* v : hr_vars()) saved_hrs_.push_back(*v);
        for (int32_t* v : hr_vars()) *v = 0;
        // The tables are emptied before the fixture script runs and loaded after it, so nothing
        // from an earlier test or from the bundled scripts stays in them.
        itm_base_reset();
        races_reset();
        vocab_tables_reset();
        pwrs_free();
        itm_base_bind();
        ASSERT_TRUE(run(fixture_lua));
        ASSERT_TRUE(run(calc_abi_labels_lua));
        // Built only after both scripts have run, as it takes up the labels they define. The
        // optional lets TearDown end it while the Lua state is still open.
        texts_.emplace(std::vector<const char16_t*>{
            u"base_v", u"mod", u"magic_bns", u"masterwork", u"not_prof", u"s_tier", u"s_bab_atk", u"tw", u"pnl_v",
            u"main_hand", u"off_hand", u"off_light", u"th", u"s_nwpn_sec", u"s_nwpn_1_p", u"s_bow_cs", u"avg"});
        load_races();
        load_pwrs();
        unit_hooks().recalc_seen = [](unit_t&) {};
        // This hook and the one below capture the fixture itself, so they must be gone before it
        // is destroyed; TearDown sees to that by restoring the tables.
        atk_hooks().u_bab_xatks = [this](const unit_t&) { return bab_; };
        // The whole table is cleared first, so the full-attack test is the only hook of this group
        // that is set.
        atk_info_hooks() = {};
        atk_info_hooks().act_full_atk_ok = [this](const unit_t&, int32_t, int32_t) { return full_; };
        // The caches of the query units are reset after the powers are loaded and again in
        // TearDown, so no answer outlives the tables it came from.
        u_stat_q_reset();
        u_pwr_q_reset();
    }
    void TearDown() override
    {
        atk_hooks() = saved_atk_;
        atk_info_hooks() = saved_info_;
        eqp_hooks() = saved_eqp_;
        unit_hooks() = saved_unit_;
        u_stat_q_hooks() = saved_stat_;
        size_t i = 0;
        // The index follows the order of hr_vars(), the same order in which the values were saved.
        for (int32_t* v : hr_vars()) *v = saved_hrs_[i++];
        nwpn_tpl_hook() = nullptr;
        // Ended here and not with the fixture object, because the Lua state is gone by then.
        texts_.reset();
        u_stat_q_reset();
        u_pwr_q_reset();
        pwrs_free();
        races_reset();
        vocab_tables_reset();
        itm_base_reset();
        LuaTest::TearDown();
    }
    static std::vector<int32_t*> hr_vars()
    {
        // The one list for saving, clearing and restoring. A test that sets another such variable
        // must have it added here, or its value leaks into later tests.
        return {&hr_ao_clv_xatks, &hr_unarm_ratk_x, &hr_unarm_x, &hr_tox_drow, &hr_dmg_10, &hr_fix_dmg_10};
    }
    // Builds the unit of a sketch.
    void build(unit_t& u, const sketch_t& s)
    {
        u.race = s.race;
        u.lv = 1;
        // The strength modifier is written straight into the derived values, and no recalculation
        // is called here, so a sketch needs no ability scores.
        u.drv[23] = s.str;
        // Arrows come as a stack of 20, every other item as a single piece.
        for (const auto& [slot, id] : s.gear) u.eqpts.eqps[static_cast<size_t>(slot)].set(id, id == arrows ? 20 : 1);
        for (int32_t p : s.pwrs) u.pwrs.add(p, false);
        // These two belong to the fixture, not to the unit: building a second unit changes the
        // answers for the first one as well.
        full_ = s.full;
        bab_ = s.bab;
    }
    // Checks one record against its expectation; the texts' lines add up to what they explain.
    static void check(const atk_info_t& r, const rec_exp_t& e, const std::string& where)
    {
        EXPECT_EQ(r.atk, e.atk) << where << "\n" << u8(r.atk_txt);
        // The breakdown must explain the figure completely, so a modifier that is applied without
        // a line fails here even when the value itself is right.
        EXPECT_EQ(lines_sum(r.atk_txt), r.atk) << where << ": attack lines add up\n" << u8(r.atk_txt);
        // The first term is read next, so an empty list must stop here. In this helper the ASSERT
        // leaves only check(); the calling test goes on.
        ASSERT_FALSE(r.dmgs.empty()) << where;
        const dmg_term_t& d = r.dmgs.front();
        EXPECT_EQ(d.count, e.count) << where;
        EXPECT_EQ(d.sides, e.sides) << where;
        EXPECT_EQ(d.bonus, e.bonus) << where << "\n" << u8(r.dmg_txt);
        // The dice line gives no amount, so what remains is the flat bonus: a long sword with 1d8
        // and +6 sums to 6.
        EXPECT_EQ(lines_sum(r.dmg_txt), d.bonus) << where << ": damage lines add up\n" << u8(r.dmg_txt);
        EXPECT_EQ(r.threat, e.threat) << where;
        EXPECT_EQ(r.crit_mult, e.crit_mult) << where;
        EXPECT_EQ(r.range, e.range) << where;
        EXPECT_EQ(r.entry.flags, e.eflags) << where;
        for (const std::string& l : e.atk_lines)
            EXPECT_TRUE(has_line(r.atk_txt, l)) << where << ": attack line " << l << "\n" << u8(r.atk_txt);
        for (const std::string& l : e.dmg_lines)
            EXPECT_TRUE(has_line(r.dmg_txt, l)) << where << ": damage line " << l << "\n" << u8(r.dmg_txt);
        // The attack text may be empty, when no modifier applies, so that is tested before the
        // last character is read.
        EXPECT_TRUE(u8(r.atk_txt).empty() || u8(r.atk_txt).back() != '\n') << where << ": last character cut";
        EXPECT_NE(u8(r.dmg_txt).back(), '\n') << where << ": last character cut";
        // Only the dice are multiplied. The great axe with 1d12+3 and a multiplier of 3 gives
        // 3d12+3, not 3d12+9.
        EXPECT_EQ(r.crit_dmgs.front().count, d.count * r.crit_mult) << where << ": critical dice";
        EXPECT_EQ(r.crit_dmgs.front().bonus, d.bonus) << where << ": critical bonus not multiplied";
    }

    bool full_ = false;
    int32_t bab_ = 0;
    // An optional because it has to be built after the scripts and ended before the base's
    // TearDown.
    std::optional<calc_texts_refill_t> texts_;
    atk_hooks_t saved_atk_;
    atk_info_hooks_t saved_info_;
    eqp_hooks_t saved_eqp_;
    unit_hooks_t saved_unit_;
    u_stat_q_hooks_t saved_stat_;
    std::vector<int32_t> saved_hrs_;
};

// A signed line as the breakdown writes it: "<c=#colour>+v</c>\tlabel".
std::string line(int32_t v, const std::string& label)
{
    char buf[64];
    // The sign is written for zero too, so a strength of 0 gives '+0', the line the first sketch
    // expects. The colour follows the sign and has eight hex digits.
    std::snprintf(buf, sizeof buf, "<c=#%08x>%+d</c>\t", mk_sign_colour(v), v);
    return buf + label;
}

// Each sketch is built as a new unit, run through u_atk_info and compared record by record, so the
// order of the records is part of what is checked.
TEST_F(AtkInfoTest, SketchesGiveTheirRecords)
{
    // Strength 4 gives 4 x 3 / 2 = 6 with both hands and 4 / 2 = 2 in the off hand; a secondary
    // bite halves 3 down to 1. With two weapons the main hand has 4 - 6 + 2 + 2 = 2 and the off
    // hand 4 - 10 + 2 + 6 = 2. In the flags 0x10000 stands on every natural attack, with 0x20000
    // added on the secondary and 0x40000 on the single one; bit 1 marks later attacks and
    // iteratives carry 3.
    const std::vector<sketch_t> rows = {
        {"long sword alone, strength 0: one and a half of nothing is the plain line with 0", r_plain,
         {{0, swd_m}}, 0, {}, false, 0, 2,
         {{0, 1, 8, 0, 2, 2, 1, 0, {}, {"<b>1d8</b>\tbase", line(0, "Strength mod")}}}},
        {"long sword alone, strength 4: both hands give 6", r_plain, {{0, swd_m}}, 4, {}, false, 0, 2,
         {{4, 1, 8, 6, 2, 2, 1, 0, {}, {line(6, "Strength mod (two hands)")}}}},
        {"light sword alone, strength 4: the plain path", r_plain, {{0, swd_s}}, 4, {}, false, 0, 2,
         {{4, 1, 6, 4, 2, 2, 1, 0, {}, {line(4, "Strength mod")}}}},
        {"two weapons, full, twin blades, light off hand: -6 + 2 + 2 and -10 + 2 + 6", r_plain,
         {{0, swd_m}, {1, swd_s}}, 4, {65}, true, 0, 2,
         {{4 - 2, 1, 8, 4, 2, 2, 1, 0,
           {line(-6, "two weapons penalty (main hand)"), line(2, "light off hand"), line(2, "Twin blades (main hand)")},
           {line(4, "Strength mod")}},
          {4 - 2, 1, 6, 2, 2, 2, 1, 0,
           {line(-10, "two weapons penalty (off hand)"), line(2, "light off hand"), line(6, "Twin blades (off hand)")},
           {line(2, "Strength mod (off hand)")}}}},
        {"two weapons with power 71: the off hand keeps its whole strength", r_plain, {{0, swd_m}, {1, swd_s}}, 4,
         {65, 71}, true, 0, 2,
         {{2, 1, 8, 4, 2, 2, 1, 0, {}, {}}, {2, 1, 6, 4, 2, 2, 1, 0, {}, {line(4, "Strength mod")}}}},
        {"full attack, three base-attack extras: iteratives at -5, -10 and -15", r_plain, {{0, swd_s}}, 1, {}, true,
         3, 2,
         {{1, 1, 6, 1, 2, 2, 1, 0, {}, {}},
          {1 - 5, 1, 6, 1, 2, 2, 1, 3, {line(-5, "iterative")}, {}},
          {1 - 10, 1, 6, 1, 2, 2, 1, 3, {line(-10, "iterative")}, {}},
          {1 - 15, 1, 6, 1, 2, 2, 1, 3, {line(-15, "iterative")}, {}}}},
        {"great axe: x3, strength 2 one and a half", r_plain, {{0, axe_b}}, 2, {}, false, 0, 2,
         {{2, 1, 12, 3, 1, 3, 1, 0, {}, {line(3, "Strength mod (two hands)")}}}},
        {"proficiency powers: 32 and 1575 add their v", r_plain, {{0, swd_s}}, 0, {32, 1575}, false, 0, 2,
         {{0, 1, 6, 5, 2, 2, 1, 0, {}, {line(2, "Specialised"), line(3, "Greater specialised")}}}},
        {"claws and a secondary bite: halved strength on the secondary", r_claws, {}, 3, {}, true, 0, 2,
         {{3, 1, 6, 3, 1, 2, 1, 0x10000, {}, {}},
          {3, 1, 6, 3, 1, 2, 1, 0x10001, {}, {}},
          {3 - 5, 1, 4, 1, 1, 2, 1, 0x30001, {line(-5, "secondary")}, {line(1, "Strength mod (secondary)")}}}},
        {"a single bite: one and a half strength", r_bite, {}, 2, {}, false, 0, 2,
         {{2, 1, 6, 3, 1, 2, 1, 0x50000, {}, {line(3, "Strength mod (single natural)")}}}},
        {"long bow, strength 2: no strength without the composite flag", r_plain, {{0, bow}, {2, arrows}}, 2, {},
         false, 0, 3, {{0, 1, 8, 0, 1, 3, 10, 0, {}, {}}}},
        {"action without defence always hits", r_plain, {{0, swd_s}}, 0, {}, false, 0, 504,
         {{atk_always_hits, 1, 6, 0, 2, 2, 1, 0, {}, {}}}},
        {"cost of 2 on the attack", r_plain, {{0, swd_s}}, 0, {}, false, 0, 502,
         {{-2, 1, 6, 0, 2, 2, 1, 0, {}, {}}}},
    };
    for (const sketch_t& s : rows) {
        SCOPED_TRACE(s.name);
        unit_t u;
        build(u, s);
        std::vector<atk_info_t> recs;
        ASSERT_TRUE(u_atk_info(recs, u, s.id, 0));
        // Must stop the test on a difference, because the loop uses the same index for both lists.
        ASSERT_EQ(recs.size(), s.recs.size());
        for (size_t i = 0; i < recs.size(); ++i) {
            const rec_exp_t& e = s.recs[i];
            // A copy, since the expected attack value is changed for two of the actions.
            rec_exp_t adj = e;
            // Lines of the cost of 2 and always-hit are not written: the sum holds before them.
            if (s.id == 504 || s.id == 502) {
                // The real value is checked first. Then the record's value is replaced by the sum
                // of its lines, so that check() can still test everything else. For action 502 the
                // value is -2 while the lines sum to 0.
                EXPECT_EQ(recs[i].atk, e.atk);
                recs[i].atk = lines_sum(recs[i].atk_txt);
                adj.atk = recs[i].atk;
            }
            check(recs[i], adj, s.name + " #" + std::to_string(i));
        }
    }
}

// The list of entries is made by hand and given to the builder directly, which tests the penalties
// apart from the choice of attacks.
TEST_F(AtkInfoTest, IterativePenaltiesFallByFiveForEachIterativeEntry)
{
    unit_t u;
    u.race = r_plain;
    u.eqpts.eqps[0].set(swd_s, 1);
    atk_list_t l;
    // Flag 3 marks an iterative entry. The penalty grows with each of them, not with the position:
    // the last entry is fifth in the list but has no flag and returns to 0.
    for (int32_t f : {0, 3, 3, 3, 0}) {
        // The entry points at the unit's own item, so the unit must live as long as the list. The
        // slots list is kept the same length as the attacks.
        l.atks.push_back({0, swd_s, f, &u.eqpts.eqps[0]});
        l.slots.push_back(0);
    }
    std::vector<atk_info_t> recs;
    atk_info_bld_t b(recs, u, 2, 0);
    ASSERT_TRUE(b.wpn_recs(l));
    ASSERT_EQ(recs.size(), 5u);
    const int32_t want[] = {0, -5, -10, -15, 0};
    for (size_t i = 0; i < recs.size(); ++i) {
        EXPECT_EQ(recs[i].atk, want[i]) << i;
        if (want[i] != 0) {
            EXPECT_TRUE(has_line(recs[i].atk_txt, line(want[i], "iterative"))) << i;
        }
    }
    // The result false comes with no change: the five records made before are still there.
    EXPECT_FALSE(b.wpn_recs(atk_list_t{})) << "an empty list makes nothing";
    EXPECT_EQ(recs.size(), 5u);
}

TEST_F(AtkInfoTest, FinishingPassOnActionRecords)
{
    unit_t u;
    u.race = r_plain;
    std::vector<atk_info_t> recs;
    // An action without attack kind always hits and keeps its damage 2d6+3.
    ASSERT_TRUE(u_atk_info(recs, u, 500, 0));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].atk, atk_always_hits);
    EXPECT_EQ(recs[0].range, 3);
    EXPECT_EQ(recs[0].threat, 1);
    EXPECT_EQ(recs[0].crit_mult, 2);
    EXPECT_EQ(recs[0].dmgs.front().count, 2);
    // 2d6+3 becomes 4d6+3 on a critical hit.
    EXPECT_EQ(recs[0].crit_dmgs.front().count, 4);
    EXPECT_EQ(recs[0].crit_dmgs.front().bonus, 3) << "the bonus is not multiplied";
    // 156 rolls like any attack although it has no attack kind.
    recs.clear();
    ASSERT_TRUE(u_atk_info(recs, u, 156, 0));
    EXPECT_NE(recs[0].atk, atk_always_hits);
    // Power 314: 2d6 + 3 becomes a fixed ((6 + 1) x 2 + 2 x 3) / 2 = 10, with its line.
    u.pwrs.add(314, false);
    // The unit keeps power 314 from here on, so the later calls have it too.
    recs.clear();
    ASSERT_TRUE(u_atk_info(recs, u, 500, 0));
    const dmg_term_t& d = recs[0].dmgs.front();
    EXPECT_EQ(d.count, 0);
    EXPECT_EQ(d.sides, 0);
    EXPECT_EQ(d.bonus, 10);
    // The fixed value leaves a single line in the text, and that line has a word in place of an
    // amount.
    EXPECT_EQ(u8(recs[0].dmg_txt), "<c=y b>average</c>\tSteady");
    // With no dice left there is nothing to multiply, so a critical hit deals the same 10.
    EXPECT_EQ(recs[0].crit_dmgs.front().bonus, 10);
    // A kind-6 action of range -1 takes the first melee record's range; a unit with a long sword: 1.
    recs.clear();
    u.eqpts.eqps[0].set(swd_m, 1);
    ASSERT_TRUE(u_atk_info(recs, u, 501, 0));
    EXPECT_EQ(recs[0].range, 1);
    // The bonus is given for id 501 only, so the difference measured below comes from this hook.
    // TearDown removes it.
    atk_info_hooks().btl_act6_bns = [](const unit_t&, int32_t id) { return id == 501 ? 4 : 0; };
    // Read before the list is cleared, as the value goes with the record.
    const int32_t before = recs[0].atk;
    recs.clear();
    ASSERT_TRUE(u_atk_info(recs, u, 501, 0));
    EXPECT_EQ(recs[0].atk, before + 4);
}

// The unit has every source of further attacks at once: a second weapon, a full attack, two
// base-attack extras, power 298 and condition 1470. Action 2 is the counter-check that these do
// give more than one record; the listed special ids must still give one.
TEST_F(AtkInfoTest, SingleAttackIdsKeepOneRecord)
{
    for (int32_t id : {54, 57, 59, 84, 86, 2814, 2}) {
        SCOPED_TRACE(id);
        unit_t u;
        build(u, {"two weapons, full", r_plain, {{0, swd_m}, {1, swd_s}}, 0, {298}, true, 2, id, {}});
        // The presence of the key is what matters here; the condition itself holds its default
        // values.
        u.conds.conds[1470] = cond_app_t{};
        std::vector<atk_info_t> recs;
        ASSERT_TRUE(u_atk_info(recs, u, id, 0));
        if (id == 2)
            EXPECT_GT(recs.size(), 1u);
        else
            EXPECT_EQ(recs.size(), 1u);
    }
    // Value flags 0x2 or 0x4 make one attack unless "hr_ao_clv_xatks" is on.
    unit_t u;
    // No power 298 and no base-attack extras this time, so a full attack has exactly two records,
    // one for each hand.
    build(u, {"two weapons, full", r_plain, {{0, swd_m}, {1, swd_s}}, 0, {}, true, 0, 2, {}});
    std::vector<atk_info_t> recs;
    ASSERT_TRUE(u_atk_info(recs, u, 2, 0x4));
    EXPECT_EQ(recs.size(), 1u);
    // With the variable on, the same flag no longer cuts the list. The fixture puts the old value
    // back.
    hr_ao_clv_xatks = 1;
    recs.clear();
    ASSERT_TRUE(u_atk_info(recs, u, 2, 0x4));
    EXPECT_EQ(recs.size(), 2u);
}

TEST_F(AtkInfoTest, ExtraAttacksAndCondition1470)
{
    struct row_t {
        std::string name;
        int32_t id;
        std::vector<int32_t> pwrs;
        bool full;
        bool c1470;
        int32_t unarm_x;          // "hr_unarm_x" with power 382 and monk level 14: b = 3
        std::vector<int32_t> flags;  // entry flags of the records in order
    };
    // Three sources are kept apart: doubling by power 298, the count fixed by id 81, and the
    // unarmed count. Copies made by power 298 or id 81 are not marked as later attacks, the
    // unarmed extras are. Condition 1470 puts its record in front, so the original attack becomes
    // the second and takes the mark.
    const std::vector<row_t> rows = {
        {"plain attack", 2, {}, false, false, 0, {0}},
        {"power 298 doubles a weapon attack", 2, {298}, false, false, 0, {0, 0}},
        {"id 81 makes two", 81, {}, false, false, 0, {0, 0}},
        {"unarmed b = 3 on a full attack: three, the later two marked", 2, {382}, true, false, 1, {0, 1, 1}},
        {"unarmed b = 3 without a full attack: cut to one", 2, {382}, false, false, 1, {0}},
        {"id 81 with b = 3: two records, only the existing second marked", 81, {382}, true, false, 1, {0, 1}},
        {"condition 1470 on a full attack: one more in front, the second marked", 2, {}, true, true, 0, {0, 1}},
        {"condition 1470 without a full attack: nothing", 2, {}, false, true, 0, {0}},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t u;
        u.race = r_plain;
        // Class and level are the same in every row. They matter only in the rows that have power
        // 382 and the variable set.
        u.cls = 6;
        u.lv = 14;
        for (int32_t p : r.pwrs) u.pwrs.add(p, false);
        if (r.c1470) u.conds.conds[1470] = cond_app_t{};
        full_ = r.full;
        // Written in every row, so the value of one row does not carry over to the next.
        hr_unarm_x = r.unarm_x;
        std::vector<atk_info_t> recs;
        ASSERT_TRUE(u_atk_info(recs, u, r.id, 0));
        std::vector<int32_t> got;
        // Only the later-attack flag is compared; other flags of an unarmed entry play no part.
        for (const atk_info_t& a : recs) got.push_back(a.entry.flags & af_later);
        EXPECT_EQ(got, r.flags);
    }
}

TEST_F(AtkInfoTest, RepeatByCasterLevelAndByCount)
{
    std::vector<atk_info_t> recs(2);
    recs[0].atk = 1;
    recs[1].atk = 2;
    // n is the total number of passes, not the number of copies to add: 1 or less leaves the two
    // records alone, 2 gives four and 3 gives six.
    for (auto [n, want] : std::vector<std::pair<int32_t, size_t>>{{-1, 2}, {0, 2}, {1, 2}, {2, 4}, {3, 6}}) {
        std::vector<atk_info_t> l = recs;
        // The list is repeated as a block, so the values run 1, 2, 1, 2 and not 1, 1, 2, 2.
        atk_infos_repeat(l, n);
        ASSERT_EQ(l.size(), want) << n;
        for (size_t i = 0; i < l.size(); ++i) EXPECT_EQ(l[i].atk, recs[i % 2].atk) << n;
    }
    // An action with levels per attack: one more record per 4 levels above the first.
    for (auto [lv, want] : std::vector<std::pair<int32_t, size_t>>{{1, 1}, {4, 1}, {5, 2}, {9, 3}}) {
        unit_t u;
        u.race = r_plain;
        u.lv = lv;
        std::vector<atk_info_t> l;
        ASSERT_TRUE(u_atk_info(l, u, 503, 0));
        EXPECT_EQ(l.size(), want) << lv;
    }
}

// The order in which critical conditions are kept is drawn from the game's own generator, so it
// must follow the seed, and no number may be drawn when there is nothing to shuffle.
TEST_F(AtkInfoTest, CriticalConditionsAreShuffledByTheGameGenerator)
{
    unit_t u;
    // A bludgeoning mace collects 41's and 40's conditions (37 wants slashing or piercing).
    build(u, {"mace with 37, 40, 41 and 42", r_plain, {{0, mace}}, 0, {37, 40, 41, 42}, false, 0, 2, {}});
    // Seeds the generator directly before the call, so the draws made for the records start at a
    // known place. The checks inside are EXPECT because an ASSERT cannot be used in a lambda that
    // returns a value.
    auto ids_after_seed = [&](int seed) {
        crt_srand(static_cast<uint32_t>(seed));
        std::vector<atk_info_t> recs;
        EXPECT_TRUE(u_atk_info(recs, u, 2, 0));
        std::vector<int32_t> ids;
        for (const cond_app_t& a : recs[0].crit_only_conds) ids.push_back(a.id);
        // The list for critical hits holds the normal conditions as well as those that come only
        // with a critical hit.
        EXPECT_EQ(recs[0].crit_conds.size(), recs[0].conds.size() + ids.size());
        return ids;
    };
    std::set<std::vector<int32_t>> seen;
    // The seeds are fixed, so the outcome is the same on every run; thirty of them are enough to
    // meet both orders.
    for (int seed = 1; seed <= 30; ++seed) {
        const std::vector<int32_t> a = ids_after_seed(seed);
        EXPECT_EQ(a, ids_after_seed(seed)) << "the same seed, the same order";
        ASSERT_EQ(a.size(), 2u) << "power 42 keeps a second";
        seen.insert(a);
    }
    EXPECT_EQ(seen, (std::set<std::vector<int32_t>>{{62, 54}, {54, 62}})) << "both orders come up";
    // Nothing collected: no draw at all.
    unit_t plain;
    build(plain, {"mace", r_plain, {{0, mace}}, 0, {42}, false, 0, 2, {}});
    // After the call the next number is compared with the first one that seed 7 gives. They are
    // equal only if building the records took none.
    crt_srand(7);
    std::vector<atk_info_t> recs;
    ASSERT_TRUE(u_atk_info(recs, plain, 2, 0));
    EXPECT_TRUE(recs[0].crit_only_conds.empty());
    const int next = crt_rand();
    crt_srand(7);
    EXPECT_EQ(crt_rand(), next);
}

TEST_F(AtkInfoTest, NoEntriesGiveFalseAndNoRecord)
{
    unit_t u;
    u.race = r_plain;
    // A record with a value that stands out is put in beforehand, to show that a call without
    // result neither clears nor adds.
    std::vector<atk_info_t> recs(1);
    recs[0].atk = 77;
    EXPECT_FALSE(u_atk_info(recs, u, 3, 0)) << "shooting with nothing to shoot";
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].atk, 77) << "records made before stay";
    // A unit without a weapon still has a melee reach of 1.
    EXPECT_EQ(u_first_melee_range(u), 1);
}

TEST_F(AtkInfoTest, AccessorsAndSources)
{
    atk_info_t r;
    EXPECT_EQ(atk_info_itm(r).id, 0);
    EXPECT_NE(&atk_info_itm(r), &atk_info_itm2(r));
    EXPECT_EQ(atk_info_main_dmg(r), dmg_term_t{});
    EXPECT_NE(&atk_info_main_dmg(r), &atk_info_main_dmg2(r));
    // The record stores a pointer and the accessor returns that very item, so the item must
    // outlive the record.
    itm2_t sword(swd_m, 1);
    r.hand = &sword;
    r.dmgs.push_back({1, 8, 2});
    EXPECT_EQ(&atk_info_itm(r), &sword);
    EXPECT_EQ(atk_info_main_dmg(r).bonus, 2);

    // Item use and action contexts: one record of the power, always hitting without attack kind.
    std::vector<atk_info_t> recs;
    // This path is given a power and a level but no unit, so the record comes from the power's own
    // data.
    act_ctx_atk_infos(recs, atk_src_t{500, 5});
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].atk, atk_always_hits);
    EXPECT_EQ(recs[0].range, 3);
    EXPECT_EQ(recs[0].dmgs.front().count, 2);
    EXPECT_EQ(recs[0].crit_dmgs.front().count, 4);
    itm2_t potion(itm_id_potion, 1);
    // The item's power decides the record. 503 has both an attack kind and a defence, so it is
    // rolled and does not always hit.
    potion.pwr = 503;
    unit_t u;
    u.race = r_plain;
    recs.clear();
    order_atk_infos(recs, u, atk_order_t{atk_order_use_itm, 0, &potion});
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].atk, 0) << "an attack kind and a defence: rolled";
    EXPECT_EQ(recs[0].range, 6);
    recs.clear();
    // An order to use an item without an item adds nothing to the list.
    order_atk_infos(recs, u, atk_order_t{atk_order_use_itm, 0, nullptr});
    EXPECT_TRUE(recs.empty());
    // An order with a plain action id goes through the usual path, and the list is still empty
    // from the call before.
    order_atk_infos(recs, u, atk_order_t{500, 0x4, nullptr});
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].atk, atk_always_hits);
}

TEST_F(AtkInfoTest, ConditionsOfTheWeaponsItemEffects)
{
    struct row_t {
        int32_t race;      // a race whose one natural weapon carries the effect
        int32_t cond;      // condition given
        int32_t str_add;   // strength over the kind-6 value (-1: the charisma difficulty)
    };
    // Three conditions take the unit's kind-6 attack value as their strength, one of them with 10
    // added. The -1 is no addition but a mark for the row whose strength is a charisma difficulty.
    for (const row_t& r : std::vector<row_t>{{10, 58, 0}, {11, 55, 0}, {12, 13, 10}, {13, 62, -1}}) {
        SCOPED_TRACE(r.race);
        unit_t u;
        build(u, {"", r.race, {}, 0, {}, false, 0, 2, {}});
        // Set after build() and before the records are made. A modifier other than 0 makes the
        // charisma row depend on it.
        u.drv[28] = 2;  // charisma modifier
        std::vector<atk_info_t> recs;
        ASSERT_TRUE(u_atk_info(recs, u, 2, 0));
        ASSERT_EQ(recs[0].conds.size(), 1u);
        EXPECT_EQ(recs[0].conds[0].id, r.cond);
        // The expected strength is worked out with the same unit functions, so the test fixes
        // which value is used and not its size.
        const int32_t str = r.str_add < 0 ? u_abi_dc(u, 5, 10) : u.atk_val(6, nullptr) + r.str_add;
        EXPECT_EQ(recs[0].conds[0].str, str);
        EXPECT_EQ(recs[0].crit_conds.size(), 1u) << "the critical twin has them too";
    }
}

// The same spell is cast twice, first without powers to get a base and then with three, so the
// checks are on differences.
TEST_F(AtkInfoTest, SpellRecordsTakeSchoolPowersAndThreat)
{
    unit_t u;
    u.race = r_plain;
    std::vector<atk_info_t> recs;
    ASSERT_TRUE(u_atk_info(recs, u, 505, 0));
    const int32_t base = recs[0].atk;
    // For a spell the attack value is the action's difficulty.
    EXPECT_EQ(base, u_act_dc(u, 505));
    EXPECT_EQ(recs[0].threat, 1);
    EXPECT_EQ(recs[0].range, 6);
    // The two powers add different amounts, 2 and 5, so the sum tells which counted: base + 2
    // means only the one whose v0 equals the spell's school.
    u.pwrs.add(2100, false);  // school 2: counts
    u.pwrs.add(2101, false);  // school 3: does not
    u.pwrs.add(34, false);    // a check against defence 8 before: the threat range follows the unit
    recs.clear();
    ASSERT_TRUE(u_atk_info(recs, u, 505, 0));
    EXPECT_EQ(recs[0].atk, base + 2);
    EXPECT_EQ(recs[0].threat, 2);
    EXPECT_EQ(recs[0].dmgs.front().count, 3);
}

TEST_F(AtkInfoTest, CardNotesAndConditionRoundsReadTheRecords)
{
    // Copies the hooks when it is made and puts them back in its destructor, so they are restored
    // even when an ASSERT leaves the test early.
    struct restore_t {
        pwr_note_hooks_t note = pwr_note_hooks();
        ~restore_t() { pwr_note_hooks() = note; }
    } restore;
    // The bind fills the note hooks, through which an item's card gets at the damage of its power.
    u_atk_fin_bind();
    itm2_t potion(itm_id_potion, 1);
    potion.pwr = 126;
    Str note;
    // The damage text, 2d8+1, goes into the %s of the power's own sentence.
    potion.pwr_note(note);
    EXPECT_NE(u8(note).find("Heals 2d8+1"), std::string::npos) << u8(note);
    unit_t u;
    u.race = r_plain;
    u.eqpts.eqps[0].set(swd_m, 1);
    dmg_vec_t out;
    // The 8 sides are those of the long sword, so the damage comes from the weapon's record and
    // not from the power.
    EXPECT_TRUE(u_atk_first_dmg(u, 2, 0, out));
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front().sides, 8);
    EXPECT_FALSE(u_atk_first_dmg(u, 3, 0, out)) << "nothing to shoot with";
}

// The first half checks what the record carries, the second half when the follow-up acts on it.
TEST_F(AtkInfoTest, Power2468FollowsANaturalHit)
{
    unit_t biter;
    build(biter, {"a single bite with 2468", r_bite, {}, 2, {2468}, false, 0, 2, {}});
    std::vector<atk_info_t> recs;
    ASSERT_TRUE(u_atk_info(recs, biter, 2, 0));
    ASSERT_EQ(recs.size(), 1u);
    // The record carries a copy of the bite's dice as type 4 without bonus, and the condition.
    ASSERT_EQ(recs[0].dmgs.size(), 2u);
    EXPECT_EQ(recs[0].dmgs[1].types, 16u);
    EXPECT_EQ(recs[0].dmgs[1].bonus, 0);
    EXPECT_EQ(recs[0].dmgs[1].count, recs[0].dmgs[0].count);
    ASSERT_EQ(recs[0].conds.size(), 1u);
    const cond_app_t& c = recs[0].conds[0];
    EXPECT_EQ(c.id, pwr_cond_id(2468));
    EXPECT_EQ(c.pwr, 2468);
    // The duration is not a fixed number, so only its range from 1 to 4 is checked.
    EXPECT_GE(c.dur, 1);
    EXPECT_LE(c.dur, 4);
    EXPECT_EQ(c.flags_over, 0x10000);
    EXPECT_EQ(c.dmg_tps_over, 16);
    EXPECT_EQ(c.def_over, 3);

    // The follow-up deals that damage once, only for a natural weapon, a standing target and an
    // attacker with the power.
    struct restore_t {
        u_dmg_hooks_t saved = u_dmg_hooks();
        // The log is emptied as well, so nothing the follow-up writes reaches later tests.
        ~restore_t()
        {
            u_dmg_hooks() = saved;
            log_reset();
        }
    } restore;
    std::vector<dmg_res_t> dealt;
    // Damage is collected here and not applied, so the target keeps its hit points, and the calls
    // below differ only in what the test itself changes.
    u_dmg_hooks().apply = [&](unit_t&, const dmg_res_t& r) { dealt.push_back(r); };
    unit_t target;
    target.hp = 20;
    nwpn_cond_follow_up(target, biter, recs[0]);
    ASSERT_EQ(dealt.size(), 1u);
    // 16 is the bit of damage type 4, the same value as in the record's second term.
    EXPECT_EQ(dealt[0].types, 16);
    atk_info_t armed = recs[0];
    itm2_t sword(swd_s, 1);
    // An item in hand makes the hit a weapon hit, although the record still carries the condition
    // and its damage.
    armed.hand = &sword;
    nwpn_cond_follow_up(target, biter, armed);
    // Each of the three refused calls breaks just one condition, which is why the points go back
    // to 20 before the attacker without the power is tried.
    target.hp = 0;
    nwpn_cond_follow_up(target, biter, recs[0]);
    target.hp = 20;
    unit_t plain;
    build(plain, {"a single bite", r_bite, {}, 2, {}, false, 0, 2, {}});
    nwpn_cond_follow_up(target, plain, recs[0]);
    // Checked once after all three calls; the 1 is the blow dealt at the start.
    EXPECT_EQ(dealt.size(), 1u) << "no second blow";
}

}  // namespace u_atk_info_test
