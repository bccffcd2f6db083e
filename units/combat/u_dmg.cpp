// Damage against a unit: rolling a damage list, resistances and reductions, expected damage,
// hit-point changes and the entry points around the damage application.
#include "units/combat/u_dmg.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "base/debug_out.h"
#include "base/num.h"
#include "base/str.h"
#include "base/text_rec.h"
#include "gui/log.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "units/record/u_unit.h"

unit_t* dmg_src_u = nullptr;
int32_t dmg_src_kind = 0;
bool dmg_skip_stats = false;
bool dmg_bounce_on = false;
int32_t dmg_rd_pierce = 0;

u_dmg_hooks_t& u_dmg_hooks()
{
    static u_dmg_hooks_t hooks;
    return hooks;
}

namespace u_dmg {

constexpr int32_t cond_tmp_hp = 15;          // temporary hit points
constexpr size_t drv_rd0 = 53;               // flat reduction of damage type 0
constexpr size_t drv_dr = 84;                // general damage reduction
constexpr size_t drv_er = 85;                // general energy resistance
constexpr size_t drv_res0 = 86;              // resistance to damage type 0
constexpr size_t drv_max_hp = 121;           // maximum hit points
constexpr size_t drv_be_heal = 124;          // bonus to healing received
constexpr int32_t no_limit = 1000000000;     // "none" of the smallest-value searches
constexpr uint32_t phys_bits = 0xEu;         // slash, pierce, blunt
constexpr uint32_t energy_bits = 0xF0u;      // fire, cold, lightning, acid
constexpr uint32_t energy_rd_bits = 0x1F0u;  // the same and sonic: energy-type reductions
constexpr uint32_t res_bits = 0x7FFEu;       // the types 1..14 that resistances cover
// Beyond this many dice the sum is taken as its mean: a roll that long only saturates anyway
// and would stall the battle.
constexpr int32_t dice_roll_max = 1 << 16;
constexpr uint32_t absorb_colour = 0xffaaaa99u;  // absorbing condition's floating name

int32_t rd(const unit_t& u, int32_t type) { return u.drv[drv_rd0 + static_cast<size_t>(type)]; }
int32_t res(const unit_t& u, int32_t type) { return u.drv[drv_res0 + static_cast<size_t>(type)]; }
int32_t max_hp(const unit_t& u) { return u.drv[drv_max_hp]; }
void set_res(unit_t& u, int32_t type, int32_t v) { u.drv[drv_res0 + static_cast<size_t>(type)] = v; }
bool has_bit(uint32_t bits, int32_t i) { return i >= 0 && i < 32 && (bits & (1u << i)) != 0; }

// Percentage amount of a -7 or -8 term.
int64_t pct_amount(const dmg_term_t& t, const unit_t& target)
{
    const int64_t base = t.count == dmg_cnt_pct_chp ? int64_t{target.tmp_hp} + target.hp : max_hp(target);
    return t.sides == 100 ? base : base * t.sides / 100;
}

// Dice sum of a roll, saturated; absurd counts give their mean without rolling.
int64_t dice_sum(int32_t count, int32_t sides)
{
    if (count > dice_roll_max && sides > 1)
        return int64_t{count} * (int64_t{sides} + 1) / 2;
    return roll_dice(count, sides);
}

// Rolled amount of one term.
int32_t term_roll(const dmg_term_t& t, const unit_t& target)
{
    if (t.count == dmg_cnt_pct_chp || t.count == dmg_cnt_pct_mhp)
        return clamp32(pct_amount(t, target));
    if (t.count == 0)
        return t.bonus;
    if (t.count < 0)
        debug_print(str_fmt(u"dmg_roll: damage count %d left unresolved", t.count));
    return clamp32(std::max<int64_t>(dice_sum(t.count, t.sides) + t.bonus, 1));
}

// Smallest resistance over the types 1..14 of the bits; none such: no resistance.
int32_t min_res(const unit_t& target, uint32_t types)
{
    uint32_t bits = types & res_bits;
    // A group without any of the types 1..14 (an untyped percentage term) is not resisted.
    if (bits == 0)
        return 0;
    int32_t r = INT32_MAX;
    for (; bits != 0; bits &= bits - 1)
        r = std::min(r, res(target, std::countr_zero(bits)));
    return r;
}

// Takes up to n from the group into its absorbed share.
void take(dmg_grp_t& g, int64_t n)
{
    const int32_t t = clamp32(std::min<int64_t>(g.amount, n));
    g.amount -= t;
    g.absorbed = clamp32(int64_t{g.absorbed} + t);
}

// Cuts of the reduction steps for one set of types: physical, kind, energy resistance and the
// smallest energy-type reduction; 0 where a step does not apply.
struct cuts_t {
    int64_t phys = 0, kind = 0, er = 0, type_e = 0;
};
cuts_t cuts_of(const unit_t& target, uint32_t types)
{
    cuts_t c;
    const int64_t dr = int64_t{target.drv[drv_dr]} - dmg_rd_pierce;
    if (dr > 0 && (types & phys_bits) && !dmg_dr_pass(types, target))
        c.phys = dr;
    // A kind reduction is overcome by damage of its own kind; the strongest other one counts.
    int32_t d = 0;
    for (int32_t k = 22; k <= 30; ++k) {
        const int32_t v = rd(target, k);
        if (v != 0 && !has_bit(types, k))
            d = std::max(d, v);
    }
    c.kind = std::max<int64_t>(int64_t{d} - dmg_rd_pierce, 0);
    if ((types & energy_bits) == 0)
        return c;
    c.er = std::max(target.drv[drv_er], 0);
    int32_t e = no_limit;
    for (uint32_t bits = types & energy_rd_bits; bits != 0; bits &= bits - 1)
        e = std::min(e, rd(target, std::countr_zero(bits)));
    if (e >= 1 && e <= no_limit - 1)
        c.type_e = e;
    return c;
}

// Steps 2 and 3 of a group: resistance, then reductions or the healing bonus.
void resist_reduce(const unit_t& target, int32_t r, dmg_grp_t& g)
{
    g.amount = clamp32((100 - int64_t{r}) * g.amount / 100);
    if (g.amount > 0) {
        dmg_reduce_dr(target, g);
        dmg_reduce_energy(target, g);
        g.amount = std::max(g.amount, 0);
    } else if (g.amount < 0) {
        g.amount = clamp32(int64_t{g.amount} - target.drv[drv_be_heal]);
    }
}

// Scope of one damage application: sets the globals and puts back what was there (nothing, outside
// another application) however it is left.
class app_scope {
public:
    app_scope(unit_t* src, int32_t kind, bool skip_stats, bool bounce)
        : src_(dmg_src_u), kind_(dmg_src_kind), skip_(dmg_skip_stats), bounce_(dmg_bounce_on)
    {
        dmg_src_u = src;
        dmg_src_kind = kind;
        dmg_skip_stats = skip_stats;
        dmg_bounce_on = bounce;
    }
    ~app_scope()
    {
        dmg_src_u = src_;
        dmg_src_kind = kind_;
        dmg_skip_stats = skip_;
        dmg_bounce_on = bounce_;
    }
    app_scope(const app_scope&) = delete;
    app_scope& operator=(const app_scope&) = delete;

private:
    unit_t* src_;  // source unit before
    int32_t kind_; // source kind before
    bool skip_;    // statistics skip before
    bool bounce_;  // bounce flag before
};

}  // namespace u_dmg

