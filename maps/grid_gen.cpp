// Grid generation: counting, copying, replacing, region labels, closest regions and pockets.
#include "maps/grid_gen.h"

#include <algorithm>
#include <cstdlib>

#include "base/rnd.h"

namespace grid_gen {

size_t cell_index(const grid_t& g, pt_t p)
{
    return size_t(p.y) * size_t(g.w) + size_t(p.x);
}

int sign(int64_t v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

}  // namespace grid_gen

size_t rand_index(size_t n)
{
    return n < 2 ? 0 : size_t(crt_rand()) % n;
}

int grid_count(const grid_t& g, int32_t v)
{
    int n = 0;
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x)
            n += g.at(x, y) == v;
    return n;
}

int grid_replace(grid_t& g, int32_t v, int32_t w)
{
    return grid_replace_in_rect(g.bounds(), g, v, w);
}

int grid_replace_in_rect(const rect_t& r, grid_t& g, int32_t v, int32_t w)
{
    // Clipped: a rectangle reaching outside the grid must not write outside it.
    const int64_t x0 = std::max<int64_t>(r.x, 0), y0 = std::max<int64_t>(r.y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(r.x) + r.w, g.w), y1 = std::min<int64_t>(int64_t(r.y) + r.h, g.h);
    int n = 0;
    for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x) {
            int32_t& c = g.at(int32_t(x), int32_t(y));
            if (c == v) {
                c = w;
                ++n;
            }
        }
    return n;
}

int grid_replace_if(grid_t& g, int flags, int32_t v, int32_t w)
{
    int n = 0;
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x) {
            int32_t& c = g.at(x, y);
            const bool hit = ((flags & 1) && c == v) || ((flags & 2) && c != v) || ((flags & 4) && c > v) ||
                             ((flags & 8) && c < v);
            if (hit) {
                c = w;
                ++n;
            }
        }
    return n;
}

int grid_replace_edge(grid_t& g, int32_t v, int32_t w)
{
    int n = 0;
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x) {
            if (x != 0 && y != 0 && x != g.w - 1 && y != g.h - 1)
                continue;
            int32_t& c = g.at(x, y);
            if (c == v) {
                c = w;
                ++n;
            }
        }
    return n;
}

void grid_copy(grid_t& dst, const grid_t& src)
{
    if (dst.empty() || src.empty())
        return;
    const int64_t n = std::min(int64_t(dst.w) * dst.h, int64_t(src.w) * src.h);
    for (int64_t k = 0; k < n; ++k)
        dst.at(int32_t(k % dst.w), int32_t(k / dst.w)) = src.at(int32_t(k % src.w), int32_t(k / src.w));
}

void grid_copy_window(grid_t& dst, const grid_t& src, pt_t origin)
{
    for (int32_t dy = 0; dy < dst.h; ++dy)
        for (int32_t dx = 0; dx < dst.w; ++dx) {
            const int64_t sx = int64_t(origin.x) + dx, sy = int64_t(origin.y) + dy;
            if (sx >= 0 && sy >= 0 && sx < src.w && sy < src.h)
                dst.at(dx, dy) = src.at(int32_t(sx), int32_t(sy));
        }
}

int grid_flood_label(grid_t& g, int32_t x, int32_t y, int32_t key, int32_t label)
{
    if (!g.contains({x, y}))
        return 0;
    // An explicit stack: regions as large as the world would overflow the call stack. A label equal
    // to the key would never stop a value-driven flood, so that case tracks the cells it reached.
    std::vector<char> seen;
    if (label == key)
        seen.assign(size_t(g.w) * size_t(g.h), 0);
    auto fresh = [&](pt_t q) { return g.at(q) == key && (seen.empty() || !seen[grid_gen::cell_index(g, q)]); };
    auto take = [&](pt_t q) {
        g.at(q) = label;
        if (!seen.empty())
            seen[grid_gen::cell_index(g, q)] = 1;
    };
    std::vector<pt_t> stack{{x, y}};
    take({x, y});
    int count = 1;
    while (!stack.empty()) {
        const pt_t p = stack.back();
        stack.pop_back();
        for (int d = 0; d < 4; ++d) {
            const pt_t q{p.x + dir8_steps[d].x, p.y + dir8_steps[d].y};
            if (g.contains(q) && fresh(q)) {
                take(q);
                ++count;
                stack.push_back(q);
            }
        }
    }
    return count;
}

int grid_region_sizes(grid_t& g, std::vector<grid_region_t>& out)
{
    out.clear();
    int32_t next = 2;
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x)
            if (g.at(x, y) == 1) {
                const int size = grid_flood_label(g, x, y, 1, next);
                out.push_back({next, size});
                ++next;
            }
    std::stable_sort(out.begin(), out.end(),
                     [](const grid_region_t& a, const grid_region_t& b) { return a.size < b.size; });
    return int(out.size());
}

