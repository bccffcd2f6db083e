// Weapon lists of proficiency feats: only kind 1, category and group filters (0 any) in table
// order, "s_none" when nothing matches, always closed by ". ".
#include <gtest/gtest.h>

#include <string>

#include "base/lua_test_util.h"
#include "base/utf.h"
#include "items/itm.h"
#include "items/itm_base_tbl.h"
#include "items/wpn_list_txt.h"
#include "itm_fixture.h"

namespace {

class WpnListTxtTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        itm_base_reset();
        itm_db_clear();
        // Each built-in weapon named by its key, so the lists read as the table's rows.
        std::string items = "s_none = { n = \"nothing\" } items = {";
        for (const itm_base_w_row_t& r : itm_base_w_rows())
            items += " [" + std::to_string(r.id) + "] = { n = \"" + r.key + "\" },";
        ASSERT_TRUE(run((items + " }").c_str()));
    }
    void TearDown() override
    {
        itm_base_reset();
        itm_db_clear();
        LuaTest::TearDown();
    }
};

TEST_F(WpnListTxtTest, FiltersInTableOrder)
{
    struct row_t {
        int32_t kind, cat, grp;
        const char* want;
    };
    const row_t rows[] = {
        {1, 1, 6, "club_s, mace_s, mace_m, mstar. "},  // simple maces and clubs, martial ones left out
        {1, 2, 9, "halberd. "},                         // one weapon: no separator
        {1, 0, 7, "staff. "},                           // any category
        {1, 1, 2, "nothing. "},                         // no simple heavy blade: "s_none"
        {2, 1, 6, ""},                                  // other kinds give nothing
        {0, 0, 0, ""},
    };
    for (const row_t& r : rows)
        EXPECT_EQ(utf8_from_wcs(mk_wpn_list_txt(r.kind, r.cat, r.grp).view()), r.want)
            << r.kind << " " << r.cat << " " << r.grp;
    const std::vector<int32_t> ids = wpn_tpl_ids();
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), 1) << "natural weapons lead the table";
}

}  // namespace