void dmg_roll(dmg_res_t& out, const dmg_vec_t& list, const unit_t& target)
{
    out = dmg_res_t{};
    // Groups sorted by types; lists are short, so a local array serves most of them.
    std::array<dmg_grp_t, 16> local{};
    std::vector<dmg_grp_t> heap;
    dmg_grp_t* grps = local.data();
    if (list.size() > local.size()) {
        heap.resize(list.size());
        grps = heap.data();
    }
    size_t n = 0;
    for (const dmg_term_t& t : list) {
        const int32_t b = u_dmg::term_roll(t, target);
        size_t i = 0;
        while (i < n && grps[i].types < t.types)
            ++i;
        if (i == n || grps[i].types != t.types) {
            std::move_backward(grps + i, grps + n, grps + n + 1);
            grps[i] = dmg_grp_t{0, 0, t.types};
            ++n;
        }
        grps[i].amount = clamp32(int64_t{grps[i].amount} + b);
        out.flags |= static_cast<int32_t>(t.flags);
        if (t.flags & dmg_flag_apart)
            out.apart = b;
        if ((t.count == dmg_cnt_pct_chp || t.count == dmg_cnt_pct_mhp) && t.sides == 100)
            out.flags |= dmg_res_full_pct;
    }
    int64_t amount = 0, absorbed = 0, raw = 0;
    for (size_t i = 0; i < n; ++i) {
        dmg_grp_t& g = grps[i];
        raw += g.amount;
        u_dmg::resist_reduce(target, u_dmg::min_res(target, g.types), g);
        amount += g.amount;
        absorbed += g.absorbed;
        if (g.amount != 0)
            out.types |= static_cast<int32_t>(g.types);
    }
    out.raw = clamp32(raw);
    out.amount = clamp32(amount);
    out.absorbed = clamp32(absorbed);
}

