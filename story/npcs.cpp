/*
 * Keeps the followers in one table indexed by id and works out their skills, pay and carrying
 * figures. A new follower is stored with little more than a class, a skill, a level and a seed;
 * the rest is built when npc_built first meets it with race 0, so code that needs race or skills
 * should come through there. Ids outside the table lead to one shared default follower instead of
 * failing. A unit stands for a follower by carrying the negated id. References into the table can
 * be lost when npc_new grows it.
 */
#include "story/npcs.h"

#include <algorithm>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/num.h"
#include "base/rnd.h"
#include "rules/cls.h"
#include "rules/fixed_ids.h"
#include "scenes/adv_scene.h"
#include "story/npcs_work.h"
#include "units/party/u_pty.h"
#include "units/record/u_eqpts.h"
#include "units/record/u_unit.h"

std::vector<npc_rec_t> npc_tbl;
int32_t last_npc_id = 0;
std::vector<int32_t> npcs;
std::vector<int32_t> bk_npcs;
int32_t town_npcs_dirty = 0;
std::vector<std::unique_ptr<unit_t>> npc_built_units;
int32_t npc_best_id = 0;

namespace npcs_cpp {

// The shared default follower that stands in for an id outside the table.
npc_rec_t& default_npc()
{
    static npc_rec_t d;
    return d;
}

}  // namespace npcs_cpp

// Dividing in 64 bits keeps the lowest int32 over -1 from overflowing; the result is then held to
// the int32 range.
int32_t npc_div(int32_t a, int32_t b) { return b == 0 ? 0 : clamp32(int64_t{a} / b); }

npc_consts_t& npc_consts()
{
    static npc_consts_t k;
    return k;
}

void load_npc_consts()
{
    sc_t& sc = script_context();
    npc_consts_t& k = npc_consts();
    // Back to the built-in defaults first, so a global the script no longer sets does not keep its
    // earlier value.
    k = npc_consts_t{};
    if (!sc.L)
        return;
    struct npc_const_row_t {
        const char* name;  // Lua global
        int32_t* val;      // its number
        bool divisor;      // the rules divide by it
    };
    const npc_const_row_t rows[] = {
        {"_npc_wt_x", &k.wt_x, false},
        {"_npc_sup_max", &k.sup_max, false},
        {"_npc_lockpick_div", &k.lockpick_div, true},
        {"_sag_up_div", &k.sag_up_div, true},
        {"_sag_xp_div", &k.sag_xp_div, true},
        {"_sag_xp_max", &k.sag_xp_max, false},
        {"_mk_potions_lvs", &k.potions_lvs, true},
        {"_mk_potions_div", &k.potions_div, true},
        {"_mk_potion_grps_dec", &k.potion_grps_dec, false},
    };
    for (const npc_const_row_t& r : rows) {
        if (!sc.has_global(r.name))
            continue;
        const int32_t def = *r.val;
        sc.push_global(r.name);
        int v = -1;
        sc.pop_int(v);  // a non-number reads as -1
        if (r.divisor && v == 0) {
            // A divisor of 0 would stop the game at the first follower's value.
            debug_print(str_fmt(u"followers: %S = 0 divides by zero; %d taken", r.name, def));
            v = def;
        }
        *r.val = v;
    }
}

int32_t npc_pay_factor(int32_t cls, int32_t skl)
{
    if (cls == npc_cls_fighter)
        return 10;
    switch (skl) {
    case npc_skl_porter: return 9;
    case npc_skl_ranger: return 12;
    case npc_skl_sage: return 45;
    case npc_skl_lockpick: return 15;
    case npc_skl_potions: return 30;
    default: return 10;
    }
}

npc_rec_t& npc_by_idx(int32_t id)
{
    if (npc_rec_exists(id))
        return npc_tbl[static_cast<size_t>(id)];
    npc_rec_t& d = npcs_cpp::default_npc();
    // Level 0 marks the default as not filled yet, as after npc_default_reset. Every unknown id
    // gets this same record, so a change made through one shows through all.
    if (d.lv == 0) {
        d.src = 1;
        d.seed = rnd();
        // Class, skill and level only: race, name and pictures come from the seed on first use.
        follower_set(d, npc_cls_prof, npc_skl_porter, 1);
    }
    return d;
}

void npc_default_reset() { npcs_cpp::default_npc() = npc_rec_t{}; }

bool npc_rec_exists(int32_t id) { return id >= 0 && static_cast<size_t>(id) < npc_tbl.size(); }

void npc_build(npc_rec_t& f) { follower_unit(f); }

npc_rec_t& npc_built(int32_t id)
{
    npc_rec_t& f = npc_by_idx(id);
    if (f.race == 0)
        npc_build(f);
    return f;
}

void npc_mk_skls(npc_choice_t& f)
{
    // npc_skl_val rates a skill by its place in this list, so the main skill has to go in first.
    f.skls.clear();
    if (f.cls == npc_cls_fighter) {
        f.skls.push_back(fid::skl_skl_atk);
        const std::vector<int32_t>& cs = cls_get(f.cls).cls_skls;
        if (!cs.empty())
            f.skls.push_back(cs[static_cast<size_t>(rnd_below(static_cast<int64_t>(cs.size())))]);
        return;
    }
    f.skls.push_back(f.skl);
    if (f.skl == npc_skl_lockpick) {
        f.skls.push_back(fid::skl_skl_locks);
        f.skls.push_back(fid::skl_skl_traps);
    }
}

