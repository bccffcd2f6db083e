// Mark-up layout: placing characters, blanks, tabs, images and rules into lines, word wrap, line
// heights, aligned blocks, and the finishing steps that resolve deferred values and hot rectangles.
#include <algorithm>
#include <cstring>

#include "app/mtxt_ctx.h"
#include "app/mtxt_text.h"

namespace {

// True for a maximum size that limits the layout (not 0 or less, not "unlimited").
bool is_limited(int32_t v) { return v >= 1 && v <= 999999999; }

// Colour with the alpha stack applied: the colour's alpha scaled by alpha / 255.
uint32_t with_alpha(uint32_t c, int32_t alpha)
{
    const uint32_t a = uint32_t(alpha) * (c >> 24) / 255;
    return (c & 0x00FFFFFFu) | (a << 24);
}

// White space that ends a measured word.
bool ends_word(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'<' || c == u'>' ||
           (c >= 0x3400 && c <= 0x9FFF);
}

// Tag at: a markup tag ("<b>", "</c>", "<ico=...>") starts at position i; "<<" is a shown "<".
bool tag_at(const std::u16string& t, size_t i)
{
    if (i + 1 >= t.size() || t[i] != u'<')
        return false;
    const char16_t d = t[i + 1];
    return d == u'/' || (d >= u'a' && d <= u'z') || (d >= u'A' && d <= u'Z');
}

// The first character shown after position i of a text: tags, which take no room, are passed
// over; 0 at the end.
char16_t shown_after(const std::u16string& t, size_t i)
{
    for (++i; i < t.size(); ++i) {
        if (!tag_at(t, i))
            return t[i] == u'<' && i + 1 < t.size() && t[i + 1] == u'<' ? u'<' : t[i];
        i = t.find(u'>', i + 1);
        if (i == std::u16string::npos)
            return 0;
    }
    return 0;
}

// A slash before a number ("10/12/14") is where a list of numbers may break, so that no line
// ends inside a number.
bool slash_before_number(const std::u16string& t, size_t i)
{
    if (i >= t.size() || t[i] != u'/')
        return false;
    const char16_t n = shown_after(t, i);
    return n >= u'0' && n <= u'9';
}

// Known width: a run's width, or 0 while it is deferred.
int64_t known_w(const mtxt_run_t& r) { return mtxt_is_deferred(r.w) ? 0 : r.w; }

// Right edge and bottom of a run.
int64_t right_of(const mtxt_run_t& r) { return int64_t(r.x) + known_w(r); }
int64_t bottom_of(const mtxt_run_t& r) { return int64_t(r.y) + (mtxt_is_deferred(r.h) ? 0 : r.h); }

} // namespace

mtxt_ctx_t::mtxt_ctx_t(const mtxt_t& o, mtxt_layout_t& l, int32_t f, uint32_t colour, mtxt_metrics_t& m)
    : obj(o), lo(l), met(m), key(mtxt_pass_key(o, l, f, colour, m))
{
    if (!lo.prefix.empty())
        text.assign(lo.prefix.view());
    text.append(lo.text.view());
    styles.resize(mt_count);
    const int32_t n = met.font_count();
    f = n <= 0 ? 0 : std::clamp(f, 0, n - 1);
    colours.push_back(colour);
    bg_cols.push_back(0);
    bdr_cols.push_back(0);
    alphas.push_back(255);
    fonts.push_back(f);
    rflags.push_back(0);
    cur_font_h = std::max(0, met.font_height(f));
    line_h = cur_font_h;
    find_snap_point();
}

mtxt_ctx_t::mtxt_ctx_t(const mtxt_t& o, mtxt_layout_t& l, mtxt_metrics_t& m, mtxt_scan_state_t&& st,
                       const mtxt_pass_key_t& k)
    : mtxt_scan_state_t(std::move(st)), obj(o), lo(l), met(m), key(k)
{
    find_snap_point();
}

void mtxt_ctx_t::find_snap_point()
{
    const size_t nl = text.rfind(u'\n');
    snap_at = nl == std::u16string::npos ? std::u16string::npos : nl + 1;
}

void mtxt_ctx_t::run()
{
    // Text appended without a line end: the resume point stays where it was.
    if (cur > 0 && cur == snap_at)
        take_resume_point();
    scan();
    finish();
    if (resume) {
        resume->st.text = std::move(text);
        resume->st.pool = std::move(pool);
        lo.resume.p = std::move(resume);
    }
}

