// The mark-up text object that windows, list items, buttons and overlays hold: it keeps a text's
// settings, lays it out when the text or size changes, draws it, and tracks its hot spots and links.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/mtxt_layout.h"
#include "app/ui_msg.h"
#include "base/geom.h"
#include "base/str.h"

// Text object flags.
inline constexpr uint32_t mtf_shadow = 0x1;      // every glyph drawn with a shadow
inline constexpr uint32_t mtf_full_rects = 0x2;  // hot rectangles from x 0 span the whole width
inline constexpr uint32_t mtf_merge_rects = 0x4; // a hot spot's rectangles merged into one
inline constexpr uint32_t mtf_no_hot = 0x100;    // hot spots and links neither highlighted nor tracked
inline constexpr uint32_t mtf_no_break_runs = 0x200;  // wraps and tag breaks add no line-break run

// Line spacing value that means "the font slot's own spacing".
inline constexpr uint32_t mtxt_font_spacing_code = 0xD1A40D8F;

// Mark-up text: a text's settings and its owned layout.
class mtxt_t {
public:
    int32_t plain = 0;           // non-zero: no tags, comments or sections
    int32_t def_tip_w = 0;       // default tooltip width of hot spots
    int32_t def_tip_pos = 0;     // default tooltip position of hot spots
    int32_t def_tip_mode = 0;    // default mode of hot spots
    int32_t line_spacing = 0;    // added to every line break besides the line height
    uint32_t flags = 0;          // mtf_* flags
    int32_t mgn_l = 0;           // owner's left text inset (`obc` bands)
    int32_t mgn_r = 0;           // owner's right text inset
    int32_t mgn_t = 0;           // owner's top text inset
    int32_t mgn_b = 0;           // owner's bottom text inset
    rect_t vis;                  // visible rectangle in screen coordinates (clipping when sized)
    uint32_t row_bg = 0;         // row background colour (0: none)
    mtxt_layout_t layout;        // the laid-out text

    // Construction: every setting zero, an empty layout owned by this object.
    mtxt_t();
    // Copy for measuring: settings without plain mode, visible rectangle and row background.
    mtxt_t(const mtxt_t& o);
    mtxt_t& operator=(const mtxt_t& o);
    // Move: everything, so that texts held in growing containers keep their settings.
    mtxt_t(mtxt_t&& o) noexcept;
    mtxt_t& operator=(mtxt_t&& o) noexcept;

    // Set text: stores text, size and colour (null keeps the colour), lays out a non-empty text
    // and aligns its bounds in {0, 0, size} by the alignment flags; returns the layout.
    mtxt_layout_t& set_text(const Str& text, sz_t max, int32_t font, const uint32_t* colour, int align);
    // Append text: the text grown by `more` and laid out as set_text would, but only from the start
    // of the last line on when the last layout allows it. With own_line, a line break goes first
    // when the text is not empty and does not end in one.
    mtxt_layout_t& append_text(const Str& more, sz_t max, int32_t font, const uint32_t* colour, int align,
                               bool own_line = false);
    // Clear: empties runs, bands, hot spots, links and the text; zeroes the bounds.
    void clear();
    // The text.
    const Str& text() const { return layout.text; }
    // Bounds: x and y the offset of the text in its box, w and h its size.
    const rect_t& bounds() const { return layout.bounds; }
    // Run count: number of runs.
    int32_t run_count() const { return int32_t(layout.runs.size()); }
    // Run position: position and size of a run ({} outside the runs).
    rect_t run_pos(int32_t i) const;
    // Set flags.
    void set_flags(uint32_t f) { flags = f; }
    // Set option 44: the layout's size-to-fit byte.
    void set_opt44(uint8_t v) { layout.size_to_fit = v; }
    // Colour pointer: the layout's default colour.
    uint32_t* color_ptr() { return &layout.def_colour; }
    // Set colour: new default colour; recolours glyph runs (which & 1) and image tints (which & 4).
    void set_color(uint32_t colour, int which);
    // Measure text: size of a text laid out in a copy of this object (alignment flags 3).
    sz_t measure_text(const Str& text, int32_t font, int32_t max_w, int32_t max_h) const;

    // Draw at: draws with the origin at (x + bounds x, y + bounds y), tracking hot spots and links.
    void draw_at(int32_t x, int32_t y) const;
    // Draw in: the bounds placed in or beside a rectangle by the alignment flags.
    void draw_in(const rect_t& r, int flags) const;
    // Draw at aligned: the bounds placed with a point as their edge or centre.
    void draw_at_aligned(int32_t x, int32_t y, int flags) const;
    // Draw with: draws at an origin with explicit painter, metrics and frame values (tests).
    void draw_with(int32_t x, int32_t y, mtxt_painter_t& p, mtxt_metrics_t& m, mtxt_frame_t* frame) const;
};

