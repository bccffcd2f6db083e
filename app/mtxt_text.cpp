// The mark-up text object: setting and measuring texts, placing them for drawing, the tooltip hit
// test, the one-call drawing helpers, and the installed metrics and painter.
#include "app/mtxt_text.h"

#include <algorithm>
#include <utility>

#include "app/mtxt_metrics.h"
#include "app/mtxt_paint.h"
#include "app/mtxt_tags.h"
#include "base/align.h"

namespace {

// Fixed metrics: what layouts measure with before the font layer is installed.
class fixed_metrics_t final : public mtxt_metrics_t {
public:
    // With no kerning and an advance of 8 for each character, ten glyphs in a row advance 80
    // pixels in any font slot, so sizes don't depend on font data.
    int32_t font_count() override { return mtxt_font_slots; }
    int32_t font_height(int32_t) override { return 16; }
    int32_t glyph_advance(int32_t, char16_t) override { return 8; }
    int32_t kerning(int32_t, char16_t, char16_t) override { return 0; }
    int32_t image(std::u16string_view) override { return 0; }
    int32_t icon(std::u16string_view, int32_t) override { return 0; }
    sz_t image_size(int32_t) override { return {}; }
};

// Silent painter: draws nothing, clips nothing.
class null_painter_t final : public mtxt_painter_t {
public:
    void fill_rect(const rect_t&, uint32_t) override {}
    void draw_rect(const rect_t&, uint32_t) override {}
    void draw_line(int32_t, int32_t, int32_t, int32_t, uint32_t) override {}
    void draw_glyph(int32_t, char16_t, const rect_t&, uint32_t) override {}
    void draw_glyph_at(int32_t, char16_t, pt_t, uint32_t) override {}
    void draw_image(int32_t, const rect_t&, uint32_t, uint32_t) override {}
    void draw_image_keep_mid(int32_t, const rect_t&, int32_t) override {}
    void draw_image_9slice(int32_t, const rect_t&, int32_t) override {}
    // True for each point, so a caller that asks whether a point is inside the clip gets a yes
    // while no painter is installed.
    bool clip_contains(pt_t) override { return true; }
};

mtxt_metrics_t* installed_metrics = nullptr;   // metrics set by the font layer or a test
mtxt_painter_t* installed_painter = nullptr;   // painter set by the drawing layer or a test

// Size of an unlimited layout.
constexpr sz_t unlimited_size{mtxt_unlimited, mtxt_unlimited};

// Text origin: a position plus an offset, clamped (the offset comes from the text's bounds).
int32_t text_origin(int64_t pos, int64_t off) { return int32_t(std::clamp<int64_t>(pos + off, INT32_MIN, INT32_MAX)); }

} // namespace

// The fallback is built on the first call, so this also works during static initialisation. The
// choice is made on each call: a reference kept across mtxt_set_metrics may name the old metrics.
mtxt_metrics_t& mtxt_metrics()
{
    static fixed_metrics_t fixed;
    return installed_metrics ? *installed_metrics : fixed;
}

// Only the pointer is stored: the object must outlive its installation, and null brings the fixed
// metrics back. Texts already laid out are not measured again.
void mtxt_set_metrics(mtxt_metrics_t* m) { installed_metrics = m; }

mtxt_painter_t& mtxt_painter()
{
    static null_painter_t silent;
    return installed_painter ? *installed_painter : silent;
}

// Not owned either; null brings the silent painter back.
void mtxt_set_painter(mtxt_painter_t* p) { installed_painter = p; }

// Drops what a layout pass produced but leaves text, bounds, size limits and default colour, so a
// caller that wants an empty layout must zero the bounds itself.
void mtxt_layout_t::clear_items()
{
    runs.clear();
    boxes.clear();
    hots.clear();
    links.clear();
    resume.drop();
}

mtxt_t::mtxt_t() { layout.owner = this; }

// Plain mode, visible rectangle and row background are missing from the list on purpose of the
// copy's contract, so they start from their zero defaults in the class.
mtxt_t::mtxt_t(const mtxt_t& o)
    : def_tip_w(o.def_tip_w), def_tip_pos(o.def_tip_pos), def_tip_mode(o.def_tip_mode),
      line_spacing(o.line_spacing), flags(o.flags), mgn_l(o.mgn_l), mgn_r(o.mgn_r), mgn_t(o.mgn_t),
      mgn_b(o.mgn_b), layout(o.layout)
{
    layout.owner = this;
}

