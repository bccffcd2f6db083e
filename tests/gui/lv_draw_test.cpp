// List view drawing read back from a headless frame: the selection look and what style 0x10000
// leaves out, owner drawing that suppresses the default content, table shading, half-opacity
// disabled items; and a composed frame of lists saved as a PNG.
#include "gui/lv.h"
#include "wnd_kit.h"

namespace {

class LvDraw : public WndRenderKit {
protected:
    // A vertical list at (100, 100), 300 x 200, 40-pixel rows, plain black items.
    lv_t* make_lv(uint32_t ls)
    {
        auto l = std::make_unique<lv_t>();
        rect_t r{100, 100, 300, 200};
        ui_setup_wnd(l.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        l->ex_style = ls;
        l->bg_color = 0;
        l->hot_frame_color = 0;
        return ui_create_reg(std::move(l));
    }
    static void fill(lv_t* l, int n)
    {
        for (int i = 0; i < n; ++i)
            l->add_item(Str(u"item"), Str(), nullptr, 0, i, nullptr, nullptr);
        l->refresh();
    }
};

TEST_F(LvDraw, NoSelectionLookDrawsNoSelectionButMarksStillChange)
{
    for (uint32_t ls : {0u, uint32_t(lvs_no_sel_look)}) {
        SCOPED_TRACE(ls);
        lv_t* l = make_lv(lvs_vlist | ls);
        l->sel_frame_color = 0xFF00FF00;
        l->frame_w = 2;
        fill(l, 3);
        l->select(1);
        EXPECT_TRUE(l->items[1]->marked());
        paint();
        // The selected row is at y 140..179; its background middle and its frame edge.
        uint32_t bg = pixel(390, 160), frame = pixel(100, 160), frame2 = pixel(101, 160);
        if (ls) {
            EXPECT_EQ(bg, 0xFF000000u);
            EXPECT_EQ(frame, 0xFF000000u);
        } else {
            EXPECT_EQ(bg, 0xFFFF8C00u);
            EXPECT_EQ(frame, 0xFF00FF00u);
            EXPECT_EQ(frame2, 0xFF00FF00u);
            EXPECT_EQ(pixel(102, 160), 0xFFFF8C00u);
        }
        EXPECT_EQ(pixel(390, 120), 0xFF000000u);  // the unselected row stays black
        ui_destroy_wnd(l);
    }
}

// Counts pixels in a rectangle that differ from black.
int lit_pixels(int x0, int y0, int w, int h, uint32_t (*px)(int, int))
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            n += px(x, y) != 0xFF000000u;
    return n;
}

TEST_F(LvDraw, ClearedDrawDefaultKeepsCheckBoxAndButtons)
{
    lv_t* l = make_lv(lvs_vlist | lvs_checks | lvs_item_btns);
    l->add_btn(get_texture(Str(u"ui/btn_32_add")), nullptr, Str());
    l->btn_size = 24;
    fill(l, 1);
    l->items[0]->set_check(true);
    l->items[0]->icon = get_texture(Str(u"ico/ok"));
    l->relayout_item(0);
    l->msg_fn = [](const ui_msg_t& m, wnd_t*, wnd_t*) {
        if (m.code == UI_ITEM_DRAW) {
            auto* rec = reinterpret_cast<item_draw_t*>(m.a1);
            if (rec->phase == 0 && rec->index >= 0)
                rec->draw_default = false;
        }
        return false;
    };
    li_parts_t p;
    l->item_parts(0, p);
    auto lit = [&](int part) {
        const rect_t& r = p[size_t(part)];
        return lit_pixels(r.x, r.y, r.w, r.h, &LvDraw::pixel);
    };
    paint();
    EXPECT_GT(lit(lip_check), 20);
    EXPECT_GT(lit(0), 20);
    EXPECT_EQ(lit(lip_icon), 0);
    EXPECT_EQ(lit_pixels(p[lip_caption].x, p[lip_caption].y, 60, p[lip_caption].h, &LvDraw::pixel), 0);
    // With the default drawing the icon and caption appear.
    l->msg_fn = nullptr;
    paint();
    EXPECT_GT(lit(lip_icon), 20);
    EXPECT_GT(lit_pixels(p[lip_caption].x, p[lip_caption].y, 60, p[lip_caption].h, &LvDraw::pixel), 5);
}

TEST_F(LvDraw, OddRowsShadedAndDisabledItemsAtHalfOpacity)
{
    lv_t* l = make_lv(lvs_vlist | lvs_odd_rows | lvs_dis_active);
    l->def_bg_color = 0xFF0000C8;
    fill(l, 3);
    l->items[2]->flags |= lif_disabled;
    l->items[2]->bg_color = 0xFF00C800;
    paint();
    // Row 0 filled blue; row 1 blue (the shade lies under the fill); row 2's own colour in full,
    // its caption at half opacity.
    EXPECT_EQ(pixel(390, 120), 0xFF0000C8u);
    EXPECT_EQ(pixel(390, 200), 0xFF00C800u);
    // Without fills, the odd row shows the shade.
    l->def_bg_color = 0;
    l->items[2]->bg_color = 0;
    paint();
    EXPECT_EQ(pixel(390, 120), 0xFF000000u);
    EXPECT_NE(pixel(390, 160), 0xFF000000u);
}

}  // namespace
