#include "battle/resolve/btl_roll_modifiers.h"

#include <algorithm>
#include <array>

#include "base/dice.h"
#include "base/lua_sc.h"
#include "base/num.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/loop/btl_loop.h"
#include "battle/field/btl_query.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_targeting.h"
#include "battle/resolve/btl_valid.h"
#include "items/ie.h"
#include "items/itm.h"
#include "items/itp.h"
#include "maps/geo.h"
#include "rules/aln.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/rec_ptrs.h"
#include "rules/vocab.h"
#include "units/combat/u_atk_info.h"
#include "units/progress/u_cls.h"
#include "units/progress/u_lv_choices.h"
#include "units/combat/u_conds.h"
#include "units/powers/u_pwr_q.h"
#include "units/stats/u_itm_eff.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

rmod_hooks_t& rmod_hooks()
{
    static rmod_hooks_t h;
    return h;
}

int32_t rmod_fav_enm(const unit_t& u, const unit_t& t)
{
    const auto& f = rmod_hooks().fav_enm_bns;
    return f ? f(u, t) : u_fav_enm_bns(u, t);
}

dice_t dice_scaled(int32_t code, int32_t n)
{
    dice_t dc = dice_from_code(code);
    dc.count = clamp32(int64_t{dc.count} * (n < 2 ? 2 : int64_t{n} + 1) / 2);
    return dc;
}

