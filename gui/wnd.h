// The window base: every dialog, panel, label, button, list and the desktop root derive from
// wnd_t. A window is a rectangle in absolute logical-screen pixels with a parent, children kept in
// z-order, a mark-up text, a background, pictures, a tooltip, shortcut keys and style bits.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/mtxt_text.h"
#include "app/ui_msg.h"
#include "base/geom.h"
#include "base/str.h"

class tex_t;
class wnd_t;

// Window style bits (always tested on class_style | style).
inline constexpr uint32_t ws_hidden = 0x1;              // not shown
inline constexpr uint32_t ws_disabled = 0x2;            // no input
inline constexpr uint32_t ws_marked = 0x4;              // selected; the on state of a toggle
inline constexpr uint32_t ws_toggle = 0x8;              // a click toggles ws_marked
inline constexpr uint32_t ws_outer_rel = 0x10;          // placed from the parent's outer origin
inline constexpr uint32_t ws_unlinked = 0x20;           // not in the parent's child list
inline constexpr uint32_t ws_mouse_through = 0x40;      // skipped by hit tests and dispatch
inline constexpr uint32_t ws_buddy_right = 0x200;       // right edge with the buddy's right edge
inline constexpr uint32_t ws_buddy_left_of = 0x400;     // left of the buddy
inline constexpr uint32_t ws_buddy_right_of = 0x800;    // right of the buddy
inline constexpr uint32_t ws_buddy_above = 0x1000;      // above the buddy
inline constexpr uint32_t ws_buddy_below = 0x2000;      // below the buddy
inline constexpr uint32_t ws_dock_left = 0x4000;        // docked at the left of the free area
inline constexpr uint32_t ws_dock_top = 0x8000;         // docked at the top
inline constexpr uint32_t ws_dock_right = 0x10000;      // docked at the right
inline constexpr uint32_t ws_dock_bottom = 0x20000;     // docked at the bottom
inline constexpr uint32_t ws_hgroup = 0x40000;          // member of the horizontally centred group
inline constexpr uint32_t ws_vgroup = 0x80000;          // member of the vertically centred group
inline constexpr uint32_t ws_hcentre = 0x100000;        // centred horizontally in the free area
inline constexpr uint32_t ws_vcentre = 0x200000;        // centred vertically in the free area
inline constexpr uint32_t ws_fill_w = 0x400000;         // fills the free area's width
inline constexpr uint32_t ws_fill_h = 0x800000;         // fills the free area's height
inline constexpr uint32_t ws_follow_right = 0x1000000;  // follows the parent's right edge on resize
inline constexpr uint32_t ws_follow_bottom = 0x2000000; // follows the parent's bottom edge
inline constexpr uint32_t ws_stretch_w = 0x4000000;     // stretches with the parent's width
inline constexpr uint32_t ws_stretch_h = 0x8000000;     // stretches with the parent's height
inline constexpr uint32_t ws_ctx_menu = 0x20000000;     // a click opens a context menu
inline constexpr uint32_t ws_auto_w = 0x40000000;       // width from the text or the children
inline constexpr uint32_t ws_auto_h = 0x80000000;       // height from the text or the children
inline constexpr uint32_t ws_layout_mask = 0xF3FC00;    // the docking, buddy, centring and fill bits

// Extended style bits (tested on class_ex_style | ex_style).
inline constexpr uint32_t wsx_play_click = 0x2000000;   // play_click sounds "ui_click"
inline constexpr uint32_t wsx_auto_repeat = 0x4000000;  // repeats its command while held
inline constexpr uint32_t wsx_all_keys = 0x80000000;    // gets keys outside the focus chain

// Modal flag: the screen is not dimmed behind the window.
inline constexpr uint32_t modal_no_dim = 0x800000;

