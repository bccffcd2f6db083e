// A* search over a byte grid of step costs.
#include "maps/astar.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <queue>
#include <utility>

bool astar_t::resize(int32_t w, int32_t h)
{
    // Node coordinates are 16-bit: larger maps are refused rather than wrapped.
    bool ok = w >= 0 && h >= 0 && w <= 65535 && h <= 65535;
    w_ = ok ? w : 0;
    h_ = ok ? h : 0;
    // If either side is 0 both become 0, so that w() and h() agree with the empty grid.
    if (w_ == 0 || h_ == 0)
        w_ = h_ = 0;
    costs_.assign(size_t(w_) * size_t(h_), 0);
    node_at_.assign(size_t(w_) * size_t(h_), -1);
    pool_.clear();
    // A cell gets at most one node per search, so the pool never outgrows this and its nodes do
    // not move while a search runs.
    pool_.reserve(costs_.size());
    open_.assign(1, open_t{0, -1});
    return ok;
}

void astar_t::set_cost(int32_t x, int32_t y, uint8_t cost)
{
    if (x >= 0 && y >= 0 && x < w_ && y < h_)
        costs_[size_t(y) * size_t(w_) + size_t(x)] = cost;
}

uint8_t astar_t::cost(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= w_ || y >= h_)
        return 255;
    return costs_[size_t(y) * size_t(w_) + size_t(x)];
}

// The estimate takes 100 per cell, what a straight step onto a cell of cost 10 adds to g. With the
// goal 3 columns and 2 rows away it adds 500. A diagonal step onto such a cell adds 140 but lowers
// the estimate by up to 200, so f is not a lower bound. goal_ must be set before the call.
int64_t astar_t::f_of(int32_t n) const
{
    const node_t& nd = pool_[size_t(n)];
    return nd.g + 100 * (int64_t(std::abs(int32_t(nd.x) - goal_.x)) + std::abs(int32_t(nd.y) - goal_.y));
}

// Both sifts move a hole instead of swapping: the same comparisons and the same final order.
void astar_t::sift_up(size_t i)
{
    const open_t moving = open_[i];
    // Slot 1 is the root and slot 0 only a placeholder, so the climb ends at 1. An entry equal to
    // its parent stays below it.
    while (i > 1 && moving.f < open_[i / 2].f) {
        open_[i] = open_[i / 2];
        // Each entry that moves must take its node's heap_pos along, since reach() uses it to find
        // the entry again.
        pool_[size_t(open_[i].node)].heap_pos = int32_t(i);
        i /= 2;
    }
    open_[i] = moving;
    pool_[size_t(moving.node)].heap_pos = int32_t(i);
}

void astar_t::sift_down(size_t i)
{
    // The placeholder at 0 makes this the index of the last real entry, not the number of slots.
    const size_t n = open_.size() - 1;
    const open_t moving = open_[i];
    for (;;) {
        size_t l = 2 * i, r = l + 1;
        if (l > n)
            break;
        // On equal f the left child is taken. This settles which of several equally good nodes is
        // expanded first, and so which route is found.
        size_t c = (r <= n && open_[r].f < open_[l].f) ? r : l;
        if (!(open_[c].f < moving.f))
            break;
        open_[i] = open_[c];
        pool_[size_t(open_[i].node)].heap_pos = int32_t(i);
        i = c;
    }
    open_[i] = moving;
    pool_[size_t(moving.node)].heap_pos = int32_t(i);
}

