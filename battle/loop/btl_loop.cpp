#include "battle/loop/btl_loop.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "base/rnd.h"
#include "base/snippet.h"
#include "app/run_loop.h"
#include "base/text_rec.h"
#include "battle/ai/btl_ai.h"
#include "battle/field/btl_area.h"
#include "battle/field/btl_aura.h"
#include "battle/field/btl_field_objects.h"
#include "battle/loop/btl_deploy.h"
#include "battle/loop/btl_hooks.h"
#include "battle/field/btl_light.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_query.h"
#include "battle/field/btl_vis.h"
#include "battle/loop/btl_state.h"
#include "battle/orders/btl_act_run.h"
#include "battle/orders/btl_can_use.h"
#include "battle/orders/btl_summons.h"
#include "battle/resolve/btl_itm_eff.h"
#include "gui/log.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/session.h"
#include "rules/vocab.h"
#include "units/combat/u_conds.h"
#include "units/stats/u_stat_q.h"

namespace btl_loop {

// Scene command that tells the battle scene its battle started.
constexpr int32_t cmd_btl_begin = 0xB003;
// Colour of the round number in the round header.
constexpr uint32_t round_colour = 0xFFEECC88u;
// Unit flag bits: AI-played ally, fighting defensively, power attack.
constexpr uint32_t uf_ai_ally = 1u << 10;
constexpr uint32_t uf_fight_def = 1u << 25;
constexpr uint32_t uf_pwr_atk = 1u << 27;
// Condition flag bit: not in control of itself.
constexpr uint32_t cfl_no_ctrl = 0x20;
// Per-round flag bit: an attack-roll action since the start of the unit's last turn.
constexpr uint32_t rf_atk_roll = 0x2;
// Rounds that condition 2404 lasts: until an attack-roll action ends it.
constexpr int32_t dur_fav_wpn = 10000;

// Call: a hook with arguments when it is filled.
template <class F, class... A>
void call(const F& f, A&&... a)
{
    if (f)
        f(std::forward<A>(a)...);
}

// Delayed: the unit delayed its turn this round.
bool delayed(const unit_t& u)
{
    return (u.btl.turn_flags & tf_delayed) != 0;
}


// New round: the turn order wrapped; every standing unit has its full action points again.
void new_cycle()
{
    btl_state_t& st = btl_st();
    ++st.round;
    ++btl_cycles;
    for (unit_t* o : st.units)
        o->btl.act_lv = 4;
}

// Pick next: the unit after cur in the turn order (a fallen cur: the first standing one after it
// in the initiative order); null when nothing follows.
unit_t* pick_next(unit_t* cur)
{
    btl_state_t& st = btl_st();
    auto it = std::find(st.units.begin(), st.units.end(), cur);
    if (it != st.units.end()) {
        if (++it == st.units.end()) {
            new_cycle();
            it = st.units.begin();
        }
        return *it;
    }
    auto io = std::find(st.init_order.begin(), st.init_order.end(), cur);
    if (io == st.init_order.end())
        return nullptr;
    unit_t* found = nullptr;
    for (++io; io != st.init_order.end(); ++io)
        if ((*io)->hp > 0) {
            found = *io;
            break;
        }
    if (found == nullptr) {
        // The fallen unit was the last standing one of the order: wrap as the end of the order
        // does, or the loop would hold on to a unit that can never act.
        if (st.units.empty())
            return nullptr;
        new_cycle();
        return st.units.front();
    }
    return u_vec_has(st.units, found) ? found : nullptr;
}

// Tick between: the lasting areas of the initiative order after cur up to and including next.
void tick_between(const unit_t* cur, unit_t* next)
{
    btl_state_t& st = btl_st();
    const std::vector<unit_t*> order = st.init_order;
    const size_t n = order.size();
    const auto it = std::find(order.begin(), order.end(), cur);
    if (it == order.end()) {
        btl_area_tick(*next);
        return;
    }
    size_t i = static_cast<size_t>(it - order.begin());
    for (size_t k = 0; k < n; ++k) {
        i = (i + 1) % n;
        btl_area_tick(*order[i]);
        if (order[i] == next)
            return;
    }
}

// Start condition: one start-of-battle condition; the first of a unit opens its log line.
void start_cond(unit_t& u, int32_t id, int32_t dur, bool& any)
{
    if (!any) {
        log_enable(btl_player_sees(u.pos));
        log_buf() += btl_u_name(u);
        log_buf() += u": ";
        any = true;
        btl_st().start_conds = 0;
    }
    ++btl_st().start_conds;
    cond_give_self(id, u, dur, 0, 0);
}

// Start conditions of a unit: light and its derived start value.
void start_conds(unit_t& u)
{
    bool any = false;
    if (btl_lit_lvl() == lit_bright) {
        if (u.pwrs.has(fid::pwr_light_blind)) {
            start_cond(u, fid::cond_blind, 1, any);
            start_cond(u, fid::cond_dazzled, 0, any);
        } else if (u.pwrs.has(fid::pwr_light_dazzle)) {
            start_cond(u, fid::cond_dazzled, 0, any);
        }
    }
    const int32_t v = u.drv[drv_haste_n];
    if (v > 0)
        start_cond(u, fid::pcond_quickened, v, any);
    if (any) {
        log_flush();
        log_enable(true);
    }
}

// Prefix: text put in front of the pending log.
void prefix_pending(const Str& head)
{
    Str& buf = log_buf();
    Str all = head;
    all += buf;
    buf = all;
}

// Stance: the condition and modifier of the unit's attack stance for a power (0: none).
int32_t stance(const unit_t& u, int32_t pwr, int32_t& cond)
{
    cond = 0;
    if ((u.flags & (uf_fight_def | uf_pwr_atk)) == 0)
        return 0;
    const act_t* a = pwr_by_id(pwr).as_act();
    if (a == nullptr || !act_is_atk_roll(*a))
        return 0;
    if ((u.flags & uf_pwr_atk) != 0 && act_is_melee(*a)) {
        const int32_t bab = u_bab_cls(u);
        if (bab > 0) {
            cond = fid::pcond_expertise;
            return -std::min(bab, 5);
        }
    }
    if ((u.flags & uf_fight_def) != 0) {
        cond = fid::cond_fight_def;
        return -4;
    }
    return 0;
}

// AI step: the battle AI (or the forced behaviour) queues the unit's orders.
void ai_step(unit_t& u)
{
    const bool forced = (u.conds.flags & cfl_no_ctrl) != 0;
    if (forced)
        ai_forced_turn(u);
    else
        btl_ai_turn(u);
}

// Run queued: the unit's queued orders in order until one is refused or fails, then the queue
// emptied; the count of orders that ran.
int32_t run_queued(unit_t& u)
{
    const std::vector<btl_order_t> orders = u.btl.orders;
    int32_t ran = 0;
    for (const btl_order_t& o : orders) {
        if (!btl_act_usable(u, o.id))
            break;
        stance_cond(u, o.id);
        ++ran;
        if (!btl_order_run(u, o))
            break;
    }
    u.btl.orders.clear();
    return ran;
}

// Finish: the statistics end with the result, which the loop returns.
int32_t finish()
{
    btl_state_t& st = btl_st();
    st.auto_turn = 0;
    call(btl_hooks().stats_end, st.result);
    return st.result;
}

// Takes the units that found no cell out of the battle: off the map they could neither act nor
// fall, and the battle would never end. A side left with nobody on the map ends the set-up.
void leave_unplaced(const base_tmap_t& map)
{
    btl_state_t& st = btl_st();
    const auto unplaced = [](const unit_t* u) { return u->pos.x < 0 || u->pos.y < 0; };
    const auto n_out = std::count_if(st.init_order.begin(), st.init_order.end(), unplaced);
    const bool side_gone[2] = {!st.side_a.empty() && std::all_of(st.side_a.begin(), st.side_a.end(), unplaced),
                               !st.side_b.empty() && std::all_of(st.side_b.begin(), st.side_b.end(), unplaced)};
    for (auto* list : {&st.side_a, &st.side_b, &st.units, &st.init_order})
        std::erase_if(*list, unplaced);
    std::fprintf(stderr, "battle set-up: %d of %d units found no cell on the %d x %d battle map and stay out of it\n",
                 static_cast<int>(n_out), static_cast<int>(n_out + std::ssize(st.init_order)), map.width(),
                 map.height());
    if (side_gone[0] || side_gone[1]) {
        st.no_field = 1;
        std::fprintf(stderr, "battle set-up: %s has nobody on the map: the battle is not fought\n",
                     side_gone[0] ? "the player's side" : "the enemy side");
    }
}

}  // namespace btl_loop

