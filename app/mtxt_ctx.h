// The state of one layout pass over a mark-up text: the parser's cursor, open elements and style
// stacks, and the layout's pen, lines, stacks, blocks and bands. Shared by the parser, the
// attribute effects and the placement code; nothing outside the mark-up engine uses it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/mtxt_layout.h"
#include "app/mtxt_metrics.h"
#include "app/mtxt_tags.h"

// Mark-up attribute: a tag index and its value read by the row's value form.
struct mtxt_attr_t {
    int32_t tag = 0;  // tag index (0: ignored)
    int32_t v = 0;    // value: integer, colour bits, slot, image id, deferred code or pool index
    // Value as unsigned bits (colours).
    uint32_t u() const { return uint32_t(v); }
};
using mtxt_attrs_t = std::vector<mtxt_attr_t>;

// Mark-up element: an element on the open-element stack.
struct mtxt_elem_t {
    int32_t tag = 0;                  // tag index of the element
    mtxt_attrs_t attrs;               // merged attributes, ascending tag index
    bool style = false;               // a style element (`s` first)
    std::vector<int32_t> style_rows;  // rows whose style stacks it pushed, in order
};

// Mark-up block: an aligned group of runs (`r`, `m`, `ha`, `hba`).
struct mtxt_block_t {
    int32_t kind = 2;          // 1 right, 2 centre
    bool per_line = true;      // each line aligned by itself
    bool go_on = false;        // the pen goes on after the text instead of the full width
    int32_t first_run = 0;     // first run index
    int32_t last_run = -1;     // last run index
    int32_t width = 0;         // width, or mtxt_rest_w / mtxt_widest
};

// Line break causes: only explicit line ends add their break run regardless of the flags.
enum mtxt_break_t : int32_t {
    mbr_text,  // a line end in the text
    mbr_wrap,  // word wrap or an image that does not fit
    mbr_tag,   // made by a tag
};

// Mark-up scan state: everything a layout pass carries from one character to the next, so that a
// pass can stop at a line start and a later one go on from there.
struct mtxt_scan_state_t {
    std::u16string text;   // prefix + text
    size_t cur = 0;        // cursor into text
    size_t tag_from = 0;   // where the tag being read starts: the text that closes an element

    int32_t pen_x = 0;            // pen x
    int32_t pen_y = 0;            // pen y
    int32_t min_x = 0;            // line start x
    int32_t line_h = 0;           // current line height
    int32_t line_idx = 0;         // index of the current line
    int32_t line_first = 0;       // index of the line's first run
    int32_t widest = 0;           // widest line so far
    bool at_line_start = true;    // nothing placed since the last line break
    bool wrapped = false;         // the last line break was a wrap
    bool swallow_eol = false;     // the next line end of the text is swallowed (`post_ln`)
    bool after_blank = false;     // the next word is measured
    bool no_wrap = false;         // word wrap off
    bool ended = false;           // the text has ended (closing at the end)
    int32_t cur_font_h = 0;       // height of the top font

    std::vector<uint32_t> colours;  // text colour stack
    std::vector<uint32_t> bg_cols;  // background colour stack
    std::vector<uint32_t> bdr_cols; // border colour stack
    std::vector<int32_t> alphas;    // alpha stack
    std::vector<int32_t> fonts;     // font slot stack
    std::vector<uint32_t> rflags;   // run flag stack

    int32_t img_w = 0;            // image width override (0 natural, -1 aspect, -2 widest)
    int32_t img_h = 0;            // image height override (0 natural, -1 aspect, -2 line height)
    int32_t img_la = 0;           // line alignment of images (0 default, 1 top, 2 bottom, 3 centre)
    int32_t img_va = 0;           // `va` of the image element being placed (same codes)
    uint32_t img_tint = 0xFFFFFFFF; // image tint
    bool img_stretch = false;     // `da=f`
    uint32_t img_flip = 0;        // flip bits
    int32_t img_float = 0;        // float mode

    pt_t iso_pen;                 // pen saved by `iso`
    int32_t hr_first = 0;         // run index where an `hr` opened

    std::vector<mtxt_block_t> blocks;    // open blocks, innermost last
    std::vector<mtxt_block_t> deferred;  // closed blocks waiting for the widest line
    std::vector<int32_t> open_hots;      // indices of open hot spots
    std::vector<int32_t> open_links;     // indices of open links
    std::vector<size_t> link_starts;     // source offset behind each link's opening tag
    std::vector<int32_t> open_boxes;     // indices of open bands

