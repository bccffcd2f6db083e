/*
 * Plays what the player sees and hears of a battle: hit-point floaters, missiles, effect pictures,
 * moving units and the gliding turn mark. The small wrappers at the top call a function from the
 * shared btl_ani() record when one is set there, and otherwise the scene or the application layer.
 * play_act_ani runs a whole action in order, with waits so that missiles land before the effects
 * start. Unit steps and the turn mark both run on ani_timed_steps, which follows the clock, and
 * publish their progress through the unit's draw_ofs and the record's mark fields.
 */
#include "battle_ui/btl_ani.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/ani.h"
#include "app/clock.h"
#include "app/draw.h"
#include "app/sound.h"
#include "app/tex.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "base/utf.h"
#include "battle/loop/btl_loop.h"
#include "battle/loop/btl_state.h"
#include "battle/loop/btl_hooks.h"
#include "battle/field/btl_vis.h"
#include "battle_ui/combat_feedback.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/main_ui.h"
#include "gui/wnd.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/cond.h"
#include "rules/dmg.h"
#include "rules/pwr.h"
#include "rules/vocab.h"
#include "units/combat/u_atk_record.h"
#include "units/combat/u_act_props.h"
#include "units/combat/u_dmg.h"
#include "units/record/u_unit.h"

btl_ani_t& btl_ani()
{
    // One record for the whole program: it holds both the replaceable functions and the marker
    // state that moves write while they run.
    static btl_ani_t rec;
    return rec;
}

bool btl_ani_cell_rect(pt_t cell, rect_t& out)
{
    // When the result is false the rectangle must not be used; callers here then skip the picture.
    const auto& f = btl_ani().cell_rect;
    return f ? f(cell, out) : btl_scene_cell_rect(cell, out);
}

void btl_ani_wait_ms(int32_t ms)
{
    if (const auto& f = btl_ani().wait_ms)
        f(ms);
    else
        btl_scene_wait_ms(ms);
}

void btl_ani_view_cell(pt_t cell)
{
    if (const auto& f = btl_ani().view_cell)
        f(cell);
    else
        btl_scene_view_cell(cell);
}

bool btl_ani_pic_exists(const Str& name)
{
    const auto& f = btl_ani().image_exists;
    return f ? f(name) : image_exists(name);
}

void btl_ani_add_text(const Str& text, pt_t pt, uint32_t colour, int32_t flags)
{
    if (const auto& f = btl_ani().add_text)
        f(text, pt, colour, flags);
    else
        ani_add_text(text, pt, colour, 0, uint32_t(flags));
}

