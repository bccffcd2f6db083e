// Battle-map search nodes: classes from the map, links with step costs, the cheapest-first path
// search and the movement range in waves.
#include "maps/pass_node.h"

#include <cfloat>
#include <cmath>
#include <algorithm>
#include <map>
#include <set>

#include "maps/dist_rule.h"
#include "maps/pass_tbl.h"
#include "maps/tmap.h"

// Zero selects the grid rule, where a diagonal costs one and a half times the cell; any other
// value selects straight-line cost, the cell times the square root of 2. Links keep the step costs
// of the rule they were built under, so after a change pass_nodes_link must run before
// pass_find_path follows it; move_range works its costs out afresh.
int32_t hr_eu_dist = 0;

namespace pass_node {

// The latest path search; 64 bits so that it never wraps.
int64_t counter = 1;

// Forbidden: a step cost within the smallest double step of 255.
bool forbidden(double s)
{
    return std::fabs(s - 255.0) <= DBL_EPSILON;
}

// Cell order of the range maps: by x, then y.
struct pt_less {
    bool operator()(pt_t a, pt_t b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
};

// Step cost under the grid rule in tenths of a cell; 255 for a forbidden step.
int32_t step_tenths(const pf_grid_t& g, pt_t from, pt_t to)
{
    // Only the cell being entered sets the price, so a step and its reverse can cost differently.
    int32_t c = g.at(to).cls;
    if (c == pass_obst)
        return 255;
    int32_t cost = pass_by_id(c).cost;
    if (!pt_is_diagonal(from, to))
        return cost;
    if (pass_corner_blocked(g, from, to))
        return 255;
    // Plain ground of 10 gives 15 on a diagonal, hard ground of 20 gives 30.
    return cost + cost / 2;
}

template <class G>
void set_costs(const base_tmap_t& map, G& g, int32_t mode)
{
    // Covers only the overlap of grid and map; nodes beyond the map keep their class and flags.
    // Flags are wiped here, so marks have to be set after this call, and the links stay stale
    // until pass_nodes_link runs.
    for (int32_t y = 0; y < g.h && y < map.height(); ++y)
        for (int32_t x = 0; x < g.w && x < map.width(); ++x) {
            auto& n = g.at(x, y);
            n.cls = (mode & 0x10) ? map.pass_at(x, y) : map.fly_pass_at(x, y);
            n.flags = 0;
        }
}

// Rebuild: fresh nodes for w x h; node coordinates stay small, so a side beyond 65535 gives none.
template <class G>
void rebuild(G& g, int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535)
        w = h = 0;
    // Clearing first makes every node a fresh one, since resize alone would keep the old ones.
    // Pointers to nodes from before, links included, are dead afterwards.
    g.cells.clear();
    g.cells.resize(size_t(w) * size_t(h));
    g.w = w;
    g.h = h;
}

// Open list of a path search: a 1-based binary heap with a placeholder at 0.
struct open_list_t {
    // With slot 0 taken, the parent of i is i / 2 and its children are 2i and 2i + 1, and heap_pos
    // 0 is free to mean "not on the list".
    std::vector<pf_node_t*> v{nullptr};

    void put(size_t i, pf_node_t* n)
    {
        // Slot and heap_pos change together, because pass_find_path uses heap_pos to find a node
        // whose cost has dropped.
        v[i] = n;
        n->heap_pos = int32_t(i);
    }
    void sift_up(size_t i)
    {
        while (i > 1 && v[i / 2]->f > v[i]->f) {
            pf_node_t* p = v[i / 2];
            put(i / 2, v[i]);
            put(i, p);
            i /= 2;
        }
    }
    void sift_down(size_t i)
    {
        size_t n = v.size() - 1;
        for (;;) {
            size_t l = 2 * i, r = l + 1;
            if (l > n)
                return;
            // The cheaper child moves up, the left one on a tie; swapping in the dearer one would
            // leave it above its sibling.
            size_t c = (r <= n && v[l]->f > v[r]->f) ? r : l;
            if (!(v[i]->f > v[c]->f))
                return;
            pf_node_t* t = v[c];
            put(c, v[i]);
            put(i, t);
            i = c;
        }
    }
    void push(pf_node_t* n)
    {
        v.push_back(n);
        n->heap_pos = int32_t(v.size() - 1);
        sift_up(v.size() - 1);
    }
    pf_node_t* pop()
    {
        // Needs at least one node besides the placeholder; pass_find_path tests for that before
        // calling.
        pf_node_t* top = v[1];
        top->heap_pos = 0;
        pf_node_t* last = v.back();
        v.pop_back();
        // If the popped node was the only one, nothing is put back and its heap_pos stays 0.
        if (v.size() > 1) {
            put(1, last);
            if (v.size() > 2)
                sift_down(1);
        }
        return top;
    }
};

}  // namespace pass_node

int64_t pf_search_counter()
{
    return pass_node::counter;
}

