// Shop stock: the building blocks, the town shops and the item placeholders.
#include "items/stock.h"

#include <algorithm>

#include "base/debug_out.h"
#include "base/num.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "items/ipot.h"
#include "items/itm.h"
#include "items/itm_pred.h"
#include "items/loot.h"
#include "rules/pwr.h"

// The arena tabs add this to the party tier. A sum of 0 or less leaves the enhanced gear, potion
// and wondrous tabs empty.
int32_t shop_ex_enh = 0;

namespace stock_impl {

// Count of a base n: rnd_tri(n + 1) + n / 2, at least 1.
int32_t base_count(int32_t n)
{
    // A negative base counts as 0, and the upper limit keeps n + 1 from overflowing. Base 0 still
    // yields at least 1, which the callers passing s / 2 rely on at site level 1.
    n = std::clamp(n, 0, INT32_MAX - 1);
    return std::max(rnd_tri(n + 1) + n / 2, 1);
}

// Chance in percent: 100 or more always hits without a draw.
bool chance(int32_t pct) { return pct >= 100 || crt_rand() % 100 < pct; }

// Site level held to 1 and up; a lower one is reported.
int32_t site_level(int32_t s, const char16_t* shop)
{
    // The shop formulas need s of at least 1: they take remainders by s and draw with it as a
    // bound.
    if (s >= 1) return s;
    debug_print(str_fmt(u"%s: site level %d taken as 1", shop, s));
    return 1;
}

// Products held to the int32 range.
int32_t mul(int32_t a, int32_t b) { return clamp32(int64_t{a} * b); }

}  // namespace stock_impl

stock_hooks_t& stock_hooks()
{
    // Created on the first call, so a hook can be bound during static initialisation whatever the
    // order of the source files.
    static stock_hooks_t h;
    return h;
}

int32_t pty_tier()
{
    const auto& f = stock_hooks().pty_lv;
    // An empty hook counts as level 1. Levels up to 4 give tier 1, and level 7 gives 7 / 5 + 1 =
    // 2.
    return std::max(f ? f() : 1, 1) / 5 + 1;
}

bool arn_upd_owned(int32_t upg)
{
    const auto& f = stock_hooks().arn_upd_owned;
    return f && f(upg);
}

void stock_sample(std::vector<itm2_t>& v, const std::vector<int32_t>& list, int32_t a, int32_t b, int32_t c, uint32_t flags)
{
    // The shuffle works on a copy, since the list passed in may be the shared one from itm_list
    // and must keep its order.
    std::vector<int32_t> ids(list);
    vec_shuffle(ids);
    // Walking the first k places of the shuffled copy uses no list position twice, and k can't
    // exceed the list's length.
    const size_t k = std::min(static_cast<size_t>(stock_impl::base_count(a)), ids.size());
    for (size_t i = 0; i < k; ++i) {
        itm2_t it;
        it.set(ids[i], stock_impl::base_count(b));
        // A c of 4 gives enhancement 1 and a c of 5 gives 2, while 0 leaves the item without this
        // step.
        if (c > 0) itm_set_enh(it, c / 5 + 1);
        it.clear_ies();
        if (flags & stock_f_extras) rnd_extras(it);
        v.push_back(it);
    }
}

void stock_sample(std::vector<itm2_t>& v, std::string_view list, int32_t a, int32_t b, int32_t c, uint32_t flags)
{
    stock_sample(v, itm_list(list), a, b, c, flags);
}

void stock_ench(std::vector<itm2_t>& v, int32_t a, int32_t b, int32_t pty_lv, int32_t lo, int32_t hi)
{
    const int32_t n = stock_impl::base_count(a);
    for (int32_t i = 0; i < n; ++i) {
        itm2_t it;
        rnd_ench(it, lv_band_tier(pty_lv), 0, lo, hi);
        // The count is drawn before the item is checked, so a failed item uses up the same count
        // draw as a good one.
        const int32_t cnt = stock_impl::base_count(b);
        if (it.id == 0) continue;
        it.cnt = cnt;
        v.push_back(it);
    }
}

