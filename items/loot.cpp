// Random items: "lady_loot" and the custom bags read from the scripts, and the makers of one item.
#include "items/loot.h"

#include <algorithm>
#include <cmath>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/num.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/utf.h"
#include "items/chest.h"
#include "items/ipot.h"
#include "items/itm.h"
#include "items/itm_pred.h"
#include "items/itm_spec.h"
#include "rules/lv_cost.h"
#include "rules/pwr.h"
#include "rules/rconst.h"

namespace loot_impl {

lady_loot_t lady;                                  // "lady_loot" split
std::map<int32_t, std::vector<itm2_t>> bags;      // "cust_bags"

// Chance in percent: 100 or more always hits without a draw.
bool chance(int32_t pct) { return pct >= 100 || crt_rand() % 100 < pct; }

// Rarity drawn from "_rare_rates" above a lowest one.
int32_t rnd_rarity(int32_t lowest) { return lowest + rnd_weighted_index(rc::rare_rates); }

// Is a bow (group 10) or a crossbow (group 11).
bool is_grp(const itm2_t& it, int32_t grp) { return it.tmpl().t == 1 && it.tmpl().sub == grp; }

// Raw-material count bound of a level: L / 2 held to 2..8.
int32_t mat_bound(int32_t lv) { return std::clamp(lv / 2, 2, 8); }

}  // namespace loot_impl

// The level is clamped before it is doubled, so no input can overflow. Level 5 gives 28.
int32_t sup_cap_at_lv(int32_t level) { return 2 * std::clamp(level, 0, 1000) + 18; }

// Levels 0 to 4 give 1 and levels 5 to 9 give 2. Other makers below write the same formula inline,
// so a change has to reach them too.
int32_t lv_band_tier(int32_t lv) { return lv / 5 + 1; }

// Tier 2 gives 5 and tier 3 gives 10. The product is taken in 64 bits because five times a large
// tier would not fit int32.
int32_t tier_cl(int32_t t) { return t <= 1 ? 1 : clamp32(int64_t{5} * t - 5); }

int32_t treasure_gold(int32_t lv, int32_t q)
{
    int32_t g = band_cost(lv, loot_gold_factor);
    if (q != 100 && g != 0) pct_apply(g, q);
    return g;
}

std::vector<int32_t> wond_candidates(int32_t tier, int32_t rare, int32_t sel, int32_t flags)
{
    std::vector<int32_t> out;
    for (int32_t id : sel == loot_sel_cm ? itm_list("_itms_wond_cm") : itm_wond_list()) {
        const itm_t& tp = item_template(id);
        // The rarity must match exactly while the tier is only a ceiling, so items of lower tiers
        // stay in the pool.
        if (tp.rare != rare || tp.tier > tier) continue;
        if ((flags & loot_f_jewels) && (tp.t < 14 || tp.t > 16)) continue;
        out.push_back(id);
    }
    return out;
}

const std::vector<int32_t>& gear_list(int32_t flags)
{
    // The light flag is tested first and wins when the no-ammunition flag is set as well.
    if (flags & loot_f_light) {
        // Built once, again only when the source list changed (a reload).
        static std::vector<int32_t> src, light;
        const std::vector<int32_t>& all = itm_list("itms_wpn_amr_2");
        // Compares the whole contents, so a reload with equal ids keeps the old subset. The
        // returned reference is to the static vector, whose contents change on a rebuild.
        if (all != src) {
            src = all;
            light.clear();
            for (int32_t id : all) {
                const itm_t& tp = item_template(id);
                // Light means a weapon with the light flag, or a type 4 or type 2 piece whose sub
                // is 1.
                if ((tp.t == 1 && (tp.wpn.wflags & wf_light)) || ((tp.t == 4 || tp.t == 2) && tp.sub == 1))
                    light.push_back(id);
            }
        }
        return light;
    }
    return itm_list(flags & loot_f_no_ammo ? "itms_wpn_amr_2" : "itms_wpn_amr_amo_2");
}

int32_t loot_pick(const std::vector<int32_t>& ids)
{
    if (ids.empty()) return 0;
    // Because one entry takes no draw, a list that grows from one entry to two shifts the later
    // results of the generator.
    if (ids.size() == 1) return ids[0];
    return ids[static_cast<size_t>(crt_rand()) % ids.size()];
}

