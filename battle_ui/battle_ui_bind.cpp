/*
 * Connects the battle rules and the round loop to the battle screen by storing lambdas in the hook
 * tables that those modules expose. The hooks that need the scene ask scene() at the moment of the
 * call and hold no pointer, so they do nothing, or give a neutral answer, while another scene is
 * current. Two other binders run first, and the feedback and orders binders run last because they
 * may wrap hooks set here.
 */
#include "battle_ui/battle_ui_bind.h"

#include <algorithm>

#include "app/scene.h"
#include "battle/field/btl_area.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_targeting.h"
#include "battle/field/btl_field_objects.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/resolve/btl_valid.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_state.h"
#include "battle_ui/act_bar.h"
#include "battle_ui/btl_act_menu.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/arn_tbl_bind.h"
#include "battle_ui/battle_rewards.h"
#include "battle_ui/btl_orders.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/main_ui.h"
#include "battle_ui/btl_stats.h"
#include "battle_ui/btl_vp.h"
#include "battle_ui/combat_feedback.h"
#include "gui/log.h"

namespace {

// The battle scene when it is the current scene; the round loop's calls reach nothing else.
_btl_scene_t* scene()
{
    // Both tests are needed: a battle scene can exist while current_scene() names another one, and
    // then the hooks must stay silent.
    _btl_scene_t* s = btl_cur_scene();
    return s != nullptr && current_scene() == s ? s : nullptr;
}

}  // namespace

void battle_ui_bind()
{
    btl_stats_bind();
    arn_tbl_bind();
    btl_area_hooks().cell_eff = btl_cell_fx;
    btl_hooks_t& h = btl_hooks();
    h.scene_current = [] { return scene() != nullptr; };
    h.on_cmd = [](int32_t code) {
        // The code travels as the first field of the message, with the other fields zero and no
        // second argument.
        if (_btl_scene_t* s = scene())
            s->on_cmd(ui_msg_t{uint32_t(code), 0, 0, 0, 0}, nullptr);
    };
    h.on_act_start = [](unit_t& u) {
        if (_btl_scene_t* s = scene())
            s->on_act_start(u);
    };
    h.show_unit_info = [](unit_t& u) {
        if (_btl_scene_t* s = scene())
            s->show_unit_info(u);
    };
    h.step_begin = [](unit_t& u, bool ai) {
        if (_btl_scene_t* s = scene())
            s->step_begin(u, ai);
    };
    h.step_end = [](unit_t& u) {
        if (_btl_scene_t* s = scene())
            s->step_end(u);
    };
    h.clear_notice = [](unit_t&) {
        if (_btl_scene_t* s = scene())
            s->clear_notice();
    };
    h.focus_unit = [](unit_t* prev, unit_t* next) {
        if (_btl_scene_t* s = scene())
            s->focus_unit(prev, next);
    };
    h.rebuild_units = [] {
        if (_btl_scene_t* s = scene())
            s->rebuild_units();
    };
    // What the battle rules ask of the scene: sounds, the unit panel, the hover, the markers over
    // the target cells, and the question before attacks of opportunity.
    act_hooks().play_snd = [](const Str& name) { btl_ani_sound(name); };
    // The sound hook above works without a scene; the markers are refreshed only while the battle
    // scene is current.
    act_hooks().stat_markers = [] {
        if (scene() != nullptr)
            btl_marks_cur();
    };
    bfo_hooks().refresh_unit = [](unit_t&) { main_ui_refresh_unit(); };
    btl_move_hooks().clear_hover = [](unit_t& u) {
        if (_btl_scene_t* s = scene())
            s->clear_hover(&u);
    };
    btl_tgt_hooks_t& tg = btl_tgt_hooks();
    tg.view_cell = [](pt_t cell, pt_t& screen, int32_t& tile) {
        // A false result leaves screen and tile unwritten, so the caller must test it before using
        // them.
        const btl_vp_t* vp = scene() != nullptr ? btl_vp() : nullptr;
        if (vp == nullptr || !btl_cell_in_view(*vp, cell))
            return false;
        const rect_t r = btl_cell_rect(*vp, cell, 1);
        screen = {r.x, r.y};
        tile = r.w;
        return true;
    };
    tg.scene_order = [](int32_t& id, int32_t& arg) {
        // Both outputs are written even when the answer is false. Only the return value tells
        // whether the scene has a usable order, and a selected action of 0 counts as none.
        const btl_plan_t& p = btl_plan();
        id = p.sel_act;
        arg = ord_arg_id(btl_order_t{p.sel_act, p.sel_arg, 0, 0, 0});
        return scene() != nullptr && id != 0;
    };
    valid_hooks().confirm_ao = [](const unit_t&, const std::vector<unit_t*>&) {
        // Without a current scene nobody can be asked, so the answer is yes and the rules carry
        // on.
        _btl_scene_t* s = scene();
        return s == nullptr || s->confirm_ao();
    };
    // The orders' fall-backs, floaters and sounds, and their scene calls; they may wrap what is set above.
    combat_feedback_bind();
    btl_orders_bind();
}
