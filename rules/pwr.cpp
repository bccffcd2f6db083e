// The power table: records by id, look-ups by id and key, the derived lists, the categories, the
// level and class queries of one record and the proficiency powers.
#include "rules/pwr.h"

#include <bitset>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "rules/fixed_ids.h"
#include "rules/cls.h"
#include "rules/hr.h"
#include "rules/pwr_tbl.h"
#include "rules/rec_ptrs.h"

// Keeps the powers in one vector of slots indexed by id, which owns the records, and answers the
// other rules' questions about them. pwr_new puts a record in its slot and marks the key indexes
// stale; the next key look-up rebuilds them, while pwr_by_id reads the slots directly. An id
// without a record leads to a shared default record, so the queries that fetch further powers by
// id need no null test. Some facts come through hooks of pwr_svc, with a plain rule function or an
// empty result standing in for an unset hook.
std::vector<int32_t> batk_acts, skl_acts, misc_acts, misc_acts_low, key_acts, key_acts_low, pwrs_detect,
    pwrs_smite, pwrs_tgr_lmt, pwrs_wp_grp, pwrs_wp_ex, pwrs_wp_race_cls, pwrs_wp_wpn, pwrs_wp, pwrs_prof_shd_amr,
    pwrs_prof_eqpt, pwrs_pc_feats, pwrs_potion, pwrs_potion_bns, pwrs_potion_npc, pwrs_potion_cmn,
    pwrs_potion_abi, pwrs_potion_atk, pwrs_potion_def, pwrs_potion_rmv, pwrs_potion_msc, rd_potion_grps,
    bus_potion_grps, spl_ids_lua;
std::vector<int32_t> potion_pwrs;
std::vector<int32_t> spls_dmg_pe;

namespace pwr_tbl {

std::vector<std::unique_ptr<Pwr>> slots;
std::map<int32_t, std::vector<int32_t>> by_func;

const std::vector<id_list_t>& id_lists()
{
    // Pairs each Lua global name with the vector it belongs to. pwrs_free empties the lists by
    // walking this table, so a list left out of it keeps its old ids unless it is cleared by hand
    // there.
    static const std::vector<id_list_t> lists = {
        {"_batk_acts", &batk_acts},
        {"_skl_acts", &skl_acts},
        {"_misc_acts", &misc_acts},
        {"_misc_acts_low", &misc_acts_low},
        {"_key_acts", &key_acts},
        {"_key_acts_low", &key_acts_low},
        {"_pwrs_detect", &pwrs_detect},
        {"_pwrs_smite", &pwrs_smite},
        {"_pwrs_tgr_lmt", &pwrs_tgr_lmt},
        {"_pwrs_wp_grp", &pwrs_wp_grp},
        {"_pwrs_wp_ex", &pwrs_wp_ex},
        {"_pwrs_wp_race_cls", &pwrs_wp_race_cls},
        {"_pwrs_wp_wpn", &pwrs_wp_wpn},
        {"_pwrs_wp", &pwrs_wp},
        {"_pwrs_prof_shd_amr", &pwrs_prof_shd_amr},
        {"_pwrs_prof_eqpt", &pwrs_prof_eqpt},
        {"_pwrs_pc_feats", &pwrs_pc_feats},
        {"_pwrs_potion", &pwrs_potion},
        {"_pwrs_potion_bns", &pwrs_potion_bns},
        {"_pwrs_potion_npc", &pwrs_potion_npc},
        {"_pwrs_potion_cmn", &pwrs_potion_cmn},
        {"_pwrs_potion_abi", &pwrs_potion_abi},
        {"_pwrs_potion_atk", &pwrs_potion_atk},
        {"_pwrs_potion_def", &pwrs_potion_def},
        {"_pwrs_potion_rmv", &pwrs_potion_rmv},
        {"_pwrs_potion_msc", &pwrs_potion_msc},
        {"_rd_potion_grps", &rd_potion_grps},
        {"_bus_potion_grps", &bus_potion_grps},
        {"_spl_ids", &spl_ids_lua},
    };
    return lists;
}

// Key indexes, rebuilt on the first look-up after the table changed.
struct key_index_t {
    bool valid = false;
    std::unordered_map<std::u16string, int32_t> by_key;  // first id of each key
    std::unordered_map<int32_t, int32_t> by_spl;         // first id casting each spell
};
key_index_t keys;

void changed() { keys.valid = false; }

// Walks the ids upwards, and try_emplace keeps the entry already present, so the lowest id wins:
// if powers 12 and 40 share a key, the key gives 12. Records are indexed as they stand now, so a
// key or spell id set later is not found until the next pwr_new or pwrs_free makes the index
// stale.
void build_keys()
{
    keys.by_key.clear();
    keys.by_spl.clear();
    for (size_t i = 1; i < slots.size(); ++i) {
        const Pwr* p = slots[i].get();
        if (!p) continue;
        if (!p->k.empty()) keys.by_key.try_emplace(std::u16string(p->k.view()), p->id);
        if (p->spl() != 0) keys.by_spl.try_emplace(p->spl(), p->id);
    }
    keys.valid = true;
}

// Category texts; null until first use.
std::unique_ptr<std::array<text2_t, 12>> cats;

}  // namespace pwr_tbl

