#include "battle/resolve/btl_dmg.h"

#include <algorithm>

#include "base/num.h"
#include "base/text_rec.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_loop.h"
#include "battle/loop/btl_state.h"
#include "gui/log.h"
#include "items/ie.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "units/save/u_battle_difficulty.h"
#include "units/combat/u_conds.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

bool btl_share_guard = false;

btl_dmg_hooks_t& btl_dmg_hooks()
{
    static btl_dmg_hooks_t h;
    return h;
}

namespace btl_dmg {

constexpr int32_t flag_nonlethal = 0x200;   // leaves the unit at 1 hit point at least
constexpr size_t drv_hr_pwr = 123;          // regeneration that some damage types stop
constexpr size_t drv_auto_heal1 = 125;      // once-per-battle healing when hurt
constexpr size_t drv_auto_heal2 = 126;      // once-per-battle healing at half hit points
constexpr uint32_t bf_heal1_used = 0x2;     // per-battle flag: the first healing value used
constexpr uint32_t bf_heal2_used = 0x4;     // per-battle flag: the second healing value used
constexpr int32_t ie_auto_heal1 = 66;       // item effect naming the first healing value
constexpr int32_t ie_auto_heal2 = 67;       // item effect naming the second healing value
constexpr uint32_t float_colour = 0xffffcc66u;  // names floated over a unit by this application

// Shared-pain hop: the guard is on for the nested application and put back however it ends.
class share_scope {
public:
    share_scope() : old_(btl_share_guard) { btl_share_guard = true; }
    ~share_scope() { btl_share_guard = old_; }
    share_scope(const share_scope&) = delete;
    share_scope& operator=(const share_scope&) = delete;

private:
    bool old_;  // guard before
};

// Log text: one part appended after a space (one space is enough after a label; a line that has
// not begun needs none).
void log_part(const Str& s)
{
    Str& b = log_buf();
    if (!b.empty() && b.view().back() != u' ' && b.view().back() != u'\n')
        b += u" ";
    b += s;
}

// Names the unit before its damage or healing text unless the line being written already names it:
// an attack line starts with its target, but a trap, a hazard or a lasting effect writes the amount
// on a line of its own or after another unit's words.
void log_subject(const unit_t& t)
{
    const Str name = btl_u_name(t);
    if (name.empty())
        return;
    const std::u16string_view b = log_buf().view();
    const size_t nl = b.rfind(u'\n');
    const std::u16string_view line = nl == std::u16string_view::npos ? b : b.substr(nl + 1);
    if (line.find(name.view()) == std::u16string_view::npos)
        log_part(name);
}

// Life total: hit points plus temporary hit points, wide enough for any pair.
int64_t life(const unit_t& u)
{
    return int64_t{u.hp} + u.tmp_hp;
}

// At most half: hit points plus temporary ones at or below half the maximum.
bool at_most_half(const unit_t& u)
{
    return 2 * life(u) <= int64_t{u.drv[drv_max_hp]};
}

// Auto heal: a once-per-battle healing value used when its flag is clear (values of 0 or less are
// no healing item).
void auto_heal(unit_t& t, size_t drv_i, uint32_t flag, int32_t eff)
{
    const int32_t v = t.drv[drv_i];
    if (v <= 0 || (t.btl.bflags & flag) != 0)
        return;
    log_part(str_fmt(u"%s%s", item_effect(eff).n, Str(u": ")));
    t.btl.bflags = t.btl.bflags | flag;
    u_heal(t, v);
}

// Scene current: the battle scene shows; without a scene (headless) a running battle counts.
bool scene_current()
{
    const auto& q = btl_hooks().scene_current;
    return q ? q() : btl_st().map != nullptr;
}

}  // namespace btl_dmg

void cond_absorb(unit_t& t, dmg_res_t& r, int32_t cond)
{
    if (r.amount <= 0)
        return;
    cond_app_t* c = t.conds.find(cond);
    if (c == nullptr)
        return;
    if (c->dmg_tp > 0 && c->dmg_tp < 32 && (static_cast<uint32_t>(r.types) & (1u << c->dmg_tp)) == 0)
        return;
    int32_t part = r.amount;
    if (c->value > 0)
        part = std::min(part, c->value);
    if (c->pool > 0)
        part = std::min(part, c->pool);
    r.amount -= part;
    r.absorbed = clamp32(int64_t{r.absorbed} + part);
    if (c->pool > 0) {
        c->pool -= part;
        if (c->pool <= 0) {
            t.conds.end(cond, 1);
            return;
        }
    }
    const Str& name = cond_by_id(cond).n;
    if (const auto& f = u_cond_hooks().float_over)
        f(t, name, btl_dmg::float_colour);
    log_buf() += str_fmt(u"%s: ", name);
}

