// One battle in a real window from a seed: the program's start-up, a random party the player
// commands and an encounter built for it, fought on a random battle map. At each player turn it
// prints every unit's cell and its screen centre (and the free cells next to the current unit) and
// the action bar's buttons, and the rows of a popup menu once it shows, so a script can click
// them; after each order every unit's hit points; the result at the end.
// Usage: btl_try SEED [LEVEL] [SIZE], run from the program folder. With BTL_TRY_PACE set the
// party plays automatically and each order prints its timing ("pace" lines, tools/pace.sh); with
// BTL_TRY_PACE=16 the frames run on a clock that only the frame's own waits move, so that every
// frame keeps the 16 ms pace whatever the machine, and the times are those of such frames.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/clock.h"
#include "app/hooks.h"
#include "app/platform_sdl.h"
#include "app/run_loop.h"
#include "app/startup.h"
#include "base/path.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "battle/ai/btl_ai.h"
#include "battle/loop/btl_hooks.h"
#include "battle/orders/btl_act_run.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_query.h"
#include "battle/loop/btl_state.h"
#include "battle_ui/act_bar.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_orders.h"
#include "battle_ui/btl_runner.h"
#include "battle_ui/btl_scene.h"
#include "game_startup.h"
#include "gui/menu.h"
#include "items/itm2.h"
#include "rules/enc.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "units/progress/u_lv_dev.h"
#include "units/party/u_pty.h"
#include "units/make/u_random_pcs.h"
#include "units/make/u_ready_pcs.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace {

// Name: the unit's name as UTF-8, spaces kept out so a script splits lines on blanks.
std::string name_of(const unit_t& u)
{
    std::string s = utf8_from_wcs(u.name.view());
    for (char& c : s)
        if (c == ' ')
            c = '_';
    return s.empty() ? "-" : s;
}

// Window point of a logical point: the scaled interface draws in logical pixels that the renderer
// stretches over the window.
pt_t to_window(pt_t p)
{
    if (SDL_Renderer* rd = sdl_renderer()) {
        int wx = p.x, wy = p.y;
        SDL_RenderLogicalToWindow(rd, float(p.x), float(p.y), &wx, &wy);
        int ox = 0, oy = 0;
        if (SDL_Window* w = sdl_window())
            SDL_GetWindowPosition(w, &ox, &oy);
        p = {wx + ox, wy + oy};
    }
    return p;
}

// The action bar's buttons of a unit's first page: index, entry id and screen centre (the bar
// shows the unit once its turn has begun).
void print_bar(const unit_t& u)
{
    act_bar_t* bar = main_ui_act_bar();
    if (bar == nullptr)
        return;
    for (int32_t i = 0; i < bar->slots() && i < bar->count() && i < u_actbar_t::n_ents; ++i) {
        const act_ent_t r = u.act_bar.ents[size_t(i)];
        if (r.id == 0)
            continue;
        const rect_t b = bar->item_rect(i);
        const pt_t s = to_window({b.x + b.w / 2, b.y + b.h / 2});
        std::printf("bar %d id %d screen %d %d\n", i, r.id, s.x, s.y);
    }
    // The tool bar's actions button beside the bar (it shows once the player's wait begins).
    _btl_scene_t* sc = btl_cur_scene();
    if (sc != nullptr && sc->btn_act_grp != nullptr) {
        const wnd_t& b = *sc->btn_act_grp;
        const pt_t s = to_window({b.x + b.w / 2, b.y + b.h / 2});
        std::printf("actions button screen %d %d\n", s.x, s.y);
    }
}

// Screen centre of a cell in the battle scene, in display pixels: the scaled interface draws in
// logical pixels that the renderer stretches over the window.
pt_t centre(_btl_scene_t& sc, pt_t c)
{
    const rect_t r = sc.cell_rect(c);
    return to_window({r.x + r.w / 2, r.y + r.h / 2});
}