void mtxt_ctx_t::take_resume_point()
{
    resume.reset();
    // Open or waiting blocks are aligned later, bands and end codes take the final size, full-width
    // hot rectangles the final widest line: each can still move what lies before this point.
    if (!blocks.empty() || !deferred.empty() || !lo.boxes.empty() || elems.size() > mtxt_resume_max_open)
        return;
    if ((obj.flags & mtf_full_rects) && !is_limited(lo.max_w))
        return;
    for (size_t i = fixed_from; i < lo.runs.size(); ++i) {
        const mtxt_run_t& r = lo.runs[i];
        if (mtxt_is_deferred(r.y) || mtxt_is_deferred(r.w) || mtxt_is_deferred(r.h))
            return;
    }
    auto rec = std::make_unique<mtxt_resume_t>();
    // The text and the text values are large and only grow: they are moved in after the pass.
    std::u16string keep_text = std::move(text);
    std::vector<std::u16string> keep_pool = std::move(pool);
    rec->st = static_cast<const mtxt_scan_state_t&>(*this);
    text = std::move(keep_text);
    pool = std::move(keep_pool);
    rec->key = key;
    rec->pool_n = pool.size();
    rec->runs = lo.runs.size();
    rec->hots = lo.hots.size();
    rec->links = lo.links.size();
    for (int32_t i : open_hots)
        rec->open_hots.push_back(lo.hots[size_t(i)]);
    for (int32_t i : open_links)
        rec->open_links.push_back(lo.links[size_t(i)]);
    resume = std::move(rec);
}

int32_t mtxt_ctx_t::limit() const { return no_wrap ? mtxt_unlimited : lo.max_w; }

void mtxt_ctx_t::set_pen_x(int64_t x) { pen_x = mtxt_clamp_coord(x); }
void mtxt_ctx_t::set_pen_y(int64_t y) { pen_y = mtxt_clamp_coord(y); }

void mtxt_ctx_t::push_font(int32_t slot)
{
    // A slot that names no loaded font (an "#n" beyond the table) keeps the current font.
    if (slot < 0 || slot >= std::max(1, met.font_count()))
        slot = font();
    fonts.push_back(slot);
    cur_font_h = std::max(0, met.font_height(slot));
    line_h = at_line_start ? cur_font_h : std::max(line_h, cur_font_h);
}

void mtxt_ctx_t::pop_font()
{
    if (fonts.size() > 1)
        fonts.pop_back();
    cur_font_h = std::max(0, met.font_height(font()));
    line_h = std::max(line_h, cur_font_h);
}

void mtxt_ctx_t::place_char(char16_t c, char16_t prev)
{
    const int32_t lim = limit();
    const int32_t f = font();
    if (after_blank) {
        after_blank = false;
        // Only "does it still fit" matters, so the measuring stops once the word is too wide.
        const int64_t room = int64_t(lim) - pen_x;
        int64_t word = 0;
        char16_t p = 0;
        for (size_t i = cur; i < text.size() && word <= room; ++i) {
            char16_t w = text[i];
            // A tag inside or at the start of a word (a link's colour, say) takes no room: the
            // word goes on behind it. Stopping there would measure a linked name as nothing and
            // break it between two letters.
            if (tag_at(text, i)) {
                const size_t close = text.find(u'>', i + 1);
                if (close == std::u16string::npos)
                    break;
                i = close;
                continue;
            }
            if (w == u'<' && i + 1 < text.size() && text[i + 1] == u'<')
                w = text[++i];
            if (i > cur && ends_word(w))
                break;
            word += std::max(0, met.glyph_advance(f, w)) + (p ? std::max(0, met.kerning(f, p, w)) : 0);
            p = w;
            if (slash_before_number(text, i))
                break;
        }
        if (pen_x > min_x && word > room)
            new_line(mbr_wrap);
    }
    const int32_t adv = std::clamp(met.glyph_advance(f, c), 0, 100000);
    int32_t kern = pen_x != min_x ? std::clamp(met.kerning(f, prev, c), 0, 100000) : 0;
    if (pen_x > min_x && int64_t(pen_x) + adv + kern > lim) {
        new_line(mbr_wrap);
        kern = 0;
    }
    mtxt_run_t r;
    r.kind = mrk_glyph;
    r.flags = rflags.back();
    r.x = pen_x;
    r.y = mtxt_line_bottom;
    r.w = adv;
    r.h = cur_font_h;
    r.code = c;
    r.font = int16_t(f);
    r.colour = with_alpha(colours.back(), alphas.back());
    r.bg_colour = bg_cols.back();
    r.bdr_colour = bdr_cols.back();
    lo.runs.push_back(r);
    set_pen_x(int64_t(pen_x) + adv + kern);
    at_line_start = false;
    // Links listed with a bare "," between them would read as one long word and break inside
    // a name: the comma before a tag ends a word as a blank does.
    if (c == u',' && cur + 2 < text.size() && text[cur] == c && text[cur + 1] == u'<' &&
        text[cur + 2] != u'<')
        after_blank = true;
    // The number after a slash is measured as a word of its own: it goes whole to the next line.
    if (c == u'/' && cur < text.size() && text[cur] == c && slash_before_number(text, cur))
        after_blank = true;
}

