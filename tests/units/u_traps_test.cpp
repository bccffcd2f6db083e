// Traps going off: the level figures; one attack or save on a unit with its powers, class levels
// and rolls scripted, to the damage share and its log; the damage draw; and whole runs over the
// party with the bundled traps and a few broken ones. A seeded run on four members prints its log
// when OMBRATH_TRAP_TRACE is set.
#include "units/party/u_traps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/ani.h"
#include "base/rnd.h"
#include "base/snippet.h"
#include "base/utf.h"
#include "gui/log.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/hr.h"
#include "rules/rconst.h"
#include "u_bundled_gen_fixture.h"
#include "units/party/u_pty_rolls.h"
#include "units/combat/u_dmg.h"
#include "units/powers/u_pwr_q.h"
#include "units/record/u_unit.h"

namespace trap_test {

std::string u8s(const Str& s) { return utf8_from_wcs(s.view()); }

// Broken and plain traps besides the bundled ones, all sure hits.
constexpr const char* test_traps_lua = R"(
itms[9901] = { k = "t_dud", n = "Dud", t = 32, atk_tp = 9, atks = 0, dmgs = "1d4b" }
itms[9902] = { k = "t_wild", n = "Wild", t = 32, atk_tp = 9, atks = -2147483648, tgts = 2, dmgs = "1d4b" }
itms[9903] = { k = "t_swarm", n = "Swarm", t = 32, atk_tp = 9, atks = 1000000, dmgs = "1d4b" }
itms[9904] = { k = "t_wide", n = "Wide", t = 32, atk_tp = 9, tgts = 2147483647, rst = 2, dmgs = "1d4b" }
itms[9905] = { k = "t_two", n = "Twice", t = 32, atk_tp = 9, atks = 2, tgts = 1, dmgs = "1d4b" }
itms[9906] = { k = "t_each", n = "Each", t = 32, atk_tp = 9, atks = -1, tgts = 3, f = 1, dmgs = "1d4b" }
itms[9907] = { k = "t_bare", n = "Bare", t = 32, atk_tp = 9 }
)";

// Fixture for the tests that fire traps. SetUp loads the bundled data plus the test traps above,
// then swaps the global hooks, log and roll settings for its own; TearDown puts them back, because
// they are process-wide and would otherwise leak into other tests.
class TrapTest : public UBundledGenTest {
protected:
    void SetUp() override
    {
        UBundledGenTest::SetUp();
        open_bundled({});
        // The test rows go into the Lua state before load_items, so that they are picked up
        // together with the bundled items.
        ASSERT_TRUE(run(test_traps_lua));
        load_items();
        rolls_keep_ = pty_roll_hooks();
        dmg_keep_ = u_dmg_hooks();
        q_keep_ = u_pwr_q_hooks();
        // Starts from empty roll hooks, so a test has only the attack and save scripts it installs
        // itself.
        pty_roll_hooks() = {};
        // The log lines are compared with plain names.
        pty_roll_hooks().u_name = [](const unit_t& u) { return u.name_or_unnamed(); };
        // Replaces the real damage step with a plain record and a subtraction from hp. The lambda
        // holds this, so it must not stay installed after the fixture is gone; TearDown restores
        // the kept hooks.
        u_dmg_hooks().apply = [this](unit_t& u, const dmg_res_t& r) {
            dealt.push_back({&u, r.amount, r.types});
            u.hp -= r.amount;
        };
        adv_keep_ = adv_log;
        adv_log = Str();
        amp_keep_ = rc::dc_amp;
        rd20_keep_ = rd20;
        rd20 = 4;
    }
    void TearDown() override
    {
        // Empties the item table so that the test traps 9901 to 9907 do not stay behind for other
        // tests.
        itm_db_clear();
        pty_roll_hooks() = rolls_keep_;
        u_dmg_hooks() = dmg_keep_;
        u_pwr_q_hooks() = q_keep_;
        adv_log = adv_keep_;
        rc::dc_amp = amp_keep_;
        rd20 = rd20_keep_;
        // The tests reseed the generator many times; this leaves a fixed state for whatever runs
        // next.
        crt_srand(1);
        UBundledGenTest::TearDown();
    }
    // A unit with a name, hit points and its ten defences.
    static unit_t mk(const char16_t* name, int32_t hp)
    {
        unit_t u;
        u.name = Str(name);
        u.hp = hp;
        // Every defence gets a different value, so the number a roll receives shows which one was
        // read: 13 without bonuses is defence 3, held in drv[45].
        for (int32_t i = 0; i < 10; ++i)
            u.drv[static_cast<size_t>(42 + i)] = 10 + i;  // defence i is 10 + i
        return u;
    }
    // The adventure log as text.
    static std::string log_text() { return u8s(adv_log); }