namespace btl_rmod {

constexpr int32_t NONE = 1000000000;         // no attack roll / applies without a roll
constexpr int32_t n_cirs = 13;               // circumstance records
constexpr int32_t cond_ethereal = 101;       // the other plane
constexpr int32_t cls_6 = 6;                 // class whose first attack sets its threat reach
constexpr int32_t cls_8 = 8;                 // class whose levels scale a smite's damage
constexpr int32_t cls_4 = 4, cls_5 = 5;      // classes that decide power 340
constexpr int32_t ie_item_def = 109;         // item effect 109: defence against some attacks
constexpr uint32_t rf_two_h = 0x40000;       // record flag bit 18: counts as two-handed
constexpr int32_t kb_push = 1;               // knock-back record: pushed back 1 cell
constexpr int32_t kind_natural = 4;          // weapon kind of a natural weapon (power 71 rule)
constexpr int32_t wf_brace_bit = 6;          // weapon flag "wf_brace": braced against a charge

const char* const cir_keys[n_cirs] = {"cir_0",          "cir_full_atk",     "cir_charge",    "cir_flank",
                                      "cir_cvr_2",      "cir_cover",        "cir_scover",    "cir_ratk_melee",
                                      "cir_distraction", "cir_helpless",    "cir_atk_prone", "cir_ratk_prone",
                                      "cir_prone_atk"};

// Circumstance table: made with its keys, its texts read again after every script load.
struct cir_tbl_t {
    std::array<text2_t, n_cirs> recs;  // the records
    uint32_t gen = 0;                  // script generation they were read in
    bool made = false;                 // keys set
};
cir_tbl_t& cirs()
{
    static cir_tbl_t t;
    if (!t.made || t.gen != script_state_gen) {
        for (int32_t i = 0; i < n_cirs; ++i)
            t.recs[size_t(i)] = text2_t(cir_keys[i]);
        builtin_texts_read(u"cirs", text_rec_ptrs(t.recs.data(), t.recs.size()));
        t.made = true;
        t.gen = script_state_gen;
    }
    return t;
}

// Colour letter of a value: green above 0, red below, white at 0.
char16_t clr(int32_t v)
{
    return v > 0 ? u'g' : (v < 0 ? u'r' : u'w');
}

// Line: a signed value with its label.
void line(Str& t, int32_t v, const Str& label)
{
    t += str_fmt(u"<c=%c>%+d</c>\t%s\n", clr(v), v, label);
}

// Dice line: added dice with their label.
void dice_line(Str& t, const dice_t& d, const Str& label)
{
    t += str_fmt(u"<c=g>+%s</c>\t%s\n", dice_text(d), label);
}

// Add: a sum that stays within int32.
void add(int32_t& s, int64_t v)
{
    s = clamp32(int64_t{s} + v);
}

// Power name.
const Str& pn(int32_t id)
{
    return pwr_by_id(id).n;
}

// Condition name.
const Str& cn(int32_t id)
{
    return cond_by_id(id).n;
}

// Text name by key.
const Str& tn(const char16_t* key)
{
    return get_text(key).n;
}

// Attack and damage line: the same power's name on both texts.
void atk_dmg(int32_t a, int32_t dm, const Str& label, int32_t& s, int32_t& d, Str& at, Str& dt)
{
    add(s, a);
    line(at, a, label);
    add(d, dm);
    line(dt, dm, label);
}

// Add dice: the dice appended to the record's terms with the first term's damage type, and a line.
void add_dice(atk_info_t& r, const dice_t& dc, uint32_t types, const Str& label, Str& dt)
{
    if (dc.count < 1 || dc.sides < 1)
        return;
    dmg_vec_add(r.dmgs, dc.count, dc.sides, 0, types);
    dice_line(dt, dc, label);
}

// First term's types (0 without terms).
uint32_t first_types(const atk_info_t& r)
{
    return r.dmgs.empty() ? 0u : r.dmgs.front().types;
}

// Multiply term: its dice count, and a positive flat bonus, times m.
void mult_term(dmg_term_t& t, int32_t m)
{
    if (t.count > 0)
        t.count = clamp32(int64_t{t.count} * m);
    if (t.bonus > 0)
        t.bonus = clamp32(int64_t{t.bonus} * m);
}

// Weapon flags of the record's weapon copy.
uint32_t rec_wflags(const atk_info_t& r)
{
    return r.weapon.id != 0 ? r.weapon.tmpl().wpn.wflags : 0u;
}

// Alignment mask of a unit (0: no alignment).
uint32_t aln_of(const unit_t& u)
{
    return u.aln != 0 ? u_aln_by_id(u.aln).mask : 0u;
}

// Shares: the unit's alignment mask shares a bit with that of alignment id.
bool aln_shares(const unit_t& u, int32_t id)
{
    return (aln_of(u) & u_aln_by_id(id).mask) != 0;
}

// Squared distance between two units' cells.
int64_t dist2(const unit_t& a, const unit_t& b)
{
    const int64_t dx = int64_t{a.pos.x} - b.pos.x, dy = int64_t{a.pos.y} - b.pos.y;
    return dx * dx + dy * dy;
}

// Melee branch: "atk" 1, or "pre_vs" 8 with "rng" 1, or "atk" 6.
bool melee_branch(const act_t& a)
{
    return a.atk == atk_kind::melee || (a.pre_vs == 8 && a.rng == 1) || a.atk == atk_kind::manoeuvre;
}

// Ranged branch (when not melee): "rng" above 1 or "atk" 2.
bool ranged_branch(const act_t& a)
{
    return a.rng > 1 || a.atk == atk_kind::ranged;
}

// Weapon-like: "atk" 1, "t2" 7 or 8, "flags" bit 0 or "flags2" bit 5.
bool weapon_like(const act_t& a)
{
    return a.atk == atk_kind::melee || a.t2 == 7 || a.t2 == 8 || (a.flags & pwf_wpn_like) || (a.flags2 & pwf2_kind2);
}

// Cover value of a level, halved or not; the circumstance index through cir.
int32_t cover_value(int32_t level, bool half, int32_t& cir)
{
    switch (level) {
    case 1: cir = 4; return half ? -1 : -2;
    case 2: cir = 5; return half ? -2 : -4;
    case 3: cir = 6; return half ? -4 : -8;
    default: cir = 0; return 0;
    }
}

// Cover applies: "def" or "pre_vs" is 1, 3, 5, 8 or 9.
bool cover_applies(const act_t& a)
{
    const auto in = [](int32_t v) { return v == 1 || v == 3 || v == 5 || v == 8 || v == 9; };
    return in(a.def) || in(a.pre_vs);
}

// Cover of the actor against the target's cell for the action.
int32_t cover(const unit_t& a, const unit_t& t, const act_t& act, int32_t& cir)
{
    if (!cover_applies(act))
        return 0;
    return cover_value(act_cover(a, act.id, t.pos), act.def == 3 || act.pre_vs == 3, cir);
}

// Charge geometry: t one or two cells straight ahead of a in its last step direction, a may move.
bool charge_geom(const unit_t& a, const unit_t& t)
{
    const int32_t f = a.btl.facing;
    if (f < 0 || f >= int32_t(dirs.size()) || !a.conds.can_move())
        return false;
    const dir_t& d = dirs[size_t(f)];
    for (int32_t k = 1; k <= 2; ++k)
        if (t.pos == pt_t{a.pos.x + d.dx * k, a.pos.y + d.dy * k})
            return true;
    return false;
}

// Charge attack bonus: +4 with power 62, +2 with 61, else +1.
int32_t charge_atk(const unit_t& a)
{
    return a.pwrs.has(fid::pwr_charge_4) ? 4 : (a.pwrs.has(fid::pwr_charge_2) ? 2 : 1);
}

// Charge label: the charge power's name, or the plain charge circumstance.
const Str& charge_label(const unit_t& a)
{
    if (a.pwrs.has(fid::pwr_charge_4))
        return pwr_by_id(fid::pwr_charge_4).n;
    return a.pwrs.has(fid::pwr_charge_2) ? pwr_by_id(fid::pwr_charge_2).n : cir_by_idx(2).n;
}

// Braced: a melee strike with a weapon flagged "wf_brace" gains +1 on a charge.
bool braced(const act_t& act, uint32_t wflags)
{
    return act.atk == atk_kind::melee && (wflags & (1u << wf_brace_bit)) != 0;
}

// First smite: the first usable, switched-on smite power whose target alignment fits t (0 none).
int32_t first_smite(const unit_t& a, const unit_t& t)
{
    const uint32_t tm = aln_of(t);
    if (tm == 0)
        return 0;
    for (int32_t id : pwrs_smite) {
        if (!u_pwr_usable(a, id))
            continue;
        const act_t* p = pwr_by_id(id).as_act();
        const uint32_t m = p != nullptr ? u_aln_by_id(p->tgt_aln).mask : 0u;
        if (m & tm)
            return id;
    }
    return 0;
}

// Smite attack bonus: the charisma modifier, at least 0, at most 10 under "hr_smites".
int32_t smite_atk(const unit_t& a)
{
    const int32_t v = std::max(0, a.abi_mod(5));
    return hr_smites != 0 ? std::min(v, 10) : v;
}

// Smite may: the order is not an extra attack, or the actor's unit flags have bit 24.
bool smite_may(const unit_t& a, const btl_order_t& o)
{
    return (o.flags & 0x1u) == 0 || (a.flags & 0x1000000u) != 0;
}

// Circumstance kinds: the situational attack modifiers that the roll writes and the preview sums,
// in the order the roll writes them.
enum class cir_k : uint8_t {
    cover,        // cover between the actor and the target
    flank,        // the actor flanks the target
    charge,       // a charge's attack bonus
    brace,        // a charge with a braced weapon
    helpless,     // the target is helpless
    t_prone,      // the target is prone
    a_prone,      // the actor is prone
    smite,        // the first smite that fits the target
    distraction,  // a spell-like action with an enemy next to the actor
    close_shot,   // power 78: a shot within 6 cells
    into_melee,   // a shot at a target in melee
    at_prone,     // a shot at a prone target
    teamwork,     // allies with power 277 next to the target
    by_id,        // the order's own modifiers
};

// Circumstance modifier: one that applies, with its label.
struct cir_mod_t {
    cir_k k;          // which
    int32_t v = 0;    // attack modifier
    Str label;        // breakdown label
    int32_t pwr = 0;  // the smite power (smite only)
};

// Circumstance set: what applies to one attack against one unit.
struct cir_set_t {
    std::vector<cir_mod_t> mods;  // in the roll's order
    bool w = false;               // melee or weapon shot: the weapon-bound modifiers apply
    std::vector<unit_t*> team;    // teamwork allies next to the target
    void put(cir_k k, int32_t v, const Str& label, int32_t pwr = 0) { mods.push_back(cir_mod_t{k, v, label, pwr}); }
};

// Teamwork allies: a's allies (not a) with power 277 that keep their dexterity, next to t.
std::vector<unit_t*> team_allies(const unit_t& a, const unit_t& t)
{
    namespace br = btl_rel;
    std::vector<unit_t*> found;
    btl_units_find(a, br::not_self | br::same_side | br::has_pwr | br::alert, &found, fid::pwr_teamwork_atk,
                   INT32_MAX);
    std::erase_if(found, [&](const unit_t* o) { return !u_adjacent(*o, t); });
    return found;
}

// By action id: the order's own attack modifiers.
void by_id_mods(cir_set_t& cs, const unit_t& a, const unit_t& t, int32_t id)
{
    const auto put = [&](int32_t v, const Str& label) { cs.put(cir_k::by_id, v, label); };
    switch (id) {
    case fid::pwr_mnv_95:
    case fid::pwr_act_349: {
        const int32_t v = clamp32((int64_t{a.size()} - t.size()) * 4);
        if (v != 0)
            put(v, tn(v > 0 ? u"s_sz_good" : u"s_sz_bad"));
        break;
    }
    case fid::pwr_act_open_guard:
        if (t.drv[drv_abi_none + 3] == 0) {
            if (t.drv[drv_abi + 3] <= 2)
                put(-8, tn(u"s_anm_int"));
            else if (t.creature_tp() != 1)
                put(-4, tn(u"s_non_hum"));
            if (const int32_t b = rmod_fav_enm(a, t); b > 0)
                put(b, tn(u"s_fav_enm"));
        }
        break;
    case fid::pwr_act_432:
        if (u_metal_amr(t) || t.mon == fid::mon_mon_cond_113 || t.mon == fid::mon_mon_cond_114 ||
            t.mon == fid::mon_mon_cond_115 || t.conds.has(fid::pcond_beast_form))
            put(3, tn(u"s_conductive"));
        break;
    case fid::pwr_banish_500:
    case fid::pwr_banish_501: {
        const int32_t v = clamp32(int64_t{a.caster_lv()} - t.lv);
        put(v, str_fmt(u"%s %s", tn(u"lv"), tn(u"mod")));
        break;
    }
    default: break;
    }
}

// Charge weapon flags: the record's weapon; the preview, which has no record yet, takes the
// action's first one.
uint32_t charge_wflags(const unit_t& a, const act_t& act, const atk_info_t* rec)
{
    if (rec != nullptr)
        return rec_wflags(*rec);
    std::vector<atk_info_t> recs;
    u_atk_info(recs, a, act.id, 0);
    return recs.empty() ? 0u : rec_wflags(recs.front());
}

// Melee circumstances, without the gripping penalty (the roll adds that one itself).
void melee_cirs(cir_set_t& cs, const unit_t& a, const unit_t& t, const btl_order_t& o, const act_t& act,
                const atk_info_t* rec)
{
    cs.w = true;
    if (u_flanks(a, t))
        cs.put(cir_k::flank, 2, cir_by_idx(3).n);
    if (charge_geom(a, t)) {
        cs.put(cir_k::charge, charge_atk(a), charge_label(a));
        if (act.atk == atk_kind::melee && braced(act, charge_wflags(a, act, rec)))
            cs.put(cir_k::brace, 1, wpn_flag_info(wf_brace_bit).n);
    }
    if (t.conds.is_helpless())
        cs.put(cir_k::helpless, 4, cir_by_idx(9).n);
    if (t.conds.has(fid::cond_prone))
        cs.put(cir_k::t_prone, o.id == fid::pwr_mnv_99 ? -4 : 4, cir_by_idx(10).n);
    if (a.conds.has(fid::cond_prone))
        cs.put(cir_k::a_prone, -4, cir_by_idx(12).n);
    if (act.atk == atk_kind::melee && smite_may(a, o))
        if (const int32_t sp = first_smite(a, t); sp != 0)
            cs.put(cir_k::smite, smite_atk(a), pn(sp), sp);
}

// Ranged circumstances; a weapon shot sets W.
void ranged_cirs(cir_set_t& cs, const unit_t& a, const unit_t& t, const act_t& act)
{
    if (!weapon_like(act) && u_threatened(a))
        cs.put(cir_k::distraction, -4, cir_by_idx(8).n);
    if (act.atk != atk_kind::ranged && !(act.pre_vs == 8 && act.rng > 1))
        return;
    cs.w = true;
    if (a.pwrs.has(fid::pwr_shd_bash) && dist2(a, t) <= 36)
        cs.put(cir_k::close_shot, 1, pn(fid::pwr_shd_bash));
    if (u_adjacent(a, t))
        return;
    if (u_in_melee(t, 0) && !a.pwrs.has(fid::pwr_shot_in_melee))
        cs.put(cir_k::into_melee, -4, cir_by_idx(7).n);
    if (t.conds.has(fid::cond_prone))
        cs.put(cir_k::at_prone, -4, cir_by_idx(11).n);
}

// Shared circumstances: the modifiers of a against t for order o that the roll writes and the
// preview sums alike; rec is the record being rolled (null for the preview).
cir_set_t shared_cirs(const unit_t& a, const unit_t& t, const btl_order_t& o, const act_t& act,
                      const atk_info_t* rec)
{
    cir_set_t cs;
    int32_t cir = 0;
    if (const int32_t cv = cover(a, t, act, cir); cv != 0)
        cs.put(cir_k::cover, cv, cir_by_idx(cir).n);
    if (melee_branch(act))
        melee_cirs(cs, a, t, o, act, rec);
    else if (ranged_branch(act))
        ranged_cirs(cs, a, t, act);
    if (btl_no_result()) {
        cs.team = team_allies(a, t);
        if (!cs.team.empty())
            cs.put(cir_k::teamwork, int32_t(cs.team.size()), pn(fid::pwr_teamwork_atk));
    }
    by_id_mods(cs, a, t, o.id);
    return cs;
}

// Marker: the outcome value is one of the two markers, not a number.
bool marker(int32_t v)
{
    return v == NONE || v == -NONE;
}

// Defence powers: the powers of a func group the owner has whose lists match the other unit.
bool pwr_matches(const Pwr& p, const unit_t& other)
{
    const auto has = [](const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); };
    if (has(p.ns0, other.creature_tp()))
        return true;
    for (int32_t st : other.sub_tps_of())
        if (has(p.ns1, st))
            return true;
    return has(p.ns2, other.race) || (other.mon != 0 && has(p.ns3, other.mon));
}

