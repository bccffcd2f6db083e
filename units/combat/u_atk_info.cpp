// Attack records of weapon actions: one record per attack-list entry with its weapon, damage
// bonuses, threat, critical conditions and two-weapon lines; and the record of other actions.
#include "units/combat/u_atk_info.h"

#include <algorithm>
#include <optional>

#include "base/dice.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "items/ie.h"
#include "items/imat.h"
#include "items/itm.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/vocab.h"
#include "units/progress/u_cls.h"
#include "units/powers/u_pwr_q.h"
#include "units/powers/u_pwr_scale.h"
#include "units/stats/u_itm_eff.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace u_atk_info_cpp {

constexpr int32_t unarmed_id = fid::itm_tpl_n_unarm;  // the unarmed strike template
constexpr int32_t mat_bane = 8;        // material whose weapons hit for one less
constexpr int32_t grp_bow = 10;        // weapon group of bows
constexpr int32_t grp_xbow = 11;       // weapon group of crossbows
constexpr uint32_t phys_types = 0xE;   // damage types 1 to 3

// Text of a key.
const Str& txt(const char16_t* key) { return get_text(key).n; }
// Power name.
const Str& pname(int32_t id) { return pwr_by_id(id).n; }
// Strength label: strength's name and "mod".
Str str_label() { return stat_abi_label(0, 0); }
// Strength label with a note in parentheses.
Str str_label(const Str& note) { return str_fmt(u"%s (%s)", str_label(), note); }
// Adds v to the first entry's bonus with a line.
void dmg_add(atk_info_t& r, int32_t v, const Str& label)
{
    r.dmgs.front().bonus += v;
    stat_line(&r.dmg_txt, v, label);
}
// Replaces the bits of damage types 1 to 3 by bit in every entry whose types equal the first's.
void phys_types_to(atk_info_t& r, uint32_t bit, uint32_t add_flags)
{
    // Copied before the loop, whose first step rewrites this very entry; compared with the live
    // field, later entries that shared its types would no longer match.
    const uint32_t first = r.dmgs.front().types;
    for (dmg_term_t& d : r.dmgs)
        if (d.types == first) {
            // Bits outside the mask survive: types 0x2000002 with bit 0x8 become 0x2000008, so the
            // enhancement marks set by wr_types stay.
            d.types = (d.types & ~phys_types) | bit;
            d.flags |= add_flags;
        }
}

// The record read for an id that is not an action: no attack kind, no damage.
const act_t& blank_act()
{
    static const act_t a;
    return a;
}

// Action of an id: its record, else the blank one.
const act_t& act_of(int32_t id)
{
    const act_t* a = pwr_by_id(id).as_act();
    return a ? *a : blank_act();
}

// Weapon of an entry: the hand item, for the unarmed template the natural weapon chosen for it.
itm2_t entry_wpn(const unit_t& u, const atk_ent_t& e, const itm2_t& hand)
{
    if (e.itm != unarmed_id) return hand;
    // The lookup answers the first natural weapon if it passes the filter there, else the unarmed
    // template itself, so a unit holding a sword still gets an unarmed weapon here and not the
    // sword.
    const nwpn_t n = u_nwpn_by_itm(u, unarmed_id);
    if (n.itm > 0) return nwpn_itm(n.itm);
    return hand.id == unarmed_id ? hand : nwpn_itm(unarmed_id);
}

// Hand slot of an entry: the second end of a double weapon is held in the main hand.
int32_t hand_slot(const atk_list_t& l, const atk_ent_t& e)
{
    // Just the lookup is redirected: the entry keeps slot 1, so dmg_bns still halves strength for
    // the second end as it does for an off hand.
    return e.slot == 1 && (l.flags & 0x200) ? 0 : e.slot;
}

}  // namespace u_atk_info_cpp

atk_info_hooks_t& atk_info_hooks()
{
    static atk_info_hooks_t h;
    return h;
}

// Members are initialised in the order the class declares them, so kind is ready when fx reads it.
// start keeps the size out had on entry, which tells this builder's records from those the caller
// already had.
atk_info_bld_t::atk_info_bld_t(std::vector<atk_info_t>& out_, const unit_t& u_, int32_t id_, int32_t vflags_)
    : act(u_atk_info_cpp::act_of(id_)), kind(act.atk), fx(kind == 1 || kind == 2), out(out_), u(u_),
      // Applications name their giver, which the battle rules act on later.
      src(const_cast<unit_t*>(&u_)), id(id_), vflags(vflags_), start(out_.size())
{
}