double dmg_expected(const dmg_vec_t& list, const unit_t& target)
{
    const int64_t missing = std::max<int64_t>(int64_t{u_dmg::max_hp(target)} - target.tmp_hp - target.hp, 0);
    int64_t sum = 0;
    for (const dmg_term_t& t : list) {
        int64_t lo = 0, hi = 0;
        if (t.count == dmg_cnt_pct_chp || t.count == dmg_cnt_pct_mhp) {
            lo = hi = u_dmg::pct_amount(t, target);
        } else if (t.count == 0) {
            lo = hi = t.bonus;
        } else {
            lo = std::max<int64_t>(int64_t{t.count} + t.bonus, 1);
            hi = std::max<int64_t>(int64_t{t.count} * t.sides + t.bonus, 1);
        }
        const int32_t r = u_dmg::min_res(target, t.types);
        for (int64_t v : {lo, hi}) {
            dmg_grp_t g{clamp32(v), 0, t.types};
            u_dmg::resist_reduce(target, r, g);
            sum += g.amount < 0 ? std::max<int64_t>(g.amount, -missing) : g.amount;
        }
    }
    return static_cast<double>(sum) / 2.0;
}

bool dmg_dr_pass(uint32_t types, const unit_t& target)
{
    if (u_dmg::has_bit(types, 22) && target.pwrs.has(fid::pwr_dr_pass_mat_8))
        return true;
    if (u_dmg::has_bit(types, 24) && target.pwrs.has(fid::pwr_dr_pass_mat_10))
        return true;
    for (uint32_t bits = types & u_dmg::res_bits; bits != 0; bits &= bits - 1) {
        const int32_t p = dmg_type_by_id(std::countr_zero(bits)).pwr_dr_pass;
        if (p != 0 && target.pwrs.has(p))
            return true;
    }
    return false;
}

void dmg_reduce_dr(const unit_t& target, dmg_grp_t& grp)
{
    const u_dmg::cuts_t c = u_dmg::cuts_of(target, grp.types);
    for (int64_t n : {c.phys, c.kind})
        if (n > 0)
            u_dmg::take(grp, n);
}

void dmg_reduce_energy(const unit_t& target, dmg_grp_t& grp)
{
    const u_dmg::cuts_t c = u_dmg::cuts_of(target, grp.types);
    for (int64_t n : {c.er, c.type_e})
        if (n > 0)
            u_dmg::take(grp, n);
}

void dmg_absorb_cond(unit_t& target, dmg_res_t& res, int32_t cond)
{
    if (res.amount <= 0)
        return;
    cond_app_t* c = target.conds.find(cond);
    if (!c)
        return;
    if (c->dmg_tp != 0 && !u_dmg::has_bit(static_cast<uint32_t>(res.types), c->dmg_tp))
        return;
    int32_t limit = c->value > 0 ? c->value : u_dmg::no_limit;
    if (c->pool > 0)
        limit = std::min(limit, c->pool);
    const int32_t taken = std::min(limit, res.amount);
    if (taken > 0) {
        res.amount -= taken;
        res.absorbed = clamp32(int64_t{res.absorbed} + taken);
        if (c->pool > 0) {
            c->pool -= taken;
            if (c->pool <= 0) {
                target.conds.end(cond, 1);
                return;
            }
        }
    }
    if (const auto& h = u_cond_hooks().float_over)
        h(target, cond_by_id(cond).n, u_dmg::absorb_colour);
}

uint32_t u_energy_kind_res(unit_t& u)
{
    const uint32_t f = u.creature_flags();
    // Creature flag values: 2 living, 4 undead, 8 construct.
    if (f & 0x2u) {
        u_dmg::set_res(u, 12, 200);
        u_dmg::set_res(u, 13, 0);
        u_dmg::set_res(u, 11, 100);
    } else if (f & 0x4u) {
        u_dmg::set_res(u, 12, 0);
        u_dmg::set_res(u, 13, 200);
        u_dmg::set_res(u, 11, 100);
    } else {
        u_dmg::set_res(u, 12, 100);
        u_dmg::set_res(u, 13, 100);
        u_dmg::set_res(u, 11, (f & 0x8u) ? 200 : 100);
    }
    return f;
}