void mtxt_ctx_t::place_blank()
{
    const int32_t w = cur_font_h / 4;
    // The blanks where a line wraps are the break itself: a wrapped line never starts with one.
    if (at_line_start && wrapped) {
        after_blank = true;
        return;
    }
    if (pen_x > min_x && int64_t(pen_x) + w > limit()) {
        new_line(mbr_wrap);
        after_blank = true;
        return;
    }
    mtxt_run_t r;
    r.kind = mrk_spacer;
    r.x = pen_x;
    r.y = pen_y;
    r.w = w;
    r.h = cur_font_h;
    r.code = 32;
    lo.runs.push_back(r);
    set_pen_x(int64_t(pen_x) + w);
    after_blank = true;
    at_line_start = false;
}

void mtxt_ctx_t::place_tab()
{
    // A font too small for a step would divide by zero: a step is at least one pixel.
    const int64_t step = std::max(1, (cur_font_h / 4) * 16);
    const int64_t stop = (pen_x / step + 1) * step;
    mtxt_run_t r;
    r.kind = mrk_spacer;
    r.x = pen_x;
    r.y = pen_y;
    r.w = mtxt_clamp_coord(stop - pen_x + 1);
    r.h = line_h;
    r.code = 9;
    lo.runs.push_back(r);
    set_pen_x(std::max<int64_t>(pen_x, std::min<int64_t>(stop, limit())));
    at_line_start = false;
}

void mtxt_ctx_t::place_text(std::u16string_view s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c == u'\n' || c == u'\r')
            new_line(mbr_tag);
        else if (c == u'\t')
            place_tab();
        else if (c == u' ')
            place_blank();
        else {
            // The word after a blank is measured in the source text; a title's own words are short.
            after_blank = false;
            place_char(c, i ? s[i - 1] : char16_t(0));
        }
    }
}

void mtxt_ctx_t::new_line(mtxt_break_t why)
{
    end_line();
    if (why == mbr_text || !(obj.flags & mtf_no_break_runs)) {
        mtxt_run_t r;
        r.kind = mrk_spacer;
        r.x = pen_x;
        r.y = pen_y;
        r.h = line_h;
        r.code = 10;
        lo.runs.push_back(r);
    }
    pen_x = min_x;
    set_pen_y(int64_t(pen_y) + obj.line_spacing + line_h);
    line_h = cur_font_h;
    line_first = int32_t(lo.runs.size());
    ++line_idx;
    at_line_start = true;
    wrapped = why == mbr_wrap;
}

void mtxt_ctx_t::resolve_line()
{
    for (size_t i = size_t(line_first); i < lo.runs.size(); ++i) {
        mtxt_run_t& r = lo.runs[i];
        if (r.h == mtxt_line_h)
            r.h = line_h;
        const int32_t h = mtxt_is_deferred(r.h) ? 0 : r.h;
        if (r.y == mtxt_line_top)
            r.y = pen_y;
        else if (r.y == mtxt_line_bottom)
            r.y = mtxt_clamp_coord(int64_t(pen_y) + line_h - h);
        else if (r.y == mtxt_line_mid)
            r.y = mtxt_clamp_coord(int64_t(pen_y) + (int64_t(line_h) - h) / 2);
    }
}

void mtxt_ctx_t::end_line()
{
    resolve_line();
    widest = std::max(widest, pen_x);
}

