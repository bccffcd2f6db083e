/*
 * Paints the world scene and finds the site under the mouse. A generated world goes through
 * wld_painter_t::paint, which collects the explored cells in view and lays down terrain, roads,
 * sites and then shade; the other kind shows one picture with the sites placed over it. Both draw
 * through wld_layer_t, whose count methods must be called before a piece is drawn, since the
 * screen layer cuts its terrain and road sprites there. Labels can be held in a list and drawn
 * later by wld_draw_labels, and the hovered site's id ends up in the shared painter either way.
 */
#include "scenes/wld_draw.h"

#include <algorithm>
#include <unordered_map>

#include "app/draw.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/mtxt_text.h"
#include "app/scr_map.h"
#include "app/tex.h"
#include "base/path.h"
#include "battle_ui/u_signs.h"
#include "maps/fov.h"
#include "maps/map_opts.h"
#include "maps/map_vp.h"
#include "maps/tile_set.h"
#include "world/adv_state.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wld_opts.h"
#include "world/wmap.h"

namespace wld_draw_impl {

// Quest marker size of a site's normalised rectangle.
constexpr int32_t qst_mkr = 32;
// Label alignments: the fixed world's name over the top edge, the painter's inside its top.
constexpr int32_t align_fixed = 264, align_gen = 258;

// Site service icons in their row's order, with the flag that shows each.
struct svc_t {
    uint32_t flag;
    const char16_t* icon;
};
constexpr svc_t svcs[] = {
    {sf_adv_guild, u"ico/town_g_adv"}, {sf_cft_guild, u"ico/town_g_cft"}, {sf_bank, u"ico/town_bnk"},
    {sf_licence, u"ico/town_mkt"},     {sf_warehouse, u"ico/bag_wh"},     {sf_marked, u"ico/_s_mkr"},
};

// x fills the high 32 bits and y the low ones; the unsigned cast keeps a negative y from spilling
// into x's half. (3, 5) gives 3 * 2^32 + 5 = 12884901893.
int64_t key_of(pt_t c) { return (int64_t(c.x) << 32) ^ uint32_t(c.y); }


// A terrain id outside the table draws as terrain 0.
int32_t terr_of(pt_t c)
{
    const int32_t t = wld_map().tiles.at(c);
    return t >= 0 && t < wld_terr_count ? t : 0;
}

int32_t road_of(int32_t x, int32_t y)
{
    const grid_t& g = wld_road_grid();
    return g.contains({x, y}) ? g.at(x, y) : 0;
}

// The screen layer's sprite sets, cut on first use and kept.
struct sets_t {
    std::vector<tile_set_t> tall, low;
    std::vector<bool> cut;
    tile_set_t road;
    bool road_cut = false;
    uint32_t epoch = 0;  // image cache epoch of the cut: a cache reset frees the textures
};

sets_t& sets()
{
    static sets_t s;
    // A new epoch drops the pieces together with the cut flags, so the next count call cuts them
    // again from live textures.
    if (s.epoch != img_cache_epoch()) {
        s = sets_t();
        s.epoch = img_cache_epoch();
    }
    if (s.tall.empty()) {
        s.tall.resize(wld_terr_count);
        s.low.resize(wld_terr_count);
        s.cut.assign(wld_terr_count, false);
    }
    return s;
}

void cut_terr(int32_t t)
{
    sets_t& s = sets();
    if (s.cut[size_t(t)])
        return;
    // Set before the texture is looked up, so a missing picture is tried once per cache epoch; its
    // count stays 0 and the painter passes that terrain by.
    s.cut[size_t(t)] = true;
    const Str name = wld_terr_sprite_name(t);
    // The picture's width is shared by four pieces: 256 pixels give w = 64, tall pieces of 64 by
    // 128 and low ones of 64 by 64. Below 4 pixels w would be 0.
    if (tex_t* tx = texture_if_exists(name); tx && tx->width() >= 4) {
        const int32_t w = tx->width() / 4;
        s.tall[size_t(t)].cut(name, w, 2 * w);
        s.low[size_t(t)].cut(name, w, w);
    }
}

void draw_icon(const char16_t* name, const rect_t& r)
{
    if (tex_t* t = texture_if_exists(Str(name)))
        draw_tex(t, r);
}

class screen_layer_t final : public wld_layer_t {
public:
    // Cuts on demand, and terrain then indexes the pieces with no check of its own: call this
    // first and keep the variant below the result.
    int32_t terr_count(int32_t t) override
    {
        cut_terr(t);
        return int32_t(sets().tall[size_t(t)].pieces.size());
    }
    int32_t road_count() override
    {
        sets_t& s = sets();
        if (!s.road_cut) {
            s.road_cut = true;
            if (texture_if_exists(Str(u"wld/wz_road")))
                s.road.cut_square(Str(u"wld/wz_road"), 4);
        }
        return int32_t(s.road.pieces.size());
    }
    int32_t site_count(int32_t type) override
    {
        // A type of 0 or outside the table has no pieces, so the painter draws no picture for it
        // but still handles its status, label and hover.
        auto& all = wld_site_sprites();
        return type > 0 && size_t(type) < all.size() ? int32_t(all[size_t(type)].pieces.size()) : 0;
    }
    void terrain(int32_t t, int32_t v, const rect_t& r, bool lower) override
    {
        const tile_set_t& set = lower ? sets().low[size_t(t)] : sets().tall[size_t(t)];
        set.pieces[size_t(v)].draw(r, 0xFFFFFFFF);
    }
    void road(int32_t i, const rect_t& r) override { sets().road.pieces[size_t(i)].draw(r, 0xFFFFFFFF); }
    void site(const wsite_t& s, int32_t v, const rect_t& r) override
    {
        if (world_kind == wk_generated)
            wld_site_sprites()[size_t(s.type)].pieces[size_t(v)].draw(r, 0xFFFFFFFF);
        else if (s.pic)
            // The site file's mirror flag is kept but not drawn: a site's picture carries its
            // sign and lettering, which would read backwards or upside down.
            draw_tex(s.pic, r);
    }
    void site_status(const wsite_t& s, const rect_t& r) override
    {
        if (is_dgn_type(s.type)) {
            // The threat badge of the world parties, coloured by the site's level.
            threat_mark({r.x + r.w / 2 - 8, r.y + r.h / 2 - 8, 16, 16}, s.level);
            return;
        }
        if (!(s.flags & (sf_occupied | sf_permit | sf_owned)))
            return;
        const rect_t c{r.x + r.w / 2 - 16, r.y + r.h / 2 - 16, 32, 32};
        draw_icon(u"ico/_io_32", c);
        // Owned wins over permit when both are set. The occupied icon comes last, in the same
        // 32-pixel square, and so lies over either.
        if (s.flags & (sf_owned | sf_permit))
            draw_icon(s.flags & sf_owned ? u"ico/townf_own" : u"ico/townf_use", c);
        if (s.flags & sf_occupied)
            draw_icon(u"ico/townf_mon", c);
    }
    void site_name(const wsite_t& s, const rect_t& r, int32_t align) override
    {
        const int32_t sz = std::min(std::max(1, wld_view().tile) / 2, 32);
        const pt_t top{r.x + r.w / 2, align == align_fixed ? r.y - 8 : r.y + 8};
        draw_markup_centered(s.name_text(), top, 16, 0xFFFFFFFF);
        const std::vector<Str> icons = site_service_icons(s);
        // Centres the row: three icons of 24 under a rectangle at x 100, 64 wide, start at 132 -
        // 36 = 96.
        int32_t x = r.x + r.w / 2 - int32_t(icons.size()) * sz / 2;
        for (const Str& i : icons) {
            draw_icon(u"ico/_io_32", {x, r.y + r.h, sz, sz});
            draw_icon(i.c_str(), {x, r.y + r.h, sz, sz});
            x += sz;
        }
        // The party's businesses at the site on the next line, from the site's left edge.
        if (auto& f = wld_draw_hooks().bus_site_icons) {
            rect_t b{r.x, r.y + r.h + sz, sz, sz};
            f(s.id, b);
        }
    }
    void site_marker(const wsite_t&, const rect_t& r) override
    {
        const int32_t sz = std::min(std::max(1, wld_view().tile) / 2, 32);
        draw_icon(u"ico/_s_mkr", {r.x + r.w / 2 - sz / 2, r.y + r.h, sz, sz});
    }
    void fill(const rect_t& r, uint32_t argb) override { fill_rect(r, argb); }
};

// A site's label: its name with the service row, or, unnamed but marked, the marker alone.
void label(wld_layer_t& out, const wsite_t& s, const rect_t& r, int32_t align, std::vector<wld_label_t>* held)
{
    // The list keeps a pointer to the site and not a copy, so the site must still exist when
    // wld_draw_labels replays the entry.
    if (held) {
        held->push_back({&s, r, align});
        return;
    }
    if (!s.name_text().empty())
        out.site_name(s, r, align);
    else if (s.flags & sf_marked)
        out.site_marker(s, r);
}

// Step of the painter: the sites on the collected cells, their feet covered by the terrain in
// front, then their status icons and labels; the hovered site found on the way.
void paint_sites(const map_vp_t& vp, wld_layer_t& out, pt_t mouse, const std::vector<pt_t>& cells, int32_t& hovered,
                 int32_t x0, int32_t y0, int32_t x1, int32_t y1, std::vector<wld_label_t>* held)
{
    const int32_t t = vp.tile, h = wld_map().tiles.h;
    // The sites any collected cell of whose footprint holds; each once, in cell order.
    std::unordered_map<int64_t, const wsite_t*> at;
    const rect_t view{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    for (const wsite_t* s : sites_all()) {
        const int32_t n = site_size_by_type(s->type);
        const rect_t f{s->x, s->y, n, n};
        if (f.x > view.x + view.w - 1 || f.y > view.y + view.h - 1 || f.x + n - 1 < view.x || f.y + n - 1 < view.y)
            continue;
        // emplace keeps the first entry, so where footprints overlap the earlier site in sites_all
        // owns the cell.
        for (int32_t y = f.y; y < f.y + n; ++y)
            for (int32_t x = f.x; x < f.x + n; ++x)
                at.emplace(key_of({x, y}), s);
    }
    std::vector<const wsite_t*> kept;
    std::vector<rect_t> kept_r;
    std::unordered_map<int64_t, bool> in_view;
    for (pt_t c : cells)
        in_view[key_of(c)] = true;
    // One explored cell in view is enough to draw the whole site. Cells come row by row, so a site
    // met further down is painted over those above it.
    for (pt_t c : cells) {
        auto it = at.find(key_of(c));
        if (it == at.end() || std::find(kept.begin(), kept.end(), it->second) != kept.end())
            continue;
        const wsite_t& s = *it->second;
        const int32_t n = site_size_by_type(s.type);
        std::vector<pt_t> noted;
        const int32_t by = s.y + n - 1;
        // The map's last row has no terrain in front. A foot cell is also left out when it and the
        // cell below both carry a road, so that no terrain is laid across the road there.
        if (by < h - 1)
            for (int32_t x = s.x; x < s.x + n; ++x)
                if (in_view.count(key_of({x, by})) && (road_of(x, by) == 0 || road_of(x, by + 1) == 0))
                    noted.push_back({x, by});
        if (const int32_t count = out.site_count(s.type); count > 0) {
            // The second modulo lifts a negative remainder into range: img_var -1 with 4 pieces
            // gives -1, then 3.
            const int32_t v = ((s.img_var % count) + count) % count;
            // The picture is one tile taller than the footprint: at tile 32 a site of size 2 is 64
            // wide and 96 high, starting a row above its own cell.
            out.site(s, v, {vp.col_to_x(s.x), vp.row_to_y(s.y - 1), n * t, (n + 1) * t});
        }
        // Hover uses the footprint without that extra row; with overlaps the site painted last
        // wins.
        const rect_t fr = site_rect_gen(s, vp);
        if (fr.contains(mouse))
            hovered = s.id;
        // The tall sprite of the cell below reaches up into this one but was painted before the
        // site. Its low piece goes over the site's foot, chosen by the same formula as in paint so
        // that the variants agree.
        for (pt_t nc : noted) {
            const pt_t below{nc.x, nc.y + 1};
            const int32_t terr = terr_of(below);
            if (const int32_t k = out.terr_count(terr); k > 0)
                out.terrain(terr, rand_table_at(below) % k, vp.cell_rect(nc), true);
        }
        kept.push_back(&s);
        kept_r.push_back(fr);
    }
    const bool names = (wld_disp_opts & wdo_site_names) != 0;
    // A second pass, so that no site's picture covers another's status icon or label.
    for (size_t i = 0; i < kept.size(); ++i) {
        out.site_status(*kept[i], kept_r[i]);
        if (names)
            label(out, *kept[i], kept_r[i], align_gen, held);
    }
}

}  // namespace wld_draw_impl

wld_draw_hooks_t& wld_draw_hooks()
{
    static wld_draw_hooks_t h;
    return h;
}

map_vp_t& wld_view()
{
    static map_vp_t v;
    return v;
}

wld_layer_t& wld_screen_layer()
{
    static wld_draw_impl::screen_layer_t l;
    return l;
}

wld_painter_t& wld_painter()
{
    static wld_painter_t p;
    return p;
}

rect_t site_rect_gen(const wsite_t& s, const map_vp_t& vp)
{
    const int32_t n = site_size_by_type(s.type);
    return {vp.col_to_x(s.x), vp.row_to_y(s.y), n * vp.tile, n * vp.tile};
}

rect_t site_rect_norm(const wsite_t& s, const map_vp_t& vp)
{
    const rect_t r = site_rect_gen(s, vp);
    const int32_t m = wld_draw_impl::qst_mkr;
    return {r.x + r.w / 2 - m / 2, r.y + r.h / 2 - m / 2, m, m};
}

rect_t site_rect_fixed(const wsite_t& s, const map_vp_t& vp)
{
    const int32_t w = s.pic ? s.pic->width() : vp.tile, h = s.pic ? s.pic->height() : vp.tile;
    const int32_t cx = vp.col_to_x(s.x), cy = vp.row_to_y(s.y), t = vp.tile;
    // Centred across the cell, with the bottom edge one pixel above the cell's. At tile 16, a 40
    // by 60 picture for a cell at (100, 200) goes to (88, 155).
    return {cx + t / 2 - w / 2, cy + t - h - 1, w, h};
}

bool site_marker_centre(const wsite_t& s, const map_vp_t& vp, pt_t& out)
{
    const rect_t r = world_kind == wk_generated ? site_rect_gen(s, vp) : site_rect_fixed(s, vp);
    const pt_t c{r.x + r.w / 2, r.y + r.h / 2};
    if (!vp.scr.contains(c))
        return false;
    out = logical_to_desktop(c);
    return true;
}

std::vector<Str> site_service_icons(const wsite_t& s)
{
    std::vector<Str> out;
    for (const auto& v : wld_draw_impl::svcs)
        if (s.flags & v.flag)
            out.emplace_back(v.icon);
    return out;
}

Str site_service_icons_text(const wsite_t& s)
{
    Str out;
    for (const Str& i : site_service_icons(s))
        out.append_fmt(u"<ico=%s>", i);
    return out;
}

int32_t wld_site_under_fixed(const map_vp_t& vp, pt_t mouse)
{
    int32_t hovered = 0;
    if (!(wld_disp_opts & wdo_sites))
        return 0;
    // No early exit: the last match wins, and as sites are drawn in this same order it is the one
    // on top.
    for (const wsite_t* s : sites_all())
        if (site_rect_fixed(*s, vp).contains(mouse))
            hovered = s->id;
    return hovered;
}

void wld_draw_sites(const map_vp_t& vp, wld_layer_t& out, pt_t mouse, int32_t& hovered, int32_t scene,
                    std::vector<wld_label_t>* held)
{
    hovered = 0;
    if (!(wld_disp_opts & wdo_sites))
        return;
    for (const wsite_t* s : sites_all()) {
        const rect_t r = site_rect_fixed(*s, vp);
        out.site(*s, s->img_var, r);
        if (scene == 1)
            out.site_status(*s, r);
    }
    hovered = wld_site_under_fixed(vp, mouse);
    if (!(wld_disp_opts & wdo_site_names))
        return;
    for (const wsite_t* s : sites_all())
        wld_draw_impl::label(out, *s, site_rect_fixed(*s, vp), wld_draw_impl::align_fixed, held);
}

void wld_draw_labels(wld_layer_t& out, const std::vector<wld_label_t>& labels)
{
    for (const wld_label_t& l : labels)
        if (l.site)
            wld_draw_impl::label(out, *l.site, l.r, l.align, nullptr);
}

void wld_painter_t::paint(const map_vp_t& vp, wld_layer_t& out, pt_t mouse, std::vector<wld_label_t>* held)
{
    using namespace wld_draw_impl;
    cells.clear();
    near.clear();
    far.clear();
    hovered = 0;
    const wmap_t& m = wld_map();
    const int32_t w = m.tiles.w, h = m.tiles.h;
    const int32_t x0 = std::max(0, vp.first_col), y0 = std::max(0, vp.first_row);
    // Both ends are inclusive, so the range takes one column and row more than vis_cols and
    // vis_rows before it is held to the map. With first_col -2, vis_cols 20 and a wide map it is
    // columns 0 to 18.
    const int32_t x1 = std::min(w - 1, vp.first_col + vp.vis_cols), y1 = std::min(h - 1, vp.first_row + vp.vis_rows);
    const pt_t me = wld_player_cell();
    const int64_t r = wld_sight_radius();
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            if (!m.is_explored(x, y))
                continue;
            cells.push_back({x, y});
            // Squares are compared, which needs no root, and the rim counts as near: at radius 5
            // an offset of (3, 4) gives 25 and is near, (4, 4) gives 32 and is far.
            const int64_t dx = x - me.x, dy = y - me.y;
            (dx * dx + dy * dy <= r * r ? near : far).push_back({x, y});
        }
    const int32_t t = vp.tile;
    // Row order matters: each sprite starts a tile above its cell, so lower rows must come later
    // to overlap the ones behind them.
    for (pt_t c : cells) {
        const int32_t terr = terr_of(c);
        if (const int32_t n = out.terr_count(terr); n > 0)
            out.terrain(terr, rand_table_at(c) % n, {vp.col_to_x(c.x), vp.row_to_y(c.y) - t, t, 2 * t}, false);
    }
    // Roads wait until the terrain is done, as the next row's tall sprites would cover them. Grid
    // values start at 1 for piece 0, and a value beyond the pieces is skipped.
    const int32_t roads = out.road_count();
    for (pt_t c : cells) {
        const int32_t v = road_of(c.x, c.y);
        if (v > 0 && v <= roads)
            out.road(v - 1, vp.cell_rect(c));
    }
    if (wld_disp_opts & wdo_sites)
        paint_sites(vp, out, mouse, cells, hovered, x0, y0, x1, y1, held);
    if (god_view || wld_god)
        return;
    if ((wld_disp_opts & wdo_soft_fov) && r > 0) {
        for (pt_t c : near) {
            const int64_t dx = c.x - me.x, dy = c.y - me.y;
            // Darkness grows with the squared distance: at radius 5, distance 3 gives 9 / 25 =
            // 0.36 and an alpha of 45, and the rim gives 127.
            const double f = std::min(1.0, double(dx * dx + dy * dy) / double(r * r));
            rect_t cr = vp.cell_rect(c);
            // The cell's tall sprite sticks up into the unexplored cell above, which gets no fill
            // of its own, so the shade is stretched to cover it.
            if (c.y > 0 && !m.is_explored(c.x, c.y - 1))
                cr.y -= t, cr.h += t;
            out.fill(cr, uint32_t(f * 0.5 * 255) << 24);
        }
    }
    for (pt_t c : far) {
        rect_t cr = vp.cell_rect(c);
        if (c.y > 0 && !m.is_explored(c.x, c.y - 1))
            cr.y -= t, cr.h += t;
        out.fill(cr, fog);
    }
}

