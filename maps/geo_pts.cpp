// Map geometry: the direction table, the grid type and the point lists and searches.
#include "maps/geo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/rnd.h"

namespace geo_pts {

// Direction table built from the foundation's steps and opposites.
std::vector<dir_t> make_dirs()
{
    // Entry i of names, close, dir8_steps and dir8_opposite must mean the same direction, so
    // reordering one means reordering all. Each close row starts with i, then holds pairs 45, 90
    // and 135 degrees away, then the opposite: for Up the first pair is Up Left and Up Right.
    static const char16_t* const names[8] = {u"Up",      u"Down",      u"Left",     u"Right",
                                             u"Up Left", u"Down Left", u"Up Right", u"Down Right"};
    static const int32_t close[8][8] = {{0, 4, 6, 2, 3, 5, 7, 1}, {1, 5, 7, 2, 3, 4, 6, 0}, {2, 4, 5, 0, 1, 6, 7, 3},
                                        {3, 6, 7, 0, 1, 4, 5, 2}, {4, 0, 2, 5, 6, 1, 3, 7}, {5, 1, 2, 7, 4, 0, 3, 6},
                                        {6, 0, 3, 4, 7, 1, 2, 5}, {7, 1, 3, 6, 5, 0, 2, 4}};
    std::vector<dir_t> v(8);
    for (int i = 0; i < 8; ++i)
        v[size_t(i)] = {names[i], dir8_steps[i].x, dir8_steps[i].y, dir8_opposite[i],
                        std::vector<int32_t>(close[i], close[i] + 8)};
    return v;
}

// Squared distance in 64 bits.
int64_t dist2(pt_t a, pt_t b)
{
    int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

// Sign step towards a value: +1, -1 or 0.
int32_t step_to(int32_t from, int32_t to)
{
    return from < to ? 1 : (from > to ? -1 : 0);
}

}  // namespace geo_pts

// Filled at start-up by a function call. The order between source files is not fixed, so the
// initializer of a global elsewhere must not read it.
const std::vector<dir_t> dirs = geo_pts::make_dirs();

void grid_t::reset(int32_t nw, int32_t nh, int32_t value)
{
    w = std::max(nw, 0);
    h = std::max(nh, 0);
    // One empty side makes the whole grid 0 x 0, so reset(5, 0) leaves no width behind and w and h
    // match rows.
    if (w == 0 || h == 0)
        w = h = 0;
    rows.assign(size_t(h), std::vector<int32_t>(size_t(w), value));
}

void grid_t::resize(int32_t nw, int32_t nh)
{
    nw = std::max(nw, 0);
    nh = std::max(nh, 0);
    if (nw == 0 || nh == 0)
        nw = nh = 0;
    // Rows go first, then each row's width: added rows start empty and get their zeros from the
    // loop. Cells keep their x and y, so the grid grows or shrinks at the right and bottom.
    rows.resize(size_t(nh));
    for (auto& row : rows)
        row.resize(size_t(nw), 0);
    w = nw;
    h = nh;
}

void grid_t::fill(int32_t value)
{
    for (auto& row : rows)
        std::fill(row.begin(), row.end(), value);
}

std::vector<pt_t> pts_rect_top(const rect_t& r)
{
    std::vector<pt_t> v;
    for (int32_t x = r.x; x < r.x + r.w; ++x)
        v.push_back({x, r.y});
    return v;
}

std::vector<pt_t> pts_rect_bottom(const rect_t& r)
{
    std::vector<pt_t> v;
    for (int32_t x = r.x; x < r.x + r.w; ++x)
        v.push_back({x, r.y + r.h - 1});
    return v;
}

std::vector<pt_t> pts_rect_left(const rect_t& r)
{
    std::vector<pt_t> v;
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        v.push_back({r.x, y});
    return v;
}

std::vector<pt_t> pts_rect_right(const rect_t& r)
{
    std::vector<pt_t> v;
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        v.push_back({r.x + r.w - 1, y});
    return v;
}

std::vector<pt_t> pts_rect_side(const rect_t& r, int side)
{
    switch (side) {
    case 0: return pts_rect_top(r);
    case 1: return pts_rect_bottom(r);
    case 2: return pts_rect_left(r);
    case 3: return pts_rect_right(r);
    default: return rect_border_pts(r);
    }
}

std::vector<pt_t> rect_border_pts(const rect_t& r)
{
    std::vector<pt_t> v;
    if (r.w <= 0 || r.h <= 0)
        return v;
    // A single column or row is returned as a line, because the four runs below would list cells
    // twice.
    if (r.w == 1)
        return pts_rect_left(r);
    if (r.h == 1)
        return pts_rect_top(r);
    int32_t x1 = r.x + r.w - 1, y1 = r.y + r.h - 1;
    // The top and bottom runs include the corners and the side runs leave them out, so a 3 x 3
    // rectangle gives 3 + 1 + 3 + 1 = 8 points.
    for (int32_t x = r.x; x <= x1; ++x)
        v.push_back({x, r.y});
    for (int32_t y = r.y + 1; y < y1; ++y)
        v.push_back({x1, y});
    for (int32_t x = x1; x >= r.x; --x)
        v.push_back({x, y1});
    for (int32_t y = y1 - 1; y > r.y; --y)
        v.push_back({r.x, y});
    return v;
}

std::vector<pt_t> rect_border_pts(int32_t x, int32_t y, int32_t w, int32_t h)
{
    return rect_border_pts(rect_t{x, y, w, h});
}

std::vector<pt_t> pts_ring_around(const rect_t& r, int flags)
{
    std::vector<pt_t> v;
    // Corners belong to the rows above and below, so flag 2 narrows those to the rectangle's
    // columns: a 2 x 2 rectangle has 12 ring cells, or 8 with the flag. The order is top, bottom,
    // left, right, not a walk round.
    int32_t x0 = (flags & 2) ? r.x : r.x - 1;
    int32_t x1 = (flags & 2) ? r.x + r.w - 1 : r.x + r.w;
    for (int32_t x = x0; x <= x1; ++x)
        v.push_back({x, r.y - 1});
    for (int32_t x = x0; x <= x1; ++x)
        v.push_back({x, r.y + r.h});
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        v.push_back({r.x - 1, y});
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        v.push_back({r.x + r.w, y});
    return v;
}

std::vector<pt_t> pts_in_rect(const rect_t& r)
{
    std::vector<pt_t> v;
    // A negative side cast to size_t would ask for an enormous reservation.
    if (r.w > 0 && r.h > 0)
        v.reserve(size_t(r.w) * size_t(r.h));
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        for (int32_t x = r.x; x < r.x + r.w; ++x)
            v.push_back({x, y});
    return v;
}

void pts_in_square(pt_t c, int r, std::vector<pt_t>& out, int flags, const rect_t* clip)
{
    if (r < 0)
        return;
    size_t side = size_t(2 * int64_t(r) + 1);
    out.reserve(out.size() + side * side);
    std::vector<pt_t> sq = grid_square_pts(c, r);
    // The square helper leaves out the centre; it belongs in the middle of its row.
    if (!(flags & 1))
        sq.insert(sq.begin() + std::ptrdiff_t(size_t(r) * side + size_t(r)), c);
    // Clipping waits until the centre is in, because its index r * side + r (4 for r = 1) holds
    // only for the full square.
    for (pt_t p : sq)
        if (!clip || clip->contains(p))
            out.push_back(p);
}

std::vector<pt_t> pts_line(pt_t from, pt_t to)
{
    std::vector<pt_t> v;
    int32_t dx = to.x - from.x, dy = to.y - from.y;
    int32_t sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    int32_t ax = std::abs(dx), ay = std::abs(dy);
    pt_t p = from;
    // err gathers the short axis's share; once twice err reaches the long axis's length, the line
    // steps sideways. From (0, 0) to (4, 1) that happens on reaching x = 2, giving (0, 0), (1, 0),
    // (2, 1), (3, 1), (4, 1).
    int32_t err = 0;
    if (ay < ax) {
        while (p.x != to.x) {
            v.push_back(p);
            err += ay;
            p.x += sx;
            if (2 * err >= ax) {
                p.y += sy;
                err -= ax;
            }
        }
    } else {
        while (p.y != to.y) {
            v.push_back(p);
            err += ax;
            p.y += sy;
            if (2 * err >= ay) {
                p.x += sx;
                err -= ay;
            }
        }
    }
    v.push_back(to);
    return v;
}

std::vector<pt_t> pts_line_euclid(pt_t from, pt_t to)
{
    std::vector<pt_t> v;
    double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    double len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0)
        return v;
    double fx = std::fabs(dx) / len, fy = std::fabs(dy) / len;
    double ax = 0, ay = 0;
    pt_t p = from;
    // Each pass adds every unfinished axis's share of one unit of length and moves a cell when the
    // sum reaches 1. From (0, 0) to (3, 4) the shares are 0.6 and 0.8, so the list begins (0, 0),
    // (1, 1), (1, 2). Equal ends give an empty list, unlike pts_line.
    while (p != to) {
        if (p.x != to.x) {
            ax += fx;
            if (ax >= 1) {
                p.x += geo_pts::step_to(p.x, to.x);
                ax -= 1;
            }
        }
        if (p.y != to.y) {
            ay += fy;
            if (ay >= 1) {
                p.y += geo_pts::step_to(p.y, to.y);
                ay -= 1;
            }
        }
        v.push_back(p);
    }
    return v;
}