void mtxt_ctx_t::place_image(int32_t tag, int32_t tex)
{
    int64_t w = mtxt_icon_size(tag), h = w;
    if (tag == mt_img) {
        const sz_t n = met.image_size(tex);
        const bool sized = n.w >= 1 && n.w <= 999999999 && n.h >= 1 && n.h <= 999999999;
        const int64_t W = sized ? n.w : 16, H = sized ? n.h : 16;
        w = W;
        h = H;
        if (img_w == -1 && img_h > 0)
            w = W * img_h / H;
        if (img_h == -1 && img_w > 0)
            h = H * img_w / W;
        if (img_w > 0)
            w = img_w;
        else if (img_w == -2)
            w = mtxt_widest;
        if (img_h > 0)
            h = img_h;
        else if (img_h == -2)
            h = mtxt_line_h;
        if (!mtxt_is_deferred(int32_t(std::clamp<int64_t>(w, INT32_MIN, INT32_MAX))))
            w = std::clamp<int64_t>(w, 0, mtxt_unlimited);
        if (!mtxt_is_deferred(int32_t(std::clamp<int64_t>(h, INT32_MIN, INT32_MAX))))
            h = std::clamp<int64_t>(h, 0, mtxt_unlimited);
    }
    const int32_t la = img_va ? img_va : img_la;
    img_va = 0;
    int32_t y = la == 1 ? mtxt_line_top : la == 2 ? mtxt_line_bottom : la == 3 ? mtxt_line_mid
              : tag == mt_img ? mtxt_line_top : mtxt_line_mid;
    const int64_t adv = mtxt_is_deferred(int32_t(w)) ? 0 : w;
    int32_t x = pen_x;
    if (img_float >= 1 && img_float <= 3) {
        y = pen_y;
        if (img_float == 2)
            set_pen_x(int64_t(pen_x) + adv);
        else if (img_float == 3)
            set_pen_y(int64_t(pen_y) + (mtxt_is_deferred(int32_t(h)) ? 0 : h));
    } else {
        if (pen_x > min_x && int64_t(pen_x) + adv > limit()) {
            const int32_t idx = int32_t(lo.runs.size());
            new_line(mbr_wrap);
            const int32_t now = int32_t(lo.runs.size());
            // A hot spot or link made for this image follows it past the line-break run.
            auto follow = [&](mtxt_hot_head_t& hh) {
                if (hh.first_run == idx && hh.last_run == idx)
                    hh.first_run = hh.last_run = now;
            };
            // Records open in run order, so only the last ones can start at this image.
            if (now != idx) {
                for (size_t i = lo.hots.size(); i-- > 0 && lo.hots[i].first_run >= idx;)
                    follow(lo.hots[i]);
                for (size_t i = lo.links.size(); i-- > 0 && lo.links[i].first_run >= idx;)
                    follow(lo.links[i]);
            }
        }
        x = pen_x;
        set_pen_x(int64_t(pen_x) + adv);
    }
    mtxt_run_t r;
    r.kind = mrk_image;
    r.flags = rflags.back();
    r.variant = img_flip;
    r.x = x;
    r.y = y;
    r.w = int32_t(w);
    r.h = int32_t(h);
    r.tex = tex;
    r.fit = img_stretch ? mtxt_fit_stretch : mtxt_fit_centre;
    r.colour = img_tint;
    r.bg_colour = bg_cols.back();
    r.bdr_colour = bdr_cols.back();
    lo.runs.push_back(r);
}

void mtxt_ctx_t::place_rule(int32_t type)
{
    if (type != 8 && type != 16)
        return;
    const auto& st = styles[mt_hr];
    int32_t style_w = 0;
    uint32_t colour = 0xFF333333;
    bool has_w = false;
    if (!st.empty())
        for (const mtxt_attr_t& a : st.back()) {
            if (a.tag == mt_w && (a.v > 0 || a.v == mtxt_widest)) {
                has_w = true;
                style_w = a.v;
            } else if (a.tag == mt_c) {
                colour = a.u();
            }
        }
    mtxt_run_t r;
    r.kind = mrk_rule;
    r.colour = colour;
    if (has_w) {
        r.x = style_w == mtxt_widest ? 0 : mtxt_clamp_coord((int64_t(limit()) - style_w) / 2);
        r.w = style_w;
    } else {
        r.w = (!is_limited(lo.max_w) || no_wrap || lo.size_to_fit) ? mtxt_widest : limit();
    }
    if (type == 8) {
        r.y = mtxt_line_bottom;
        r.h = 2;
    } else {
        r.y = mtxt_line_mid;
        if (lo.runs.size() > size_t(std::max(0, hr_first))) {
            r.h = 8;
            const int64_t gap = right_of(lo.runs.back()) - lo.runs[size_t(std::max(0, hr_first))].x + 15;
            r.gap = mtxt_clamp_coord(gap);
        } else {
            r.h = 2;
        }
    }
    lo.runs.push_back(r);
}

