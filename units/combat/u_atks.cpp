// Attack lists: hand weapons, thrown weapons, natural and unarmed attacks, and the natural weapon
// list of a unit.
#include "units/combat/u_atks.h"

#include <algorithm>
#include <array>

#include "base/dice.h"
#include "items/itm.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/vocab.h"
#include "units/progress/u_cls.h"
#include "units/record/u_eqpts.h"
#include "units/stats/u_stat_q.h"
#include "units/powers/u_pwr_q.h"
#include "units/record/u_unit.h"

namespace u_atks {

constexpr int32_t unarmed_id = fid::itm_tpl_n_unarm;  // the unarmed strike template
constexpr uint32_t wf_0x400 = 0x400;   // weapon flag asked for by request flag 0x800

// Blank item answered for slots without an item (never written).
const itm2_t& blank_itm()
{
    static const itm2_t blank;
    return blank;
}

// Is weapon: an item of type 1.
bool is_wpn(const itm2_t& it) { return it.id != 0 && it.tmpl().t == 1; }

// Weapon flags of an item's template.
uint32_t wflags(const itm2_t& it) { return it.tmpl().wpn.wflags; }

// Appends one attack.
void push(atk_list_t& l, int32_t slot, int32_t itm, int32_t flags, const itm2_t* ref)
{
    // slots and atks run in parallel, one slot per attack, so code that inserts, pops or clears
    // has to do it to both.
    l.slots.push_back(slot);
    l.atks.push_back(atk_ent_t{slot, itm, flags, ref});
}

// Enchanted light melee weapon: not ranged, light, enhancement above 0.
bool ench_light(const itm2_t& it)
{
    const uint32_t w = wflags(it);
    return !(w & wf_rng) && (w & wf_light) && it.enh > 0;
}

// Natural weapon template of an entry.
const itm_t& nwpn_tmpl(const nwpn_t& e) { return nwpn_itm(e.itm).tmpl(); }

// Entry passes a natural weapon filter at position i.
bool nwpn_passes(const unit_t& u, const nwpn_t& e, size_t i, int32_t filter)
{
    // Bits of one group widen it and the groups narrow each other: 1 and 2 pick hand-using or
    // hand-free weapons, 4 and 8 melee or ranged, 0x20 the first entry, 0x40 the rest, and 0x10
    // bars hand-using ones while the main hand is full. Filter 6 thus means melee weapons that
    // need no hand.
    if ((filter & 0x20) && i != 0) return false;
    if ((filter & 0x40) && i == 0) return false;
    const itm_t& tp = nwpn_tmpl(e);
    const int32_t hands = tp.wpn.hands;
    const bool rng = (tp.wpn.wflags & wf_rng) != 0;
    if ((filter & 3) && !(((filter & 1) && hands != 0) || ((filter & 2) && hands == 0))) return false;
    if ((filter & 12) && !(((filter & 4) && !rng) || ((filter & 8) && rng))) return false;
    if ((filter & 0x10) && hands != 0 && u.eqpts.eqps[0].id != 0) return false;
    return true;
}

// Natural weapon list without the character flag test.
const std::vector<nwpn_t>& nwpns_raw(const unit_t& u)
{
    // The first source that applies wins, from form over dragon blood and monster to race; a form
    // or monster with an empty list falls through to the next.
    if (u.form && !u.form->nwpns.empty()) return u.form->nwpns;
    if (u.pwrs.has(fid::pwr_cf_dragon_blood)) {
        const int32_t sz = u.size();
        return sz == 5 ? zdr_nwpns_m : (sz > 5 ? zdr_nwpns_l : zdr_nwpns_s);
    }
    if (u.mon != 0 && !mon_by_id(u.mon).nwpns.empty()) return mon_by_id(u.mon).nwpns;
    return race_by_id(u.race).nwpns;
}

}  // namespace u_atks

atk_hooks_t& atk_hooks()
{
    static atk_hooks_t hooks;
    return hooks;
}

bool atk_pwr_active(const unit_t& u, int32_t id)
{
    return atk_hooks().u_pwr_active ? atk_hooks().u_pwr_active(u, id) : u_pwr_active(u, id);
}

bool atk_pwr_usable(const unit_t& u, int32_t id)
{
    return atk_hooks().u_pwr_usable ? atk_hooks().u_pwr_usable(u, id) : u_pwr_usable(u, id);
}

int32_t atk_bab_xatks(const unit_t& u)
{
    const auto& h = atk_hooks().u_bab_xatks;
    return std::clamp(h ? h(u) : u_bab_xatks(u), 0, 3);
}

