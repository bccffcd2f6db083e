/*
 * Runs the world mini-map window and its toolbar: creates them, sizes and shows them, and turns
 * mouse, toolbar and key input into view moves or setting changes. Commands change the setting
 * words and raise dirty counters in the shared mm_state; minimap_update later acts on those
 * counters. It must lay out before it updates visibility, since the shown height is read from the
 * window. Drawing, the right-click menu and the tracker are reached through wmm_hooks, and an
 * empty hook is skipped.
 */
#include "world/wld_mm.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/game_mode.h"
#include "app/mk_fmt.h"
#include "app/overlays.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/screen.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "gui/bar.h"
#include "gui/ctl_fact.h"
#include "gui/menu.h"
#include "gui/tooltip.h"
#include "gui/wnd.h"
#include "gui/wnd_seams.h"
#include "maps/map_vp.h"
#include "world/sites.h"
#include "world/wld_opts.h"
#include "world/wmap.h"
#include "world/wsite.h"

namespace wld_mm_impl {

// Held as int64_t so that clamps against it are done in 64 bits, before narrowing.
constexpr int64_t i32_max = std::numeric_limits<int32_t>::max();
constexpr int32_t key_tab = 9;

// A window still registered and not being destroyed.
bool wnd_ok(const wnd_t* w) { return w != nullptr && ui_wnd_registered(w) && !w->is_dying(); }

// Negative values become 0 and values past the int32 limit stop at it, so a size made from an
// edited setting can't turn negative.
int32_t sat32(int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, i32_max)); }

bool cfg_bit(int32_t word, int32_t bit) { return (uint32_t(word) >> bit) & 1u; }

void flip_bit(int32_t& word, int32_t bit) { word = int32_t(uint32_t(word) ^ (1u << bit)); }

const Str& txt(const char16_t* key) { return get_text(key).n; }

// The toolbar's item callback: a clicked item gives its value.
bool bar_msg(const ui_msg_t& m, wnd_t* sender, wnd_t* self)
{
    mm_state_t& mm = mm_state();
    // mm.bar is tested for null as well, because a null self would otherwise equal an unset bar
    // and reach item_at.
    if (m.code != UI_ITEM_CLICK || sender != self || self != mm.bar || mm.bar == nullptr)
        return false;
    const li_t* it = mm.bar->item_at(int32_t(m.a1));
    return it != nullptr && minimap_on_bar_cmd(it->value);
}

// Size notice: a text over the mini-map's centre that hides itself.
void size_notice(const Str& text)
{
    const rect_t& a = mm_state().area;
    show_progress(text, {a.x + a.w / 2, a.y + a.h / 2}, ntf_auto_hide, 17, Str());
}