void pf_node_grid_build(pf_grid_t& s, int32_t w, int32_t h)
{
    pass_node::rebuild(s, w, h);
    for (int32_t y = 0; y < s.h; ++y)
        for (int32_t x = 0; x < s.w; ++x) {
            pf_node_t& n = s.at(x, y);
            n.x = x;
            n.y = y;
        }
}

void pass_node_grid_build(pass_grid_t& g, int32_t w, int32_t h)
{
    pass_node::rebuild(g, w, h);
}

void pass_node_grid_clear(pass_grid_t& g)
{
    g.cells.clear();
    g.w = g.h = 0;
}

void pass_nodes_set_costs(const base_tmap_t& map, pf_grid_t& g, int32_t mode)
{
    pass_node::set_costs(map, g, mode);
}

void pass_nodes_set_costs(const base_tmap_t& map, pass_grid_t& g, int32_t mode)
{
    pass_node::set_costs(map, g, mode);
}

bool pass_corner_blocked(const pf_grid_t& g, pt_t from, pt_t to)
{
    if (!pt_is_diagonal(from, to))
        return false;
    // The two cells beside the diagonal: from (2,2) to (3,3) these are (2,3) and (3,2). One closed
    // obstacle is enough to block the step.
    for (pt_t c : {pt_t{from.x, to.y}, pt_t{to.x, from.y}}) {
        if (!g.contains(c))
            continue;
        const pf_node_t& n = g.at(c);
        if (n.cls == pass_obst && !(n.flags & pn_open_corner))
            return true;
    }
    return false;
}

double pass_step_cost(const pf_grid_t& g, pt_t from, pt_t to)
{
    if (!hr_eu_dist) {
        int32_t t = pass_node::step_tenths(g, from, to);
        // The mark 255 is kept whole; divided by 10 it would pass for a cost of 25.5.
        return t == 255 ? 255.0 : t / 10.0;
    }
    int32_t c = g.at(to).cls;
    if (c == pass_obst)
        return 255.0;
    double cost = pass_by_id(c).cost;
    if (!pt_is_diagonal(from, to))
        return cost / 10.0;
    if (pass_corner_blocked(g, from, to))
        return 255.0;
    // Plain ground comes to about 1.41 here, against 1.5 under the grid rule.
    return std::sqrt(2.0) * cost / 10.0;
}

void pass_nodes_link(pf_grid_t& s)
{
    for (int32_t y = 0; y < s.h; ++y)
        for (int32_t x = 0; x < s.w; ++x) {
            pf_node_t& n = s.at(x, y);
            n.links.clear();
            for (int32_t nx = x - 1; nx <= x + 1; ++nx)
                for (int32_t ny = y - 1; ny <= y + 1; ++ny) {
                    if ((nx == x && ny == y) || !s.contains({nx, ny}))
                        continue;
                    // Of the flags only pn_open_corner matters here. pn_no_pass is left to the
                    // searches, so it can change without relinking.
                    double c = pass_step_cost(s, {x, y}, {nx, ny});
                    if (!pass_node::forbidden(c))
                        n.links.push_back({&s.at(nx, ny), c});
                }
        }
}

bool pass_find_path(pf_grid_t& s, pt_t from, pt_t to, std::vector<pt_t>* path, std::vector<double>* steps,
                    double* total)
{
    // Walks the links, so pass_nodes_link must have run on this grid. Equal ends succeed with an
    // empty route and a total of 0.
    if (!s.contains(from) || !s.contains(to))
        return false;
    pass_node::open_list_t open;
    open.v.reserve(s.cells.size() + 1);
    pf_node_t* start = &s.at(from);
    pf_node_t* goal = &s.at(to);
    start->g = 0;
    start->parent = nullptr;
    // A new stamp makes all old search fields count as unset, so the grid needs no clearing
    // between searches. Fresh nodes carry 1 and the first search uses 2.
    int64_t stamp = ++pass_node::counter;
    start->stamp = stamp;
    pf_node_t* cur = start;
    while (cur != goal) {
        // A no-pass cell can be entered as the goal but leads nowhere further; the start is
        // exempt, so a unit can leave such a cell.
        if (!(cur->flags & pn_no_pass) || cur == start)
            for (const pf_link_t& l : cur->links) {
                pf_node_t* n = l.node;
                double g = cur->g + l.step;
                // The straight distance in cells steers the search to the goal. For classes 1 to 5
                // a straight step costs at least 1 and a diagonal at least 1.41, so the estimate
                // does not exceed the real remaining cost beyond rounding.
                double h = std::sqrt(double(n->x - goal->x) * (n->x - goal->x) + double(n->y - goal->y) * (n->y - goal->y));
                if (n->stamp != stamp) {
                    n->parent = cur;
                    n->g = g;
                    n->h = h;
                    n->f = g + h;
                    n->stamp = stamp;
                    open.push(n);
                } else if (g < n->g) {
                    n->g = g;
                    n->parent = cur;
                    n->h = h;
                    n->f = g + h;
                    // A cheaper way to a known node lowers its f, so a listed node is moved within
                    // the heap, while one already popped has position 0 and is opened again.
                    size_t i = size_t(n->heap_pos);
                    if (i > 0) {
                        if (i > 1 && n->f < open.v[i / 2]->f)
                            open.sift_up(i);
                        else
                            open.sift_down(i);
                    } else {
                        open.push(n);
                    }
                }
            }
        // Only the placeholder is left, so there is no route; the output arguments stay untouched.
        if (open.v.size() <= 1)
            return false;
        // The goal ends the search when popped, not when first seen, as a cheaper way to it may
        // still turn up.
        cur = open.pop();
    }
    std::vector<pt_t> route;
    std::vector<double> costs;
    // Parents run from goal to start, hence the reversal below; the start itself is left out of
    // both lists.
    for (pf_node_t* n = goal; n && n != start; n = n->parent) {
        route.push_back({n->x, n->y});
        costs.push_back(n->g);
    }
    std::reverse(route.begin(), route.end());
    std::reverse(costs.begin(), costs.end());
    if (path)
        *path = std::move(route);
    if (steps)
        *steps = std::move(costs);
    // Three plain diagonals give running costs 1.5, 3 and 4.5 but a total of 4; only the total is
    // rounded.
    if (total) {
        double t = goal->g;
        // A half cell left by diagonals rounds down under the grid rule.
        if (!hr_eu_dist && std::fabs((t - std::floor(t)) - 0.5) <= DBL_EPSILON)
            t -= 0.5;
        *total = t;
    }
    return true;
}

