// Screen overlays: the notice with its band, percent bar and input block, the hovered link's text,
// the full-screen text with its fades and skipping, and the bottom hint.
#include "app/overlays.h"

#include <algorithm>

#include "app/draw.h"
#include "app/frame_parts.h"
#include "app/frame_timer.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "app/tex.h"
#include "base/text_rec.h"

namespace {

notice_t the_notice;     // the one notice
int progress_pct = 0;    // percent published by render_wait
int timed_depth = 0;     // show_notice_for runs going on
bool busy_owned = false; // a notice set ui_busy and no frame without a notice has cleared it yet
bool stepping = false;   // a notice draws a frame of its own now

Str fs_text;             // full-screen text (empty: none)
double fs_timer = 0;     // seconds since it was first shown

mtxt_t hint_text;        // bottom hint
pt_t hint_pos{0, 0};     // where the hint is drawn

// Font of the link text and of the full-screen text; font of the bottom hint.
constexpr int32_t link_font = 0;
constexpr int32_t fs_font = 20;
constexpr int32_t hint_font = 3;

// Screen rectangle.
rect_t screen_rect()
{
    sz_t s = ui_screen_size();
    return {0, 0, s.w, s.h};
}

// Block input for a notice.
void notice_block()
{
    ui_busy = 1;
    busy_owned = true;
}

// Draws one frame for a notice that was just shown.
void step_once()
{
    stepping = true;
    step_frame();
    stepping = false;
}

// The default text of a timed notice: the hourglass icon and the localised "in progress...".
const Str& default_notice_text()
{
    static const Str text = [] {
        Str s = mk_ico32(u"hg");
        s.append(u" ");
        s.append(get_text(u"s_in_prg").n);
        s.append(u"...");
        return s;
    }();
    return text;
}

// Colour with an alpha from 0 to 1 (clamped).
uint32_t with_alpha(uint32_t rgb, double a)
{
    int v = static_cast<int>(std::clamp(a, 0.0, 1.0) * 255);
    return (rgb & 0xFFFFFF) | (uint32_t(v) << 24);
}

// Button or key release of this frame's input.
bool frame_release()
{
    uint32_t c = ui_frame_msg.code;
    return (c >= UI_LBTN_UP && c <= UI_MBTN_UP) || c == UI_KEY_UP;
}

void draw_notice()
{
    notice_t& n = the_notice;
    if (n.text.empty())
        return;
    if (n.bg)
        draw_tex_full(n.bg);
    mtxt_t t;
    uint32_t col = overlay_text_color;
    t.set_text(n.text, {mtxt_unlimited, mtxt_unlimited}, n.font, &col, 3);
    sz_t sz{t.bounds().w, t.bounds().h};
    n.band = draw_text_band(sz, n.centre, n.flags & ntf_full_band);
    t.draw_at(n.centre.x - sz.w / 2, n.centre.y - sz.h / 2);
    if (n.flags & ntf_pct_bar)
        draw_pct_bar16({n.band.x, n.band.y + n.band.h, n.band.w, n.band.h}, progress_pct);
    if (n.flags & ntf_auto_hide) {
        n.timer += frame_dt();
        if (n.timer > 2.0) {
            n.timer = 0;
            notice_hide();
        }
    }
}

void draw_link_text()
{
    if (ui_link_text.empty())
        return;
    sz_t sz = measure_markup(ui_link_text, link_font, 0, mtxt_unlimited, mtxt_unlimited);
    rect_t box = link_text_box(sz);
    fill_rect(box, 0xCC000000);
    draw_markup(ui_link_text, box, link_font, overlay_text_color, 0x300);
}

void draw_full_screen_text()
{
    if (fs_text.empty())
        return;
    fs_timer += frame_dt();
    if (fs_timer < fst_skip_to && frame_release())
        fs_timer = fst_skip_to;
    if (fs_timer > fst_end) {
        fs_text.assign(u"");
        fs_timer = 0;
        return;
    }
    rect_t scr = screen_rect();
    double bg_a = fs_timer < fst_skip_to ? 1.0 : (fst_end - fs_timer) * 2;
    fill_rect(scr, with_alpha(0, bg_a));
    double text_a = fs_timer < fst_fade_in ? fs_timer / fst_fade_in : (fst_end - fs_timer) / fst_fade_in;
    draw_markup_centered(fs_text, {scr.w / 2, scr.h / 2}, fs_font, with_alpha(overlay_text_color, text_a));
}

}  // namespace

const notice_t& notice() { return the_notice; }

void show_progress(const Str& text, pt_t centre, uint32_t flags, int32_t font, const Str& bg_name)
{
    notice_t& n = the_notice;
    n.font = font;
    n.flags = flags;
    n.bg = bg_name.empty() ? nullptr : get_texture(bg_name);
    if (flags & ntf_block)
        notice_block();
    progress_set_text(text, centre);
    if (flags & ntf_auto_hide)
        n.timer = 0;
    else
        step_once();
}

void show_progress_screen(uint32_t flags, int32_t font, const Str& bg_name)
{
    notice_t& n = the_notice;
    n.font = font;
    n.flags = flags;
    n.bg = bg_name.empty() ? nullptr : get_texture(bg_name);
    if (flags & ntf_block)
        notice_block();
    step_once();
}

