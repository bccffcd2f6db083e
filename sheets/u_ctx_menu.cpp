/*
 * Builds the right-click menu of a party member, runs it and carries out the chosen value. Each
 * section adds items with integer values; u_ctx_menu gets one back from act_menu_run and gives it
 * to ucm_do, which tries its own cases, the sign toggles, the shared choices, the build range and
 * last the action menu's values. The value ranges must therefore stay apart. Building the menu
 * also fills cvt_spl_choices, which the later choice reads, so a menu has to be built before its
 * conversion values mean anything. u_ctx_menu_bind hands the same sections to the battle menus.
 */
#include "sheets/u_ctx_menu.h"

#include <algorithm>

#include "app/game_mode.h"
#include "app/platform_sdl.h"
#include "app/ui_msg.h"
#include "base/strip_tags.h"
#include "battle/field/btl_query.h"
#include "battle/loop/btl_state.h"
#include "battle/orders/btl_can_use.h"
#include "battle/orders/btl_summons.h"
#include "battle_ui/act_menu.h"
#include "battle_ui/btl_act_menu.h"
#include "battle_ui/btl_scene.h"
#include "gui/box.h"
#include "gui/dlg.h"
#include "gui/menu.h"
#include "gui/menu_toggle.h"
#include "gui/sel_box.h"
#include "items/itp.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/hr.h"
#include "rules/pwr_name.h"
#include "rules/u_bld.h"
#include "sheets/lvup_dlg.h"
#include "sheets/name_look.h"
#include "sheets/pc_mgr.h"
#include "sheets/pcs_sel_dlg.h"
#include "sheets/spl_slots.h"
#include "sheets/u_bar.h"
#include "sheets/u_row.h"
#include "sheets/u_sheet.h"
#include "units/combat/u_conds.h"
#include "units/make/u_companions.h"
#include "units/make/u_names.h"
#include "units/make/u_pics.h"
#include "units/make/u_recruits.h"
#include "units/party/u_pty.h"
#include "units/progress/u_lv_dev.h"
#include "units/progress/u_xp.h"
#include "units/record/u_opts.h"
#include "units/record/u_unit.h"
#include "units/save/u_game_vars.h"

// Points at a party member without owning it. u_ctx_menu sets it, and the ctx_unit hook bound
// below reads it for the action menus.
unit_t* u_menu_unit = nullptr;

