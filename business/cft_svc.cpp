/*
 * Decides which crafting changes an item may take and applies them directly to the item, without a
 * crafting job. shop_cft_test maps a shop category to a predicate, several of which rely on the
 * cap from cft_enh_cap or on the template type. shop_craft_item makes the change through
 * apply_item_change, on the whole stack in place or on a split-off copy. Separately,
 * recipes_for_material_text searches the recipes for those that use a given ingredient.
 */
#include "business/cft_svc.h"

#include <algorithm>
#include <set>

#include "business/bus_evt.h"
#include "business/cft_dlg.h"
#include "business/cft_list.h"
#include "business/cft_rcp.h"
#include "business/cft_shop.h"
#include "gui/dlg.h"
#include "items/arena/arn_state.h"
#include "items/bag_ops.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_pred.h"
#include "scenes/town_svc.h"
#include "sheets/itm_card.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty.h"
#include "units/ui/u_itm_line.h"

namespace cft_svc_cpp {

// Weapon, shield, ammunition or armour.
bool cft_svc_gear(const itm2_t& it)
{
    const int32_t t = it.tmpl().t;
    return t >= 1 && t <= 4;
}

// Lines the material's recipe list shows before "...".
constexpr size_t cft_svc_max_lines = 10;

}  // namespace cft_svc_cpp

int32_t cft_enh_cap(const itm2_t& it)
{
    // Integer division gives steps of five levels: level 9 yields 9 / 5 + 1 = 2, level 10 yields
    // 3.
    const int32_t tier = plyr_pty().lv() / 5 + 1;
    return std::min(itm_enh_cap(it), tier);
}

bool can_enhance(const itm2_t& it, bool allow_mw)
{
    if (it.enh >= cft_enh_cap(it))
        return false;
    return (it.enh > 0 && !it.fixed_wearable()) || (allow_mw && (it.flags & itm_f_mw));
}

bool can_add_enhancement(const itm2_t& it)
{
    return it.enh < cft_enh_cap(it) && !it.has_ies() && cft_svc_cpp::cft_svc_gear(it);
}

bool can_make_masterwork(const itm2_t& it) { return !(it.flags & itm_f_mw) && cft_svc_cpp::cft_svc_gear(it); }

bool can_raise_enhancement(const itm2_t& it)
{
    if (it.enh < 1 || it.enh >= cft_enh_cap(it) || it.fixed_wearable())
        return false;
    const int32_t r = it.rarity();
    // Below rarity 2 no upgrade is needed; rarity 2 asks for upgrade 211, rarity 3 for 212.
    return r < 2 || arena_has_upgrade(r + 209);
}

bool can_enchant_slots(const itm2_t& it)
{
    const int32_t t = it.tmpl().t;
    // Type 3 passes the wider gear test but is left out here.
    return it.enh >= 1 && (t == 1 || t == 2 || t == 4);
}

bool has_enchant_slots_used(const itm2_t& it) { return it.has_ies() && cft_svc_cpp::cft_svc_gear(it); }

bool arena_has_upgrade(int32_t id) { return arn_has_sub(id); }

int32_t lowest_bit(uint32_t x)
{
    for (int32_t i = 0; i < 32; ++i)
        if (x & (1u << i))
            return i;
    return -1;
}

bool apply_item_change(itm2_t& it, int32_t flag_bit, int32_t mat, int32_t enh)
{
    const itm2_t before = it;
    // Bit 0 stands for no flag, so it cannot be set through here; the upper bound keeps the shift
    // within 32 bits.
    if (flag_bit > 0 && flag_bit < 32)
        it.flags |= 1u << flag_bit;
    if (mat != 0 && mat != it.mat)
        it.set_mat(mat);
    if (enh > 0)
        set_item_enhancement(it, enh);
    // Compares the item itself with its earlier state, so asking only for a flag or material it
    // already has returns false.
    return it.flags != before.flags || it.mat != before.mat || it.enh != before.enh;
}

bool shop_craft_item(Str& out, itm2_t& it, int32_t n, int32_t flag_bit, int32_t mat, int32_t enh)
{
    if (it.id == 0 || n <= 0 || it.count() < n)
        return false;
    constexpr uint32_t line_flags = il_cnt_many | ila_ico24;
    if (n == it.count()) {
        apply_item_change(it, flag_bit, mat, enh);
        out = mk_itm_line(it, line_flags);
        return true;
    }
    itm2_t copy = it;
    copy.owner = nullptr;
    copy.set_count(n);
    apply_item_change(copy, flag_bit, mat, enh);
    out = mk_itm_line(copy, line_flags);
    // The copy is placed before the stack is reduced, so a refused copy leaves the source count
    // untouched. The line in out is already written by then, so only the return value tells
    // whether the craft went through.
    if (!bag_put_notify(copy, n))
        return false;
    it.add_count(-n);
    return true;
}

void recipes_for_material_text(int32_t id, Str& text)
{
    // The set lists an output once even when several recipes make it, in ascending id order.
    std::set<int32_t> outs;
    for (int32_t rid : recipe_ids()) {
        const cft_recipe_t& r = recipe_by_id(rid);
        if (std::any_of(r.ings.begin(), r.ings.end(), [id](const cft_ing_t& g) { return g.id == id; }))
            outs.insert(r.out);
    }
    if (outs.empty())
        return;
    // The heading counts every output, not just those listed: 12 outputs show 12 here, then ten
    // lines and "...".
    text.append_fmt(u"<hr><c=ta>%s (%d):</c>\n", text_name(u"s_for_recipes"), int32_t(outs.size()));
    size_t lines = 0;
    for (int32_t out : outs) {
        if (lines == cft_svc_cpp::cft_svc_max_lines) {
            text += u"...\n";
            break;
        }
        text += mk_itm_line(itm2_t(out, 1), ila_ico16);
        text += u"\n";
        ++lines;
    }
    // Both ways out of the loop end in a newline, and outs is not empty here, so the last
    // character is that newline.
    text.erase(text.len() - 1, 1);
}

bool shop_cft_test(int32_t cat, const itm2_t& it)
{
    switch (cat) {
    case cft_up: return can_raise_enhancement(it);
    case cft_reenc: return has_enchant_slots_used(it);
    case cft_mw: return can_make_masterwork(it);
    case cft_e0: return can_add_enhancement(it);
    case cft_e1: case cft_e2: case cft_e3: case cft_e4: return can_enchant_slots(it);
    // The shop checks the material itself.
    case cft_alsv: case cft_mith: case cft_adam: case cft_dkwd: return true;
    case cft_csbow: return can_take_flag2(it);
    case cft_mxbow: return can_take_flag4(it);
    default: return false;
    }
}