    std::vector<mtxt_elem_t> elems;              // open elements, innermost last
    std::vector<std::vector<mtxt_attrs_t>> styles; // style stacks, one per row
    bool in_comment = false;                     // inside "/* */"
    bool in_section = false;                     // inside "<z> </z>"
    std::vector<std::u16string> pool;            // texts of text values
    size_t snap_at = 0;           // line start where the pass leaves a resume point (npos: none)
    size_t fixed_from = 0;        // runs before this one were checked free of end codes
    size_t hot_from = 0;          // hot spots from this index need their rectangles
    size_t link_from = 0;         // links from this index need their rectangles
    std::vector<int32_t> reopened_hots;   // hot spots open at the resume point: rectangles again
    std::vector<int32_t> reopened_links;  // links open at the resume point: rectangles again
    int32_t prev_run_h = -1;      // a pass that starts at a page: the height of the run before it (-1: none)
};

// Mark-up pass key: what a pass was made with besides its text; a pass over appended text goes on
// from a resume point only when all of it is the same.
struct mtxt_pass_key_t {
    int32_t font = 0;             // font slot asked for
    uint32_t colour = 0;          // default colour
    int32_t max_w = 0;            // maximum width
    int32_t max_h = 0;            // maximum height
    uint8_t size_to_fit = 0;      // the layout's size-to-fit byte
    int32_t plain = 0;            // the text object's plain mode
    uint32_t flags = 0;           // its text object flags
    int32_t line_spacing = 0;     // its line spacing
    int32_t mgn_l = 0, mgn_r = 0, mgn_t = 0, mgn_b = 0;        // its owner's margins (left, right, top, bottom)
    int32_t def_tip_w = 0, def_tip_pos = 0, def_tip_mode = 0;  // its hot spots' default tooltip width, place, mode
    const mtxt_metrics_t* met = nullptr;  // the metrics measured with
    uint32_t epoch = 0;           // their image epoch
    bool operator==(const mtxt_pass_key_t&) const = default;
};
// Pass key of a text object, layout and metrics now.
mtxt_pass_key_t mtxt_pass_key(const mtxt_t& obj, const mtxt_layout_t& lo, int32_t font, uint32_t colour,
                              mtxt_metrics_t& m);

// Mark-up resume point: the state of a pass at the start of the text's last line, when nothing laid
// out before it can change any more, and the items that were still open there.
struct mtxt_resume_t {
    mtxt_scan_state_t st;                 // scan state there (text and pool moved in after the pass)
    mtxt_pass_key_t key;                  // what the pass was made with
    size_t pool_n = 0;                    // text values read before it
    size_t runs = 0;                      // runs before it
    size_t hots = 0;                      // hot spots opened before it
    size_t links = 0;                     // links opened before it
    std::vector<mtxt_hot_t> open_hots;    // hot spots open there, as they were (order of st.open_hots)
    std::vector<mtxt_link_t> open_links;  // links open there, as they were (order of st.open_links)
};

class mtxt_ctx_t;
// Mark-up pager: told of every line that a line end of the text starts (the pages of a long text).
class mtxt_pager_t {
public:
    virtual ~mtxt_pager_t() = default;
    // Line start: the pass has just ended a line at a line end of the text.
    virtual void line_start(mtxt_ctx_t& ctx) = 0;
};

// Mark-up context: one layout pass.
class mtxt_ctx_t : public mtxt_scan_state_t {
public:
    // Starts a pass: prefix + text, the stacks' first entries, the font's line height.
    mtxt_ctx_t(const mtxt_t& obj, mtxt_layout_t& lo, int32_t font, uint32_t colour, mtxt_metrics_t& m);
    // Goes on from a resume point: its state, with the text grown by what was appended.
    mtxt_ctx_t(const mtxt_t& obj, mtxt_layout_t& lo, mtxt_metrics_t& m, mtxt_scan_state_t&& st,
               const mtxt_pass_key_t& key);
    // Find snap point: the start of the text's last line.
    void find_snap_point();
    // Run: scans the text from the cursor and finishes the layout.
    void run();
    // Take resume point: at the last line start, when nothing before it can change any more,
    // keeps the state for a later pass over appended text.
    void take_resume_point();

