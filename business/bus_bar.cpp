#include "business/bus_bar.h"

#include <algorithm>

#include "app/draw.h"
#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/mk_fmt.h"
#include "app/scene.h"
#include "app/screen.h"
#include "app/tex.h"
#include "base/text_rec.h"
#include "business/bus.h"
#include "business/bus_opts.h"
#include "business/bus_settlement.h"
#include "business/bus_ui.h"
#include "gui/bar.h"
#include "gui/wnd_held.h"
#include "scenes/town_scene.h"
#include "scenes/town_trade.h"
#include "scenes/wld_draw.h"
#include "story/gen_quests.h"
#include "world/sites.h"

namespace bus_bar_impl {

// The room above the bar's foot that it may not take: the town's header, tab bar and gap above
// its panels (128) and the party rows below the layout point (72).
constexpr int32_t pnl_top_off = 128 + 72;
// Margin under the room's top; gap the bar leaves to the next bar on its right.
constexpr int32_t room_margin = 16, bar_gap = 8;
// The town scene's kind.
constexpr int32_t town_kind = 4;
// Map marks shown before the dots.
constexpr int32_t map_marks_max = 4;
// Placement mode of the command menu at an item.
constexpr int32_t menu_at_item = 2;

// The bar's window; empty once destroyed, so a new window at its address is never taken for it.
wnd_held_t<bar_t> the_bar;

// What the last frame saw: another scene, scene kind, site or screen size rebuilds the bar, as a
// scene change does.
struct seen_t {
    const scene_t* scene = nullptr;
    int32_t kind = -1;
    int32_t site = -1;
    sz_t screen{0, 0};
};
seen_t last_seen;

bool in_gen_world() { return game_mode == gm_adv && world_kind == wk_generated; }

bar_t* live_bar() { return the_bar; }

bool bar_msg(const ui_msg_t& m, wnd_t* sender, wnd_t* self)
{
    if (m.code == UI_DESTROY && sender == self)
        return false;
    return bus_bar_notify(m, sender);
}

bar_t* make_bar()
{
    // A column standing on the layout point; a column's tooltips open beside it.
    bar_t* b = ui_new_sel_bar(false, 64, &ui_desktop_wnd(), 0, nullptr);
    b->tip_mode = 2;
    b->set_z(z_overlay);
    b->msg_fn = bar_msg;
    // Command items: a press and release over a business clicks it (its menu); an item of the
    // default mode is only selected by the press, and no click follows.
    b->sel_mode = 1;
    bar_show_captions(b);
    b->set_visible(false);
    return b;
}

// The businesses the bar shows, fitted and placed; hidden when there are none.
void rebuild(bar_t& b)
{
    const int32_t site = cur_site_id();
    std::vector<int32_t> ids = scene_kind == town_kind ? bus_bar_ids(bus_cfg, site) : std::vector<int32_t>{};
    if (ids.empty()) {
        b.set_visible(false);
        return;
    }
    const int32_t size = bus_bar_ico_size(bus_cfg);
    ids.resize(std::min(ids.size(), size_t(bus_bar_fit(ui_screen_size().h, size))));
    set_bar_item_size(&b, size);
    fill_bus_icons(&b, ids);
    b.move(pnl_col_x, pnl_bottom - b.h);
    b.set_visible(!ids.empty());
}

}  // namespace bus_bar_impl

bus_bar_hooks_t& bus_bar_hooks()
{
    static bus_bar_hooks_t h;
    return h;
}

void bus_bar_menu(const rect_t& at, int32_t mode, bus_t& b)
{
    if (const auto& f = bus_bar_hooks().menu)
        f(at, mode, b);
    else
        bus_action_menu(at, mode, b, nullptr);
}

void bus_bar_dlg()
{
    if (const auto& f = bus_bar_hooks().dlg)
        f();
    else
        buss_dlg_run();
}

Str bus_bar_icon_text(const bus_t& b, int32_t size, int32_t spc_state)
{
    Str out = str_fmt(u"<ico%d=ico/bus_%d bg=ico/_io_%d float>", size, b.t, size);
    out += u"<float=y x=r16>";
    if (const Str st(bus_status_key(b)); st != Str(u"bus_nrm"))
        out += mk_ico_bg16(st.c_str());
    if (bus_can_resize(b))
        out += mk_ico_bg16(u"bus_sz");
    else if (bus_can_upgrade(b))
        out += mk_ico_bg16(u"_s_0_up");
    if (spc_state == 5)
        out += mk_ico_bg16(u"_s_add");
    else if (spc_state == 4)
        out += mk_ico_bg16(u"pc_vac");
    else if (spc_state == 3)
        out += mk_ico_bg16(u"rk");
    return out;
}

int32_t bus_bar_ico_size(int32_t cfg)
{
    if (cfg & bus_cfg_icos_b)
        return 64;
    if (cfg & bus_cfg_icos_m)
        return 48;
    return 32;
}

