#include "battle/orders/btl_simple.h"

#include <array>

#include "app/sound.h"
#include "battle/field/btl_aura.h"
#include "battle/orders/btl_act_run.h"
#include "battle/orders/btl_itm_use.h"
#include "battle/loop/btl_loop.h"
#include "battle/field/btl_move.h"
#include "battle/resolve/btl_roll.h"
#include "battle/resolve/btl_valid.h"
#include "battle/field/btl_vis.h"
#include "battle/field/btl_walk.h"
#include "gui/log.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "units/combat/u_conds.h"
#include "units/powers/u_pwr_q.h"

simple_hooks_t& simple_hooks()
{
    static simple_hooks_t h;
    return h;
}

void simple_use_item(unit_t& u, const btl_order_t& o)
{
    if (const auto& f = simple_hooks().use_item_in_btl)
        f(u, o);
    else
        use_item_in_btl(u, o);
}

void simple_end_state(unit_t& u, int32_t cond)
{
    if (const auto& f = simple_hooks().simple_grap_end)
        f(u, cond);
    else
        simple_grap_end(u, cond);
}

void simple_end_spell(unit_t& u, int32_t cond)
{
    if (const auto& f = simple_hooks().simple_cond_end)
        f(u, cond);
    else
        simple_cond_end(u, cond);
}

namespace btl_simple {

// Text: the shown text of a key.
Str tx(const char16_t* key)
{
    return get_text(key).n;
}

// Seen: the player sees the unit's cell, so its lines and sounds are given.
bool seen(const unit_t& u)
{
    return btl_seen_by_player(u.pos);
}

// Line: "name text. " logged and flushed.
void line(const unit_t& u, const Str& text)
{
    log_buf() += str_fmt(u"%s %s%s", btl_u_name(u), text, Str(u". "));
    log_flush();
}

// Swap the weapon set: the set of the argument made current, with its line.
void swap_wpns(unit_t& u, int32_t set)
{
    u.eqpts.set_wpn_set(set);
    if (!seen(u))
        return;
    ui_play_snd("simple_swap_wpn", 0);
    log_buf() += str_fmt(u"%s %s: %s%s", btl_u_name(u), tx(u"swp_wpn"), u.eqpts.wpn_set_names(u.eqpts.cur_set()),
                         Str(u". "));
    log_flush();
}

// End the turn: the stance the action points left allow, with its line.
void end_turn(unit_t& u)
{
    const int32_t s = u_defend_cond(u);
    if (s != 0) {
        cond_give_self(s, u, 0, 0, 0);
        if (seen(u)) {
            ui_play_snd("simple_end_turn", 0);
            line(u, tx(s == fid::cond_full_def ? u"do_def_full" : u"do_def"));
        }
    } else if (seen(u)) {
        line(u, tx(u"do_def_0"));
    }
}

// Effect table: the four knock-back entries, read from "effs" on first use.
struct eff_tbl_t {
    bool made = false;
    std::array<eff_t, 4> e;
};
eff_tbl_t& effs()
{
    static eff_tbl_t t;
    return t;
}

}  // namespace btl_simple