// Raise value: V + v on a real number, shown negative.
void raise_v(int32_t& value, int32_t v, const Str& label, Str& at)
{
    if (marker(value))
        return;
    add(value, v);
    line(at, -v, label);
}

// Item defence: the target's item effect 109 raises V.
void item_def_raise(const unit_t& t, int32_t& value, Str& at)
{
    if (u_has_itm_eff(t, ie_item_def))
        raise_v(value, u_itm_eff_val(t, ie_item_def), item_effect(ie_item_def).n, at);
}

// Favoured-enemy levels: "_hr_fav_enm_lvs", 5 when missing, at least 1.
int32_t fav_enm_lvs()
{
    return std::max(1, lua_global_int("_hr_fav_enm_lvs", 5));
}

// Weapon alignment text: the record's weapon against the target's alignment adds its terms to the
// record; the line text, empty when it adds nothing.
Str wpn_aln_text(atk_info_t& r, const unit_t& t)
{
    Str text;
    if (t.aln != 0)
        itm_dmg_terms(r.weapon, r.dmgs, text, t.aln);
    if (!text.empty())
        text.erase(text.len() - 1, 1);
    return text;
}

}  // namespace btl_rmod

const text2_t& cir_by_idx(int32_t i)
{
    static const text2_t empty;
    if (i < 0 || i >= btl_rmod::n_cirs)
        return empty;
    return btl_rmod::cirs().recs[size_t(i)];
}

