#include "battle_ui/battle_ui_bind.h"

#include <algorithm>
#include <iterator>

#include "app/scene.h"
#include "battle/field/btl_aura.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_state.h"
#include "battle_ui/act_bar.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/arn_tbl_bind.h"
#include "battle_ui/btl_runner.h"
#include "battle_ui/battle_rewards.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/btl_stats.h"
#include "battle_ui/btl_vp.h"
#include "gui/log.h"
#include "battle_ui/u_signs.h"

namespace {

// The battle scene when it is the current scene; the round loop's calls reach nothing else.
_btl_scene_t* scene()
{
    _btl_scene_t* s = btl_cur_scene();
    return s != nullptr && current_scene() == s ? s : nullptr;
}

}  // namespace

void battle_ui_bind()
{
    btl_rwd_bind();
    btl_stats_bind();
    arn_tbl_bind();
    btl_hooks_t& h = btl_hooks();
    h.scene_current = [] { return scene() != nullptr; };
    h.on_cmd = [](int32_t code) {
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
    // The hovered unit's aura picture: its power and reach, helpful or harmful, songs apart.
    btl_scene_hooks_t& sh = btl_scene_hooks();
    sh.aura_of = [](const unit_t& u, int32_t& pwr, int32_t& radius) {
        u_aura_t a;
        if (!u_aura_of(u, a))
            return false;
        pwr = a.id;
        radius = a.rad;
        return true;
    };
    sh.aura_good = [](int32_t pwr) { return aura_is_good(pwr); };
    sh.aura_song = [](int32_t pwr) {
        return std::find(std::begin(btl_aura::mus_ids), std::end(btl_aura::mus_ids), pwr) != std::end(btl_aura::mus_ids);
    };
    // The signs over every sprite; the hit points under it while Alt is held.
    sh.status_signs = [](unit_t& u, const rect_t& r, bool alt) {
        spr_overlays(u, r);
        if (alt)
            u_hp_label(u, r);
    };
    btl_scene_orders_bind();
    btl_scene_ani_bind();
    act_bar_bind();
    // The runner's battle map is lent to the scene for the battle and taken back after it.
    btl_run_hooks_t& r = btl_run_hooks();
    r.scene_enter = [](base_tmap_t& m) {
        bool made = false;
        _btl_scene_t* s = btl_scene_get(&made);
        s->map = std::unique_ptr<base_tmap_t, map_hold_t>(&m, map_hold_t(false));
        btl_log = Str();
        // Already up from the last battle: pushing it again would leave it, and leaving ends a battle.
        if (current_scene() == s)
            s->resume();
        else
            activate_scene(s);
        s->set_map_size();
        if (const unit_t* u = btl_st().units.empty() ? nullptr : btl_st().units.front())
            btl_vp_center(*s->vp, u->pos);
    };
    r.scene_clear_map = [] {
        if (_btl_scene_t* s = btl_cur_scene()) {
            s->map.reset();
            // The battle's units are freed next: the unit list lets go of them.
            s->rebuild_units();
        }
    };
}
