// Attack lists: unit sketches (hands, slots, natural weapons, powers, house rules) against the
// slots, entry flags, list flags and extra count of the list; natural weapon filters and slots.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/lua_test_util.h"
#include "items/itm.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "units/combat/u_atks.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace u_atks_test {

// Built-in templates the tests use.
constexpr int32_t dagger = 27, swd_s = 28, swd_m = 33, staff = 49, javelin = 56, bow = 61, arrows = 166;
// Races: 4 none, 6 claws (2 attacks, explicit d6) then a secondary bite, 7 a single bite.
constexpr int32_t r_plain = 4, r_claws = 6, r_bite = 7;

// One unit sketch and the list it must give.
struct sketch_t {
    // The rows below fill these fields by position, so a new field belongs at the end. Rows that
    // stop early get the default, which is why only the row for the no-base-attack rule spells out
    // no_bab.
    std::string name;                                 // what the row shows
    int32_t race = r_plain;                           // race id
    // The slot indexes eqps directly: 0 is the main hand and 1 the off hand, while the ranged rows
    // put arrows and javelins in 2 and 3. A slot named twice would keep the later item.
    std::vector<std::pair<int32_t, int32_t>> gear;    // (slot, template id); enhancement below
    int32_t enh = 0;                                  // enhancement of every placed item
    std::vector<int32_t> pwrs;                        // known powers (382 is switched on)
    int32_t bab = 0;                                  // base-attack extra attacks
    int32_t tw2 = 0;                                  // "hr_tw_ratk_2"
    int32_t kind = 1;                                 // attack kind
    int32_t f = 0;                                    // request flags
    std::vector<int32_t> slots;                       // expected slots
    std::vector<int32_t> eflags;                      // expected entry flags
    int32_t lflags = 0;                               // expected list flags
    int32_t n_extra = 0;                              // expected extra count
    int32_t no_bab = 0;                               // "hr_no_bab_atks"
};

// Bare sketch: a race and gear, nothing expected.
sketch_t bare(int32_t race, std::vector<std::pair<int32_t, int32_t>> gear)
{
    // Everything but race and gear stays at its default, so building a bare sketch also sets the
    // extra attacks and both house rules to 0.
    sketch_t s;
    s.race = race;
    s.gear = std::move(gear);
    return s;
}

// Attack test: races with natural weapons, the attack hooks and house rules restored afterwards.
class AtksTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        // The globals are saved before the fatal check on the script below. GoogleTest runs
        // TearDown even when SetUp fails there, and TearDown would otherwise write back values
        // that were never saved.
        saved_hooks = atk_hooks();
        saved_unit = unit_hooks();
        saved_tw2 = hr_tw_ratk_2;
        saved_no_bab = hr_no_bab_atks;
        itm_base_reset();
        races_reset();
        // Each nwpns list holds pairs, with the number of attacks first. Race 6 thus has two claws
        // and one bite, three attacks from two kinds of weapon, and race 7 has one attack.
        ASSERT_TRUE(run("items = {}\n"
                        "races = { [4] = { k = 'h', sz = 5, t = 1 },\n"
                        "  [6] = { k = 'c', sz = 5, t = 1, nwpns = { 2, 2006, 1, 100004 } },\n"
                        "  [7] = { k = 'b', sz = 5, t = 1, nwpns = { 1, 0 } } }\n"));
        // This must come after the script, which fills the races table, and after races_reset(),
        // so that no race of an earlier test remains.
        load_races();
        unit_hooks().recalc_seen = [](unit_t&) {};
        atk_hooks() = atk_hooks_t();
        // The hook reads the fixture's bab when it is called, not when it is set, so build() can
        // change the number for each row without installing the hook again.
        atk_hooks().u_bab_xatks = [this](const unit_t&) { return bab; };
    }
    void TearDown() override
    {
        // The attack hook captured this fixture, so it has to go before the fixture is destroyed;
        // a later call would read a dead object.
        atk_hooks() = saved_hooks;
        unit_hooks() = saved_unit;
        hr_tw_ratk_2 = saved_tw2;
        hr_no_bab_atks = saved_no_bab;
        races_reset();
        itm_base_reset();
        LuaTest::TearDown();
    }
    // Builds the unit of a sketch into u.
    void build(unit_t& u, const sketch_t& s)
    {
        u.race = s.race;
        for (const auto& [slot, id] : s.gear) {
            // The cast turns a negative slot into a huge index, so a sketch may name only real
            // equipment slots, not the special attack slots such as -4 that appear in the expected
            // lists.
            itm2_t& it = u.eqpts.eqps[static_cast<size_t>(slot)];
            // Arrows come as a stack of 20, everything else as a single item.
            it.set(id, id == arrows ? 20 : 1);
            it.enh = s.enh;
        }
        // Only 382 is added switched on, because its rows test the active state; the other powers
        // are merely known.
        for (int32_t p : s.pwrs) u.pwrs.add(p, false, p == 382 ? pef_on : 0);
        // These three values live outside the unit. The unit built last therefore decides them for
        // every unit in the test, and a test that compares two units must not expect each to keep
        // its own.
        bab = s.bab;
        hr_tw_ratk_2 = s.tw2;
        hr_no_bab_atks = s.no_bab;
    }

    // Counts the attacks beyond the first: 2 gives the main hand three entries in a full attack.
    int32_t bab = 0;
    atk_hooks_t saved_hooks;
    unit_hooks_t saved_unit;
    int32_t saved_tw2 = 0, saved_no_bab = 0;
};

