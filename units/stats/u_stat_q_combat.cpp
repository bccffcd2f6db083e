// Statistic queries of a unit: attack values, defence values, speed, action difficulties, shape
// powers and the small tests on equipment and powers.
#include <algorithm>
#include <initializer_list>

#include "app/mk_fmt.h"
#include "base/lua_sc.h"
#include "base/num.h"
#include "items/ie.h"
#include "items/itm.h"
#include "items/itp.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/skl.h"
#include "rules/vocab.h"
#include "units/combat/u_atks.h"
#include "units/party/u_pty_inv.h"
#include "units/progress/u_cls.h"
#include "units/powers/u_pwr_q.h"
#include "units/progress/u_skls.h"
#include "units/stats/u_itm_eff.h"
#include "units/stats/u_stat_q.h"
#include "units/stats/u_stat_q_in.h"
#include "units/record/u_unit.h"

// Works out a unit's attack, defence and speed figures as a running sum, appending explanation
// lines as it goes, so number and text come from the same pass. u_atk_val sends weapon and natural
// attack kinds to u_atk_bns and builds the difficulty and skill kinds itself; u_act_dc adds an
// action's level on top. u_def_val hands out stored values for some kinds and sums the others. The
// sums lean on the small equipment, power and shape tests further down, and on skill and power
// services that a hook can replace. Some power values are cached on first use and stay until
// u_stat_q_reset.
int32_t stat_q_skl_total(const unit_t& u, int32_t skl)
{
    const auto& h = u_stat_q_hooks().u_skl_total;
    return h ? h(u, skl) : u_skl_total(u, skl);
}

int32_t stat_q_skl_rks(const unit_t& u, int32_t skl)
{
    const auto& h = u_stat_q_hooks().u_skl_rks;
    return h ? h(u, skl) : u_skl_rks(u, skl);
}

int32_t stat_q_skl_abi(int32_t skl)
{
    const auto& h = u_stat_q_hooks().skl_abi;
    return h ? h(skl) : skl_get(skl).abi;
}

Str stat_q_skl_name(int32_t skl)
{
    const auto& h = u_stat_q_hooks().skl_name;
    return h ? h(skl) : skl_get(skl).n;
}

// The hook is looked up on each call, so setting or clearing it takes effect at once, unlike the
// values cached by vals().
int32_t stat_q_pwr_cnt_val(const unit_t& u, int32_t pwr)
{
    const auto& h = u_stat_q_hooks().u_pwr_cnt_val;
    return h ? h(u, pwr) : u_pwr_cnt_val(u, pwr);
}