    struct hit_t {
        // Not owned, and used just to tell units apart. The units are locals of the tests, so
        // don't read through it once they are gone.
        const unit_t* u;
        int32_t amount;
        int32_t types;
    };
    std::vector<hit_t> dealt;  // damage dealt, in order

private:
    pty_roll_hooks_t rolls_keep_;
    u_dmg_hooks_t dmg_keep_;
    u_pwr_q_hooks_t q_keep_;
    Str adv_keep_;
    int32_t amp_keep_ = 5;
    int rd20_keep_ = 2;
};

TEST(TrapFigures, LevelRows)
{
    struct row_t {
        int32_t L, atk, dc, dmg;
    };
    // Levels 0 and 1 share an attack value of 10 and a DC of 15 but differ in damage, 10 against
    // 13, so the low end of each figure is pinned separately.
    const row_t rows[] = {{0, 10, 15, 10}, {1, 10, 15, 13}, {5, 14, 18, 32}, {10, 20, 23, 64}, {20, 30, 31, 158}};
    for (const row_t& r : rows) {
        EXPECT_EQ(trap_atk_val(r.L), r.atk) << "level " << r.L;
        EXPECT_EQ(trap_save_dc(r.L), r.dc) << "level " << r.L;
        EXPECT_EQ(trap_dmg(r.L), r.dmg) << "level " << r.L;
    }
    EXPECT_GT(trap_dmg(1000000), 0) << "a huge level saturates instead of wrapping";
}

TEST(TrapFigures, AttackCountsAndEffectTypes)
{
    // A count of zero or more is taken as it stands, up to trap_max_atks. A negative count -n
    // means a random draw from 1 to n, so -1 can give just 1.
    EXPECT_EQ(trap_atk_count(0), 0);
    EXPECT_EQ(trap_atk_count(3), 3);
    EXPECT_EQ(trap_atk_count(-1), 1);
    EXPECT_EQ(trap_atk_count(1000000), trap_max_atks);
    std::map<int32_t, int> seen;
    // Three hundred seeds are plenty for -3 to show each of 1, 2 and 3; the checks after the loop
    // want exactly those three values.
    for (uint32_t s = 1; s <= 300; ++s) {
        crt_srand(s);
        ++seen[trap_atk_count(-3)];
        // The extreme case: the positive counterpart of INT32_MIN does not fit in 32 bits, yet the
        // draw must still land between 1 and the cap.
        const int32_t n = trap_atk_count(INT32_MIN);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, trap_max_atks);
    }
    // This test does not use the fixture, so it has to reset the generator itself.
    crt_srand(1);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 3);

    itm_t t;
    EXPECT_EQ(trap_fx_type(t), 0) << "no damage term";
    t.dmgs.push_back(dmg_term_t{});
    EXPECT_EQ(trap_fx_type(t), -1) << "a first term without a type bit";
    // 0x28 has bits 3 and 5 set, and the expected answer is the lower one, 3.
    t.dmgs.front().types = 0x28;
    EXPECT_EQ(trap_fx_type(t), 3);
}

