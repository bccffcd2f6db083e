/*
 * Builds the popup of everything the current battle unit can do, runs it and carries out the pick.
 * btl_actions_menu adds the action groups, then the "s_more_opts" submenu, then the sections
 * switched on in the shows mask, most of them placed at the top level or in that submenu by the
 * exps mask. The options, slots and dialogs are told apart by negative values, which
 * btl_act_menu_result decodes, so an encoding must change on both sides at once. The two dialogs
 * edit the masks through a list of captions and a parallel list of bit numbers.
 */
#include "battle_ui/btl_act_menu.h"

#include <vector>

#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "battle/field/btl_vis.h"
#include "battle/field/btl_default_marks.h"
#include "battle/loop/btl_state.h"
#include "battle/orders/btl_can_use.h"
#include "battle_ui/act_menu.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_orders.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/main_ui.h"
#include "gui/menu.h"
#include "gui/sel_box.h"
#include "gui/wnd.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/act_grp.h"
#include "rules/pwr.h"
#include "units/combat/u_atks.h"
#include "units/record/u_unit.h"
#include "units/ui/u_itm_line.h"

namespace btl_act_menu {

constexpr int32_t run_beside = 16;        // menu run mode: beside the rectangle, side by room
constexpr int32_t act_wset = 4;           // the change of weapon set
constexpr int32_t pwr_cbt_exp = 2811;     // combat expertise
constexpr int32_t grf_spl_lv = 0x2;       // group flag: a spell-level group
constexpr int32_t grf_exp_dlg = 0x8;      // group flag: listed in the expansions dialog
constexpr int32_t mask_box_flags = 0x4002000;
constexpr int32_t max_slot_k = 99;        // slot and default-action indexes the values carry

// The masks are stored signed and read as unsigned for the bit tests. They are read afresh on each
// call, so a change made in a dialog shows in the next menu.
uint32_t shows() { return uint32_t(btl_menu_shows); }
uint32_t exps() { return uint32_t(btl_menu_exps); }

// Lua id list: the numbers of a global list (empty when there is none).
std::vector<int32_t> lua_ids(const char* name)
{
    std::vector<int> v;
    sc_t& sc = script_context();
    if (sc.L == nullptr) return {};
    // The push leaves one value on the Lua stack whatever the global holds, so the single pop
    // below balances it in both cases. A global that is not a table gives an empty list.
    sc.push_global(name);
    if (lua_istable(sc.L, -1)) sc.to_int_vec(v, -1);
    lua_pop(sc.L, 1);
    return std::vector<int32_t>(v.begin(), v.end());
}

// Option item: a checkable item with its tooltip.
li_t* opt_item(menu_t& m, int32_t v, const char16_t* key, const Str& tip, bool checked, li_t* parent)
{
    li_t* it = m.add_value_item(v, get_text(key).n, parent);
    if (it == nullptr) return nullptr;
    it->tip = tip;
    it->set_check(checked);
    return it;
}

// Checked and disabled: the current choice of a choice list.
void mark_current(li_t* it, bool cur)
{
    // Null is accepted so that callers can pass the result of an add call straight in.
    if (it == nullptr) return;
    it->set_check(cur);
    // Picking the current choice again would change nothing, so it is shown but cannot be chosen.
    if (cur) it->flags |= lif_disabled;
}

// Default ranged slots: the hand slots holding a ranged weapon.
std::vector<int32_t> dflt_rng_slots(const unit_t& u)
{
    std::vector<int32_t> d;
    for (int32_t s : {0, 1}) {
        const itm2_t& it = u.eqpts.slot_itm(s);
        // The order of the tests matters: the template is read only for a filled slot, and its
        // weapon fields only for template type 1.
        if (it.id != 0 && it.tmpl().t == 1 && (it.tmpl().wpn.wflags & wf_rng)) d.push_back(s);
    }
    return d;
}

// Section parent: the top level when the section's expansion bit is set, else "s_more_opts".
li_t* sect_parent(uint32_t bit, li_t* more) { return (exps() & bit) ? nullptr : more; }

}  // namespace btl_act_menu