namespace u_stat_q_combat {

constexpr int32_t no_abi = -1000000000;  // a candidate ability that is not allowed
constexpr int32_t slot_main = 0;         // main hand
constexpr int32_t slot_off = 1;          // off hand
constexpr int32_t slot_amr = 6;          // body armour

// Values read once for the run: fixed powers' values, the Lua global and list.
struct vals_t {
    bool ok = false;
    int32_t v30 = 0, v31 = 0, v1304 = 0, v1513 = 0, v1574 = 0, v1577 = 0, v2804 = 0;
    int32_t nwpn_sec = -5;              // "nwpn_sec_atk_mod"
    std::vector<int> dwpn_itms;         // "_itms_hr_dwpn"
};

// One static object handed out by reference, so u_stat_q_reset can overwrite it in place and the
// next vals() call reads afresh.
vals_t& vals_store()
{
    static vals_t v;
    return v;
}

// Fills the cache on first use and sets ok last. The power tables and Lua globals must be loaded
// before the first call, because later changes to them are not seen until u_stat_q_reset.
const vals_t& vals()
{
    vals_t& v = vals_store();
    if (!v.ok) {
        v.v30 = pwr_by_id(fid::pwr_wpn_atk_1).v;
        v.v31 = pwr_by_id(fid::pwr_wpn_atk_2).v;
        v.v1304 = pwr_by_id(fid::pwr_cf_keen_precision).v;
        v.v1513 = pwr_by_id(fid::pwr_light_amr_v).v;
        v.v1574 = pwr_by_id(fid::pwr_wpn_atk_3).v;
        v.v1577 = pwr_by_id(fid::pwr_sec_nwpn).v;
        v.v2804 = pwr_by_id(fid::pwr_sec_nwpn_2).v;
        v.nwpn_sec = lua_global_int("nwpn_sec_atk_mod", -5);
        lua_get_int_vec("_itms_hr_dwpn", v.dwpn_itms, 1);
        v.ok = true;
    }
    return v;
}

// Weapon attack powers 30, 31 and pwr_wpn_atk_3 come from the cache; another id is read from the
// power table at the time of the call.
int32_t pwr_v(int32_t id)
{
    const vals_t& v = vals();
    switch (id) {
    case 30: return v.v30;
    case 31: return v.v31;
    case fid::pwr_wpn_atk_3: return v.v1574;
    default: return pwr_by_id(id).v;
    }
}

// Ability label with another source's text in parentheses.
Str abi_label_s(int32_t abi, const Str& src)
{
    return str_fmt(u"%s%s%s (%s)", abi_txt(abi).n, u" ", u_stat_q::lbl(u"mod"), src);
}

// Id 0 marks an empty slot, so it is tested before the template is asked for its type. Type 1 is a
// weapon, and type 2 below is a shield.
bool is_wpn(const itm2_t& it) { return it.id != 0 && it.tmpl().t == 1; }

bool is_shield(const itm2_t& it) { return it.id != 0 && it.tmpl().t == 2; }

// Adds a signed amount with a line when it is not 0.
void add(int32_t& v, Str* t, int32_t n, const Str& label)
{
    // The sum is formed in 64 bits and then clamped, so extreme amounts stop at the limit instead
    // of wrapping round.
    v = clamp32(int64_t{v} + n);
    if (n != 0)
        stat_line(t, n, label);
}

// Adds a signed amount with a line labelled by a text key when it is not 0.
void add(int32_t& v, Str* t, int32_t n, const char16_t* key)
{
    v = clamp32(int64_t{v} + n);
    // The label is looked up only when there is a text to write to, which spares the lookup when
    // just the number is wanted.
    if (n != 0 && t != nullptr)
        stat_line(t, n, u_stat_q::lbl(key));
}

// Ability line, its label built only for a text.
void abi_line(Str* t, int32_t v, int32_t abi, int32_t pwr)
{
    if (t != nullptr)
        stat_line(t, v, stat_abi_label(abi, pwr));
}

// A skill's total with its line, then the low-ability line of the skill's ability.
int32_t skl_val(const unit_t& u, int32_t skl, Str* t)
{
    int32_t v = stat_q_skl_total(u, skl);
    stat_line(t, v, stat_q_skl_name(skl));
    const int32_t abi = stat_q_skl_abi(skl);
    // The low-ability adjustment reads an index outside 0..5 as strength, so a skill without a
    // real ability must be kept away from it.
    if (abi >= 0 && abi <= 5)
        u_low_abi_line(u, v, t, abi);
    return v;
}

// Picks the largest allowed candidate, an earlier one winning a tie; -1 when none is allowed.
int32_t pick(std::initializer_list<int32_t> cands)
{
    int32_t best = -1, best_v = 0, i = 0;
    for (const int32_t c : cands) {
        if (c != no_abi && (best < 0 || c > best_v)) {
            best = i;
            best_v = c;
        }
        ++i;
    }
    return best;
}

// Ability step of the attack bonus: adds the chosen modifier with its lines; the ability index.
int32_t atk_abi(const unit_t& u, int32_t kind, Str* t, int32_t ent_flags, const itm2_t* wpn, int32_t& v)
{
    const int32_t s = u.abi_mod(0), d = u.abi_mod(1), w = u.abi_mod(4);
    if (kind == 1 || kind == 3) {
        int32_t sv = 0;
        // A shield in the off hand lowers the dexterity option by its penalty; min keeps a
        // positive figure from becoming a bonus. A transformed unit's shield is not counted.
        if (!u_transformed(u) && is_shield(u.eqpts.itm_at(slot_off)))
            sv = std::min(u.eqpts.itm_at(slot_off).amr_info().acp, 0);
        // Dexterity needs no weapon, a weapon with one of the 0x30 flags, or both entry bits 0x100
        // and 0x200. Bit 0x200 alone is enough only under hr_dwpn and for a weapon on the
        // "_itms_hr_dwpn" list.
        bool fin = wpn == nullptr || (wpn->tmpl().wpn.wflags & 0x30u) != 0 || (ent_flags & 0x300) == 0x300;
        if (!fin && hr_dwpn != 0 && (ent_flags & 0x200) != 0) {
            const auto& l = vals().dwpn_itms;
            fin = std::find(l.begin(), l.end(), wpn->id) != l.end();
        }
        // Dexterity is compared after the shield penalty but shown before it. With strength 2,
        // dexterity 4 and penalty -1, 3 beats 2; the text then lists 4 and -1 as separate lines,
        // and the sum gains 3.
        const int32_t dv = s < d + sv && u.pwrs.has(fid::pwr_ft_64) && fin ? d + sv : no_abi;
        const int32_t wv = s < w && u.pwrs.has(fid::pwr_wis_melee) ? w : no_abi;
        switch (pick({dv, wv, s})) {
        case 0:
            v += d;
            abi_line(t, d, 1, 64);
            add(v, t, sv, item_type_info(2).n);
            return 1;
        case 1:
            v += w;
            abi_line(t, w, 4, fid::pwr_wis_melee);
            return 4;
        default:
            v += s;
            abi_line(t, s, 0, 0);
            return 0;
        }
    }
    if (kind == 2 || kind == 4) {
        const bool thr = wpn == nullptr || itm_is_throw_wpn(*wpn);
        // Strength and wisdom must beat dexterity outright to become candidates. The casting
        // modifier has no such test, so on a tie with dexterity it is taken, because it stands
        // earlier in the list.
        const int32_t sv = s > d && thr && u.pwrs.has(fid::pwr_str_throw) ? s : no_abi;
        const int32_t wv = w > d && u.pwrs.has(fid::pwr_wis_throw) ? w : no_abi;
        int32_t kc = 0, ka = 0;
        int32_t kv = no_abi;
        if (u.is_caster() && (wpn == nullptr || (wpn->flags & itm_f_bow_mg) != 0))
            kv = u.best_cast_mod(kc, ka);
        switch (pick({sv, wv, kv, d})) {
        case 0: v += s; abi_line(t, s, 0, fid::pwr_str_throw); return 0;
        case 1: v += w; abi_line(t, w, 4, 90); return 4;
        case 2:
            v += kv;
            if (t != nullptr)
                stat_line(t, kv, abi_label_s(ka, u_stat_q::lbl(u"s_bow_mg")));
            return ka;
        default: v += d; abi_line(t, d, 1, 0); return 1;
        }
    }
    if (kind == 6) {
        const int32_t dv = s < d && u.pwrs.has(fid::pwr_dex_natural) ? d : no_abi;
        const int32_t wv = s < w && u.pwrs.has(fid::pwr_wis_natural) ? w : no_abi;
        switch (pick({dv, wv, s})) {
        case 0: v += d; abi_line(t, d, 1, 108); return 1;
        case 1: v += w; abi_line(t, w, 4, fid::pwr_wis_natural); return 4;
        default: v += s; abi_line(t, s, 0, 0); return 0;
        }
    }
    // No ability applies to other kinds; -1 tells the caller to leave out the low-ability line.
    return -1;
}

// Enhancement step of kinds 1 and 2.
void atk_enh(const unit_t& u, int32_t kind, Str* t, const itm2_t* wpn, int32_t& v)
{
    if (wpn == nullptr) {
        // Without a weapon the bonus is estimated from level: 1 at levels 1 to 4, 2 at level 5, 5
        // at level 20.
        add(v, t, u.lv / 5 + 1, u"magic_bns");
        return;
    }
    int32_t k = 0;
    int32_t e = wpn->enh_bns(&k);
    if (kind == 2) {
        if (const itm2_t* am = u_rng_ammo_itm(u, *wpn, 2); am != nullptr) {
            int32_t ka = 0;
            const int32_t ea = am->enh_bns(&ka);
            // Weapon and ammunition bonuses do not stack; the higher one counts and brings its own
            // kind for the label. A +1 bow with +2 ammunition gives 2, and on a tie the weapon's
            // stays.
            if (ea > e) {
                e = ea;
                k = ka;
            }
        }
    }
    add(v, t, e, k == 1 ? u"magic_bns" : u"masterwork");
    if (wpn->tmpl().sub == 10 && u.is_prof(*wpn)) {
        const auto& effs = u.itm_effs;
        // Effect 104 is tried before 103 and the loop stops at the first one found, so a unit with
        // both gets one bonus.
        for (const int32_t ie : {104, 103}) {
            if (std::find(effs.begin(), effs.end(), ie) != effs.end()) {
                add(v, t, item_effect(ie).val, item_effect(ie).n);
                break;
            }
        }
        add(v, t, stat_q_pwr_cnt_val(u, fid::pwr_bow_atk_cnt), pwr_by_id(fid::pwr_bow_atk_cnt).n);
    }
}

}  // namespace u_stat_q_combat

