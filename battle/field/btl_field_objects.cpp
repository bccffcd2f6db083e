/*
 * Keeps the battle's light and darkness objects in one shared vector, which every function here
 * reads or changes. A power either adds an object or puts its conditions on a unit; the round tick
 * then expires objects and moves wandering lights, and the toggle flips an off flag on objects or
 * on carried conditions. Code here that alters this state calls btl_light_update afterwards, so
 * the lighting follows the list. Drawing and the switchable light queries only read it.
 */
#include "battle/field/btl_field_objects.h"

#include <algorithm>

#include "app/draw.h"
#include "app/tex.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_vis.h"
#include "gui/log.h"
#include "maps/map_opts.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/pwr_scale.h"
#include "units/combat/u_conds.h"
#include "units/record/u_unit.h"

namespace btl_bfo {

// Function codes of the object powers.
constexpr int32_t func_light = 80;  // light
constexpr int32_t func_dark = 81;   // darkness
// Condition flag of a carried light switched off.
constexpr int32_t cf_lit_off = 0x800;

// The object vector.
std::vector<bfo_t> g_objs;

// Switchable: an object power of function code 80 or 81 whose "flags2" has bit 3.
bool switchable(int32_t pwr)
{
    const Pwr& p = pwr_by_id(pwr);
    return (p.func == func_light || p.func == func_dark) && (p.flags2 & pwf2_switchable) != 0;
}

// Carries switchable light: the unit holds one of the switchable light conditions.
bool carries_switchable(const unit_t& u, const std::vector<int32_t>& conds)
{
    return std::any_of(conds.begin(), conds.end(), [&](int32_t id) { return u.conds.has(id); });
}

// Same side: both units exist and stand on one side.
bool same_side(const unit_t* a, const unit_t* b)
{
    return a != nullptr && b != nullptr && a->btl.side == b->btl.side;
}

// Log succeeded: "succeeded" and ". " into the pending log.
void log_succeeded()
{
    log_buf() += txt_by_key(u"succeeded");
    log_buf() += u". ";
}

// Object duration: the duration of the first condition the power gives its creator; 10000 when it
// gives none or that is below 1.
int32_t obj_dur(unit_t* creator, int32_t pwr)
{
    // Only the first condition counts, even if the power gives several. The fallback of 10000 is
    // also the threshold at which bfo_round_tick stops counting, so such an object never runs out.
    std::vector<cond_app_t> apps;
    pwr_cond_apps(apps, creator, pwr, 0);
    if (apps.empty() || apps.front().dur < 1)
        return 10000;
    return apps.front().dur;
}

// Wandering light move: the object's new cell from its ring around it, cells the creator's side
// never saw first, then cells it does not see now, then the others; false when none qualifies.
bool wander(bfo_t& o, int32_t r)
{
    const base_tmap_t* m = btl_st().map;
    if (m == nullptr || o.creator == nullptr)
        return false;
    // Squared distances bound the ring, both ends included. With r = 5 the limits are 4 and 25:
    // offset (1,1) gives 2 and is too near, (2,0) and (3,4) fit, (4,4) gives 32 and is too far.
    // With r below 2 the inner limit is 0, so the object's own cell qualifies too.
    const int64_t inner = int64_t(r / 2) * (r / 2), outer = int64_t(r) * r;
    const int32_t side = o.creator->btl.side;
    std::vector<pt_t> groups[3];
    for (int32_t dy = -r; dy <= r; ++dy)
        for (int32_t dx = -r; dx <= r; ++dx) {
            const int64_t d2 = int64_t(dx) * dx + int64_t(dy) * dy;
            if (d2 < inner || d2 > outer)
                continue;
            const pt_t c{o.x + dx, o.y + dy};
            // The bounds tests come first so that fly_pass_at is asked only about cells on the
            // map.
            if (c.x < 0 || c.y < 0 || c.x >= m->params.sz.w || c.y >= m->params.sz.h || m->fly_pass_at(c.x, c.y) == 6)
                continue;
            // With god_view set, every cell stays in this last group and the move has no
            // preference for unseen ground.
            int32_t g = 2;
            if (god_view == 0) {
                if (!btl_explored_by_side(c, side))
                    g = 0;
                else if (!btl_seen_by_side(c, side))
                    g = 1;
            }
            groups[g].push_back(c);
        }
    // Shuffling makes the front cell a random pick within its group, while the order of the groups
    // still decides first.
    for (auto& g : groups)
        vec_shuffle(g);
    for (const auto& g : groups)
        if (!g.empty()) {
            o.x = g.front().x;
            o.y = g.front().y;
            return true;
        }
    return false;
}

}  // namespace btl_bfo