TEST_F(TrapTest, OneAttackOrSaveToItsShareAndLog)
{
    struct row_t {
        const char* what;
        int32_t kind;
        bool roll_ok;                 // the scripted attack or save
        std::vector<int32_t> pwrs;    // powers, once per entry
        int32_t asc_lv;               // levels in class 6
        bool heavy;                   // armour too heavy for powers 337 and 338
        bool trap_sense_hr;           // power 1060 capped at its maximum
        // Percent of the damage that gets through, as returned by trap_hit_unit; at 0 no damage
        // must be applied at all.
        int32_t share;
        int32_t value;                // defence or save value the roll saw (-1: no roll)
        const char* log;              // a piece of the log
    };
    const int32_t ev = 337, ev2 = 338, fall = 388, sense = 1060;
    // The values follow from mk. Touch reads defence 8, 18, and two trap senses make 20; eight of
    // them under the cap add only 6, giving 24. Reflex 13 becomes 14 with one trap sense, while
    // Fortitude 12 and Will 14 do not move. Slow fall takes off levels / 20 of the share: 5 levels
    // leave 75, 19 leave 5, 20 leave 0. Improved evasion then halves what is left, 75 / 2 = 37 in
    // whole numbers.
    const row_t rows[] = {
        {"melee hit", 1, true, {}, 0, false, false, 100, 11, "The trap strikes at Ana"},
        {"ranged miss", 2, false, {}, 0, false, false, 0, 11, "The trap shoots at Ana"},
        {"touch: touch defence and trap sense", 3, true, {sense, sense}, 0, false, false, 100, 20, "lunges at Ana"},
        {"trap sense capped", 4, true, std::vector<int32_t>(8, sense), 0, false, true, 100, 24, "sprays Ana"},
        {"sure hit", 9, false, {}, 0, false, false, 100, -1, ""},
        {"fortitude saved", 5, true, {sense}, 0, false, false, 50, 12, "and takes half damage."},
        {"will failed", 7, false, {sense}, 0, false, false, 100, 14, "makes a Will save"},
        {"reflex saved, evasion", 6, true, {ev, sense}, 0, false, false, 0, 14, "unharmed (Evasion)"},
        {"reflex saved, evasion in heavy armour", 6, true, {ev}, 0, true, false, 50, 13, "half damage"},
        {"reflex failed, improved evasion", 6, false, {ev2}, 0, false, false, 50, 13,
         "Improved Evasion: the damage is halved."},
        {"reflex failed, improved evasion in heavy armour", 6, false, {ev2}, 0, true, false, 100, 13, ""},
        {"pit avoided", 8, true, {fall}, 5, false, false, 0, 13, "and avoids the trap."},
        {"pit, slow fall 5 of 20", 8, false, {fall}, 5, false, false, 75, 13, "Slow Fall: only 75% of the damage."},
        {"pit, slow fall 19 of 20", 8, false, {fall}, 19, false, false, 5, 13, "only 5%"},
        {"pit, slow fall 20", 8, false, {fall}, 20, false, false, 0, 13, "unharmed (Slow Fall)"},
        {"pit, slow fall then improved evasion", 8, false, {fall, ev2}, 5, false, false, 37, 13, "halved"},
        {"pit, no class-6 levels", 8, false, {fall}, 0, false, false, 100, 13, "falls into the pit"},
        {"unknown kind", 12, true, {}, 0, false, false, 0, -1, ""},
    };
    itm_t t;
    t.dmgs.push_back(dmg_term_t{10, 6, 0, 0, 0, 0, 0, 0, 0x8, 0});  // first value 10: a fall of 20
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        adv_log = Str();
        dealt.clear();
        t.atk_tp = r.kind;
        unit_t u = mk(u"Ana", 50);
        // Slow fall goes by levels in class 6, so a row with asc_lv 0 gets another class and level
        // 1.
        u.cls = r.asc_lv > 0 ? 6 : 1;
        u.lv = std::max(r.asc_lv, 1);
        for (int32_t p : r.pwrs)
            u.pwrs.add(p, true);
        // A global rule switch that the fixture does not restore, hence the reset after the loop.
        hr_trap_sense = r.trap_sense_hr ? 1 : 0;
        // The hooks are installed anew in each pass because they refer to that pass's row and
        // locals.
        u_pwr_q_hooks().light_amr_and_load = [&r](const unit_t&) { return !r.heavy; };
        // Stays -1 when neither roll hook is called, as for the sure hit and the unknown kind.
        int32_t seen = -1;
        // Stands in for both rolls: notes the value on the unit's side and returns the row's
        // outcome. True is a hit for an attack but a success for the unit on a save, so the same
        // flag works in opposite directions.
        auto script = [&](int32_t, int32_t v, Str& out) {
            seen = v;
            out = Str(u"(roll)");
            return r.roll_ok;
        };
        pty_roll_hooks().atk_roll = [&](int32_t a, int32_t def, Str& out) {
            EXPECT_EQ(a, 17) << "the attack value given";
            return script(a, def, out);
        };
        // The save hook gets the unit's value first and the DC second, the reverse of the attack
        // hook, so the arguments are swapped to keep the unit's value in seen.
        pty_roll_hooks().d20_save = [&](int32_t v, int32_t dc, Str& out) {
            EXPECT_EQ(dc, 21) << "the save DC given";
            return script(dc, v, out);
        };
        // 17 is the attack value, 21 the save DC, 100 the base damage, and the last 0 the unit's
        // place among the targets.
        EXPECT_EQ(trap_hit_unit(t, 17, 21, 100, u, 0), r.share);
        EXPECT_EQ(seen, r.value);
        EXPECT_NE(log_text().find(r.log), std::string::npos) << log_text();
        // An ASSERT, so that the test stops here before dealt[0] is read from an empty list.
        ASSERT_EQ(dealt.size(), r.share > 0 ? 1u : 0u);
        if (r.share > 0) {
            EXPECT_EQ(dealt[0].types, 0x8);
            EXPECT_GE(dealt[0].amount, 1);
        }
    }
    hr_trap_sense = 0;

    // A fallen unit is skipped: no roll, no line.
    adv_log = Str();
    unit_t down = mk(u"Bo", 0);
    t.atk_tp = 1;
    pty_roll_hooks().atk_roll = [](int32_t, int32_t, Str&) -> bool {
        ADD_FAILURE() << "a fallen unit is attacked";
        return true;
    };
    EXPECT_EQ(trap_hit_unit(t, 17, 21, 100, down, 0), 0);
    EXPECT_TRUE(adv_log.empty());
}

