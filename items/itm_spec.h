// Item-spec strings: the narrow texts of the data scripts that name items by key with options
// ("swd_m,+1,mw;potion_key,3"), the story keys that stand for fixed sets of items, and the drop
// lists of loot tables ("spec/chance,least,greatest;...").
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "items/itm2.h"

// Item drop: one entry of a loot table's drop list.
struct itm_drop_t {
    int32_t chance = 10;   // percent chance to drop; 100 or more always
    int32_t least = 1;     // least count
    int32_t greatest = 1;  // greatest count
    itm2_t item;           // the item made from the item text
};

// Item spec gift key: the story key that the story scripts pass for the gift of "bone_crusher".
inline constexpr std::string_view itm_spec_gift_key = "smith_gift";

// Parse item list: appends the items of every valid entry (story keys first, then specs);
// false, appending nothing, for a null or empty text.
bool parse_item_list(const char* text, std::vector<itm2_t>& items);
// Add story items: appends the items of a story key; false (nothing appended) for any other text.
bool add_story_items(std::string_view key, std::vector<itm2_t>& items);
// Parse item spec text: one spec split at ","; false when it gives no token or is invalid.
bool parse_item_spec_text(std::string_view text, itm2_t& item);
// Parse item spec: builds the item from tokens[first..]; on false the item may be half-filled.
bool parse_item_spec(const std::vector<std::string_view>& tokens, itm2_t& item, size_t first);
// Parse item drops: appends every valid drop entry; false for a null or empty text.
bool parse_item_drops(const char* text, std::vector<itm_drop_t>& drops);
// Parse item drop: reads one drop entry; true when valid.
bool parse_item_drop(std::string_view text, itm_drop_t& drop);