bool atk_info_bld_t::full_ok() const
{
    const auto& h = atk_info_hooks().act_full_atk_ok;
    return h ? h(u, id, vflags) : false;
}

int32_t atk_info_bld_t::req_flags() const
{
    int32_t f = vflags;
    if (full_ok()) f |= 0x1000;
    if (id == fid::pwr_atk_unarmed_383 || id == fid::pwr_atk_unarmed_421) f |= 0x800;
    if (id == fid::pwr_act_1587) f |= 0x4000;
    return f;
}

bool atk_info_bld_t::wpn_recs()
{
    return wpn_recs(u.eqpts.atks(kind, req_flags()));
}

bool atk_info_bld_t::wpn_recs(const atk_list_t& l)
{
    if (l.atks.empty()) return false;
    // Running penalty of the iterative attacks. With three entries of which the last two carry
    // af_bab, as add_bab_atks builds them for two extra attacks, the records get 0, -5 and -10;
    // entries without the flag neither pay the penalty nor advance it.
    int32_t iter = 0;
    for (const atk_ent_t& e : l.atks) {
        // The reference is valid until the next record is appended, so a record has to be finished
        // within one pass of the loop.
        atk_info_t& r = wpn_rec(l, e);
        // Assigns rather than adds, so it must come before the iterative and two-weapon penalties;
        // it also needs the weapon and hand item that wpn_rec has just set.
        r.atk = u_atk_bns(u, kind, 1, &r.atk_txt, e.flags, &r.weapon, &atk_info_itm(r));
        if (e.flags & af_bab) {
            iter -= 5;
            r.atk += iter;
            stat_line(&r.atk_txt, iter, u_atk_info_cpp::txt(u"s_bab_atk"));
        }
        dmg_bns(r, e.flags);
        // Must precede crit_conds, which picks its conditions by the damage types this step may
        // replace.
        threat_adj(r);
        crit_conds(r);
        tw_lines(r, l);
    }
    return true;
}

void atk_info_bld_t::wr_dice(atk_info_t& r, const atk_ent_t& e)
{
    namespace ai = u_atk_info_cpp;
    const itm_t& tp = r.weapon.tmpl();

    // Base dice, then the natural weapon's dice or the size's.
    dmg_term_t& first = r.dmgs.emplace_back(tp.wpn.dmg);
    r.dmg_txt.append_fmt(u"<b>%s</b>\t%s\n", dice_text(dice_t{first.count, first.sides}), ai::txt(u"base_v"));
    if (is_nwpn_itm(r.weapon.id)) {
        nwpn_dmg(u, e.slot, r);
    } else {
        dice_plus_t d{first.count, first.sides, first.bonus};
        nwpn_dice_line(d, u.size(), r);
        first.count = d.count;
        first.sides = d.sides;
    }
    // Taken again because nwpn_dmg is given the whole record and could have grown the list, which
    // would invalidate the earlier reference.
    dmg_term_t& d0 = r.dmgs.front();
    // Multiplies the number of dice after the size change and leaves sides and bonus alone: 2d6
    // with a multiplier of 3 becomes 6d6.
    if (const int32_t m = u_dmg_mult(u); m > 1) {
        d0.count *= m;
        r.dmg_txt.append_fmt(u"<b c=y>%s</b>\t%s", dice_text(dice_t{d0.count, d0.sides}), ai::txt(u"base_v"));
        r.dmg_txt.append_fmt(u"%s (%d)\n", ai::txt(u"s_tier"), m);
    }
}

void atk_info_bld_t::wr_types(atk_info_t& r, const itm2_t* ammo)
{
    namespace ai = u_atk_info_cpp;
    dmg_term_t& d0 = r.dmgs.front();
    // Damage types of material, enhancement and the melee powers of handler 12.
    const int32_t mat = ammo != nullptr && ammo->mat != 0 ? ammo->mat : r.weapon.mat;
    d0.types = mat_dmg_flag(mat, d0.types);
    // The higher enhancement counts for the types: a +2 bow with +6 ammunition gets both bits
    // below, with +5 ammunition just the first; 0 or a penalty gives neither.
    const int32_t enh = std::max(r.weapon.enh, ammo != nullptr ? ammo->enh : 0);
    if (enh > 0) d0.types |= 0x2000000;
    if (enh > 5) d0.types |= 0x4000000;
    // The double remainder brings v0 into 0 to 31, negative values too, so the shift is defined:
    // -1 gives bit 31 and 33 gives bit 1.
    if (kind == 1)
        for (int32_t p : pwrs_of_func(12))
            if (u.pwrs.has(p)) d0.types |= 1u << (((pwr_by_id(p).v0 % 32) + 32) % 32);
}

