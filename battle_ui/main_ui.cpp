/*
 * Builds and keeps the fixed windows of the battle screen: a bottom bar holding the action bar,
 * and a right-hand panel with the mini-map above the unit text. Entering the scene builds them
 * once; later entries only refresh the map area and the visibility, unless a main window has been
 * destroyed meanwhile. The code works on the one record from main_ui(), whose remembered unit and
 * section mask let the unit panel be filled again after a toggle or a strip message. Text and
 * background picture go through u_hdr_wnd_set, with the mark-up supplied by a hook.
 */
#include "battle_ui/main_ui.h"

#include <memory>

#include "app/screen.h"
#include "app/draw.h"
#include "app/app_cfg.h"
#include "app/tex.h"
#include "battle_ui/act_bar.h"
#include "battle_ui/btl_opts.h"
#include "gui/mmo.h"
#include "gui/wnd.h"
#include "gui/wnd_frame.h"
#include "units/make/u_pics.h"
#include "units/record/u_unit.h"

namespace {

// Window styles: the bottom bar along the screen's bottom, the side panel along its right edge,
// the mini-map at the panel's top, the unit panel filling the rest.
constexpr uint32_t style_foot = 0x420000;
constexpr uint32_t style_side = 0x810000;
constexpr uint32_t style_minimap = 0x408000;
// Wrapped: a long name or line breaks inside the panel instead of running under its edge.
constexpr uint32_t style_u_pnl = ws_fill_w | ws_fill_h | ws_mmo_wrap;

// Side panel ground.
constexpr uint32_t side_bg = 0xFF1B1D22;

// Picture modes of the unit header: none, and the background picture.
constexpr int32_t pic_mode_plain = 768;
constexpr int32_t pic_mode_bg = 1032;

// Live: the window was not destroyed (the windows can be destroyed under the one set).
bool wnd_live(const wnd_t* w) { return w != nullptr; }

// Map area for the screen and the panel setting.
rect_t map_area_now()
{
    // On a 1280 by 720 screen this gives 960 by 656 with the side panel on, and 1280 by 656 with
    // it off.
    const sz_t s = ui_screen_size();
    return {0, 0, s.w - (show_bf_pnl_r != 0 ? main_ui_side_w : 0), s.h - main_ui_foot_h};
}

// A plain window set up and registered.
wnd_t* new_wnd(uint32_t style, wnd_t* parent, const rect_t& r, const char16_t* img)
{
    std::unique_ptr<wnd_t> w = ui_new_wnd();
    ui_setup_wnd(w.get(), style, parent, &r, 0, 0, img);
    // Ownership passes to the registry here; the pointer returned to the caller does not own the
    // window.
    return ui_create_reg(std::move(w));
}

// Parents come before their children, since each child is set up with a parent pointer that must
// already exist.
void build()
{
    main_ui_t& ui = main_ui();
    const sz_t s = ui_screen_size();
    ui.map_area = map_area_now();
    ui.foot = new_wnd(style_foot, &ui_desktop_wnd(), {0, s.h - main_ui_foot_h, s.w, main_ui_foot_h}, nullptr);
    ui.foot->set_bg(get_texture(Str(u"ui/scene_foot_64")), {}, skin_9);
    ui.foot->set_margins(8, 8, 8, 8);
    // The panel is created even when the setting hides it, so that toggling later only has to show
    // it.
    ui.side = new_wnd(style_side | (show_bf_pnl_r != 0 ? 0 : ws_hidden), &ui_desktop_wnd(),
                      {s.w - main_ui_side_w, 0, main_ui_side_w, s.h}, nullptr);
    // The panel hides the map cells drawn past the view's edge.
    ui.side->set_bg_color(side_bg);
    ui.minimap = new_wnd(style_minimap, ui.side, {0, 0, main_ui_side_w, main_ui_side_w}, nullptr);
    auto memo = std::make_unique<mmo_t>();
    // The mini-map is a square as wide as the panel, so the unit panel starts at y 320; on a 720
    // pixel high screen it gets the remaining 400.
    const rect_t pr{0, main_ui_side_w, main_ui_side_w, s.h - main_ui_side_w};
    ui_setup_wnd(memo.get(), style_u_pnl, ui.side, &pr, 0, 0, nullptr);
    ui.u_pnl = ui_create_reg(std::move(memo));
    ui.u_pnl->set_margins(8, 8, 8, 8);
    if (main_ui_hooks().u_pnl_strip_new)
        ui.u_pnl_strip = main_ui_hooks().u_pnl_strip_new(ui.u_pnl, ui.u_pnl_cfg, ui.u_pnl_bits, u_pnl_bits_def);
    else
        ui.u_pnl_bits = cfg_main_int(ui.u_pnl_cfg.c_str(), u_pnl_bits_def);
    ui.act_bar = new_act_bar(ui.foot, 0);
    ui.built = true;
}

// Image name with a suffix when that image exists, else empty.
Str variant(const Str& name, const char16_t* suffix)
{
    // Without this check the suffix alone would be looked up as an image name.
    if (name.empty())
        return Str();
    Str v(name);
    v += suffix;
    return image_exists(v) ? v : Str();
}

}  // namespace

main_ui_hooks_t& main_ui_hooks()
{
    static main_ui_hooks_t h;
    return h;
}

