// Equipment part: places, weapon sets, equipping through the party bag, generated gear, weight
// and load.
#include "units/record/u_eqpts.h"

#include <algorithm>

#include "items/bag_ops.h"
#include "items/itm.h"
#include "rules/fixed_ids.h"
#include "units/combat/u_atks.h"
#include "units/make/u_names.h"
#include "units/party/u_pty.h"
#include "units/party/u_pty_inv.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace u_eqpts {

// Shared empty item: what every index outside the places reads. Writes to it are wiped on each
// access, so it always reads empty.
itm2_t& empty_itm()
{
    static itm2_t e;
    // Every caller gets the same object, and the next call wipes it, so a reference to it should
    // not be kept or compared as if it were a place of its own.
    e = itm2_t();
    return e;
}

// Is weapon: item type 1.
bool is_wpn(const itm2_t& it) { return it.id != 0 && it.tmpl().t == 1; }
// Is ranged weapon: a weapon with the ranged flag and neither thrown flag.
bool is_rng_wpn(const itm2_t& it) { return it.id != 0 && it.tmpl().is_launcher(); }
// Hand test of a template or item: weapon flags all of f, group bit in g when g is not 0.
bool wpn_matches(const itm2_t& it, uint32_t f, uint32_t g)
{
    // All bits of f must be set on the template, so f = 0 accepts any item.
    const itm_t& tp = it.tmpl();
    if ((tp.wpn.wflags & f) != f) return false;
    // Sub-type 3 matches when g contains 0x8. The range test comes first because shifting by a
    // negative number or by 32 and more is undefined.
    return g == 0 || (tp.sub >= 0 && tp.sub < 32 && (g & (1u << tp.sub)) != 0);
}

}  // namespace u_eqpts

eqp_hooks_t& eqp_hooks()
{
    static eqp_hooks_t h;
    return h;
}

int32_t eqp_move_n(itm2_t& src, itm2_t& dst, int32_t place, int32_t n)
{
    return itm_put_limited(src, dst, place, n);
}

Str eqp_disp_name(const itm2_t& item)
{
    if (const auto& fn = eqp_hooks().disp_name) return fn(item);
    return item.disp_name();
}

bool eqp_pty_put(itm2_t& item, int32_t n)
{
    if (const auto& fn = eqp_hooks().pty_put_item) return fn(item, n);
    return pty_put_item(item, n, 0);
}

int32_t eqp_bag_free()
{
    if (const auto& fn = eqp_hooks().bag_free_places) return fn();
    return bag_free_count();
}

itm2_t* eqp_bag_find_same(const itm2_t& item)
{
    if (const auto& fn = eqp_hooks().bag_find_same) return fn(item);
    return bag_find_same(item);
}

Str eqp_face(const unit_t& u, uint32_t flags)
{
    if (const auto& fn = eqp_hooks().mk_u_face_fl) return fn(u, flags);
    return mk_u_face_fl(u, flags);
}

std::vector<unit_t*> eqp_pty_members()
{
    if (const auto& fn = eqp_hooks().pty_members) return fn();
    return plyr_pty().members;
}

itm2_t eqp_nwpn_find(const unit_t& u, int32_t filter)
{
    if (const auto& fn = eqp_hooks().nwpn_find) return fn(u, filter);
    return nwpn_itm(u_nwpn_find(u, filter).itm);
}

itm2_t& eqpts_t::itm_at(int32_t i)
{
    // The places form one run of indexes: the equipment first, then the backup weapons from n_eqps
    // on. Loops up to n_places therefore cover both arrays.
    if (i >= 0 && i < n_eqps) return eqps[static_cast<size_t>(i)];
    if (i >= n_eqps && i < n_places) return bk_wpns[static_cast<size_t>(i - n_eqps)];
    return u_eqpts::empty_itm();
}

const itm2_t& eqpts_t::itm_at(int32_t i) const { return const_cast<eqpts_t*>(this)->itm_at(i); }

