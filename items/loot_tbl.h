// Loot tables: the treasure rules of a monster ("loot") and of chests ("chest_loot"), read from Lua.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/str.h"
#include "items/itm_spec.h"

namespace cls_lua {
struct rec_rd_t;
}

// Loot table: flags, the raw-material part "mat" and the drop list "ex".
struct loot_tbl_t {
    int32_t flags = 0;               // bit 0x4: part of the gold becomes raw materials
    int32_t base_pct = 0;            // "mat": base chance in percent
    int32_t min_kinds = 0;           // "mat": fewest kinds of material
    int32_t min_n = 0;               // "mat": fewest pieces per kind
    std::vector<int32_t> tp_ids;     // "mat": item types
    std::vector<int32_t> tp_drops;   // "mat": weight of each type, index for index with tp_ids
    Str ex_text;                     // drop list as written ("spec/chance,least,greatest;...")
    std::vector<itm_drop_t> ex;      // drop records of the valid entries of ex_text
};

// Loot table read: the named field of the record table on top of the Lua stack as a loot table;
// null when the field is missing or not a table (the latter reported with the record).
std::shared_ptr<const loot_tbl_t> loot_tbl_read(const cls_lua::rec_rd_t& rd, const char* field);
// Chest loot: the table "chest_loot" read by the rule constants (empty until then).
const loot_tbl_t& chest_loot();
// Chest loot load: reads the global "chest_loot" (a missing one leaves an empty table).
void load_chest_loot();
// Loot table parse drops: reads the drop records from ex_text again (the item keys must be loaded).
void loot_tbl_parse_ex(loot_tbl_t& t);
// Chest loot parse drops: the chest loot's drop records, once the item templates are loaded.
void chest_loot_parse_ex();
// Loot readers bind: the monster loader and the rule constants read their tables through these.
void loot_tbl_bind();