mtxt_t& mtxt_t::operator=(const mtxt_t& o)
{
    if (this != &o) {
        // Reset rather than left alone, so that assigning gives the same result as copy
        // construction whatever this object held before.
        plain = 0;
        def_tip_w = o.def_tip_w;
        def_tip_pos = o.def_tip_pos;
        def_tip_mode = o.def_tip_mode;
        line_spacing = o.line_spacing;
        flags = o.flags;
        mgn_l = o.mgn_l;
        mgn_r = o.mgn_r;
        mgn_t = o.mgn_t;
        mgn_b = o.mgn_b;
        vis = {};
        row_bg = 0;
        layout = o.layout;
        layout.owner = this;
    }
    return *this;
}

mtxt_t::mtxt_t(mtxt_t&& o) noexcept
    : plain(o.plain), def_tip_w(o.def_tip_w), def_tip_pos(o.def_tip_pos), def_tip_mode(o.def_tip_mode),
      line_spacing(o.line_spacing), flags(o.flags), mgn_l(o.mgn_l), mgn_r(o.mgn_r), mgn_t(o.mgn_t),
      mgn_b(o.mgn_b), vis(o.vis), row_bg(o.row_bg), layout(std::move(o.layout))
{
    layout.owner = this;
    // The source can be filled again after the move, so its layout must name the source as owner,
    // just as this one names this object.
    o.layout.owner = &o;
}

mtxt_t& mtxt_t::operator=(mtxt_t&& o) noexcept
{
    if (this != &o) {
        plain = o.plain;
        def_tip_w = o.def_tip_w;
        def_tip_pos = o.def_tip_pos;
        def_tip_mode = o.def_tip_mode;
        line_spacing = o.line_spacing;
        flags = o.flags;
        mgn_l = o.mgn_l;
        mgn_r = o.mgn_r;
        mgn_t = o.mgn_t;
        mgn_b = o.mgn_b;
        vis = o.vis;
        row_bg = o.row_bg;
        layout = std::move(o.layout);
        layout.owner = this;
        o.layout.owner = &o;
    }
    return *this;
}

// Lays the whole text out from scratch. The order matters: old items go first, and the colour is
// settled before the layout pass, which receives it as the default.
mtxt_layout_t& mtxt_t::set_text(const Str& text, sz_t max, int32_t font, const uint32_t* colour, int align)
{
    layout.clear_items();
    layout.owner = this;
    layout.text = text;
    layout.max_w = max.w;
    layout.max_h = max.h;
    if (colour)
        layout.def_colour = *colour;
    // Nothing is laid out or aligned here, so the bounds' offset is 0 too, even with centring
    // flags.
    if (text.empty()) {
        layout.bounds = {};
        return layout;
    }
    mtxt_layout_text(*this, layout, font, layout.def_colour, mtxt_metrics());
    // Only the bounds are shifted; the runs keep their positions, and draw_at adds the offset when
    // it draws.
    rect_align(layout.bounds, rect_t{0, 0, max.w, max.h}, align);
    return layout;
}