void atk_info_bld_t::wr_ie_conds(atk_info_t& r)
{
    // Computed on first use and then kept, so a weapon without effects 9, 10, 128 or 129 never
    // asks for the attack value and one with several asks once.
    std::optional<int32_t> v6_;
    const auto v6 = [&] { return v6_ ? *v6_ : *(v6_ = u.atk_val(atk_kind::manoeuvre, nullptr)); };
    for (int32_t ie : r.weapon.ie_list(7)) {
        cond_app_t a;
        // Effects 9 and 10 take the attack value plus 10, so 7 becomes 17, while 128 and 129 take
        // it as it is. Effects not listed skip the push_back, so no blank condition enters the
        // list.
        switch (ie) {
        case 9: a.set(54, src, v6() + 10, 0, 0); break;
        case 10: a.set_dur(13, src, v6() + 10, 8, 0, r.weapon.ie_val(10)); break;
        case 128: a.set(58, src, v6(), 0, 0); break;
        case 129: a.set(55, src, v6(), 0, 0); break;
        case 130: a.set(62, src, u_abi_dc(u, 5, 10), 0, 0); break;
        default: continue;
        }
        r.conds.push_back(a);
    }
}

void atk_info_bld_t::wr_enh_mat(atk_info_t& r, const itm2_t* ammo)
{
    namespace ai = u_atk_info_cpp;
    const itm_t& tp = r.weapon.tmpl();
    // The better of the weapon's and the ammunition's, unless either is a penalty: then both.
    struct part_t {
        int32_t v = 0;
        Str lines;
    };
    auto part_of = [](const itm2_t& it) {
        part_t p;
        if (it.enh != 0) {
            p.v += it.enh;
            stat_line(&p.lines, it.enh, ai::txt(u"magic_bns"));
        }
        if (it.mat == ai::mat_bane) {
            p.v -= 1;
            stat_line(&p.lines, -1, itm_mat_by_id(ai::mat_bane).n);
        }
        return p;
    };
    part_t w = part_of(r.weapon);
    if (ammo != nullptr) {
        const part_t a = part_of(*ammo);
        // A penalty on one side must not be hidden by the other's bonus: -1 with +3 gives 2 and
        // shows both sets of lines. Without a penalty +2 and +1 give 2, and on a tie the weapon's
        // lines stay.
        if (w.v < 0 || a.v < 0) {
            w.v += a.v;
            w.lines += a.lines;
        } else if (a.v > w.v) {
            w = a;
        }
    }
    r.dmgs.front().bonus += w.v;  // the list may have grown: no reference kept
    r.dmg_txt += w.lines;

    if (tp.sub == ai::grp_bow && tp.t == 1)
        if (const int32_t n = u.pwrs.count(fid::pwr_bow_atk_cnt); n != 0) ai::dmg_add(r, n, ai::pname(fid::pwr_bow_atk_cnt));
}

void atk_info_bld_t::wr_threat_rng(atk_info_t& r)
{
    namespace ai = u_atk_info_cpp;
    const itm_t& tp = r.weapon.tmpl();
    // Effect 7 doubles the range here, 2 becoming 4; threat_adj asks for the same effect again so
    // that its power does not double a second time.
    r.threat = tp.wpn.crit_rng * (r.weapon.has_ie(7) ? 2 : 1);
    r.crit_mult = tp.wpn.crit_mul;

    if (id == fid::pwr_act_1587) {
        r.range = act.u_rng(&u, false);
    } else {
        // Throwing is tested first, so a weapon with both flags doubles. Others with the ranged
        // flag gain half, multiplied before dividing: 5 becomes 7, where dividing first would give
        // 6.
        r.range = r.weapon.wpn_rng(kind);
        if (kind == 2 && u.pwrs.has(fid::pwr_proj_ranged) && tp.t == 1) {
            const uint32_t wf = tp.wpn.wflags;
            if (wf & wf_throw_any)
                r.range *= 2;
            else if (wf & wf_rng)
                r.range = r.range * 3 / 2;
        }
    }
}