// Z-orders: panels and overlays, modal windows (plus the depth), the tooltip window.
inline constexpr int32_t z_overlay = 0x40000000;
inline constexpr int32_t z_modal = 0x50000000;
inline constexpr int32_t z_tooltip = 0x60000000;
// Highest z-order of a scene-level window (read as unsigned).
inline constexpr uint32_t z_scene_max = 0x3fffffff;

// The default size of a window set up without rectangle or picture (8092, not 8192).
inline constexpr int32_t wnd_default_size = 8092;
// The size that means "no maximum".
inline constexpr int32_t wnd_no_max = 1000000000;
// Default colours: background fill, text, disabled text.
inline constexpr uint32_t wnd_bg_default = 0x22000000;
inline constexpr uint32_t wnd_text_default = 0xFFF8F8EE;
inline constexpr uint32_t wnd_text_disabled = 0xFF808080;
// The unset tooltip rectangle: stands for the window's own rectangle.
inline constexpr rect_t tip_rect_unset{-4, -4, -4, -4};

// Sides: four insets in the order left, right, top, bottom.
struct sides_t {
    int32_t l = 0;  // left
    int32_t r = 0;  // right
    int32_t t = 0;  // top
    int32_t b = 0;  // bottom
    friend bool operator==(const sides_t&, const sides_t&) = default;
};

// Window state record: owner, created and live bits, z-order.
struct wnd_state_t {
    wnd_t* owner = nullptr;  // the window it belongs to
    int32_t bits = 0;        // 0x1 created, 0x2 live
    int32_t z = 0;           // z-order among the siblings (negative: never painted)
};
// State bits.
inline constexpr int32_t wst_created = 0x1;
inline constexpr int32_t wst_live = 0x2;

// Window image: an extra picture drawn after the window picture.
struct wnd_img_t {
    tex_t* tex = nullptr;       // the picture
    int32_t flags = 0x300;      // alignment in the client rectangle
    int32_t tag = 0;            // the caller's tag
    uint32_t color = 0xFFFFFFFF;// colour modulation
};

// Item drawing record: argument of 0xA026, sent before (phase 0) and after (phase 1) drawing.
struct item_draw_t {
    int32_t phase = 0;         // 0 before, 1 after the default content
    bool draw_default = true;  // a phase-0 handler clears it to suppress the default drawing
    int32_t index = -1;        // item index (-1: the window itself)
};

// Tooltip information: the one record that a window, list item or text hot spot fills when
// asked for its tooltip.
struct tip_info_t {
    rect_t rect = tip_rect_unset;  // anchor; {-2, -2, w, h} places it at the mouse
    int32_t mode = 0;              // position mode (-1: above or below by the anchor's height)
    int32_t width = 0;             // width rule
    Str help;                      // help topic id
    const Str* text = nullptr;     // borrowed tooltip text of the window
    Str own_text;                  // text written by the answering code (wins when not empty)
    std::vector<int32_t> keys;     // key codes shown after the text
    const void* item = nullptr;    // hovered sub-item (list item, hot spot)
};

// Message function: (message, sender, this window) -> handled; consulted before on_msg's class code.
using wnd_msg_fn = bool (*)(const ui_msg_t& msg, wnd_t* sender, wnd_t* self);
// Window function: a per-frame update or a draw replacement.
using wnd_fn = void (*)(wnd_t* self);

