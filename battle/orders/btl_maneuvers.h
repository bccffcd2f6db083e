// Combat maneuvers: the five maneuver actions that share one feat pattern (an improved feat that
// stops provoking and a greater feat that lets the struck target provoke), their bonuses, and the
// moves three of them make on success.
#pragma once

#include <array>
#include <cstdint>

class unit_t;
struct cond_app_t;

// Maneuver ids: the combat-maneuver actions; cool-downs and the action card read them too.
inline constexpr std::array<int32_t, 5> mnv_ids = {92, 95, 99, 102, 105};

// Is maneuver: the id is one of mnv_ids.
bool is_mnv(int32_t id);

// Unit maneuver attack bonus: the unit's bonus for performing the maneuver (0 for other ids).
int32_t u_mnv_atk_bns(const unit_t& u, int32_t mnv);
// Unit maneuver defence bonus: the unit's bonus for resisting the maneuver.
int32_t u_mnv_def_bns(int32_t mnv, const unit_t& u);
// Unit maneuver provokes: the unit performs the maneuver without its improved feat.
bool u_mnv_provokes(const unit_t& u, int32_t mnv);
// Unit maneuver improved: the unit has the improved feat (the maneuver never provokes).
bool u_mnv_improved(const unit_t& u, int32_t mnv);
// Unit maneuver greater: the greater feat lets the struck target provoke attacks of opportunity
// after the action; knocked tells whether this action knocked the target down.
bool u_mnv_greater(int32_t mnv, const unit_t& u, bool knocked);
// Unit prone resist: 4 against a prone application from a unit wielding template 18 for race 50.
int32_t u_prone_resist(const unit_t& u, const cond_app_t& app);

// Maneuver move: the move of 99 (push), 102 (pull) and 105 (pass, maybe knocking down) after a
// successful roll with roll flags rf; true for these three ids whether or not anyone moved, false
// for any other id. knocked (may be null) is set when 105 knocked the target down.
bool mnv_move(int32_t mnv, int32_t rf, unit_t& a, unit_t& t, bool* knocked = nullptr);

// Maneuver special outcome: the maneuver part of the special-outcome step; true when the id was a
// maneuver move and is done, false ("not mine") when the other special rules must handle the id.
bool mnv_spec_outcome(int32_t id, int32_t rf, unit_t& a, unit_t& t, bool* knocked = nullptr);