mtxt_layout_t& mtxt_t::append_text(const Str& more, sz_t max, int32_t font, const uint32_t* colour, int align,
                                   bool own_line)
{
    layout.owner = this;
    layout.max_w = max.w;
    layout.max_h = max.h;
    if (colour)
        layout.def_colour = *colour;
    // The text's length is found once: a long log would otherwise be counted again by each step.
    Str& t = layout.text;
    const int64_t have = t.len();
    std::u16string_view tail = more.view();
    // Text of our own would move when the room grows: it is copied first.
    Str own;
    if (!tail.empty() && tail.data() >= t.buf && tail.data() < t.buf + t.cap) {
        own = more;
        tail = own.view();
    }
    const bool brk = own_line && have > 0 && t.buf[have - 1] != u'\n';
    const int64_t add = int64_t(tail.size()) + (brk ? 1 : 0);
    // One more for the closing zero. With 5 characters held, "abc" to add and a break needed, add
    // is 4 and need is 10; a full room of 8 then grows to 16, the larger of 10 and twice 8.
    const int64_t need = have + add + 1;
    // Doubling the room when it is full keeps each line from copying the whole text.
    if (need > t.cap)
        t.reserve(int32_t(std::min<int64_t>(std::max<int64_t>(need, int64_t(t.cap) * 2), INT32_MAX)));
    int64_t now = have;
    // Tested again because the reserve is capped at INT32_MAX and may fall short of the need. The
    // other branch then appends through the string itself and counts the length afresh.
    if (need <= t.cap) {
        char16_t* end = t.buf + have;
        if (brk)
            *end++ = u'\n';
        std::copy(tail.begin(), tail.end(), end);
        end[tail.size()] = 0;
        now = have + add;
    } else {
        if (brk)
            t += u"\n";
        t.append_view(tail);
        now = t.len();
    }
    if (now == 0) {
        layout.clear_items();
        layout.bounds = {};
        return layout;
    }
    const std::u16string_view all(t.buf, size_t(now));
    // Continuing needs earlier text; with none, or when mtxt_layout_append declines, the items are
    // emptied and the whole text is laid out as in set_text.
    if (have == 0 || !mtxt_layout_append(*this, layout, all, all.substr(size_t(have)), font, layout.def_colour,
                                         mtxt_metrics())) {
        layout.clear_items();
        mtxt_layout_text(*this, layout, font, layout.def_colour, mtxt_metrics());
    }
    rect_align(layout.bounds, rect_t{0, 0, max.w, max.h}, align);
    return layout;
}

// Settings, default colour and size limits stay for the next text.
void mtxt_t::clear()
{
    layout.clear_items();
    layout.text = Str();
    layout.bounds = {};
}

rect_t mtxt_t::run_pos(int32_t i) const
{
    if (i < 0 || i >= run_count())
        return {};
    const mtxt_run_t& r = layout.runs[size_t(i)];
    // The run's own position inside the layout, without the bounds' offset.
    return {r.x, r.y, r.w, r.h};
}

// Works in place without a new layout, and overwrites colours that runs had of their own. A value
// of 5 recolours both kinds; 0 changes just the default for later texts.
void mtxt_t::set_color(uint32_t colour, int which)
{
    layout.def_colour = colour;
    for (mtxt_run_t& r : layout.runs)
        if ((r.kind == mrk_glyph && (which & 1)) || (r.kind == mrk_image && (which & 4)))
            r.colour = colour;
}

// Works on a copy, so this object's layout stays as it is. The copy drops plain mode, so tags are
// interpreted in the measured text even if this object is plain.
sz_t mtxt_t::measure_text(const Str& text, int32_t font, int32_t max_w, int32_t max_h) const
{
    mtxt_t tmp(*this);
    tmp.set_text(text, {max_w, max_h}, font, nullptr, 3);
    return {tmp.bounds().w, tmp.bounds().h};
}

// The origin is final: the bounds' offset is not added here, so callers work it in first.
void mtxt_t::draw_with(int32_t x, int32_t y, mtxt_painter_t& p, mtxt_metrics_t& m, mtxt_frame_t* frame) const
{
    layout.draw_at(x, y, p, m, frame);
}

void mtxt_t::draw_at(int32_t x, int32_t y) const
{
    mtxt_frame_t f = mtxt_frame_now();
    draw_with(text_origin(x, bounds().x), text_origin(y, bounds().y), mtxt_painter(), mtxt_metrics(), &f);
}

void mtxt_t::draw_in(const rect_t& r, int align) const
{
    // Only the size is taken. The offset from set_text is dropped because the flags place the text
    // anew: bounds {20, 5, 60, 16} enter the alignment as {0, 0, 60, 16}.
    rect_t b{0, 0, bounds().w, bounds().h};
    rect_align_ex(b, r, align);
    mtxt_frame_t f = mtxt_frame_now();
    draw_with(b.x, b.y, mtxt_painter(), mtxt_metrics(), &f);
}

void mtxt_t::draw_at_aligned(int32_t x, int32_t y, int align) const
{
    rect_t b{0, 0, bounds().w, bounds().h};
    rect_align_at(b, {x, y}, align);
    mtxt_frame_t f = mtxt_frame_now();
    draw_with(b.x, b.y, mtxt_painter(), mtxt_metrics(), &f);
}

