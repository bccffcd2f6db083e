#include "scenes/adv_scene.h"

#include <algorithm>

#include "app/ani.h"
#include "app/app_cfg.h"
#include "app/draw.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "app/tex.h"
#include "base/game_cmd.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/btn.h"
#include "gui/ctl_fact.h"
#include "gui/dlg.h"
#include "gui/gui_opts.h"
#include "gui/log.h"
#include "gui/wnd_text_kept.h"
#include "gui/tooltip.h"
#include "gui/wnd.h"
#include "rules/hr.h"
#include "sheets/pty_fmt_dlg.h"
#include "sheets/skl_svc.h"
#include "sheets/spl_prep_dlg.h"
#include "sheets/u_bar.h"
#include "sheets/u_ctx_menu.h"
#include "sheets/u_dlg.h"
#include "units/party/u_pty.h"
#include "units/party/u_pty_skl.h"
#include "units/ui/u_itm_lists.h"
#include "units/record/u_unit.h"
#include "world/adv_state.h"
#include "world/site_texts.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_mm.h"
#include "world/wld_opts.h"
#include "world/wld_status.h"

int32_t npcs_bar_dirty = 0;
int32_t adv_debug = 0;

namespace adv_scene_impl {

// SDL key codes the scene answers.
constexpr int32_t key_esc = 27, key_space = 32, key_f5 = 0x4000003E, key_f8 = 0x40000041;
// Sizes: the header (its label 512 wide), the foot bar, the buttons, the run and speed buttons.
constexpr int32_t head_h = 48, head_w = 512, foot_h = 64, btn_sz = 48, run_sz = 40;
// The header labels' font slots: bold 16, down to bold 12 for a long text.
constexpr int32_t head_font = 16, head_font_least = 14;

// Set text fitted: a new text in the largest header face in which it fits the label's width.
void set_text_fitted(wnd_t* l, const Str& text)
{
    if (!l->text_dirty && l->mtext.text().view() == text.view())
        return;
    const int32_t room = l->client_rect().w - l->text_pad.l - l->text_pad.r;
    int32_t font = head_font;
    while (font > head_font_least && measure_markup(text, font, 3, wnd_no_max, wnd_no_max).w > room)
        --font;
    l->set_font(font);
    l->set_text(text, true);
}
// The status marks stand over the map: a dark band behind their text keeps them readable over the
// parties and sites drawn there.
constexpr uint32_t marks_band = 0xB0101418;
void draw_marks(wnd_t* l)
{
    if (!l->mtext.text().empty()) {
        const pt_t p = l->text_pos();
        const rect_t b = l->mtext.bounds();
        fill_rect({p.x + b.x - 8, p.y + b.y - 2, b.w + 16, b.h + 4}, marks_band);
    }
    l->draw();
}
// Rest time speed.
constexpr int32_t rest_speed = 8;
// Notice colour over the party's marker.
constexpr uint32_t notice_colour = 0xFFEEF8F8;

constexpr adv_btn_row_t rows[] = {
    {ab_sys, u"ico/menu_sys", u"s_sys_menu", key_esc, 0},
    {ab_cfg, u"ico/cfg", u"$s_scene_cfg_nd", 0, asb_cfg},
    {ab_sep, nullptr, nullptr, 0, asb_party},
    {ab_skls, u"ico/skls", u"$s_skls_nd", 'x', asb_party},
    {ab_spls, u"ico/spls", u"$s_prep_spls_nb", 'p', asb_party},
    {ab_fmt, u"ico/fmt", u"$s_fmt_nd", 'f', asb_party},
    {ab_qst, u"ico/qst", u"$s_qsts_nd", 'q', asb_party},
    {ab_bus, u"ico/bus_mgr", u"$s_buss_nd", 'b', asb_party},
    {ab_goods, u"ico/bag_x", u"$s_goods_nd", 'g', asb_party},
    {ab_bag, u"ico/bag", u"$s_bag_nd", 'c', asb_party},
    {ab_dbg, u"ico/dbg", u"$s_dbg_cmds_nd", 0, asb_party},
    {ab_log, u"ico/log_adv", u"$s_adv_log_nd", 'z', 0},
    {ab_kit, u"ico/bag_kit", u"$s_adv_kit_nd", 0, 0},
    {ab_rest, u"ico/rest", u"rest", 'r', asb_rest},
};

bool map_kind(int32_t k) { return k >= 1 && k <= 3; }

const Str& txt(const char16_t* key) { return get_text(key).n; }

// The date line by the display mode: the day, the day in its month, or both with the month.
Str date_text()
{
    Str clock;
    clock_text(clock);
    // The header's date display mode is the "date_fmt" setting: a click's choice is kept.
    switch (date_fmt) {
    case 2: return str_fmt(u"%d/%d %s", cal_day_of_month(), cal_month(), clock);
    case 3: return str_fmt(u"%s %d, %d/%d %s", txt(u"s_day"), game_day, cal_day_of_month(), cal_month(), clock);
    default: return str_fmt(u"%s %d %s", txt(u"s_day"), game_day, clock);
    }
}

wnd_t* plain_wnd(uint32_t style, wnd_t* parent, const rect_t& r)
{
    std::unique_ptr<wnd_t> w = ui_new_wnd();
    ui_setup_wnd(w.get(), style, parent, &r, 0, 0, nullptr);
    return ui_create_reg(std::move(w));
}

Str btn_tip(const adv_btn_row_t& r)
{
    if (r.id == ab_sys)
        return str_fmt(u"<h3>%s</h3>%s", txt(u"s_sys_menu"), txt(u"s_sys_menu_d"));
    if (r.id == ab_rest)
        return get_text(u"rest").desc();
    return Str(r.tip);
}

// The rest asks its own question: asked here too, the player would answer it twice.
void rest_click()
{
    if (rest_start())
        time_speed = rest_speed;
}

// The log over the map stands on a dark backing where its lines show: the map's own names under
// it no longer mix with its text.
constexpr uint32_t log_backing = 0x99000000;
void draw_log_host(wnd_t* host)
{
    host->draw();
    for (const wnd_t* v : host->children) {
        if (!v->shown() || v->mtext.text().empty())
            continue;
        const rect_t view = v->view_rect(), content = v->content_rect();
        const int32_t text_h = v->mtext.bounds().h + v->text_pad.t + v->text_pad.b;
        const int32_t top = std::max(view.y, content.y), bottom = std::min(view.y + view.h, content.y + text_h);
        if (bottom > top)
            fill_rect({view.x, top, view.w, bottom - top}, log_backing);
    }
}

}  // namespace adv_scene_impl

