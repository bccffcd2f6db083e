// Unit generation: monster units from monster records, characters from builds, the class record of
// a unit and the return of a character to an undeveloped first level.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class unit_t;
class u_bld_t;

// Choice flags of level development.
inline constexpr int32_t lvf_mon = 1;     // a monster's level
inline constexpr int32_t lvf_first = 16;  // the first set-up of a unit

// Unit generation hooks: level development, gear, spells and skills of later rules. An empty hook
// gives the plain answer named beside it.
struct u_gen_hooks_t {
    // Level choose: the choices of one class level.
    // seam: empty calls u_lv_choose, read through gen_lv_choose; replaced by UGenTest, summ_trace
    std::function<void(unit_t& u, int32_t cls, int32_t cls_lv, int32_t bld, int32_t flags, int32_t mon)> lv_choose;
    // Unit gain level: one more level.
    // seam: empty calls u_gain_lv, read through gen_gain_lv; replaced by UGenTest, summ_trace
    std::function<void(unit_t& u, int32_t flags)> gain_lv;
    // Unit automatic spell preparation (empty: none).
    // filled by sheets/spl_slots.cpp
    std::function<void(unit_t& u)> auto_prep_spls;
    // Unit automatic free spells (empty: none).
    // filled by sheets/spl_slots.cpp
    std::function<void(unit_t& u)> auto_free_spls;
    // Unit skill reset: refunds every skill rank.
    // seam: empty calls u_skl_reset, read through gen_skl_reset; replaced by UGenTest, summ_trace
    std::function<void(unit_t& u)> skl_reset;
    // Unit initial skill points of the first level.
    // seam: empty calls u_init_skl_pts, read through gen_init_skl_pts; replaced by UGenTest, Summ, summ_trace
    std::function<void(unit_t& u)> init_skl_pts;
};
// Unit generation hooks: the one set.
u_gen_hooks_t& u_gen_hooks();
// The level development's steps, each its seam's stand-in when a test set one, else the real step
// named beside the seam.
void gen_lv_choose(unit_t& u, int32_t cls, int32_t cls_lv, int32_t bld, int32_t flags, int32_t mon);
void gen_gain_lv(unit_t& u, int32_t flags);
void gen_skl_reset(unit_t& u);
void gen_init_skl_pts(unit_t& u);

// Current development: the unit, class and class level last being developed (read by the
// level-up dialog). The unit is not owned and may be null.
extern const unit_t* u_dev_cur;
extern int32_t u_dev_cur_cls;
extern int32_t u_dev_cur_cls_lv;
// Unit development current set: records the three values.
void u_dev_cur_set(const unit_t& u, int32_t cls, int32_t cls_lv);
// Unit development current clear: forgets them (tests, a unit going away).
void u_dev_cur_clear();

// Ability array rows: the six scores of row aa, dealt highest priority first.
inline constexpr std::array<std::array<int32_t, 6>, 4> abi_arr_rows{{
    {11, 11, 11, 10, 10, 10},
    {13, 12, 11, 10, 9, 8},
    {15, 14, 13, 12, 10, 8},
    {18, 14, 12, 12, 10, 8},
}};
// Ability array deal: row aa (all 10 outside 0..3) dealt by the priorities, highest first, ties to
// the lower index; each ability gets exactly one value.
std::array<int32_t, 6> abi_arr_deal(int32_t aa, const std::array<int32_t, 6>& pri);
// Build key-ability bonus: six zeros with 2 at the key ability (index 0 outside 0..5).
std::array<int32_t, 6> bld_key_abi_bns(const u_bld_t& b);

// Unit setup build: race, racial levels, class, abilities, languages, skills and first-level
// choices of build b, with race r and class c (0: the build's).
void u_setup_bld(unit_t& u, int32_t b, int32_t r, int32_t c);
// Unit setup racial levels: the race's hit dice as levels of its unit type, then class c; the
// class level that c has afterwards.
int32_t u_setup_racial_lvs(unit_t& u, int32_t c);
// Unit apply race abilities: the bonus values for a free-choice race, else the race's modifiers.
void u_apply_race_abis(unit_t& u, const std::array<int32_t, 6>& bns);
// Unit add monster and race powers: the natural-weapon power, the race's powers, then the
// character or monster ones (monster id 0: a character).
void u_add_mon_race_pwrs(unit_t& u, int32_t m);
// Monster power ids: the power list shown for a monster.
std::vector<int32_t> mon_pwr_ids(int32_t m);
// Unit add class proficiencies: the class's "profs" (zero or negative removes -id).
void u_add_cls_profs(unit_t& u, int32_t c);
// Unit add equipment proficiencies: a proficiency power for each worn item the unit cannot use.
void u_add_eqp_profs(unit_t& u);
// Unit finish monster: gear, proficiencies, recalculation, action bar and spells of a new monster.
void u_finish_mon(unit_t& u);

// Unit note class level: one more level of class c in the class record (class 31: the creature
// type), or a new pair (c, k).
void u_note_cls_lv(unit_t& u, int32_t c, int32_t k);
// Unit last class: the class of the record's last pair; 0 with fewer than two numbers.
int32_t u_last_cls(const unit_t& u);
// Unit fix class record: drops a lone trailing number; an empty record is rebuilt from the classes.
void u_fix_clss_rec(unit_t& u);
// Unit add house rule: appends a house-rule number to "hrs" once.
void u_add_hr(unit_t& u, int32_t hr);
// Unit skips level choices: a monster of race unit type 11..13, or a unit with power 260 but not 261.
bool u_skips_lv_choices(const unit_t& u);
// Unit clear development: back to an undeveloped level-1 character without build.
void u_clear_dev(unit_t& u);