TEST_F(TrapTest, DamageDrawHalvingForLaterTargetsAndAtLeastOne)
{
    itm_t t;
    t.atk_tp = 9;
    // Two terms with different type bits: 0x8 and 0x10 must come out combined as 0x18 in a single
    // hit.
    t.dmgs = {dmg_term_t{1, 4, 0, 0, 0, 0, 0, 0, 0x8, 0}, dmg_term_t{1, 4, 0, 0, 0, 0, 0, 0, 0x10, 0}};
    int32_t lo = 1000, hi = 0;
    for (uint32_t s = 1; s <= 3000; ++s) {
        // A fallen unit would be skipped and add no entry. Four hits of at most 80 leave plenty of
        // the 1000 hit points.
        unit_t u = mk(u"Ana", 1000);
        dealt.clear();
        crt_srand(s);
        trap_hit_unit(t, 0, 0, 100, u, 0);
        ASSERT_EQ(dealt.size(), 1u);
        const int32_t first = dealt[0].amount;
        lo = std::min(lo, first);
        hi = std::max(hi, first);
        EXPECT_EQ(dealt[0].types, 0x18) << "the types of every term";
        // The remaining seeds serve only to widen lo and hi; fifty are enough for the comparisons
        // below.
        if (s > 50)
            continue;
        // The same seed repeats the same draw, so any difference from first comes from the
        // target's place or from f. Each call below needs its own reseeding.
        crt_srand(s);
        trap_hit_unit(t, 0, 0, 100, u, 2);
        EXPECT_EQ(dealt.back().amount, first) << "no halving without bit 0 of f";
        t.f = 1;
        crt_srand(s);
        trap_hit_unit(t, 0, 0, 100, u, 2);
        // Whole-number halving: a draw of 45 gives 22.
        EXPECT_EQ(dealt.back().amount, first / 2) << "later targets take half";
        crt_srand(s);
        trap_hit_unit(t, 0, 0, 100, u, 0);
        EXPECT_EQ(dealt.back().amount, first) << "the first target takes it whole";
        // Cleared so that the next seed's check without bit 0 starts from a plain trap.
        t.f = 0;
    }
    EXPECT_GE(lo, 10);
    EXPECT_LE(hi, 80);
    EXPECT_LE(lo, 14) << "c x (10 + 0..70) / 100 reaches near its low end";
    EXPECT_GE(hi, 76) << "and near its high end";

    // Never below 1 once there is a share.
    for (int32_t c : {0, 1, 3}) {
        unit_t u = mk(u"Ana", 1000);
        dealt.clear();
        t.f = 1;
        trap_hit_unit(t, 0, 0, c, u, 1);
        t.atk_tp = 5;
        // A successful save halves the share to 50 on top of the halving for a later target.
        pty_roll_hooks().d20_save = [](int32_t, int32_t, Str&) { return true; };
        trap_hit_unit(t, 0, 0, c, u, 1);
        t.atk_tp = 9;
        ASSERT_EQ(dealt.size(), 2u);
        EXPECT_EQ(dealt[0].amount, 1) << "c " << c;
        EXPECT_EQ(dealt[1].amount, 1) << "c " << c << " at half share";
    }
}