bool u_adjacent(const unit_t& a, const unit_t& b)
{
    const int64_t dx = int64_t{a.pos.x} - b.pos.x, dy = int64_t{a.pos.y} - b.pos.y;
    return (dx != 0 || dy != 0) && dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
}

bool u_threatened(const unit_t& u)
{
    return btl_units_find(u, btl_rel::hostile | btl_rel::adj_open | btl_rel::not_helpless | btl_rel::first_only,
                          nullptr, 0, 1) > 0;
}

bool u_in_melee(const unit_t& u, uint32_t extra)
{
    return btl_units_find(u, btl_rel::hostile | btl_rel::adj_not_sealed | extra | btl_rel::first_only, nullptr, 0,
                          1) > 0;
}

int32_t u_threat_reach(const unit_t& u)
{
    if (!u_alert(u))
        return 0;
    if (class_level(u, btl_rmod::cls_6) > 0) {
        std::vector<atk_info_t> recs;
        u_atk_info(recs, u, fid::pwr_atk_melee, 0);
        return recs.empty() || recs.front().hand == nullptr ? 1 : std::max(recs.front().range, 1);
    }
    if (u.form == nullptr) {
        for (int32_t h = 0; h < 2; ++h) {
            const itm2_t& it = u.eqpts.slot_itm(h);
            if (it.id == 0 || it.tmpl().t != 1)
                continue;
            const uint32_t wf = it.tmpl().wpn.wflags;
            if (wf & (wf_rng | wf_whip))
                continue;
            return (wf & wf_reach) ? 2 : 1;
        }
        if (u.eqpts.free_hands() > 0)
            return 1;
    }
    return std::max(u.atk_left_mle, 0);
}

