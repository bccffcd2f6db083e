// Units: the look-ups every rule makes on the powers part, the "pwrs" save line of a unit with
// 120 powers written and read back, attack lists and attack records, recalculation of a character
// and of bundled units, damage rolled against a unit and estimated, the start of a turn with 12
// conditions, the save text of a character, the automatic spell preparation of a three-class
// caster, and a character file with 10,000-entry lists.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_dir.h"
#include "bundled_bench.h"
#include "base/debug_out.h"
#include "base/kv_doc.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "base/rnd.h"
#include "gui/log.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/skl.h"
#include "rules/u_bld.h"
#include "sheets/spl_slots.h"
#include "tests/support/bundled_unit_rules.h"
#include "units/combat/u_atk_info.h"
#include "units/combat/u_atks.h"
#include "units/combat/u_dmg.h"
#include "units/make/u_gen.h"
#include "units/stats/u_itm_eff.h"
#include "units/progress/u_lv_dev.h"
#include "units/powers/u_pwr_q.h"
#include "units/save/u_save.h"
#include "units/progress/u_skls.h"
#include "units/stats/u_stat_calc.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace {

// A unit of 120 powers (ids 100, 103, ... so that look-ups also miss), some with uses, counts and
// options; the power table holds their records.
unit_t& bench_pwrs_unit()
{
    static unit_t u;
    static bool made = false;
    if (!made) {
        made = true;
        for (int32_t i = 0; i < 120; ++i) {
            const int32_t id = 100 + 3 * i;
            Pwr* p = pwr_new(id, i % 4 == 0);
            p->flags = (i % 5 == 0) ? 0x8000000u : 0u;
            u.pwrs.add(id, false);
            pwr_ent_t& e = u.pwrs.entry(id);
            e.uses = i % 3;
            e.count = 1 + i % 5 / 4;
            if (i % 10 == 0)
                e.opts = {i, i + 1};
        }
    }
    return u;
}

void BM_PwrsHas(benchmark::State& st)
{
    const unit_t& u = bench_pwrs_unit();
    int32_t id = 100;
    for (auto _ : st) {
        benchmark::DoNotOptimize(u.pwrs.has(id));
        id = id >= 460 ? 100 : id + 1;
    }
}
BENCHMARK(BM_PwrsHas);

void BM_PwrsCount(benchmark::State& st)
{
    const unit_t& u = bench_pwrs_unit();
    int32_t id = 100;
    for (auto _ : st) {
        benchmark::DoNotOptimize(u.pwrs.count(id));
        id = id >= 460 ? 100 : id + 1;
    }
}
BENCHMARK(BM_PwrsCount);

void BM_PwrsWriteRead(benchmark::State& st)
{
    const unit_t& u = bench_pwrs_unit();
    unit_t r;
    for (auto _ : st) {
        kv_doc_t out;
        u.pwrs.write(out);
        kv_doc_t in;
        in.parse_text(out.out);
        r.pwrs.read(in);
        benchmark::DoNotOptimize(r.pwrs.ents.size());
    }
}
BENCHMARK(BM_PwrsWriteRead);

// Full melee list of a two-weapon fighter with powers 66 to 68 and two base-attack extras.
void BM_AtksTwoWpnFull(benchmark::State& st)
{
    unit_t u;
    u.eqpts.eqps[0].set(33, 1);
    u.eqpts.eqps[1].set(28, 1);
    for (int32_t id : {66, 67, 68}) u.pwrs.add(id, false);
    atk_hooks().u_bab_xatks = [](const unit_t&) { return 2; };
    for (auto _ : st) benchmark::DoNotOptimize(u.eqpts.atks(1, arf_full).atks.size());
    st.counters["atks"] = static_cast<double>(u.eqpts.atks(1, arf_full).atks.size());
    atk_hooks().u_bab_xatks = nullptr;
}
BENCHMARK(BM_AtksTwoWpnFull);

