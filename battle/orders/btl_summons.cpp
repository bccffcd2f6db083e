#include "battle/orders/btl_summons.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "base/rnd.h"
#include "base/text_rec.h"
#include "battle/field/btl_area.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_hp.h"
#include "battle/field/btl_move.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_vis.h"
#include "gui/log.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/vocab.h"
#include "units/progress/u_cls.h"
#include "units/make/u_companions.h"
#include "units/powers/u_pwr_q.h"
#include "units/stats/u_calc_atk.h"
#include "units/stats/u_stat_calc.h"
#include "units/stats/u_stat_q.h"

namespace btl_summ {

// Unit flag bits of the owner.
constexpr uint32_t uf_no_anm_cmp = 1u << 4;   // leaves the animal companion at home
constexpr uint32_t uf_no_elm_cmp = 1u << 5;   // leaves the elemental companion at home
constexpr uint32_t uf_ai_ally = 1u << 10;     // an ally the AI plays
constexpr uint32_t uf_ai_summons = 1u << 11;  // its summons are played by the AI
constexpr uint32_t uf_ai_cmps = 1u << 12;     // its companions are played by the AI

// Float colours and flags of the raising areas' notices.
constexpr uint32_t col_good = 0xFF66EE99;
constexpr uint32_t col_bad = 0xFFEE3366;
constexpr int32_t float_flags = 0x400000;

// Derived block: the automatic summon's level and kind (the best item value of kind 40 and its
// companion value).
constexpr size_t drv_auto_sum_lv = 40;
constexpr size_t drv_auto_sum_kind = 41;

// Power 1201 in an order argument means no monster was named.
constexpr int32_t arg_none = 1201;

// Has: x is in the list.
bool has(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Monster exists: the catalogue holds a record of that id (an unknown id gives the shared blank).
bool mon_exists(int32_t m) { return m != 0 && &mon_by_id(m) != &mon_by_id(INT32_MIN); }

// Summon list of a power: its "ns", else "_sum_defs".
const std::vector<int32_t>& sum_list(const Pwr& p) { return p.ns.empty() ? sum_defs : p.ns; }

// Insert after: u goes into both turn orders right after owner (at the end when owner is absent).
void insert_after(unit_t& owner, unit_t& u)
{
    btl_state_t& st = btl_st();
    for (std::vector<unit_t*>* order : {&st.units, &st.init_order}) {
        auto it = std::find(order->begin(), order->end(), &owner);
        order->insert(it == order->end() ? it : it + 1, &u);
    }
}

// Dismiss: the summon falls like any unit.
void dismiss(unit_t& u) { u_change_hp(u, 0, nullptr); }

// Float over: a notice floated over the unit in a colour.
void float_over(unit_t& u, const Str& text, uint32_t colour)
{
    if (const auto& f = btl_hooks().float_txt)
        f(u, text, colour, float_flags);
}

// Squared distance between two cells.
int64_t dist2(pt_t a, pt_t b)
{
    const int64_t dx = int64_t{a.x} - b.x, dy = int64_t{a.y} - b.y;
    return dx * dx + dy * dy;
}

// Summon level of a creature of monster m made by caster c with power p.
int32_t summon_lv(const unit_t& c, const Pwr& p, int32_t m)
{
    const bool built = c.kind == 2 || c.kind == 3;
    const int32_t cl = built ? c.caster_lv() : 0;
    const int32_t base = built && cl > 0 ? cl : c.lv;
    if (pwr_summon_kind(p.id) != 2)
        return base;
    const int32_t min_lv = mon_by_id(m).min_lv();
    if (hr_sum_nat_lv == 0)
        return min_lv;
    int64_t adv = 0;
    for (int32_t cls : p.cls_ids)
        adv += u_cls_lv_adv(c, cls);
    const int64_t lv = std::max<int64_t>(adv, base) + mon_sum_lv(m) - 5;
    return static_cast<int32_t>(std::clamp<int64_t>(lv, min_lv, INT32_MAX));
}

}  // namespace btl_summ

int32_t pwr_summon_kind(int32_t p) { return pwr_by_id(p).v; }

bool is_summon_pwr(int32_t p)
{
    const int32_t f = pwr_by_id(p).func;
    return f == 82 || f == 83;
}

unit_t* summon_unit(unit_t& s, int32_t m, int32_t lv, int32_t p, uint32_t sflags)
{
    namespace bs = btl_summ;
    if (!bs::mon_exists(m))
        return nullptr;
    // The power's classes set the caster level; other summons count every class.
    const act_t* act = is_summon_pwr(p) ? pwr_by_id(p).as_act() : nullptr;
    const int32_t cl = u_atk_val(s, atk_kind::spell, act);
    std::unique_ptr<unit_t> up = unit_t::from_mon(m, std::max(lv, 1));
    unit_t& u = *up;
    u.btl.side = s.btl.side;
    u.btl.sum = {&s, p, cl, sum_life_battle, sflags & sum_f_double};
    const bool cmp = p == fid::pwr_anm_cmp || p == fid::pwr_cf_elem_rank;
    const uint32_t ai_bit = cmp ? bs::uf_ai_cmps : bs::uf_ai_summons;
    // A monster unit starts AI-played; a player's summon is the player's unless the owner says so.
    if (s.btl.side != 0 || (s.flags & ai_bit) != 0)
        u.flags |= bs::uf_ai_ally;
    else
        u.flags &= ~bs::uf_ai_ally;
    if (p == fid::pwr_anm_cmp) {
        u_setup_anm_cmp(s, u);
    } else if (p == fid::pwr_cf_elem_rank) {
        u_setup_elm_cmp(s, u);
    } else {
        if (hr_sum_cha != 0) {
            const int32_t b = std::min(s.abi_mod(5), 6);
            for (size_t i : {size_t{0}, size_t{1}, size_t{2}})
                u.abis[i] += b;
        }
        if (s.pwrs.has(fid::pwr_cmp_str_con)) {
            u.abis[0] += 4;
            u.abis[2] += 4;
        }
    }
    u.recalc_heal();
    btl_st().summons.push_back(std::move(up));
    return &u;
}

void btl_add_companions(std::vector<unit_t*>& dep)
{
    namespace bs = btl_summ;
    const std::vector<unit_t*> side = dep;
    bool auto_done = false;
    for (unit_t* u : side) {
        std::vector<unit_t*> made;
        // Only one automatic summon per side: the first unit whose items grant one.
        if (!auto_done && u->drv[bs::drv_auto_sum_lv] != 0) {
            auto_done = true;
            made.push_back(summon_unit(*u, u->drv[bs::drv_auto_sum_kind] + 39, u->drv[bs::drv_auto_sum_lv], 0));
        }
        if (u->anm_cmp != 0 && (u->flags & bs::uf_no_anm_cmp) == 0)
            made.push_back(summon_unit(*u, u->anm_cmp, 1, fid::pwr_anm_cmp));
        if (u->elm_tp != 0 && (u->flags & bs::uf_no_elm_cmp) == 0)
            made.push_back(summon_unit(*u, u_elm_cmp_id(*u), 1, fid::pwr_cf_elem_rank));
        for (unit_t* n : made) {
            if (n == nullptr)
                continue;
            bs::insert_after(*u, *n);
            dep.push_back(n);
        }
    }
}

void summon_at(unit_t& c, const btl_order_t& o)
{
    int32_t n = 1;
    if (pwr_summon_kind(o.id) == 2) {
        n = summon_count(o.id, ord_arg_id(o));
        for (unit_t* s : u_kind2_summons(c))
            btl_summ::dismiss(*s);
    } else {
        n = o.id == fid::pwr_summon_two ? 2 : 1;
        summons_trim(c, o.id);
    }
    for (int32_t i = 0; i < n; ++i)
        if (!summon_one(c, {o.x, o.y}, o.id, ord_arg_id(o)))
            break;
}

bool summon_one(unit_t& c, pt_t t, int32_t p, int32_t arg, uint32_t sflags)
{
    namespace bs = btl_summ;
    const Pwr& pw = pwr_by_id(p);
    const int32_t a = arg == bs::arg_none ? 0 : arg;
    int32_t m = 0;
    if (a != 0 && bs::has(mon_ids, a)) {
        m = a;
    } else {
        // Both lists empty: no creature, as when no cell is free.
        const std::vector<int32_t>& list = bs::sum_list(pw);
        if (list.empty())
            return false;
        m = list[static_cast<size_t>(rnd_below(static_cast<int64_t>(list.size())))];
    }
    if (!bs::mon_exists(m))
        return false;
    btl_state_t& st = btl_st();
    if (st.summons.size() >= sum_battle_max) {
        if (st.sum_refused++ == 0)
            std::fprintf(stderr, "battle: %d creatures summoned in this battle; no more come\n",
                         static_cast<int>(st.summons.size()));
        return false;
    }
    const pt_t cell = bf_free_cell_near(t);
    if (cell.x < 0)
        return false;
    unit_t* u = summon_unit(c, m, bs::summon_lv(c, pw, m), p, sflags);
    if (u == nullptr)
        return false;
    u->pos = cell;
    bs::insert_after(c, *u);
    u->btl_start();
    if (btl_lit_on()) {
        btl_lit_sync();
        btl_u_light_refresh(*u);
    }
    if (const auto& f = btl_hooks().rebuild_units)
        f();
    // One line a creature: each log_add would end a line of its own.
    Str& line = log_buf();
    if (p == fid::pwr_act_animate_dead) {
        line += get_text(u"transed_to").n;
        line += u" ";
    }
    line += u->disp_name();
    line += u". ";
    log_flush();
    return true;
}

void animate_dead(unit_t& a, const btl_order_t& o, unit_t& f)
{
    namespace bs = btl_summ;
    const pt_t c = f.pos;
    uint32_t sflags = 0;
    if (const eff_area_t* ar = area_at(c)) {
        if (ar->pwr == fid::pwr_area_raise_2) {
            bs::float_over(a, pwr_by_id(ar->pwr).n, bs::col_good);
            sflags = sum_f_double;
        } else if (ar->pwr == fid::pwr_area_no_raise) {
            bs::float_over(a, pwr_by_id(ar->pwr).n, bs::col_bad);
            return;
        }
    }
    std::vector<unit_t*>& fallen = btl_st().fallen;
    fallen.erase(std::remove(fallen.begin(), fallen.end(), &f), fallen.end());
    summons_trim(a, o.id);
    summon_one(a, c, o.id, ord_arg_id(o), sflags);
    if (sflags != 0)
        summon_one(a, c, o.id, ord_arg_id(o), sflags);
}

void summons_trim(unit_t& c, int32_t p)
{
    namespace bs = btl_summ;
    const size_t keep = p == fid::pwr_summon_one || p == fid::pwr_summon_two ? 0 : 1;
    std::vector<unit_t*> mine;
    for (unit_t* u : btl_st().units)
        if (u->btl.sum.summoner == &c && u->btl.sum.pwr == p && u->hp > 0)
            mine.push_back(u);
    while (mine.size() > keep) {
        // The farthest goes first; the first of the turn order on equal distances.
        auto far = mine.begin();
        for (auto it = mine.begin(); it != mine.end(); ++it)
            if (bs::dist2((*it)->pos, c.pos) > bs::dist2((*far)->pos, c.pos))
                far = it;
        unit_t* u = *far;
        mine.erase(far);
        bs::dismiss(*u);
    }
}

int32_t summon_count(int32_t p, int32_t m) { return sum_nat_count(p, m); }

int32_t mon_sum_lv(int32_t m) { return sum_nat_lv(m); }

std::vector<unit_t*> u_kind2_summons(const unit_t& c)
{
    std::vector<unit_t*> out;
    for (const auto& u : btl_st().summons)
        if (u->btl.sum.summoner == &c && u->hp > 0 && is_summon_pwr(u->btl.sum.pwr) &&
            pwr_summon_kind(u->btl.sum.pwr) == 2)
            out.push_back(u.get());
    return out;
}

std::vector<unit_t*> u_summons_of(const unit_t& s, int32_t filter)
{
    std::vector<unit_t*> out;
    for (const auto& u : btl_st().summons) {
        if (u->btl.sum.summoner != &s)
            continue;
        const bool cmp = u_is_companion(*u);
        if ((filter == 1 && cmp) || (filter == 2 && !cmp))
            continue;
        out.push_back(u.get());
    }
    return out;
}

bool u_is_companion(const unit_t& u)
{
    return u.btl.sum.pwr == fid::pwr_anm_cmp || u.btl.sum.pwr == fid::pwr_cf_elem_rank;
}

void summons_free_all() { btl_st().summons.clear(); }

int32_t summon_pick_mon(int32_t p)
{
    const Pwr& pw = pwr_by_id(p);
    switch (pwr_summon_kind(p)) {
    case 1: return choose_mon(btl_summ::sum_list(pw));
    case 2: return choose_sum_nat(pw.lv());
    default: return sum_pick_none;
    }
}

int32_t cond_mon_pick(const unit_t& u, int32_t p)
{
    switch (pwr_summon_kind(p)) {
    case 1: return choose_mon(btl_summ::sum_list(pwr_by_id(p)));
    case 2: return choose_form_t9(u);
    case 3: return choose_form_t6(u);
    case 4: {
        const std::vector<int32_t>& cmps = elm_tp_by_id(u.elm_tp).cmps;
        return cmps.empty() ? 425 : cmps.back();
    }
    default: return sum_pick_none;
    }
}

void btl_summons_bind()
{
    u_calc_hooks().sum_pwr = [](const unit_t& u) { return u.btl.sum.pwr; };
    u_calc2_hooks().sum_flags = [](const unit_t& u) { return static_cast<int32_t>(u.btl.sum.flags); };
    u_pwr_q_hooks_t& pq = u_pwr_q_hooks();
    pq.summon_choice = [](unit_t&, int32_t act) { return summon_pick_mon(act); };
    pq.other_choice = [](unit_t& u, int32_t act) { return cond_mon_pick(u, act); };
}