const itm2_t& eqpts_t::slot_itm(int32_t slot) const
{
    // Slot numbers outside the places are passed on to the attack code, which needs the unit; a
    // set without an owner has nothing there and reads as empty.
    if (slot >= 0 && slot < n_places) return itm_at(slot);
    if (owner) return u_atk_slot_itm(*owner, slot);
    return u_eqpts::empty_itm();
}

itm2_t& eqpts_t::bk_itm(int32_t hand, int32_t set)
{
    // Each backup set takes two neighbouring places, main hand first: hand 1 of set 2 is index 2 *
    // 1 + 1 = 3. Set 0 gives a negative index and so the empty item, because it has no backup
    // places of its own.
    const int32_t i = 2 * (set - 1) + hand;
    if (i < 0 || i >= n_bk) return u_eqpts::empty_itm();
    return bk_wpns[static_cast<size_t>(i)];
}

// The pointers lead to the places themselves, so after a swap of weapon sets they show whatever
// lies there then. Dropped weapons are not part of the list.
std::vector<itm2_t*> eqpts_t::item_ptrs()
{
    std::vector<itm2_t*> out;
    for (int32_t i = 0; i < n_places; ++i)
        if (itm_at(i).id != 0) out.push_back(&itm_at(i));
    return out;
}

bool eqpts_t::has_shield() const
{
    // While the owner has a form, its hands count as empty for this test and for hands_have_wpn,
    // although the items stay in place.
    if (owner && owner->form) return false;
    return (eqps[0].id != 0 && eqps[0].tmpl().t == 2) || (eqps[1].id != 0 && eqps[1].tmpl().t == 2);
}

bool eqpts_t::hands_have_wpn(uint32_t f, uint32_t g) const
{
    if (owner && owner->form) return false;
    // One and the same weapon has to meet both tests; flags from one hand and the group from the
    // other do not add up.
    for (int32_t h = 0; h < 2; ++h) {
        const itm2_t& it = eqps[static_cast<size_t>(h)];
        if (u_eqpts::is_wpn(it) && u_eqpts::wpn_matches(it, f, g)) return true;
    }
    return false;
}

// This looks at places 2 to 5 and, unlike hands_have_wpn, checks neither the item type nor the
// owner's form.
bool eqpts_t::quiver_has(uint32_t f, uint32_t g) const
{
    for (int32_t s = 2; s <= 5; ++s) {
        const itm2_t& it = eqps[static_cast<size_t>(s)];
        if (it.id != 0 && u_eqpts::wpn_matches(it, f, g)) return true;
    }
    return false;
}

std::vector<int32_t> eqpts_t::thr_slots() const
{
    std::vector<int32_t> out;
    for (int32_t s = 2; s <= 5; ++s)
        if (eqps[static_cast<size_t>(s)].id != 0 && eqps[static_cast<size_t>(s)].is_thrown_wpn()) out.push_back(s);
    return out;
}

Str eqpts_t::slot_names(const std::vector<int32_t>& slots) const
{
    Str out;
    for (int32_t s : slots) {
        out += eqp_disp_name(slot_itm(s));
        out += u"/";
    }
    if (!out.empty()) out.erase(out.len() - 1, 1);
    return out;
}