bool btl_quit_asked()
{
    const auto& h = btl_hooks().quit_requested;
    return h ? h() : app_quit_requested();
}

int32_t btl_round_cap()
{
    const auto& h = btl_hooks().round_limit;
    return h ? h() : INT32_MAX;
}

void btl_ai_turn(unit_t& u)
{
    if (const auto& h = btl_hooks().ai_take_turn)
        h(u);
    else
        ai_take_turn(u);
}

bool btl_order_run(unit_t& u, const btl_order_t& o)
{
    const auto& h = btl_hooks().btl_run_order;
    return h ? h(u, o) : btl_run_order(u, o);
}

void btl_bfo_tick()
{
    if (const auto& h = btl_hooks().bfo_round_tick)
        h();
    else
        bfo_round_tick();
}

void btl_pass_grid(bool build)
{
    if (const auto& h = btl_hooks().pass_grid)
        h(build);
    else if (build)
        bf_build_pass_grid();
    else
        bf_free_pass_grid();
}

void btl_light_init()
{
    if (const auto& h = btl_hooks().light_init)
        h();
    else
        btl_light_start(btl_lit().lvl);
}

void btl_light_free()
{
    if (const auto& h = btl_hooks().light_free)
        h();
    else
        btl_light_end();
}

void btl_setup(const std::vector<unit_t*>& party, const std::vector<unit_t*>& enemy, base_tmap_t* map)
{
    namespace bl = btl_loop;
    btl_state_t& st = btl_st();
    st.map = map;
    btl_pass_grid(true);
    st.side_a.clear();
    st.side_b.clear();
    for (unit_t* u : party)
        if (u != nullptr && u->hp > 0)
            st.side_a.push_back(u);
    for (unit_t* u : enemy)
        if (u != nullptr && u->hp > 0)
            st.side_b.push_back(u);
    st.units = st.side_a;
    st.units.insert(st.units.end(), st.side_b.begin(), st.side_b.end());
    for (unit_t* u : st.units)
        u->btl.init = roll_d20() + u->drv[drv_init];
    vec_shuffle(st.units);
    std::stable_sort(st.units.begin(), st.units.end(), [](const unit_t* a, const unit_t* b) {
        if (a->btl.init != b->btl.init)
            return a->btl.init > b->btl.init;
        return a->drv[drv_init] > b->drv[drv_init];
    });
    st.init_order = st.units;
    st.fallen.clear();
    std::vector<unit_t*> dep_a = st.side_a;
    std::vector<unit_t*> dep_b = st.side_b;
    btl_add_companions(dep_a);
    btl_add_companions(dep_b);
    st.no_field = 0;
    st.sum_refused = 0;
    if (map != nullptr && !btl_deploy(dep_a, dep_b))
        bl::leave_unplaced(*map);
    for (unit_t* u : st.units) {
        u->btl_start();
        u->btl.orders.clear();
        u->btl.aoo_made = 0;
        u->btl.dmg_taken = 0;
        u->btl.facing = -1;
        // Weapons left on the ground by an earlier fight are back in hand.
        u->eqpts.pick_up_wpns();
        u->btl.blk.fill(0);
    }
    // The runner sets the level before the set-up; the set-up builds the grids for it.
    btl_light_init();
}