int32_t bus_bar_fit(int32_t screen_h, int32_t size)
{
    using namespace bus_bar_impl;
    if (size <= 0)
        return 0;
    // On a screen shorter than the panels the room is negative: no icon, never a negative count.
    const int64_t room = int64_t(screen_h) - pnl_top_off - room_margin;
    return room > 0 ? int32_t(room / size) : 0;
}

std::vector<int32_t> bus_bar_ids(int32_t cfg, int32_t site)
{
    std::vector<int32_t> out;
    for (const auto& b : buss)
        if ((cfg & bus_cfg_all) || ((cfg & bus_cfg_lcl) && b->loc == site) ||
            ((cfg & bus_cfg_mrkd) && (b->flags & bus_f_mrk)))
            out.push_back(b->id);
    return out;
}

bar_t* bus_bar() { return bus_bar_impl::live_bar(); }

void bus_bar_destroy()
{
    using namespace bus_bar_impl;
    if (bar_t* b = live_bar())
        ui_destroy_wnd(b);
    the_bar = nullptr;
    last_seen = {};
}

void fill_bus_icons(lv_t* list, const std::vector<int32_t>& ids)
{
    if (list == nullptr)
        return;
    list->clear();
    const int32_t size = list->item_w;
    for (const auto& b : buss)
        if (std::find(ids.begin(), ids.end(), b->id) != ids.end())
            list->add_item(bus_bar_icon_text(*b, size, bus_spc_state(*b)), str_fmt(u"#bus_%d", b->id), nullptr, 0,
                           b->id, nullptr, nullptr);
    list->fit_to_items(-1);
}

void bus_bar_frame()
{
    using namespace bus_bar_impl;
    bar_t* b = live_bar();
    if (!in_gen_world()) {
        if (b && b->shown())
            b->set_visible(false);
        return;
    }
    if (!b) {
        b = the_bar = make_bar();
        // A bar made anew, after its window went elsewhere, has no icons yet.
        bus_list_dirty = true;
    }
    const seen_t now{current_scene(), scene_kind, cur_site_id(), ui_screen_size()};
    if (now.scene != last_seen.scene || now.kind != last_seen.kind || now.site != last_seen.site ||
        now.screen.w != last_seen.screen.w || now.screen.h != last_seen.screen.h) {
        last_seen = now;
        bus_list_dirty = true;
    }
    if (bus_list_dirty) {
        bus_list_dirty = false;
        // The quest bar stands right of this one and is placed when it is rebuilt, which a change
        // of its counter asks for.
        ++gen_quest_st().rev;
        rebuild(*b);
        town_refresh_if_current();
    }
    if (b->shown())
        pnl_col_x += b->w + bar_gap;
}

bool bus_bar_notify(const ui_msg_t& m, wnd_t* sender)
{
    using namespace bus_bar_impl;
    bar_t* b = live_bar();
    if (b == nullptr || sender != b)
        return false;
    if (m.code == UI_ITEM_CLICK_EX) {
        const int32_t index = int32_t(m.a1);
        if (bus_t* bus = bus_find(int32_t(m.a2))) {
            bus_bar_menu(b->item_rect(index), menu_at_item, *bus);
        }
        return true;
    }
    if (m.code == UI_RCLICK) {
        bus_bar_dlg();
        return true;
    }
    return false;
}

std::vector<bus_map_ico_t> bus_site_marks(int32_t site, rect_t& r)
{
    using namespace bus_bar_impl;
    std::vector<bus_map_ico_t> out;
    if (!(bus_cfg & bus_cfg_map))
        return out;
    int32_t drawn = 0;
    for (const auto& b : buss) {
        if (b->loc != site)
            continue;
        if (drawn == map_marks_max) {
            out.push_back({Str(u"ico/_s_dots"), r});
            r.x += r.w;
            break;
        }
        out.push_back({Str(u"ico/_io_32"), r});
        out.push_back({str_fmt(u"ico/bus_%d", b->t), r});
        r.x += r.w;
        ++drawn;
    }
    return out;
}

void bus_draw_site_icons(int32_t site, rect_t& r)
{
    for (const bus_map_ico_t& m : bus_site_marks(site, r))
        if (tex_t* t = texture_if_exists(m.name))
            draw_tex(t, m.r);
}

Str bus_spc_notice_text(const bus_t& b, int32_t state)
{
    if (state != 5 && state != 3)
        return Str();
    return str_fmt(u"%s (%d/%d)<ico=ico/%s>", get_text(u"s_spcs").n, int32_t(b.spcs.size()), bus_spc_slots_all(b),
                   state == 5 ? u"_s_add" : u"rk");
}

void bus_town_spc_notices()
{
    if (!(bus_cfg & bus_cfg_spcs))
        return;
    for (const auto& b : buss)
        if (const Str t = bus_spc_notice_text(*b, bus_spc_state(*b)); !t.empty())
            bus_log(*b, t);
}

void bus_bar_bind()
{
    app_services().bus_bar_refresh = bus_bar_frame;
    town_hooks().bus_spc_notices = [](wsite_t&) { bus_town_spc_notices(); };
    wld_draw_hooks().bus_site_icons = bus_draw_site_icons;
}