void mtxt_ctx_t::place_skin_rule(int32_t type)
{
    mtxt_run_t r;
    r.kind = mrk_skin_rule;
    r.x = pen_x;
    r.y = pen_y;
    r.w = (!is_limited(lo.max_w) || no_wrap || lo.size_to_fit) ? mtxt_widest : lo.max_w;
    r.h = type == 32 ? 16 : 2;
    r.fit = mtxt_fit_stretch;
    r.variant = uint32_t(type);
    lo.runs.push_back(r);
}

void mtxt_ctx_t::open_block(int32_t kind, bool per_line, int32_t width)
{
    if (width == mtxt_rest_w && is_limited(lo.max_w) && !lo.size_to_fit && !no_wrap) {
        const int32_t lim = limit();
        width = pen_x == lim ? lim : mtxt_clamp_coord(int64_t(lim) - pen_x);
    }
    mtxt_block_t b;
    b.kind = kind;
    b.per_line = per_line;
    b.first_run = int32_t(lo.runs.size());
    b.width = width;
    blocks.push_back(b);
}

void mtxt_ctx_t::close_block()
{
    if (blocks.empty())
        return;
    mtxt_block_t b = blocks.back();
    blocks.pop_back();
    b.last_run = int32_t(lo.runs.size()) - 1;
    if (b.last_run < b.first_run)
        return;
    if (b.width == mtxt_rest_w || b.width == mtxt_widest) {
        deferred.push_back(b);
        return;
    }
    if (b.width <= 0)
        return;
    const int32_t start = lo.runs[size_t(b.first_run)].x;
    align_block(b);
    // Go-on: the pen continues at the right edge of the block's last run after alignment.
    set_pen_x(b.go_on ? right_of(lo.runs[size_t(b.last_run)]) : int64_t(start) + b.width);
}

void mtxt_ctx_t::align_block(const mtxt_block_t& b)
{
    if (b.first_run < 0 || b.last_run >= int32_t(lo.runs.size()) || b.last_run < b.first_run)
        return;
    struct seg_t {
        int32_t first, last;
        int64_t width;
    };
    std::vector<seg_t> segs;
    int32_t open = -1;
    auto close_seg = [&](int32_t last) {
        if (open >= 0)
            segs.push_back({open, last, 0});
        open = -1;
    };
    for (int32_t i = b.first_run; i <= b.last_run; ++i) {
        const mtxt_run_t& r = lo.runs[size_t(i)];
        if (r.kind == mrk_spacer && r.code == 10) {
            close_seg(i - 1);
        } else if (r.kind == mrk_rule || r.kind == mrk_skin_rule) {
            close_seg(i - 1);
            segs.push_back({i, i, 0});
        } else if (open < 0) {
            open = i;
        }
    }
    close_seg(b.last_run);
    int64_t widest_seg = 0;
    for (seg_t& s : segs) {
        s.width = right_of(lo.runs[size_t(s.last)]) - lo.runs[size_t(s.first)].x;
        widest_seg = std::max(widest_seg, s.width);
    }
    const int32_t block_x = lo.runs[size_t(b.first_run)].x;
    for (const seg_t& s : segs) {
        const int64_t w = b.per_line ? s.width : widest_seg;
        int64_t room = b.width;
        if (b.width == mtxt_rest_w)
            room = int64_t(widest) - lo.runs[size_t(s.first)].x;
        else if (b.width == mtxt_widest)
            room = int64_t(widest) - block_x;
        const int64_t shift = b.kind == 1 ? room - w : (room - w) / 2;
        for (int32_t i = s.first; i <= s.last; ++i)
            lo.runs[size_t(i)].x = mtxt_clamp_coord(lo.runs[size_t(i)].x + shift);
    }
}