TEST_F(TrapTest, RunsOverThePartyByTargetsAndAttacks)
{
    // The same three units go through every row, so they have hit points to spare: one that fell
    // would be skipped and upset the counts.
    unit_t a = mk(u"Ana", 100000), b = mk(u"Bo", 100000), c = mk(u"Cy", 100000);
    const std::vector<unit_t*> pty = {&a, &b, &c};
    // Units that took no hit have no entry, so the size of the map is the number of units hit.
    auto hits_per_unit = [&] {
        std::map<const unit_t*, int> n;
        for (const hit_t& h : dealt)
            ++n[h.u];
        return n;
    };
    struct row_t {
        int32_t id;
        // The value trap_fire returns: true when the trap is used up, false when it resets, as
        // 9904 does through rst = 2.
        bool spent;
        size_t units_hit;
        int max_hits;  // most hits on one unit
    };
    const row_t rows[] = {
        {9901, true, 0, 0},    // no attacks: only its lines
        {9905, true, 2, 1},    // one target form: two attacks, one each on the first two
        {9906, true, 3, 1},    // three targets, one attack each
        {9904, false, 3, 1},   // a huge target count reaches the party only; resets itself
        {9903, true, 3, 1},    // a huge count of attacks in the one-target form: one on each
        {9902, true, 2, trap_max_atks},
    };
    // The effect picture the trap played last at its position ("" when none).
    const rect_t at{40, 8, 32, 32};
    // With no animation added the cast of a null pointer gives null, and the result is the empty
    // string. The position is compared too, so a picture played elsewhere does not count.
    const auto fx = [&at] {
        const auto* a = dynamic_cast<const imgs_ani_t*>(ani_mgr().last_added());
        return a != nullptr && a->target == at ? u8s(a->img) : std::string();
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(testing::Message() << "trap " << r.id);
        dealt.clear();
        adv_log = Str();
        crt_srand(3);
        // Otherwise a picture left from the previous row could pass for this one's.
        ani_mgr().clear();
        EXPECT_EQ(trap_fire(itm2_t(r.id, 1), 5, pty, at, false), r.spent);
        // Every test trap deals bludgeoning damage ("b"): its effect is that type's.
        EXPECT_EQ(fx(), "effects/_dt_blunt");
        const auto n = hits_per_unit();
        EXPECT_EQ(n.size(), r.units_hit);
        // Stays 0 for the trap without attacks, matching its max_hits. Trap 9902 draws its number
        // of attacks at random, so for it max_hits is only an upper limit; the others must match
        // exactly.
        int most = 0;
        for (const auto& [u, k] : n)
            most = std::max(most, k);
        if (r.id == 9902)
            EXPECT_LE(most, r.max_hits);
        else
            EXPECT_EQ(most, r.max_hits);
        const std::string log = log_text();
        const std::string name = u8s(item_template(r.id).n);
        EXPECT_NE(log.find(name + " goes off!"), std::string::npos) << log;
        EXPECT_NE(log.find(r.spent ? name + " is spent." : name + " resets itself."), std::string::npos) << log;
    }

    // Out of reach: nobody is attacked.
    dealt.clear();
    adv_log = Str();
    // The last argument puts the party out of reach: the members are passed in, yet none may take
    // damage.
    EXPECT_FALSE(trap_fire(itm2_t(8240, 1), 3, pty, {0, 0, 32, 32}, true)) << "8240 resets itself";
    EXPECT_TRUE(dealt.empty());
    EXPECT_NE(log_text().find("<c=tg>* out of reach *</c>"), std::string::npos);
    // A trap without damage terms still runs, with the effect of type 0.
    ani_mgr().clear();
    EXPECT_TRUE(trap_fire(itm2_t(9907, 1), 3, pty, at, false));
    EXPECT_EQ(fx(), "effects/_dt_");
    // The fixture does not clear the animations, so the test removes its own.
    ani_mgr().clear();
}

