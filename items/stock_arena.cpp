// Shop stock: the arena shop's tabs, whose better goods the party's arena upgrades unlock.
#include <algorithm>

#include "base/rnd.h"
#include "items/ipot.h"
#include "items/itm.h"
#include "items/itm_pred.h"
#include "items/loot.h"
#include "items/stock.h"
#include "rules/pwr.h"
#include "rules/rconst.h"

namespace stock_arena {

// Arena tier: the party tier plus the shop's extra enhancement.
int32_t tier() { return pty_tier() + shop_ex_enh; }

// Rarity raised by the owned upgrades base + r while it is at most 5.
int32_t raise(int32_t r, int32_t base)
{
    while (r <= 5 && arn_upd_owned(base + r)) ++r;
    return r;
}

// The arena's random enchanted item of a tier.
void arena_item(itm2_t& it, int32_t tier)
{
    int32_t r = std::min(2 + rnd_weighted_index(rc::rare_rates), 6);
    if (crt_rand() % 100 < 50) {
        r = raise(r, 309);
        const std::vector<int32_t> c = wond_candidates(tier, r, 0);
        if (!c.empty()) {
            it.set(loot_pick(c), 1);
            itm_set_enh(it, tier);
            return;
        }
    }
    r = raise(r, 300);
    const int32_t id = loot_pick(itm_list("itms_wpn_amr_2"));
    if (id == 0) return;
    itm_set_rnd_ench(it, id, 1, tier, std::clamp(r - 2, 0, 4));
    rnd_extras(it);
}

// Potion of a power at a caster level with a count.
void add_potion(std::vector<itm2_t>& v, int32_t pwr, int32_t cl, int32_t cnt)
{
    if (pwr == 0) return;
    itm_set_pwr_item(v.emplace_back(), pwr, cl, cnt, pwr_itm_rnd_dmg_tp);
}

// Every id of a list with the unlimited count, each changed by f.
template <class F>
void each_unlimited(std::vector<itm2_t>& v, const std::vector<int32_t>& ids, F&& f)
{
    for (int32_t id : ids) {
        itm2_t it;
        it.set(id, stock_unlimited);
        if (f(it)) v.push_back(it);
    }
}

// Weapon group test of a template: a bow (10) or a crossbow (11).
bool is_grp(const itm2_t& it, int32_t grp) { return it.tmpl().t == 1 && it.tmpl().sub == grp; }

}  // namespace stock_arena

void stock_arena_ench(std::vector<itm2_t>& v, int32_t lv, int32_t n)
{
    using namespace stock_arena;
    // The count is drawn either way, so a fixed count leaves the draws after it as they were.
    const int32_t drawn = 3 + crt_rand() % 3;
    if (n <= 0) n = drawn;
    for (int32_t i = 0; i < n; ++i) {
        itm2_t it;
        arena_item(it, lv / 5 + 1);
        if (it.id != 0) v.push_back(it);
    }
    if (!arn_upd_owned(316)) {
        if (crt_rand() % 100 < 50) add_potion(v, loot_def_potion_pwr, lv, 1 + crt_rand() % 4);
        for (int32_t g : rd_potion_grps) {
            if (crt_rand() % 100 >= 50) continue;
            const int32_t pwr = potion_grp_rnd(g);
            add_potion(v, pwr, lv, 1 + crt_rand() % 4);
        }
    }
    if (crt_rand() % 100 < 20) v.emplace_back().set(fid::itm_tpl_m_surgeon_kit, 1);
}

void stock_gear_plain(std::vector<itm2_t>& v)
{
    stock_arena::each_unlimited(v, itm_list("itms_wpn_amr"), [](itm2_t&) { return true; });
}

void stock_gear_mw(std::vector<itm2_t>& v, int32_t cnt, int32_t flags)
{
    stock_arena::each_unlimited(v, itm_list("itms_wpn_amr"), [&](itm2_t& it) {
        it.cnt = cnt;
        it.flags = itm_f_mw;
        if ((flags & itm_f_bow_cs) && stock_arena::is_grp(it, 10)) it.flags |= itm_f_bow_cs;
        if ((flags & itm_f_bow_mg) && stock_arena::is_grp(it, 11)) it.flags |= itm_f_bow_mg;
        return true;
    });
}

void stock_gear_enh(std::vector<itm2_t>& v, int32_t slots)
{
    const int32_t t = stock_arena::tier();
    if (t <= 0) return;
    stock_arena::each_unlimited(v, itm_list("itms_wpn_amr"), [&](itm2_t& it) {
        itm_set_enh(it, t);
        it.clear_ies();
        it.mark_ies(std::min(slots, 4));
        return true;
    });
}

void stock_potions(std::vector<itm2_t>& v)
{
    const int32_t t = stock_arena::tier();
    if (t <= 0) return;
    for (int32_t pwr : pwrs_potion) stock_arena::add_potion(v, pwr, tier_cl(t), stock_unlimited);
}

void stock_wond_upg(std::vector<itm2_t>& v)
{
    const int32_t t = stock_arena::tier();
    if (t <= 0) return;
    stock_arena::each_unlimited(v, itm_wond_list(), [&](itm2_t& it) {
        const itm_t& tp = it.tmpl();
        if (tp.tier > t || tp.rare < 2 || !arn_upd_owned(309 + tp.rare)) return false;
        itm_set_enh(it, t);
        return true;
    });
}

void stock_ammo(std::vector<itm2_t>& v, bool upgrades)
{
    using stock_arena::each_unlimited;
    const std::vector<int32_t>& ids = itm_list("itms_amo");
    each_unlimited(v, ids, [](itm2_t&) { return true; });
    if (!upgrades) return;
    if (arn_upd_owned(301)) each_unlimited(v, ids, [](itm2_t& it) {
        it.flags |= itm_f_mw;
        return true;
    });
    if (arn_upd_owned(302)) {
        const int32_t t = pty_tier();
        each_unlimited(v, ids, [&](itm2_t& it) {
            itm_set_enh(it, t);
            return true;
        });
    }
    for (int32_t m = 8; m <= 11; ++m) {
        if (!arn_upd_owned(299 + m)) continue;
        each_unlimited(v, ids, [&](itm2_t& it) {
            if (!it.tmpl().takes_mat(m)) return false;
            it.set_mat(m);
            return true;
        });
    }
}

void stock_mat_gear(std::vector<itm2_t>& v, int32_t mat, bool upgrades)
{
    int32_t slots = 0;  // effect slots to roll: 4 by upgrade 306 down to 1 by 303
    int32_t upg = 0;    // the upgrade that applies: 303..306, 302, 301 or none
    if (upgrades) {
        for (int32_t u = 306; u >= 303 && upg == 0; --u)
            if (arn_upd_owned(u)) {
                upg = u;
                slots = u - 302;
            }
        if (upg == 0 && arn_upd_owned(302)) upg = 302;
        if (upg == 0 && arn_upd_owned(301)) upg = 301;
    }
    const int32_t t = stock_arena::tier();
    stock_arena::each_unlimited(v, itm_list("itms_wpn_amr"), [&](itm2_t& it) {
        if (!it.tmpl().takes_mat(mat)) return false;
        it.set_mat(mat);
        if (upg >= 302) {
            itm_set_enh(it, t);
            if (slots > 0) it.mark_ies(slots);
        } else if (upg == 301 && it.enh == 0 && !it.is_enh()) {
            it.flags |= itm_f_mw;
        }
        return true;
    });
}
