/*
 * Builds the system menu, runs it and carries out the entry picked. The list of entries is worked
 * out from plain arguments alone, and the display step reads the game's global state to supply
 * them, then turns each entry into a separator, an icon item or a text item. One integer per entry
 * ties the steps together: it picks the item's look and is what the menu hands back to the
 * dispatcher, with 0 kept for separators. Saves, loads and leaving an adventure for the main menu
 * pass a confirmation or open a dialog of their own first.
 */
#include "menus/sys_menu.h"

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/mk_fmt.h"
#include "app/mtxt_text.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/snippet.h"
#include "base/str.h"
#include "base/text_rec.h"
#include "battle/field/btl_query.h"
#include "battle/loop/btl_state.h"
#include "battle_ui/btl_diff_dlg.h"
#include "battle_ui/main_ui.h"
#include "gui/box.h"
#include "gui/dlg.h"
#include "gui/log.h"
#include "gui/menu.h"
#include "gui/wnd_note.h"
#include "menus/cfg_dlg.h"
#include "menus/load_dlg.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "rules/session.h"
#include "sheets/btl_stats_dlg.h"
#include "sheets/hlp_dlg.h"
#include "sheets/hr_dlg.h"
#include "sheets/tip_hooks.h"
#include "units/party/u_pty.h"
#include "units/save/u_battle_difficulty.h"
#include "units/save/u_game_vars.h"

namespace sys_menu_cpp {

constexpr int32_t scene_battle = 7;
// The automatic slot that quick saves and save-and-quit write.
constexpr int32_t auto_slot = 1;

// One row per icon item: key is looked up with text_name for the caption, while icon and tip are
// handed to the menu as they stand.
struct item_t {
    int32_t value;
    const char16_t* key;
    const char16_t* icon;
    const char16_t* tip;
};
// The items with an icon, in menu order.
constexpr item_t ico_items[] = {
    {smc_main, u"s_back_main", u"ico/menu_sys", u"$s_back_main_nd"},
    {smc_hr, u"s_hr", u"ico/hr_32", u"$s_hr_nd"},
    {smc_diff, u"btl_diff", u"ico/btl_diff", u"$btl_diff_nd"},
    {smc_stats, u"s_btl_stats", u"ico/bs_stats", u"$s_btl_stats_nb"},
    {smc_btl_log, u"s_btl_log", u"ico/log_btl", u"$s_btl_log_nd"},
    {smc_adv_log, u"s_adv_log", u"ico/log_adv", u"$s_adv_log_nd"},
    {smc_adv_cfg, u"adv_cfg", u"ico/advt", u"$adv_cfg_nd"},
    {smc_help, u"s_wiki_a", u"ico/omr", u"$s_wiki_nd"},
    {smc_cfg, u"s_cfg", u"ico/cfg", u"$s_cfg_nd"},
};

// Null means the value has no icon row, which show_system_menu takes as the sign to add a text
// item instead.
const item_t* ico_item(int32_t value)
{
    for (const item_t& it : ico_items)
        if (it.value == value)
            return &it;
    return nullptr;
}

// Caption of a text item of the save block.
Str save_caption(int32_t value)
{
    switch (value) {
    case smc_save_quit: return text_name(u"save_quit");
    case smc_save: return str_fmt(u"%s...%s", text_name(u"s_save"), key_combo_txt(key_lctrl, 's'));
    case smc_load: return str_fmt(u"%s...%s", text_name(u"s_load"), key_combo_txt(key_lctrl, 'l'));
    // The key is reached by counting from F1, so F1 + 4 shows F5 here and F1 + 7 shows F8 below;
    // only the caption is made here.
    case smc_quick_save: return str_cat(text_name(u"quick_save"), mk_key_cap(key_f1 + 4, 0));
    case smc_quick_load: return str_cat(text_name(u"quick_load"), mk_key_cap(key_f1 + 7, 0));
    // An entry with neither an icon row nor a case here would appear with an empty caption, so a
    // new value needs one of the two.
    default: return Str();
    }
}

bool confirmed(const char16_t* key) { return z_cfm_box(box_txt_t(get_text(key).n), box_txt_t(box_default), 0x20000); }

bool save_into_auto_slot()
{
    return save_game(auto_slot);
}

// Difficulty changed: the battle's units, or the player's characters, take it.
void diff_changed()
{
    // In battle the units are recalculated before the unit display is refreshed, and the return
    // keeps pcs_recalc_all for the other scenes.
    if (scene_kind == scene_battle) {
        btl_recalc_all();
        main_ui_refresh_unit();
        return;
    }
    pcs_recalc_all();
}

}  // namespace sys_menu_cpp


