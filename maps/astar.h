// A* search over a byte grid of step costs with eight (or four) neighbours and a Manhattan heuristic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/geom.h"

// A* searcher: the cost grid of one map and the working state of one search at a time.
class astar_t {
public:
    // Resize: new cost grid of w x h, all 0; false (and an empty grid) when a side exceeds 65535 or is negative.
    bool resize(int32_t w, int32_t h);
    // Set cost: the cost byte of entering a cell (255 blocks); cells outside are ignored.
    void set_cost(int32_t x, int32_t y, uint8_t cost);
    // Cost of a cell (255 outside).
    uint8_t cost(int32_t x, int32_t y) const;
    // Set flags: bit 0 forbids diagonal steps.
    void set_flags(int32_t f) { flags_ = f; }
    // Flags.
    int32_t flags() const { return flags_; }
    // Width and height.
    int32_t w() const { return w_; }
    int32_t h() const { return h_; }
    // Path cost: g of the goal of the last successful search.
    int64_t path_cost() const { return path_cost_; }
    // Expanded: nodes expanded by the last search (a measure of its work).
    int64_t expanded() const { return expanded_; }

    // Search: true when the goal was reached; the route (cells after from up to to) into out when given.
    bool search(pt_t from, pt_t to, std::vector<pt_t>* out);
    // Least costs: the cheapest cost of every cell from a cell over the same steps as a search
    // (row-major, -1 where no route goes). A search may end on a dearer route, since its estimate
    // overrates diagonal steps, but never on a cheaper one: these bound its cost from below and
    // tell where it fails.
    void least_costs(pt_t from, std::vector<int64_t>& out) const;

private:
    // Node: one reached cell of the running search.
    struct node_t {
        uint16_t x, y;      // cell
        int64_t g;          // cost from the start
        int32_t parent;     // index of the predecessor, -1 for the start
        int32_t heap_pos;   // position on the open list, 0 when not on it
    };
    // Open entry: a node and its f, kept together so that heap comparisons stay in one array.
    struct open_t {
        int64_t f;          // g + 100 x Manhattan distance to the goal
        int32_t node;       // index into the pool
    };

    // F of a node: g + 100 x the Manhattan distance to the goal.
    int64_t f_of(int32_t n) const;
    // Sift up: moves an open entry above parents of strictly greater f.
    void sift_up(size_t i);
    // Sift down: moves an open entry below children of strictly smaller f.
    void sift_down(size_t i);
    // Expand: reaches the neighbours of a node (rows outer, columns inner).
    void expand(int32_t c);
    // Reach: a cell with a new cost from a parent; creates, improves or re-opens its node.
    void reach(int32_t x, int32_t y, int64_t g, int32_t parent);

    int32_t w_ = 0, h_ = 0;             // grid size
    int32_t flags_ = 0;                 // bit 0: no diagonal steps
    int64_t path_cost_ = 0;             // g of the last goal
    int64_t expanded_ = 0;              // nodes expanded by the last search
    std::vector<uint8_t> costs_;        // cost per cell, row-major
    std::vector<int32_t> node_at_;      // node index per cell, -1 for none
    std::vector<node_t> pool_;          // nodes of the running search
    std::vector<open_t> open_;          // open list, 1-based heap with a placeholder at 0
    pt_t goal_;                         // goal of the running search
};

// A* find path: the route after from up to to into out; on failure out is untouched.
bool astar_find_path(astar_t& s, pt_t from, pt_t to, std::vector<pt_t>& out);
// A* find path cost: the same search; on success the cost in hundredths (one plain step is 1.0).
bool astar_find_path_cost(astar_t& s, pt_t from, pt_t to, double& out);
