// The equipment part of a unit: twenty slots, three backup weapon sets, the dropped hands, the
// ammunition choices, carried weight and load; equipping through the party bag and the ammunition
// bookkeeping around a battle.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"
#include "items/itm2.h"
#include "units/combat/u_atks.h"
#include "units/record/u_part.h"

// Equipment part: what a unit wears and wields.
class eqpts_t : public u_part_t {
public:
    static constexpr int32_t n_eqps = 20;    // equipment slots 0..19
    static constexpr int32_t n_bk = 6;       // backup places: three sets of two hands
    static constexpr int32_t n_places = 26;  // every addressable place: slots then backup places

    eqpts_t() = default;

    // Item at: the item at place 0..25, else the shared empty item.
    itm2_t& itm_at(int32_t i);
    const itm2_t& itm_at(int32_t i) const;
    // Slot item: place 0..25; any other attack slot through the attack-slot hook.
    const itm2_t& slot_itm(int32_t slot) const;
    // Backup item: backup place 2(set-1)+hand (the shared empty item outside 0..5).
    itm2_t& bk_itm(int32_t hand, int32_t set);
    // Item pointers: the non-empty items of the 26 places, in place order.
    std::vector<itm2_t*> item_ptrs();
    // Has shield: no form, and slot 0 or 1 holds a shield.
    bool has_shield() const;
    // Main is melee: the main hand holds a weapon without the ranged flag.
    bool main_is_melee() const;
    // Hands have weapon: no form, and a hand holds a weapon with all flags f and a group in mask g.
    bool hands_have_wpn(uint32_t f, uint32_t g) const;
    // Quiver has: the same test over slots 2..5, for an item of any type.
    bool quiver_has(uint32_t f, uint32_t g) const;
    // Thrown slots: the slots among 2..5 holding thrown weapons.
    std::vector<int32_t> thr_slots() const;
    // Slot names: the display names of the attack slots' items joined by "/".
    Str slot_names(const std::vector<int32_t>& slots) const;
    // Weapon set names: the names of a set's items where they are now, else the unarmed weapon's.
    Str wpn_set_names(int32_t a) const;

    // Attacks: the attack list of a kind (1 melee, else ranged or thrown) for request flags.
    atk_list_t atks(int32_t kind, int32_t flags) const;
    // Has attack: the list is not empty (0x400: only weapons without item flag 0x20000 count).
    bool has_atk(int32_t kind, int32_t flags) const;
    // Two weapons: the plain melee list holds two weapons.
    bool two_wpn() const;
    // Free hands: how many hands hold nothing.
    int32_t free_hands() const;

    // Set weapon set: -2 the current one, -3 toggles 0/1; false (nothing changed) outside -3..3.
    bool set_wpn_set(int32_t a);
    // Current set as it may be used: a stored value outside 0..3 reads as 0.
    int32_t cur_set() const { return cur_wpn_set >= 0 && cur_wpn_set <= 3 ? cur_wpn_set : 0; }
    // Fix main hand: an off-hand weapon moves to an empty main hand; then recalculation.
    void fix_main_hand();
    // Equip at: moves n of the item into slot i through the party bag rules.
    bool equip_at(itm2_t& item, int32_t i, int32_t n);
    // Equip: the first empty fitting slot where equip_at succeeds, else any fitting slot.
    bool equip(itm2_t& item, int32_t n);
    // Unequip: n of a held item (-1 the whole stack) goes to the party bag.
    bool unequip(itm2_t& item, int32_t n);
    // Unequip all: every non-empty place goes to the bag; what moved stays there on failure.
    bool unequip_all();
    // Drop weapons: the non-natural hand items go to the dropped places; the number moved.
    int32_t drop_wpns();
    // Pick up weapons: the dropped items go back to their hands; the number moved.
    int32_t pick_up_wpns();

    // Clear: empties slots, backup and dropped places, set 0; choices, weight and load stay.
    void clear();
    // Copy from: places and set of another part; choices, weight and load stay.
    void copy_from(const eqpts_t& o);

    // Fill: gear of a generated unit from a template id list (flags bit 0: last id is ammunition).
    void fill(const std::vector<int32_t>& ids, uint32_t flags);
    // Put ammunition stacks: n full stacks of 166, 167 or 168 (other ids: 166) from slot 2 on.
    void put_ammo_stacks(int32_t id, int32_t n);

