// Condition applications: making them from powers and items, completing their duration and value
// for the giver, expanding group ids and applying them to a target unit.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "gui/log.h"
#include "items/ipot.h"
#include "items/itm2.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "units/progress/u_cls.h"
#include "units/combat/u_conds.h"
#include "units/powers/u_pwr_q.h"
#include "units/powers/u_pwr_scale.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

// Turns the condition entries of powers and items into applications and puts them on a target. An
// entry is completed first, by complete for a giving unit or by complete_itm for an item, which
// work out duration, value and pool at a caster level. apply then takes it through queueing,
// removal, the already-held test, immunity and the roll before the target's condition set receives
// it. The list builders only make applications; group ids are split by a separate step over the
// finished list. The three integers here are global switches read while applying, so a value left
// set also affects later applications to other units.
int32_t cond_ign_imm = 0;
int32_t cond_save_def_over = 0;
int32_t cond_save_bns = 0;

// The set is built on the first call, so code that fills hooks during static initialisation finds
// it constructed.
u_cond_hooks_t& u_cond_hooks()
{
    static u_cond_hooks_t hooks;
    return hooks;
}

int32_t u_cond_caster_lv(const unit_t& u, int32_t pwr)
{
    const auto& h = u_cond_hooks().caster_lv_for;
    return h ? h(u, pwr) : u_caster_lv_for(u, pwr);
}

