// Painting on read-back pixels: z-order, modal dimming, border, disabled overlay, the paint
// notification, window alpha, the flash; and a whole small tree rendered and saved as a PNG.
#include <cstdlib>

#include "wnd_kit.h"

namespace {

// Paints small window trees offscreen and compares pixels read back from the finished frame. Each
// test builds windows on the shared desktop, gives them flat colours so that a pixel tells which
// window painted last there, calls paint() and reads points chosen inside or outside the overlaps.
// Properties changed between two paint() calls show up only in the second frame, so the order of
// change, paint and read matters. The flash test counts painted frames instead of pixels, and the
// last test also lays its tree out and writes the frame to a file.
class WndPaint : public WndRenderKit {};

// Pixels are 0xAARRGGBB, so 0xFF203040 gives red 0x20, green 0x30 and blue 0x40.
int red_of(uint32_t p) { return (p >> 16) & 0xFF; }
int green_of(uint32_t p) { return (p >> 8) & 0xFF; }
int blue_of(uint32_t p) { return p & 0xFF; }

// A window filled with an opaque colour.
kit_wnd_t* filled(kit_wnd_t* w, uint32_t argb)
{
    w->bg_color = argb;
    return w;
}

// Red covers 100 to 300 and green 200 to 400 both ways, so (250, 250) lies in both and shows the
// order, while (150, 150) lies in red alone.
TEST_F(WndPaint, ChildrenPaintByZOrderThenListOrder)
{
    kit_wnd_t* red = filled(make("red", nullptr, {100, 100, 200, 200}), 0xFFFF0000);
    filled(make("green", nullptr, {200, 200, 200, 200}), 0xFF00FF00);
    auto blue = std::make_unique<kit_wnd_t>("blue", &log);
    // The z-order is set before the window is attached and registered, so this window is negative
    // from its first frame on.
    blue->set_z(-1);
    ui_setup_wnd(blue.get(), 0, &ui_desktop_wnd(), nullptr, 0, 0, nullptr);
    blue->set_rect({0, 0, 50, 50});
    filled(ui_create_reg(std::move(blue)), 0xFF0000FF);

    paint();
    EXPECT_EQ(pixel(150, 150), 0xFFFF0000u);
    EXPECT_EQ(pixel(250, 250), 0xFF00FF00u) << "the later window of equal z-order is on top";
    EXPECT_EQ(pixel(10, 10), 0xFF000000u) << "a negative z-order is never painted";

    red->set_z(1);
    paint();
    EXPECT_EQ(pixel(250, 250), 0xFFFF0000u) << "a higher z-order paints later whatever the list order";
}

TEST_F(WndPaint, ModalWindowsDimTheScreenBehindThem)
{
    struct dim_case_t {
        const char* what;     // what the case shows
        uint32_t flags;       // the run's modal flags
        uint32_t style;       // the dialog's style
        bool dims;            // the screen behind is dimmed
    };
    const dim_case_t cases[] = {
        {"a modal window dims", 0, 0, true},
        {"flag 0x800000 does not dim", modal_no_dim, 0, false},
        {"a window filling its parent both ways does not dim", 0, ws_fill_w | ws_fill_h, false},
        {"filling one way still dims", 0, ws_fill_w, true},
    };
    filled(make("back", nullptr, {0, 0, 1350, 848}), 0xFF808080);
    kit_wnd_t* dlg = filled(make("dlg", nullptr, {500, 300, 200, 100}), 0xFFFFFFFF);
    // A z-order above z_modal is what makes this plain window count as modal here; no modal loop
    // runs.
    dlg->set_z(z_modal + 1);
    for (const dim_case_t& c : cases) {
        SCOPED_TRACE(c.what);
        // The same dialog serves every case, so both fields are written each time and nothing
        // carries over from the case before.
        dlg->modal_flags = c.flags;
        dlg->style = c.style;
        paint();
        // (50, 50) is covered by the back window and not by the dialog, which starts at (500,
        // 300).
        int behind = red_of(pixel(50, 50));
        // The dimming acts as black at alpha 0x66: 128 * 153 / 255 is 76, with 2 allowed for
        // rounding in the blend.
        if (c.dims)
            EXPECT_NEAR(behind, 0x80 * (255 - 0x66) / 255, 2);
        else
            EXPECT_EQ(behind, 0x80);
        EXPECT_EQ(pixel(600, 350), 0xFFFFFFFFu) << "the modal window itself is painted over the dimming";
    }
}

TEST_F(WndPaint, BorderDisabledOverlayAndThePaintNotification)
{
    kit_wnd_t* w = filled(make("w", nullptr, {100, 100, 100, 100}), 0xFF000080);
    w->border_color = 0xFFFFFF00;
    paint();
    EXPECT_EQ(pixel(100, 100), 0xFFFFFF00u);
    EXPECT_EQ(pixel(150, 150), 0xFF000080u);

    // Half-opaque white over a colour whose red is 0 must bring red to about 0x80.
    w->dis_color = 0x80FFFFFF;
    w->enable(false);
    paint();
    EXPECT_NEAR(red_of(pixel(150, 150)), 0x80, 2) << "the overlay covers a disabled window";
    w->enable(true);

    std::vector<int> phases;
    w->script = [&](kit_wnd_t&, const ui_msg_t& m, wnd_t*) {
        if (m.code != UI_ITEM_DRAW)
            return false;
        auto* rec = reinterpret_cast<item_draw_t*>(m.a1);
        phases.push_back(rec->phase);
        // Phase 0 comes before the content, so clearing the flag here still stops the default
        // drawing; phase 1 follows all the same.
        if (rec->phase == 0)
            rec->draw_default = false;
        return true;
    };
    paint();
    EXPECT_EQ(phases, (std::vector<int>{0, 1}));
    EXPECT_EQ(pixel(150, 150), 0xFF000000u) << "a handler that clears draw-default keeps the content away";
    EXPECT_EQ(pixel(100, 100), 0xFFFFFF00u) << "the border still comes";
}

TEST_F(WndPaint, WindowAlphaCoversTheSubtreeAndIsRestoredAfterIt)
{
    // The fill is fully transparent, so the parent shows nothing but its border, and the children
    // blend with black.
    kit_wnd_t* p = filled(make("p", nullptr, {100, 100, 200, 200}), 0);
    p->alpha = 128;
    p->border_color = 0xFFFF0000;
    kit_wnd_t* k = filled(make("k", p, {50, 50, 50, 50}), 0xFF00FF00);
    k->alpha = 200;
    filled(make("kk", k, {0, 0, 10, 10}), 0xFF0000FF);
    paint();
    // The child's alpha replaces the parent's and is not multiplied by it: 200 and not 200 * 128 /
    // 255, which is about 100.
    EXPECT_NEAR(green_of(pixel(175, 175)), 200, 2);
    EXPECT_NEAR(blue_of(pixel(152, 152)), 200, 2) << "a grandchild paints at its parent's alpha";
    EXPECT_NEAR(red_of(pixel(100, 100)), 128, 2) << "after a child the parent's own alpha comes back";
    EXPECT_EQ(draw_alpha(), 255);
}

TEST_F(WndPaint, FlashLastsHalfASecondPerCountOfPaintedFrames)
{
    kit_wnd_t* w = make("w", nullptr, {100, 100, 50, 50});
    frame_timer().tick();
    w->flash(4);
    int frames = 0;
    // The bound of 1000 frames ends the loop if the flash never goes out.
    while (w->flash_on && frames < 1000) {
        clock.advance_ms(100);  // a slow frame still counts 0.016666 s
        frame_timer().tick();
        paint();
        ++frames;
    }
    // Four counts make 2 s; 120 frames add up to 1.99992 s, just short, so it takes one more.
    EXPECT_EQ(frames, 121) << "2 s of frames of 0.016666 s";
}

TEST_F(WndPaint, RendersASmallTreeAndSavesTheFrame)
{
    kit_wnd_t* back = make("back", nullptr, {0, 0, 1350, 848});
    back->bg_color = 0xFF203040;
    kit_wnd_t* panel = make("panel", nullptr, {40, 40, 420, 300});
    panel->use_sub_bg();
    panel->set_margins(12, 12, 12, 12);
    panel->spacing = 8;
    kit_wnd_t* title = make("title", panel, {0, 0, 10, 10}, ws_dock_top | ws_fill_w | ws_auto_h);
    title->bg_color = 0x40FFFFFF;
    title->text_pad = {6, 6, 4, 4};
    title->set_text(u"<f=b>Window kit</f>", false);
    for (const char16_t* t : {u"One", u"Two", u"Three"}) {
        // The 10 by 10 sizes are placeholders that the automatic width and height replace in
        // layout().
        kit_wnd_t* b = make("b", panel, {0, 200, 10, 10}, ws_hgroup | ws_auto_w | ws_auto_h);
        b->use_sub_2_a();
        b->text_pad = {10, 10, 6, 6};
        b->set_text(t, false);
    }
    kit_wnd_t* dlg = make("dlg", nullptr, {600, 300, 360, 160});
    dlg->use_wnd_bg(0xFF405060);
    dlg->skin_mode = 4;
    dlg->text_pad = {16, 16, 16, 16};
    dlg->set_text(u"A modal window over a dimmed screen.", false);
    dlg->set_z(z_modal + 1);
    dlg->border_color = 0xFFE0C060;
    panel->layout();
    lay_out_in_parent(dlg);
    paint();
    std::filesystem::path png = save_frame("wnd_kit_frame.png");
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    // The corner is read from the window's own position after layout and not from the rectangle
    // given to make().
    EXPECT_EQ(pixel(dlg->x, dlg->y), 0xFFE0C060u) << "the modal window's border";
    EXPECT_LT(blue_of(pixel(5, 5)), 0x40) << "the screen behind the modal window is dimmed";
}

}  // namespace
