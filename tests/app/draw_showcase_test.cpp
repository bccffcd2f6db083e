// One frame with every drawing primitive, skins at three sizes and text in every font slot,
// saved as PNG for looking at (OMBRATH_FRAME_PNG names the file to keep it in).
#include <cstdlib>
#include <string>

#include "app/font.h"
#include "base/path.h"
#include "base/utf.h"
#include "draw_fixture.h"

namespace {

// Fills one 1350 x 848 frame from three painters and keeps it as a picture. The skins and the
// shapes share the left column, the skins from y 8 and the shapes from y 636, while the font lines
// run down from x 500. Positions are fixed numbers, so a block that grows has to leave room for
// the one below it. No pixel is checked here: the test only proves that the file can be written,
// loaded again and has the size of the frame.
class DrawShowcaseTest : public DrawTest {
protected:
    // A caption in the small regular font.
    static void caption(const char16_t* text, int x, int y) { draw_glyph_line(Str(text), {x, y}, 5, 0xFFEECC88); }

    // Skins: a nine-slice at three sizes, three-slices, state rows, bars, rules.
    static void draw_skins()
    {
        tex_t* dlg = get_texture(Str(u"ui/dlg_bg"));
        caption(u"nine-slice ui/dlg_bg: 300x180, 120x80, 24x24", 10, 8);
        draw_skin(skin_9, dlg, {10, 28, 300, 180}, 16);
        draw_skin(skin_9, dlg, {320, 28, 120, 80}, 16);
        // At 24 pixels two borders of 16 no longer fit, so the corners shrink to (24 - 1) / 2 = 11
        // and leave a middle of 2.
        draw_skin(skin_9, dlg, {450, 28, 24, 24}, 16);
        draw_skin(skin_9, get_texture(Str(u"ui/tip_bg")), {320, 118, 150, 90}, 16);

        caption(u"three-slice: title, scroll bars, pct bars", 10, 218);
        draw_skin(skin_3h, get_texture(Str(u"ui/dlg_title")), {10, 238, 460, 56}, 16);
        draw_skin(skin_3h, get_texture(Str(u"ui/scroll_x_bg")), {10, 300, 300, 16}, 16);
        draw_skin(skin_3h, get_texture(Str(u"ui/scroll_x_bar")), {60, 300, 90, 16}, 16);
        draw_skin(skin_3v, get_texture(Str(u"ui/scroll_y_bg")), {320, 300, 16, 140}, 16);
        draw_skin(skin_3v, get_texture(Str(u"ui/scroll_y_bar_hot")), {320, 330, 16, 50}, 16);
        draw_pct_bar({10, 324, 300, 16}, 0, 0xFFEE3366);
        draw_pct_bar({10, 346, 300, 16}, 35, 0xFFEE3366);
        draw_pct_bar({10, 368, 300, 16}, 100, 0xFF66EE99);
        draw_pct_bar16({10, 390, 300, 16}, 60);
        draw_pct_bar_flat({10, 412, 300, 8}, 0);
        draw_pct_bar_flat({10, 426, 300, 8}, 70);

        caption(u"state rows of ui/btn_std and ui/btn_48_g", 10, 444);
        tex_t* btn = get_texture(Str(u"ui/btn_std"));
        tex_t* sq = get_texture(Str(u"ui/btn_48_g"));
        // Buttons step by 92 for a width of 88, which leaves gaps of 4 and ends the row at 466;
        // the squares step by 56 and end at 282.
        for (int state = 0; state < 5; ++state) {
            draw_tex_part(btn, {10 + state * 92, 464, 88, 40}, skin_state_src(btn, state, 1));
            draw_tex_part(sq, {10 + state * 56, 510, 48, 48}, skin_state_src(sq, state, 1));
        }

        caption(u"rules: hr2, hr2_l around a gap, hr_g", 10, 566);
        // 0x200 centres the 2 pixel rule in the height given: 584 + (10 - 2) / 2 puts it at y 588.
        draw_hr2({10, 584, 460, 10}, 0x200, 2);
        draw_hr2_l({10, 600, 460, 10}, 120, 0x200, 2);
        draw_hr_g({10, 614, 460, 12});
    }