namespace bam = btl_act_menu;

btl_act_menu_hooks_t& btl_act_menu_hooks()
{
    // Built on first use, so the code that fills the hooks does not depend on the order in which
    // static objects are set up.
    static btl_act_menu_hooks_t h;
    return h;
}

// Sets more to the submenu item that later sections hang under, so it has to run before them. The
// item's own value is 0, which btl_actions_menu treats as no choice.
void btl_more_opts(const unit_t& u, menu_t& m, li_t*& more)
{
    m.add_sep(nullptr);
    more = m.add_value_item(0, get_text(u"s_more_opts").n, nullptr);
    m.add_value_item(bmv_exps_dlg, str_cat(get_text(u"s_expand_menus").n, Str(u"...")), more);
    m.add_value_item(bmv_shows_dlg, str_cat(get_text(u"s_show_menus").n, Str(u"...")), more);
    if (u.kind == 2) btl_def_acts_items(u, m, more);
}

void btl_def_acts_items(const unit_t& u, menu_t& m, li_t* parent)
{
    m.add_title(get_text(u"s_def_acts").n, parent);
    for (int32_t i = 0; i < def_act_n; ++i) {
        const def_act_t& d = def_acts[size_t(i)];
        if (!pwr_exists(d.id)) continue;
        const Pwr& p = pwr_by_id(d.id);
        // Powers with flag 0x4 are offered to every unit that gets here; the others only to a unit
        // that has the power.
        if (!(p.flags & 0x4) && !u.pwrs.has(d.id)) continue;
        const Str cap = str_fmt(u"%s%s%s", get_text(u"s_def_act").n, Str(u": "), p.n);
        // The value carries the table index, not the power id: entry 2 becomes -302, and
        // btl_act_menu_result turns that back into 2.
        li_t* it = m.add_value_item(bmv_def_act - i, cap, parent);
        // The flag bit means switched off, so a unit with no such bit set shows the default
        // actions checked.
        if (it != nullptr) it->set_check((u.flags & d.off_bit) == 0);
    }
}

void btl_key_acts_items(const unit_t& u, menu_t& m)
{
    // The choice of actions and their order come from a Lua global picked by the unit's kind; if
    // it is missing, nothing is added.
    for (int32_t id : bam::lua_ids(u.kind == 2 ? "_key_acts" : "_key_acts_low"))
        act_menu_item(m, id, 0, amf_usable, nullptr);
}

void btl_cbt_opts_items(const unit_t& u, menu_t& m, li_t* parent)
{
    using bam::opt_item;
    m.add_title(get_text(u"s_cbt_opts").n, parent);
    // The values -10 to -15 used in this section are the cases of btl_cbt_opt_toggle, and each
    // item is checked from the bit that case flips.
    opt_item(m, -10, u"s_fgt_def", Str(u"$s_fgt_def_nd"), u.flags & uf_fgt_def, parent);
    if (u.is_caster()) opt_item(m, -11, u"s_cst_def", Str(u"$s_cst_def_nd"), u.flags & uf_cst_def, parent);
    if (u.pwrs.has(bam::pwr_cbt_exp))
        opt_item(m, -12, u"s_cbt_exp", Str(u"$s_cbt_exp_nd"), u.flags & uf_cbt_exp, parent);
    bool tgr = false;
    // Having any one power of the Lua list is enough to offer the option.
    for (int32_t p : bam::lua_ids("_pwrs_tgr_lmt")) tgr = tgr || u.pwrs.has(p);
    if (tgr) opt_item(m, -13, u"s_tgr_lmt", Str(u"$s_tgr_lmt_nd"), u.flags & uf_tgr_lmt, parent);
    // The tip holds the unit's address as text, so it is meaningful only while the unit stays at
    // that address. The check is inverted because the bit means not used; the lantern item below
    // is inverted for the same reason.
    if (u_has_nwpns(u))
        opt_item(m, -14, u"s_nwpn", str_fmt(u"&u_nwpns:%p", static_cast<const void*>(&u)),
                 !(u.flags & uf_nwpn_off), parent);
    opt_item(m, -15, u"s_hooded_lantern", Str(u"$s_hooded_lantern_nd"), !(u.flags & uf_lantern_off), parent);
}