// The popup menu's lists once each shows: each row's screen centre and caption ("menu row i screen
// x y caption" for the first list, "menu sub L row i screen x y caption" for an open submenu), so
// a script can click a row (a draught of the bag, a spell of a group, an action of a group).
void print_menu_once()
{
    // A list is printed again when it moved (a submenu is placed to fit after it first shows).
    static pt_t printed[4] = {pt_none, pt_none, pt_none, pt_none};
    for (int32_t lv = 0; lv < 4; ++lv) {
        menu_lv_t* l = ui_menu()->list_at(lv);
        if (l == nullptr || !l->shown()) {
            printed[lv] = pt_none;
            continue;
        }
        if (l->count() == 0 || printed[lv] == pt_t{l->x, l->y})
            continue;
        printed[lv] = {l->x, l->y};
        for (int32_t i = 0; i < l->count(); ++i) {
            const rect_t b = l->item_rect(i);
            const pt_t s = to_window({b.x + b.w / 2, b.y + b.h / 2});
            const std::string cap = utf8_from_wcs(l->items[size_t(i)]->caption().view());
            if (lv == 0)
                std::printf("menu row %d screen %d %d %s\n", i, s.x, s.y, cap.c_str());
            else
                std::printf("menu sub %d row %d screen %d %d %s\n", lv, i, s.x, s.y, cap.c_str());
        }
    }
}

// Every battle unit on a line: name, side, cell, screen centre, hit points.
void print_units(const char* head)
{
    _btl_scene_t* sc = btl_cur_scene();
    for (const unit_t* u : btl_st().units) {
        const pt_t s = sc != nullptr ? centre(*sc, u->pos) : pt_t{-1, -1};
        std::printf("%s %s side %d cell %d %d screen %d %d hp %d/%d\n", head, name_of(*u).c_str(), u->btl.side,
                    u->pos.x, u->pos.y, s.x, s.y, u->hp, u->drv[drv_max_hp]);
    }
}

// Order kind for the pace table: a move, a weapon blow (melee, ranged or a manoeuvre), a spell, or
// anything else (waiting, ending the turn, an ability).
const char* order_kind(const btl_order_t& o)
{
    if (o.id == 1)
        return "move";
    const act_t* a = pwr_exists(o.id) ? pwr_by_id(o.id).as_act() : nullptr;
    if (a == nullptr)
        return "other";
    if (a->atk == 1 || a->atk == 2 || a->atk == 6)
        return "blow";
    return a->spl() != 0 || a->spl_kind() != 0 ? "spell" : "other";
}

// Pace: with BTL_TRY_PACE set the party plays automatically and each order prints its timing.
struct pace_t {
    bool on = false;
    uint32_t last_end = 0;  // when the order before ended (the battle's first frame before any)
    uint32_t order_at = 0;  // when the last order started (0: none waits for the next unit)
    int32_t order_side = 0, order_id = 0;  // and whose and which it was
    uint32_t last_frame = 0;
    int32_t frames = 0;     // frames since the order before ended
    int32_t slow = 0;       // of them, frames that took longer than 17 ms
};
pace_t pace;

// Pace clock: each frame's waits move it and nothing else, so every frame takes 16 ms.
manual_clock_t pace_clock;

// Stamped: a hook that prints how long the hook it wraps took.
template <typename... A>
std::function<void(A...)> stamped(const char* what, std::function<void(A...)> fn)
{
    return [what, fn](A... a) {
        const uint32_t t0 = tick_count();
        if (fn)
            fn(std::forward<A>(a)...);
        std::printf("step %s %u\n", what, tick_count() - t0);
    };
}

// Next unit ready: a unit's decision starts (the player's bar or the computer's plan): the time
// from the order before to here.
void pace_ready()
{
    if (!pace.on || pace.order_at == 0)
        return;
    std::printf("ready side %d id %d after %u\n", pace.order_side, pace.order_id, tick_count() - pace.order_at);
    pace.order_at = 0;
}

// The kit's caster: the ready-made evoker, and the force spell its bar starts with.
constexpr int32_t kit_bld = 8;
constexpr int32_t kit_spell = 705;
// The kit caster's switch: the defensive stance.
constexpr int32_t kit_switch = 811;

