// Window and logical screen sizes: the window the game opens, the logical size
// it draws at, and the window sizes the options offer.
#pragma once

#include <string_view>
#include <vector>

#include "base/geom.h"

// Minimum logical screen size.
inline constexpr sz_t min_scr_size{1350, 848};

// Window size in pixels.
extern sz_t win_size;
// Screen size: the logical size the whole game draws at.
extern sz_t scr_size;
// Screen scaled: the logical size differs from the window size.
extern bool scr_scaled;
// Screen scale: logical width / window width while scaled.
extern double scr_scale;

// Screen sizes: the outcome of one size calculation.
struct screen_sizes_t {
    sz_t win;            // window size
    sz_t scr;            // logical size
    bool scaled = false; // logical size differs from the window
    double scale = 1.0;  // logical width / window width
    bool full = false;   // full-screen (borderless display-sized) window
};

// Calculates the sizes from the settings and the display; the window size is
// always positive and bounded even when the settings are not.
screen_sizes_t calc_screen_sizes_for(bool full_screen, std::u16string_view windowed_size, int scale_pct,
                                     sz_t display);
// Calculate screen sizes: reads "full_screen", "windowed_size" and `ui_scale` and sets the globals above.
void calc_screen_sizes();

// Display size: the bounds of display 0 (the minimum window when SDL cannot tell).
sz_t display_size();
// Parses "%dx%d" (leading blanks and signs as the C scanner takes them); false unless both numbers read.
bool parse_wxh(std::u16string_view text, sz_t& out);

// Size ok: at least the minimum and both numbers even.
bool size_ok(sz_t s);
// Size fits display: at least the minimum, below the display in both directions, both even.
bool size_fits_display(sz_t s, sz_t display);
bool size_fits_display(sz_t s);
// Display sizes: the window sizes the options offer for that display, in their order.
std::vector<sz_t> display_sizes(sz_t display);
std::vector<sz_t> display_sizes();
// Config windowed size: "windowed_size" when it passes `size_ok`, else the display less 16 x 78.
sz_t cfg_windowed_size(std::u16string_view windowed_size, sz_t display);
sz_t cfg_windowed_size();

// UI screen size: the logical size.
sz_t ui_screen_size();
// Window size.
sz_t window_size();
// Is full screen: the full-screen flag of the last size calculation.
bool is_full_screen();
