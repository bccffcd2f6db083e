// Placing rectangles by alignment flags, fitting sizes and random edge strips.
#include "base/align.h"

#include <algorithm>
#include <cstdint>

#include "base/num.h"
#include "base/rnd.h"

namespace {

// Align one axis: position of the moved span (size n) against the reference span (pos, size fn).
// The flags are the axis' six flags in checking order: same start, just before, same end,
// just after, centred, same start. Returns false when none is set.
bool align_axis(int32_t& pos, int32_t n, int32_t fpos, int32_t fn, int flags, const int (&order)[6])
{
    int64_t p = fpos, s = n, fs = fn;
    int64_t v;
    if (flags & order[0])
        v = p;
    else if (flags & order[1])
        v = p - s;
    else if (flags & order[2])
        v = p + fs - s;
    else if (flags & order[3])
        v = p + fs;
    else if (flags & order[4])
        v = p + fs / 2 - s / 2;
    else if (flags & order[5])
        v = p;
    else
        return false;
    pos = clamp32(v);
    return true;
}

constexpr int horz_order[6] = {al_left, al_out_left, al_right, al_out_right, al_hcenter, al_left2};
constexpr int vert_order[6] = {al_top, al_out_top, al_bottom, al_out_bottom, al_vcenter, al_top2};

// Short axis: end (right/bottom), centre or start when any flag of the axis is set.
bool short_axis(int32_t& pos, int32_t n, int64_t fpos, int64_t fn, int flags, int end_flag, int mid_flag, int mask)
{
    if (!(flags & mask))
        return false;
    if (flags & end_flag)
        pos = clamp32(fpos + fn - n);
    else if (flags & mid_flag)
        pos = clamp32(fpos + fn / 2 - n / 2);
    else
        pos = clamp32(fpos);
    return true;
}

} // namespace

void rect_align_ex(rect_t& r, const rect_t& f, int flags)
{
    align_axis(r.x, r.w, f.x, f.w, flags, horz_order);
    align_axis(r.y, r.h, f.y, f.h, flags, vert_order);
}

int rect_align(rect_t& r, const rect_t& f, int flags)
{
    int last = 0;
    if (short_axis(r.x, r.w, f.x, f.w, flags, al_right, al_hcenter, al_horz_mask))
        last = r.x;
    if (short_axis(r.y, r.h, f.y, f.h, flags, al_bottom, al_vcenter, al_vert_mask))
        last = r.y;
    return last;
}

void rect_align_at(rect_t& r, pt_t p, int flags)
{
    // A point is a reference of size 0.
    short_axis(r.x, r.w, p.x, 0, flags, al_right, al_hcenter, al_horz_mask);
    short_axis(r.y, r.h, p.y, 0, flags, al_bottom, al_vcenter, al_vert_mask);
}

void size_fit_min(sz_t& s, const sz_t& min)
{
    if (s.w != 0 && s.w < min.w) {
        s.h = clamp32(int64_t(min.w) * s.h / s.w);
        s.w = min.w;
    }
    if (s.h != 0 && s.h < min.h) {
        s.w = clamp32(int64_t(min.h) * s.w / s.h);
        s.h = min.h;
    }
}

namespace {

// Strip span: the strip's length along the side, its thickness, and its offset along the side.
// len is the side's length, depth the rectangle's extent across it.
void strip_span(int32_t len, int32_t depth, int32_t& n, int32_t& thick, int32_t& off)
{
    n = clamp32(int64_t(len) * (20 + crt_rand() % 61) / 100);
    // Thin rectangles (under 4) get a strip of 1 instead of a division by zero.
    int32_t q = depth / 4;
    thick = q <= 1 ? 1 : 1 + crt_rand() % q;
    int64_t diff = int64_t(len) - n;
    off = diff > 0 ? int32_t(crt_rand() % (diff + 1)) : 0;
}

} // namespace

rect_t rect_side_strip(const rect_t& r, int side)
{
    rect_t s = r;
    if (side == 0 || side == 1) {
        strip_span(r.w, r.h, s.w, s.h, s.x);
        if (side == 1)
            s.y = clamp32(int64_t(r.y) + r.h - s.h);
    } else {
        strip_span(r.h, r.w, s.h, s.w, s.y);
        if (side == 3)
            s.x = clamp32(int64_t(r.x) + r.w - s.w);
    }
    return s;
}
