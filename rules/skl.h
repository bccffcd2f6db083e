// Skill records and skill operations: their tables, the named skill lists, skill groups, the
// look-ups, the icon and link snippets and the information texts of a skill.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"
#include "base/text_rec.h"
#include "rules/fixed_ids.h"

class tex_t;

// Skill record: one trained competence, read from the Lua table "skls".
class skl_t : public text_t {
public:
    Str b;                       // brief text shown under the title
    Str t;                       // title of a person who practises the skill
    Str td;                      // description of that title
    int32_t abi = -1;            // key ability 0..5; any other value: none
    int32_t feat_2 = 0;          // power giving +2
    int32_t feat_4 = 0;          // power giving +4
    int32_t feat_3 = 0;          // power giving +3
    int32_t feat_10 = 0;         // power giving +10
    int32_t fami = 0;            // familiar kind giving +3 (0 none)
    int32_t major = 0;           // skill group this skill belongs to (0 none)
    int32_t flags = 0;           // skl_f_* bits
    std::vector<int32_t> syns;   // synergy sources: 5 ranks in one gives +2 here

    // Destroy and delete: the records are owned by their tables, so this only empties the record.
    void dtor_delete() { clear(); }
    // Clear: the six strings emptied, the eight numbers 0, no synergies.
    void clear() override;
    // Description: own d, else the major skill's description (a cycle of majors ends at a repeat).
    const Str& desc() const override;
};

// Skill flag bits.
inline constexpr int32_t skl_f_learned = 0x2;    // not given to every unit: must be learned
inline constexpr int32_t skl_f_team2 = 0x2000;   // two party members work together
inline constexpr int32_t skl_f_team3 = 0x4000;   // three party members work together

// Skill id of the attack pseudo-skill (the base attack bonus).
inline constexpr int32_t skl_atk = fid::skl_skl_atk;
// Skill operation id of digging, used when nobody has an operation's skill.
inline constexpr int32_t skl_op_dig = 2010;

// Skill operation: a thing a party can do to a map object with a skill ("skl_ops").
class skl_op_t : public text_t {
public:
    int32_t skl = 0;  // skill used (0: no skill needed)
    int32_t csr = 0;  // mouse-cursor id while chosen
    int32_t h = 0;    // hours taken
    int32_t f = 0;    // flag bits read by the map scenes

    // Clear: the three strings emptied and the four numbers 0.
    void clear() override;
};

// Skill hooks: answers of later parts; empty ones give the neutral answer.
struct skl_hooks_t {
    // Party has skill: some party member or follower has the skill (default: yes).
    // filled by units/party/u_pty_skl.cpp
    std::function<bool(int32_t skl)> pty_has_skl;
};
// Skill hooks: the one set.
skl_hooks_t& skl_hooks();

// Named skill lists read from the Lua globals of the same names (with a leading "_").
extern std::vector<int32_t> skls_pc, skls_life, skls_life_adv1, skls_vlg, skls_rd_exp, skls_team;
// Skill default list: "_skls_pc" without the learned skills; skill display order: "_skls_pc".
extern std::vector<int32_t> skls_dflt, skls_disp;

// Load skills: the six lists, "skls", the familiar names, then load_skl_ops.
void load_skls();
// Load skill operations: "skl_ops" and the sorted id vector.
void load_skl_ops();
// Skills reset: empties every table and list of this file (reloads, tests).
void skls_reset();

// Skill get: the pseudo-skill for 10002, a known record, else the shared empty record.
const skl_t& skl_get(int32_t id);
// Skill exists: the id is in the skill table (10002 is not).
bool skl_exists(int32_t id);
// Skill id by key: the id whose k is the key; 0 when none.
int32_t skl_id_by_key(const Str& k);
// Skill ids: every id of the skill table, ascending.
std::vector<int32_t> skl_ids();
// Skill operation get: the record, or the shared empty one.
const skl_op_t& skl_op_get(int32_t id);
// Skill operation ids, ascending.
const std::vector<int32_t>& skl_op_ids();
// Skill is group: the group map has an entry for the id.
bool skl_is_grp(int32_t id);
// Skill subs: the sub-skills of a group, or a shared empty list.
const std::vector<int32_t>& skl_subs(int32_t id);
// Skill random sub: a group id becomes one of its sub-skills drawn with the program's generator.
void skl_rnd_sub(int32_t& id);
// Skill random sub except: a group's sub-skills outside the exclusion list (none: all), one drawn;
// 0 when none is left; a non-group id unchanged.
int32_t skl_rnd_sub_ex(int32_t id, const std::vector<int32_t>* ex);
// Skill expand groups: every group id replaced in place by its sub-skills (after the group id
// itself with keep_group); the number of sub-skills inserted (the list is kept when 0).
int32_t skl_expand_grps(std::vector<int32_t>& list, bool keep_group);
// Skill operation for party: digging when the operation's skill is nobody's, else the operation.
int32_t skl_op_for_pty(int32_t op);
// Skill operation hours: h, halved when the target map object's flags have bit 0x4.
int32_t skl_op_hours(int32_t op, int32_t obj_flags);

// Skill in list: the list holds the skill or the skill's major.
bool skl_in_list(const std::vector<int32_t>& list, int32_t skl);
// Skill is class skill of: for a class id up to 1000 that class's list, above it the race's.
bool skl_is_cls_skl_of(int32_t cls, int32_t race, int32_t skl);

// Skill icon path: "ico/<k>", or the major's when the own picture is missing.
Str skl_ico_path(int32_t id);
// Skill texture: the texture of the icon path.
tex_t* skl_tex(int32_t id);
// Make skill icon and name: "<ico%d=%s> %s".
Str mk_skl_ico_name(int32_t id, int32_t size);
// Make skill icon: the icon with the skill's tooltip.
Str mk_skl_ico(int32_t id, int32_t size);
// Make skill link: icon and name as a link; flags bit 0 adds " (any)" to a group.
Str mk_skl_link(int32_t id, int32_t flags, int32_t size);
// Make skill icon and value: "<ico%d=%s>%d".
Str mk_skl_ico_val(int32_t id, int32_t value, int32_t size);
// Make skill link and value: icon and value as a link.
Str mk_skl_link_val(int32_t id, int32_t value, int32_t size);

// Skill brief: b, else up the chain of majors, else the d of the chain's last record.
Str skl_brief(int32_t id);
// Skill title: t, else the name of class 23 with " (<name>)".
Str skl_title(int32_t id);
// Skill title description: td, else the d0 of class 23.
Str skl_title_desc(int32_t id);
// Skill information text: key ability, classes, special, synergies, related bonuses; empty for 0.
Str skl_info_txt(int32_t id);
// Familiar name: the name of a familiar kind (text table "famis").
Str fami_name(int32_t kind);
// Familiar text: "s_fami", the colon mark and the kind's name; the line name of familiar bonuses.
Str fami_text(int32_t kind);
