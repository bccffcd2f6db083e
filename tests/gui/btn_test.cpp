// Buttons, check boxes and tool bars: the state order, skin names and colours, what a click does
// and in which order, radio groups, and the drawn marks, icons and badges read back as pixels.
#include <filesystem>

#include "app/cycles.h"
#include "app/sound.h"
#include "gui/btn.h"
#include "gui/tool_bar.h"
#include "wnd_kit.h"

namespace {

using pixels_t = std::vector<uint32_t>;

// Reads the pixels of a rectangle of the frame.
pixels_t read_rect(const rect_t& r)
{
    // The row pitch of r.w * 4 leaves no gap between rows of four-byte pixels, so pixel (x, y) of
    // the rectangle sits at y * r.w + x. The reminder dot check below indexes the result that way.
    pixels_t px(size_t(r.w) * size_t(r.h));
    SDL_Rect s{r.x, r.y, r.w, r.h};
    SDL_RenderReadPixels(sdl_renderer(), &s, SDL_PIXELFORMAT_ARGB8888, px.data(), r.w * 4);
    return px;
}

class BtnKit : public WndKit {};

TEST_F(BtnKit, StateFollowsDisabledMarkedPressedHotNormalInThatOrder)
{
    btn_t* b = ui_new_btn(nullptr, 0, nullptr, Str(u"b"), Str(), 10, 10, 50, 20, 0);
    // It gets the same hover and capture as the real button in the first row, so being uncreated
    // is the one thing that can make icon_state return ist_disabled there.
    btn_t loose;  // never created
    struct row {
        const char* what;
        bool created;
        uint32_t style;
        bool hover, capture;
        int32_t state;
    };
    const row rows[] = {
        {"not created", false, 0, true, true, ist_disabled},
        {"disabled beats marked and pressed", true, ws_disabled | ws_marked, true, true, ist_disabled},
        {"marked beats pressed", true, ws_marked, true, true, ist_marked},
        {"hover and capture", true, 0, true, true, ist_pressed},
        {"hover only", true, 0, true, false, ist_hot},
        {"capture only", true, 0, false, true, ist_normal},
        {"nothing", true, 0, false, false, ist_normal},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        btn_t* w = r.created ? b : &loose;
        // Style, hover and capture are set afresh for each row, so no row depends on what the one
        // before it left behind.
        w->style = r.style;
        ui_hover = r.hover ? w : nullptr;
        ui_capture = r.capture ? w : nullptr;
        EXPECT_EQ(icon_state(w), r.state);
    }
    // These globals outlive the test while loose is on the stack, so neither may keep its address,
    // whichever row comes last.
    ui_hover = ui_capture = nullptr;
}

TEST_F(BtnKit, SkinNamesAndStateColours)
{
    struct row {
        int32_t kind, n;
        const char16_t* name;
    };
    // Kinds 1, 2 and 3 add the suffixes _g, _r and _y, while 0 and 7 add none. A size of 0 or
    // below gives "std" in place of the number, as the row with -5 shows.
    for (row r : {row{2, 0, u"ui/btn_std_r"}, row{0, 48, u"ui/btn_48"}, row{1, 32, u"ui/btn_32_g"},
                  row{3, -5, u"ui/btn_std_y"}, row{7, 24, u"ui/btn_24"}}) {
        SCOPED_TRACE(r.kind * 1000 + r.n);
        EXPECT_TRUE(btn_skin_name(r.kind, r.n).equals(r.name));
    }
    btn_t b;
    // The factors apply to red, green and blue, and alpha stays 0x80. Pressed gives 176, 88, 8 (B0
    // 58 08) and disabled gives 88, 44, 4 (58 2C 04). Hot gives 264, 132, 12, where 264 is cut to
    // 255 (FF 84 0C).
    b.set_base_color(0x80DC6E0A);  // red 220, green 110, blue 10, half alpha
    EXPECT_EQ(b.state_colors[0], 0x80DC6E0Au);
    EXPECT_EQ(b.state_colors[1], 0x80B05808u) << "pressed x 0.8";
    EXPECT_EQ(b.state_colors[2], 0x80582C04u) << "disabled x 0.4";
    EXPECT_EQ(b.state_colors[3], 0x80FF840Cu) << "hot x 1.2, clamped to 255";
    b.set_state_color(0xFF112233, 3);
    // Index 9 is outside the four slots and lands in slot 0. Slot 3, set just before, must keep
    // its own colour.
    b.set_state_color(0xFF445566, 9);
    EXPECT_EQ(b.state_colors[3], 0xFF112233u);
    EXPECT_EQ(b.state_colors[0], 0xFF445566u) << "another index sets the normal colour";
    b.set_bg_color(0xFF010203);
    for (uint32_t c : b.state_colors)
        EXPECT_EQ(c, 0xFF010203u);
}

TEST_F(BtnKit, TickingUnticksOnlyTheSameNonZeroGroup)
{
    // The check boxes share this one parent, which makes them the siblings that set_checked looks
    // through.
    kit_wnd_t* box = make("box", nullptr, {0, 0, 400, 200});
    auto chk = [&](int32_t group) {
        chk_t* c = ui_new_chk(box, Str(u"c"), Str(), 0, 100, 24, 3, 0xFFFFFFFF);
        c->group = group;
        return c;
    };
    chk_t *a = chk(1), *b = chk(1), *c = chk(2), *z1 = chk(0), *z2 = chk(0);
    btn_t* plain = ui_new_btn(box, 0, nullptr, Str(u"p"), Str(), 0, 0, 10, 10, 0);
    // The plain button has the group number and the marked style of a ticked box, so unticking by
    // group number alone would wrongly clear its mark.
    plain->group = 1;
    plain->style |= ws_marked;
    // Group 2 is ticked between the two boxes of group 1, so ticking b has to clear a and pass
    // over c.
    a->set_checked(true);
    c->set_checked(true);
    b->set_checked(true);
    EXPECT_FALSE(a->ticked) << "b took the tick of group 1";
    EXPECT_TRUE(b->ticked);
    EXPECT_TRUE(c->ticked) << "group 2 is apart";
    EXPECT_TRUE(plain->has_style(ws_marked)) << "only check boxes are unticked";
    z1->set_checked(true);
    z2->set_checked(true);
    EXPECT_TRUE(z1->ticked && z2->ticked) << "group 0 leaves siblings alone";
}

TEST_F(BtnKit, IconGeometryMovesTheTextPastTheIcon)
{
    // Nothing is painted in this test, so the texture stays empty and its address is enough to
    // count as an icon.
    tex_t fake;  // any non-null icon: geometry only
    btn_t* b = ui_new_btn(nullptr, 0, nullptr, Str(u"cap"), Str(), 10, 20, 200, 40, 0);
    b->text_flags = 0x201;  // left, centred vertically
    const rect_t base_text = b->text_rect();
    const pt_t base_pos = b->text_pos();
    b->icon = &fake;
    b->icon_size = 32;
    // The icon of 32 in a height of 40 leaves (40 - 32) / 2 = 4 above it. The same 4 is used as
    // the distance from the left, because the button has a caption.
    EXPECT_EQ(b->icon_rect(), (rect_t{10 + 4, 20 + 4, 32, 32})) << "centred: d from the left with a caption";
    EXPECT_EQ(b->text_rect().x, base_text.x + 40) << "moved by the height";
    EXPECT_EQ(b->text_rect().w, base_text.w);
    EXPECT_EQ(b->text_pos().x, base_pos.x + 32 + 16);
    b->text_flags = 0x300;
    EXPECT_EQ(b->text_pos().x, base_pos.x) << "centred text keeps its origin";
    b->set_text(Str(), false);
    // Without a caption the icon is centred in the width too: 10 + (200 - 32) / 2 = 94.
    EXPECT_EQ(b->icon_rect(), (rect_t{10 + (200 - 32) / 2, 24, 32, 32})) << "no caption: centred both ways";
    b->set_text(Str(u"cap"), false);
    // With centring off the icon stands at its own offsets from the button's corner, 10 + 3 and 20
    // + 7. The text then starts after the offset, the icon and the gap: 3 + 32 + 5 = 40.
    b->icon_centred = 0;
    b->icon_x = 3;
    b->icon_gap = 5;
    b->icon_y = 7;
    b->text_flags = 0x201;
    EXPECT_EQ(b->icon_rect(), (rect_t{13, 27, 32, 32}));
    EXPECT_EQ(b->text_rect().x, base_text.x + 32 + 5 + 3);
    EXPECT_EQ(b->text_pos().x, base_pos.x + 32 + 5 + 3);
    sz_t sz{100, 40};
    b->measure(sz, true, false);
    EXPECT_EQ(sz.w, 140);
    // Besides checking the case without an icon, this drops the pointer to fake, which is
    // destroyed before the fixture's TearDown runs.
    b->icon = nullptr;
    EXPECT_EQ(b->text_rect(), base_text) << "no icon, no change";
}

// Render fixture with the bundled sounds too, so that clicks really play.
class BtnRender : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        // This form of copy throws on failure, so a missing sfx folder fails the test here instead
        // of leaving clicks without sounds.
        std::filesystem::copy(test_env::bundled_program_dir() / "sfx", prog.path() / "sfx",
                              std::filesystem::copy_options::recursive);
        cycles_reset();
    }
    void TearDown() override
    {
        // The sound cache and the cycles are shared by the whole process. The click test expects
        // exactly one cached sound, so sounds from an earlier test must not remain.
        snd_reset();
        cycles_reset();
        WndRenderKit::TearDown();
    }
    // Paints and returns a rectangle's pixels.
    static pixels_t shot(const rect_t& r)
    {
        // The pixels come from the render target, so the current state has to be painted before it
        // is read.
        paint();
        return read_rect(r);
    }
};

