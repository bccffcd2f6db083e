#include "story/npcs_bar.h"

#include <algorithm>

#include "app/draw.h"
#include "app/game_mode.h"
#include "app/mk_fmt.h"
#include "app/mtxt_text.h"
#include "app/scene.h"
#include "app/screen.h"
#include "app/tex.h"
#include "app/ui_msg.h"
#include "base/mk_state.h"
#include "base/text_rec.h"
#include "battle_ui/u_signs.h"
#include "gui/bar.h"
#include "gui/box.h"
#include "gui/btn.h"
#include "gui/sel_box.h"
#include "rules/skl.h"
#include "scenes/adv_scene.h"
#include "story/npcs.h"
#include "story/npcs_town.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace npcs_bar_impl {

// Sizes: the hired bar's items, the town bars' items, the reserve button.
constexpr int32_t hired_item = 40, town_item = 64, bk_side = 40;
// Gaps: hired bar to unit bar, reserve button to what stands right of it, town bars to the
// screen's edges and to each other.
constexpr int32_t hired_gap = 12, bk_gap = 4, town_edge = 8, town_gap = 16;
// Tooltip modes: the hired bar and the button, the town bars.
constexpr int32_t tip_beside = 1, tip_town = 3;
// Flags of the hire and dismiss boxes; the OK button disabled.
constexpr int32_t box_flags = 0x30280, box_ok_off = 0x100;
// The reserve box's width and its rows' icon size.
constexpr int32_t bk_box_w = 800, bk_ico = 24, bk_box_rows = 12;
// Font and alignment (left, bottom) of a row's level.
constexpr int32_t lv_font = 3, lv_align = 9;

// What the last frame saw: a change of scene, scene kind, site or screen size places everything
// again, as a scene change does.
struct npb_seen_t {
    const scene_t* scene = nullptr;
    int32_t kind = -1;
    int32_t site = -1;
    sz_t screen{0, 0};
};

npb_seen_t& npb_seen()
{
    static npb_seen_t s;
    return s;
}

const Str& npb_txt(const char16_t* key) { return get_text(key).n; }

bool npb_in_gen_game() { return game_mode == gm_adv && world_kind == wk_generated; }

// The row drawing of both kinds of bar: the item's value is the follower.
int npb_row_cb(lv_t* list, li_t* item, int32_t index, const rect_t& inner)
{
    npc_row_draw(list, index, inner, item->value);
    return 1;
}

void npb_bar_skins(bar_t* b)
{
    b->hot_frame_skin = get_texture(Str(u"ui/z_hot_bold"));
    b->sel_frame_skin = get_texture(Str(u"ui/z_sel_bold"));
}

bar_t* npb_make_bar(bool horizontal, int32_t item, int32_t tip_mode)
{
    bar_t* b = ui_new_sel_bar(horizontal, item, &ui_desktop_wnd(), 0, nullptr);
    b->tip_mode = tip_mode;
    b->set_z(z_overlay);
    b->msg_fn = npcs_wnd_cb;
    b->draw_cb = npb_row_cb;
    // Command items: a press and release over a follower clicks it (the hire or dismiss box); an
    // item of the default mode is only selected by the press, and no click follows.
    b->sel_mode = 1;
    // The row draws the item's frames itself, between the face and its border.
    b->ex_style |= lvs_no_sel_look;
    npb_bar_skins(b);
    b->set_visible(false);
    return b;
}

// A window the registry no longer holds (freed without its destroy message reaching us, as a
// test's fresh toolkit does) is forgotten before it is used.
void npb_drop_freed()
{
    npcs_wnds_t& w = npcs_wnds();
    if (w.hired && !ui_wnd_registered(w.hired)) w.hired = nullptr;
    if (w.town_prof && !ui_wnd_registered(w.town_prof)) w.town_prof = nullptr;
    if (w.town_other && !ui_wnd_registered(w.town_other)) w.town_other = nullptr;
    if (w.bk_btn && !ui_wnd_registered(w.bk_btn)) w.bk_btn = nullptr;
}

void npb_make_all()
{
    npcs_wnds_t& w = npcs_wnds();
    if (!w.hired)
        w.hired = npb_make_bar(true, hired_item, tip_beside);
    if (!w.town_prof)
        w.town_prof = npb_make_bar(false, town_item, tip_town);
    if (!w.town_other)
        w.town_other = npb_make_bar(false, town_item, tip_town);
    if (!w.bk_btn) {
        w.bk_btn = ui_new_icon_btn(&ui_desktop_wnd(), 0, u"ico/_s_dots", Str(u"$s_bk_npcs_nd"), bk_side, bk_side,
                                   tip_beside);
        w.bk_btn->set_z(z_overlay);
        w.bk_btn->msg_fn = npcs_wnd_cb;
        w.bk_btn->set_visible(false);
    }
}