namespace u_ctx_menu_cpp {

// Run mode of the menu: its top-left corner at the portrait's.
constexpr int32_t ucm_run_top_left = 18;
// Unit kind of a built character.
constexpr int32_t ucm_kind_pc = 2;
// Action id of using an item.
constexpr int32_t ucm_act_item = 5;
// Sheet sections of the information box.
constexpr uint32_t ucm_info_secs = 2046;
// The party list's flags (a click on a line does not end it), width and line height (a unit row
// with its icons); the information box's width.
constexpr int32_t ucm_list_flags = 0x8000000, ucm_list_w = 1280, ucm_list_line = 32, ucm_info_w = 800;

// A key's text followed by an ellipsis: the item opens a dialog.
Str ucm_more(const char16_t* key) { return str_cat_wcs(text_name(key), u"..."); }

// Passes on whatever add_value_item returned, null included; ucm_enable and ucm_check accept null,
// so calls can be nested without a test.
li_t* ucm_item(menu_t& m, int32_t v, const Str& caption, const char16_t* tip, li_t* parent)
{
    li_t* it = m.add_value_item(v, caption, parent);
    if (it != nullptr && tip != nullptr) it->tip = Str(tip);
    return it;
}

// Can only shut an item: with on true it leaves the flags as they are and does not clear an
// earlier lif_disabled.
void ucm_enable(li_t* it, bool on)
{
    if (it != nullptr && !on) it->flags |= lif_disabled;
}

void ucm_check(li_t* it, bool on)
{
    if (it != nullptr) it->set_check(on);
}

// A map in the battle state is what counts as being in a battle.
bool ucm_in_battle() { return btl_st().map != nullptr; }

bool ucm_has_cmps(const unit_t& u) { return u.anm_cmp != 0 || u.elm_tp != 0; }

// Empty slots and units with 0 or fewer hit points are not counted.
int32_t ucm_living(const std::vector<unit_t*>& v)
{
    return int32_t(std::count_if(v.begin(), v.end(), [](const unit_t* x) { return x != nullptr && x->hp > 0; }));
}

// The signs word a section works on.
int32_t& ucm_signs(bool portraits) { return portraits ? face_flags : sprt_flags; }

// Roster and levelling items: steps 2 to 5 of the menu.
void ucm_roster_items(menu_t& m, const unit_t& u)
{
    const std::vector<unit_t*>& mem = plyr_pty().members;
    // Offered in the arena only, and shut once the party has six members.
    if (game_mode == gm_arena)
        ucm_enable(ucm_item(m, ucm::add_pc, text_name(u"s_add_pc_arn"), u"$s_add_pc_arn_nd", nullptr), mem.size() < 6);
    // A unit below 1 hit point gets the bury item instead of dismiss. Dismiss needs two living
    // members, so the last living one has neither item, even with dead companions beside it.
    if (u.hp < 1)
        ucm_item(m, ucm::bury, text_name(u"bury"), nullptr, nullptr);
    else if (ucm_living(mem) >= 2)
        ucm_item(m, ucm::dismiss, text_name(u"dismiss"), nullptr, nullptr);
    m.add_sep(nullptr);
    ucm_enable(ucm_item(m, ucm::lvup, text_name(u"s_lvup"), u"$s_lvup_nd", nullptr), can_lv_up(u) && u.hp >= 1);
    // Called with true while the menu is built, only to see whether the result is above zero;
    // ucm_do calls it with false when the item is chosen.
    ucm_enable(ucm_item(m, ucm::lv_up_x, ucm_more(u"s_lv_up_x"), u"$s_lv_up_x_nd", nullptr), plyr_pty_lv_up_dlg(true) > 0);
    const auto& at_guild = ucm_hooks().at_guild;
    // The hook is tested before it is called because calling an empty std::function throws. The
    // arena offers the item without asking the hook, and a dead unit sees it shut.
    if (game_mode == gm_arena || (game_mode == gm_adv && at_guild && at_guild()))
        ucm_enable(ucm_item(m, ucm::relv, text_name(u"s_relv_a"), u"$s_relv_nd", nullptr), u.hp > 0);
}

// The build submenu: no build, then the builds the unit may take, the current one shut.
void ucm_bld_items(menu_t& m, const unit_t& u)
{
    const std::vector<int32_t> blds = u_bld_choices(u);
    // Empty for units that are not built characters as well as for classes without builds; no
    // submenu is added then.
    if (blds.empty()) return;
    // The submenu's own line has value 0, which u_ctx_menu takes as nothing chosen.
    li_t* sub = m.add_value_item(0, text_name(u"chg_u_bld"), nullptr);
    auto add = [&](int32_t v, int32_t b) {
        li_t* it = m.add_value_item(v, u_bld_by_id(b).n, sub);
        if (it == nullptr) return;
        it->tip = str_fmt(u"#bld_%d_ind", b);
        // Any build number of 0 or below marks the "no build" line as current, so a unit that has
        // not had a build set still shows a check mark.
        if (u.bld == b || (b == bld_none && u.bld <= 0)) {
            it->set_check(true);
            it->flags |= lif_disabled;
        }
    };
    add(ucm::no_bld, bld_none);
    m.add_sep(sub);
    // Build 7 gets the value -100 - 7 = -107, which ucm_do turns back into 7. Ids from 1 to 299
    // give -101 to -399; from 300 on they would run into the automatic-battle values at -400.
    for (int32_t b : blds) add(ucm::bld_base - b, b);
}

// What a chosen value does; true when the party may have changed.
bool ucm_do(unit_t& u, int32_t v)
{
    std::vector<unit_t*>& mem = plyr_pty().members;
    switch (v) {
    case ucm::name_look: chg_name_look(u); return false;
    case ucm::lv_up_x: plyr_pty_lv_up_dlg(false); return false;
    case ucm::lvup: lvup_while_can(u, nullptr); return false;
    case ucm::relv: lvup_relevel_paid(u); return false;
    case ucm::dismiss:
    case ucm::bury: {
        // dismiss takes a party index, so the member is looked up by address at the moment of the
        // choice; a unit no longer in the party changes nothing and gives false.
        const auto it = std::find(mem.begin(), mem.end(), &u);
        return it != mem.end() && dismiss(int32_t(it - mem.begin()));
    }
    case ucm::add_pc: return pc_mgr_add_to_pty();
    case ucm::pc_list: pty_list_box(); return false;
    case ucm::cpy_txt: clipboard_set_text(u_sheet_plain(u)); return false;
    case ucm::cpy_ubb: clipboard_set_text(u_sheet_forum(u)); return false;
    case ucm::no_bld: u.bld = bld_none; return false;
    default: break;
    }
    // Must come before the build range below, which spans -101 to -499 and so covers the
    // automatic-battle and companion values too. Tested later, -403 would be stored as build 303
    // instead of flipping a switch.
    if (u_menu_face_sign_toggle(v, true) || u_menu_run_choice(u, v)) return false;
    if (v < ucm::bld_base && v > ucm::cvt_base) {
        u.bld = -v + ucm::bld_base;
    } else if (v >= amv_first) {
        // These values belong to the action menu. What they do to the party is not known here, so
        // true is returned and the bar is refilled.
        act_menu_val_run(v);
        return true;
    }
    return false;
}

// The battle's units the unit summoned (companions false) or that are its companions.
std::vector<unit_t*> ucm_summons(const unit_t& u, bool companions)
{
    return u_summons_of(u, companions ? 2 : 1);
}

// The candidates of the automatic-battle choice: the unit's allies in a battle, else the party.
std::vector<unit_t*> ucm_ai_candidates(const unit_t& u)
{
    // Outside a battle the whole party is offered, whatever unit the menu belongs to.
    if (!ucm_in_battle()) return plyr_pty().members;
    std::vector<unit_t*> v;
    for (unit_t* x : btl_st().units)
        if (x != nullptr && x->btl.side == u.btl.side) v.push_back(x);
    return v;
}

}  // namespace u_ctx_menu_cpp