namespace btl_ani_impl {

// Blocking: the bit the scene waits for.
constexpr uint32_t ani_blocking = btl_ani_blocking;
// Flash frames of a hit-point change.
constexpr int32_t flash_frames = 12;

// Block rectangle: the cells from a to b (inclusive) as one rectangle.
bool block_rect(pt_t a, pt_t b, rect_t& out)
{
    rect_t ra, rb;
    if (!btl_ani_cell_rect(a, ra) || !btl_ani_cell_rect(b, rb))
        return false;
    // Spans from the left top of a to the right bottom of b, so a must be the upper left cell.
    // With 32-pixel cells at x 100 and x 132 the width is 132 + 32 - 100 = 64.
    out = {ra.x, ra.y, rb.x + rb.w - ra.x, rb.y + rb.h - ra.y};
    return true;
}

pt_t centre(const rect_t& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Ray: a touch action of range 2 or more that uses no missile.
bool is_ray(const act_t& a, const unit_t* u) { return a.pre_vs == 8 && a.u_rng(u, false) >= 2 && !a.is_ranged(); }

// Healing entry: the first condition entry is one that restores hit points.
bool heal_entry(const act_t& a)
{
    // Must come first, since front() on an empty list is undefined.
    if (a.conds.empty())
        return false;
    const Str& k = cond_by_id(a.conds.front().id).k;
    return k.len() >= 4 && k.mid(0, 4) == Str(u"heal");
}

// Weapon word of a weapon group ("" for groups without one).
const char16_t* wpn_word(int32_t grp)
{
    // Groups without a word give an empty string, not null, so act_missile_pic_grp can test the
    // first character.
    switch (grp) {
    case 1: case 2: return u"sword";
    case 3: case 4: return u"axe";
    case 5: case 6: case 7: return u"hammer";
    case 9: return u"spear";
    case 10: return u"arrow";
    case 11: return u"bolt";
    case 12: return u"bullet";
    default: return u"";
    }
}

}  // namespace btl_ani_impl

namespace bai = btl_ani_impl;

void btl_ani_sound(const Str& name)
{
    if (const auto& f = btl_ani().sound)
        f(name);
    else
        play_sound(name.c_str(), 0);
}

void btl_wait_blocking()
{
    if (const auto& f = btl_ani().wait_blocking)
        f();
    else
        btl_scene_wait_blocking();
}

Str hp_floater_text(const dmg_res_t& r, uint32_t& colour)
{
    // The sign tells the direction: an amount of -7 is healing and reads "+7", and none of the
    // damage icons apply to it.
    if (r.amount < 0) {
        colour = fb_green;
        return str_fmt(u"+%d", -r.amount);
    }
    colour = (r.flags & hpf_crit) ? 0xffffa500u : fb_red;
    Str t = str_fmt(u"%d", r.amount);
    // The part counted separately follows in brackets: amount 12 with apart 5 reads "12 (-5)".
    if (r.apart != 0)
        t += str_fmt(u"<c=a> (-%d)</c>", r.apart);
    const auto icon = [&](const char16_t* img) { t += mk_icon(img, nullptr, 16); };
    if (r.flags & hpf_sneak)
        icon(u"powers/sa");
    if (r.flags & hpf_prc)
        icon(u"powers/prc_dmg");
    if (r.flags & hpf_blunt)
        icon(u"powers/zbm_blunt");
    // At most one of these two icons is shown, and the maximum one wins when both flags are set.
    if (r.flags & hpf_max)
        icon(u"powers/zbm_max_dmg");
    else if (r.flags & hpf_ch)
        icon(u"powers/zbm_ch_dmg");
    return t;
}

void hp_floaters(unit_t& u, const dmg_res_t& r)
{
    // A change the player cannot see gives no sound, flash or text, so nothing reveals the unit.
    if (!btl_player_sees(u.pos))
        return;
    uint32_t colour = 0;
    const Str text = hp_floater_text(r, colour);
    if (r.amount < 0) {
        btl_ani_sound(u"hp_heal");
        // The flash needs animations switched on; the sound and the floating text do not.
        if (act_ani)
            u.heal_flash = bai::flash_frames;
    } else {
        btl_ani_sound(u"hp_dmg");
        if (act_ani) {
            rect_t rr;
            // A hit of 0 still flashes the unit but draws no blood.
            if (r.amount > 0 && btl_ani_cell_rect(u.pos, rr))
                ani_play_fx(u"blood", rr, 0);
            u.hit_flash = bai::flash_frames;
        }
    }
    btl_float_txt(text, u, colour, (r.flags & hpf_crit) ? 23 : 22);
}

void add_unit_ani(unit_t& u)
{
    if (!btl_player_sees(u.pos))
        return;
    auto a = std::make_unique<custom_ani_t>();
    a->kind = 4;
    // The animation keeps the bare pointer, so the unit must stay alive until the animation is
    // done. The cell is copied instead, which keeps the picture where the unit stood at the time
    // of the call.
    const unit_t* up = &u;
    const pt_t cell = u.pos;
    a->fn = [up, cell](custom_ani_t& self) {
        if (self.elapsed >= 0.5) {
            self.done = true;
            return;
        }
        rect_t r;
        // While the cell has no rectangle nothing is drawn, but the elapsed time still ends the
        // animation.
        if (!btl_ani_cell_rect(cell, r))
            return;
        btl_draw_layer().unit(*up, r, 0xff000000u);
        if (tex_t* t = texture_if_exists(Str(u"effects/death")))
            draw_tex(t, r);
    };
    ani_mgr().add(std::move(a));
}

Str act_fx_pic(const act_t& a, const unit_t* u)
{
    // The first match wins, from the most specific to the most general: a picture named after the
    // action, the kind of attack, the damage type, the shape, the first condition, and last a good
    // or bad default. Moving a test changes the picture of the actions that satisfy several of
    // them.
    const Str own = str_fmt(u"effects/%s", a.k);
    if (btl_ani_pic_exists(own))
        return own;
    if (a.atk == atk_kind::melee)
        return Str(u"effects/_wpn_m");
    if (a.atk == atk_kind::ranged)
        return Str(u"effects/_wpn_r");
    if (a.atk == atk_kind::manoeuvre)
        return Str(u"effects/_cm");
    if (a.flags & 0x200000u)
        return Str(u"effects/_mus");
    const bool ray = bai::is_ray(a, u);
    const int32_t aoe = a.u_aoe(u);
    const int32_t dt = a.dmg_type(u);
    if (dt != 0) {
        // The ray form is tested before the spray form, so an action that meets both uses the ray
        // picture.
        const char16_t* form = ray ? u"_dt1_ray_" : aoe == -2 ? u"_dt2_spray_" : u"_dt_";
        return str_fmt(u"effects/%s%s", Str(form), dmg_type_by_id(dt).k);
    }
    const bool detect = (a.tgt_flags & 1) != 0;
    if (ray)
        return Str(u"effects/_dt0_ray");
    if (aoe == -2)
        return Str(detect ? u"effects/_dt0_spray_detect" : u"effects/_dt0_spray");
    if (detect)
        return Str(u"effects/_dt0_circle_detect");
    // Healing entries are passed over here so that they reach their own picture below.
    if (!a.conds.empty() && !bai::heal_entry(a)) {
        const int32_t c = a.conds.front().id;
        // The condition's own picture is used if there is one; otherwise its good or bad nature
        // picks the default.
        const Str pic = str_fmt(u"effects/_cond_%s", cond_by_id(c).k);
        if (btl_ani_pic_exists(pic))
            return pic;
        return Str(cond_is_good(c) ? u"effects/_pwr_good" : u"effects/_pwr_bad");
    }
    if (bai::heal_entry(a))
        return Str(u"effects/_dt_heal");
    return Str(a.is_hostile() ? u"effects/_pwr_bad" : u"effects/_pwr_good");
}

Str act_missile_pic(const act_t& a, const itm2_t* itm)
{
    // No item, or an empty one, gives group 0, which has no weapon word, so the picture then comes
    // from the damage type.
    return act_missile_pic_grp(a, itm != nullptr && itm->id != 0 ? itm->tmpl().sub : 0);
}

Str act_missile_pic_grp(const act_t& a, int32_t wpn_grp)
{
    const Str own = str_fmt(u"missiles/%s", a.k);
    if (btl_ani_pic_exists(own))
        return own;
    if (a.atk == atk_kind::ranged) {
        const char16_t* w = bai::wpn_word(wpn_grp);
        if (*w != 0)
            return str_fmt(u"missiles/_wpn_%s", Str(w));
    }
    const uint32_t t = a.dmgs.empty() ? 0u : a.dmgs.front().types;
    // The types are a bit mask and the lowest set bit picks the picture: 0b1000 gives type 3, and
    // 0b1010 gives type 1. An empty mask is turned into -1 first, because counting the zeros of 0
    // would give 32.
    const int32_t dt = t == 0 ? -1 : std::countr_zero(t);
    return str_fmt(u"missiles/_dt_%s", dmg_type_by_id(dt).k);
}

void btl_missile(const unit_t& u, pt_t cell, const Str& pic)
{
    rect_t from, to;
    // A larger unit shoots from the middle of its block: size 2 at (5,5) covers the cells up to
    // (6,6). Sizes below 1 count as a single cell.
    const int32_t n = std::max(1, u.size());
    if (!bai::block_rect(u.pos, {u.pos.x + n - 1, u.pos.y + n - 1}, from) || !btl_ani_cell_rect(cell, to))
        return;
    auto m = std::make_unique<missile_ani_t>();
    // The flag makes btl_wait_blocking wait for this missile. Adding it returns at once, so
    // several missiles can be in flight together before one wait.
    m->flags = bai::ani_blocking;
    m->img = pic;
    m->start = bai::centre(from);
    m->end = bai::centre(to);
    ani_mgr().add(std::move(m));
}

void btl_missile_itm(const unit_t& u, const act_t& a, const itm2_t* itm, pt_t cell)
{
    btl_missile(u, cell, act_missile_pic(a, itm));
}

void btl_missile_order(const unit_t& u, const btl_order_t& o)
{
    // Orders whose power is not an action show nothing. No item is passed, so the picture does not
    // depend on a weapon.
    if (const act_t* a = pwr_by_id(o.id).as_act())
        btl_missile_itm(u, *a, nullptr, {o.x, o.y});
}

void btl_fx(const unit_t& u, const act_t& a, const rect_t& from, const rect_t& to, int32_t scale)
{
    const Str pic = act_fx_pic(a, &u);
    if (pic.empty())
        return;
    // Rays and sprays travel from one rectangle to the other; other effects play in place on the
    // target, apart from damage type 6 below, which also takes the moving path.
    const bool moving = bai::is_ray(a, &u) || a.u_aoe(&u) == -2;
    const Str name = pic.mid(8, pic.len() - 8);  // the image animations add "effects/" themselves
    if (!moving && a.dmg_type(&u) != 6) {
        ani_play_fx(name, to, bai::ani_blocking);
        return;
    }
    // This call is given the full picture path, unlike ani_play_fx above, which gets the shortened
    // name.
    ani_add_moving_imgs(pic, bai::ani_blocking, bai::centre(from), bai::centre(to), scale);
}

void btl_cell_fx(const Str& pic, pt_t cell)
{
    rect_t r;
    if (!btl_log_is_on() || !btl_ani_cell_rect(cell, r))
        return;
    // Callers name the effect with or without its folder; the image animation adds the folder.
    const std::u16string_view dir = u"effects/";
    // substr stops at the end of a shorter name, so a name of fewer than 8 characters simply
    // compares unequal.
    const bool has_dir = pic.view().substr(0, dir.size()) == dir;
    ani_play_fx(has_dir ? pic.mid(int32_t(dir.size()), pic.len() - int32_t(dir.size())) : pic, r, bai::ani_blocking);
}

void u_act_feedback(unit_t& u, int32_t act)
{
    const act_t* a = pwr_by_id(act).as_act();
    if (a == nullptr)
        return;
    // Played before the animation test, so the sound is heard even with animations off.
    act_snd(u, *a);
    rect_t r;
    if (!act_ani || !btl_ani_cell_rect(u.pos, r))
        return;
    // Start and target are the same rectangle, so even a moving effect stays on the unit.
    btl_fx(u, *a, r, r, btl_ts);
    btl_wait_blocking();
}

void act_ani_out_btl(unit_t& u, int32_t pwr)
{
    const act_t* a = pwr_by_id(pwr).as_act();
    const main_ui_t& ui = main_ui();
    // Only a unit on screen gets a picture; the sound has played either way.
    if (!act_ani || a == nullptr || ui.last_unit != &u || ui.u_pnl == nullptr ||
        !ui.u_pnl->shown())
        return;
    const Str pic = act_fx_pic(*a, &u);
    constexpr int32_t pfx = 8;  // "effects/": the image animations add it themselves
    if (pic.len() <= pfx)
        return;
    const rect_t p = ui.u_pnl->rect();
    // The picture is the largest square that fits, centred sideways and aligned to the top. A
    // panel 400 wide and 300 high gives side 300 and a left offset of 50.
    const int32_t side = std::min(p.w, p.h);
    // Flag 0 means that nothing waits for this picture.
    ani_play_fx(pic.mid(pfx, pic.len() - pfx), rect_t{p.x + (p.w - side) / 2, p.y, side, side}, 0);
}

namespace btl_ani_impl {

// The acting unit's rectangle (its whole block of cells).
bool unit_rect(const unit_t& u, rect_t& out)
{
    const int32_t n = std::max(1, u.size());
    return block_rect(u.pos, {u.pos.x + n - 1, u.pos.y + n - 1}, out);
}

// Speed divisor of the point animation: 1 at speed 7 or more, 2 at 5 and 6, 4 below.
int32_t speed_div() { return spd_ani_lv >= 7 ? 1 : spd_ani_lv >= 5 ? 2 : 4; }

}  // namespace btl_ani_impl

void play_act_ani(unit_t& u, const btl_order_t& o, const atk_info_t& r, const std::vector<pt_t>& cells)
{
    if (o.flags & 0x1000000u)  // a quiet order shows nothing
        return;
    const act_t* a = pwr_by_id(o.id).as_act();
    if (a == nullptr)
        return;
    const pt_t at{o.x, o.y};
    const itm2_t* itm = r.hand;
    // 1. A main-hand weapon with a range shoots first.
    const act_t* shot = pwr_by_id(3).as_act();
    if (o.arg == 1201 && shot != nullptr) {
        const itm2_t& mh = u.eqpts.slot_itm(0);
        // The template is read only for a filled slot, and a weapon without a range skips this
        // shot.
        if (mh.id != 0 && mh.tmpl().wpn.rng > 0) {
            atk_snd(u, *shot, &mh);
            if (act_ani) {
                btl_missile_itm(u, *shot, &mh, at);
                // Waiting here lets the first shot land before the order's own sound and missiles
                // begin.
                btl_wait_blocking();
            }
        }
    }
    // 2. The action's sound.
    atk_snd(u, *a, itm);
    // 3. Missiles.
    const bool area = a->is_area(&u);
    // An area action sends one missile to its target cell; others send one to each cell. They are
    // all added before the single wait, so they fly at the same time.
    if (act_ani && a->is_ranged()) {
        if (area)
            btl_missile_itm(u, *a, itm, at);
        else
            for (pt_t c : cells)
                btl_missile_itm(u, *a, itm, c);
        btl_wait_blocking();
    }
    // 4. Fire bursts.
    if (area && (o.id == 148 || o.id == 182))
        btl_ani_sound(u"exp_fire");
    // 5. The effect pictures.
    if (!act_ani)
        return;
    // What follows is pictures only. The sounds above have been played even when animations are
    // off.
    rect_t from;
    if (!bai::unit_rect(u, from))
        return;
    const int32_t aoe = a->u_aoe(&u);
    rect_t to;
    if (area) {
        pt_t c = at;
        int32_t rad = aoe;
        // With -1 the area is centred on the unit and its range serves as the radius, but a range
        // of 64 or more is drawn with radius 12. Range 3 at (10,10) covers cells 7 to 13 each way.
        if (aoe == -1) {
            c = u.pos;
            const int32_t rng = a->u_rng(&u, false);
            rad = rng < 64 ? rng : 12;
        }
        if (bai::block_rect({c.x - rad, c.y - rad}, {c.x + rad, c.y + rad}, to))
            btl_fx(u, *a, from, to, btl_ts);
    } else if (aoe == -2) {
        // A spray runs from the unit towards the last cell of the list, or the ordered cell if the
        // list is empty. Its scale is the range in pixels: range 6 with 32-pixel tiles gives 192.
        const pt_t last = cells.empty() ? at : cells.back();
        if (btl_ani_cell_rect(last, to))
            btl_fx(u, *a, from, to, a->u_rng(&u, false) * btl_ts);
    } else {
        for (pt_t c : cells)
            if (btl_ani_cell_rect(c, to))
                btl_fx(u, *a, from, to, btl_ts);
    }
    // 6.
    btl_wait_blocking();
}

void ani_timed_steps(int32_t steps, int32_t step_ms, const std::function<void(int32_t done)>& show,
                     const std::function<void(int32_t ms)>& wait)
{
    if (steps <= 0)
        return;
    const uint32_t t0 = tick_count();
    int64_t shown = 0;
    for (int64_t calls = 0;; ++calls) {
        // The steps whose time is over, and at least one a frame.
        const int64_t done = std::max<int64_t>(calls, step_ms > 0 ? int64_t(tick_count() - t0) / step_ms : calls);
        if (done >= steps)
            break;
        shown = done + 1;
        show(int32_t(shown));
        if (wait)
            wait(step_ms);
    }
    // What the skipped last steps do is done all the same (a scroll's moves add up).
    if (shown < steps)
        show(steps);
}

void btl_focus_move(const unit_t* from, const unit_t* to)
{
    btl_ani_t& rec = btl_ani();
    rect_t a, b;
    // Both ends need a rectangle, so no glide starts from or to a cell that has none, and the mark
    // fields stay untouched.
    if (!ani_cur_u_mark || from == nullptr || to == nullptr || !btl_ani_cell_rect(from->pos, a) ||
        !btl_ani_cell_rect(to->pos, b))
        return;
    // The size is nonzero just while the mark glides; the last line sets it back to 0.
    rec.mark_sz = btl_ts;
    rec.mark_pt = {a.x, a.y};
    {
        // The point animation: its time grows with the distance, in steps of 10 ms.
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        // A distance of 500 pixels takes 0.05 s at divisor 1, so 5 steps, and 0.2 s at divisor 4,
        // so 20 steps.
        const double dur = std::sqrt(dx * dx + dy * dy) * 0.0001 * bai::speed_div();
        // The tiny subtraction keeps a rounding error from turning exactly 5 steps into 6. For a
        // distance of 0 the result is 0 steps, so the lambda is not called and never divides by a
        // zero duration.
        const int32_t steps = int32_t(std::ceil(dur / 0.01 - 1e-9));
        ani_timed_steps(steps, 10, [&](int32_t done) {
            // The first step shows the starting point and the last one stops short of the end, so
            // the exact target is set after the loop.
            const double e = (done - 1) * 0.01;
            rec.mark_pt = {a.x + int32_t(dx * e / dur), a.y + int32_t(dy * e / dur)};
        }, btl_ani_wait_ms);
    }
    rec.mark_pt = {b.x, b.y};
    rec.mark_sz = 0;
}

int32_t ani_step_px(int32_t lv, int32_t t)
{
    // Pixels per 10 ms step for tile size t. With 32-pixel tiles, levels 2 to 7 give 1, 1, 2, 4, 8
    // and 32; other levels give 1. The minimum of 1 matters for small tiles, where level 3 at size
    // 16 would give 0 and the caller divides by the result.
    int32_t s = 1;
    switch (lv) {
    case 2: s = t < 64 ? 1 : 2; break;
    case 3: s = t / 32; break;
    case 4: s = t / 16; break;
    case 5: s = t / 8; break;
    case 6: s = t / 4; break;
    case 7: s = t; break;
    default: break;
    }
    return std::max(1, s);
}

bool btl_step_move(unit_t& u, pt_t to, int32_t flags)
{
    btl_ani_t& rec = btl_ani();
    // Read before the move and returned at the end, so the caller learns whether the player saw
    // the starting cell.
    const bool seen_from = btl_player_sees(u.pos);
    if (!seen_from)
        rec.unseen = &u;
    // Flag 4 skips the glide. Otherwise it runs if the player sees either end, so a unit stepping
    // into or out of sight is shown.
    if ((flags & 4) == 0 && (seen_from || btl_player_sees(to))) {
        const int32_t s = ani_step_px(spd_ani_lv, btl_ts);
        // The longer axis sets the length, so a diagonal step takes as long as a straight one.
        const int32_t n = std::max(std::abs(to.x - u.pos.x), std::abs(to.y - u.pos.y));
        const int32_t dx = (to.x > u.pos.x) - (to.x < u.pos.x), dy = (to.y > u.pos.y) - (to.y < u.pos.y);
        const bool cur = btl_cur_u() == &u;
        // Steps of s pixels every 10 ms until the offset covers n cells, timed by the clock.
        const int32_t steps = (n * btl_ts + s - 1) / s;
        ani_timed_steps(steps, 10, [&](int32_t done) {
            // The offset is computed from the step number, not added up, so skipped steps lose no
            // distance.
            u.draw_ofs = {dx * s * done, dy * s * done};
            if (cur)
                rec.cur_mark = u.draw_ofs;
        }, btl_ani_wait_ms);
    }
    // The offset is relative to u.pos, which this function does not change; moving the unit to the
    // new cell is left to the caller.
    u.draw_ofs = {0, 0};
    rec.cur_mark = {-1, -1};
    return seen_from;
}

void btl_lunge(unit_t& u, const btl_order_t& o)
{
    const act_t* a = pwr_by_id(o.id).as_act();
    if (!act_ani || a == nullptr)
        return;
    // Melee attacks and manoeuvres lunge, except for the actions with ids 57 and 105.
    const bool melee = (a->atk == atk_kind::melee && a->id != 57) || (a->atk == atk_kind::manoeuvre && a->id != 105);
    if (!melee)
        return;
    const int32_t dx = o.x - u.pos.x, dy = o.y - u.pos.y;
    // Half a tile for each cell of distance: with 32-pixel tiles, a target one cell to the right
    // gives {16, 0}. The offset is still set on return, and the current unit's mark gets the same
    // one so that it stays with the picture.
    u.draw_ofs = {btl_ts / 2 * dx, btl_ts / 2 * dy};
    if (btl_cur_u() == &u)
        btl_ani().cur_mark = u.draw_ofs;
}
