// Miscellaneous site encounters: the records behind every skill attempt ("misc_encs") and the
// weights of the small-site events ("misc_wsite_enc_rates"), read once at start-up.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "base/str.h"
#include "base/text_rec.h"

// Miscellaneous encounter: what starts the attempt, what ends it, its loot and its log lines.
class misc_enc_t : public text_t {
public:
    int32_t op = 0;       // skill operation an attempt starts with
    int32_t succ_if = 0;  // outcome bits that, all present, make it succeed
    int32_t fail_if = 0;  // outcome bits that, all present, make it fail (0: never)
    StrA loot;            // "rd_treasure", "rd_cmn_res", an item-spec list, or empty
    Str start_s;          // log line at the start (empty: none)
    Str succ_s;           // log line on success
    Str fail_s;           // log line on failure

    // Destroy and delete: the records belong to their table, so this only empties the record.
    void dtor_delete() { clear(); }
    // Clear: every text emptied, the numbers 0.
    void clear() override;
};

// Load miscellaneous encounters: "misc_wsite_enc_rates", then "misc_encs" and the sorted ids.
void load_misc_encs();
// Miscellaneous encounters clear: empties the table, the id list and the rates (tests, reloads).
void misc_encs_clear();
// Miscellaneous encounter by id: the record, or the one shared empty record.
const misc_enc_t& misc_enc_by_id(int32_t id);
// Miscellaneous encounter ids, ascending (an id read twice is listed twice).
const std::vector<int32_t>& misc_enc_ids();
// Site encounter rates: pairs of an event kind and its weight.
const std::vector<int32_t>& misc_wsite_enc_rates();
