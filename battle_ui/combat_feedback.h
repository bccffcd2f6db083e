// Battle feedback: the short texts that float up from a unit and the combat-log lines that go with
// every battle event, and the rolls whose outcome the player reads in the log.
#pragma once

#include <cstdint>

#include "base/geom.h"
#include "base/str.h"

class unit_t;
struct cond_inst_t;
struct cond_app_t;

// Feedback colours.
inline constexpr uint32_t fb_white = 0xfff8f8eeu;  // near white: default text, action names
inline constexpr uint32_t fb_red = 0xffee3366u;    // warnings, damage
inline constexpr uint32_t fb_green = 0xff66ee99u;  // healing
inline constexpr uint32_t fb_grey = 0xff808080u;   // resisted, missed, mode off
inline constexpr uint32_t fb_lgrey = 0xffbdc3c7u;  // immunity

// Log line flags: one space before / after the line.
inline constexpr int32_t fb_sp_before = 0x400000;
inline constexpr int32_t fb_sp_after = 0x800000;

// Battle float text: a floating text at the top centre of the unit's screen rectangle, when texts
// are on ("bf_ani_text"), logging is on, the battle has no result and the player sees the cell.
void btl_float_txt(const Str& text, const unit_t& u, uint32_t colour, int32_t flags);
// Battle log line: the text in its colour and "_pm_em" into the pending log.
void btl_log_line(const Str& text, uint32_t colour, int32_t flags);
// Battle message over a unit: floated with flags 22 and logged with the given flags.
void btl_msg_u(const Str& text, unit_t& u, uint32_t colour, int32_t flags);
// Battle message with a full stop: the float text floated, the log text and "_pm_dot" logged
// (coloured unless near white).
void btl_msg_u_dot(const Str& float_text, const Str& log_text, unit_t& u, uint32_t colour, int32_t float_flags);
// Battle announce condition: the condition's 32-pixel icon and name float over the unit, and its
// entry text with a short duration goes to the log.
void btl_announce_cond(const cond_inst_t& e, const unit_t& u, uint32_t colour);
// Battle log add: a non-empty text into the pending log.
void btl_log_add(const Str& text);
// Battle log is on: the log's switch (log_enable), which silences the floating texts too.
bool btl_log_is_on();

// Save throw: a roll_none difficulty or a roll_auto value fail without a roll or a log text;
// else the label, the save caption and the d20 save.
bool save_throw(int32_t def_idx, int32_t value, int32_t dc, const Str& label);
// Condition save throw: the save against a condition being applied; idx is already chosen by the
// condition rules (override, own index or default, the reflex stand-in), bonus the global save bonus.
bool cond_save_throw(unit_t& u, int32_t def_idx, int32_t dc, int32_t bonus, int32_t src_pwr);
// Battle resist check: the label part, a d20 check; on failure "miss" (flag 0x80) or "resist"
// and the label floats over the unit in grey.
bool btl_resist_chk(const Str& label, unit_t& u, int32_t value, int32_t dc, int32_t flags);
// Battle caster-level check: no automatic result on a natural 20 or 1.
bool btl_cl_chk(int32_t value, int32_t dc);
// Battle skill check: as the caster-level check, with the skill's name; a failure plays
// "skl_fail" and floats the skill's icon with the failure badge.
bool btl_skill_chk(unit_t& u, int32_t skl, int32_t value, int32_t dc);
// Battle immunity notice: the sound, the log line and the floating text "immed".
void btl_imm_notice(unit_t& u);
// Battle into view: called after every step; a unit that the player did not see before the step
// and sees now is followed by the view and announced.
void btl_into_view(unit_t& u);

// Battle label part: " label roll: " into the pending log.
void btl_label_part(const Str& label);

// Battle feedback bind: the feedback and animation hooks of the battle rules filled (start-up).
void combat_feedback_bind();