// Resets hooks and cache together, so figures read under one set of tables do not leak into the
// next test.
void u_stat_q_reset()
{
    u_stat_q_hooks() = u_stat_q_hooks_t();
    u_stat_q_combat::vals_store() = u_stat_q_combat::vals_t();
}

// Sums in a fixed order: ability, base attack or half level, enhancement, proficiency and powers,
// size, then the secondary and item extras. The order of the steps is also the order of the
// explanation lines.
int32_t u_atk_bns(const unit_t& u, int32_t kind, int32_t flags, Str* t, int32_t ent_flags,
                  const itm2_t* wpn, const itm2_t* hand)
{
    namespace q = u_stat_q_combat;
    int32_t v = 0;
    const int32_t abi = q::atk_abi(u, kind, t, ent_flags, wpn, v);
    // Uses the ability that atk_abi chose, so a unit attacking with dexterity is not adjusted for
    // weak strength.
    if (abi >= 0)
        u_low_abi_line(u, v, t, abi);
    if (hr_no_bab != 0)
        u_half_lv_line(u, v, t);
    else
        v += u_bab_cls(u, t) + epic_bab_line(u.lv, t);
    if (kind == 1 || kind == 2)
        q::atk_enh(u, kind, t, wpn, v);
    if (kind >= 1 && kind <= 4) {
        // Proficiency is judged on the hand item when one is given, otherwise on the weapon
        // itself. Kinds 3 and 4, and calls without a weapon, skip the test and take no -4.
        const itm2_t* h = hand != nullptr ? hand : wpn;
        if (kind >= 3 || wpn == nullptr || h == nullptr || u.is_prof(*h)) {
            for (const int32_t p : {fid::pwr_wpn_atk_1, fid::pwr_wpn_atk_2, fid::pwr_wpn_atk_3})
                if (u.pwrs.has(p))
                    q::add(v, t, q::pwr_v(p), pwr_by_id(p).n);
            q::add(v, t, stat_q_pwr_cnt_val(u, fid::pwr_wpn_atk_cnt), pwr_by_id(fid::pwr_wpn_atk_cnt).n);
            if ((kind == 1 || kind == 2) && wpn != nullptr && u_is_fav_wpn(u, *wpn)) {
                if (u.pwrs.has(fid::pwr_fav_atk))
                    q::add(v, t, 1, pwr_by_id(fid::pwr_fav_atk).n);
                if (u.conds.has(fid::pcond_fav_wpn_1404))
                    q::add(v, t, 1, cond_by_id(fid::pcond_fav_wpn_1404).n);
                // This -4 comes on top of the bonuses above: with both +1 entries held, the
                // favourite weapon ends at 1 + 1 - 4 = -2.
                if (u_pwr_usable(u, fid::pwr_fav_wpn_crit))
                    q::add(v, t, -4, pwr_by_id(fid::pwr_fav_wpn_crit).n);
            }
        } else {
            q::add(v, t, -4, u"not_prof");
        }
    }
    if (kind == 1) {
        if (u.pwrs.has(fid::pwr_one_hand_atk) && eqp_main_wpn_alone(u))
            q::add(v, t, 1, pwr_by_id(fid::pwr_one_hand_atk).n);
        if (hr_prc_dmg != 0 && u_pwr_usable(u, fid::pwr_cf_keen_precision))
            q::add(v, t, q::vals().v1304, pwr_by_id(fid::pwr_cf_keen_precision).n);
    }
    if (kind == 2 && race_is(u.race, fid::race_race_burrowfolk) && (wpn == nullptr || itm_is_throw_wpn(*wpn)))
        q::add(v, t, 1, race_by_id(u.race).n);
    // Kinds 1 to 4 take the size entry negated and kind 6 takes it as it stands, so size works in
    // opposite directions for them.
    u_size_line(u, v, t, kind != 6);
    if ((ent_flags & 0x20000) != 0) {
        const q::vals_t& vs = q::vals();
        // Just one secondary modifier applies: pwr_sec_nwpn goes before pwr_sec_nwpn_2, and the
        // Lua value is used when the unit has neither.
        const int32_t p = u.pwrs.has(fid::pwr_sec_nwpn) ? 1577 : u.pwrs.has(fid::pwr_sec_nwpn_2) ? 2804 : 0;
        const int32_t n = p == fid::pwr_sec_nwpn ? vs.v1577 : p == fid::pwr_sec_nwpn_2 ? vs.v2804 : vs.nwpn_sec;
        v += n;
        if (t != nullptr && n != 0) {
            const Str& base = u_stat_q::lbl(u"s_nwpn_sec");
            stat_line(t, n, p != 0 ? str_fmt(u"%s (%s)", base, pwr_by_id(p).n) : base);
        }
    }
    if (const auto& h = u_stat_q_hooks().itm_atk) {
        int32_t b = 0;
        // The hook's bonus counts only when it also returns a non-empty text; a null or empty text
        // drops the bonus as well.
        if (const Str* s = h(u, b); s != nullptr && !s->empty()) {
            v += b;
            if (t != nullptr) {
                t->append(*s);
                t->push_back(u'\n');
            }
        }
    }
    // Contribution lines end in a newline, and the last one is cut here unless bit 0 of flags is
    // set, which callers use when they go on appending.
    stat_txt_end(t, flags);
    return v;
}