bool itm_is_one_hand_wpn(const itm2_t& item) { return u_atks::is_wpn(item) && item.tmpl().wpn.hands == 1; }

const itm2_t& nwpn_itm(int32_t id)
{
    // Index and template id are the same, so place 0 stays a default item and is not handed out.
    // The array is built once, which keeps references to its items valid.
    static const std::array<itm2_t, 27> items = [] {
        std::array<itm2_t, 27> a{};
        for (int32_t i = 1; i <= 26; ++i) a[static_cast<size_t>(i)] = itm2_t(i, 1);
        return a;
    }();
    return id >= 1 && id <= 26 ? items[static_cast<size_t>(id)] : u_atks::blank_itm();
}

const std::vector<nwpn_t>& u_nwpns(const unit_t& u)
{
    static const std::vector<nwpn_t> none;
    return (u.flags & 0x2) ? none : u_atks::nwpns_raw(u);
}

// Reads the list without the 0x2 flag test, so it can be true for a unit whose u_nwpns is empty;
// it does not prove that the list has a first entry.
bool u_has_nwpns(const unit_t& u) { return !u_atks::nwpns_raw(u).empty(); }

int32_t u_nwpn_count(const unit_t& u)
{
    int32_t n = 0;
    for (const nwpn_t& e : u_nwpns(u)) n += e.n;
    return n;
}

nwpn_t u_nwpn_find(const unit_t& u, int32_t filter)
{
    const auto& l = u_nwpns(u);
    for (size_t i = 0; i < l.size(); ++i)
        if (u_atks::nwpn_passes(u, l[i], i, filter)) return l[i];
    return nwpn_t{};
}

nwpn_t u_nwpn_by_itm(const unit_t& u, int32_t id)
{
    if (id == u_atks::unarmed_id) {
        // 55 is 0x20 + 0x10 + 4 + 3: the first entry, if it is melee and either needs no hand or
        // finds the main hand empty. Otherwise the unarmed template is answered, so for this id
        // the result is not a blank entry.
        nwpn_t e = u_nwpn_find(u, 55);
        return e.itm != 0 ? e : nwpn_t{u_atks::unarmed_id, 0, 0, 1, 0};
    }
    for (const nwpn_t& e : u_nwpns(u))
        if (e.itm == id) return e;
    return nwpn_t{};
}

const itm2_t& u_atk_slot_itm(const unit_t& u, int32_t slot)
{
    if (slot >= 26 && slot <= 33) {
        const auto& l = u_nwpns(u);
        // Slots 26 to 33 are positions in the natural weapon list, as add_nat_atks numbers them:
        // 28 is the third entry. The list is read anew, so a slot past its present end gives the
        // blank item.
        const auto i = static_cast<size_t>(slot - 26);
        return i < l.size() ? nwpn_itm(l[i].itm) : u_atks::blank_itm();
    }
    // The negative slots are those that atks() and its helpers push with a null ref; a case here
    // must find the same weapon as the push, as with filter 6 for -6.
    switch (slot) {
    case -7: return nwpn_itm(2);
    case -6: return nwpn_itm(u_nwpn_find(u, 6).itm);
    case -5: return nwpn_itm(u_nwpn_by_itm(u, u_atks::unarmed_id).itm);
    case -4: return nwpn_itm(u_atks::unarmed_id);
    default: return u_atks::blank_itm();
    }
}

int32_t eqpts_t::free_hands() const
{
    if (owner && owner->form) return 2;
    const itm2_t& main = eqps[0];
    int32_t n = main.id == 0 ? 1 : 0;
    const int32_t hv = u_atks::is_wpn(main) ? main.tmpl().wpn.hands : 0;
    // A main weapon with a hands value of 2 to 4 also occupies the empty second slot, leaving 0
    // free hands; a one-handed weapon beside an empty slot leaves 1, and two empty slots give 2.
    if (eqps[1].id == 0 && !(hv >= 2 && hv <= 4)) ++n;
    return n;
}

