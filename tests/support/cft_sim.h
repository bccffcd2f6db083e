// A seeded run of scripted crafts over the days for a party with stock and gold, checking after each
// craft that gold, stock and items moved by what the job says; shared by the crafting trace tool
// and its test. Needs the items and recipes loaded.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "base/rnd.h"
#include "base/utf.h"
#include "business/cft_rcp.h"
#include "business/cft_run.h"
#include "items/itm.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

// Totals of a run.
struct cft_sim_totals_t {
    int32_t crafts = 0, ok = 0, half = 0, skipped = 0, faults = 0;
    double fees = 0;
    int64_t hours = 0, items = 0;
    std::string trace;  // one line per craft, then the totals
};

namespace cft_sim {

inline void put(int32_t id, int32_t n, int32_t enh = 0, uint32_t flags = 0)
{
    itm2_t it;
    it.set(id, n);
    it.enh = enh;
    it.flags = flags;
    pty_put_item(it, n, 0);
}

inline int64_t held(int32_t id) { return pty_count_id(id, pcnt_bag); }

// Items of every kind in the bag.
inline int64_t bag_total()
{
    int64_t n = 0;
    for (const itm2_t& it : plyr_pty().bag) n += it.count();
    return n;
}

}  // namespace cft_sim

// A run of crafts under way: its totals and the sword it upgrades (a bag slot, which stays put).
struct cft_sim_state_t {
    cft_sim_totals_t t;
    itm2_t* sword = nullptr;
};

// Sets the run up: the party is a smith alone with gold and stock (or, keeping the party, a smith
// joins it).
inline void cft_sim_setup(cft_sim_state_t& st, bool keep_party = false)
{
    using namespace cft_sim;
    if (!keep_party)
        plyr_pty().clear();
    cft_rules_reset();
    auto u = std::make_unique<unit_t>();
    u->name = Str(u"Smith");
    u->lv = 10;
    u->hp = 20;
    u->kind = 2;
    for (int32_t s : {4040, 4050, 4070}) u->skls[s] = skl_ent_t{s, 8};
    plyr_pty().add_owned(std::move(u));
    plyr_pty().gold = 200000;
    for (auto [id, n] : {std::pair{5010, 300}, {2910, 600}, {5310, 300}, {5320, 100}, {5130, 200}, {6010, 100},
                         {6011, 100}, {5131, 200}, {5140, 200}, {5150, 100}, {5160, 50}, {5321, 100}, {5210, 200}})
        put(id, n);
    put(27, 1, 1, 0x10);     // the sword, +1 masterwork
    put(28, 20, 2);          // short swords to take apart
    st.sword = nullptr;
    for (itm2_t& it : plyr_pty().bag)
        if (it.id == 27) st.sword = &it;
}

