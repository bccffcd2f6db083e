// Clip keeper: a window that clips its own drawing narrows the clip already set (by an enclosing
// window) and puts that one back afterwards, instead of clearing it.
#pragma once

#include <algorithm>

#include "app/draw.h"

// Clip keep: push narrows the clip to a rectangle, pop restores the clip from before the push.
class clip_keep_t {
public:
    // Push: the clip becomes the overlap of the rectangle with the current clip (if any).
    void push(rect_t r)
    {
        const rect_t* prev = clip_rect();
        had_ = prev != nullptr;
        if (had_) {
            prev_ = *prev;
            int32_t x1 = std::max(r.x, prev_.x), y1 = std::max(r.y, prev_.y);
            int32_t x2 = std::min(r.x + r.w, prev_.x + prev_.w), y2 = std::min(r.y + r.h, prev_.y + prev_.h);
            r = {x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
        }
        set_clip_rect(&r);
    }
    // Pop: the clip from before the push (none when there was none).
    void pop() { set_clip_rect(had_ ? &prev_ : nullptr); }

private:
    bool had_ = false;  // a clip was set before the push
    rect_t prev_;       // that clip
};