// Window: the base of every window.
class wnd_t {
public:
    wnd_msg_fn msg_fn = nullptr;      // message callback, asked first by on_msg
    wnd_fn update_fn = nullptr;       // per-frame callback
    wnd_fn draw_fn = nullptr;         // replaces draw while painting
    int32_t alpha = 255;              // draw alpha of the window and its children
    uint8_t rbtn_armed = 0;           // right button went down over this window
    uint8_t mbtn_armed = 0;           // middle button went down over this window
    intptr_t value = 0;               // the caller's datum
    int32_t id = 0;                   // command id
    int32_t group = 0;                // radio group (0: none)
    std::vector<int32_t> keys;        // shortcut key codes (SDL key codes)
    tex_t* skin = nullptr;            // background skin
    int32_t skin_kind = 0;            // how a button draws its skin per state
    int32_t skin_mode = 0;            // skin draw mode; 0x10000 draws the background last
    sides_t skin_out;                 // skin drawn outside the rectangle by these
    uint32_t bg_color = wnd_bg_default;  // fill without a skin (0: none)
    uint32_t border_color = 0;        // outline after the children (0: none)
    mtxt_t mtext;                     // mark-up text object
    sides_t text_pad;                 // text insets inside the client rectangle
    int32_t text_flags = 0;           // alignment and layout flags of the text
    uint32_t text_color = wnd_text_default;  // default text colour
    int32_t font = 0;                 // font slot
    uint8_t text_dirty = 0;           // the next layout of the parent lays the text out again
    Str tip_text;                     // tooltip mark-up
    rect_t tip_rect = tip_rect_unset; // tooltip anchor (unset: the window rectangle)
    int32_t tip_mode = 0;             // tooltip position mode
    int32_t tip_width = 0;            // tooltip width rule
    Str help_key;                     // help topic of a right click
    uint32_t dis_color = 0;           // overlay while disabled or not created (0: none)
    uint32_t style = 0;               // instance style
    uint32_t ex_style = 0;            // instance extended style
    uint32_t class_style = 0;         // style set by the class
    uint32_t class_ex_style = 0;      // extended style set by the class
    int32_t x = 0;                    // left (absolute)
    int32_t y = 0;                    // top (absolute)
    int32_t w = wnd_default_size;     // width
    int32_t h = wnd_default_size;     // height
    sides_t margin;                   // client insets
    uint32_t modal_flags = 0;         // flags of the modal run showing the window
    int32_t result = 0;               // a click ends the modal run with it when not 0
    sides_t pad;                      // insets of the child layout
    int32_t spacing = 0;              // gap between docked children and to a buddy
    wnd_t* buddy = nullptr;           // window placed against by the buddy bits
    int32_t show_count = 0;           // modal starts that included this window
    std::vector<wnd_t*> children;     // children by ascending z-order (not owned)
    int32_t focus_order = 0;          // focus candidate order (0: never)
    uint32_t drag_flags = 0;          // drag-and-drop bits
    int32_t flash_on = 0;             // the highlight flash is running
    double flash_time = 0;            // seconds flashed so far
    double flash_len = 0;             // seconds the flash lasts
    wnd_t* parent = nullptr;          // parent (the desktop root for top-level windows)
    int32_t min_w = 0;                // minimum width
    int32_t min_h = 0;                // minimum height
    int32_t max_w = wnd_no_max;       // maximum width
    int32_t max_h = wnd_no_max;       // maximum height
    tex_t* img = nullptr;             // window picture
    int32_t img_flags = 0x300;        // picture alignment
    uint32_t img_color = 0xFFFFFFFF;  // picture modulation (0: not drawn)
    std::vector<wnd_img_t> imgs;      // extra pictures
    std::unique_ptr<wnd_state_t> state;  // created and live bits, z-order

    wnd_t();
    wnd_t(const wnd_t&) = delete;
    // Windows are allocated through the class, so that tests can give a new window a freed
    // window's address (ui_wnd_reuse_next in gui/wnd_held.h).
    static void* operator new(size_t n);
    static void operator delete(void* p, size_t n);
    wnd_t& operator=(const wnd_t&) = delete;

