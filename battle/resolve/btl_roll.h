// Every d20 of a battle: chances in percent, attack rolls with their critical hits, saving throws,
// checks (plain, taking 10 or 20, aiding), opposed rolls, and the log texts that describe them.
// Each roll writes its line into the pending log; the preview and the AI use the chance formulas
// without rolling.
#pragma once

#include <cstdint>
#include <functional>

#include "base/str.h"
#include "units/party/u_pty_rolls.h"

class act_t;
class unit_t;
struct atk_info_t;

// Roll none: as a bonus, no roll is made; as a value, the roll cannot succeed.
inline constexpr int32_t roll_none = 1000000000;
// Roll automatic: as a value, no roll is needed.
inline constexpr int32_t roll_auto = -1000000000;

// Roll result flag bits.
inline constexpr int32_t rr_hit = 0x1;      // hit
inline constexpr int32_t rr_auto = 0x2;     // automatic: no roll was needed
inline constexpr int32_t rr_miss4 = 0x4;    // the miss of a roll made with flag 0x4 (with 0x1: 5)
inline constexpr int32_t rr_crit = 0x8;     // critical hit
inline constexpr int32_t rr_by5 = 0x10;     // the hit beat the value by 5 or more

// Attack roll flag bits.
inline constexpr int32_t rf_partial = 0x4;  // a miss still gives a partial effect (rr_miss4)
inline constexpr int32_t rf_crit_ok = 0x8;  // critical hits allowed
inline constexpr int32_t rf_opposed = 0x20; // an opposed check

// Roll result: what an attack roll gives.
struct roll_res_t {
    int32_t bns = 0;    // bonus
    int32_t val = 0;    // value rolled against
    int32_t nat = 0;    // natural roll
    int32_t opp = 0;    // opposing natural roll, 0 when none
    int32_t flags = 0;  // rr_* flags
};

// Preliminary roll: the check an action makes before its effect.
struct pre_roll_t {
    int32_t bns = 0;   // bonus
    int32_t val = 0;   // value rolled against
    int32_t kind = 0;  // defence index ("pre_vs")
    Str name;          // attack kind or defence name
};


// Last roll: the natural roll of the latest check.
extern int32_t last_roll;
// Last margin: roll + bonus - difficulty of the latest check.
extern int32_t last_margin;
// Roll words reset: the cached words are built again from the texts on next use (tests, a
// language change).
void roll_words_reset();

// Roll d20 forward: the same as roll_d20.
int32_t roll_d20_fwd();

// Hit percent: a natural 1 always misses, a 20 always hits.
int32_t hit_pct(int32_t b, int32_t v);
// Check percent (no automatic results, for checks and spell resistance) and the aid difficulty
// are the party rolls' chk_pct and aid_dc (units/party/u_pty_rolls.h).
// Hit chance: for the saving-throw kinds 2, 3, 4 the target rolls its value against b.
int32_t hit_chance(int32_t kind, int32_t b, int32_t v);

// Roll d20 check: logged "word (roll text). "; flag 0x100 takes away the automatic 1 and 20.
bool roll_d20_chk(int32_t b, int32_t v, int32_t& n, int32_t shift, int32_t flags);
// Roll d20 save: a saving throw; v roll_none or b roll_auto fail without a roll.
bool roll_d20_save(int32_t b, int32_t v);
// Opposed roll: b + n against v + m; ties go to the roller; m goes to r.opp.
bool opposed_roll(int32_t b, int32_t v, int32_t& n, roll_res_t& r, int32_t shift);
// Attack roll: flags rf_*, a miss under rf_partial gets rr_miss4 | rr_hit; t threat range.
void atk_roll(roll_res_t& r, int32_t b, int32_t cb, int32_t v, int32_t flags, int32_t t, int32_t shift);
// Critical threat: the natural roll lies in the threat range and the critical bonus hits.
bool crit_threat(int32_t t, int32_t n, int32_t cb, int32_t v);
// Critical confirm: the confirmation roll, no automatic success.
bool crit_confirm(int32_t cb, int32_t v, int32_t shift);