void build()
{
    mm_state_t& mm = mm_state();
    // Set before anything is made. If creation fails, the next minimap_update sees built without
    // usable windows, clears the flag and tries again.
    mm.built = true;
    auto b = bar_new();
    ui_setup_wnd_ex(b.get(), 0x80000000u | lvs_no_captions | lvs_hrow, 0, &ui_desktop_wnd(), nullptr, 0, 0, nullptr);
    mm.bar = ui_create_reg(std::move(b));
    mm.bar->set_item_size(32, 32);
    mm.bar->inset_l = mm.bar->inset_r = mm.bar->inset_t = mm.bar->inset_b = 2;
    mm.bar->set_item_gap(2, 2);
    mm.bar->set_z(z_overlay);
    mm.bar->msg_fn = bar_msg;
    mm.bar->set_live(false);
    const Str p = txt_colon(txt(u"mini_map").c_str());
    struct row_t {
        int32_t value;
        const char16_t* pic;
        Str tip;
        int32_t mode;
        bool repeat;
    };
    // Only the three commands that step a value repeat; the two toggles and the menu do not.
    const row_t rows[] = {
        {wmm_c_icos, u"wld/01_ico", txt(u"s_show_icos"), 1, false},
        {wmm_c_isz, u"wld/01_isz", txt(u"s_ico_sz"), 1, true},
        {wmm_c_max, u"wld/01_max", str_fmt(u"%s%s %s", p, txt(u"s_max"), mk_key_caps({'m', key_tab}, 0)), 2, false},
        {wmm_c_inc, u"wld/01_inc", str_cat(p, txt(u"s_elg")), 1, true},
        {wmm_c_dec, u"wld/01_dec", str_cat(p, txt(u"s_rdc")), 1, true},
        {wmm_c_vis, u"wld/01_vis", str_fmt(u"%s%s %s", p, txt(u"s_show_hide"), mk_key_cap('n', 0)), 2, false},
    };
    for (const row_t& r : rows)
        if (li_t* it = lv_add_ico_li(mm.bar, r.pic, r.tip, r.value, 0, nullptr, r.mode); it && r.repeat)
            it->flags |= lif_repeat;
    mm.bar->refresh();
    const sz_t scr = ui_screen_size();
    // Right edge on the screen's right edge, bottom edge on the header's lower edge: y = 48 - bar
    // height.
    mm.bar->move(scr.w - mm.bar->w, wmm_head_h - mm.bar->h);
    // 512 x 512 is only a starting size; layout_dirty is non-zero whenever this runs, so lay_out
    // sets the real one in the same update.
    mm.wnd = ui_new_overlay(0, wmm_head_h, 512, 512);
    mm.wnd->bg_color = 0;
    // The hook is looked up at every draw, so one filled after the window was made still takes
    // effect.
    mm.wnd->draw_fn = [](wnd_t* w) {
        if (const auto& f = wmm_hooks().draw)
            f(w);
    };
    mm.wnd->msg_fn = minimap_wnd_msg;
    mm.wnd->set_live(false);
    mm.wnd->set_visible(false);
    mm.bar->set_visible(false);
}

// Sizes the window from the current settings, then derives area and scale from it. The order
// matters: the scale needs the new client rectangle, and the size notice is centred on it.
void lay_out()
{
    mm_state_t& mm = mm_state();
    mm.layout_dirty = 0;
    sz_t sz = minimap_size();
    // An edited percentage may ask for more than the screen holds (a window of gigabytes): such a
    // view is shown at the maximised size.
    if (const sz_t full = ui_screen_size(); sz.w > full.w || sz.h > full.h)
        sz = minimap_size_max(wld_cols, wld_rows, full);
    // The window's edges must stay within int32 for the toolkit's sums.
    sz.h = std::min(sz.h, INT32_MAX - wmm_head_h);
    mm.height = sz.h;
    const sz_t scr = ui_screen_size();
    mm.wnd->set_size(sz.w, sz.h);
    mm.wnd->move(scr.w - mm.wnd->w, wmm_head_h);
    // The screen may have changed size since the toolbar was placed.
    mm.bar->move(scr.w - mm.bar->w, wmm_head_h - mm.bar->h);
    mm.area = mm.wnd->client_rect();
    mm.scale = minimap_scale_for(mm.area, wld_cols, wld_rows);
    // Set only by a percentage step, so a maximise toggle or a rebuild shows no text. Several
    // steps before one layout give a single notice with the final size.
    if (mm.size_notice != 0) {
        mm.size_notice = 0;
        size_notice(str_fmt(u"%s (%d%%)", str_fmt(u"%dx%d", sz.w, sz.h), minimap_pct_setting()));
    }
}

// Switches a window without the shown/hidden notification.
void set_shown_quiet(wnd_t* w, bool on)
{
    // The former live state is put back afterwards, so a window that was not live stays that way.
    const bool live = w->is_live();
    w->set_live(false);
    w->set_visible(on);
    w->set_live(live);
}

