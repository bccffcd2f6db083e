// The rows of the crafting dialog: which recipes and items a skill and category list, the rarity
// filter, and each row's mark-up with its rate line.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/str.h"
#include "business/cft_rules.h"

// Category values besides recipe and material ids.
inline constexpr int32_t cft_cat_all = -7;
inline constexpr int32_t cft_cat_plain = -6;
inline constexpr int32_t cft_cat_mw = -5;
inline constexpr int32_t cft_cat_apart = -9;

// A row's result item, alive for the tooltip's item link while the row can be hovered.
class cft_shown_itm_t {
public:
    explicit cft_shown_itm_t(const itm2_t& it);
    ~cft_shown_itm_t();
    cft_shown_itm_t(const cft_shown_itm_t&) = delete;
    cft_shown_itm_t& operator=(const cft_shown_itm_t&) = delete;
    itm2_t it;  // the result as the row shows it
};

// One row of the list: a recipe with its source item, or a separator before an item type.
struct cft_row_t {
    int32_t recipe = 0;       // recipe id (0 on a separator)
    itm2_t* source = nullptr; // the item changed or taken apart (not owned)
    int32_t sep_type = 0;     // item type of a separator row, 0 otherwise
    std::shared_ptr<cft_shown_itm_t> shown;  // the result the row's link names (set when listed)
};

// Crafting enhancement field: the value of the dialog's enhancement field.
extern int32_t cft_enh_field;

// Crafting rarity passes: the filter word's rarity, comparison, fixed and ammunition bits for an item
// (or template) of rarity k.
bool cft_rare_passes(int32_t word, int32_t k, bool fixed, bool ammo);
// Can take flag 2 / flag 4: a weapon of group 10 without item flag 0x2 / of group 11 without 0x4.
bool can_take_flag2(const itm2_t& it);
bool can_take_flag4(const itm2_t& it);
// Crafting rows: the rows of a skill and category in list order; each evaluated with cft_tpl and
// kept only when it passes the filter word cft_fltr.
std::vector<cft_row_t> cft_rows(int32_t skill, int32_t cat);
// Crafting row text: the row mark-up of an evaluated job with its chance; the result's link names
// the kept copy shown.
Str cft_row_text(const cft_job_t& job, int32_t chance, const itm2_t& shown);
// Crafting rate line: "\n<dy=4>", the DC part, the chance, the fee and the hours.
Str cft_rate_line(const cft_job_t& job, int32_t chance);
