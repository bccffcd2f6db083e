// Bars and tool bars: factory sizes and insets, fitting to items, captions, tool button places.
#include <gtest/gtest.h>

#include "app/tex.h"
#include "gui/bar.h"
#include "gui/tool_bar.h"
#include "wnd_kit.h"

namespace {

// Builds bars through their factory functions and a tool bar by hand, then compares sizes, insets
// and item rectangles with worked numbers. The two table-driven bar cases share one order: create,
// check the bare geometry, add items and refresh, check that the size held, destroy. Expected
// values depend on orientation, so a vertical bar swaps the roles of width and height. The fixture
// adds nothing of its own to the render kit.
class BarTest : public WndRenderKit {};

TEST_F(BarTest, ButtonBarsCentreIconsByIntegerHalves)
{
    struct Case {
        const char* name;
        bool vertical;
        int32_t icon, iw, ih, count;
        int32_t w, h, side, top, item_w, item_h;
    };
    // Insets are (cell - icon) / 2 rounded down, and an item is the icon plus both insets. A 47
    // cell with a 32 icon gives 15 / 2 = 7 and 32 + 14 = 46, while the bar is still 2 * 47 = 94
    // long, two pixels more than its items.
    const Case cases[] = {
        {"three 48 x 48 in a column", true, 32, 48, 48, 3, 48, 144, 8, 8, 48, 48},
        {"odd item loses the remainder pixel", false, 32, 47, 47, 2, 94, 47, 7, 7, 46, 46},
        {"wide items: side and top insets differ", false, 32, 48, 40, 3, 144, 40, 8, 4, 48, 40},
        {"odd width only, in a column", true, 16, 21, 20, 2, 21, 40, 2, 2, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar_t* b = c.vertical ? ui_new_vbtn_bar(nullptr, 0, c.icon, c.iw, c.ih, c.count)
                              : ui_new_btn_bar(nullptr, 0, c.icon, c.iw, c.ih, c.count);
        EXPECT_EQ(b->w, c.w);
        EXPECT_EQ(b->h, c.h);
        EXPECT_EQ(b->inset_l, c.side);
        EXPECT_EQ(b->inset_r, c.side);
        EXPECT_EQ(b->inset_t, c.top);
        EXPECT_EQ(b->inset_b, c.top);
        EXPECT_EQ(b->item_w, c.item_w);
        EXPECT_EQ(b->item_h, c.item_h);
        EXPECT_EQ(b->lay->gap_x, 0);
        EXPECT_EQ(b->lay->gap_y, 0);
        EXPECT_EQ(b->ex_style, c.vertical ? bar_ls_v : bar_ls_h);
        EXPECT_FALSE(b->has_style(ws_auto_w | ws_auto_h));
        if (c.vertical) {
            EXPECT_EQ(b->tip_mode, 3);
        }
        // The items stack edge to edge along the bar.
        for (int i = 0; i < c.count; ++i)
            add_icon_item(b, u"ui/z_hot", Str(), 1);
        b->refresh();
        rect_t last = b->item_rect(c.count - 1);
        rect_t first = b->item_rect(0);
        int32_t step = c.vertical ? last.y - first.y : last.x - first.x;
        // Measured from the first item to the last, so it spans count - 1 items: 2 * 48 = 96 for
        // the column of three, and 46, not 47, for the odd pair.
        EXPECT_EQ(step, (c.count - 1) * (c.vertical ? c.item_h : c.item_w));
        EXPECT_EQ(b->w, c.w) << "a factory bar keeps its size";
        EXPECT_EQ(b->h, c.h);
        ui_destroy_wnd(b);
    }
}

TEST_F(BarTest, SelectionBarsTakeTheirItemSizeAndKeepItUntilFitted)
{
    struct Case {
        const char* name;
        bar_t* (*make)(wnd_t*, uint32_t, wnd_t*);
        bool vertical;
        int32_t size;
        int32_t tip_mode;
    };
    const Case cases[] = {
        {"20", ui_new_sel_bar20, false, 20, 0}, {"40", ui_new_sel_bar40, false, 40, 0},
        {"48", ui_new_sel_bar48, false, 48, 0}, {"v40", ui_new_vsel_bar40, true, 40, 2},
        {"v96", ui_new_vsel_bar96, true, 96, 2},
    };
    wnd_t* owner = &ui_desktop_wnd();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar_t* b = c.make(nullptr, 0, owner);
        EXPECT_EQ(b->ex_style, c.vertical ? bar_ls_v : bar_ls_h);
        // Only the size across the bar is tied to the item size here; the length along it is
        // checked after fitting.
        EXPECT_EQ(c.vertical ? b->w : b->h, c.size);
        EXPECT_EQ(b->item_w, c.size);
        EXPECT_EQ(b->item_h, c.size);
        EXPECT_EQ(b->inset_l + b->inset_r + b->inset_t + b->inset_b, 0);
        EXPECT_EQ(b->lay->gap_x + b->lay->gap_y, 0);
        EXPECT_EQ(b->tip_mode, c.tip_mode);
        EXPECT_EQ(b->buddy, owner);
        EXPECT_EQ(b->hot_frame_skin, get_texture(Str(u"ui/z_hot")));
        EXPECT_EQ(b->sel_frame_skin, get_texture(Str(u"ui/z_sel_y")));
        // Needed because the comparison above would also pass if the texture failed to load and
        // both sides were null.
        ASSERT_NE(b->sel_frame_skin, nullptr);

        int32_t w0 = b->w, h0 = b->h;
        for (int i = 0; i < 5; ++i)
            add_icon_item(b, u"ui/z_hot", Str(), 1);
        b->refresh();
        EXPECT_EQ(b->w, w0) << "adding items does not resize a factory bar";
        EXPECT_EQ(b->h, h0);
        // Five items of the 20 bar make it 100 long, while its size across has to stay 20.
        b->fit_to_items(-1);
        EXPECT_EQ(c.vertical ? b->h : b->w, 5 * c.size) << "fitting does";
        EXPECT_EQ(c.vertical ? b->w : b->h, c.size);
        ui_destroy_wnd(b);
    }
}

TEST_F(BarTest, ItemSizeOfAnExistingBarFollowsItsOrientation)
{
    bar_t* v = ui_new_lv_bar(nullptr, 0, nullptr, false);
    // Kept because the length from the factory must survive: a new item size sets only the width
    // of a vertical bar, and only the height of the horizontal one below.
    int32_t vh = v->h;
    set_bar_item_size(v, 30);
    EXPECT_EQ(v->w, 30);
    EXPECT_EQ(v->h, vh);
    EXPECT_EQ(v->inset_t, 0);
    EXPECT_EQ(v->lay->gap_y, 0);
    bar_t* h = ui_new_hlv_bar(nullptr, 0, nullptr);
    int32_t hw = h->w;
    set_bar_item_size(h, 30);
    EXPECT_EQ(h->h, 30);
    EXPECT_EQ(h->w, hw);
    EXPECT_EQ(h->item_w, 30);
}

TEST_F(BarTest, ShowingCaptionsSwapsTheCaptionBitsOnly)
{
    bar_t* b = ui_new_vsel_bar40(nullptr, 0, nullptr);
    bar_show_captions(b);
    // Compared as a whole value, so any other style bit lost or added on the way fails too.
    EXPECT_EQ(b->ex_style, (bar_ls_v & ~lvs_no_captions) | lvs_caption_all);
    EXPECT_EQ(b->text_flags, 3);
    EXPECT_TRUE(b->is_vertical());
}

TEST_F(BarTest, ToolButtonsStackInAColumnAndTakeTheirIdOnlyWhenAsked)
{
    for (bool ids : {false, true}) {
        SCOPED_TRACE(ids);
        auto bar = std::make_unique<tool_bar_t>();
        rect_t r{40, 60, 32, 32};
        ui_setup_wnd(bar.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        // The moved pointer hands over ownership, so from here the window is reached through the
        // raw pointer and ended by ui_destroy_wnd.
        tool_bar_t* t = ui_create_reg(std::move(bar));
        t->pad = {1, 1, 4, 2};
        t->ex_style = tbx_column | (ids ? tbx_id_result : 0);
        t->set_btn_size(24, 20);
        int32_t width = t->w;
        std::vector<tool_btn_t*> btns;
        for (int i = 0; i < 4; ++i) {
            btns.push_back(t->add_btn(nullptr, 7 + i, 0, 0, 0));
            // Top and bottom pads of 4 and 2, 20 for each button and 2 between neighbours: 26, 48,
            // 70, then 92. The height must be right straight after each add, before any layout.
            EXPECT_EQ(t->h, 4 + 2 + (i + 1) * 20 + i * 2) << "after " << i + 1 << " buttons";
            EXPECT_EQ(t->w, width);
        }
        t->layout();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // The window starts at y 60, so after layout the buttons stand at 64, 86, 108 and 130.
            EXPECT_EQ(btns[size_t(i)]->y, 60 + 4 + i * (20 + 2));
            EXPECT_EQ(btns[size_t(i)]->h, 20);
            // Checks both ways: with the flag the result equals the id, and without it the result
            // must differ from the id.
            EXPECT_EQ(btns[size_t(i)]->result == 7 + i, ids);
        }
        ui_destroy_wnd(t);
    }
}

}  // namespace
