// Level-up choices: the class-feature decisions a new class level asks for (familiar, favoured
// weapon, favoured enemies, companion, bonus feat, advanced spellcasting, bonus-spell class,
// dragon ancestry, element type), and the favoured-enemy bonus and text.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"
#include "base/text_rec.h"

class u_pwrs_t;
class unit_t;

// Level choice question: one popup of this file.
struct lv_ask_t {
    bool text_list = false;       // plain text list: answer is the line index, negative on cancel
    Str items;                    // one item per line
    std::vector<int32_t> values;  // value of each line (choice list only)
    int32_t flags = 0;            // popup flags
    Str caption;                  // caption text
    int32_t width = 0;            // width (-15: fifteen rows)
};
// Level choice hooks: every popup of the level-up choices (empty: the real popups).
struct lv_choice_hooks_t {
    // Ask: the chosen value (0 when cancelled), or for a text list the index (negative when cancelled).
    // seam: its empty default is what the game runs (the asking place's own popup);
    // read through lv_choice_ask; tests set it
    std::function<int32_t(const lv_ask_t& q)> ask;
};
// Level choice hooks: the one set.
lv_choice_hooks_t& lv_choice_hooks();
// Level choice ask: the popup the asking place shows, or the seam's answer when a test set it.
int32_t lv_choice_ask(const lv_ask_t& q, int32_t (*shown)(const lv_ask_t& q));
// Level choice hooks reset: back to empty (tests).
void lv_choice_hooks_reset();

// Popup flags of the choices, the header row value, font and item height.
inline constexpr int32_t lvc_cls_feat = 0x4420000;
inline constexpr int32_t lvc_wpn_enm = 0x420000;
inline constexpr int32_t lvc_mon = 0x20000;
inline constexpr int32_t lvc_header = 0x40000002;
inline constexpr int32_t lvc_font = 17;
inline constexpr int32_t lvc_item_h = 40;

// Apply level-up choices: the nine steps of class c's new level L, in order.
void apply_level_up_choices(unit_t& u, int32_t c, int32_t L);
// Unit build level choices: the favoured-enemy step with build bld's presets, then the companion.
void u_bld_lv_choices(unit_t& u, int32_t c, int32_t L, int32_t bld);
// Unit favoured-enemy step: class 9 only; bld 0 asks the player.
void u_fav_enm_step(unit_t& u, int32_t c, int32_t bld);
// Unit choose class of kind: 1 arcane, 2 divine, 3 any caster, 0 plain; 0 when none or cancelled.
int32_t u_choose_cls_of_kind(unit_t& u, int32_t kind, const Str& caption, bool single);
// Class kind caption: the caption name of a kind 0..3; empty otherwise.
Str cls_kind_caption(int32_t kind);
// Unit favoured-enemy bonus against a target: the first matching enemy's bonus, else 0.
int32_t u_fav_enm_bns(const unit_t& u, const unit_t& t);
// Unit favoured-enemies text: one "+bonus type" line per enemy.
Str u_fav_enms_text(const unit_t& u);
// Unit add powers: adds each power of the list with the two arguments.
void u_add_pwrs(u_pwrs_t& p, const std::vector<int32_t>& ids, bool effects, uint32_t extra);
// Vector minus: a without the values found in b.
std::vector<int32_t> vec_minus(const std::vector<int32_t>& a, const std::vector<int32_t>& b);
// Help icon text: the help icon mark-up of a key.
Str help_icon_text(const char* key);
// Familiar record: kind 0..8 of "famis", else a shared empty record.
const text2_t& fami_rec(int32_t kind);
// Familiar records reset: read again on next use (tests).
void fami_recs_reset();
