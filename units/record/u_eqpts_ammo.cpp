// Equipment part: ammunition counts, shots, the low and out warnings, and the party's refill from
// the bag after a battle.
#include <algorithm>
#include <map>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "base/text_rec.h"
#include "items/itm.h"
#include "units/combat/u_atks.h"
#include "units/record/u_eqpts.h"
#include "units/record/u_opts.h"
#include "units/record/u_unit.h"

namespace u_eqpts_ammo {

// Is ranged weapon: a weapon with the ranged flag and neither thrown flag.
bool is_rng(const itm2_t& it) { return it.id != 0 && it.tmpl().is_launcher(); }
// Is ammunition: item type 3.
bool is_ammo(const itm2_t& it) { return it.id != 0 && it.tmpl().t == 3; }
// Is plain: enhancement, item flags and material all 0.
bool is_plain(const itm2_t& it) { return it.enh == 0 && it.flags == 0 && it.mat == 0; }
// Half the slot stack limit of an ammunition template.
int32_t half_stack(int32_t id) { return base_item_template(id).slot_stack_max() / 2; }
// Notice to a member: face, a blank, the key's text.
void member_notice(const unit_t& u, const char16_t* key, uint32_t colour);
// Notice: floated and logged with the icons resized.
void notice(const Str& text, uint32_t colour)
{
    // A filled hook takes over completely: neither the floating text nor the log line below runs.
    if (const auto& fn = eqp_hooks().notice) return fn(text, colour);
    ani_notify_and_log(text, mk_ico_resize(text.c_str(), 16), colour, 17, 0);
}
void member_notice(const unit_t& u, const char16_t* key, uint32_t colour)
{
    Str text = eqp_face(u, 0x80100);
    text += u" ";
    text += get_text(key).n;
    notice(text, colour);
}

}  // namespace u_eqpts_ammo

// One list shared by snapshot and refill, kept from before the battle until after it. It is flat,
// four entries per member, so slot 2+j of member i sits at index 4*i+j.
std::vector<itm2_t>& pty_ammo_snap()
{
    static std::vector<itm2_t> snap;
    return snap;
}

// A thrown weapon is its own ammunition, so its stack and its spares are summed. Other weapons sum
// the ammunition stacks of their group, whatever the template id.
int32_t eqpts_t::ammo_n(const itm2_t& w) const
{
    int32_t n = 0;
    if (w.is_thrown_wpn()) {
        n = w.count();
        // The address test keeps w from being counted twice when it lies in one of these slots
        // itself.
        for (size_t s = 2; s <= 5; ++s)
            if (&eqps[s] != &w && eqps[s].id != 0 && eqps[s].same_kind(w)) n += eqps[s].count();
        return n;
    }
    const int32_t grp = w.tmpl().sub;
    // A stack with count 0 still counts as one round, so stacks of 0 and 20 give 21.
    for (size_t s = 2; s <= 5; ++s)
        if (u_eqpts_ammo::is_ammo(eqps[s]) && eqps[s].tmpl().sub == grp) n += std::max(eqps[s].count(), 1);
    return n;
}

bool eqpts_t::has_ammo_for(const itm2_t& w) const
{
    const int32_t grp = w.tmpl().sub;
    for (size_t s = 2; s <= 5; ++s)
        if (u_eqpts_ammo::is_ammo(eqps[s]) && eqps[s].tmpl().sub == grp) return true;
    return false;
}

int32_t u_ammo_slot_of(const unit_t& u, int32_t id)
{
    // Empty slots have id 0 too, so without this test a search for no ammunition would find one.
    if (id == 0) return -1;
    const auto& e = u.eqpts;
    // The search runs from the chosen slot up before starting again at 2. With slot 4 chosen and
    // the id in slots 2 and 5, the answer is 5. The value -2 skips this pass.
    if (e.ammo_slot >= 2 && e.ammo_slot <= 5)
        for (int32_t s = e.ammo_slot; s <= 5; ++s)
            if (e.eqps[static_cast<size_t>(s)].id == id) return s;
    for (int32_t s = 2; s <= 5; ++s)
        if (e.eqps[static_cast<size_t>(s)].id == id) return s;
    return -1;
}

