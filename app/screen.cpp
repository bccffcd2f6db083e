#include "app/screen.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "app/app_cfg.h"

sz_t win_size;
sz_t scr_size = min_scr_size;
bool scr_scaled = false;
double scr_scale = 1.0;

namespace {

bool full_screen_flag = false;  // full-screen flag of the last calculation

// Largest window side we accept from the settings: beyond it SDL cannot make the window.
constexpr int max_win_side = 16384;
// Interface scales the options offer; other values are pulled into this range.
constexpr int min_ui_scale = 50;
constexpr int max_ui_scale = 500;

// Window widths the options offer, with the aspect ratios tried for each.
constexpr int offered_widths[] = {4096, 3840, 3360, 3200, 2880, 2800, 2732, 2560, 2048, 1920,
                                  1680, 1600, 1440, 1400, 1366, 1280, 1024, 960,  800,  640};
constexpr sz_t aspect_ratios[] = {{4, 3}, {16, 10}, {16, 9}};

// Skips blanks as the C scanner does before a number.
bool is_blank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Scans one "%d": blanks, an optional sign, at least one digit; saturates instead of overflowing.
bool scan_int(std::u16string_view s, size_t& i, int& out)
{
    while (i < s.size() && is_blank(s[i]))
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        neg = s[i++] == u'-';
    size_t first = i;
    int64_t v = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
        v = std::min<int64_t>(v * 10 + (s[i] - u'0'), int64_t(INT_MAX) + 1);
        ++i;
    }
    if (i == first)
        return false;
    v = neg ? -v : v;
    out = static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
    return true;
}

// Usable window size: positive and small enough for a window.
bool win_side_ok(int v) { return v > 0 && v <= max_win_side; }

// Usable window size in both directions.
bool win_ok(sz_t s) { return win_side_ok(s.w) && win_side_ok(s.h); }

// The display less the window frame; the minimum size when the display is unknown or tiny.
sz_t display_less_frame(sz_t display)
{
    sz_t s{display.w - 16, display.h - 78};
    return win_ok(s) ? s : min_scr_size;
}

}  // namespace

bool parse_wxh(std::u16string_view text, sz_t& out)
{
    size_t i = 0;
    int w = 0, h = 0;
    if (!scan_int(text, i, w) || i >= text.size() || text[i] != u'x')
        return false;
    ++i;
    if (!scan_int(text, i, h))
        return false;
    out = {w, h};
    return true;
}

screen_sizes_t calc_screen_sizes_for(bool full_screen, std::u16string_view windowed_size, int scale_pct,
                                     sz_t display)
{
    screen_sizes_t r;
    r.full = full_screen;
    sz_t parsed;
    if (full_screen)
        r.win = display;
    else if (parse_wxh(windowed_size, parsed) && win_ok(parsed))
        r.win = parsed;
    else
        r.win = display_less_frame(display);
    if (!win_ok(r.win))
        r.win = min_scr_size;

    r.scr = r.win;
    if (scale_pct > 0 && scale_pct != 100) {
        int64_t s = std::clamp(scale_pct, min_ui_scale, max_ui_scale);
        r.scr.w = static_cast<int>(int64_t(r.scr.w) * 100 / s);
        r.scr.h = static_cast<int>(int64_t(r.scr.h) * 100 / s);
    }
    if (r.scr.w < min_scr_size.w || r.scr.h < min_scr_size.h)
        r.scr = min_scr_size;
    if (r.scr != r.win) {
        r.scaled = true;
        r.scale = double(r.scr.w) / r.win.w;
    }
    return r;
}

void calc_screen_sizes()
{
    bool full = cfg_main_flag(u"full_screen", true);
    screen_sizes_t r = calc_screen_sizes_for(full, cfg_main_text(u"windowed_size"), ui_scale, display_size());
    win_size = r.win;
    scr_size = r.scr;
    scr_scaled = r.scaled;
    scr_scale = r.scale;
    full_screen_flag = r.full;
}

sz_t display_size()
{
    SDL_Rect b{};
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayBounds(0, &b) == 0 && b.w > 0 && b.h > 0)
        return {b.w, b.h};
    return {min_scr_size.w + 16, min_scr_size.h + 78};
}

bool size_ok(sz_t s) { return s.w >= min_scr_size.w && s.h >= min_scr_size.h && s.w % 2 == 0 && s.h % 2 == 0; }

bool size_fits_display(sz_t s, sz_t display)
{
    return s.w >= min_scr_size.w && s.w <= display.w - 1 && s.w % 2 == 0 && s.h >= min_scr_size.h &&
           s.h <= display.h - 1 && s.h % 2 == 0;
}

bool size_fits_display(sz_t s) { return size_fits_display(s, display_size()); }

std::vector<sz_t> display_sizes(sz_t display)
{
    std::vector<sz_t> out{{display.w - 16, display.h - 78}};
    if (size_fits_display(min_scr_size, display))
        out.push_back(min_scr_size);
    for (int w : offered_widths) {
        if (w < min_scr_size.w || w >= display.w || w % 2 != 0)
            continue;
        for (sz_t ar : aspect_ratios) {
            int h = w * ar.h / ar.w;
            if (h >= min_scr_size.h && h < display.h && h % 2 == 0)
                out.push_back({w, h});
        }
    }
    return out;
}

std::vector<sz_t> display_sizes() { return display_sizes(display_size()); }

sz_t cfg_windowed_size(std::u16string_view windowed_size, sz_t display)
{
    sz_t s;
    if (parse_wxh(windowed_size, s) && size_ok(s))
        return s;
    return {display.w - 16, display.h - 78};
}

sz_t cfg_windowed_size() { return cfg_windowed_size(cfg_main_text(u"windowed_size"), display_size()); }

sz_t ui_screen_size() { return scr_size; }
sz_t window_size() { return win_size; }
bool is_full_screen() { return full_screen_flag; }