// Runs each sketch through build() and atks(). For example, two swords with bab 2 and powers 66
// and 67 give slot 0 three times, flagged 0, 3, 3, then slot 1 three times, flagged 1, 0x21, 0x41.
// The claws row also has bab 2 but stays at three entries, since natural weapons get no
// base-attack copies.
TEST_F(AtksTest, SketchesGiveTheirLists)
{
    const int32_t full = arf_full;
    const std::vector<sketch_t> rows = {
        {"empty hands, no natural weapons: one unarmed strike from the hand", r_plain, {}, 0, {}, 0, 0, 1, 0,
         {0}, {0}, 0, 0},
        {"empty hands, full attack: base-attack copies in front, the later ones iterative", r_plain, {}, 0, {}, 2, 0, 1, full,
         {0, 0, 0}, {0, 3, 3}, 0, 0},
        {"two weapons, standard: the off hand drops", r_plain, {{0, swd_m}, {1, swd_s}}, 0, {}, 0, 0, 1, 0,
         {0}, {0}, 0x110, 0},
        {"two weapons, standard, second attack kept", r_plain, {{0, swd_m}, {1, swd_s}}, 0, {}, 0, 1, 1, 0,
         {0, 1}, {0, 0}, 0x110, 0},
        {"two weapons, full at base attack 11 with 66 and 67", r_plain, {{0, swd_m}, {1, swd_m}}, 0, {66, 67}, 2,
         0, 1, full, {0, 0, 0, 1, 1, 1}, {0, 3, 3, 1, 0x21, 0x41}, 0x10, 0},
        {"two weapons, full with 68, second attack kept", r_plain, {{0, swd_m}, {1, swd_s}}, 0, {68}, 0, 1, 1,
         full, {0, 1, 1}, {0, 0, 0x81}, 0x110, 0},
        {"double weapon held alone", r_plain, {{0, staff}}, 0, {}, 0, 0, 1, 0, {0, 1}, {0x210, 0x311}, 0x310, 0},
        {"one weapon, full, three base-attack copies", r_plain, {{0, swd_m}}, 0, {}, 3, 0, 1, full,
         {0, 0, 0, 0}, {0, 3, 3, 3}, 0, 0},
        {"one weapon, full, no base-attack attacks rule", r_plain, {{0, swd_m}}, 0, {}, 3, 0, 1, full, {0}, {0}, 0,
         0, 1},
        {"claws and bite, full", r_claws, {}, 0, {}, 2, 0, 1, full, {26, 26, 27},
         {0x10000, 0x10001, 0x30001}, 0, 3},
        {"claws and bite, standard: the first attack only", r_claws, {}, 0, {}, 0, 0, 1, 0, {26}, {0x10000}, 0, 1},
        {"single bite", r_bite, {}, 0, {}, 0, 0, 1, 0, {26}, {0x50000}, 0, 1},
        {"sword with natural weapons, standard: the sword only", r_claws, {{0, swd_m}}, 0, {}, 0, 0, 1, 0, {0},
         {0}, 0, 0},
        {"sword with natural weapons, full: the handless bite follows", r_claws, {{0, swd_m}}, 0, {}, 0, 0, 1,
         full, {0, -6}, {0, 0x30001}, 0, 1},
        {"382 on with free hands", r_claws, {}, 0, {382}, 0, 0, 1, full, {26, 26, 27},
         {0x10000, 0x10001, 0x30001}, 0, 3},
        {"382 on with one free hand: claws cut to one", r_claws, {{0, swd_m}}, 0, {382}, 0, 0, 1, full,
         {26, 27}, {0x10000, 0x30001}, 0, 2},
        {"382 on with full hands: unarmed, then the handless bite", r_claws, {{0, swd_m}, {1, swd_m}}, 0, {382},
         0, 0, 1, full, {-4, 27}, {0, 0x30001}, 0, 1},
        {"382 on with full hands, standard: unarmed only", r_claws, {{0, swd_m}, {1, swd_m}}, 0, {382}, 0, 0, 1, 0,
         {-4}, {0}, 0, 0},
        {"unarmed request", r_plain, {{0, swd_m}}, 0, {}, 0, 0, 1, arf_unarmed, {-4}, {0}, 0, 0},
        {"light request without a light weapon, with 2401", r_plain, {{0, swd_m}}, 0, {2401}, 0, 0, 1, arf_light,
         {-5, -7, -7}, {0, 0, 0}, 0, 2},
        {"light request with a light off-hand weapon", r_plain, {{0, swd_m}, {1, swd_s}}, 0, {}, 0, 0, 1,
         arf_light, {1}, {0}, 0x110, 0},
        {"2401 on request after the sword", r_plain, {{0, swd_m}}, 0, {2401}, 0, 0, 1, arf_tail_lash, {0, -7, -7},
         {0, 0, 0}, 0, 2},
        {"bow without arrows", r_plain, {{0, bow}}, 0, {}, 0, 0, 2, 0, {}, {}, 0, 0},
        {"bow with arrows", r_plain, {{0, bow}, {2, arrows}}, 0, {}, 2, 0, 2, full, {0, 0, 0}, {0, 3, 3}, 0, 0},
        {"plain dagger in hand is no ranged attack", r_plain, {{0, dagger}}, 0, {}, 0, 0, 2, 0, {}, {}, 0, 0},
        {"enchanted dagger in hand is thrown", r_plain, {{0, dagger}}, 1, {}, 0, 0, 2, 0, {0}, {0}, 0, 0},
        {"javelin in a quiver slot", r_plain, {{3, javelin}}, 0, {}, 0, 0, 2, 0, {3}, {0}, 0, 0},
    };
    for (const sketch_t& s : rows) {
        SCOPED_TRACE(s.name);
        // A fresh unit for each row keeps gear and powers of one sketch from leaking into the
        // next.
        unit_t u;
        build(u, s);
        const atk_list_t l = u.eqpts.atks(s.kind, s.f);
        std::vector<int32_t> ef, es;
        for (const atk_ent_t& e : l.atks) {
            ef.push_back(e.flags);
            es.push_back(e.slot);
        }
        EXPECT_EQ(l.slots, s.slots);
        // The list carries its slots twice, in l.slots and in each entry. Comparing both with the
        // same expectation pins their order to each other.
        EXPECT_EQ(es, s.slots);
        EXPECT_EQ(ef, s.eflags);
        EXPECT_EQ(l.flags, s.lflags);
        EXPECT_EQ(l.n_extra, s.n_extra);
        // For these requests has_atk() agrees with whether the list is empty. That does not hold
        // for request flag 0x400, which has its own test below.
        EXPECT_EQ(u.eqpts.has_atk(s.kind, s.f), !s.slots.empty());
    }
}