// Copies the current scene kind's own bit into wmm_b_now, then sets windows and buttons from it.
// With the default word 0x3C07FFE in scene kind 1, bit 22 is set, so bit 21 is added: 0x3E07FFE.
// Kinds 5 and 6 have no bit, so there the map shows only while maximised, though the toolbar
// stays.
void update_vis()
{
    mm_state_t& mm = mm_state();
    mm.vis_dirty = 0;
    const int32_t bit = minimap_scene_bit(scene_kind);
    if (bit != 0 && cfg_bit(wmm_cfg, bit))
        wmm_cfg = int32_t(uint32_t(wmm_cfg) | (1u << wmm_b_now));
    else
        wmm_cfg = int32_t(uint32_t(wmm_cfg) & ~(1u << wmm_b_now));
    const bool e = minimap_in_use();
    const bool max = cfg_bit(wmm_cfg, wmm_b_max), now = cfg_bit(wmm_cfg, wmm_b_now);
    set_shown_quiet(mm.bar, e);
    set_shown_quiet(mm.wnd, e && (max || now));
    // While maximised the map shows whatever the scene bit says and its size comes from the
    // screen, so show/hide and the two size steps are disabled.
    mm.bar->enable_value(wmm_c_vis, !max);
    mm.bar->enable_value(wmm_c_inc, now && !max);
    mm.bar->enable_value(wmm_c_dec, now && !max);
    mm.bar->enable_value(wmm_c_icos, now || max);
    mm.bar->enable_value(wmm_c_isz, now || max);
    for (li_t* it : mm.bar->items) {
        const bool on = (it->value == wmm_c_max && max) || (it->value == wmm_c_vis && now);
        if (it->value == wmm_c_max || it->value == wmm_c_vis)
            it->flags = on ? (it->flags | lif_marked) : (it->flags & ~lif_marked);
    }
    // Zero while hidden, so a reader of mm.height needs no separate visibility test.
    mm.height = e && (max || now) ? mm.wnd->h : 0;
}

void icons_menu()
{
    mm_state_t& mm = mm_state();
    int32_t& word = minimap_icon_word();
    menu_t* m = ui_menu_begin(0, 320, 2);
    m->add_value_item(-1, txt(u"s_show_all"), nullptr);
    m->add_value_item(-2, txt(u"s_hide_all"), nullptr);
    m->add_sep(nullptr);
    // The index is the icon bit and also the menu value; the entry is the site type row that
    // supplies picture and name. Row 87 at index 10, for instance, toggles wmm_i_qst. Index 0 is a
    // filler, as bit 0 is no icon bit.
    static constexpr int32_t rows[15] = {0, 3, 2, 1, 4, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91};
    for (int32_t i = 1; i <= 14; ++i) {
        const int32_t row = rows[i];
        if (row == 85 || row == 86 || (row == 4 && world_kind != wk_generated))
            continue;
        const wsite_type_t& t = site_types_table(row);
        const Str pic = str_fmt(u"wld/32_%s", t.k);
        li_t* it = m->add_ico_item(i, pic.c_str(), t.n, Str(), nullptr);
        // The box shows when off too.
        it->flags = cfg_bit(word, i) ? (it->flags | lif_checked) & ~lif_no_check
                                     : it->flags & ~(lif_checked | lif_no_check);
        // The names entry can be changed only in the maximised view's word.
        if (i == wmm_i_nam && !minimap_is_max())
            it->flags |= lif_disabled;
    }
    const rect_t at = mm.bar ? rect_t{mm.bar->x, mm.bar->y, mm.bar->w, mm.bar->h} : rect_t{};
    const auto* it = reinterpret_cast<const li_t*>(m->popup_at_rect(at, 0, mf_item));
    if (it != nullptr)
        minimap_icons_choice(it->value);
}

}  // namespace wld_mm_impl

mm_state_t& mm_state()
{
    static mm_state_t s;
    return s;
}

// Both dirty counters return to 1, not 0, so the next minimap_update builds, lays out and sets
// visibility from scratch.
void mm_reset() { mm_state() = mm_state_t{}; }

wmm_hooks_t& wmm_hooks()
{
    static wmm_hooks_t h;
    return h;
}

