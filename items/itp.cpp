// Item types, weapon flags, equipment slots, and the reach and range of weapons.
#include "items/itp.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "items/ie.h"
#include "items/imat.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/cls.h"
#include "rules/fixed_ids.h"
#include "rules/rec_ptrs.h"

namespace itp_tbl {

// The tables; null until first use.
std::unique_ptr<std::array<text2_t, itm_type_count>> types;
std::unique_ptr<std::array<text2_t, wpn_flag_count>> wflags;

// Builds the type table and reads its texts.
void build_types()
{
    // The position in this list is the type number ("bag" is 17, "esc" is 34), so inserting a key
    // in the middle would renumber the types after it.
    static const char* const keys[itm_type_count] = {
        "",     "wpn",   "shd",  "ammo",  "amr",  "head", "belt", "back",  "vest",  "robe", "arms", "hand",
        "boot", "eyes",  "neck", "ring",  "accs", "bag",  "cons", "stone", "gemr",  "gem",  "ore",  "metal",
        "wood", "fuel",  "cloth", "leath", "smat", "mmat", "art", "misc",  "trap",  "goods", "esc"};
    types = std::make_unique<std::array<text2_t, itm_type_count>>();
    for (size_t i = 0; i < types->size(); ++i) (*types)[i].k.assign_utf8(keys[i]);
    builtin_texts_read(u"itm_types", text_rec_ptrs(types->data(), types->size()));
}

// Builds the weapon-flag table and reads its texts.
void build_wflags()
{
    // The position is the bit number that wpn_flag_info is asked for, so the order has to follow
    // the flag bits.
    static const char* const keys[wpn_flag_count] = {"wpn_flag_0", "wf_rng",     "wf_reach",   "wf_whip",
                                                     "wf_light",   "wf_dex",     "wf_brace",   "wf_trip",
                                                     "wf_throw_s", "wf_throw_b", "wf_mnk"};
    wflags = std::make_unique<std::array<text2_t, wpn_flag_count>>();
    for (size_t i = 0; i < wflags->size(); ++i) (*wflags)[i].k.assign_utf8(keys[i]);
    builtin_texts_read(u"wpn_flags", text_rec_ptrs(wflags->data(), wflags->size()));
}

// Template type each slot accepts (slots 0..6 have rules of their own).
constexpr std::array<int32_t, eqp_slot_count> slot_types = {0, 0, 0, 0, 0, 0, 4, 5, 14, 6, 12, 10, 7, 15, 15, 16, 16, 13, 11, 8};

}  // namespace itp_tbl

const text2_t& item_type_info(int32_t type)
{
    if (!itp_tbl::types) itp_tbl::build_types();
    return (*itp_tbl::types)[type >= 0 && type < itm_type_count ? static_cast<size_t>(type) : 0];
}

int32_t itm_type_group(int32_t type)
{
    if (type >= 1 && type <= 4) return 110;
    if (type >= 5 && type <= 16) return 111;
    if (type >= 19 && type <= 29) return 140;
    return type;
}

const text2_t& wpn_flag_info(int32_t bit)
{
    static const text2_t empty;
    // Checked before the build, so a bad bit never causes the table to be read.
    if (bit < 0 || bit >= wpn_flag_count) return empty;
    if (!itp_tbl::wflags) itp_tbl::build_wflags();
    return (*itp_tbl::wflags)[static_cast<size_t>(bit)];
}

void itp_tables_reset()
{
    // Frees the records, so references returned earlier by item_type_info and wpn_flag_info must
    // not be used afterwards. The next call to either builds its table again.
    itp_tbl::types.reset();
    itp_tbl::wflags.reset();
}