// Full melee list of a shape with five natural weapons.
void BM_AtksFiveNwpns(benchmark::State& st)
{
    static mon_t shape;
    shape.nwpns = {{2, 0, 106, 2, 0}, {1, 1, 108, 1, 2}, {4, 2, 106, 1, 2}, {5, 3, 104, 1, 2}, {6, 4, 106, 1, 2}};
    unit_t u;
    u.form = &shape;
    for (auto _ : st) benchmark::DoNotOptimize(u.eqpts.atks(1, arf_full).atks.size());
    st.counters["atks"] = static_cast<double>(u.eqpts.atks(1, arf_full).atks.size());
}
BENCHMARK(BM_AtksFiveNwpns);

// Melee attack value of a two-class level-12 unit with finesse, a size and a weapon-focus power,
// without and with its explanation text.
unit_t& bench_atk_unit()
{
    static unit_t u;
    static bool made = false;
    if (!made) {
        made = true;
        u.kind = 2;
        u.lv = 12;
        u.clss = {1, 8, 2, 4};
        u.drv[drv_sz] = 4;
        u.drv[drv_abi_mod + 0] = 1;
        u.drv[drv_abi_mod + 1] = 4;
        for (int32_t id : {30, 64}) {
            pwr_new(id, false)->v = 1;
            u.pwrs.add(id, false);
        }
    }
    return u;
}

void BM_AtkValKind1(benchmark::State& st)
{
    const unit_t& u = bench_atk_unit();
    for (auto _ : st)
        benchmark::DoNotOptimize(u_atk_val(u, 1, nullptr));
}
BENCHMARK(BM_AtkValKind1);

void BM_AtkValKind1Text(benchmark::State& st)
{
    const unit_t& u = bench_atk_unit();
    for (auto _ : st) {
        Str txt;
        benchmark::DoNotOptimize(u_atk_val(u, 1, nullptr, 0, &txt));
        benchmark::DoNotOptimize(txt.len());
    }
}
BENCHMARK(BM_AtkValKind1Text);

}  // namespace