// Checks: each sets last_roll and last_margin; success when n + b >= d.
// Check log: the "s_chk_f" line appended to the log.
bool chk_log(const Str& name, int32_t n, int32_t b, int32_t d);
// Check text: the same line into out.
bool chk_text(const Str& name, int32_t n, int32_t b, int32_t d, Str& out);
// Unit check text: the "s_u_chk_f" line of who checking what into out.
bool u_chk_text(const Str& who, const Str& what, int32_t n, int32_t b, int32_t d, Str& out);
// Unit check random: u_chk_text with a rolled n.
bool u_chk_rnd(const Str& who, const Str& what, int32_t b, int32_t d, Str& out);
// Check log random: chk_log with a rolled n.
bool chk_log_rnd(const Str& name, int32_t b, int32_t d);
// Check text random: chk_text with a rolled n.
bool chk_text_rnd(const Str& name, int32_t b, int32_t d, Str& out);
// Take check: taking 10 or 20.
bool take_chk(int32_t k, const Str& name, int32_t b, int32_t d, Str& out);
// Unit take 20 check.
bool u_take20_chk(const Str& who, const Str& what, int32_t b, int32_t d, Str& out);
// Aid check: a rolled check against aid_dc (d); the bonus text on success.
bool aid_chk(const Str& name, int32_t b, int32_t d, Str& out);
// d20 versus log: a bare d20 at least v.
bool d20_vs_log(int32_t v);
// Named d20 versus log: " name: " first.
bool named_d20_vs_log(const Str& name, int32_t v);
// Total roll log: "name: label check: total (roll + bonus). "; returns the total.
int32_t total_roll_log(const Str& label, const Str& name, int32_t b);

// Text builders.
// Roll side text: the natural roll (20 and 1 marked unless flag 0x100) and the signed bonus.
void roll_side_text(Str& out, int32_t b, int32_t n, int32_t flags);
// Roll text: the side text, " vs ", the value.
Str roll_text(int32_t b, int32_t v, int32_t n, int32_t flags);
// Opposed text: both side texts around " vs ".
Str opposed_text(int32_t b, int32_t v, int32_t n, int32_t m, int32_t flags);
// Roll parenthesised text: " (roll text)" appended.
void roll_paren_text(Str& out, int32_t n, int32_t b, int32_t v, int32_t flags);
// Roll word: success/failure (0x40), critical/failure (0x200), else hit/miss.
Str roll_word(bool success, int32_t flags);
// Check label log: "name check: ".
void chk_label_log(const Str& name);
// Roll label log: "[ ]name roll" and the language's colon.
void roll_label_log(const Str& name, bool lead);
// Save label log: the "s_save_throw_f" format with the name of defence d.
void save_label_log(int32_t d);
// Attack versus text: attack kind name, then "vs" and the defence or a fixed difficulty, or
// "(true hit)" for defence 0.
Str atk_vs_text(int32_t k, int32_t d);
// Action attack line: atk_vs_text of an attack kind and a defence or "pre_vs" value, appended.
void act_atk_line(Str& out, int32_t k, int32_t d);
// Preliminary roll: false when the action has no "pre_vs".
bool pre_roll(pre_roll_t& out, const act_t& act, const atk_info_t& rec, const unit_t& actor, const unit_t& tgt);

// Percent rolls and saving throws of the battle feedback.
// Roll percent: d100 at most the chance, logged after " label roll: "; nothing below a chance of 1.
bool roll_pct(int32_t chance, const Str& label, const Str& within, const Str& beyond);
// Roll versus percent: d100 at least 100 - chance; nothing for a chance of 0 or below.
bool roll_vs_pct(int32_t chance, const Str& ok_txt, const Str& fail_txt);
// Roll into text: runs a roll that writes its result to the pending log and moves that text into
// out instead (trimmed), for callers that build their own line around it; returns the roll's result.
bool roll_into_text(Str& out, const std::function<bool()>& roll);
// Plain attack roll: d20 + b against v, no critical; its text into out.
bool atk_roll_text(int32_t b, int32_t v, Str& out);
// Save roll text: roll_d20_save's text into out.
bool save_roll_text(int32_t b, int32_t v, Str& out);
// Unit save throw: d20 + the unit's defence of a kind (a negative kind a fixed value).
bool u_save_throw(const unit_t& u, int32_t def_kind, int32_t dc, const Str& label);
// Save roll kind: the label, the kind's save name, then d20 + value against dc.
bool save_roll_kind(int32_t def_kind, int32_t value, int32_t dc, const Str& label);