namespace btl_loop {

// Open battle: the statistics begin, the state is reset, the opening lines are logged and every
// unit is readied (recalculated, healed in the arena, its starting conditions given).
void open_battle()
{
    btl_state_t& st = btl_st();
    const btl_hooks_t& h = btl_hooks();
    call(h.stats_begin);
    st.all_alive = 1;
    st.result = btl_res::running;
    st.round = 0;
    st.cur_u = st.units.empty() ? nullptr : st.units.front();
    log_add(get_text(u"btl_beg_log").n);
    bf_lit_t lit;
    lit.lvl = btl_lit_lvl();
    log_add(bf_lit_log_line(lit));
    if (h.scene_current && h.scene_current())
        call(h.on_cmd, cmd_btl_begin);
    const std::vector<unit_t*> list = st.units;
    for (unit_t* u : list) {
        u->recalc();
        if (game_mode == gm_arena)
            u->heal_full();
        start_conds(*u);
        u->recalc();
    }
    btl_auras_refresh();
    st.input_break = 0;
}

// Round header: a new round's log line and tick; true when the round limit leaves the battle.
bool round_header()
{
    btl_state_t& st = btl_st();
    const Str num = str_fmt(u"<c=#%08x>%d</c>", round_colour, st.round + 1);
    log_add(str_fmt(get_text(u"round_log").n.c_str(), num));
    btl_bfo_tick();
    if (st.round >= btl_round_cap()) {
        btl_set_result(btl_res::left);
        return true;
    }
    return false;
}

// Pass fallen: the turn of a unit that fell ends and the next unit's comes.
void pass_fallen(unit_t& u)
{
    btl_state_t& st = btl_st();
    btl_turn_end(u);
    // A unit that fell while it was not current (during the hand-over) is still current: pass
    // over it.
    if (st.cur_u == &u)
        btl_next_unit();
    if (st.cur_u == &u)
        st.cur_u = st.units.empty() ? nullptr : st.units.front();
}

// End idle turn: a unit without actions left, or that cannot act, ends its turn; the unit that
// stopped time starts the next round itself.
void end_idle_turn(unit_t& u)
{
    btl_turn_end(u);
    if (&u == btl_time_stop_u) {
        btl_area_tick(u);
        ++btl_st().round;
    } else {
        btl_next_unit();
    }
}

// Step result: what follows one step of a turn.
enum class step_t { again, turn_over, battle_over };

// Turn step: one plan (the AI's or the player's) and the orders it queued.
step_t turn_step(unit_t& u)
{
    btl_state_t& st = btl_st();
    const btl_hooks_t& h = btl_hooks();
    bool ai = u_ai_controlled(u) || !h.player_turn;
    call(h.step_begin, u, ai);
    if (ai) {
        ai_step(u);
    } else {
        h.player_turn(u);
        st.input_break = 0;
        if (st.result != btl_res::running || btl_quit_asked())
            return step_t::battle_over;
        if (st.auto_turn != 0)
            return step_t::again;
    }
    call(h.step_end, u);
    const bool was = delayed(u);
    // An AI step that runs nothing (no plan, or its first order refused) would have the unit
    // step forever: its turn ends.
    if (run_queued(u) == 0 && ai)
        u.btl.act_lv = 0;
    return !was && delayed(u) ? step_t::turn_over : step_t::again;
}

// Run turn: the current unit's turn, step by step; false when the battle is over.
bool run_turn(unit_t& u)
{
    btl_state_t& st = btl_st();
    btl_turn_begin(u);
    call(btl_hooks().stats_turn, u);
    st.manual_turn = 0;
    for (;;) {
        if (st.input_break != 0) {
            st.auto_turn = 0;
            st.manual_turn = 1;
        }
        if (st.result != btl_res::running || btl_quit_asked())
            return false;
        if (u.hp <= 0) {
            pass_fallen(u);
            return true;
        }
        if (u.btl.act_lv < 2 || !u.conds.can_act()) {
            end_idle_turn(u);
            return true;
        }
        const step_t s = turn_step(u);
        if (s == step_t::battle_over)
            return false;
        if (s == step_t::turn_over)
            return true;
    }
}

}  // namespace btl_loop