void gear_of_rarity_list(std::vector<itm2_t>& v, int32_t rare, int32_t tier, int32_t sel, int32_t flags, int32_t cnt)
{
    // Enhancement needs both a tier and a rarity of 2 or more. Otherwise the pieces stay
    // unenhanced and no wondrous items are added.
    const bool enh = tier > 0 && rare > 1;
    for (int32_t id : itm_list(sel == loot_sel_cm ? "_itms_wpn_amr_cm" : "itms_wpn_amr")) {
        itm2_t it;
        it.set(id, cnt);
        if (enh) {
            itm_set_enh(it, tier);
            // Rarity 2 is enhancement alone. Rarity 3 rolls 1 effect, and rarity 6 rolls the most,
            // 4.
            if (rare > 2) it.roll_ies(std::min(rare - 2, 4));
        } else if (rare == 1 || (flags & itm_f_mw)) {
            it.flags |= itm_f_mw;
        }
        const itm_t& tp = it.tmpl();
        // The two bow flags are requests for the whole list, and each is set only on weapons of
        // the matching subtype.
        if ((flags & itm_f_bow_cs) && tp.t == 1 && tp.sub == 10) it.flags |= itm_f_bow_cs;
        if ((flags & itm_f_bow_mg) && tp.t == 1 && tp.sub == 11) it.flags |= itm_f_bow_mg;
        v.push_back(it);
    }
    if (!enh) return;
    for (int32_t id : wond_candidates(tier, rare, sel)) {
        itm2_t it;
        it.set(id, cnt);
        itm_set_enh(it, tier);
        v.push_back(it);
    }
}

void stock_general(std::vector<itm2_t>& v, int32_t site_lv)
{
    using stock_impl::mul;
    const int32_t s = stock_impl::site_level(site_lv, u"stock_general");
    v.emplace_back();
    // Site level 1 gives one piece without a draw, and higher levels give 1 to s.
    v.back().set(fid::itm_tpl_m_bent_wires, s == 1 ? 1 : 1 + crt_rand() % s);
    stock_sample(v, "itms_wpn_amr_low", mul(2, s), s, 0, 0);
    stock_sample(v, "itms_amo", s, mul(5, mul(s, s)), 0, 0);
    // The products are bases for base_count, not final numbers: at site level 3 these are 6 kinds
    // and 9 pieces.
    stock_sample(v, "_itms_mat_a_vlg", mul(2, s), mul(s, s), 0, 0);
    stock_sample(v, "_itms_mat_b_vlg", mul(2, s), s, 0, 0);
}

void stock_smith(std::vector<itm2_t>& v, int32_t pty_lv, int32_t site_lv)
{
    using stock_impl::chance;
    using stock_impl::mul;
    const int32_t s = stock_impl::site_level(site_lv, u"stock_smith");
    stock_sample(v, "itms_wpn_amr_2", s, s, 0, stock_f_extras);
    stock_sample(v, "itms_amo", s, mul(5, mul(s, s)), 0, stock_f_extras);
    stock_ench(v, s, s / 2, pty_lv, 2, 4);
    // Site level 1 gives 25 percent, and from level 16 on the chance is 100 and the rolls use no
    // draw.
    const int32_t c = clamp32(int64_t{5} * s + 20);
    if (chance(c)) v.emplace_back().set(fid::itm_tpl_m_surgeon_kit, 1);
    v.emplace_back().set(fid::itm_tpl_m_bent_wires, s == 1 ? 1 : 1 + crt_rand() % s);
    if (chance(c)) {
        itm2_t& it = v.emplace_back();
        it.set(fid::itm_tpl_m_lock_roll, 1);
        // A second roll at the same chance, so at site level 1 the flagged roll turns up in about
        // one stock of sixteen.
        if (chance(c)) it.flags |= itm_f_mw;
    }
    // Between s and 2 * s pieces. The sum is done in 64 bits because s + 1 could overflow for a
    // huge s.
    if (chance(c)) v.emplace_back().set(fid::itm_tpl_m_lockpicks, clamp32(int64_t{s} + crt_rand() % (int64_t{s} + 1)));
    stock_sample(v, "_itms_mat_a_vlg", s, mul(s, s), 0, 0);
    stock_sample(v, "_itms_mat_a_cty", s, mul(4, s), 0, 0);
    stock_sample(v, "_itms_mat_b_cty", s, mul(2, s), 0, 0);
    stock_sample(v, "_itms_mat_c_cty", s / 2, mul(2, s), 0, 0);
    // The goods below belong to site level 8 exactly, so level 9 doesn't get them.
    if (s != 8) return;
    stock_ench(v, 8, 4, pty_lv, 4, 6);
    stock_sample(v, "_itms_mat_a_cpt", 8, 32, 0, 0);
    stock_sample(v, "_itms_mat_b_cpt", 8, 16, 0, 0);
    stock_sample(v, "_itms_mat_c_cpt", 4, 8, 0, 0);
}

