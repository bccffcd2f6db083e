// Grid generation: counting, copying, replacing, region labels, closest regions and pockets.
#include "maps/grid_gen.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <queue>
#include <tuple>
#include <vector>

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
    // Pairs are met once, from their earlier cell in row order, and a pair replaces the best only
    // when strictly nearer: the first nearest pair wins. Once a best is known, the later cells that
    // could be strictly nearer lie in a window below and beside the cell, so only it is searched.
    // The first cell finds its partner in the rest when there are two values at all; with one, no
    // cell would, and each would search the whole rest of the grid.
    int32_t seen = 0;
    bool two = false;
    for (int32_t y = 0; y < g.h && !two; ++y)
        for (int32_t x = 0; x < g.w && !two; ++x)
            if (const int32_t v = g.at(x, y); v != 0) {
                two = seen != 0 && v != seen;
                seen = v;
            }
    if (!two)
        return false;
    int64_t best = -1;
    for (int32_t ay = 0; ay < g.h; ++ay)
        for (int32_t ax = 0; ax < g.w; ++ax) {
            const int32_t va = g.at(ax, ay);
            if (va == 0)
                continue;
            int32_t r = g.w + g.h;
            if (best >= 0) {
                r = 0;
                while (int64_t(r + 1) * (r + 1) < best)
                    ++r;
            }
            const int32_t y1 = int32_t(std::min<int64_t>(g.h - 1, int64_t(ay) + r));
            for (int32_t y = ay; y <= y1; ++y) {
                const int64_t dy = int64_t(y) - ay;
                if (best >= 0 && dy * dy >= best)
                    break;
                const int32_t x0 = y == ay ? ax + 1 : int32_t(std::max<int64_t>(0, int64_t(ax) - r));
                const int32_t x1 = int32_t(std::min<int64_t>(g.w - 1, int64_t(ax) + r));
                for (int32_t x = x0; x <= x1; ++x) {
                    const int32_t vb = g.at(x, y);
                    if (vb == 0 || vb == va)
                        continue;
                    const int64_t dx = int64_t(ax) - x;
                    const int64_t d = dx * dx + dy * dy;
                    if (best < 0 || d < best) {
                        best = d;
                        first = {ax, ay};
                        second = {x, y};
                        // Two distinct cells are never nearer than 1.
                        if (best == 1)
                            return true;
                    }
                }
            }
        }
    return best >= 0;
}

namespace grid_gen {

// Join path: the cells from a to b (a left out), each painted 3 wide with the label (and the value
// into other); `painted` hears every labelled cell.
template <typename Painted>
void paint_join_path(grid_t& labels, grid_t& other, int32_t value, pt_t a, pt_t b, int32_t label, Painted painted)
{
    pt_t c = a;
    while (c != b) {
        c.x += sign(int64_t(b.x) - c.x);
        c.y += sign(int64_t(b.y) - c.y);
        for (int32_t y = c.y - 1; y <= c.y + 1; ++y)
            for (int32_t x = c.x - 1; x <= c.x + 1; ++x) {
                if (labels.contains({x, y})) {
                    labels.at(x, y) = label;
                    painted(pt_t{x, y});
                }
                if (other.contains({x, y}))
                    other.at(x, y) = value;
            }
    }
}

// The joining of regions: the nearest pair of cells of different regions found again after each
// join, as grid_closest_regions would find it over the whole grid, but from a queue of each cell's
// nearest partner within a small radius. Only the cells near a join's path are searched again: a
// join changes the labels there, and elsewhere it only merges two labels, which can make a queued
// pair stale (it is searched again when it comes up) but never makes a nearer one. Labels merge
// through a root table instead of a pass over the grid. A pair farther than the radius falls back
// to the search over the whole grid.
class joiner_t {
public:
    joiner_t(grid_t& labels, grid_t& other, int32_t value, int32_t max_label)
        : g_(labels), other_(other), value_(value), root_(size_t(max_label) + 1), stamp_(cells(), 0)
    {
        for (size_t i = 0; i < root_.size(); ++i)
            root_[i] = int32_t(i);
    }

    void run()
    {
        // Only a cell with a neighbour of another value can be in a nearest pair: from any other
        // cell, its own neighbour toward the partner is strictly nearer.
        for (int32_t y = 0; y < g_.h; ++y)
            for (int32_t x = 0; x < g_.w; ++x)
                if (g_.at(x, y) != 0 && on_edge(x, y))
                    requeue(x, y);
        for (;;) {
            pt_t a{}, b{};
            if (!next_pair(a, b)) {
                materialize();
                if (!grid_closest_regions(g_, a, b))
                    break;
            }
            join(a, b);
        }
        materialize();
    }

private:
    // Queued pair: squared distance, then the row-order indexes of its earlier and later cell.
    struct pair_t {
        int64_t d, i, j;
        bool operator>(const pair_t& o) const { return std::tie(d, i, j) > std::tie(o.d, o.i, o.j); }
    };
    static constexpr int32_t radius = 6;  // the search radius around a cell