int32_t u_atk_val(const unit_t& u, int32_t kind, const act_t* act, int32_t flags, Str* t)
{
    namespace q = u_stat_q_combat;
    // No weapon, hand item or entry flags are passed, so the result uses the level-based
    // enhancement and has no proficiency penalty.
    if ((kind >= 1 && kind <= 4) || kind == 6)
        return u_atk_bns(u, kind, flags, t, 0, nullptr, nullptr);
    int32_t v = 0;
    switch (kind) {
    case 5: {
        stat_base_line(t, 10);
        int32_t c = 0, a = 0;
        // A lasting empty list gives both branches of the conditional below an object to refer to,
        // so neither copies a class list.
        static const std::vector<int32_t> none;
        const int32_t m = u.best_cast_mod_in(act != nullptr ? act->cls_ids : none, c, a);
        v = 10 + m;
        q::abi_line(t, m, a, 0);
        u_low_abi_line(u, v, t, a);
        if (hr_spl_dc != 0)
            u_half_lv_line(u, v, t);
        break;
    }
    case 7: {
        stat_base_line(t, 10);
        // The check modifier appends its own lines, so the base line of 10 must be written first.
        // Check modifier 3, level 8 and five ranks in the skill below give 10 + 3 + 4 + 2 = 19.
        v = 10 + u_abi_check_mod(u, 5, t);
        u_half_lv_line(u, v, t);
        // The two charisma powers do not add up; the +2 one hides the +1 one.
        if (u.pwrs.has(fid::pwr_cha_bns_2))
            q::add(v, t, 2, pwr_by_id(fid::pwr_cha_bns_2).n);
        else if (u.pwrs.has(fid::pwr_cha_bns_1))
            q::add(v, t, 1, pwr_by_id(fid::pwr_cha_bns_1).n);
        constexpr int32_t syn = fid::skl_skl_know_rel;  // its ranks help turning
        if (stat_q_skl_rks(u, syn) >= 5)
            q::add(v, t, 2, str_fmt(u"%s%s", u_stat_q::lbl(u"s_synergy"), txt_par(stat_q_skl_name(syn).c_str())));
        break;
    }
    case 8: v = q::skl_val(u, fid::skl_skl_intim, t); break;
    case 9: v = q::skl_val(u, fid::skl_skl_bluff, t); break;
    case 10:
        v = q::skl_val(u, fid::skl_skl_heal, t);
        // The bag is shared by the party, so only a unit on side 0 gains from a kit in it.
        if (u.btl.side == 0 && bag_find_id(fid::itm_tpl_m_surgeon_kit) != nullptr)
            q::add(v, t, 2, itm2_t(fid::itm_tpl_m_surgeon_kit, 1).tmpl().n);
        break;
    case 11: {
        stat_base_line(t, 10);
        // Under hr_cls_dc half the unit's level replaces the figure of class 37: level 9 with a
        // check modifier of 3 gives 4 + 10 + 3 = 17.
        const int32_t l = hr_cls_dc != 0 ? u.lv / 2 : u_cls_dc_lv(u, 37);
        stat_line(t, l, u_stat_q::lbl(u"s_zdr"));
        v = l + 10 + u_abi_check_mod(u, 2, t);
        break;
    }
    // Leaves before stat_txt_end, so an unknown kind does not cut a character from text the caller
    // already had.
    default: return 0;
    }
    stat_txt_end(t, flags);
    return v;
}

