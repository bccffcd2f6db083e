// Cover, shadowcasting fields of view, light and the random table.
#include "maps/fov.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/rnd.h"

namespace fov {

// Octant frame: a cell at (dx, dy) lies at (ox + dx * xx + dy * xy, oy + dx * yx + dy * yy).
constexpr int xx[8] = {1, 0, 0, -1, -1, 0, 0, 1};
// Octant 0 keeps the axes, so (dx, dy) = (-1, -3) lands at (ox - 1, oy - 3); octant 1 swaps them,
// giving (ox - 3, oy - 1). The four tables must be changed together.
constexpr int xy[8] = {0, 1, -1, 0, 0, -1, 1, 0};
constexpr int yx[8] = {0, 1, 1, 0, 0, -1, -1, 0};
constexpr int yy[8] = {1, 0, 0, 1, -1, 0, 0, -1};

// Light levels by radius index.
constexpr int32_t light_levels[3] = {8, 4, 2};

// Class-6 test on a node grid; cells outside never block.
bool blocked(const pass_grid_t& g, int32_t x, int32_t y)
{
    return g.contains({x, y}) && g.at(x, y).cls == 6;
}

// Level of a blocked share.
int level_of(double s)
{
    // The bounds sit slightly off 0, 0.75 and 1 to absorb rounding: a share of exactly 0.75 is
    // still level 2, 0.8 is level 3.
    return s < 0.0001 ? 0 : s < 0.7501 ? 2 : s < 0.9999 ? 3 : 4;
}

// One corner's judgement in the frame where b lies below and to the right of a at (bx, by).
template <class Blocked>
int corner_level(const Blocked& at, int32_t cx, int32_t cy, int32_t bx, int32_t by)
{
    // With the corner on b's own column H would be 0 and the slopes undefined, so the column above
    // b is tested directly and the answer is all or nothing.
    if (cx == bx) {
        for (int32_t y = 0; y < by; ++y)
            if (at(bx, y))
                return 4;
        return 0;
    }
    const double H = bx - cx, V = by - cy;
    // Slopes of the two lines from the corner that enclose b's cell: su runs to its upper right
    // corner (bx + 1, by), sl to its lower left corner (bx, by + 1).
    const double su = V / (H + 1), sl = (V + 1) / H;
    double above = 0, below = 0;
    for (int32_t X = cx; X <= bx; ++X) {
        const double k = X - cx;
        // U and L are the heights of the two lines at the column's left edge, R that of the lower
        // line at its right edge. For corner (0, 0) and b at (2, 1), column 1 has U = 1/3, L = 1,
        // R = 2 and WR = 4/3, so a blocked cell (1, 1) covers (2 - 1) / (4/3) = 0.75 from below,
        // level 2.
        const double U = cy + k * su, L = cy + k * sl, R = L + sl;
        const double WL = L - U, WR = R - (U + su);
        for (int32_t Y = cy; Y <= by; ++Y) {
            if ((X == bx && Y == by) || !at(X, Y))
                continue;
            if (Y + 1 > U) {
                // In the corner's own column WL is 0, but there Y + 1 is above L, so this division
                // is not reached.
                if (Y + 1 < L)
                    above = std::max(above, (Y + 1 - U) / WL);
                else if (Y < R)
                    below = std::max(below, (R - Y) / WR);
            }
            // Each side keeps only its largest bite, as bites from the same side overlap; the two
            // sides add up, so 0.4 above and 0.6 below close the view.
            if (above + below > 0.9999)
                return 4;
        }
    }
    return level_of(above + below);
}

// Shadowcasting over one octant; mark(x, y, dx, dy) judges and marks a seen cell.
struct caster_t {
    // Cells outside this size are skipped before either callback runs, so it must fit every grid
    // the callbacks index.
    int32_t w, h;
    pt_t o;
    int radius;
    std::function<bool(int32_t, int32_t)> opaque;
    std::function<void(int32_t, int32_t, int, int)> mark;

