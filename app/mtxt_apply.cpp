// What each mark-up name does when its element opens and when it closes.
#include <algorithm>

#include "app/mtxt_ctx.h"
#include "app/mtxt_text.h"

namespace {

// Pops a stack but never its first entry (the pass's starting value).
template <class T>
void pop_keep_first(std::vector<T>& v)
{
    // The first entry stays, so back() on these stacks stays valid even when more closings than
    // openings reach them.
    if (v.size() > 1)
        v.pop_back();
}

// Attribute of a row in a style entry, or null.
const mtxt_attr_t* style_attr(const std::vector<mtxt_attrs_t>& stack, int32_t tag)
{
    // Only the top entry is searched; a row set in an outer style entry and absent from the top
    // one counts as not set.
    if (stack.empty())
        return nullptr;
    for (const mtxt_attr_t& a : stack.back())
        if (a.tag == tag)
            return &a;
    return nullptr;
}

// Image size from "%dx%d", "%dx", "x%d" or "%d" (-1: follows the aspect).
void size_value(std::u16string_view v, int32_t& w, int32_t& h)
{
    // Reads an optional minus and then digits up to the first other character; no digits give 0.
    // The cap is applied at each digit, so a very long number can't overflow n.
    auto num = [](std::u16string_view s) {
        int64_t n = 0;
        size_t i = 0;
        bool neg = i < s.size() && s[i] == u'-';
        if (neg)
            ++i;
        for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
            n = std::min<int64_t>(n * 10 + (s[i] - u'0'), mtxt_unlimited);
        return int32_t(neg ? -n : n);
    };
    const size_t x = v.find(u'x');
    if (x == std::u16string_view::npos) {
        w = h = num(v);
        return;
    }
    // A missing side becomes -1: "64x32" gives 64 and 32, "64x" gives 64 and -1, "x32" gives -1
    // and 32. Without an x, "64" has already set both sides to 64.
    w = x == 0 ? -1 : num(v.substr(0, x));
    h = x + 1 >= v.size() ? -1 : num(v.substr(x + 1));
}

// Line alignment code of a block vertical alignment value (2 top, 8 bottom, 32 centre).
int32_t va_to_la(int32_t v) { return v == 2 ? 1 : v == 8 ? 2 : v == 32 ? 3 : 0; }

} // namespace