Str u_menu_pair(const char16_t* label, const char16_t* value)
{
    return str_fmt(u"%s: %s", text_name(label), text_name(value));
}

ucm_hooks_t& ucm_hooks()
{
    // Made on the first call, so whoever fills the hooks need not care about the order in which
    // globals are set up.
    static ucm_hooks_t h;
    return h;
}

// Keys are the menu values from -500 down to -599. u_menu_cvt_spls rewrites the map for each menu
// and u_menu_run_choice reads it.
std::map<int32_t, std::pair<int32_t, int32_t>>& cvt_spl_choices()
{
    static std::map<int32_t, std::pair<int32_t, int32_t>> m;
    return m;
}

bool u_ctx_menu_at(u_bar_t* bar, const ui_msg_t& m, wnd_t* w)
{
    if (bar == nullptr || m.code != UI_RBTN_UP || w != bar) return false;
    const int32_t i = bar->hit_test(int32_t(m.a1), int32_t(m.a2), nullptr);
    if (i < 0) return false;
    const std::vector<unit_t*>& mem = plyr_pty().members;
    // The bar's line number is not used as a party index: the line's unit is searched for in the
    // party by address, and that position is what u_ctx_menu expects.
    const unit_t* u = u_item_unit(bar->item_at(i));
    const auto it = std::find(mem.begin(), mem.end(), u);
    // The null test matters on its own, since a search for null could match an empty party slot.
    if (u == nullptr || it == mem.end()) return false;
    u_ctx_menu(bar, int32_t(it - mem.begin()));
    return true;
}

