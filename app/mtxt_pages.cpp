// Mark-up pages: the reading pass that cuts a long text into pages at safe line starts, and the
// passes that lay out a run of pages from the state kept at its first page.
#include "app/mtxt_pages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/mtxt_ctx.h"
#include "app/mtxt_text.h"

// Mark-up page: where a page starts, the pass's state there and the rows its runs reach.
struct mtxt_page_rec_t {
    size_t from = 0;        // offset in prefix + text where the page starts
    mtxt_scan_state_t st;   // the pass's state there (no text, no text values)
    size_t pool_n = 0;      // text values read before the page
    int64_t top = 0;        // first row its runs reach
    int64_t bottom = 0;     // one past the last row they reach
};

// Mark-up pages data: the index of one text.
struct mtxt_pages_data_t {
    mtxt_pass_key_t key;                   // what the index was made with
    std::vector<mtxt_page_rec_t> pages;    // the pages in text order
    std::vector<std::u16string> pool;      // text values of the whole text in reading order
    rect_t bounds;                         // the whole text's bounds at 0, 0
    int32_t widest = 0;                    // its widest line
    size_t len = 0;                        // units of prefix + text indexed
    std::pair<size_t, size_t> shown{0, 0}; // pages laid out in the layout
    size_t read = 0;                       // units read by the last index or extension
    size_t units = mtxt_page_units;        // units a page holds at least
};

namespace {

// The state of a pass without its text and text values (both large, and kept elsewhere).
mtxt_scan_state_t state_of(mtxt_ctx_t& c)
{
    std::u16string keep_text = std::move(c.text);
    std::vector<std::u16string> keep_pool = std::move(c.pool);
    mtxt_scan_state_t st = static_cast<const mtxt_scan_state_t&>(c);
    c.text = std::move(keep_text);
    c.pool = std::move(keep_pool);
    return st;
}

// Rebase: the run, hot-spot and link indices of a state at a page start, for a layout that starts
// empty there. Blocks waiting for the widest line align runs of earlier pages only.
void rebase(mtxt_scan_state_t& s, int32_t break_h)
{
    s.line_first = 0;
    s.fixed_from = 0;
    s.hot_from = 0;
    s.link_from = 0;
    s.hr_first = 0;
    s.deferred.clear();
    s.reopened_hots.clear();
    s.reopened_links.clear();
    s.prev_run_h = break_h;
    s.snap_at = std::u16string::npos;
}

// True when a pass at a line start may begin a new page: nothing open or waiting reaches back into
// the runs before (blocks, bands, hot spots, links, a heading rule), so a pass from here lays out
// what follows as the whole pass does.
bool can_break(const mtxt_ctx_t& c)
{
    if (c.lo.runs.empty() || c.ended)
        return false;
    const mtxt_run_t& b = c.lo.runs.back();
    if (b.kind != mrk_spacer || b.code != 10 || mtxt_is_deferred(b.h))
        return false;
    if (!c.blocks.empty() || !c.open_boxes.empty() || !c.lo.boxes.empty() || !c.open_hots.empty() ||
        !c.open_links.empty() || c.elems.size() > mtxt_resume_max_open)
        return false;
    for (const mtxt_elem_t& e : c.elems)
        for (const mtxt_attr_t& a : e.attrs)
            if (a.tag == mt_hr)
                return false;
    return true;
}

// The rows the runs of the layout reach, widened to cover them.
void reach(const mtxt_layout_t& lo, int64_t& top, int64_t& bottom)
{
    for (const mtxt_run_t& r : lo.runs) {
        if (mtxt_is_deferred(r.y))
            continue;
        top = std::min<int64_t>(top, r.y);
        bottom = std::max<int64_t>(bottom, int64_t(r.y) + (mtxt_is_deferred(r.h) ? 0 : std::max(0, r.h)));
    }
}

// Page reader: the reading pass's pager, which closes a page at a safe line start and starts the
// next one with an empty layout.
class page_reader_t final : public mtxt_pager_t {
public:
    explicit page_reader_t(mtxt_pages_data_t& d) : d_(d) {}
    void line_start(mtxt_ctx_t& c) override
    {
        if (c.cur - d_.pages.back().from < d_.units || !can_break(c))
            return;
        close(c);
        const int32_t break_h = c.lo.runs.back().h;
        rebase(c, break_h);
        c.lo.runs.clear();
        c.lo.hots.clear();
        c.lo.links.clear();
        mtxt_page_rec_t next;
        next.from = c.cur;
        next.pool_n = c.pool.size();
        next.st = state_of(c);
        next.top = next.bottom = c.pen_y;
        d_.pages.push_back(std::move(next));
    }
    // Close: the rows the current page reaches, up to the pen.
    void close(mtxt_ctx_t& c)
    {
        mtxt_page_rec_t& p = d_.pages.back();
        p.bottom = std::max<int64_t>(p.bottom, c.pen_y);
        reach(c.lo, p.top, p.bottom);
    }

private:
    mtxt_pages_data_t& d_;
};

// Read: runs a reading pass to the end of the text and keeps what the index needs.
void read(mtxt_ctx_t& c, mtxt_pages_data_t& d)
{
    page_reader_t reader(d);
    c.snap_at = std::u16string::npos;
    c.pager = &reader;
    const size_t from = c.cur;
    c.scan();
    c.finish();
    reader.close(c);
    d.bounds = c.lo.bounds;
    d.widest = c.widest;
    d.len = c.text.size();
    d.read = c.text.size() - from;
    d.pool = std::move(c.pool);
    d.shown = {0, 0};
    c.lo.clear_items();
    c.lo.bounds = d.bounds;
}

// The text a pass reads: prefix + text.
std::u16string whole_text(const mtxt_layout_t& lo)
{
    std::u16string t;
    t.reserve(size_t(lo.prefix.len()) + size_t(lo.text.len()));
    if (!lo.prefix.empty())
        t.assign(lo.prefix.view());
    t.append(lo.text.view());
    return t;
}

} // namespace