// Returns a reference, so minimap_add_pct edits the chosen setting in place. Upper bounds are
// inclusive: 150 rows use wld_mm_x_s, 151 use wld_mm_x_m. The defaults shrink as worlds grow and
// keep heights close: 100 rows at 200% give 200 pixels, 300 rows at 70% give 210.
int32_t& minimap_pct_setting()
{
    if (world_kind != wk_generated)
        return wld_mm_x_1;
    if (wld_rows <= 100)
        return wld_mm_x_t;
    if (wld_rows <= 150)
        return wld_mm_x_s;
    if (wld_rows <= 200)
        return wld_mm_x_m;
    if (wld_rows <= 300)
        return wld_mm_x_l;
    return wld_mm_x_h;
}

int32_t& minimap_icon_size()
{
    if (minimap_is_max())
        return wmm_isz_max;
    return world_kind == wk_generated ? wmm_isz : wmm_isz_1;
}

int32_t& minimap_icon_word() { return minimap_is_max() ? wmm_max_icos : wmm_cfg; }

bool minimap_is_max() { return wld_mm_impl::cfg_bit(wmm_cfg, wmm_b_max); }

// 0 can stand for "no bit" because bit 0 belongs to no scene or icon; callers must test for it
// before shifting.
int32_t minimap_scene_bit(int32_t kind)
{
    switch (kind) {
    case 1: return wmm_b_wld;
    case 4: return wmm_b_town;
    case 3: return wmm_b_dgn;
    case 2: return wmm_b_loc;
    default: return 0;
    }
}

bool minimap_in_use() { return scene_kind >= 1 && scene_kind <= 6 && !(scene_kind == 2 && cur_site() == nullptr); }

sz_t minimap_size_normal(int32_t cols, int32_t rows, int32_t pct)
{
    using wld_mm_impl::sat32;
    return {sat32(int64_t(cols) * pct / 100), sat32(int64_t(rows) * pct / 100)};
}

// Cross-multiplies to compare map and screen shapes without rounding. On a 1920 x 1080 screen 968
// pixels of height are free: a 200 x 200 map is limited by height and gets 968 x 968, while a 400
// x 100 map is limited by width and gets 1920 x 480.
sz_t minimap_size_max(int32_t cols, int32_t rows, sz_t screen)
{
    using wld_mm_impl::sat32;
    if (cols <= 0 || rows <= 0)
        return {0, 0};
    const int64_t a = std::max<int64_t>(0, int64_t(screen.h) - wmm_head_h - wmm_foot_h);
    const int64_t w = std::max<int64_t>(0, screen.w);
    if (int64_t(rows) * w > int64_t(cols) * a)
        return {sat32(int64_t(cols) * a / rows), sat32(a)};
    return {sat32(w), sat32(int64_t(rows) * w / cols)};
}

sz_t minimap_size()
{
    if (minimap_is_max())
        return minimap_size_max(wld_cols, wld_rows, ui_screen_size());
    return minimap_size_normal(wld_cols, wld_rows, minimap_pct_setting());
}

// Taking the smaller axis keeps the whole map inside the area. A zero-sized area would give 0,
// which is replaced by 1 so the result can be divided by.
double minimap_scale_for(const rect_t& area, int32_t cols, int32_t rows)
{
    if (cols <= 0 || rows <= 0)
        return 1;
    const double s = std::min(double(area.w) / cols, double(area.h) / rows);
    return s > 0 && std::isfinite(s) ? s : 1;
}

// Maximising changes the size as well as the buttons and visibility, so both counters are raised.
void minimap_toggle_max()
{
    wld_mm_impl::flip_bit(wmm_cfg, wmm_b_max);
    ++mm_state().layout_dirty;
    ++mm_state().vis_dirty;
}

// Flips the scene's own bit, not wmm_b_now, which update_vis derives from it. Each scene kind with
// a bit thus remembers its choice, and the other kinds ignore the call.
void minimap_toggle_shown()
{
    if (const int32_t bit = minimap_scene_bit(scene_kind); bit != 0) {
        wld_mm_impl::flip_bit(wmm_cfg, bit);
        ++mm_state().vis_dirty;
    }
}