void mtxt_ctx_t::resolve_end_codes()
{
    const int64_t full_w = int64_t(is_limited(lo.max_w) && !no_wrap ? limit() : widest) + obj.mgn_l + obj.mgn_r;
    const int64_t full_h = int64_t(is_limited(lo.max_h) ? lo.max_h : lo.bounds.h) + obj.mgn_t + obj.mgn_b;
    auto fix = [&](int32_t& v) {
        if (v == mtxt_widest)
            v = widest;
        else if (v == mtxt_full_w)
            v = mtxt_clamp_coord(full_w);
        else if (v == mtxt_full_h)
            v = mtxt_clamp_coord(full_h);
        else if (v == mtxt_line_h)
            v = line_h;
    };
    // Runs before fixed_from hold no end code (a resume point is taken only then).
    for (size_t i = fixed_from; i < lo.runs.size(); ++i) {
        fix(lo.runs[i].w);
        fix(lo.runs[i].h);
    }
    for (mtxt_box_t& b : lo.boxes) {
        fix(b.w);
        fix(b.h);
    }
}

void mtxt_ctx_t::hot_rects(mtxt_hot_head_t& h)
{
    const int32_t n = int32_t(lo.runs.size());
    if (h.first_run < 0 || h.last_run < h.first_run || h.last_run >= n)
        return;
    const std::vector<mtxt_run_t>& runs = lo.runs;
    rect_t cur{runs[size_t(h.first_run)].x, runs[size_t(h.first_run)].y, 0, 0};
    auto close_at = [&](int32_t i) {
        cur.w = mtxt_clamp_coord(right_of(runs[size_t(i)]) - cur.x);
        cur.h = mtxt_clamp_coord(bottom_of(runs[size_t(i)]) - cur.y);
        h.rects.push_back(cur);
    };
    for (int32_t i = h.first_run + 1; i <= h.last_run; ++i)
        if (runs[size_t(i)].y != runs[size_t(i - 1)].y) {
            close_at(i - 1);
            cur = {runs[size_t(i)].x, runs[size_t(i)].y, 0, 0};
        }
    close_at(h.last_run);
    if (obj.flags & mtf_full_rects)
        for (rect_t& r : h.rects)
            if (r.x == 0)
                r.w = is_limited(lo.max_w) ? lo.max_w : widest;
    if ((obj.flags & mtf_merge_rects) && h.rects.size() >= 2) {
        int64_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
        for (const rect_t& r : h.rects) {
            x0 = std::min<int64_t>(x0, r.x);
            y0 = std::min<int64_t>(y0, r.y);
            x1 = std::max<int64_t>(x1, int64_t(r.x) + r.w);
            y1 = std::max<int64_t>(y1, int64_t(r.y) + r.h);
        }
        h.rects.assign(1, rect_t{int32_t(x0), int32_t(y0), mtxt_clamp_coord(x1 - x0), mtxt_clamp_coord(y1 - y0)});
    }
}

void mtxt_ctx_t::finish()
{
    end_line();
    lo.bounds = {0, 0, widest, mtxt_clamp_coord(int64_t(pen_y) + line_h)};
    resolve_end_codes();
    for (const mtxt_block_t& b : deferred)
        align_block(b);
    ended = true;
    const size_t aligned = deferred.size();
    close_all();
    // What closing at the end made is resolved and aligned too, so no deferred code survives.
    resolve_line();
    resolve_end_codes();
    for (size_t i = aligned; i < deferred.size(); ++i)
        align_block(deferred[i]);
    // Hot spots and links closed before a resume point kept their rectangles.
    for (int32_t i : reopened_hots)
        hot_rects(lo.hots[size_t(i)]);
    for (size_t i = hot_from; i < lo.hots.size(); ++i)
        hot_rects(lo.hots[i]);
    for (int32_t i : reopened_links)
        hot_rects(lo.links[size_t(i)]);
    for (size_t i = link_from; i < lo.links.size(); ++i)
        hot_rects(lo.links[i]);
}

void mtxt_ctx_t::finish_slice(const rect_t& full)
{
    end_line();
    lo.bounds = full;
    resolve_end_codes();
    for (const mtxt_block_t& b : deferred)
        align_block(b);
    // A page ends where no hot spot or link is open: each one here is closed and whole.
    for (size_t i = hot_from; i < lo.hots.size(); ++i)
        hot_rects(lo.hots[i]);
    for (size_t i = link_from; i < lo.links.size(); ++i)
        hot_rects(lo.links[i]);
}

