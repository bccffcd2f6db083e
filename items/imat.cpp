// Item materials: the "itm_mats" loader, its tables and the material rules of templates and items.
#include "items/imat.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

#include "base/lua_sc.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_db.h"
#include "rules/cls_lua.h"

namespace imat_tbl {

// The material tables that load_itm_mats fills.
struct mats_t {
    std::map<int32_t, itm_mat_t> by_id;               // records by id
    std::unordered_map<std::string, int32_t> by_key;  // narrow key to id
    std::vector<int32_t> all;                         // every id, ascending
    std::vector<int32_t> rnd;                         // flag 0x1, ascending
    std::vector<int32_t> cft;                         // flag 0x2, load order
};

// Materials: the one set of tables.
mats_t& mats()
{
    static mats_t m;
    return m;
}

// Reads one material record from the table on top; false when it has no text key.
bool read_mat(const cls_lua::rec_rd_t& rd, itm_mat_t& m)
{
    sc_t& sc = script_context();
    // The type is tested before the fields are read because lua_type, unlike lua_isstring, does
    // not take a number for a text. The pop puts the record back on top, where the reader expects
    // it.
    lua_getfield(sc.L, -1, "k");
    const bool has_key = lua_type(sc.L, -1) == LUA_TSTRING;
    lua_pop(sc.L, 1);
    if (!has_key) {
        rd.report(u"no text key \"k\", skipped");
        return false;
    }
    rd.s("k", m.k);
    rd.s("n", m.n);
    rd.s("d", m.d);
    rd.s("sd", m.sd);
    itm_load::read_double(rd, "cost", m.cost);
    itm_load::read_double(rd, "wt", m.wt);
    rd.i("rare", m.rare);
    rd.i("drop", m.drop);
    rd.i("ore", m.ore);
    rd.i("bar", m.bar);
    rd.i("flags", m.flags);
    return true;
}

}  // namespace imat_tbl

void itm_mat_t::clear()
{
    text_t::clear();
    sd.assign(u"");
    cost = wt = 0;
    rare = drop = ore = bar = flags = 0;
}

// Destroys the records, so references that itm_mat_by_id gave for loaded ids must not be used
// afterwards.
void itm_mats_clear() { imat_tbl::mats() = imat_tbl::mats_t(); }

void load_itm_mats()
{
    // Starting from empty tables keeps a second load from appending every id to the lists again.
    itm_mats_clear();
    imat_tbl::mats_t& t = imat_tbl::mats();
    cls_lua::walk_recs("itm_mats", u"itm_mats", [&t](const cls_lua::rec_rd_t& rd, int32_t id) {
        itm_mat_t m;
        if (!imat_tbl::read_mat(rd, m)) return;
        t.by_key[std::string(stra_utf8(m.k.c_str()).view())] = id;
        t.all.push_back(id);
        if (m.flags & imat_f_rnd) t.rnd.push_back(id);
        if (m.flags & imat_f_cft) t.cft.push_back(id);
        // The move comes last because the key and flags of m are still needed above it.
        t.by_id[id] = std::move(m);
    });
    // The binary search in itm_mat_in_rnd_list needs rnd sorted; cft is left in load order on
    // purpose.
    std::sort(t.all.begin(), t.all.end());
    std::sort(t.rnd.begin(), t.rnd.end());
}

const itm_mat_t& itm_mat_by_id(int32_t id)
{
    static const itm_mat_t def;
    const imat_tbl::mats_t& t = imat_tbl::mats();
    auto it = t.by_id.find(id);
    return it == t.by_id.end() ? def : it->second;
}

bool itm_mat_exists(int32_t id) { return id > 0 && imat_tbl::mats().by_id.count(id) != 0; }

int32_t itm_mat_id(std::string_view key)
{
    const imat_tbl::mats_t& t = imat_tbl::mats();
    auto it = t.by_key.find(std::string(key));
    return it == t.by_key.end() ? 0 : it->second;
}

int32_t itm_mat_bar(int32_t id) { return itm_mat_by_id(id).bar; }

bool itm_mat_in_rnd_list(int32_t id)
{
    const std::vector<int32_t>& v = imat_tbl::mats().rnd;
    return id > 0 && std::binary_search(v.begin(), v.end(), id);
}

const std::vector<int32_t>& itm_mat_ids() { return imat_tbl::mats().all; }
const std::vector<int32_t>& itm_mat_rnd_ids() { return imat_tbl::mats().rnd; }
const std::vector<int32_t>& itm_mat_cft_ids() { return imat_tbl::mats().cft; }

bool mat_is_special(int32_t m) { return m >= imat_light && m <= imat_wood; }
bool mat_halves_weight(int32_t m) { return m == imat_light || m == imat_wood; }
bool mat_is_8(int32_t m) { return m == imat_bane; }
int32_t mat_dmg_bns(int32_t m) { return m == imat_bane ? -1 : 0; }