bool eqpts_t::add_hand_wpns(atk_list_t& l, int32_t kind, int32_t f) const
{
    // Counted before the filters below, so alf_two tells that two weapons are held, even if just
    // one of them may attack.
    int32_t n_wpn = 0;
    for (size_t h = 0; h < 2; ++h)
        if (u_atks::is_wpn(eqps[h])) ++n_wpn;
    if (u_atks::is_wpn(eqps[1]) && (u_atks::wflags(eqps[1]) & wf_light)) l.flags |= alf_off_light;
    if (n_wpn == 2) l.flags |= alf_two;
    const bool one_hand_only = owner && atk_pwr_usable(*owner, fid::pwr_cf_keen_precision);
    int32_t taken = 0;
    for (int32_t h = 0; h < 2; ++h) {
        const itm2_t& it = eqps[static_cast<size_t>(h)];
        if (!u_atks::is_wpn(it)) continue;
        const uint32_t w = u_atks::wflags(it);
        bool ok;
        // The enchanted-light request replaces the test by kind. For ranged kinds a throwable
        // weapon without the ranged flag needs enhancement above 0, and one that cannot be thrown
        // needs the ranged flag and ammunition.
        if (f & arf_ench_light)
            ok = u_atks::ench_light(it);
        else if (kind == 1)
            ok = !(w & wf_rng);
        else if (w & wf_throw_any)
            ok = it.enh > 0 || (w & wf_rng);
        else
            ok = (w & wf_rng) && has_ammo_for(it);
        if ((f & arf_light) && !(w & wf_light)) ok = false;
        if ((f & arf_0x800) && !(w & u_atks::wf_0x400)) ok = false;
        if (ok && one_hand_only && (taken > 0 || !itm_is_one_hand_wpn(it))) ok = false;
        if (!ok) continue;
        u_atks::push(l, h, it.id, taken > 0 ? af_later : 0, &it);
        ++taken;
        if (h == 0 && it.tmpl().wpn.hands == 4 && eqps[1].id == 0) {
            l.flags |= alf_dbl;
            l.atks.back().flags |= af_dbl_end;
            u_atks::push(l, 1, it.id, l.flags | af_later, &it);
        }
        if (f & (arf_light | arf_ench_light)) break;
    }
    if (taken == 0) {
        l.slots.clear();
        l.atks.clear();
        return false;
    }
    if (n_wpn == 2 && l.atks.size() >= 2) {
        if ((f & arf_full) && owner) {
            constexpr std::array<std::array<int32_t, 2>, 3> extra{{{66, 0x20}, {67, 0x40}, {68, 0x80}}};
            for (const auto& [id, mark] : extra) {
                if (!atk_pwr_active(*owner, id)) continue;
                // Copied from the last entry, so from the second active power on it already
                // carries a mark; clearing 0xE0 keeps one mark per entry, 0x40 and not 0x60 for
                // power 67 after 66.
                atk_ent_t e = l.atks.back();
                e.flags = (e.flags & ~0xE0) | mark;
                u_atks::push(l, e.slot, e.itm, e.flags, e.ref);
            }
        }
        // Without arf_full no extras were added, so the pop removes the off hand's entry and one
        // attack is left. With hr_tw_ratk_2 both stay and the second is no longer marked as a
        // later one.
        if (hr_tw_ratk_2) {
            l.atks[1].flags &= ~af_later;
        } else if (!(f & arf_full)) {
            l.slots.pop_back();
            l.atks.pop_back();
        }
    }
    // Has to come last: it inserts at the front, after which atks[1] could be an iterative copy
    // instead of the off-hand attack.
    add_bab_atks(l, f);
    return true;
}

bool eqpts_t::add_thr_wpn(atk_list_t& l, int32_t s, int32_t f) const
{
    if (s < 2 || s > 5) return false;
    const itm2_t& it = eqps[static_cast<size_t>(s)];
    if (!u_atks::is_wpn(it)) return false;
    const uint32_t w = u_atks::wflags(it);
    if ((f & arf_ench_light) ? !u_atks::ench_light(it) : !(w & wf_throw_any)) return false;
    if ((f & arf_0x800) && !(w & u_atks::wf_0x400)) return false;
    u_atks::push(l, s, it.id, 0, &it);
    add_bab_atks(l, f);
    return true;
}

void eqpts_t::add_bab_atks(atk_list_t& l, int32_t f) const
{
    if (!(f & arf_full) || l.atks.empty() || hr_no_bab_atks || !owner) return;
    const int32_t c = atk_bab_xatks(*owner);
    const atk_ent_t first = l.atks.front();
    // The attack the copies were made of now comes last of them: it is a later, iterative one too,
    // or a base attack bonus of 11 would strike twice at its full value.
    if (c > 0) l.atks.front().flags |= af_later | af_bab;
    // With c at 2 a list A, B becomes A, A, A, B: the front one keeps its old flags, the next two
    // carry af_bab, and atk_info_bld_t::wpn_recs gives the three 0, -5 and -10. B follows
    // unchanged.
    for (int32_t k = c - 1; k >= 0; --k) {
        atk_ent_t e = first;
        if (k > 0) e.flags |= af_later | af_bab;
        l.atks.insert(l.atks.begin(), e);
        l.slots.insert(l.slots.begin(), e.slot);
    }
}

