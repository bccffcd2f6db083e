// The item database's storage, shared by its look-ups and its loader.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "items/itm.h"

// Item database: everything load_itms builds, read-only afterwards.
struct itm_db_t {
    std::map<int32_t, itm_t> by_id;                        // Lua templates by id
    std::unordered_map<std::string, int32_t> by_key;       // narrow key to id (built-in and Lua)
    std::array<std::vector<int32_t>, 35> type_ids;         // ids per type 1..34, load order
    std::array<std::vector<int32_t>, 35> type_drops;       // their drop weights
    std::array<std::vector<int32_t>, itm_list_names.size()> lists;  // global id lists by name index
    itm_derived_t derived;                                 // lists built from the templates
};

// Item database: the one instance.
itm_db_t& itm_db();

namespace cls_lua {
struct rec_rd_t;
}
namespace itm_load {
// Reads a number field of the record on top into out, reporting a value of the wrong kind.
void read_double(const cls_lua::rec_rd_t& rd, const char* name, double& out);
}  // namespace itm_load