int32_t run_battle()
{
    namespace bl = btl_loop;
    bl::open_battle();
    if (btl_st().no_field != 0) {
        btl_set_result(btl_res::left);
        return bl::finish();
    }
    // A side that is empty at set-up never falls, so the end test runs before the first turn too.
    if (btl_no_result())
        btl_check_end();
    if (!btl_no_result())
        return bl::finish();
    btl_state_t& st = btl_st();
    for (int32_t hdr = -1;;) {
        if (st.cur_u == nullptr)
            return bl::finish();
        if (hdr != st.round) {
            hdr = st.round;
            if (bl::round_header())
                return bl::finish();
        }
        if (!bl::run_turn(*st.cur_u))
            return bl::finish();
    }
}

void btl_cleanup()
{
    namespace bl = btl_loop;
    btl_state_t& st = btl_st();
    // The party picks up the weapons it dropped in the fight.
    for (unit_t* u : st.side_a)
        if (u != nullptr && u->eqpts.pick_up_wpns() > 0)
            u->recalc();
    btl_pass_grid(false);
    st.map = nullptr;
    st.cur_u = nullptr;
    btl_time_stop_u = nullptr;
    areas_free_all();
    summons_free_all();
    st.init_order.clear();
    st.units.clear();
    st.fallen.clear();
    // The sides point at groups the runner frees after the battle.
    st.side_a.clear();
    st.side_b.clear();
    btl_light_free();
}

