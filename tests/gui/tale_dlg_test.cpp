// The tale dialog driven inside its own modal run: pages turned by the buttons, the Space key and a
// click on the text, the page buttons hidden for one page, the picture of the text, the standard
// buttons of the call; and the frame of a three-page tale.
#include <lua.hpp>

#include "app/run_loop.h"
#include "base/lua_sc.h"
#include "base/str_test_util.h"
#include "gui/tale_dlg.h"
#include "wnd_kit.h"

namespace {

class TaleDlgTest : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        sc_t& sc = script_context();
        sc.lua_ex_t::open();
        ASSERT_EQ(luaL_dostring(sc.L, "s_prev_pg = 'Back'\ns_next_pg = 'On'\n"), 0);
        app_hooks().layout = [this] {
            if (++frames > 300) {
                end_modal(modal_quit);
                return;
            }
            if (auto* d = dynamic_cast<tale_dlg_t*>(modal_top()); d && script)
                script(d);
        };
    }
    void TearDown() override
    {
        script_context().close();
        WndRenderKit::TearDown();
    }

    // What the dialog shows after its frame update.
    struct seen_t {
        int32_t page;
        bool prev_shown, next_shown, prev_on, next_on;
        std::string text;
    };
    static seen_t seen(tale_dlg_t* d)
    {
        d->update();
        return {d->page, d->prev_btn->shown(), d->next_btn->shown(), !d->prev_btn->has_style(ws_disabled),
                !d->next_btn->has_style(ws_disabled), u8(d->text->text())};
    }

    std::function<void(tale_dlg_t*)> script;  // per-frame script of the running dialog
    int frames = 0;                           // frames run so far
};

TEST_F(TaleDlgTest, PagesTurnByButtonsSpaceAndTextClampedAtBothEnds)
{
    std::vector<seen_t> steps;
    std::string pic;
    script = [&](tale_dlg_t* d) {
        pic = d->pic->img ? "set" : "none";
        steps.push_back(seen(d));
        click_wnd(d->prev_btn);  // at page 0: refused, disabled
        steps.push_back(seen(d));
        click_wnd(d->next_btn);
        steps.push_back(seen(d));
        key(' ');
        steps.push_back(seen(d));
        click_wnd(d->text);  // next is off on the last page: the click on the text does nothing
        d->turn(1);          // and a turn past the end stays on it
        steps.push_back(seen(d));
        click_wnd(d->prev_btn);
        steps.push_back(seen(d));
        click_wnd(d->text);
        steps.push_back(seen(d));
        end_modal(modal_cancel);
    };
    EXPECT_EQ(tale_show(Str(u"{ilu=camp}First{p}Second{p}Third"), df_ok), modal_cancel);
    EXPECT_EQ(pic, "set");
    EXPECT_EQ(u8(tale_dlg()->tale.illustration), "ilus/camp");
    const std::vector<std::tuple<int32_t, bool, bool, std::string>> want{
        // page, prev on, next on, text
        {0, false, true, "First"}, {0, false, true, "First"}, {1, true, true, "Second"}, {2, true, false, "Third"},
        {2, true, false, "Third"}, {1, true, true, "Second"}, {2, true, false, "Third"},
    };
    ASSERT_EQ(steps.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].page, std::get<0>(want[i]));
        EXPECT_TRUE(steps[i].prev_shown && steps[i].next_shown);
        EXPECT_EQ(steps[i].prev_on, std::get<1>(want[i]));
        EXPECT_EQ(steps[i].next_on, std::get<2>(want[i]));
        EXPECT_EQ(steps[i].text, std::get<3>(want[i]));
    }
}

TEST_F(TaleDlgTest, OnePageHidesThePageButtonsAndTheCallersButtonsEndIt)
{
    seen_t one{};
    std::vector<std::string> std_btns;
    script = [&](tale_dlg_t* d) {
        one = seen(d);
        std_btns.clear();
        for (btn_t* b : d->std_btns)
            std_btns.push_back(std::to_string(b->result));
        click_wnd(d->ok_btn);
    };
    EXPECT_EQ(tale_show(Str(u"Shall we {who=x} fight?"), df_atk_cancel), modal_ok);
    EXPECT_EQ(one.page, 0);
    EXPECT_FALSE(one.prev_shown);
    EXPECT_FALSE(one.next_shown);
    EXPECT_EQ(one.text, "Shall we {who=x} fight?");
    EXPECT_EQ(std_btns, (std::vector<std::string>{"-2", "-1"}));
    EXPECT_FALSE(tale_dlg()->pic->img) << "no picture placeholder, no picture";

    // The same dialog again, with another button set.
    tale_dlg_t* first = tale_dlg();
    script = [&](tale_dlg_t* d) {
        EXPECT_EQ(d, first);
        EXPECT_EQ(d->std_btns.size(), 1u);
        click_wnd(d->std_btns.front());
    };
    EXPECT_EQ(tale_show(Str(u"Done."), df_ok), modal_ok);
}

TEST_F(TaleDlgTest, ThreePageTaleWithAPictureIsDrawn)
{
    bool drawn = false;
    script = [&](tale_dlg_t* d) {
        show_ground_scene_t ground;
        ground.draw();
        wnd_tree().update_tree(&ui_desktop_wnd());
        wnd_tree().draw_tree(&ui_desktop_wnd());
        save_frame("tale_three_pages.png");
        drawn = d->pic->img != nullptr && d->next_on();
        end_modal(modal_ok);
    };
    tale_show(Str(u"{ilu=camp}<c=ty>The camp</c>\nSmoke rises over the hill where the caravan stopped. "
                  u"Nobody answers the call.{p}Tracks lead north.{p}The end."),
              df_atk_cancel);
    EXPECT_TRUE(drawn);
}

}  // namespace