// The null action gives the spell difficulty an empty class list, and flags 0 means the text ends
// without a newline.
int32_t u_stat_explained(const unit_t& u, int32_t kind, Str* t)
{
    // The sheet's figures stop at turning; skill-based kinds 8..11 belong to actions.
    return kind >= 1 && kind <= 7 ? u_atk_val(u, kind, nullptr, 0, t) : 0;
}

int32_t u_act_dc(const unit_t& u, int32_t id)
{
    // Id 422 has its own formula and skips the action record: level 9 in class 6 with modifier 3
    // gives 4 + 3 + 10 = 17.
    if (id == 422)
        return class_level(u, 6) / 2 + u.abi_mod(4) + 10;
    // Not every power is an action; one that is not has no attack kind to work from and gives 0.
    const auto* a = dynamic_cast<const act_t*>(&pwr_by_id(id));
    if (a == nullptr)
        return 0;
    int32_t v = u_atk_val(u, a->atk, a, 0, nullptr);
    // Flag 0x10 adds the action's own level; otherwise the level of the spell it links to is
    // added, if there is one.
    if ((a->flags & 0x10u) != 0)
        v += a->lv();
    else if (a->spl() != 0)
        v += pwr_by_id(a->spl()).lv();
    return v;
}

int32_t u_def_val(const unit_t& u, int32_t kind, int32_t flags, Str* t)
{
    namespace q = u_stat_q_combat;
    // These kinds are not summed here: value and text are read from what the unit has stored, so
    // they are only as fresh as that. Kind 1 also appends a small table of defences 1, 8, 9 and 5.
    if ((kind >= 1 && kind <= 4) || kind == 8 || kind == 9) {
        if (t != nullptr) {
            t->append(u.txt.at(stxt_def + kind));
            if (kind == 1) {
                t->append(u"<hr>");
                for (const int32_t d : {1, 8, 9, 5})
                    t->append_fmt(u"<b c=ty>%s</b>\t<r>%d</r>\n", def_kind_rec(d).n, u.def(d));
                t->drop_back(1);
            }
            // The stored texts end without a newline; a caller that goes on appending gets one.
            if ((flags & 1) != 0 && !t->empty())
                t->push_back(u'\n');
        }
        return u.def(kind);
    }
    int32_t v = 10;
    stat_base_line(t, 10);
    int32_t abi = -1;
    // Kinds 6 and 7 leave abi at -1 and so skip the low-ability line, but they still take the
    // size, condition and difficulty steps below.
    if (kind == 6) {
        v += u.abi_mod(4);
        q::abi_line(t, u.abi_mod(4), 4, 0);
        q::add(v, t, u.lv, u"lv");
        if (const auto& h = u_stat_q_hooks().btl_def6_val)
            q::add(v, t, h(u), u"s_btl_val");
    } else if (kind == 7) {
        const int32_t s = stat_q_skl_total(u, fid::skl_skl_sense);
        q::add(v, t, s, stat_q_skl_name(fid::skl_skl_sense));
    } else if (kind == 0 || kind == 5) {
        u_half_lv_line(u, v, t);
        // Kind 0 adds no ability modifier, yet keeps strength as the ability for the low-ability
        // line.
        abi = 0;
        int32_t pwr = 0;
        if (kind == 5) {
            const int32_t s = u.abi_mod(0), d = u.abi_mod(1), w = u.abi_mod(4);
            // Dexterity replaces strength here without needing a power, while wisdom needs one.
            // With strength 1, dexterity 3, wisdom 4 and no power, dexterity's 3 is added.
            const int32_t dv = s < d ? d : q::no_abi;
            const int32_t wv = s < w && u.pwrs.has(fid::pwr_wis_natural) ? w : q::no_abi;
            const int32_t i = q::pick({dv, wv, s});
            abi = i == 0 ? 1 : i == 1 ? 4 : 0;
            pwr = i == 1 ? fid::pwr_wis_natural : 0;
            v += u.abi_mod(abi);
            q::abi_line(t, u.abi_mod(abi), abi, pwr);
        }
    } else {
        stat_txt_end(t, flags);
        return v;
    }
    if (abi >= 0)
        u_low_abi_line(u, v, t, abi);
    u_size_line(u, v, t, kind != 5);
    if (hr_def != 0) {
        // Full defence hides plain defence, giving 4 or 2 but not 6. The stance bonus below is
        // tested separately and can come on top.
        if (u.conds.has(fid::cond_full_def))
            q::add(v, t, 4, cond_by_id(fid::cond_full_def).n);
        else if (u.conds.has(fid::cond_def))
            q::add(v, t, 2, cond_by_id(fid::cond_def).n);
    }
    if (hr_zdd_def != 0 && u.conds.has(fid::pcond_stance_1311))
        q::add(v, t, 4, cond_by_id(fid::pcond_stance_1311).n);
    // Either fury condition costs 2; the break keeps a unit with both from paying twice.
    for (const int32_t c : {fid::pcond_tr_deep_fury, fid::pcond_tr_wounded_fury}) {
        if (u.conds.has(c)) {
            q::add(v, t, -2, cond_by_id(c).n);
            break;
        }
    }
    u_diff_def_lines(u, v, t);
    stat_txt_end(t, flags);
    return v;
}