void npb_hide(wnd_t* w)
{
    if (w && w->shown())
        w->set_visible(false);
}

void npb_hide_all()
{
    npcs_wnds_t& w = npcs_wnds();
    npb_hide(w.hired);
    npb_hide(w.town_prof);
    npb_hide(w.town_other);
    npb_hide(w.bk_btn);
}

adv_scene_t* npb_adv_scene() { return dynamic_cast<adv_scene_t*>(current_scene()); }

void npb_place_hired()
{
    npcs_wnds_t& w = npcs_wnds();
    adv_scene_t* as = npb_adv_scene();
    const bool here = as != nullptr && scene_kind >= 1 && scene_kind <= 5;
    const pt_t a = as ? as->npc_anchor : pt_t{0, 0};
    int32_t x = a.x;
    if (here && !npcs.empty()) {
        npcs_bar_fill(w.hired, npcs);
        w.hired->move(x - w.hired->w - hired_gap, a.y - w.hired->h / 2);
        w.hired->set_visible(true);
        x = w.hired->x;
    } else {
        npb_hide(w.hired);
    }
    if (here && !bk_npcs.empty()) {
        w.bk_btn->move(x - w.bk_btn->w - bk_gap, a.y - w.bk_btn->h / 2);
        w.bk_btn->set_visible(true);
    } else {
        npb_hide(w.bk_btn);
    }
}

void npb_place_town()
{
    npcs_wnds_t& w = npcs_wnds();
    adv_scene_t* as = npb_adv_scene();
    wsite_t* s = scene_kind == 4 && as ? cur_site() : nullptr;
    if (!s) {
        npb_hide(w.town_prof);
        npb_hide(w.town_other);
        return;
    }
    std::vector<int32_t> profs, others;
    npcs_town_split(s->npcs, profs, others);
    const sz_t scr = ui_screen_size();
    const int32_t foot = as->foot_bar ? as->foot_bar->h : 0;
    npcs_bar_fill(w.town_prof, profs);
    w.town_prof->move(scr.w - w.town_prof->w - town_edge, scr.h - w.town_prof->h - foot - town_edge);
    w.town_prof->set_visible(!profs.empty());
    npcs_bar_fill(w.town_other, others);
    w.town_other->move(scr.w - w.town_prof->w - w.town_other->w - town_gap,
                       scr.h - w.town_other->h - foot - town_edge);
    w.town_other->set_visible(!others.empty());
}

void npb_forget(const wnd_t* gone)
{
    npcs_wnds_t& w = npcs_wnds();
    if (w.hired == gone) w.hired = nullptr;
    if (w.town_prof == gone) w.town_prof = nullptr;
    if (w.town_other == gone) w.town_other = nullptr;
    if (w.bk_btn == gone) w.bk_btn = nullptr;
}

}  // namespace npcs_bar_impl

npcs_wnds_t& npcs_wnds()
{
    static npcs_wnds_t w;
    return w;
}

void npcs_wnds_destroy()
{
    npcs_wnds_t& w = npcs_wnds();
    for (wnd_t* x : {static_cast<wnd_t*>(w.hired), static_cast<wnd_t*>(w.town_prof),
                     static_cast<wnd_t*>(w.town_other), static_cast<wnd_t*>(w.bk_btn)})
        if (x)
            ui_destroy_wnd(x);
    w = {};
    npcs_bar_impl::npb_seen() = {};
}

void npcs_town_split(const std::vector<int32_t>& list, std::vector<int32_t>& profs, std::vector<int32_t>& others)
{
    profs.clear();
    others.clear();
    for (int32_t id : list)
        (std::find(skls_team.begin(), skls_team.end(), npc_by_idx(id).skl) != skls_team.end() ? profs : others)
            .push_back(id);
}

void npcs_bar_fill(bar_t* bar, const std::vector<int32_t>& ids)
{
    if (!bar)
        return;
    bar->clear();
    for (int32_t id : ids) {
        const npc_rec_t& f = npc_built(id);
        bar->add_item(Str(), str_fmt(u"#npc_%d", id), texture_if_exists(f.face), 0, id, nullptr, nullptr);
    }
    bar->fit_to_items(0);
}