int grid_label_regions(grid_t& g)
{
    std::vector<grid_region_t> sizes;
    return grid_region_sizes(g, sizes);
}

bool grid_largest_region(grid_t& g, int32_t& label, int32_t& size)
{
    label = 0;
    size = 0;
    int32_t next = 2;
    bool any = false;
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x)
            if (g.at(x, y) == 1) {
                const int n = grid_flood_label(g, x, y, 1, next);
                if (!any || n > size) {
                    label = next;
                    size = n;
                    any = true;
                }
                ++next;
            }
    return any;
}

bool grid_closest_regions(const grid_t& g, pt_t& first, pt_t& second)
{
    std::vector<pt_t> cells;
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x)
            if (g.at(x, y) != 0)
                cells.push_back({x, y});
    // Each pair is met once, from its earlier cell: the reversed pair comes later at the same
    // distance and would never replace it.
    int64_t best = -1;
    for (size_t i = 0; i < cells.size(); ++i) {
        const pt_t a = cells[i];
        const int32_t va = g.at(a);
        for (size_t j = i + 1; j < cells.size(); ++j) {
            const pt_t b = cells[j];
            // Cells come row by row: once the rows alone are as far apart as the best pair, no later
            // cell can be strictly nearer, and an equal one would lose the tie.
            const int64_t dy = int64_t(b.y) - a.y;
            if (best >= 0 && dy * dy >= best)
                break;
            if (g.at(b) == va)
                continue;
            const int64_t dx = int64_t(a.x) - b.x;
            const int64_t d = dx * dx + dy * dy;
            if (best < 0 || d < best) {
                best = d;
                first = a;
                second = b;
                // Two distinct cells are never nearer than 1.
                if (best == 1)
                    return true;
            }
        }
    }
    return best >= 0;
}

void grid_connect_regions(grid_t& labels, grid_t& other, int32_t value)
{
    if (grid_label_regions(labels) <= 1)
        return;
    pt_t a{}, b{};
    while (grid_closest_regions(labels, a, b)) {
        const int32_t lo = std::min(labels.at(a), labels.at(b));
        const int32_t hi = std::max(labels.at(a), labels.at(b));
        pt_t c = a;
        while (c != b) {
            c.x += grid_gen::sign(int64_t(b.x) - c.x);
            c.y += grid_gen::sign(int64_t(b.y) - c.y);
            for (int32_t y = c.y - 1; y <= c.y + 1; ++y)
                for (int32_t x = c.x - 1; x <= c.x + 1; ++x) {
                    if (labels.contains({x, y}))
                        labels.at(x, y) = lo;
                    if (other.contains({x, y}))
                        other.at(x, y) = value;
                }
        }
        grid_replace(labels, hi, lo);
    }
}

int grid_fill_pockets(grid_t& g, const rect_t& r, int32_t nv, int32_t old)
{
    const int64_t x0 = std::max<int64_t>(r.x, 0), y0 = std::max<int64_t>(r.y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(r.x) + r.w, g.w), y1 = std::min<int64_t>(int64_t(r.y) + r.h, g.h);
    if (x0 >= x1 || y0 >= y1)
        return 0;
    const rect_t box{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
    // Reached cells are kept aside rather than marked in the grid, so no cell value can be mistaken
    // for the mark; the flood uses its own stack for the same reason as grid_flood_label.
    std::vector<char> reached(size_t(box.w) * size_t(box.h), 0);
    auto at = [&](pt_t p) -> char& { return reached[size_t(p.y - box.y) * size_t(box.w) + size_t(p.x - box.x)]; };
    std::vector<pt_t> stack;
    for (pt_t p : rect_border_pts(box)) {
        const bool grid_edge = p.x == 0 || p.y == 0 || p.x == g.w - 1 || p.y == g.h - 1;
        if (!grid_edge && g.at(p) == old && !at(p)) {
            at(p) = 1;
            stack.push_back(p);
        }
    }
    while (!stack.empty()) {
        const pt_t p = stack.back();
        stack.pop_back();
        for (int d = 0; d < 4; ++d) {
            const pt_t q{p.x + dir8_steps[d].x, p.y + dir8_steps[d].y};
            if (box.contains(q) && g.at(q) == old && !at(q)) {
                at(q) = 1;
                stack.push_back(q);
            }
        }
    }
    int n = 0;
    for (int32_t y = box.y; y < box.y + box.h; ++y)
        for (int32_t x = box.x; x < box.x + box.w; ++x)
            if (g.at(x, y) == old && !at({x, y})) {
                g.at(x, y) = nv;
                ++n;
            }
    return n;
}