bool u_can_flank(const unit_t& u, const unit_t& t)
{
    if (u.conds.has(btl_rmod::cond_ethereal) != t.conds.has(btl_rmod::cond_ethereal))
        return false;
    if (!u_is_hostile_to(u, t) || !u_adjacent(u, t) || u_threat_reach(u) <= 0 || t.has_trait(fid::trait_tr_no_flank))
        return false;
    if (t.pwrs.has(fid::pwr_no_flank)) {
        namespace b = btl_rmod;
        return int64_t{class_level(u, b::cls_4)} - class_level(t, b::cls_4) - class_level(t, b::cls_5) >= 4;
    }
    return true;
}

bool u_flanks(const unit_t& a, const unit_t& t)
{
    if (!u_can_flank(a, t))
        return false;
    const pt_t far{clamp32(2 * int64_t{t.pos.x} - a.pos.x), clamp32(2 * int64_t{t.pos.y} - a.pos.y)};
    const unit_t* o = u_at_cell(far, !t.conds.has(btl_rmod::cond_ethereal));
    return o != nullptr && u_can_flank(*o, t);
}

int32_t u_dmg_mult_pwr(int32_t act, const unit_t& a)
{
    const auto pick = [&](int32_t p1, int32_t p2) {
        if (a.pwrs.has(p1))
            return pwr_by_id(p1).v;
        return a.pwrs.has(p2) ? pwr_by_id(p2).v : 0;
    };
    if (act == fid::pwr_act_59)
        return pick(fid::pwr_dmg_mult_59_2, fid::pwr_dmg_mult_59);
    if (act == fid::pwr_act_2814)
        return pick(fid::pwr_dmg_mult_2814_2, fid::pwr_dmg_mult_2814);
    return 0;
}

int32_t u_dmg_mult_pwr100(int32_t act, const unit_t& a)
{
    return clamp32(int64_t{u_dmg_mult_pwr(act, a)} * 100);
}

int32_t hand_adj(const act_ctx_t& c, const atk_info_t& r, int32_t v)
{
    const unit_t& a = *c.actor;
    if (c.act->atk == atk_kind::melee && eqp_main_wpn_alone(a))
        return clamp32(int64_t{v} * 3 / 2);
    if (r.hand != nullptr && r.hand == &a.eqpts.slot_itm(1) &&
        !(c.act->atk == atk_kind::melee && a.pwrs.has(fid::pwr_off_hand_str)))
        return v / 2;
    return v;
}

void charge_mods(act_ctx_t& c, atk_info_t& r, int32_t& d, Str& dt)
{
    namespace b = btl_rmod;
    unit_t& a = *c.actor;
    act_charge_flag = 1;
    const int32_t f = u_fix_dmg_mult(&a);
    const auto dmg = [&](int32_t v, const Str& label) {
        b::add(d, v);
        b::line(dt, v, label);
    };
    if (a.pwrs.has(fid::pwr_charge_4))
        dmg(hand_adj(c, r, clamp32(int64_t{4} * f)), b::charge_label(a));
    else
        dmg(a.pwrs.has(fid::pwr_charge_2) ? clamp32(int64_t{2} * f) : f, b::charge_label(a));
    const int32_t mnv = u_atk_val(a, atk_kind::manoeuvre, c.act);
    if (a.pwrs.has(fid::pwr_charge_push)) {
        dmg(hand_adj(c, r, clamp32(int64_t{10} * f)), b::pn(fid::pwr_charge_push));
        r.pairs.push_back(atk_pair_t{b::kb_push, mnv});
    } else if (a.pwrs.has(fid::pwr_charge_trip)) {
        dmg(hand_adj(c, r, clamp32(int64_t{5} * f)), b::pn(fid::pwr_charge_trip));
        cond_app_t p;
        p.set(fid::cond_prone, &a, mnv, 0, 0);
        r.conds.push_back(p);
    }
    const uint32_t wf = b::rec_wflags(r);
    if (b::braced(*c.act, wf))
        dmg(hand_adj(c, r, f), wpn_flag_info(b::wf_brace_bit).n);
    for (int32_t id : pwrs_of_func(71)) {
        if (!u_pwr_usable(a, id))
            continue;
        const Pwr& p = pwr_by_id(id);
        if (p.v1 != 0 && (wf & uint32_t(p.v1)) == 0)
            continue;
        const int32_t grp = r.weapon.id != 0 ? r.weapon.tmpl().sub : 0;
        if (p.v2 != 0 && (grp < 0 || grp > 31 || (uint32_t(p.v2) & (1u << grp)) == 0))
            continue;
        bool acted = true;
        if (p.v0 == 0) {
            if (!r.dmgs.empty() && p.v > 0) {
                b::mult_term(r.dmgs.front(), p.v);
                dt += str_fmt(u"<c=g>x%d</c>\t%s\n", p.v, p.n);
            }
        } else if (p.v0 == 1) {
            std::vector<atk_info_t> recs;
            u_atk_info(recs, a, fid::pwr_atk_melee, af_charge);
            acted = false;
            if (!recs.empty() && !recs.back().dmgs.empty() && recs.back().weapon.id != 0 &&
                recs.back().weapon.tmpl().wpn.prof == b::kind_natural) {
                dmg_term_t x = recs.back().dmgs.front();
                b::mult_term(x, std::max(p.v, 1));
                r.dmgs.push_back(x);
                b::dice_line(dt, dice_t{x.count, x.sides}, p.n);
                acted = true;
            }
        } else if (p.v0 == 2) {
            b::add_dice(r, dice_scaled(p.v, a.lv / 5 + 1), b::first_types(r), p.n, dt);
        }
        if (acted && (p.uses & 1))
            c.spend_pwrs.push_back(id);
    }
}

