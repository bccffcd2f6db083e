/*
 * Draws the small signs over unit sprites and portraits: health bar, condition and aura icons,
 * weapon, class, level-up and load marks, as well as the unit pictures and number labels. The two
 * overlay functions are the usual way in: they store the wanted sign bits in cur_signs, work out
 * one sign size and call the single marks, several of which test those bits. Output goes to the
 * shared battle draw layer as named pictures, fills and text. Drawing mostly leaves the unit
 * unchanged, but the health bar also advances the unit's pending health animation.
 */
#include "battle_ui/u_signs.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>

#include "app/cycles.h"
#include "app/frame_timer.h"
#include "app/tex.h"
#include "base/align.h"
#include "base/num.h"
#include "base/str_fmt.h"
#include "battle/field/btl_aura.h"
#include "battle/loop/btl_state.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/btl_vp.h"
#include "items/itm.h"
#include "rules/cond.h"
#include "rules/enc.h"
#include "rules/rconst.h"
#include "rules/vocab.h"
#include "units/save/u_game_vars.h"
#include "units/progress/u_cls.h"
#include "units/make/u_names.h"
#include "units/record/u_opts.h"
#include "units/make/u_pics.h"
#include "units/stats/u_stat_q.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"

// Sign bits of the overlay being drawn. The marks that test it use whatever was set last, so set
// it before calling one of them directly.
int32_t cur_signs = 0;