    // ---- The 50 operations, in their fixed order ----
    // Destructor: unlinks the window from the tree and clears every value that points at it.
    virtual ~wnd_t();
    // Create: sets the created bit; derived classes build their children first.
    virtual void create();
    // Init: style, parent (none: the desktop), rectangle or none, id, value, picture name or none.
    virtual void init(uint32_t style, wnd_t* parent, const rect_t* r, int32_t id, intptr_t value,
                      const char16_t* img_name);
    // Init extended: init without id, value or picture, then the extended style.
    virtual void init_ex(uint32_t ex, uint32_t style, wnd_t* parent, const rect_t* r);
    // On event: an observed game event; 0.
    virtual int on_event(int32_t event_id);
    // Dispatch: routes a message into this window's subtree; true when handled.
    virtual bool dispatch(const ui_msg_t& m);
    // On message: msg_fn when it takes the message, else def_msg.
    virtual bool on_msg(const ui_msg_t& m, wnd_t* sender);
    // On child command: a clicked window, then each of its ancestors.
    virtual void on_child_cmd(wnd_t* sender);
    // Default message: answers the tooltip request addressed to the window itself.
    virtual bool def_msg(const ui_msg_t& m, wnd_t* sender);
    // Update: per frame.
    virtual void update();
    // Paint: the paint skeleton (background, content, children, border, disabled overlay, flash).
    virtual void paint();
    // Draw: background, pre, pictures and text, post (background last with skin_mode 0x10000).
    virtual void draw();
    // Draw background: the skin grown by skin_out, else the background colour.
    virtual void draw_bg();
    // Rect: the window rectangle.
    virtual rect_t rect() const;
    // Draw images: the picture and the extra pictures in the client rectangle, then the text.
    virtual void draw_imgs();
    // Draw pre: before the content (scroll windows clip here).
    virtual void draw_pre();
    // Draw post: after the content.
    virtual void draw_post();
    // Draw text: the laid-out text at text_pos.
    virtual void draw_text();
    // Click: a press and release over the window, or a shortcut key.
    virtual bool click(const ui_msg_t& m);
    // Set background colour.
    virtual void set_bg_color(uint32_t c);
    // Set text: stores the text and marks it dirty; with relayout lays it out (or the parent).
    virtual void set_text(const Str& text, bool relayout);
    // Is list: list views answer true.
    virtual bool is_list() const;
    // Text: a copy of the text.
    virtual Str text() const;
    // Text rectangle: the client rectangle shrunk by text_pad.
    virtual rect_t text_rect() const;
    // Text position: the origin the text is drawn at.
    virtual pt_t text_pos() const;
    // Measure: lets a class add content size during auto-size.
    virtual void measure(sz_t& size, bool auto_w, bool auto_h);
    // Available size: the room the text may use.
    virtual sz_t avail_size() const;
    // On text laid out.
    virtual void on_text_laid_out();
    // Refresh: sets the live bit.
    virtual void refresh();
    // Set tooltip text and mode.
    virtual void set_tip(const Str& text, int32_t mode);
    // Set tooltip text.
    virtual void set_tip_text(const Str& text);
    // Tooltip info: fills the record's anchor, mode, width and help key.
    virtual void tip_info(tip_info_t& out);
    // View rectangle: the client rectangle (scroll windows: the visible view).
    virtual rect_t view_rect() const;
    // Content rectangle: the client rectangle (scroll windows: the scrolled content).
    virtual rect_t content_rect() const;
    // Set margins: left, right, top, bottom.
    virtual void set_margins(int32_t l, int32_t r, int32_t t, int32_t b);
    // Fit content: nothing (no caller).
    virtual void fit_content();
    // On aligned: after align_in_rect moved the window.
    virtual void on_aligned();
    // On moved: after a move that takes the children along.
    virtual void on_moved(int32_t dx, int32_t dy);
    // On end: a modal run of this window ended with the result.
    virtual void on_end(int32_t result);
    // On OK: after on_end when the result is -1.
    virtual void on_ok();
    // On laid out: the parent's layout placed this window.
    virtual void on_laid_out();
    // Layout: lays the children out.
    virtual void layout();
    // Draw drag source: the highlight of the dragged window.
    virtual void draw_drag_src();
    // Draw drop target: the highlight of a window that accepts the drop.
    virtual void draw_drop_tgt();
    // Deactivate: the window lost the focus.
    virtual void deactivate();
    // Activate: the window got the focus.
    virtual void activate();
    // On show: a modal run is about to lay the window out.
    virtual void on_show();
    // On shown: a modal run has laid the window out and shown it.
    virtual void on_shown();
    // Set image.
    virtual void set_img(tex_t* t);
    // Set image by name: the fallback when the name has no picture; an empty name clears it.
    virtual void set_img_name(const char16_t* name, tex_t* fallback);