int32_t eqpts_t::same_ammo_slot(const itm2_t& item) const
{
    for (int32_t s = 2; s <= 5; ++s)
        if (eqps[static_cast<size_t>(s)].id != 0 && eqps[static_cast<size_t>(s)].same_kind(item)) return s;
    return -1;
}

int32_t eqpts_t::rng_ammo_id() const
{
    if (!owner) return 0;
    for (const atk_ent_t& e : atks(2, 0).atks)
        if (e.ref && u_eqpts_ammo::is_rng(*e.ref)) return e.ref->tmpl().ammo_id();
    return 0;
}

int32_t eqpts_t::rng_ammo_slot() const { return owner ? u_ammo_slot_of(*owner, rng_ammo_id()) : -1; }

// The pointer leads into the unit's own slot, so it shows later changes there and must not outlive
// the unit.
const itm2_t* u_rng_ammo_itm(const unit_t& u, const itm2_t& w, int32_t kind)
{
    if (kind != 2 || !u_eqpts_ammo::is_rng(w)) return nullptr;
    const int32_t s = u.eqpts.rng_ammo_slot();
    return s < 0 ? nullptr : &u.eqpts.eqps[static_cast<size_t>(s)];
}

itm2_t* eqpts_t::shot_itm(const itm2_t& w)
{
    if (w.id == 0) return nullptr;
    // The weapon passed in comes back writable, so a caller that changes the result changes w
    // itself.
    if (w.is_thrown_wpn()) return const_cast<itm2_t*>(&w);
    if (!u_eqpts_ammo::is_rng(w) || !owner) return nullptr;
    const int32_t s = u_ammo_slot_of(*owner, w.tmpl().ammo_id());
    return s < 0 ? nullptr : &eqps[static_cast<size_t>(s)];
}

bool eqpts_t::use_ammo(const itm2_t& w)
{
    if (!owner) return false;
    const int32_t s = u_ammo_slot_of(*owner, w.tmpl().ammo_id());
    if (s < 0) return false;
    eqps[static_cast<size_t>(s)].add_count(-1);
    return true;
}

void eqpts_t::use_shot(itm2_t& w)
{
    if (w.id == 0) return;
    const bool is_w = w.tmpl().t == 1;
    if (!w.is_thrown_wpn() && (!is_w || u_eqpts_ammo::is_rng(w))) {
        use_ammo(w);
        return;
    }
    // An enhanced thrown weapon is not used up.
    if (w.enh > 0) return;
    // Spares go before the weapon in use: with 1 in hand and 2 of the same kind in slot 3, a throw
    // leaves 1 and 1. The address test stops w from being taken as its own spare.
    for (size_t s = 2; s <= 5; ++s) {
        if (&eqps[s] != &w && eqps[s].id != 0 && eqps[s].same_kind(w)) {
            eqps[s].add_count(-1);
            return;
        }
    }
    w.add_count(-1);
}

std::vector<itm2_t> eqpts_t::ammo_stacks(int32_t id) const
{
    std::vector<itm2_t> out;
    if (id == 0) return out;
    for (size_t s = 2; s <= 5; ++s)
        if (eqps[s].id == id) out.push_back(eqps[s]);
    return out;
}

Str u_ammo_text(const unit_t& u, int32_t id)
{
    Str out;
    const auto stacks = u.eqpts.ammo_stacks(id);
    if (stacks.empty()) return out;
    const int32_t in_use = u_ammo_slot_of(u, u.eqpts.rng_ammo_id());
    for (const itm2_t& st : stacks) {
        if (u.eqpts.same_ammo_slot(st) == in_use) out += u"<ico=ico/dot_s>";
        out.append_fmt(u"<x=16>%s x%d", eqp_disp_name(st), std::max(st.count(), 1));
        out += u"\n";
    }
    // Drops the last line break; the early return for no stacks guarantees there is one.
    out.erase(out.len() - 1, 1);
    return out;
}