void btl_wpn_sel_items(const unit_t& u, menu_t& m, li_t* parent)
{
    // A unit that cannot change weapon set leaves here, so it gets no ranged weapon or ammunition
    // choices either.
    if (!u_can_use_act(u, bam::act_wset)) return;
    m.add_title(get_text(u"sel_wpn_grp").n, parent);
    for (int32_t set = 0; set < 4; ++set)
        bam::mark_current(act_menu_item(m, bam::act_wset, set, amf_usable, parent), set == u.eqpts.cur_set());
    if (!u.eqpts.has_atk(2, 0)) return;
    const std::vector<int32_t> d = bam::dflt_rng_slots(u);
    const std::vector<int32_t> w = u.eqpts.thr_slots();
    // The title appears only when there is a real choice: two slots from thr_slots(), or one of
    // them beside a ranged weapon in hand. Both hand slots together count as the one default
    // choice, so a unit with just a ranged weapon in hand sees no list.
    if (w.size() > 1 || (w.size() == 1 && !d.empty())) {
        m.add_title(get_text(u"sel_rng_wpn").n, parent);
        if (!d.empty()) {
            Str tip;
            for (int32_t s : d) {
                if (!tip.empty()) tip.append(u"<hr>");
                tip.append(mk_itm_card(u.eqpts.slot_itm(s), 8));
            }
            li_t* it = m.add_value_item(bmv_rng_all, u.eqpts.slot_names(d), parent);
            if (it != nullptr) it->tip = tip;
            // The stored -3 is the same number as bmv_rng_all and stands for the default choice
            // instead of a slot.
            bam::mark_current(it, u.eqpts.thr_slot == -3);
        }
        for (int32_t k : w) {
            const itm2_t& wp = u.eqpts.slot_itm(k);
            // Slot 4 becomes -104, and the decoder recovers it as -100 - (-104) = 4.
            li_t* it = m.add_value_item(bmv_rng_slot - k, wp.disp_name(), parent);
            if (it != nullptr) it->tip = mk_itm_card(wp, itm_card_tip);
            bam::mark_current(it, u.eqpts.thr_slot == k);
        }
    }
    const int32_t amm = u.eqpts.rng_ammo_id();
    // Ammunition is offered only for a ranged weapon in a hand slot that reports an ammunition id.
    if (d.empty() || amm == 0) return;
    std::vector<int32_t> stacks;
    // Stacks are matched by item id in slots 2 to 5. With matching stacks in slots 3 and 5 the
    // items carry -203 and -205; a single stack leaves nothing to choose, so the section is
    // dropped.
    for (int32_t k = 2; k <= 5; ++k)
        if (u.eqpts.slot_itm(k).id == amm) stacks.push_back(k);
    if (stacks.size() < 2) return;
    m.add_title(get_text(u"sel_amm").n, parent);
    for (int32_t k : stacks) {
        const itm2_t& a = u.eqpts.slot_itm(k);
        // A stack whose count is 0 is still shown as x1.
        const int32_t n = a.id == 0 ? 0 : std::max(a.cnt, 1);
        li_t* it = m.add_value_item(bmv_amm_slot - k, str_fmt(u"%s x%d", a.disp_name(), n), parent);
        if (it != nullptr) it->tip = mk_itm_card(a, itm_card_tip);
        bam::mark_current(it, u.eqpts.ammo_slot == k);
    }
}

