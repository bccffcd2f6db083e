/*
 * Checks the modifiers that roll_mods adds to an attack record: the attack bonus, the damage
 * terms, the value rolled against, the miss chance and the text listing them. The fixture sets up
 * a small battle with stub unit hooks. Each case places units, switches powers on and calls run(),
 * which fills a fixed record, applies the modifiers and returns everything they changed. Rules,
 * hooks and flags are global, so cases put back what the fixture does not restore. Table-driven
 * cases that place units per row call fresh() first, as units left on the field would change the
 * result. Two cases also compare act_roll_mod_sum, the preview, with the full call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/rnd.h"
#include "base/str_test_util.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/loop/battle_bind.h"
#include "battle/loop/btl_loop.h"
#include "battle/resolve/btl_roll_modifiers.h"
#include "battle/loop/btl_state.h"
#include "btl_test_util.h"
#include "maps/geo.h"
#include "maps/loc_tile.h"
#include "rules/aln.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "support/bundled_rules_test.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace roll_modifiers_test {

// Test actions: a strike, a shot and a maneuver, made in free slots.
constexpr int32_t act_strike = 3901, act_shot = 3902, act_dodge = 3903;

// The roll modifiers through the bound battle rules on a small open field, against the bundled
// English texts; actions and powers the cases need are made on the spot.
class BtlRmod : public BundledRulesTest {
protected:
    // The base set-up comes first because the actions made here join the bundled rules. The
    // recalculation stub does nothing and every action counts as usable, so cases can write
    // derived stats straight into the units.
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        battle_bind();
        unit_hooks().recalc_stand_in = [](unit_t&) {};
        u_stat_q_hooks().u_can_use_act = [](const unit_t&, int32_t) { return true; };
        // Saved before a case can change them; TearDown writes the same three back.
        saved_smites = hr_smites, saved_no_bab = hr_no_bab, saved_list = pwrs_smite;
        mk_act(act_strike, 1, 1, 1, u"Strike");
        mk_act(act_shot, 2, 8, 1, u"Shoot");
        mk_act(fid::pwr_mnv_99, 6, 1, 5, u"Trip");
        mk_act(act_dodge, 1, 1, 3, u"Dodge");
        load_u_alns();
        fresh();
    }
    void TearDown() override
    {
        // The battle goes first, while the alignments and rules it was built with are still in
        // place.
        btl.reset();
        alns_reset();
        hr_smites = saved_smites, hr_no_bab = saved_no_bab, pwrs_smite = saved_list;
        // run() copies and clears this flag after each call, so a non-zero value here was left by
        // something outside run().
        EXPECT_EQ(act_charge_flag, 0);
        BundledRulesTest::TearDown();
    }
    // The numbers decide which rules apply: atk 1 and 2 are weapon attacks, def 0 means there is
    // no defence to roll against, and def 3 gets only half of the cover. The returned reference
    // lets a case adjust further fields.
    static act_t& mk_act(int32_t id, int32_t atk, int32_t rng, int32_t def, const char16_t* name)
    {
        // The cast is unchecked and relies on the true argument making an action rather than a
        // plain power.
        auto& a = static_cast<act_t&>(*pwr_new(id, true));
        a.atk = atk, a.rng = rng, a.def = def, a.n = name;
        return a;
    }
    static Pwr& mk_pwr(int32_t id, const char16_t* name)
    {
        Pwr& p = *pwr_new(id, false);
        p.n = name;
        return p;
    }
    // A unit of a side on a cell, alert, with 20 of 20 hit points.
    unit_t& add(int32_t side, pt_t pos, std::vector<int32_t> conds = {}, uint32_t cflags = 0)
    {
        unit_t& u = btl->add({side, pos, std::move(conds), cflags, 20});
        // The maximum is written by hand so that the half-hit-points test has a known limit, 10 of
        // 20.
        u.drv[drv_max_hp] = 20;
        return u;
    }
    static void give(unit_t& u, int32_t pwr)
    {
        u.pwrs.add(pwr, false);
        // Toggled only while off, since a second toggle would switch the power off again. The
        // power must already exist, so cases call mk_pwr before give.
        if (!u.pwrs.is_on(pwr))
            u.pwrs.toggle(pwr);
    }
    // Result of one call: the record, the outcome value and the modifier text.
    struct out_t {
        // Starts at attack 5 with one 1d8 term, so a test reads the modifiers as the difference
        // from those.
        atk_info_t r;
        int32_t value = 0;
        std::string txt;
        int32_t charge = 0;  // the charge flag the call set
    };
    // Runs the roll modifiers of a record (attack +5, 1d8) of an order against a target.
    out_t run(unit_t& a, unit_t& t, int32_t id, int32_t value = 15,
              const std::function<void(do_act_t&, atk_info_t&)>& prep = {})
    {
        btl_order_t o;
        o.id = id;
        // The context is built from an order that carries nothing but the action id; a case that
        // needs more changes the context in prep.
        do_act_t c(a, o);
        out_t out;
        out.r.atk = 5;
        dmg_term_t d;
        d.count = 1, d.sides = 8;
        out.r.dmgs = {d};
        // Runs after the defaults are filled in and before the modifiers, so a case can override
        // either the context or the record.
        if (prep)
            prep(c, out.r);
        out.value = value;
        // The value is passed from the result itself, so a defence modifier shows up there: 15
        // becomes 17 with a +2 ward.
        roll_mods(c, out.r, t, out.value);
        out.txt = u8(out.r.atk_txt);
        out.charge = act_charge_flag;
        // Cleared at once so that a charge in one call cannot show up in the next one or trip the
        // check in TearDown.
        act_charge_flag = 0;
        return out;
    }
    // The modifier lines of an attack text, without the heading.
    static std::vector<std::string> lines(const std::string& txt)
    {
        // The text starts with a line break, so the first piece is empty and is dropped. A heading
        // shares its line with the first modifier, so only the part up to its closing tag goes.
        // Damage headings are cut the same way, which means damage lines would be returned too.
        std::vector<std::string> out;
        size_t p = 0;
        while (p < txt.size()) {
            size_t e = txt.find('\n', p);
            if (e == std::string::npos)
                e = txt.size();
            std::string l = txt.substr(p, e - p);
            // The closing tag is five characters long, hence h + 5.
            if (const size_t h = l.find("</hn>"); h != std::string::npos)
                l.erase(0, h + 5);
            if (!l.empty())
                out.push_back(l);
            p = e + 1;
        }
        return out;
    }

    // Fresh: an empty field again (the old battle ends before the new one starts).
    void fresh()
    {
        // Without this reset, make_unique would build the new battle before the assignment
        // released the old one, and two would exist at once.
        btl.reset();
        // Five rows of nine open cells: x runs from 0 to 8 and y from 0 to 4, the ranges the
        // seeded preview case draws from.
        btl = std::make_unique<btl_scope_t>(std::vector<std::string>(5, std::string(9, '.')));
    }

    std::unique_ptr<btl_scope_t> btl;

private:
    int32_t saved_smites = 0, saved_no_bab = 0;
    std::vector<int32_t> saved_list;
};

TEST_F(BtlRmod, MeleeCircumstancesComeInTheirOrderWithTheirValues)
{
    struct row_t {
        bool flank, helpless, t_prone, a_prone;
        int32_t act;
        std::vector<std::string> want;
    };
    // The first row adds 2 + 4 + 4, so the attack goes from 5 to 15. The second shows that a prone
    // target hinders a maneuver by 4 where it helps a strike by 4. The last one proves that a
    // plain strike gets no lines.
    const row_t rows[] = {
        {true, true, true, false, act_strike,
         {"<c=g>+2</c>\tFlanking", "<c=g>+4</c>\tHelpless target", "<c=g>+4</c>\tProne target"}},
        {false, false, true, false, fid::pwr_mnv_99, {"<c=r>-4</c>\tProne target"}},
        {false, false, false, true, act_strike, {"<c=r>-4</c>\tAttacking from the ground"}},
        {false, false, false, false, act_strike, {}},
    };
    for (const row_t& k : rows) {
        fresh();
        unit_t& a = add(0, {1, 1}, k.a_prone ? std::vector<int32_t>{fid::cond_prone} : std::vector<int32_t>{});
        std::vector<int32_t> tc;
        if (k.t_prone)
            tc.push_back(fid::cond_prone);
        unit_t& t = add(1, {2, 1}, tc, k.helpless ? 0x200u : 0u);
        // The partner stands at (3, 1), directly opposite the attacker at (1, 1) with the target
        // between them.
        if (k.flank)
            add(0, {3, 1});
        const out_t o = run(a, t, k.act);
        EXPECT_EQ(lines(o.txt), k.want) << o.txt;
        int32_t sum = 0;
        // Skips the five characters of the colour tag; stoi then reads the sign and number and
        // stops at the next tag, so "<c=r>-4</c>" gives -4.
        for (const std::string& l : k.want)
            sum += std::stoi(l.substr(5));
        EXPECT_EQ(o.r.atk, 5 + sum);
        EXPECT_EQ(o.r.mod_sum, sum);
        // rfind with position 0 matches only at the very start, so this checks that the text opens
        // with the heading. With no modifiers there is no heading to look for.
        if (!k.want.empty())
            EXPECT_EQ(o.txt.rfind("\n<dy=8><hn c=a>Attack roll modifiers</hn>", 0), 0u) << o.txt;
    }
}

TEST_F(BtlRmod, FlankingNeedsAnAlertPartnerOnTheFarSide)
{
    // The cells stay in one row so that "beyond" is easy to see: from (1, 1) through (2, 1) the
    // far side is (3, 1). Each step changes one thing, and the refusals are set against a position
    // that does flank.
    unit_t& a = add(0, {1, 1});
    unit_t& t = add(1, {2, 1});
    unit_t& b = add(0, {3, 2});  // beside, not beyond
    EXPECT_FALSE(u_flanks(a, t));
    b.pos = {3, 1};
    EXPECT_TRUE(u_flanks(a, t));
    b.conds.flags = 0x100;  // denied its dexterity: threatens nothing
    EXPECT_EQ(u_threat_reach(b), 0);
    EXPECT_FALSE(u_flanks(a, t));
    // Restored so that the trait alone is what stops the flanking below.
    b.conds.flags = 0;
    t.traits.push_back(fid::trait_tr_no_flank);
    EXPECT_FALSE(u_flanks(a, t));
}

TEST_F(BtlRmod, ShootingIntoMeleeAndAtProneTargets)
{
    // Made once for all rows; give() switches it on only in the rows that ask for it.
    mk_pwr(fid::pwr_shot_in_melee, u"Close Shot");
    struct row_t {
        pt_t t_pos;
        bool prone, pwr79;
        std::vector<std::string> want;
    };
    // The power removes the melee penalty and leaves the prone one, so the two are checked both
    // apart and together.
    const row_t rows[] = {
        {{3, 1}, false, false, {"<c=r>-4</c>\tShooting into a melee"}},
        {{3, 1}, false, true, {}},
        {{3, 1}, true, true, {"<c=r>-4</c>\tShooting at a prone target"}},
        {{3, 1}, true, false, {"<c=r>-4</c>\tShooting into a melee", "<c=r>-4</c>\tShooting at a prone target"}},
        // Adjacent: neither; the target next to the shooter distracts it instead.
        {{1, 2}, true, false, {"<c=r>-4</c>\tDistracted by an adjacent foe"}},
    };
    for (const row_t& k : rows) {
        fresh();
        unit_t& a = add(0, {0, 1});
        unit_t& t = add(1, k.t_pos, k.prone ? std::vector<int32_t>{fid::cond_prone} : std::vector<int32_t>{});
        // This ally is what makes it a melee. In the last row the target at (1, 2) touches the
        // shooter at (0, 1) diagonally, and the single distraction line replaces both others.
        add(0, {k.t_pos.x + 1, k.t_pos.y});  // an ally fighting the target
        if (k.pwr79)
            give(a, fid::pwr_shot_in_melee);
        EXPECT_EQ(lines(run(a, t, act_shot).txt), k.want) << k.t_pos.x << " " << k.prone << k.pwr79;
    }
    // A shot that is no weapon attack is spoilt by a foe standing next to the shooter.
    act_t& spark = mk_act(3904, 0, 8, 2, u"Spark");
    // An atk of 3 is neither of the two weapon kinds, so this takes the path of other shots.
    spark.atk = 3;
    fresh();
    unit_t& a = add(0, {0, 1});
    unit_t& t = add(1, {4, 1});
    // The distracting foe is not the target, which stands four cells away: being next to the
    // shooter is enough.
    add(1, {1, 1});
    EXPECT_EQ(lines(run(a, t, 3904).txt), std::vector<std::string>{"<c=r>-4</c>\tDistracted by an adjacent foe"});
}

TEST_F(BtlRmod, FirstTargetBonusSmitesAndHurtFoes)
{
    // The condition's id less 1000 is the id of the power made for it here.
    Pwr& p1135 = mk_pwr(fid::pcond_first_atk_20 - 1000, u"Opening Blow");
    (void)p1135;
    unit_t& a = add(0, {1, 1}, {fid::pcond_first_atk_20});
    unit_t& t = add(1, {2, 1});
    // 5 + 20 from the condition. The next call sets n_out to 1 and the bonus is gone, so it
    // belongs to the first target only.
    EXPECT_EQ(run(a, t, act_strike).r.atk, 25);
    EXPECT_EQ(run(a, t, act_strike, 15, [](do_act_t& c, atk_info_t&) { c.n_out = 1; }).r.atk, 5);
    // Removed so that the smite sums below are not raised by 20.
    a.conds.conds.erase(fid::pcond_first_atk_20);

    // Smites: charisma modifier 14, capped at 10 under "hr_smites"; damage by class-8 levels.
    act_t& smite = mk_act(3905, 0, 1, 0, u"Smite");
    smite.tgt_aln = 11;  // any evil
    pwrs_smite = {3905};
    give(a, 3905);
    a.drv[drv_abi_mod + 5] = 14;
    t.aln = 8;
    a.cls = 8, a.lv = 3;
    hr_smites = 1;
    out_t o = run(a, t, act_strike);
    // 5 + 10, as the house rule caps the modifier of 14. With the rule off the full 14 counts and
    // the attack is 19.
    EXPECT_EQ(o.r.atk, 15);
    EXPECT_EQ(o.r.dmgs.front().bonus, 12);  // 3 levels x (0 + 4)
    // The smite damage is also kept in a global, which must agree with the bonus on the record.
    EXPECT_EQ(act_smite_bonus, 12);
    hr_smites = 0;
    o = run(a, t, act_strike);
    EXPECT_EQ(o.r.atk, 19);
    EXPECT_EQ(o.r.dmgs.front().bonus, 3);  // 3 levels x (0 + 1)
    t.aln = 2;  // good: no smite
    EXPECT_EQ(run(a, t, act_strike).r.atk, 5);
    t.aln = 0;  // no alignment: no smite
    EXPECT_EQ(run(a, t, act_strike).r.atk, 5);

    // Hurt foes: exactly half counts as at most half.
    mk_pwr(fid::pwr_hurt_foe_1, u"Finish Them");
    give(a, fid::pwr_hurt_foe_1);
    a.pwrs.remove(3905);
    // The maximum is 20, so 10 hit points qualify for +1 attack and +2 damage, while 11 is just
    // over half and gets neither.
    for (const auto& [hp, want_atk, want_bns] : {std::tuple{10, 6, 2}, std::tuple{11, 5, 0}}) {
        t.hp = hp;
        o = run(a, t, act_strike);
        EXPECT_EQ(o.r.atk, want_atk) << hp;
        EXPECT_EQ(o.r.dmgs.front().bonus, want_bns) << hp;
    }
}

TEST_F(BtlRmod, PowerAttackSpendsOnlyTheSpareMargin)
{
    hr_no_bab = 1;  // half the level: level 20 gives 10
    unit_t& a = add(0, {1, 1});
    unit_t& t = add(1, {2, 1});
    a.lv = 20;
    // An ASSERT, because the -20 row below expects exactly this limit and would mean nothing with
    // another base attack bonus.
    ASSERT_EQ(u_bab(a), 10);
    mk_pwr(fid::pwr_pwr_atk_melee, u"Power Attack");
    give(a, fid::pwr_pwr_atk_melee);
    struct row_t {
        int32_t value, rec_flags, bonus;
    };
    // Attack +5 against 2 (3 above): 4; two-handed 8; against 20: no spare margin; against -20: the
    // base attack bonus bounds it.
    const row_t rows[] = {{2, 0, 4}, {2, 0x40000, 8}, {20, 0, 0}, {-20, 0, 10}};
    for (const row_t& k : rows) {
        // The flags go on the weapon entry of the record; 0x40000 marks it two-handed and turns
        // the 4 into 8.
        const out_t o = run(a, t, act_strike, k.value, [&](do_act_t&, atk_info_t& r) { r.entry.flags = k.rec_flags; });
        EXPECT_EQ(o.r.dmgs.front().bonus, k.bonus) << k.value << " " << k.rec_flags;
        EXPECT_EQ(o.r.atk, 5) << "no attack penalty";
    }
}

TEST_F(BtlRmod, MultipliedDamageAndBadDice)
{
    act_t& cleave = mk_act(fid::pwr_act_59, 1, 1, 1, u"Mighty Blow");
    dmg_term_t w;
    // With a weapon count, the sides field serves as the multiplier: times 3 turns a count of 2
    // and a bonus of 2 into 6 and 6.
    w.count = dmg_cnt_wpn, w.sides = 3;
    cleave.dmgs = {w};
    unit_t& a = add(0, {1, 1});
    unit_t& t = add(1, {2, 1});
    const auto with = [&](int32_t count, int32_t bonus) {
        // Captures by value, since the returned function runs after with() has ended.
        return [=](do_act_t&, atk_info_t& r) {
            r.dmgs.front().count = count;
            r.dmgs.front().bonus = bonus;
        };
    };
    out_t o = run(a, t, fid::pwr_act_59, 15, with(2, 2));
    EXPECT_EQ(o.r.dmgs.front().count, 6);
    EXPECT_EQ(o.r.dmgs.front().bonus, 6);
    // The multiplier power: its "v"; 0 or below falls back to the term's own.
    Pwr& p60 = mk_pwr(fid::pwr_dmg_mult_59, u"Heavy Blows");
    give(a, fid::pwr_dmg_mult_59);
    // A "v" of 4 replaces the term's 3 and gives 2 x 4 = 8; 0 and -5 are ignored, so 2 x 3 = 6.
    for (const auto& [v, want] : {std::pair{4, 8}, std::pair{0, 6}, std::pair{-5, 6}}) {
        p60.v = v;
        EXPECT_EQ(run(a, t, fid::pwr_act_59, 15, with(2, -1)).r.dmgs.front().count, want) << v;
    }
    // A negative bonus is not multiplied; counts below -9 and huge ones do no harm.
    p60.v = 1000000;
    // 1000000 x 1000000 does not fit in 32 bits, so the count must stop at INT32_MAX instead of
    // wrapping.
    o = run(a, t, fid::pwr_act_59, 15, with(1000000, -1));
    EXPECT_EQ(o.r.dmgs.front().count, INT32_MAX);
    EXPECT_EQ(o.r.dmgs.front().bonus, -1);
    o = run(a, t, fid::pwr_act_59, 15, with(-12, 3));
    EXPECT_EQ(o.r.dmgs.front().count, -12);
}

TEST_F(BtlRmod, ConcealmentAndDefencePowers)
{
    unit_t& a = add(0, {1, 1});
    unit_t& t = add(1, {2, 1});
    cond_app_t c;
    c.id = fid::pcond_miss_1510;
    c.value = 20;
    // Conditions are stored under their own id, so key and c.id must match.
    t.conds.conds[c.id] = c;
    out_t o = run(a, t, act_strike);
    EXPECT_EQ(o.r.miss_pct, 20);
    EXPECT_NE(o.txt.find("<c=r>-20%</c>\tConcealment"), std::string::npos) << o.txt;
    t.conds.conds[c.id].value = 50;
    EXPECT_NE(run(a, t, act_strike).txt.find("<c=r>-50%</c>\tTotal concealment"), std::string::npos);
    // Erased because the next check compares the whole list of lines.
    t.conds.conds.erase(c.id);

    // A defence power of the target against the attacker's kind raises the value, shown negative;
    // a marker value stays a marker.
    Pwr& ward = mk_pwr(3721, u"Wary of Beasts");
    // ns3 lists the attacker kinds the ward works against. Kind 61 raises the value from 15 to 17;
    // kind 62, tried last, leaves it at 15.
    ward.func = 2, ward.v = 2, ward.ns3 = {61};
    a.mon = 61;
    give(t, 3721);
    o = run(a, t, act_strike);
    EXPECT_EQ(o.value, 17);
    EXPECT_EQ(lines(o.txt), std::vector<std::string>{"<c=r>-2</c>\tWary of Beasts"});
    // 1000000000 is a marker rather than a number to beat, so adding 2 would break its meaning.
    EXPECT_EQ(run(a, t, act_strike, 1000000000).value, 1000000000);
    a.mon = 62;
    EXPECT_EQ(run(a, t, act_strike).value, 15);
}

TEST_F(BtlRmod, CoverByLevelAndHalvedForReflexActions)
{
    // Static so that the lambda below can use the array without a capture. Ids 1 to 3 select the
    // three cover levels and other ids have no tile.
    static tile2_t tiles[3];
    tiles[0].flags = 0x400, tiles[1].flags = 0x800, tiles[2].flags = 0x1000;
    const loc_tile_lookup_t old = loc_tile_hook_set([](int32_t id) -> const tile2_t* {
        return id >= 1 && id <= 3 ? &tiles[id - 1] : nullptr;
    });
    struct row_t {
        int32_t tile, act;
        std::string want;
    };
    const row_t rows[] = {
        {1, act_strike, "<c=r>-2</c>\tPartial cover"}, {2, act_strike, "<c=r>-4</c>\tCover"},
        {3, act_strike, "<c=r>-8</c>\tHeavy cover"},   {1, act_dodge, "<c=r>-1</c>\tPartial cover"},
        {2, act_dodge, "<c=r>-2</c>\tCover"},          {3, act_dodge, "<c=r>-4</c>\tHeavy cover"},
    };
    for (const row_t& k : rows) {
        fresh();
        unit_t& a = add(0, {1, 1});
        unit_t& t = add(1, {2, 1});
        btl->map.tiles.at(t.pos) = k.tile;
        EXPECT_EQ(lines(run(a, t, k.act).txt), std::vector<std::string>{k.want}) << k.tile << " " << k.act;
        // The preview must reach the same number as the text. Cover is the only modifier in these
        // positions, so the sum equals the single line's value.
        int32_t sum = 0, miss = 0;
        btl_order_t o;
        o.id = k.act;
        act_roll_mod_sum(a, t, o, *pwr_by_id(k.act).as_act(), sum, miss);
        EXPECT_EQ(sum, std::stoi(k.want.substr(5)));
    }
    // Reached even when a row fails, because the loop uses only EXPECT; an ASSERT there would
    // return early and leave the test tiles hooked in.
    loc_tile_hook_set(old);
}

TEST_F(BtlRmod, ChargesStraightAheadWithTheirPowers)
{
    // Facing is an index into dirs, so the entry pointing to +x is looked up rather than assumed.
    int32_t east = -1;
    for (size_t i = 0; i < dirs.size(); ++i)
        if (dirs[i].dx == 1 && dirs[i].dy == 0)
            east = int32_t(i);
    for (int32_t id : {fid::pwr_charge_4, fid::pwr_charge_2, fid::pwr_charge_push, fid::pwr_charge_trip})
        mk_pwr(id, id == fid::pwr_charge_4 ? u"Crushing Charge" : u"Charger");
    struct row_t {
        pt_t t_pos;
        std::vector<int32_t> pwrs;
        uint32_t a_cflags;
        int32_t atk, bonus, count;  // attack and first term after the call
        bool charged;
    };
    // A plain charge gives +1 attack and +1 damage, so 5 becomes 6. One and two cells ahead both
    // count, three do not. The push power leaves the attack at 6 and brings the damage bonus to
    // 11.
    const row_t rows[] = {
        {{2, 1}, {}, 0, 6, 1, 1, true},
        {{3, 1}, {fid::pwr_charge_4}, 0, 9, 4, 1, true},
        {{2, 1}, {fid::pwr_charge_2}, 0, 7, 2, 1, true},
        {{2, 1}, {fid::pwr_charge_push}, 0, 6, 11, 1, true},
        {{2, 1}, {3724}, 0, 6, 1, 2, true},  // the bundled lance charge doubles the dice
        {{4, 1}, {}, 0, 5, 0, 1, false},     // three cells ahead
        {{2, 2}, {}, 0, 5, 0, 1, false},     // not straight ahead
        {{2, 1}, {}, 0x1, 5, 0, 1, false},   // may not move
    };
    for (const row_t& k : rows) {
        fresh();
        unit_t& a = add(0, {1, 1}, {}, k.a_cflags);
        a.btl.facing = east;
        unit_t& t = add(1, k.t_pos);
        for (int32_t p : k.pwrs)
            give(a, p);
        const out_t o = run(a, t, act_strike);
        EXPECT_EQ(o.r.atk, k.atk) << o.txt;
        EXPECT_EQ(o.r.dmgs.front().bonus, k.bonus) << o.txt;
        EXPECT_EQ(o.r.dmgs.front().count, k.count) << o.txt;
        EXPECT_EQ(o.charge != 0, k.charged);
    }
    fresh();
    unit_t& a = add(0, {1, 1});
    a.btl.facing = east;
    unit_t& t = add(1, {2, 1});
    give(a, fid::pwr_charge_push);
    out_t o = run(a, t, act_strike);
    // An ASSERT, since the next line reads the first element.
    ASSERT_EQ(o.r.pairs.size(), 1u);
    EXPECT_EQ(o.r.pairs[0].a, 1);  // pushed back a cell
    EXPECT_EQ(o.r.crit_pairs.size(), 1u);
    // Taken away so that the trip power's damage bonus of 6 is measured without the push power's
    // share.
    a.pwrs.remove(fid::pwr_charge_push);
    give(a, fid::pwr_charge_trip);
    o = run(a, t, act_strike);
    EXPECT_TRUE(cond_apps_has(o.r.conds, fid::cond_prone, 0, false));
    EXPECT_EQ(o.r.dmgs.front().bonus, 6);
}

TEST_F(BtlRmod, TeamworkCountsAlertAlliesBesideTheTarget)
{
    mk_pwr(fid::pwr_teamwork_atk, u"Teamwork");
    mk_pwr(fid::pwr_teamwork_dmg, u"Pack Tactics");
    // No ally stands at (3, 1), opposite the attacker, so flanking cannot add to the sums. Two
    // allies count, for +1 each: the far one is three cells from the target and the dazed one is
    // not alert.
    unit_t& a = add(0, {1, 1});
    unit_t& t = add(1, {2, 1});
    unit_t& b = add(0, {2, 2});
    unit_t& c = add(0, {3, 2});
    unit_t& far = add(0, {5, 1});
    unit_t& dazed = add(0, {3, 0}, {}, 0x100);
    // The attacker is left out: the bonus comes from the allies' powers, not its own.
    for (unit_t* u : {&b, &c, &far, &dazed})
        give(*u, fid::pwr_teamwork_atk);
    out_t o = run(a, t, act_strike);
    EXPECT_EQ(o.r.atk, 7);
    EXPECT_EQ(o.r.dmgs.front().bonus, 0);
    give(b, fid::pwr_teamwork_dmg);
    give(c, fid::pwr_teamwork_dmg);
    o = run(a, t, act_strike);
    EXPECT_EQ(o.r.dmgs.front().bonus, 5);
    // Only while the battle has no result.
    btl_st().result = btl_res::won;
    EXPECT_EQ(run(a, t, act_strike).r.atk, 5);
}

TEST_F(BtlRmod, ModifiersByActionId)
{
    mk_act(fid::pwr_mnv_95, 6, 1, 5, u"Shove");
    mk_act(fid::pwr_act_open_guard, 9, 1, 7, u"Open Guard");
    mk_act(fid::pwr_act_432, 3, 1, 3, u"Lightning Touch");
    unit_t& a = add(0, {1, 1});
    unit_t& t = add(1, {2, 1});
    // Two sizes larger gives +8 and, further down, one size smaller gives -4, so each step is
    // worth 4; equal sizes add no line.
    a.drv[drv_sz] = 6, t.drv[drv_sz] = 4;
    EXPECT_EQ(lines(run(a, t, fid::pwr_mnv_95).txt), std::vector<std::string>{"<c=g>+8</c>\tLarger than the target"});
    t.drv[drv_sz] = 7;
    EXPECT_EQ(lines(run(a, t, fid::pwr_mnv_95).txt), std::vector<std::string>{"<c=r>-4</c>\tSmaller than the target"});
    t.drv[drv_sz] = 6;
    EXPECT_EQ(lines(run(a, t, fid::pwr_mnv_95).txt), std::vector<std::string>{});
    struct row_t {
        int32_t intel, no_int;
        std::vector<std::string> want;
    };
    // The last row keeps the low score of 2 but marks the ability as absent, and that removes the
    // penalty altogether.
    const row_t rows[] = {{2, 0, {"<c=r>-8</c>\tAnimal wits"}}, {10, 0, {"<c=r>-4</c>\tNot humanoid"}}, {2, 1, {}}};
    for (const row_t& k : rows) {
        t.drv[drv_abi + 3] = k.intel;
        t.drv[drv_abi_none + 3] = k.no_int;
        EXPECT_EQ(lines(run(a, t, fid::pwr_act_open_guard).txt), k.want) << k.intel;
    }
    // The same action on an ordinary target first, to show that the +3 comes from the target's
    // kind.
    EXPECT_EQ(lines(run(a, t, fid::pwr_act_432).txt), std::vector<std::string>{});
    t.mon = fid::mon_mon_cond_114;
    EXPECT_EQ(lines(run(a, t, fid::pwr_act_432).txt), std::vector<std::string>{"<c=g>+3</c>\tConductive target"});
}

TEST_F(BtlRmod, SneakAttackNeedsAnOpenTargetAndNoMissChance)
{
    mk_pwr(fid::pwr_cf_sneak, u"Sneak Attack");
    unit_t& a = add(0, {1, 1});
    unit_t& t = add(1, {2, 1}, {}, 0x100);  // denied its dexterity
    give(a, fid::pwr_cf_sneak);
    out_t o = run(a, t, act_strike);
    EXPECT_EQ(o.r.sneak, 1);
    EXPECT_NE(o.txt.find("Damage roll modifiers</hn><c=g>+1d6</c>\tSneak Attack"), std::string::npos) << o.txt;
    // Guarded, but flanked.
    t.conds.flags = 0;
    // Checked before the ally arrives, so that the next result can only come from flanking.
    EXPECT_EQ(run(a, t, act_strike).r.sneak, 0);
    add(0, {3, 1});
    EXPECT_EQ(run(a, t, act_strike).r.sneak, 1);
    // A miss chance or trait 5 spoils it.
    cond_app_t c;
    c.id = fid::pcond_miss_1510;
    c.value = 20;
    t.conds.conds[c.id] = c;
    // The flanking ally is still in place, so the miss chance alone cancels the sneak attack; it
    // is then erased to test the trait by itself.
    EXPECT_EQ(run(a, t, act_strike).r.sneak, 0);
    t.conds.conds.erase(c.id);
    t.traits.push_back(fid::trait_tr_no_crit);
    EXPECT_EQ(run(a, t, act_strike).r.sneak, 0);
}

TEST_F(BtlRmod, AlignmentDiceByClassPower)
{
    Pwr& p = mk_pwr(fid::pwr_align_dmg_11, u"Holy Wrath");
    // The hundreds hold the number of dice and the rest their sides.
    p.v = 206;  // 2d6
    unit_t& a = add(0, {1, 1});
    unit_t& t = add(1, {2, 1});
    give(a, fid::pwr_align_dmg_11);
    // Puts a weapon on the record, which run() leaves without one.
    const auto armed = [](int32_t enh) {
        return [=](do_act_t&, atk_info_t& r) {
            r.weapon.id = fid::itm_tpl_n_unarm;
            r.weapon.enh = enh;
        };
    };
    struct row_t {
        int32_t aln, enh;
        size_t terms;
        int32_t count;
    };
    // Evil targets only; the enhancement scales the count by (e < 2 ? 2 : e + 1) / 2.
    const row_t rows[] = {{8, 0, 2, 2}, {8, 3, 2, 4}, {2, 0, 1, 1}, {0, 0, 1, 1}};
    for (const row_t& k : rows) {
        t.aln = k.aln;
        const out_t o = run(a, t, act_strike, 15, armed(k.enh));
        ASSERT_EQ(o.r.dmgs.size(), k.terms) << k.aln;
        // For evil targets the last term is the added one: 2 x 2 / 2 = 2 dice at enhancement 0 and
        // 2 x 4 / 2 = 4 at 3. Otherwise it is still the base 1d8, with a count of 1.
        EXPECT_EQ(o.r.dmgs.back().count, k.count) << k.aln << " " << k.enh;
        if (k.terms == 2)
            EXPECT_NE(o.txt.find("\tHoly Wrath"), std::string::npos) << o.txt;
    }
    // Without a weapon nothing is added.
    t.aln = 8;
    EXPECT_EQ(run(a, t, act_strike).r.dmgs.size(), 1u);
}

TEST_F(BtlRmod, NoAttackRollKeepsOnlyTheDamageLines)
{
    act_t& touch = mk_act(3906, 1, 1, 0, u"Healing Touch");
    (void)touch;
    mk_pwr(fid::pwr_helpless_dmg, u"Coup de Grace");
    unit_t& a = add(0, {1, 1});
    // Prone and helpless on purpose: with a roll this target gives two +4 lines, so their absence
    // below is a real result.
    unit_t& t = add(1, {2, 1}, {fid::cond_prone}, 0x200);
    give(a, fid::pwr_helpless_dmg);
    // No defence to roll against, or a value that applies without a roll: no attack lines and no
    // change to the attack bonus; the damage still counts.
    for (const auto& [id, value] : {std::pair{3906, 15}, std::pair{act_strike, -1000000000}}) {
        const out_t o = run(a, t, id, value);
        EXPECT_EQ(o.r.atk, 5) << id;
        EXPECT_EQ(o.txt, "\n<dy=8><hn c=a>Damage roll modifiers</hn><c=g>+10</c>\tCoup de Grace") << id;
        EXPECT_EQ(o.r.dmgs.front().bonus, 10);
    }
    // With a roll both texts show, the damage after the attack.
    const out_t o = run(a, t, act_strike);
    EXPECT_EQ(o.txt, "\n<dy=8><hn c=a>Attack roll modifiers</hn><c=g>+4</c>\tHelpless target\n"
                     "<c=g>+4</c>\tProne target\n"
                     "<dy=8><hn c=a>Damage roll modifiers</hn><c=g>+10</c>\tCoup de Grace");
}

TEST_F(BtlRmod, FavouredEnemyDamageGrowsWithTheLevelUnderItsHouseRule)
{
    // SetUp does not save this rule, so the case restores it itself.
    const int32_t saved = hr_fav_enm;
    rmod_hooks().fav_enm_bns = [](const unit_t&, const unit_t& t) { return t.mon == 61 ? 2 : 0; };
    unit_t& a = add(0, {1, 1});
    unit_t& t = add(1, {2, 1});
    a.lv = 12;
    struct row_t {
        int32_t mon, rule, act, bonus;
    };
    // Bundled "_hr_fav_enm_lvs" 5: level 12 adds 2. Only weapon attacks ("atk" 1 and 2) get it.
    const row_t rows[] = {{61, 0, act_strike, 2}, {61, 1, act_strike, 4}, {62, 1, act_strike, 0},
                          {61, 1, fid::pwr_mnv_99, 0}};
    // With the rule on, level 12 adds 12 / 5 = 2 to the hook's 2, giving 4. A kind without a base
    // bonus gets no level share either, and the trip has an atk of 6, so it gets nothing.
    for (const row_t& k : rows) {
        t.mon = k.mon;
        hr_fav_enm = k.rule;
        const out_t o = run(a, t, k.act);
        EXPECT_EQ(o.r.dmgs.front().bonus, k.bonus) << k.mon << " " << k.rule << " " << k.act;
        // Also checked for rows expecting 0, so an amount left over from the row before would be
        // noticed.
        EXPECT_EQ(act_fe_bonus, k.bonus);
        if (k.bonus > 0)
            EXPECT_NE(o.txt.find("<c=g>+" + std::to_string(k.bonus) + "</c>\tFavoured enemy"), std::string::npos) << o.txt;
    }
    hr_fav_enm = saved;
}

// The attacker's own favoured enemies, read with the seam left to the game: one step against the
// target's creature type adds 2 to a weapon blow's damage; another type adds nothing.
TEST_F(BtlRmod, TheAttackersOwnFavouredEnemyAddsTwoAStep)
{
    ASSERT_FALSE(rmod_hooks().fav_enm_bns) << "the game's own road";
    const int32_t saved = hr_fav_enm;
    // Switched off so that the level adds nothing and the step alone is measured.
    hr_fav_enm = 0;
    unit_t& a = add(0, {1, 1});
    unit_t& t = add(1, {2, 1});
    for (const bool fav : {true, false}) {
        // The two lists run side by side: a creature type and, at the same index, its number of
        // steps.
        a.fav_enms = {t.creature_tp() + (fav ? 0 : 1)};
        a.fav_enms_n = {1};
        const out_t o = run(a, t, act_strike);
        EXPECT_EQ(o.r.dmgs.front().bonus, fav ? 2 : 0) << fav;
        EXPECT_EQ(o.txt.find("<c=g>+2</c>\tFavoured enemy") != std::string::npos, fav) << o.txt;
    }
    hr_fav_enm = saved;
}

// The preview's sum is the attack sum of the full modifiers for every part it covers.
TEST_F(BtlRmod, PreviewSumMatchesTheModifiersOverSeededPositions)
{
    mk_pwr(fid::pwr_shot_in_melee, u"Close Shot");
    // A fixed seed repeats the same layouts from run to run, and the round number in the messages
    // points to the failing one.
    crt_srand(46);
    for (int32_t n = 0; n < 200; ++n) {
        fresh();
        const auto cell = [] { return pt_t{int32_t(rnd_below(9)), int32_t(rnd_below(5))}; };
        unit_t& a = add(0, cell(), rnd_below(4) == 0 ? std::vector<int32_t>{fid::cond_prone} : std::vector<int32_t>{});
        unit_t& t = add(1, cell(), rnd_below(2) == 0 ? std::vector<int32_t>{fid::cond_prone} : std::vector<int32_t>{},
                        rnd_below(3) == 0 ? 0x200u : 0u);
        // Adds none to three bystanders of either side, which brings flanking, melee and
        // distraction into play. Nothing keeps the drawn cells apart.
        for (int32_t k = int32_t(rnd_below(4)); k > 0; --k)
            add(int32_t(rnd_below(2)), cell());
        if (rnd_below(2) == 0)
            give(a, fid::pwr_shot_in_melee);
        // Draws from -1 to 7, where -1 is no direction.
        a.btl.facing = int32_t(rnd_below(9)) - 1;  // some stand to charge
        const int32_t ids[] = {act_strike, act_shot, fid::pwr_mnv_99};
        const int32_t id = ids[rnd_below(3)];
        btl_order_t o;
        o.id = id;
        int32_t sum = 0, miss = 0;
        // Both calls see the same untouched field, so any difference lies in the calculation and
        // not in the position.
        act_roll_mod_sum(a, t, o, pwr_by_id(id).as_act()[0], sum, miss);
        const out_t r = run(a, t, id);
        EXPECT_EQ(sum, r.r.mod_sum) << n << ": " << r.txt;
        EXPECT_EQ(miss, r.r.miss_pct) << n;
    }
}

}  // namespace roll_modifiers_test