bool rnd_wond(itm2_t& it, int32_t tier, int32_t flags)
{
    // Starts at rarity 2 and adds the drawn index: index 0 gives 2, and index 5 would give 7 but
    // is held to 6.
    const int32_t r = std::min(loot_impl::rnd_rarity(2), 6);
    const std::vector<int32_t> c = wond_candidates(tier, r, 0, flags);
    if (c.empty()) return false;
    it.set(loot_pick(c), 1);
    itm_set_enh(it, tier);
    return true;
}

void rnd_gear(itm2_t& it, int32_t flags)
{
    const int32_t id = loot_pick(gear_list(flags));
    if (id == 0) return;
    it.set(id, 1);
    // Has to follow set, since the extras depend on the item's template.
    rnd_extras(it);
}

void rnd_ench(itm2_t& it, int32_t tier, int32_t flags, int32_t lo, int32_t hi)
{
    int32_t r = lo;
    // With lo 2 and hi 4, a drawn 5 is held to 4. When lo is not below hi, or hi is 0, lo is used
    // without a draw.
    if (lo < hi && hi > 0) r = std::min(loot_impl::rnd_rarity(lo), hi);
    if (loot_impl::chance(loot_wond_first_pct)) {
        const std::vector<int32_t> c = wond_candidates(tier, r, 0, flags);
        // With no candidate of this rarity, control falls through to the gear path, so the item
        // still gets a piece.
        if (!c.empty()) {
            it.set(loot_pick(c), 1);
            itm_set_enh(it, tier);
            return;
        }
    }
    const int32_t id = loot_pick(gear_list(flags));
    if (id == 0) return;
    // Rarity 2 maps to 0 and rarity 6 to 4.
    itm_set_rnd_ench(it, id, 1, tier, std::clamp(r - 2, 0, 4));
    rnd_extras(it);
}

void rnd_potion(itm2_t& it, int32_t cl)
{
    int32_t pwr = loot_def_potion_pwr;
    // A draw of 0 to 24 keeps the default power; the other 75 percent pick uniformly from
    // potion_pwrs, which may be the default again if it is listed.
    if (crt_rand() % 100 >= loot_def_potion_pct) pwr = loot_pick(potion_pwrs);
    if (pwr == 0) return;
    itm_set_pwr_item(it, pwr, cl, 1, pwr_itm_rnd_dmg_tp);
}

void rnd_extras(itm2_t& it)
{
    using namespace loot_impl;
    // Each of the three chances is rolled before the item is looked at. Testing the item first
    // would skip draws and change the random results that follow.
    if (chance(loot_bow_kind_pct)) {
        if (is_grp(it, 10) && !(it.flags & itm_f_bow_cs))
            it.flags |= itm_f_bow_cs;
        else if (is_grp(it, 11) && !(it.flags & itm_f_bow_mg))
            it.flags |= itm_f_bow_mg;
    }
    if (chance(loot_rnd_mat_pct)) it.roll_mat();
    if (chance(loot_mw_pct) && it.enh == 0 && !it.is_enh()) it.flags |= itm_f_mw;
    // Ammunition that already has a count of 2 or more keeps it.
    if (it.tmpl().t == 3 && it.count() < 2) it.cnt = std::max(rnd_tri(21) + 10, 1);
}

