// Dungeon layout generator: partition, rooms, corridors, the written layer and its room roles.
#include "maps/dgn_gen.h"

#include <algorithm>
#include <cstdlib>

#include "base/rnd.h"
#include "maps/grid_gen.h"

namespace dgn_gen {

using node_t = dgn_node_t;

// Room sizes tried for a leaf, in a shuffled order.
constexpr sz_t room_sizes[7] = {{8, 8}, {10, 10}, {12, 12}, {6, 8}, {8, 10}, {8, 12}, {10, 16}};

// Work grid values.
constexpr int32_t rock = 0, floor_cell = 1, corridor = 2;

// Layer generator: the work grid and the partition of one call.
class gen_t {
public:
    // Must be reset to the layer's size before partition(), which takes the root rectangle from
    // it.
    grid_t g;
    // The partition tree, with the root at 0 and children stored after their parent. Links are
    // indices, as the vector moves its nodes when it grows. A node whose split is 0 is a leaf.
    std::vector<node_t> nodes;

    void partition()
    {
        nodes.push_back({{0, 0, g.w, g.h}, 0, 0, 0, 0, {}, {}});
        // split() appends to the list being walked, so the new halves get their turn later in this
        // loop. The size is read afresh each time and the rectangle is copied for the same reason.
        for (size_t i = 0; i < nodes.size(); ++i) {
            const rect_t r = nodes[i].r;
            // A node of at most 18 x 18 cannot be cut anyway, since dgn_split refuses a length of
            // 20 or less. The draw still moves the random sequence on, so dropping it would change
            // the layout a seed gives.
            if (r.w > 18 || r.h > 18 || crt_rand() % 100 < 75)
                split(i);
        }
    }

    // Works from the leaves up: both children must be in the grid before join() runs, because it
    // finds its way by the cells they have filled. The corridors it picks are drawn afterwards, so
    // that nodes higher up can connect to them.
    void build(size_t i)
    {
        if (nodes[i].split == 0) {
            const rect_t room = dgn_leaf_room(nodes[i].r);
            // A leaf too small for a room stays rock, and join() then finds nothing to connect on
            // that side.
            if (room.w > 0) {
                nodes[i].room = room;
                grid_fill_rect(g, room.x, room.y, room.w, room.h, floor_cell);
            }
            return;
        }
        build(nodes[i].first);
        build(nodes[i].second);
        join(i);
        for (const rect_t& c : nodes[i].corrs)
            grid_fill_rect(g, c.x, c.y, c.w, c.h, corridor);
    }

private:
    // Cells outside the grid count as rock, so a corridor along the edge can be tested on both
    // sides without a bounds check by the caller.
    bool nz(int32_t x, int32_t y) const { return g.contains({x, y}) && g.at(x, y) != rock; }

    void split(size_t i)
    {
        rect_t a{}, b{};
        const int32_t kind = dgn_split(nodes[i].r, a, b);
        if (kind == 0)
            return;
        const int32_t depth = nodes[i].depth + 1;
        nodes[i].split = kind;
        // Both indices are taken before the two pushes below, which put the children in exactly
        // these places.
        nodes[i].first = nodes.size();
        nodes[i].second = nodes.size() + 1;
        nodes.push_back({a, depth, 0, 0, 0, {}, {}});
        nodes.push_back({b, depth, 0, 0, 0, {}, {}});
    }

    // Bounding box of the non-rock cells inside r; w 0 when there are none.
    rect_t used_box(const rect_t& r) const
    {
        // The limits start inverted, so x0 stays above x1 when no cell is found.
        int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x)
                if (g.at(x, y) != rock) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        if (x0 > x1)
            return {};
        return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }

    // A straight corridor on row (kind 1) or column (kind 2) `at` between the two children.
    bool straight(int32_t kind, const rect_t& c1, const rect_t& c2, int32_t at, rect_t& out) const
    {
        if (kind == 1) {
            // Both ends start at the border between the children and move outwards until the next
            // cell is open. If the left child ends at column 19 with its room ending at 14, and
            // the right room starts at 23, left stops at 15 and right at 22, giving a corridor 8
            // cells long.
            int32_t left = c1.x + c1.w - 1, right = c2.x;
            for (;;) {
                // The row has no open cell to meet in this child, so it cannot carry the corridor.
                if (left - 1 < c1.x)
                    return false;
                if (g.at(left - 1, at) != rock)
                    break;
                --left;
            }
            for (;;) {
                if (right + 1 > c2.x + c2.w - 1)
                    return false;
                if (g.at(right + 1, at) != rock)
                    break;
                ++right;
            }
            // The rows on either side must be rock along the whole length, so the corridor touches
            // other open cells only at its two ends.
            for (int32_t x = left; x <= right; ++x)
                if (nz(x, at - 1) || nz(x, at + 1))
                    return false;
            out = {left, at, right - left + 1, 1};
            return true;
        }
        // The same walk for children one above the other, with rows and columns exchanged.
        int32_t top = c1.y + c1.h - 1, bottom = c2.y;
        for (;;) {
            if (top - 1 < c1.y)
                return false;
            if (g.at(at, top - 1) != rock)
                break;
            --top;
        }
        for (;;) {
            if (bottom + 1 > c2.y + c2.h - 1)
                return false;
            if (g.at(at, bottom + 1) != rock)
                break;
            ++bottom;
        }
        for (int32_t y = top; y <= bottom; ++y)
            if (nz(at - 1, y) || nz(at + 1, y))
                return false;
        out = {at, top, 1, bottom - top + 1};
        return true;
    }

    // A leg from the corner: horizontal (dx) with the corner, or vertical (dy) without it.
    bool leg(pt_t corner, int32_t dx, int32_t dy, const rect_t& bounds, rect_t& out) const
    {
        pt_t p = corner;
        int32_t steps = 0;
        for (;;) {
            const pt_t q{p.x + dx, p.y + dy};
            if (!bounds.contains(q))
                return false;
            if (g.at(q) != rock)
                break;
            // Only the two cells across the direction of travel are tested: an open one means the
            // leg would run alongside a room or corridor.
            const bool beside = dx != 0 ? nz(q.x, q.y - 1) || nz(q.x, q.y + 1) : nz(q.x - 1, q.y) || nz(q.x + 1, q.y);
            if (beside)
                return false;
            p = q;
            ++steps;
        }
        // The cell next to the corner is already open, so there would be no leg on this side.
        if (steps == 0)
            return false;
        // The corner goes into the horizontal leg only. From corner 10,5, a leg going left to open
        // cells at column 6 is 7,5 with width 4, and one going down to open cells at row 9 is 10,6
        // with height 3.
        if (dx != 0)
            out = {std::min(corner.x, p.x), corner.y, steps + 1, 1};
        else
            out = {corner.x, std::min(corner.y + dy, p.y), 1, steps};
        return true;
    }

    bool l_shape(node_t& n, rect_t b1, rect_t b2)
    {
        rect_t cols_of, rows_of;
        int32_t hdir = 0, vdir = 0;
        // The corner takes its column from one box and its row from the other, so each leg heads
        // for one of them. With b1 above and to the left of b2, a corner in b2's columns and b1's
        // rows goes left to b1 and down to b2; the other choice goes right to b2 and up to b1.
        if (b1.x < b2.x && b1.y < b2.y) {
            if (crt_rand() % 2 == 1) {
                cols_of = b2, rows_of = b1, hdir = -1, vdir = 1;
            } else {
                cols_of = b1, rows_of = b2, hdir = 1, vdir = -1;
            }
        } else {
            // After the swap b1 is the box further left, so the directions below need to cover
            // only one arrangement.
            if (b2.x < b1.x)
                std::swap(b1, b2);
            if (crt_rand() % 2 == 1) {
                cols_of = b2, rows_of = b1, hdir = -1, vdir = -1;
            } else {
                cols_of = b1, rows_of = b2, hdir = 1, vdir = 1;
            }
        }
        std::vector<int32_t> cols, rows;
        for (int32_t x = cols_of.x; x < cols_of.x + cols_of.w; ++x)
            cols.push_back(x);
        for (int32_t y = rows_of.y; y < rows_of.y + rows_of.h; ++y)
            rows.push_back(y);
        vec_shuffle(cols);
        vec_shuffle(rows);
        // Each row and column pair may be tried, in shuffled order, and the first corner from
        // which both legs arrive is used.
        for (int32_t y : rows)
            for (int32_t x : cols) {
                rect_t h{}, v{};
                if (leg({x, y}, hdir, 0, n.r, h) && leg({x, y}, 0, vdir, n.r, v)) {
                    n.corrs = {h, v};
                    return true;
                }
            }
        return false;
    }