bool btl_is_over()
{
    return !btl_no_result() || btl_quit_asked();
}

void btl_turn_begin(unit_t& u)
{
    namespace bl = btl_loop;
    const btl_hooks_t& h = btl_hooks();
    log_enable(btl_player_sees(u.pos));
    bl::call(h.on_act_start, u);
    log_indent();
    if (bl::delayed(u)) {
        bl::call(h.show_unit_info, u);
    } else {
        u.conds.round_step();
        const auto step = [&u](void (*f)(unit_t&)) {
            if (u.hp > 0)
                f(u);
        };
        step(u_eff_tick);
        step(u_turn_item_conds);
        step(turn_eff_swarm);
        if (u.hp > 0 && u.pwrs.has(fid::pwr_fav_wpn_ready) && btl_st().round > 0 &&
            (u.btl.turn_bits & bl::rf_atk_roll) == 0)
            cond_give_self(fid::pcond_fav_wpn_1404, u, bl::dur_fav_wpn, 0, 0);
        if (u.hp > 0) {
            u.turn_start();
            u.btl.aoo_made = 0;
            u.btl.facing = -1;
            u_act_cd_tick(u);
            bl::call(h.show_unit_info, u);
        }
    }
    log_outdent();
    if (!log_buf().empty()) {
        Str head = btl_u_name(u);
        head += u" ";
        head += get_text(u"s_turn_beg").n;
        head += u": ";
        bl::prefix_pending(head);
        log_flush();
    }
    log_enable(true);
}

void btl_turn_end(unit_t& u)
{
    namespace bl = btl_loop;
    u.btl.turn_flags &= ~tf_delayed;
    log_enable(btl_player_sees(u.pos));
    u_end_turn_conds(u);
    bl::call(btl_hooks().clear_notice, u);
    if (!log_buf().empty()) {
        Str head = btl_u_name(u);
        head += u": ";
        bl::prefix_pending(head);
        log_flush();
    }
    log_enable(true);
}