main_ui_t& main_ui()
{
    static main_ui_t ui;
    return ui;
}

void main_ui_reset() { main_ui() = main_ui_t(); }

bool main_ui_scene_t::enter()
{
    main_ui_t& ui = main_ui();
    // The reset also drops the remembered unit and mask, so a rebuilt set starts from the
    // defaults.
    if (!ui.built || !wnd_live(ui.side) || !wnd_live(ui.foot)) {
        main_ui_reset();
        build();
        return true;
    }
    ui.map_area = map_area_now();
    ui.side->show(show_bf_pnl_r != 0);
    ui.foot->show(true);
    return true;
}

void main_ui_scene_t::resume()
{
    if (act_bar_t* b = main_ui_act_bar())
        b->reset_marks();
}

void main_ui_scene_t::leave()
{
    // Only the text goes; last_unit stays, so a later refresh can fill the panel again.
    if (wnd_live(main_ui().u_pnl))
        main_ui().u_pnl->set_text(Str(), true);
}

bool main_ui_scene_t::on_cmd(const ui_msg_t& m, wnd_t* sender)
{
    main_ui_t& ui = main_ui();
    const main_ui_hooks_t& h = main_ui_hooks();
    // The hook runs before last_unit is tested, so the strip can change the mask even when no unit
    // has been shown yet. The message is still reported as unhandled.
    if (h.u_pnl_cfg_msg && wnd_live(ui.u_pnl_strip) &&
        h.u_pnl_cfg_msg(m, sender, ui.u_pnl_strip, ui.u_pnl_bits, ui.u_pnl_cfg, ui.last_unit) &&
        ui.last_unit != nullptr && wnd_live(ui.u_pnl))
        u_hdr_wnd_set(ui.u_pnl, *ui.last_unit, ui.u_pnl_bits);
    return false;
}

void main_ui_toggle_panel()
{
    main_ui_t& ui = main_ui();
    // The setting flips first because map_area_now() reads it.
    show_bf_pnl_r = show_bf_pnl_r != 0 ? 0 : 1;
    ui.map_area = map_area_now();
    if (wnd_live(ui.side))
        ui.side->show(show_bf_pnl_r != 0);
    wnd_tree().layout_desktop();
    main_ui_refresh_unit();
}

void main_ui_refresh_unit()
{
    main_ui_t& ui = main_ui();
    if (ui.last_unit != nullptr && wnd_live(ui.u_pnl))
        u_hdr_wnd_set(ui.u_pnl, *ui.last_unit, ui.u_pnl_bits);
}

bool main_ui_built() { return main_ui().built && wnd_live(main_ui().side); }
wnd_t* main_ui_footer() { return wnd_live(main_ui().foot) ? main_ui().foot : nullptr; }
rect_t main_ui_map_area() { return main_ui().map_area; }
wnd_t* main_ui_minimap() { return wnd_live(main_ui().minimap) ? main_ui().minimap : nullptr; }

void main_ui_show_unit(const unit_t* u)
{
    main_ui_t& ui = main_ui();
    // Stored before the window check, so the unit is remembered even while there is no panel. The
    // pointer is not owned: the unit must outlive it or be replaced by another call.
    ui.last_unit = u;
    if (!wnd_live(ui.u_pnl))
        return;
    if (u == nullptr)
        ui.u_pnl->set_text(Str(), true);
    else
        u_hdr_wnd_set(ui.u_pnl, *u, ui.u_pnl_bits);
}

void u_hdr_wnd_set(wnd_t* w, const unit_t& u, int32_t mask)
{
    if (w == nullptr)
        return;
    // Text, picture, tint and mode go back to plain first, so nothing of the previous unit remains
    // when this one is unknown or has no picture.
    w->set_text(Str(), false);
    w->set_img(nullptr);
    w->img_color = 0xFFFFFFFF;
    w->img_flags = pic_mode_plain;
    const main_ui_hooks_t& h = main_ui_hooks();
    w->set_text(h.u_hdr_mkp ? h.u_hdr_mkp(u, mask) : u.name_or_unnamed(), true);
    if (!u.u_is_known())
        return;
    const Str face = u_face_path(u);
    const Str spr = u_spr_path(u);
    Str name;
    // The first name found wins: front portrait, then the sprite's front or back variant, then the
    // back portrait, then the plain sprite, each subject to its setting.
    if (u_pnl_bg_face_f != 0)
        name = variant(face, u"_f");
    if (name.empty())
        name = variant(spr, u_pnl_bg_sprt_f != 0 ? u"_f" : u"_b");
    if (name.empty() && u_pnl_bg_face_b != 0)
        name = variant(face, u"_b");
    if (name.empty() && u_pnl_bg_sprt != 0)
        name = spr;
    if (name.empty())
        return;
    // Percent to alpha: 50 gives 127 and 100 gives 255, while a setting outside 1 to 100 gives 0,
    // a fully transparent picture.
    const int32_t a = u_pnl_bg_alpha >= 1 && u_pnl_bg_alpha <= 100 ? u_pnl_bg_alpha * 255 / 100 : 0;
    w->set_img(get_texture(name));
    w->img_flags = pic_mode_bg;
    w->img_color = (uint32_t(a) << 24) | 0xFFFFFF;
}
