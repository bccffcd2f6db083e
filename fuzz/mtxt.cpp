// Fuzz target: mark-up text parsed and laid out from arbitrary text with round-number metrics,
// then drawn and hit-tested; every coordinate stays in range and no deferred value survives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/mtxt_metrics.h"
#include "app/mtxt_paint.h"
#include "app/mtxt_text.h"
#include "base/utf.h"

namespace {

// Fuzz metrics: glyph widths and heights that vary by character and slot, a few images.
class fuzz_metrics_t final : public mtxt_metrics_t {
public:
    int32_t font_count() override { return 24; }
    // Slots 0 to 23 give heights from 8 to 26, so mixed fonts on one line differ in height; slot 9
    // gives 8 + 2 * 3 = 14.
    int32_t font_height(int32_t slot) override { return 8 + slot % 7 * 3; }
    int32_t glyph_advance(int32_t slot, char16_t c) override { return 4 + (c + slot) % 9; }
    // Ranges from -2 to 2, smaller than the least advance of 4, so a kerned glyph still moves the
    // pen forward.
    int32_t kerning(int32_t, char16_t a, char16_t b) override { return int32_t((a ^ b) % 5) - 2; }
    int32_t image(std::u16string_view name) override { return 1 + int32_t(name.size() % 4); }
    int32_t icon(std::u16string_view name, int32_t size) override { return 5 + int32_t((name.size() + size) % 3); }
    // A name of 3 characters maps to id 4, the image without area; id 1 is 7 by 27 and icon id 7
    // is 49 by 9.
    sz_t image_size(int32_t id) override { return id == 4 ? sz_t{0, 0} : sz_t{id * 7, 30 - id * 3}; }
};

// Painter that checks what it is asked to draw.
class check_painter_t final : public mtxt_painter_t {
public:
    void fill_rect(const rect_t& r, uint32_t) override { check(r); }
    void draw_rect(const rect_t& r, uint32_t) override { check(r); }
    void draw_line(int32_t, int32_t, int32_t, int32_t, uint32_t) override {}
    void draw_glyph(int32_t, char16_t, const rect_t& r, uint32_t) override { check(r); }
    void draw_glyph_at(int32_t, char16_t, pt_t, uint32_t) override {}
    void draw_image(int32_t, const rect_t& r, uint32_t, uint32_t) override { check(r); }
    void draw_image_keep_mid(int32_t, const rect_t& r, int32_t) override { check(r); }
    void draw_image_9slice(int32_t, const rect_t& r, int32_t) override { check(r); }
    bool clip_contains(pt_t) override { return true; }

private:
    static void check(const rect_t& r)
    {
        // A deferred marker still present at paint time means the layout never replaced it with a
        // real coordinate.
        if (mtxt_is_deferred(r.y) || mtxt_is_deferred(r.w) || mtxt_is_deferred(r.h))
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first two bytes are settings; a shorter input would make the size - 2 below wrap around.
    if (size < 2)
        return 0;
    static fuzz_metrics_t met;
    static check_painter_t paint;
    mtxt_set_metrics(&met);
    const uint8_t mode = data[0], width = data[1];
    const Str text = str_from_utf8_view(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));

    mtxt_t obj;
    // Each bit of the mode byte drives a setting: 0x95 gives plain text, merged rects, line
    // spacing 1, opt44 off and a row background.
    obj.plain = mode & 1;
    obj.flags = (mode & 2 ? mtf_full_rects : 0) | (mode & 4 ? mtf_merge_rects : 0) | (mode & 8 ? mtf_no_break_runs : 0);
    obj.line_spacing = (mode >> 4) & 3;
    obj.set_opt44((mode >> 6) & 1);
    obj.row_bg = mode & 0x80 ? 0x40FFFFFF : 0;
    // Widths 0 to 6 come out negative (0 gives -20), 7 gives 1 and 254 gives 742, so degenerate
    // limits are laid out too.
    const sz_t max = width == 255 ? sz_t{mtxt_unlimited, mtxt_unlimited} : sz_t{int32_t(width) * 3 - 20, 200};
    obj.set_text(text, max, width % 24, nullptr, 0x100 | 0x200);
    for (const mtxt_run_t& r : obj.layout.runs)
        if (mtxt_is_deferred(r.y) || mtxt_is_deferred(r.w) || mtxt_is_deferred(r.h) || r.x < -mtxt_unlimited ||
            r.x > mtxt_unlimited || r.y < -mtxt_unlimited || r.y > mtxt_unlimited)
            std::abort();
    for (const mtxt_hot_t& h : obj.layout.hots)
        if (h.last_run >= int32_t(obj.layout.runs.size()))
            std::abort();

    mtxt_frame_t f;
    f.mouse = {int32_t(width), int32_t(mode)};
    // Bit 0 is used again here, so plain text always meets a left release and marked-up text a
    // right one.
    f.msg.code = mode & 1 ? UI_LBTN_UP : UI_RBTN_UP;
    obj.draw_with(0, 0, paint, met, &f);
    mtxt_tip_hit_t hit;
    mtxt_hot_spot_hit(obj, {0, 0}, f.mouse, hit);
    // The pending actions outlive obj, so they are emptied to keep one input from affecting the
    // next.
    mtxt_actions_pending().clear();
    mtxt_set_metrics(nullptr);
    return 0;
}