atk_info_t& atk_info_bld_t::wpn_rec(const atk_list_t& l, const atk_ent_t& e)
{
    namespace ai = u_atk_info_cpp;
    atk_info_t& r = out.emplace_back();
    const itm2_t& hand = u.eqpts.slot_itm(ai::hand_slot(l, e));
    r.hand = hand.id != 0 ? &hand : nullptr;
    r.entry = e;
    r.weapon = ai::entry_wpn(u, e, hand);

    wr_dice(r, e);
    const itm2_t* ammo = u_rng_ammo_itm(u, r.weapon, kind);
    wr_types(r, ammo);
    // A copy of the first term, so the types above reach the condition's damage too.
    if (fx && u.pwrs.has(fid::pwr_nwpn_cond)) {
        // Takes the dice after size and multiplier but not the bonus. It has to be a copy, as the
        // push_back below may move the list's entries.
        dmg_term_t c = r.dmgs.front();
        c.bonus = 0;
        c.types = 16;
        r.dmg_txt.append_fmt(u"%s\t%s\n", dice_text(dice_t{c.count, c.sides}), ai::pname(fid::pwr_nwpn_cond));
        r.conds.push_back(nwpn_cond_app(*src, c));
        r.dmgs.push_back(c);
    }
    itm_dmg_terms(r.weapon, r.dmgs, r.dmg_txt, 0);
    wr_ie_conds(r);
    wr_enh_mat(r, ammo);
    wr_threat_rng(r);
    return r;
}

void atk_info_bld_t::dmg_bns(atk_info_t& r, int32_t ef)
{
    namespace ai = u_atk_info_cpp;
    if (r.dmgs.empty()) return;
    const int32_t m = u_fix_dmg_mult(&u);
    const itm_t& tp = r.weapon.tmpl();
    const bool wpn = tp.t == 1;
    const bool prof = wpn && u.is_prof(r.weapon);
    const bool fav = u_is_fav_wpn(u, r.weapon);
    if (prof) {
        for (int32_t p : {fid::pwr_wpn_dmg_1, fid::pwr_wpn_dmg_2, fid::pwr_wpn_dmg_3})
            if (u.pwrs.has(p)) {
                const int32_t v = pwr_by_id(p).v * m;
                if (p == fid::pwr_wpn_dmg_3) r.pwr1575_bns = v;
                ai::dmg_add(r, v, ai::pname(p));
            }
        if ((r.weapon.id == fid::itm_tpl_bow_s || r.weapon.id == fid::itm_tpl_bow_b) && u_has_itm_eff(u, 104))
            ai::dmg_add(r, u_itm_eff_val(u, 104) / 2 * m, item_effect(104).n);
        if (fav && u.pwrs.has(fid::pwr_fav_dmg)) ai::dmg_add(r, 2 * m, ai::pname(fid::pwr_fav_dmg));
        if (fav && u.conds.has(fid::pcond_fav_wpn_1404))
            ai::dmg_add(r, 2 * m, cond_by_id(fid::pcond_fav_wpn_1404).n);
    }

    // Strength: halved for the off hand and secondary natural weapons, one and a half for a grip
    // with both hands, else whole (a 0 is still written).
    const int32_t s = u.abi_mod(0);
    const uint32_t wf = tp.wpn.wflags;
    if (kind == 1 || (wpn && (wf & wf_throw_any)) || r.weapon.id == fid::itm_tpl_sling) {
        const int32_t slot = r.entry.slot;
        // slot ^ 1 turns 0 into 1 and 1 into 0. Other slots get an empty item, which is why the
        // test below checks the slot again before it takes an id of 0 for a free hand.
        const itm2_t& other = slot == 0 || slot == 1 ? u.eqpts.eqps[static_cast<size_t>(slot ^ 1)] : itm2_t();
        const bool two_hands = (ef & 0x40000) || tp.wpn.hands == 2 ||
                               (tp.wpn.hands == 1 && !(wf & wf_light) && (slot == 0 || slot == 1) && other.id == 0);
        // With a modifier of 3 the off hand adds 1, a two-handed grip 4 and a plain one 3. Halving
        // is tested first and wins over the two-handed case; a negative modifier fails both tests
        // and applies in full.
        if (s >= 1 && ((ef & 0x20000) || (slot == 1 && !u.pwrs.has(fid::pwr_off_hand_str))))
            ai::dmg_add(r, s / 2, ai::str_label(ai::txt((ef & 0x20000) ? u"s_nwpn_sec" : u"off_hand")));
        else if (kind == 1 && s >= 1 && two_hands)
            ai::dmg_add(r, s * 3 / 2, ai::str_label(ai::txt((ef & 0x40000) ? u"s_nwpn_1_p" : u"th")));
        else
            ai::dmg_add(r, s, ai::str_label());
    } else if (tp.sub == ai::grp_bow) {
        if (s < 0)
            ai::dmg_add(r, s, ai::str_label());
        else if (s > 0 && (r.weapon.flags & itm_f_bow_cs))
            ai::dmg_add(r, s, ai::str_label(ai::txt(u"s_bow_cs")));
    } else if (tp.sub == ai::grp_xbow && u.pwrs.has(fid::pwr_xbow_dmg)) {
        ai::dmg_add(r, 2 * m, ai::pname(fid::pwr_xbow_dmg));
    }

    // The better power replaces the lesser one: a unit with both gets 4 times m, not 6.
    if (kind == 1 && eqp_main_wpn_alone(u)) {
        if (u.pwrs.has(fid::pwr_one_hand_dmg_2))
            ai::dmg_add(r, 4 * m, ai::pname(fid::pwr_one_hand_dmg_2));
        else if (u.pwrs.has(fid::pwr_one_hand_dmg))
            ai::dmg_add(r, 2 * m, ai::pname(fid::pwr_one_hand_dmg));
    }
    if (u_pwr_usable(u, fid::pwr_cf_keen_precision)) {
        const int32_t n = u_keen_precision_n(u);
        dmg_vec_add(r.dmgs, n, 6, 0x400000, r.dmgs.front().types);
        r.dmg_txt += u_keen_precision_text(n);
        r.dmg_txt.push_back(u'\n');
    }
}

