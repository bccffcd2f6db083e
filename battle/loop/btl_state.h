// The battle state: one record for the program, since one battle exists at a time. Every battle
// rule reads it; the round loop keeps its lists.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "maps/tmap.h"
#include "units/record/u_unit.h"

// Neutral side: a unit's battle side that is nobody's enemy and takes no foe of its own.
inline constexpr int32_t btl_side_neutral = 3;

// Battle state: sides, orders, the current unit, round, result and turn flags.
struct btl_state_t {
    std::vector<unit_t*> side_a;                   // player's side standing at set-up (not owned)
    std::vector<unit_t*> side_b;                   // enemy side standing at set-up (not owned)
    std::vector<unit_t*> units;                    // turn order of the standing units (not owned)
    std::vector<unit_t*> init_order;               // initiative order of every unit (not owned)
    std::vector<unit_t*> fallen;                   // fallen units that may come back (not owned)
    std::vector<std::unique_ptr<unit_t>> summons;  // summoned units, owned until clean-up
    unit_t* cur_u = nullptr;                       // current unit, null outside a battle
    int32_t round = 0;                             // round number from 0
    int32_t result = 0;                            // result code, 0 while running
    int32_t all_alive = 0;                         // 0 once a built character fell
    base_tmap_t* map = nullptr;                    // battle map (not owned), null outside a battle
    int32_t auto_turn = 0;                         // the AI plays the current unit's turn
    int32_t manual_turn = 0;                       // the player took over an AI-played ally
    int32_t input_break = 0;                       // a mouse button or space was released
    int32_t start_conds = 0;                       // start-of-battle conditions of the current unit
    int32_t no_field = 0;                          // a side found no cell at set-up: nothing is fought
    int32_t sum_refused = 0;                       // summonings refused for the battle's count
    int32_t picked_act = 0;                        // action of the player's pick of limited targets
    std::vector<int32_t> picked;                   // ids of the units picked for it
};

// Battle state: the one record.
btl_state_t& btl_st();
// Battle state reset: a fresh record (clean-up and tests); the summons are freed and the search
// grid dropped.
void btl_st_reset();
// Battle cycles: times the turn order wrapped, over the whole program run.
extern int32_t btl_cycles;
// Battle AI allies: the option that the AI plays allies flagged for it; it follows the saved
// automatic-battle switch "us_ais_on" (1 in a new game).
extern int32_t btl_ai_allies;
// Battle AI allies follow: btl_ai_allies takes the value of "us_ais_on" (a new game, a load and
// the unit bar's switch).
void btl_ai_allies_follow();

// Battle no result: the result code is still 0.
bool btl_no_result();
// Battle set result: the result code becomes code.
void btl_set_result(int32_t code);
// Battle current unit.
unit_t* btl_cur_u();