std::span<const adv_btn_row_t> adv_btn_rows() { return adv_scene_impl::rows; }

std::vector<int32_t> adv_btns_for(uint32_t flags, bool debug)
{
    std::vector<int32_t> out;
    for (const adv_btn_row_t& r : adv_scene_impl::rows) {
        if (r.need && !(flags & r.need))
            continue;
        if (r.id == ab_dbg && !debug)
            continue;
        out.push_back(r.id);
    }
    if (flags & asb_run)
        for (int32_t id = ab_run; id <= ab_spd0 + 4; ++id)
            out.push_back(id);
    return out;
}

adv_scene_hooks_t& adv_scene_hooks()
{
    static adv_scene_hooks_t h;
    return h;
}

rect_t adv_map_area(const adv_scene_t& s)
{
    const sz_t scr = ui_screen_size();
    if (s.head_bar == nullptr || s.foot_bar == nullptr)
        return {0, 0, scr.w, scr.h};
    const int32_t top = s.head_bar->h;
    return {0, top, scr.w, scr.h - top - s.foot_bar->h};
}

rect_t adv_map_area_nohead(const adv_scene_t& s)
{
    const sz_t scr = ui_screen_size();
    return {0, 0, scr.w, scr.h - (s.foot_bar != nullptr ? s.foot_bar->h : 0)};
}

btn_t* adv_scene_t::btn(int32_t id) const
{
    for (btn_t* b : btns)
        if (b && b->id == id)
            return b;
    return nullptr;
}

pt_t adv_scene_t::marker_top() const
{
    const rect_t a = adv_map_area(*this);
    return {a.x + a.w / 2, a.y + a.h / 2};
}

Str adv_scene_t::place_text() const
{
    const wsite_t* s = cur_site();
    const bool in_site = kind >= 2 && kind <= 4 && s != nullptr;
    const Str name = in_site ? (kind == 4 ? site_name_lyr(*s, 0) : site_name_lyr(*s, loc_lyr)) : get_text(u"world_name").n;
    return str_fmt(u"<t=\"%s\">%s</t>", adv_scene_impl::txt(u"current_site_name"), name);
}