// One day's scripted craft (a material twice, a masterwork weapon, ten fuel at once, a take-apart,
// the sword upgraded), checked and written into the trace.
inline void cft_sim_day(cft_sim_state_t& st, int32_t day)
{
    using namespace cft_sim;
    cft_sim_totals_t& t = st.t;
    itm2_t* sword = st.sword;
    char line[512];
    cft_tpl = cft_job_t();
    cft_fltr = 0;
    int32_t recipe = 0, repeats = 1;
    itm2_t* src = nullptr;
    switch (day % 5) {
    case 0: cft_tpl.skill = 4040; recipe = 5110; repeats = 2; break;
    case 1: cft_tpl.skill = 4050; cft_tpl.flags = 0x10; recipe = 27; break;
    case 2: cft_tpl.skill = 4040; cft_fltr = cft_fw_ten; recipe = 6010; break;
    case 3:
        cft_tpl.skill = 4070;
        for (itm2_t& it : plyr_pty().bag)
            if (it.id == 28 && it.count() > 0) src = &it;
        recipe = src ? take_apart_recipe(src->rarity()) : 0;
        break;
    default:
        cft_tpl.skill = 4070;
        src = sword && sword->id == 27 ? sword : nullptr;
        cft_tpl.enh = src ? src->enh + 1 : 0;
        recipe = src ? upgrade_recipe(src->rarity()) : 0;
        break;
    }
    if (recipe == 0 || recipe_by_id(recipe).out == 0) {
        ++t.skipped;
        return;
    }
    eval_craft_job(cft_cur, recipe, src);
    cft_cur.repeats = repeats;
    if (job_max_repeats(cft_cur) < repeats) {
        std::snprintf(line, sizeof line, "day %3d recipe %d: skipped, the party cannot pay\n", day, recipe);
        t.trace += line;
        ++t.skipped;
        return;
    }
    for (int32_t i = 0; i < repeats; ++i) {
        const double gold0 = plyr_pty().gold;
        std::vector<int64_t> before;
        for (const cft_ing_t& g : cft_cur.work.ings) before.push_back(held(g.id));
        const int32_t src_n0 = src ? src->count() : 0;
        const int64_t bag0 = bag_total();
        const cft_outcome_t out = run_craft(i, repeats);
        ++t.crafts;
        t.ok += out.ok;
        t.half += out.half;
        const double fee = out.half ? cft_cur.fee / 2 : cft_cur.fee;
        t.fees += fee;
        t.hours += cft_cur.hours;
        std::string ings;
        for (size_t k = 0; k < cft_cur.work.ings.size(); ++k) {
            const cft_ing_t& g = cft_cur.work.ings[k];
            const int64_t want = item_template(g.id).t == 34 ? 0 : out.half ? std::max(1, g.n / 2) : g.n;
            const int64_t fell = before[k] - held(g.id);
            // A made item of the same id comes back into the stock it was taken from.
            int64_t back = 0;
            for (const itm2_t& p : out.produced) back += p.id == g.id ? p.count() : 0;
            if (fell + back != want) ++t.faults;
            ings += " " + std::to_string(g.id) + "x" + std::to_string(fell + back);
        }
        int64_t made = 0;
        for (const itm2_t& p : out.produced) made += p.count();
        t.items += made;
        if (std::fabs(gold0 - plyr_pty().gold - fee) > 0.005 || plyr_pty().gold < 0) ++t.faults;
        const int32_t src_n1 = src ? src->count() : 0;
        if (!out.ok && cft_cur.work.kind == cft_kind_change && src_n1 != src_n0) ++t.faults;
        if (!out.ok && cft_cur.work.kind == cft_kind_take_apart && src_n0 - src_n1 != 1) ++t.faults;
        (void)bag0;
        std::snprintf(line, sizeof line,
                      "day %3d recipe %8d kind %2d dc %3d chance %3d checks %d margin %3d %-7s ings%s fee %.0f "
                      "hours %d made %lld gold %.2f\n",
                      day, recipe, cft_cur.work.kind, cft_cur.work.dc, craft_chance(cft_cur), out.checks, out.margin,
                      out.ok ? "success" : out.half ? "half" : "failure", ings.c_str(), fee, cft_cur.hours,
                      static_cast<long long>(made), plyr_pty().gold);
        t.trace += line;
        if (src && src->id == 0) break;
    }
}

// Ends the run: the totals line, and the party emptied unless it is kept.
inline void cft_sim_end(cft_sim_state_t& st, bool keep_party = false)
{
    cft_sim_totals_t& t = st.t;
    char line[512];
    std::snprintf(line, sizeof line,
                  "totals: crafts %d success %d half %d skipped %d fees %.2f hours %lld items %lld gold %.2f faults %d\n",
                  t.crafts, t.ok, t.half, t.skipped, t.fees, static_cast<long long>(t.hours),
                  static_cast<long long>(t.items), plyr_pty().gold, t.faults);
    t.trace += line;
    if (!keep_party)
        plyr_pty().clear();
}

// Runs `days` days of crafts from a seed, one scripted craft a day.
inline cft_sim_totals_t cft_sim_run(uint32_t seed, int32_t days)
{
    cft_sim_state_t st;
    cft_sim_setup(st);
    crt_srand(seed);
    for (int32_t day = 1; day <= days; ++day)
        cft_sim_day(st, day);
    cft_sim_end(st);
    return st.t;
}