void minimap_add_pct(int32_t delta)
{
    int32_t& p = minimap_pct_setting();
    // An edited setting near the limit must not wrap round.
    p = int32_t(std::clamp<int64_t>(int64_t(p) + delta, std::numeric_limits<int32_t>::min(), wld_mm_impl::i32_max));
    ++mm_state().layout_dirty;
    ++mm_state().size_notice;
}

// 28 gives 32, and 32 gives 36, which wraps to 8. The 64-bit sum lets a huge edited size wrap to 8
// too.
int32_t minimap_icon_step(int32_t size)
{
    const int64_t n = int64_t(size) + 4;
    return n > 32 ? 8 : int32_t(n);
}

// The four exact types are matched before the group tests, and the first matching group wins, so
// the order decides for a type that fits several.
int32_t minimap_type_bit(int32_t type)
{
    switch (type) {
    case 3: return wmm_i_cpt;
    case 2: return wmm_i_cty;
    case 1: return wmm_i_vlg;
    case 4: return wmm_i_frt;
    default: break;
    }
    if (is_dgn_type(type))
        return wmm_i_dgn;
    if (is_res_type(type))
        return wmm_i_res;
    if (is_small_site(type))
        return wmm_i_msc;
    return 0;
}

bool minimap_site_shown(const wsite_t& s, int32_t word)
{
    const int32_t bit = minimap_type_bit(s.type);
    return bit != 0 && wld_mm_impl::cfg_bit(word, bit);
}

const char16_t* minimap_pty_icon(int32_t tp)
{
    switch (tp) {
    case 2: case 6: return u"wld/_ta_anm";
    case 3: return u"wld/_ta_npc";
    case 4: case 5: return u"wld/_ta_adv";
    default: return u"wld/_ta_mon";
    }
}

int32_t minimap_trunc(double v)
{
    // An edited size can put points past the int32 range, where a plain cast is undefined.
    if (!(v > double(INT32_MIN)))
        return INT32_MIN;
    if (!(v < double(INT32_MAX)))
        return INT32_MAX;
    return int32_t(v);
}

// Gives the cell's top left corner, not its middle. With scale 0.5 and area.x 1710, cell x 100
// lands at 100 x 0.5 + 1710 = 1760.
pt_t minimap_cell_pt(pt_t cell)
{
    const mm_state_t& mm = mm_state();
    return {minimap_trunc(cell.x * mm.scale + mm.area.x), minimap_trunc(cell.y * mm.scale + mm.area.y)};
}

rect_t minimap_icon_rect(pt_t cell)
{
    // An edited negative size gives an empty square, not a mirrored one.
    const int32_t size = std::max(0, minimap_icon_size());
    const pt_t p = minimap_cell_pt(cell);
    // The subtraction is done in double, so a point already held at INT32_MIN can't overflow. Size
    // 16 at x 100 starts at 92.
    return {minimap_trunc(double(p.x) - size / 2), minimap_trunc(double(p.y) - size / 2), size, size};
}

void minimap_update()
{
    using namespace wld_mm_impl;
    mm_state_t& mm = mm_state();
    // A scene switch or a new current site changes what is shown.
    const bool site = cur_site() != nullptr;
    if (mm.seen_scene != current_scene() || mm.seen_kind != scene_kind || mm.seen_site != site) {
        mm.seen_scene = current_scene();
        mm.seen_kind = scene_kind;
        mm.seen_site = site;
        ++mm.vis_dirty;
    }
    // Must run before the steps below, which clear the counters it tests.
    if ((mm.layout_dirty != 0 || mm.vis_dirty != 0) && wmm_hooks().trk_rebuild)
        wmm_hooks().trk_rebuild();
    // Windows torn down with the window tree are made again.
    if (mm.built && (!wnd_ok(mm.wnd) || !wnd_ok(mm.bar))) {
        // New windows start hidden and at a provisional size, so both counters are raised along
        // with dropping the old references.
        mm.built = false;
        mm.wnd = nullptr;
        mm.bar = nullptr;
        mm.layout_dirty = mm.vis_dirty = 1;
    }
    if (!mm.built)
        build();
    // The counters stay raised here, so a later update that gets its windows still does the full
    // work.
    if (!wnd_ok(mm.wnd) || !wnd_ok(mm.bar))
        return;
    if (mm.layout_dirty != 0)
        lay_out();
    if (mm.vis_dirty != 0)
        update_vis();
}