// The same bow and arrows are asked three ways. In a form the ranged list is empty and both hands
// count as free, although a held bow otherwise takes both. Out of the form, a forced slot replaces
// the bow's slot 0.
TEST_F(AtksTest, FormAndForcedSlotRuleRangedLists)
{
    unit_t u;
    build(u, bare(r_plain, {{0, bow}, {2, arrows}}));
    mon_t shape;
    // The unit only points at the local shape, so the shape has to outlive this use; the pointer
    // is cleared before the forced slot is tried.
    u.form = &shape;
    EXPECT_TRUE(u.eqpts.atks(2, 0).atks.empty());
    EXPECT_EQ(u.eqpts.free_hands(), 2);
    u.form = nullptr;
    atk_hooks().btl_forced_atk_slot = [] { return 4; };
    const atk_list_t l = u.eqpts.atks(2, 0);
    EXPECT_EQ(l.slots, std::vector<int32_t>{4});
    // Nothing was placed in slot 4, yet the entry names item 26. The at() call throws on an empty
    // list instead of reading past its end.
    EXPECT_EQ(l.atks.at(0).itm, 26);
}

TEST_F(AtksTest, FreeHandsByWhatTheHandsHold)
{
    // (main, off, free hands): a two-handed or double weapon takes both hands.
    const std::vector<std::array<int32_t, 3>> rows = {
        {0, 0, 2}, {swd_m, 0, 1}, {0, swd_s, 1}, {swd_m, swd_s, 0}, {staff, 0, 0}, {bow, 0, 0}, {dagger, 0, 1}};
    for (const auto& [main, off, want] : rows) {
        unit_t u;
        // An id of 0 leaves the slot as the new unit has it, so {dagger, 0} fills one hand and
        // expects one free.
        if (main) u.eqpts.eqps[0].set(main, 1);
        if (off) u.eqpts.eqps[1].set(off, 1);
        EXPECT_EQ(u.eqpts.free_hands(), want) << main << "/" << off;
    }
}

