// Condition records, condition entries, their text form, duration codes and the condition lists
// that the rules consult.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "base/dice.h"
#include "base/str.h"
#include "base/text_rec.h"

// Condition record: key, name and description plus the numbers read from "conds_data".
class cond_t : public text2_t {
public:
    int32_t dur = 0;      // default duration code of an application that brings none
    int32_t def = 0;      // defence index that resists it (0..9)
    int32_t flags = 0;    // condition flag bits
    int32_t dmg_tps = 0;  // damage-type bits dealt every round of the holder
    int32_t dc = 0;       // difficulty class of the repeated save of a periodic condition
    int32_t sev_lv = 0;   // severity level
    int32_t sev_v = 0;    // severity value (the AI sums it over curable conditions)
};

// Condition flag bits.
inline constexpr int32_t cf_no_move = 0x1;          // cannot move
inline constexpr int32_t cf_hampered = 0x2;         // half speed, no short step
inline constexpr int32_t cf_out = 0x4;              // takes no part
inline constexpr int32_t cf_no_act = 0x8;           // cannot act or react
inline constexpr int32_t cf_one_action = 0x10;      // one move or standard action a turn
inline constexpr int32_t cf_unreachable = 0x20;     // out of reach of grips and links
inline constexpr int32_t cf_speed_1 = 0x40;         // speed at most 1
inline constexpr int32_t cf_blind = 0x80;           // sight tests from it fail
inline constexpr int32_t cf_no_dex_def = 0x100;     // loses positive dexterity to defence
inline constexpr int32_t cf_helpless = 0x200;       // helpless
inline constexpr int32_t cf_resavable = 0x400;      // new save a round after it took hold
inline constexpr int32_t cf_val_str = 0x10000;      // strength value, values add up
inline constexpr int32_t cf_val_add = 0x20000;      // values add up
inline constexpr int32_t cf_val_add_if = 0x40000;   // values add up with entry flag 0x80, else the larger
inline constexpr int32_t cf_val_sum = 0x80000;      // values add up
inline constexpr int32_t cf_periodic = 0x100000;    // periodic save every fifth round
inline constexpr int32_t cf_itm_val = 0x200000;     // an item's enhancement is the value
inline constexpr int32_t cf_trans = 0x800000;       // a shape change
inline constexpr int32_t cf_no_merge = 0x1000000;   // re-application never merges
inline constexpr int32_t cf_dur_add = 0x2000000;    // durations add up
inline constexpr int32_t cf_hide_val = 0x4000000;   // value not shown in the text
inline constexpr int32_t cf_at_start = 0x8000000;   // counts down at the start of the turn
inline constexpr int32_t cf_good = INT32_MIN;       // beneficial (0x80000000)
// Condition flags merge mask: bits that make a re-application merge.
inline constexpr int32_t cf_merge_mask = 0x8f0000;

// Condition entry flags.
inline constexpr int32_t cif_miss = 0x1;        // "~": the text shows "miss"
inline constexpr int32_t cif_remove = 0x2;      // "-": removes the condition
inline constexpr int32_t cif_resist = 0x4;      // "r": resisting roll even with 0x8
inline constexpr int32_t cif_own_roll = 0x8;    // delivered by the action's own roll
inline constexpr int32_t cif_h = 0x10;          // "h": kept and copied
inline constexpr int32_t cif_skip_once = 0x20;  // the next count-down skips it
inline constexpr int32_t cif_keep = 0x40;       // kept on merging
inline constexpr int32_t cif_val_add = 0x80;    // the value adds up on merging
inline constexpr int32_t cif_pending = 0x100;   // waits until the holder's next turn
inline constexpr int32_t cif_off = 0x800;       // the text shows the "off" icon