TEST_F(BtnRender, ClickPlaysTheClickSoundThenSendsTheCommand)
{
    kit_wnd_t* box = make("box", nullptr, {0, 0, 400, 200});
    // Holds the size of the sound cache at the moment of each command. The expected single entry
    // of 1 shows both that one command was sent and that the sound was loaded before it.
    std::vector<size_t> sounds_at_cmd;
    box->script = [&](kit_wnd_t&, const ui_msg_t& m, wnd_t*) {
        if (m.code == UI_COMMAND)
            sounds_at_cmd.push_back(snd_cached_sounds().size());
        return false;
    };
    btn_t* b = ui_new_btn(box, 0, nullptr, Str(u"go"), Str(), 10, 10, 80, 30, 0);
    b->id = 77;
    b->set_badge(16, bf_click_clear | bf_blink, badge_t::rmd());
    chk_t* c = ui_new_chk(box, Str(u"c"), Str(), 0, 100, 24, 3, 0xFFFFFFFF);
    // Places the box so that the later clicks at (20, 110) fall inside it, clear of the button,
    // which ends at y 40.
    c->set_rect({10, 100, 100, 24});
    // Drops the messages from building the scene, so the log check sees just those of the click.
    log.clear();
    click_at(20, 20);
    ASSERT_EQ(sounds_at_cmd, (std::vector<size_t>{1})) << "the sound was loaded before the command went out";
    EXPECT_EQ(only("box msg A018"), (kit_log_t{"box msg A018 ?"}));
    EXPECT_FALSE(b->badge.set()) << "a click-cleared badge goes with the click";
    EXPECT_EQ(b->badge_flash.counter, 0);
    click_at(20, 110);
    EXPECT_TRUE(c->ticked);
    // A second click on a ticked box takes the tick away again.
    click_at(20, 110);
    EXPECT_FALSE(c->ticked);
}

