// Bags and chests: the chest variants ("chest_vars") and bag colours ("bag_cids"), the making of a
// new chest, its lock difficulty and lock texts, and the name and icon parts of bags.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/str.h"
#include "base/text_rec.h"

class itm2_t;

// Chest colour chance in percent.
inline constexpr int32_t chest_clr_pct = 20;
// Chest edged chance in percent.
inline constexpr int32_t chest_edged_pct = 20;
// Default chest material of a locked chest.
inline constexpr int32_t chest_mat_default = 1010;
// Chest material that may be edged besides the default.
inline constexpr int32_t chest_mat_wood = 11;
// Edged lock bonus: added to the lock difficulty of an edged chest.
inline constexpr int32_t chest_edged_dc = 5;
// Item type of bags and chests.
inline constexpr int32_t itm_type_bag = 17;
// make_chest flags: choose the material by level; allow a colour.
inline constexpr int32_t chest_f_mat = 1;
inline constexpr int32_t chest_f_clr = 2;

// Chest material variant: how a chest material changes the level and the lock.
class chest_mat_t : public text_t {
public:
    int32_t lv_mod = 0;       // level modifier: added to the template's level when choosing
    int32_t lock_dc_mod = 0;  // lock difficulty modifier

    // Empties the strings and zeroes both numbers.
    void clear() override;
};

// Load chests: "bag_cids", then "chest_vars" from the script context.
void load_chests();
// Chests clear: drops the variants and the colour list (tests and reloads).
void chests_clear();
// Chest variant of a material: the shared empty variant when the map lacks it.
const chest_mat_t& chest_var(int32_t mat);
// Chest variant ids, ascending.
const std::vector<int32_t>& chest_var_ids();
// Bag colour ids ("bag_cids").
const std::vector<int32_t>& bag_cids();
// Is bag colour: c is one of "bag_cids".
bool is_bag_cid(int32_t c);

// Make chest: a new chest of template t at level lv with a contents seed (0 draws one);
// chest_f_mat chooses the material by level, chest_f_clr allows a colour.
void make_chest(itm2_t& it, int32_t t, int32_t lv, int32_t seed, int32_t flags);
// Chest lock difficulty: 0 or less means no lock.
int32_t chest_lock_dc(const itm2_t& it);
// Chest empty: the party took the contents.
void chest_empty(itm2_t& it);
// Chest unlock: clears the locked flag.
void chest_unlock(itm2_t& it);
// Is bag: template type 17.
bool itm_is_bag(const itm2_t& it);
// Is emptied: the contents seed is 0.
bool chest_is_emptied(const itm2_t& it);
// Is locked: the locked flag.
bool chest_is_locked(const itm2_t& it);

// Lock word key of a difficulty ("s_lock_15" .. "s_lock_40").
const char16_t* lock_word_key(int32_t dc);
// Lock icon name of a difficulty ("ico/lock_very_simple" .. "ico/lock_superior").
const char16_t* lock_icon_name(int32_t dc);
// Lock line: appends the item card's lock line (nothing for an item without a lock).
void chest_lock_line(const itm2_t& it, Str& out);
// Bag icon suffix: "_" and the material key ("_edged"), then "_" and the colour key.
Str bag_icon_suffix(const itm2_t& it);
// Bag colour word: the name of a bag colour, empty when sub is not one.
Str bag_clr_word(const itm2_t& it);
// Bag state word: "s_locked" for a locked bag, else "s_bag_heavy" while it holds its contents;
// empty for an emptied bag and for any other item.
Str bag_state_word(const itm2_t& it);

// Chest hooks: services of later subsystems; an empty hook is neutral.
struct chest_hooks_t {
    // Unlock attempt: the party tries the lock; empty refuses.
    // filled by scenes/scenes_bind.cpp
    std::function<bool(itm2_t& chest)> unlock_try;
};
// Chest hooks.
chest_hooks_t& chest_hooks();
// Open bag item: opens a chest of the party's items; false when it cannot be opened (emptied or
// still locked). take is shown the contents and says whether the player took them: only then is
// the chest emptied; otherwise it keeps them (and stays unlocked).
bool open_bag_item(itm2_t& it, const std::function<bool(std::vector<itm2_t>&)>& take);
