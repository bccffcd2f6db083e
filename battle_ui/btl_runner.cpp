// The battle runner.
#include "battle_ui/btl_runner.h"

#include <algorithm>
#include <cstdio>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/scene.h"
#include "app/sound.h"
#include "base/game_cmd.h"
#include "battle/loop/btl_deploy.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_hp.h"
#include "battle/field/btl_light.h"
#include "battle/loop/btl_loop.h"
#include "battle/field/btl_vis.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/battle_rewards.h"
#include "battle_ui/btl_scene.h"
#include "gui/tale_dlg.h"
#include "items/arena/arn_state.h"
#include "items/arena/arn_tbl.h"
#include "maps/geo.h"
#include "maps/loc_gen.h"
#include "rules/enc_scripted.h"
#include "rules/rconst.h"
#include "units/make/u_encounter_units.h"
#include "units/save/u_game_vars.h"
#include "units/record/u_eqpts.h"
#include "units/party/u_pty.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

// Set at the start of btl_fight and kept after it, so it names the source of the latest fight.
int32_t btl_src = 0;
// Written by btl_set_light while the map is prepared, then copied by btl_fight into the light
// grids' level.
int32_t btl_light = lit_bright;

namespace btl_runner {

// Hook value: the hook's answer, or the neutral one when it is empty.
template <class T, class F>
T hook_or(const F& f, T neutral)
{
    return f ? f() : neutral;
}

// Request sides: a map request's sides held to the size limits, with a message when they were
// outside (a side of 0 or below makes no battlefield).
btl_map_req_t held(const btl_map_req_t& req)
{
    btl_map_req_t r = req;
    // Ordering the two limits first keeps std::clamp valid, since it is undefined when the low
    // bound is above the high one. With limits 20 and 60, a request of 0 x 80 becomes 20 x 60.
    const int32_t lo = std::min(rc::btl_map_sz_lmt_min, rc::btl_map_sz_lmt_max);
    const int32_t hi = std::max(rc::btl_map_sz_lmt_min, rc::btl_map_sz_lmt_max);
    r.w = std::clamp(r.w, lo, hi);
    r.h = std::clamp(r.h, lo, hi);
    if (r.w != req.w || r.h != req.h)
        std::fprintf(stderr, "battle map request %d x %d outside %d..%d: %d x %d used\n", req.w, req.h, lo, hi, r.w,
                     r.h);
    return r;
}

// Map and light: step 2 of the fight, by the map request.
void map_and_light(loc_map_t& map, const btl_map_arg_t& arg)
{
    btl_map_req_t req;
    // A full request wins over the code. In each branch the light is set before the map is built.
    if (arg.req != nullptr) {
        btl_set_light(arg.req->flags);
        btl_run_build_map(map, btl_map_kind_req, held(*arg.req));
        return;
    }
    switch (arg.code) {
    case btl_map_arena: {
        btl_set_light(0x10);
        const arn_run_t& run = arn_state().run;
        const pt_t m{run.map_min_sz, run.map_max_sz};
        const pt_t b = btl_arena_map_bounds(m.x, m.y);
        // Arena sizes that break the rules are replaced by the default bounds here, so the draw
        // below needs no check.
        const sz_t sz = rand_map_sz_in(b.x, b.y, 0);
        req = {sz.w, sz.h, -1, 0};
        btl_run_build_map(map, btl_map_arena, req);
        break;
    }
    case btl_map_world:
        btl_set_light(0x20);
        // The generated world draws its own size for the party's cell.
        if (world_kind != wk_generated) {
            const sz_t sz = rand_btl_map_sz();
            req = {sz.w, sz.h, -2, 0};
        }
        btl_run_build_map(map, btl_map_world, req);
        break;
    case btl_map_local:
        btl_set_light(0x20);
        // The request stays at its defaults, because the local map is cut from the location and
        // takes no size from it.
        btl_run_build_map(map, btl_map_local, req);
        break;
    default:
        // Not a code the callers pass: the arena's plain draw stands in.
        std::fprintf(stderr, "battle map request code %d unknown: a random map\n", arg.code);
        btl_set_light(0x20);
        {
            const sz_t sz = rand_btl_map_sz();
            req = {sz.w, sz.h, -1, 0};
        }
        btl_run_build_map(map, btl_map_kind_req, req);
        break;
    }
}

// Recover the party: step 8 of the fight.
void recover_party()
{
    const int32_t life = game_vars().auto_life;
    const int32_t diff = pty_game_diff();
    for (unit_t* u : plyr_pty().members) {
        // Arena members are healed in full and skip the rest, so auto_life and the difficulty have
        // no effect there.
        if (game_mode == gm_arena) {
            u->heal_full();
            continue;
        }
        // The reset comes first, so btl_recover judges the hit points that the member has after
        // it.
        u->btl_end_reset();
        btl_recover(*u, life, diff);
    }
}

}  // namespace btl_runner

