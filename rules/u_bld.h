// Unit builds: the recipes of characters and monster builds read from the Lua table "u_blds", the
// build id lists and the builds of each class.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/text_rec.h"

// Unit build: race, class, key ability, alignment, starting abilities, preferred powers, skills and
// equipment of a character. A record made by the constructor is the blank build.
class u_bld_t : public text_t {
public:
    int32_t race = 0;                                   // race id used when the caller names none
    int32_t cls = 0;                                    // class id used when the caller names none
    int32_t key_abi = 0;                                // key ability index raised at raise levels
    int32_t aln = 0;                                    // alignment of a built character
    int32_t fami = 0;                                   // familiar id of a built character
    int32_t flags = 0;                                  // bit 0: does not fight in melee
    std::array<int32_t, 6> init_abis{};                 // initial ability scores
    std::vector<int32_t> pwrs;                          // powers in order of preference
    std::vector<int32_t> eqpts;                         // equipment template ids (empty: class kit)
    std::vector<int32_t> pri_skls;                      // priority skills (groups expanded)
    std::vector<int32_t> sel_fav_enms;                  // selected favoured enemies, in order
    int32_t fav_enms_ex_n = 0;                          // favoured enemies, extra number
    int32_t anm_cmp = 0;                                // animal companion
    std::map<int32_t, std::vector<int32_t>> sel_pwrs;   // selected powers per class level
};

// Build id of a unit without a build.
inline constexpr int32_t bld_none = -2;
// Build kinds of blds_of_cls: player builds and monster builds.
inline constexpr int32_t bld_kind_pc = 4;
inline constexpr int32_t bld_kind_mo = 2;

// Build id lists read from the Lua lists of the same names (with a leading "_").
extern std::vector<int32_t> pwrs_mon_ignore, pc_blds, mo_blds, bld_grp_clss, pre_pc_blds;
// Player and monster builds by class: class id to its ascending build ids.
extern std::map<int32_t, std::vector<int32_t>> pc_blds_by_cls, mo_blds_by_cls;

// Build hooks: services of later rules; empty ones give the answer named beside them.
struct u_bld_hooks_t {
    // Skill known: a skill id the skill records hold.
    // seam: empty calls skl_exists, read through bld_skl_known; replaced by UBldTest
    std::function<bool(int32_t skl)> skl_known;
};
// Build hooks: the one set.
u_bld_hooks_t& u_bld_hooks();
// Build skill known: skl_exists, or the seam's answer when a test set it.
bool bld_skl_known(int32_t skl);

// Load unit builds: the lists, then "u_blds"; arcane builds get their class's spells appended.
void load_u_blds();
// Unit builds reset: empties the catalogue and every list (reloads, tests).
void u_blds_reset();
// Unit build by id: the record, or the shared blank record.
const u_bld_t& u_bld_by_id(int32_t id);
// Unit build of: the same as u_bld_by_id.
inline const u_bld_t& u_bld_of(int32_t id) { return u_bld_by_id(id); }
// Builds of class: a copy of the player (kind 4) or monster (kind 2) builds of a class.
std::vector<int32_t> blds_of_cls(int32_t cls, int32_t kind);
// Build ids: every id of the catalogue, ascending.
std::vector<int32_t> u_bld_ids();