void astar_t::reach(int32_t x, int32_t y, int64_t g, int32_t parent)
{
    // The reference stays valid while pool_ and open_ grow, as node_at_ changes size only in
    // resize().
    int32_t& slot = node_at_[size_t(y) * size_t(w_) + size_t(x)];
    if (slot < 0) {
        slot = int32_t(pool_.size());
        pool_.push_back({uint16_t(x), uint16_t(y), g, parent, 0});
        open_.push_back({f_of(slot), slot});
        pool_[size_t(slot)].heap_pos = int32_t(open_.size() - 1);
        sift_up(open_.size() - 1);
        return;
    }
    node_t& nd = pool_[size_t(slot)];
    // An equal cost changes nothing, so the parent that reached the cell first is kept.
    if (g >= nd.g)
        return;
    nd.g = g;
    nd.parent = parent;
    if (nd.heap_pos > 0) {
        size_t i = size_t(nd.heap_pos);
        // The estimate of a cell is fixed during a search, so a smaller g means a smaller f: the
        // entry either rises or sift_down leaves it in its place.
        open_[i].f = f_of(slot);
        if (i > 1 && open_[i].f < open_[i / 2].f)
            sift_up(i);
        else
            sift_down(i);
    } else {
        // Already expanded: it goes back on the list to be expanded again.
        open_.push_back({f_of(slot), slot});
        // Re-opening is needed because the estimate can be too high: a node may be expanded before
        // its cheapest way has been found.
        nd.heap_pos = int32_t(open_.size() - 1);
        sift_up(open_.size() - 1);
    }
}

void astar_t::expand(int32_t c)
{
    ++expanded_;
    // The values are copied out, not held by reference, because reach() appends to pool_ inside
    // the loops.
    const int32_t x = pool_[size_t(c)].x, y = pool_[size_t(c)].y;
    const int64_t g = pool_[size_t(c)].g;
    const uint8_t* row = costs_.data() + size_t(y) * size_t(w_);
    for (int32_t dy = -1; dy <= 1; ++dy) {
        const int32_t ty = y + dy;
        if (ty < 0 || ty >= h_)
            continue;
        // The offset is signed so that dy of -1 steps back one row.
        const uint8_t* trow = row + std::ptrdiff_t(dy) * w_;
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0)
                continue;
            const bool diag = dx != 0 && dy != 0;
            if (diag && (flags_ & 1))
                continue;
            const int32_t tx = x + dx;
            if (tx < 0 || tx >= w_)
                continue;
            const uint8_t tc = trow[tx];
            if (tc == 255)
                continue;
            // No cutting past a blocked corner.
            if (diag && (trow[x] == 255 || row[tx] == 255))
                continue;
            // The cost is that of the cell entered: a cell of cost 10 adds 100 straight and 140
            // diagonally, one of cost 0 adds nothing. The cost of the start cell is not counted.
            reach(tx, ty, g + (diag ? 14 : 10) * int64_t(tc), c);
        }
    }
}

bool astar_t::search(pt_t from, pt_t to, std::vector<pt_t>* out)
{
    expanded_ = 0;
    if (from.x < 0 || from.y < 0 || from.x >= w_ || from.y >= h_ || to.x < 0 || to.y < 0 || to.x >= w_ || to.y >= h_)
        return false;
    // A blocked goal could not be entered, so this saves expanding all that can be reached. The
    // start is not tested: a search may leave a blocked cell.
    if (cost(to.x, to.y) == 255)
        return false;
    goal_ = to;
    pool_.clear();
    open_.assign(1, open_t{0, -1});
    int32_t start = 0;
    // With g of 0 no later way can be cheaper, so the start is not re-opened and its parent stays
    // -1.
    pool_.push_back({uint16_t(from.x), uint16_t(from.y), 0, -1, 0});
    node_at_[size_t(from.y) * size_t(w_) + size_t(from.x)] = start;
    bool found = false;
    int32_t cur = start;
    // The start is expanded without being on the open list, and the goal counts only when it is
    // taken off that list. A search from a cell to itself therefore runs until the list is empty
    // and returns false.
    for (;;) {
        expand(cur);
        if (open_.size() <= 1)
            break;
        cur = open_[1].node;
        // Position 0 marks the node as expanded, which is how reach() knows to push it again
        // rather than move it.
        pool_[size_t(cur)].heap_pos = 0;
        // The last entry fills the root and is then sifted down. When it was the only one, it is
        // copied onto itself and the list is left with the placeholder.
        open_[1] = open_.back();
        open_.pop_back();
        if (open_.size() > 1)
            pool_[size_t(open_[1].node)].heap_pos = 1;
        if (open_.size() - 1 >= 2)
            sift_down(1);
        if (pool_[size_t(cur)].x == to.x && pool_[size_t(cur)].y == to.y) {
            found = true;
            break;
        }
    }
    if (found) {
        // Set only on success, so after a failed search path_cost() still gives the cost of an
        // earlier one.
        path_cost_ = pool_[size_t(cur)].g;
        if (out) {
            std::vector<pt_t> route;
            route.reserve(size_t(w_) + size_t(h_));
            // The parents lead from the goal back to the start, which is left out, hence the
            // reversal below.
            for (int32_t n = cur; n != start; n = pool_[size_t(n)].parent)
                route.push_back({pool_[size_t(n)].x, pool_[size_t(n)].y});
            std::reverse(route.begin(), route.end());
            *out = std::move(route);
        }
    }
    // Nodes live for one search only.
    for (const node_t& nd : pool_)
        node_at_[size_t(nd.y) * size_t(w_) + size_t(nd.x)] = -1;
    // The pool is cleared only after the loop above has used it to reset node_at_. Only the
    // reached cells are reset, not the whole grid.
    pool_.clear();
    open_.assign(1, open_t{0, -1});
    return found;
}

