// Grid generation: ragged and compact growth, nested layers, scatter, random fill and caves.
#include <algorithm>
#include <climits>

#include "base/rnd.h"
#include "maps/grid_gen.h"

namespace grid_grow {

// Bounding box being grown cell by cell.
struct box_t {
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    void add(pt_t p)
    {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    rect_t rect() const { return {x0, y0, x1 - x0 + 1, y1 - y0 + 1}; }
};

// The cells of a grid that hold one value, in row order, as a Fenwick tree of counts: the k-th of
// them is found and one taken out in log time, where a fresh list costs a scan of the whole grid.
class cell_set_t {
public:
    cell_set_t(const grid_t& g, int32_t v) : w_(size_t(std::max(g.w, 0))), tree_(w_ * size_t(std::max(g.h, 0)) + 1, 0)
    {
        const size_t n = tree_.size() - 1;
        for (size_t i = 0; i < n; ++i)
            if (g.at(int32_t(i % w_), int32_t(i / w_)) == v) {
                tree_[i + 1] = 1;
                ++count_;
            }
        // Built in place in one pass: each node hands its sum to its parent.
        for (size_t i = 1; i <= n; ++i)
            if (const size_t j = i + (i & (~i + 1)); j <= n)
                tree_[j] += tree_[i];
        top_ = 1;
        while (top_ * 2 <= n)
            top_ *= 2;
    }
    // Size: the cells still in the set.
    size_t size() const { return count_; }
    // Erase: the cell no longer holds the value (it must have held it).
    void erase(pt_t p)
    {
        for (size_t i = size_t(p.y) * w_ + size_t(p.x) + 1; i < tree_.size(); i += i & (~i + 1))
            --tree_[i];
        --count_;
    }
    // At: the k-th cell of the set in row order, k below the size.
    pt_t at(size_t k) const
    {
        size_t pos = 0;
        for (size_t step = top_; step > 0; step /= 2)
            if (pos + step < tree_.size() && size_t(tree_[pos + step]) <= k) {
                pos += step;
                k -= size_t(tree_[pos]);
            }
        return {int32_t(pos % w_), int32_t(pos / w_)};
    }

private:
    size_t w_ = 0;                // grid width
    std::vector<int32_t> tree_;   // Fenwick tree of the cells' counts, 1-based
    size_t count_ = 0;            // cells in the set
    size_t top_ = 0;              // the highest power of two within the cell count
};

// Ragged growth (grid_grow_rec); taken(p) hears of every cell it takes.
template <class F>
void grow_rec(grid_t& g, int32_t x, int32_t y, int chance, int32_t nv, int32_t old, int& budget, F&& taken)
{
    // Growth spreads from the cells it takes; the chance halves per generation, so the depth stays
    // below the bit count of the chance.
    if (!g.contains({x, y}) || g.at(x, y) != old)
        return;
    g.at(x, y) = nv;
    taken(pt_t{x, y});
    --budget;
    static constexpr pt_t steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (pt_t s : steps) {
        if (budget <= 0)
            return;
        if (crt_rand() % 101 < chance)
            grow_rec(g, x + s.x, y + s.y, chance / 2, nv, old, budget, taken);
    }
}

}  // namespace grid_grow

int64_t grid_scatter_work = 0;

void grid_grow_rec(grid_t& g, int32_t x, int32_t y, int chance, int32_t nv, int32_t old, int& budget)
{
    grid_grow::grow_rec(g, x, y, chance, nv, old, budget, [](pt_t) {});
}

int grid_scatter_rec(grid_t& g, int budget, int32_t nv, int32_t old)
{
    const int start = budget;
    if (budget <= 0 || g.empty())
        return 0;
    // Each blob is drawn from the cells still holding old, as from a fresh list of them; a new list
    // per blob made a large map quadratic (a scan of every cell for blobs of a few cells).
    grid_grow::cell_set_t cells(g, old);
    grid_scatter_work += int64_t(g.w) * g.h;
    while (budget > 0) {
        if (cells.size() == 0)
            break;
        const int chance = 50 * (1 + crt_rand() % 4);
        const pt_t p = cells.at(rand_index(cells.size()));
        grid_grow::grow_rec(g, p.x, p.y, chance, nv, old, budget, [&](pt_t q) {
            ++grid_scatter_work;
            if (nv != old)
                cells.erase(q);
        });
    }
    return std::max(0, start - budget);
}

int grid_grow_blob(grid_t& g, const std::vector<pt_t>& seeds, int count, int32_t nv, int32_t old, int flags,
                   rect_t* out)
{
    if (g.empty())
        return 0;
    // How often each cell stands in the frontier, so that "already in it" is not a scan.
    std::vector<int32_t> queued(size_t(g.w) * size_t(g.h), 0);
    auto idx = [&](pt_t p) { return size_t(p.y) * size_t(g.w) + size_t(p.x); };
    std::vector<pt_t> front;
    for (pt_t s : seeds)
        if (g.contains(s)) {
            front.push_back(s);
            ++queued[idx(s)];
        }
    grid_grow::box_t box;
    int placed = 0;
    std::vector<pt_t> nbs;
    while (placed < count && !front.empty()) {
        const size_t i = rand_index(front.size());
        const pt_t p = front[i];
        front.erase(front.begin() + std::ptrdiff_t(i));
        --queued[idx(p)];
        g.at(p) = nv;
        ++placed;
        box.add(p);
        nbs.clear();
        if (flags & grid_blob_diag)
            grid_nb8_in(nbs, p.x, p.y, g.bounds());
        else
            grid_nb4_in(nbs, p.x, p.y, g.bounds());
        for (pt_t q : nbs) {
            const bool fits = (flags & grid_blob_differ) ? g.at(q) != old : g.at(q) == old;
            if (fits && queued[idx(q)] == 0) {
                front.push_back(q);
                ++queued[idx(q)];
            }
        }
    }
    if (placed == 0)
        return 0;
    const rect_t r = box.rect();
    if (out)
        *out = r;
    int result = placed;
    if (!(flags & grid_blob_no_fill)) {
        const int c = grid_fill_pockets(g, r, nv, old);
        if (c > 0)
            result += c - grid_revert_rim(g, r, c, nv, old);
    }
    return result;
}

int grid_revert_rim(grid_t& g, const rect_t& r, int c, int32_t nv, int32_t old)
{
    int turned = 0;
    while (turned < c) {
        std::vector<pt_t> rim = grid_cells_touching(g, r, nv, old, 4);
        if (rim.empty())
            break;
        pt_vec_shuffle(rim);
        for (pt_t p : rim) {
            if (turned >= c)
                break;
            g.at(p) = old;
            ++turned;
        }
    }
    return turned;
}

int grid_grow_blob_at(grid_t& g, int32_t x, int32_t y, int count, int32_t nv, int32_t old, int flags, rect_t* out)
{
    return grid_grow_blob(g, {pt_t{x, y}}, count, nv, old, flags, out);
}

int grid_grow_layers(grid_t& g, const std::vector<pt_t>& seeds, int total, const std::vector<int32_t>& values,
                     const std::vector<int32_t>& pcts, int32_t old, int flags, rect_t* out)
{
    std::vector<pt_t> cur = seeds;
    int placed = 0;
    rect_t box{};
    bool have_box = false;
    for (size_t i = 0; i < values.size(); ++i) {
        const bool last = i + 1 == values.size();
        // A missing percentage counts as the whole total.
        const int64_t pct = i < pcts.size() ? pcts[i] : 100;
        int64_t count = 0;
        if (last)
            count = int64_t(total) - placed;
        else if (pct == 100)
            count = total;
        else
            count = std::max<int64_t>(1, int64_t(total) * pct / 100);
        if (count <= 0)
            break;
        rect_t b{};
        const int n = grid_grow_blob(g, cur, int(std::min<int64_t>(count, INT_MAX)), values[i], old, flags, &b);
        if (n > 0) {
            box = b;
            have_box = true;
        }
        placed += n;
        if (last || placed >= total || !have_box)
            break;
        const rect_t around{box.x - 1, box.y - 1, box.w + 2, box.h + 2};
        cur = grid_rim_cells(g, around, values[i], old);
        if (cur.empty())
            break;
    }
    if (out && have_box)
        *out = box;
    return placed;
}

int grid_grow_layers_at(grid_t& g, int32_t x, int32_t y, int total, const std::vector<int32_t>& values,
                        const std::vector<int32_t>& pcts, int32_t old, int flags, rect_t* out)
{
    return grid_grow_layers(g, {pt_t{x, y}}, total, values, pcts, old, flags, out);
}

int grid_scatter_blobs(grid_t& g, int total, int32_t nv, int32_t old, int blob_limit)
{
    int placed = 0;
    for (int i = 1; placed < total; ++i) {
        const std::vector<pt_t> cells = grid_cells_eq(g, old);
        if (cells.empty())
            break;
        const pt_t p = cells[rand_index(cells.size())];
        const int remain = total - placed;
        int size = remain;
        if (i < blob_limit && remain > 1)
            size = 1 + crt_rand() % remain;
        placed += grid_grow_blob_at(g, p.x, p.y, size, nv, old, grid_blob_no_fill, nullptr);
    }
    return placed;
}

std::vector<pt_t> grid_rim_cells(const grid_t& g, const rect_t& r, int32_t value, int32_t old)
{
    return grid_cells_touching(g, r, old, value, 4);
}

int grid_scatter_value(grid_t& g, int count, int32_t old, int32_t nv)
{
    std::vector<pt_t> cells = grid_cells_eq(g, old);
    pt_vec_shuffle(cells);
    const size_t n = std::min(cells.size(), size_t(std::max(count, 0)));
    for (size_t i = 0; i < n; ++i)
        g.at(cells[i]) = nv;
    return int(n);
}

int grid_scatter_from(grid_t& g, int count, int32_t old, const std::vector<int32_t>& values)
{
    // Nothing to hand out: no cell changes and nothing is drawn.
    if (values.empty())
        return 0;
    std::vector<pt_t> cells = grid_cells_eq(g, old);
    pt_vec_shuffle(cells);
    const size_t n = std::min(cells.size(), size_t(std::max(count, 0)));
    for (size_t i = 0; i < n; ++i)
        g.at(cells[i]) = values[rand_index(values.size())];
    return int(n);
}

pt_t grid_take_random(grid_t& g, int32_t v, grid_t& other, int32_t value)
{
    const std::vector<pt_t> cells = grid_cells_eq(g, v);
    if (cells.empty())
        return pt_none;
    const pt_t p = cells[rand_index(cells.size())];
    g.at(p) = 0;
    if (other.contains(p))
        other.at(p) = value;
    return p;
}

void grid_random_fill(grid_t& g, int percent, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, g.w);
    y1 = std::min(y1, g.h);
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            if (percent >= 100 || crt_rand() % 100 < percent)
                g.at(x, y) = 1;
}

