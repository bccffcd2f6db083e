/*
 * Makes bags and chests, works out how hard their locks are and opens them for the party. The
 * script tables must be loaded first, since material choice, lock modifiers and colours are looked
 * up in them. A chest is described by its item record alone: template, level, seed, material,
 * colour and flags, from which lock difficulty, texts and icon parts are derived on demand. Its
 * contents are not stored but produced again from level and seed at each opening, so a seed of 0
 * serves as the mark of an emptied chest.
 */
#include "items/chest.h"

#include <algorithm>

#include "app/ani.h"
#include "app/tex.h"
#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "items/imat.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/loot.h"
#include "rules/cid.h"

namespace chest {

std::map<int32_t, chest_mat_t> vars;  // chest variants by material id
// A copy of the keys of vars. The two have to change together, because choose_mat looks up each id
// here with the map's operator[], which would add an entry for an unknown one.
std::vector<int32_t> var_ids;         // their ids, ascending
std::vector<int32_t> cids;            // "bag_cids"

// Lock bands, highest first: least difficulty, word key, icon name.
struct band_t {
    int32_t least;         // least difficulty of the band
    const char16_t* word;  // lock word key
    const char16_t* icon;  // lock icon name
};
constexpr band_t bands[] = {
    {40, u"s_lock_40", u"ico/lock_superior"},
    {30, u"s_lock_30", u"ico/lock_good"},
    {25, u"s_lock_25", u"ico/lock_average"},
    {20, u"s_lock_20", u"ico/lock_simple"},
};
constexpr band_t band_low = {INT32_MIN, u"s_lock_15", u"ico/lock_very_simple"};

const band_t& band_of(int32_t dc)
{
    // The first match wins, which is why the table must run from the highest band down: 27 fails
    // 40 and 30 and stops at the band of 25.
    for (const band_t& b : bands)
        if (dc >= b.least) return b;
    // Reached by everything below 20, zero and negative difficulties included.
    return band_low;
}

// Draws a chance in percent.
bool chance(int32_t pct) { return rnd_below(100) < pct; }

// Reads "chest_vars": keys are material ids; a field that is not a number reads -1, a missing one 0.
void read_vars()
{
    sc_t& sc = script_context();
    sc.push_global("chest_vars");
    if (!lua_istable(sc.L, -1)) {
        // A missing table is normal and passes silently; only a value of another type is reported.
        if (!lua_isnil(sc.L, -1)) debug_print(u"chest_vars: not a table, no chest variants");
        lua_pop(sc.L, 1);
        return;
    }
    lua_pushnil(sc.L);
    while (lua_next(sc.L, -2) != 0) {
        int key = -1;
        // Keys that are not integers all land on -1, where a later one replaces an earlier one.
        if (!sc.key_to_int(key)) key = -1;
        chest_mat_t v;
        if (lua_istable(sc.L, -1)) {
            int n = 0;
            // A failed read alone is no fault, as a missing field fails too but leaves n at 0; the
            // -1 tells a wrong type apart.
            if (!sc.get_int_field("lv_mod", n) && n == -1)
                debug_print(str_fmt(u"chest_vars[%d]: lv_mod is not a number, read as -1", key));
            v.lv_mod = n;
            // Cleared again, or a missing lock_dc_mod would take over the value of lv_mod.
            n = 0;
            if (!sc.get_int_field("lock_dc_mod", n) && n == -1)
                debug_print(str_fmt(u"chest_vars[%d]: lock_dc_mod is not a number, read as -1", key));
            v.lock_dc_mod = n;
        } else {
            debug_print(str_fmt(u"chest_vars[%d]: not a table, read as an empty variant", key));
        }
        vars[key] = v;
        // Removes the value but leaves the key on the stack, where the next lua_next needs it.
        lua_pop(sc.L, 1);
    }
    lua_pop(sc.L, 1);
    var_ids.clear();
    for (const auto& [id, v] : vars) var_ids.push_back(id);
}

// Chooses the chest material by level, and maybe makes it edged.
void choose_mat(itm2_t& it, const itm_t& tp, int32_t lv)
{
    std::vector<int> pairs;
    // A template of level 3 with lv_mod 4 needs a chest level of at least 7. The sum is made in 64
    // bits so that a huge script number cannot overflow.
    for (int32_t id : var_ids)
        if (int64_t(vars[id].lv_mod) + tp.lv <= lv) {
            pairs.push_back(id);
            // The list is flat, id then weight, as the weighted pick expects; the weight is the
            // drop value of the material.
            pairs.push_back(itm_mat_by_id(id).drop);
        }
    // With no material low enough the item keeps the one it had; the default material is not put
    // in its place.
    if (pairs.empty()) return;
    it.mat = rnd_pick_weighted_pair(pairs);
    // The chance stands last, so other materials use up no random number.
    if ((it.mat == chest_mat_default || it.mat == chest_mat_wood) && chance(chest_edged_pct))
        it.flags |= itm_f_edged;
}

}  // namespace chest

void chest_mat_t::clear()
{
    text_t::clear();
    lv_mod = 0;
    lock_dc_mod = 0;
}

void load_chests()
{
    // Cleared before the check for a Lua state, so without scripts no entries of an earlier load
    // remain.
    chests_clear();
    sc_t& sc = script_context();
    if (!sc.L) return;
    lua_get_int_vec("bag_cids", chest::cids, 1);
    chest::read_vars();
}