Str eqpts_t::wpn_set_names(int32_t a) const
{
    // The argument -2 means the set in use, and -3 switches between set 0 and set 1, or from a
    // higher set back to 0. With set 2 in use, asking for 2 reads the hands, asking for 0 reads
    // the places of set 2, and asking for 3 reads its own places.
    const int32_t cur = cur_set();
    if (a == -2) a = cur;
    else if (a == -3) a = cur == 0 ? 1 : 0;
    // Where the set's two items are now: the hands hold the current set, its places set 0's.
    const int32_t from = a == cur ? 0 : a == 0 ? cur : a;
    Str out;
    for (int32_t h = 0; h < 2; ++h) {
        const itm2_t& it = from == 0 ? eqps[static_cast<size_t>(h)] : itm_at(n_eqps + 2 * (from - 1) + h);
        // The range test on from is needed besides the id: with a negative set the index falls
        // back into the equipment places, and items from there would be named as weapons.
        if (from < 0 || from > 3 || it.id == 0) continue;
        if (!out.empty()) out += u"/";
        out += eqp_disp_name(it);
    }
    if (!out.empty()) return out;
    // With both hands of the set empty, the name comes from the owner's own weapon search, and
    // from item 26 when there is no owner or nothing is found.
    itm2_t unarmed;
    if (owner) unarmed = eqp_nwpn_find(*owner, 5);
    if (unarmed.id == 0) unarmed.set(26, 1);
    return eqp_disp_name(unarmed);
}

bool eqpts_t::main_is_melee() const
{
    const itm2_t& main = eqps[0];
    if (main.id == 0) return false;
    const itm_t& t = main.tmpl();
    return t.t == 1 && (t.wpn.wflags & wf_rng) == 0;
}

bool itm_is_two_hand_wpn(const itm2_t& item) { return u_eqpts::is_wpn(item) && item.tmpl().wpn.hands == 2; }

bool eqpts_t::set_wpn_set(int32_t a)
{
    // Any other set would swap with places outside the six backup places.
    if (a < -3 || a > 3) return false;
    const int32_t cur = cur_set();
    if (a == -2) a = cur;
    else if (a == -3) a = cur == 0 ? 1 : 0;
    // While a set other than 0 is in use, its backup places hold the items of set 0. This swap
    // first brings those back into the hands. Going from set 1 to set 2, set 1 returns to its
    // places, and then set 0 moves into the places of set 2; without the first step the sets would
    // get mixed up.
    if (cur != 0)
        for (int32_t h = 0; h < 2; ++h) std::swap(eqps[static_cast<size_t>(h)], bk_itm(h, cur));
    if (a != 0)
        for (int32_t h = 0; h < 2; ++h) std::swap(eqps[static_cast<size_t>(h)], bk_itm(h, a));
    cur_wpn_set = a;
    fix_main_hand();
    return true;
}

void eqpts_t::recalc_owner()
{
    // A set without an owner is allowed; it has no values to recalculate.
    if (owner) owner->recalc();
}

void eqpts_t::fix_main_hand()
{
    // An off-hand item moves to an empty main hand when it fits there; otherwise it stays. The
    // recalculation follows in either case, so methods that end with this call need none of their
    // own.
    if (eqps[0].id == 0 && eqps[1].id != 0 && eqps[1].tmpl().fits_slot(0)) std::swap(eqps[0], eqps[1]);
    recalc_owner();
}

bool eqpts_t::equip_at(itm2_t& item, int32_t i, int32_t n)
{
    // Only the equipment places can be filled this way; backup weapons get there through
    // set_wpn_set.
    if (item.id == 0 || i < 0 || i >= n_eqps || !item.tmpl().fits_slot(i)) return false;
    auto to_bag = [](itm2_t& it) { return eqp_pty_put(it, -1); };
    // A two-handed weapon needs both hands clear. With both occupied, two free bag places are
    // checked beforehand, so that the first item is not put away when there is no room for the
    // second.
    if (i == 0 && itm_is_two_hand_wpn(item) && eqps[1].id != 0) {
        if (eqps[0].id != 0) {
            if (eqp_bag_free() < 2) return false;
            if (!to_bag(eqps[0]) || !to_bag(eqps[1])) return false;
        } else if (!to_bag(eqps[1])) {
            return false;
        }
    }
    // An off-hand item cannot go beside a two-handed weapon, so that weapon goes to the bag. The
    // main hand is then empty, and fix_main_hand may move the new item into it.
    if (i == 1 && itm_is_two_hand_wpn(eqps[0]) && !to_bag(eqps[0])) return false;
    itm2_t& dst = eqps[static_cast<size_t>(i)];
    // An item of the same kind stays where it is, so the new one can be added to its stack;
    // anything else must leave first.
    if (dst.id != 0 && !dst.same_kind(item) && !to_bag(dst)) return false;
    // Places 2 to 5 are moved to under a different stack limit from the other places.
    const int32_t place = i >= 2 && i <= 5 ? itm_place_eqp : itm_place_one;
    if (eqp_move_n(item, dst, place, n) <= 0) return false;
    fix_main_hand();
    return true;
}

