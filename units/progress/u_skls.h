// Skills of a unit: skill points, buying and refunding ranks, the class-skill rule, the skill total
// with its line-by-line breakdown, requirement tests, automatic spending, the save form and texts.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"
#include "rules/fixed_ids.h"

class kv_doc_t;
class unit_t;

// Skill language: the skill whose ranks are languages learned.
inline constexpr int32_t skl_lang = fid::skl_skl_langs;
// Skill group best for a group without sub-skills.
inline constexpr int32_t skl_grp_none = -1000000000;
// Skill list flag: only skills with ranks above 0, in id order.
inline constexpr int32_t skl_list_rks = 0x2000000;

// Skill breakdown: the parts of a unit's total in one skill.
struct skl_brk_t {
    int32_t skl = 0;               // skill id
    int32_t rks = 0;               // ranks
    int32_t base_lv = 0;           // the unit's level when an item grants the skill, else 0
    int32_t mods = 0;              // sum of the modifiers
    const unit_t* unit = nullptr;  // the unit
    Str lines;                     // one mark-up line per modifier

    // Total: max(rks, base_lv) + mods.
    int32_t total() const { return (rks > base_lv ? rks : base_lv) + mods; }
};

// Unit skill hooks: answers of later parts; empty ones give the neutral answer.
struct u_skl_hooks_t {
    // Follower ranks: a hired follower's value in a skill (default 0).
    // filled by story/npcs_bind.cpp
    std::function<int32_t(const unit_t& u, int32_t skl)> follower_rks;
    // Effect of the song of warding (1085): the unit has an effect of power 1085 in progress; src gets its source (may stay null).
    // filled by battle/field/btl_aura.cpp
    std::function<bool(const unit_t& u, const unit_t*& src)> eff_song_warding;
    // Party best: for the party pseudo-unit, the member with the best total; null for any other unit.
    // seam: empty calls pty_entry_best, read through skl_party_best; replaced by USklTest
    std::function<const unit_t*(const unit_t& u, int32_t skl)> party_best;
    // Build priority skills: the "pri_skls" of a unit build.
    // seam: empty calls u_bld_by_id, read through skl_bld_pri; replaced by USklTest
    std::function<std::vector<int32_t>(int32_t bld)> bld_pri_skls;
    // Base attack bonus of the unit: the total of the attack pseudo-skill.
    // seam: empty calls u_bab, read through skl_bab; replaced by USklTest
    std::function<int32_t(const unit_t& u)> bab;
};
// Unit skill hooks: the one set.
u_skl_hooks_t& u_skl_hooks();
// The readers of the seams above: each the seam's answer when a test set it, else the service
// named beside the seam.
const unit_t* skl_party_best(const unit_t& u, int32_t skl);
std::vector<int32_t> skl_bld_pri(int32_t bld);
int32_t skl_bab(const unit_t& u);

// Skill automatic-spending flag: set while u_skl_raise_max runs (languages chosen without asking).
extern bool skl_auto_flag;
// Skill creation flag: set while the creation or level-up dialog is open (built scores count).
extern bool skl_create_flag;

// Skill is class skill: the race's or any of the unit's classes' class skills hold it.
bool skl_is_cls_skl(const unit_t& u, int32_t skl);
// Unit skill cost: 1 or 2 points per rank; class id 0 the unit's own rule, up to 1000 that class,
// above it the race.
int32_t u_skl_cost(const unit_t& u, int32_t cls, int32_t skl);
// Unit skill maximum ranks: lv + 3 for a class skill, else (lv + 3) / 2.
int32_t u_skl_max_rks(const unit_t& u, int32_t skl);

