// The world scene's drawing over the world picture: the night, the travel path, the parties with
// their figures, conditions and badges, the sight circle, the fog and the pulsing markers.
#include <algorithm>
#include <cfloat>

#include "app/ani.h"
#include "app/draw.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/tex.h"
#include "battle_ui/u_signs.h"
#include "maps/map_opts.h"
#include "rules/skl.h"
#include "maps/map_vp.h"
#include "scenes/wld_scene.h"
#include "units/make/u_pics.h"
#include "units/party/u_pty.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_opts.h"
#include "world/wld_pty.h"
#include "world/wld_pty_move.h"
#include "world/wmap.h"

namespace wld_scene_draw_impl {

// Tint of the blinking marker and the two colours of the sight circle.
constexpr uint32_t blink_tint = 0xFFFFE060, fov_on = 0x80FFE060, fov_off = 0x60FFFFFF;
// Site marker size in the fixed world.
constexpr int32_t fixed_mkr = 96;
// Activity of a chase.
constexpr int32_t act_chase = 13;

tex_t* tex(const Str& name) { return name.empty() ? nullptr : texture_if_exists(name); }
tex_t* tex(const char16_t* name) { return texture_if_exists(Str(name)); }

void icon(const char16_t* name, const rect_t& r)
{
    if (tex_t* t = tex(name))
        draw_tex(t, r);
}

// Type background of a generated-world marker.
const char16_t* type_bg(int32_t tp)
{
    switch (tp) {
    case wpt_anml: case wpt_anml_near: return u"wld/_tm_anm";
    case wpt_civ: return u"wld/_tm_npc";
    case wpt_adv: return u"wld/_tm_adv";
    case wld_pty_player: return u"wld/_tm_ply";
    default: return u"wld/_tm_mon";
    }
}

// The player's party is known by its record: its kind field is not kept up to date.
bool is_me(const wld_pty_t& p) { return &p == &plyr_wld_pty(); }

bool persons(const wld_pty_t& p) { return p.tp == wpt_civ || p.tp == wpt_adv || is_me(p); }

// The pictures of a party's figures: a figure per member, or each group's sprite by its count.
std::vector<tex_t*> figures(const wld_pty_t& p, bool groups)
{
    std::vector<tex_t*> out;
    if (is_me(p)) {
        const size_t n = groups ? plyr_pty().members.size() : std::min<size_t>(1, plyr_pty().members.size());
        for (size_t i = 0; i < n; ++i)
            if (const unit_t* u = pc_at(int32_t(i)))
                out.push_back(tex(u_spr_path(*u)));
        return out;
    }
    if (p.tp == wpt_civ || p.tp == wpt_adv) {
        const size_t n = groups ? p.npcs.size() : std::min<size_t>(1, p.npcs.size());
        for (size_t i = 0; i < n; ++i)
            out.push_back(tex(p.npcs[i].sprite));
        return out;
    }
    if (p.enc.grps.empty())
        return out;
    if (!groups)
        return {mon_spr_tex(p.enc.grps[0].id)};
    std::vector<int32_t> counts;
    for (const enc_grp_t& g : p.enc.grps)
        counts.push_back(g.count);
    const std::vector<int32_t> shown = wld_fig_counts(counts);
    for (size_t i = 0; i < shown.size(); ++i)
        for (int32_t k = 0; k < shown[i]; ++k)
            out.push_back(mon_spr_tex(p.enc.grps[i].id));
    return out;
}

void draw_figures(const wld_pty_t& p, const rect_t& r, bool mirrored, uint32_t tint)
{
    const std::vector<tex_t*> figs = figures(p, (wld_disp_opts & wdo_pty_groups) != 0);
    const std::vector<pt_t> places = wld_fig_places(int32_t(figs.size()));
    const bool frames = (wld_disp_opts & wdo_pty_face_frames) && persons(p);
    for (size_t i = 0; i < places.size(); ++i) {
        const rect_t f = figs.size() == 1 ? r
                                          : rect_t{r.x + places[i].x * r.w / 4, r.y + places[i].y * r.h / 4, r.w / 2, r.h / 2};
        if (figs[i])
            draw_tex_flip_tinted(figs[i], f, mirrored ? 1 : 0, tint);
        if (frames)
            icon(u"ico/u_face_bdr_64", f);
    }
}

// The generated world's marker of a party: its figures face the way it moves and take the blink's
// tint, as the fixed world's sprite does.
void draw_gen_marker(const wld_pty_t& p, const rect_t& r, bool tinted, bool mirrored)
{
    const uint32_t tint = tinted ? blink_tint : 0xFFFFFFFF;
    if ((wld_disp_opts & wdo_pty_kind_bg) || is_me(p))
        if (tex_t* t = tex(type_bg(is_me(p) ? wld_pty_player : p.tp)))
            draw_tex_tinted(t, tint, r);
    if ((p.tp == wpt_civ || p.tp == wpt_adv) && p.sub_act == wps_camping)
        wld_draw_rest_icon(r, 0, 0, false);
    else
        draw_figures(p, r, mirrored, tint);
    // What the party suffers from (a quest's travellers to treat), down the right edge.
    conds_column(p.conds, r);
    const char16_t* act = nullptr;
    switch (p.sub_act) {
    case wps_fighting: act = u"wld/_a_btl"; break;
    case wps_alert: act = u"wld/_a_alt"; break;
    case wps_resting: act = u"wld/_a_rst"; break;
    default: break;
    }
    tex_t* t = act ? tex(act) : nullptr;
    // At work: the profession's icon when the party has one.
    if (!act && wld_pty_is_working(p))
        t = p.npc_skl > 0 ? skl_tex(p.npc_skl) : tex(u"wld/_a_wrk");
    if (t == nullptr)
        return;
    // An animation strip shows its first frame.
    if (t->width() > t->height())
        draw_tex_part(t, {r.x + r.w / 4, r.y, r.w / 2, r.h / 2}, {0, 0, t->height(), t->height()});
    else
        draw_tex_pulse_small(t, r);
}

// The fixed world's sprite of a party, at its own size standing in the rectangle.
void draw_fixed_marker(const wld_pty_t& p, const rect_t& r, bool tinted, bool mirrored)
{
    tex_t* t = nullptr;
    if (is_me(p)) {
        const unit_t* u = pc_at(0);
        t = (wld_disp_opts & wdo_pty_first_member) && u ? tex(u_spr_path(*u)) : tex(u"pc_sprites/0010_30_12");
    } else if (!p.enc.grps.empty()) {
        t = mon_spr_tex(p.enc.grps[0].id);
    }
    if (t == nullptr)
        return;
    const int32_t bob = (wld_disp_opts & wdo_pty_bob) && !blink_mid_on() ? 1 : 0;
    const rect_t s{r.x + (r.w - t->width()) / 2, r.y + r.h - t->height() - bob, t->width(), t->height()};
    draw_tex_flip_tinted(t, s, mirrored ? 1 : 0, tinted ? blink_tint : 0xFFFFFFFF);
}

// Badges of both worlds: the threat, a chase, a quest.
void draw_badges(const wld_pty_t& p, const rect_t& r)
{
    const bool friendly = (p.tp >= wpt_civ && p.tp <= wpt_qst) || is_me(p);
    if (!friendly && (wld_disp_opts & wdo_pty_threat))
        threat_mark(r, p.enc.lv);
    if (p.act == act_chase)
        icon(u"ico/ep_r", {r.x + r.w - 16, r.y, 16, 16});
    if (p.qst != 0)
        if (tex_t* t = tex(u"ico/ep"))
            draw_tex_pulse_small(t, r);
}

void draw_marker(const wld_pty_t& p, const rect_t& r, bool tinted, bool mirrored)
{
    if (world_kind == wk_generated)
        draw_gen_marker(p, r, tinted, mirrored);
    else
        draw_fixed_marker(p, r, tinted, mirrored);
    draw_badges(p, r);
}

bool party_seen(const wld_pty_t& p)
{
    if (god_view || wld_god)
        return true;
    if (world_kind == wk_fixed)
        return wld_pty_visible(p.cell(), p.px);
    const map_vp_t& v = wld_view();
    const rect_t cells = v.view_cells();
    return wld_map().is_explored(p.pt.x, p.pt.y) && p.pt.x >= cells.x - 1 && p.pt.y >= cells.y - 1 &&
           p.pt.x <= cells.x + cells.w && p.pt.y <= cells.y + cells.h;
}

}  // namespace wld_scene_draw_impl