// An index outside the party or an empty slot opens nothing. The bar may be null: the menu then
// gets an empty rectangle to stand by, and no bar is refreshed afterwards.
void u_ctx_menu(u_bar_t* bar, int32_t index)
{
    namespace uc = u_ctx_menu_cpp;
    const std::vector<unit_t*>& mem = plyr_pty().members;
    if (index < 0 || size_t(index) >= mem.size() || mem[size_t(index)] == nullptr) return;
    unit_t& u = *mem[size_t(index)];
    menu_t& m = act_menu_begin(true);
    // Set before items are added and the menu runs, so the ctx_unit hook answers with this unit
    // all the while.
    u_menu_unit = &u;
    const int32_t at = bar != nullptr ? u_bar_index_of(bar, &u) : -1;
    // The menu is placed by the unit's own portrait, or by the whole bar when the bar does not
    // show the unit.
    const rect_t r = bar == nullptr ? rect_t{} : at >= 0 ? bar->item_rect(at) : bar->rect();
    uc::ucm_roster_items(m, u);
    uc::ucm_bld_items(m, u);
    m.add_value_item(ucm::name_look, text_name(u"chg_name_look"), nullptr);
    u_menu_face_signs(m, true);
    m.add_sep(nullptr);
    m.add_value_item(ucm::pc_list, text_name(u"pc_list"), nullptr);
    m.add_value_item(ucm::cpy_txt, text_name(u"cpy_u_txt"), nullptr);
    m.add_value_item(ucm::cpy_ubb, text_name(u"cpy_u_ubb"), nullptr);
    // use_potion_items makes the same action test itself; it is made here too so that no separator
    // is added without a section after it.
    if (u.hp > 0 && u_can_use_act(u, uc::ucm_act_item)) {
        m.add_sep(nullptr);
        use_potion_items(u, m);
    }
    u_menu_cvt_spls(u, m);
    u_menu_auto_btl(u, m, nullptr);
    const int32_t v = act_menu_run(m, r, uc::ucm_run_top_left, &u);
    if (v == 0) return;
    // ucm_do stands first so that the choice is carried out even without a bar. Only a true result
    // refills the bar, while the parent below is laid out again after every choice.
    if (uc::ucm_do(u, v) && bar != nullptr) u_bar_show_pty(bar);
    if (bar != nullptr && bar->parent != nullptr) bar->parent->layout();
}

void u_menu_cvt_spls(const unit_t& u, menu_t& m)
{
    // Cleared before the early returns, so that choices left from an earlier menu cannot be looked
    // up when this one offers none.
    cvt_spl_choices().clear();
    if (hr_spl_cd != 0) return;
    // A single condition from conds_trans is enough to drop the whole section.
    for (int32_t c : conds_trans)
        if (u.conds.has(c)) return;
    li_t* sub = nullptr;
    int32_t k = 0;
    for (int32_t cls : u.cls_ids()) {
        const std::vector<int32_t>& cvt = cls_by_id(cls).cvt_spls;
        for (int32_t p : cvt) {
            // k counts across all the classes and stops at 100, because u_menu_run_choice accepts
            // only -500 to -599 as conversions.
            if (!u.pwrs.has(p) || k >= 100) continue;
            const int32_t n = u.pwrs.uses_left(p);
            // With true the call serves for the count shown; the choice itself calls it again with
            // false. With 2 uses left and 1 to be gained the line reads "2/3". The cast is there
            // because the function takes a changeable unit.
            const int32_t c = convert_prep_spls(const_cast<unit_t&>(u), cls, p, true);
            // Made at the first fitting power, so a unit without any gets no empty submenu.
            if (sub == nullptr) sub = m.add_value_item(0, text_name(u"s_cvt_spls"), nullptr);
            const int32_t v = ucm::cvt_base - k++;
            li_t* it = m.add_value_item(v, str_fmt(u"%s %d/%d", mk_pwr_name(p, 0), n, n + c), sub);
            if (it != nullptr) {
                it->tip = str_fmt(u"#pwr_%d", p);
                if (c == 0) it->flags |= lif_disabled;
            }
            // The class is kept with the power because the conversion needs both, and the menu
            // value alone tells neither.
            cvt_spl_choices()[v] = {cls, p};
        }
    }
}