TEST_F(AtksTest, NaturalWeaponFiltersAndSlots)
{
    unit_t u;
    build(u, bare(r_claws, {}));
    // (filter, expected template): claws use a hand, the bite none.
    const std::vector<std::pair<int32_t, int32_t>> finds = {
        {1 | 4, 2}, {2 | 4, 1}, {0x20 | 2 | 4, 0}, {0x40 | 1 | 2 | 4, 1}, {8 | 1 | 2, 0}, {0x10 | 1 | 4, 2}};
    for (const auto& [filter, want] : finds) EXPECT_EQ(u_nwpn_find(u, filter).itm, want) << filter;
    u.eqpts.eqps[0].set(swd_m, 1);
    // The same filter found the claws, template 2, while the hands were empty. A sword in the main
    // hand is enough to lose them, even with the off hand free.
    EXPECT_EQ(u_nwpn_find(u, 0x10 | 1 | 4).itm, 0);
    // The count ignores the sword: two claw attacks and one bite make 3.
    EXPECT_EQ(u_nwpn_count(u), 3);

    // Slots from 26 up number the kinds of natural weapon, not the attacks: both claws share 26,
    // the bite is 27, and 28 is already empty. Slots -4 and -5 both give the unarmed item 26,
    // which is a template id here and not a slot.
    const std::vector<std::pair<int32_t, int32_t>> slot_items = {
        {26, 2}, {27, 1}, {28, 0}, {33, 0}, {34, 0}, {-7, 2}, {-6, 1}, {-5, 26}, {-4, 26}, {-3, 0}};
    for (const auto& [slot, want] : slot_items) EXPECT_EQ(u_atk_slot_itm(u, slot).id, want) << slot;

    EXPECT_TRUE(u_fights_natural(u));
    unit_t plain;
    build(plain, bare(r_plain, {}));
    EXPECT_FALSE(u_fights_natural(plain));
    // Power 109 alone is enough, without any natural weapon of the race.
    plain.pwrs.add(109, false);
    EXPECT_TRUE(u_fights_natural(plain));

    // Set last, because it would empty the lists the checks above rely on. With this flag
    // u_nwpns() and u_nwpn_find() give nothing, while u_has_nwpns() still answers yes.
    u.flags |= 0x2;
    EXPECT_TRUE(u_nwpns(u).empty());
    EXPECT_TRUE(u_has_nwpns(u));
    EXPECT_EQ(u_nwpn_find(u, 2 | 4).itm, 0);
}