TEST_F(TrapTest, SeededTrapOnFourMembers)
{
    unit_t a = mk(u"Ana", 40), b = mk(u"Bo", 30), c = mk(u"Cy", 25), d = mk(u"Di", 20);
    b.pwrs.add(337, true);  // evasion
    d.pwrs.add(338, true);  // improved evasion
    // Written to drv[45], defence 3, over the 13 from mk, so that the four members have different
    // chances. No roll is scripted in this test; the seed alone decides.
    const int32_t reflex[] = {4, 9, 18, 2};
    unit_t* all[] = {&a, &b, &c, &d};
    for (size_t i = 0; i < 4; ++i) {
        all[i]->drv[45] = reflex[i];
        all[i]->eqpts.load_cat = 1;  // a light load: the evasions work
    }
    crt_srand(42);
    EXPECT_TRUE(trap_fire(itm2_t(8270, 1), 5, {&a, &b, &c, &d}, {0, 0, 32, 32}, false));
    const std::string log = log_text();
    // Only the presence of the variable counts, not its value.
    if (std::getenv("OMBRATH_TRAP_TRACE"))
        std::cout << "Falling Stones, level 5, seed 42:" << log << "\n"
                  << "hit points after: Ana " << a.hp << ", Bo " << b.hp << ", Cy " << c.hp << ", Di " << d.hp << "\n";
    size_t saves = 0;
    // Counts the word in the whole log, so each member's lines must hold it exactly once; new log
    // text containing "save" would change the total.
    for (size_t at = log.find("save"); at != std::string::npos; at = log.find("save", at + 1))
        ++saves;
    EXPECT_EQ(saves, 4u) << "each of the four members saves once";
    EXPECT_EQ(log.find("Falling Stones goes off!") != std::string::npos, true) << log;
    EXPECT_NE(log.find("Falling Stones is spent."), std::string::npos) << log;
}

}  // namespace trap_test
