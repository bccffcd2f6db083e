// Shared by the fuzz targets that read units: a unit's save text must read back to the same text.
#pragma once

#include "base/kv_doc.h"
#include "units/record/u_unit.h"

// Unit text stable: writes the unit, reads the text into a fresh unit and writes that; true when
// both texts agree.
inline bool unit_text_stable(const unit_t& u)
{
    kv_doc_t first;
    u.write(first);
    kv_doc_t again;
    again.parse_text(first.out);
    unit_t r;
    r.read(again);
    kv_doc_t second;
    r.write(second);
    return first.out == second.out;
}
