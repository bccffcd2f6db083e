// The unit row's name with the real fonts: a long name is cut so that face and name end before the
// level column at 150 pixels (a monster's 16-pixel description place too); a short one is kept.
#include <gtest/gtest.h>

#include <string>

#include "app/font.h"
#include "base/str_test_util.h"
#include "sheets/u_row.h"
#include "support/script_show_kit.h"
#include "units/record/u_unit.h"

namespace u_row_show_test {

class URowShow : public ScriptShowKit {};

// The name as the row shows it.
std::string row_name(const unit_t& u)
{
    const std::string row = u8(mk_u_row(u));
    const size_t at = row.find(u.kind == 1 ? "<c=tw><f=#7>" : "<c=fc_bb><f=#7>") + (u.kind == 1 ? 12 : 15);
    return row.substr(at, row.find("</f></c></t>", at) - at);
}

TEST_F(URowShow, LongNamesAreCutToTheNameColumn)
{
    unit_t u;
    u.kind = 2;
    u.name = Str(u"Bram");
    EXPECT_EQ(row_name(u), "Bram");
    u.name = Str(u"Bartholomew Ironwright of the Seven Hollow Hills");
    ASSERT_GT(font_text_width(u.name, 7), 150) << "the fixture name is wider than the column";
    const std::string cut = row_name(u);
    EXPECT_TRUE(cut.ends_with("...")) << cut;
    EXPECT_EQ(cut.rfind("Bartholom", 0), 0u) << cut;
    EXPECT_LE(font_text_width(str_from_utf8(cut.c_str()), 7), 150 - 40) << cut;
    u.kind = 1;
    const std::string mon = row_name(u);
    EXPECT_LE(font_text_width(str_from_utf8(mon.c_str()), 7), 150 - 40 - 16) << mon;
    EXPECT_LT(mon.size(), cut.size()) << mon;
}

}  // namespace u_row_show_test