    // Walks rows outwards from depth, keeping to the slopes between start (the larger) and end.
    // Each wall splits the view: a recursive call takes the part before it, this loop carries on
    // with the part behind it.
    void scan(int oct, int depth, float start, float end) const
    {
        if (start < end)
            return;
        float new_start = 0;
        for (int d = depth; d <= radius; ++d) {
            bool run = false;
            const int dy = -d;
            for (int dx = -d; dx <= 0; ++dx) {
                int32_t X = o.x + dx * xx[oct] + dy * xy[oct];
                int32_t Y = o.y + dx * yx[oct] + dy * yy[oct];
                if (X < 0 || Y < 0 || X >= w || Y >= h)
                    continue;
                // Slopes of the cell's outer corners: dx = -1, dy = -2 gives 1 on the left and 0.2
                // on the right. They fall as dx rises, so cells before start are skipped and the
                // first one past end finishes the row.
                float lslope = (float(dx) - 0.5f) / (float(dy) + 0.5f);
                float rslope = (float(dx) + 0.5f) / (float(dy) - 0.5f);
                if (start < rslope)
                    continue;
                if (end > lslope)
                    break;
                // Marking comes before the opacity test, so walls that stop the view are reported
                // too.
                mark(X, Y, dx, dy);
                bool op = opaque(X, Y);
                if (run) {
                    if (op) {
                        new_start = rslope;
                    } else {
                        run = false;
                        // The first open cell after a wall narrows the view to begin at the right
                        // edge of the last wall cell.
                        start = new_start;
                    }
                } else if (op && d < radius) {
                    run = true;
                    scan(oct, d + 1, start, lslope);
                    new_start = rslope;
                }
            }
            // The row ended in a wall, so nothing remains beyond it; the recursive call has
            // already covered what lay before.
            if (run)
                break;
        }
    }

    void cast() const
    {
        // Neighbouring octants share their border cells, so mark can run twice for one cell and
        // must bear repeating. Rows start at 1, so callers set the origin themselves.
        for (int oct = 0; oct < 8; ++oct)
            scan(oct, 1, 1.0f, 0.0f);
    }
};

// The random table.
grid_t& rand_table()
{
    static grid_t t;
    return t;
}

}  // namespace fov

int fov_cover_between(const pass_grid_t& g, pt_t a, pt_t b, int mode)
{
    if (a == b)
        return 0;
    if (a.x == b.x || a.y == b.y) {
        int32_t n = std::abs(a.x == b.x ? b.y - a.y : b.x - a.x);
        int32_t s = (a.x == b.x ? b.y - a.y : b.x - a.x) > 0 ? 1 : -1;
        // Both end cells are left out: from x 2 to x 6 only 3, 4 and 5 are tested, and adjacent
        // cells have no cover.
        for (int32_t i = 1; i < n; ++i)
            if (a.x == b.x ? fov::blocked(g, a.x, a.y + s * i) : fov::blocked(g, a.x + s * i, a.y))
                return 4;
        return 0;
    }
    const int32_t sx = b.x > a.x ? 1 : -1, sy = b.y > a.y ? 1 : -1;
    // Two blocked cells flanking the diagonal step out of a close the line whatever the corners
    // say; the next test does the same at b.
    if (fov::blocked(g, a.x + sx, a.y) && fov::blocked(g, a.x, a.y + sy))
        return 4;
    if (fov::blocked(g, b.x - sx, b.y) && fov::blocked(g, b.x, b.y - sy))
        return 4;
    // The frame where b lies below and to the right: canonical cell (X, Y) is a + (sx X, sy Y).
    const int32_t bx = std::abs(b.x - a.x), by = std::abs(b.y - a.y);
    // With a at (5, 5) and b at (3, 8), sx is -1 and sy is 1, so canonical (1, 2) reads map cell
    // (4, 7).
    auto at = [&](int32_t X, int32_t Y) { return fov::blocked(g, a.x + sx * X, a.y + sy * Y); };
    int levels[4];
    int n = 0;
    bool column_judged = false;
    for (int ox = 0; ox < 2; ++ox)
        for (int oy = 0; oy < 2; ++oy) {
            // A reflected axis swaps the two corners of that axis.
            int32_t cx = sx > 0 ? ox : 1 - ox, cy = sy > 0 ? oy : 1 - oy;
            // On b's column corner_level ignores cy, so both corners there would give the same
            // answer. One is judged, and n may end at 3 rather than 4.
            if (cx == bx) {
                if (column_judged)
                    continue;
                column_judged = true;
            }
            int lv = fov::corner_level(at, cx, cy, bx, by);
            if (mode == 0 && lv == 0)
                return 0;
            levels[n++] = lv;
        }
    if (mode == 0)
        return *std::min_element(levels, levels + n);
    // Level 3 counts as 2 here, and 0 or 4 survives only if all corners share it: 0, 0, 4, 0 gives
    // 2, while 4, 4, 4 gives 4.
    int result = levels[0] == 3 ? 2 : levels[0];
    for (int i = 1; i < n; ++i) {
        int lv = levels[i] == 3 ? 2 : levels[i];
        if ((result == 0 || result == 4) && lv != result)
            return 2;
    }
    return result;
}

