// Item test helpers: templates placed straight into the database (dropped again afterwards), and
// an item's saved fields as one comparable text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/utf.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_db.h"

// Item database test: starts and ends with an empty database.
class ItmDbTest : public ::testing::Test {
protected:
    void SetUp() override { itm_db_clear(); }
    void TearDown() override { itm_db_clear(); }
    // Places a template of a type and sub-type under id; returns it for more fields.
    static itm_t& put(int32_t id, int32_t t, int32_t sub = 0)
    {
        itm_t& tp = itm_db().by_id[id];
        tp.t = t;
        tp.sub = sub;
        return tp;
    }
};

// Item text of an item as a narrow string, for failure messages that show every saved field.
inline std::string itm_str(const itm2_t& it)
{
    Str s;
    item_text(it, s);
    return utf8_from_wcs(s.view());
}
