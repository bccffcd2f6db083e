// Loot tables: the treasure rules of a monster ("loot") and of chests ("chest_loot"), read from Lua.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/str.h"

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
    Str ex;                          // drop list as item entries "item/chance,min,max;..." (text for now)
};

// Loot table read: the named field of the record table on top of the Lua stack as a loot table;
// null when the field is missing or not a table (the latter reported with the record).
std::shared_ptr<const loot_tbl_t> loot_tbl_read(const cls_lua::rec_rd_t& rd, const char* field);
// Chest loot: the table "chest_loot" read by the rule constants (empty until then).
const loot_tbl_t& chest_loot();
// Chest loot load: reads the global "chest_loot" (a missing one leaves an empty table).
void load_chest_loot();
// Loot readers bind: the monster loader and the rule constants read their tables through these.
void loot_readers_bind();