void btl_apply_dmg(unit_t& t, const dmg_res_t& res)
{
    namespace bd = btl_dmg;
    dmg_res_t r = res;
    const bool had_hp = t.hp > 0;
    if (static_cast<uint32_t>(r.types) & dmg_energy_bits) {
        cond_absorb(t, r, fid::pcond_spl_elem_ward);
        cond_absorb(t, r, fid::pcond_spl_elem_resist);
    }
    const cond_app_t* held = btl_share_guard ? nullptr : t.conds.find(fid::pcond_act_tether);
    const bool share = held != nullptr;
    unit_t* share_src = share ? held->src : nullptr;
    if (share)
        half_keep1(r.amount);
    const dmg_res_t shared = r;
    r.amount = btl_diff_player_dmg(t.btl.side, r.amount, static_cast<uint32_t>(r.flags));
    int32_t& a = r.amount;
    if ((r.flags & bd::flag_nonlethal) && t.hp > 0 && a > 0 && int64_t{a} >= bd::life(t)) {
        const int32_t keep = clamp32(bd::life(t) - 1);
        r.absorbed = clamp32(int64_t{r.absorbed} + a - keep);
        a = keep;
    }
    const int32_t change = t.add_hp(clamp32(-int64_t{a}), true);
    // The hit-point bar shows the change running down.
    t.hp_anim = clamp32(int64_t{t.hp_anim} + change);
    t.hp_anim_t = 0.0;
    t.btl.dmg_taken = clamp32(int64_t{t.btl.dmg_taken} - change);
    bd::log_subject(t);
    if (a < 0) {
        // The line gives what was regained, not what was offered: a healing of a unit at its
        // maximum reads as one that did not happen.
        if (change > 0)
            bd::log_part(str_fmt(get_text(u"heal_log").n.c_str(), change));
        else
            bd::log_part(get_text(u"heal_log_none").n);
    } else {
        const Str sfx = r.absorbed != 0 ? str_fmt(u"<c=a> (-%d)</c>", r.absorbed) : Str();
        bd::log_part(str_fmt(get_text(dmg_bounce_on ? u"dmg_log2" : u"dmg_log").n.c_str(), a, sfx));
        // The types that pass a unit's damage reduction also stop its hardness-born regeneration.
        if (t.drv[bd::drv_hr_pwr] > 0 && dmg_dr_pass(static_cast<uint32_t>(r.types), t)) {
            t.btl.turn_bits = t.btl.turn_bits | 1u;
            bd::log_part(get_text(u"unhr_log").n);
        }
    }
    if (a > 0) {
        if (t.hp > 0) {
            t.conds.end(fid::cond_sleep, 1);
            if (t.is_undead())
                t.conds.end(fid::cond_spellbound, 1);
            bd::auto_heal(t, bd::drv_auto_heal1, bd::bf_heal1_used, bd::ie_auto_heal1);
            if (bd::at_most_half(t))
                bd::auto_heal(t, bd::drv_auto_heal2, bd::bf_heal2_used, bd::ie_auto_heal2);
            u_hp_conds(t);
        } else {
            bd::log_part(str_fmt(u"<c=r>%s</c>", get_text(u"s_dead_").n));
        }
    }
    if (t.hp > 0)
        t.recalc();
    if (bd::scene_current()) {
        const btl_dmg_hooks_t& h = btl_dmg_hooks();
        if (h.hp_floaters)
            h.hp_floaters(t, r);
        if (had_hp && t.hp <= 0)
            btl_u_fell(t);
        if (h.stats_dmg)
            h.stats_dmg(t, r, had_hp && t.hp <= 0);
    }
    if (share && a > 0 && share_src != nullptr && share_src->hp > 0) {
        const Str& name = cond_by_id(fid::pcond_act_tether).n;
        if (const auto& f = u_cond_hooks().float_over)
            f(*share_src, name, bd::float_colour);
        log_buf() += str_fmt(u"%s: ", name);
        const bd::share_scope guard;
        btl_apply_dmg(*share_src, shared);
    }
}