// Unit has skill: the unit has an entry.
bool u_has_skl(const unit_t& u, int32_t skl);
// Unit skill ranks: the entry's ranks, 0 without one.
int32_t u_skl_rks(const unit_t& u, int32_t skl);
// Unit skill breakdown: fills out; false when the unit has no entry.
bool u_skl_brk(const unit_t& u, int32_t skl, skl_brk_t& out);
// Unit skill total: the base attack bonus for 10002, else the breakdown's total (0 without entry).
int32_t u_skl_total(const unit_t& u, int32_t skl);
// Unit skill group best: the best ranks (ranks_only) or total among a group's sub-skills, the first
// of equals written to best; skl_grp_none for a group without sub-skills.
int32_t u_skl_grp_best(const unit_t& u, int32_t grp, int32_t* best, bool ranks_only);
// Unit skill requirement ok: ranks (a group's best ranks) reach min; no entry passes for min <= 0.
bool u_skl_req_ok(const unit_t& u, int32_t skl, int32_t min);
// Unit skill requirements ok: every (skill, min) pair of the list holds.
bool u_skl_reqs_ok(const unit_t& u, const std::vector<int32_t>& pairs);
// Unit skill list: the skills a unit shows (display order first); appended to out when given; the count.
int32_t u_skl_list(const unit_t& u, int32_t flags, std::vector<int32_t>* out, bool first_only);
// Unit skill ids: u_skl_list as a new list.
std::vector<int32_t> u_skl_ids(const unit_t& u, int32_t flags);

// Unit skill defaults: a rank-0 entry for every default skill the unit lacks.
void u_skl_dflts(unit_t& u);
// Unit skill set 0: the entry made, or its ranks set, to 0.
void u_skl_set0(unit_t& u, int32_t skl);
// Unit skill can raise: points, price, entry, maximum and (skill 35) a language left to learn.
bool u_skl_can_raise(const unit_t& u, int32_t cls, int32_t skl);
// Unit skill any raisable: some entry can be raised with class id 0.
bool u_skl_any_raisable(const unit_t& u);
// Unit skill add: n ranks bought (n = -1 takes one back); skill 35 learns languages; the ranks added.
int32_t u_skl_add(unit_t& u, int32_t cls, int32_t skl, int32_t n);
// Unit skill raise maximum: buys ranks while it can, with the automatic-spending flag set.
void u_skl_raise_max(unit_t& u, int32_t skl);
// Unit skill reset: every rank refunded (skill 35 also forgets its languages); entries stay.
void u_skl_reset(unit_t& u);

// Skill points per level in a class (0: the unit's class), at least 1, +1 for race 10.
int32_t skl_pts_per_lv(const unit_t& u, int32_t cls);
// Unit initial skill points: first-level points, the default entries, automatic spending.
void u_init_skl_pts(unit_t& u);
// Unit add skill points: the points of a new level in a class, automatic spending.
void u_add_skl_pts(unit_t& u, int32_t cls);
// Unit skill automatic: spends the points by trained skills, build, class and a repeatable fill.
void u_skl_auto(unit_t& u);

// Unit skill write: "skl_pts" and "skls" into a unit's save form.
void u_skl_write(const unit_t& u, kv_doc_t& doc);
// Unit skill read: the two keys back, the default entries, and spending for hand-written units.
void u_skl_read(unit_t& u, const kv_doc_t& doc);

// Unit skill text: the breakdown text of one skill (with_rank adds the rank heading); the total.
int32_t u_skl_txt(const unit_t& u, int32_t skl, Str& out, bool with_rank);
// Unit skill total text: the numbers of a breakdown (flags 0x2 total, 0x4 parts, 0x8 item level).
Str u_skl_total_txt(const skl_brk_t& brk, int32_t flags);
// Make unit skill value: the total in the value style; empty without an entry.
Str mk_u_skl_val(const unit_t& u, int32_t skl);
// Make unit skill link: the numbers as a link to the unit's breakdown; empty without an entry.
Str mk_u_skl_link(const unit_t& u, int32_t skl, int32_t flags);
// Unit skill link text: the breakdown text a "&u_skl:" link names; empty when the unit is gone.
Str u_skl_link_txt(const Str& link);

// Skill description text: heading and brief, the unit's breakdown, the information text and, when
// forced or asked for with flags bit 1 under "show_skl_desc", the description; empty for 0.
Str skl_desc_txt(int32_t id, const unit_t* u, int32_t flags, bool force_desc = false);
// Make skill link coloured: icon and name (shortened to width in font) coloured by the class-skill rule.
Str mk_skl_link_c(int32_t id, int32_t cls, const unit_t* u, int32_t size, int32_t width, int32_t font);
// Unit skills bind: the class loader's group expansion, the power rules' skill names and the
// house rules' skill names and icons.
void u_skls_txt_bind();