// Condition instance: one condition entry of a power record or of a unit's application.
struct cond_inst_t {
    int32_t id = 0;            // condition id (0 none)
    int32_t dur = 0;           // duration code (0: the record's)
    int32_t flags = 0;         // entry flags
    int32_t spec_tps = 0;      // creature-type flags it is specific to (0: all)
    int32_t saves = 0;         // successful periodic saves in a row
    int32_t dmg_tp = 0;        // damage type shown with it
    int32_t pool = 0;          // an amount that is used up
    int32_t value = 0;         // strength: number, packed dice, monster id or round stamp
    int32_t flags_over = 0;    // condition flags replacing the record's when not 0
    int32_t dmg_tps_over = 0;  // per-round damage types replacing the record's when not 0
    int32_t def_over = 0;      // defence index replacing the record's when not 0
    dice_cl_t value_dice;      // level-scaled dice of the value
    dice_cl_t dur_dice;        // level-scaled dice of the duration
};

// Condition power info: what a power record tells the condition store (filled through the hooks).
struct cond_pwr_info_t {
    Str k, n, d;              // key, name, description
    int32_t spl = 0;          // the spell the power casts (0: none)
    bool is_act = false;      // the power is an action
    int32_t act_kind = 0;     // action kind (0 plain)
    int32_t def = 0;          // the action's defence index
    int32_t sev_lv = 0;       // severity level
    int32_t sev_v = 0;        // severity value
    int32_t cond_dur = 0;     // "cond_dur"
    int32_t first_cond_dur = 0;  // duration of the first entry of the action's "conds" (0: none)
    int32_t cond_flags = 0;   // "cond_flags"
    uint32_t flags = 0;       // power flags
    uint32_t kws = 0;         // key words
};

// Condition hooks: services of later subsystems that the store calls; empty ones give neutral
// answers (no power, no creature types, no names).
struct cond_hooks_t {
    // Power id by key: 0 when none.
    // seam: empty calls pwr_by_key, read through cond_pwr_id; replaced by CondTest
    std::function<int32_t(std::u16string_view key)> pwr_id_by_key;
    // Power info by id: false when there is no such power.
    // seam: empty calls pwr_cond_info, read through cond_pwr_info; replaced by CondTest, StatCalcTest
    std::function<bool(int32_t pwr_id, cond_pwr_info_t& out)> pwr_info;
    // Creature-type flags of names separated by ",".
    // seam: empty calls uf_parse, read through cond_crt_flags; replaced by CondTest, the cond_list fuzz target
    std::function<int32_t(std::u16string_view names)> crt_flags;
    // Creature-type names of flags.
    // seam: empty calls uf_mask_text, read through cond_crt_names; replaced by CondTest
    std::function<Str(int32_t flags)> crt_names;
    // Sprite path of a monster id.
    // filled by units/make/u_pics.cpp
    std::function<Str(int32_t mon_id)> mon_sprite;
    // Battle round counter.
    // filled by battle/loop/battle_bind.cpp
    std::function<int32_t()> btl_round;
};
// Condition hooks: the one set, filled at start-up by the subsystems that own the services.
cond_hooks_t& cond_hooks();
// Condition hooks' readers: the seam's answer when a test set it, else the service beside it.
int32_t cond_pwr_id(std::u16string_view key);  // pwr_by_key
int32_t cond_crt_flags(std::u16string_view names);  // uf_parse
Str cond_crt_names(int32_t flags);  // uf_mask_text

// Condition lists read from the Lua globals of the same names with a leading "_".
extern std::vector<int32_t> conds_imm, conds_abi_dmg, conds_abi_drn, conds_disease, conds_fear,
    conds_charm, conds_mind, conds_cure, conds_dispel, conds_free_of_mov, conds_trans, conds_mus,
    conds_no_spl, conds_no_itm, conds_end_act, conds_end_spl, conds_reduce_1_abi, conds_reduce_x_abi,
    conds_reduce_abi, conds_restoration_l, conds_restoration_s, conds_restoration_g,
    conds_restoration_l_d, conds_restoration_s_d, conds_restoration_g_d;