namespace {

// Recalculation of a level-5 warrior (Str 16 Dex 13 Con 14) in medium armour with a shield and a
// sword, over the bundled data.
void BM_RecalcFighter(benchmark::State& st)
{
    debug_sink_t old = debug_sink_set([](std::u16string_view) {});
    {
        bench_dir_t dir({"text"});
        lang_reset();
        lua_open_all();
        conds_reset();
        load_conds();
        pwrs_init();
        races_reset();
        load_races();
        clss_reset();
        load_u_tps();
        load_clss();
        u_calc_cache_reset();
        unit_t u;
        u.kind = 2;
        u.race = 1;
        u.cls = 1;
        u.lv = 5;
        u.abis = {16, 13, 14, 10, 12, 8};
        u.eqpts.eqps[0].set(33, 1);
        u.eqpts.eqps[6].set(70, 1);
        u.eqpts.eqps[1].set(75, 1);
        for (auto _ : st) {
            u.recalc();
            benchmark::DoNotOptimize(u.drv[43]);
        }
        st.counters["ac"] = static_cast<double>(u.drv[43]);
        u_calc_cache_reset();
        clss_reset();
        races_reset();
        pwrs_free();
        conds_reset();
        script_context().close();
    }
    debug_sink_set(std::move(old));
}
BENCHMARK(BM_RecalcFighter);
// A target with resistances and reductions on every step, and a list of three terms in two groups.
unit_t& bench_dmg_target()
{
    static unit_t u;
    u.hp = 40, u.tmp_hp = 5, u.drv[121] = 60;
    u.drv[86 + 4] = 50;   // fire resistance
    u.drv[53 + 4] = 5;    // fire reduction
    u.drv[53 + 22] = 10;  // silver kind reduction
    u.drv[84] = 3;        // damage reduction
    u.drv[85] = 2;        // energy resistance
    return u;
}
dmg_vec_t bench_dmg_list()
{
    dmg_term_t slash, fire, slash2;
    slash.count = 2, slash.sides = 6, slash.bonus = 3, slash.types = 0x2;
    fire.count = 3, fire.sides = 6, fire.types = 0x10;
    slash2.count = 1, slash2.sides = 8, slash2.types = 0x2;
    return {slash, fire, slash2};
}

void BM_DmgRoll3(benchmark::State& st)
{
    const unit_t& u = bench_dmg_target();
    const dmg_vec_t l = bench_dmg_list();
    dmg_res_t r;
    for (auto _ : st) {
        dmg_roll(r, l, u);
        benchmark::DoNotOptimize(r.amount);
    }
}
BENCHMARK(BM_DmgRoll3);

void BM_DmgExpected3(benchmark::State& st)
{
    const unit_t& u = bench_dmg_target();
    const dmg_vec_t l = bench_dmg_list();
    for (auto _ : st) benchmark::DoNotOptimize(dmg_expected(l, u));
}
BENCHMARK(BM_DmgExpected3);
// Start of a turn of a unit holding 12 bundled conditions: two deal damage every round, two are
// periodic (a save every fifth round), one needs a save each turn, one counts at the start of the
// turn. Durations are put back every 40 turns outside the timing, so nothing runs out.
void BM_CondsRoundStep(benchmark::State& st)
{
    bench_dir_t dir{"text"};
    lang_reset();
    lua_open_all();
    load_conds();
    const bool was_on = log_on;
    log_enable(false);
    static int32_t round = 0;
    cond_hooks().btl_round = [] { return round; };
    unit_t u;
    u.hp = 1000000000;
    const int32_t ids[] = {1, 5, 10, 12, 14, 22, 24, 31, 34, 52, 56, 63};
    auto refill = [&] {
        u.conds.conds.clear();
        for (int32_t id : ids) {
            cond_app_t a;
            a.id = id;
            a.dur = 50;
            a.value = 1;
            a.str = 1000;  // the save against 63 never succeeds
            u.conds.conds[id] = a;
        }
        u.conds.upd_flags();
    };
    refill();
    int32_t n = 0;
    for (auto _ : st) {
        ++round;
        u.conds.round_step();
        if (++n == 40) {
            st.PauseTiming();
            n = 0;
            refill();
            st.ResumeTiming();
        }
    }
    st.counters["held"] = static_cast<double>(u.conds.conds.size());
    cond_hooks().btl_round = nullptr;
    log_enable(was_on);
    conds_reset();
    script_context().close();
}
BENCHMARK(BM_CondsRoundStep);
// Daily uses of 120 powers, as a day's refresh asks them: every rule of the uses per day appears
// (times-taken powers, the ids of the table, spell casters, level-grown uses, plain powers).
void BM_PwrDayUses120(benchmark::State& st)
{
    static unit_t u;
    static std::vector<int32_t> ids;
    if (ids.empty()) {
        const int32_t by_id[] = {327, 357, 390, 394, 397, 1020, 1202, 1203, 1204, 1205, 392, 1273, 1421, 54, 59, 84, 57, 86};
        for (int32_t id : by_id) ids.push_back(id);
        for (int32_t i = 0; ids.size() < 120; ++i) {
            const int32_t id = 2000 + i;
            Pwr* p = pwr_new(id, i % 3 == 0);
            p->flags = i % 4 == 0 ? 0x20000000u : 0u;
            p->kws = i % 7 == 0 ? 0x200000u : 0u;
            p->uses = 1;
            ids.push_back(id);
        }
        for (int32_t id : by_id) pwr_new(id, false)->uses = 1;
        u.lv = 14;
        u.clss = {6, 8, 32, 6};
        for (int32_t id : ids) u.pwrs.add(id, false);
    }
    for (auto _ : st) {
        int64_t sum = 0;
        for (int32_t id : ids) sum += u_pwr_day_uses(u, id);
        benchmark::DoNotOptimize(sum);
    }
    st.counters["powers"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_PwrDayUses120);
// Skill total of a unit with a key ability, two synergy sources, an item bonus and two conditions:
// the breakdown every check builds.
void BM_SklTotal(benchmark::State& st)
{
    sc_t& sc = script_context();
    const bool opened = sc.L == nullptr;
    if (opened) sc.lua_ex_t::open();
    luaL_dostring(sc.L, "skls = { [6] = { k = 'hide', abi = 1 }, [7] = { k = 'silent', abi = 1 },"
                        " [18] = { k = 'spot', n = 'Spot', abi = 4, syns = { 6, 7 }, feat_2 = 605 } }"
                        " _skls_pc = { 6, 7, 18 }");
    load_skls();
    unit_t u;
    u.skls[6] = {6, 5};
    u.skls[7] = {7, 6};
    u.skls[18] = {18, 4};
    u.drv[27] = 2;
    u.itm_pairs = {3, 1, 18, 2};
    u.conds.conds[98].id = 98;
    u.conds.conds[30].id = 30;
    for (auto _ : st) benchmark::DoNotOptimize(u_skl_total(u, 18));
    st.counters["total"] = u_skl_total(u, 18);
    skls_reset();
    if (opened) sc.close();
}
BENCHMARK(BM_SklTotal);
// Recalculation of 6 characters and 20 monsters of the bundled data (one iteration: all 26).
void BM_Recalc26(benchmark::State& st)
{
    bench_dir_t dir({"text"});
    lang_reset();
    lua_open_all();
    load_u_tps();
    load_conds();
    load_pwrs();
    load_races();
    load_clss();
    mons_init();
    std::vector<unit_t> us(26);
    size_t n = 0;
    for (int32_t i = 0; i < 6 && !clss_pc.empty(); ++i) {
        unit_t& u = us[n++];
        u.kind = 2, u.rank = 1, u.lv = 5 + 3 * i;
        u.cls = clss_pc[static_cast<size_t>(i) % clss_pc.size()];
        u.race = races_pc.empty() ? 0 : races_pc[static_cast<size_t>(i) % races_pc.size()];
        u.abis = {14, 12, 13, 10, 11, 9};
    }
    for (int32_t id = 1; id < 20000 && n < us.size(); ++id) {
        const mon_t& m = mon_by_id(id);
        if (m.k.empty())
            continue;
        unit_t& u = us[n++];
        u.kind = 1, u.mon = id, u.rank = m.rank, u.race = m.race, u.lv = m.hd > 0 ? m.hd : 1;
        for (size_t a = 0; a < 6 && m.abis.size() >= 6; ++a)
            u.abis[a] = m.abis[a];
    }
    us.resize(n);
    for (auto _ : st)
        for (unit_t& u : us)
            u.recalc();
    st.counters["units"] = static_cast<double>(us.size());
    mons_reset();
    clss_reset();
    races_reset();
    pwrs_free();
    conds_reset();
    script_context().close();
}
BENCHMARK(BM_Recalc26)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Attack records of a full melee attack: a two-weapon fighter with two base-attack extras and
// twin-blade powers, and a shape with five natural weapons.
void bench_melee_act()
{
    if (pwr_exists(2)) return;
    act_t& a = static_cast<act_t&>(*pwr_new(2, true));
    a.atk = 1;
    a.def = 1;
    a.rng = 1;
}

void BM_AtkInfoTwoWpnFull(benchmark::State& st)
{
    bench_melee_act();
    unit_t u;
    u.drv[drv_abi_mod + 0] = 3;
    u.eqpts.eqps[0].set(33, 1);
    u.eqpts.eqps[1].set(28, 1);
    for (int32_t id : {65, 66, 67}) u.pwrs.add(id, false);
    atk_hooks().u_bab_xatks = [](const unit_t&) { return 2; };
    atk_info_hooks().act_full_atk_ok = [](const unit_t&, int32_t, int32_t) { return true; };
    std::vector<atk_info_t> recs;
    for (auto _ : st) {
        recs.clear();
        benchmark::DoNotOptimize(u_atk_info(recs, u, 2, 0));
    }
    st.counters["records"] = static_cast<double>(recs.size());
    atk_hooks().u_bab_xatks = nullptr;
    atk_info_hooks().act_full_atk_ok = nullptr;
    pwrs_free();
}
BENCHMARK(BM_AtkInfoTwoWpnFull)->Unit(benchmark::kMicrosecond);

void BM_AtkInfoFiveNwpns(benchmark::State& st)
{
    bench_melee_act();
    static mon_t shape;
    shape.nwpns = {{2, 0, 106, 2, 0}, {1, 1, 108, 1, 2}, {4, 2, 106, 1, 2}, {5, 3, 104, 1, 2}, {6, 4, 106, 1, 2}};
    unit_t u;
    u.form = &shape;
    u.drv[drv_abi_mod + 0] = 3;
    atk_info_hooks().act_full_atk_ok = [](const unit_t&, int32_t, int32_t) { return true; };
    std::vector<atk_info_t> recs;
    for (auto _ : st) {
        recs.clear();
        benchmark::DoNotOptimize(u_atk_info(recs, u, 2, 0));
    }
    st.counters["records"] = static_cast<double>(recs.size());
    atk_info_hooks().act_full_atk_ok = nullptr;
    pwrs_free();
}
BENCHMARK(BM_AtkInfoFiveNwpns)->Unit(benchmark::kMicrosecond);
}  // namespace

namespace {

// The generation, calculator and level hooks of one benchmark, put back afterwards.
struct lv_dev_keep_t {
    lv_dev_keep_t() = default;
    ~lv_dev_keep_t()
    {
        u_gen_hooks() = gen;
        u_calc_hooks() = calc;
        u_lv_dev_hooks() = lv;
    }
    lv_dev_keep_t(const lv_dev_keep_t&) = delete;
    lv_dev_keep_t& operator=(const lv_dev_keep_t&) = delete;

