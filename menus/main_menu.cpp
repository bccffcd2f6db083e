#include "menus/main_menu.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/ani.h"
#include "app/draw.h"
#include "app/mtxt_text.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "app/tex.h"
#include "base/align.h"
#include "base/lang.h"
#include "base/text_rec.h"
#include "base/text_shown.h"
#include "gui/btn.h"
#include "gui/menu.h"
#include "gui/wnd_seams.h"
#include "menus/cfg_dlg.h"
#include "menus/load_dlg.h"
#include "menus/save_tree.h"

namespace main_menu_cpp {

_main_menu_scene_t* the_scene = nullptr;  // the one instance, owned by the scene registry
tex_t* logo = nullptr;                    // the logo once found
uint32_t logo_epoch = 0;                  // image cache epoch of the look-up that found it

// A button of the panel: its text key, icon, tooltip (empty: the text's description) and command.
struct mm_btn_row_t {
    const char16_t* key;   // text key of the caption
    const char16_t* icon;  // icon picture
    const char16_t* tip;   // tooltip (null: the text's description)
    int32_t cmd;           // command id
};
// Main menu button rows, top to bottom.
constexpr mm_btn_row_t mm_btn_rows[] = {
    {u"btn_adv", u"ico/advt", nullptr, mm_cmd_adv},
    {u"btn_arena", u"ico/arn", nullptr, mm_cmd_arena},
    {u"s_cfg", u"ico/cfg", u"$s_cfg_nd", mm_cmd_cfg},
    {u"s_wiki_a", u"ico/_s_hlp", u"$s_wiki_nd", mm_cmd_help},
    {u"btn_credits", u"ico/omr", nullptr, mm_cmd_credits},
    {u"btn_exit", u"ico/quit", nullptr, mm_cmd_exit},
};

// Adds the four ways into an adventure of one world kind under the parent; the first id is the
// continue item, disabled without a save to continue.
void add_adv_items(menu_t* m, li_t* parent, int32_t first_id, bool can_continue)
{
    static const char16_t* const keys[] = {u"continue_adventure", u"quick_start", u"new_adventure", u"s_load_adv"};
    for (int32_t i = 0; i < 4; ++i) {
        li_t* it = m->add_value_item(first_id + i, text_shown(keys[i]), parent);
        if (i == 0 && !can_continue)
            it->flags |= lif_disabled;
    }
}

}  // namespace main_menu_cpp

main_menu_hooks_t& main_menu_hooks()
{
    static main_menu_hooks_t hooks;
    return hooks;
}

void mm_show_options()
{
    if (const auto& f = main_menu_hooks().show_options)
        f();
    else
        open_options(-1);
}

void mm_show_load_dialog()
{
    if (const auto& f = main_menu_hooks().show_load_dialog)
        f();
    else
        show_load_dialog();
}

_main_menu_scene_t::~_main_menu_scene_t()
{
    if (main_menu_cpp::the_scene == this)
        main_menu_cpp::the_scene = nullptr;
}