namespace pass_node {

template <class T>
int range_waves(const pf_grid_t& s, pt_t start, int32_t m, std::vector<pt_t>* stops, std::vector<pt_t>* reached_out)
{
    // T holds tenths of a cell as integers under the grid rule and cells as doubles otherwise.
    const bool grid_rule = !hr_eu_dist;
    std::map<pt_t, T, pt_less> cur{{start, T(0)}}, next;
    std::set<pt_t, pt_less> reached;
    int count = 0;
    for (;;) {
        // Marked before expanding, so no wave returns to an earlier cell or to one of its own. A
        // cell's cost is therefore settled in the wave that first reaches it.
        for (const auto& e : cur)
            reached.insert(e.first);
        next.clear();
        for (const auto& [p, cost] : cur) {
            if (!(p == start || !(s.at(p).flags & pn_no_pass)))
                continue;
            for (int32_t nx = p.x - 1; nx <= p.x + 1; ++nx)
                for (int32_t ny = p.y - 1; ny <= p.y + 1; ++ny) {
                    pt_t q{nx, ny};
                    if (q == p || !s.contains(q) || reached.count(q))
                        continue;
                    T t;
                    bool ok;
                    if (grid_rule) {
                        int32_t st = step_tenths(s, p, q);
                        if (st == 255)
                            continue;
                        t = T(cost + T(st));
                        // The division drops the fraction: an allowance of 1 admits a plain
                        // diagonal (15 / 10 = 1) but not two straight steps (20 / 10 = 2).
                        ok = int64_t(t) / 10 <= m;
                    } else {
                        double st = pass_step_cost(s, p, q);
                        if (forbidden(st))
                            continue;
                        t = T(double(cost) + st);
                        double dt = double(t);
                        // An allowance of 1 takes anything below 2, so that a plain diagonal of
                        // 1.41 is still in reach.
                        ok = dt <= m || dt - m <= DBL_EPSILON || (m == 1 && dt < 2);
                    }
                    if (!ok)
                        continue;
                    // Several cells of one wave may lead to q; the cheapest cost is kept.
                    auto it = next.find(q);
                    if (it == next.end())
                        next.emplace(q, t);
                    else if (grid_rule ? t < it->second : double(t) < double(it->second) - DBL_EPSILON)
                        it->second = t;
                }
        }
        if (next.empty())
            return count;
        for (const auto& e : next) {
            if (reached_out)
                reached_out->push_back(e.first);
            // No-stop cells are reported as reached and carried into the next wave, but not
            // counted. The start is in neither list, and both lists are appended to, not cleared.
            if (!(s.at(e.first).flags & pn_no_stop)) {
                ++count;
                if (stops)
                    stops->push_back(e.first);
            }
        }
        cur.swap(next);
    }
}

}  // namespace pass_node

int move_range(const pf_grid_t& s, pt_t start, int32_t movement, std::vector<pt_t>* stops, std::vector<pt_t>* reached)
{
    // Costs come straight from classes and flags, so no links are needed.
    if (!s.contains(start))
        return 0;
    if (!hr_eu_dist)
        return pass_node::range_waves<int64_t>(s, start, movement, stops, reached);
    return pass_node::range_waves<double>(s, start, movement, stops, reached);
}
