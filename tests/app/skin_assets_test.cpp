// The generated skins as the painters use them: each one's body keeps the text readable (a
// contrast of at least 4.5:1 for the text colour), its frame lies inside the margin that its
// painter keeps free around the text (no inner box around the words), and a nine-slice skin is
// larger than its two corners, so that its middle is drawn at all.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "support/test_env.h"

namespace {

// A generated skin with the margin its painter keeps between the skin's edge and the text.
struct skin_row_t {
    const char* name;  // below gfx/
    int margin;        // pixels from the skin's edge to the text (outset plus text inset)
    int cap;           // corner size of the nine-slice drawing (0: a bar, no nine-slice)
    int row_h;         // height of one state row (0: the whole picture)
    uint32_t ink = 0xF8F8EE;  // the text colour its painter writes on it (RGB)
};
const skin_row_t skins[] = {
    {"ui/tip_bg.png", 14, 16, 0},       // tooltip: outsets 2, text insets 12
    {"ui/note_bg.png", 8, 16, 0},       // note: outsets 8
    {"ui/menu_bg.png", 8, 16, 0},       // popup menu list: margin 8
    {"ui/dlg_bg.png", 16, 16, 0},       // dialog body
    {"ui/dlg_btn_pnl.png", 8, 8, 0},    // dialog button row
    {"ui/sub_bg.png", 8, 16, 0},        // list views
    {"ui/sub_bg_k.png", 8, 16, 0},      // bars, tabs, edit fields
    {"ui/sub_2_k.png", 8, 16, 0},       // memos
    {"ui/wnd_bg_v1.png", 8, 16, 0},     // plain windows
    {"ui/tlk_bg.png", 16, 16, 0},       // speech panels
    {"ui/main_menu_bg.png", 12, 12, 0}, // the main menu's panel
    {"ui/dlg_title.png", 8, 0, 0, 0x453F32},  // dialog title bar: the dialogs' dark title text
    {"ui/btn_std.png", 6, 16, 48},      // buttons: each state row
    {"ui/btn_std_g.png", 6, 16, 48},
    {"ui/btn_std_r.png", 6, 16, 48},
    {"ui/btn_std_y.png", 6, 16, 48},
};

// Relative luminance of an sRGB colour (WCAG).
double luminance(int r, int g, int b)
{
    auto lin = [](int v) {
        double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

// Surface free: the deleter of surface_t.
struct surface_free_t {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
// Surface: an owned SDL surface.
using surface_t = std::unique_ptr<SDL_Surface, surface_free_t>;

// A picture as 32-bit RGBA.
surface_t load(const std::string& name)
{
    std::string path = (test_env::bundled_program_dir() / "gfx" / name).string();
    surface_t raw(IMG_Load(path.c_str()));
    if (!raw)
        return nullptr;
    return surface_t(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Pixel: the 32-bit value at a point of a surface.
uint32_t px(const SDL_Surface* s, int x, int y)
{
    return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

TEST(GeneratedSkins, BodiesKeepTextReadableAndFramesStayInsideThePaintersMargins)
{
    for (const skin_row_t& row : skins) {
        SCOPED_TRACE(row.name);
        surface_t s = load(row.name);
        ASSERT_TRUE(s) << "missing";
        const int rows = row.row_h ? s->h / row.row_h : 1;
        const int h = row.row_h ? row.row_h : s->h;
        if (row.cap > 0) {
            EXPECT_GT(s->w, 2 * row.cap) << "no middle column between the corners";
            EXPECT_GT(h, 2 * row.cap) << "no middle row between the corners";
        }
        for (int r = 0; r < rows; ++r) {
            SCOPED_TRACE("state row " + std::to_string(r));
            const int top = r * h;
            const uint32_t body = px(s.get(), s->w / 2, top + h / 2);
            const SDL_PixelFormat* f = s->format;
            Uint8 br, bg, bb, ba;
            SDL_GetRGBA(body, f, &br, &bg, &bb, &ba);
            const double lum_ink = luminance(row.ink >> 16 & 0xFF, row.ink >> 8 & 0xFF, row.ink & 0xFF);
            const double lum_body = luminance(br, bg, bb);
            const double ratio = (std::max(lum_ink, lum_body) + 0.05) / (std::min(lum_ink, lum_body) + 0.05);
            EXPECT_GE(ratio, 4.5) << "body " << int(br) << "," << int(bg) << "," << int(bb);
            // From the margin inwards, along the middle row and column, only the body shows.
            // (A bar's lighter end caps are its design: only its height is crossed.)
            for (int x = row.margin; row.cap > 0 && x < s->w - row.margin; ++x)
                ASSERT_EQ(px(s.get(), x, top + h / 2), body) << "a frame at x " << x;
            for (int y = row.margin; y < h - row.margin; ++y)
                ASSERT_EQ(px(s.get(), s->w / 2, top + y), body) << "a frame at y " << y;
            if (row.cap == 0)
                continue;
            // The corner square up to the margin is the body too: a nine-slice skin stretched to any
            // size shows no inner box.
            for (int y = row.margin; y < row.cap; ++y)
                for (int x = row.margin; x < row.cap; ++x)
                    ASSERT_EQ(px(s.get(), x, top + y), body) << "corner at " << x << "," << y;
        }
    }
}

}  // namespace
