// Laid-out mark-up text: positioned runs (glyphs, spacers, images, rules), colour bands, hot spots
// and links, made once per text and size and drawn from then on without parsing again.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/geom.h"
#include "base/str.h"

class mtxt_t;
class mtxt_painter_t;
class mtxt_metrics_t;
struct mtxt_frame_t;

// The size that stands for "unlimited" in text layout.
inline constexpr int32_t mtxt_unlimited = 1000000000;

// Run kinds.
enum mtxt_run_kind : int32_t {
    mrk_glyph = 0,      // a character
    mrk_spacer = 1,     // blank (32), tab (9) or line break (10)
    mrk_image = 2,      // image or icon
    mrk_rule = 3,       // rule (`hr`)
    mrk_skin_rule = 4,  // skin rule (`hr2`)
};

// Fit modes of image runs.
inline constexpr uint32_t mtxt_fit_centre = 0x300;   // own size, shrunk to fit, centred
inline constexpr uint32_t mtxt_fit_stretch = 0xC00;  // stretched over the run

// Deferred values: run and band fields that are known only later. They lie below every real
// coordinate (the layout keeps coordinates within +-mtxt_unlimited).
inline constexpr int32_t mtxt_line_top = -2000000001;     // y: top of the line
inline constexpr int32_t mtxt_line_bottom = -2000000002;  // y: bottom of the line less the height
inline constexpr int32_t mtxt_line_mid = -2000000003;     // y: centred in the line
inline constexpr int32_t mtxt_line_h = -2000000004;       // h: the line height
inline constexpr int32_t mtxt_widest = -2000000005;       // w: the widest line
inline constexpr int32_t mtxt_full_w = -2000000006;       // w: the width with the owner's margins
inline constexpr int32_t mtxt_full_h = -2000000007;       // h: the height with the owner's margins
inline constexpr int32_t mtxt_rest_w = -2000000008;       // block width: the rest of the line
// True for a deferred code.
constexpr bool mtxt_is_deferred(int32_t v) { return v <= mtxt_line_top && v >= mtxt_rest_w; }

// Mark-up run: one positioned piece of the text.
struct mtxt_run_t {
    int32_t kind = mrk_glyph;  // mtxt_run_kind
    uint32_t flags = 0;        // bit 0: draw a shadow under the glyph
    uint32_t variant = 0;      // images: flip bits; skin rules: the rule type
    int32_t x = 0;             // left, relative to the text's origin
    int32_t y = 0;             // top
    int32_t w = 0;             // width
    int32_t h = 0;             // height
    uint16_t code = 0;         // the character of a glyph or spacer
    int16_t font = 0;          // glyphs: the font slot the glyph comes from
    int32_t tex = 0;           // images: the image id
    int32_t bg_tex = 0;        // images: the background image id (0 none)
    int32_t bdr_tex = 0;       // images: the border image id (0 none)
    uint32_t fit = 0;          // images: mtxt_fit_centre or mtxt_fit_stretch
    uint32_t colour = 0;       // text colour with the alpha applied, image tint or rule colour
    uint32_t bg_colour = 0;    // images: background colour
    uint32_t bdr_colour = 0;   // images: border colour
    int32_t gap = 0;           // rules around a text: the width left open in the middle
};

// Mark-up box: a colour band behind the text.
struct mtxt_box_t {
    int32_t x = 0;        // left
    int32_t y = 0;        // top
    int32_t w = 0;        // width
    int32_t h = 0;        // height
    uint32_t colour = 0;  // ARGB fill
};

// Mark-up hot head: what hot spots and links share.
struct mtxt_hot_head_t {
    int32_t id = 0;              // numeric id (8: a talk answer)
    int32_t udn = 0;             // first user number
    int32_t udp = 0;             // second user number
    Str uds;                     // user text
    Str key;                     // tooltip id of a hot spot, target of a link
    std::vector<rect_t> rects;   // rectangles over its runs, made after the text
    int32_t first_run = 0;       // first run index
    int32_t last_run = -1;       // last run index (-1 while the element is open)
    int32_t mode = 0;            // 1 "no_hot", 2 "hlp"
};

// Mark-up hot spot: a tooltip area.
struct mtxt_hot_t : mtxt_hot_head_t {
    int32_t tip_w = 0;    // tooltip width
    int32_t tip_pos = 0;  // tooltip position (1 top, 2 right, 3 left, 0 default)
    Str help;             // help key, opened on a right click
};

// Mark-up link: a clickable target.
struct mtxt_link_t : mtxt_hot_head_t {
    uint32_t colour = 0xFF3498DB;  // underline and text colour
};

struct mtxt_resume_t;
// Mark-up resume slot: where a pass leaves its resume point for text appended later. A copy starts
// empty: the copy's next change is laid out afresh.
class mtxt_resume_slot_t {
public:
    std::unique_ptr<mtxt_resume_t> p;  // the resume point (none: the next change is a full pass)

    mtxt_resume_slot_t();
    ~mtxt_resume_slot_t();
    mtxt_resume_slot_t(const mtxt_resume_slot_t&);
    mtxt_resume_slot_t& operator=(const mtxt_resume_slot_t&);
    mtxt_resume_slot_t(mtxt_resume_slot_t&&) noexcept;
    mtxt_resume_slot_t& operator=(mtxt_resume_slot_t&&) noexcept;
    // Drop: no resume point any more.
    void drop();
};

// Mark-up layout: the laid-out form of one text.
class mtxt_layout_t {
public:
    int32_t max_w = 0;              // maximum width (mtxt_unlimited: none)
    int32_t max_h = 0;              // maximum height (mtxt_unlimited: none)
    rect_t bounds;                  // size of the text, moved by the owner's alignment
    Str text;                       // the mark-up text
    uint32_t def_colour = 0xFFFFFFFF;  // default text colour
    Str prefix;                     // laid out in front of the text when not empty
    uint8_t size_to_fit = 0;        // widths that depend on the maximum wait for the widest line
    std::vector<mtxt_run_t> runs;   // the runs in text order
    std::vector<mtxt_box_t> boxes;  // colour bands
    std::vector<mtxt_hot_t> hots;   // hot spots in opening order
    std::vector<mtxt_link_t> links; // links in opening order
    mtxt_t* owner = nullptr;        // the text object whose settings apply
    size_t scan_from = 0;           // where the last pass began to read prefix + text (0: a full pass)
    mtxt_resume_slot_t resume;      // where a pass over appended text may go on

    // Empties the runs, bands, hot spots and links, and drops the resume point.
    void clear_items();
    // Draws with the text's origin at (x, y); tracks hot spots and links when a frame is given.
    void draw_at(int32_t x, int32_t y, mtxt_painter_t& p, mtxt_metrics_t& m, mtxt_frame_t* frame) const;
};

// Mark-up layout text: lays prefix + text out into the layout (emptied by the caller) in a font
// slot and default colour, and sets the bounds to {0, 0, widest line, bottom of the last line}.
void mtxt_layout_text(const mtxt_t& obj, mtxt_layout_t& lo, int32_t font, uint32_t colour, mtxt_metrics_t& m);
// Mark-up layout append: lays out only what follows the resume point of the last pass, after `more`
// was read into the text (lo.text already ends with it; `all` is lo.text's units, whose length the
// caller knows); the result is that of a full pass over the whole text. False, with the layout
// untouched, when the last pass left no resume point that fits (other settings, another text): the
// caller makes a full pass.
bool mtxt_layout_append(const mtxt_t& obj, mtxt_layout_t& lo, std::u16string_view all, std::u16string_view more,
                        int32_t font, uint32_t colour, mtxt_metrics_t& m);