std::vector<int32_t> wld_fig_counts(const std::vector<int32_t>& counts)
{
    std::vector<int32_t> out;
    int64_t total = 0;
    for (int32_t c : counts)
        total += std::max(0, c);
    const int32_t n = int32_t(counts.size());
    for (int32_t c : counts) {
        int32_t v = std::max(0, c);
        if (n >= 2 && total > 6) {
            v = int32_t(int64_t(v) * 6 / total);
            // Five or more entries would cap every figure at 0 and hide the party: one at least.
            v = v == 0 ? 1 : std::min(v, std::max(1, 5 - n));
        }
        out.push_back(v);
    }
    return out;
}

std::vector<pt_t> wld_fig_places(int32_t n)
{
    switch (n) {
    case 0: return {};
    case 1: return {{0, 0}};
    case 2: return {{0, 1}, {2, 1}};
    case 3: return {{0, 0}, {2, 0}, {1, 2}};
    case 4: return {{0, 0}, {2, 0}, {0, 2}, {2, 2}};
    case 5: return {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {1, 2}};
    default: return {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}};
    }
}

void wld_scene_t::draw()
{
    using namespace wld_scene_draw_impl;
    if (!built)
        return;
    // The site names go over the parties, which would hide them; under the fixed world's fog still,
    // which hides what the party has not found.
    static std::vector<wld_label_t> labels;
    labels.clear();
    draw_world_picture(&labels);
    if (world_kind == wk_fixed)
        draw_night();
    draw_path();
    draw_parties();
    draw_player();
    wld_draw_labels(wld_screen_layer(), labels);
    if (world_kind == wk_fixed)
        draw_fog();
    draw_markers();
    const bool following = world_kind == wk_generated && time_speed > 0 && !wld_travel_path.empty() && wld_travel_watching();
    if (!following)
        draw_hover();
}

