// Screen overlays, drawn over everything after the windows: the notice (a centred message on a
// band that may block input), the hovered link's text, the full-screen text and the bottom hint.
#pragma once

#include <cstdint>
#include <vector>

#include "app/mtxt_text.h"
#include "base/geom.h"
#include "base/str.h"

class tex_t;

// Notice flags.
inline constexpr uint32_t ntf_block = 0x1;       // blocks input (sets ui_busy) while shown
inline constexpr uint32_t ntf_full_band = 0x2;   // band across the whole screen width
inline constexpr uint32_t ntf_upper = 0x4;       // centred at one third of the screen height
inline constexpr uint32_t ntf_auto_hide = 0x8;   // hides itself after 2 s; no frame drawn at once
inline constexpr uint32_t ntf_pct_bar = 0x10;    // a percent bar under the band

// The point that stands for the screen centre.
inline constexpr pt_t scr_centre_pt{-9999, -9999};
// Default overlay text colour.
inline constexpr uint32_t overlay_text_color = 0xFFF8F8EE;
// Default notice font.
inline constexpr int32_t notice_font_default = 17;
// Text id that stands for a box's default text.
inline constexpr int32_t text_id_default = 0xDEF;
// Full-screen text timing: fully faded in, skip target, end (seconds).
inline constexpr double fst_fade_in = 3.0;
inline constexpr double fst_skip_to = 5.5;
inline constexpr double fst_end = 6.0;

// Notice: the one centred notice overlay.
struct notice_t {
    Str text;                             // empty: no notice
    pt_t centre{0, 0};                    // centre of the text
    uint32_t flags = 0;                   // ntf_* flags
    int32_t font = notice_font_default;   // font slot
    tex_t* bg = nullptr;                  // full-screen picture under the notice
    double timer = 0;                     // seconds shown, for ntf_auto_hide
    rect_t band;                          // band rectangle last drawn
};

// Notice: the global notice (read-only view for the frame and tests).
const notice_t& notice();
// Show progress: shows the notice with a text, a centre, flags, a font and a background picture
// name (empty: none); without ntf_auto_hide one frame is drawn at once.
void show_progress(const Str& text, pt_t centre, uint32_t flags, int32_t font, const Str& bg_name);
// Show progress screen: the same keeping the text and centre; always draws one frame.
void show_progress_screen(uint32_t flags, int32_t font, const Str& bg_name);
// Progress set text: the notice text and its centre (the sentinel: the screen centre).
void progress_set_text(const Str& text, pt_t centre);
// Show notice for: shows a text for that many milliseconds of frames drawn without input, then
// puts back whatever notice was shown before.
void show_notice_for(const Str& text, int ms, uint32_t flags, int32_t font);
// Show notice for with a text id: 0xDEF is the hourglass and the localised "in progress...".
void show_notice_for(int32_t text_id, int ms, uint32_t flags, int32_t font);
// Notice hide: hides the notice and ends the input block it set.
void notice_hide();
// Notice clear: hides the notice and leaves the input block alone, until a frame is drawn
// without a notice.
void notice_clear();
// Notice progress: the percent that the notice's bar shows.
int notice_progress();
// Notice stepping: a notice is drawing a frame of its own now.
bool notice_stepping();

// Show full-screen text: an empty text is ignored; otherwise it replaces the text (the running
// timer goes on).
void show_full_screen_text(const Str& text);
// Full-screen text and its timer (seconds).
const Str& full_screen_text();
double full_screen_timer();

// Set bottom hint: one line at the bottom right; an empty text clears it.
void set_bottom_hint(const Str& text);
// Bottom hint: the hint's text object and the point it is drawn at.
const mtxt_t& bottom_hint();
pt_t bottom_hint_pos();

// Draw overlays: notice, link text, full-screen text and bottom hint, in that order.
void draw_overlays();
// Draw text band: the band behind a centred text of that size; returns the band rectangle.
rect_t draw_text_band(sz_t text, pt_t centre, bool full_width);
// Link text box: where the hovered link's text is drawn (bottom left), for a text size.
rect_t link_text_box(sz_t text);

// Make icon 32: "<ico32=ico/%s>".
Str mk_ico32(const char16_t* name);
// Draw markup at: mark-up drawn at a point without size limit (alignment flags 3).
void draw_markup_at(const Str& text, int32_t x, int32_t y, int32_t font, uint32_t colour);
// String vector push: appends a copy.
void str_vec_push(std::vector<Str>& v, const Str& s);
// String vector take first: removes and returns the first string ("" when empty).
Str str_vec_take_first(std::vector<Str>& v);

// Overlays timed: a notice or the full-screen text is up; both time themselves on drawn frames.
bool overlays_timed();
// Overlays reset: every overlay back to its start (tests and a second start-up).
void overlays_reset();