    // Carried weight: slots 0..19, halved below size 5, doubled above.
    double carried_wt() const;
    // Calculate load category 1..4.
    int32_t calc_load_cat() const;
    // Update load: weight and load category from the current gear.
    void upd_load();
    // Load upper: where a category ends.
    int32_t load_upper(int32_t cat) const;
    // Load lower: where a category begins.
    int32_t load_lower(int32_t cat) const;

    // Ammunition count: rounds available to a weapon.
    int32_t ammo_n(const itm2_t& w) const;
    // Has ammunition for: slots 2..5 hold ammunition of the weapon's group.
    bool has_ammo_for(const itm2_t& w) const;
    // Same ammunition slot: the first slot 2..5 of the same kind as the item, else -1.
    int32_t same_ammo_slot(const itm2_t& item) const;
    // Ranged ammunition id: the ammunition template of the first ranged hand weapon, else 0.
    int32_t rng_ammo_id() const;
    // Ranged ammunition slot: the slot holding that ammunition, else -1.
    int32_t rng_ammo_slot() const;
    // Shot item: what a shot of the weapon uses up (null for nothing).
    itm2_t* shot_itm(const itm2_t& w);
    // Use shot: spends one shot of the weapon after an attack.
    void use_shot(itm2_t& w);
    // Use ammunition: the weapon's ammunition slot loses one round; false without one.
    bool use_ammo(const itm2_t& w);
    // Ammunition stacks: copies of the stacks of slots 2..5 with the template id.
    std::vector<itm2_t> ammo_stacks(int32_t id) const;

    int32_t cur_wpn_set = 0;                 // current weapon set: 0 none, 1..3 a backup set
    std::array<itm2_t, n_eqps> eqps{};       // equipment slots
    std::array<itm2_t, n_bk> bk_wpns{};      // backup weapon places
    std::array<itm2_t, 2> dropped{};         // dropped main-hand and off-hand items
    int32_t ammo_slot = -2;                  // ammunition slot chosen in battle (2..5), -2 none
    int32_t thr_slot = -2;                   // throwing slot (2..5), -3 the hands, -2 none
    int32_t weight = 0;                      // carried weight, truncated
    int32_t load_cat = 0;                    // load category 1..4
    int32_t mv_mode = 0;                     // movement mode: 1 flying

private:
    // Recalculates the owner, when there is one.
    void recalc_owner();
    // Fill hand: places template id at slot s or s+1 by the generation rules.
    bool fill_hand(int32_t id, int32_t s);
    // Fill backup: places template id in the first backup set that takes it.
    bool fill_backup(int32_t id);
    // Hand weapons: adds the usable hand weapons of a kind; false (list emptied) when none.
    bool add_hand_wpns(atk_list_t& l, int32_t kind, int32_t f) const;
    // Thrown weapon: adds the thrown weapon of slot s; false when it does not qualify.
    bool add_thr_wpn(atk_list_t& l, int32_t s, int32_t f) const;
    // Natural attacks: the natural weapon list's attacks, or an unarmed one.
    void add_nat_atks(atk_list_t& l, int32_t f) const;
    // Base-attack extras: copies of the first attack at the front on a full attack.
    void add_bab_atks(atk_list_t& l, int32_t f) const;
    // Tail lash attacks: two of slot -7 for a unit with the tail lash power.
    void add_tail_lash_atks(atk_list_t& l) const;
    // Fill ammunition: a stack of the template in the first empty slot 2..5.
    bool fill_ammo(int32_t id, uint32_t flags);
};

// Item is two-hand weapon: a weapon of hand value 2.
bool itm_is_two_hand_wpn(const itm2_t& item);
// Unit put in free slot: a copy of a template item in the first empty fitting slot (any with bit 0).
bool u_put_in_free_slot(unit_t& u, const itm2_t& item, uint32_t flags);
// Unit hands out: the two hand items into the buffer, the hands emptied.
void u_hands_out(unit_t& u, std::array<itm2_t, 2>& buf);
// Unit hands in: the buffer's two items into the hands, the buffer emptied.
void u_hands_in(unit_t& u, std::array<itm2_t, 2>& buf);
// Load capacity of a strength score.
int32_t load_capacity(int32_t s);
// Unit maximum load: by strength, size and creature type, at least 1.
int32_t u_max_load(const unit_t& u);