// Most stack effects come in pairs, a push on opening and a pop on closing, so an attribute must
// be applied once each way and elements closed innermost first, or an entry goes to the wrong
// element.
void mtxt_ctx_t::apply(mtxt_attr_t& a, int32_t elem, bool open)
{
    const int32_t v = a.v;
    const bool img_elem = mtxt_is_image_tag(elem);
    // The innermost open hot spot before this call changes anything. Opening t or tip adds to
    // lo.hots, which may move its items, so the pointer must not be used after that push.
    mtxt_hot_t* hot = open_hots.empty() ? nullptr : &lo.hots[size_t(open_hots.back())];
    switch (a.tag) {
    case mt_mgn_b:
        // The sum is made in 64 bits because pen and margin together may exceed 32; set_pen_y then
        // clamps it.
        if (!open)
            set_pen_y(int64_t(pen_y) + v);
        break;
    case mt_pre_ln:
        // Breaks only a line that already holds something, so an element at a line start gets no
        // blank line above it.
        if (open && v && !at_line_start)
            new_line(mbr_tag);
        break;
    case mt_post_ln:
        if (!open && v) {
            new_line(mbr_tag);
            swallow_eol = true;
        }
        break;
    case mt_mgn_t:
        if (open)
            set_pen_y(int64_t(pen_y) + v);
        break;
    case mt_c:
        if (open) {
            colours.push_back(a.u());
            // An image's tint is a single value beside the colour stack: closing puts back opaque
            // white, not an outer tint.
            if (img_elem)
                img_tint = a.u();
        } else {
            pop_keep_first(colours);
            if (img_elem)
                img_tint = 0xFFFFFFFF;
        }
        break;
    case mt_bg_c:
        open ? bg_cols.push_back(a.u()) : pop_keep_first(bg_cols);
        break;
    case mt_bdr_c:
        open ? bdr_cols.push_back(a.u()) : pop_keep_first(bdr_cols);
        break;
    case mt_f:
        open ? push_font(v) : pop_font();
        break;
    case mt_b:
        // Both values push a font derived from the current one, so the closing pop has its entry
        // even for b=0.
        open ? push_font(v ? mtxt_font_bold_of(font()) : mtxt_font_normal_of(font())) : pop_font();
        break;
    case mt_n:
        open ? push_font(v ? mtxt_font_normal_of(font()) : mtxt_font_bold_of(font())) : pop_font();
        break;
    case mt_a:
        open ? alphas.push_back(v) : pop_keep_first(alphas);
        break;
    case mt_r:
    case mt_m:
    case mt_ha:
    case mt_hba:
        // Left out on opening and on closing alike, which keeps the block stack in balance.
        if ((a.tag == mt_ha || a.tag == mt_hba) && img_elem)
            break;  // on an image they would align only the run before it
        if (!open) {
            close_block();
        } else if (blocks.size() >= mtxt_max_nest) {
            // No block was pushed here. Were the tag kept, the closing would call close_block and
            // end the enclosing block instead.
            a.tag = 0;
        } else if (a.tag == mt_r || a.tag == mt_m) {
            open_block(a.tag == mt_r ? 1 : 2, true, v);
        } else {
            // Value 4 aligns right and any other centres; ha aligns each line by itself, hba the
            // whole group as one.
            open_block(v == 4 ? 1 : 2, a.tag == mt_ha, mtxt_rest_w);
        }
        break;
    case mt_go_on:
        if (open && v && !blocks.empty())
            blocks.back().go_on = true;
        break;
    case mt_bc:
    case mt_obc:
        if (open) {
            mtxt_box_t b;
            b.colour = a.u();
            if (a.tag == mt_bc) {
                b.y = pen_y;
                b.w = mtxt_widest;
            } else {
                // The outer band starts outside the margins: with a left margin of 8 its x is -8,
                // and on the first line it also reaches up over the top margin.
                b.x = mtxt_clamp_coord(-int64_t(obj.mgn_l));
                b.y = line_idx == 0 ? mtxt_clamp_coord(-int64_t(obj.mgn_t)) : pen_y;
                b.w = mtxt_full_w;
                b.h = mtxt_full_h;
            }
            // An index is kept, not a pointer, because bands opened inside this one may make
            // lo.boxes reallocate.
            open_boxes.push_back(int32_t(lo.boxes.size()));
            lo.boxes.push_back(b);
        } else if (!open_boxes.empty()) {
            mtxt_box_t& b = lo.boxes[size_t(open_boxes.back())];
            open_boxes.pop_back();
            // An outer band still open when the text ends keeps its mtxt_full_h code; otherwise
            // the height runs to the bottom of the current line. With y 20, pen_y 40 and line_h 16
            // it is 40 + 16 - 20 + 1 = 37.
            if (a.tag == mt_bc || !ended)
                b.h = mtxt_clamp_coord(int64_t(pen_y) + line_h - b.y + 1);
        }
        break;
    case mt_shadow:
        // Pushes a copy of the top flags with only bit 0 changed, so the other bits carry on
        // inside the element.
        open ? rflags.push_back(v ? (rflags.back() | 1u) : (rflags.back() & ~1u)) : pop_keep_first(rflags);
        break;
    case mt_uh:
        if (!open && v) {
            // A deferred height is a code and not a size yet, so it must not enter the maximum.
            if (!lo.runs.empty() && !mtxt_is_deferred(lo.runs.back().h))
                line_h = std::max(line_h, lo.runs.back().h);
            else if (lo.runs.empty() && prev_run_h >= 0)
                line_h = std::max(line_h, prev_run_h);  // the run before a page's first one
            // The line now counts as used, so a pre_ln that follows will break it.
            at_line_start = false;
        }
        break;
    case mt_hr:
        if (open)
            hr_first = int32_t(lo.runs.size());
        else
            place_rule(v);
        break;
    case mt_hr2:
        if (!open)
            place_skin_rule(v);
        break;
    case mt_iso:
        if (open) {
            iso_pen = {pen_x, pen_y};
        } else {
            pen_x = iso_pen.x;
            pen_y = iso_pen.y;
        }
        break;
    case mt_la:
        img_la = open ? v : 0;
        break;
    case mt_x:
        // The pen moves of x, y, dx and dy act on opening only; closing does not move the pen
        // back.
        if (open)
            set_pen_x(v);
        break;
    case mt_y:
        if (open)
            set_pen_y(v);
        break;
    case mt_dx:
        if (open)
            set_pen_x(int64_t(pen_x) + v);
        break;
    case mt_dy:
        if (open)
            set_pen_y(int64_t(pen_y) + v);
        break;
    case mt_min_x:
        if (open) {
            min_x = v;
            set_pen_x(v);
        }
        break;
    case mt_w:
        // For images mtxt_widest turns into their own code -2, while other deferred codes fall
        // back to 0, the natural width.
        img_w = !open ? 0 : v == mtxt_widest ? -2 : mtxt_is_deferred(v) ? 0 : v;
        break;
    case mt_h:
        img_h = open ? v : 0;
        break;
    case mt_sz:
        if (open)
            size_value(pool_text(v), img_w, img_h);
        else
            img_w = img_h = 0;
        break;
    case mt_da:
        img_stretch = open && pool_text(v) == u"f";
        break;
    case mt_flip: {
        // On closing the text is empty and matches neither letter, which resets the flip to 0.
        const std::u16string_view f = open ? pool_text(v) : std::u16string_view();
        img_flip = f == u"h" ? 1u : f == u"v" ? 2u : 0u;
        break;
    }
    case mt_bg:
    case mt_bdr:
        // The run is checked to be an image because the element may have placed none; the texture
        // would then land on an unrelated run.
        if (!open && img_elem && !lo.runs.empty() && lo.runs.back().kind == mrk_image)
            (a.tag == mt_bg ? lo.runs.back().bg_tex : lo.runs.back().bdr_tex) = v;
        break;
    case mt_title:
        if (open) {
            // The title's font and colour (0xFFFFEEAA) are pushed and popped within the opening,
            // so its closing has nothing to undo.
            push_font(17);
            colours.push_back(colour_parse(u"#fea"));
            place_text(pool_text(v));
            pop_keep_first(colours);
            pop_font();
        }
        break;
    case mt_va:
        if (open && img_elem)
            img_va = va_to_la(v);
        break;
    case mt_t:
    case mt_tip:
        if (open) {
            if (open_hots.size() >= mtxt_max_nest) {
                // With the tag cleared, the closing can't end the enclosing hot spot.
                a.tag = 0;
                break;
            }
            mtxt_hot_t h;
            h.key.assign_view(pool_text(v));
            // The index of the next run to be placed. Opened after 5 runs and closed after 3 more,
            // the hot spot spans runs 5 to 7; with no run inside, last_run is 4, below first_run.
            h.first_run = int32_t(lo.runs.size());
            h.tip_w = obj.def_tip_w;
            h.tip_pos = obj.def_tip_pos;
            h.mode = obj.def_tip_mode;
            open_hots.push_back(int32_t(lo.hots.size()));
            lo.hots.push_back(std::move(h));
        } else if (hot) {
            // On an image element the hot spot ends at the run that the image is about to place.
            hot->last_run = int32_t(lo.runs.size()) - (img_elem ? 0 : 1);
            open_hots.pop_back();
        }
        break;
    case mt_tw:
    case mt_tip_w:
        // This and the other hot spot settings go to the innermost open hot spot and are dropped
        // when none is open.
        if (open && hot)
            hot->tip_w = mtxt_is_deferred(v) ? 0 : v;
        break;
    case mt_tp:
    case mt_tip_pos:
        if (open && hot)
            hot->tip_pos = v;
        break;
    case mt_tm:
    case mt_tip_md:
        if (open && hot)
            hot->mode = v;
        break;
    case mt_tk:
        if (open && hot)
            hot->help.assign_view(pool_text(v));
        break;
    case mt_id:
        if (open && hot)
            hot->id = v;
        break;
    case mt_udn:
        if (open && hot)
            hot->udn = v;
        break;
    case mt_udp:
        if (open && hot)
            hot->udp = v;
        break;
    case mt_uds:
        if (open && hot)
            hot->uds.assign_view(pool_text(v));
        break;
    case mt_url:
        if (open) {
            if (open_links.size() >= mtxt_max_nest) {
                a.tag = 0;
                break;
            }
            mtxt_link_t l;
            l.key.assign_view(pool_text(v));
            l.first_run = int32_t(lo.runs.size());
            if (const mtxt_attr_t* c = style_attr(styles[mt_url], mt_c))
                l.colour = c->u();
            // Pushed even when no style gives a colour, since the closing pops one entry for each
            // link.
            colours.push_back(l.colour);
            open_links.push_back(int32_t(lo.links.size()));
            link_starts.push_back(cur);
            lo.links.push_back(std::move(l));
        } else if (!open_links.empty()) {
            mtxt_link_t& l = lo.links[size_t(open_links.back())];
            // open_links and link_starts grow and shrink together, so the one emptiness test
            // covers both.
            const size_t from = link_starts.back();
            open_links.pop_back();
            link_starts.pop_back();
            l.last_run = int32_t(lo.runs.size()) - (img_elem ? 0 : 1);
            pop_keep_first(colours);
            // The link's own text ends where its closing starts: the closing tag, whatever its
            // length, or the end of the text for a link never closed.
            const size_t to = ended ? text.size() : std::max(from, tag_from);
            // A link without a key takes the source text between its tags, inner tags included.
            // The end is never before from, so the length can't wrap around.
            if (l.key.empty())
                l.key.assign_view(std::u16string_view(text).substr(from, to - from));
        }
        break;
    case mt_url_md:
        // Goes to the newest link, open or already closed, unlike the hot spot settings.
        if (open && !lo.links.empty())
            lo.links.back().mode = v;
        break;
    case mt_no_wrap:
        // The flag outlasts its element: it stays until another no_wrap changes it.
        if (open)
            no_wrap = v != 0;
        break;
    case mt_float:
        if (open)
            img_float = v;
        break;
    default:
        // The image waits for the closing, so that settings such as size, tint and flip have had
        // their opening effect first.
        if (!open && mtxt_is_image_tag(a.tag))
            place_image(a.tag, v);
        break;
    }
}