void btl_next_unit()
{
    namespace bl = btl_loop;
    btl_state_t& st = btl_st();
    unit_t* cur = st.cur_u;
    unit_t* next = bl::pick_next(cur);
    if (next == nullptr)
        return;
    // A unit that falls to the areas ticking on the way is passed over like any fallen unit.
    for (size_t guard = 0;; ++guard) {
        if (!bl::delayed(*next))
            bl::tick_between(cur, next);
        if (u_vec_has(st.units, next) || guard > st.init_order.size())
            break;
        unit_t* again = bl::pick_next(next);
        if (again == nullptr || again == next)
            break;
        cur = next;
        next = again;
    }
    bl::call(btl_hooks().focus_unit, st.cur_u, next);
    st.cur_u = next;
}

bool btl_can_delay(const unit_t& u)
{
    const btl_state_t& st = btl_st();
    return !btl_loop::delayed(u) && !st.units.empty() && st.units.back() != &u;
}

bool btl_delay_turn(unit_t& u)
{
    namespace bl = btl_loop;
    btl_state_t& st = btl_st();
    if (!btl_can_delay(u))
        return false;
    const std::vector<unit_t*> order = st.init_order;
    const auto it = std::find(order.begin(), order.end(), &u);
    unit_t* next = nullptr;
    if (it != order.end()) {
        size_t i = static_cast<size_t>(it - order.begin());
        for (size_t k = 1; k < order.size(); ++k) {
            i = (i + 1) % order.size();
            btl_area_tick(*order[i]);
            if (order[i]->hp > 0) {
                next = order[i];
                break;
            }
        }
    }
    if (next == nullptr)
        return false;
    u.btl.turn_flags |= tf_delayed;
    std::erase(st.init_order, &u);
    st.init_order.push_back(&u);
    st.units.clear();
    for (unit_t* o : st.init_order) {
        if (o->hp > 0)
            st.units.push_back(o);
        else if (o->btl.sum.summoner == nullptr && o->rank != 4 && !u_vec_has(st.fallen, o))
            st.fallen.push_back(o);
    }
    bl::call(btl_hooks().rebuild_units);
    bl::call(btl_hooks().focus_unit, &u, next);
    st.cur_u = next;
    return true;
}

void btl_run_queued(unit_t& u)
{
    btl_loop::run_queued(u);
}

bool u_ai_controlled(const unit_t& u)
{
    const btl_state_t& st = btl_st();
    return st.auto_turn != 0 || u.btl.side != 0 ||
           ((u.flags & btl_loop::uf_ai_ally) != 0 && btl_ai_allies == 1 && st.manual_turn == 0) ||
           (u.conds.flags & btl_loop::cfl_no_ctrl) != 0;
}

void cond_give(int32_t id, unit_t* src, unit_t& tgt, int32_t dur, int32_t flags, int32_t value)
{
    cond_app_t a;
    a.set_dur(id, src, 0, dur, flags | 8, value);
    a.apply(tgt);
}

void cond_give_self(int32_t id, unit_t& u, int32_t dur, int32_t flags, int32_t value)
{
    cond_give(id, &u, u, dur, flags, value);
}

Str btl_u_name(const unit_t& u)
{
    return u.disp_name();
}

bool act_is_atk_roll(const act_t& a)
{
    return a.atk == atk_kind::melee || a.atk == atk_kind::ranged || a.atk == atk_kind::melee_touch ||
           a.atk == atk_kind::ranged_touch || a.atk == atk_kind::manoeuvre;
}

bool act_is_melee(const act_t& a)
{
    return a.rng == 1 || a.atk == atk_kind::melee || a.id == fid::pwr_mnv_trip;
}

int32_t stance_roll_mod(const unit_t& u, int32_t pwr, uint32_t order_flags, int32_t& cond)
{
    cond = 0;
    if ((order_flags & 1u) != 0 || u.conds.has(fid::pcond_expertise) || u.conds.has(fid::cond_fight_def))
        return 0;
    return btl_loop::stance(u, pwr, cond);
}

void stance_cond(unit_t& u, int32_t pwr)
{
    int32_t cond = 0;
    btl_loop::stance(u, pwr, cond);
    if (cond == 0)
        return;
    log_buf() += btl_u_name(u);
    log_buf() += u": ";
    cond_give_self(cond, u, 0, 0, 0);
    log_flush();
}
