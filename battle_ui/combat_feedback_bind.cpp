/*
 * Connects the rule code's hooks to the feedback, log and animation functions, so that the rules
 * can report events without calling the interface directly. One call fills the hooks of powers,
 * units, conditions, battle, damage, actions, item use and movement. The lambdas capture nothing
 * and mostly reorder or fix arguments, so they hold no state and depend on no object's lifetime.
 */
#include "battle/orders/btl_act_ctx.h"
#include "battle/orders/btl_itm_use.h"
#include "battle/resolve/btl_dmg.h"
#include "battle/loop/btl_hooks.h"
#include "battle/field/btl_move.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/combat_feedback.h"
#include "gui/log.h"
#include "units/combat/u_conds.h"
#include "units/powers/u_pwr_q.h"
#include "units/u_hooks.h"

void combat_feedback_bind()
{
    u_pwr_q_hooks_t& q = u_pwr_q_hooks();
    // The hook passes the unit first, but btl_float_txt takes the text first; the lambda swaps
    // them.
    q.btl_float_txt = [](unit_t& u, const Str& text, uint32_t colour, int32_t flags) {
        btl_float_txt(text, u, colour, flags);
    };
    q.log_new_line = [] { log_nl(); };
    q.log_add = [](const Str& text) { btl_log_add(text); };
    // The same text is floated and logged; with fb_white the log line gets a full stop but no
    // colour tag.
    unit_hooks().float_text = [](unit_t& u, const Str& text) { btl_msg_u_dot(text, text, u, fb_white, 22); };
    u_cond_hooks_t& c = u_cond_hooks();
    c.float_over = [](unit_t& u, const Str& text, uint32_t colour) { btl_float_txt(text, u, colour, 22); };
    // The applied condition is handed on as the cond_inst_t that btl_announce_cond expects.
    c.announce = [](unit_t& u, const cond_app_t& app, uint32_t colour) { btl_announce_cond(app, u, colour); };
    c.cond_save = [](unit_t& u, int32_t def_idx, int32_t dc, int32_t bonus, int32_t pwr) {
        return cond_save_throw(u, def_idx, dc, bonus, pwr);
    };
    btl_hooks_t& b = btl_hooks();
    b.float_txt = [](unit_t& u, const Str& text, uint32_t colour, int32_t flags) {
        btl_float_txt(text, u, colour, flags);
    };
    b.msg_u = [](unit_t& u, const Str& text, uint32_t colour, int32_t flags) { btl_msg_u(text, u, colour, flags); };
    b.add_unit_ani = [](unit_t& u) { add_unit_ani(u); };
    b.act_feedback = [](unit_t& u, int32_t act) { u_act_feedback(u, act); };
    btl_dmg_hooks().hp_floaters = [](unit_t& u, const dmg_res_t& r) { hp_floaters(u, r); };
    act_hooks().play_act_ani = [](unit_t& u, const btl_order_t& o, const atk_info_t& r,
                                  const std::vector<pt_t>& cells) { play_act_ani(u, o, r, cells); };
    itm_use_hooks().act_ani = [](unit_t& u, int32_t pwr) { act_ani_out_btl(u, pwr); };
    btl_move_hooks_t& m = btl_move_hooks();
    // The two movement hooks are separate: one animates the step, the other handles a unit coming
    // into view.
    m.step_ani = [](unit_t& u, pt_t to) { btl_step_move(u, to, 0); };
    m.into_view = [](unit_t& u) { btl_into_view(u); };
}