void wld_scene_t::draw_night()
{
    using namespace wld_scene_draw_impl;
    if (!(wld_disp_opts & wdo_night))
        return;
    const double d = night_factor();
    if (d > DBL_EPSILON)
        fill_rect(wld_view().map_screen_rect(), uint32_t(d * 0.5 * 255) << 24);
}

void wld_scene_t::draw_path()
{
    const std::vector<pt_t>& path = wld_travel_path;
    const map_vp_t& v = wld_view();
    if (world_kind == wk_generated) {
        for (size_t i = 0; i < path.size(); ++i)
            if (tex_t* t = texture_if_exists(Str(i + 1 < path.size() ? u"wld/_path" : u"wld/_path_x")))
                draw_tex(t, v.cell_rect(path[i]));
        return;
    }
    if (wld_travel_idx >= int32_t(path.size()))
        return;
    if (tex_t* t = texture_if_exists(Str(u"wld/_path_x_1"))) {
        const pt_t c = v.map_to_screen(path.back());
        draw_tex(t, {c.x - v.tile / 2, c.y - v.tile / 2, v.tile, v.tile});
    }
}

void wld_draw_pty_marker(const wld_pty_t& p, const rect_t& r, bool tinted, bool mirrored)
{
    wld_scene_draw_impl::draw_marker(p, r, tinted, mirrored);
}

void wld_scene_t::draw_parties()
{
    using namespace wld_scene_draw_impl;
    wld_hover_t& h = wld_hover();
    h.under.clear();
    h.pty = nullptr;
    const pt_t mouse = mouse_logical_pos();
    for (const auto& up : wld_ptys()) {
        wld_pty_t& p = *up;
        if (!party_seen(p))
            continue;
        p.fill_units();
        const rect_t r = wld_pty_rect(p);
        draw_marker(p, r, false, p.flipped());
        if (r.contains(mouse)) {
            h.under.push_back(&p);
            h.pty = &p;
        }
    }
}

void wld_scene_t::draw_player()
{
    using namespace wld_scene_draw_impl;
    wld_pty_t& me = plyr_wld_pty();
    const rect_t r = wld_pty_rect(me);
    const bool on = (wld_disp_opts & wdo_plyr_blink) && flash_step(blink);
    if (pty_is_resting())
        wld_draw_rest_icon(r, 0, 0, true);
    else
        draw_marker(me, r, on, me.flipped());
    if (r.contains(mouse_logical_pos())) {
        wld_hover().pty = &me;
        wld_hover().under.push_back(&me);
    }
    if (world_kind == wk_generated)
        return;
    if (tex_t* t = texture_if_exists(Str(u"wld/fov"))) {
        const pt_t c = wld_view().map_to_screen(me.px);
        const int32_t rad = int32_t(wld_sight_px());
        draw_tex_tinted(t, on ? fov_on : fov_off, {c.x - rad, c.y - rad, 2 * rad, 2 * rad});
    }
}

void wld_scene_t::draw_fog()
{
    if (god_view)
        return;
    if (tex_t* t = wld_explored_tex())
        draw_tex(t, wld_view().map_screen_rect());
}

void wld_scene_t::draw_markers()
{
    using namespace wld_scene_draw_impl;
    if (!(wld_disp_opts & wdo_qst_marks))
        return;
    tex_t* t = texture_if_exists(Str(u"ico/ep"));
    if (t == nullptr)
        return;
    const map_vp_t& v = wld_view();
    for (int32_t id : site_mkrs) {
        const wsite_t* s = site_exact(id);
        if (s == nullptr)
            continue;
        rect_t r = world_kind == wk_generated ? site_rect_gen(*s, v) : site_rect_fixed(*s, v);
        if (world_kind == wk_fixed)
            r = {r.x + r.w / 2 - fixed_mkr / 2, r.y + r.h / 2 - fixed_mkr / 2, fixed_mkr, fixed_mkr};
        draw_tex_pulse_in(t, r, 2, 4);
    }
    for (pt_t c : cell_mkrs)
        draw_tex_pulse_in(t, v.cell_rect(c), 2, 4);
}
