// Party skill checks: who in the party (and among the hired followers) uses a skill, who is best,
// the chance of a check with the others' aid and the check itself, random task DCs and the tool
// for skill attempts.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"

class unit_t;
class itm2_t;
struct skl_brk_t;

// No skill: the best total when nobody has the skill.
inline constexpr int32_t pty_no_skl = -1000000000;
// Aid bonus: what every successful aider adds to the main roll.
inline constexpr int32_t pty_aid_bns = 2;
// Tool templates: the tool kit (its enhanced form gives +2) and the makeshift tools.
inline constexpr int32_t itm_tool_kit = 9120;
inline constexpr int32_t itm_tool_crude = 9122;

// Party best unit: the member that pty_best_skl found best last (null before any).
extern const unit_t* pty_best_u;
// Party best unit, checked: pty_best_u while it is still a party member, else null (the party may
// have changed since; readers use this rather than the raw reference).
const unit_t* pty_best_unit();

// Party skill places: how many members work a skill together (3 with flag 0x4000, 2 with 0x2000,
// else 1).
int32_t pty_skl_places(int32_t skl);
// Party skill users: the followers and living members with the skill, best first (stable), cut to
// the skill's user count (3 with flag 0x4000, 2 with 0x2000, else 1); pad fills up with the shared
// blank unit. Each user's sort_key holds its total.
std::vector<unit_t*> pty_skl_users(int32_t skl, bool pad);
// Party skill user index: the unit's place among the users (no pad), -1 when not there.
int32_t pty_skl_user_idx(const unit_t& u, int32_t skl);
// Party has skill: a follower has it, or a member has an entry (with min > 0: at least min ranks);
// flags bit 0 counts only living members.
bool pty_has_skl(int32_t skl, int32_t min, int32_t flags);
// Party need skill: pty_has_skl (skl, 0, 0); when false the "s_pty_no_skl_f" notice is shown.
bool pty_need_skl(int32_t skl);
// Party best skill: the best total among the followers, then the living members with an entry (a
// member beating it becomes pty_best_u); pty_no_skl when nobody has it.
int32_t pty_best_skl(int32_t skl);
// Units best skill: the best total over a list (flags bit 0: living only), the first of equals
// written to best (null when none); pty_no_skl for none.
int32_t units_best_skl(const std::vector<unit_t*>& list, int32_t skl, const unit_t** best, int32_t flags);
// Party best skill breakdown: the breakdown of the list's member with the highest total; false
// when nobody in the list has the skill.
bool pty_best_skl_brk(const std::vector<unit_t*>& list, int32_t skl, skl_brk_t& out);
// Party skill chance: the percent chance 0..100 that pty_skl_chk succeeds.
int32_t pty_skl_chance(int32_t skl, int32_t dc, int32_t bonus);
// Party check margin: the main roll + value - DC of the latest pty_skl_chk (0 when nobody rolled).
extern int32_t pty_chk_margin;
// Party skill check: the aiders' rolls, then the main roll with +2 per successful aider; each line
// goes to the message log; the main roll's margin is kept in pty_chk_margin. flags are the caller's
// work flags (a craft passes its recipe's); no bit changes the roll. False when nobody uses the skill.
bool pty_skl_chk(int32_t skl, int32_t dc, int32_t bonus, int32_t flags);
// Party has unspent skill points: a member has points and a skill it may raise.
bool pty_has_unspent_skl();

// Random DC: a base drawn from "_rd_dc_rng" (ends in either order), then dc_at.
int32_t rd_dc(int32_t level);
// DC at: base + L - 1 + L / 5 with L = max(level, 1).
int32_t dc_at(int32_t base, int32_t level);

// Tool bonus: the first tool kit of the party bag (bonus +2 when enhanced, else 0); without one,
// bonus -2 and the first makeshift tools, or null.
itm2_t* tool_bonus(int32_t& bonus);

// Party entry best: for the party pseudo-unit (the skills dialog's party entry), the member with the
// best total in a skill; null for any other unit.
const unit_t* pty_entry_best(const unit_t& u, int32_t skl);
// Party skill bind: fills the skill rules' party hook.
void u_pty_skl_bind();