void fov_cast_fn(grid_t& out, const std::function<bool(pt_t)>& blocks, pt_t origin, int radius, bool light_walls)
{
    if (!out.contains(origin))
        return;
    const int64_t r2 = int64_t(radius) * radius;
    fov::caster_t c{out.w, out.h, origin, radius, [&](int32_t x, int32_t y) { return blocks({x, y}); },
                    [&](int32_t x, int32_t y, int dx, int dy) {
                        // The scan covers a square, and this test trims it to a disc: at radius 5
                        // an offset of (3, 4) is kept, (4, 4) is not.
                        if (int64_t(dx) * dx + int64_t(dy) * dy <= r2 && (light_walls || !blocks({x, y})))
                            out.at(x, y) = 1;
                    }};
    c.cast();
    out.at(origin) = 1;
}

void fov_cast_grid(grid_t& out, const grid_t& light, pt_t origin, int limit)
{
    if (!light.contains(origin) || !out.contains(origin))
        return;
    double fx = std::max(light.w - origin.x, origin.x), fy = std::max(light.h - origin.y, origin.y);
    // Far enough to reach the most distant corner, rounded up: a 40 x 30 grid with origin (10, 10)
    // gives 1 + 36 = 37 unless limit is lower.
    int radius = std::min(limit, 1 + int(std::sqrt(fx * fx + fy * fy)));
    fov::caster_t c{std::min(light.w, out.w), std::min(light.h, out.h), origin, radius,
                    [&](int32_t x, int32_t y) { return (light.at(x, y) & 1) != 0; },
                    [&](int32_t x, int32_t y, int, int) {
                        // Bit 0 of a light value means opaque and the higher bits mean lit, so a
                        // lit wall such as 9 is marked and still stops the view.
                        if (light.at(x, y) >= 2)
                            out.at(x, y) = 1;
                    }};
    c.cast();
    out.at(origin) = 1;
}

void light_spread(grid_t& out_light, grid_t& out_dist, const grid_t& opacity, pt_t origin, int r1, int r2, int r3)
{
    const int radii[3] = {r1, r2, r3};
    int first = -1;
    for (int j = 0; j < 3 && first < 0; ++j)
        if (radii[j] > 0)
            first = j;
    if (first < 0)
        return;
    const int rmax = std::max({r1, r2, r3});
    // Using rmax + 1 keeps the distance value below 100: with rmax 4, a cell at d = 16 gets 1600 /
    // 25 = 64.
    const int64_t denom = int64_t(rmax + 1) * (rmax + 1);
    const int32_t w = std::min({opacity.w, out_light.w, out_dist.w});
    const int32_t h = std::min({opacity.h, out_light.h, out_dist.h});
    if (origin.x < 0 || origin.y < 0 || origin.x >= w || origin.y >= h)
        return;
    fov::caster_t c{w, h, origin, rmax, [&](int32_t x, int32_t y) { return (opacity.at(x, y) & 1) != 0; },
                    [&](int32_t x, int32_t y, int dx, int dy) {
                        int64_t d = int64_t(dx) * dx + int64_t(dy) * dy;
                        // The first radius that reaches the cell wins, so radii are expected to
                        // grow: with 2, 4, 6 a cell at d = 9 gets level 4.
                        for (int j = 0; j < 3; ++j)
                            if (radii[j] > 0 && int64_t(radii[j]) * radii[j] >= d) {
                                out_light.at(x, y) = (opacity.at(x, y) & 1) | fov::light_levels[j];
                                out_dist.at(x, y) = int32_t(d * 100 / denom);
                                return;
                            }
                    }};
    c.cast();
    out_light.at(origin) = fov::light_levels[first];
    out_dist.at(origin) = 0;
}

double fov_dist_ratio(pt_t a, pt_t b, int radius)
{
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double d2 = dx * dx + dy * dy;
    // Without a radius there is nothing to divide by: the same cell gives 0, any other 1.
    if (radius <= 0)
        return d2 > 0 ? 1.0 : 0.0;
    return std::min(1.0, d2 / (double(radius) * radius));
}

void rand_table_init()
{
    grid_t& t = fov::rand_table();
    if (!t.empty())
        return;
    t.reset(256, 256, 0);
    rnd();
    rnd_seed(1234567890);
    // This value is thrown away. Dropping the call, or changing the row by row fill below, would
    // alter the table's contents.
    crt_rand();
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x)
            t.at(x, y) = crt_rand();
    // Back to a seed drawn before, so that the fixed seed does not leak into the game.
    rnd_reseed();
}

int32_t rand_table_at(pt_t p)
{
    const grid_t& t = fov::rand_table();
    return t.contains(p) ? t.at(p) : 0;
}

int32_t rand_table_mod(pt_t p)
{
    const grid_t& t = fov::rand_table();
    if (t.empty())
        return 0;
    // Negative coordinates wrap into the table too.
    return t.at(((p.x % 256) + 256) % 256, ((p.y % 256) + 256) % 256);
}

void rand_table_reset()
{
    // An empty table is what lets rand_table_init fill it again.
    fov::rand_table() = grid_t();
}