void make_loot_item(itm2_t& it, int32_t id, int32_t lv, int32_t pct)
{
    int32_t n = 0;
    if (id == fid::itm_tpl_itm_gold) {
        int32_t c = level_cost(lv);
        if (pct > 0) pct_apply(c, pct);
        c = std::clamp(c, 0, INT32_MAX - 1);
        n = std::max(rnd_tri(c + 1) + c / 2, 1);
    } else if (id == fid::itm_tpl_itm_supplies || id == fid::itm_tpl_itm_spell_mats) {
        int32_t c = sup_cap_at_lv(lv);
        if (pct > 0) pct_apply(c, pct);
        // A tenth of the capacity bounds the count: level 5 gives 28 / 10 = 2, so 1 or 2 pieces. A
        // bound below 2 gives 1 without a draw.
        c /= 10;
        n = c < 2 ? 1 : 1 + crt_rand() % c;
    } else if (id == fid::itm_tpl_m_surgeon_kit) {
        n = 1;
    } else if (id == fid::itm_tpl_m_lockpicks) {
        n = 1 + crt_rand() % 8;
    } else {
        const int32_t t = item_template(id).t;
        // Worn items and bags are complete here and return early, because the shared set at the
        // end would build them again with n still 0.
        if (t >= 5 && t <= 16) {
            it.set(id, 1);
            itm_set_enh(it, lv / 5 + 1);
            return;
        }
        if (t == itm_type_bag) {
            make_chest(it, id, lv, 0, chest_f_mat | chest_f_clr);
            return;
        }
        // At level 10 the bound is 5, so 1 to 5 pieces; low levels still allow 2 and high ones
        // stop at 8.
        if (t >= 19 && t <= 29) n = 1 + crt_rand() % loot_impl::mat_bound(lv);
    }
    it.set(id, n);
}

void make_loot_item2(itm2_t& it, int32_t id, int32_t lv, int32_t cnt)
{
    const int32_t t = item_template(id).t;
    if (t >= 5 && t <= 16) {
        it.set(id, 1);
        itm_set_enh(it, lv / 5 + 1);
    } else if (t == itm_type_bag) {
        make_chest(it, id, lv, 0, chest_f_mat | chest_f_clr);
    } else {
        it.set(id, 1);
    }
    // Written straight to the field with no stack limit applied; a count of 1 or less leaves what
    // the maker set.
    if (cnt > 1) it.cnt = cnt;
}

bool rnd_item_of_type(itm2_t& it, int32_t type, int32_t lv, int32_t cnt, int32_t flags, int32_t lo, int32_t hi)
{
    const itm_cands_t c = itm_loot_cands(type, lv, flags, lo, hi);
    if (c.size() == 0) return false;
    make_loot_item2(it, rnd_pick_by_weights(c.ids, c.drops), lv, cnt);
    return true;
}

void chest_for_level(itm2_t& it, int32_t lv)
{
    const itm_cands_t all = itm_loot_cands(itm_type_bag, lv, 0, 0, 0);
    itm_cands_t locked;
    for (size_t i = 0; i < all.ids.size(); ++i)
        if (item_template(all.ids[i]).lock_dc > 0) {
            // Ids and weights are parallel lists, so both must be pushed together.
            locked.ids.push_back(all.ids[i]);
            locked.drops.push_back(all.drops[i]);
        }
    const itm_cands_t& c = locked.size() > 0 ? locked : all;
    if (c.size() == 0) {
        it.clear();
        return;
    }
    make_chest(it, rnd_pick_by_weights(c.ids, c.drops), lv, 0, chest_f_mat | chest_f_clr);
}

void rnd_gear_rarity(itm2_t& it, int32_t rare, int32_t tier, int32_t pct, int32_t flags, int32_t cnt)
{
    if (tier > 0 && rare >= 2 && loot_impl::chance(pct)) {
        // The flags parameter holds item flags here, not the loot_f ones, so it is not passed on
        // as a candidate filter.
        const std::vector<int32_t> c = wond_candidates(tier, rare, 0);
        if (!c.empty()) {
            it.set(loot_pick(c), cnt);
            itm_set_enh(it, tier);
            return;
        }
    }
    const int32_t id = loot_pick(itm_list("itms_wpn_amr"));
    if (id == 0) return;
    it.set(id, cnt);
    // Rarity 2 gets only the enhancement, 3 adds roll_ies(1), and 6 adds roll_ies(4). With tier 0
    // this branch is skipped, and only rarity 1 or the flag gives masterwork.
    if (tier > 0 && rare > 1) {
        itm_set_enh(it, tier);
        if (rare > 2) it.roll_ies(std::min(rare - 2, 4));
    } else if (rare == 1 || (flags & itm_f_mw)) {
        it.flags |= itm_f_mw;
    }
    if ((flags & itm_f_bow_cs) && loot_impl::is_grp(it, 10)) it.flags |= itm_f_bow_cs;
    if ((flags & itm_f_bow_mg) && loot_impl::is_grp(it, 11)) it.flags |= itm_f_bow_mg;
}