bool adv_scene_t::enter()
{
    using namespace adv_scene_impl;
    const sz_t scr = ui_screen_size();
    // A derived scene may bring its own main window (the map's); the bars go into it.
    if (main_wnd == nullptr) {
        root = plain_wnd(0, &ui_desktop_wnd(), {0, 0, scr.w, scr.h});
        root->bg_color = 0;
        main_wnd = root;
    } else {
        root = main_wnd;
    }
    if (build_flags & asb_head) {
        head_bar = plain_wnd(ws_hcentre, root, {0, 0, head_w, head_h});
        head_bar->set_bg(get_texture(Str(u"ui/scene_head_48_adv")), {}, 4);
        head_bar->set_font(16);
        // The date sits in the middle of the bar's height, clear of its frame.
        head_bar->text_flags = 0x200;
        head_bar->text_pad = {12, 0, 0, 0};
        head_bar->id = ab_head;
        lbl_t* l = ui_new_lbl_sized(head_bar, ws_dock_right | ws_vcentre, 256, 32);
        l->set_font(head_font);
        l->set_margins(8, 8, 8, 8);
        place_lbl = l;
        // The party's status marks hang under the header; 24-pixel icons with their labels below.
        const int32_t sh = 56;
        status_lbl = ui_new_lbl_sized(root, 0, head_w, sh);
        status_lbl->move((scr.w - head_w) / 2, head_h);
        status_lbl->set_font(head_font);
        status_lbl->draw_fn = draw_marks;
    }
    if (build_flags) {
        foot_bar = plain_wnd(0, root, {0, scr.h - foot_h, scr.w, foot_h});
        foot_bar->set_bg(get_texture(Str(u"ui/scene_foot_64")), {}, 4);
        foot_bar->set_margins(8, 8, 8, 8);
        if (build_flags & asb_log) {
            const int32_t w = std::min(scr.w / 2, 560), h = 160;
            const rect_t r{8, scr.h - foot_h - h - 40, w, h};
            log_host = plain_wnd(ws_mouse_through, root, r);
            log_host->draw_fn = adv_scene_impl::draw_log_host;
            log_view = log_view_new(log_host);
            // The view is ten lines high: its host grows upwards to hold it.
            if (log_view->h > h) {
                log_host->set_size(w, log_view->h);
                log_host->move(r.x, r.y + h - log_view->h);
                log_host->layout();
            }
            wnd_t* bar_host = plain_wnd(0, root, {8, scr.h - foot_h - 40, w, 40});
            log_bar = log_panel_new(bar_host);
            // The bar stays when the lines are hidden: its menu shows them again.
            log_view->show(show_log != 0);
        }
        adv_debug = cfg_main_int(u"debug", 0);
        const std::vector<int32_t> ids = adv_btns_for(build_flags, adv_debug != 0);
        for (const adv_btn_row_t& r : rows) {
            if (std::find(ids.begin(), ids.end(), r.id) == ids.end())
                continue;
            if (r.id == ab_sep) {
                // The separator is as high as the bar itself: centred over its margins.
                ui_new_vsep(foot_bar, ws_dock_right | ws_vcentre);
                continue;
            }
            btn_t* b = ui_new_icon_btn(foot_bar, ws_dock_right | ws_vcentre, r.icon, btn_tip(r), btn_sz, btn_sz, 0);
            b->id = r.id;
            if (r.key)
                b->keys.push_back(r.key);
            btns.push_back(b);
            if (r.id == ab_rest) {
                b->set_sub_text(txt(u"rest"));
                rest_room = ui_new_spacer(foot_bar, 0, ws_dock_right | ws_vcentre);
                rest_room->set_size(0, btn_sz);
            }
            if (r.id == ab_cfg)
                cfg_btn = b;
        }
    }
    if ((build_flags & asb_run) && head_bar) {
        const int32_t x = scr.w * 1200 / 1920, y = (head_h - run_sz) / 2;
        run_btn = ui_new_icon_btn(root, 0, u"ico/run", Str(u"$s_run_wld"), run_sz, run_sz, 0);
        run_btn->move(x, y);
        run_btn->id = ab_run;
        run_btn->keys.push_back(key_space);
        btns.push_back(run_btn);
        for (int32_t i = 0; i < 5; ++i) {
            const Str icon = str_fmt(u"ico/spd_%d", i);
            btn_t* b = ui_new_icon_btn(root, ws_hidden, icon.c_str(), Str(u"$time_elapse_speed"), run_sz, run_sz, 0);
            b->move(x + i * run_sz, y);
            b->id = ab_spd0 + i;
            b->keys.push_back(key_space);
            spd_btns.push_back(b);
            btns.push_back(b);
        }
    }
    if (foot_bar) {
        u_bar = u_bar_new_adv(foot_bar);
        u_bar_show_pty(u_bar);
    }
    built = 1;
    return true;
}

