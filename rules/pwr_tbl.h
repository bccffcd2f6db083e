// Inside of the power table, shared by its loader and its queries.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "rules/pwr.h"

namespace pwr_tbl {

// Slots by id; empty until a record is made there.
extern std::vector<std::unique_ptr<Pwr>> slots;
// Powers by handler number, in loading order.
extern std::map<int32_t, std::vector<int32_t>> by_func;
// Table changed: the key indexes are built again on the next look-up.
void changed();

// Id list: a Lua global and the list it fills.
struct id_list_t {
    const char* global;
    std::vector<int32_t>* list;
};
// Id lists: the 29 lists in reading order.
const std::vector<id_list_t>& id_lists();

}  // namespace pwr_tbl