void atk_info_bld_t::threat_adj(atk_info_t& r)
{
    const itm_t& tp = r.weapon.tmpl();
    if (tp.t != 1 || !u.is_prof(r.weapon) || r.dmgs.empty()) return;
    if (is_nwpn_itm(r.weapon.id) && u_pwr_usable(u, fid::pwr_nwpn_threat)) {
        r.threat = pwr_by_id(fid::pwr_nwpn_threat).v;
        u_atk_info_cpp::phys_types_to(r, 0x2, 0);
    } else if (u.pwrs.has(fid::pwr_keen_34)) {
        // wr_threat_rng has already doubled the range for effect 7, so a base of 2 ends at 4 + 1 =
        // 5 with both and not at 8; the power alone gives 4.
        r.threat = r.weapon.has_ie(7) ? r.threat + 1 : r.threat * 2;
    }
    if (!u_is_fav_wpn(u, r.weapon)) return;
    // Added after the doubling, so it is not doubled itself: 2 becomes 4, then 6.
    if (u.pwrs.has(fid::pwr_fav_threat)) r.threat += 2;
    if (u_pwr_ready(u, fid::pwr_fav_wpn_crit)) {
        if (!u.pwrs.has(fid::pwr_fav_crit)) {
            r.threat = 1;
            r.crit_mult = 2;
        }
        // Leaves 0x8 as the one physical type, so crit_conds then considers pwr_crit_knock_out and
        // no longer the bleeding powers.
        u_atk_info_cpp::phys_types_to(r, 0x8, 0x2000000);
    }
}

