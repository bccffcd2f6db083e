// Crafting rules: the crafting job, the working copy of its recipe with every option applied, the
// result item, the chance, the fee, the hours, the item places and what the party can afford.
#pragma once

#include <cstdint>

#include "business/cft_rcp.h"
#include "items/itm2.h"

// Crafting job.
struct cft_job_t {
    int32_t skill = 0;      // crafting skill id
    int32_t recipe = 0;     // recipe id
    int32_t enh = 0;        // wanted enhancement, 0 none
    int32_t flags = 0;      // item flags wanted on the result (0x10 masterwork)
    int32_t mat = 0;        // special material wanted, 0 none
    int32_t repeats = 1;    // crafts in a row, at least 1
    itm2_t* source = nullptr;  // the item upgraded, enchanted or taken apart (not owned)
    itm2_t result;          // what one craft makes, or the changed source
    cft_recipe_t work;      // the recipe with every option applied
    double fee = 0;         // gold per craft
    int32_t hours = 0;      // game hours per craft
};

// Crafting job template: the dialog's choices (skill, enhancement, flags, material, repeats).
extern cft_job_t cft_tpl;
// Crafting job: the one being carried out (evaluated when the craft started).
extern cft_job_t cft_cur;
// Crafting filter word of the current skill (the dialog's filter bits).
extern int32_t cft_fltr;
// Crafting item places: pcnt_bag, with pcnt_bank when the bank may be used (cft_item_places).
extern int32_t cft_places;

// Crafting filter bits the rules read.
inline constexpr int32_t cft_fw_ten = 0x2000;
inline constexpr int32_t cft_fw_afford = 0x4000;
inline constexpr int32_t cft_fw_pct1 = 0x100000;
inline constexpr int32_t cft_fw_pct50 = 0x200000;

// Crafting item places: the bag, and the bank when cft_use_bank is on and the current site has
// flag 0x2; stored in cft_places and returned.
int32_t cft_item_places();
// Crafting material of an item: the material whose crafting item (bar) it is, 0 for none.
int32_t cft_itm_mat(int32_t id);
// Special crafting item: one of 91101..91106.
bool cft_special_id(int32_t id);

// Evaluate craft job: job := the template, then recipe and source, fitting, the work recipe, the
// result, fee and hours; returns the hours.
int32_t eval_craft_job(cft_job_t& job, int32_t recipe, itm2_t* source);
// Fit job options: drops masterwork and material the output does not take, caps the enhancement.
void fit_job_options(cft_job_t& job);
// Build work recipe: the recipe with material, masterwork, enhancement, ammunition, upgrade
// difference and ten-at-once applied; every count held to the int32 range.
void build_work_recipe(cft_job_t& job);
// Make result item: the item one craft makes or the changed source.
void make_result_item(cft_job_t& job);
// Craft chance: the success chance 0..100.
int32_t craft_chance(const cft_job_t& job);
// Craft fee: gold per craft, whole, at least 0.
double craft_fee(const cft_job_t& job);
// Craft hours: game hours per craft.
int32_t craft_hours(const cft_job_t& job);
// Ingredient available: the source's stack for 91101, else the party's stock in cft_places.
int64_t cft_available(const cft_job_t& job, const cft_ing_t& g);
// Job affordable: one craft can be paid for (always for a take-apart).
bool job_affordable(const cft_job_t& job);
// Job maximum repeats: crafts the party can pay for in ingredients and gold, 0..2000000000.
int32_t job_max_repeats(const cft_job_t& job);
// Job passes filters: the filter word's affordability and chance bits.
bool job_passes_filters(const cft_job_t& job, int32_t word);
// Crafting fee divisor: "_cft_fee_div" (read once, default 3).
int32_t cft_fee_div();
// Crafting rules reset: the job template, the current job, the filter word and places emptied, the
// fee divisor read again on next use (a new start, tests).
void cft_rules_reset();
