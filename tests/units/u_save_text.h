// The save form of a unit as text, for comparing saves in tests.
#pragma once

#include <string>

#include "base/kv_doc.h"
#include "base/utf.h"
#include "units/record/u_unit.h"

// Save text: the unit written to a document, as UTF-8.
inline std::string save_text(const unit_t& u)
{
    kv_doc_t doc;
    u.write(doc);
    return utf8_from_wcs(doc.out.view());
}