void eqpts_t::add_tail_lash_atks(atk_list_t& l) const
{
    if (!owner || !owner->pwrs.has(fid::pwr_tr_tail_lash)) return;
    for (int32_t k = 0; k < 2; ++k) {
        u_atks::push(l, -7, 2, 0, nullptr);
        ++l.n_extra;
    }
}

void eqpts_t::add_nat_atks(atk_list_t& l, int32_t f) const
{
    const auto& nl = u_nwpns(*owner);
    if (nl.empty()) {
        u_atks::push(l, eqps[0].id == 0 ? 0 : -4, u_atks::unarmed_id, 0, nullptr);
        add_bab_atks(l, f);
        return;
    }
    const int32_t h = free_hands();
    const bool one_shot = !(f & arf_full);
    // With no hand free the unarmed strike leads, together with its iterative attacks, and the
    // natural weapons follow as later ones; a request without arf_full ends here.
    if (owner->pwrs.has(fid::pwr_cf_open_hand) && h == 0) {
        u_atks::push(l, -4, u_atks::unarmed_id, 0, nullptr);
        add_bab_atks(l, f);
        if (one_shot) return;
    }
    for (size_t i = 0; i < nl.size(); ++i) {
        const nwpn_t& e = nl[i];
        const itm_t& tp = u_atks::nwpn_tmpl(e);
        if (tp.wpn.wflags & wf_rng) continue;
        int32_t d;
        if ((e.flags & nwf_only) && !(e.flags & nwf_second))
            d = af_nat_only;
        else
            d = (i > 0 || (e.flags & nwf_second)) ? af_nat_sec : af_nat_prim;
        int32_t n = e.n;
        // Weapons that use hands are limited to the free ones: an entry of 2 with one hand free
        // attacks once, with none not at all. Hand-free weapons keep their full number.
        if (h < n && tp.wpn.hands != 0) n = h;
        for (int32_t k = 0; k < n; ++k) {
            u_atks::push(l, 26 + static_cast<int32_t>(i), e.itm, d | (l.atks.empty() ? 0 : af_later), nullptr);
            ++l.n_extra;
            if (one_shot) return;
        }
    }
}

atk_list_t eqpts_t::atks(int32_t kind, int32_t flags) const
{
    atk_list_t l;
    if (!owner) return l;
    const unit_t& u = *owner;
    if (kind == 1) {
        if (flags & arf_unarmed) {
            u_atks::push(l, -4, u_atks::unarmed_id, 0, nullptr);
            return l;
        }
        if (flags & arf_light) {
            if (!u.form) add_hand_wpns(l, 1, flags);
            if (l.atks.empty()) u_atks::push(l, -5, u_atks::unarmed_id, 0, nullptr);
            add_tail_lash_atks(l);
            return l;
        }
        const bool m = u.pwrs.has(fid::pwr_cf_open_hand) && u.pwrs.is_on(fid::pwr_cf_open_hand);
        bool nat = eqps[0].id == 0 || m || u.form;
        // The call fills the list as it is tested, and runs just when nothing has chosen natural
        // attacks yet. If no hand weapon qualifies, pwr_cf_open_hand switches to natural attacks
        // even while it is off.
        if (!nat && !add_hand_wpns(l, 1, flags) && u.pwrs.has(fid::pwr_cf_open_hand)) nat = true;
        if (nat) {
            add_nat_atks(l, flags);
        } else if ((flags & arf_full) || l.atks.empty()) {
            // A natural weapon that needs no hand joins a full attack as a secondary one, or is
            // the first attack when no hand weapon qualified.
            const nwpn_t e = u_nwpn_find(u, 6);
            if (e.itm != 0) {
                int32_t d;
                if (l.atks.empty())
                    d = (e.idx != 0 || (e.flags & nwf_second)) ? af_nat_sec : af_nat_prim;
                else
                    d = (flags & arf_full) ? (af_nat_sec | af_later) : af_nat_sec;
                u_atks::push(l, -6, e.itm, d, nullptr);
                ++l.n_extra;
            }
        }
        if (flags & arf_tail_lash) add_tail_lash_atks(l);
        return l;
    }
    if (u.form) return l;
    const int32_t forced = atk_hooks().btl_forced_atk_slot ? atk_hooks().btl_forced_atk_slot() : -1;
    if (forced != -1) {
        u_atks::push(l, forced, u_atks::unarmed_id, 0, nullptr);
        return l;
    }
    if (thr_slot == -3)
        add_hand_wpns(l, kind, flags);
    else if (thr_slot >= 2 && thr_slot <= 5)
        add_thr_wpn(l, thr_slot, flags);
    // Fallback when the chosen slot gave nothing: hands first, then slots 2 to 5 until one
    // succeeds. The loop does its work in the condition, hence the empty body.
    if (l.atks.empty() && !add_hand_wpns(l, kind, flags))
        for (int32_t s = 2; s <= 5 && !add_thr_wpn(l, s, flags); ++s) {}
    return l;
}