namespace u_cond_app {

// Conditions and powers with their own rules here.
constexpr int32_t cond_enh = 11;         // value dice adjusted as power 136's damage
constexpr int32_t cond_tox = fid::cond_poison;  // poison: resisted by power 1520
constexpr int32_t cond_def_stance = 15;  // value dice grow past level 20
constexpr int32_t cond_grip = 58;        // grip: never on a unit holding 1499
constexpr int32_t cond_free_grip = fid::pcond_tr_free_move;  // grips slide off

// Dice by caster level are set when one of count, sides and bonus is.
bool dice_set(const dice_cl_t& d) { return d.count != 0 || d.sides != 0 || d.bonus != 0; }

// Saturating product of a code and a level multiple; long durations never wrap negative.
int32_t mul_sat(int32_t a, int32_t b)
{
    // The product is taken in 64 bits before the clamp: 14400 x 200000 is 2880000000 and comes
    // back as 2147483647.
    const int64_t v = static_cast<int64_t>(a) * b;
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Level-multiple duration codes: -1 .. -14400 times M; 0 when the code is none of them.
int32_t lv_dur(int32_t code, int32_t m)
{
    // With m = 7 the code -600 gives 4200. Since 0 means "no level code", m must be at least 1,
    // and both callers raise it to that.
    switch (code) {
    case -1: return m;
    case -10:
    case -100:
    case -600:
    case -1200:
    case -14400: return mul_sat(-code, m);
    default: return 0;
    }
}

// Unit duration: a duration code resolved for unit u (may be null) at caster level l: level
// multiples, the Constitution codes; anything else as it stands.
int32_t u_dur(int32_t dur, const unit_t* u, int32_t l)
{
    // The level is raised to 1 because at level 0 the product would be 0, which reads as no match,
    // and the raw negative code would be returned as the duration.
    if (const int32_t d = lv_dur(dur, std::max(l, 1)); d != 0)
        return d;
    // Without a unit the modifier counts as 0, so dur_ds gives 5 and dur_rage gives 3. A modifier
    // of -6 would bring dur_ds to -1 and is raised to 1.
    const int32_t con = u != nullptr ? u->abi_mod(2) : 0;
    if (dur == dur_ds)
        return std::max(con + 5, 1);
    if (dur == dur_rage)
        return std::max(con + (u != nullptr ? u_cond_rage_v(*u) : 0) + 3, 1);
    return dur;
}

// Caster level of a unit for a power, through the hook.
int32_t cl_for(const unit_t& u, int32_t pwr_id)
{
    return u_cond_caster_lv(u, pwr_id);
}

// Value dice at level l; condition 15 adds l x (l / 5) / 10 to the bonus above level 20.
int32_t value_at(const dice_cl_t& d, int32_t id, int32_t l)
{
    dice_plus_t p{d.count, d.sides, d.bonus};
    dice_plus_scale(p, d, l);
    // The divisions truncate: level 25 adds 25 x 5 / 10 = 12, while level 20 adds nothing.
    if (id == cond_def_stance && l > 20)
        p.bonus += l * (l / 5) / 10;
    return dice_plus_code(p.count, p.sides, p.bonus);
}

// Pool rule shared by units and items.
void pool_by_lv(cond_app_t& a, int32_t l)
{
    // Level 5 gives a pool of 50 here and 60 for the ward below; any other id keeps the pool it
    // came with.
    if (a.id == fid::pcond_spl_bark_hide || a.id == fid::pcond_pool_1493)
        a.pool = mul_sat(10, l);
    else if (a.id == fid::pcond_spl_elem_ward)
        a.pool = mul_sat(12, l);
}

// Floats a text over the unit.
void float_over(unit_t& u, const Str& text, uint32_t colour)
{
    if (const auto& h = u_cond_hooks().float_over)
        h(u, text, colour);
}

// d20 of the random source.
int32_t d20() { return rnd() % 20 + 1; }

// Resisting roll or saving throw; true when the condition goes on.
bool roll_lands(const cond_app_t& a, unit_t& t)
{
    const u_cond_hooks_t& h = u_cond_hooks();
    const cond_t& rec = cond_by_id(a.id);
    // The application's own override wins over the record. Indices 2, 3 and 4 are saving throws
    // rolled by the target, where success keeps the condition off; any other index is a roll for
    // the giver, where success puts it on.
    int32_t idx = a.def_over != 0 ? a.def_over : rec.def;
    if (idx != 2 && idx != 3 && idx != 4) {
        const Str label = a.id == cond_grip ? pwr_by_id(fid::pwr_mnv_95).n : rec.n;
        const int32_t def_v = h.cond_def ? h.cond_def(t, idx, a.id) : t.def(idx);
        const bool hit = u_cond_resist_roll(t, label, a.str, def_v);
        if (!hit)
            float_over(t, str_fmt(u"%s %s", get_text(u"resist").n, label), 0xFFFFFFFFu);
        return hit;
    }
    if (cond_save_def_over != 0)
        idx = cond_save_def_over;
    // A better reflex stands in for fortitude or will once, spending the power.
    for (const auto& [from, pwr] : {std::pair{2, fid::pwr_save_ft_rf}, std::pair{4, fid::pwr_save_wl_rf}}) {
        if (idx == from && t.pwrs.has(pwr) && t.def(3) > t.def(from)) {
            idx = 3;
            u_cond_use_pwr(t, pwr);
            break;
        }
    }
    // With strength 18, defence 4 and bonus 2 a roll of 12 reaches 18 and saves. The result is
    // inverted on return, because true means that the condition lands.
    const bool saved = h.cond_save ? h.cond_save(t, idx, a.str, cond_save_bns, a.pwr)
                                   : d20() + t.def(idx) + cond_save_bns >= a.str;
    return !saved;
}

}  // namespace u_cond_app

int32_t u_cond_itm_cl(const itm2_t& item)
{
    const auto& h = u_cond_hooks().itm_pwr_cl;
    return h ? h(item) : item.pwr_cl();
}

int32_t u_cond_rage_v(const unit_t& u)
{
    if (const auto& h = u_cond_hooks().rage_v)
        return h(u);
    return u_tier_val(u);
}

dice_plus_t u_cond_dice_adj(const unit_t& u, const dice_plus_t& d, int32_t pwr)
{
    const auto& h = u_cond_hooks().dmg_dice_adjust;
    return h ? h(u, d, pwr) : dice_scale_u(u, d, pwr);
}

// Without a hook a tie goes to the giver: bonus 5 against defence 15 lands from a roll of 10
// upwards.
bool u_cond_resist_roll(unit_t& target, const Str& label, int32_t bonus, int32_t def_v)
{
    const auto& h = u_cond_hooks().resist_roll;
    return h ? h(target, label, bonus, def_v) : u_cond_app::d20() + bonus >= def_v;
}

void u_cond_use_pwr(unit_t& u, int32_t pwr)
{
    if (const auto& h = u_cond_hooks().use_pwr)
        h(u, pwr);
    else
        u.pwrs.spend(pwr, 1);
}

// Everything is reset first, so fields such as pwr and other must be set after this call. The
// completion comes last because it reads the id, duration and value just stored, and it runs with
// power id 0.
cond_app_t& cond_app_t::set_dur(int32_t id_, unit_t* src_, int32_t str_, int32_t dur_, int32_t flags_,
                                int32_t value_)
{
    *this = cond_app_t();
    id = id_;
    flags = flags_;
    dur = dur_;
    value = value_;
    str = str_;
    src = src_;
    complete(src_, 0);
    return *this;
}

cond_app_t& cond_app_t::set(int32_t id_, unit_t* src_, int32_t str_, int32_t flags_, int32_t value_)
{
    return set_dur(id_, src_, str_, 0, flags_, value_);
}

// Works out duration, value and pool for a giving unit at its caster level for the power. A null
// giver is allowed and counts as level 0.
void cond_app_t::complete(const unit_t* u, int32_t pwr_id)
{
    namespace ca = u_cond_app;
    const int32_t l = u != nullptr ? ca::cl_for(*u, pwr_id) : 0;
    const cond_t& rec = cond_by_id(id);
    // Duration dice replace any duration already set. Without them 0 takes the record's duration,
    // and the outcome still passes through u_dur, so both a caller and a record may hold a code.
    if (ca::dice_set(dur_dice)) {
        dur = dice_cl_code_at(dur_dice, l);
    } else {
        if (dur == 0)
            dur = rec.dur;
        dur = ca::u_dur(dur, u, l);
    }
    if (ca::dice_set(value_dice)) {
        // The dice are scaled by level first and adjusted for the unit afterwards. The adjustment
        // needs a unit, so a null giver takes the plain path below.
        if (id == ca::cond_enh && u != nullptr) {
            dice_plus_t p{value_dice.count, value_dice.sides, value_dice.bonus};
            dice_plus_scale(p, value_dice, l);
            p = u_cond_dice_adj(*u, p, 136);
            value = dice_plus_code(p.count, p.sides, p.bonus);
        } else {
            value = ca::value_at(value_dice, id, l);
        }
    }
    // Only a value still at 0 is derived, so one given by the caller or by dice stands. The first
    // matching case wins, with the record flags tested before the ids.
    if (value == 0) {
        if (rec.flags & cf_val_str)
            value = 5 * u_fix_dmg_mult(u);
        else if (rec.flags & cf_periodic)
            value = (cond_hooks().btl_round ? cond_hooks().btl_round() : 0) + 1;
        else if (id == fid::pcond_spl_deflect_ward)
            value = cl_step6(l);
        else if (id == fid::pcond_spl_atk_dmg_step3)
            value = cl_step3(l);
        else if (id == fid::pcond_spl_elem_resist)
            value = ca::mul_sat(10, cl_step4(l));
    }
    ca::pool_by_lv(*this, l);
}

void act_dur_for_unit(const unit_t& u, int32_t& code, int32_t pwr_id)
{
    code = u_cond_app::u_dur(code, &u, u_cond_app::cl_for(u, pwr_id));
}

// The item counterpart of complete. No unit is involved, so the Constitution codes become a fixed
// 3, and values come from the item's level or enhancement.
void cond_app_t::complete_itm(const itm2_t& item)
{
    namespace ca = u_cond_app;
    const int32_t l = u_cond_itm_cl(item);
    const int32_t m = std::max(l, 1);
    const cond_t& rec = cond_by_id(id);
    if (ca::dice_set(dur_dice)) {
        dur = dice_cl_code_at(dur_dice, l);
    } else {
        if (dur == 0)
            dur = rec.dur;
        // Level codes use the level raised to 1, while dice, value and pool use the item's level
        // as it is.
        if (const int32_t d = ca::lv_dur(dur, m); d != 0)
            dur = d;
        else if (dur == dur_ds || dur == dur_rage)
            dur = 3;
    }
    if (item.pwr == fid::pwr_spl_bark_hide)
        value = l;
    else if (ca::dice_set(value_dice))
        value = ca::value_at(value_dice, id, l);
    if (value == 0) {
        if (rec.flags & cf_val_str)
            value = ca::mul_sat(5, item.enh);
        else if (rec.flags & cf_itm_val)
            value = item.enh;
    }
    if (item.pwr == fid::pwr_spl_elem_resist || item.pwr == fid::pwr_spl_elem_ward) {
        dmg_tp = item.sub;
        // This replaces whatever value was worked out above: an enhancement of 2 gives 20.
        if (item.pwr == fid::pwr_spl_elem_resist)
            value = ca::mul_sat(10, item.enh);
    }
    ca::pool_by_lv(*this, l);
}

bool cond_app_t::already_held(const unit_t& target) const
{
    if (target.conds.has2(id))
        return true;
    const auto& hs = target.conds.holders;
    // A grip is also judged by who holds: a source already among the target's holders cannot grip
    // it a second time.
    return id == u_cond_app::cond_grip && src != nullptr && std::find(hs.begin(), hs.end(), src) != hs.end();
}

void cond_app_t::apply(unit_t& target) const
{
    namespace ca = u_cond_app;
    // Queueing comes before every test. The held-already check, immunity and roll wait until
    // round_step clears the flag and applies the entry again.
    if (flags & cif_pending) {
        target.conds.add_pending(*this);
        return;
    }
    if (flags & cif_remove) {
        target.conds.end(id, 1);
        return;
    }
    if (already_held(target))
        return;
    bool immune = target.immune_to(id);
    // An application that rides on the action's own roll makes no second one here, unless
    // cif_resist asks for it; that flag wins.
    const bool rolls = (flags & cif_resist) != 0 || (flags & cif_own_roll) == 0;
    // The ward is asked only when a roll would be made. It stops poison whose strength does not
    // exceed the DC, so an equal strength is stopped too.
    if (!immune && id == ca::cond_tox && rolls && target.pwrs.has(fid::pwr_con_ward))
        immune = str <= u_abi_dc(target, 2, pwr_by_id(fid::pwr_con_ward).v);
    // This power is stopped by immunity to poison as well, whatever condition it gives, and the
    // notice below then shows poison as the reason.
    const bool by288 = pwr == fid::pwr_tox_sleep && target.immune_to(ca::cond_tox);
    // A non-zero spec_tps or the global switch carries the condition past immunity; the grip check
    // and the roll still follow.
    if (spec_tps != 0 || !(immune || by288) || cond_ign_imm != 0) {
        if (id == ca::cond_grip && target.conds.has(ca::cond_free_grip)) {
            log_add(u" ");
            log_add(str_fmt(u"%s%s(%s)", cond_ico_text(ca::cond_free_grip, 0, 16), u"! ",
                            cond_ico_text(ca::cond_grip, 0, 16)));
            return;
        }
        if (rolls && !ca::roll_lands(*this, target))
            return;
        target.conds.add(*this, true);
        return;
    }
    const int32_t shown = by288 ? ca::cond_tox : id;
    const Str immed = get_text(u"immed").n;
    ca::float_over(target, str_fmt(u"%s %s", mk_ico32_img(cond_icon_path(shown).c_str()), immed), 0xFFFFFFFFu);
    log_add(u" ");
    log_add(mk_c(0xFF808080u, str_fmt(u"%s%s%s", cond_by_id(id).n, u" ", immed)));
}

void cond_apply(int32_t id, int32_t str, unit_t* src, unit_t& target, int32_t pwr, unit_t* other,
                int32_t dur)
{
    cond_app_t a;
    a.set(id, src, str, 0, 0);
    // These three must follow set, which resets the object. The duration passed in then replaces
    // the one that set worked out.
    a.pwr = pwr;
    a.other = other;
    a.dur = dur;
    a.apply(target);
}

void act_cond_apps(std::vector<cond_app_t>& list, const act_t& act,
                   const std::vector<cond_inst_t>& entries, unit_t* u, int32_t pwr, int32_t str,
                   unit_t* other)
{
    for (const cond_inst_t& e : entries) {
        cond_app_t a;
        static_cast<cond_inst_t&>(a) = e;
        a.flags_over = 0;
        a.dmg_tps_over = 0;
        a.def_over = 0;
        // A removal entry keeps only its copied data: it needs no duration, source or strength,
        // since apply just ends the id.
        if ((e.flags & cif_remove) == 0) {
            a.complete(u, pwr);
            // Unless the action marks its conditions as plain, they go with the roll the action
            // already made, and apply asks for no further one.
            if ((act.flags & pwf_conds_plain) == 0)
                a.flags |= cif_own_roll;
            a.pwr = pwr;
            a.str = str;
            a.src = u;
            a.other = other;
        }
        list.push_back(a);
    }
}

void pwr_cond_apps(std::vector<cond_app_t>& list, unit_t* u, int32_t pwr, int32_t str)
{
    if (const act_t* a = pwr_by_id(pwr).as_act())
        act_cond_apps(list, *a, a->conds, u, pwr, str, nullptr);
}

void pwr_self_cond_apps(std::vector<cond_app_t>& list, unit_t* u, int32_t pwr, unit_t* other)
{
    // Conditions on the acting unit itself carry strength 0; a power that is not an action leaves
    // the list as it was.
    if (const act_t* a = pwr_by_id(pwr).as_act())
        act_cond_apps(list, *a, a->conds_self, u, pwr, 0, other);
}

namespace {

// Item condition apps: each of a power's conditions made at the item's caster level; finish adds
// what the list's use sets on a condition that is given, not removed.
template <class Finish>
void itm_apps_of(std::vector<cond_app_t>& list, const itm2_t& item, int32_t pwr,
                 const std::vector<cond_inst_t>& conds, Finish finish)
{
    for (const cond_inst_t& e : conds) {
        cond_app_t a;
        static_cast<cond_inst_t&>(a) = e;
        a.flags_over = 0;
        a.dmg_tps_over = 0;
        a.def_over = 0;
        if ((e.flags & cif_remove) == 0) {
            a.complete_itm(item);
            a.pwr = pwr;
            finish(a);
        }
        list.push_back(a);
    }
}

}  // namespace

void itm_cond_apps(std::vector<cond_app_t>& list, const itm2_t& item, int32_t pwr, int32_t str)
{
    const act_t* act = pwr_by_id(pwr).as_act();
    if (act == nullptr)
        return;
    itm_apps_of(list, item, pwr, act->conds, [&](cond_app_t& a) {
        if ((act->flags & pwf_conds_plain) == 0)
            a.flags |= cif_own_roll;
        a.str = str;
    });
}

void itm_self_cond_apps(std::vector<cond_app_t>& list, const itm2_t& item, int32_t pwr, unit_t* u)
{
    // The unit is only recorded as the source; duration and value still come from the item's
    // level. Neither strength nor the own-roll mark is set on this path.
    if (const act_t* act = pwr_by_id(pwr).as_act())
        itm_apps_of(list, item, pwr, act->conds_self, [u](cond_app_t& a) { a.src = u; });
}

void pwr_apply_conds(unit_t* src, unit_t& target, int32_t pwr)
{
    std::vector<cond_app_t> list;
    pwr_cond_apps(list, src, pwr, 0);
    for (const cond_app_t& a : list)
        a.apply(target);
}

void cond_apps_expand(std::vector<cond_app_t>& list)
{
    // New entries are gathered apart, because growing the list inside the loop would invalidate
    // the reference being used. A group of three turns its entry into the first member and adds
    // the other two at the end of the list.
    std::vector<cond_app_t> extra;
    for (cond_app_t& a : list) {
        const std::vector<int32_t> ids = cond_group_ids(a.id);
        if (ids.empty())
            continue;
        a.id = ids[0];
        for (size_t i = 1; i < ids.size(); ++i) {
            cond_app_t c = a;
            c.id = ids[i];
            extra.push_back(c);
        }
    }
    list.insert(list.end(), extra.begin(), extra.end());
}

const cond_inst_t& cond_insts_find(const std::vector<cond_inst_t>& entries, int32_t id)
{
    // A static blank keeps the returned reference valid after the call; callers can tell a miss by
    // its id of 0.
    static const cond_inst_t zero{};
    for (const cond_inst_t& e : entries)
        if (e.id == id)
            return e;
    return zero;
}

bool cond_apps_has(const std::vector<cond_app_t>& list, int32_t id, int32_t pwr, bool remove)
{
    for (const cond_app_t& a : list)
        // Id 0 and power 0 name nothing: a blank would match every entry.
        if (((id != 0 && a.id == id) || (pwr != 0 && a.pwr == pwr)) && ((a.flags & cif_remove) != 0) == remove)
            return true;
    return false;
}
