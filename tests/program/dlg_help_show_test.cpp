// The real start-up, run in-process on a copy of the bundled program folder: a dialog whose help
// text is a script text opens its help box by itself the first time, and not the second.
#include <gtest/gtest.h>

#include <string>

#include "app/run_loop.h"
#include "base/ini.h"
#include "base/utf.h"
#include "business/bus_list.h"
#include "business/bus_ui.h"
#include "gui/dlg.h"
#include "gui/dlg_lv.h"
#include "program/real_start.h"

namespace dlg_help_show_test {

TEST(DlgHelpShow, TheBusinessesHelpOpensOnceByItself)
{
    real_start_t start;
    std::string help_title, help_text, hlp_caption;
    int32_t seen_key = 0;
    bool bus_first = false, bus_again = false;
    int runs = 0;
    start.run([&](int frame) {
        wnd_t* top = modal_top();
        if (auto* box = dynamic_cast<mmo_dlg2_t*>(top); box && runs == 1 && help_title.empty()) {
            help_title = utf8_from_wcs(box->title_text.view());
            hlp_caption = utf8_from_wcs(text_name(u"s_hlp").view());
            help_text = utf8_from_wcs(box->mmo->text().view());
            end_modal(modal_cancel);
            return;
        }
        if (dynamic_cast<buss_dlg_t*>(top)) {
            (runs == 1 ? bus_first : bus_again) = true;
            end_modal(modal_cancel);
            return;
        }
        if (top || frame < 2)
            return;
        if (runs < 2) {
            ++runs;
            buss_dlg_run();
            return;
        }
        seen_key = get_config().get_int(u"s_buss", 0, u"Main");
        app_request_quit();
    });
    EXPECT_FALSE(hlp_caption.empty());
    EXPECT_EQ(help_title, hlp_caption);
    EXPECT_NE(help_text.find("Every business the party owns"), std::string::npos) << help_text;
    EXPECT_TRUE(bus_first && bus_again) << "the dialog itself shows under its help, and again";
    EXPECT_EQ(seen_key, 1) << "the help is recorded as seen";
}

}  // namespace dlg_help_show_test
