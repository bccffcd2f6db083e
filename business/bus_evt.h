// Business events: the roll on event days, the start of an event, its resolution (an attack check
// or a choice), the gold it costs or brings, its effect lines and notices, its continuation at later
// passes, the monthly ageing of the events under way and the text of a business's events.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

#include "business/bus.h"

struct enc_spec_t;

// Results of a resolution: the event takes effect, it is averted, the third outcome (paid off or
// refused).
inline constexpr int32_t bus_evt_r_eff = 0;
inline constexpr int32_t bus_evt_r_avert = 1;
inline constexpr int32_t bus_evt_r_third = 2;

// Choice codes of an event's acts; a code of 0 or more is a skill.
inline constexpr int32_t bus_act_none = -1;     // do nothing
inline constexpr int32_t bus_act_rfs = -2;      // refuse
inline constexpr int32_t bus_act_atk = -3;      // fight
inline constexpr int32_t bus_act_hire = -4;     // hire help (30 %)
inline constexpr int32_t bus_act_pay = -5;      // pay (30 %)
inline constexpr int32_t bus_act_invs = -6;     // invest (30 %)
inline constexpr int32_t bus_act_pay_pr = -7;   // pay protection (10 %)
inline constexpr int32_t bus_act_pay_inc = -8;  // raise the wages by 10 %

// Business event hooks: the boxes and the battle of an event, so tests can answer them.
struct bus_evt_hooks_t {
    // Choose: the index of the chosen option, -1 for none (empty: the toolkit's choice box).
    // seam: its empty default is what the game runs, read through bus_evt_choose; tests set it
    std::function<int32_t(const Str& title, const Str& text, const std::vector<Str>& opts, const Str& picture)>
        choose;
    // Notice: an event's notice box (empty: the toolkit's notice box).
    // seam: its empty default is what the game runs, read through bus_evt_notice; tests set it
    std::function<void(const Str& title, const Str& text, const Str& picture)> notice;
    // Battle: the battle runner's result code of an encounter, 2 for a victory (empty: the runner).
    // seam: its empty default is what the game runs, read through bus_evt_battle; tests set it
    std::function<int32_t(const enc_spec_t& spec)> battle;
};
// Business event hooks: the one set.
bus_evt_hooks_t& bus_evt_hooks();
// Business event boxes and battle: the toolkit's choice box, notice box and the battle runner, or
// the seam's when a test set it.
int32_t bus_evt_choose(const Str& title, const Str& text, const std::vector<Str>& opts, const Str& picture);
void bus_evt_notice(const Str& title, const Str& text, const Str& picture);
int32_t bus_evt_battle(const enc_spec_t& spec);

// Extra events: ids that flag-0x20 events add while one business's events are processed.
std::vector<int32_t>& bus_ext_evts();

// Business event gold: the event gold of a percentage (base multiplier x skill and upgrades,
// percent drawn within +-2); saturated.
int32_t bus_evt_gold(const bus_t& b, int32_t pct);
// Business event roll: the event-day work of one business (continue the events under way first
// when asked).
void bus_evt_roll(bus_t& b, bool cont);
// Business event start: starts the event of an id at a business.
void bus_evt_start(bus_t& b, int32_t id);
// Business event resolve: the attack check or the choice; out gets the outcome text, text the
// lines. The result code.
int32_t bus_evt_resolve(bus_t& b, int32_t id, const bus_evt_t& e, Str& out, Str& text);
// Business event continue: a later pass over an event under way; true while it stays.
bool bus_evt_continue(bus_t& b, bus_evt_rec_t& rec);
// Business events monthly: the events under way age (end, second phase, permanent).
void bus_evts_monthly(bus_t& b);
// Business event record roll: text, modifier and duration rolled from the record's seed; the
// generator is then reseeded from a number drawn before.
void bus_evt_rec_roll(bus_evt_rec_t& rec);
// Business event colour: the colour an event's name is written in.
uint32_t bus_evt_colour(const bus_evt_t& e);