bool eqpts_t::equip(itm2_t& item, int32_t n)
{
    if (item.id == 0) return false;
    const itm_t& tp = item.tmpl();
    // Free places are tried first, so nothing is replaced while the item still fits somewhere
    // empty.
    for (int32_t s = 0; s < n_eqps; ++s)
        if (eqps[static_cast<size_t>(s)].id == 0 && tp.fits_slot(s) && equip_at(item, s, n)) return true;
    // The second pass accepts occupied places too, and equip_at sends what they hold to the bag.
    for (int32_t s = 0; s < n_eqps; ++s)
        if (tp.fits_slot(s) && equip_at(item, s, n)) return true;
    return false;
}

// The item is copied and the source stays as it was; neither the bag nor a recalculation is
// involved. With flag 1 the first fitting place is overwritten even if a later one is free, and
// its old item does not go to the bag.
bool u_put_in_free_slot(unit_t& u, const itm2_t& item, uint32_t flags)
{
    if (item.id == 0) return false;
    const itm_t& tp = item.tmpl();
    for (int32_t s = 0; s < eqpts_t::n_eqps; ++s) {
        itm2_t& dst = u.eqpts.eqps[static_cast<size_t>(s)];
        if ((dst.id == 0 || (flags & 1)) && tp.fits_slot(s)) {
            dst = item;
            return true;
        }
    }
    return false;
}

// The item should be a reference to one of this set's places, since the put takes from it
// directly. Emptying the main hand can bring the off-hand item over.
bool eqpts_t::unequip(itm2_t& item, int32_t n)
{
    if (item.id == 0 || !eqp_pty_put(item, n)) return false;
    fix_main_hand();
    return true;
}

bool eqpts_t::unequip_all()
{
    for (int32_t i = 0; i < n_places; ++i) {
        itm2_t& it = itm_at(i);
        if (it.id == 0) continue;
        // The loop stops at the first item the bag refuses. Those moved before it stay in the bag,
        // so the hands may have changed and are put in order on this path as well.
        if (!eqp_pty_put(it, -1)) {
            fix_main_hand();
            return false;
        }
    }
    fix_main_hand();
    return true;
}

int32_t eqpts_t::drop_wpns()
{
    // Weapons already on the ground would be overwritten by a second drop, so nothing falls until
    // both dropped places are empty again.
    if (dropped[0].id != 0 || dropped[1].id != 0) return 0;
    int32_t n = 0;
    for (size_t h = 0; h < 2; ++h) {
        // The exception is decided by proficiency 4 alone, not by the item type, so a hand item
        // that is not a weapon can fall as well. The owner is not recalculated here or in
        // pick_up_wpns.
        if (eqps[h].id == 0 || eqps[h].tmpl().wpn.prof == 4) continue;
        dropped[h] = eqps[h];
        eqps[h] = itm2_t();
        ++n;
    }
    return n;
}

int32_t eqpts_t::pick_up_wpns()
{
    int32_t n = 0;
    for (size_t h = 0; h < 2; ++h) {
        if (dropped[h].id == 0) continue;
        // Whatever the hand took up meanwhile goes to the bag; when it cannot, the weapon stays down.
        if (eqps[h].id != 0) {
            // The hand is checked again after the put, because whatever was still in it would be
            // lost when the dropped weapon is copied over it.
            if (!eqp_pty_put(eqps[h], -1) || eqps[h].id != 0) continue;
        }
        eqps[h] = dropped[h];
        dropped[h] = itm2_t();
        ++n;
    }
    return n;
}