// Empty only when the view covers the map on both axes. With scale 4, ox 2 and xf.x 100, cell x 10
// gives 10 x 4 + 2 + 100 = 142; the 64-bit scale keeps the products from overflowing before sat32.
rect_t minimap_view_rect_i(const mm_xform_t& xf, const rect_t& c, sz_t map)
{
    if (c.w >= map.w && c.h >= map.h)
        return {};
    const int64_t s = xf.scale;
    return {wld_mm_impl::sat32(c.x * s + xf.ox + xf.x), wld_mm_impl::sat32(c.y * s + xf.oy + xf.y),
            wld_mm_impl::sat32(c.w * s), wld_mm_impl::sat32(c.h * s)};
}

bool minimap_wnd_msg(const ui_msg_t& m, wnd_t* sender, wnd_t* self)
{
    (void)sender;
    mm_state_t& mm = mm_state();
    if (self != mm.wnd || !minimap_in_use())
        return false;
    // The same condition update_vis uses to show the window, so a hidden map takes no input.
    if (!wld_mm_impl::cfg_bit(wmm_cfg, wmm_b_max) && !wld_mm_impl::cfg_bit(wmm_cfg, wmm_b_now))
        return false;
    // The world scene's viewport, which the scenes keep.
    map_vp_t* vp = map_vp_hooks().wld_vp ? map_vp_hooks().wld_vp() : nullptr;
    return vp != nullptr && minimap_on_msg(m, self, mm.area, mm.scale, *vp);
}

// With 32-pixel tiles and a view 800 wide, cell x 50 scrolls to 1600 + 16 - 400 = 1216. Cells near
// the left or top edge give negative values, which are passed on unchanged.
void minimap_centre_on(map_vp_t& vp, pt_t cell)
{
    const int64_t t = vp.tile;
    vp.scroll_x_to(int32_t(std::clamp<int64_t>(cell.x * t + t / 2 - vp.view_w / 2, INT32_MIN, INT32_MAX)));
    vp.scroll_y_to(int32_t(std::clamp<int64_t>(cell.y * t + t / 2 - vp.view_h / 2, INT32_MIN, INT32_MAX)));
}

namespace wld_mm_impl {

// The shared handling; cell_at turns the mouse into a cell.
template <class F>
bool on_msg(const ui_msg_t& m, wnd_t* w, const rect_t& area, map_vp_t& vp, F cell_at)
{
    mm_state_t& mm = mm_state();
    const pt_t at{int32_t(m.a1), int32_t(m.a2)};
    const bool inside = at.x >= area.x && at.y >= area.y && at.x <= area.x + area.w && at.y <= area.y + area.h;
    // A press must start inside the area, but once the window holds the capture a drag keeps
    // scrolling outside it, so cell_at may return cells beyond the map.
    if ((m.code == UI_MOUSE_MOVE && w != nullptr && ui_capture == w) || (m.code == UI_LBTN_DOWN && inside)) {
        minimap_centre_on(vp, cell_at(at));
        return true;
    }
    if (m.code == UI_RCLICK && scene_kind == 1) {
        // Over a site the menu gets the site's own cell instead of the mouse cell. The click
        // counts as handled even without a hook.
        if (const auto& f = wmm_hooks().map_menu)
            f(mm.hot_site != nullptr ? pt_t{mm.hot_site->x, mm.hot_site->y} : mm.mouse_cell, mm.hot_site);
        return true;
    }
    if (m.code == UI_TIP_REQ && !ui_modal_or_drag()) {
        if (!mm.tip_text.empty()) {
            tip_info_t& rec = tip_record();
            rec.own_text = mm.tip_text;
            rec.rect = mm.tip_rect;
            // The id is derived from the hot rectangle: 200 rows with y 60 and x 30 give 12030.
            tip_item_id = int32_t(int64_t(wld_rows) * mm.tip_rect.y + mm.tip_rect.x);
        }
        return true;
    }
    return false;
}

}  // namespace wld_mm_impl