void power_atk(act_ctx_t& c, atk_info_t& r, int32_t value, Str& dt)
{
    const unit_t& a = *c.actor;
    if (r.dmgs.empty() || r.dmgs.front().count < 0)
        return;
    int32_t e = clamp32(std::min<int64_t>(u_bab(a), int64_t{r.atk} - value + 1));
    const int32_t atk = c.act->atk;
    const int32_t pwr = atk == atk_kind::melee && a.pwrs.has(fid::pwr_pwr_atk_melee)    ? fid::pwr_pwr_atk_melee
                        : atk == atk_kind::ranged && a.pwrs.has(fid::pwr_pwr_atk_ranged) ? fid::pwr_pwr_atk_ranged
                                                                           : 0;
    if (e <= 0 || pwr == 0)
        return;
    const uint32_t wf = btl_rmod::rec_wflags(r);
    if (atk == atk_kind::melee && (wf & wf_light) && r.weapon.tmpl().sub != 13)
        return;
    if (eqp_main_wpn_alone(a) || (r.entry.flags & btl_rmod::rf_two_h))
        e = clamp32(int64_t{e} * 2);
    btl_rmod::add(r.dmgs.front().bonus, e);
    btl_rmod::line(dt, e, btl_rmod::pn(pwr));
}

void sneak_mods(act_ctx_t& c, atk_info_t& r, unit_t& t, int32_t& value, bool m, Str& at, Str& dt)
{
    const unit_t& a = *c.actor;
    if (r.dmgs.empty() || r.dmgs.front().count < 0 || btl_rmod::dist2(a, t) > 36)
        return;
    const bool no_crit = t.has_trait(fid::trait_tr_no_crit);
    bool sneak = m && !no_crit && a.pwrs.has(fid::pwr_cf_sneak) &&
                 (u_open_to(&a, *c.act, t) || u_flanks(a, t) ||
                  ((c.order.flags & 0x2u) && a.pwrs.has(fid::pwr_sneak_1529)));
    if (u_pwr_usable(a, fid::pwr_cf_stagger_blow)) {
        r.stagger_blow = 1;
        const int32_t dx = t.drv[drv_ac_dex];
        if (dx > 0) {
            if (!btl_rmod::marker(value))
                btl_rmod::add(value, -int64_t{dx});
            btl_rmod::line(at, dx, btl_rmod::pn(fid::pwr_cf_stagger_blow));
        }
        sneak = sneak || !no_crit;
    }
    if (!sneak)
        return;
    r.sneak = 1;
    dt += str_fmt(u"%s\n", u_snk_dice_text(u_snk_atk_dice(a)));
}

void act_align_dmg(act_ctx_t& c, atk_info_t& r, const unit_t& t, int32_t& s, int32_t& d, Str& at, Str& dt)
{
    namespace b = btl_rmod;
    const unit_t& a = *c.actor;
    if (r.weapon.id == 0 || t.aln == 0)
        return;
    const int32_t enh = r.weapon.enh;
    if (rmod_fav_enm(a, t) > 0 && a.pwrs.has(fid::pwr_fav_enm_align)) {
        const Pwr& p = pwr_by_id(fid::pwr_fav_enm_align);
        b::atk_dmg(p.v0, clamp32(int64_t{p.v0} * u_fix_dmg_mult(&a)), p.n, s, d, at, dt);
        b::add_dice(r, dice_scaled(p.v, enh), b::first_types(r), p.n, dt);
        return;
    }
    // The weapon's damage against the target's alignment (the sheet already shows the others).
    if (Str text = btl_rmod::wpn_aln_text(r, t); !text.empty()) {
        r.txt += text;
        dt += str_fmt(u"%s\n", text);
        return;
    }
    int32_t pwr = 0;
    if (b::aln_shares(t, 11) && a.pwrs.has(fid::pwr_align_dmg_11))
        pwr = fid::pwr_align_dmg_11;
    else if (b::aln_shares(t, 10) && a.pwrs.has(fid::pwr_align_dmg_10))
        pwr = fid::pwr_align_dmg_10;
    else if (b::aln_shares(t, 12) && a.pwrs.has(fid::pwr_align_dmg_12) && a.conds.has(fid::pcond_cf_fury))
        pwr = fid::pwr_align_dmg_12;
    else if (r.weapon.id == fid::itm_tpl_n_unarm && b::aln_shares(t, 13) && a.pwrs.has(fid::pwr_align_dmg_13))
        pwr = fid::pwr_align_dmg_13;
    if (pwr != 0)
        b::add_dice(r, dice_scaled(pwr_by_id(pwr).v, enh), b::first_types(r), b::pn(pwr), dt);
}

