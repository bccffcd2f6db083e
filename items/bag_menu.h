// The entries of the bag windows' menus (sort, transfer, more actions) as plain lists, the texts
// of the transfer categories, and what a sort-menu choice does to a store's configuration.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "base/text_rec.h"

// Bag menu command of an entry.
enum class bm_cmd_t : int32_t {
    sep,        // separator
    sort,       // sort this window's store
    move,       // bag_move with the entry's flags and category
    buy,        // buy the next bank page
    sw_no_ammo, // toggle mov_no_ammo
    sw_to_post, // toggle mov_to_post
    sw_tp_op,   // toggle tp_op_page
    sort_bit,   // sort menu: the entry's bit (arg)
    rare_bg,    // sort menu: the rarity-background switch
};

// Bag menu entry: one line of a menu.
struct bm_ent_t {
    bm_cmd_t cmd = bm_cmd_t::sep;  // what choosing it does
    Str text;                      // caption
    bool check = false;            // shows a check box
    bool checked = false;          // check mark on
    bool disabled = false;         // greyed
    int32_t arg = 0;               // move flags, or the sort bit
    int32_t cat = 0;               // move category
};

// Transfer categories: 112, 114, 18, and 140 in the adventure.
std::vector<int32_t> bag_cats(bool adventure);
// Bag category text: the shown name of a category ("" for 0).
Str bag_cat_text(int32_t cat);
// Verb text: the name of a verb key followed by the name of another key.
Str bag_verb_text(const char16_t* verb, const char16_t* what);

// Sort item texts: the 14 records "sort_itm_0".."sort_itm_merge_on_get", named from "sort_itms".
const std::vector<text2_t>& sort_itm_texts();
// Sort menu entries: 1 to 13 (6 and 11 separators), a separator and the rarity-background switch.
std::vector<bm_ent_t> sort_menu_ents(int32_t cfg, bool rare_bg);
// Sort menu pick: applies a chosen entry to cfg (or the switch); true when the store sorts now.
bool sort_menu_pick(const bm_ent_t& e, int32_t& cfg, int32_t& rare_bg);
// Transfer menu entries: of the bank window (withdraw) or the party bag window.
std::vector<bm_ent_t> transfer_menu_ents(bool withdraw, bool adventure, bool tp_op_page);
// Bank switches the more-actions menu shows.
struct bm_bank_sw_t {
    bool no_ammo = false;  // mov_no_ammo
    bool to_post = false;  // mov_to_post
    bool tp_op = false;    // tp_op_page
};
// More-actions menu entries of the bank window.
std::vector<bm_ent_t> more_menu_ents(int32_t opened, int32_t pages, bool partner, bm_bank_sw_t sw, bool adventure);