    // ---- State ----
    // Is created: set up (create or init ran).
    bool is_created() const { return state->bits & wst_created; }
    // Is live: placed once by the parent's layout or refreshed.
    bool is_live() const { return state->bits & wst_live; }
    // Set live: sets or clears the live bit.
    void set_live(bool on);
    // Set z-order: stored only; the parent's child list is re-sorted at the next insertion into it.
    void set_z(int32_t z);
    // Z-order among the siblings.
    int32_t z() const { return state->z; }
    // Is focus: this is the focus window.
    bool is_focus() const;
    // Is hover: this is the hover window.
    bool is_hover() const;
    // Enabled chain: this window and every ancestor are created and enabled.
    bool enabled_chain() const;
    // Clickable: enabled_chain and not a created, marked radio member.
    bool clickable() const;
    // Shown: created and not hidden.
    bool shown() const { return is_created() && !has_style(ws_hidden); }
    // Visible style 4: created and marked.
    bool visible_style4() const { return is_created() && has_style(ws_marked); }
    // Has style: any of the bits in class_style | style.
    bool has_style(uint32_t bits) const { return ((class_style | style) & bits) != 0; }
    // Has extended style: any of the bits in class_ex_style | ex_style.
    bool has_ex_style(uint32_t bits) const { return ((class_ex_style | ex_style) & bits) != 0; }
    // Is dying: the window was destroyed and waits to be freed.
    bool is_dying() const { return dying_; }

    // ---- Style ----
    // Set style: the instance style word.
    void set_style(uint32_t s) { style = s; }
    // Show: clears or sets ws_hidden; a live window notifies 0xA02D (id, shown).
    void show(bool on);
    // Set visible: the same without the notification.
    void set_visible(bool on);
    // Enable: clears or sets ws_disabled; a live window with text lays it out again.
    void enable(bool on);
    // Set marked: marking first unmarks the siblings of the same non-zero group.
    void set_marked(bool on);
    // Toggle marked.
    void toggle_marked();
    // Set keys: the non-zero codes among the four, in order.
    void set_keys(int32_t k1, int32_t k2 = 0, int32_t k3 = 0, int32_t k4 = 0);

    // ---- Place ----
    // Set parent: none is the desktop; appended to its child list unless ws_unlinked (moved out
    // of an earlier parent's list first).
    void set_parent(wnd_t* p);
    // Set rectangle: relative to the parent's client origin (outer origin with ws_outer_rel).
    void set_rect(const rect_t& r);
    // Set position outer: relative to the parent's outer origin, anchored as move; children stay.
    void set_pos_outer(int32_t px, int32_t py, int32_t anchor);
    // Move: to a position relative to the parent's client origin; anchor 0x1 right edge, 0x4
    // centre, 0x2 bottom edge, 0x8 middle; a negative anchor leaves the children in place.
    void move(int32_t px, int32_t py, int32_t anchor = 0);
    // Move x: one coordinate (anchor 0x1 or 0x4); the subtree follows.
    void move_x(int32_t px, int32_t anchor = 0);
    // Move y: one coordinate (anchor 0x2 or 0x8); the subtree follows.
    void move_y(int32_t py, int32_t anchor = 0);
    // Move by: the window and its children.
    void move_by(int32_t dx, int32_t dy);
    // Keep on screen: moved back inside the logical screen.
    void keep_on_screen();
    // Relative rectangle: from the parent's client origin (absolute without parent).
    rect_t rel_rect() const;
    // Set size: within minimum and maximum; anchored and stretching children follow.
    void set_size(int32_t nw, int32_t nh);
    // Set client size: the size plus the margins.
    void set_client_size(int32_t cw, int32_t ch);
    // Set indent: left margin of 24 pixels per level.
    void set_indent(int32_t level);
    // Client rectangle: the rectangle less the margins.
    rect_t client_rect() const;
    // Client origin: where children's relative positions count from.
    pt_t client_origin() const { return {x + margin.l, y + margin.t}; }