// Moves both hand items into buf, overwriting what it held. It pairs with u_hands_in, which puts
// them back over whatever the hands hold by then; neither recalculates the unit.
void u_hands_out(unit_t& u, std::array<itm2_t, 2>& buf)
{
    for (size_t h = 0; h < 2; ++h) {
        buf[h] = u.eqpts.eqps[h];
        u.eqpts.eqps[h] = itm2_t();
    }
}

void u_hands_in(unit_t& u, std::array<itm2_t, 2>& buf)
{
    for (size_t h = 0; h < 2; ++h) {
        u.eqpts.eqps[h] = buf[h];
        buf[h] = itm2_t();
    }
}

// The owner, the weight and the load category are left as they are, so the load is out of date
// until upd_load runs.
void eqpts_t::clear()
{
    eqps.fill(itm2_t());
    bk_wpns.fill(itm2_t());
    dropped.fill(itm2_t());
    cur_wpn_set = 0;
}

void eqpts_t::copy_from(const eqpts_t& o)
{
    // The owner is not copied, so the set keeps belonging to its own unit. The weight and load
    // fields are not copied either.
    if (&o == this) return;
    eqps = o.eqps;
    bk_wpns = o.bk_wpns;
    dropped = o.dropped;
    cur_wpn_set = o.cur_wpn_set;
}

bool eqpts_t::fill_ammo(int32_t id, uint32_t flags)
{
    for (size_t s = 2; s <= 5; ++s) {
        if (eqps[s].id != 0) continue;
        // The stack is a full one, or half with flag 2, but at least 1: a maximum of 25 gives 12,
        // and a maximum of 1 still gives 1. Occupied places are passed over, not topped up.
        int32_t n = base_item_template(id).slot_stack_max();
        if (flags & 2) n /= 2;
        eqps[s].set(id, std::max(n, 1));
        return true;
    }
    return false;
}

bool eqpts_t::fill_hand(int32_t id, int32_t s)
{
    const itm_t& t = item_template(id);
    itm2_t& p = eqps[static_cast<size_t>(s)];
    itm2_t& q = eqps[static_cast<size_t>(s + 1)];
    if (p.id == 0 && t.t == 1) {
        p.set(id, 1);
        return true;
    }
    // The second hand takes a shield or a one-handed weapon, and the weapon must agree with the
    // main hand on being a launcher or not. A two-handed weapon in the main hand rules out both.
    if (q.id != 0 || itm_is_two_hand_wpn(p)) return false;
    if (t.t == 2 || (t.t == 1 && t.wpn.hands == 1 && t.is_launcher() == u_eqpts::is_rng_wpn(p))) {
        q.set(id, 1);
        return true;
    }
    return false;
}

bool eqpts_t::fill_backup(int32_t id)
{
    const itm_t& t = item_template(id);
    // The same pairing rules as in fill_hand are tried set by set, and the first set with room
    // takes the item.
    for (int32_t k = 1; k <= 3; ++k) {
        itm2_t& m = bk_itm(0, k);
        itm2_t& o = bk_itm(1, k);
        if (m.id == 0 && t.t == 1) {
            m.set(id, 1);
            return true;
        }
        if (o.id == 0 && !itm_is_two_hand_wpn(m) &&
            (t.t == 2 || (t.t == 1 && t.wpn.hands == 1 && t.is_launcher() == u_eqpts::is_rng_wpn(m)))) {
            o.set(id, 1);
            return true;
        }
    }
    return false;
}