void u_menu_auto_btl(const unit_t& u, menu_t& m, li_t* parent)
{
    namespace uc = u_ctx_menu_cpp;
    m.add_title(text_name(u"s_auto_btl"), parent);
    uc::ucm_check(m.add_value_item(ucm::ai_on, u_menu_pair(u"s_auto_btl_cfg", u"s_on"), parent), game_vars().us_ais_on != 0);
    m.add_value_item(ucm::ai_pick, uc::ucm_more(u"s_auto_btl_cfg"), parent);
    const Str tip(u"$s_auto_btl_ind");
    uc::ucm_check(m.add_ico_item(ucm::ai_self, u"ico/auto_btl", text_name(u"s_auto_btl"), tip, parent), (u.flags & uf_auto_btl) != 0);
    // Other kinds of unit get no switches for summoned creatures or companions.
    if (u.kind != uc::ucm_kind_pc) return;
    uc::ucm_check(m.add_ico_item(ucm::ai_sum, u"ico/auto_btl", u_menu_pair(u"s_auto_btl", u"s_summoned"), tip, parent),
                  (u.flags & uf_auto_sum) != 0);
    u_menu_cmps(u, m, parent);
}

void u_menu_cmps(const unit_t& u, menu_t& m, li_t* parent)
{
    namespace uc = u_ctx_menu_cpp;
    if (!uc::ucm_has_cmps(u)) return;
    uc::ucm_check(m.add_ico_item(ucm::ai_cmp, u"ico/auto_btl", u_menu_pair(u"s_auto_btl", u"s_bs_cmp"), Str(u"$s_auto_btl_ind"), parent),
                  (u.flags & uf_auto_cmp) != 0);
    // In a battle only the automatic-battle switch is offered; turning companions off or choosing
    // another is left for outside.
    if (uc::ucm_in_battle()) return;
    m.add_sep(parent);
    if (u.elm_tp != 0)
        uc::ucm_check(m.add_ico_item(ucm::elm_off, u"ico/off", u_menu_pair(u"s_dis", u"s_elm_cmp"), Str(), parent),
                      (u.flags & uf_elm_cmp_off) != 0);
    if (u.anm_cmp != 0) {
        uc::ucm_check(m.add_ico_item(ucm::anm_off, u"ico/off", u_menu_pair(u"s_dis", u"s_anm_cmp"), Str(), parent),
                      (u.flags & uf_anm_cmp_off) != 0);
        // The companion's own sprite as the icon.
        const Str spr = mon_spr_path(u.anm_cmp);
        // The tip identifies the unit by its address, so it holds only while that unit object
        // stays where it is.
        m.add_ico_item(ucm::sel_anm, spr.c_str(), text_name(u"s_sel_anm_cmp"),
                       str_fmt(u"&u_anm_cmp:%p", static_cast<const void*>(&u)), parent);
    }
}

void u_menu_face_signs(menu_t& m, bool portraits)
{
    // A copy is enough here: it only decides the check marks, and the change is made later by
    // u_menu_face_sign_toggle.
    const int32_t f = portraits ? face_flags : sprt_flags;
    li_t* sub = nullptr;
    if (portraits)
        sub = m.add_value_item(0, text_name(u"s_face_signs"), nullptr);
    else
        m.add_title(text_name(u"s_face_signs"), nullptr);
    // The two picture modes exclude each other, so the current one is checked and shut and only
    // the other can be chosen.
    for (auto [v, key, bit] : {std::tuple{ucm::portrait, u"portait", 1}, std::tuple{ucm::btl_ico, u"btl_ico", 2}}) {
        li_t* it = m.add_value_item(v, text_name(key), sub);
        if (it != nullptr && (f & bit) != 0) {
            it->set_check(true);
            it->flags |= lif_disabled;
        }
    }
    m.add_sep(sub);
    // Each sign is a toggle: its box shows, empty while the sign is off.
    auto sign = [&](int32_t v, const Str& caption, int32_t bit) { menu_add_toggle(m, v, caption, sub, (f & bit) != 0); };
    // Value and bit must keep in step with the shift in u_menu_face_sign_toggle: each value one
    // lower doubles the bit, so -15 stands for 0x4 << 3 = 0x20.
    sign(-12, text_name(u"s_cls"), 0x4);
    sign(-13, item_type_info(1).n, 0x8);
    sign(-14, text_name(u"s_thrown_wpn"), 0x10);
    sign(-15, text_name(u"s_auto_btl"), 0x20);
    // The signs offered on each side add up to its mask: 0x4 to 0x100 make face_signs_all, and 0x4
    // to 0x20 with 0x200 and 0x400 make sprt_signs_all. A new sign needs its bit in the mask, or
    // show all and hide all pass it by.
    if (portraits) {
        sign(-16, text_name(u"s_lvup"), 0x40);
        sign(-17, text_name(u"s_skl_pts_left"), 0x80);
        sign(-18, text_name(u"s_overload"), 0x100);
    } else {
        sign(-19, text_name(u"s_conds"), 0x200);
        sign(-20, text_name(u"s_hp"), 0x400);
    }
    m.add_sep(sub);
    m.add_value_item(ucm::show_all, text_name(u"s_show_all"), sub);
    m.add_value_item(ucm::hide_all, text_name(u"s_hide_all"), sub);
}