    // ---- Look ----
    // Set font: the slot and its line spacing.
    void set_font(int32_t n);
    // Set background: skin, outsets and mode.
    void set_bg(tex_t* t, const sides_t& out, int32_t mode);
    // Set skin: kind and mode; a name sets the picture and the text shadow, none clears both.
    void set_skin(const char16_t* name, int32_t kind, int32_t mode);
    // Use window background "ui/wnd_bg_v1" with a colour.
    void use_wnd_bg(uint32_t c);
    // Use sub-background "ui/sub_bg" (nine-slice, no outsets).
    void use_sub_bg();
    // Use sub-background "ui/sub_bg_k" (nine-slice, no outsets).
    void use_sub_bg_k();
    // Use sub-panel "ui/sub_2_a" (nine-slice, outsets of 2).
    void use_sub_2_a();
    // Use sub-panel "ui/sub_2_k" (nine-slice, outsets of 2).
    void use_sub_2_k();
    // Add image: appends an extra picture.
    void add_img(tex_t* t, int32_t flags, uint32_t color, int32_t tag);
    // Flash: the highlight flash for n half seconds.
    void flash(int32_t n);
    // Play click: "ui_click" with wsx_play_click.
    void play_click();
    // Attach: parent, style and size (bag windows).
    void attach(wnd_t* p, uint32_t s, int32_t nw, int32_t nh);
    // Mouse in view: the mouse lies in view_rect.
    bool mouse_in_view() const;

    // ---- Tree ----
    // Child at: the topmost, deepest created, shown, not transparent window under the point.
    wnd_t* child_at(pt_t p) const;
    // Next focus child: the smallest focus_order above that of after (or 0) and below 1000000000.
    wnd_t* next_focus_child(const wnd_t* after) const;
    // Find child by result code: the first child with it, else the first such descendant.
    wnd_t* find_child_by_result(int32_t code) const;
    // Swap children: exchanges the list places of two children.
    void swap_children(wnd_t* a, wnd_t* b);
    // Find dialog: the nearest dialog ancestor, or none.
    wnd_t* find_dlg() const;
    // Notify: a message from this window about itself.
    bool notify(const ui_msg_t& m);
    // Bubble: offers a message to the ancestors and the scene.
    bool bubble(const ui_msg_t& m);
    // Bubble command: the command chain of the ancestors and the scene.
    void bubble_cmd();
    // Update tree: the per-frame update of the subtree.
    void update_tree();
    // Lay out text: lays the text out and auto-sizes.
    void lay_out_text();
    // Lay out text and notify: the same, then on_text_laid_out.
    void lay_out_text_and_notify();
    // Append text: the text grown by `more` and laid out at once (only from its last line on where
    // the layout allows), as set_text with relayout would; avail_size must not depend on the text.
    // With own_line, a line break goes first when the text is not empty and does not end in one.
    void append_text(const Str& more, bool own_line = false);
    // Text settings: the text object's size-to-fit and margins from the window; the text colour.
    uint32_t text_settings();
    // Auto size: resizes in the automatic directions to the content; false without them.
    bool auto_size(sz_t content);
    // Set text (convenience): a wide literal.
    void set_text(const char16_t* t, bool relayout) { set_text(Str(t), relayout); }

private:
    friend void wnd_link_child(wnd_t* p, wnd_t* c);
    friend void wnd_unlink_child(wnd_t* p, wnd_t* c);
    friend void wnd_mark_dying(wnd_t* w);
    friend void ui_destroy_wnd(wnd_t* w);
    friend void lay_out_in_parent(wnd_t* w);
    // Lays out a list of this window's children (the children layout and lay_out_in_parent).
    void layout_list(const std::vector<wnd_t*>& list);
    // Applies a new absolute position; moves the children along when asked.
    void place_abs(int32_t nx, int32_t ny, bool with_children);

