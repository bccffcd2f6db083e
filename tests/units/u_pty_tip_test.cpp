// Tests of the party tip window: built once, shown with its text, hidden by clicks and keys, and
// forgotten when the toolkit destroys it.
#include "units/ui/u_pty_tip.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/draw.h"
#include "gui/lv.h"
#include "support/test_env.h"
#include "gui/wnd_kit.h"
#include "units/make/u_recruits.h"
#include "units/record/u_unit.h"

namespace {

class PtyTipTest : public WndKit {};

TEST_F(PtyTipTest, ShownOnceHiddenByInputAndForgottenWhenDestroyed)
{
    EXPECT_FALSE(pty_tip_visible());
    pty_tip_show(Str(u"Camp here?"));
    EXPECT_TRUE(pty_tip_visible());
    const size_t windows = ui_wnd_count();
    pty_tip_show(Str(u"Again"));
    EXPECT_EQ(ui_wnd_count(), windows) << "built once";

    const struct {
        uint32_t code;
        bool hides;
    } rows[] = {{0xA00B, false}, {0xA00C, true}, {0xA011, true}, {0xA012, false},
                {0xA014, false}, {0xA015, true}, {0xA016, true}, {0xA017, false}};
    for (const auto& r : rows) {
        pty_tip_show(Str(u"Tip"));
        pty_tip_input(ui_msg_t{r.code});
        EXPECT_EQ(pty_tip_visible(), !r.hides) << std::hex << r.code;
    }

    ui_destroy_all();
    EXPECT_FALSE(pty_tip_visible()) << "no dangling window";
    pty_tip_input(ui_msg_t{0xA00C});
}

// The tip's background is drawn as a framed picture, eight pixels beyond the window on every side,
// as the note window's is; its picture is one the program folder holds.
TEST_F(PtyTipTest, TheBackgroundIsAFramedPictureBeyondTheWindow)
{
    EXPECT_TRUE(std::filesystem::exists(test_env::bundled_program_dir() / "gfx/ui/stip_bg.png"));
    pty_tip_show(Str(u"Camp here?"));
    const wnd_t* tip = nullptr;
    for (const wnd_t* w : ui_desktop_wnd().children)
        if (w->z() == z_overlay && w->mtext.text() == Str(u"Camp here?"))
            tip = w;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->skin_out, (sides_t{8, 8, 8, 8}));
    EXPECT_EQ(tip->skin_mode, skin_9);
    ui_destroy_all();
}

TEST_F(PtyTipTest, TheRecruitListShowsMadeRecruitsWithTheirIndex)
{
    ASSERT_TRUE(rec_resize(4));
    for (int32_t i : {1, 3}) {
        rec_seed_set(i, 10 + i);
        recs()[static_cast<size_t>(i)].unit = std::make_unique<unit_t>();
        recs()[static_cast<size_t>(i)].unit->name = Str(u"Wren");
    }
    rec_seed_set(2, 12);
    lv_t* lv = ui_new_lv(&ui_desktop_wnd(), nullptr, 0, 300, 0);
    rec_list(*lv, {3, 2, 1, 0, 9});
    ASSERT_EQ(lv->items.size(), 2u) << "only made recruits of valid slots";
    EXPECT_EQ(lv->items[0]->value, 3);
    EXPECT_EQ(lv->items[1]->value, 1);
    rec_list(*lv, {1});
    EXPECT_EQ(lv->items.size(), 1u) << "refilled, not appended";
    rec_clear_all();
}

}  // namespace
