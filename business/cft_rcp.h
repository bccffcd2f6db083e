// Recipes: the recipe record, the tables by id, by crafting skill and by rarity, the recipes the
// program builds for the base weapons and armour, the fixed list, and the Lua table "recipes".
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Recipe ingredient: an item id and how many one craft needs.
struct cft_ing_t {
    int32_t id = 0;  // item id (or one of the special ids)
    int32_t n = 0;   // count, at least 1
};

// Recipe kinds: new items, a changed source item, a source taken apart.
inline constexpr int32_t cft_kind_make = 0;
inline constexpr int32_t cft_kind_change = -8;
inline constexpr int32_t cft_kind_take_apart = -9;
// Recipe flag: ten-at-once batch (working copies only).
inline constexpr int32_t cft_rf_ten = 0x10000;
// Step between two recipe ids of one output.
inline constexpr int32_t cft_id_step = 10000000;
// Rarity levels of the special tables.
inline constexpr int32_t cft_rare_count = 7;

// Crafting recipe.
struct cft_recipe_t {
    int32_t kind = 0;   // cft_kind_*
    int32_t out = 0;    // output item id (or a special id)
    int32_t out2 = 0;   // second output item id, 0 for none
    int32_t n = 0;      // items made by one craft
    int32_t dc = 0;     // difficulty class of the skill check
    int32_t h = 0;      // hours of one craft; 0 computed
    int32_t rare = 0;   // rarity 0..6 of the special recipes
    int32_t flags = 0;  // cft_rf_* bits
    std::vector<cft_ing_t> ings;  // ingredients in order
};

class itm_t;

// Base recipe of: the recipe of a base template id (DC by type, group and category or armour, the
// primary stock by material bits, the weight split, fuel) and the skill that lists it; false for a
// type other than weapon, shield or armour.
bool base_recipe_of(int32_t id, const itm_t& t, cft_recipe_t& out, int32_t& skill);
// Build base recipes: start-up step; the base and fixed recipes, the skill lists, then load_recipes.
void build_base_recipes();
// Load recipes: reads the Lua global "recipes"; malformed entries are skipped.
void load_recipes();
// Recipes clear: empties every recipe table (tests and reloads).
void recipes_clear();
// Add recipe: stores a copy under the output id, plus cft_id_step as often as that id is taken;
// returns the id, or 0 when no id is left below the int32 limit (refused, with a developer line).
int32_t add_recipe(int32_t out, const cft_recipe_t& r);
// Make recipe: a plain recipe of up to four ingredients (pairs with an id or count of 0 or less are
// left out), registered through add_recipe; returns its id.
int32_t make_recipe(int32_t n, int32_t out, int32_t dc, int32_t i1, int32_t n1, int32_t i2 = 0, int32_t n2 = 0,
                    int32_t i3 = 0, int32_t n3 = 0, int32_t i4 = 0, int32_t n4 = 0);
// Recipe by id: the recipe, or the shared empty recipe.
const cft_recipe_t& recipe_by_id(int32_t id);
// Recipe ids in the order added.
const std::vector<int32_t>& recipe_ids();
// Skill recipes: the recipe ids of a crafting skill in the order added (empty for none).
const std::vector<int32_t>& skill_recipes(int32_t skill);
// Recipes for item: appends the recipe ids whose output is the item, from the skill's list (skill
// not 0) or from all recipes.
void recipes_for_item(std::vector<int32_t>& out, int32_t item, int32_t skill);
// Special recipe tables by rarity 0..6: enchant (output 91102), upgrade (91103), take apart (kind
// -9); 0 for a rarity without one or outside 0..6.
int32_t enchant_recipe(int32_t rare);
int32_t upgrade_recipe(int32_t rare);
int32_t take_apart_recipe(int32_t rare);
// Base DC of: the base difficulty class of an item; an item not in the table gets 12 (inserted).
int32_t base_dc_of(int32_t item);
// Add fuel ingredient: after the first 5130 × n (n above 0), appends 6010 × max(1, n div 4).
void add_fuel_ingredient(cft_recipe_t& r);
// Output item of a recipe id (the id modulo cft_id_step).
inline int32_t recipe_out_item(int32_t id) { return id % cft_id_step; }
