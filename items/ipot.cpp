// Power items: strength, caster level, price and card note by power, and the potion groups.
#include "items/ipot.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "base/rnd.h"
#include "items/itm2.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/rec_ptrs.h"

namespace ipot_impl {

// Powers whose potions follow rules of their own.
constexpr int32_t pwr_heal = fid::pwr_spl_mend;                 // healing: the note shows the heal dice
constexpr int32_t pwr_deflect = fid::pwr_spl_deflect_ward;      // deflection: strength is the bonus
constexpr int32_t pwr_temp_hp = fid::pwr_spl_borrowed_vigor;    // temporary hit points: the note shows their dice
constexpr int32_t pwr_fixed = fid::pwr_spl_bright_hope;         // fixed price
constexpr int32_t pwr_dmg_red = fid::pwr_spl_bark_hide;         // damage reduction by strength
constexpr int32_t pwr_dmg_resist = fid::pwr_spl_elem_resist;    // damage resistance of a damage type
constexpr int32_t pwr_dmg_absorb = fid::pwr_spl_elem_ward;      // damage absorption of a damage type
constexpr int32_t scroll_price = 1125;   // every scroll

// Saturates a wide result into int32, so that a strength read from a damaged save cannot overflow.
int32_t sat32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

bool has(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Group texts, built on first use.
std::unique_ptr<std::array<text2_t, potion_grp_count>>& grps()
{
    static std::unique_ptr<std::array<text2_t, potion_grp_count>> g;
    return g;
}

}  // namespace ipot_impl

pwr_note_hooks_t& pwr_note_hooks()
{
    static pwr_note_hooks_t h;
    return h;
}

int32_t pwr_spl_lv(int32_t pwr) { return pwr_by_id(pwr).lv(); }

int32_t pwr_min_cl(int32_t pwr) { return ipot_impl::sat32(2 * static_cast<int64_t>(pwr_spl_lv(pwr)) - 1); }

bool pwr_has_dmg_tp(int32_t pwr) { return pwr == ipot_impl::pwr_dmg_resist || pwr == ipot_impl::pwr_dmg_absorb; }

int32_t pwr_item_strength(int32_t pwr, int32_t cl)
{
    namespace ip = ipot_impl;
    switch (pwr) {
    case ip::pwr_deflect: return cl_step6(cl);
    case ip::pwr_dmg_resist: return cl_step4(cl);
    case ip::pwr_temp_hp: return cl / 3 < 2 ? 1 : cl / 3;
    default: break;
    }
    if (ip::has(pwrs_potion_bns, pwr)) return cl / 5 + 1;
    return 0;
}

void itm_set_pwr_item(itm2_t& it, int32_t pwr, int32_t cl, int32_t cnt, int32_t dmg_tp)
{
    it.set(itm_id_potion, cnt);
    it.pwr = pwr;
    it.enh = pwr_item_strength(pwr, cl);
    if (!pwr_has_dmg_tp(pwr)) return;
    if (dmg_tp == pwr_itm_rnd_dmg_tp)
        dmg_tp = pwr_itm_dmg_tps[static_cast<size_t>(crt_rand()) % pwr_itm_dmg_tps.size()];
    it.sub = dmg_tp;
}

void itm_pwr_dmg_fill(itm2_t& it)
{
    if (!pwr_has_dmg_tp(it.pwr) || it.sub != 0) return;
    it.sub = itm_pwr_dmg_types[static_cast<size_t>(crt_rand()) % itm_pwr_dmg_types.size()];
}

int32_t itm2_t::pwr_cl() const
{
    namespace ip = ipot_impl;
    const int64_t s = enh;
    switch (pwr) {
    case ip::pwr_deflect: return s > 2 ? ip::sat32(s * 6 - 12) : 1;
    case ip::pwr_temp_hp: return ip::sat32(s * 3);
    case ip::pwr_dmg_red:
    case ip::pwr_dmg_absorb: return ip::sat32(s * 5);
    case ip::pwr_dmg_resist: return ip::sat32(s * 4 - 1);
    default: break;
    }
    // A power of spell level 0 has a minimum of -1; scaled durations and dice need at least 1.
    const int32_t m = std::max(pwr_min_cl(pwr), 1);
    if (s <= 1) return m;
    return std::max<int32_t>(m, ip::sat32(5 * s - 5));
}

int32_t itm2_t::pwr_price() const
{
    namespace ip = ipot_impl;
    if (id == itm_id_scroll) return ip::scroll_price;
    const int64_t c = pwr_cl();
    const int64_t s = enh;
    switch (pwr) {
    case ip::pwr_deflect: return s < 3 ? 50 : ip::sat32(s * 300 - 600);
    case ip::pwr_fixed: return 1050;
    case ip::pwr_dmg_red: return ip::sat32(c <= 10 ? 30 * c : 100 * c);
    case ip::pwr_dmg_resist: return ip::sat32(100 * c);
    case ip::pwr_dmg_absorb: return ip::sat32(150 * c);
    default: break;
    }
    if (s > 0) return ip::sat32(s * 300);
    return ip::sat32(static_cast<int64_t>(ip::sat32(c * pwr_spl_lv(pwr))) * 50);
}

void itm2_t::pwr_note(Str& out) const
{
    namespace ip = ipot_impl;
    if (id != itm_id_potion && id != itm_id_scroll) return;
    const Str& pat = pwr_by_id(pwr).u;
    // The pattern is data: the formatter prints a mismatched specifier wrongly but safely.
    Str text;
    if (!pat.empty()) {
        const pwr_note_hooks_t& h = pwr_note_hooks();
        const int64_t s = enh;
        if (pwr == ip::pwr_heal && h.atk_dmg_text)
            text.set_fmt(pat.c_str(), h.atk_dmg_text(*this));
        else if (pwr == ip::pwr_temp_hp && h.atk_cond15_dice)
            text.set_fmt(pat.c_str(), h.atk_cond15_dice(*this));
        else if (pwr == ip::pwr_deflect)
            text.set_fmt(pat.c_str(), enh);
        else if (pwr == ip::pwr_dmg_red)
            text.set_fmt(pat.c_str(), ip::sat32(s * 5), ip::sat32(s * 50));
        else if (pwr == ip::pwr_dmg_resist)
            text.set_fmt(pat.c_str(), ip::sat32(s * 10));
        else if (pwr == ip::pwr_dmg_absorb)
            text.set_fmt(pat.c_str(), ip::sat32(s * 60));
        else
            text = pat;
    }
    // A power without a note text gets no section: a rule over nothing reads as a lost line.
    if (text.empty()) return;
    out.append_fmt(u"<hr><c=g>%s</c>", text);
}

const text2_t& potion_grp(int32_t i)
{
    auto& g = ipot_impl::grps();
    if (!g) {
        static const char* const keys[potion_grp_count] = {
            "potion_grp_0",   "potion_grp_all", "potion_grp_any", "potion_grp_rnd", "potion_grp_cmn",
            "potion_grp_abi", "potion_grp_atk", "potion_grp_def", "potion_grp_rmv", "potion_grp_msc"};
        g = std::make_unique<std::array<text2_t, potion_grp_count>>();
        for (size_t k = 0; k < g->size(); ++k) (*g)[k].k.assign_utf8(keys[k]);
        builtin_texts_read(u"potion_grps", text_rec_ptrs(g->data(), g->size()));
    }
    static const text2_t empty;
    return i >= 0 && i < potion_grp_count ? (*g)[static_cast<size_t>(i)] : empty;
}

const Str& potion_grp_name(int32_t i) { return potion_grp(i).n; }

void potion_grps_reset() { ipot_impl::grps().reset(); }

const std::vector<int32_t>& potion_grp_pwrs(int32_t i)
{
    static const std::vector<int32_t> none;
    switch (i) {
    case 0:
    case 1:
    case 2:
    case 3: return pwrs_potion;
    case 4: return pwrs_potion_cmn;
    case 5: return pwrs_potion_abi;
    case 6: return pwrs_potion_atk;
    case 7: return pwrs_potion_def;
    case 8: return pwrs_potion_rmv;
    case 9: return pwrs_potion_msc;
    default: return none;
    }
}

int32_t potion_grp_of(int32_t pwr, Str* name)
{
    int32_t found = 1;
    for (int32_t g : bus_potion_grps)
        if (ipot_impl::has(potion_grp_pwrs(g), pwr)) {
            found = g;
            break;
        }
    if (name) *name = potion_grp_name(found);
    return found;
}

int32_t potion_grp_rnd(int32_t i)
{
    const std::vector<int32_t>& v = potion_grp_pwrs(i);
    // An empty list has no first entry to fall back on.
    if (v.empty()) return 0;
    if (v.size() < 2) return v.front();
    return v[static_cast<size_t>(crt_rand()) % v.size()];
}
