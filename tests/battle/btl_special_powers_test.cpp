// Tests of powers by id: the outcome table row by row, the effects' edge cases on small battle
// fields, the preview values with their two sentinels, and the verbs.
#include "btl_spec_fixture.h"

#include <functional>

#include "battle/resolve/btl_valid.h"
#include "battle/roll_seed.h"
#include "units/combat/u_conds.h"

namespace {

using namespace btl_spec_fx;

// The units and cells an outcome row works on.
struct spec_world_t {
    unit_t* a = nullptr;  // actor at (1, 1), side 0
    unit_t* t = nullptr;  // target at (3, 1), side 1
    unit_t* f = nullptr;  // fallen ally at (5, 2)
    pt_t cell{2, 3};      // an empty cell
    eff_area_t* area = nullptr;  // the area a row lays, if any
    std::vector<std::string> calls;  // hook calls seen
};

// Outcome row: a kind and power, what the row sets up, whether the outcome is handled and what
// must then be true.
struct outcome_row_t {
    const char* name;
    int32_t kind;
    int32_t pwr;
    std::function<void(spec_world_t&)> setup;
    bool handled;
    std::function<void(spec_world_t&)> check;
};

void no_setup(spec_world_t&) {}

class SpecOutcomes : public SpecTest, public ::testing::WithParamInterface<outcome_row_t> {};

TEST_P(SpecOutcomes, TableRow)
{
    const outcome_row_t& row = GetParam();
    spec_world_t w;
    w.a = &add("Ana", 0, {1, 1});
    w.t = &add("Orc", 1, {3, 1});
    w.f = &add("Bo", 0, {5, 2}, 0);
    spec_hooks().mnv_outcome = [&w](do_act_t&, int32_t, unit_t&, const act_outcome_t&) {
        w.calls.push_back("mnv");
        return false;
    };
    spec_hooks().summon_at = [&w](unit_t& a, int32_t p, pt_t c) {
        w.calls.push_back("summon " + spec_ascii(a.name) + " " + std::to_string(p) + " " + std::to_string(c.x) + "," +
                          std::to_string(c.y));
    };
    spec_hooks().animate_dead = [&w](unit_t& a, unit_t& f, int32_t p) {
        w.calls.push_back("raise " + spec_ascii(a.name) + " " + spec_ascii(f.name) + " " + std::to_string(p));
    };
    row.setup(w);
    unit_t* u = nullptr;
    pt_t at = w.cell;
    if (row.kind == ok_unit)
        u = w.t, at = w.t->pos;
    else if (row.kind == ok_fallen)
        u = w.f, at = w.f->pos;
    else if (row.kind == ok_area)
        at = w.area != nullptr ? w.area->cells.front() : w.cell;
    EXPECT_EQ(outcome(*w.a, row.pwr, row.kind, at, u, w.area), row.handled);
    row.check(w);
}

// A web of two cells at (2, 3) and (3, 3) in the row's world.
void lay_web(spec_world_t& w)
{
    w.area = area_create(w.a, fid::pwr_area_web, {{2, 3}, {3, 3}});
}

const outcome_row_t outcome_rows[] = {
    {"cell_light", ok_cell, p_light, no_setup, true,
     [](spec_world_t& w) {
         ASSERT_EQ(bf_objs().size(), 1u);
         EXPECT_EQ(bf_objs()[0].pwr, p_light);
         EXPECT_EQ((pt_t{bf_objs()[0].x, bf_objs()[0].y}), w.cell);
     }},
    {"cell_darkness", ok_cell, p_dark, no_setup, true,
     [](spec_world_t&) {
         ASSERT_EQ(bf_objs().size(), 1u);
         EXPECT_EQ(bf_objs()[0].pwr, p_dark);
     }},
    {"cell_switch_2900", ok_cell, fid::pwr_ord_end_area,
     [](spec_world_t& w) { bf_objs().push_back({p_lamp, 5, 0, w.cell.x, w.cell.y, w.a}); }, true,
     [](spec_world_t&) { EXPECT_EQ(bf_objs()[0].flags & bfo_off, bfo_off); }},
    {"cell_other", ok_cell, p_plain, no_setup, false, [](spec_world_t&) { EXPECT_TRUE(bf_objs().empty()); }},
    {"unit_maneuver_first", ok_unit, fid::pwr_area_clear,
     [](spec_world_t& w) {
         w.t->btl.sum.summoner = w.a;
         spec_hooks().mnv_outcome = [&w](do_act_t&, int32_t, unit_t&, const act_outcome_t&) {
             w.calls.push_back("mnv");
             return true;
         };
     },
     true,
     [](spec_world_t& w) {
         EXPECT_EQ(w.calls, std::vector<std::string>{"mnv"});
         EXPECT_EQ(w.t->hp, 10);  // not banished
     }},
    {"unit_detect", ok_unit, p_detect, no_setup, true,
     [](spec_world_t& w) {
         EXPECT_EQ(w.calls, std::vector<std::string>{"mnv"});
         EXPECT_EQ(w.t->btl.det_aura, p_detect);
         EXPECT_NE(spec_log().find("aura of Evil"), std::string::npos);
     }},
    {"unit_banish_151", ok_unit, fid::pwr_area_clear, [](spec_world_t& w) { w.t->btl.sum.summoner = w.a; }, true,
     [](spec_world_t& w) { EXPECT_EQ(w.t->hp, 0); }},
    {"unit_teleport_162", ok_unit, fid::pwr_teleport_rnd, no_setup, true,
     [](spec_world_t& w) {
         EXPECT_NE(w.t->pos, (pt_t{3, 1}));
         EXPECT_LE(std::max(std::abs(w.t->pos.x - 3), std::abs(w.t->pos.y - 1)), 4);
         EXPECT_LT(w.t->pos.y, 4);  // never into the wall row
     }},
    {"unit_restore_lesser_482", ok_unit, fid::pwr_restore_lesser,
     [](spec_world_t& w) { spec_give(*w.t, fid::cond_exh); }, true,
     [](spec_world_t& w) {
         EXPECT_FALSE(w.t->conds.has(fid::cond_exh));
         EXPECT_TRUE(w.t->conds.has(fid::cond_fat));
     }},
    {"unit_restore_483", ok_unit, fid::pwr_restore,
     [](spec_world_t& w) {
         spec_give(*w.t, 48);
         spec_give(*w.t, 40);
     },
     true,
     [](spec_world_t& w) {
         EXPECT_FALSE(w.t->conds.has(48));
         EXPECT_FALSE(w.t->conds.has(40));
     }},
    {"unit_restore_greater_484", ok_unit, fid::pwr_restore_greater,
     [](spec_world_t& w) {
         spec_give(*w.t, 48);
         spec_give(*w.t, 51);
         spec_give(*w.t, 40);
     },
     true,
     [](spec_world_t& w) {
         EXPECT_FALSE(w.t->conds.has(48));
         EXPECT_FALSE(w.t->conds.has(51));
         EXPECT_TRUE(w.t->conds.has(40));
         EXPECT_EQ(spec_log().find("Cursed"), std::string::npos);  // no log lines
     }},
    {"unit_dispel_610", ok_unit, fid::pwr_dispel, [](spec_world_t& w) { spec_give(*w.t, 3, w.t, p_bless); }, true,
     [](spec_world_t& w) {
         // A caster-level check against the blessing, whatever its result.
         EXPECT_NE(spec_log().find("Blessed: Caster level check"), std::string::npos);
         (void)w;
     }},
    {"unit_dispel_1087", ok_unit, fid::pwr_dispel_song,
     [](spec_world_t& w) {
         spec_give(*w.t, 3, w.t, p_bless);
         w.a->cls = 11;
         w.a->lv = 30;  // d20 + 30 always beats 0 + 11
     },
     true, [](spec_world_t& w) { EXPECT_FALSE(w.t->conds.has(3)); }},
    {"unit_other", ok_unit, 2, no_setup, false,
     [](spec_world_t& w) { EXPECT_EQ(w.calls, std::vector<std::string>{"mnv"}); }},
    {"fallen_resurrect_165", ok_fallen, fid::pwr_spl_call_back, no_setup, true,
     [](spec_world_t& w) {
         EXPECT_GT(w.f->hp, 0);
         EXPECT_NE(spec_log().find("back on its feet. "), std::string::npos);
     }},
    {"fallen_animate_150", ok_fallen, fid::pwr_act_animate_dead, no_setup, true,
     [](spec_world_t& w) { EXPECT_EQ(w.calls, std::vector<std::string>{"raise Ana Bo 150"}); }},
    {"fallen_other", ok_fallen, p_plain, no_setup, false,
     [](spec_world_t& w) {
         EXPECT_TRUE(w.calls.empty());
         EXPECT_EQ(w.f->hp, 0);
     }},
    {"area_clear_151", ok_area, fid::pwr_area_clear, lay_web, true,
     [](spec_world_t&) {
         EXPECT_EQ(area_at({2, 3}), nullptr);
         EXPECT_NE(area_at({3, 3}), nullptr);
         EXPECT_NE(spec_log().find("cleared. "), std::string::npos);
     }},
    {"area_clear_web", ok_area, p_cut, lay_web, true,
     [](spec_world_t&) {
         EXPECT_EQ(area_at({2, 3}), nullptr);
         EXPECT_NE(area_at({3, 3}), nullptr);
     }},
    {"area_ignite", ok_area, p_fire, lay_web, true,
     [](spec_world_t&) {
         EXPECT_EQ(area_at({2, 3}), nullptr);
         EXPECT_EQ(area_at({3, 3}), nullptr);
         EXPECT_NE(spec_log().find("ablaze. "), std::string::npos);
     }},
    {"area_other", ok_area, p_plain, lay_web, false, [](spec_world_t&) { EXPECT_NE(area_at({2, 3}), nullptr); }},
    {"empty_summon", ok_empty, p_summon, no_setup, true,
     [](spec_world_t& w) { EXPECT_EQ(w.calls, std::vector<std::string>{"summon Ana 750 2,3"}); }},
    {"empty_teleport_162", ok_empty, fid::pwr_teleport_rnd, no_setup, true,
     [](spec_world_t& w) { EXPECT_EQ(w.a->pos, (pt_t{2, 3})); }},
    {"empty_teleport_392", ok_empty, fid::pwr_teleport_392, no_setup, true,
     [](spec_world_t& w) { EXPECT_EQ(w.a->pos, (pt_t{2, 3})); }},
    {"empty_glide_2467", ok_empty, fid::pwr_teleport_2467, no_setup, true,
     [](spec_world_t& w) { EXPECT_EQ(w.a->pos, (pt_t{2, 3})); }},
    {"empty_other", ok_empty, p_plain, no_setup, false,
     [](spec_world_t& w) {
         EXPECT_EQ(w.a->pos, (pt_t{1, 1}));
         EXPECT_TRUE(w.calls.empty());
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, SpecOutcomes, ::testing::ValuesIn(outcome_rows),
                         [](const ::testing::TestParamInfo<outcome_row_t>& i) { return std::string(i.param.name); });

using Spec = SpecTest;

// A banished summoned unit falls at once, in red over it; a unit that was not summoned only loses
// its first dispellable condition.
TEST_F(Spec, BanishDropsTheSummonedAndStripsOthers)
{
    unit_t& a = add("Ana", 0, {1, 1});
    unit_t& wolf = add("Wolf", 1, {2, 1});
    wolf.btl.sum.summoner = &add("Shaman", 1, {5, 1});
    unit_t& orc = add("Orc", 1, {3, 1});
    spec_give(orc, 5);
    spec_give(orc, 8);
    banish(wolf);
    EXPECT_EQ(wolf.hp, 0);
    EXPECT_EQ(floats, std::vector<std::string>{"Wolf:banished:" + std::to_string(0xFFEE3366u) + ":22"});
    EXPECT_NE(spec_log().find("banished. "), std::string::npos);
    banish(orc);
    EXPECT_EQ(orc.hp, 10);
    EXPECT_FALSE(orc.conds.has(5));
    EXPECT_TRUE(orc.conds.has(8));
    (void)a;
}

// A dispel finding no dispellable condition changes nothing and is not offered; a condition
// given by a power of another school or without a source is no candidate.
TEST_F(Spec, DispelWithoutCandidatesChangesNothing)
{
    unit_t& a = add("Ana", 0, {1, 1});
    unit_t& t = add("Orc", 1, {3, 1});
    spec_give(t, 3, &a, p_plain);  // not of the school
    spec_give(t, 5, nullptr, p_bless);  // no source unit
    const int32_t draws = rnd_last;
    dispel(a, t, false);
    EXPECT_TRUE(t.conds.has(3));
    EXPECT_TRUE(t.conds.has(5));
    EXPECT_EQ(rnd_last, draws);
    EXPECT_EQ(spec_log(), "");
    int32_t v = 0;
    EXPECT_TRUE(spec_unit_value(fid::pwr_dispel, a, t, v));
    EXPECT_EQ(v, 1000000000);
    EXPECT_EQ(act_tgt_value(btl_order_t{fid::pwr_dispel, 0, 3, 1, 0}, a, t), 1000000000);
}

// Ending one condition may end another that was also a candidate: that one is skipped, neither
// named nor rolled against.
TEST_F(Spec, DispelSkipsACandidateEndedMeanwhile)
{
    unit_t& a = add("Ana", 0, {1, 1});
    a.cls = 11;
    a.lv = 30;
    unit_t& t = add("Orc", 1, {3, 1});
    spec_give(t, 3, &t, p_bless);
    spec_give(t, 5, &t, p_bless);
    spec_give(t, 8, &t, p_bless);
    u_cond_hooks().btl_cond_hook = [](unit_t& u, int32_t id, bool started) {
        if (!started && id == 3)
            u.conds.end(5, 2);
    };
    int32_t v = 0;
    spec_unit_value(fid::pwr_dispel_song, a, t, v);
    EXPECT_EQ(v, 11);  // source caster level 0 + 11
    dispel(a, t, true);
    EXPECT_TRUE(t.conds.conds.empty());
    const std::string log = spec_log();
    EXPECT_NE(log.find("Blessed: "), std::string::npos);
    EXPECT_EQ(log.find("Hasted: "), std::string::npos);
    EXPECT_NE(log.find("Warded: "), std::string::npos);
}

// A dispel's check is d20 + the dispeller's level against the condition's caster level + 11.
TEST_F(Spec, DispelCheckIsAgainstCasterLevelPlusEleven)
{
    struct row_t {
        int32_t lv, d20;
        bool ends;
    };
    const row_t rows[] = {
        {1, 10, true},   // 11 against 0 + 11
        {1, 9, false},   // 10 against 11
        {5, 6, true},
        {5, 5, false},
        {12, 1, true},
    };
    for (const row_t& r : rows) {
        unit_t& a = add("Ana", 0, {1, 1});
        a.cls = 11;
        a.lv = r.lv;
        unit_t& t = add("Orc", 1, {3, 1});
        spec_give(t, 3, &t, p_bless);  // its source has caster level 0
        int32_t v = 0;
        spec_unit_value(fid::pwr_dispel_song, a, t, v);
        EXPECT_EQ(v, 11);
        next_d20({r.d20});
        dispel(a, t, true);
        EXPECT_EQ(!t.conds.has(3), r.ends) << "level " << r.lv << " rolls " << r.d20;
    }
}

// Resurrection with every cell around the fallen unit taken fails in red; the unit stays fallen.
TEST_F(Spec, ResurrectWithoutAFreeCellFails)
{
    unit_t& a = add("Ana", 0, {0, 0});
    unit_t& f = add("Bo", 0, {3, 1}, 0);
    int n = 0;
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 7; ++x)
            if (pt_t{x, y} != pt_t{0, 0})
                add(("U" + std::to_string(n++)).c_str(), 1, {x, y});
    resurrect(a, f);
    EXPECT_EQ(f.hp, 0);
    EXPECT_EQ(f.pos, (pt_t{3, 1}));
    EXPECT_NE(spec_log().find("<c=r>failed! </c>"), std::string::npos);
    EXPECT_EQ(spec_log().find("back on its feet"), std::string::npos);
}

// Power 482: exhaustion becomes fatigue; fatigue ends; ability damage heals by 1d4 or ends.
TEST_F(Spec, LesserRestorationSteps)
{
    unit_t& t = add("Orc", 1, {3, 1});
    spec_give(t, fid::cond_exh);
    restore_lesser(t);
    EXPECT_TRUE(t.conds.has(fid::cond_fat));
    EXPECT_FALSE(t.conds.has(fid::cond_exh));
    restore_lesser(t);
    EXPECT_FALSE(t.conds.has(fid::cond_fat));
    EXPECT_FALSE(t.conds.has(fid::cond_exh));

    // Damage of 100 always drops by the roll, with the green line; damage of 1 always ends.
    spec_give(t, 34, nullptr, 0, 100);
    restore_lesser(t);
    ASSERT_TRUE(t.conds.has(34));
    const int32_t healed = 100 - t.conds.get(34).value;
    EXPECT_GE(healed, 1);
    EXPECT_LE(healed, 4);
    EXPECT_EQ(floats.back(), "Orc:+" + std::to_string(healed) + " Strength:" + std::to_string(0xFF66EE99u) + ":16");
    t.conds.get(34).value = 1;
    restore_lesser(t);
    EXPECT_FALSE(t.conds.has(34));
}

// The game's own value rule of a special power: lesser restoration is offered on an ally only
// while it holds a condition the power cures, and then without a roll.
TEST_F(Spec, LesserRestorationIsOfferedOnlyForWhatItCures)
{
    ASSERT_FALSE(valid_hooks().spec_value) << "the game's own road";
    static_cast<act_t&>(*pwr_new(fid::pwr_restore_lesser, true)).n = Str(u"Lesser Restoration");
    unit_t& a = add("Ana", 0, {1, 1});
    unit_t& t = add("Bo", 0, {2, 1});
    const btl_order_t o{fid::pwr_restore_lesser, 0, 2, 1, 0};
    EXPECT_EQ(act_tgt_value(o, a, t), TGT_NONE);
    spec_give(t, fid::cond_exh);
    EXPECT_EQ(act_tgt_value(o, a, t), TGT_AUTO);
}

// Fire set to a web burns every connected web cell; a melee cut clears only the cell it hits.
TEST_F(Spec, IgniteBurnsTheWebCutClearsOneCell)
{
    unit_t& a = add("Ana", 0, {0, 0});
    const std::vector<pt_t> web{{2, 2}, {3, 2}, {4, 2}, {4, 3}};
    eff_area_t* w1 = area_create(&a, fid::pwr_area_web, web);
    ASSERT_NE(w1, nullptr);
    EXPECT_TRUE(outcome(a, p_cut, ok_area, {3, 2}, nullptr, w1));
    EXPECT_EQ(area_at({3, 2}), nullptr);
    for (pt_t p : {pt_t{2, 2}, pt_t{4, 2}, pt_t{4, 3}})
        EXPECT_NE(area_at(p), nullptr);

    eff_area_t* w2 = area_create(&a, fid::pwr_area_web, web);
    ASSERT_NE(w2, nullptr);
    EXPECT_TRUE(outcome(a, p_fire, ok_area, {2, 2}, nullptr, w2));
    for (pt_t p : web)
        EXPECT_EQ(area_at(p), nullptr);
}

// The target walk at a web cell: a melee cut strikes the enemy standing in it and leaves the web;
// on a web cell without one it cuts that cell free.
TEST_F(Spec, WalkCutsAWebOnlyWhereNoEnemyStands)
{
    unit_t& a = add("Ana", 0, {1, 2});
    add("Orc", 1, {2, 2});
    ASSERT_NE(area_create(&a, fid::pwr_area_web, {{2, 2}, {2, 3}}), nullptr);
    std::vector<std::string> seen;
    act_hooks().apply_unit = [&seen](do_act_t&, atk_info_t&, const act_outcome_t& o) {
        seen.push_back("unit " + spec_ascii(o.unit->name));
    };
    act_hooks().apply_other = [&seen](do_act_t& c, atk_info_t&, const act_outcome_t& o) {
        seen.push_back("kind " + std::to_string(o.kind));
        act_special_outcome(c, 0, *c.actor, o);
    };
    do_act_t c(a, btl_order_t{p_cut, 0, 2, 2, 0});
    const atk_info_t r;
    EXPECT_EQ(c.apply_at(r, {2, 2}), 1);
    EXPECT_EQ(seen, std::vector<std::string>{"unit Orc"});
    EXPECT_NE(area_at({2, 2}), nullptr);
    seen.clear();
    EXPECT_EQ(c.apply_at(r, {2, 3}), 1);
    EXPECT_EQ(seen, std::vector<std::string>{"kind 4"});
    EXPECT_EQ(area_at({2, 3}), nullptr);
}

// Preview values: both sentinels and a roll number for each kind.
TEST_F(Spec, PreviewValues)
{
    constexpr int32_t none = 1000000000, auto_ = -1000000000;
    unit_t& a = add("Ana", 0, {1, 1});
    unit_t& t = add("Orc", 1, {3, 1});
    unit_t& f = add("Bo", 0, {5, 2}, 0);
    unit_t& foe = add("Gob", 1, {5, 3}, 0);
    const pt_t c{2, 3};
    // Kind 1.
    EXPECT_EQ(spec_tile_value(p_light, a, c, nullptr), auto_);
    EXPECT_EQ(spec_tile_value(p_dark, a, c, nullptr), auto_);
    EXPECT_EQ(spec_tile_value(fid::pwr_ord_end_area, a, c, nullptr), none);
    bf_objs().push_back({p_lamp, 5, 0, c.x, c.y, &a});
    EXPECT_EQ(spec_tile_value(fid::pwr_ord_end_area, a, c, nullptr), auto_);
    EXPECT_EQ(spec_tile_value(p_plain, a, c, nullptr), none);
    // Kind 2: banish by the record's source and caster level.
    int32_t v = 0;
    EXPECT_TRUE(spec_unit_value(fid::pwr_area_clear, a, t, v));
    EXPECT_EQ(v, none);
    t.btl.sum = {&f, 750, 7, 0, 0};
    EXPECT_TRUE(spec_unit_value(fid::pwr_area_clear, a, t, v));
    EXPECT_EQ(v, 7);
    t.btl.sum.summoner = &a;
    EXPECT_TRUE(spec_unit_value(fid::pwr_area_clear, a, t, v));
    EXPECT_EQ(v, auto_);
    t.btl.sum = {};
    spec_give(t, 5, &a, p_plain);
    EXPECT_TRUE(spec_unit_value(fid::pwr_area_clear, a, t, v));
    EXPECT_EQ(v, auto_);
    // Restorations by their lists.
    for (int32_t p : {fid::pwr_restore_lesser, fid::pwr_restore, fid::pwr_restore_greater}) {
        EXPECT_TRUE(spec_unit_value(p, a, t, v));
        EXPECT_EQ(v, none) << p;
    }
    spec_give(t, 23);
    spec_give(t, 48);
    spec_give(t, 51);
    for (int32_t p : {fid::pwr_restore_lesser, fid::pwr_restore, fid::pwr_restore_greater}) {
        EXPECT_TRUE(spec_unit_value(p, a, t, v));
        EXPECT_EQ(v, auto_) << p;
    }
    EXPECT_FALSE(spec_unit_value(p_plain, a, t, v));
    // Kind 3: only the living; 165 for its own side (or a neutral actor).
    EXPECT_TRUE(spec_fallen_value(fid::pwr_spl_call_back, a, f, v));
    EXPECT_EQ(v, auto_);
    EXPECT_FALSE(spec_fallen_value(fid::pwr_spl_call_back, a, foe, v));
    EXPECT_EQ(v, none);
    a.btl.side = 3;
    EXPECT_TRUE(spec_fallen_value(fid::pwr_spl_call_back, a, foe, v));
    a.btl.side = 0;
    EXPECT_TRUE(spec_fallen_value(fid::pwr_act_animate_dead, a, foe, v));
    EXPECT_FALSE(spec_fallen_value(p_plain, a, f, v));
    // Kind 4 and 5.
    eff_area_t* web = area_create(&a, fid::pwr_area_web, {{1, 3}});
    eff_area_t* mist = area_create(&a, fid::pwr_area_559, {{0, 3}});
    ASSERT_NE(web, nullptr);
    ASSERT_NE(mist, nullptr);
    do_act_t cut(a, btl_order_t{p_cut, 0, 1, 3, 0});
    do_act_t fire(a, btl_order_t{p_fire, 0, 1, 3, 0});
    do_act_t plain(a, btl_order_t{p_plain, 0, 1, 3, 0});
    EXPECT_EQ(spec_area_value(a, p_cut, cut, *web), auto_);
    EXPECT_EQ(spec_area_value(a, p_fire, fire, *web), auto_);
    EXPECT_EQ(spec_area_value(a, fid::pwr_area_clear, plain, *mist), auto_);
    EXPECT_EQ(spec_area_value(a, p_cut, cut, *mist), none);
    EXPECT_EQ(spec_area_value(a, p_fire, fire, *mist), none);  // not flammable
    EXPECT_EQ(spec_area_value(a, p_plain, plain, *web), none);  // a spell without fire
    for (int32_t p : {fid::pwr_teleport_rnd, fid::pwr_teleport_392, fid::pwr_teleport_2467, p_summon})
        EXPECT_EQ(spec_cell_value(p, c), auto_) << p;
    EXPECT_EQ(spec_cell_value(p_plain, c), none);
}

// A context that counts the fallen units its target walk offers.
class fallen_count_ctx_t : public act_ctx_t {
public:
    using act_ctx_t::act_ctx_t;
    bool run() override { return false; }
    void on_outcome(atk_info_t&, const act_outcome_t& o) override { fallen += o.kind == ok_fallen ? 1 : 0; }

    int32_t fallen = 0;  // fallen outcomes offered
};

// A fallen unit lying in an area of power 477 is not offered to power 150.
TEST_F(Spec, RaisingIsNotOfferedInsideTheNoRaisingArea)
{
    unit_t& a = add("Ana", 0, {1, 1});
    unit_t& f = add("Bo", 1, {5, 2}, 0);
    btl_st().fallen.push_back(&f);
    const auto offered = [&] {
        fallen_count_ctx_t c(a, btl_order_t{fid::pwr_act_animate_dead, 0, 5, 2, 0});
        c.apply_at(atk_info_t{}, f.pos);
        return c.fallen;
    };
    int32_t v = 0;
    EXPECT_TRUE(spec_fallen_value(fid::pwr_act_animate_dead, a, f, v));
    EXPECT_EQ(offered(), 1);
    ASSERT_NE(area_create(&a, fid::pwr_area_no_raise, {{5, 2}, {6, 2}}), nullptr);
    EXPECT_FALSE(spec_fallen_value(fid::pwr_act_animate_dead, a, f, v));
    EXPECT_EQ(v, 1000000000);
    EXPECT_EQ(offered(), 0) << "the order's target walk passes the fallen unit by";
}

// Verbs: by power and outcome kind, as the localised text.
TEST_F(Spec, Verbs)
{
    unit_t& a = add("Ana", 0, {1, 1});
    unit_t& f = add("Bo", 0, {5, 2}, 0);
    eff_area_t* web = area_create(&a, fid::pwr_area_web, {{1, 3}});
    ASSERT_NE(web, nullptr);
    struct verb_row_t {
        int32_t pwr, kind;
        const char* verb;  // null: none
    } const verb_rows[] = {
        {fid::pwr_teleport_rnd, ok_unit, "Teleport"},
        {fid::pwr_teleport_rnd, ok_empty, "Teleport"},
        {fid::pwr_spl_call_back, ok_fallen, "Call back: Bo"},
        {fid::pwr_act_animate_dead, ok_fallen, "Raise"},
        {fid::pwr_area_clear, ok_area, "Clear"},
        {p_fire, ok_area, "Ignite"},
        {p_cut, ok_area, "Cut web"},
        {p_summon, ok_empty, "Summon"},
        {fid::pwr_teleport_392, ok_empty, "Teleport"},
        {fid::pwr_teleport_2467, ok_empty, "Glide"},
        {fid::pwr_teleport_392, ok_unit, nullptr},
        {p_plain, ok_area, nullptr},
        {fid::pwr_area_clear, ok_unit, nullptr},
    };
    for (const verb_row_t& r : verb_rows) {
        do_act_t c(a, btl_order_t{r.pwr, 0, 1, 3, 0});
        act_outcome_t o{r.kind, {1, 3}, 0, r.kind == ok_fallen ? &f : nullptr, r.kind == ok_area ? web : nullptr};
        Str out;
        EXPECT_EQ(spec_verb(r.pwr, c, o, out), r.verb != nullptr) << r.pwr << " kind " << r.kind;
        if (r.verb != nullptr)
            EXPECT_EQ(spec_ascii(out), r.verb) << r.pwr << " kind " << r.kind;
    }
}

}  // namespace