btl_run_hooks_t& btl_run_hooks()
{
    // Made on the first call, so the hooks can be filled during static set-up in any order.
    static btl_run_hooks_t hooks;
    return hooks;
}

int32_t btl_run_ask(const Str& text)
{
    // -1 is the answer that starts the fight; btl_run takes any other as a refusal.
    const auto& h = btl_run_hooks().ask;
    return h ? h(text) : tale_show(text, df_atk_cancel);
}

void btl_run_music(const char16_t* theme)
{
    if (const auto& h = btl_run_hooks().music)
        h(theme);
    else
        music_play_theme(theme);
}

void btl_run_build_map(loc_map_t& map, int32_t kind, const btl_map_req_t& req)
{
    if (const auto& h = btl_run_hooks().build_map) {
        h(map, kind, req);
        return;
    }
    switch (kind) {
    case btl_map_world:
        // A generated world ignores the sides of the request and makes the map itself.
        if (world_kind == wk_generated)
            loc_map_make_btl(map);
        else
            btl_map_make(map, req.w, req.h, req.tpl, req.flags);
        break;
    case btl_map_local: loc_map_cut_btl(map); break;
    default: btl_map_make(map, req.w, req.h, req.tpl, req.flags); break;
    }
}

void btl_run_scene_enter(base_tmap_t& map)
{
    if (const auto& h = btl_run_hooks().scene_enter)
        h(map);
    else
        btl_scene_enter(map);
}

void btl_run_scene_clear()
{
    if (const auto& h = btl_run_hooks().scene_clear_map)
        h();
    else
        btl_scene_clear_map();
}

void btl_run_victory(const enc_spec_t& spec)
{
    if (const auto& h = btl_run_hooks().victory)
        h(spec);
    else
        btl_victory_rewards(spec);
}

void btl_run_defeat(const enc_spec_t& spec)
{
    if (const auto& h = btl_run_hooks().defeat)
        h(spec);
    else
        btl_defeat_msg(spec);
}

bool btl_run_fill(const StrA& key, enc_spec_t& spec, btl_map_req_t& req, const mon_grp_req_t& grp)
{
    const auto& h = btl_run_hooks().fill_scripted;
    // False means that the key gave no encounter; btl_run_key then runs no battle.
    return h ? h(key, spec, req, grp) : enc_fill_scripted(spec, req, key, grp.L, grp.n);
}

int32_t btl_run_bright_pct()
{
    const auto& h = btl_run_hooks().arn_bright_pct;
    return h ? h() : arn_bright_chance_bns();
}

int32_t btl_run_dim_pct()
{
    const auto& h = btl_run_hooks().arn_dim_pct;
    return h ? h() : arn_dim_chance_bns();
}

pt_t btl_arena_map_bounds(int32_t m, int32_t M)
{
    const auto within = [](int32_t v) { return v >= rc::btl_map_sz_lmt_min && v <= rc::btl_map_sz_lmt_max; };
    // The pair is used only when M is set, lies within the limits and is not below m; an m of 0
    // means no smallest side was given. For example m 30 with M 20 fails and falls back to the
    // default sizes.
    if (M != 0 && within(M) && (m == 0 || within(m)) && M >= m)
        // A largest side below the smallest rule size is drawn between the two (the draw swaps).
        return {m == 0 ? rc::btl_map_sz_min : m, M};
    return {rc::btl_map_sz_min, rc::btl_map_sz_max};
}

void btl_set_light(int32_t flags)
{
    const btl_run_hooks_t& h = btl_run_hooks();
    // The bits are tested in the order 0x10, 0x40, 0x20 and the first one set decides, so 0x30
    // acts as 0x10. With none of them set the last light level stays.
    if (flags & 0x10) {
        // Asked in a statement of its own, because C++ does not fix the order in which call
        // arguments are evaluated.
        const int32_t bright = btl_run_bright_pct();
        btl_light = bf_light_roll(bright, btl_run_dim_pct());
    } else if (flags & 0x40) {
        btl_light = bf_light_roll(rc::dgn_lit_1_pct, rc::dgn_lit_2_pct);
    } else if (flags & 0x20) {
        const int32_t hr = btl_runner::hook_or(h.hour, 12);
        // The hours wrap around midnight: 21 to 2 is dark, 3 to 5 and 18 to 20 are dim, 6 to 17 is
        // bright. Without an hour hook 12 is used, which is bright.
        if (hr >= 21 || hr <= 2)
            btl_light = lit_dark;
        else if (hr <= 5 || hr >= 18)
            btl_light = lit_dim;
        else
            btl_light = lit_bright;
    }
}