// Finish: the frame's shutdown, then the game's clean-ups, as the program's main ends.
void finish()
{
    shutdown_app();
    for (const named_step_t& s : cleanup_table())
        if (s.fn)
            s.fn();
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: btl_try SEED [LEVEL] [SIZE]\n");
        return 64;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const uint32_t seed = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const int32_t lv = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 30) : 5;
    const int32_t n = argc > 3 ? std::clamp(std::atoi(argv[3]), 1, 6) : 4;

    // The tool lives beside the build, not in the program folder: the data is read from where it runs.
    exe_dir_override(str_from_utf8(std::filesystem::current_path().string().c_str()));
    bind_toolkit();
    bind_game_startup();
    if (!app_init())
        return 1;
    if (startup_check() && !startup_check()()) {
        finish();
        return startup_check_failed;
    }

    btl_hooks_t& h = btl_hooks();
    const auto turn = h.player_turn;
    pace.on = std::getenv("BTL_TRY_PACE") != nullptr;
    if (pace.on && std::string(std::getenv("BTL_TRY_PACE")) == "16")
        set_frame_clock(&pace_clock);
    h.player_turn = [turn](unit_t& u) {
        pace_ready();
        if (pace.on)
            btl_st().auto_turn = 1;
        std::printf("turn %s cell %d %d\n", name_of(u).c_str(), u.pos.x, u.pos.y);
        print_units("unit");
        std::vector<pt_t> stops;
        bf_move_range(u, &stops, nullptr);
        if (_btl_scene_t* sc = btl_cur_scene())
            for (const pt_t c : stops)
                if (std::abs(c.x - u.pos.x) <= 1 && std::abs(c.y - u.pos.y) <= 1 && c != u.pos) {
                    const pt_t s = centre(*sc, c);
                    std::printf("free cell %d %d screen %d %d\n", c.x, c.y, s.x, s.y);
                }
        // The reachable cell nearest the nearest enemy, for a walk towards the fight.
        const unit_t* foe = nullptr;
        for (const unit_t* e : btl_st().units)
            if (e->btl.side != u.btl.side && (foe == nullptr || cheb_dist(e->pos, u.pos) < cheb_dist(foe->pos, u.pos)))
                foe = e;
        _btl_scene_t* sc = btl_cur_scene();
        if (foe != nullptr && sc != nullptr && !stops.empty()) {
            pt_t best = stops.front();
            for (const pt_t c : stops)
                if (cheb_dist(c, foe->pos) < cheb_dist(best, foe->pos))
                    best = c;
            const pt_t s = centre(*sc, best);
            std::printf("toward cell %d %d screen %d %d\n", best.x, best.y, s.x, s.y);
        }
        print_bar(u);
        std::printf("ready\n");
        if (turn)
            turn(u);
    };
    const auto run = h.btl_run_order;
    h.btl_run_order = [run](unit_t& u, const btl_order_t& o) {
        const uint32_t t0 = tick_count();
        pace.order_at = t0;
        pace.order_side = u.btl.side;
        pace.order_id = o.id;
        const bool ok = run ? run(u, o) : btl_run_order(u, o);
        std::printf("order %s %d at %d %d %s\n", name_of(u).c_str(), o.id, o.x, o.y, ok ? "done" : "refused");
        if (pace.on) {
            // The wait before the order (from the end of the one before), the order's own run, and
            // the frames of both with those slower than the 16 ms pace.
            const uint32_t t1 = tick_count();
            std::printf("pace side %d id %d before %u run %u frames %d slow %d kind %s unit %s\n", u.btl.side, o.id,
                        pace.last_end ? t0 - pace.last_end : 0, t1 - t0, pace.frames, pace.slow, order_kind(o),
                        name_of(u).c_str());
            pace.last_end = t1;
            pace.frames = pace.slow = 0;
        }
        print_units("hp");
        return ok;
    };

    // The steps of a turn with their times, to see where the time between orders goes.
    if (pace.on) {
        h.step_begin = stamped("begin", h.step_begin);
        h.step_end = stamped("end", h.step_end);
        h.focus_unit = stamped("focus", h.focus_unit);
        h.on_act_start = stamped("act_start", h.on_act_start);
        // Timed around the real planner when nothing replaced it.
        h.ai_take_turn = stamped("ai", h.ai_take_turn ? h.ai_take_turn : std::function<void(unit_t&)>(ai_take_turn));
        const auto ai = h.ai_take_turn;
        h.ai_take_turn = [ai](unit_t& u) {
            pace_ready();
            if (ai)
                ai(u);
        };
        // The scene's own waits and view moves, timed.
        btl_ani().wait_blocking = stamped("anis", std::function<void()>(btl_scene_wait_blocking));
        btl_ani().wait_ms = stamped("ani_wait", std::function<void(int32_t)>(btl_scene_wait_ms));
        btl_ani().view_cell = stamped("view", std::function<void(pt_t)>(btl_scene_view_cell));
        btl_ord_scene().view_cell = stamped("order_view", std::function<void(pt_t)>(btl_scene_view_cell));
        btl_ord_scene().wait = stamped("order_wait", std::function<void(int32_t)>(btl_scene_order_wait));
        btl_ord_scene().wait_anis = stamped("order_anis", std::function<void()>(btl_wait_blocking));
    }
    // Frames counted at the end of each drawing, with their length.
    app_services_t& svc = app_services();
    const auto prog = svc.draw_pty_progress;
    svc.draw_pty_progress = [prog] {
        if (prog)
            prog();
        print_menu_once();
        if (!pace.on || ui_render_phase != 4)
            return;
        const uint32_t now = tick_count();
        if (pace.last_frame != 0 && now - pace.last_frame > 17)
            ++pace.slow;
        pace.last_frame = now;
        ++pace.frames;
        if (pace.last_end == 0)
            pace.last_end = now;
    };

    crt_srand(seed);
    plyr_pty().clear();
    // With BTL_TRY_KIT set the first member is the ready-made evoker with Force Darts and the
    // draught button first on its bar, knows the defensive stance, and the bag holds a Mend Wounds
    // draught: a script can cast a force spell, drink a healing draught and switch the stance from
    // the actions menu.
    const bool kit = std::getenv("BTL_TRY_KIT") != nullptr;
    for (int32_t i = 0; i < n; ++i) {
        std::unique_ptr<unit_t> u = kit && i == 0 ? pre_pc_by_bld(kit_bld) : make_rand_pc(lv, 0, 0);
        if (!u)
            continue;
        if (u->lv < lv)
            u_raise_to_lv(*u, lv, rtl_set_xp | rtl_gain);
        if (u->name.empty()) {
            static const char* const names[] = {"Ada", "Bran", "Cyra", "Dorn", "Edda", "Fenn"};
            u->name = str_from_utf8(names[size_t(i) % 6]);
        }
        u->heal_full();
        if (kit && i == 0) {
            u->act_bar.set_at(0, {kit_spell, 0});
            u->act_bar.set_at(1, {abe_item, 0});
            u->pwrs.add(kit_switch, false);
        }
        plyr_pty().add_owned(std::move(u));
    }
    if (kit) {
        itm2_t draught(fid::itm_tpl_potion, 2);
        draught.pwr = fid::pwr_spl_mend;
        plyr_pty().bag[0] = draught;
    }
    enc_spec_t spec;
    mon_grp_req_t req;
    req.L = lv;
    req.n = n;
    enc_build(spec, req);
    btl_map_req_t map;
    btl_map_req_init(map, -1, 0);
    std::printf("party %zu level %d, map %d x %d\n", plyr_pty().members.size(), lv, map.w, map.h);

    // Small enough tiles that the whole field shows, so every unit can be clicked; the player's
    // own setting is put back before it is stored.
    const int32_t ts = btl_ts;
    btl_ts = std::clamp(600 / std::max({map.w, map.h, 1}) / 16 * 16, 32, 96);
    const int32_t res = btl_run(spec, &map, 0, 0);
    std::printf("result %d\n", res);
    btl_ts = ts;

    finish();
    return 0;
}
