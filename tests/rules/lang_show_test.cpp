// A new unit's language box, painted headless from inside its modal run: the automatic languages
// come ticked and locked, the random picks ticked.
#include <lua.hpp>

#include "base/lua_sc.h"
#include "base/rnd.h"
#include "gui/sel_box.h"
#include "gui/wnd_kit.h"
#include "rules/langs.h"

namespace {

// The selection hooks, the languages, the random seed and the script context are shared by the
// whole program, so they are put back after the test.
class LangShow : public WndRenderKit {
protected:
    void TearDown() override
    {
        sel_hooks_clear();
        langs_reset();
        crt_srand(1);
        script_context().close();
        WndRenderKit::TearDown();
    }
};

TEST_F(LangShow, NewUnitsLanguageBox)
{
    sc_t& sc = script_context();
    // The qualified name calls the base class's open directly and bypasses an override in sc_t.
    sc.lua_ex_t::open();
    std::string data = (test_env::bundled_program_dir() / "text/en/langs.lua").string();
    ASSERT_EQ(luaL_dofile(sc.L, data.c_str()), 0) << data;
    ASSERT_EQ(luaL_dostring(sc.L, "ok = 'OK'\ncancel = 'Cancel'\nchk_all = 'All or none'\n"), 0);
    load_langs();
    crt_srand(3);

    struct item_t {
        int32_t value;
        bool checked, disabled;
    };
    std::vector<item_t> items;
    std::u16string title;
    std::filesystem::path saved;
    int frames = 0;
    // u_init_langs does not return until the box is closed, so the box has to be inspected from
    // this hook, which runs inside the modal loop.
    app_hooks().layout = [&] {
        auto* d = dynamic_cast<chks_dlg_t*>(modal_top());
        // Ends the loop if the box is not on top or stays open too long, so a failure can't hang
        // the test.
        if (++frames > 100 || !d) {
            end_modal(modal_quit);
            return;
        }
        if (frames < 3)
            return;
        title = d->title_text.view();
        for (int32_t i = 0; i < d->list->count(); ++i) {
            li_t* it = d->list->item_at(i);
            // Values are copied, because the items are gone once the box has closed.
            items.push_back({it->value, it->checked(), it->disabled()});
        }
        paint();
        saved = save_frame("lang_show_box.png");
        end_modal(modal_ok);
    };
    const std::vector<int32_t> race_auto{0, 1}, race_ex{-1};
    u_langs_t u;
    // Gives three picks, (16 - 10) / 2. With the two automatic languages that makes the 5 of 5 in
    // the title.
    u.int_init = 16;
    u_init_langs(u, {race_auto, race_ex, {}}, {}, true);

    ASSERT_GE(items.size(), 2u + 3u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(items[i].value, race_auto[i]);
        EXPECT_TRUE(items[i].checked && items[i].disabled) << "automatic: ticked and locked";
    }
    int ticked = 0;
    for (size_t i = 2; i < items.size(); ++i) {
        EXPECT_FALSE(items[i].disabled) << items[i].value;
        ticked += items[i].checked;
    }
    EXPECT_EQ(ticked, 3) << "intelligence 16: three picks";
    EXPECT_EQ(title, u"Languages (5/5)");
    EXPECT_EQ(u.langs.size(), 5u);
    EXPECT_EQ(u.langs[0], 0);
    EXPECT_EQ(u.langs[1], 1);
    EXPECT_TRUE(std::filesystem::exists(saved));
}

}  // namespace