int32_t u_speed(const unit_t& u, int32_t eq_bns, int32_t flags, Str* t)
{
    namespace q = u_stat_q_combat;
    int32_t v = 0;
    // A form's speed replaces the unit's own. A transformation that names no monster gives null,
    // and the monster or race speed is used as usual.
    const mon_t* form = u_form_mon(u);
    Str src;
    if (form != nullptr) {
        v = form->spd;
        src = form->n;
    } else {
        const int32_t m = u.mon != 0 ? mon_by_id(u.mon).spd : 0;
        v = m > 0 ? m : race_by_id(u.race).spd;
        src = u_stat_q::lbl(u"s_race");
    }
    // Applied to the base before any bonus, so a speed that reaches 4 through modifiers is not
    // raised.
    if (hr_spd_ex != 0 && v == 4)
        v = 5;
    if (t != nullptr)
        t->append_fmt(u"%d\t%s (%s)\n", v, u_stat_q::lbl(u"base_v"), src);
    if (u.pwrs.has(fid::pwr_init_2))
        q::add(v, t, 2, pwr_by_id(fid::pwr_init_2).n);
    else if (u.pwrs.has(fid::pwr_init_m4))
        q::add(v, t, -4, pwr_by_id(fid::pwr_init_m4).n);
    // The equipment bonus is held back until the rivals below are known. A larger rival is added
    // at once and clears eq_best: equipment 2 with the quick step condition adds 6 and drops the
    // 2, while equipment 6 is kept and the condition adds nothing.
    int32_t best = eq_bns;
    bool eq_best = true;
    if (u.amr.amr_grp < 3 && u.amr.load < 3) {
        if (u.pwrs.has(fid::pwr_light_amr_2))
            q::add(v, t, 2, pwr_by_id(fid::pwr_light_amr_2).n);
        if (u.pwrs.has(fid::pwr_light_amr_1))
            q::add(v, t, 1, pwr_by_id(fid::pwr_light_amr_1).n);
        if (u.pwrs.has(fid::pwr_light_amr_v) && q::vals().v1513 > best) {
            best = q::vals().v1513;
            eq_best = false;
            q::add(v, t, best, pwr_by_id(fid::pwr_light_amr_v).n);
        }
    }
    if (u.pwrs.has(fid::pwr_fast_move) && (u.amr.amr_flags & 1) == 0 && u.amr.load < 2 &&
        !u.eqpts.has_shield()) {
        // Two per three full levels in class 6, held at 20: level 10 gives 3 steps and 6, level 30
        // and above gives 20.
        const int32_t f = class_level(u, 6) / 3;
        q::add(v, t, f < 10 ? 2 * f : 20, pwr_by_id(fid::pwr_fast_move).n);
    }
    for (const int32_t p : pwrs_of_func(5))
        if (u.pwrs.has(p))
            q::add(v, t, pwr_by_id(p).v, pwr_by_id(p).n);
    if (u.conds.has(fid::pcond_quick_step)) {
        if (best < 6) {
            best = 6;
            eq_best = false;
            q::add(v, t, 6, cond_by_id(fid::pcond_quick_step).n);
        }
    } else if (u.conds.has(fid::pcond_quickened)) {
        // Adds at most the speed summed so far, up to 6: a speed of 4 gains 4, a speed of 9 gains
        // 6. The equipment bonus is not yet in that sum.
        const int32_t g = std::min(v, 6);
        if (g > best) {
            best = g;
            eq_best = false;
            q::add(v, t, g, cond_by_id(fid::pcond_quickened).n);
        }
    }
    if (eq_bns != 0 && eq_best)
        q::add(v, t, eq_bns, u"s_eqpts");
    const int32_t pnl = u.amr.spd_pnl;
    // This value marks a load that stops all movement. It is tested before the ordinary penalty
    // because it is negative too, and so it also holds for the race that ignores burden penalties.
    if (pnl == -1000000000) {
        v = 0;
        if (t != nullptr)
            t->append_fmt(u"<c=r>%s</c>\t%s\n", u_stat_q::lbl(u"no_move"), u_stat_q::lbl(u"burden"));
    } else if (pnl < 0) {
        if (race_is(u.race, fid::race_race_stonekin)) {
            if (t != nullptr)
                t->append_fmt(u"<c=y>%d</c>\t%s: %s\n", v, u_stat_q::lbl(u"racial_trait"), u_stat_q::lbl(u"slow_n_steady"));
        } else {
            v += pnl;
            if (t != nullptr)
                t->append_fmt(u"<c=r>%d</c>\t%s\n", pnl, u_stat_q::lbl(u"burden"));
        }
    }
    // Limits come after all bonuses and penalties, so nothing can raise the speed again. The cap
    // of 1 replaces halving, and speed 1 is not halved, so halving does not bring a unit to 0: 5
    // becomes 2, 2 becomes 1.
    if ((u.conds.flags & cf_speed_1) != 0) {
        v = std::min(v, 1);
        if (t != nullptr)
            t->append_fmt(u"<c=r>1</c>\t%s\n", u_stat_q::lbl(u"s_zdd_def_mov"));
    } else if (u.conds.is_hampered() && v > 1) {
        v /= 2;
        if (t != nullptr)
            t->append_fmt(u"<c=r>%s</c>\t%s\n", u_stat_q::lbl(u"half_spd"), u_stat_q::lbl(u"slow"));
    }
    stat_txt_end(t, flags);
    return v;
}