// Reads no globals, so the same arguments give the same list, in menu order. An adventure battle
// in a world that is not generated gives six entries: difficulty, stats, both logs, help and
// options.
std::vector<sys_menu_ent_t> sys_menu_entries(int32_t mode, bool generated, bool in_battle, bool quick_load_ok)
{
    const bool adv = mode == gm_adv;
    std::vector<sys_menu_ent_t> out;
    // The comma joins both pushes into one statement, so the condition governs the two of them.
    if (!in_battle) out.push_back({smc_main}), out.push_back({smc_hr});
    out.push_back({smc_diff});
    out.push_back({smc_stats});
    out.push_back({smc_btl_log});
    if (adv) out.push_back({smc_adv_log});
    if (adv && generated) out.push_back({smc_adv_cfg});
    out.push_back({smc_help});
    out.push_back({smc_cfg});
    if (adv && !in_battle) {
        // The first element spells out its type because the list's type is deduced from it; the
        // bare braces after it give none. Quick load stays listed without a save to load, but
        // disabled.
        for (sys_menu_ent_t e : {sys_menu_ent_t{0}, {smc_save_quit}, {0}, {smc_save}, {smc_load}, {0}, {smc_quick_save},
                                 {smc_quick_load, !quick_load_ok}})
            out.push_back(e);
    }
    return out;
}

void show_system_menu(wnd_t* at)
{
    using namespace sys_menu_cpp;
    menu_t* m = ui_menu_begin(2, 320, 2);
    const bool adv = game_mode == gm_adv;
    // Outside an adventure the save is not looked up at all. The slot tested is the same
    // save_game_last that quick load later starts from.
    const bool quick_ok = adv && adv_save_exists(save_game_last);
    for (const sys_menu_ent_t& e : sys_menu_entries(game_mode, world_kind == wk_generated, scene_kind == scene_battle, quick_ok)) {
        li_t* it = nullptr;
        if (e.value == 0)
            it = m->add_sep(nullptr);
        else if (const item_t* i = ico_item(e.value))
            it = m->add_ico_item(e.value, i->icon, text_name(i->key), Str(i->tip), nullptr);
        else
            it = m->add_value_item(e.value, save_caption(e.value), nullptr);
        if (it && e.disabled) it->flags |= lif_disabled;
    }
    const intptr_t got = at ? m->popup(at, 0, mf_value) : m->run_at(menu_centre_x, menu_centre_y, mf_value | mf_hcentre | mf_vcentre);
    // Only results above 0 are acted on, so every smc_ value that should do something must be
    // positive.
    if (got > 0) sys_menu_act(static_cast<int32_t>(got));
}

// Acts on the value without asking sys_menu_entries whether it is listed or enabled, so a caller
// that bypasses the menu must check that itself. Unknown values do nothing.
void sys_menu_act(int32_t value)
{
    using namespace sys_menu_cpp;
    const bool adv = game_mode == gm_adv;
    switch (value) {
    case smc_main:
        // Only an adventure asks first; a refusal leaves before anything has changed.
        if (adv && !confirmed(u"save_lost_cfm")) return;
        ani_remove_by_key(ani_key_centre_notice);
        show_main_menu();
        break;
    case smc_hr: hr_dlg_run(0); break;
    case smc_diff:
        if (btl_diff_dlg_run(btl_diff_cur())) diff_changed();
        break;
    case smc_stats: btl_stats_dlg_open(false); break;
    case smc_btl_log: log_dlg_show(&btl_log); break;
    case smc_adv_log: log_dlg_show(nullptr); break;
    case smc_help:
        hlp_show(Str());
        break;
    case smc_cfg: open_options(scene_kind == scene_battle ? 2 : -1); break;
    case smc_adv_cfg: {
        // The hook may be unset; the box then opens with an empty text.
        const auto& desc = tip_hooks().save_slot_desc;
        z_txt_box2(box_txt_t(desc ? desc(cur_game_id, cur_slot) : Str()), box_txt_t(text_name(u"adv_cfg")), 960, 800, 0);
        break;
    }
    case smc_save_quit:
        // The order matters: the quit is requested only after a yes and a save that reported
        // success, so a failed save leaves the game running.
        if (confirmed(u"save_quit_cfm") && save_into_auto_slot()) app_request_quit();
        break;
    case smc_save: show_save_dialog(); break;
    case smc_load: show_load_dialog(); break;
    case smc_quick_save:
        if (confirmed(u"quick_save_cfm")) save_into_auto_slot();
        break;
    case smc_quick_load:
        // The hook is tested after the question, so without one a yes has no effect.
        if (confirmed(u"quick_load_cfm") && main_menu_hooks().start_adventure)
            main_menu_hooks().start_adventure(save_game_last, 0, 0);
        break;
    default: break;
    }
}