void adv_scene_t::resume()
{
    // A tooltip of the scene left behind (a cell of the world under a still mouse) goes with it.
    tip_hide();
    const bool gen = world_kind != wk_fixed;
    if (btn_t* b = btn(ab_bus))
        b->show(gen);
    if (btn_t* b = btn(ab_kit))
        b->show(gen);
    if (u_bar) {
        u_bar_show_pty(u_bar);
        // A bar grown by a member is placed again, clear of the buttons beside it.
        if (foot_bar)
            foot_bar->layout();
        const rect_t r = static_cast<wnd_t*>(u_bar)->rect();
        npc_anchor = {r.x, r.y + r.h / 2};
    }
    if (log_view) {
        // Another scene's log menu may have switched the setting since.
        log_view->show(show_log != 0);
        log_bind_adv(log_view, log_bar, nullptr);
        log_panel_alpha(log_view);
        // The view kept its lines while the scene was away: a new game emptied the log since, and
        // other scenes wrote to it.
        log_view_refresh();
    }
    // Notices high on the screen (a quest's new stage) stand below the header and the status line.
    int32_t top = 0;
    for (const wnd_t* w : {static_cast<const wnd_t*>(head_bar), static_cast<const wnd_t*>(status_lbl)})
        if (w && w->shown())
            top = std::max(top, w->y + w->h);
    ani_notice_top = top;
    if (root)
        ui_set_focus(root);
}

void adv_scene_t::leave()
{
    ani_notice_top = 0;
    // The log windows stay with the scene; writers go back to the plain store.
    if (log_view && log_bound().view == log_view)
        log_bind_adv(nullptr, nullptr, nullptr);
}

adv_scene_t::~adv_scene_t()
{
    if (log_view && log_bound().view == log_view)
        log_bind_adv(nullptr, nullptr, nullptr);
}

int adv_scene_t::on_game_cmd(const game_cmd_t& c)
{
    switch (c.code) {
    case gcmd_pty_changed:
        if (u_bar) {
            u_bar_show_pty(u_bar);
            if (foot_bar)
                foot_bar->layout();
            const rect_t r = static_cast<wnd_t*>(u_bar)->rect();
            npc_anchor = {r.x, r.y + r.h / 2};
        }
        npcs_bar_dirty = 1;
        break;
    case gcmd_journal_changed:
        if (btn_t* b = btn(ab_qst))
            b->set_badge(16, bf_blink, badge_t::pic(get_texture(Str(u"ico/_new"))));
        break;
    case gcmd_qst_log_opened:
        if (btn_t* b = btn(ab_qst))
            b->clear_badge();
        break;
    default: break;
    }
    return 0;
}

bool adv_scene_t::on_cmd(const ui_msg_t& m, wnd_t* sender)
{
    using namespace adv_scene_impl;
    if (log_bar)
        log_panel_on_cmd(m, sender);
    if (u_ctx_menu_at(u_bar, m, sender))
        return true;
    if (m.code != UI_COMMAND)
        return false;
    // The header label holds only the date's hot spot (the place has its own label).
    if (int32_t(m.a1) == ab_head) {
        date_fmt = date_fmt % 3 + 1;
        return false;
    }
    auto& open = adv_scene_hooks().open;
    switch (int32_t(m.a1)) {
    case ab_fmt: pty_fmt_dlg_open(); break;
    case ab_bag:
        u_dlg_show_pty();  // the first member, with the party to page through
        break;
    case ab_log: log_dlg_show(&adv_log); break;
    case ab_rest: rest_click(); break;
    case ab_skls: skl_dlg_open(); break;
    case ab_spls: prep_spls_dlg_run(); break;
    case ab_cfg:
        scene_options_open(*this, {}, 0);
        break;
    case ab_goods: goods_box_open(); break;
    case ab_sys: case ab_qst: case ab_bus: case ab_kit: case ab_dbg:
        if (open)
            open(int32_t(m.a1));
        break;
    default: break;
    }
    return false;
}