void chests_clear()
{
    chest::vars.clear();
    chest::var_ids.clear();
    chest::cids.clear();
}

const chest_mat_t& chest_var(int32_t mat)
{
    static const chest_mat_t empty;
    // Uses find and not operator[], so that asking for an unknown material does not add it to the
    // map.
    const auto found = chest::vars.find(mat);
    return found == chest::vars.end() ? empty : found->second;
}

const std::vector<int32_t>& chest_var_ids() { return chest::var_ids; }
const std::vector<int32_t>& bag_cids() { return chest::cids; }

bool is_bag_cid(int32_t c) { return std::find(chest::cids.begin(), chest::cids.end(), c) != chest::cids.end(); }

void make_chest(itm2_t& it, int32_t t, int32_t lv, int32_t seed, int32_t flags)
{
    it.set(t, 1);
    it.lv = lv;
    // A seed of 0 means "emptied": a drawn 0 would make a new chest that never opens.
    while (seed == 0) seed = rnd();
    it.seed = seed;
    const itm_t& tp = item_template(t);
    // Only a template with a lock gets the locked flag and a material; the colour below does not
    // depend on the lock.
    if (tp.lock_dc > 0) {
        it.flags |= itm_f_locked;
        if (flags & chest_f_mat)
            chest::choose_mat(it, tp, lv);
        else
            it.mat = chest_mat_default;
    }
    if ((flags & chest_f_clr) && (tp.f & 0x1) && !chest::cids.empty() && chest::chance(chest_clr_pct)) {
        // The colour id is kept in sub, where is_bag_cid recognises it later. A single colour is
        // taken without a draw.
        it.sub = chest::cids.size() == 1
                     ? chest::cids[0]
                     : chest::cids[static_cast<size_t>(rnd_below(static_cast<int64_t>(chest::cids.size())))];
    }
}

int32_t chest_lock_dc(const itm2_t& it)
{
    const itm_t& tp = item_template(it.id);
    int32_t dc = tp.lock_dc;
    // The count test also keeps the operator[] below from inserting. With a template lock of 20, a
    // modifier of 5 and an edge, the result is 30; the edge adds nothing when the material has no
    // variant.
    if (tp.t == itm_type_bag && tp.lock_dc > 0 && it.mat > 0 && chest::vars.count(it.mat) != 0) {
        dc += chest::vars[it.mat].lock_dc_mod;
        if (it.flags & itm_f_edged) dc += chest_edged_dc;
    }
    return dc;
}

void chest_empty(itm2_t& it)
{
    it.lv = 0;
    it.seed = 0;
}

void chest_unlock(itm2_t& it) { it.flags &= ~itm_f_locked; }
bool itm_is_bag(const itm2_t& it) { return it.id != 0 && item_template(it.id).t == itm_type_bag; }
bool chest_is_emptied(const itm2_t& it) { return it.seed == 0; }
bool chest_is_locked(const itm2_t& it) { return (it.flags & itm_f_locked) != 0; }

const char16_t* lock_word_key(int32_t dc) { return chest::band_of(dc).word; }
const char16_t* lock_icon_name(int32_t dc) { return chest::band_of(dc).icon; }

void chest_lock_line(const itm2_t& it, Str& out)
{
    const int32_t dc = chest_lock_dc(it);
    if (dc < 1) return;
    if (chest_is_locked(it))
        out.append_fmt(u"\n<c=r>%s</c>", get_text(u"s_locked2").n);
    else
        out.append_fmt(u"\n<c=a>%s</c>", get_text(u"s_unlocked2").n);
    out.append_fmt(u" - %s", get_text(lock_word_key(dc)).n);
}

Str bag_icon_suffix(const itm2_t& it)
{
    Str out;
    // Material and colour parts are independent, but the edge shows only with a material: keys "a"
    // and "b" on an edged chest give "_a_edged_b".
    if (itm_mat_exists(it.mat)) {
        out.append_fmt(u"_%s", itm_mat_by_id(it.mat).k);
        if (it.flags & itm_f_edged) out.append(u"_edged");
    }
    if (is_bag_cid(it.sub)) out.append_fmt(u"_%s", cid_get(it.sub).k);
    return out;
}

Str bag_clr_word(const itm2_t& it) { return is_bag_cid(it.sub) ? cid_get(it.sub).n : Str(); }

Str bag_state_word(const itm2_t& it)
{
    if (!itm_is_bag(it)) return Str();
    // Tested before the seed, so a locked bag reads as locked whether or not it still holds
    // anything.
    if (chest_is_locked(it)) return get_text(u"s_locked").n;
    if (it.seed != 0) return get_text(u"s_bag_heavy").n;
    return Str();
}

chest_hooks_t& chest_hooks()
{
    static chest_hooks_t h;
    return h;
}

bool open_bag_item(itm2_t& it, const std::function<bool(std::vector<itm2_t>&)>& take)
{
    if (!itm_is_bag(it) || chest_is_emptied(it)) return false;
    if (chest_is_locked(it)) {
        const auto& unlock = chest_hooks().unlock_try;
        if (!unlock || !unlock(it)) return false;
        // Cleared before the contents are shown, so a player who closes the dialog need not beat
        // the lock again.
        chest_unlock(it);
    }
    std::vector<itm2_t> got;
    chest_open(got, it);
    // Closing the dialog takes nothing: the level and seed make the same contents next time.
    if (take && take(got)) chest_empty(it);
    // Says that the chest was opened, not that anything was taken.
    return true;
}