bool do_simple_act_t::run()
{
    namespace bs = btl_simple;
    unit_t& u = *actor;
    const btl_order_t& o = order;
    if (!act_is_simple(o.id)) {
        res |= ar_refused;
        return false;
    }
    if (o.id == fid::pwr_ord_swap_wpns) {
        // A set outside the four would reach places beyond the backup weapons.
        if (o.arg < -3 || o.arg > 3) {
            res |= ar_refused;
            return false;
        }
        const int32_t cur = u.eqpts.cur_set();
        if (o.arg == cur || o.arg == -2) {
            if (const auto& f = u_pwr_q_hooks().btl_float_txt)
                f(u, bs::tx(u"cur_wpn"), 0xFFEE3366u, 22);
            return false;
        }
    }
    res |= act_precheck(u, o);
    if (res & ar_refused)
        return false;
    if (!(res & ar_used_up)) {
        const act_hooks_t& ah = act_hooks();
        if (ah.announce_act)
            ah.announce_act(u, o);
        switch (o.id) {
        case fid::pwr_ord_move:
            res |= u_walk_path(u, {o.x, o.y}, o.flags);
            if (res & ar_refused)
                return false;
            break;
        case fid::pwr_ord_swap_wpns:
            bs::swap_wpns(u, ord_arg_id(o));
            break;
        case fid::pwr_ord_use_itm:
            simple_use_item(u, o);
            break;
        case fid::pwr_ord_delay:
            btl_delay_turn(u);
            if (bs::seen(u))
                bs::line(u, bs::tx(u"do_wait"));
            break;
        case fid::pwr_ord_end_turn:
            bs::end_turn(u);
            break;
        case fid::pwr_ord_end_state:
            simple_end_state(u, ord_arg_id(o));
            break;
        case fid::pwr_ord_end_spell:
            simple_end_spell(u, ord_arg_id(o));
            break;
        default:
            break;
        }
        if (ah.after_act)
            ah.after_act(u, o);
    }
    act_time_use(u, o);
    return !(res & ar_used_up);
}

bool do_simple_act(unit_t& u, const btl_order_t& o)
{
    do_simple_act_t c(u, o);
    return c.run();
}

bool u_has_end_act_cond(const unit_t& u)
{
    return u.conds.first_of(conds_end_act) != 0;
}

bool u_has_end_spl_cond(const unit_t& u)
{
    return u.conds.first_of(conds_end_spl) != 0;
}

Str cond_end_text(int32_t id, bool third)
{
    return str_cat(str_cat(btl_simple::tx(third ? u"s_ends" : u"s_end"), pm_wsp), cond_by_id(id).n);
}

Str cond_dismiss_text(int32_t id, bool third)
{
    return str_cat(str_cat(btl_simple::tx(third ? u"s_dismisses" : u"s_dismiss"), pm_wsp), cond_by_id(id).n);
}

int32_t u_defend_cond(const unit_t& u)
{
    // Condition flag 0x20: the unit is not in control of itself.
    if (!u.conds.can_act() || (u.conds.flags & 0x20u) != 0 || u.conds.has(fid::cond_gripping))
        return 0;
    if (u.btl.act_lv == 4)
        return fid::cond_full_def;
    if (u.btl.act_lv == 3)
        return fid::cond_def;
    return 0;
}

void u_queue_order(unit_t& u, const btl_order_t& o)
{
    u.btl.orders.push_back(o);
}

const eff_t& kb_effect(int32_t idx)
{
    btl_simple::eff_tbl_t& t = btl_simple::effs();
    if (!t.made) {
        t.e = {eff_t("", 0), eff_t("kb", 5), eff_t("kbo1", 5), eff_t("kbo2", 5)};
        std::vector<text2_t*> recs;
        for (eff_t& e : t.e)
            recs.push_back(&e);
        lua_read_text_table(u"effs", recs, false);
        t.made = true;
    }
    // A negative index would read before the table.
    return t.e[idx >= 0 && idx <= 3 ? size_t(idx) : 0];
}

void kb_effects_reset()
{
    btl_simple::effs().made = false;
}

void kb_apply(const kb_rec_t& r, unit_t& a, unit_t& t)
{
    if (r.bns != roll_none) {
        const eff_t& e = kb_effect(r.idx);
        if (!chk_log_rnd(e.n, r.bns, t.def(e.def))) {
            log_buf() += str_fmt(u"%s %s %s. ", btl_u_name(t), btl_simple::tx(u"resist"), e.n);
            return;
        }
    }
    kb_push(r.idx, a, t);
}

void kb_push(int32_t idx, unit_t& a, unit_t& t)
{
    if (idx < 1 || idx > 3)
        return;
    {
        // The steps read the search grid, which still holds the last mover's costs.
        const bf_fog_off_t fog_off;
        bf_set_move_costs(t, mv_mode::walking);
    }
    u_knock_back(a, t, idx == 3 ? 2 : 1);
    // Knocked down even when a wall or the border stopped the push.
    if (idx >= 2)
        cond_give(fid::cond_prone, &a, t, 0, 8, 0);
}