void astar_t::least_costs(pt_t from, std::vector<int64_t>& out) const
{
    out.assign(costs_.size(), -1);
    if (from.x < 0 || from.y < 0 || from.x >= w_ || from.y >= h_)
        return;
    using entry_t = std::pair<int64_t, int32_t>;  // cost, cell index
    // Smallest cost first, with no estimate added, so the first entry taken for a cell that is not
    // outdated holds its least cost.
    std::priority_queue<entry_t, std::vector<entry_t>, std::greater<>> open;
    const int32_t start = from.y * w_ + from.x;
    out[size_t(start)] = 0;
    open.push({0, start});
    while (!open.empty()) {
        const auto [g, at] = open.top();
        open.pop();
        // A cell that improves is pushed again and its older entry stays queued. That entry is
        // dearer than the stored cost and is dropped here.
        if (g > out[size_t(at)])
            continue;
        const int32_t x = at % w_, y = at / w_;
        const uint8_t* row = costs_.data() + size_t(y) * size_t(w_);
        // The steps of expand(): no step into a blocked cell, none cutting past a blocked corner.
        for (int32_t dy = -1; dy <= 1; ++dy) {
            const int32_t ty = y + dy;
            if (ty < 0 || ty >= h_)
                continue;
            const uint8_t* trow = row + std::ptrdiff_t(dy) * w_;
            for (int32_t dx = -1; dx <= 1; ++dx) {
                const bool diag = dx != 0 && dy != 0;
                const int32_t tx = x + dx;
                if ((dx == 0 && dy == 0) || (diag && (flags_ & 1)) || tx < 0 || tx >= w_ || trow[tx] == 255)
                    continue;
                if (diag && (trow[x] == 255 || row[tx] == 255))
                    continue;
                const int64_t ng = g + (diag ? 14 : 10) * int64_t(trow[tx]);
                int64_t& best = out[size_t(ty) * size_t(w_) + size_t(tx)];
                // A negative value means the cell has not been reached yet, so a first cost is
                // taken whatever it is.
                if (best < 0 || ng < best) {
                    best = ng;
                    open.push({ng, ty * w_ + tx});
                }
            }
        }
    }
}

bool astar_find_path(astar_t& s, pt_t from, pt_t to, std::vector<pt_t>& out)
{
    return s.search(from, to, &out);
}

bool astar_find_path_cost(astar_t& s, pt_t from, pt_t to, double& out)
{
    if (!s.search(from, to, nullptr))
        return false;
    // Two straight steps and one diagonal onto cells of cost 10 add up to 340, given as 3.4.
    out = double(s.path_cost()) / 100.0;
    return true;
}