    void join(size_t i)
    {
        // The reference holds because the node list no longer grows once build() has started.
        node_t& n = nodes[i];
        const rect_t c1 = nodes[n.first].r, c2 = nodes[n.second].r;
        const rect_t b1 = used_box(c1), b2 = used_box(c2);
        if (b1.w == 0 || b2.w == 0)
            return;
        // Only rows (or columns) that both boxes share can carry a straight corridor: boxes on
        // rows 2 to 9 and 6 to 15 leave rows 6 to 9. With none shared the loop below is skipped
        // and the L shape is tried at once.
        std::vector<int32_t> cands;
        if (n.split == 1) {
            for (int32_t y = std::max(b1.y, b2.y); y < std::min(b1.y + b1.h, b2.y + b2.h); ++y)
                cands.push_back(y);
        } else {
            for (int32_t x = std::max(b1.x, b2.x); x < std::min(b1.x + b1.w, b2.x + b2.w); ++x)
                cands.push_back(x);
        }
        vec_shuffle(cands);
        for (int32_t at : cands) {
            rect_t c{};
            if (straight(n.split, c1, c2, at, c)) {
                n.corrs = {c};
                return;
            }
        }
        l_shape(n, b1, b2);
    }
};

int64_t area(const dgn_room_t& r)
{
    return int64_t(r.area.w) * r.area.h;
}

// Takes the room of the list with the least area (the first among equals) out of it.
size_t take_smallest(std::vector<size_t>& list, const std::vector<dgn_room_t>& rooms)
{
    // The list must not be empty. Erasing keeps the order of the rest, and so the shuffle the
    // callers rely on.
    size_t best = 0;
    for (size_t i = 1; i < list.size(); ++i)
        if (area(rooms[list[i]]) < area(rooms[list[best]]))
            best = i;
    const size_t idx = list[best];
    list.erase(list.begin() + std::ptrdiff_t(best));
    return idx;
}

}  // namespace dgn_gen

int32_t dgn_split(const rect_t& r, rect_t& first, rect_t& second)
{
    // An empty side has nothing to cut (and would divide by zero below).
    if (r.w <= 0 || r.h <= 0)
        return 0;
    // Clearly long rectangles are cut across their longer side, the others by a coin toss: 30 x 24
    // is at 125 percent and has its width cut, while 30 x 25 is at 120 and is left to the draw.
    bool across_w = false;
    if (r.h < r.w && int64_t(r.w) * 100 / r.h > 124)
        across_w = true;
    else if (r.w < r.h && int64_t(r.h) * 100 / r.w >= 125)
        across_w = false;
    else
        across_w = crt_rand() % 2 == 0;
    const int32_t c = across_w ? r.w : r.h;
    if (c <= 20)
        return 0;
    // Both parts keep at least 10 cells: a length of 21 is cut at 10 or 11, one of 40 anywhere
    // from 10 to 30.
    const int32_t d = 10 + crt_rand() % (c - 19);
    if (across_w) {
        first = {r.x, r.y, d, r.h};
        second = {r.x + d, r.y, r.w - d, r.h};
        return 1;
    }
    first = {r.x, r.y, r.w, d};
    second = {r.x, r.y + d, r.w, r.h - d};
    return 2;
}

