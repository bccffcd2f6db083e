// Rolls and names that party checks, traps and companion texts borrow from later subsystems (the
// battle rules' rolls, the followers, the character screens), with the plain forms used until
// those subsystems fill the hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "base/str.h"

class unit_t;

// Follower user: a hired follower's stand-in unit and its value in a skill.
struct npc_user_t {
    unit_t* u = nullptr;  // the follower's unit
    int32_t val = 0;      // its follower value in the skill
};

// Party roll hooks: services of later subsystems; an empty hook gives the plain form beside it.
struct pty_roll_hooks_t {
    // Followers have skill: a hired follower has the skill (empty: no followers).
    // filled by story/npcs_bind.cpp
    std::function<bool(int32_t skl)> npc_has_skl;
    // Followers best skill: the best follower value, remembering that follower (empty: -1000000000).
    // filled by story/npcs_bind.cpp
    std::function<int32_t(int32_t skl)> npc_best_skl;
    // Followers best forget: a party member beat the remembered follower (empty: nothing).
    // filled by story/npcs_bind.cpp
    std::function<void()> npc_best_forget;
    // Follower users: followers whose value in the skill is above 0, in follower order (empty: none).
    // filled by story/npcs_bind.cpp
    std::function<std::vector<npc_user_t>(int32_t skl)> npc_users;
    // Aid house rule: the aid DC is always 10 (empty: off).
    // norule: no rule says what fills it; the game runs the empty default
    std::function<bool()> aid_hr;
    // Aid roll: d20 + value against the aid DC of dc, its log line into out (empty: aid_roll_plain).
    // filled by battle/loop/battle_bind.cpp
    std::function<bool(const Str& name, int32_t value, int32_t dc, Str& out)> aid_roll;
    // Main skill roll: d20 + value against dc, its log line into out and roll + value - dc into
    // margin (empty: skl_roll_plain).
    // filled by battle/loop/battle_bind.cpp
    std::function<bool(const Str& name, const Str& skl_name, int32_t value, int32_t dc, Str& out, int32_t& margin)>
        skl_roll_main;
    // Attack roll: d20 + attack value against a defence, its log text into out (empty: d20_plain).
    // filled by battle/loop/battle_bind.cpp
    std::function<bool(int32_t atk, int32_t def, Str& out)> atk_roll;
    // D20 save: d20 + value against a DC, its log text into out (empty: d20_plain).
    // filled by battle/loop/battle_bind.cpp
    std::function<bool(int32_t value, int32_t dc, Str& out)> d20_save;
    // Unit name of the character screens, no flags.
    // seam: empty calls mk_u_name, read through pty_u_name; replaced by PtySklTest, TrapTest
    std::function<Str(const unit_t& u)> u_name;
    // Battle name: the unit's name in its side colour (empty: pty_u_name).
    // filled by battle/loop/battle_bind.cpp
    std::function<Str(const unit_t& u)> btl_u_name;
    // Power names text: names joined by the comma mark, flag-0x80 powers left out (empty:
    // pwr_names_plain).
    // filled by sheets/pwr_text.cpp
    std::function<Str(const std::vector<int32_t>& ids)> pwr_names_text;
};
// Party roll hooks: the one set.
pty_roll_hooks_t& pty_roll_hooks();

// Check percent: the chance that d20 + b reaches d (100, 0, or (b - d + 21) x 5).
int32_t chk_pct(int64_t b, int64_t d);
// Aid DC: 10 under the aid house rule or when dc - 5 <= 10, else dc - 5.
int32_t aid_dc(int32_t dc);
// D20 plain: a d20 of the game generator against a target (20 succeeds, 1 fails); the roll text
// "(roll+value=sum/target)" into out, and the natural roll into nat when given.
bool d20_plain(int32_t value, int32_t target, Str& out, int32_t* nat = nullptr);
// Aid roll, plain form: the "s_u_aid_chk_f" line with the result word and the roll text, and on
// success the bonus word.
bool aid_roll_plain(const Str& name, int32_t value, int32_t dc, Str& out);
// Main skill roll, plain form: "name: skill" with the result word and the roll text; the margin
// (roll + value - dc) into margin.
bool skl_roll_plain(const Str& name, const Str& skl_name, int32_t value, int32_t dc, Str& out, int32_t& margin);
// Skill roll die: what the d20 of the latest plain main skill roll showed (0 before any); a
// natural 20 earns the site actions' bonus item.
extern int32_t skl_roll_nat;
// Power names, plain form: the names of the powers without flag 0x80, joined by the comma mark.
Str pwr_names_plain(const std::vector<int32_t>& ids);

// The hooked services, each through its hook when set, else the plain form.
bool pty_aid_roll(const Str& name, int32_t value, int32_t dc, Str& out);
bool pty_skl_roll(const Str& name, const Str& skl_name, int32_t value, int32_t dc, Str& out, int32_t& margin);
bool pty_atk_roll(int32_t atk, int32_t def, Str& out);
bool pty_d20_save(int32_t value, int32_t dc, Str& out);
Str pty_u_name(const unit_t& u);
Str pty_btl_u_name(const unit_t& u);
Str pty_pwr_names(const std::vector<int32_t>& ids);