// The order of the ids matters, since each item takes the first place that accepts it, and one
// that finds none is left out. The old contents are cleared first, and no recalculation follows.
void eqpts_t::fill(const std::vector<int32_t>& ids_in, uint32_t flags)
{
    clear();
    std::vector<int32_t> ids = ids_in;
    // With flag 1 the last id is ammunition. It is placed before the weapons and so takes the
    // first quiver place, ahead of thrown weapons and a launcher's own ammunition.
    if ((flags & 1) && !ids.empty()) {
        const int32_t a = ids.back();
        ids.pop_back();
        fill_ammo(a, flags);
    }
    std::vector<int32_t> nat;
    bool rng_ammo_added = false;
    for (int32_t id : ids) {
        const itm_t& t = item_template(id);
        // Weapons of proficiency 4 are held back here and take over the hands after the loop,
        // whatever their position in the list.
        if (t.t == 1 && t.wpn.prof == 4) {
            if (nat.size() < 4) nat.push_back(id);
            continue;
        }
        if (t.t == 4) {
            eqps[6].set(id, 1);
            continue;
        }
        const bool thrown = t.t == 1 && (t.wpn.wflags & wf_throw_any) != 0;
        // The choices run in order until one succeeds: the hands, then the quiver for a thrown
        // weapon beside a main weapon without the ranged flag, then the backup sets.
        const bool placed = fill_hand(id, 0) ||
                            (thrown && u_eqpts::is_wpn(eqps[0]) && !(eqps[0].tmpl().wpn.wflags & wf_rng) &&
                             fill_ammo(id, flags)) ||
                            fill_backup(id);
        if (placed && t.is_launcher() && !rng_ammo_added) {
            rng_ammo_added = true;
            int32_t n = 2;
            // A unit of kind 2 gets two stacks. Others get one per five levels plus one, up to
            // four: level 12 gives 12 / 5 + 1 = 3, and a set without an owner gets one. Stacks
            // that find no free quiver place are dropped.
            if (!owner || owner->kind != 2) n = std::min((owner ? owner->lv : 0) / 5 + 1, 4);
            for (int32_t k = 0; k < n; ++k) fill_ammo(t.ammo_id(), flags);
        }
    }
    // This comes last because the main hand may already hold a weapon from the loop. The off hand
    // is emptied along with it.
    if (!nat.empty()) {
        eqps[0].set(nat.front(), 1);
        eqps[1] = itm2_t();
    }
}

void eqpts_t::put_ammo_stacks(int32_t id, int32_t n)
{
    // Any id other than the three known kinds of ammunition is treated as bow ammunition, which
    // comes in stacks of 30 instead of 20.
    if (id != fid::itm_tpl_bow_a && id != fid::itm_tpl_bow_x_a && id != fid::itm_tpl_sling_a) id = fid::itm_tpl_bow_a;
    const int32_t cnt = id == fid::itm_tpl_bow_a ? 30 : 20;
    // Places are filled from 2 upwards and overwritten without a check; a count above 4 stops at
    // place 5.
    for (int32_t k = 0; k < n && 2 + k <= 5; ++k) eqps[static_cast<size_t>(2 + k)].set(id, cnt);
}

// Only the equipment places count, hands included; backup and dropped weapons weigh nothing here.
// The sum is halved for sizes below 5 and doubled above, so 10 becomes 5 at size 4 and 20 at size
// 6.
double eqpts_t::carried_wt() const
{
    double w = 0;
    for (const itm2_t& it : eqps)
        if (it.id != 0) w += it.weight() * std::max(it.count(), 1);
    const int32_t sz = owner ? owner->size() : 5;
    if (sz < 5) w /= 2;
    else if (sz > 5) w *= 2;
    return w;
}