bfo_hooks_t& bfo_hooks()
{
    static bfo_hooks_t h;
    return h;
}

std::vector<bfo_t>& bf_objs()
{
    // This is the live vector, so a reference to an element may dangle once an object is added or
    // erased.
    return btl_bfo::g_objs;
}

const std::vector<int32_t>& bfo_pwrs()
{
    static const std::vector<int32_t> ids = {fid::pwr_obj_523, fid::pwr_obj_light_597, fid::pwr_obj_598,
                                             fid::pwr_obj_599, fid::pwr_obj_525, fid::pwr_obj_dark_524,
                                             fid::pwr_obj_dark_526};
    return ids;
}

void bfo_create(unit_t* creator, int32_t pwr, pt_t cell, unit_t* t)
{
    namespace bb = btl_bfo;
    // Power 597 always becomes an object, even when aimed at a unit. Power 598 goes onto a unit of
    // either side, the remaining powers only onto one of the creator's side; otherwise the object
    // lies on the cell.
    if (t != nullptr && pwr != fid::pwr_obj_light_597 && (bb::same_side(t, creator) || pwr == fid::pwr_obj_598)) {
        pwr_apply_conds(creator, *t, pwr);
    } else {
        bb::g_objs.push_back({pwr, bb::obj_dur(creator, pwr), 0, cell.x, cell.y, creator});
    }
    bb::log_succeeded();
    btl_light_update();
}

void bfo_round_tick()
{
    namespace bb = btl_bfo;
    bool gone = false;
    // Walking backwards lets the erase below shift only elements already handled. The test
    // precedes the decrement, so an empty list ends the loop at once.
    for (size_t i = bb::g_objs.size(); i-- > 0;) {
        bfo_t& o = bb::g_objs[i];
        if (o.dur >= 10000)
            continue;
        // The count drops before the test: a duration of 3 survives two ticks and ends on the
        // third. The name is logged before the erase, which invalidates o.
        if (--o.dur < 1) {
            log_buf() += str_fmt(txt_by_key(u"s_x_disappeared").c_str(), pwr_name_markup(o.pwr, 0));
            log_flush();
            bb::g_objs.erase(bb::g_objs.begin() + std::ptrdiff_t(i));
            gone = true;
        }
    }
    const act_t* wl = pwr_by_id(fid::pwr_obj_light_597).as_act();
    const int32_t r = wl != nullptr ? wl->u_rng(nullptr, false) : 0;
    bool moved = false;
    // Wandering runs after the expiry pass, so a light that has just run out neither moves nor
    // logs a move.
    for (bfo_t& o : bb::g_objs) {
        if (o.pwr != fid::pwr_obj_light_597 || o.creator == nullptr)
            continue;
        if (bb::wander(o, r)) {
            log_buf() += str_fmt(txt_by_key(u"s_x_moved").c_str(), pwr_name_markup(o.pwr, 0));
            log_flush();
            moved = true;
        }
    }
    // A light or darkness that ran out must not stay on the map until the next move.
    if (moved || gone)
        btl_light_update();
}

