// Paged memo: reading a long text for its pages, and laying out the ones near the view.
#include "gui/mmo_paged.h"

#include <algorithm>

#include "app/mtxt_metrics.h"
#include "base/align.h"
#include "base/num.h"

void paged_mmo_t::set_text(const Str& text, bool relayout)
{
    // The text goes straight into the layout, and the pages and items made from the old text are
    // dropped with it. Without relayout, pages_dirty stays set until on_laid_out or show_visible
    // reads the text.
    mtext.layout.text.assign(text);
    pages.drop();
    mtext.layout.clear_items();
    pages_dirty = true;
    if (relayout)
        index_text();
    scroll_to({0, 0});
}

void paged_mmo_t::index_text()
{
    pages_dirty = false;
    const uint32_t colour = text_settings();
    const sz_t avail = avail_size();
    mtxt_layout_t& lo = mtext.layout;
    lo.owner = &mtext;
    lo.max_w = avail.w;
    lo.max_h = avail.h;
    lo.def_colour = colour;
    pages.drop();
    if (lo.text.empty()) {
        lo.clear_items();
        lo.bounds = {};
    } else {
        pages.index(mtext, font, colour, mtxt_metrics());
        rect_align(lo.bounds, rect_t{0, 0, avail.w, avail.h}, text_flags);
    }
    const rect_t& b = mtext.bounds();
    // The sums are taken in 64 bits and clamped, since the bounds of a very long text plus the
    // pads could overflow int32.
    auto_size({clamp32(int64_t(b.w) + text_pad.l + text_pad.r), clamp32(int64_t(b.h) + text_pad.t + text_pad.b)});
    on_text_laid_out();
}

void paged_mmo_t::on_laid_out()
{
    if (pages_dirty)
        index_text();
    mmo_t::on_laid_out();
}

void paged_mmo_t::draw_text()
{
    show_visible();
    mmo_t::draw_text();
}

void paged_mmo_t::show_paged(const Str& text)
{
    const std::u16string_view have = mtext.text().view();
    const std::u16string_view want = text.view();
    if (have.empty() || pages_dirty || !pages.indexed() || want.size() < have.size() ||
        want.substr(0, have.size()) != have || (has_style(ws_mmo_wrap) && !always_v)) {
        set_text(text, true);
        return;
    }
    // The old length is saved because have is a view into the very text the next lines append to,
    // and must not be read after that.
    const size_t had = have.size();
    if (want.size() > had) {
        mtext.layout.text.append_view(want.substr(had));
        const uint32_t colour = text_settings();
        const sz_t avail = avail_size();
        mtxt_layout_t& lo = mtext.layout;
        const rect_t keep = lo.bounds;
        // The existing pages are extended only while the size and colour they were read with still
        // hold; otherwise the whole text is read again.
        if (lo.max_w != avail.w || lo.max_h != avail.h || lo.def_colour != colour ||
            !pages.extend(mtext, had, font, colour, mtxt_metrics())) {
            lo.bounds = keep;
            index_text();
        } else {
            rect_align(lo.bounds, rect_t{0, 0, avail.w, avail.h}, text_flags);
            on_text_laid_out();
        }
    }
    scroll_to({0, 0});
}

void paged_mmo_t::show_visible()
{
    if (pages_dirty)
        index_text();
    if (!pages.indexed())
        return;
    const pt_t p = text_pos();
    // Rows are counted from the top of the text. With view.y 100, origin_y -400 and both heights
    // 300, y0 is 100 + 400 - 300 = 200 and y1 is 100 + 300 + 400 + 300 = 1100.
    const int64_t origin_y = int64_t(p.y) + mtext.bounds().y;
    // A view's height on either side: runs taller than their line and the text's padding reach
    // past the view.
    const int64_t y0 = int64_t(view.y) - origin_y - std::max(0, h);
    const int64_t y1 = int64_t(view.y) + view.h - origin_y + std::max(0, h);
    pages.show_rows(mtext, clamp32(y0), clamp32(y1), mtxt_metrics());
}
