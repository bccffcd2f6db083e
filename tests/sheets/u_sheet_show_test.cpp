// The unit sheet's sections laid out with the bundled fonts at the width of the battle's side panel.
#include <gtest/gtest.h>

#include <set>

#include "app/mtxt_text.h"
#include "party_dlg_kit.h"
#include "sheets/u_sheet.h"
#include "units/stats/u_stat_q.h"

namespace u_sheet_show_test {

class USheetShow : public PartyDlgKit {};

// The abilities' line (the section shut, as Alt shows it) keeps its six scores beside the heading:
// in the side panel's room it is one line, never broken between numbers.
TEST_F(USheetShow, TheAbilitiesLineStaysOneLineInTheSidePanel)
{
    // The room of the side panel's text: 320 less its margins, the section tabs and the scroll bar.
    constexpr int32_t room = 224;
    for (int32_t bld : {1, 5, 8, 11}) {
        SCOPED_TRACE(bld);
        std::unique_ptr<unit_t> u = pc(bld, "Ada", 5);
        ASSERT_NE(u, nullptr);
        for (int32_t i = 0; i < 6; ++i)
            u->drv[size_t(drv_abi + i)] = 18;  // two digits each: the widest common line
        const Str sect = mk_u_abis_sect(*u, 0);
        const sz_t one = measure_markup(sect, 0, 0, mtxt_unlimited, mtxt_unlimited);
        const sz_t in_room = measure_markup(sect, 0, 0, room, mtxt_unlimited);
        EXPECT_LE(one.w, room) << u8(sect);
        EXPECT_EQ(in_room.h, one.h) << "the line breaks in the panel: " << u8(sect);
    }
}

}  // namespace u_sheet_show_test