TEST_F(BtnRender, OnlyTheFirstMenuMarkThatAppliesIsDrawn)
{
    btn_t* b = ui_new_btn(nullptr, 0, nullptr, Str(), Str(), 100, 100, 64, 40, 0);
    // The four state colours are made equal, so any difference between two shots comes from the
    // marks.
    b->set_state_colors(0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000);
    const rect_t r{100, 100, 64, 40};
    // Replaces the whole extended style, so a mark from an earlier call does not linger in the
    // next shot.
    auto with = [&](uint32_t ex) {
        b->ex_style = ex;
        return shot(r);
    };
    const pixels_t none = with(0), up = with(bx_menu_up), right = with(bx_menu_right), down = with(bx_menu_down),
                   left = with(bx_menu_left);
    for (const pixels_t* p : {&up, &right, &down, &left})
        EXPECT_NE(*p, none);
    EXPECT_NE(up, down) << "down is the flipped arrow";
    EXPECT_NE(right, left);
    // These three checks fix the order up, right, down, left: a combination must look exactly like
    // its first member drawn alone.
    EXPECT_EQ(with(bx_menu_up | bx_menu_right), up);
    EXPECT_EQ(with(bx_menu_right | bx_menu_down | bx_menu_left), right);
    EXPECT_EQ(with(bx_menu_down | bx_menu_left), down);
    // The reminder dot sits in the top-right 16 x 16 square only.
    pixels_t dot = with(bx_reminder);
    EXPECT_NE(dot, none);
    // Rows 16 to 39 must match the unmarked button across the full width. The assert stops at the
    // first difference instead of reporting up to 1536 pixels.
    for (int y = 16; y < 40; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(dot[size_t(y * 64 + x)], none[size_t(y * 64 + x)]) << x << "," << y;
}

TEST_F(BtnRender, DisabledIconShowsItsOwnPictureElseTheGreyTint)
{
    btn_t* b = ui_new_btn(nullptr, 0, u"ico/ok", Str(), Str(), 100, 100, 48, 48, 0);
    // Equal state colours keep the background the same when the button is disabled, so the shots
    // differ by the icon alone.
    b->set_state_colors(0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000);
    const rect_t r{100, 100, 48, 48};
    const pixels_t normal = shot(r);
    b->style |= ws_disabled;
    const pixels_t tinted = shot(r);
    EXPECT_NE(tinted, normal);
    b->style &= ~ws_disabled;
    // The enabled button with this icon colour serves as the reference, so no pixel values need to
    // be written into the test.
    b->icon_color = 0xFF888888;
    EXPECT_EQ(shot(r), tinted) << "disabled is the icon modulated by 0xFF888888";
    b->icon_dis = get_texture(Str(u"ico/cancel"));
    // The colour goes back to plain white, so a tint left over from the step above cannot affect
    // the disabled picture.
    b->icon_color = 0xFFFFFFFF;
    b->style |= ws_disabled;
    const pixels_t own = shot(r);
    b->style &= ~ws_disabled;
    // Drawing the same picture as the ordinary icon of the enabled button gives the untinted
    // reference.
    b->icon = b->icon_dis;
    EXPECT_EQ(own, shot(r)) << "icon_dis is drawn as it is";
}

TEST_F(BtnRender, StateSkinKindsZeroAndThree)
{
    tex_t* skin = get_texture(Str(u"ui/z_chk_bg"));
    ASSERT_NE(skin, nullptr);
    const rect_t r{200, 200, 64, 64};
    auto drawn = [&](int32_t state, int32_t kind, tex_t* const* five) {
        // Starting from black lets a skin that draws nothing be told apart: the centre pixel at
        // 200 + 32 then stays 0xFF000000.
        clear_screen(0xFF000000);
        draw_state_skin(r, skin, state, kind, 0, 0xFFFFFFFF, five);
        return pixel(232, 232);
    };
    const uint32_t normal = drawn(ist_normal, 0, nullptr);
    const uint32_t dim = drawn(ist_disabled, 0, nullptr);
    // A black centre would make the half brightness check below pass without proving anything.
    ASSERT_NE(normal & 0xFFFFFF, 0u);
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(int((dim >> shift) & 0xFF), int((normal >> shift) & 0xFF) / 2, 2) << "half brightness";
    EXPECT_NE(drawn(ist_hot, 0, nullptr), normal) << "hot adds the glow";
    EXPECT_EQ(drawn(ist_marked, 0, nullptr), normal);
    // The array is indexed by state. Slot 3 belongs to ist_hot and is the one filled, so the
    // normal state finds a null entry.
    tex_t* five[5] = {nullptr, nullptr, nullptr, skin, nullptr};
    EXPECT_EQ(drawn(ist_hot, 3, five), normal) << "kind 3 draws the state's own picture";
    EXPECT_EQ(drawn(ist_normal, 3, five), 0xFF000000u) << "a state without a picture draws nothing";
}

TEST_F(BtnRender, BlinkingBadgePulsesThreeTimesThenDrawsPlain)
{
    btn_t* b = ui_new_btn(nullptr, 0, nullptr, Str(), Str(), 100, 100, 48, 48, 0);
    // The badge of 16 sits in the button's top-right corner: 100 + 48 - 16 = 132.
    const rect_t badge{132, 100, 16, 16};
    b->set_badge(16, bf_blink, badge_t::lvup());
    ASSERT_EQ(b->badge_flash.counter, 1);
    // Frames of 20 ms: count the flashes (rising edges of the latch) and the badge's looks.
    int flashes = 0, frames = 0;
    int32_t prev_latch = 0;
    std::set<pixels_t> looks;
    // The counter is nonzero while the flash runs. The limit of 1000 frames keeps a flash that
    // never stops from hanging the test.
    while (b->badge_flash.counter != 0 && frames < 1000) {
        update_cycles_by(0.02);
        looks.insert(shot(badge));
        // The latch can stay set for several frames, so a flash is counted just where it turns
        // from clear to set.
        flashes += b->badge_flash.latch && !prev_latch;
        prev_latch = b->badge_flash.latch;
        ++frames;
    }
    EXPECT_EQ(flashes, 3);
    EXPECT_GT(looks.size(), 3u) << "the badge pulses while the flash runs";
    const pixels_t after = shot(badge);
    // Moves the cycles on by a step that is no multiple of the 20 ms frames. A badge that still
    // followed them could then look different.
    update_cycles_by(0.37);
    EXPECT_EQ(shot(badge), after) << "once stopped it is drawn plain, whatever the cycles";
    b->set_badge(16, 0, badge_t::lvup());
    EXPECT_EQ(b->badge_flash.counter, 0);
    b->clear_badge();
    EXPECT_NE(shot(badge), after);
}

TEST_F(BtnKit, ToolBarGrowsByOneButtonAndSpacingAndOwnsNothingTwice)
{
    auto bar = std::make_unique<tool_bar_t>();
    rect_t r{100, 50, 32, 32};
    // The bar is set up while the unique_ptr still owns it. The move below hands ownership over,
    // and t is a plain pointer that must not be used after ui_destroy_wnd.
    ui_setup_wnd(bar.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    tool_bar_t* t = ui_create_reg(std::move(bar));
    t->pad = {3, 5, 1, 1};
    t->ex_style = tbx_id_result;
    std::vector<tool_btn_t*> btns;
    for (int i = 0; i < 3; ++i) {
        btns.push_back(t->add_btn(u"x", 10 + i, 0, 0, 0));
        // The width is the left and right padding, 32 per button and 2 between neighbours: 40,
        // then 74, then 108.
        EXPECT_EQ(t->w, 3 + 5 + (i + 1) * 32 + i * 2) << "after " << i + 1 << " buttons";
    }
    t->layout();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The buttons start after the left padding and advance by width plus spacing, giving 103,
        // 137 and 171.
        EXPECT_EQ(btns[size_t(i)]->x, 100 + 3 + i * (32 + 2));
        EXPECT_EQ(btns[size_t(i)]->result, 10 + i);
        EXPECT_TRUE(btns[size_t(i)]->text().equals(u"x"));
    }
    size_t before = ui_wnd_count();
    // Hover and focus are put on two children, so destroying the parent has to clear pointers to
    // windows it does not name itself.
    ui_hover = btns[1];
    ui_set_focus(btns[2]);
    ui_destroy_wnd(t);
    EXPECT_EQ(ui_wnd_count(), before - 4) << "the bar and its three buttons, each freed once";
    EXPECT_EQ(ui_hover, nullptr);
    EXPECT_EQ(ui_focus, nullptr);
}

}  // namespace
