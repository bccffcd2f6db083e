// Window factories and the split button: sizes, docking styles, the dice row's order, the spacer
// sizes from pictures, and the split button's commands reaching the owner by sender.
#include "gui/ctl_fact.h"
#include "wnd_kit.h"

namespace {

class CtlFact : public WndRenderKit {};

TEST_F(CtlFact, FactoriesSizesAndStyles)
{
    wnd_t* own = ui_new_fill_panel(nullptr, 0);
    struct {
        const char* name;
        wnd_t* w;
        uint32_t style;
        int32_t wd, ht;
    } rows[] = {
        {"top bar", ui_new_top_bar(own, 30, 0xFF000000), 0x408000, -1, 30},
        {"bottom bar", ui_new_bottom_bar(own, 20, 0), 0x420000, -1, 20},
        {"left bar", ui_new_left_bar(own, 40, 0), 0x804000, 40, -1},
        {"right bar", ui_new_right_bar(own, 50, 0), 0x810000, 50, -1},
        {"top gap", ui_new_top_gap(own), 0x408000, -1, 0},
        {"tint spacer", ui_new_tint_spacer(own, 0, 12), 0, 12, 12},
        {"vsep", ui_new_vsep(own, 0), 0, 4, 64},
        {"image spacer", ui_new_img_spacer(own, u"ui/sep", 0x300, 0), 0, -1, 2},
        {"pad panel", ui_new_pad_panel(own, 0, 100, 60, 5, 3, 0), 0, 100, 60},
        {"label", ui_new_lbl_sized(own, 0, 70, 20), 0, 70, 20},
    };
    // A width or height of -1 in the table means that the size is not checked for that row.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.w->style, r.style);
        if (r.wd >= 0) {
            EXPECT_EQ(r.w->w, r.wd);
        }
        if (r.ht >= 0) {
            EXPECT_EQ(r.w->h, r.ht);
        }
    }
    // Index 8 is the pad panel, so rows added to the table above it would shift these two checks.
    // Its single padding of 5 goes to all four sides, and 3 is the spacing.
    EXPECT_EQ(rows[8].w->pad, (sides_t{5, 5, 5, 5}));
    EXPECT_EQ(rows[8].w->spacing, 3);
    EXPECT_EQ(ui_new_overlay(1, 2, 3, 4)->z(), z_overlay);
    mmo_t* m = ui_new_mmo_ex(own, 0x800000, 200, {1, 2, 3, 4}, {5, 6, 7, 8}, nullptr);
    EXPECT_EQ(m->w, 200);
    // The first set of sides is the padding around the text and the second is the margin. Distinct
    // numbers would expose a swap.
    EXPECT_EQ(m->text_pad, (sides_t{1, 2, 3, 4}));
    EXPECT_EQ(m->margin, (sides_t{5, 6, 7, 8}));
}

TEST_F(CtlFact, DiceRowOrderAndSplitButtonCommands)
{
    wnd_t* own = ui_new_fill_panel(nullptr, 0);
    btn_t* dice = nullptr;
    _edt_t* e = ui_new_edt_rd_row(&dice, own, Str(u"Name"), 200, 0, 0x10000, 0);
    ASSERT_NE(dice, nullptr);
    wnd_t* row = e->parent;
    // The total width of 200 is shared with the button, which leaves 168 for the field.
    EXPECT_EQ(e->w, 168);
    EXPECT_EQ(row->children.front(), dice) << "docked right, the button goes outermost";
    // Each call overwrites dice, so from here it is the second row's button. With 0 in place of
    // the docking style the field comes first and the button follows it.
    _edt_t* e2 = ui_new_edt_rd_row(&dice, own, Str(u"Name"), 200, 10, 0, 0);
    EXPECT_EQ(e2->parent->children.front(), e2);
    EXPECT_EQ(dice->rel_rect().x, 214);

    kit_wnd_t* owner = make("own", nullptr, {0, 0, 400, 300});
    _cb_btn_t* cb = ui_new_cb_btn(owner, 0, 32);
    EXPECT_EQ(cb->w, 56);
    EXPECT_EQ(cb->h, 32);
    EXPECT_EQ(cb->arrow->style, 0x10000u);
    EXPECT_EQ(cb->arrow->rel_rect().y, 8);
    EXPECT_EQ(cb->main->icon_size, 16);
    // Both halves send the owner the same UI_COMMAND, so the sender is what tells them apart.
    wnd_t* seen = nullptr;
    owner->script = [&](kit_wnd_t&, const ui_msg_t& msg, wnd_t* sender) {
        if (msg.code == UI_COMMAND)
            seen = sender;
        return false;
    };
    // Sends the command straight from the part, without a mouse click, to check how it is passed
    // on to the owner.
    cb->arrow->notify({UI_COMMAND, cb->arrow->id});
    EXPECT_EQ(seen, cb->arrow);
    cb->main->notify({UI_COMMAND, cb->main->id});
    EXPECT_EQ(seen, cb->main);
    cb->set_content(Str(u"Go"), nullptr, Str(u"main tip"), Str(u"arrow tip"));
    EXPECT_EQ(cb->main->mtext.text(), Str(u"Go"));
    EXPECT_EQ(cb->arrow->tip_text, Str(u"arrow tip"));
}

}  // namespace
