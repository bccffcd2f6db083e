// Monster records: the catalogue read from the Lua table "mons", the monster id lists and the
// lists derived from the records.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/str.h"
#include "base/text_rec.h"
#include "rules/nwpn.h"

struct loot_tbl_t;
namespace cls_lua {
struct rec_rd_t;
}

// Monster record. A record made by the constructor is the blank record (key_abi -1, the rest zero
// and empty); the loader gives the absent fields their own defaults.
class mon_t : public text2_t {
public:
    int32_t rank = 0;                      // unit rank: 1 normal, 2 elite, 3 solo, 4 minion
    int32_t race = 0;                      // race id
    int32_t aln = 0;                       // alignment record id
    int32_t role = 0;                      // encounter role number (bit role & 31 of a role mask)
    int32_t aa = 0;                        // ability array row and class rule
    int32_t bld = 0;                       // unit build id
    int32_t key_abi = -1;                  // key ability raised at every level (other: the build's)
    int32_t strong = 0;                    // encounter value percentage (0 and 100: unchanged)
    int32_t dire_of = 0;                   // dire form marker of type-9 creatures
    int32_t flags = 0;                     // equipment flags for the equipment filler
    Str dk;                                // description key
    Str img;                               // image path: "units_mon/" + key
    int32_t t = 0;                         // unit type id (0: the race's)
    std::vector<int32_t> own_sub_tps;      // own creature subtypes (empty: the race's)
    std::vector<int32_t> abis;             // ability scores, used when exactly six
    int32_t hd = 0;                        // hit dice
    int32_t sz = 0;                        // size category (0 or less: the race's)
    int32_t spd = 0;                       // speed (below 1: the race's)
    int32_t nac = 0;                       // natural armour (below 1: the race's)
    int32_t cfs_add = 0;                   // creature-type flags added
    int32_t cfs_del = 0;                   // creature-type flags deleted (before the additions)
    int32_t u_flags = 0;                   // unit creature flags, OR-ed with the race's
    std::array<int32_t, 6> abi_mods{};     // ability modifiers for ability-array scores
    std::vector<int32_t> pwrs;             // powers besides the race's
    std::vector<int32_t> eqpts;            // equipment item template ids
    std::vector<nwpn_t> nwpns;             // natural weapons
    std::vector<int32_t> grps;             // monster group ids
    std::vector<int32_t> masters;          // master ids matched instead of grps for followers
    int32_t lv_arn = 0;                    // lowest level in the arena
    int32_t lv_adv = 0;                    // lowest level in the adventure
    std::shared_ptr<const loot_tbl_t> loot;  // loot table (null: no loot)

    // Minimum level: lv_arn while the game mode is the arena (1), else lv_adv.
    int32_t min_lv() const;
    // Subtypes: the own list when not empty, else the race's.
    const std::vector<int32_t>& sub_tps() const;
    // Unit type: t when not zero, else the race's.
    int32_t u_tp() const;
};

// Natural weapon origin mark of monster records.
inline constexpr int32_t nwpn_mark_mon = 16;

// Monster loot reader: reads the field "loot" of the record table on top of the Lua stack into a
// new loot table (filled by the item rules; empty or a null answer: no loot).
// filled by items/loot_tbl.cpp
std::function<std::shared_ptr<const loot_tbl_t>(const cls_lua::rec_rd_t& rd)>& mon_loot_reader();

// Monster id lists read from the Lua lists of the same names (with a leading "_").
extern std::vector<int32_t> mon_grps, robber_grps, mon_ids, mons_enc, killer_mobs, hlr_mobs, hac_mobs, ntr_anms,
    sum_defs;
// Companion choices: levels and monster ids, split from "_anm_cmps_lvs_ids".
extern std::vector<int32_t> anm_cmp_lvs, anm_cmp_ids;
// Natural summons: levels and monster ids, split from "_sum_nats_lvs_ids".
extern std::vector<int32_t> sum_nat_lvs, sum_nat_ids;
// Healer and hacker monsters: "_hlr_mobs" then "_hac_mobs", each id once, by lowest arena level.
extern std::vector<int32_t> hlr_hac_mobs;
// Natural animal groups: the groups of "_ntr_anms", each once.
extern std::vector<int32_t> ntr_anm_grps;
// Form monsters of type 9 (sizes 3..7, rank 1) and type 6 (hd below 20), ascending by id.
extern std::vector<int32_t> form_mons_t9, form_mons_t6;
// Elite and solo monsters of races outside "_races_pc_core", by lowest arena level.
extern std::vector<int32_t> elite_solo_mobs;

// Monsters init: reads the monster lists and "mons", then derives and sorts the lists.
void mons_init();
// Monsters reset: empties the catalogue and every list (reloads, tests).
void mons_reset();
// Monster by id: the record, or the shared blank record when the id is not loaded.
const mon_t& mon_by_id(int32_t id);
// Monster known: a record of that id was loaded.
bool mon_known(int32_t id);
// Monster of: the same as mon_by_id.
inline const mon_t& mon_of(int32_t id) { return mon_by_id(id); }
// Monster ids by group: ids of "_mon_ids", in order, whose rank passes the mask (0: any; else bit
// rank & 31) and whose groups share one with grps.
std::vector<int32_t> mon_ids_by_grp(const std::vector<int32_t>& grps, uint32_t rank_mask);