void npc_new(std::vector<int32_t>& out, int32_t src, int32_t cls, int32_t skl)
{
    // Ids start at 1, as 0 has no negative to mark a unit with. The counter must not lag behind
    // the table, or a record already in that slot is overwritten.
    const int32_t id = ++last_npc_id;
    // A table read from a file may be shorter than its header promised; never index past it.
    if (npc_tbl.size() <= static_cast<size_t>(id)) {
        // Growing may move the records: links naming them by address must not outlive that.
        if (npc_tbl.capacity() <= static_cast<size_t>(id))
            npcs_live_forget();
        npc_tbl.resize(static_cast<size_t>(id) + 1);
    }
    npc_rec_t& f = npc_tbl[static_cast<size_t>(id)];
    f = npc_rec_t{};
    f.id = id;
    f.src = src;
    f.seed = rnd();
    // Built from its seed on first use, as after a load: the same follower either way.
    follower_set(f, cls, skl, plyr_pty().lv());
    out.push_back(id);
}

void npcs_new_from_skls(std::vector<int32_t>& out, const std::vector<int32_t>& skls)
{
    for (int32_t s : skls) {
        std::vector<int32_t> one;
        npc_new(one, 0, npc_cls_prof, s);
        out.insert(out.end(), one.begin(), one.end());
        bk_npcs.insert(bk_npcs.end(), one.begin(), one.end());
    }
    npcs_bar_dirty = 1;
}

void npc_tbl_clear()
{
    npcs_live_forget();
    npc_tbl.clear();
    last_npc_id = 0;
    npcs_cache_drop();
}

bool u_is_npc(const unit_t& u) { return u.id < 0; }

// The lowest int32 cannot be negated, so it maps to an id beyond the table, which npc_by_idx
// answers with the default follower.
int32_t npc_idx_of(const unit_t& u) { return u.id == INT32_MIN ? INT32_MAX : -u.id; }

npc_rec_t& u_npc(const unit_t& u) { return npc_by_idx(npc_idx_of(u)); }

int32_t npc_eff_lv(const npc_rec_t& f)
{
    if (f.cls == npc_cls_fighter)
        return f.lv;
    return clamp32(int64_t{f.lv} + f.lv / 5 + 8);
}

int32_t npc_skl_val(const npc_rec_t& f, int32_t skl)
{
    const auto it = std::find(f.skls.begin(), f.skls.end(), skl);
    if (it == f.skls.end())
        return 0;
    const int64_t i = it - f.skls.begin();
    if (i == 0)
        return npc_eff_lv(f);
    const int64_t base = int64_t{f.lv} + f.lv / 5;
    if (f.cls == npc_cls_fighter)
        return clamp32(base + 8);
    // Places before good earn 3 more. A human non-fighter of level 10 has good = 1 + 3 + 1 = 5 and
    // base 12, so the first skill is worth 20, places 1 to 4 give 19 and later ones 16.
    const int64_t good = (f.race == fid::race_race_human ? 1 : 0) + int64_t{f.lv} / 3 + 1;
    return clamp32(base + 4 + (i < good ? 3 : 0));
}

int32_t npc_best_skl(const std::vector<int32_t>& ids, int32_t skl)
{
    int32_t best = npc_no_skl;
    npc_best_id = 0;
    for (int32_t id : ids) {
        const int32_t v = npc_skl_val(npc_built(id), skl);
        // 0 means the skill is missing. On a tie the earlier id in the list stays best, and each
        // call overwrites npc_best_id, so read it before the next one.
        if (v != 0 && v > best) {
            best = v;
            npc_best_id = id;
        }
    }
    return best;
}

bool npcs_have_skl(const std::vector<int32_t>& ids, int32_t skl)
{
    for (int32_t id : ids) {
        const npc_rec_t& f = npc_built(id);
        if (std::find(f.skls.begin(), f.skls.end(), skl) != f.skls.end())
            return true;
    }
    return false;
}

// The pay rises every 5 levels: a level 12 sage gets 45 * 3 = 135, and npc_fee makes that 1350.
int32_t npc_pay(const npc_rec_t& f) { return clamp32(int64_t{npc_pay_factor(f.cls, f.skl)} * (f.lv / 5 + 1)); }

int32_t npc_fee(const npc_rec_t& f) { return clamp32(int64_t{npc_pay(f)} * 10); }

int32_t npc_rank(const npc_rec_t& f) { return clamp32(int64_t{f.lv} + 3); }

int32_t npc_skl(const npc_rec_t& f) { return f.cls == npc_cls_fighter ? fid::skl_skl_atk : f.skl; }

int32_t npc_wt_add(const npc_rec_t& f)
{
    int a = load_capacity(clamp32(int64_t{f.lv} / 4 + 15));
    const int p = clamp32(int64_t{npc_eff_lv(f)} * npc_consts().wt_x);
    // The bonus goes on top of 100 percent: a level 10 non-fighter counts as 20, so with a wt_x of
    // 2 the bonus is 40 and pct_apply gets 140.
    if (p != 0 && a != 0)
        pct_apply(a, clamp32(int64_t{p} + 100));
    return a;
}

int32_t npc_sup_pct(const npc_rec_t& f)
{
    const int64_t e = npc_eff_lv(f);
    // Two points a level up to 30, then one: 29 gives 58, 30 gives 60 and 40 gives 70, before
    // sup_max caps it.
    const int64_t p = e < 30 ? e * 2 : e + 30;
    return clamp32(std::min<int64_t>(p, npc_consts().sup_max));
}