bool u_menu_face_sign_toggle(int32_t v, bool portraits)
{
    // A reference, so the changes below go straight into face_flags or sprt_flags.
    int32_t& f = u_ctx_menu_cpp::ucm_signs(portraits);
    const int32_t all = portraits ? face_signs_all : sprt_signs_all;
    if (v == ucm::hide_all) {
        // Neither mask holds the bits 0x1 and 0x2, so hiding or showing every sign keeps the
        // picture mode.
        f &= ~all;
    } else if (v == ucm::show_all) {
        f |= all;
    } else if (v >= -20 && v <= -12) {
        // -12 is 0x4, each step down the next bit.
        f ^= 0x4 << (-12 - v);
    } else if (v == ucm::btl_ico || v == ucm::portrait) {
        // Both mode bits are cleared before one is set, so exactly one remains: 0x25 becomes 0x26
        // when the battle icon is chosen.
        f = (f & ~0x3) | (v == ucm::btl_ico ? 2 : 1);
    } else {
        // Lets ucm_do go on to the next group of values.
        return false;
    }
    return true;
}

bool u_menu_run_choice(unit_t& u, int32_t v)
{
    namespace uc = u_ctx_menu_cpp;
    if (v <= ucm::cvt_base && v > ucm::cvt_base - 100) {
        const auto it = cvt_spl_choices().find(v);
        // A value in the range without an entry does nothing, yet still counts as handled.
        if (it != cvt_spl_choices().end()) convert_prep_spls(u, it->second.first, it->second.second, false);
        return true;
    }
    switch (v) {
    case ucm::sel_anm: u_choose_anm_cmp(u); return true;
    case ucm::elm_off: u.flags ^= uf_elm_cmp_off; return true;
    case ucm::anm_off: u.flags ^= uf_anm_cmp_off; return true;
    case ucm::ai_self: u.flags ^= uf_auto_btl; return true;
    case ucm::ai_sum:
    case ucm::ai_cmp: {
        const uint32_t bit = v == ucm::ai_sum ? uf_auto_sum : uf_auto_cmp;
        u.flags ^= bit;
        // Read after the flip, so it is the new state. The creatures are set to it, not flipped
        // one by one, which brings those that differed into line.
        const bool on = (u.flags & bit) != 0;
        // Creatures already on the field follow at once, not only from the next battle.
        if (uc::ucm_in_battle())
            for (unit_t* s : uc::ucm_summons(u, v == ucm::ai_cmp)) {
                if (on)
                    s->flags |= uf_auto_btl;
                else
                    s->flags &= ~uf_auto_btl;
            }
        return true;
    }
    case ucm::ai_pick: {
        const std::vector<unit_t*> cand = uc::ucm_ai_candidates(u);
        std::vector<unit_t*> chosen;
        // The dialog starts with the units that already fight automatically.
        for (unit_t* x : cand)
            if ((x->flags & uf_auto_btl) != 0) chosen.push_back(x);
        const Str title = text_name(u"s_auto_btl_cfg");
        // The flags change only when the dialog returns true. Every candidate is then written, so
        // an empty choice switches all of them off, while units outside the list keep their flag.
        if (sel_pcs_dlg_run(cand, chosen, spf_none_ok, &title, 0))
            for (unit_t* x : cand) {
                if (std::find(chosen.begin(), chosen.end(), x) != chosen.end())
                    x->flags |= uf_auto_btl;
                else
                    x->flags &= ~uf_auto_btl;
            }
        return true;
    }
    case ucm::ai_on:
        game_vars().us_ais_on = game_vars().us_ais_on != 0 ? 0 : 1;
        // Called after the flip, so that it works with the new setting.
        btl_ai_allies_follow();
        return true;
    default: return false;
    }
}

