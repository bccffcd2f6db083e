/*
 * Turns a recipe, the chosen options and an optional source item into a complete job.
 * eval_craft_job copies the option template, drops options that do not fit, derives a working
 * recipe, builds the result item, and then works out fee and hours, each step reading what earlier
 * ones wrote. Chance, affordability, repeat limit and filters are computed from the finished job
 * and do not change it. The filter word and the places where ingredients are counted are shared
 * globals, so they must be set before jobs are evaluated or counted.
 */
#include "business/cft_rules.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/lua_sc.h"
#include "base/num.h"
#include "business/bus_opts.h"
#include "items/ie.h"
#include "items/imat.h"
#include "items/itm.h"
#include "items/itm_pred.h"
#include "rules/fixed_ids.h"
#include "story/guild.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty_skl.h"
#include "units/party/u_pty.h"
#include "world/sites.h"
#include "world/wsite.h"

// Holds the chosen options; each evaluation starts from a copy, so options dropped for one recipe
// are still there for the next.
cft_job_t cft_tpl;
cft_job_t cft_cur;
// The ten-at-once bit in this word changes the working recipe itself; job_passes_filters takes its
// word as a parameter.
int32_t cft_fltr = 0;
int32_t cft_places = pcnt_bag;

namespace cft_rules_cpp {

// Half a count, at least 1 (materials 9 and 11 weigh half).
int32_t cft_half(int32_t n) { return std::max(1, n / 2); }

bool cft_mat_halves(int32_t id) { return mat_halves_weight(cft_itm_mat(id)); }

// Replaces every ingredient from by to, halving the count when to's material halves weight (or
// also when extra_half says so).
void cft_swap(cft_recipe_t& r, int32_t from, int32_t to, bool extra_half = false)
{
    for (cft_ing_t& g : r.ings)
        if (g.id == from) {
            g.id = to;
            // The two halvings add up: 10 becomes 5, and with extra_half 2. A count never falls
            // below 1.
            if (cft_mat_halves(to))
                g.n = cft_half(g.n);
            if (extra_half)
                g.n = cft_half(g.n);
        }
}

void cft_apply_material(cft_recipe_t& r, int32_t m, int32_t out_type)
{
    const itm_mat_t& rec = itm_mat_by_id(m);
    const int32_t rep = rec.bar;
    const bool metal = (rec.flags & 0x1000) != 0;
    // Has to come before the metal swap below, so that the former planks are exchanged for the
    // chosen metal too. The fuel is added while the bars are still steel, because
    // add_fuel_ingredient looks for that id.
    if (metal && rep != fid::itm_tpl_c_steel_bar && rep != fid::itm_tpl_c_fine_steel && out_type == 2) {
        // A shield of another metal is all metal: its wood becomes steel, which needs fuel.
        cft_swap(r, fid::itm_tpl_c_planks, fid::itm_tpl_c_steel_bar);
        add_fuel_ingredient(r);
    }
    if ((rec.flags & 0x2000) && rep > 0)
        cft_swap(r, fid::itm_tpl_c_planks, rep);
    if (metal && rep > 0)
        cft_swap(r, fid::itm_tpl_c_steel_bar, rep);
    // When the metal's bars weigh half, their fuel is halved as well.
    cft_swap(r, fid::itm_tpl_c_charcoal, fid::itm_tpl_c_hot_coke, metal && cft_mat_halves(rep));
    // Affects just the steel still left; bars already exchanged for another metal no longer match.
    if (mat_is_special(m))
        cft_swap(r, fid::itm_tpl_c_steel_bar, fid::itm_tpl_c_fine_steel);
}

// Scales a recipe for enhancement a (2 or more): harder, longer, more of every plain ingredient.
void cft_scale(cft_recipe_t& r, int32_t a)
{
    if (a < 2)
        return;
    // With a = 3, k is 2: DC 15 becomes 25 and set hours of 4 become 6. Hours of 0 stay 0, since
    // craft_hours computes those later.
    const int64_t k = int64_t{a} - 1;
    r.dc = clamp32(int64_t{r.dc} + 5 * k);
    if (r.h > 0)
        r.h = clamp32(int64_t{r.h} + k);
    for (cft_ing_t& g : r.ings) {
        if (cft_special_id(g.id))
            continue;
        // Templates with this flag grow by k pieces; others grow by half their count per step,
        // rounded down. For k = 1, 3 pieces become 4; for k = 2, 4 become 8.
        if (item_template(g.id).f & 0x2)
            g.n = clamp32(int64_t{g.n} + k);
        else {
            const double v = double(g.n) * 0.5 * double(k) + double(g.n);
            g.n = v >= double(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(v);
        }
    }
}

bool cft_wearable(int32_t t) { return t >= 5 && t <= 16; }

}  // namespace cft_rules_cpp

int32_t cft_item_places()
{
    const wsite_t* s = cur_site();
    // The bank counts just when the option is on and the current site has one. The result is
    // stored because cft_available reads the global, so call this again after a change of site or
    // option.
    cft_places = pcnt_bag | (cft_use_bank && s && (s->flags & sf_bank) ? pcnt_bank : 0);
    return cft_places;
}

int32_t cft_itm_mat(int32_t id)
{
    // Keeps an id of 0 from matching a material whose bar is 0.
    if (id <= 0)
        return 0;
    for (int32_t m : itm_mat_ids())
        if (itm_mat_by_id(m).bar == id)
            return m;
    return 0;
}

bool cft_special_id(int32_t id) { return id >= fid::itm_tpl_cft_source && id <= fid::itm_tpl_cft_bond_slvr; }

namespace cft_rules_cpp {

// "_cft_fee_div" once read; INT32_MIN until then.
int32_t cft_fee_div_v = INT32_MIN;

}  // namespace cft_rules_cpp

int32_t cft_fee_div()
{
    using namespace cft_rules_cpp;
    // The script value is read once and kept until cft_rules_reset, so a later change in the
    // script has no effect before that.
    if (cft_fee_div_v == INT32_MIN)
        cft_fee_div_v = lua_global_int("_cft_fee_div", 3);
    return cft_fee_div_v;
}

void cft_rules_reset()
{
    cft_rules_cpp::cft_fee_div_v = INT32_MIN;
    cft_tpl = cft_job_t();
    cft_cur = cft_job_t();
    cft_fltr = 0;
    cft_places = pcnt_bag;
}

void fit_job_options(cft_job_t& job)
{
    const itm_t* t = &item_template(recipe_out_item(job.recipe));
    // Outputs outside types 1 to 33 are judged by the source item instead; without a source the
    // options stay as they are.
    if (t->t < 1 || t->t > 33) {
        if (!job.source || job.source->id == 0)
            return;
        t = &job.source->tmpl();
    }
    if ((job.flags & itm_f_mw) && !(t->t >= 1 && t->t <= 4))
        job.flags &= ~int32_t(itm_f_mw);
    if (job.mat != 0 && !t->takes_mat(job.mat))
        job.mat = 0;
    if (job.enh > 0)
        job.enh = std::min(job.enh, itm_enh_cap(*t));
}

void build_work_recipe(cft_job_t& job)
{
    using namespace cft_rules_cpp;
    const cft_recipe_t& base = recipe_by_id(job.recipe);
    cft_recipe_t& w = job.work;
    // Works on a copy, so the registered recipe stays unchanged.
    w = base;
    const itm2_t* src = job.source && job.source->id != 0 ? job.source : nullptr;
    const int32_t out_type = item_template(recipe_out_item(job.recipe)).t;
    // One branch applies at most: taking apart goes before material, material before masterwork,
    // and enhancement scales the recipe just when neither of those is set. With a left at 0,
    // cft_scale does nothing.
    int32_t a = 0;
    if (w.kind == cft_kind_take_apart)
        a = src ? src->enh : 0;
    else if (job.mat != 0)
        cft_apply_material(w, job.mat, out_type);
    else if (job.flags & itm_f_mw) {
        cft_swap(w, fid::itm_tpl_c_steel_bar, fid::itm_tpl_c_fine_steel);
        cft_swap(w, fid::itm_tpl_c_charcoal, fid::itm_tpl_c_coke);
    } else
        a = job.enh;
    cft_scale(w, a);
    if (src && src->tmpl().t == 3) {
        // For a source of type 3 one craft covers a full stack, so the yield and the source count
        // are both the stack limit.
        w.n = src->tmpl().slot_stack_max();
        for (cft_ing_t& g : w.ings)
            if (g.id == fid::itm_tpl_cft_source)
                g.n = w.n;
    }
    if (src && cft_wearable(out_type) && cft_wearable(src->tmpl().t)) {
        // Raising a wearable costs just the difference between the target and what the source
        // already has. For 4 of a half-growing ingredient, target 3 needs 8 and source 2 needs 6,
        // so 2 are asked for, plus the source itself.
        cft_recipe_t had = base;
        cft_scale(had, src->enh);
        // The subtraction pairs ingredients by index, which needs lists of equal length.
        if (had.ings.size() != w.ings.size())
            return;
        std::vector<cft_ing_t> diff;
        diff.push_back({fid::itm_tpl_cft_source, 1});
        for (size_t i = 0; i < w.ings.size(); ++i) {
            const int64_t n = int64_t{w.ings[i].n} - had.ings[i].n;
            if (n > 0)
                diff.push_back({w.ings[i].id, clamp32(n)});
        }
        w.ings = std::move(diff);
        w.out = fid::itm_tpl_cft_upgrade;
        w.kind = cft_kind_change;
    }
    // Follows the upgrade step so that the reduced counts and the source are multiplied too. Set
    // hours are raised here; computed ones get their factor of 5 in craft_hours through the flag.
    if (cft_fltr & cft_fw_ten) {
        w.flags |= cft_rf_ten;
        w.dc = clamp32(int64_t{w.dc} + 5);
        w.n = clamp32(int64_t{w.n} * 10);
        for (cft_ing_t& g : w.ings)
            g.n = clamp32(int64_t{g.n} * 10);
        if (w.h > 0)
            w.h = clamp32(int64_t{w.h} * 5);
    }
}

void make_result_item(cft_job_t& job)
{
    const cft_recipe_t& w = job.work;
    itm2_t& r = job.result;
    const itm2_t* src = job.source && job.source->id != 0 ? job.source : nullptr;
    // Every early return below leaves this empty item as the result.
    r = itm2_t();
    int32_t c = w.n;
    if (w.kind == cft_kind_take_apart) {
        if (!src)
            return;
        const double div = std::max(1, rarity_info(src->rarity()).v[2]);
        // The root runs from 1 to 4. An item worth 9 times the divisor has root 3, so with
        // enhancement 2 it yields 2 + 3 - 1 = 4 pieces.
        const double q = std::clamp(src->value() / div, 1.0, 16.0);  // NaN stays NaN: below
        const int32_t root = std::isnan(q) ? 1 : static_cast<int32_t>(std::sqrt(q));
        c = clamp32(int64_t{src->enh} + root - 1);
    }
    if (w.kind == cft_kind_change) {
        if (!src)
            return;
        r.assign_n(*src, c);
        // The copy took over the source's owner, which must not carry over to a new item.
        r.owner = nullptr;
        switch (w.out) {
        case fid::itm_tpl_cft_enchant:
            r.enh = job.enh;
            r.clear_ies();
            if (w.rare > 2)
                r.mark_ies(std::min(w.rare - 2, 4));
            r.flags &= ~itm_f_mw;
            break;
        case fid::itm_tpl_cft_upgrade: r.enh = job.enh; break;
        case fid::itm_tpl_cft_csbow: r.flags |= itm_f_bow_cs; break;
        case fid::itm_tpl_cft_mxbow: r.flags |= itm_f_bow_mg; break;
        case fid::itm_tpl_cft_bond_slvr:
            if (r.mat == 0 && r.tmpl().takes_mat(imat_bane))
                r.mat = imat_bane;
            break;
        default: break;
        }
        return;
    }
    const int32_t out = recipe_out_item(w.out);
    // Special ids stand for an operation, not an item, so there is nothing to build.
    if (out <= 0 || cft_special_id(out))
        return;
    r.set(out, std::max(0, c));
    if (job.enh > 0)
        itm_set_enh(r, job.enh);
    r.flags |= uint32_t(job.flags);
    if (job.mat != 0)
        r.set_mat(job.mat);
}

int32_t eval_craft_job(cft_job_t& job, int32_t recipe, itm2_t* source)
{
    job = cft_tpl;
    job.recipe = recipe;
    // Just the pointer is stored, so the source item must outlive the job's use of it.
    job.source = source;
    fit_job_options(job);
    build_work_recipe(job);
    make_result_item(job);
    job.fee = craft_fee(job);
    job.hours = craft_hours(job);
    return job.hours;
}

int32_t craft_chance(const cft_job_t& job)
{
    // Each extra option needs a further check, and the chances multiply in whole percent: 80 and
    // 75 give 60, and a further 50 gives 30.
    int64_t p = pty_skl_chance(job.skill, job.work.dc, 0);
    if (job.flags & itm_f_mw)
        p = p * pty_skl_chance(job.skill, 20, 0) / 100;
    if (job.mat != 0) {
        const int32_t dc = mat_is_special(job.mat) ? 25 : 20;
        p = p * pty_skl_chance(job.skill, dc, 0) / 100;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(p, 0, 100));
}

double craft_fee(const cft_job_t& job)
{
    const cft_recipe_t& w = job.work;
    if (w.kind == cft_kind_take_apart)
        return 0;
    double v = job.result.value() * double(w.n);
    // For a changed item the value of the source comes off, so just the added value is charged.
    if (w.kind == cft_kind_change && job.source && job.source->id != 0)
        for (const cft_ing_t& g : w.ings)
            if (g.id == fid::itm_tpl_cft_source)
                v -= job.source->value() * double(g.n);
    // A divisor of 3 turns 900 into 300, and -3 turns it into 900 * 2 / 3 = 600; -1, 0 and 1 leave
    // it as it is. Ingredient costs come off after this: with 120 of them, 300 leaves a fee of
    // 180.
    const int64_t d = int64_t{cft_fee_div()} + fea28_uses();
    if (d > 1)
        v /= double(d);
    else if (d < -1)
        v = double(-d - 1) * v / double(-d);
    for (const cft_ing_t& g : w.ings) {
        const itm_t& t = item_template(g.id);
        if (t.t != 34)
            v -= double(g.n) * t.cost;
    }
    // The negated test also turns NaN into a free craft.
    if (!(v > 0))
        return 0;
    return std::min(std::trunc(v), 1e15);
}

int32_t craft_hours(const cft_job_t& job)
{
    const cft_recipe_t& w = job.work;
    // Hours set in the recipe are final; the factors for options below apply to computed hours.
    if (w.h > 0)
        return w.h;
    int64_t h = 1;
    if (w.kind != cft_kind_take_apart) {
        const itm_t& t = item_template(recipe_out_item(w.out));
        // Up to DC 29 this takes 1 hour, then one more for each full 10: DC 45 gives 3.
        if (t.t >= 19 && t.t <= 29)
            h = std::max<int64_t>(0, (int64_t{w.dc} - 20) / 10) + 1;
        else if (t.t == 3)
            h = std::max<int64_t>(1, w.n / 10);
        else if (t.t >= 5 && t.t <= 16) {
            // The square root of the value in thousands: 9000 gives 3 hours. The cap keeps the
            // cast within int64.
            const double v = std::trunc(job.result.value() / 1000);
            h = v >= 1 ? std::max<int64_t>(1, int64_t(std::sqrt(std::min(v, 1e18)))) : 1;
        } else {
            const int64_t c = t.cost > 0 ? int64_t(std::min(t.cost, 1e15)) : 0;
            // Above 100 the steps use whole division: a cost of 300 gives 3 + 4 = 7, 500 gives 9
            // and 1000 gives 2 + 8 = 10.
            h = c <= 5 ? 1 : c <= 10 ? 2 : c <= 25 ? 3 : c <= 50 ? 4 : c <= 100 ? 5 : c <= 500 ? c / 100 + 4 : c / 500 + 8;
        }
    }
    if (job.flags & itm_f_mw)
        h *= 2;
    // The factors combine: 3 hours with a special material in a batch of ten become 3 * 3 * 5 =
    // 45.
    if (job.mat != 0)
        h *= mat_is_special(job.mat) ? 3 : 2;
    if (w.flags & cft_rf_ten)
        h *= 5;
    return clamp32(h);
}

int64_t cft_available(const cft_job_t& job, const cft_ing_t& g)
{
    // The source is counted from its own stack, at least 1, and not looked up in the party's
    // places.
    if (g.id == fid::itm_tpl_cft_source)
        return job.source && job.source->id != 0 ? std::max(1, job.source->count()) : 0;
    return pty_count_id(g.id, cft_places);
}

bool job_affordable(const cft_job_t& job)
{
    if (job.work.kind == cft_kind_take_apart)
        return true;
    for (const cft_ing_t& g : job.work.ings)
        if (cft_available(job, g) < g.n)
            return false;
    return job.fee <= plyr_pty().gold;
}

int32_t job_max_repeats(const cft_job_t& job)
{
    // Stands for no limit and still fits in int32.
    constexpr int64_t top = 2000000000;
    if (job.work.kind == cft_kind_take_apart)
        return job.source && job.source->id != 0 ? job.source->count() : 0;
    int64_t n = top;
    // The scarcest ingredient decides: 20 pieces at 6 per craft allow 3. The floor of 1 prevents a
    // division by zero.
    for (const cft_ing_t& g : job.work.ings)
        n = std::min(n, cft_available(job, g) / std::max(1, g.n));
    if (job.fee > 0) {
        const double by_gold = std::floor(plyr_pty().gold / job.fee);
        // Clamped before the cast because the quotient can exceed int64 when the fee is tiny.
        n = std::min<int64_t>(n, std::isnan(by_gold) ? 0 : int64_t(std::clamp(by_gold, -double(top), double(top))));
    }
    return static_cast<int32_t>(std::clamp<int64_t>(n, 0, top));
}

bool job_passes_filters(const cft_job_t& job, int32_t word)
{
    if ((word & cft_fw_afford) && !job_affordable(job))
        return false;
    // The chance is worked out just when a percentage filter asks for it.
    if (word & (cft_fw_pct1 | cft_fw_pct50)) {
        const int32_t p = craft_chance(job);
        if ((word & cft_fw_pct1) && p < 1)
            return false;
        if ((word & cft_fw_pct50) && p < 50)
            return false;
    }
    return true;
}