    // ---- Parser (mtxt_parse.cpp) ----
    // Scan: every character and tag of the text once.
    void scan();
    // Parse tag: one tag at the cursor ("<"); the cursor ends behind its ">".
    void parse_tag();
    // Parse value: an attribute's value text by its row's value form.
    int32_t parse_value(int32_t tag, std::u16string_view v);
    // Parse pairs: "name=value" pairs separated by blanks (expansions); appended merged.
    void parse_pairs(std::u16string_view s, mtxt_attrs_t& out);
    // Parse style list: "name:value;name:value", merged by tag index.
    void parse_style_list(std::u16string_view s, mtxt_attrs_t& out);
    // Open element from its pairs (names already looked up, values as read).
    void open_elem(int32_t tag, const std::vector<std::pair<int32_t, std::u16string_view>>& pairs,
                   std::u16string_view inline_style);
    // Open style element: pushes the style stacks and applies `s` defaults at once.
    void open_style(const std::vector<std::pair<int32_t, std::u16string_view>>& pairs);
    // Close element: the innermost open element.
    void close_elem();
    // Close all: every open element, innermost first.
    void close_all();

    // ---- Attribute effects (mtxt_apply.cpp) ----
    // Apply: one attribute's effect when its element opens (open) or closes; a refused opening
    // clears the attribute's tag so that its closing does nothing.
    void apply(mtxt_attr_t& a, int32_t elem, bool open);
    // Pool text of a text value.
    std::u16string_view pool_text(int32_t v) const;

    // ---- Placement (mtxt_layout.cpp) ----
    // Width limit: the maximum width, or mtxt_unlimited while no wrap is on.
    int32_t limit() const;
    // Place character: a glyph (not a blank), with the source's previous character for kerning.
    void place_char(char16_t c, char16_t prev);
    // Place blank.
    void place_blank();
    // Place tab.
    void place_tab();
    // New line: ends the line and starts the next.
    void new_line(mtxt_break_t why);
    // End line: resolves the line's deferred values; the widest line grows to the pen.
    void end_line();
    // Resolve line: the current line's deferred heights and tops from the pen and line height.
    void resolve_line();
    // Place image: the image of an `img` or icon element at its closing.
    void place_image(int32_t elem, int32_t tex);
    // Place rule: a rule of a type at its closing.
    void place_rule(int32_t type);
    // Place skin rule: an `hr2` rule at its closing.
    void place_skin_rule(int32_t type);
    // Place text: the characters of a text (the `title` attribute).
    void place_text(std::u16string_view s);
    // Push font: a slot onto the font stack, adjusting the line height.
    void push_font(int32_t slot);
    // Pop font.
    void pop_font();
    // Open block / close block.
    void open_block(int32_t kind, bool per_line, int32_t width);
    void close_block();
    // Align block: moves a block's runs by their segments.
    void align_block(const mtxt_block_t& b);
    // Finish: the steps after the text.
    void finish();
    // Finish slice: a pass that stopped at a page start: the text's bounds are given, nothing is
    // closed, what waits for the widest line takes the whole text's (already in `widest`).
    void finish_slice(const rect_t& full);
    // Resolve codes: the deferred values that are known at the end of the text.
    void resolve_end_codes();
    // Hot rects: the rectangles of a hot spot or link.
    void hot_rects(mtxt_hot_head_t& h);
    // Set pen: clamps the pen to the coordinate range.
    void set_pen_x(int64_t x);
    void set_pen_y(int64_t y);
    // Font height of the top font.
    int32_t font_h() const { return cur_font_h; }
    // Current font slot.
    int32_t font() const { return fonts.back(); }

    const mtxt_t& obj;     // the text object whose settings apply
    mtxt_layout_t& lo;     // the layout being filled
    mtxt_metrics_t& met;   // fonts and images
    mtxt_pass_key_t key;   // what this pass is made with
    std::unique_ptr<mtxt_resume_t> resume;  // the resume point taken by this pass
    mtxt_pager_t* pager = nullptr;          // told of line starts (none: a plain pass)
    size_t stop_at = std::u16string::npos;  // the scan stops at the line start here (a page's end)
};

// Deepest nesting of open hot spots, links and blocks: what lies deeper is laid out as plain
// text, so that hostile nesting cannot make the rectangle and alignment passes quadratic.
inline constexpr size_t mtxt_max_nest = 32;
// Most open elements a resume point keeps: past this the state is too large to copy per append.
inline constexpr size_t mtxt_resume_max_open = 64;
// Clamp a value to the coordinate range +-mtxt_unlimited.
int32_t mtxt_clamp_coord(int64_t v);
