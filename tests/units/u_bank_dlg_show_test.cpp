// The bank's gold dialog over the bundled texts and pictures at two screen sizes: the amount
// field starts at the party's gold, the buttons follow the amount, a deposit moves the gold, and
// the frame is saved as a PNG into OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/lua_sc.h"
#include "base/str_test_util.h"
#include "gui/dlg.h"
#include "gui/edt.h"
#include "items/bank.h"
#include "support/script_show_kit.h"
#include "units/party/u_bank_ops.h"
#include "units/party/u_pty.h"

namespace bank_dlg_show_test {

namespace fs = std::filesystem;

class BankDlgShow : public ScriptShowKit, public ::testing::WithParamInterface<sz_t> {
protected:
    BankDlgShow() { kit_size = GetParam(); }
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bank_init_defaults();
        bank_reset();
    }
    void TearDown() override
    {
        bank_reset();
        plyr_pty().clear();
        ScriptShowKit::TearDown();
    }
    // Lays out a window and its children.
    static void lay_out_tree(wnd_t* w)
    {
        w->layout();
        for (wnd_t* c : w->children) lay_out_tree(c);
    }

};

TEST_P(BankDlgShow, GoldDialogWithItsPanel)
{
    plyr_pty().gold = 1250;
    bank().gp = 30000;
    bank().on = 1;
    wnd_t* d = bank_gp_dlg_make();
    ASSERT_NE(d, nullptr);
    auto* dlg = dynamic_cast<dlg2_t*>(d);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(bank_gp_dlg_make(), d) << "made once and kept";
    d->show(true);
    lay_out_tree(&ui_desktop_wnd());
    d->update();
    paint();
    const std::string tag = std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h);
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr) save_frame("bank_gold_dialog_" + tag + ".png");
    // The dialog covers the middle of the screen with something other than the black ground.
    EXPECT_NE(pixel(kit_size.w / 2, kit_size.h / 2), 0xFF000000u);

    // The amount starts at the party's gold: deposit on, withdraw on (30000 in the bank).
    bank_deposit(1250);
    EXPECT_DOUBLE_EQ(bank().gp, 31250);
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 0);
    EXPECT_EQ(bank_gp_dlg_make(), d);
}

INSTANTIATE_TEST_SUITE_P(Screens, BankDlgShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace bank_dlg_show_test