void progress_set_text(const Str& text, pt_t centre)
{
    notice_t& n = the_notice;
    n.text.assign(text);
    rect_t scr = screen_rect();
    if (n.flags & ntf_upper)
        n.centre = {scr.w / 2, scr.h / 3};
    else if (centre == scr_centre_pt)
        n.centre = {scr.w / 2, scr.h / 2};
    else
        n.centre = centre;
}

void show_notice_for(const Str& text, int ms, uint32_t flags, int32_t font)
{
    // A notice shown inside another one gives the outer one (and its input block) back at the end.
    notice_t saved = the_notice;
    int32_t saved_busy = ui_busy;
    notice_t& n = the_notice;
    n.font = font;
    n.flags = flags;
    n.bg = nullptr;
    if (flags & ntf_block)
        notice_block();
    progress_set_text(text, scr_centre_pt);
    ++timed_depth;
    if (flags & ntf_auto_hide)
        n.timer = 0;
    else
        step_once();
    render_wait(ms);
    --timed_depth;
    the_notice = saved;
    if (flags & ntf_block)
        ui_busy = saved_busy;
}

void show_notice_for(int32_t text_id, int ms, uint32_t flags, int32_t font)
{
    show_notice_for(text_id == text_id_default ? default_notice_text() : Str(), ms, flags, font);
}

void notice_hide()
{
    notice_t& n = the_notice;
    if (n.flags & ntf_block)
        ui_busy = 0;
    notice_clear();
}

void notice_clear()
{
    notice_t& n = the_notice;
    n.flags = 0;
    n.font = notice_font_default;
    n.bg = nullptr;
    n.text.assign(u"");
}

int notice_progress() { return progress_pct; }
bool notice_stepping() { return stepping; }

void notice_progress_set(int percent) { progress_pct = std::clamp(percent, 0, 100); }

void show_full_screen_text(const Str& text)
{
    if (!text.empty())
        fs_text.assign(text);
}

const Str& full_screen_text() { return fs_text; }
double full_screen_timer() { return fs_timer; }

void set_bottom_hint(const Str& text)
{
    if (text.empty()) {
        bottom_hint_clear();
        return;
    }
    uint32_t col = overlay_text_color;
    hint_text.set_text(text, {mtxt_unlimited, mtxt_unlimited}, hint_font, &col, 3);
    const rect_t& b = hint_text.bounds();
    rect_t scr = screen_rect();
    hint_pos = {scr.w - (b.w + 8), scr.h - 64 - (b.h + 8)};
}

void bottom_hint_clear()
{
    hint_text.clear();
    hint_pos = {0, 0};
}

const mtxt_t& bottom_hint() { return hint_text; }
pt_t bottom_hint_pos() { return hint_pos; }

void draw_overlays()
{
    draw_notice();
    // A block that a notice set ends once no notice is shown (and no timed one runs), even when
    // a modal run put it back after the notice had gone.
    if (busy_owned && ui_busy && the_notice.text.empty() && timed_depth == 0) {
        ui_busy = 0;
        busy_owned = false;
    }
    draw_link_text();
    draw_full_screen_text();
    if (!hint_text.text().empty())
        hint_text.draw_at(hint_pos.x, hint_pos.y);
}

void overlays_draw() { draw_overlays(); }

bool overlays_timed() { return !the_notice.text.empty() || !fs_text.empty(); }

rect_t draw_text_band(sz_t text, pt_t centre, bool full_width)
{
    static kept_tex_t band(u"ui/scrn_text_bg");
    static kept_tex_t band_full(u"ui/scrn_text_bg_f");
    if (full_width) {
        int32_t sw = screen_rect().w;
        rect_t r{centre.x - sw / 2, centre.y - (text.h + 64) / 2, sw, text.h + 64};
        draw_tex(band_full.get(), r);
        return r;
    }
    int32_t bh = std::max(text.h + 24, 48);
    rect_t r{centre.x - (text.w + 96) / 2, centre.y - bh / 2, text.w + 96, bh};
    if (tex_t* t = band.get())
        draw_tex_3slice_h(t, r, t->rect(), 48);
    return r;
}

rect_t link_text_box(sz_t text)
{
    rect_t scr = screen_rect();
    return {0, scr.h - (text.h + 8), text.w + 8, text.h + 8};
}

Str mk_ico32(const char16_t* name)
{
    Str s(u"<ico32=ico/");
    s.append(name);
    s.append(u">");
    return s;
}

void draw_markup_at(const Str& text, int32_t x, int32_t y, int32_t font, uint32_t colour)
{
    mtxt_t t;
    t.set_text(text, {mtxt_unlimited, mtxt_unlimited}, font, &colour, 3);
    t.draw_at(x, y);
}

void str_vec_push(std::vector<Str>& v, const Str& s) { v.push_back(s); }

Str str_vec_take_first(std::vector<Str>& v)
{
    if (v.empty())
        return Str();
    Str s = std::move(v.front());
    v.erase(v.begin());
    return s;
}

void overlays_reset()
{
    the_notice = notice_t{};
    progress_pct = 0;
    timed_depth = 0;
    busy_owned = false;
    stepping = false;
    fs_text.assign(u"");
    fs_timer = 0;
    bottom_hint_clear();
}
