// Level-up services of the level-up dialog: the context the steps share, the step plan of a
// dialog mode, and the unit operations a step applies (a new character, a re-level reset, a level
// gained, race, class and ability work of the custom build, the finishing touches).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class unit_t;

// Level-up context: what the dialog's steps plan and fill; saved with every step snapshot.
struct lvup_ctx_t {
    unit_t* unit = nullptr;  // working unit (null while no dialog runs)
    int32_t mode = 0;        // 0 new character, 1 re-level, 2 one level more
    int32_t cls = 0;         // class gaining the level (0: not chosen yet)
    int32_t cls_lv = 0;      // its new class level
    int32_t steps = 0;       // bit i: step i is offered
    int32_t feats = 0;       // feats to pick
    int32_t spls = 0;        // spells to pick
    int32_t spl_cls = 0;     // class whose spells are picked (0: cls)
    int32_t spl_cls_lv = 0;  // class level of the spell picks (0: cls_lv)
    friend bool operator==(const lvup_ctx_t&, const lvup_ctx_t&) = default;
};
// Level-up context: the one record.
lvup_ctx_t& lvup_ctx();
// Level-up open: 1 while the level-up dialog runs (skill ranks count built scores then).
extern int32_t lvup_open;
// Level-up open set: the flag and the skills' creation flag together.
void lvup_open_set(bool on);

// Level-up plan: the steps of the context's mode for the unit; feats and spells zeroed.
void lvup_plan(const unit_t& u, lvup_ctx_t& c);
// Level-up plan custom: every step but the spells; the other planned fields zeroed.
void lvup_plan_custom(lvup_ctx_t& c);
// Level-up class level: the class level's choices, the feats and spells to pick into the context.
void lvup_cls_level(unit_t& u, int32_t cls, int32_t cls_lv, lvup_ctx_t& c);

// Unit new player character: back to an undeveloped level-1 built character.
void u_new_pc(unit_t& u);
// Unit re-level reset: level 1, the custom build, no class, and everything a level gave cleared.
void u_relv_reset(unit_t& u);
// Unit from build: the level-1 character of build b (race r and class c, 0: the build's).
void u_from_bld(unit_t& u, int32_t b, int32_t r, int32_t c);
// Unit record class level: n levels of class c noted in the class record.
void u_rec_cls_lv(unit_t& u, int32_t c, int32_t n);
// Build all abilities: under "hr_abis_10", every "_all_abi_lvs"-th level raises all six by 1.
void bld_all_abis(unit_t& u);
// Level-up raise: one level more for the dialog; a unit build applies its level at once. The
// class and class level of the level come back (0 and 0 for the custom build: its class page
// decides).
void lvup_raise_lv(unit_t& u, int32_t& cls, int32_t& cls_lv);

// Class alignment OK: the unit's alignment suits class c (any when either has none, or 20).
bool cls_aln_ok(const unit_t& u, int32_t c);
// Unit "hr_zbm_req" rule: the house rule lets a first level of class 47 skip its powers.
bool u_zbm_rule(const unit_t& u, int32_t c);
// Class starting powers: the powers of taking class c (negative ids removed).
void cls_start_pwrs(unit_t& u, int32_t c);
// Unit race powers: natural weapons, the race's powers (monster m, 0: a character).
void u_race_pwrs(unit_t& u, int32_t m);
// Unit race hit dice: a race with racial hit dice makes the unit its type's class at that level;
// false when the race has none.
bool u_race_hd(unit_t& u);
// Race picks bonus: the player chooses where the race's +2 goes.
bool race_picks_bonus(int32_t race);
// Unit race abilities list: the six adjustments of the unit's race (the alternative list under
// "hr_abis_ex" when the race has one).
std::array<int32_t, 6> u_race_abis_list(const unit_t& u);
// Unit add race abilities: the chosen six for a choose-bonus race, else the race's own list.
void u_add_race_abis(unit_t& u, const std::array<int32_t, 6>& adj);
// Unit set initial abilities: the starting abilities become the current ones.
void u_set_init_abis(unit_t& u);
// Unit pick languages: the automatic languages of race and class, then the bonus ones (asked
// when ask is set).
void u_pick_langs(unit_t& u, bool ask);
// Unit start equipment: the build's list, else the race's, else the class kit.
void u_start_eqpt(unit_t& u);
// Unit new refresh: recalculated with full hit points and the default action bar.
void u_new_refresh(unit_t& u);
// Class is first spell level: class level k is the first at which class c casts.
bool cls_is_first_spl_lv(int32_t c, int32_t k);
// Unit allowed alignments: the alignments 1..9 the unit's last class allows; every one under
// "hr_cls_aln_0" and for a class without limit ("aln" 0 or 20).
std::vector<int32_t> u_alns_allowed(const unit_t& u);
// Unit random looks: a random name, sprite and portrait for the unit's race, build and class.
void u_rand_looks(unit_t& u);

// Re-level fee: the level price of the unit's level by the re-levelling percentage.
int32_t lvup_relv_fee(const unit_t& u);