void grid_smooth(grid_t& g, int birth, int survive)
{
    const grid_t copy = g;
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x) {
            int n = 0;
            for (int d = 0; d < 8; ++d) {
                const pt_t q{x + dir8_steps[d].x, y + dir8_steps[d].y};
                n += copy.contains(q) && copy.at(q) != 0;
            }
            if (copy.at(x, y) == 0)
                g.at(x, y) = n >= birth ? 1 : 0;
            else if (n < survive)
                g.at(x, y) = 0;
        }
}

int grid_make_cave(grid_t& g, int low, int high)
{
    const int64_t cells = int64_t(std::max(g.w, 0)) * std::max(g.h, 0);
    const int64_t lo = cells * low / 100, hi = cells * high / 100;
    g.fill(0);
    // Bounds no region can meet are refused at once instead of spending every attempt.
    if (lo > hi || lo > cells || hi < 0)
        return -1;
    // Each attempt costs a pass over every cell: the attempts shrink with the grid, so that a large
    // map whose regions never meet the bounds spends what 2000 attempts at 64 x 64 spend.
    const int64_t tries = std::clamp<int64_t>(int64_t(grid_cave_tries) * 64 * 64 / std::max<int64_t>(cells, 1), 1,
                                              grid_cave_tries);
    for (int64_t t = 0; t < tries; ++t) {
        g.fill(0);
        grid_random_fill(g, 55, 0, 0, g.w, g.h);
        for (int k = 0; k < 5; ++k)
            grid_smooth(g, 6, 4);
        int32_t label = 0, size = 0;
        const bool any = grid_largest_region(g, label, size);
        if (size < lo || size > hi)
            continue;
        for (int32_t y = 0; y < g.h; ++y)
            for (int32_t x = 0; x < g.w; ++x)
                g.at(x, y) = any && g.at(x, y) == label ? 1 : 0;
        return size;
    }
    g.fill(0);
    return -1;
}

int rand_between(int a, int b)
{
    if (a == b)
        return a;
    // Ends given the wrong way round would draw modulo zero or a negative.
    if (b < a)
        std::swap(a, b);
    return int(int64_t(a) + crt_rand() % (int64_t(b) - a + 1));
}
