// Class and unit-type records: one id space for character classes (1..1000) and creature types
// (1000 + type), the class id lists, the spell lists of caster classes, the unit-subtype texts and
// the defence kinds.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/str.h"
#include "base/text_rec.h"

// Named database record: a text record with a brief text; the base of classes and races.
class ndb_t : public text_t {
public:
    Str s_brf;  // brief text

    void clear() override;
    void trim() override;
    // Brief: the brief text when set, else the description.
    const Str& brief() const override { return s_brf.empty() ? desc() : s_brf; }
};

// Class record: a character class or, with flag clsf_u_tp, a unit (creature) type. A record made
// by the constructor is all zeros and empty; the loaders write the Lua defaults.
class cls_t : public ndb_t {
public:
    Str d0;                               // what a member of the class is called
    Str d2;                               // second description
    std::array<int32_t, 6> pri_abis{};    // priority abilities: ability index for value i
    int32_t aln = 0;                      // alignment restriction (0 or 20: any)
    int32_t hd = 0;                       // hit die size
    int32_t skl_pts = 0;                  // skill points per level
    std::vector<int32_t> cls_skls;        // class skills
    std::vector<int32_t> pri_skls;        // priority skills for automatic development
    int32_t bns_feat = 0;                 // bonus feat every n levels up to the epic threshold
    int32_t bns_feat_e = 0;               // bonus feat every n levels above it
    int32_t spl_src = 0;                  // spell source: 1 arcane, 2 divine
    int32_t spl_abi = 0;                  // spellcasting ability (above 5: none)
    int32_t spls_per_lv = 0;              // spells learned per level (-1 all, -2 from known_spls)
    std::vector<int32_t> known_spls;      // spells known: nine rings per level row
    std::vector<int32_t> day_spls;        // spells per day: nine rings per level row
    int32_t day_spls_bns = 0;             // daily spells bonus, every ring
    std::vector<int32_t> ring_lvs;        // ring levels: class level of each spell ring
    int32_t first_ring_lv = 0;            // first ring level above 0 (derived)
    int32_t cl_div = 0;                   // caster level divisor
    int32_t edl_div = 0;                  // companion level divisor
    int32_t edl_mod = 0;                  // companion level modifier
    uint32_t flags = 0;                   // class flags (clsf_*)
    std::vector<int32_t> profs;           // powers on taking the class (<= 0 removes -id)
    std::vector<int32_t> x_pwrs;          // repeating powers: triples {power, first level, interval}
    std::map<int32_t, std::vector<int32_t>> lv_pwrs;   // level powers: gained at each level
    std::map<int32_t, std::vector<int32_t>> sel_pwrs;  // selectable powers: one chosen per level
    std::vector<int32_t> cvt_spls;        // conversion spells
    std::vector<int32_t> langs_auto;      // automatic languages
    std::vector<int32_t> langs_ex;        // extra language choices
    std::vector<int32_t> langs_rp;        // replacing language choices
    int32_t adv = 0;                      // advanced class (>= 10: epic threshold 10)
    int32_t req_bab = 0;                  // required base attack bonus
    int32_t req_cl = 0;                   // required caster level
    int32_t req_free_arcane = 0;          // requires a known-spells arcane class
    int32_t req_arcane_lv = 0;            // required arcane spell ring
    int32_t req_divine_lv = 0;            // required divine spell ring
    int32_t req_snk_atk = 0;              // required sneak attack dice
    int32_t req_ex = 0;                   // extra requirement (kept)
    int32_t req_spls_ex = 0;              // extra spell requirement (kept)
    std::vector<int32_t> req_langs;       // required languages
    std::vector<int32_t> req_races;       // required races (first -1: any)
    std::vector<int32_t> req_pwrs;        // required powers
    std::vector<int32_t> req_spls;        // required spells
    std::vector<int32_t> req_skls;        // required skills: pairs {skill, ranks}

    // Second description: d2, even when empty.
    const Str& desc2() const override { return d2; }
};

// Class flag bits.
inline constexpr uint32_t clsf_bab_good = 0x1;  // attack bonus = level
inline constexpr uint32_t clsf_bab_avg = 0x2;  // attack bonus = level x 3 / 4
inline constexpr uint32_t clsf_fort = 0x4;  // good fortitude save
inline constexpr uint32_t clsf_ref = 0x8;  // good reflex save
inline constexpr uint32_t clsf_will = 0x10;  // good will save
inline constexpr uint32_t clsf_fami = 0x400;  // gives a familiar
inline constexpr uint32_t clsf_feat_from_10 = 0x800;  // bonus feats counted from level 10
inline constexpr uint32_t clsf_adv_any = 0x1000;  // advances one other caster class
inline constexpr uint32_t clsf_adv_lv2 = 0x2000;  // level 1 bonus feat, advancement from level 2
inline constexpr uint32_t clsf_adv_arcane = 0x4000;  // advances one arcane class
inline constexpr uint32_t clsf_adv_divine = 0x8000;  // advances one divine class
inline constexpr uint32_t clsf_adv_half = 0x20000;  // advancement counts half up to level 10
inline constexpr uint32_t clsf_u_tp = 0x100000;  // the record is a unit type