bool btl_cbt_opt_toggle(unit_t& u, int32_t v)
{
    // The flags are flipped, not set, so applying the same value twice restores the old state. A
    // false return tells btl_act_menu_result to try its other value ranges.
    switch (v) {
    case -15:
        u.flags ^= uf_lantern_off;
        // The senses and the light are worked out again after the flip so that they follow the new
        // lantern state.
        btl_u_calc_senses(u);
        btl_u_light_refresh(u);
        return true;
    case -14:
        u.flags ^= uf_nwpn_off;
        main_ui_show_unit(&u);
        return true;
    case -13: u.flags ^= uf_tgr_lmt; return true;
    case -12: u.flags ^= uf_cbt_exp; return true;
    case -11: u.flags ^= uf_cst_def; return true;
    case -10: u.flags ^= uf_fgt_def; return true;
    default: return false;
    }
}

void btl_act_menu_result(unit_t& u, int32_t v)
{
    // Exact values are tested first, then the run_choice hook, then the combat options, then the
    // slot ranges. A value the hook accepts goes no further. The ranges -100 to -199, -200 to -299
    // and -300 to -399 cannot overlap because an index is limited to max_slot_k.
    if (v == bmv_rng_all) {
        u.eqpts.thr_slot = -3;
        main_ui_show_unit(&u);
    } else if (v == bmv_exps_dlg) {
        btl_menu_exps_dlg();
    } else if (v == bmv_shows_dlg) {
        btl_menu_shows_dlg();
    } else if (const auto& rc = btl_act_menu_hooks().run_choice; rc && rc(u, v)) {
    } else if (btl_cbt_opt_toggle(u, v)) {
    } else if (v <= bmv_def_act && v >= bmv_def_act - bam::max_slot_k) {
        const int32_t i = bmv_def_act - v;
        // The range lets indexes up to 99 through, so this test keeps the access inside the table.
        if (i < def_act_n) {
            u.flags ^= def_acts[size_t(i)].off_bit;
            // The marks depend on the switches, so they are rebuilt after the flip.
            def_act_marks_build(u);
        }
    } else if (v <= bmv_amm_slot && v >= bmv_amm_slot - bam::max_slot_k) {
        u.eqpts.ammo_slot = bmv_amm_slot - v;
        main_ui_show_unit(&u);
    } else if (v <= bmv_rng_slot && v >= bmv_rng_slot - bam::max_slot_k) {
        u.eqpts.thr_slot = bmv_rng_slot - v;
        main_ui_show_unit(&u);
    } else if (v >= amv_first) {
        act_menu_val_run(v);
    }
}

void btl_actions_menu(const rect_t& at)
{
    unit_t* u = btl_cur_u();
    if (u == nullptr) return;
    menu_t& m = act_menu_begin(true);
    // With any expansion bit set the groups are added in two passes: the expanded ones directly,
    // then, after a separator, the remaining ones as submenus. The flags of the two passes
    // complement each other so that a group is not listed twice.
    if (bam::exps() != 0) {
        act_grp_menu_items(m, *u, amf_usable | amf_exp_only, nullptr);
        m.add_sep(nullptr);
        act_grp_menu_items(m, *u, amf_usable | amf_subs | amf_skip_exp, nullptr);
    } else {
        act_grp_menu_items(m, *u, amf_usable | amf_subs, nullptr);
    }
    li_t* more = nullptr;
    // This call creates the submenu that sect_parent hands out below, so it must come before the
    // sections.
    btl_more_opts(*u, m, more);
    const btl_act_menu_hooks_t& h = btl_act_menu_hooks();
    if (h.cvt_spls) h.cvt_spls(*u, m, nullptr);
    if (bam::shows() & bms_key_acts) btl_key_acts_items(*u, m);
    if (bam::shows() & bms_cbt_opts) btl_cbt_opts_items(*u, m, bam::sect_parent(bms_cbt_opts, more));
    if (bam::shows() & bms_wpn_sel) btl_wpn_sel_items(*u, m, bam::sect_parent(bms_wpn_sel, more));
    if ((bam::shows() & bms_auto_btl) && h.auto_btl) h.auto_btl(*u, m, bam::sect_parent(bms_auto_btl, more));
    // A result of 0 means there is nothing to carry out. The current unit is fetched again
    // afterwards, and the pick is applied only if it is still the same unit.
    const int32_t v = act_menu_run(m, at, bam::run_beside, u);
    // The run may have ended the unit's turn.
    if (unit_t* cur = btl_cur_u(); cur == u && v != 0) btl_act_menu_result(*u, v);
}