void use_potion_items(const unit_t& u, menu_t& m)
{
    if (!u_can_use_act(u, u_ctx_menu_cpp::ucm_act_item)) return;
    li_t* it = m.add_value_item(0, mk_pwr_name(u_ctx_menu_cpp::ucm_act_item, 0), nullptr);
    // The potions become sub-items of the entry just added, whose own value is 0 and chooses
    // nothing.
    act_choice_menu_items(m, u, u_ctx_menu_cpp::ucm_act_item, true, it);
    // Without a potion in the bag the entry goes (with some, it counts them).
    m.close_sub(it, nullptr);
}

std::vector<int32_t> u_bld_choices(const unit_t& u)
{
    std::vector<int32_t> v;
    if (u.kind != u_ctx_menu_cpp::ucm_kind_pc) return v;
    // A build shared by two classes is listed once: classes with builds 5, 2 and 2, 9 give 2, 5, 9
    // after sorting.
    for (int32_t c : u.cls_ids())
        for (int32_t b : blds_of_cls(c, bld_kind_pc))
            if (std::find(v.begin(), v.end(), b) == v.end()) v.push_back(b);
    std::sort(v.begin(), v.end());
    return v;
}

void pty_list_box()
{
    Str s;
    for (const unit_t* u : pc_list(pcl_party | pcl_reserve)) {
        // The line break goes before each row but the first, so the list does not end in an empty
        // line.
        if (!s.empty()) s.append(u"\n");
        s.append(mk_u_row(*u));
    }
    // A list to look at: a click on a line does not end it, and the chosen line is not used.
    popup_pick_line(s, u_ctx_menu_cpp::ucm_list_flags, box_txt_t(text_name(u"pc_list")), 0, u_ctx_menu_cpp::ucm_list_w, 0,
                    u_ctx_menu_cpp::ucm_list_line);
}

void u_info_box(const unit_t& u)
{
    z_txt_box2(mk_u_sheet(u, u_ctx_menu_cpp::ucm_info_secs), text_name(u"pc_info"), u_ctx_menu_cpp::ucm_info_w, 800, 0);
}

Str u_sheet_forum(const unit_t& u) { return mk_u_forum(u); }

// Made from the forum text, so a change to that sheet shows up in the plain one as well.
Str u_sheet_plain(const unit_t& u) { return strip_tags(u_sheet_forum(u)); }

void u_ctx_menu_bind()
{
    // Reads the pointer at each call, so the hook follows the latest menu though it is bound once.
    act_menu_hooks().ctx_unit = [] { return u_menu_unit; };
    btl_act_menu_hooks_t& h = btl_act_menu_hooks();
    // The parent is dropped: the conversions make their own submenu at the top level.
    h.cvt_spls = [](const unit_t& u, menu_t& m, li_t*) { u_menu_cvt_spls(u, m); };
    h.auto_btl = [](const unit_t& u, menu_t& m, li_t* parent) { u_menu_auto_btl(u, m, parent); };
    h.run_choice = [](unit_t& u, int32_t v) { return u_menu_run_choice(u, v); };
    // The battle's display menu offers the signs of the battle sprites.
    btl_scene_hooks_t& sh = btl_scene_hooks();
    sh.signs_menu = [](menu_t& m) { u_menu_face_signs(m, false); };
    // Must pass the same false as signs_menu above, or the marks would show one signs word and the
    // choice would change the other.
    sh.signs_choose = [](int32_t v) { return u_menu_face_sign_toggle(v, false); };
}