mtxt_pass_key_t mtxt_pass_key(const mtxt_t& obj, const mtxt_layout_t& lo, int32_t font, uint32_t colour,
                              mtxt_metrics_t& m)
{
    mtxt_pass_key_t k;
    k.font = font;
    k.colour = colour;
    k.max_w = lo.max_w;
    k.max_h = lo.max_h;
    k.size_to_fit = lo.size_to_fit;
    k.plain = obj.plain;
    k.flags = obj.flags;
    k.line_spacing = obj.line_spacing;
    k.mgn_l = obj.mgn_l;
    k.mgn_r = obj.mgn_r;
    k.mgn_t = obj.mgn_t;
    k.mgn_b = obj.mgn_b;
    k.def_tip_w = obj.def_tip_w;
    k.def_tip_pos = obj.def_tip_pos;
    k.def_tip_mode = obj.def_tip_mode;
    k.met = &m;
    k.epoch = m.image_epoch();
    return k;
}

mtxt_resume_slot_t::mtxt_resume_slot_t() = default;
mtxt_resume_slot_t::~mtxt_resume_slot_t() = default;
mtxt_resume_slot_t::mtxt_resume_slot_t(const mtxt_resume_slot_t&) {}
mtxt_resume_slot_t& mtxt_resume_slot_t::operator=(const mtxt_resume_slot_t& o)
{
    if (this != &o)
        p.reset();
    return *this;
}
mtxt_resume_slot_t::mtxt_resume_slot_t(mtxt_resume_slot_t&&) noexcept = default;
void mtxt_resume_slot_t::drop() { p.reset(); }
mtxt_resume_slot_t& mtxt_resume_slot_t::operator=(mtxt_resume_slot_t&&) noexcept = default;

void mtxt_layout_text(const mtxt_t& obj, mtxt_layout_t& lo, int32_t font, uint32_t colour, mtxt_metrics_t& m)
{
    lo.resume.drop();
    lo.scan_from = 0;
    // About one run per unit: growing a large layout's runs step by step would copy them over and over.
    lo.runs.reserve(size_t(lo.prefix.len()) + size_t(lo.text.len()) + 1);
    mtxt_ctx_t ctx(obj, lo, font, colour, m);
    ctx.run();
}

bool mtxt_layout_append(const mtxt_t& obj, mtxt_layout_t& lo, std::u16string_view all, std::u16string_view more,
                        int32_t font, uint32_t colour, mtxt_metrics_t& m)
{
    mtxt_resume_t* rec = lo.resume.p.get();
    if (!rec || !(rec->key == mtxt_pass_key(obj, lo, font, colour, m)))
        return false;
    // The last pass must have been over exactly the text before `more`.
    const std::u16string_view pre = lo.prefix.view();
    const std::u16string_view done = rec->st.text;
    // Compared as bytes: a unit-by-unit compare of a long log costs more than laying out its line.
    auto same = [](std::u16string_view a, std::u16string_view b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
    };
    if (more.size() > all.size() || done.size() != pre.size() + all.size() - more.size() ||
        !same(done.substr(0, pre.size()), pre) || !same(done.substr(pre.size()), all.substr(0, all.size() - more.size())))
        return false;
    std::unique_ptr<mtxt_resume_t> keep = std::move(lo.resume.p);
    // What was laid out after the resume point goes; what was open there is put back as it was.
    lo.runs.resize(keep->runs);
    lo.hots.resize(keep->hots);
    lo.links.resize(keep->links);
    lo.boxes.clear();
    mtxt_scan_state_t st = std::move(keep->st);
    for (size_t k = 0; k < keep->open_hots.size(); ++k)
        lo.hots[size_t(st.open_hots[k])] = std::move(keep->open_hots[k]);
    for (size_t k = 0; k < keep->open_links.size(); ++k)
        lo.links[size_t(st.open_links[k])] = std::move(keep->open_links[k]);
    st.text.append(more);
    st.pool.resize(keep->pool_n);
    st.fixed_from = keep->runs;
    st.hot_from = keep->hots;
    st.link_from = keep->links;
    st.reopened_hots = st.open_hots;
    st.reopened_links = st.open_links;
    lo.scan_from = st.cur;
    mtxt_ctx_t ctx(obj, lo, m, std::move(st), keep->key);
    ctx.run();
    return true;
}