std::vector<pt_t> pts_meander(pt_t from, pt_t to, int min_run, int max_run)
{
    std::vector<pt_t> v;
    bool on_x = std::abs(int64_t(to.x) - from.x) > std::abs(int64_t(to.y) - from.y);
    int i = 0;
    pt_t p = from;
    for (;;) {
        v.push_back(p);
        if (p == to)
            break;
        ++i;
        if (i > min_run) {
            // The chance of turning rises with i, the count since the last turn: with min_run = 2
            // and max_run = 5 it is about 1/3 at i = 3, 2/3 at i = 4 and certain at i = 5.
            int r = i - min_run, span = max_run - min_run;
            bool ends = r >= span;
            if (!ends) {
                int k = span >= 2 ? crt_rand() % span : 0;
                ends = k < r;
            }
            if (ends) {
                on_x = !on_x;
                i = 0;
            }
        }
        // A run that has reached the goal's line turns onto the other axis.
        if ((on_x && p.x == to.x) || (!on_x && p.y == to.y)) {
            // p differs from to here, so the other axis still has distance left. Each pass
            // therefore moves one cell nearer and the walk ends; this also undoes a random turn
            // onto a finished axis.
            on_x = !on_x;
            i = 0;
        }
        if (on_x)
            p.x += geo_pts::step_to(p.x, to.x);
        else
            p.y += geo_pts::step_to(p.y, to.y);
    }
    return v;
}