void adv_scene_t::refresh_hover()
{
    if (!built)
        return;
    const plyr_pty_t& p = plyr_pty();
    if (btn_t* b = btn(ab_rest)) {
        b->enable(rest_can_start());
        b->set_sub_text(str_fmt(u"%s <c=tw f=4>(%d)</c>", adv_scene_impl::txt(u"rest"), p.sup));
        // The text stands left of the button (wider than the button, it is drawn there): the party
        // bar keeps clear of it.
        // The text ends 4 pixels left of the button; the room keeps a clear gap before the bar's
        // frame, which stands a little outside the bar.
        const int32_t text_w = b->sub_text.bounds().w;
        const int32_t room = text_w > b->w - 8 ? text_w + 20 : 0;
        if (rest_room && foot_bar && rest_room->w != room) {
            rest_room->set_size(room, rest_room->h);
            foot_bar->layout();
        }
    }
    if (btn_t* b = btn(ab_skls)) {
        // Points no skill can take yet earn no badge.
        const bool pts = pty_has_unspent_skl();
        if (pts && !b->badge.set())
            b->set_badge(16, 0, badge_t::pic(get_texture(Str(u"ico/skl_pts"))));
        else if (!pts && b->badge.set())
            b->clear_badge();
    }
    if (btn_t* b = btn(ab_spls))
        b->enable(hr_spl_cd == 0);
    if (world_kind == wk_generated) {
        if (btn_t* b = btn(ab_bus)) {
            const auto& f = adv_scene_hooks().has_businesses;
            b->enable(f && f());
        }
        if (btn_t* b = btn(ab_kit); b && adv_scene_hooks().kit_update)
            adv_scene_hooks().kit_update(b);
    }
    if (head_bar)
        set_text_kept(head_bar, str_fmt(u"<t=$s_cur_date_time>%s</t>", adv_scene_impl::date_text()));
    // A long place name (a dungeon's with its level) and a long status line (the town's, beside the
    // date) take a smaller face rather than a second line.
    if (place_lbl)
        adv_scene_impl::set_text_fitted(place_lbl, place_text());
    // The guild's counters stand on a line of their own under the marks: the status label is
    // centred under the header and no wider, so the status line's screen offset for them would put
    // them outside it, and beside the marks they would not fit. Where the marks wrap already (the
    // town's narrow label beside the date) the counters follow them on their second line.
    if (status_lbl) {
        Str line = mk_adv_status_marks();
        if (const Str prg = mk_adv_status_prg(); !prg.empty()) {
            const int32_t room = status_lbl->client_rect().w - status_lbl->text_pad.l - status_lbl->text_pad.r;
            const bool wraps = measure_markup(line, adv_scene_impl::head_font_least, 3, wnd_no_max, wnd_no_max).w > room;
            line += wraps ? u"    " : u"\n";
            line += prg;
        }
        adv_scene_impl::set_text_fitted(status_lbl, line);
    }
}

void adv_scene_t::on_msg(const ui_msg_t& m)
{
    using namespace adv_scene_impl;
    auto& save = adv_scene_hooks().save_key;
    const int32_t key = int32_t(m.a1);
    // Ctrl as the key went down: a quick chord may have let it go by the time the message is read.
    const bool ctrl = (uint32_t(m.a2) & ui_kmod_ctrl) != 0 || ui_ctrl_down();
    if (m.code == UI_KEY_DOWN && ctrl && (key == 's' || key == 'l')) {
        if (save)
            save(key);
    } else if (m.code == UI_KEY_UP) {
        if ((key == key_f5 || key == key_f8) && save)
            save(key);
        else if (key == key_esc && map_kind(kind) && adv_scene_hooks().open)
            adv_scene_hooks().open(ab_sys);
        else
            minimap_on_key(m);
    }
}

void scene_notice(const Str& text, int32_t ms)
{
    auto* s = dynamic_cast<adv_scene_t*>(current_scene());
    if (!s || !adv_scene_impl::map_kind(s->kind))
        return;
    ani_add_text(text, s->marker_top(), adv_scene_impl::notice_colour, 0, 3);
    if (ms > 0)
        render_wait(ms);
}