Str Pwr::body_text() const
{
    const auto& f = pwr_svc().body_text;
    return f ? f(*this) : Str();
}

Str Pwr::act_text(uint32_t flags) const
{
    const auto& f = pwr_svc().act_text;
    return f ? f(*this, flags) : Str();
}

int32_t Pwr::lv() const
{
    if (flags & pwf_spl) return lv_v;
    int32_t s = spl();
    // Reads lv_v of the spell directly, so one step is taken at most. A spell id without a record
    // gives the default record's 0, not 1.
    return s != 0 ? pwr_by_id(s).lv_v : 1;
}

int32_t Pwr::lv_for_cls(int32_t cls) const
{
    if (!(flags & pwf_spl)) return lv();
    if (cls <= 0) return lv_v;
    int32_t l = pwr_lv_in_cls(*this, cls);
    // A spell not listed for the class falls back to its own ring, so the caller does not get the
    // huge pwr_lv_never as a level.
    return l == pwr_lv_never ? lv_v : l;
}

bool Pwr::for_cls(int32_t cls) const
{
    // Only a 0 in first place opens the power to every class; a 0 further back is compared like
    // any other id.
    if (cls_ids.empty() || cls_ids[0] == 0) return true;
    for (int32_t c : cls_ids)
        if (c == cls) return true;
    return false;
}

int32_t act_t::spl_kind() const
{
    if (flags & pwf_spl) return 2;
    return (flags & pwf_kind1) ? 1 : 0;
}

// The table owns the record and the returned pointer is for filling it in. Using an id again
// destroys the record stored there, and pointers to the old one with it.
Pwr* pwr_new(int32_t id, bool is_action)
{
    if (id < 1 || id >= pwr_tbl_size) return nullptr;
    auto& slots = pwr_tbl::slots;
    if (slots.size() < static_cast<size_t>(pwr_tbl_size)) slots.resize(static_cast<size_t>(pwr_tbl_size));
    std::unique_ptr<Pwr> p;
    if (is_action)
        p = std::make_unique<act_t>();
    else
        p = std::make_unique<Pwr>();
    p->id = id;
    slots[static_cast<size_t>(id)] = std::move(p);
    pwr_tbl::changed();
    return slots[static_cast<size_t>(id)].get();
}

void pwrs_free()
{
    pwr_tbl::slots.clear();
    pwr_tbl::by_func.clear();
    pwr_tbl::changed();
    // Covers only the lists read from Lua; the two derived lists are not in that table and are
    // cleared separately below.
    for (const auto& l : pwr_tbl::id_lists()) l.list->clear();
    potion_pwrs.clear();
    spls_dmg_pe.clear();
}

const Pwr& pwr_by_id(int32_t id)
{
    const auto& slots = pwr_tbl::slots;
    // The cast turns a negative id into a very large number, so one comparison rejects both ends.
    // It also holds for the empty table before the first pwr_new and after pwrs_free.
    if (static_cast<uint32_t>(id) < slots.size() && slots[static_cast<size_t>(id)])
        return *slots[static_cast<size_t>(id)];
    static const Pwr def;
    return def;
}

bool pwr_exists(int32_t id)
{
    return id >= 1 && id < pwr_tbl_size && static_cast<size_t>(id) < pwr_tbl::slots.size() &&
           pwr_tbl::slots[static_cast<size_t>(id)] != nullptr;
}

int32_t pwr_by_key(std::u16string_view key)
{
    if (key.substr(0, 3) == u"sp_") {
        // This look-up has to come before by_spl is read, because it is what rebuilds stale
        // indexes. For "sp_abc", if "abc" is power 50 and action 70 is the lowest id casting 50,
        // the answer is 70; if nothing casts it, the whole key "sp_abc" is tried below.
        const int32_t s = pwr_by_key_exact(key.substr(3));
        if (s != 0) {
            const auto& by_spl = pwr_tbl::keys.by_spl;
            auto it = by_spl.find(s);
            if (it != by_spl.end()) return it->second;
        }
    }
    return pwr_by_key_exact(key);
}

