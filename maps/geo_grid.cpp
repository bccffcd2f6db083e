// Integer-grid functions and the grid text forms.
#include <algorithm>
#include <string_view>

#include "maps/geo.h"
#include "platform/text.h"

namespace geo_grid {

// Clipped range: the part of [x, x + w) x [y, y + h) that lies in the grid, as half-open bounds.
struct span_t {
    // Loops over this span can use the unchecked at(). On a grid 10 wide, x = -3 and w = 5 give x0
    // = 0 and x1 = 2; a range wholly outside collapses to x0 == x1, so the loops do not run.
    int32_t x0, y0, x1, y1;
};

span_t clip(const grid_t& g, int64_t x, int64_t y, int64_t w, int64_t h)
{
    span_t s;
    s.x0 = int32_t(std::clamp<int64_t>(x, 0, g.w));
    s.y0 = int32_t(std::clamp<int64_t>(y, 0, g.h));
    s.x1 = int32_t(std::clamp<int64_t>(x + w, 0, g.w));
    s.y1 = int32_t(std::clamp<int64_t>(y + h, 0, g.h));
    return s;
}

span_t clip(const grid_t& g, const rect_t& r)
{
    return clip(g, r.x, r.y, r.w, r.h);
}

bool listed(const std::vector<int32_t>& values, int32_t v)
{
    return std::find(values.begin(), values.end(), v) != values.end();
}

// Cells of rect whose value is (or, with want false, is not) one of values, row by row.
std::vector<pt_t> cells_by_list(const grid_t& g, const rect_t& r, const std::vector<int32_t>& values, bool want)
{
    std::vector<pt_t> out;
    // Parts of r outside the grid contribute nothing, even with want false. An empty values list
    // yields the whole clipped area when want is false.
    span_t s = clip(g, r);
    for (int32_t y = s.y0; y < s.y1; ++y)
        for (int32_t x = s.x0; x < s.x1; ++x)
            if (listed(values, g.at(x, y)) == want)
                out.push_back({x, y});
    return out;
}

// Neighbours in the grid among the first n directions (4 or 8).
void in_grid_nbs(const grid_t& g, pt_t c, int n, std::vector<pt_t>& out)
{
    // Clearing here lets callers reuse one vector for many cells. An n below 8 means the four
    // orthogonal neighbours.
    out.clear();
    if (n >= 8)
        grid_nb8_in(out, c.x, c.y, g.bounds());
    else
        grid_nb4_in(out, c.x, c.y, g.bounds());
}

// A neighbour counts when (cell == v) equals eq, and first_only limits the result to 0 or 1.
// Positions beyond the grid count neither as equal nor as different.
int count_nb(const grid_t& g, pt_t c, int32_t v, int n, bool first_only, bool eq)
{
    std::vector<pt_t> nbs;
    in_grid_nbs(g, c, n, nbs);
    int count = 0;
    for (pt_t q : nbs)
        if ((g.at(q) == v) == eq) {
            if (first_only)
                return 1;
            ++count;
        }
    return count;
}

// Neighbours are looked up in the whole grid, not just in r, so cutting a region with r does not
// turn the cut line into a border.
std::vector<pt_t> region(const grid_t& g, const rect_t& r, int32_t key, bool edge_counts)
{
    std::vector<pt_t> v;
    span_t s = clip(g, r);
    std::vector<pt_t> nbs;
    for (int32_t y = s.y0; y < s.y1; ++y)
        for (int32_t x = s.x0; x < s.x1; ++x) {
            if (g.at(x, y) != key)
                continue;
            in_grid_nbs(g, {x, y}, 4, nbs);
            // Fewer than four in-grid neighbours means the cell lies on the grid's own edge; with
            // edge_counts that alone is enough.
            bool hit = edge_counts && nbs.size() < 4;
            for (size_t i = 0; i < nbs.size() && !hit; ++i)
                hit = g.at(nbs[i]) != key;
            if (hit)
                v.push_back({x, y});
        }
    return v;
}

// Lines of a text, cut at line feeds; a carriage return before a line feed is dropped.
std::vector<std::u16string_view> lines_of(const Str& text)
{
    // The views point into text's characters, so text must outlive them unchanged. Empty text
    // gives no lines, while "a" plus a line feed gives two, "a" and an empty one.
    std::vector<std::u16string_view> lines;
    std::u16string_view t = text.view();
    if (t.empty())
        return lines;
    size_t start = 0;
    for (;;) {
        size_t nl = t.find(u'\n', start);
        std::u16string_view line = t.substr(start, nl == std::u16string_view::npos ? std::u16string_view::npos : nl - start);
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::u16string_view::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

// Decimal digits of a value, zero-padded to a width after the sign.
void append_padded(Str& out, int32_t v, int digits)
{
    char16_t buf[16];
    int n = 0;
    // Widened before negating, because the smallest int32_t has no positive counterpart in 32
    // bits.
    int64_t a = v < 0 ? -int64_t(v) : int64_t(v);
    // The body runs before the test so that 0 still yields one digit. Digits are stored lowest
    // first and written out backwards.
    do {
        buf[n++] = char16_t(u'0' + a % 10);
        a /= 10;
    } while (a > 0);
    // The sign uses up one place: with digits = 3, 5 becomes 005 and -5 becomes -05. Longer values
    // are not cut, so 1234 with digits = 2 stays 1234.
    int width = v < 0 ? digits - 1 : digits;
    if (v < 0)
        out.push_back(u'-');
    for (int i = n; i < width; ++i)
        out.push_back(u'0');
    while (n > 0)
        out.push_back(buf[--n]);
}

}  // namespace geo_grid

void grid_fill_rect(grid_t& g, int x, int y, int w, int h, int32_t value)
{
    geo_grid::span_t s = geo_grid::clip(g, x, y, w, h);
    for (int32_t yy = s.y0; yy < s.y1; ++yy)
        for (int32_t xx = s.x0; xx < s.x1; ++xx)
            g.at(xx, yy) = value;
}

// Callers keep the area inside the grid; clipping anyway costs nothing and keeps a mistake harmless.
void grid_fill_rect_raw(grid_t& g, int x, int y, int w, int h, int32_t value)
{
    grid_fill_rect(g, x, y, w, h, value);
}

void grid_fill_square(grid_t& g, pt_t c, int r, int32_t value)
{
    if (r < 0)
        return;
    grid_fill_rect(g, c.x - r, c.y - r, 2 * r + 1, 2 * r + 1, value);
}

void grid_fill_disc(grid_t& g, int cx, int cy, int r, int32_t value)
{
    if (r < 0)
        return;
    geo_grid::span_t s = geo_grid::clip(g, int64_t(cx) - r, int64_t(cy) - r, 2 * int64_t(r) + 1, 2 * int64_t(r) + 1);
    // Squares are compared, so no root is needed: for r = 2 the offset (1, 1) gives 2 and is
    // filled, while (2, 1) gives 5 and is not.
    int64_t r2 = int64_t(r) * r;
    for (int32_t y = s.y0; y < s.y1; ++y)
        for (int32_t x = s.x0; x < s.x1; ++x) {
            int64_t dx = x - int64_t(cx), dy = y - int64_t(cy);
            if (dx * dx + dy * dy <= r2)
                g.at(x, y) = value;
        }
}

void grid_draw_rect_outline(grid_t& g, int x, int y, int w, int h, int32_t value)
{
    if (w <= 0 || h <= 0)
        return;
    // The top and bottom rows include the corners, so the side columns need filling only from h =
    // 3 on. With h = 1 both calls paint the same row.
    grid_fill_rect(g, x, y, w, 1, value);
    grid_fill_rect(g, x, y + h - 1, w, 1, value);
    if (h >= 3)
        for (int yy = y + 1; yy < y + h - 1; ++yy) {
            grid_fill_rect(g, x, yy, 1, 1, value);
            grid_fill_rect(g, x + w - 1, yy, 1, 1, value);
        }
}

// Depth-first fill with its own stack, so large areas do not deepen the call stack. Seeds inside
// the grid are painted whatever they hold, even outside r; the cells reached from them must hold
// old and lie in r. A seed listed twice is counted twice.
int grid_flood_fill(grid_t& g, const rect_t& r, std::vector<pt_t> seeds, int32_t value, int32_t old)
{
    // Filling with the value being replaced would refill its own cells for ever.
    if (value == old || g.empty())
        return 0;
    // Cells on the stack, so that membership is not a scan; a popped cell no longer holds old.
    std::vector<char> queued(size_t(g.w) * size_t(g.h), 0);
    auto idx = [&](pt_t p) { return size_t(p.y) * size_t(g.w) + size_t(p.x); };
    std::vector<pt_t> stack;
    for (pt_t p : seeds)
        if (g.contains(p)) {
            stack.push_back(p);
            queued[idx(p)] = 1;
        }
    int popped = 0;
    std::vector<pt_t> nbs;
    while (!stack.empty()) {
        pt_t p = stack.back();
        stack.pop_back();
        ++popped;
        g.at(p) = value;
        nbs.clear();
        // Neighbours are limited to r here and to the grid in the loop, since r may reach beyond
        // it and at() does not check.
        grid_nb4_in(nbs, p.x, p.y, r);
        for (pt_t q : nbs)
            if (g.contains(q) && g.at(q) == old && !queued[idx(q)]) {
                // Marked when pushed, not when popped: a cell bordering two painted ones could
                // otherwise be stacked by both and counted twice.
                queued[idx(q)] = 1;
                stack.push_back(q);
            }
    }
    return popped;
}

bool grid_any_in_range(const grid_t& g, const rect_t& r, int32_t lo, int32_t hi)
{
    geo_grid::span_t s = geo_grid::clip(g, r);
    for (int32_t y = s.y0; y < s.y1; ++y)
        for (int32_t x = s.x0; x < s.x1; ++x)
            if (g.at(x, y) >= lo && g.at(x, y) <= hi)
                return true;
    return false;
}

bool grid_any_eq(const grid_t& g, const rect_t& r, int32_t key)
{
    return grid_any_in_range(g, r, key, key);
}

bool grid_any_not(const grid_t& g, const rect_t& r, int32_t key)
{
    geo_grid::span_t s = geo_grid::clip(g, r);
    for (int32_t y = s.y0; y < s.y1; ++y)
        for (int32_t x = s.x0; x < s.x1; ++x)
            if (g.at(x, y) != key)
                return true;
    return false;
}

int grid_count_nb_eq(const grid_t& g, pt_t c, int32_t v, int n, bool first_only)
{
    return geo_grid::count_nb(g, c, v, n, first_only, true);
}

int grid_count_nb_ne(const grid_t& g, pt_t c, int32_t v, int n, bool first_only)
{
    return geo_grid::count_nb(g, c, v, n, first_only, false);
}

void grid_push_nb(const grid_t& g, const rect_t& r, std::vector<pt_t>& list, pt_t c, int32_t v, int flags)
{
    std::vector<pt_t> nbs;
    if (flags & 8)
        grid_nb8_in(nbs, c.x, c.y, r);
    else
        grid_nb4_in(nbs, c.x, c.y, r);
    // Flag 1 flips the comparison, so flags = 9 asks for those of the eight neighbours that differ
    // from v. Points already in list are not added again.
    for (pt_t q : nbs)
        if (g.contains(q) && ((g.at(q) == v) != bool(flags & 1)) && !pt_in_list(list, q))
            list.push_back(q);
}

std::vector<pt_t> grid_cells_eq(const grid_t& g, int32_t v)
{
    std::vector<pt_t> out;
    out.reserve(size_t(g.w) * size_t(g.h));
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x)
            if (g.at(x, y) == v)
                out.push_back({x, y});
    return out;
}

std::vector<pt_t> grid_find_in_rect(const grid_t& g, const rect_t& r, int32_t key)
{
    std::vector<pt_t> out;
    geo_grid::span_t s = geo_grid::clip(g, r);
    for (int32_t y = s.y0; y < s.y1; ++y)
        for (int32_t x = s.x0; x < s.x1; ++x)
            if (g.at(x, y) == key)
                out.push_back({x, y});
    return out;
}

std::vector<pt_t> grid_cells_listed(const grid_t& g, const rect_t& r, const std::vector<int32_t>& values)
{
    return geo_grid::cells_by_list(g, r, values, true);
}

std::vector<pt_t> grid_cells_not_listed(const grid_t& g, const rect_t& r, const std::vector<int32_t>& values)
{
    return geo_grid::cells_by_list(g, r, values, false);
}

std::vector<pt_t> grid_cells_touching(const grid_t& g, const rect_t& r, int32_t key, int32_t v, int n)
{
    std::vector<pt_t> out;
    // Just the key cell must lie in r; the neighbour holding v may be outside r as long as it is
    // in the grid.
    geo_grid::span_t s = geo_grid::clip(g, r);
    for (int32_t y = s.y0; y < s.y1; ++y)
        for (int32_t x = s.x0; x < s.x1; ++x)
            if (g.at(x, y) == key && geo_grid::count_nb(g, {x, y}, v, n, true, true) > 0)
                out.push_back({x, y});
    return out;
}

std::vector<pt_t> grid_region_border(const grid_t& g, const rect_t& r, int32_t key)
{
    // On a 3 x 3 grid filled with key, with r covering it, this returns the eight outer cells,
    // while grid_region_edge returns none because no neighbour differs.
    return geo_grid::region(g, r, key, true);
}

std::vector<pt_t> grid_region_edge(const grid_t& g, const rect_t& r, int32_t key)
{
    return geo_grid::region(g, r, key, false);
}

pt_t grid_nearest_cell(const grid_t& g, pt_t p, int32_t key)
{
    if (g.contains(p) && g.at(p) == key)
        return p;
    // From a p inside the grid no cell is farther away than this in columns or rows, so the rings
    // reach them all.
    int32_t rmax = std::max(g.w, g.h) - 1;
    // A ring's radius is the larger of the column and row offsets, not the straight-line distance.
    // Rings are scanned top to bottom, left to right, so for p = (5, 5) the diagonal (4, 4) wins
    // over (5, 4).
    for (int32_t r = 1; r <= rmax; ++r)
        for (int64_t dy = -r; dy <= r; ++dy) {
            // Inner cells of the square were judged at smaller radii: only the ring is new.
            int64_t step = (dy == -r || dy == r) ? 1 : 2 * int64_t(r);
            for (int64_t dx = -r; dx <= r; dx += step) {
                int64_t x = p.x + dx, y = p.y + dy;
                if (x >= 0 && y >= 0 && x < g.w && y < g.h && g.at(int32_t(x), int32_t(y)) == key)
                    return {int32_t(x), int32_t(y)};
            }
        }
    return pt_none;
}

int grid_copy_listed(const grid_t& src, grid_t& dst, const std::vector<int32_t>& values)
{
    int n = 0;
    // When the sizes differ, the common top-left part is copied; dst cells beyond it keep their
    // values.
    int32_t h = std::min(src.h, dst.h), w = std::min(src.w, dst.w);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (geo_grid::listed(values, src.at(x, y))) {
                dst.at(x, y) = src.at(x, y);
                ++n;
            }
    return n;
}

void grid_replace_from(const grid_t& src, grid_t& dst, int32_t marker)
{
    int32_t h = std::min(src.h, dst.h), w = std::min(src.w, dst.w);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (dst.at(x, y) == marker)
                dst.at(x, y) = src.at(x, y);
}

void grid_invert(grid_t& g)
{
    // Running this twice gives a 0/1 mask rather than the old grid: 5 becomes 0 and then 1.
    for (auto& row : g.rows)
        for (auto& c : row)
            c = c == 0 ? 1 : 0;
}

void grid_mask_eq(grid_t& g, int32_t v)
{
    for (auto& row : g.rows)
        for (auto& c : row)
            c = c == v ? 1 : 0;
}

Str grid_to_bits_text(const grid_t& g)
{
    Str out;
    if (g.empty())  // rows without cells would still be joined by line breaks
        return out;
    for (int32_t y = 0; y < g.h; ++y) {
        if (y > 0)
            out.push_back(u'\n');
        for (int32_t x = 0; x < g.w; ++x)
            out.push_back(g.at(x, y) != 0 ? u'1' : u'0');
    }
    return out;
}

Str grid_to_num_text(const grid_t& g, int digits)
{
    Str out;
    if (g.empty())
        return out;
    for (int32_t y = 0; y < g.h; ++y) {
        if (y > 0)
            out.push_back(u'\n');
        for (int32_t x = 0; x < g.w; ++x) {
            if (x > 0)
                out.push_back(u' ');
            geo_grid::append_padded(out, g.at(x, y), digits);
        }
    }
    return out;
}

bool grid_from_bits_text(grid_t& g, const Str& text)
{
    std::vector<std::u16string_view> lines = geo_grid::lines_of(text);
    for (int32_t y = 0; y < g.h; ++y) {
        // The size comes from g and must be set beforehand; surplus lines and characters are
        // ignored. On failure the rows already read keep their new values.
        if (size_t(y) >= lines.size() || lines[size_t(y)].size() < size_t(g.w))
            return false;
        // Any character other than 0 reads as 1, blanks included.
        for (int32_t x = 0; x < g.w; ++x)
            g.at(x, y) = lines[size_t(y)][size_t(x)] != u'0' ? 1 : 0;
    }
    return true;
}

bool grid_from_num_text(grid_t& g, const Str& text)
{
    std::vector<std::u16string_view> lines = geo_grid::lines_of(text);
    std::u16string item;
    for (int32_t y = 0; y < g.h; ++y) {
        if (size_t(y) >= lines.size())
            return false;
        std::u16string_view line = lines[size_t(y)];
        size_t start = 0;
        for (int32_t x = 0; x < g.w; ++x) {
            // After a line's last item, start is one past its length: in "12 7" the items end at 2
            // and 4, start becomes 5, and a third cell fails here. Items are separated by a single
            // blank, so two in a row enclose an empty item.
            if (start > line.size())
                return false;
            size_t end = line.find(u' ', start);
            if (end == std::u16string_view::npos)
                end = line.size();
            // Copied because to_long gets a bare pointer, and a view into the line has no
            // terminator after the item.
            item.assign(line.substr(start, end - start));
            g.at(x, y) = plat::to_long(item.c_str(), nullptr, 10);
            start = end + 1;
        }
    }
    return true;
}
