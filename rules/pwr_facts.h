// What the power rules read from outside the power table: a read-only view of a unit, and the
// services of the class, alignment, skill, item and house-rule tables, filled at start-up by
// their owners. Empty services give neutral answers.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

class Pwr;

// Unit facts: the read-only view of a unit that the power prerequisites and proficiencies test.
class u_facts_t {
public:
    virtual ~u_facts_t() = default;

    // Level: the character level.
    virtual int32_t lv() const = 0;
    // Rank: the unit rank (4 refuses powers 13 and 1509).
    virtual int32_t rank() const = 0;
    // Class ids: the unit's classes in its class/level view.
    virtual std::vector<int32_t> cls_ids() const = 0;
    // Class level: the unit's level in a class (0 none).
    virtual int32_t class_level(int32_t cls) const = 0;
    // Class level, advanced: the level in a class plus the levels of the classes that advance it.
    virtual int32_t cls_lv_adv(int32_t cls) const = 0;
    // Base attack bonus.
    virtual int32_t bab() const = 0;
    // Caster level.
    virtual int32_t caster_lv() const = 0;
    // Ability score 0..5 (str, dex, con, int, wis, cha).
    virtual int32_t abi(int32_t i) const = 0;
    // Knows power: the powers part holds the power.
    virtual bool knows_pwr(int32_t pwr) const = 0;
    // Power count: how many times the unit took the power (0 none).
    virtual int32_t pwr_count(int32_t pwr) const = 0;
    // Power day uses: the unit's uses per day of a power.
    virtual int32_t pwr_day_uses(int32_t pwr) const = 0;
    // Sneak-attack dice.
    virtual int32_t snk_atk_dice() const = 0;
    // Skill requirement ok: ranks in a skill (or the best of a skill group) reach min.
    virtual bool skl_req_ok(int32_t skl, int32_t min) const = 0;
    // Language count: languages the unit speaks.
    virtual int32_t lang_count() const = 0;
    // Natural weapon count.
    virtual int32_t nwpn_count() const = 0;
    // Alignment id (0 none).
    virtual int32_t aln() const = 0;
    // Has school spell: knows a spell of a school whose level equals the given level.
    virtual bool has_school_spl(int32_t school, int32_t level) const = 0;
    // Has max-ring spell: for a class of the kind's list (1 arcane, 3 every casting class), knows a
    // spell of the highest ring that class reaches at the unit's advanced level in it.
    virtual bool has_max_ring_spl(int32_t kind) const = 0;
    // Has power choice: the choice list of a choosing power (1617, 1618) is not empty.
    virtual bool has_pwr_choice(int32_t pwr) const = 0;
    // Race spell-like: the unit's race lists the power among its spell-like powers ("spks0").
    virtual bool race_spk0(int32_t pwr) const = 0;
    // Race weapon ok: the race makes the unit proficient with a template of a proficiency kind.
    virtual bool race_wpn_ok(int32_t tmpl, int32_t kind) const = 0;
};

// Item proficiency info: what an item template tells the proficiency powers.
struct itm_prof_info_t {
    int32_t kind = 0;  // template kind: 1 weapon, 2 shield, 4 armour
    int32_t prof = 0;  // proficiency class of a weapon
    int32_t grp = 0;   // weapon group
    int32_t cat = 0;   // armour or shield category
};

// Power services: answers of other rule tables that the power records need.
struct pwr_svc_t {
    // Class ring level: the class level at which class c reaches spell ring r.
    // seam: empty calls cls_ring_lv, read through svc_cls_ring_lv; replaced by PwrReqTest, UPwrAsk
    std::function<int32_t(int32_t r, int32_t c)> cls_ring_lv;
    // Player-class levels of a power: appends each class of "_clss_pc_all" granting it and the level.
    // seam: empty calls pwr_pc_clss_lvs, read through svc_pc_clss_lvs; replaced by PwrTest
    std::function<void(int32_t pwr, std::vector<int32_t>& clss, std::vector<int32_t>& lvs)> pc_clss_lvs;
    // Class is in "_clss_pc_all".
    // seam: empty calls cls_in_pc_all, read through svc_cls_in_pc_all; replaced by PwrReqTest, PwrDataShow
    std::function<bool(int32_t c)> cls_in_pc_all;
    // Class name.
    // seam: empty calls cls_by_id, read through svc_cls_name; replaced by PwrReqTest, PwrDataShow, HrTest, HrShow
    std::function<Str(int32_t c)> cls_name;
    // Class casts spells (in the class list "clss_spl").
    // seam: empty calls cls_is_caster, read through svc_cls_is_caster; replaced by PwrReqTest, UPwrAsk, UPwrQTest
    std::function<bool(int32_t c)> cls_is_caster;
    // Alignment group bits.
    // seam: empty calls u_aln_by_id, read through svc_aln_grps; replaced by PwrReqTest
    std::function<uint32_t(int32_t aln)> aln_grps;
    // Alignment name.
    // seam: empty calls u_aln_by_id, read through svc_aln_name; replaced by PwrReqTest
    std::function<Str(int32_t aln)> aln_name;
    // Skill name.
    // filled by units/progress/u_skls_txt.cpp
    std::function<Str(int32_t skl)> skl_name;
    // Damage-reduction material text of a number.
    // filled by units/units_bind.cpp
    std::function<Str(int32_t n)> dr_mat_text;
    // Item template's proficiency info.
    // filled by items/items_bind.cpp
    std::function<itm_prof_info_t(int32_t tmpl)> itm_prof_info;
    // House rule "hr_spl_cd": spells cool down instead of counting daily uses.
    // seam: empty reads hr_spl_cd, read through svc_hr_spl_cd; replaced by PwrReqTest
    std::function<bool()> hr_spl_cd;
    // Card texts of a power, built by the character screens: the body and the action text.
    // filled by sheets/pwr_text.cpp
    std::function<Str(const Pwr& p)> body_text;
    // filled by sheets/pwr_text.cpp
    std::function<Str(const Pwr& p, uint32_t flags)> act_text;
};
// Power services: the one set.
pwr_svc_t& pwr_svc();
// Power services' readers: the seam's answer when a test set it, else the service beside it.
int32_t svc_cls_ring_lv(int32_t r, int32_t c);  // cls_ring_lv
void svc_pc_clss_lvs(int32_t pwr, std::vector<int32_t>& clss, std::vector<int32_t>& lvs);  // pwr_pc_clss_lvs
bool svc_cls_in_pc_all(int32_t c);              // cls_in_pc_all
Str svc_cls_name(int32_t c);                    // cls_by_id
bool svc_cls_is_caster(int32_t c);              // cls_is_caster
uint32_t svc_aln_grps(int32_t aln);             // u_aln_by_id
Str svc_aln_name(int32_t aln);                  // u_aln_by_id
bool svc_hr_spl_cd();                           // the house rule hr_spl_cd
