// Fakes for mark-up text tests: metrics with round numbers (every glyph 8 pixels wide, line
// heights from the slots' point sizes) and a painter that records its calls.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/mtxt_metrics.h"
#include "app/mtxt_paint.h"
#include "app/mtxt_text.h"
#include "base/str_test_util.h"
#include "base/utf.h"

// Fake metrics: glyphs 8 wide ("W" 12), heights = the slots' point sizes, kerning by pairs.
class fake_metrics_t : public mtxt_metrics_t {
public:
    // Point sizes of the 24 slots: their line heights here.
    static constexpr int32_t heights[24] = {16, 14, 16, 16, 10, 12, 14, 16, 18, 20, 22, 32,
                                            48, 10, 12, 14, 16, 18, 20, 22, 32, 48, 20, 22};
    std::map<std::pair<char16_t, char16_t>, int32_t> kern;  // kerning by pair
    std::vector<std::pair<std::u16string, sz_t>> imgs = null_image();  // id = index + 1
    int32_t loaded = 24;                                    // font_count
    std::map<std::u16string, int> lookups;                  // image look-ups by name
    uint32_t epoch = 0;                                     // image epoch

    int32_t font_count() override { return loaded; }
    // The image list with only the "null" placeholder (built out of line: g++ 12 warns falsely on
    // the brace form).
    static std::vector<std::pair<std::u16string, sz_t>> null_image()
    {
        std::vector<std::pair<std::u16string, sz_t>> v;
        v.emplace_back(u"null", sz_t{16, 16});
        return v;
    }
    int32_t font_height(int32_t slot) override { return slot >= 0 && slot < 24 ? heights[slot] : 16; }
    int32_t glyph_advance(int32_t, char16_t c) override { return c == u'W' ? 12 : 8; }
    int32_t kerning(int32_t, char16_t a, char16_t b) override
    {
        auto it = kern.find({a, b});
        return it == kern.end() ? 0 : it->second;
    }
    // Adds an image of a size; returns its id.
    int32_t add_image(std::u16string name, sz_t s)
    {
        imgs.emplace_back(std::move(name), s);
        return int32_t(imgs.size());
    }
    int32_t image(std::u16string_view name) override
    {
        ++lookups[std::u16string(name)];
        for (size_t i = 0; i < imgs.size(); ++i)
            if (imgs[i].first == name)
                return int32_t(i + 1);
        return 1;  // the "null" placeholder
    }
    int32_t icon(std::u16string_view name, int32_t size) override
    {
        std::u16string key(name);
        key += u"_" + std::u16string(str_from_utf8(std::to_string(size).c_str()).view());
        const int32_t id = image(key);
        return id != 1 ? id : add_image(key, {size, size});
    }
    sz_t image_size(int32_t id) override
    {
        return id >= 1 && size_t(id) <= imgs.size() ? imgs[size_t(id - 1)].second : sz_t{};
    }
    uint32_t image_epoch() override { return epoch; }
};

// Recorded painter call.
struct paint_call_t {
    std::string op;          // "fill", "rect", "line", "glyph", "glyph_at", "image", "keep_mid", "9slice"
    rect_t r;                // destination (a line: x1, y1, x2, y2)
    uint32_t colour = 0;     // colour or tint
    int32_t img = 0;         // image id or font slot
    char16_t code = 0;       // glyph code
    uint32_t flip = 0;       // flip bits
};

// Recording painter: keeps every call; a clip rectangle may be set.
class rec_painter_t : public mtxt_painter_t {
public:
    std::vector<paint_call_t> calls;  // in call order
    rect_t clip;                      // clip rectangle (empty: none)

    void fill_rect(const rect_t& r, uint32_t c) override { calls.push_back({"fill", r, c}); }
    void draw_rect(const rect_t& r, uint32_t c) override { calls.push_back({"rect", r, c}); }
    void draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t c) override
    {
        calls.push_back({"line", {x1, y1, x2, y2}, c});
    }
    void draw_glyph(int32_t slot, char16_t code, const rect_t& d, uint32_t c) override
    {
        calls.push_back({"glyph", d, c, slot, code});
    }
    void draw_glyph_at(int32_t slot, char16_t code, pt_t at, uint32_t c) override
    {
        calls.push_back({"glyph_at", {at.x, at.y, 0, 0}, c, slot, code});
    }
    void draw_image(int32_t img, const rect_t& d, uint32_t t, uint32_t flip) override
    {
        calls.push_back({"image", d, t, img, 0, flip});
    }
    void draw_image_keep_mid(int32_t img, const rect_t& d, int32_t keep) override
    {
        calls.push_back({"keep_mid", d, uint32_t(keep), img});
    }
    void draw_image_9slice(int32_t img, const rect_t& d, int32_t border) override
    {
        calls.push_back({"9slice", d, uint32_t(border), img});
    }
    bool clip_contains(pt_t p) override { return clip.w <= 0 || clip.contains(p); }

    // Calls of one operation.
    std::vector<paint_call_t> of(const std::string& op) const
    {
        std::vector<paint_call_t> out;
        for (const paint_call_t& c : calls)
            if (c.op == op)
                out.push_back(c);
        return out;
    }
};

// Mark-up fixture: fake metrics installed for the test's duration and a text object helper.
class MtxtTest : public ::testing::Test {
protected:
    void SetUp() override { mtxt_set_metrics(&met); }
    void TearDown() override
    {
        mtxt_set_metrics(nullptr);
        mtxt_hooks() = {};
        mtxt_actions_pending().clear();
    }
    // Lays a text out in a size (default unlimited) with font slot 0.
    const mtxt_layout_t& lay(const char16_t* text, sz_t max = {mtxt_unlimited, mtxt_unlimited}, int32_t font = 0)
    {
        return obj.set_text(Str(text), max, font, nullptr, 3);
    }
    // The characters the layout shows: glyph codes, blanks, tabs and "\n" for line-break runs.
    std::u16string shown() const
    {
        std::u16string s;
        for (const mtxt_run_t& r : obj.layout.runs)
            if (r.kind == mrk_glyph || r.kind == mrk_spacer)
                s.push_back(char16_t(r.code));
        return s;
    }
    // The glyph runs only.
    std::vector<mtxt_run_t> glyphs() const
    {
        std::vector<mtxt_run_t> g;
        for (const mtxt_run_t& r : obj.layout.runs)
            if (r.kind == mrk_glyph)
                g.push_back(r);
        return g;
    }
    // Runs of one kind.
    std::vector<mtxt_run_t> runs_of(int32_t kind) const
    {
        std::vector<mtxt_run_t> g;
        for (const mtxt_run_t& r : obj.layout.runs)
            if (r.kind == kind)
                g.push_back(r);
        return g;
    }

    fake_metrics_t met;  // installed metrics
    mtxt_t obj;          // the text object under test
};

