#pragma once
// Points, rectangles and sizes shared by the whole program.

#include <cstdint>

// Point: a cell or pixel position.
struct pt_t {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const pt_t&, const pt_t&) = default;
};

// Size: a width and a height.
struct sz_t {
    int32_t w = 0;
    int32_t h = 0;
    friend bool operator==(const sz_t&, const sz_t&) = default;
};

// Rectangle: left, top, width, height.
struct rect_t {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;

    // True when the point lies inside; an empty or negative rectangle holds none.
    bool contains(pt_t p) const
    {
        // 64 bits so that rectangles near the int limits do not overflow.
        return w > 0 && h > 0 && p.x >= x && p.y >= y && int64_t(p.x) <= int64_t(x) + w - 1 &&
               int64_t(p.y) <= int64_t(y) + h - 1;
    }
    // True when one of the other rectangle's corners lies inside this one, tried top-left,
    // bottom-left, top-right, bottom-right; a rectangle covering this one whole gives false.
    bool has_corner_of(const rect_t& o) const
    {
        // The far edges in 64 bits, held into int32, so huge rectangles do not overflow.
        auto edge = [](int32_t at, int32_t len) {
            const int64_t e = int64_t(at) + len - 1;
            return int32_t(e > INT32_MAX ? INT32_MAX : e < INT32_MIN ? INT32_MIN : e);
        };
        const int32_t r = edge(o.x, o.w);
        const int32_t b = edge(o.y, o.h);
        return contains({o.x, o.y}) || contains({o.x, b}) || contains({r, o.y}) || contains({r, b});
    }
    friend bool operator==(const rect_t&, const rect_t&) = default;
};