std::vector<rect_t> rect_split(const rect_t& r, int cols, int rows)
{
    std::vector<rect_t> v;
    if (cols <= 0 || rows <= 0)
        return v;
    // Whole-number division drops the remainder: w = 10 in 3 columns gives parts 3 wide at 0, 3
    // and 6, and column 9 belongs to none.
    int32_t cw = r.w / cols, ch = r.h / rows;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            v.push_back({j * cw, i * ch, cw, ch});
    return v;
}

void pt_flank_cells(pt_t a, pt_t b, pt_t* out1, pt_t* out2)
{
    int32_t dx = b.x - a.x, dy = b.y - a.y;
    int32_t ax = std::abs(dx), ay = std::abs(dy);
    // Facing along a -> b, o1 is the cell on the right of b and o2 the one on the left. The
    // exact-diagonal tests choose the axis so that, for one diagonal step, both cells touch a too:
    // a = (0, 0) and b = (1, -1) give (1, 0) and (0, -1). With a == b both stay at b.
    pt_t o1 = b, o2 = b;
    if (dy < 0 && ay >= ax && dx != ay)
        o1.x += 1;
    else if (dy > 0 && ay >= ax && dx != -ay)
        o1.x -= 1;
    else if (dx < 0 && ax >= ay && dy != -ax)
        o1.y -= 1;
    else if (dx > 0 && ax >= ay && dy != ax)
        o1.y += 1;
    if (dy < 0 && ay >= ax && dx != -ay)
        o2.x -= 1;
    else if (dy > 0 && ay >= ax && dx != ay)
        o2.x += 1;
    else if (dx < 0 && ax >= ay && dy != ax)
        o2.y += 1;
    else if (dx > 0 && ax >= ay && dy != -ax)
        o2.y -= 1;
    if (out1)
        *out1 = o1;
    if (out2)
        *out2 = o2;
}