void bfo_toggle(unit_t* actor, pt_t cell, unit_t* t)
{
    namespace bb = btl_bfo;
    bool any = false;
    if (t != nullptr && bb::same_side(t, actor)) {
        for (const int32_t id : light_src_conds())
            if (cond_app_t* c = t->conds.find(id)) {
                // Each matching condition flips by itself, so two carried lights in opposite
                // states swap rather than align.
                c->flags ^= bb::cf_lit_off;
                any = true;
            }
        if (any) {
            btl_light_update();
            // The hook is optional and is skipped while unset.
            if (const auto& f = bfo_hooks().refresh_unit)
                f(*t);
            bb::log_succeeded();
        }
        return;
    }
    for (bfo_t& o : bb::g_objs)
        if (o.x == cell.x && o.y == cell.y && bb::switchable(o.pwr)) {
            o.flags ^= bfo_off;
            any = true;
        }
    if (any) {
        btl_light_update();
        bb::log_succeeded();
    }
}

std::vector<int32_t> light_src_conds()
{
    std::vector<int32_t> out;
    // Derived from bfo_pwrs, so a switchable power added to that list is covered here as well.
    for (const int32_t p : bfo_pwrs())
        if (btl_bfo::switchable(p))
            out.push_back(pwr_cond_id(p));
    return out;
}

bool bf_has_switchable_light(const unit_t& u)
{
    namespace bb = btl_bfo;
    // An object anywhere on the field is enough, whoever created it; only carried lights are
    // limited to the side of u.
    if (std::any_of(bb::g_objs.begin(), bb::g_objs.end(), [](const bfo_t& o) { return bb::switchable(o.pwr); }))
        return true;
    const std::vector<int32_t> conds = light_src_conds();
    const auto& us = btl_st().units;
    return std::any_of(us.begin(), us.end(), [&](const unit_t* o) {
        return o != nullptr && o->btl.side == u.btl.side && bb::carries_switchable(*o, conds);
    });
}

bool bf_switchable_light_at(const unit_t& u, pt_t cell, const unit_t* t)
{
    namespace bb = btl_bfo;
    for (const bfo_t& o : bb::g_objs)
        if (o.x == cell.x && o.y == cell.y && bb::switchable(o.pwr))
            return true;
    return t != nullptr && t->btl.side == u.btl.side && bb::carries_switchable(*t, light_src_conds());
}

Str bfo_img(const bfo_t& o, int32_t map_w)
{
    Str s = u"effects/_bfo_";
    s += pwr_by_id(o.pwr).k;
    if (o.pwr == fid::pwr_obj_598) {
        // Picks one of three pictures by cell, so an object keeps its look between frames. On a
        // map 20 wide, cell (4,3) gives 64 and the suffix "_1". Adding 3 before the second
        // remainder keeps the result within 0 to 2 even for a negative n.
        const int64_t n = int64_t(map_w) * o.y + o.x;
        s += str_fmt(u"_%d", int32_t(((n % 3) + 3) % 3));
    }
    return s;
}

void bfo_draw(const rect_t& view, pt_t org, int32_t cell_px)
{
    if (god_view != 0)
        return;
    const base_tmap_t* m = btl_st().map;
    const int32_t map_w = m != nullptr ? m->params.sz.w : 0;
    for (const bfo_t& o : btl_bfo::g_objs) {
        // The right and bottom edges are exclusive: a view at x = 10 with width 5 covers columns
        // 10 to 14.
        if (o.x < view.x || o.y < view.y || o.x >= view.x + view.w || o.y >= view.y + view.h)
            continue;
        const rect_t r{org.x + o.x * cell_px, org.y + o.y * cell_px, cell_px, cell_px};
        draw_tex_aligned(get_texture(bfo_img(o, map_w)), r, 4096);
        if ((o.flags & bfo_off) != 0)
            draw_tex_aligned(get_texture(u"effects/_bfo_off"), r, 4096);
    }
}
