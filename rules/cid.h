// Colour ids: the colours some items come in (bags are drawn and named by colour).
#pragma once

#include <cstdint>
#include <map>

#include "base/text_rec.h"

// Colour id record: key, display name ("s_col_" + key) and colour.
class cid_t : public text_t {
public:
    uint32_t c = 0;  // colour value 0xAARRGGBB

    void clear() override;
};

// Load colour ids: reads "cids" into the colour table (a later entry of an id replaces an earlier one).
void load_cids();
// Colour id get: the record of an id; a shared empty record for an id without one.
const cid_t& cid_get(int32_t id);
// Colour ids table: every record by id.
const std::map<int32_t, cid_t>& cids_table();
// Colour ids reset: empties the table (tests).
void cids_reset();