bool pt_in_list(const std::vector<pt_t>& list, pt_t p)
{
    return std::find(list.begin(), list.end(), p) != list.end();
}

pt_t pts_nearest(const std::vector<pt_t>& list, pt_t p)
{
    pt_t best = pt_none;
    // This is also an upper limit: points at a squared distance of 1000000000 or more are not
    // returned.
    int64_t best_d = 1000000000;
    for (pt_t q : list) {
        int64_t d = geo_pts::dist2(p, q);
        if (d < best_d) {
            best_d = d;
            best = q;
        }
    }
    return best;
}

bool pts_farthest_if(const std::vector<pt_t>& list, pt_t origin, pt_t& out, const std::function<bool(pt_t)>& pred)
{
    int64_t best_d = -1;
    pt_t best = pt_none;
    for (pt_t q : list) {
        if (!pred(q))
            continue;
        int64_t d = geo_pts::dist2(origin, q);
        if (d > best_d) {
            best_d = d;
            best = q;
        }
    }
    // A point on the origin itself can become best with distance 0 but is not reported; out then
    // stays untouched.
    if (best_d <= 0)
        return false;
    out = best;
    return true;
}

void pts_within(pt_t c, int radius, const std::vector<pt_t>& list, std::vector<pt_t>& out, int max_count)
{
    // Both limits at 1000000000 mean no filtering; out is then replaced by list, whereas the loop
    // appends and counts what out already holds towards max_count.
    if (radius == 1000000000 && max_count == 1000000000) {
        out = list;
        return;
    }
    for (pt_t q : list) {
        if (int64_t(out.size()) >= max_count)
            return;
        // Cutting off the fraction widens the circle: radius 2 accepts the offset (2, 2), whose
        // root is about 2.83, but not (3, 0).
        if (int64_t(std::sqrt(double(geo_pts::dist2(c, q)))) <= radius)
            out.push_back(q);
    }
}

int pts_min_y(const std::vector<pt_t>& list)
{
    int m = 1000000000;
    for (pt_t q : list)
        m = std::min(m, int(q.y));
    return m;
}

pt_t pts_near_edge(const std::vector<pt_t>& list, int a, int b, int margin, int& side)
{
    for (pt_t q : list) {
        // The longer dimension picks the ends tested; side uses the numbering of pts_rect_side and
        // is left alone when nothing matches. With a = 20, b = 10 and margin = 3, x below 3 gives
        // 2 and x above 17 gives 3.
        if (b < a) {
            if (q.x < margin) {
                side = 2;
                return q;
            }
            if (q.x > a - margin) {
                side = 3;
                return q;
            }
        } else {
            if (q.y < margin) {
                side = 0;
                return q;
            }
            if (q.y > b - margin) {
                side = 1;
                return q;
            }
        }
    }
    return pt_none;
}

std::vector<pt_t>::iterator pt_find_first_of(std::vector<pt_t>::iterator first, std::vector<pt_t>::iterator last,
                                             const std::vector<pt_t>& list)
{
    return std::find_if(first, last, [&](pt_t p) { return pt_in_list(list, p); });
}

std::vector<pt_t>::iterator pt_remove_listed(std::vector<pt_t>::iterator first, std::vector<pt_t>::iterator last,
                                             const std::vector<pt_t>& list)
{
    // The vector does not shrink: the caller must erase from the returned iterator on, as the
    // elements there are left unspecified.
    return std::remove_if(first, last, [&](pt_t p) { return pt_in_list(list, p); });
}

void pts_dedup(std::vector<pt_t>& v)
{
    // Each point is compared with those kept so far, so the time can grow with the square of the
    // list's length.
    std::vector<pt_t> kept;
    kept.reserve(v.size());
    for (pt_t p : v)
        if (!pt_in_list(kept, p))
            kept.push_back(p);
    v.swap(kept);
}