uint32_t mat_dmg_flag(int32_t m, uint32_t mask)
{
    if (m == imat_bane) return mask | imat_dmg_bane;
    if (m == imat_hard) return mask | imat_dmg_hard;
    return mask;
}

bool mat_in_dmg_mask(int32_t m, uint32_t mask)
{
    return (m == imat_bane && (mask & imat_dmg_bane)) || (m == imat_hard && (mask & imat_dmg_hard));
}

// Templates.

bool itm_t::is_launcher() const { return t == 1 && (wpn.wflags & wf_rng) && !(wpn.wflags & wf_throw_any); }

bool itm_t::is_metal() const { return (mat_kinds & 0x2u) || (mat_kinds & 0x80000000u); }

// Having metal is not enough for imat_light, which needs bit 0x2 itself; the high bit of mat_kinds
// only opens imat_bane and imat_hard. Launchers are refused both of these. Material 0 and
// imat_metal12 fall to the default and are refused.
bool itm_t::takes_mat(int32_t m) const
{
    switch (m) {
    case imat_bane: return is_metal() && (t == 3 || (t == 1 && !is_launcher()));
    case imat_light: return (mat_kinds & 0x2u) != 0;
    case imat_hard: return is_metal() && !is_launcher();
    case imat_wood: return (mat_kinds & 0x4u) != 0;
    default: return false;
    }
}

bool itm_takes_mat(int32_t tmpl_id, int32_t m) { return item_template(tmpl_id).takes_mat(m); }

// Instances.

bool itm2_t::may_take_mat(int32_t m) const { return mat == 0 && tmpl().takes_mat(m); }

// Unlike may_take_mat, this allows replacing a material the item already has, but not with the
// same one.
bool itm2_t::can_change_mat(int32_t m) const { return m != mat && tmpl().takes_mat(m); }

// Does not check whether the template takes the material; try_set_mat and roll_mat ask
// may_take_mat first. A masterwork flag dropped here does not come back when the material is later
// removed.
void itm2_t::set_mat(int32_t m)
{
    // The special materials already count as masterwork.
    if (mat_is_special(m)) flags &= ~itm_f_mw;
    mat = m;
}

// Material 0 always succeeds and strips the item. Any other fails, changing nothing, if the item
// already has a material or its template refuses it.
bool itm2_t::try_set_mat(int32_t m)
{
    if (m == 0) {
        mat = 0;
        return true;
    }
    if (!may_take_mat(m)) return false;
    set_mat(m);
    return true;
}

void itm2_t::roll_mat()
{
    // Shuffles a copy, since the shared list must stay sorted for its binary search.
    std::vector<int32_t> ids = imat_tbl::mats().rnd;
    vec_shuffle(ids);
    for (int32_t m : ids) {
        // An id 0 in the list stands for no material and ends the roll. With 0, 8 and 9 listed and
        // a template that takes only 9, 8 is skipped and whichever of 0 and 9 comes first decides.
        // If nothing fits, the material stays as it was.
        if (m == 0) {
            mat = 0;
            return;
        }
        if (may_take_mat(m)) {
            set_mat(m);
            return;
        }
    }
}

bool itm2_t::is_metal() const
{
    if (mat == imat_bane || mat == imat_light || mat == imat_hard || mat == imat_metal12) return true;
    const itm_t& tp = tmpl();
    // Kinds of exactly 6 (bits 0x2 and 0x4) allow both imat_light and imat_wood, so such an item
    // counts as metal only through its own material, tested above.
    return tp.is_metal() && tp.mat_kinds != 6;
}

itm_amr_t itm2_t::amr_info() const
{
    const itm_t& tp = tmpl();
    // Works on a copy, so the template's figures stay unchanged for its other items.
    itm_amr_t a = tp.amr;
    a.ac += enh;
    // The check penalty is zero or negative, and min keeps a reduction from turning it into a
    // bonus: -2 becomes -1 here, and imat_light then gives min(1, 0) = 0.
    if (is_enh()) a.acp = std::min(a.acp + 1, 0);
    if (mat == imat_light) {
        // A limit of itm_no_limit means there is none, so it is not raised.
        if (a.max_dex < itm_no_limit) a.max_dex += 2;
        a.acp = std::min(a.acp + 2, 0);
        a.asf = std::max(a.asf - 10, 0);
        if (tp.t == 4) {
            // The class drops by one but not below 1, and class 1 has no speed change: class 3
            // becomes 2 and keeps its spd, class 2 becomes 1 and loses it.
            a.amr_cls = std::max(a.amr_cls - 1, 1);
            if (a.amr_cls == 1) a.spd = 0;
        }
    } else if (mat == imat_wood && tp.t == 2) {
        a.acp = std::min(a.acp + 1, 0);
    }
    return a;
}
