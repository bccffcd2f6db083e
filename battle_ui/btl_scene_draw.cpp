/*
 * Paints one frame of the battle map, back to front, and supplies the helpers that turn cells and
 * units into screen rectangles. draw() first copies the player's plan into the scene, then works
 * through numbered stages: background and tiles, areas, light, marks, units, and last the hover,
 * the tip panel and the notice. The pictures go to the current draw layer, either the default one
 * or one set from outside. Marks come in two passes, one under the units and one over them.
 * Drawing also counts down the units' hit and heal flashes, so it changes battle state.
 */
#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "app/ani.h"
#include "app/clock.h"
#include "app/draw.h"
#include "app/screen.h"
#include "app/input.h"
#include "app/mtxt_text.h"
#include "app/tex.h"
#include "base/num.h"
#include "base/str_fmt.h"
#include "battle/field/btl_area.h"
#include "battle/field/btl_aura.h"
#include "battle/field/btl_default_marks.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_light.h"
#include "battle/field/btl_targeting.h"
#include "battle/loop/btl_loop.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_vis.h"
#include "battle/field/btl_walk.h"
#include "battle/loop/btl_rule_opts.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/u_signs.h"
#include "maps/tmap.h"
#include "rules/pwr.h"
#include "units/make/u_names.h"
#include "units/make/u_pics.h"
#include "units/stats/u_stat_q.h"