rect_t dgn_leaf_room(const rect_t& leaf)
{
    std::vector<sz_t> sizes(std::begin(dgn_gen::room_sizes), std::end(dgn_gen::room_sizes));
    vec_shuffle(sizes);
    // Two cells less each way leave room for a border of rock around the room, which keeps rooms
    // of neighbouring leaves apart.
    const int32_t aw = leaf.w - 2, ah = leaf.h - 2;
    sz_t pick{0, 0};
    for (sz_t s : sizes) {
        if (s.w <= aw && s.h <= ah) {
            pick = s;
            break;
        }
        // A size that is not square may also be turned: 10 x 16 fits a leaf of 18 x 12 as 16 x 10.
        if (s.w != s.h && s.h <= aw && s.w <= ah) {
            pick = {s.h, s.w};
            break;
        }
    }
    if (pick.w == 0)
        return {};
    // The room fits with its border, so the divisor is at least 1. In a leaf 12 wide a room 8 wide
    // starts 1 to 3 cells in, and its last column is at most the 11th of 12.
    const int32_t x = leaf.x + 1 + crt_rand() % (leaf.w - pick.w - 1);
    const int32_t y = leaf.y + 1 + crt_rand() % (leaf.h - pick.h - 1);
    return {x, y, pick.w, pick.h};
}

bool dgn_give_roles(dgn_map_t& map, const dgn_cfg_t& cfg, dgn_stairs_t& stairs, int32_t layer)
{
    using namespace dgn_gen;
    std::vector<dgn_room_t>& rooms = map.rooms;
    // Indices of the rooms and of the corridor cells still without a role. An index is taken out
    // when its role is given, so the later steps cannot pick it again.
    std::vector<size_t> rl, cl;
    for (size_t i = 0; i < rooms.size(); ++i)
        (rooms[i].kind & dgn_room ? rl : cl).push_back(i);
    // Shuffled once here, so that taking from the back later on is a random pick.
    vec_shuffle(rl);
    vec_shuffle(cl);
    if (rl.empty() || cl.empty())
        return false;
    const bool last = layer >= cfg.lyrs;
    if (layer == 1) {
        rooms[take_smallest(rl, rooms)].kind |= dgn_entry;
    } else {
        // The layer before must have been made first: its down stairs decide where the up stairs
        // go here. A missing or empty list fails the layer.
        const size_t prev = size_t(layer - 1);
        if (prev >= stairs.size() || stairs[prev].empty())
            return false;
        for (pt_t s : stairs[prev]) {
            if (rl.empty())
                return false;
            // The room whose corner lies nearest to the stairs above gets the up stairs and leaves
            // the list, so two stairs never share a room.
            size_t best = 0;
            int64_t best_d = -1;
            for (size_t i = 0; i < rl.size(); ++i) {
                const rect_t& a = rooms[rl[i]].area;
                const int64_t d = pt_sq_dist({a.x, a.y}, s);
                if (best_d < 0 || d < best_d) {
                    best_d = d;
                    best = i;
                }
            }
            rooms[rl[best]].kind |= dgn_up;
            rl.erase(rl.begin() + std::ptrdiff_t(best));
        }
        // The exit is given only here, below the first layer: a dungeon of a single layer has its
        // entry and no exit room.
        if (last && !rl.empty())
            rooms[take_smallest(rl, rooms)].kind |= dgn_exit;
    }
    if (rl.empty())
        return false;
    if (!last) {
        // 2 to the power 31 no longer fits the weights: more than 30 stair counts are never offered.
        const int n = std::min<int>(int(rl.size() / 10 + 1), 30);
        std::vector<int> weights;
        // Each further staircase weighs half as much as the one before: 25 free rooms give n of 3
        // and the weights 8, 4 and 2 for one, two and three stairs.
        for (int i = 0; i < n; ++i)
            weights.push_back(1 << (n - i));
        const int k = rnd_weighted_index(weights) + 1;
        if (stairs.size() <= size_t(layer))
            stairs.resize(size_t(layer) + 1);
        std::vector<pt_t>& mine = stairs[size_t(layer)];
        // Cleared so that making a layer again replaces its stairs instead of adding to them.
        mine.clear();
        for (int i = 0; i < k && !rl.empty(); ++i) {
            dgn_room_t& r = rooms[rl.back()];
            rl.pop_back();
            r.kind |= dgn_down;
            // The room's corner is stored, the same point the next layer measures its distances
            // from.
            mine.push_back({r.area.x, r.area.y});
        }
    }
    vec_shuffle(cl);
    // From 25 to 50 percent of the rooms left get monsters, but at least two while there are
    // rooms: with 20 left that is 5 to 10.
    const int64_t m = std::max<int64_t>(2, int64_t(25 + crt_rand() % 26) * int64_t(rl.size()) / 100);
    dgn_room_t* largest = nullptr;
    for (int64_t i = 0; i < m && !rl.empty(); ++i) {
        dgn_room_t& r = rooms[rl.back()];
        rl.pop_back();
        r.kind |= dgn_monsters;
        // The pointer stays valid because no room is added here. Among equal areas the first one
        // picked is kept.
        if (!largest || area(r) > area(*largest))
            largest = &r;
    }
    // The boss shares the largest monster room of the last layer, which keeps its dgn_monsters bit
    // as well.
    if (last && largest)
        largest->kind |= dgn_boss;
    int64_t p = int64_t(cl.size()) / 10;
    if (p == 0)
        p = 1;
    // Chests and traps are each drawn from half of p up to p: 57 corridor cells left give p of 5
    // and 2 to 5 of each, while fewer than 20 give none or one.
    const int64_t q = p - p / 2 + 1;
    const int64_t c1 = p / 2 + crt_rand() % q;
    const int64_t c2 = p / 2 + crt_rand() % q;
    for (int64_t i = 0; i < c1 && !cl.empty(); ++i) {
        rooms[cl.back()].kind |= dgn_chest;
        cl.pop_back();
    }
    // The chests have already left the list, so no cell gets both a chest and a trap.
    for (int64_t i = 0; i < c2 && !cl.empty(); ++i) {
        rooms[cl.back()].kind |= dgn_trap;
        cl.pop_back();
    }
    return true;
}