    bool dying_ = false;            // destroyed, waiting to be freed
    std::vector<wnd_t*> held_;      // children with ws_unlinked: they hold this window as parent
    bool kids_unsorted_ = false;    // a z-order or place in `children` changed since the last sort
};

// ---- Registry and factories ----

// UI add window: the registry takes the window; returns it.
wnd_t* ui_add_wnd(std::unique_ptr<wnd_t> w);
// UI destroy window: 0xA029 through notify, unlinked, out of the registry, freed (later when a
// handler may still be running). Its registered children, linked or not (ws_unlinked), go with
// it; the others are let go of (their parent cleared).
void ui_destroy_wnd(wnd_t* w);
// UI destroy all: 0xA029 to every registered window, then all of them freed.
void ui_destroy_all();
// UI window registered: the registry owns the window.
bool ui_wnd_registered(const wnd_t* w);
// UI window count: registered windows.
size_t ui_wnd_count();
// UI setup window: each non-zero argument applied: style, id, value, picture, parent, rectangle
// (pass ui_desktop_wnd() for the desktop; none leaves the parent alone).
void ui_setup_wnd(wnd_t* w, uint32_t style, wnd_t* parent, const rect_t* r, int32_t id, intptr_t value,
                  const char16_t* img_name);
// UI setup window extended: the same, the extended style applied last.
void ui_setup_wnd_ex(wnd_t* w, uint32_t ex, uint32_t style, wnd_t* parent, const rect_t* r, int32_t id,
                     intptr_t value, const char16_t* img_name);
// UI new window: a plain window, not yet registered.
std::unique_ptr<wnd_t> ui_new_wnd();
// UI create and register: create, then the registry takes it.
template <class T>
T* ui_create_reg(std::unique_ptr<T> w)
{
    T* raw = w.get();
    if (!raw)
        return nullptr;
    raw->create();
    ui_add_wnd(std::move(w));
    return raw;
}
// UI new window extended: set up, created and registered.
template <class T>
T* ui_new_wnd_ex(std::unique_ptr<T> w, uint32_t ex, uint32_t style, wnd_t* parent, const rect_t* r, int32_t id,
                 intptr_t value, const char16_t* img_name)
{
    if (!w)
        return nullptr;
    ui_setup_wnd_ex(w.get(), ex, style, parent, r, id, value, img_name);
    return ui_create_reg(std::move(w));
}

// The desktop root: never registered, never painted itself.
wnd_t& ui_desktop_wnd();

// ---- Layout and painting helpers ----

// Align in rectangle: places the window by alignment flags in the rectangle less the margins.
void align_in_rect(wnd_t* w, const rect_t& r, int32_t flags, const sides_t& m);
// Align to window: the same against another window's rectangle.
void align_to_wnd(wnd_t* w, const wnd_t* other, int32_t flags, const sides_t& m);
// Align on screen: the same against the desktop's rectangle.
void align_on_screen(wnd_t* w, int32_t flags, const sides_t& m);
// Lay out in parent: the children layout of the parent for this one window.
void lay_out_in_parent(wnd_t* w);
// Paint children: created, shown children by ascending z-order (equal z in list order).
void paint_children(wnd_t* w);

// Text with int: the text followed by n in "%d" form.
Str text_with_int(const Str& text, int32_t n);