namespace btl_rmod {

// Roll in progress: the record against one unit, with the running attack and damage sums and texts.
struct roll_t {
    act_ctx_t& c;      // the context
    atk_info_t& r;     // the record's private copy
    unit_t& t;         // the target
    int32_t& value;    // the outcome value (the target's defence)
    unit_t& a;         // the actor
    const act_t& act;  // the action
    int32_t f;         // flat damage multiple
    int32_t s = 0;     // attack sum
    int32_t d = 0;     // damage sum
    Str at{};          // attack text
    Str dt{};          // damage text
    // Attack line.
    void atk(int32_t v, const Str& label)
    {
        add(s, v);
        line(at, v, label);
    }
    // Damage line.
    void dmg(int32_t v, const Str& label)
    {
        add(d, v);
        line(dt, v, label);
    }
};

// Roll circumstance: a shared modifier's attack line, and the damage and effects that go with it.
void roll_cir(roll_t& m, const cir_set_t& cs, const cir_mod_t& x)
{
    m.atk(x.v, x.label);
    switch (x.k) {
    case cir_k::charge: charge_mods(m.c, m.r, m.d, m.dt); break;
    case cir_k::helpless:
        if (m.a.pwrs.has(fid::pwr_helpless_dmg))
            m.dmg(clamp32(int64_t{10} * m.f), pn(fid::pwr_helpless_dmg));
        break;
    case cir_k::smite: {
        const int64_t per = int64_t{u_pwr_cnt_val(m.a, fid::pwr_smite_cnt)} + (hr_smites != 0 ? 4 : 1);
        const int32_t dm = clamp32(int64_t{class_level(m.a, cls_8)} * per);
        m.dmg(dm, x.label);
        m.c.smite_pwr = x.pwr;
        act_smite_bonus = dm;
        break;
    }
    case cir_k::close_shot: m.dmg(m.f, x.label); break;
    case cir_k::teamwork: {
        const auto n278 = std::count_if(cs.team.begin(), cs.team.end(),
                                        [](const unit_t* o) { return o->pwrs.has(fid::pwr_teamwork_dmg); });
        if (n278 >= 2)
            m.dmg(clamp32(int64_t{5} * m.f), pn(fid::pwr_teamwork_dmg));
        break;
    }
    default: break;
    }
}

// Roll gripping: a melee strike of an order with flag bit 9 takes -4 on its first record.
void roll_grip(roll_t& m)
{
    if (m.act.atk == atk_kind::melee && (m.c.order.flags & 0x200u) && m.c.atk_idx == 0)
        m.atk(-4, cn(fid::cond_gripping));
}

// Roll stance: the stance penalty, and power 2464 on a weapon attack.
void roll_stance(roll_t& m, bool w)
{
    int32_t st_cond = 0;
    if (const int32_t sv = stance_roll_mod(m.a, m.c.order.id, m.c.order.flags, st_cond); sv != 0)
        m.atk(sv, cn(st_cond));
    if (w && m.a.pwrs.has(fid::pwr_atk_w)) {
        m.atk(1, pn(fid::pwr_atk_w));
        m.dmg(m.f, pn(fid::pwr_atk_w));
    }
}

// Roll hurt foe: powers 282 and 281 against a target at half its hit points or below.
void roll_hurt_foe(roll_t& m)
{
    if (2 * (int64_t{m.t.hp} + m.t.tmp_hp) > int64_t{m.t.drv[drv_max_hp]})
        return;
    if (m.a.pwrs.has(fid::pwr_hurt_foe_2)) {
        m.atk(2, pn(fid::pwr_hurt_foe_2));
        m.dmg(clamp32(int64_t{5} * m.f), pn(fid::pwr_hurt_foe_2));
    } else if (m.a.pwrs.has(fid::pwr_hurt_foe_1)) {
        m.atk(1, pn(fid::pwr_hurt_foe_1));
        m.dmg(clamp32(int64_t{2} * m.f), pn(fid::pwr_hurt_foe_1));
    }
}

// Roll power groups: attack powers against kinds of targets, and the target's defence powers and
// item effect 109, which raise the outcome value.
void roll_pwr_groups(roll_t& m, bool w)
{
    if (w) {
        for (int32_t id : pwrs_of_func(1))
            if (m.a.pwrs.has(id) && pwr_matches(pwr_by_id(id), m.t))
                m.atk(pwr_by_id(id).v, pn(id));
        for (int32_t id : pwrs_of_func(2))
            if (m.t.pwrs.has(id) && pwr_matches(pwr_by_id(id), m.a))
                raise_v(m.value, pwr_by_id(id).v, pn(id), m.at);
    }
    if (m.act.atk == atk_kind::spell) {
        for (int32_t id : pwrs_of_func(40)) {
            const Pwr& p = pwr_by_id(id);
            if (m.t.pwrs.has(id) && (p.v1 == 0 || p.v1 == m.act.def))
                raise_v(m.value, p.v, p.n, m.at);
        }
        item_def_raise(m.t, m.value, m.at);
    }
    const bool sleep_cond = std::any_of(m.r.conds.begin(), m.r.conds.end(), [](const cond_app_t& p) {
        return (p.id == fid::cond_poison || p.pwr == fid::pwr_tox_sleep) && (p.flags & cif_remove) == 0;
    });
    if (m.c.order.id == fid::pwr_act_449 || sleep_cond) {
        for (int32_t id : pwrs_of_func(50))
            if (m.t.pwrs.has(id))
                raise_v(m.value, pwr_by_id(id).v, pn(id), m.at);
        item_def_raise(m.t, m.value, m.at);
    }
}

// Roll total: whether it is an attack roll, condition 1135 on the first outcome, the attack bonus
// and power attack; the record keeps the modifier total.
void roll_total(roll_t& m)
{
    const bool n = m.act.atk == atk_kind::none || m.act.def == 0 || m.r.atk == NONE || m.value == -NONE;
    const bool p8 = m.act.pre_vs == 8;
    if (n && !p8) {
        m.at.assign(u"");
    } else {
        const bool atk_roll = act_is_atk_roll(m.act) || p8;
        if (m.c.n_out == 0 && atk_roll && m.a.conds.has(fid::pcond_first_atk_20))
            m.atk(20, cn(fid::pcond_first_atk_20));
        if (!n && !p8) {
            add(m.r.atk, m.s);
            power_atk(m.c, m.r, m.value, m.dt);
        }
    }
    m.r.mod_sum = m.s;
}

// Roll damage: a shot beyond power 1575's range, the favoured enemy and alignment damage; the
// damage sum goes on the first term.
void roll_dmg(roll_t& m)
{
    if (m.r.dmgs.empty() || m.act.pre_vs == 8) {
        m.dt.assign(u"");
        return;
    }
    if (m.act.atk == atk_kind::melee || m.act.atk == atk_kind::ranged) {
        if (m.act.atk == atk_kind::ranged && m.r.pwr1575_bns != 0) {
            const int64_t lim = pwr_by_id(fid::pwr_wpn_dmg_3).v0;
            if (dist2(m.a, m.t) > lim * lim) {
                add(m.d, -int64_t{m.r.pwr1575_bns});
                line(m.dt, clamp32(-int64_t{m.r.pwr1575_bns}),
                     str_fmt(u"%s (%s)", pn(fid::pwr_wpn_dmg_3), tn(u"s_out_rng")));
            }
        }
        if (int32_t fb = rmod_fav_enm(m.a, m.t); fb > 0) {
            if (hr_fav_enm != 0)
                add(fb, m.a.lv / fav_enm_lvs());
            m.dmg(fb, tn(u"s_fav_enm"));
            act_fe_bonus = fb;
        }
        act_align_dmg(m.c, m.r, m.t, m.s, m.d, m.at, m.dt);
    }
    add(m.r.dmgs.front().bonus, m.d);
}

// Roll concealment: the target's concealment as a miss chance, then precision damage.
void roll_conceal(roll_t& m)
{
    if (const int32_t mc = act_concealment(m.act, m.a, m.t); mc > 0) {
        add(m.r.miss_pct, mc);
        m.at += str_fmt(u"<c=r>-%d%%</c>\t%s\n", m.r.miss_pct,
                        tn(m.r.miss_pct < 50 ? u"s_concealment" : u"s_total_concealment"));
    }
    sneak_mods(m.c, m.r, m.t, m.value, m.r.miss_pct == 0, m.at, m.dt);
}

// Roll multiply: weapon damage of count -9 times the multiplier power or the term's sides.
void roll_mult(roll_t& m)
{
    const auto& dm = m.act.dmgs;
    if (dm.empty() || dm.front().count != dmg_cnt_wpn || dm.front().sides <= 1)
        return;
    int32_t k = u_dmg_mult_pwr(m.act.id, m.a);
    // A missing or broken multiplier falls back to the term's own; below 1 it would heal.
    if (k < 1)
        k = dm.front().sides;
    for (dmg_term_t& x : m.r.dmgs)
        mult_term(x, k);
}

// Roll texts: the attack and damage breakdowns under their headings, onto the record's text.
void roll_texts(roll_t& m)
{
    Str out;
    if (!m.at.empty()) {
        out += str_fmt(u"\n<dy=8><hn c=a>%s</hn>", tn(u"s_atk_roll_mods"));
        out += m.at;
    }
    if (!m.dt.empty()) {
        if (out.empty())
            out += u"\n";
        out += str_fmt(u"<dy=8><hn c=a>%s</hn>", tn(u"s_dmg_roll_mods"));
        out += m.dt;
    }
    if (!out.empty()) {
        out.drop_back(1);
        m.r.atk_txt += out;
    }
}

}  // namespace btl_rmod