int32_t u_speed_eq(const unit_t& u, Str* t)
{
    return u_speed(u, u_item_spd(u), 0, t);
}

bool u_pwr_ready(const unit_t& u, int32_t pwr) { return u.pwrs.can_use(pwr) && u.pwrs.is_on(pwr); }

bool u_pwr_usable(const unit_t& u, int32_t pwr)
{
    // Ownership and switch are tested before the hook, which is therefore asked only about powers
    // the unit has on. With no hook set, those two tests decide.
    if (!u.pwrs.has(pwr) || !u.pwrs.is_on(pwr))
        return false;
    const auto& h = u_stat_q_hooks().u_can_use_act;
    return !h || h(u, pwr);
}

bool u_is_fav_wpn(const unit_t& u, const itm2_t& item)
{
    // The id 0 test keeps an empty item from matching a unit whose fav_wpn is 0. A fav_wpn of 26
    // covers every item that is_nwpn_itm accepts.
    return item.id != 0 && (item.id == u.fav_wpn || (u.fav_wpn == 26 && is_nwpn_itm(item.id)));
}

bool u_transformed(const unit_t& u) { return u.conds.find_first_of(conds_trans) != nullptr; }

const mon_t* u_form_mon(const unit_t& u)
{
    // The condition's value holds the monster id. With value 0 the result is null although
    // u_transformed says true, so callers must test the pointer.
    const cond_app_t* a = u.conds.find_first_of(conds_trans);
    return a != nullptr && a->value != 0 ? &mon_by_id(a->value) : nullptr;
}

void u_add_form_pwrs(unit_t& u, int32_t cond, int32_t mon)
{
    for (const int32_t id : mon_by_id(mon).pwrs) {
        // Powers the unit already has are left unmarked. u_del_form_pwrs removes by the pef_shape
        // mark, so the unit's own powers outlast the form.
        if (u.pwrs.has(id))
            continue;
        const Pwr& p = pwr_by_id(id);
        // This one form passes on only powers of t2 8 that carry flag 0x10000; other
        // transformations give the monster's whole list.
        if (cond == fid::pcond_form_1075 && !(p.t2 == 8 && (p.flags2 & 0x10000u) != 0))
            continue;
        u.pwrs.add(id, true, pef_shape);
    }
}

void u_del_form_pwrs(unit_t& u) { u.pwrs.remove_flagged(pef_shape); }

void u_del_form_pwrs_if(unit_t& u, int32_t cond)
{
    if (std::find(conds_trans.begin(), conds_trans.end(), cond) != conds_trans.end())
        u_del_form_pwrs(u);
}

void u_del_form_pwrs_if(unit_t& u, const u_conds_t& conds)
{
    if (conds.find_first_of(conds_trans) != nullptr)
        u_del_form_pwrs(u);
}

int32_t u_threat_range(const unit_t& u) { return u.pwrs.has(fid::pwr_keen_34) ? 2 : 1; }