int32_t pwr_by_key_exact(std::u16string_view key)
{
    auto& ix = pwr_tbl::keys;
    if (!ix.valid) pwr_tbl::build_keys();
    const auto it = ix.by_key.find(std::u16string(key));
    return it == ix.by_key.end() ? 0 : it->second;
}

const std::vector<int32_t>& pwrs_of_func(int32_t func)
{
    static const std::vector<int32_t> none;
    auto it = pwr_tbl::by_func.find(func);
    return it == pwr_tbl::by_func.end() ? none : it->second;
}

const text2_t& pwr_cat_txt(int32_t i)
{
    auto& cats = pwr_tbl::cats;
    // The texts are read once and kept, so references handed out stay good until pwr_cats_reset.
    if (!cats) {
        static const char* const keys[12] = {"",   "cmn", "cls",   "spl",   "wpn", "amr",
                                             "melee", "tw",  "th", "range", "cm",  "skl"};
        cats = std::make_unique<std::array<text2_t, 12>>();
        for (size_t k = 0; k < 12; ++k) (*cats)[k].k.assign_utf8(keys[k]);
        builtin_texts_read(u"pwr_cats", text_rec_ptrs(cats->data(), cats->size()));
    }
    return (*cats)[i >= 0 && i < 12 ? static_cast<size_t>(i) : 0];
}

void pwr_cats_reset() { pwr_tbl::cats.reset(); }

int32_t pwr_lv_in_cls(const Pwr& p, int32_t cls)
{
    // The first entry equal to the class decides. With cls_ids {3, 5} and cls_lvs {2}, class 3
    // gives 2 and class 5, having no paired level, gives pwr_lv_never. A leading 0 is no wildcard
    // here, unlike in for_cls.
    for (size_t i = 0; i < p.cls_ids.size(); ++i)
        if (p.cls_ids[i] == cls) return i < p.cls_lvs.size() ? p.cls_lvs[i] : pwr_lv_never;
    return pwr_lv_never;
}

int32_t svc_cls_ring_lv(int32_t r, int32_t c)
{
    const auto& seam = pwr_svc().cls_ring_lv;
    return seam ? seam(r, c) : cls_ring_lv(r, c);
}

bool svc_cls_is_caster(int32_t c)
{
    const auto& seam = pwr_svc().cls_is_caster;
    return seam ? seam(c) : cls_is_caster(c);
}

bool svc_hr_spl_cd()
{
    const auto& seam = pwr_svc().hr_spl_cd;
    return seam ? seam() : hr_spl_cd != 0;
}

int32_t pwr_cls_lv_need(const Pwr& p, int32_t cls)
{
    int32_t l = pwr_lv_in_cls(p, cls);
    // The marker is passed on unchanged, so that it is not looked up as if it were a ring.
    return l == pwr_lv_never ? pwr_lv_never : svc_cls_ring_lv(l, cls);
}

bool cls_spl_ok(int32_t cls, int32_t cls_lv, const Pwr& p)
{
    return pwr_lv_in_cls(p, cls) != pwr_lv_never && cls_lv >= pwr_cls_lv_need(p, cls);
}

bool u_cast_cls_ok(const u_facts_t& u, const Pwr& p)
{
    // Each casting class is judged by its own level; levels of different classes are not added up.
    for (int32_t c : u.cls_ids()) {
        if (!svc_cls_is_caster(c)) continue;
        int32_t l = pwr_lv_in_cls(p, c);
        if (l != pwr_lv_never && u.cls_lv_adv(c) >= svc_cls_ring_lv(l, c)) return true;
    }
    return false;
}

bool pwr_uses_daily(const Pwr& p)
{
    if (p.uses & 1) return true;
    return (p.flags & pwf_spl) && !svc_hr_spl_cd();
}

bool pwr_race_ok(const u_facts_t& u, const Pwr& p) { return pwr_uses_daily(p) && !u.race_spk0(p.id); }

int32_t pwr_parent(const Pwr& p)
{
    if (p.key_req != 0) return p.key_req;
    if (!p.req_pwrs.empty()) return p.req_pwrs[0];
    if (!p.req_pwrs2.empty()) return p.req_pwrs2[0].first;
    return 0;
}