// Unit ammunition slot of: the slot 2..5 holding the template, from the chosen slot first; -1 none.
int32_t u_ammo_slot_of(const unit_t& u, int32_t id);
// Unit ranged ammunition item: for attack kind 2 and a ranged weapon, the ammunition it shoots.
const itm2_t* u_rng_ammo_itm(const unit_t& u, const itm2_t& w, int32_t kind);
// Unit ammunition text: one line per stack of the template, the one in use marked.
Str u_ammo_text(const unit_t& u, int32_t id);
// Unit ammunition out: a hand holds a ranged weapon and none of its ammunition is carried.
bool u_ammo_out(const unit_t& u);
// Unit ammunition low: a ranged hand weapon below half a stack, else plain ammunition low.
bool u_ammo_low(const unit_t& u);
// Unit plain ammunition low: some plain ammunition id sums below half its stack limit.
bool u_plain_ammo_low(const unit_t& u);
// Party ammunition snapshot: slots 2..5 of every member before a battle.
void pty_ammo_snapshot();
// Party ammunition refill: refills from the bag after a battle, or warns of low ammunition.
void pty_ammo_refill();
// Party ammunition snapshot list: four items per member (tests read and reset it).
std::vector<itm2_t>& pty_ammo_snap();

// Equipment hooks: seams where tests stand in for the party bag, item names, faces, the party
// and notices; an empty seam runs the real service named beside it.
struct eqp_hooks_t {
    // Party put item: n of the item (-1 all) into the party bag, taken from the item.
    // seam: empty calls pty_put_item, read through eqp_pty_put; replaced by EqptsTest
    std::function<bool(itm2_t& item, int32_t n)> pty_put_item;
    // Bag free places: how many places of the party bag are free.
    // seam: empty calls bag_free_count, read through eqp_bag_free; replaced by EqptsTest
    std::function<int32_t()> bag_free_places;
    // Bag find same: a bag stack of the same kind.
    // seam: empty calls bag_find_same, read through eqp_bag_find_same; replaced by EqptsTest, UEqptsShow
    std::function<itm2_t*(const itm2_t& item)> bag_find_same;
    // Item display name.
    // seam: empty calls itm2_t::disp_name, read through eqp_disp_name; replaced by EqptsTest
    std::function<Str(const itm2_t& item)> disp_name;
    // Unit face mark-up with flags.
    // seam: empty calls mk_u_face_fl, read through eqp_face; replaced by EqptsRefillTest, UEqptsShow,
    // FleeTest, FleeShow, flee_trace
    std::function<Str(const unit_t& u, uint32_t flags)> mk_u_face_fl;
    // Party members: the player party in member order.
    // seam: empty reads plyr_pty().members, read through eqp_pty_members; replaced by EqptsRefillTest, UEqptsShow
    std::function<std::vector<unit_t*>()> pty_members;
    // Natural weapon find: the unit's natural weapon item of a filter.
    // seam: empty calls u_nwpn_find, read through eqp_nwpn_find; replaced by EqptsTest
    std::function<itm2_t(const unit_t& u, int32_t filter)> nwpn_find;
    // Notice: floated and logged in a colour (empty: the animation notice with its log line).
    // filled by scenes/scenes_bind.cpp
    std::function<void(const Str& text, uint32_t colour)> notice;
};

// Equipment hooks: the one set.
eqp_hooks_t& eqp_hooks();
// Equipment display name: through the seam, else the item's display name.
Str eqp_disp_name(const itm2_t& item);
// Equipment party put: n of the item (-1 all) into the party bag, through the seam.
bool eqp_pty_put(itm2_t& item, int32_t n);
// Equipment bag free: the party bag's free places, through the seam.
int32_t eqp_bag_free();
// Equipment bag find same: a bag stack of the item's kind, through the seam; null when none.
itm2_t* eqp_bag_find_same(const itm2_t& item);
// Equipment face: a unit's face mark-up, through the seam.
Str eqp_face(const unit_t& u, uint32_t flags);
// Equipment party members: the player party in member order, through the seam.
std::vector<unit_t*> eqp_pty_members();
// Equipment natural weapon: the unit's natural weapon item of a filter, through the seam.
itm2_t eqp_nwpn_find(const unit_t& u, int32_t filter);
// Item move n: through the hook, else the plain stack move.
int32_t eqp_move_n(itm2_t& src, itm2_t& dst, int32_t place, int32_t n);