// Inverse of minimap_cell_pt: with area.x 1710 and scale 0.5, x 1760 gives (1760 - 1710) / 0.5 =
// cell 100.
bool minimap_on_msg(const ui_msg_t& m, wnd_t* w, const rect_t& area, double scale, map_vp_t& vp)
{
    const double s = scale > 0 ? scale : 1;
    return wld_mm_impl::on_msg(m, w, area, vp, [&](pt_t p) {
        return pt_t{minimap_trunc((double(p.x) - area.x) / s), minimap_trunc((double(p.y) - area.y) / s)};
    });
}

bool minimap_on_msg_i(const ui_msg_t& m, wnd_t* w, const mm_xform_t& xf, map_vp_t& vp)
{
    // At least 1, since the cell is found by integer division. With xf.x 100, ox 2 and scale 4, x
    // 142 gives 40 / 4 = cell 10.
    const int32_t s = std::max(1, xf.scale);
    return wld_mm_impl::on_msg(m, w, {xf.x, xf.y, xf.w, xf.h}, vp, [&](pt_t p) {
        return pt_t{(p.x - xf.ox - xf.x) / s, (p.y - xf.oy - xf.y) / s};
    });
}

// Returns true for any known command while the map is in use, even when a size limit stops the
// step.
bool minimap_on_bar_cmd(int32_t value)
{
    if (!minimap_in_use())
        return false;
    const sz_t scr = ui_screen_size();
    switch (value) {
    case wmm_c_max: minimap_toggle_max(); break;
    case wmm_c_vis: minimap_toggle_shown(); break;
    case wmm_c_inc: {
        const sz_t sz = minimap_size();
        if (sz.w < scr.w && sz.h < scr.h - wmm_head_h - wmm_foot_h)
            minimap_add_pct(10);
        break;
    }
    case wmm_c_dec:
        // Requiring more than 10 before taking 10 away keeps the percentage above zero.
        if (minimap_size().h > 100 && minimap_pct_setting() > 10)
            minimap_add_pct(-10);
        break;
    case wmm_c_isz: {
        // Icon size doesn't affect the window's size, so no counter is raised and the notice is
        // shown directly.
        int32_t& n = minimap_icon_size();
        n = minimap_icon_step(n);
        wld_mm_impl::size_notice(str_fmt(u"%dx%d", n, n));
        break;
    }
    case wmm_c_icos: wld_mm_impl::icons_menu(); break;
    default: return false;
    }
    return true;
}

// In the normal view the icon bits share wmm_cfg with the view bits, so all and none go through
// the mask: 0x3E07FFE becomes 0x3E00000 and keeps bits 21 to 25.
void minimap_icons_choice(int32_t choice)
{
    int32_t& word = minimap_icon_word();
    if (choice == -1)
        word = int32_t(uint32_t(word) | wmm_icon_mask);
    else if (choice == -2)
        word = int32_t(uint32_t(word) & ~wmm_icon_mask);
    else if (choice >= 1 && choice <= 14)
        wld_mm_impl::flip_bit(word, choice);
}

void minimap_on_key(const ui_msg_t& m)
{
    if (m.code != UI_KEY_UP)
        return;
    const int32_t key = int32_t(m.a1);
    // Matches the toolbar, where show/hide is disabled while maximised.
    if (key == 'n' && !minimap_is_max())
        minimap_toggle_shown();
    else if (key == 'm' || key == wld_mm_impl::key_tab)
        minimap_toggle_max();
}