void roll_mods(act_ctx_t& c, atk_info_t& r, unit_t& t, int32_t& value)
{
    namespace b = btl_rmod;
    b::roll_t m{c, r, t, value, *c.actor, *c.act, u_fix_dmg_mult(c.actor)};
    const b::cir_set_t cs = b::shared_cirs(m.a, t, c.order, m.act, &r);
    // The shared circumstances come in the roll's order; the roll's own lines go between them.
    size_t next = 0;
    const auto shared_upto = [&](b::cir_k last) {
        for (; next < cs.mods.size() && cs.mods[next].k <= last; ++next)
            b::roll_cir(m, cs, cs.mods[next]);
    };
    shared_upto(b::cir_k::a_prone);
    b::roll_grip(m);
    shared_upto(b::cir_k::at_prone);
    b::roll_stance(m, cs.w);
    shared_upto(b::cir_k::teamwork);
    b::roll_hurt_foe(m);
    b::roll_pwr_groups(m, cs.w);
    shared_upto(b::cir_k::by_id);
    b::roll_total(m);
    b::roll_dmg(m);
    if (cs.w)
        b::roll_conceal(m);
    b::roll_mult(m);
    b::roll_texts(m);
    r.make_crit();
}

void act_roll_mod_sum(const unit_t& a, const unit_t& t, const btl_order_t& o, const act_t& act, int32_t& sum,
                      int32_t& miss)
{
    namespace b = btl_rmod;
    const b::cir_set_t cs = b::shared_cirs(a, t, o, act, nullptr);
    for (const b::cir_mod_t& x : cs.mods)
        b::add(sum, x.v);
    if (cs.w)
        miss = act_concealment(act, a, t);
}