// Class ids: classes up to cls_id_max, unit type t at cls_u_tp_base + t, the any-class record.
inline constexpr int32_t cls_id_max = 1000;
inline constexpr int32_t cls_u_tp_base = 1000;
inline constexpr int32_t cls_any = -9;
// Class ring never: the level of a ring a class never reaches.
inline constexpr int32_t cls_ring_never = 1000000000;

// Class hooks: services of other rule tables; empty ones give the neutral answer.
struct cls_hooks_t {
    // Default priority abilities (the rule constant "def_pri_abis").
    // seam: empty reads rc::def_pri_abis, read through cls_def_pri_abis; replaced by ClsTest
    std::function<std::array<int32_t, 6>()> def_pri_abis;
    // Skill-group expansion of a priority-skill list (groups replaced by their members).
    // filled by units/progress/u_skls_txt.cpp
    std::function<void(std::vector<int32_t>& skls)> expand_skl_grps;
};
// Class hooks: the one set, filled at start-up.
cls_hooks_t& cls_hooks();
// Default priority abilities: rc::def_pri_abis, or the seam's answer when a test set it.
std::array<int32_t, 6> cls_def_pri_abis();

// Class id lists read from the Lua lists of the same names (with a leading "_").
extern std::vector<int32_t> fav_enms, clss_core, clss_adv, clss_pc, clss_pc_all, clss_npc, clss_mon,
    clss_spl_ico, clss_robe, clss_rng_cstr, clss_cmn_mle, clss_arc_lv;
// Class id lists derived at load: casters, preparing and knowing casters, arcane, divine, plain
// (neither, not advanced) and familiar classes.
extern std::vector<int32_t> clss_spl, clss_spl_prep, clss_spl_known, clss_arcane, clss_divine, clss_plain,
    clss_fami;
// Class spell lists: class id to its spells (power ids) in spell-id order.
extern std::map<int32_t, std::vector<int32_t>> clss_spl_lists;

// Load unit types: reads "u_tps".
void load_u_tps();
// Load unit subtype texts: reads "u_sub_tps_text".
void load_u_sub_tps_text();
// Load classes: the twelve lists, "clss2", the derived lists and the spell lists.
void load_clss();
// Classes reset: empties every table of this file (reloads, tests).
void clss_reset();

// Class by id: the class, unit type (id above 1000) or any-class record; a shared empty record
// when there is none.
const cls_t& cls_by_id(int32_t id);
// Class get: the same as cls_by_id.
inline const cls_t& cls_get(int32_t id) { return cls_by_id(id); }
// Unit type by id: the record of unit type t (without the 1000).
const cls_t& u_tp_by_id(int32_t t);
// Unit type of: the same as u_tp_by_id.
inline const cls_t& u_tp_of(int32_t t) { return u_tp_by_id(t); }
// Unit subtype text of subtype s; a shared empty record out of range.
const text_t& u_sub_tp_text(int32_t s);
// Unit type code text: the name of a creature-type code (type, or type x 100 + subtype).
Str u_tp_code_text(int32_t code);

// Class ring level: the class level at which class c reaches spell ring r.
int32_t cls_ring_lv(int32_t r, int32_t c);
// Class power level: the level at which class c grants a power; 0 when it does not.
int32_t cls_pwr_lv(int32_t c, int32_t pwr);
// Class grants power: a level list or a repeating triple of class c holds the power.
bool cls_grants_pwr(int32_t c, int32_t pwr);
// Player classes granting a power, in the order of "_clss_pc_all".
std::vector<int32_t> pc_clss_granting(int32_t pwr);
// Power's player classes and levels: appends each class of "_clss_pc_all" that grants the power
// and the level at which it does.
void pwr_pc_clss_lvs(int32_t pwr, std::vector<int32_t>& clss, std::vector<int32_t>& lvs);
// Class spell list: the spells of class c; a shared empty list when it has none.
const std::vector<int32_t>& cls_spl_list(int32_t c);
// Class is in "_clss_pc_all".
bool cls_in_pc_all(int32_t c);
// Class is caster: c is in "clss_spl".
bool cls_is_caster(int32_t c);
// Defence kind record i (0..9); a shared empty record out of range.
const text2_t& def_kind_rec(int32_t i);