TEST_F(AtksTest, UnarmedValuesByClassSixLevel)
{
    // The fixture does not save this rule, so the test restores it itself. The checks in the loop
    // are non-fatal and let the restore run; a fatal one would return early and leave the rule
    // changed for later tests.
    const int32_t saved_x = hr_unarm_x;
    // (class-6 level, 382 known, rule on, penalty, multiplier at 1, multiplier at 3, unarmed count)
    const std::vector<std::array<int32_t, 7>> rows = {
        {4, 1, 1, -2, 2, 4, 1},  {5, 1, 1, -1, 2, 4, 1},  {6, 1, 1, -1, 2, 4, 2},  {9, 1, 1, 0, 2, 4, 2},
        {11, 1, 1, 0, 3, 5, 2},  {13, 1, 1, 0, 3, 5, 2},  {14, 1, 1, 0, 3, 5, 3},  {14, 1, 0, 0, 3, 5, 1},
        {14, 0, 1, 0, 3, 5, 1},  {17, 1, 1, 0, 3, 5, 3},  {18, 1, 1, 0, 3, 5, 4},
    };
    // The levels sit on both sides of the steps: the count is 1 at level 5 and 2 at 6, 2 at 13 and
    // 3 at 14, 3 at 17 and 4 at 18. Without 382 or without the rule, level 14 falls back to a
    // count of 1 but keeps its penalty and multipliers.
    for (const auto& [lv, p382, rule, pnl, mul1, mul3, n] : rows) {
        SCOPED_TRACE(std::to_string(lv) + " " + std::to_string(p382) + " " + std::to_string(rule));
        unit_t u;
        u.cls = 6;
        u.lv = lv;
        if (p382) u.pwrs.add(382, false);
        hr_unarm_x = rule;
        EXPECT_EQ(u_unarm_atk_pnl(u), pnl);
        EXPECT_EQ(u_unarm_mul(u, 1), mul1);
        EXPECT_EQ(u_unarm_mul(u, 3), mul3);
        // The unarmed item 26 and the claw template 2 must get the same count, while a
        // manufactured weapon gets 0.
        EXPECT_EQ(u_unarm_n(u, 26), n);
        EXPECT_EQ(u_unarm_n(u, 2), n);
        EXPECT_EQ(u_unarm_n(u, swd_m), 0);
    }
    hr_unarm_x = saved_x;
    EXPECT_TRUE(is_nwpn_itm(26));
    EXPECT_TRUE(is_nwpn_itm(1));
    EXPECT_FALSE(is_nwpn_itm(swd_m));
    EXPECT_FALSE(is_nwpn_itm(0));
}

TEST_F(AtksTest, NaturalWeaponsTextCountsNamesDiceAndSecondaryMark)
{
    itm2_t claw(2, 1), bite(1, 1);
    // The names are taken from the templates, so the expected text holds whatever the templates
    // are called.
    Str want = u"2 ";
    want += claw.tmpl().n;
    want += u" (1d6), ";
    want += bite.tmpl().n;
    want += u" (1d4*)";
    // A count of 2 is printed in front of the name and a count of 1 is left out. Dice 106 reads
    // 1d6 and 104 reads 1d4, and nwf_second adds the star inside the brackets.
    EXPECT_EQ(nwpns_text({{2, 0, 106, 2, 0}, {1, 1, 104, 1, nwf_second}}), want);
    EXPECT_EQ(nwpns_text({}), Str());
}