bool u_has_mind_magic(const unit_t& u)
{
    if (u.pwrs.has(fid::pwr_cf_mind_magic))
        return true;
    const auto& l = pwrs_of_func(60);
    return std::any_of(l.begin(), l.end(), [&u](int32_t p) { return u.pwrs.has(p); });
}

bool u_unencumbered(const unit_t& u)
{
    namespace q = u_stat_q_combat;
    if ((u.amr.amr_flags & 1) != 0 || u.amr.load > 1)
        return false;
    // Once armour and load have passed, a transformed unit's hand slots are not looked at, so a
    // shield still in them does not count.
    if (u_transformed(u))
        return true;
    return !q::is_shield(u.eqpts.itm_at(q::slot_main)) && !q::is_shield(u.eqpts.itm_at(q::slot_off));
}

bool u_no_amr_no_shd(const unit_t& u)
{
    namespace q = u_stat_q_combat;
    const itm2_t& a = u.eqpts.itm_at(q::slot_amr);
    // The slot alone does not prove armour: an item there of a type other than 4 counts as none.
    // Only the off hand is searched for a shield, whereas u_unencumbered looks at both hands.
    return !(a.id != 0 && a.tmpl().t == 4) && !q::is_shield(u.eqpts.itm_at(q::slot_off));
}

bool u_metal_amr(const unit_t& u)
{
    namespace q = u_stat_q_combat;
    const itm2_t& a = u.eqpts.itm_at(q::slot_amr);
    const itm2_t& o = u.eqpts.itm_at(q::slot_off);
    return (a.id != 0 && a.tmpl().t == 4 && a.is_metal()) || (q::is_shield(o) && o.is_metal());
}

// Judges the item passed in, whether or not it is worn, so it can be asked before equipping.
bool u_metal_banned(const unit_t& u, const itm2_t& item)
{
    if (class_level(u, 10) <= 0 || item.id == 0)
        return false;
    const int32_t tp = item.tmpl().t;
    return (tp == 4 || tp == 2) && item.is_metal();
}

bool u_armed_melee(const unit_t& u)
{
    namespace q = u_stat_q_combat;
    for (const int32_t s : {q::slot_main, q::slot_off}) {
        const itm2_t& it = u.eqpts.itm_at(s);
        if (q::is_wpn(it) && (it.tmpl().wpn.wflags & wf_rng) == 0)
            return true;
    }
    if (u.pwrs.has(fid::pwr_unarmed_ok))
        return true;
    // A unit that fights with natural weapons counts as armed only while its main hand is empty.
    return u.eqpts.itm_at(q::slot_main).id == 0 && u_fights_natural(u);
}

namespace u_stat_q_combat {

// One-hand weapon template test: hand value 1, not ranged, second flag 0x4.
bool one_hand_tmpl(const itm2_t& it)
{
    if (!is_wpn(it))
        return false;
    const itm_t& tp = it.tmpl();
    return tp.wpn.hands == 1 && (tp.wpn.wflags & wf_rng) == 0 && (tp.f & 0x4) != 0;
}

}  // namespace u_stat_q_combat

bool u_one_hand_wpn_held(const unit_t& u)
{
    namespace q = u_stat_q_combat;
    return q::one_hand_tmpl(u.eqpts.itm_at(q::slot_main)) || q::one_hand_tmpl(u.eqpts.itm_at(q::slot_off));
}

bool u_one_hand_wpn_no_shd(const unit_t& u)
{
    namespace q = u_stat_q_combat;
    return u_one_hand_wpn_held(u) && !q::is_shield(u.eqpts.itm_at(q::slot_off));
}

bool cls_in_mon_lists(int32_t cls)
{
    // "_clss_npc" is only read and kept: it gives no saves.
    return std::find(clss_mon.begin(), clss_mon.end(), cls) != clss_mon.end() ||
           std::find(clss_pc.begin(), clss_pc.end(), cls) != clss_pc.end();
}

bool itm_is_throw_wpn(const itm2_t& item)
{
    if (!u_stat_q_combat::is_wpn(item))
        return false;
    const itm_t& tp = item.tmpl();
    // Weapons of subtype 12 count as throwing even without a throwing flag. The answer opens the
    // strength option and the racial bonus in ranged attacks.
    return (tp.wpn.wflags & wf_throw_any) != 0 || tp.sub == 12;
}

bool eqp_light_amr_and_load(const unit_t& u)
{
    const itm2_t& a = u.eqpts.itm_at(u_stat_q_combat::slot_amr);
    if (a.id != 0 && a.tmpl().t == 4 && a.amr_cat() > 1)
        return false;
    return u.eqpts.load_cat == 1;
}

bool eqp_main_wpn_alone(const unit_t& u)
{
    namespace q = u_stat_q_combat;
    const itm2_t& m = u.eqpts.itm_at(q::slot_main);
    if (!q::is_wpn(m) || u.eqpts.itm_at(q::slot_off).id != 0)
        return false;
    const itm_wpn_t& w = m.tmpl().wpn;
    if ((w.wflags & wf_rng) != 0)
        return false;
    // A one-handed weapon also counts, since the empty off hand can help to hold it, but a light
    // one does not.
    return w.hands == 2 || (w.hands == 1 && (w.wflags & wf_light) == 0);
}