void btl_recover(unit_t& u, int32_t auto_life, int32_t game_diff)
{
    // Only units at 0 hit points or below are changed.
    if (u.hp > 0)
        return;
    // 64 bits: the absolute value of the lowest int32 does not fit in 32.
    const int64_t max_hp = std::max<int64_t>(u.drv[drv_max_hp], 0);
    // -1 stands for no recovery; if it survives the rules below, the unit's hit points stay as
    // they are.
    int64_t hp = -1;
    if (auto_life > 0) {
        hp = auto_life;
    } else if (auto_life < 0) {
        // A negative auto_life is a divisor of the maximum: -4 with 50 gives 12. With a maximum of
        // 3 the quotient is 0, which does not count, and the difficulty rule below decides.
        const int64_t q = max_hp / -int64_t(auto_life);
        if (q > 0)
            hp = q;
    }
    if (hp < 0 && game_diff == 1)
        hp = 1;
    // The maximum caps a fixed amount: auto_life 20 on a unit with 15 gives 15.
    if (hp >= 0)
        u.hp = int32_t(std::clamp<int64_t>(hp, 0, max_hp));
}

int32_t btl_fight(unit_grp_t& enemy, btl_map_arg_t map_arg, int32_t src)
{
    namespace br = btl_runner;
    btl_src = src;
    // The map lives only as long as this call, so the battle and the scene, which both work on it,
    // are cleaned up before the return.
    loc_map_t map;
    br::map_and_light(map, map_arg);
    // The set-up builds the light grids at the level the runner chose.
    btl_lit().lvl = btl_light;
    btl_setup(plyr_pty().members, enemy.members, &map);
    no_pc_died = 1;
    btl_run_scene_enter(map);
    const int32_t res = run_battle();
    // Animations still running are waited for before the battle state they show is taken down.
    ani_mgr().wait(0, 0);
    btl_cleanup();
    btl_run_scene_clear();
    br::recover_party();
    return res;
}

int32_t btl_run(const enc_spec_t& spec, btl_map_arg_t map, int32_t src, int32_t flags)
{
    // Declining comes before the ammunition snapshot and the making of units, so it leaves nothing
    // to undo.
    if (!spec.pre_text.empty() && btl_run_ask(spec.pre_text) != -1)
        return btl_res_declined;
    pty_ammo_snapshot();
    std::unique_ptr<unit_grp_t> enemy = enc_make_units(spec);
    const bool boss = (spec.flags & 1u) != 0;
    // The choice is kept for the whole fight, so the main theme returns exactly when the battle
    // theme was started, even if the setting changes meanwhile.
    const bool music = boss ? boss_music : btl_music;
    if (music)
        btl_run_music(u"btl");
    const int32_t res = btl_fight(*enemy, map, src);
    if (music)
        btl_run_music(u"main");
    // The enemy units are freed before the rewards, which work from the spec alone.
    enemy.reset();
    // With bit 0 set the caller gets the bare result: no scene is popped, and rewards, ammunition
    // refill and end commands are left out.
    if ((flags & 1) != 0)
        return res;
    const auto& cur = btl_hooks().scene_current;
    if (cur && cur())
        pop_scene();
    if (res == btl_res::won) {
        btl_run_victory(spec);
        ++plyr_pty().wins;
    } else if (res == btl_res::lost && game_mode != gm_adv) {
        btl_run_defeat(spec);
    }
    // World parties change the rewards for one battle only.
    rwd_globals_reset();
    pty_ammo_refill();
    game_cmd_post(gcmd_btl_end, spec.key, res);
    const std::vector<int32_t> ids = spec.mon_ids();
    game_cmd_post(gcmd_done_kind, gcmd_kind_btl_mons).list = ids;
    game_cmd_post(gcmd_done_kind, gcmd_kind_btl_mons2).list = ids;
    return res;
}

int32_t btl_run_key(const StrA& key, int32_t src)
{
    enc_spec_t spec;
    btl_map_req_t req;
    mon_grp_req_t grp;
    grp.L = btl_runner::hook_or(enc_hooks().pty_avg_ecl, 1);
    grp.n = btl_runner::hook_or(enc_hooks().pty_size, 1);
    // The request is passed by address, so it must outlive the call; being a local of this
    // function, it does.
    if (btl_run_fill(key, spec, req, grp))
        return btl_run(spec, &req, src, 0);
    // Without an encounter the end command is still posted and the result is won, but no rewards
    // are given and wins is not raised.
    game_cmd_post(gcmd_btl_end, 2);
    return btl_res::won;
}

int32_t btl_run_local(const enc_spec_t& spec, pt_t enemy_cell, int32_t src, int32_t flags)
{
    const auto& cell = loc_gen_hooks().loc_party_cell;
    // The start cells hold for this battle only. They are reset after btl_run returns, a declined
    // fight included, so that the next battle does not start from them.
    btl_start_cells = {cell ? cell() : pt_none, enemy_cell};
    const int32_t res = btl_run(spec, btl_map_local, src, flags);
    btl_start_cells = {pt_none, pt_none};
    return res;
}