    u_gen_hooks_t gen = u_gen_hooks();      // generation hooks before
    u_calc_hooks_t calc = u_calc_hooks();   // calculator hooks before
    u_lv_dev_hooks_t lv = u_lv_dev_hooks(); // level hooks before
};

// A level-5 character of the first bundled build, developed as in the game (feats, powers and
// skills of its build) from a fixed seed; level development must be bound.
std::unique_ptr<unit_t> bench_lv5_pc()
{
    rnd_seed(5);
    std::unique_ptr<unit_t> u = unit_t::from_bld(1, 0, 0, Str(u"Bench"), Str(), Str());
    u_gain_lvs(*u, 0, 4, true);
    return u;
}

// The save text of a generated level-5 character: written, parsed and read into a fresh unit.
void BM_UnitSaveTextWriteRead(benchmark::State& st)
{
    const bundled_bench_data_t data;
    const lv_dev_keep_t keep;
    std::unique_ptr<unit_t> u = bench_lv5_pc();
    int64_t bytes = 0;
    for (auto _ : st) {
        kv_doc_t out;
        u->write(out);
        kv_doc_t in;
        in.parse_text(out.out);
        unit_t r;
        r.read(in);
        bytes = out.out.len();
        benchmark::DoNotOptimize(r.hp);
    }
    st.counters["chars"] = static_cast<double>(bytes);
    if (u_bld_by_id(1).k.empty())
        st.SkipWithError("bundled builds not loaded");
    u.reset();
}
BENCHMARK(BM_UnitSaveTextWriteRead)->Unit(benchmark::kMicrosecond);

// Automatic preparation of a level-20 character of three preparing classes (mage 7, priest 7,
// wildspeaker 6) knowing every spell of the three lists, from empty slots each time.
void BM_AutoPrepThreeClasses(benchmark::State& st)
{
    const bundled_bench_data_t data;
    unit_t u;
    u.kind = 2;
    u.lv = 20;
    u.clss = {3, 7, 2, 7, 10, 6};
    u.drv[drv_abi_mod + 3] = 4;
    u.drv[drv_abi_mod + 4] = 3;
    for (int32_t c : {3, 2, 10})
        for (int32_t id : cls_spl_list(c)) u.pwrs.add(id, false);
    size_t slots = 0;
    for (auto _ : st) {
        u.prep_spls.clear();
        u_auto_prep_spls(u);
        benchmark::DoNotOptimize(u.last_prep_spls.size());
    }
    for (const auto& [c, rows] : u.prep_spls)
        for (const auto& r : rows) slots += r.size();
    st.counters["slots"] = static_cast<double>(slots);
    if (u.prep_spls.size() != 3)
        st.SkipWithError("three classes not prepared");
}
BENCHMARK(BM_AutoPrepThreeClasses)->Unit(benchmark::kMicrosecond);

// The character file of a unit with one or five lists of 10,000 entries, written to disk (and
// synced): the text is built piece by piece, so this shows that appending stays linear.
void BM_SaveFileLongLists(benchmark::State& st)
{
    bench_dir_t dir({});
    unit_t u;
    std::vector<int32_t>* lists[] = {&u.langs, &u.clss, &u.fav_enms, &u.adv_cores, &u.hrs};
    for (int64_t l = 0; l < st.range(0); ++l)
        for (int32_t i = 0; i < 10000; ++i)
            lists[l]->push_back(i);
    const Str path = str_cat_wcs(exe_dir(), u"units/1001.txt");
    for (auto _ : st)
        benchmark::DoNotOptimize(save_file(u, path));
}
BENCHMARK(BM_SaveFileLongLists)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// Recalculation of the level-5 warrior bare (0) and wearing eight magic items (8) of two or three
// effects each, with the worn-item summing bound: the items should cost less than the bare pass.
void BM_RecalcMagicItems(benchmark::State& st)
{
    debug_sink_t old = debug_sink_set([](std::u16string_view) {});
    {
        bench_dir_t dir({"text"});
        lang_reset();
        lua_open_all();
        conds_reset();
        load_conds();
        pwrs_init();
        races_reset();
        load_races();
        clss_reset();
        load_u_tps();
        load_clss();
        load_items();
        u_calc_cache_reset();
        const u_calc_hooks_t keep_calc = u_calc_hooks();
        const u_stat_q_hooks_t keep_q = u_stat_q_hooks();
        const atk_info_hooks_t keep_ai = atk_info_hooks();
        unit_t u;
        u.kind = 2;
        u.race = 1;
        u.cls = 1;
        u.lv = 5;
        u.abis = {16, 13, 14, 10, 12, 8};
        u.eqpts.eqps[0].set(33, 1);
        u.eqpts.eqps[6].set(70, 1);
        u.eqpts.eqps[1].set(75, 1);
        const int32_t effs[8][3] = {{49, 28, 0}, {50, 36, 0}, {18, 63, 73}, {70, 110, 0},
                                    {51, 117, 114}, {49, 29, 30}, {21, 61, 0}, {95, 98, 0}};
        const int32_t slots[8] = {2, 3, 4, 5, 7, 8, 9, 10};
        for (int64_t i = 0; i < st.range(0); ++i) {
            itm2_t& it = u.eqpts.eqps[static_cast<size_t>(slots[i])];
            it.set(7150, 1);
            it.enh = 2;
            for (size_t k = 0; k < 3; ++k)
                it.ies[k] = effs[i][k];
        }
        for (auto _ : st) {
            u.recalc();
            benchmark::DoNotOptimize(u.drv[43]);
        }
        st.counters["ac"] = static_cast<double>(u.drv[43]);
        u_calc_hooks() = keep_calc;
        u_stat_q_hooks() = keep_q;
        atk_info_hooks() = keep_ai;
        itm_db_clear();
        u_calc_cache_reset();
        clss_reset();
        races_reset();
        pwrs_free();
        conds_reset();
        script_context().close();
    }
    debug_sink_set(std::move(old));
}
BENCHMARK(BM_RecalcMagicItems)->Arg(0)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

#include "items/itm.h"
#include "sheets/sheet_opts.h"
#include "sheets/u_sheet.h"
#include "units/make/u_names.h"

namespace {

// The full unit sheet (every section expanded): arg 0 a level-5 warrior of the bundled builds in
// sword, shield and armour, arg 1 a bundled monster.
void BM_USheetFull(benchmark::State& st)
{
    const bundled_bench_data_t data;
    load_itms();
    const lv_dev_keep_t keep;
    const u_names_hooks_t keep_names = u_names_hooks();
    std::unique_ptr<unit_t> u;
    if (st.range(0) == 0) {
        u = bench_lv5_pc();
        u->eqpts.eqps[0].set(33, 1);
        u->eqpts.eqps[6].set(70, 1);
        u->eqpts.eqps[1].set(75, 1);
        u->recalc();
    } else {
        u = unit_t::from_mon(4, 6);
    }
    u->btl.bflags = 1;
    int64_t chars = 0;
    for (auto _ : st) {
        const Str s = mk_u_sheet(*u, 2046);
        chars = s.len();
        benchmark::DoNotOptimize(s.buf);
    }
    st.counters["chars"] = static_cast<double>(chars);
    if (u_bld_by_id(1).k.empty())
        st.SkipWithError("bundled builds not loaded");
    u.reset();
    u_names_hooks() = keep_names;
    itm_db_clear();
}
BENCHMARK(BM_USheetFull)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

#include "rules/pwr_facts.h"
#include "sheets/tip_resolve.h"

namespace {

// 1000 tooltip ids of every family resolved over the bundled rules: records in their
// presentations, text keys, records by key, embedded ids and a live unit's figures.
void BM_TipResolve1000(benchmark::State& st)
{
    const bundled_bench_data_t data;
    load_conds();
    const pwr_svc_t keep_svc = pwr_svc();
    tip_hook_install();
    std::unique_ptr<unit_t> u = unit_t::from_mon(mon_ids.empty() ? 1 : mon_ids.front(), 2);
    const void* p = u.get();
    const Str mix[] = {Str(u"#cond_5_ind"), Str(u"#cond_5"), Str(u"#abi_2_nd"), Str(u"#cls_1_inb"),
                       Str(u"$s_cfg_nd"), Str(u"$pty_funds"), Str(u"@cond_slow_nd"), Str(u"^see ^#cond_5_n here"),
                       str_fmt(u"&u_ac:%p", p), str_fmt(u"&u_spd:%p", p)};
    std::vector<Str> ids;
    for (int i = 0; i < 1000; ++i) ids.push_back(mix[i % 10]);
    for (auto _ : st)
        for (const Str& id : ids) benchmark::DoNotOptimize(tip_resolve_new(id));
    u.reset();
    pwr_svc() = keep_svc;
    conds_reset();
}
BENCHMARK(BM_TipResolve1000)->Unit(benchmark::kMillisecond);

}  // namespace

#include "gui_stage.h"
#include "gui/tv.h"
#include "sheets/pwr_picker.h"

namespace {

// The feat picker of a level-3 pathfinder over every bundled feat and category: entering the page
// (fill, filter, refresh) and a refresh alone, as after each check.
void BM_PickerFeats(benchmark::State& st)
{
    const bundled_bench_data_t data;
    gui_bench_stage_t stage;
    unit_t u;
    u.kind = 2;
    u.race = 1;
    u.cls = 9;
    u.lv = 3;
    u.abis = {14, 17, 13, 10, 14, 8};
    pwr_picker_t pk;
    pk.make(pk_feats, &ui_desktop_wnd(), 0);
    pk.setup(nullptr, nullptr, &u, 9, 3, 1, 0xFFE, nullptr);
    const bool enter = st.range(0) == 0;
    pk.enter();
    for (auto _ : st) {
        if (enter)
            pk.enter();
        else
            pk.refresh(0);
        benchmark::DoNotOptimize(pk.tree->root.children.data());
    }
    size_t leaves = 0;
    for (const ti_t* g : pk.tree->root.children)
        leaves += g->children.size();
    st.counters["leaves"] = static_cast<double>(leaves);
}
BENCHMARK(BM_PickerFeats)->Arg(0)->Arg(1)->ArgNames({"refresh_only"})->Unit(benchmark::kMicrosecond);

}  // namespace