bool itm_t::fits_slot(int32_t s) const
{
    if (s < 0 || s >= eqp_slot_count) return false;
    switch (s) {
    case 0: return t == 1;
    // Slot 0 takes any weapon, but slot 1 only those whose hands value is 1 or 4, besides type 2.
    case 1: return (t == 1 && (wpn.hands == 1 || wpn.hands == 4)) || t == 2;
    case 2:
    case 3:
    case 4:
    // Slots 2 to 5 share one rule: ammunition, or a weapon with any of the throwing flags.
    case 5: return t == 3 || (t == 1 && (wpn.wflags & wf_throw_any) != 0);
    case 6: return t == 4 || t == 9;
    // Slots 7 to 19 each take a single type from the table. Slots 13 and 14 both hold 15, so an
    // item of that type fits two places.
    default: return t == itp_tbl::slot_types[static_cast<size_t>(s)];
    }
}

int32_t itm_t::slot_stack_max() const
{
    // Types other than 3 get 5, which covers the throwing weapons that fits_slot lets into slots 2
    // to 5.
    if (t != 3) return 5;
    switch (sub) {
    case 10: return 30;
    case 11:
    case 12: return 20;
    default: return 1;
    }
}

int32_t itm_t::ammo_id() const
{
    // Looks at sub alone and not at the type, so the caller has to know that the template is a
    // weapon or ammunition.
    switch (sub) {
    case 10: return fid::itm_tpl_bow_a;
    case 11: return fid::itm_tpl_bow_x_a;
    case 12: return fid::itm_tpl_sling_a;
    default: return 0;
    }
}

int32_t itm_t::reach(int32_t kind) const
{
    // Kinds other than 1 and 12 get the plain range field. For those two, a ranged weapon gives 0
    // for kind 1 and its range for kind 12.
    if (kind != 1 && kind != 12) return wpn.rng;
    if (wpn.wflags & wf_rng) return kind == 1 ? 0 : wpn.rng;
    // Tested before the reach flag, so a weapon with both flags gives 3, not 2.
    if (wpn.wflags & wf_whip) return 3;
    if (wpn.wflags & wf_reach) return 2;
    return 1;
}

std::vector<int32_t> itm2_t::fit_slots() const
{
    std::vector<int32_t> out;
    const itm_t& tp = tmpl();
    // Slots come out in ascending order; a type 15 item gives 13 and 14.
    for (int32_t s = 0; s < eqp_slot_count; ++s)
        if (tp.fits_slot(s)) out.push_back(s);
    return out;
}

bool itm2_t::is_thrown_wpn() const
{
    const itm_t& tp = tmpl();
    return tp.t == 1 && (tp.wpn.wflags & wf_throw_any) != 0;
}

bool itm2_t::is_kind(int32_t k) const
{
    const itm_t& tp = tmpl();
    switch (k) {
    case 1: return tp.t == 1 && tp.sub == 10;
    case 2: return tp.t == 1 && tp.sub == 11;
    case 4: return tp.t >= 1 && tp.t <= 4 && enh < 1;
    default: return false;
    }
}

int32_t itm2_t::wpn_rng(int32_t kind) const
{
    const int32_t v = tmpl().reach(kind);
    // Only kind 2 is lengthened, and only from a range of 2 up. A range of 10 with an effect value
    // of 50 becomes 10 + 10 * 50 / 100 = 15. The product is taken in 64 bits and the sum is held
    // to int32.
    if (kind != 2 || v <= 1 || !has_ie(ie_id_dist)) return v;
    const int64_t longer = int64_t(v) * ie_val(ie_id_dist) / 100;
    return static_cast<int32_t>(std::clamp<int64_t>(v + longer, INT32_MIN, INT32_MAX));
}

int32_t itm2_t::amr_cat() const
{
    const int32_t c = tmpl().sub;
    // The light material lowers the category by one but never below 1: 3 becomes 2, and 1 stays 1.
    return mat == imat_light ? std::max(c - 1, 1) : c;
}

const std::vector<int32_t>& itm2_t::class_list() const
{
    static const std::vector<int32_t> none;
    // Any id between the first and last robe counts, so the robe ids must stay together with no
    // other item among them.
    return id >= fid::itm_tpl_robe1 && id <= fid::itm_tpl_robe4 ? clss_robe : none;
}