TEST_F(AtksTest, UnarmedActionsNeedAMeleeKindAndNoWeaponFirst)
{
    // (race, gear, 382 on, action attack kind, unarmed allowed)
    struct row_t {
        int32_t race;
        std::vector<std::pair<int32_t, int32_t>> gear;
        bool p382;
        int32_t atk;
        bool ok;
    };
    // The two claw rows differ by one sword. With both hands full and 382 on, the attack list
    // starts with the unarmed slot -4, so the action is allowed; with one hand free it starts with
    // a claw, and the action is refused.
    const std::vector<row_t> rows = {
        {r_plain, {}, false, 1, true},
        {r_plain, {}, false, 2, false},
        {r_plain, {{0, swd_m}}, false, 1, false},
        {r_claws, {{0, swd_m}, {1, swd_m}}, true, 1, true},
        {r_claws, {{0, swd_m}}, true, 1, false},
    };
    for (const row_t& r : rows) {
        unit_t u;
        sketch_t s = bare(r.race, r.gear);
        if (r.p382) s.pwrs = {382};
        build(u, s);
        act_t act;
        act.atk = r.atk;
        EXPECT_EQ(act_unarmed_ok(u, act), r.ok) << r.race << " " << r.gear.size() << " " << r.atk;
    }
}

// Checks atks() and has_atk() separately, because the two can disagree: under 0x400 a sword with
// item flag 0x20000 is still listed in slot 0, yet has_atk() says no. Under 0x800 the javelin in
// slot 2 is passed over and the shuriken in slot 3 is found.
TEST_F(AtksTest, RequestFlags0x400And0x800AskDifferentThings)
{
    constexpr int32_t shuriken = 248;
    // 0x800 keeps only weapons of weapon flag 0x400 (the staff, the shuriken); 0x400 leaves the list
    // alone and makes has_atk skip weapons whose item carries flag 0x20000.
    struct row_t {
        const char* name;                                // what the row shows
        std::vector<std::pair<int32_t, int32_t>> gear;   // (slot, template id)
        uint32_t iflags;                                 // item flags of every placed item
        int32_t kind;                                    // attack kind
        int32_t f;                                       // request flags
        std::vector<int32_t> slots;                      // expected slots
        bool has;                                        // expected has_atk
    };
    const std::vector<row_t> rows = {
        {"0x800, sword: no such weapon", {{0, swd_m}}, 0, 1, 0x800, {}, false},
        {"0x800, staff: both ends", {{0, staff}}, 0, 1, 0x800, {0, 1}, true},
        {"0x400, sword: the list stays", {{0, swd_m}}, 0, 1, 0x400, {0}, true},
        {"0x400, sword of item flag 0x20000: listed, not counted", {{0, swd_m}}, 0x20000, 1, 0x400, {0}, false},
        {"no request, sword of item flag 0x20000 counts", {{0, swd_m}}, 0x20000, 1, 0, {0}, true},
        {"0x800, thrown: the shuriken behind the javelin", {{2, javelin}, {3, shuriken}}, 0, 2, 0x800, {3}, true},
        {"0x400, thrown: the first thrown weapon", {{2, javelin}, {3, shuriken}}, 0, 2, 0x400, {2}, true},
        {"0x800, thrown: the javelin alone is refused", {{2, javelin}}, 0, 2, 0x800, {}, false},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t u;
        build(u, bare(r_plain, r.gear));
        // The item flags are added once build() has placed the items, and by OR, so rows with 0
        // leave the flags as they were.
        for (const auto& [slot, id] : r.gear) u.eqpts.eqps[static_cast<size_t>(slot)].flags |= r.iflags;
        EXPECT_EQ(u.eqpts.atks(r.kind, r.f).slots, r.slots);
        EXPECT_EQ(u.eqpts.has_atk(r.kind, r.f), r.has);
    }
}

}  // namespace u_atks_test