namespace {

btl_draw_layer_t g_default_layer;

// The picture an unseen unit still shows: its aura's.
Str unseen_pic(const unit_t& u)
{
    // The aura is read only when u_aura_of succeeds. An empty result means the unit shows nothing,
    // which is what draw_unit and draw_minimap test for.
    u_aura_t a;
    return u_aura_of(u, a) ? aura_eff_path(a.id) : Str();
}

// Null selects g_default_layer.
btl_draw_layer_t* g_layer = nullptr;

constexpr uint32_t white = 0xFFFFFFFF;
constexpr uint32_t flash_red = 0xffee3366;
constexpr uint32_t flash_green = 0xff66ee99;
// Actions that mark the fallen units' cells.
constexpr int32_t act_raise_a = 165, act_raise_b = 150;
// Effect flags: the pulsing mark, the turning aura and a wide aura's pulse.
constexpr uint32_t fx_pulse = 0x4004, fx_aura = 0x100000, fx_aura_wide = 0x1000;
// Aura radius from which the aura counts as one cell wide.
constexpr int32_t aura_wide = 64;

// A fixed picture, looked up once (again only after the image cache was emptied).
struct pic_t {
    const char16_t* name;
    tex_t* t;
};

// Expands to two declarations, so it needs a block of its own scope. The static holder outlives
// the call, while the pic_t is rebuilt on each pass and so picks up a texture that had to be
// looked up again.
#define BTL_PIC(var, name)                 \
    static kept_tex_t var##_kept(name);    \
    const pic_t var{name, var##_kept.get()}

unit_t* draw_cur_u() { return btl_st().cur_u; }

bool walking_flyer()
{
    const unit_t* u = draw_cur_u();
    return u != nullptr && bf_walk_running() && u_flies(*u);
}

// Step value of a cell in the current unit's path grid.
int32_t step_value(pt_t c)
{
    // Cells outside the grid give 0, which btl_path_tint paints in its lowest band.
    const pf_grid_t& g = bf_srch();
    if (c.x < 0 || c.y < 0 || c.x >= g.w || c.y >= g.h)
        return 0;
    return g.at(c).cls;
}

}  // namespace

bool btl_scene_aura_of(const unit_t& u, int32_t& pwr, int32_t& radius)
{
    // A hook that is set decides alone: its false is final and the unit's own aura is not asked.
    // Without a hook, pwr and radius are written only on success.
    if (const auto& f = btl_scene_hooks().aura_of)
        return f(u, pwr, radius);
    u_aura_t a;
    if (!u_aura_of(u, a))
        return false;
    pwr = a.id;
    radius = a.rad;
    return true;
}

bool btl_scene_aura_song(int32_t pwr)
{
    if (const auto& f = btl_scene_hooks().aura_song)
        return f(pwr);
    // Without a hook, a power counts as a song when its id is in the mus_ids list.
    return std::find(std::begin(btl_aura::mus_ids), std::end(btl_aura::mus_ids), pwr) != std::end(btl_aura::mus_ids);
}

bool btl_scene_aura_good(int32_t pwr)
{
    const auto& f = btl_scene_hooks().aura_good;
    return f ? f(pwr) : aura_is_good(pwr);
}

// The default layer ignores the stage numbers that draw() announces before each group of pictures.
void btl_draw_layer_t::step(int32_t) {}

void btl_draw_layer_t::pic(const char16_t*, tex_t* t, const rect_t& r, uint32_t tint, uint32_t fx)
{
    // A picture without a texture is skipped, so callers may pass a null one.
    if (t == nullptr)
        return;
    // An effect takes precedence and drops the tint; a white tint changes nothing and takes the
    // plain draw.
    if (fx != 0)
        draw_tex_fx(t, r, fx);
    else if (tint == white)
        draw_tex(t, r);
    else
        draw_tex_tinted(t, tint, r);
}

void btl_draw_layer_t::unit(const unit_t& u, const rect_t& r, uint32_t tint) { u_picture(u, r, 2, tint); }

void btl_draw_layer_t::label(const Str& text, const rect_t& r) { draw_markup_centered_rect(text, r, 0, white); }

void btl_draw_layer_t::fill(const rect_t& r, uint32_t colour) { fill_rect(r, colour); }

void btl_draw_layer_t::text(const Str& markup, const rect_t& r, int32_t font, uint32_t colour, int align)
{
    // The text is laid out without a width or height limit and only then placed in r by align, so
    // r does not wrap it.
    mtxt_t t;
    t.set_text(markup, {mtxt_unlimited, mtxt_unlimited}, font, &colour, 3);
    t.draw_in(r, align);
}

void btl_draw_layer_t::pic_flip(const char16_t*, tex_t* t, const rect_t& r, uint32_t tint)
{
    if (t != nullptr)
        draw_tex_tint_flip(t, tint, r, flip_horz);
}

btl_draw_layer_t& btl_draw_layer() { return g_layer != nullptr ? *g_layer : g_default_layer; }

// Only the pointer is kept: the layer must live until another one or null is set. Do not switch
// during draw(), which holds one reference for the whole frame while the mark helpers ask for the
// layer anew.
void btl_draw_layer_set(btl_draw_layer_t* l) { g_layer = l; }

rect_t btl_cell_rect(const btl_vp_t& vp, pt_t c, int32_t n) { return btl_cells_rect(vp, c.x, c.y, n, n); }

rect_t btl_cells_rect(const btl_vp_t& vp, int32_t x, int32_t y, int32_t w, int32_t h)
{
    // The sizes are multiplied in 64 bits and then clamped, so a huge cell count saturates instead
    // of wrapping.
    return {vp.col_to_x(x), vp.row_to_y(y), clamp32(int64_t(w) * btl_ts), clamp32(int64_t(h) * btl_ts)};
}

pt_t btl_u_px(const unit_t& u)
{
    // Without a view there is no pixel position and pt_none comes back. Otherwise draw_ofs, in
    // pixels, shifts the unit from its cell, as when it leans into a target.
    const btl_vp_t* vp = btl_vp();
    if (vp == nullptr)
        return pt_none;
    return {clamp32(int64_t(vp->col_to_x(u.pos.x)) + u.draw_ofs.x), clamp32(int64_t(vp->row_to_y(u.pos.y)) + u.draw_ofs.y)};
}

rect_t btl_u_rect(const unit_t& u)
{
    // At least 1, so a unit with an empty cell list still gets a box one cell wide.
    const pt_t p = btl_u_px(u);
    // A unit covers one cell on the battle map.
    const int32_t n = std::max<int32_t>(1, int32_t(u.cells().size()));
    return {p.x, p.y, clamp32(int64_t(n) * btl_ts), clamp32(int64_t(n) * btl_ts)};
}

// Corners are tested both ways because a rectangle that encloses the other has none of its own
// corners inside it.
bool btl_cell_in_view(const btl_vp_t& vp, pt_t c) { return btl_cell_rect(vp, c, 1).has_corner_of(vp.screen_rect()) || vp.screen_rect().has_corner_of(btl_cell_rect(vp, c, 1)); }

bool btl_cell_visible(pt_t c)
{
    const btl_vp_t* vp = btl_vp();
    return vp != nullptr && btl_cell_in_view(*vp, c) && btl_seen_by_player(c);
}

void btl_draw_marks(const std::vector<pt_t>& cells, const char16_t* name, tex_t* t, bool seen_only, size_t first,
                    uint32_t tint)
{
    const btl_vp_t* vp = btl_vp();
    if (vp == nullptr)
        return;
    // Cells before first are left out, which is how a walk hides the part already covered; a first
    // at or past the end draws nothing.
    for (size_t i = first; i < cells.size(); ++i) {
        const pt_t c = cells[i];
        if (!btl_cell_in_view(*vp, c) || (seen_only && !btl_seen_by_player(c)))
            continue;
        btl_draw_layer().pic(name, t, btl_cell_rect(*vp, c, 1), tint, 0);
    }
}

uint32_t btl_path_tint(bool step, int32_t v)
{
    // A step has one fixed colour whatever its value. Otherwise the value picks a band: 7 falls in
    // the band from 5 up and gives red, 2 falls below 3 and gives near white.
    if (step)
        return 0xff27ae60;
    return v >= 5 ? 0xffc0392b : v == 4 ? 0xffd35400 : v == 3 ? 0xfff39c12 : 0xffecf0f1;
}

double _btl_scene_t::tile_shade(pt_t c) { return tile_seen(c) ? 1.0 : 0.5; }

void _btl_scene_t::draw_minimap()
{
    BTL_PIC(dot_b, u"ui/mm_dot_b");
    BTL_PIC(dot_r, u"ui/mm_dot_r");
    for (const unit_t* u : btl_st().units) {
        // A unit on an unseen cell still gets its dot when its aura has a picture, matching what
        // draw_unit shows on the map.
        const bool eff = !unseen_pic(*u).empty();
        if (!tile_seen(u->pos) && !eff)
            continue;
        const pic_t& p = u->btl.side == 0 ? dot_b : dot_r;
        btl_draw_layer().pic(p.name, p.t, minimap_cell_rect(u->pos), white, 0);
    }
}

bool _btl_scene_t::cell_tip(Str& out)
{
    out = Str();
    // Joins the parts with a rule between them; empty parts are skipped, so the tip never starts
    // or ends with a rule added here.
    auto part = [&out](const Str& s) {
        if (s.empty())
            return;
        if (!out.empty())
            out += u"<hr>";
        out += s;
    };
    // The extended form ("show_u_bf_ex") adds the unit's conditions under a rule.
    const auto u_tip = [](const unit_t& u) { return mk_u_tip_conds(&u, show_u_bf_ex ? ut_conds : 0); };
    // pt_none is ruled out before tile_seen is asked. The fallen units and the area below depend
    // on this, so unseen cells do not give them away.
    const bool valid_seen = hover != pt_none && tile_seen(hover);
    if ((btl_sel_act == act_raise_a || btl_sel_act == act_raise_b) && valid_seen)
        for (const unit_t* f : btl_st().fallen)
            if (f->pos == hover)
                part(u_tip(*f));
    if (btl_hover_u != nullptr)
        part(u_tip(*btl_hover_u));
    part(btl_hover_text);
    if (valid_seen)
        if (const eff_area_t* a = area_at(hover)) {
            const Pwr& p = pwr_by_id(a->pwr);
            // A duration at or above area_dur_forever shows as the infinity sign instead of a
            // count.
            const Str dur = a->dur >= area_dur_forever ? Str(u"\u221e") : str_fmt(u"%d", a->dur);
            part(str_fmt(u"<c=fc_r b>%s%s%s</c><c=a> (%s)</c>", p.n, get_text(u"_pm_wsp").n, get_text(u"area").n, dur));
        }
    return !out.empty();
}

// draw() calls this with pass 1 before the units and pass 0 after them. Ground routes belong to
// pass 1, a flyer's routes to pass 0 so that they lie over the sprites.
void _btl_scene_t::draw_marks(int32_t pass)
{
    unit_t* u = draw_cur_u();
    if (u == nullptr || !tile_seen(u->pos) || !btl_no_result() || u->hp <= 0)
        return;
    BTL_PIC(mov, u"tile_marks/mov");
    BTL_PIC(path, u"tile_marks/path");
    BTL_PIC(path_f, u"tile_marks/path_f");
    BTL_PIC(rng, u"tile_marks/rng");
    BTL_PIC(aoe, u"tile_marks/aoe");
    BTL_PIC(dead, u"tile_marks/dead");
    BTL_PIC(path_c, u"tile_marks/path_c");
    BTL_PIC(path_f_c, u"tile_marks/path_f_c");
    const bool fly = u_flies(*u);
    if (btl_sel_act == 0 && !mov_cells.empty()) {
        if (pass == 1)
            btl_draw_marks(mov_marks, mov.name, mov.t, false, 0);
        // The shift flag on the first planned order makes this a step, which uses the ground
        // picture and the lower pass even for a flyer.
        const bool step = !orders.empty() && (orders.front().flags & ord_shift) != 0;
        const bool walk_pic = step || !fly;
        if (!path_cells.empty() && pass == (walk_pic ? 1 : 0)) {
            const pic_t& p = walk_pic ? path : path_f;
            for (const pt_t c : path_cells)
                if (btl_cell_in_view(*vp, c))
                    btl_draw_layer().pic(p.name, p.t, btl_cell_rect(*vp, c, 1), btl_path_tint(step, step_value(c)), 0);
        }
    } else if (btl_sel_act != 0 && pass == 1) {
        btl_draw_marks(rng_cells, rng.name, rng.t, false, 0);
        btl_draw_marks(aoe_cells, aoe.name, aoe.t, false, 0);
        if (btl_sel_act == act_raise_a || btl_sel_act == act_raise_b) {
            std::vector<pt_t> cells;
            for (const unit_t* f : btl_st().fallen)
                cells.push_back(f->pos);
            btl_draw_marks(cells, dead.name, dead.t, false, 0);
        }
    }
    // A negative index means no walk to show. The walk under way reads the unit's own orders, not
    // the scene's planned ones used above, and draws its path from the current index on.
    const int32_t wi = bf_walk_idx();
    if (wi >= 0) {
        const bool wstep = !u->btl.orders.empty() && (u->btl.orders.front().flags & ord_shift) != 0;
        const bool walk_pic = wstep || !fly;
        if (pass == (walk_pic ? 1 : 0)) {
            const pic_t& p = walk_pic ? path_c : path_f_c;
            btl_draw_marks(bf_walk_path(), p.name, p.t, false, size_t(wi));
        }
    }
}

void _btl_scene_t::draw_cur_mark()
{
    BTL_PIC(cur, u"tile_marks/cur_u");
    const unit_t* u = draw_cur_u();
    // The mark follows the unit's drawn box, offset included. With no seen current unit,
    // btl_cur_mark is used directly as a pixel position, not as a cell.
    if (u != nullptr && tile_seen(u->pos))
        btl_draw_layer().pic(cur.name, cur.t, btl_u_rect(*u), white, fx_pulse);
    else if (btl_cur_mark != pt_none)
        btl_draw_layer().pic(cur.name, cur.t, {btl_cur_mark.x, btl_cur_mark.y, btl_ts, btl_ts}, white, fx_pulse);
}

void _btl_scene_t::draw_unit(unit_t& u, bool alt, bool flying_walk)
{
    const rect_t r = btl_u_rect(u);
    btl_draw_layer_t& L = btl_draw_layer();
    // An unseen unit shows at most its aura's picture. Returning here also leaves its flash counts
    // untouched.
    if (!tile_seen(u.pos)) {
        const Str eff = unseen_pic(u);
        if (!eff.empty())
            L.pic(eff.c_str(), get_texture(eff), r, white, 0);
        return;
    }
    uint32_t tint = alt || !btl_lit_on() ? white : bf_cell_tint(btl_lit(), u.pos);
    // The remaining count before it drops decides: 12 frames show the colour on 10.
    if (u.hit_flash > 0) {
        // Counts divisible by 5 keep the light's tint, so a flash of 12 breaks at 10 and 5.
        if (u.hit_flash % 5 != 0)
            tint = flash_red;
        // The count drops once per drawing, so a unit out of view keeps its flash. A heal flash
        // waits until the hit flash has run out.
        --u.hit_flash;
    } else if (u.heal_flash > 0) {
        if (u.heal_flash % 5 != 0)
            tint = flash_green;
        --u.heal_flash;
    }
    // Halves the opacity and keeps the colour: an alpha of 0xFF shifted right by 25 becomes 0x7F.
    // This comes after the flashes so that they fade too.
    if (u_is_eth(u))
        tint = (tint & 0x00FFFFFF) | ((tint >> 25) << 24);
    if (flying_walk && !(u.btl.orders.size() > 0 && (u.btl.orders.front().flags & ord_shift) != 0)) {
        BTL_PIC(w0, u"tile_marks/path_f_w_0");
        BTL_PIC(w1, u"tile_marks/path_f_w_1");
        // Swaps the two pictures every 250 ticks: 1100 leaves 100 and shows w0, 1300 leaves 300
        // and shows w1.
        const pic_t& p = tick_count() % 500 < 250 ? w0 : w1;
        L.pic(p.name, p.t, r, white, 0);
    }
    L.unit(u, r, tint);
    // The signs over every sprite; the hit points under it while Alt is held.
    spr_overlays(u, r);
    if (alt)
        u_hp_label(u, r);
    if (alt) {
        // The label is the unit's place in the battle's unit list, counted from 1.
        const auto& order = btl_st().units;
        const auto it = std::find(order.begin(), order.end(), &u);
        if (it != order.end())
            L.label(str_fmt(u"%d", int32_t(it - order.begin()) + 1), {r.x, r.y, 16, 16});
    }
    int32_t pwr = 0, rad = 0;
    if (&u == btl_hover_u && btl_scene_aura_of(u, pwr, rad)) {
        uint32_t fx = fx_aura;
        // A wide aura's radius is replaced by one cell before the size is worked out, and the
        // pulse is added to the turning effect.
        if (rad >= aura_wide) {
            rad = 1;
            fx |= fx_aura_wide;
        }
        BTL_PIC(mus, u"effects/_aura_mus");
        BTL_PIC(good, u"effects/_aura_good");
        BTL_PIC(bad, u"effects/_aura_bad");
        const pic_t& p = btl_scene_aura_song(pwr) ? mus : btl_scene_aura_good(pwr) ? good : bad;
        // The radius is added on each side: radius 2 around a one-cell unit gives a picture five
        // cells wide, starting two cells up and left.
        const int32_t g = clamp32(int64_t(rad) * btl_ts);
        L.pic(p.name, p.t, {r.x - g, r.y - g, clamp32(int64_t(r.w) + 2 * int64_t(g)), clamp32(int64_t(r.h) + 2 * int64_t(g))},
              white, fx);
    }
}

void _btl_scene_t::draw_units(bool alt)
{
    const bool flyer = walking_flyer();
    unit_t* cur = draw_cur_u();
    // A current unit leaning into its target's cell would vanish under the target drawn after it:
    // it is kept back as a walking flyer is.
    const bool leans = cur != nullptr && !flyer && cur->draw_ofs != pt_t{0, 0} && !bf_walk_running();
    const rect_t& scr = vp->screen_rect();
    auto in_view = [&scr](const rect_t& r) { return r.has_corner_of(scr) || scr.has_corner_of(r); };
    for (unit_t* u : btl_st().units) {
        if ((flyer || leans) && u == cur)
            continue;
        if (in_view(btl_u_rect(*u)))
            draw_unit(*u, alt, false);
    }
    // Drawn last to lie over the others. Both flags imply a current unit, so cur is not null here.
    // A leaning unit passes false for flyer and gets no wing pictures.
    if ((flyer || leans) && in_view(btl_u_rect(*cur)))
        draw_unit(*cur, alt, flyer);
}

void _btl_scene_t::draw()
{
    if (built == 0 || !map)
        return;
    // Must come before the marks and units, which read the copied path, action and hovered unit.
    sync_plan();
    btl_draw_layer_t& L = btl_draw_layer();
    const bool alt = ui_alt_or_mid_btn();
    const int32_t t = btl_ts;
    const rect_t f = vp->first_cell();
    // One cell more on each side than the view's cells, for the light and the default marks.
    const rect_t view{f.x - 1, f.y - 1, f.w + 2, f.h + 2};
    const pt_t org{vp->col_to_x(0), vp->row_to_y(0)};

    L.step(1);
    BTL_PIC(bg, u"bgs/bf");
    if (bg.t != nullptr) {
        const sz_t s = ui_screen_size();
        L.pic(bg.name, bg.t, {0, 0, s.w, s.h}, white, 0);
    }
    L.step(2);
    draw_tiles();
    L.step(3);
    {
        // Area pictures by power, looked up once each.
        static std::unordered_map<int32_t, tex_t*> area_pics;
        static uint32_t area_epoch = 0;
        // The kept textures are valid only for one state of the image cache; a new epoch empties
        // the map so each picture is looked up again.
        if (area_epoch != img_cache_epoch()) {
            area_pics.clear();
            area_epoch = img_cache_epoch();
        }
        for (const auto& a : areas()) {
            // Whatever the lookup returns is stored, a null included, so a power is looked up once
            // per epoch and not once per frame.
            auto it = area_pics.find(a->pwr);
            if (it == area_pics.end()) {
                Str name(u"eff_areas/");
                name += pwr_by_id(a->pwr).k;
                it = area_pics.emplace(a->pwr, get_texture(name)).first;
            }
            for (const pt_t c : a->cells)
                if (tile_seen(c) && btl_cell_in_view(*vp, c))
                    L.pic(u"eff_areas/", it->second, btl_cell_rect(*vp, c, 1), white, 0);
        }
    }
    L.step(4);
    BTL_PIC(bdr, u"bgs/bf_bdr");
    if (bdr.t != nullptr)
        L.pic(bdr.name, bdr.t, btl_cells_rect(*vp, 0, 0, map->width(), map->height()), white, 0);
    L.step(5);
    if (btl_lit_on())
        btl_draw_light(view, org, t);
    L.step(6);
    draw_grid();
    L.step(7);
    draw_marks(1);
    L.step(8);
    draw_cur_mark();
    L.step(9);
    // mark_pt is already in pixels. mark_sz only decides whether the mark shows; its drawn size is
    // one cell.
    if (const btl_ani_t& a = btl_ani(); a.mark_sz >= 1 && a.mark_sz <= 999999999) {
        BTL_PIC(moving, u"tile_marks/cur_u");
        L.pic(moving.name, moving.t, {a.mark_pt.x, a.mark_pt.y, btl_ts, btl_ts}, white, fx_pulse);
    }
    L.step(10);
    draw_units(alt);
    L.step(11);
    draw_marks(0);
    L.step(12);
    def_act_marks_draw(view, org, t);
    L.step(13);
    btl_marks_draw();
    // The unit list's selection comes with its window.
    L.step(14);
    L.step(15);
    draw_hover();
    L.step(16);
    draw_tip_panel();
    // Drawn last, over the tip panel, in a strip 32 high centred a third of the way down: a view
    // 600 high puts it from 184 to 216 below the top.
    if (!notice.empty()) {
        const rect_t& s = vp->screen_rect();
        L.label(notice, {s.x, s.y + s.h / 3 - 16, s.w, 32});
    }
}