    size_t cells() const { return size_t(g_.w) * size_t(g_.h); }
    int64_t index(int32_t x, int32_t y) const { return int64_t(y) * g_.w + x; }
    pt_t cell(int64_t i) const { return {int32_t(i % g_.w), int32_t(i / g_.w)}; }
    int32_t find(int32_t l)
    {
        while (root_[size_t(l)] != l) {
            root_[size_t(l)] = root_[size_t(root_[size_t(l)])];
            l = root_[size_t(l)];
        }
        return l;
    }
    int32_t label(int32_t x, int32_t y)
    {
        const int32_t v = g_.at(x, y);
        return v == 0 ? 0 : find(v);
    }
    bool on_edge(int32_t x, int32_t y)
    {
        const int32_t v = label(x, y);
        for (int d = 0; d < 8; ++d) {
            const pt_t q{x + dir8_steps[d].x, y + dir8_steps[d].y};
            if (g_.contains(q) && label(q.x, q.y) != v)
                return true;
        }
        return false;
    }
    // Requeue: the cell's nearest later partner of another label within the radius, first in row
    // order among equals, is queued.
    void requeue(int32_t ax, int32_t ay)
    {
        const int32_t va = label(ax, ay);
        if (va == 0)
            return;
        bool found = false;
        int64_t bd = 0, bj = 0;
        const int32_t y1 = std::min(g_.h - 1, ay + radius);
        for (int32_t y = ay; y <= y1; ++y) {
            const int64_t dy = int64_t(y) - ay;
            const int32_t x0 = y == ay ? ax + 1 : std::max(0, ax - radius);
            const int32_t x1 = std::min(g_.w - 1, ax + radius);
            for (int32_t x = x0; x <= x1; ++x) {
                const int64_t dx = int64_t(x) - ax;
                const int64_t d = dx * dx + dy * dy;
                if (d > int64_t(radius) * radius || (found && d >= bd))
                    continue;
                const int32_t vb = label(x, y);
                if (vb == 0 || vb == va)
                    continue;
                found = true;
                bd = d;
                bj = index(x, y);
            }
        }
        if (found)
            queue_.push({bd, index(ax, ay), bj});
    }
    // Next pair: the nearest pair of different labels within the radius; false when there is none.
    bool next_pair(pt_t& a, pt_t& b)
    {
        while (!queue_.empty()) {
            const pair_t p = queue_.top();
            queue_.pop();
            a = cell(p.i);
            b = cell(p.j);
            const int32_t va = label(a.x, a.y), vb = label(b.x, b.y);
            if (va != 0 && vb != 0 && va != vb)
                return true;
            requeue(a.x, a.y);
        }
        return false;
    }
    // Join: the path from a to b painted 3 wide with the lower label (and value into other), the
    // higher label merged into it, and the cells near the path searched again.
    void join(pt_t a, pt_t b)
    {
        const int32_t la = label(a.x, a.y), lb = label(b.x, b.y);
        const int32_t lo = std::min(la, lb), hi = std::max(la, lb);
        std::vector<pt_t> painted;
        paint_join_path(g_, other_, value_, a, b, lo, [&](pt_t p) { painted.push_back(p); });
        root_[size_t(hi)] = lo;
        ++round_;
        for (pt_t p : painted)
            for (int32_t y = std::max(0, p.y - radius); y <= std::min(g_.h - 1, p.y + radius); ++y)
                for (int32_t x = std::max(0, p.x - radius); x <= std::min(g_.w - 1, p.x + radius); ++x) {
                    int32_t& s = stamp_[size_t(index(x, y))];
                    if (s == round_)
                        continue;
                    s = round_;
                    requeue(x, y);
                }
    }
    // Materialize: every cell holds its label's root, as relabelling after each join would leave it.
    void materialize()
    {
        for (int32_t y = 0; y < g_.h; ++y)
            for (int32_t x = 0; x < g_.w; ++x)
                g_.at(x, y) = label(x, y);
    }

    grid_t& g_;
    grid_t& other_;
    int32_t value_;
    std::vector<int32_t> root_;   // label -> the label it was merged into (itself when a root)
    std::vector<int32_t> stamp_;  // per cell: the last join that searched it again
    int32_t round_ = 0;           // joins made
    std::priority_queue<pair_t, std::vector<pair_t>, std::greater<pair_t>> queue_;
};

// Joins by the closest pair over the whole grid after each join: for labels the root table cannot
// hold (negative or beyond the grid's count).
void join_by_whole_search(grid_t& labels, grid_t& other, int32_t value)
{
    pt_t a{}, b{};
    while (grid_closest_regions(labels, a, b)) {
        const int32_t lo = std::min(labels.at(a), labels.at(b));
        const int32_t hi = std::max(labels.at(a), labels.at(b));
        grid_gen::paint_join_path(labels, other, value, a, b, lo, [](pt_t) {});
        grid_replace(labels, hi, lo);
    }
}

}  // namespace grid_gen

void grid_connect_regions(grid_t& labels, grid_t& other, int32_t value)
{
    if (grid_label_regions(labels) <= 1)
        return;
    int32_t lo = 0, hi = 0;
    for (const auto& row : labels.rows)
        for (int32_t v : row) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    if (lo < 0 || int64_t(hi) > int64_t(labels.w) * labels.h + 2) {
        grid_gen::join_by_whole_search(labels, other, value);
        return;
    }
    grid_gen::joiner_t(labels, other, value, hi).run();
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