bool _main_menu_scene_t::enter()
{
    kind = 9;
    set_bg(Str(u"main_menu"));
    // The buttons are laid out top to bottom with 24-pixel gaps: the panel is sized to hold all six.
    auto panel = ui_new_wnd();
    rect_t r{0, 0, mm_panel_w, mm_panel_h};
    ui_setup_wnd(panel.get(), ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    panel->bg_color = 0;
    panel->spacing = 24;
    // The frame is drawn around the buttons, outside the panel.
    panel->set_bg(get_texture(Str(u"ui/main_menu_bg")), {12, 12, 12, 12}, 4);
    wnd_t* p = ui_create_reg(std::move(panel));
    for (const main_menu_cpp::mm_btn_row_t& row : main_menu_cpp::mm_btn_rows) {
        Str tip = row.tip ? Str(row.tip) : get_text(row.key).desc();
        if (tip.empty())
            text_missing_note(std::u16string(row.key) + u"_d");
        // The tooltips stand beside the column: under a button they would hide the next one.
        btn_t* b = ui_new_menu_btn(0, p, ws_dock_top | ws_hcentre, row.icon, text_shown(row.key), tip, 2);
        b->id = row.cmd;
        if (row.cmd == mm_cmd_adv) {
            b->ex_style |= bx_menu_right;
            adv_btn = b;
        }
    }
    built = 1;
    // Said at start-up before anything was on screen: the player reads it here, floating.
    if (saves_held_elsewhere())
        ui_notify(saves_held_text(), 0xFFFF6060, 0, 1);
    return true;
}

bool _main_menu_scene_t::on_cmd(const ui_msg_t& m, wnd_t* /*sender*/)
{
    if (m.code != UI_COMMAND)
        return false;
    main_menu_hooks_t& h = main_menu_hooks();
    switch (static_cast<int32_t>(m.a1)) {
    case mm_cmd_adv:
        main_menu_adv_popup(adv_btn);
        break;
    case mm_cmd_arena:
        if (h.show_arena)
            h.show_arena();
        break;
    case mm_cmd_cfg:
        mm_show_options();
        break;
    case mm_cmd_help:
        hlp_open(Str());
        break;
    case mm_cmd_credits:
        hlp_open(Str(u"credits"));
        break;
    case mm_cmd_exit:
        app_request_quit();
        break;
    default:
        break;
    }
    return false;
}

void _main_menu_scene_t::draw()
{
    scene_t::draw();
    sz_t scr = ui_screen_size();
    if (tex_t* t = main_menu_logo()) {
        rect_t r = main_menu_logo_rect(scr, t->size());
        if (r.w > 0 && r.h > 0)
            draw_tex(t, r);
    }
    draw_markup(main_menu_about_text(), {0, 0, scr.w, scr.h}, 0, wnd_text_default, al_bottom);
}

_main_menu_scene_t* main_menu_scene() { return main_menu_cpp::the_scene; }

void show_main_menu()
{
    game_mode = gm_main_menu;
    world_kind = wk_fixed;
    if (main_menu_cpp::the_scene) {
        activate_scene(main_menu_cpp::the_scene);
    } else {
        auto s = std::make_unique<_main_menu_scene_t>();
        main_menu_cpp::the_scene = s.get();
        activate_scene(std::move(s));
    }
    set_cur_save(0, 0);
}

void main_menu_adv_popup_fill(menu_t* m)
{
    world_kind = wk_fixed;
    main_menu_cpp::add_adv_items(m, nullptr, 21, adv2_save_exists(save_game_last));
    m->add_sep(nullptr);
    li_t* old = m->add_value_item(0, text_shown(u"s_old_ver"), nullptr);
    old->tip = Str(u"$s_old_ver_nd");
    main_menu_cpp::add_adv_items(m, old, 11, adv_save_exists(save_game_last));
}

void main_menu_adv_act(intptr_t id)
{
    world_kind = world_kind_t(id >= 21 ? 1 : 0);
    main_menu_hooks_t& h = main_menu_hooks();
    auto start = [&h](int32_t game, int32_t flags) {
        if (h.start_adventure)
            h.start_adventure(game, 0, flags);
    };
    switch (id) {
    case 11:
    case 21:
        start(save_game_last, mm_start_continue);
        break;
    case 12:
        start(save_game_new, mm_start_quick_fixed);
        break;
    case 22:
        start(save_game_new, mm_start_quick_gen);
        break;
    case 13:
    case 23:
        start(save_game_new, mm_start_new);
        break;
    case 14:
    case 24:
        mm_show_load_dialog();
        break;
    default:
        break;
    }
}

void main_menu_adv_popup(wnd_t* btn)
{
    menu_t* m = ui_menu_begin(2, 320, 2);
    main_menu_adv_popup_fill(m);
    main_menu_adv_act(m->popup(btn, 2, mf_value));
}

rect_t main_menu_logo_rect(sz_t screen, sz_t logo)
{
    int32_t room = (screen.h - mm_logo_panel_h) / 2;
    if (logo.w <= 0 || logo.h <= 0 || room <= 0)
        return {};
    int32_t h = std::min(room, logo.h);
    int32_t w = static_cast<int32_t>(int64_t(logo.w) * h / logo.h);
    return {(screen.w - w) / 2, room - h, w, h};
}

tex_t* main_menu_logo()
{
    using main_menu_cpp::logo;
    // A look-up from before the image cache was emptied names a freed texture.
    if (logo && main_menu_cpp::logo_epoch != img_cache_epoch())
        logo = nullptr;
    if (!logo) {
        logo = texture_if_exists(str_cat(Str(u"bgs/logo_"), lang_code()), tf_recheck);
        if (!logo)
            logo = texture_if_exists(Str(u"bgs/logo"), tf_recheck);
        main_menu_cpp::logo_epoch = img_cache_epoch();
    }
    return logo;
}

Str main_menu_about_text() { return Str(u"<c=#ffeecc88 b>Ombrath</c> 0.1"); }