bool eqpts_t::has_atk(int32_t kind, int32_t flags) const
{
    const atk_list_t l = atks(kind, flags);
    if (!(flags & arf_0x400)) return !l.atks.empty();
    for (const atk_ent_t& e : l.atks) {
        const itm2_t& it = e.ref ? *e.ref : nwpn_itm(e.itm);
        if (!(it.flags & 0x20000u)) return true;
    }
    return false;
}

// False with an empty main hand or in a form, as atks() then takes natural attacks and does not
// look at the hand weapons.
bool eqpts_t::two_wpn() const { return (atks(1, 0).flags & alf_two) != 0; }

int32_t u_unarm_atk_pnl(const unit_t& u)
{
    const int32_t lv = class_level(u, 6);
    return lv > 8 ? 0 : (lv > 4 ? -1 : -2);
}

int32_t u_unarm_mul(const unit_t& u, int32_t a)
{
    const int32_t b = class_level(u, 6) > 10 ? 3 : 2;
    // Multipliers combine by adding their excess over 1: 2 and 2 make 3, 3 and 3 make 5, and an a
    // below 2 gives b alone.
    return a < 2 ? b : a + b - 1;
}

bool is_nwpn_itm(int32_t id)
{
    if (id == u_atks::unarmed_id) return true;
    const itm_t& tp = item_template(id);
    return tp.t == 1 && tp.wpn.prof == 4;
}

int32_t u_unarm_n(const unit_t& u, int32_t id)
{
    if (!is_nwpn_itm(id)) return 0;
    if (!u.pwrs.has(fid::pwr_cf_open_hand) || !hr_unarm_x) return 1;
    // Levels below 6 give 1, 6 to 13 give 2, 14 to 17 give 3 and 18 on give 4.
    const int32_t lv = class_level(u, 6);
    if (lv > 17) return 4;
    if (lv >= 14) return 3;
    return lv < 6 ? 1 : 2;
}

bool u_fights_natural(const unit_t &u)
{
    return u.pwrs.has(fid::pwr_unarmed_ok) || u.conds.has(fid::pcond_beast_form) || u_has_nwpns(u);
}

Str nwpns_text(const std::vector<nwpn_t>& l)
{
    Str out;
    for (const nwpn_t& e : l) {
        if (!out.empty()) out += u", ";
        if (e.n > 1) out.append_fmt(u"%d ", e.n);
        out += nwpn_itm(e.itm).tmpl().n;
        out += u" (";
        out += dice_text(dice_from_code(e.dice));
        if (e.flags & nwf_second) out += u"*";
        out += u")";
    }
    return out;
}

bool act_unarmed_ok(const unit_t& u, const act_t& act)
{
    if (act.atk != atk_kind::melee) return false;
    if (u.eqpts.eqps[0].id == 0) return true;
    const atk_list_t l = u.eqpts.atks(1, 0);
    // With the main hand full, the action still counts as unarmed if that strike leads the list;
    // add_nat_atks puts it there when the unit has no natural weapons, or has pwr_cf_open_hand and
    // no hand free.
    return !l.slots.empty() && l.slots.front() == -4;
}

bool u_unarmed_act(const unit_t& u, int32_t pwr_id)
{
    const act_t* act = pwr_by_id(pwr_id).as_act();
    // The null test comes first, so an id that is not an action answers false before the action is
    // read.
    return act && act_unarmed_ok(u, *act) && !u.pwrs.has(fid::pwr_unarmed_ok) &&
           !u.conds.has(fid::pcond_beast_form) && !u_has_nwpns(u);
}