void u_temp_hp_from_cond(unit_t& u)
{
    const cond_app_t* c = u.conds.find(u_dmg::cond_tmp_hp);
    u.tmp_hp = c ? std::max(c->value, 0) : 0;
}

void u_temp_hp_cond_sync(unit_t& u)
{
    if (u.tmp_hp > 0) {
        if (cond_app_t* c = u.conds.find(u_dmg::cond_tmp_hp))
            c->value = u.tmp_hp;
        return;
    }
    if (u.conds.has(u_dmg::cond_tmp_hp))
        u.conds.end(u_dmg::cond_tmp_hp, 0);
}

int32_t unit_t::add_hp(int32_t delta, bool use_temp)
{
    const int64_t before = int64_t{tmp_hp} + hp;
    const int32_t mhp = u_dmg::max_hp(*this);
    if (delta > 0) {
        const int32_t old = hp;
        // Healing never lowers a unit that stands above a maximum lowered meanwhile.
        hp = std::max(old, clamp32(std::min<int64_t>(int64_t{hp} + delta, mhp)));
        hp = std::max(hp, 0);
        return clamp32(int64_t{hp} - old);
    }
    if (delta == 0)
        return 0;
    int64_t left = -int64_t{delta};
    if (use_temp && tmp_hp > 0) {
        if (tmp_hp < left) {
            left -= tmp_hp;
            tmp_hp = 0;
        } else {
            tmp_hp = clamp32(tmp_hp - left);
            left = 0;
        }
        u_temp_hp_cond_sync(*this);
    }
    if (left > 0)
        hp = clamp32(std::clamp<int64_t>(hp - left, 0, std::max(mhp, 0)));
    return clamp32(int64_t{tmp_hp} + hp - before);
}

void u_apply_dmg(unit_t& target, const dmg_res_t& res)
{
    if (const auto& h = u_dmg_hooks().apply) {
        h(target, res);
        return;
    }
    dmg_res_t r = res;
    if (static_cast<uint32_t>(r.types) & u_dmg::energy_bits) {
        dmg_absorb_cond(target, r, fid::pcond_spl_elem_ward);
        dmg_absorb_cond(target, r, fid::pcond_spl_elem_resist);
    }
    target.add_hp(clamp32(-int64_t{r.amount}), true);
}

void u_apply_dmg_by(unit_t* src, unit_t& target, const dmg_vec_t& list, int32_t kind)
{
    dmg_res_t r;
    dmg_roll(r, list, target);
    u_apply_dmg_src(src, target, r, kind);
}

void dmg_deal1(unit_t* src, unit_t& target, const dmg_term_t& term, int32_t kind)
{
    u_apply_dmg_by(src, target, dmg_vec_t{term}, kind);
}

int32_t dmg_bounce(unit_t& target, unit_t* src, const dmg_term_t& term)
{
    if (target.hp <= 0)
        return 0;
    Str& line = log_buf();
    line += get_text(u"s_bounce").n;
    line += u": ";
    line += target.disp_name();
    line += u": ";
    const u_dmg::app_scope scope(dmg_src_u, dmg_src_kind, dmg_skip_stats, true);
    dmg_deal1(src, target, term, 3);
    return 1;
}

void u_apply_dmg_src(unit_t* src, unit_t& target, const dmg_res_t& res, int32_t kind)
{
    const u_dmg::app_scope scope(src, kind, false, dmg_bounce_on);
    u_apply_dmg(target, res);
}

void u_apply_dmg_term(unit_t& target, const dmg_term_t& term)
{
    dmg_res_t r;
    dmg_roll(r, dmg_vec_t{term}, target);
    const u_dmg::app_scope scope(nullptr, 0, false, false);
    u_apply_dmg(target, r);
}

void u_apply_dmg_nostat(unit_t& target, const dmg_res_t& res)
{
    const u_dmg::app_scope scope(dmg_src_u, dmg_src_kind, true, dmg_bounce_on);
    u_apply_dmg(target, res);
}

void u_heal(unit_t& target, int32_t n)
{
    dmg_res_t r;
    r.amount = clamp32(-int64_t{n});
    u_apply_dmg(target, r);
}

void half_keep1(int32_t& v)
{
    if (v == 0)
        return;
    const int32_t h = v / 2;
    v = h != 0 ? h : (v > 0 ? 1 : -1);
}

void pct_keep_sign(int32_t& v, int32_t pct)
{
    if (v == 0)
        return;
    const int32_t old = v;
    pct_apply(v, pct);
    if (v == 0)
        v = old > 0 ? 1 : -1;
}
