// The four parts a unit holds: equipment, powers, conditions and action bar. Each knows the unit
// it belongs to; their insides come with the equipment, power, condition and action-bar rules.
#pragma once

#include <array>
#include <cstdint>

class unit_t;

// Unit part: base of the four parts, pointing back at the owning unit.
class u_part_t {
public:
    u_part_t() = default;
    // A copied part belongs to no unit until its new owner's reset claims it.
    u_part_t(const u_part_t&) : owner(nullptr) {}
    // Assignment copies the contents, never the owner.
    u_part_t& operator=(const u_part_t&) { return *this; }
    virtual ~u_part_t() = default;

    unit_t* owner = nullptr;  // the unit this part belongs to
};

// Equipment part: slots, backup weapons and the current weapon set (filled by the equipment rules).
class eqpts_t : public u_part_t {};

// Unit powers part: the powers a unit knows (filled by the power rules). Until then it knows only
// power 420, which every unit counts as known, and its resets and removal change nothing.
class u_pwrs_t : public u_part_t {
public:
    // Has power: 420 always.
    bool has(int32_t id) const { return id == 420; }
    // Remove: drops one taking of a power.
    void remove(int32_t) {}
    // Turn reset: clears the per-turn marks of the powers.
    void turn_reset() {}
    // Battle reset: clears the per-battle marks of the powers.
    void btl_reset() {}
};

// The conditions part u_conds_t lives in units/u_conds.h.

// Action entry: a power or action id with its value; id 0 is empty, -4 an action group.
struct act_ent_t {
    int32_t id = 0;     // power/action id, -4 for a group, 0 empty
    int32_t value = 0;  // group id, or 0 for a plain power
    friend bool operator==(const act_ent_t&, const act_ent_t&) = default;
};

// Unit action-bar part: 80 entries and the page shown.
class u_actbar_t : public u_part_t {
public:
    static constexpr int32_t n_ents = 80;  // number of entries

    std::array<act_ent_t, n_ents> ents{};  // the bar, index 0..79
    int32_t page = 0;                      // page the bar shows
};
