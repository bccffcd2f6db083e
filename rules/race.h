// Races and the racial vocabularies read with them: race topics, size categories, natural weapons
// by size, dragon ancestries and element types.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/str.h"
#include "base/text_rec.h"
#include "rules/cls.h"
#include "rules/fixed_ids.h"
#include "rules/nwpn.h"

class u_facts_t;

// Race record. A record made by the constructor is all zeros and empty.
class race_t : public ndb_t {
public:
    std::vector<Str> eds;                 // editorial texts: the race's text for each race topic
    int32_t t = 0;                        // creature type (unit-type number)
    std::vector<int32_t> sub_tps;         // creature subtypes
    int32_t sz = 0;                       // size category
    int32_t spd = 0;                      // speed
    int32_t nac = 0;                      // natural armour bonus
    int32_t fav_cls = 0;                  // favoured class (-9: highest non-advanced class)
    int32_t spk_cl_x = 0;                 // spell-like caster level multiplier
    int32_t spk_cl_min = 0;               // spell-like minimum caster level
    uint32_t flags = 0;                   // creature flags (bit 17: free ability choice)
    uint32_t flags_ex = 0;                // flags for the free-choice test under "hr_abis_ex"
    std::vector<int32_t> abi_mods;        // ability modifiers, six after loading
    std::vector<int32_t> abi_mods_ex;     // alternative ability modifiers, six or empty
    std::vector<int32_t> pwrs;            // racial powers (<= 0 removes -id)
    std::vector<int32_t> pwrs_mob;        // racial powers of monster-record units
    std::vector<int32_t> pwrs_pc;         // racial powers of characters (spks0 appended)
    std::vector<int32_t> spks0;           // spell-like powers
    std::vector<int32_t> langs_auto;      // automatic languages
    std::vector<int32_t> langs_ex;        // language choices (-1: all normal ones)
    std::vector<int32_t> cls_skls;        // racial class skills
    std::vector<int32_t> no_rd_clss;      // classes never drawn for random members
    std::vector<int32_t> exotics;         // exotic weapons usable as if proficient
    std::map<int32_t, std::vector<int32_t>> skl_bnss;  // skill bonuses: value to skills
    int32_t lv_adj = 0;                   // level adjustment
    int32_t race_hd = 0;                  // racial hit dice
    std::vector<int32_t> hd_eqpts;        // equipment of a unit without build or player class
    std::vector<nwpn_t> nwpns;            // natural weapons
    int32_t major = 0;                    // major race it counts as (0 none)
    int32_t base = 0;                     // first portrait fallback race
    int32_t img_race = 0;                 // portrait race (0 or less: own)
    std::vector<int32_t> minors;          // races whose major race this is (derived)
    Str n_sub;                            // sub-name, shown in parentheses
};

// Race flag bit: ability adjustments chosen freely at creation.
inline constexpr uint32_t race_free_abis_bit = 0x20000;

// Dragon ancestry record.
struct drg_anc_rec {
    Str k;            // key
    int32_t shp = 0;  // breath shape: 1 line, other cone
    int32_t dtm = 0;  // breath damage type
};

// Element type record.
struct elm_tp_rec {
    Str k;                      // key
    int32_t dt = 0;             // damage type
    std::vector<int32_t> cmps;  // companion monster ids by companion rank
};

// Race hooks: house rules and unit facts of later subsystems; empty ones answer "off" and "none".
struct race_hooks_t {
    // House rule "hr_no_lv_adj": level adjustments and racial hit dice count as 0.
    // seam: empty reads hr_no_lv_adj, read through race_no_lv_adj; replaced by RaceTest, UGenTest, XpEclTest
    std::function<bool()> hr_no_lv_adj;
    // House rule "hr_abis_ex": races use their alternative ability adjustments.
    // seam: empty reads hr_abis_ex, read through race_abis_ex; replaced by RaceTest, UGenTest
    std::function<bool()> hr_abis_ex;
};
// Race hooks: the one set, filled at start-up.
race_hooks_t& race_hooks();
// The house rules the races follow: the seam's answer when a test set it, else the house rule.
bool race_no_lv_adj();
bool race_abis_ex();

// Race id lists read from the Lua lists of the same names (with a leading "_").
extern std::vector<int32_t> races, races_pc, races_pc_core, races_pc_rd, races_npc_rd, race_skl_bnss;
// Natural weapons by size: small, medium and large lists.
extern std::vector<nwpn_t> zdr_nwpns_s, zdr_nwpns_m, zdr_nwpns_l;
// Dragon ancestry ids in order of choice.
extern std::vector<int32_t> drg_ancs;
// Element type ids in order of choice.
extern std::vector<int32_t> elm_tps;

// Natural weapon origin marks of races and of the lists by size.
inline constexpr int32_t nwpn_mark_race = 8;
inline constexpr int32_t nwpn_mark_size = 32;

// Load race topics: reads "race_eds".
void load_race_eds();
// Load races: the race lists, then "races".
void load_races();
// Load natural weapons by size and the dragon ancestries.
void load_nwpns_drg_ancs();
// Load element types.
void load_elm_tps();
// Races reset: empties every table of this file (reloads, tests).
void races_reset();

// Race by id; a shared empty record when there is none.
const race_t& race_by_id(int32_t id);
// Race of: the same as race_by_id.
inline const race_t& race_of(int32_t id) { return race_by_id(id); }
// Race topic text i; a shared empty record out of range.
const text_t& race_ed_text(int32_t i);
// Race ability modifiers in force (the alternative ones under "hr_abis_ex" when there are any).
const std::vector<int32_t>& race_abi_mods(const race_t& r);
// Race free abilities: bit 17 of the flags in force.
bool race_free_abis(const race_t& r);
// Race has alternatives: alternative modifiers or bit 17 in flags_ex.
bool race_has_ex(const race_t& r);
// Race level adjustment in effect (0 under "hr_no_lv_adj").
int32_t race_lv_adj_eff(const race_t& r);
// Race hit dice in effect (0 under "hr_no_lv_adj").
int32_t race_hd_eff(const race_t& r);
// Race is: a equals b, or a's major race is b.
bool race_is(int32_t a, int32_t b);
// Race in list: some entry is a or a's major race.
bool race_in_list(int32_t a, const std::vector<int32_t>& list);
// Race name text: name, sub-name, level adjustment and racial hit dice.
Str race_name_text(const race_t& r);

// Unit size record i (0..9); a shared empty record out of range.
const text2_t& usize_rec(int32_t i);
// Dragon ancestry by id; a shared empty record when there is none.
const drg_anc_rec& drg_anc_by_id(int32_t id);
// Dragon ancestry name: the text of "s_" + key.
Str drg_anc_name(int32_t id);
// Dragon ancestry breath text: the text of "s_w_" + key.
Str drg_anc_breath_text(int32_t id);
// Element type by id; a shared empty record when there is none.
const elm_tp_rec& elm_tp_by_id(int32_t id);
// Element type name: the text of "s_" + key.
Str elm_tp_name(int32_t id);
// Dragon breath power: the power whose range, area and damage type come from the ancestry.
inline constexpr int32_t pwr_drg_breath = fid::pwr_cf_breath;
// Dragon breath info: for the breath power, the unit's uses of it (stored even when false) and,
// when it has any, the range, area code and damage type of its ancestry drg_anc; false otherwise.
bool drg_breath_info(const u_facts_t& u, int32_t drg_anc, int32_t pwr, int32_t& rng, int32_t& area,
                     int32_t& dmg_tp, int32_t& uses);