// Condition table size: slots 0..103.
inline constexpr int32_t cond_tbl_size = 104;
// Duration codes with names.
inline constexpr int32_t dur_btl = 10000;     // the whole battle
inline constexpr int32_t dur_perm = 99999;    // permanent
inline constexpr int32_t dur_co_cl = -100010;  // concentration
inline constexpr int32_t dur_rage = -800001;  // rage
inline constexpr int32_t dur_ds = -800002;    // constitution modifier + 5
inline constexpr int32_t dur_area = -800003;  // while in an area

// Load conditions: the group table, the 25 lists and "conds_data"; start-up step.
void load_conds();
// Conditions reset: empties the store, the lists and the power-derived records (reloads, tests).
void conds_reset();
// Condition by id: the record, never null (see the id ranges).
const cond_t& cond_by_id(int32_t id);
// Condition power shows the song group: the conditions of the songs (powers 1082..1086 and
// 1559..1561) show their group power, the road songs.
bool cond_pwr_shows_song_group(int32_t pwr_id);
// Condition id of a text: "!" + power key, else a key of "conds_data"; 0 when none.
int32_t cond_id_of(std::u16string_view text);
// Power condition id: 1000 + the power's spell when it has one, else 1000 + the power id.
int32_t pwr_cond_id(int32_t pwr_id);
// Condition power info: power id's info through the pwr_info seam; false when there is none.
bool cond_pwr_info(int32_t pwr_id, cond_pwr_info_t& out);
// Condition list parse: appends one entry per item of a condition-list text.
void cond_list_parse(const char16_t* text, std::vector<cond_inst_t>& out);
// Condition instances add: appends a zero entry per id with the entry flags.
void cond_insts_add(const std::vector<int32_t>& ids, std::vector<cond_inst_t>& out, int32_t flags);
// Duration code of a keyword, number or dice text.
int32_t dur_code(const char16_t* text);
// Duration is a code text: a keyword, a plain number or a dice text.
bool dur_is_code_text(std::u16string_view text);
// Duration is long: 10000, or above 99 read as unsigned (every negative code).
bool dur_is_long(int32_t code);
// Condition reapplies: whether a re-application merges into the held one.
bool cond_reapplies(int32_t id);
// Condition stronger and weaker forms.
std::vector<int32_t> cond_stronger_forms(int32_t id);
std::vector<int32_t> cond_weaker_forms(int32_t id);
// Flag tests by id: beneficial, periodic, counts at the start of the turn, re-savable.
bool cond_is_good(int32_t id);
bool cond_is_periodic(int32_t id);
bool cond_counts_at_start(int32_t id);
bool cond_resavable(int32_t id);
// Condition group ids: the ids a group id stands for.
std::vector<int32_t> cond_group_ids(int32_t id);
// True when the id is in a condition list.
bool cond_in(const std::vector<int32_t>& list, int32_t id);

// Condition icon path.
Str cond_icon_path(int32_t id);
// Condition icon text: icon and coloured name, with a tooltip link by flags 0x8 and 0x10.
Str cond_ico_text(int32_t id, int32_t flags, int32_t size);
// Condition instance text: the entry for power cards, unit sheets and notices.
Str cond_inst_text(const cond_inst_t& e, int32_t flags, int32_t bold);
// Condition names text: coloured names joined by ",".
Str cond_names_text(const std::vector<int32_t>& ids);
// Duration text of a code.
Str dur_text(int32_t code);
// Rounds text: "%d<ico=ico/cd>".
Str rounds_text(int32_t n);
// Pool text: " [%d]" in blue, grey for 0.
Str pool_text(int32_t n);
// Damage type note: " (name)", plain or in the type's colour.
Str dmg_type_note(int32_t dmg_tp);
Str dmg_type_note_c(int32_t dmg_tp);
// Condition rounds since: the battle round counter minus the entry's value plus 2.
int32_t cond_rounds_since(const cond_inst_t& e);