void atk_info_bld_t::crit_conds(atk_info_t& r)
{
    if (r.dmgs.empty()) return;
    const uint32_t t = r.dmgs.front().types;
    const int32_t m = u_fix_dmg_mult(&u);
    std::vector<cond_app_t> l;
    auto add = [&](int32_t cond, int32_t value) { l.emplace_back().set(cond, src, u_abi_dc(u, 2, 15), 0, value); };
    if (t & 0x6) {
        if (u.pwrs.has(fid::pwr_crit_bleed_2))
            add(13, 10 * m);
        else if (u.pwrs.has(fid::pwr_crit_bleed))
            add(13, 5 * m);
    }
    if ((t & 0x8) && u.pwrs.has(fid::pwr_crit_knock_out)) add(62, 0);
    if (u.pwrs.has(fid::pwr_crit_paralyse))
        add(54, 0);
    else if (u.pwrs.has(fid::pwr_crit_petrify))
        add(53, 0);
    // Nothing collected: nothing to draw or move.
    if (l.empty()) return;
    // The order of the tests above gives no precedence: the first entry after the shuffle is
    // taken, and pwr_crit_two adds the second if there is one. It runs per record, so two attacks
    // of one action can differ.
    vec_shuffle(l);
    r.crit_only_conds.push_back(l[0]);
    if (l.size() > 1 && u.pwrs.has(fid::pwr_crit_two)) r.crit_only_conds.push_back(l[1]);
}

void atk_info_bld_t::tw_lines(atk_info_t& r, const atk_list_t& l)
{
    namespace ai = u_atk_info_cpp;
    if (!(l.flags & alf_two) || (r.entry.flags & 0x10000)) return;
    const bool main = r.entry.slot == 0;
    const Str& hand = ai::txt(main ? u"main_hand" : u"off_hand");
    auto add = [&](int32_t v, const Str& label) {
        r.atk += v;
        stat_line(&r.atk_txt, v, label);
    };
    // With a light off-hand weapon and pwr_ft_two_wpn active the main hand ends at -6 + 2 + 2 = -2
    // and the off hand at -10 + 2 + 6 = -2.
    add(main ? -6 : -10, str_fmt(u"%s%s%s (%s)", ai::txt(u"tw"), u" ", ai::txt(u"pnl_v"), hand));
    if (l.flags & alf_off_light) add(2, ai::txt(u"off_light"));
    if (u_pwr_active(u, fid::pwr_ft_two_wpn)) add(main ? 2 : 6, str_fmt(u"%s (%s)", ai::pname(fid::pwr_ft_two_wpn), hand));
    const int32_t ef = r.entry.flags;
    // The marks come from the extra off-hand attacks of eqpts_t::add_hand_wpns, which clears the
    // old mark before it sets one, so a single case applies.
    const int32_t extra = (ef & 0x20) ? -5 : (ef & 0x40) ? -10 : (ef & 0x80) ? -15 : 0;
    if (extra != 0) add(extra, ai::txt(u"s_bab_atk"));
}

void atk_info_bld_t::act_rec()
{
    atk_info_t& r = out.emplace_back();
    r.range = act.rng;
    r.atk = u_act_dc(u, id);
    r.threat = 1;
    r.crit_mult = 2;
    r.dmgs = act.u_dmgs(&u);
    if (kind == 5) {
        for (int32_t p : pwrs_of_func(65))
            if (u.pwrs.has(p) && pwr_by_id(p).v0 == act.school) r.atk += pwr_by_id(p).v;
        if ((act.kws & 0x2000) && race_is(u.race, fid::race_race_glimmerkin)) r.atk += 1;
        dmg_terms_scale_u(r.dmgs, act, u);
        if (act.pre_vs == 8) r.threat = u_threat_range(u);
    } else if (kind == 6) {
        // A range of -1 in the action is replaced by the reach of the unit's first melee attack,
        // or by 1 when it has none.
        if (r.range == -1) r.range = u_first_melee_range(u);
        if (const auto& h = atk_info_hooks().btl_act6_bns) r.atk += h(u, id);
    }
}

bool u_atk_info(std::vector<atk_info_t>& recs, const unit_t& u, int32_t id, int32_t vflags)
{
    atk_info_bld_t b(recs, u, id, vflags);
    if (b.fx) {
        // An empty attack list fails before a record is appended, so recs is unchanged on false
        // and finish() is not run.
        if (!b.wpn_recs()) return false;
    } else {
        b.act_rec();
    }
    b.finish();
    return true;
}

int32_t u_first_melee_range(const unit_t& u)
{
    const atk_list_t l = u.eqpts.atks(1, 0);
    if (l.atks.empty()) return 1;
    const atk_ent_t& e = l.atks.front();
    return u_atk_info_cpp::entry_wpn(u, e, u.eqpts.slot_itm(u_atk_info_cpp::hand_slot(l, e))).wpn_rng(1);
}
