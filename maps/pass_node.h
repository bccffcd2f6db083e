// Battle-map search nodes: a pass class and marks per cell, and the path-search fields on top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/geom.h"

class base_tmap_t;

// Pass node flag: can be entered but not passed.
inline constexpr uint32_t pn_no_pass = 0x1;
// Pass node flag: can be passed but not stopped on.
inline constexpr uint32_t pn_no_stop = 0x2;
// Pass node flag: an obstacle that does not block diagonal steps past its corner.
inline constexpr uint32_t pn_open_corner = 0x10000;

// Pass node: the pass class of a cell and the battle code's marks.
class pass_node_t {
public:
    virtual ~pass_node_t() = default;
    // Class: walking or flying pass class.
    int32_t cls = 0;
    // Flags: pn_* marks.
    uint32_t flags = 0;
};

struct pf_node_t;

// Path-finding link: a neighbour that can be stepped to and the step's cost.
struct pf_link_t {
    // Node stepped to.
    pf_node_t* node = nullptr;
    // Step cost in cells of movement.
    double step = 0;
};

// Path-finding node: a pass node with the fields of one search.
struct pf_node_t : public pass_node_t {
    // Cell.
    int32_t x = 0, y = 0;
    // Cost from the start, distance to the goal, their sum.
    double g = 0, h = 0, f = 0;
    // Predecessor in the current search.
    pf_node_t* parent = nullptr;
    // Stamp: the search that last reached the node.
    int64_t stamp = 1;
    // Links to the neighbours that can be stepped to.
    std::vector<pf_link_t> links;
    // Heap position on the open list of the current search, 0 when not on it.
    int32_t heap_pos = 0;
};

// Node grid: w x h owned nodes, row-major; the nodes stay put until the grid is rebuilt.
template <class T>
struct node_grid_t {
    // Width and height.
    int32_t w = 0, h = 0;
    // Nodes, row-major.
    std::vector<T> cells;

    // Contains: the cell lies inside.
    bool contains(pt_t p) const { return p.x >= 0 && p.y >= 0 && p.x < w && p.y < h; }
    // Node at a cell (unchecked).
    T& at(int32_t x, int32_t y) { return cells[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
    const T& at(int32_t x, int32_t y) const { return cells[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
    T& at(pt_t p) { return at(p.x, p.y); }
    const T& at(pt_t p) const { return at(p.x, p.y); }
};

// Pass node grid: plain nodes for the cover tests.
using pass_grid_t = node_grid_t<pass_node_t>;
// Path-finding searcher: the grid of search nodes of the battle map.
using pf_grid_t = node_grid_t<pf_node_t>;

// Path-finding node grid build: new nodes for w x h, each with its cell, stamp 1 and no links.
void pf_node_grid_build(pf_grid_t& s, int32_t w, int32_t h);
// Pass node grid build: new plain nodes for w x h.
void pass_node_grid_build(pass_grid_t& g, int32_t w, int32_t h);
// Pass node grid clear: drops every node.
void pass_node_grid_clear(pass_grid_t& g);
// Pass nodes set costs: classes from the map (walking with mode bit 0x10, else flying), flags 0.
void pass_nodes_set_costs(const base_tmap_t& map, pf_grid_t& g, int32_t mode);
void pass_nodes_set_costs(const base_tmap_t& map, pass_grid_t& g, int32_t mode);
// Pass nodes link: rebuilds every node's links from the current classes and flags.
void pass_nodes_link(pf_grid_t& s);
// Pass step cost between neighbouring cells in cells of movement; 255 for a forbidden step.
double pass_step_cost(const pf_grid_t& g, pt_t from, pt_t to);
// Pass corner blocked: a diagonal step passes an obstacle without pn_open_corner.
bool pass_corner_blocked(const pf_grid_t& g, pt_t from, pt_t to);
// Pass find path: the cheapest-first route; path, running costs and total, each optional.
bool pass_find_path(pf_grid_t& s, pt_t from, pt_t to, std::vector<pt_t>* path, std::vector<double>* steps,
                    double* total);
// Move range: cells reachable with a movement allowance, in waves; returns the number of stop cells.
int move_range(const pf_grid_t& s, pt_t start, int32_t movement, std::vector<pt_t>* stops, std::vector<pt_t>* reached);
// Point is diagonal: a and b differ in both x and y.
inline bool pt_is_diagonal(pt_t a, pt_t b) { return a.x != b.x && a.y != b.y; }
// Path-finding search counter: the number of the latest path search.
int64_t pf_search_counter();