namespace {

constexpr uint32_t sgn_white = 0xFFFFFFFF;
// Effect mode of the pulsing aura pictures.
constexpr uint32_t fx_aura_pulse = 0x1000;
// Unit flag: the battle AI plays this unit of the player's.
constexpr uint32_t uf_ai_ally = 0x400;
// Item types of a weapon and a shield; the weapon group of bare hands.
constexpr int32_t it_wpn = 1, it_shd = 2, wg_unarmed = 13;
// Slots: main hand, off hand, the further weapon slots.
constexpr int32_t sl_main = 0, sl_off = 1, sl_wpn_first = 2, sl_wpn_last = 5;
// Seconds a pending change stays still before it runs down.
constexpr double hp_ani_hold = 0.5;

// A fixed picture looked up once (again after the image cache was emptied).
struct sgn_pic_t {
    const char16_t* name;
    tex_t* t;
};
// Each place of use gets its own static holder, built once from the first name it sees, so the
// name must be a constant. Names built at run time go through named_pic().
#define SGN_PIC(var, name)              \
    static kept_tex_t var##_kept(name); \
    const sgn_pic_t var{name, var##_kept.get()}

// A picture by a built name, fetched each time from the image cache.
void named_pic(const Str& name, tex_t* t, const rect_t& r, uint32_t tint = sgn_white, uint32_t fx = 0)
{
    btl_draw_layer().pic(name.c_str(), t, r, tint, fx);
}

// Aura picture cache entry: both names and their textures of one cache epoch.
struct aura_pics_t {
    Str eff, ico;
    tex_t* te = nullptr;
    tex_t* ti = nullptr;
    uint32_t epoch = 0;
};

const aura_pics_t& aura_pics(int32_t pwr)
{
    static std::map<int32_t, aura_pics_t> cache;
    aura_pics_t& a = cache[pwr];
    // A new entry has epoch 0 and is filled at once; later the textures are fetched again only
    // when the image cache has moved to another epoch. The returned reference stays valid as the
    // map grows, since std::map does not move its entries.
    if (a.epoch == 0 || a.epoch != img_cache_epoch()) {
        a.eff = aura_eff_path(pwr);
        a.ico = aura_icon_path(pwr);
        a.te = get_texture(a.eff);
        a.ti = get_texture(a.ico);
        a.epoch = img_cache_epoch();
    }
    return a;
}

// One condition icon square on its background, "off" over a switched-off condition.
void cond_square(int32_t id, bool off, const rect_t& q)
{
    btl_draw_layer().fill(q, sgn_col::bar_bg);
    const Str path = cond_icon_path(id);
    named_pic(path, texture_or_placeholder(path), q);
    if (off) {
        SGN_PIC(p_off, u"ico/off");
        btl_draw_layer().pic(p_off.name, p_off.t, q, sgn_white, 0);
    }
}

// The marks with their sign size given: a sprite's come from the tile size, a portrait's from
// its height.
void auto_btl_mark_s(const unit_t& u, const rect_t& r, int32_t s);
void lvup_marks_s(const unit_t& u, const rect_t& r, int32_t s);
void load_mark_s(const unit_t& u, const rect_t& r, int32_t s);
void wpn_marks_s(const unit_t& u, const rect_t& r, int32_t s);

// The player's marks: automatic battle, level-up and load; none for other sides.
void player_marks(const unit_t& u, const rect_t& r, int32_t s)
{
    // Side 0 is the player's.
    if (u.btl.side != 0)
        return;
    auto_btl_mark_s(u, r, s);
    lvup_marks_s(u, r, s);
    load_mark_s(u, r, s);
}

bool is_aura_pwr(int32_t pwr)
{
    using namespace btl_aura;
    return std::find(rc::aura_pwrs.begin(), rc::aura_pwrs.end(), pwr) != rc::aura_pwrs.end() ||
           std::find(std::begin(cond_aura_ids), std::end(cond_aura_ids), pwr) != std::end(cond_aura_ids);
}

// Scales to the full width first and falls back to the full height when that is too tall: a 64 by
// 128 picture in a 64 by 64 box becomes 32 by 64, 16 pixels in from the left. Empty sizes give an
// empty rectangle, which also avoids dividing by zero.
rect_t fit_in(sz_t t, const rect_t& r, bool bottom)
{
    if (t.w <= 0 || t.h <= 0 || r.w <= 0 || r.h <= 0)
        return {r.x, r.y, 0, 0};
    int64_t w = r.w, h = int64_t(t.h) * r.w / t.w;
    if (h > r.h) {
        h = r.h;
        w = int64_t(t.w) * r.h / t.h;
    }
    const int32_t x = r.x + int32_t((r.w - w) / 2);
    const int32_t y = bottom ? r.y + r.h - int32_t(h) : r.y + int32_t((r.h - h) / 2);
    return {x, y, int32_t(w), int32_t(h)};
}

}  // namespace

// A quarter of the height, at most 16: 40 gives 10, and 64 or more gives 16. Heights below 4 give
// 0, on which the callers draw nothing or leave before dividing.
int32_t sign_size(int32_t h) { return std::clamp(h / 4, 0, 16); }

int32_t sign_tile_size() { return std::clamp(btl_ts, 32, 128); }

void spr_overlays(unit_t& u, const rect_t& r)
{
    cur_signs = sprt_flags;
    // Sprite signs are sized from the clamped tile size, not from r, so they stay legible when
    // tiles are small.
    const int32_t s = sign_size(sign_tile_size());
    spr_hp_bar(u, r);
    u_conds_column(u, r.x + r.w - s, r.y);
    u_aura_mark(u, r.x, r.y);
    wpn_marks_s(u, r, s);
    player_marks(u, r, s);
}

void face_overlays(const unit_t& u, const rect_t& r, int32_t signs)
{
    // Portraits get only the weapon, class and player marks; the health bar, conditions and aura
    // belong to sprites.
    cur_signs = signs;
    const int32_t s = sign_size(r.h);
    wpn_marks_s(u, r, s);
    player_marks(u, r, s);
}

void spr_hp_bar(unit_t& u, const rect_t& r) { spr_hp_bar_dt(u, r, frame_dt()); }

void spr_hp_bar_dt(unit_t& u, const rect_t& r, double dt)
{
    if ((cur_signs & sgn::hp) == 0)
        return;
    btl_draw_layer_t& L = btl_draw_layer();
    const int32_t T = sign_tile_size();
    // The bar is 2 pixels high inside a frame that reaches 2 pixels past each end: for a tile size
    // of 64 the frame is 56 wide and the bar 52.
    const int32_t W = T - 12;
    const int32_t by = r.y + r.h - 4;
    L.fill({r.x + 4, r.y + r.h - 6, T - 8, 6}, sgn_col::bar_frame);
    L.fill({r.x + 6, by, W, 2}, sgn_col::bar_bg);
    const int64_t f = int64_t{u.hp} + u.tmp_hp;
    // With nothing left the bar stays empty, and the pending change is neither drawn nor run down.
    if (f < 1)
        return;
    const int64_t M = u.drv[drv_max_hp];
    // Without a maximum there is no scale: a full bar and nothing measured against it.
    if (M < 1) {
        L.fill({r.x + 6, by, W, 2}, u_side_colour(u));
        return;
    }
    // Temporary points count towards the length: 20 points plus 6 temporary of 40 fill 26 * 52 /
    // 40 = 33 pixels, and the cap keeps a total above the maximum inside the bar.
    const int32_t len = f >= M ? W : int32_t(f * W / M);
    L.fill({r.x + 6, by, len, 2}, u_side_colour(u));
    if (u.tmp_hp > 0) {
        // Painted over the right end of the filled part: 6 temporary points of 40 take 7 of the 33
        // pixels.
        const int32_t t = int32_t(std::min<int64_t>(int64_t{u.tmp_hp} * W / M, W));
        L.fill({r.x + 6 + len - t, by, t, 2}, sgn_col::tmp_hp);
    }
    if (!hp_bar_ani || u.hp_anim == 0)
        return;
    u.hp_anim_t += dt;
    const int64_t c = u.hp_anim;
    // The change is drawn within the bar's frame.
    if (c < 0) {
        // A loss extends to the right of the fill, showing what was just there: a change of -10
        // with a maximum of 40 is 13 pixels, limited to the empty part of the bar.
        const int32_t m = int32_t(std::min<int64_t>(-c * W / M, W - len));
        L.fill({r.x + 6 + len, by, m, 2}, sgn_col::loss);
    } else {
        // A gain lies over the right end of the fill, because current health already includes it.
        const int32_t m = int32_t(std::min<int64_t>(c * W / M, len));
        L.fill({r.x + 6 + len - m, by, m, 2}, sgn_col::gain);
    }
    if (u.hp_anim_t > hp_ani_hold) {
        // After the hold, each call removes about one pixel's worth of points, at least 1: a
        // maximum of 520 over 52 pixels drops 10 per call. The pace therefore follows the number
        // of calls, not dt.
        const int64_t p = std::max<int64_t>(M / W, 1);
        // Stops at 0 instead of changing sign: -7 with a step of 10 becomes 0.
        u.hp_anim = c < 0 ? (c + p >= 0 ? 0 : int32_t(c + p)) : (c - p <= 0 ? 0 : int32_t(c - p));
    }
}

void u_conds_column(const unit_t& u, int32_t x, int32_t y)
{
    if ((cur_signs & sgn::conds) == 0)
        return;
    const int32_t T = sign_tile_size();
    const int32_t s = sign_size(T);
    if (s < 1)
        return;
    // The column holds as many squares as fit the tile: 4 for a tile size of 64, 8 for 128.
    // Conditions are placed first, and the unit's battle effects share what is left, so any
    // overflow is not shown.
    const int32_t n = T / s;
    int32_t i = 0;
    for (const auto& [id, app] : u.conds.conds) {
        if (i >= n)
            return;
        cond_square(id, (app.flags & cif_off) != 0, {x, y + i * s, s, s});
        ++i;
    }
    for (const u_eff_t& e : u.btl.effs) {
        if (i >= n)
            return;
        const rect_t q{x, y + i * s, s, s};
        btl_draw_layer().fill(q, sgn_col::bar_bg);
        const aura_pics_t& a = aura_pics(e.id);
        named_pic(a.ico, a.ti != nullptr ? a.ti : null_texture(), q);
        ++i;
    }
}

// Unlike u_conds_column(), this does not test cur_signs, takes its size from the height of r, hugs
// the right edge and shows conditions only.
void u_conds_column_bar(const unit_t& u, const rect_t& r)
{
    const int32_t s = sign_size(r.h);
    if (s < 1)
        return;
    const int32_t n = r.h / s;
    int32_t i = 0;
    for (const auto& [id, app] : u.conds.conds) {
        if (i >= n)
            return;
        cond_square(id, (app.flags & cif_off) != 0, {r.x + r.w - s, r.y + i * s, s, s});
        ++i;
    }
}

void conds_column(const std::vector<int32_t>& ids, const rect_t& r)
{
    const int32_t s = sign_size(r.h);
    if (s < 1)
        return;
    const size_t n = size_t(r.h / s);
    // Takes bare condition ids, so no square is marked as switched off; ids beyond the height of r
    // are dropped.
    for (size_t i = 0; i < ids.size() && i < n; ++i)
        cond_square(ids[i], false, {r.x + r.w - s, r.y + int32_t(i) * s, s, s});
}

// Drawn whatever cur_signs holds; only a unit without an aura is skipped. The tile size is at
// least 32, so the mark is 8 to 16 pixels.
void u_aura_mark(const unit_t& u, int32_t x, int32_t y)
{
    u_aura_t a;
    if (!u_aura_of(u, a))
        return;
    const int32_t T = sign_tile_size();
    const int32_t q = std::min(T / 4, 16);
    SGN_PIC(io, u"ico/_io_16");
    btl_draw_layer().pic(io.name, io.t, {x, y, q, q}, sgn_white, 0);
    const aura_pics_t& p = aura_pics(a.id);
    named_pic(p.eff, p.te, {x, y, q, q}, sgn_white, fx_aura_pulse);
}

void u_aura_effect(const unit_t& u, const rect_t& r)
{
    u_aura_t a;
    if (!u_aura_of(u, a))
        return;
    const aura_pics_t& p = aura_pics(a.id);
    named_pic(p.eff, p.te, r, sgn_white, fx_aura_pulse);
}

void u_auto_btl_mark(const unit_t& u, const rect_t& r) { auto_btl_mark_s(u, r, sign_size(r.h)); }

void u_lvup_marks(const unit_t& u, const rect_t& r) { lvup_marks_s(u, r, sign_size(r.h)); }

void u_load_mark(const unit_t& u, const rect_t& r) { load_mark_s(u, r, sign_size(r.h)); }

void u_wpn_marks(const unit_t& u, const rect_t& r) { wpn_marks_s(u, r, sign_size(r.h)); }

namespace {

void auto_btl_mark_s(const unit_t& u, const rect_t& r, int32_t s)
{
    if ((cur_signs & sgn::auto_btl) == 0 || (u.flags & uf_ai_ally) == 0)
        return;
    if (s < 1)
        return;
    SGN_PIC(ab, u"ico/auto_btl_16");
    // Sits in the bottom left corner, tinted by whether the game-wide us_ais_on switch is set.
    btl_draw_layer().pic(ab.name, ab.t, {r.x, r.y + r.h - s, s, s}, game_vars().us_ais_on != 0 ? sgn_col::ai_on : sgn_col::ai_off, 0);
}

void lvup_marks_s(const unit_t& u, const rect_t& r, int32_t s)
{
    if (s < 1)
        return;
    rect_t q{r.x + r.w - s, r.y, s, s};
    if ((cur_signs & sgn::lvup) != 0 && can_lv_up(u)) {
        SGN_PIC(lv, u"ico/lvup_16");
        btl_draw_layer().pic(lv.name, lv.t, q, sgn_white, 0);
        // The skill point mark goes below the level-up mark when that one is drawn, and otherwise
        // takes its place in the corner.
        q.y += s;
    }
    if ((cur_signs & sgn::skl_pts) != 0 && u.skl_pts > 0) {
        SGN_PIC(sk, u"ico/lvup_skl_16");
        btl_draw_layer().pic(sk.name, sk.t, q, sgn_white, 0);
    }
}

void load_mark_s(const unit_t& u, const rect_t& r, int32_t s)
{
    if ((cur_signs & sgn::load) == 0 || u.eqpts.load_cat < 2)
        return;
    static kept_tex_t icons[4] = {kept_tex_t(u"ico/load_light"), kept_tex_t(u"ico/load_medium"),
                                  kept_tex_t(u"ico/load_heavy"), kept_tex_t(u"ico/load_over")};
    // Categories below 2 have already returned, and higher ones are capped at 4, so the index
    // below runs from 1 to 3 and the first icon is not reached from here.
    const int32_t lv = std::min(u.eqpts.load_cat, 4);
    if (s < 1)
        return;
    const Str name = str_fmt(u"ico/%s", load_type_by_id(lv).k);
    named_pic(name, icons[lv - 1].get(), {r.x, r.y + r.h - s, s, s});
}

}  // namespace

Str wpn_mark_name(const unit_t& u, int32_t slot)
{
    const itm2_t& it = u.eqpts.itm_at(slot);
    // An empty main hand still shows the bare hands icon, while any other empty slot gives an
    // empty name.
    if (it.id == 0)
        return slot == sl_main ? str_fmt(u"ico/wg_%d_16", wg_unarmed) : Str();
    const itm_t& tp = it.tmpl();
    if (tp.t == it_wpn)
        return str_fmt(u"ico/wg_%d_16", tp.sub);
    if (tp.t == it_shd)
        return Str(u"ico/wg_shd_16");
    return Str();
}

int32_t thrown_slot(const unit_t& u)
{
    // Hands are searched before the further slots and have stricter terms: a weapon there must be
    // throwable, not ranged, and have enh above 0. In slots 2 to 5 a throwable weapon is enough.
    // The result is -1 when neither search finds one.
    for (int32_t sl : {sl_main, sl_off}) {
        const itm2_t& it = u.eqpts.itm_at(sl);
        if (it.id == 0 || it.tmpl().t != it_wpn)
            continue;
        const uint32_t f = it.tmpl().wpn.wflags;
        if (it.enh > 0 && (f & wf_throw_any) != 0 && (f & wf_rng) == 0)
            return sl;
    }
    for (int32_t sl = sl_wpn_first; sl <= sl_wpn_last; ++sl) {
        const itm2_t& it = u.eqpts.itm_at(sl);
        if (it.id != 0 && it.tmpl().t == it_wpn && (it.tmpl().wpn.wflags & wf_throw_any) != 0)
            return sl;
    }
    return -1;
}

namespace {

void wpn_marks_s(const unit_t& u, const rect_t& r, int32_t s)
{
    if (s < 1)
        return;
    btl_draw_layer_t& L = btl_draw_layer();
    SGN_PIC(io, u"ico/_io_16");
    // This square walks down the left edge: class, weapons, then thrown weapon. Each of the first
    // two moves it down only when its bit is set, so the marks close up without gaps.
    rect_t q{r.x, r.y, s, s};
    if ((cur_signs & sgn::cls) != 0) {
        const int32_t c = u_main_cls(u);
        L.pic(io.name, io.t, q, sgn_white, 0);
        named_pic(str_fmt(u"clss/cls_%d_32", c), get_icon_texture(str_fmt(u"clss/cls_%d", c), 32), q);
        q.y += s;
    }
    if ((cur_signs & sgn::wpns) != 0) {
        L.pic(io.name, io.t, q, sgn_white, 0);
        const itm2_t& off = u.eqpts.itm_at(sl_off);
        const itm2_t& main = u.eqpts.itm_at(sl_main);
        const bool off_shd = off.id != 0 && off.tmpl().t == it_shd;
        const bool main_shd = main.id != 0 && main.tmpl().t == it_shd;
        // The weapon group shares one square, so order decides what lies on top: the shield first,
        // then the off-hand weapon mirrored, then the main hand. A shield in the main hand has
        // already been drawn, so that last step is skipped.
        if (off_shd || main_shd) {
            SGN_PIC(shd, u"ico/wg_shd_16");
            L.pic(shd.name, shd.t, q, sgn_white, 0);
        }
        if (off.id != 0 && off.tmpl().t == it_wpn) {
            const Str n = wpn_mark_name(u, sl_off);
            L.pic_flip(n.c_str(), get_texture(n), q, sgn_white);
        }
        if (!main_shd) {
            const Str n = wpn_mark_name(u, sl_main);
            if (!n.empty())
                named_pic(n, get_texture(n), q);
        }
        q.y += s;
    }
    if ((cur_signs & sgn::thrown) != 0) {
        const int32_t sl = thrown_slot(u);
        if (sl >= 0) {
            L.pic(io.name, io.t, q, sgn_white, 0);
            const Str n = wpn_mark_name(u, sl);
            named_pic(n, get_texture(n), q);
        }
    }
}

}  // namespace

// Returns the power's own number when it is a known aura and 0 otherwise, which the path functions
// turn into a bare prefix without a number.
int32_t aura_num(int32_t pwr) { return is_aura_pwr(pwr) ? pwr : 0; }

Str aura_icon_path(int32_t pwr)
{
    const int32_t n = aura_num(pwr);
    return n == 0 ? Str(u"ico/") : str_fmt(u"ico/ua_%d", n);
}

Str aura_eff_path(int32_t pwr)
{
    const int32_t n = aura_num(pwr);
    return n == 0 ? Str(u"effects/_aura_") : str_fmt(u"effects/_aura_ua_%d", n);
}

void u_picture(const unit_t& u, const rect_t& r, int32_t animate, uint32_t tint)
{
    btl_draw_layer_t& L = btl_draw_layer();
    if ((sprt_flags & sgn::pic_mode) == 1) {
        const Str face = u_face_path(u);
        // Without a portrait name or texture the code goes on to the sprite below, so portrait
        // mode still shows something.
        if (tex_t* t = face.empty() ? nullptr : get_texture(face, tf_no_null)) {
            const rect_t f = fit_in(t->size(), r, false);
            L.pic(face.c_str(), t, f, tint, 0);
            draw_face_border(f, f.h);
            return;
        }
    }
    const Str spr = u_spr_path(u);
    tex_t* t = u_spr_tex(u);
    if (t == nullptr)
        return;
    // Sprites stand on the bottom edge of r, whereas portraits are centred.
    rect_t f = fit_in(t->size(), r, true);
    // The idle movement lowers the top edge by one pixel and shortens the picture by one, so the
    // feet stay in place.
    if (ani_u_idle && (animate & 2) != 0 && blink_on() && f.h > 0) {
        f.y += 1;
        f.h -= 1;
    }
    L.pic(spr.c_str(), t, f, tint, 0);
}

void draw_face_border(const rect_t& r, int32_t size)
{
    SGN_PIC(b40, u"ico/u_face_bdr_40");
    SGN_PIC(b48, u"ico/u_face_bdr_48");
    SGN_PIC(b64, u"ico/u_face_bdr_64");
    // Picks the border by the drawn height: below 48 the 40 pixel one, from 48 to 63 the 48 pixel
    // one, and from 64 the largest.
    const sgn_pic_t& p = size < 48 ? b40 : size < 64 ? b48 : b64;
    btl_draw_layer().pic(p.name, p.t, r, sgn_white, 0);
}

void u_hp_label(const unit_t& u, const rect_t& r)
{
    btl_draw_layer().text(str_fmt(u"<shadow><b>%s", mk_u_hp_txt(u, 3)), r, 0, sgn_col::hp_text, al_hcenter | al_bottom);
}

void num_label(int32_t n, const rect_t& r, int align)
{
    btl_draw_layer().text(str_fmt(u"<shadow> %d ", n), r, 3, sgn_col::num, align);
}

void u_order_label(const unit_t& u, const rect_t& r)
{
    const auto& v = btl_st().units;
    // Matched by address, so u must be the listed unit itself and not a copy. The first in the
    // list is shown as 1, and a unit that is not listed as 0.
    const auto it = std::find(v.begin(), v.end(), &u);
    const int32_t n = it == v.end() ? 0 : int32_t(it - v.begin()) + 1;
    num_label(n, {r.x + 4, r.y + 4, r.w - 8, r.h - 8}, al_left | al_top);
}

void threat_mark(const rect_t& r, int32_t level)
{
    SGN_PIC(th, u"ico/thrt_16");
    rect_t q{0, 0, 16, 16};
    // The 16 pixel square is built at the origin and then moved to the top left of r; its size
    // does not follow r.
    rect_align_ex(q, r, al_left | al_top);
    btl_draw_layer().pic(th.name, th.t, q, enc_lv_colour(level), 0);
}

void view_center_on_cell(btl_vp_t& vp, int32_t x, int32_t y) { btl_vp_center(vp, {x, y}); }