mtxt_pages_t::mtxt_pages_t() = default;
mtxt_pages_t::~mtxt_pages_t() = default;

void mtxt_pages_t::index(mtxt_t& obj, int32_t font, uint32_t colour, mtxt_metrics_t& m, size_t units)
{
    mtxt_layout_t& lo = obj.layout;
    lo.owner = &obj;
    lo.clear_items();
    lo.scan_from = 0;
    auto nd = std::make_unique<mtxt_pages_data_t>();
    mtxt_ctx_t ctx(obj, lo, font, colour, m);
    nd->key = ctx.key;
    nd->units = std::max<size_t>(1, units);
    mtxt_page_rec_t first;
    first.st = state_of(ctx);
    first.st.snap_at = std::u16string::npos;
    nd->pages.push_back(std::move(first));
    read(ctx, *nd);
    d = std::move(nd);
}

bool mtxt_pages_t::extend(mtxt_t& obj, size_t had, int32_t font, uint32_t colour, mtxt_metrics_t& m)
{
    mtxt_layout_t& lo = obj.layout;
    if (!d || d->pages.empty() || !(mtxt_pass_key(obj, lo, font, colour, m) == d->key))
        return false;
    const size_t pre = size_t(lo.prefix.len());
    if (pre + had != d->len || size_t(lo.text.len()) < had)
        return false;
    // The last page is read again with what was appended; the pages before it stay as they are.
    mtxt_page_rec_t last = std::move(d->pages.back());
    d->pages.pop_back();
    mtxt_scan_state_t st = last.st;
    st.text = whole_text(lo);
    st.pool.assign(d->pool.begin(), d->pool.begin() + std::ptrdiff_t(std::min(last.pool_n, d->pool.size())));
    last.top = last.bottom = last.st.pen_y;
    d->pages.push_back(std::move(last));
    lo.owner = &obj;
    lo.clear_items();
    lo.scan_from = d->pages.back().from;
    mtxt_ctx_t ctx(obj, lo, m, std::move(st), d->key);
    read(ctx, *d);
    return true;
}

void mtxt_pages_t::show_rows(mtxt_t& obj, int32_t y0, int32_t y1, mtxt_metrics_t& m)
{
    mtxt_layout_t& lo = obj.layout;
    if (!d)
        return;
    size_t a = d->pages.size(), b = 0;
    for (size_t i = 0; i < d->pages.size(); ++i)
        if (d->pages[i].bottom > y0 && d->pages[i].top < y1) {
            a = std::min(a, i);
            b = i + 1;
        }
    if (a >= b)
        a = b = 0;
    if (std::make_pair(a, b) == d->shown)
        return;
    const rect_t keep = lo.bounds;
    lo.owner = &obj;
    lo.clear_items();
    d->shown = {a, b};
    if (a == b)
        return;
    const mtxt_page_rec_t& p = d->pages[a];
    mtxt_scan_state_t st = p.st;
    st.text = whole_text(lo);
    st.pool.assign(d->pool.begin(), d->pool.begin() + std::ptrdiff_t(std::min(p.pool_n, d->pool.size())));
    // Whatever waits for the widest line takes the whole text's, as at the end of a full pass.
    st.widest = d->widest;
    lo.scan_from = p.from;
    mtxt_ctx_t ctx(obj, lo, m, std::move(st), d->key);
    ctx.snap_at = std::u16string::npos;
    const bool to_end = b >= d->pages.size();
    if (!to_end)
        ctx.stop_at = d->pages[b].from;
    ctx.scan();
    if (to_end)
        ctx.finish();
    else
        ctx.finish_slice(d->bounds);
    lo.bounds = keep;
}

void mtxt_pages_t::drop() { d.reset(); }
bool mtxt_pages_t::indexed() const { return d != nullptr; }
size_t mtxt_pages_t::page_count() const { return d ? d->pages.size() : 0; }
std::pair<size_t, size_t> mtxt_pages_t::shown() const { return d ? d->shown : std::make_pair(size_t(0), size_t(0)); }
size_t mtxt_pages_t::units_read() const { return d ? d->read : 0; }