bool dgn_make_level(dgn_map_t& map, const dgn_cfg_t& cfg, dgn_stairs_t& stairs, int32_t layer,
                    std::vector<dgn_node_t>* nodes)
{
    using namespace dgn_gen;
    if (layer < 1)
        return false;
    gen_t gen;
    // A side of 0 or less gives an empty grid. No room comes of it, and dgn_give_roles then
    // returns false.
    gen.g.reset(std::clamp(cfg.w, 0, dgn_side_max), std::clamp(cfg.h, 0, dgn_side_max), rock);
    gen.partition();
    gen.build(0);

    const grid_t& g = gen.g;
    map.resize({g.w, g.h}, 2);
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x)
            if (g.at(x, y) != rock)
                map.tiles.at(x, y) = 1;
    // Each corridor cell becomes an entry of its own, row by row and before the rooms.
    // dgn_exp_store writes states by position in this list, so another order would make stored
    // texts land on the wrong rooms.
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x)
            if (g.at(x, y) == corridor)
                map.rooms.push_back({dgn_corridor, {x, y, 1, 1}, {}, 0});
    map.rebuild_costs();
    // Inner nodes and leaves without a room have width 0 and are passed over.
    for (const node_t& n : gen.nodes)
        if (n.room.w >= 1 && n.room.h >= 1 && n.room.w <= 999999999 && n.room.h <= 999999999)
            map.rooms.push_back({dgn_room, n.room, {}, 0});
    // Filled only when the list is complete, since the grid holds positions in it.
    for (size_t i = 0; i < map.rooms.size(); ++i) {
        const rect_t& a = map.rooms[i].area;
        grid_fill_rect(map.room_idx, a.x, a.y, a.w, a.h, int32_t(i));
    }
    // Handed over before the roles are given, so the caller gets the partition even when that step
    // fails.
    if (nodes)
        *nodes = gen.nodes;
    return dgn_give_roles(map, cfg, stairs, layer);
}

void dgn_rand_size(int32_t& w, int32_t& h, dgn_range_t range)
{
    // A range given high end first would draw modulo zero or a negative.
    if (range.high < range.low)
        std::swap(range.low, range.high);
    // The span is computed in 64 bits, as high minus low plus 1 may not fit an int32.
    w = range.low + int32_t(crt_rand() % (int64_t(range.high) - range.low + 1));
    // The height stays within 4 of the width and inside the range, before both are multiplied by
    // 4. With a range of 10 to 20, a draw of 15 gives 60 by 44 to 76.
    h = std::clamp(w - 4 + crt_rand() % 9, range.low, range.high);
    w *= 4;
    h *= 4;
    // Only when both sides are short is the width raised: 32 x 24 becomes 48 x 24, while 40 x 24
    // stays.
    if (w < 40 && h < 40)
        w = 48;
}