bool mtxt_hot_spot_hit(const mtxt_t& t, pt_t owner, pt_t mouse, mtxt_tip_hit_t& out)
{
    // Summed in 64 bits so that large offsets can't overflow before text_origin clamps. An owner
    // at x 100 with bounds x 20 puts a hot rectangle at x 5 on screen x 125.
    const int64_t ox = int64_t(owner.x) + t.bounds().x, oy = int64_t(owner.y) + t.bounds().y;
    const std::vector<mtxt_hot_t>& hots = t.layout.hots;
    // Backwards, so that where hot spots overlap the later one wins; the first hit ends the
    // search.
    for (size_t i = hots.size(); i-- > 0;)
        for (const rect_t& r : hots[i].rects) {
            const rect_t moved{text_origin(ox, r.x), text_origin(oy, r.y), r.w, r.h};
            if (!moved.contains(mouse))
                continue;
            out.own_text = hots[i].key;
            out.help = hots[i].help;
            out.item = &hots[i];
            out.rect = moved;
            if (hots[i].tip_w)
                out.width = hots[i].tip_w;
            if (hots[i].tip_pos)
                out.mode = hots[i].tip_pos;
            return true;
        }
    return false;
}

bool mtxt_hot_spot_hit(const mtxt_t& t, pt_t owner, mtxt_tip_hit_t& out)
{
    return mtxt_hot_spot_hit(t, owner, mtxt_frame_now().mouse, out);
}

void draw_markup(const Str& text, const rect_t& r, int32_t font, uint32_t colour, int flags)
{
    mtxt_t tmp;
    tmp.set_text(text, {r.w, r.h}, font, &colour, flags);
    // The bounds were aligned inside the rectangle's size, so its corner is the right base:
    // draw_at adds the offset within it.
    tmp.draw_at(r.x, r.y);
}

void draw_markup_centered(const Str& text, pt_t p, int32_t font, uint32_t colour)
{
    mtxt_t tmp;
    tmp.set_text(text, unlimited_size, font, &colour, 3);
    tmp.draw_at(p.x - tmp.bounds().w / 2, p.y - tmp.bounds().h / 2);
}

void draw_markup_centered_rect(const Str& text, const rect_t& r, int32_t font, uint32_t colour)
{
    mtxt_t tmp;
    tmp.set_text(text, unlimited_size, font, &colour, 3);
    // A text larger than the rectangle sticks out on both sides: width 140 in 100 gives a shift of
    // -20.
    tmp.draw_at(r.x + (r.w - tmp.bounds().w) / 2, r.y + (r.h - tmp.bounds().h) / 2);
}

sz_t measure_markup(const Str& text, int32_t font, uint32_t flags, int32_t max_w, int32_t max_h)
{
    mtxt_t tmp;
    // Must come before set_text, which hands this object to the layout pass.
    tmp.flags = flags;
    tmp.set_text(text, {max_w, max_h}, font, nullptr, 3);
    return {tmp.bounds().w, tmp.bounds().h};
}

sz_t measure_markup_font(const Str& text, int32_t font, uint32_t flags, int32_t max_w, int32_t max_h,
                         uint32_t spacing)
{
    mtxt_t tmp;
    tmp.flags = flags;
    // Any value but the code is taken as signed, so 0xFFFFFFFE tightens lines by 2.
    tmp.line_spacing = spacing == mtxt_font_spacing_code ? mtxt_font_spacing(font) : int32_t(spacing);
    tmp.set_text(text, {max_w, max_h}, font, nullptr, 3);
    return {tmp.bounds().w, tmp.bounds().h};
}

void draw_text_panel(const Str& text, const rect_t& r, int flags, const char16_t* skin)
{
    if (text.empty())
        return;
    mtxt_t tmp;
    tmp.set_text(text, unlimited_size, 0, nullptr, 3);
    // 8 pixels of padding on each side: a text of 100 by 20 gets a panel of 116 by 36. The 8 added
    // to the text's position below must stay half of this 16.
    rect_t panel{0, 0, tmp.bounds().w + 16, tmp.bounds().h + 16};
    rect_align_ex(panel, r, flags);
    mtxt_painter().draw_image_9slice(mtxt_metrics().image(skin ? skin : u"ui/tip_bg"), panel, 16);
    tmp.draw_at(panel.x + 8, panel.y + 8);
}