void stock_alchemist(std::vector<itm2_t>& v, int32_t pty_lv, int32_t site_lv)
{
    const int32_t s = stock_impl::site_level(site_lv, u"stock_alchemist");
    // The default potion is stocked at every visit, outside the limit k below.
    itm_set_pwr_item(v.emplace_back(), loot_def_potion_pwr, pty_lv, stock_impl::base_count(s), pwr_itm_rnd_dmg_tp);
    std::vector<int32_t> pwrs(potion_pwrs);
    const size_t k = std::min(static_cast<size_t>(stock_impl::base_count(s)), pwrs.size());
    vec_shuffle(pwrs);
    size_t taken = 0;
    for (size_t i = 0; i < pwrs.size() && taken < k; ++i) {
        // A power whose least caster level is above the party's is passed over without counting,
        // so a low party may get fewer than k potions.
        if (pty_lv < pwr_min_cl(pwrs[i])) continue;
        itm_set_pwr_item(v.emplace_back(), pwrs[i], pty_lv, std::max(rnd_tri(s), 1), pwr_itm_rnd_dmg_tp);
        ++taken;
    }
}

bool ph_choice(int32_t id, int32_t lv, int32_t& rare, int32_t& sel)
{
    const int32_t t = lv / 5 + 1;
    // Rarity t + c - base, at most c - cap_base and 6; 1 when it is not above 0.
    auto grow = [&](int32_t base, int32_t cap_base) {
        // For id 9211 at level 7, t is 2 and r is 2 + 1 = 3, under its cap of 5. At level 20, t is
        // 5 and r would be 6, so the cap holds it at 5.
        const int32_t r = t + id - base;
        return r <= 0 ? 1 : std::min({r, id - cap_base, 6});
    };
    if (id >= 9210 && id <= 9212) {
        rare = grow(9210, 9206);
        sel = loot_sel_cm;
    } else if (id >= 9213 && id <= 9215) {
        rare = grow(9212, 9208);
        sel = 120;
    } else if (id >= 9220 && id <= 9226) {
        // In these ranges the id alone fixes the rarity, 0 to 6, and the level plays no part.
        rare = id - 9220;
        sel = loot_sel_cm;
    } else if (id >= 9230 && id <= 9236) {
        rare = id - 9230;
        sel = 120;
    } else {
        return false;
    }
    return true;
}

int32_t resolve_placeholder(itm2_t& it, int32_t lv, int32_t pct)
{
    const int32_t c = it.id;
    const int32_t t = lv / 5 + 1;
    int32_t rare = 0, sel = 0;
    if (ph_choice(c, lv, rare, sel)) {
        std::vector<itm2_t> list;
        // The rarity follows lv, but the enhancement of the offered gear follows the party's tier.
        // Each entry has a count of 1, whatever the placeholder's count was.
        gear_of_rarity_list(list, rare, pty_tier(), sel, itm_f_bow_cs | itm_f_bow_mg, 1);
        const bool cm = sel == loot_sel_cm;
        itm2_t chosen;
        const auto& pick = stock_hooks().itm_pick;
        // A missing picker counts as a cancelled choice, and the placeholder stays unchanged.
        if (!pick || !pick(list, cm ? ph_line_f_cm : ph_line_f, cm ? ph_grp_f_cm : ph_grp_f, chosen)) return -1;
        // The assignment overwrites the whole item, so the owner is saved and put back.
        unit_t* owner = it.owner;
        it = chosen;
        it.owner = owner;
        return 1;
    }
    if (c >= 9216 && c <= 9218) {
        // The three ids add 1 to 3 to t, with caps of 5, 6 and 6. Id 9217 at level 7 gives 2 + 2 =
        // 4.
        const int32_t r = t + c - 9215;
        rnd_gear_rarity(it, r <= 0 ? 1 : std::min({r, c - 9211, 6}), t, 50, 6, 1);
        return 1;
    }
    if (c >= itm_ph_rare0 && c <= itm_ph_last) {
        // Rarities 0 and 1 pass tier 0 and the higher ones t. This branch keeps the placeholder's
        // count.
        rnd_gear_rarity(it, c - itm_ph_rare0, c <= itm_ph_rare0 + 1 ? 0 : t, pct, 6, it.count());
        return 1;
    }
    return 0;
}

int32_t resolve_placeholders(std::vector<itm2_t>& v, int32_t lv, int32_t pct)
{
    int32_t sum = 0;
    for (itm2_t& it : v) {
        const int32_t r = resolve_placeholder(it, lv, pct);
        // Entries before the cancelled one stay resolved, so after -1 the vector may be partly
        // converted.
        if (r < 0) return -1;
        sum += r;
    }
    return sum;
}