namespace btl_act_menu {

// Mask dialog: edits one of the two masks through the check mask box.
void mask_dlg(const std::vector<Str>& rows, const std::vector<int32_t>& bits, int32_t& mask, const char16_t* title)
{
    // The box edits a copy, and the mask is written back only when the box returns true, so
    // cancelling leaves it as it was.
    uint32_t v = uint32_t(mask);
    if (z_chk_mask_box(rows, bits, v, mask_box_flags, box_txt_t(get_text(title).n), 0, 0)) mask = int32_t(v);
}

// Group row: the group's 16-pixel icon, a blank and its name.
Str grp_row(int32_t grp) { return str_fmt(u"<ico=%s> %s", act_grp_ico(grp), act_grp_by_id(grp).n); }

// The section rows both dialogs end with.
void sect_rows(std::vector<Str>& rows, std::vector<int32_t>& bits, bool others)
{
    // These numbers are bit positions and must match the bms_ constants of the header: 22 for
    // combat options, 19 for weapons, 20 for automatic battle, 21 for key actions.
    const std::pair<const char16_t*, int32_t> s[] = {
        {u"s_cbt_opts", 22}, {u"sel_wpn_grp", 19}, {u"s_auto_btl", 20}, {u"s_others", 21}};
    for (const auto& [key, bit] : s) {
        // Key actions are added at the top level whatever the expansion mask says, so the
        // expansions dialog leaves their row out.
        if (bit == 21 && !others) continue;
        rows.push_back(get_text(key).n);
        bits.push_back(bit);
    }
}

}  // namespace btl_act_menu

void btl_menu_exps_rows(std::vector<Str>& rows, std::vector<int32_t>& bits)
{
    for (int32_t g : act_grp_ids()) {
        const act_grp_t& r = act_grp_by_id(g);
        // A bit number outside 0 to 31 has no place in the 32-bit mask, so such a group cannot be
        // switched here.
        if (!(r.f & bam::grf_exp_dlg) || r.bit < 0 || r.bit >= 32) continue;
        // Caption and bit are pushed together because row n belongs to bit n of the two lists. The
        // lists are added to, not cleared, so callers start with empty ones.
        rows.push_back(bam::grp_row(g));
        bits.push_back(r.bit);
    }
    bam::sect_rows(rows, bits, false);
}

void btl_menu_shows_rows(std::vector<Str>& rows, std::vector<int32_t>& bits)
{
    bool spl_row = false;
    for (int32_t g : act_grp_ids()) {
        const act_grp_t& r = act_grp_by_id(g);
        if (r.bit < 0 || r.bit >= 32) continue;
        if (r.f & bam::grf_spl_lv) {
            // All spell levels share the row made at the first of them.
            if (spl_row) continue;
            spl_row = true;
            rows.push_back(str_fmt(u"<ico=ico/act_grp_spl_x> %s", get_text(u"s_lv_x_spls").n));
        } else {
            rows.push_back(bam::grp_row(g));
        }
        bits.push_back(r.bit);
    }
    bam::sect_rows(rows, bits, true);
}

void btl_menu_exps_dlg()
{
    std::vector<Str> rows;
    std::vector<int32_t> bits;
    btl_menu_exps_rows(rows, bits);
    bam::mask_dlg(rows, bits, btl_menu_exps, u"s_expand_menus");
}

void btl_menu_shows_dlg()
{
    std::vector<Str> rows;
    std::vector<int32_t> bits;
    btl_menu_shows_rows(rows, bits);
    bam::mask_dlg(rows, bits, btl_menu_shows, u"s_show_menus");
}