void rnd_event_gear(itm2_t& it, int32_t lv, int32_t bns, int32_t hi, int32_t lo)
{
    hi = std::clamp(hi, 0, 6);
    lo = std::clamp(lo, 0, 6);
    // The upper bound is applied last, so it wins if lo is above hi. Level 12 with a bonus of 1
    // gives 1 + 2 + 1 = 4, and hi 3 lowers that to 3.
    const int32_t r = std::min(std::max(clamp32(int64_t{bns} + lv / 5 + 1), lo), hi);
    rnd_gear_rarity(it, r, lv / 5 + 1, 50, 6, 1);
}

const itm2_t& rnd_trap(int32_t lv)
{
    // One static item serves all callers, so the next call overwrites it; copy it to keep it.
    static itm2_t trap;
    trap.clear();
    std::vector<int32_t> ids, wts;
    for (int32_t id : itm_derived().traps) {
        const int32_t l = item_template(id).lv;
        if (l > lv) continue;
        ids.push_back(id);
        // The level is the weight, so a level 4 trap is drawn four times as often as a level 1
        // trap.
        wts.push_back(l);
    }
    if (!ids.empty()) trap.set(rnd_pick_by_weights(ids, wts), 1);
    return trap;
}

const lady_loot_t& lady_loot() { return loot_impl::lady; }

void load_lady_loot()
{
    lady_loot_t& l = loot_impl::lady;
    // Emptied before the read, so a failed read leaves an empty list and not the old one.
    l = lady_loot_t();
    std::vector<int32_t> flat;
    if (!lua_get_int_vec("lady_loot", flat, 1)) return;
    // The flat list alternates id and weight, so an odd length means the last id has no weight.
    if (flat.size() % 2 != 0) {
        debug_print(u"lady_loot: ends in half a pair, dropped");
        flat.pop_back();
    }
    for (size_t i = 0; i + 1 < flat.size(); i += 2) {
        int32_t w = flat[i + 1];
        if (w < 0) {
            debug_print(str_fmt(u"lady_loot: item %d has a negative weight, taken as 0", flat[i]));
            w = 0;
        }
        l.ids.push_back(flat[i]);
        l.wts.push_back(w);
    }
}

const std::map<int32_t, std::vector<itm2_t>>& cust_bags() { return loot_impl::bags; }

void load_cust_bags()
{
    auto& bags = loot_impl::bags;
    bags.clear();
    sc_t& sc = script_context();
    if (!sc.L) return;
    sc.push_global("cust_bags");
    if (!lua_istable(sc.L, -1)) {
        // Pops the pushed global on this way out too, or each load would leave a value on the Lua
        // stack.
        lua_pop(sc.L, 1);
        return;
    }
    sc.walk([&] {
        // The key lies at -2 and the value at -1. A skipped entry returns true so that the walk
        // goes on to the next one.
        if (lua_type(sc.L, -2) != LUA_TNUMBER) {
            debug_print(u"cust_bags: a key that is no number, skipped");
            return true;
        }
        // Fractions are cut off, so keys 3.2 and 3.7 both become 3, and the one walked later
        // replaces the other.
        const double k = std::trunc(lua_tonumber(sc.L, -2));
        // Must come before the cast, which is undefined for a double outside the range. The
        // negated form would reject NaN as well.
        if (!(k >= INT32_MIN && k <= INT32_MAX)) {
            debug_print(u"cust_bags: a key outside the int32 range, skipped");
            return true;
        }
        const int32_t key = static_cast<int32_t>(k);
        // lua_tostring would turn a number value into text in place and upset the walk.
        if (lua_type(sc.L, -1) != LUA_TSTRING) {
            debug_print(str_fmt(u"cust_bags[%d]: not a text, skipped", key));
            return true;
        }
        const char* text = lua_tostring(sc.L, -1);
        if (text == nullptr || text[0] == 0) return true;
        std::vector<itm2_t> items;
        parse_item_list(text, items);
        // A text with no valid entry still stores an empty list under its key, while an empty text
        // stores no key at all.
        bags[key] = std::move(items);
        return true;
    });
    lua_pop(sc.L, 1);
}

void loot_data_clear()
{
    loot_impl::lady = lady_loot_t();
    loot_impl::bags.clear();
}