int32_t load_capacity(int32_t s)
{
    static constexpr std::array<int32_t, 30> tbl = {0,   10,  20,  30,  40,  50,  60,  70,  80,  90,
                                                     100, 115, 130, 150, 175, 200, 230, 260, 300, 350,
                                                     400, 460, 520, 600, 700, 800, 920, 1040, 1200, 1400};
    if (s < 30) return tbl[static_cast<size_t>(std::max(s, 0))];
    // From 30 on, the last ten table entries repeat, four times larger for each further ten. 34
    // gives 700 * 4 = 2800 and 45 gives 800 * 16 = 12800; from 50 on the result stays at 400 * 64
    // = 25600.
    const int32_t base = tbl[static_cast<size_t>(20 + std::min(s, 50) % 10)];
    return s < 40 ? base * 4 : s < 50 ? base * 16 : base * 64;
}

int32_t u_max_load(const unit_t& u)
{
    const int64_t c = load_capacity(u.drv[drv_abi]);
    // A size past the table (a size-9 unit grown by a power) reads as the largest size.
    const int32_t sz = std::clamp(u.size(), 0, 9);
    const int32_t tp = u.creature_tp();
    // The test relies on the ids of these creature types being consecutive. Types in the range
    // carry more at the same size: with a base of 100, size 3 gives 75 instead of 50 and size 5
    // gives 150 instead of 100.
    const bool second = tp >= fid::unit_tp_ut_beast && tp <= fid::unit_tp_ut_vermin;
    int64_t r = c;
    if (!second) {
        switch (sz) {
        case 1: r = c / 8; break;
        case 2: r = c / 4; break;
        case 3: r = c / 2; break;
        case 4: r = 3 * c / 4; break;
        case 6: r = c * 2; break;
        case 7: r = c * 4; break;
        case 8: r = c * 8; break;
        case 9: r = c * 16; break;
        default: break;
        }
    } else {
        switch (sz) {
        case 1: r = c / 4; break;
        case 2: r = c / 2; break;
        case 3: r = 3 * c / 4; break;
        case 5: r = 3 * c / 2; break;
        case 6: r = c * 3; break;
        case 7: r = c * 6; break;
        case 8: r = c * 12; break;
        case 9: r = c * 24; break;
        default: break;
        }
    }
    // The lower limit of 1 keeps a unit with no capacity from getting a maximum load of 0.
    return static_cast<int32_t>(std::clamp<int64_t>(r, 1, INT32_MAX));
}

int32_t eqpts_t::calc_load_cat() const
{
    const int32_t mx = owner ? u_max_load(*owner) : 1;
    const double w = carried_wt();
    // A weight exactly on a limit belongs to the heavier category. With a maximum of 100 the
    // limits are 33, 66 and 100, so 33 is already category 2. load_upper and load_lower repeat
    // these roundings and must change together with them.
    if (w < mx / 3) return 1;
    if (w < static_cast<int32_t>(int64_t(mx) * 2 / 3)) return 2;
    if (w < mx) return 3;
    return 4;
}

void eqpts_t::upd_load()
{
    // The stored weight drops the fraction, while the category is worked out from the exact one.
    weight = static_cast<int32_t>(carried_wt());
    load_cat = calc_load_cat();
    // Only a light load leaves a winged unit free to fly; the battle also asks for power 1274.
    mv_mode = load_cat == 1 ? 1 : 0;
}

int32_t eqpts_t::load_upper(int32_t cat) const
{
    const int32_t mx = owner ? u_max_load(*owner) : 1;
    switch (cat) {
    case 1: return mx / 3;
    case 2: return static_cast<int32_t>(int64_t(mx) * 2 / 3);
    case 3: return mx;
    // Category 4 has no real upper limit, and this large number stands in for it. The other limits
    // are exclusive and equal the lower limit of the next category.
    default: return 1000000000;
    }
}

int32_t eqpts_t::load_lower(int32_t cat) const
{
    const int32_t mx = owner ? u_max_load(*owner) : 1;
    switch (cat) {
    case 1: return 0;
    case 2: return mx / 3;
    case 3: return static_cast<int32_t>(int64_t(mx) * 2 / 3);
    default: return mx;
    }
}