// With 10 under 20 and 20 under 30, the depth of 10 is 2. If 20 leads back to 10, it is 1, since
// the step to a power already seen is not counted. A parent carrying pwf2_no_depth still counts as
// a step, but the walk goes no higher.
int32_t pwr_depth(const Pwr& p)
{
    // The data may hold a cycle of prerequisites: the walk ends where a power repeats. Ids outside
    // the table lead to the default record, which has no parent.
    std::bitset<pwr_tbl_size> seen;
    // Guards the bitset, whose set and test throw for a position out of range.
    auto in_tbl = [](int32_t id) { return id >= 0 && id < pwr_tbl_size; };
    if (in_tbl(p.id)) seen.set(static_cast<size_t>(p.id));
    const Pwr* cur = &p;
    int32_t d = 0;
    while (!(cur->flags2 & pwf2_no_depth)) {
        int32_t par = pwr_parent(*cur);
        if (par == 0 || (in_tbl(par) && seen.test(static_cast<size_t>(par)))) break;
        if (in_tbl(par)) seen.set(static_cast<size_t>(par));
        ++d;
        cur = &pwr_by_id(par);
    }
    return d;
}

bool pwr_needs(int32_t key, int32_t id)
{
    const Pwr& p = pwr_by_id(id);
    for (int32_t r : p.req_pwrs)
        if (r == key) return true;
    // Only the first pair counts, as in pwr_parent, and key_req is not looked at.
    return !p.req_pwrs2.empty() && p.req_pwrs2[0].first == key;
}

// False for an unknown id, because the default record is a plain power of kind 1, and for actions
// of kind 2.
bool pwr_is_act(int32_t id) { return pwr_by_id(id).act_kind() == 0; }

bool pwr_is_spl(int32_t id) { return id >= 1 && id < pwr_tbl_size && (pwr_by_id(id).flags & pwf_spl); }

bool pwr_flag4(int32_t id) { return id >= 1 && id < pwr_tbl_size && (pwr_by_id(id).flags & pwf_no_req4); }

bool pwr_spell_like(int32_t id)
{
    if (id < 1 || id >= pwr_tbl_size) return false;
    const Pwr& p = pwr_by_id(id);
    return (p.flags & pwf_spl) || p.t2 == 6 || p.spl() != 0;
}

bool pwr_func_is_82(int32_t id) { return pwr_by_id(id).func == 82; }

bool pwr_func_82_83(int32_t id)
{
    int32_t f = pwr_by_id(id).func;
    return f == 82 || f == 83;
}

int32_t pwr_of_wp_grp(int32_t grp)
{
    for (int32_t id : pwrs_wp_grp)
        if (pwr_by_id(id).wp_g == grp) return id;
    return 0;
}

int32_t amr_prof_pwr(int32_t cat)
{
    // Any category other than 1 and 2 is treated as the heaviest, here and in amr_prof_pwrs.
    return cat == 1 ? fid::pwr_pf_light_armour : (cat == 2 ? fid::pwr_pf_medium_armour : fid::pwr_pf_heavy_armour);
}

std::vector<int32_t> amr_prof_pwrs(int32_t cat)
{
    if (cat == 1) return {47};
    if (cat == 2) return {47, 48};
    return {47, 48, 49};
}

// With all unset, the result names the direct proficiency powers; with all set, armour also brings
// the lighter categories. Armour of category 2 gives 47, 48 and 43 with all set, but a single
// power without it.
std::vector<int32_t> itm_prof_pwrs(const u_facts_t& u, int32_t tmpl, bool all)
{
    const auto& info_fn = pwr_svc().itm_prof_info;
    itm_prof_info_t t = info_fn ? info_fn(tmpl) : itm_prof_info_t();
    std::vector<int32_t> out;
    switch (t.kind) {
    case 1: {
        if (t.prof == 4 || tmpl == 26) break;
        if (t.prof == 1) {
            out.push_back(29);
        } else if (u.race_wpn_ok(tmpl, t.prof)) {
            if (!all) out.push_back(fid::pwr_pf_martial);
            // A group without a power gives 0, which is not added.
            if (int32_t g = pwr_of_wp_grp(t.grp)) out.push_back(g);
        }
        // Runs whatever the race test above gave, so a weapon of prof 3 can still be matched by a
        // power naming its template. With all set, other weapons skip this search.
        if (!all || t.prof == 3) {
            for (int32_t id : all ? pwrs_wp_ex : pwrs_wp_wpn) {
                const auto& it = pwr_by_id(id).wp_itms;
                if (std::find(it.begin(), it.end(), tmpl) != it.end()) out.push_back(id);
            }
        }
        break;
    }
    case 4:
        if (all) {
            out = amr_prof_pwrs(t.cat);
            out.push_back(43);
        } else {
            out.push_back(amr_prof_pwr(t.cat));
        }
        break;
    case 2: out.push_back(t.cat == 1 || t.cat == 2 ? 43 : 44); break;
    default: break;
    }
    return out;
}