bool u_ammo_out(const unit_t& u)
{
    for (size_t h = 0; h < 2; ++h) {
        const itm2_t& w = u.eqpts.eqps[h];
        if (u_eqpts_ammo::is_rng(w) && !u.eqpts.has_ammo_for(w)) return true;
    }
    return false;
}

bool u_ammo_low(const unit_t& u)
{
    for (size_t h = 0; h < 2; ++h) {
        const itm2_t& w = u.eqpts.eqps[h];
        // Half is a whole-number division and the test is strict: with a stack limit of 25, 11
        // rounds are low and 12 are not.
        if (u_eqpts_ammo::is_rng(w) && u.eqpts.ammo_n(w) < u_eqpts_ammo::half_stack(w.tmpl().ammo_id())) return true;
    }
    return u_plain_ammo_low(u);
}

bool u_plain_ammo_low(const unit_t& u)
{
    std::map<int32_t, int32_t> sums;
    // Only ids found in a slot get a sum, so a unit carrying no plain ammunition is not low here.
    for (size_t s = 2; s <= 5; ++s) {
        const itm2_t& it = u.eqpts.eqps[s];
        if (u_eqpts_ammo::is_ammo(it) && u_eqpts_ammo::is_plain(it)) sums[it.id] += it.count();
    }
    for (const auto& [id, n] : sums)
        if (n < u_eqpts_ammo::half_stack(id)) return true;
    return false;
}

void pty_ammo_snapshot()
{
    auto& snap = pty_ammo_snap();
    // Cleared before the option is checked, so that with auto-loading off no older battle's stacks
    // remain.
    snap.clear();
    if (!auto_load_ammos) return;
    // Empty slots are stored as well, since the refill finds entries by position.
    for (unit_t* m : eqp_pty_members())
        for (size_t s = 2; s <= 5; ++s) snap.push_back(m->eqpts.eqps[s]);
}

// Members are matched with the snapshot by position, so the party order must be the same as when
// it was taken.
void pty_ammo_refill()
{
    const auto mem = eqp_pty_members();
    auto& snap = pty_ammo_snap();
    if (auto_load_ammos && !snap.empty()) {
        if (mem.empty()) return;
        bool any_short = false;
        for (size_t i = 0; i < mem.size(); ++i) {
            bool short_ = false, refilled = false;
            for (size_t j = 0; j < 4; ++j) {
                const size_t k = 4 * i + j;
                // Members beyond the end of the snapshot have nothing to compare with.
                if (k >= snap.size()) continue;
                const itm2_t& was = snap[k];
                if (!u_eqpts_ammo::is_ammo(was)) continue;
                itm2_t& slot = mem[i]->eqpts.eqps[2 + j];
                // Only the loss is fetched: 20 before and 12 now asks for 8.
                const int32_t n = std::max(was.count(), 1) - slot.count();
                if (n <= 0) continue;
                itm2_t* src = eqp_bag_find_same(was);
                // Moving fewer than n does not count as a refill. Ammunition that isn't plain
                // raises no warning when it can't be replaced.
                if (src && eqp_move_n(*src, slot, itm_place_eqp, n) == n) refilled = true;
                else if (u_eqpts_ammo::is_plain(was)) short_ = true;
            }
            // One notice per member, and a shortage outranks a refill in another slot.
            if (short_) {
                u_eqpts_ammo::member_notice(*mem[i], u"s_amm_few", 0xFFEE9911);
                any_short = true;
            } else if (refilled) {
                u_eqpts_ammo::member_notice(*mem[i], u"s_auto_amm", 0xFFF8F8EE);
            }
        }
        if (any_short) u_eqpts_ammo::notice(get_text(u"s_amm_few_pty").n, 0xFFEE9911);
        return;
    }
    // Reached with auto-loading off or no snapshot. Out is tested before low, so a unit gets the
    // graver notice only.
    for (unit_t* m : mem) {
        if (u_ammo_out(*m)) u_eqpts_ammo::member_notice(*m, u"s_amm_out", 0xFFEE3366);
        else if (u_ammo_low(*m)) u_eqpts_ammo::member_notice(*m, u"s_amm_few", 0xFFEE9911);
    }
}