bool base_wld_scene_t::enter()
{
    // Both pointers are set before the base class's enter runs; if that refuses, the picture is
    // not looked up.
    map = &wld_map();
    vp = &wld_view();
    if (!fog_map_scene_t::enter())
        return false;
    Str path = exe_dir();
    path += u"wlds/wld_1.jpg";
    pic = get_texture_ex(Str(u"wlds/wld_1"), &path, tf_no_null);
    return true;
}

void base_wld_scene_t::resume() { fog_map_scene_t::resume(); }

int32_t base_wld_scene_t::view_radius() { return wld_sight_radius(); }

pt_t base_wld_scene_t::viewer_pos() { return wld_player_cell(); }

void base_wld_scene_t::draw() { draw_world_picture(); }

void base_wld_scene_t::draw_world_picture(std::vector<wld_label_t>* held)
{
    map_vp_t& v = wld_view();
    const pt_t mouse = mouse_logical_pos();
    if (world_kind == wk_generated) {
        wld_painter().paint(v, wld_screen_layer(), mouse, held);
        return;
    }
    if (tex_t* b = texture_if_exists(Str(u"bgs/wld")))
        draw_tex_full(b);
    pic_rect = v.map_screen_rect();
    if (pic)
        draw_tex(pic, pic_rect);
    // The world's own grid option: it needs no dungeon grid setting besides.
    if (wld_disp_opts & wdo_grid)
        draw_cell_outlines();
    // wld_draw_sites fills a local that is then stored in the painter, so the hovered id is read
    // from one place for both kinds of world.
    int32_t hovered = 0;
    wld_draw_sites(v, wld_screen_layer(), mouse, hovered, kind, held);
    wld_painter().hovered = hovered;
    if (tex_t* f = texture_if_exists(Str(u"bgs/wld_bdr")))
        draw_tex_9slice(f, pic_rect, {0, 0, f->width(), f->height()}, 16);
}