void npc_row_draw(lv_t* bar, int32_t row, const rect_t& r, int32_t id)
{
    using namespace npcs_bar_impl;
    const npc_rec_t& f = npc_built(id);
    if (tex_t* face = texture_if_exists(f.face))
        draw_tex(face, r);
    if (bar)
        bar->draw_item_frame(row, r);
    draw_face_border(r, r.h);
    const int32_t side = std::max(r.h / 4, 16);
    tex_t* mark = nullptr;
    if (f.skl != 0) {
        const Str p = skl_ico_path(f.skl);
        mark = texture_if_exists(str_cat(p, Str(u"_16")));
        // A skill drawn only at its full size still shows shrunk into the square.
        if (!mark)
            mark = texture_if_exists(p);
    } else {
        mark = texture_if_exists(str_fmt(u"clss/cls_%d_32", f.cls));
    }
    if (mark)
        draw_tex(mark, {r.x, r.y, side, side});
    mtxt_t lv;
    lv.set_text(str_fmt(u"<shadow> %d ", f.lv), {r.w, r.h}, lv_font, nullptr, lv_align);
    lv.draw_at(r.x, r.y);
}

void npcs_frame()
{
    using namespace npcs_bar_impl;
    npb_drop_freed();
    if (!npb_in_gen_game()) {
        npb_hide_all();
        npb_seen() = {};
        return;
    }
    npb_make_all();
    npb_seen_t now{current_scene(), scene_kind, cur_site_id(), ui_screen_size()};
    npb_seen_t& was = npb_seen();
    if (now.scene != was.scene || now.kind != was.kind || now.site != was.site || now.screen.w != was.screen.w ||
        now.screen.h != was.screen.h) {
        was = now;
        npcs_bar_dirty = 1;
        town_npcs_dirty = 1;
    }
    if (npcs_bar_dirty) {
        npcs_bar_dirty = 0;
        npb_place_hired();
    }
    if (town_npcs_dirty) {
        town_npcs_dirty = 0;
        npb_place_town();
    }
}

bool npcs_wnd_cb(const ui_msg_t& m, wnd_t* sender, wnd_t* self)
{
    using namespace npcs_bar_impl;
    if (sender != self)
        return false;
    if (m.code == UI_DESTROY) {
        npb_forget(self);
        return false;
    }
    const npcs_wnds_t& w = npcs_wnds();
    if (m.code == UI_ITEM_CLICK_EX) {
        const int32_t id = int32_t(m.a2);
        if (self == w.town_prof || self == w.town_other) {
            npcs_hire_box(id);
            return true;
        }
        if (self == w.hired) {
            npcs_dismiss_box(id);
            return true;
        }
    }
    if (m.code == UI_COMMAND && self == w.bk_btn) {
        npcs_bk_box();
        return true;
    }
    return false;
}

void npcs_hire_box(int32_t id)
{
    using namespace npcs_bar_impl;
    npc_rec_t& f = npc_built(id);
    const Str text = str_fmt(u"%s\n\n%s\n\n%s: %s", npc_portrait(f), npc_info_text(f), npb_txt(u"fee"),
                             mk_gold(npc_fee(f), 0));
    const int32_t flags = npcs_can_hire() ? box_flags : box_flags | box_ok_off;
    if (!z_cfm2_box(text, npb_txt(u"s_hire"), npb_txt(u"s_hire_rep"), npb_txt(u"s_close"), npb_txt(u"s_close"), npb_txt(u"msg"), flags))
        return;
    // The limit holds whatever ended the box.
    if (npcs_can_hire())
        npcs_hire(id);
}

void npcs_dismiss_box(int32_t id)
{
    using namespace npcs_bar_impl;
    npc_rec_t& f = npc_built(id);
    const Str text = str_fmt(u"%s\n\n%s", npc_portrait(f), npc_info_text(f));
    if (z_cfm2_box(text, npb_txt(u"dismiss"), npb_txt(u"s_hire_rep"), npb_txt(u"s_close"), npb_txt(u"s_close"), npb_txt(u"msg"), box_flags))
        npcs_dismiss(id);
}

void npcs_bk_box()
{
    using namespace npcs_bar_impl;
    sel_dlg_cfg2_t cfg;
    cfg.w = bk_box_w;
    cfg.title = npb_txt(u"s_bk_npcs");
    cfg.ok_text = npb_txt(u"dismiss");
    for (int32_t id : bk_npcs) {
        cfg.texts.push_back(mk_ico_resize(npc_txt_line(npc_built(id)).c_str(), bk_ico));
        cfg.values.push_back(id);
    }
    // As tall as its rows, up to a screenful: a short reserve in a tall empty box looks broken.
    cfg.h = -std::clamp(int32_t(bk_npcs.size()), 1, bk_box_rows);
    if (z_sel_box(cfg))
        npcs_bk_drop(cfg.checked);
}
