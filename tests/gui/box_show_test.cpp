// The quantity box over a tab control of four tabs, painted headless from inside its modal run
// and saved as a PNG frame, with read-back checks of the value text and the box's placement.
#include <lua.hpp>

#include "base/lua_sc.h"
#include "gui/box.h"
#include "gui/tabs.h"
#include "wnd_kit.h"

namespace {

// Lays out a window and then each descendant, as a shown dialog is laid out.
void box_show_lay_out(wnd_t* w)
{
    w->layout();
    for (wnd_t* c : w->children)
        box_show_lay_out(c);
}

class BoxShow : public WndRenderKit {
protected:
    void TearDown() override
    {
        trk_update_fn = {};
        script_context().close();
        WndRenderKit::TearDown();
    }
};

TEST_F(BoxShow, QuantityBoxOverFourTabs)
{
    sc_t& sc = script_context();
    sc.lua_ex_t::open();
    ASSERT_EQ(luaL_dostring(sc.L, "s_sel_qty = 'How many'\nok = 'OK'\ncancel = 'Cancel'\n"), 0);

    kit_wnd_t* host = make("host", nullptr, {195, 84, 960, 680});
    host->bg_color = 0xFF3A6EA5;
    _tab_ctrl2_t* tc = ui_new_tab_ctrl2(host, 4);
    for (const char16_t* c : {u"Arms", u"Armour", u"Potions", u"Scrolls"})
        tc->add_page(Str(c), nullptr, nullptr)->bg_color = 0xFF2A4E75;
    tc->select_page(1);
    box_show_lay_out(host);

    std::u16string value_text, bottom, top;
    rect_t box_rect{};
    std::filesystem::path saved;
    int frames = 0;
    app_hooks().layout = [&] {
        wnd_t* t = modal_top();
        auto* d = dynamic_cast<a_dlg_t*>(t);
        if (++frames > 100 || !d) {
            end_modal(modal_quit);
            return;
        }
        if (frames < 2)
            return;
        value_text = d->trk->value_text().view();
        bottom = d->bottom_lbl->text().view();
        top = d->top_lbl->text().view();
        box_rect = d->rect();
        paint();
        saved = save_frame("box_show_trk.png");
        end_modal(modal_ok);
    };
    int32_t value = 30;
    auto fmt = [](int32_t v) { return str_fmt(u"%d of 100 arrows", v); };
    EXPECT_TRUE(z_trk_box(value, 0, 100, 1, fmt, box_default, Str(u"Arrows to buy"), 0x7, {}));
    EXPECT_EQ(value_text, u"30%/100%");
    EXPECT_EQ(top, u"Arrows to buy");
    EXPECT_EQ(bottom, u"30 of 100 arrows");
    EXPECT_EQ(box_rect.w, 512);
    EXPECT_EQ(box_rect.x, (1350 - 512) / 2) << "centred on the screen";
    EXPECT_TRUE(std::filesystem::exists(saved));
}

}  // namespace