    // Shapes and texture operations.
    static void draw_primitives()
    {
        caption(u"shapes, alpha 128, tint, flips, turn, fit, clip, icons, target", 10, 636);
        fill_rect({10, 656, 60, 40}, 0xFF3399EE);
        draw_rect({80, 656, 60, 40}, 0xFFEECC88);
        draw_line(150, 656, 210, 696, 0xFFEE3366);
        // The draw alpha holds for every call until it is set again, hence the 255 after the fill.
        // The fill lies half over the blue rectangle and half over the background, so both blends
        // can be seen.
        set_draw_alpha(128);
        fill_rect({40, 676, 60, 40}, 0xFFEE3366);
        set_draw_alpha(255);

        tex_t* ok = get_texture(Str(u"ico/ok"));
        draw_tex(ok, {220, 656, 48, 48});
        draw_tex_tinted(ok, 0xFF66EE99, {272, 656, 48, 48});
        tex_t* arrow = get_texture(Str(u"ui/menu_sub"));
        draw_tex(arrow, {324, 656, 32, 32});
        draw_tex_flip(arrow, {360, 656, 32, 32}, flip_horz);
        draw_tex_turned(arrow, 0xFFFFFFFF, {396, 656, 32, 32}, nullptr, 90.0, nullptr, 0);
        // 0x300 centres the picture both ways, and a picture too big for the box is shrunk with
        // its aspect kept. The outline drawn next shows the box it was fitted into.
        draw_tex_aligned(get_texture(Str(u"ico/gold")), {432, 656, 40, 80}, 0x300);
        draw_rect({432, 656, 40, 80}, 0xFF808080);

        // The clip starts 10 pixels right of and below the skin's corner, so 6 of the 16 border
        // pixels remain at the left and top, and the far borders are cut off.
        rect_t clip{10, 726, 100, 30};
        set_clip_rect(&clip);
        draw_skin(skin_9, get_texture(Str(u"ui/sub_2_k")), {0, 716, 200, 100}, 16);
        set_clip_rect(nullptr);
        const int sizes[] = {16, 24, 32, 48, 64};
        // The step reads sizes[i] before i moves on, giving x 120, 144, 176, 216 and 272. The
        // other order would skip the first size and read past the array at the end.
        for (int i = 0, x = 120; i < 5; x += sizes[i] + 8, ++i)
            draw_tex(get_icon_texture(Str(u"ico/cancel"), sizes[i]), {x, 726, sizes[i], sizes[i]});
        tex_t target;
        if (target.create({64, 64}, tex_px_argb32, SDL_TEXTUREACCESS_TARGET)) {
            set_render_target(&target, 0);
            draw_skin(skin_9, get_texture(Str(u"ui/note_bg")), {0, 0, 64, 64}, 16);
            draw_glyph_line(Str(u"T"), {24, 20}, 3, 0xFFFFFFFF);
            // The screen has to be the target again before the texture is drawn, as a texture
            // cannot be drawn into itself.
            set_render_target(nullptr, 0);
            draw_tex(&target, {400, 726, 64, 64});
        }
        const char16_t* checks[] = {u"ico/_s_chk_20_0", u"ico/_s_chk_20_1", u"ico/_s_rdo_20_0", u"ico/_s_rdo_20_1"};
        for (int i = 0; i < 4; ++i)
            draw_tex(get_texture(Str(checks[i])), {10 + i * 26, 780, 20, 20});
    }

    // A line of text in every font slot.
    static void draw_slots()
    {
        int y = 8;
        for (int slot = 0; slot < font_slot_count; ++slot) {
            const char16_t* sample = font_slot_size(slot) >= 32 ? u"Quick fox 0123 Ωλ" : u"The quick brown fox 0123 ÄÖÜ Ωλ";
            Str line = str_fmt(u"%d %s: %s", slot, font_slot(slot).markup, sample);
            draw_glyph_line(line, {500, y}, slot, slot % 2 ? 0xFFF8F8EE : 0xFFEECC88, slot == 3);
            y += font_height(slot) + 1;
            // The frame is 848 high, so a line that would start below 840 ends the column, and
            // later slots are left out.
            if (y > 840)
                break;
        }
    }
};

TEST_F(DrawShowcaseTest, RendersAndSavesOneFrameOfEverything)
{
    // The fixture's SetUp does not build the font table, so this comes before the first caption.
    ASSERT_TRUE(font_table_init());
    clear_screen(0xFF202428);
    draw_skins();
    draw_primitives();
    draw_slots();
    const char* keep = std::getenv("OMBRATH_FRAME_PNG");
    // Without the variable the picture goes into the test's temporary program folder.
    Str file = keep ? str_from_utf8(keep) : prog.file("showcase.png");
    ASSERT_TRUE(save_frame_png(file));
    SDL_Surface* back = IMG_Load(path_native(file).c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 1350);
    EXPECT_EQ(back->h, 848);
    SDL_FreeSurface(back);
}

}  // namespace