// Mark-up tip hit: what the tooltip machinery takes from the hot spot under the mouse.
struct mtxt_tip_hit_t {
    Str own_text;                     // the hot spot's tooltip id
    Str help;                         // its help key
    const mtxt_hot_t* item = nullptr; // the hot spot (valid until the text changes)
    rect_t rect;                      // the hit rectangle in screen coordinates
    int32_t width = 0;                // tooltip width (left alone when the hot spot has 0)
    int32_t mode = 0;                 // tooltip position (left alone when the hot spot has 0)
};

// Hot spot hit: the last hot spot whose rectangle (moved by the owner position and the bounds'
// origin) holds the mouse fills the record; false and nothing changed when none does.
bool mtxt_hot_spot_hit(const mtxt_t& t, pt_t owner, pt_t mouse, mtxt_tip_hit_t& out);
// The same at the frame's mouse position.
bool mtxt_hot_spot_hit(const mtxt_t& t, pt_t owner, mtxt_tip_hit_t& out);

// ---- Frame values read and written while drawing ----

// Mark-up frame: the inputs of hot-spot and link tracking and where their results go.
struct mtxt_frame_t {
    bool modal_free = true;     // no modal window was open when the scene started drawing
    bool stepping = false;      // a progress notice is stepping frames
    bool scroll_drag = false;   // a scroll bar thumb is held
    pt_t mouse{-1, -1};         // logical mouse position
    ui_msg_t msg;               // the frame's message
    Str* hot_key = nullptr;     // receives the tooltip id of the hot spot under the mouse
    Str* link_text = nullptr;   // receives a hovered link's target (not "hlp:" ones)
    int32_t* cursor = nullptr;  // set to 3 over a link
};

// Mark-up hot key: the tooltip id of the hot spot under the mouse in this frame.
extern Str mtxt_hot_key;

// Mark-up frame of now: the run loop's values (mouse, message, modal state, link text, cursor).
mtxt_frame_t mtxt_frame_now();

// Mark-up hooks: services of higher layers, installed at start-up; unset ones do nothing.
struct mtxt_hooks_t {
    // filled by gui/gui_bind.cpp
    std::function<bool(const Str&)> open_link;       // the link opener (never the shell directly)
    // filled by sheets/hlp_dlg.cpp and src/game_startup.cpp
    std::function<void(const Str&)> show_help;       // opens the help browser on a key
    // filled by sheets/hlp_dlg.cpp
    std::function<bool(const Str&)> link_id_live;    // unset: not empty, not "race_0" or "cls_0"
    // Talk answer check: (frame message, hot spot copy, mouse over it) -> acted.
    // filled by story/story_bind.cpp
    std::function<bool(const ui_msg_t&, const mtxt_hot_t&, bool)> tlk_answer_hit;
    // filled by gui/gui_bind.cpp
    std::function<bool()> progress_stepping;         // a progress notice steps frames
    // filled by gui/gui_bind.cpp
    std::function<bool()> scroll_drag_active;        // a scroll bar thumb is held
};
// Mark-up hooks: the installed set.
mtxt_hooks_t& mtxt_hooks();

// Deferred action kinds: what a click during drawing asks for after the frame.
enum mtxt_action_kind : int32_t {
    mta_link = 1,  // open a link target
    mta_help = 2,  // open the help browser on a key
};
// Mark-up action: one deferred action.
struct mtxt_action_t {
    int32_t kind = 0;  // mtxt_action_kind
    Str target;        // link target or help key
};
// Mark-up actions pending: what the frame's drawing queued.
std::vector<mtxt_action_t>& mtxt_actions_pending();
// Mark-up run deferred: performs and empties the queue; called once after each drawn frame.
void mtxt_run_deferred();

// ---- One-call drawing and measuring ----

// Draw markup: a temporary text laid out for the rectangle's size and drawn at its origin.
void draw_markup(const Str& text, const rect_t& r, int32_t font, uint32_t colour, int flags);
// Draw markup centred on a point (measured unlimited).
void draw_markup_centered(const Str& text, pt_t p, int32_t font, uint32_t colour);
// Draw markup centred in a rectangle (measured unlimited).
void draw_markup_centered_rect(const Str& text, const rect_t& r, int32_t font, uint32_t colour);
// Measure markup: the size of a text with text object flags.
sz_t measure_markup(const Str& text, int32_t font, uint32_t flags, int32_t max_w, int32_t max_h);
// Measure markup with a line spacing (mtxt_font_spacing_code: the slot's own).
sz_t measure_markup_font(const Str& text, int32_t font, uint32_t flags, int32_t max_w, int32_t max_h,
                         uint32_t spacing);
// Draw text panel: the text in font 0 on a nine-slice panel 8 pixels larger on every side, the
// panel aligned to the rectangle by the flags; an empty text draws nothing.
void draw_text_panel(const Str& text, const rect_t& r, int flags, const char16_t* skin = u"ui/tip_bg");
