// The steps of the animations (what each draws per frame and when it is done) and the pulsing
// pictures.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/ani.h"
#include "app/cycles.h"
#include "app/draw.h"
#include "app/mtxt_text.h"
#include "app/overlays.h"
#include "app/screen.h"
#include "app/tex.h"
#include "base/debug_out.h"

namespace ani_draw_cpp {

// Angle in degrees that turns a picture hanging down from a point toward d's opposite end.
double turn_deg(double dx, double dy) { return (std::numbers::pi - std::atan2(dx, dy)) * 180.0 / std::numbers::pi; }

// Distance between two points.
double dist(pt_t a, pt_t b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

}  // namespace ani_draw_cpp

// ---- Image sequences ----

sz_t ani_frame_size(sz_t pic, uint32_t flags)
{
    // The first matching flag decides. Sizes are whole-number divisions, so a picture 3 pixels
    // wide with af_row_4 gets width 0, which imgs_ani_t::step treats as nothing to show.
    if (flags & af_grid_2)
        return {pic.w / 2, pic.h / 2};
    if (flags & af_grid_4)
        return {pic.w / 4, pic.h / 4};
    if (flags & af_row_4)
        return {pic.w / 4, pic.h};
    if (flags & af_col_4)
        return {pic.w, pic.h / 4};
    // A strip of 800 x 100 becomes eight frames of 100 x 100.
    const int32_t side = std::min(pic.w, pic.h);
    return {side, side};
}

rect_t imgs_ani_t::frame_src(sz_t pic, int32_t i) const
{
    if (frame_w <= 0 || frame_h <= 0)
        return {};
    // At least one column, so the division below can't be by zero. Frames run left to right, then
    // down: in a 400 x 200 picture with 100 x 100 frames, frame 5 lies at x 100, y 100.
    const int32_t cols = std::max(1, pic.w / frame_w);
    return {frame_w * (i % cols), frame_h * (i / cols), frame_w, frame_h};
}

double imgs_ani_t::frame_secs() const { return (flags & af_slow) ? 0.1 : (flags & af_slower) ? 0.2 : 0.05; }

void imgs_ani_t::step(double dt)
{
    tex_t* t = texture_or_placeholder(img);
    const sz_t pic = t ? t->size() : sz_t{};
    const int32_t cols = frame_w > 0 ? pic.w / frame_w : 0;
    const int32_t rows = frame_h > 0 ? pic.h / frame_h : 0;
    // A sheet smaller than one frame has nothing to show: the sequence ends at once.
    if (cols <= 0 || rows <= 0) {
        debug_print(str_fmt(u"animation: picture \"%s\" (%dx%d) holds no %dx%d frame", img, pic.w, pic.h, frame_w,
                            frame_h));
        done = true;
        return;
    }
    const rect_t src = frame_src(pic, frame);
    if (flags & af_beam) {
        const int32_t w = beam_w > 0 ? beam_w : frame_w;
        const double dx = double(end.x) - start.x, dy = double(end.y) - start.y;
        // The beam is laid out hanging down from the end point with the distance as its height,
        // then turned about its top middle so that its foot meets the start. An end straight above
        // the start needs 0 degrees, one straight below it 180.
        const rect_t dst{end.x - w / 2, end.y, w, int32_t(std::lround(ani_draw_cpp::dist(start, end)))};
        const pt_t centre{w / 2, 0};
        draw_tex_part_turned(t, 0xFFFFFFFF, dst, src, ani_draw_cpp::turn_deg(dx, dy), &centre, 0);
    } else {
        rect_t dst = rect_cb ? rect_cb(desc) : target;
        if (flags & af_grow) {
            // The same number of pixels goes on all four sides: a target 80 wide has g = 10 and is
            // drawn 100 wide and 20 higher.
            int32_t g = dst.w / 8;
            if (flags & af_dur_05)
                g = int32_t(g * 2 * cycle_wave(wave_0_5));
            if (g != 0)
                dst = {dst.x - g, dst.y - g, dst.w + 2 * g, dst.h + 2 * g};
        }
        draw_tex_part_alpha(t, dst, src);
    }
    frame_timer += dt;
    // At most one frame is advanced per step and the surplus time is dropped. With dt 0.02 and
    // 0.05 s frames, each is drawn three times, for 0.06 s.
    if (frame_secs() < frame_timer) {
        ++frame;
        frame_timer = 0;
        if (frame >= cols * rows) {
            frame = 0;
            if (!(flags & af_loop))
                done = true;
        }
    }
    // Assigns done, so a duration flag overrides the end of the sequence set above: four frames of
    // 0.05 s start over until 0.5 s have passed, even without af_loop. The shortest duration wins
    // when several are set.
    if (flags & (af_dur_05 | af_dur_1 | af_dur_2)) {
        const double limit = (flags & af_dur_05) ? 0.5 : (flags & af_dur_1) ? 1.0 : 2.0;
        done = elapsed > limit;
    }
}

// ---- Texts ----

void text_ani_t::step(double)
{
    const double l = life();
    if (elapsed > l) {
        done = true;
        return;
    }
    // Fades over the last half second: with a life of 1.5 s, at 1.25 s the alpha is 0.25 * 2 * 255
    // = 127.
    if (elapsed > l - 0.5)
        set_draw_alpha(int((l - elapsed) * 2 * 255));
    if (!(flags & af_still))
        pt.y -= 1;
    const rect_t r = text_rect();
    const sz_t size{r.w, r.h};
    rect_t box = r;
    if (flags & af_band) {
        draw_text_band(size, pt, false);
    } else if (flags & af_panel) {
        // The box is lifted for the text as well as for the panel, so both stay together. The
        // panel reaches 16 pixels beyond the text on each side: 200 x 20 gives 232 x 52.
        box.y -= 24;
        static kept_tex_t panel(u"ui/tlk_bg");
        if (tex_t* p = panel.get())
            draw_tex_9slice(p, {box.x - 16, box.y - 16, box.w + 32, box.h + 32}, p->rect(), 16);
    }
    mtxt_t m;
    // The wrap width has to be the one text_rect measured with, or the lines would not fit the
    // box.
    m.set_text(text, {wrap_w(), mtxt_unlimited}, font, &colour, 3);
    m.draw_in(box, 0x300);
    // Puts full alpha back, or the fade would carry over to whatever is drawn next.
    set_draw_alpha(255);
}

// A screen 1280 wide gives 1280 - 128 = 1152; a very narrow one still gets 64.
int32_t text_ani_t::wrap_w() const
{
    if (!(flags & af_band))
        return mtxt_unlimited;
    // The band reaches 48 pixels beyond the text on each side; a margin of 16 more keeps its ends
    // on the screen.
    return std::max(64, ui_screen_size().w - 2 * (48 + 16));
}

rect_t text_ani_t::text_rect() const
{
    mtxt_t m;
    const sz_t size = m.measure_text(text, font, wrap_w(), mtxt_unlimited);
    return {pt.x - size.w / 2, pt.y - size.h / 2, size.w, size.h};
}

// ---- Missiles and custom animations ----

double missile_ani_t::duration() const { return ani_draw_cpp::dist(start, end) * 0.0005; }

void missile_ani_t::step(double)
{
    const double d = duration();
    // Start and end at one point: nothing to fly.
    if (d <= 0 || elapsed > d) {
        done = true;
        return;
    }
    // Without a texture nothing is drawn, but elapsed goes on counting, so the missile still ends
    // on time and a wait for it returns.
    tex_t* t = texture_or_placeholder(img);
    if (!t)
        return;
    const double f = elapsed / d;
    const double dx = double(end.x) - start.x, dy = double(end.y) - start.y;
    const int32_t cx = start.x + int32_t(dx * f), cy = start.y + int32_t(dy * f);
    // The top middle of the picture sits on the flying point and is the pivot, so the picture
    // trails back toward the start. Over 1000 pixels the flight takes 0.5 s; at 0.25 s the point
    // is halfway.
    const rect_t dst{cx - t->width() / 2, cy, t->width(), t->height()};
    const pt_t centre{t->width() / 2, 0};
    draw_tex_turned(t, 0xFFFFFFFF, dst, nullptr, ani_draw_cpp::turn_deg(dx, dy), &centre, 0);
}

// The function has to set done itself, or the animation stays until it is removed.
void custom_ani_t::step(double)
{
    if (fn)
        fn(*this);
    else
        done = true;
}

// ---- Pulsing pictures ----

void draw_tex_fx(tex_t* t, const rect_t& r, uint32_t flags)
{
    if (!t)
        return;
    rect_t d = r;
    if (flags & (0x1000 | 0x4000)) {
        // Here 2 and 4 choose a wave; they are not the af_ flags of the same value.
        const int wave = (flags & 1) ? wave_0_2 : (flags & 2) ? wave_0_5 : (flags & 4) ? wave_1 : wave_2;
        // At a wave of 1, a width of 100 grows by 25 on each side with 0x1000, or by 6 with 0x4000
        // alone.
        const double by = ((flags & 0x1000) ? r.w / 2.0 : r.w / 8.0) * cycle_wave(wave) * 0.5;
        const int32_t g = int32_t(by);
        d = {r.x - g, r.y - g, r.w + 2 * g, r.h + 2 * g};
    }
    if (flags & 0x100000)
        draw_tex_turned(t, 0xFFFFFFFF, d, nullptr, cycle_time(cyc_10) * 36.0, nullptr, 0);
    else
        draw_tex(t, d);
}

void draw_tex_pulse_in(tex_t* t, const rect_t& r, int32_t a, int32_t b)
{
    if (!t || a == 0 || b == 0)
        return;
    const int32_t w = r.w / a, h = r.h / a;
    // With a and b both 2 and r 200 wide, the picture rests at 100 and grows by 50 on each side at
    // a wave of 1, just filling r.
    const int32_t gx = int32_t(w / b * cycle_wave(wave_1)), gy = int32_t(h / b * cycle_wave(wave_1));
    const rect_t in{r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
    draw_tex(t, {in.x - gx, in.y - gy, in.w + 2 * gx, in.h + 2 * gy});
}

void draw_tex_pulse_half(tex_t* t, const rect_t& r)
{
    if (!t)
        return;
    draw_tex_tinted(t, pulse_colour(wave_1), {r.x + r.w / 4, r.y + r.h / 4, r.w / 2, r.h / 2});
}

void draw_tex_pulse_small(tex_t* t, const rect_t& r)
{
    // For r of 400 x 200 the inner rectangle is 200 x 100, so the picture rests at 100 x 50.
    draw_tex_pulse_in(t, {r.x + r.w / 4, r.y, r.w / 2, r.h / 2}, 2, 2);
}
