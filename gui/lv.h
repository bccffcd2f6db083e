// List view: the one list control. A scrolling titled window holding an ordered vector of items
// shown as a vertical list of rows, one horizontal row, or a wrapped grid; it tracks the hot item,
// selects and marks by each item's selection mode, toggles checks, repeats held presses and
// reports everything to its owner as UI messages.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "gui/title_wnd.h"

class lv_t;

// List style bits (read from class_ex_style | ex_style unless marked "ex_style alone").
inline constexpr uint32_t lvs_odd_rows = 0x1;          // shade every odd row
inline constexpr uint32_t lvs_odd_cols = 0x2;          // shade every odd column
inline constexpr uint32_t lvs_row_lines = 0x4;         // a horizontal line per row
inline constexpr uint32_t lvs_col_lines = 0x8;         // a vertical line per column
inline constexpr uint32_t lvs_hrow = 0x10;             // one horizontal row of items
inline constexpr uint32_t lvs_vlist = 0x20;            // one vertical column of rows
inline constexpr uint32_t lvs_owner_cols = 0x40;       // columns drawn by the owner
inline constexpr uint32_t lvs_not_owner = 0x80;        // the list does not own its items
inline constexpr uint32_t lvs_unmark_again = 0x100;    // mode 0: a second press unmarks
inline constexpr uint32_t lvs_checks = 0x200;          // items have a check box
inline constexpr uint32_t lvs_checks_ro = 0x400;       // check boxes cannot be toggled
inline constexpr uint32_t lvs_item_btns = 0x800;       // items have item buttons
inline constexpr uint32_t lvs_click_checks = 0x1000;   // a press or click toggles the check
inline constexpr uint32_t lvs_keep_mark = 0x2000;      // mode 0: a press never unmarks
inline constexpr uint32_t lvs_vbar = 0x4000;           // fit_to_items fits the height
inline constexpr uint32_t lvs_no_sel_look = 0x10000;   // no selection or hot highlighting
inline constexpr uint32_t lvs_tip_on_icon = 0x20000;   // tooltips only over the icon (ex_style alone)
inline constexpr uint32_t lvs_keep_prev_sel = 0x40000; // mode 1 keeps the previous selection
inline constexpr uint32_t lvs_dis_active = 0x80000;    // disabled items stay active (ex_style alone)
inline constexpr uint32_t lvs_chk_frame = 0x100000;    // checked items get the check frame (ex_style alone)
inline constexpr uint32_t lvs_right_btn = 0x1000000;   // the right button acts too (ex_style alone)
inline constexpr uint32_t lvs_click_snd = 0x2000000;   // a click plays "ui_click"
inline constexpr uint32_t lvs_btn_repeat = 0x4000000;  // item buttons repeat while held
inline constexpr uint32_t lvs_no_captions = 0x10000000;  // icon-only items
inline constexpr uint32_t lvs_owner_laid = 0x20000000;   // items laid out by the owner into textures
inline constexpr uint32_t lvs_caption_all = 0x40000000;  // the caption covers the inner rectangle

// Item flag bits.
inline constexpr uint32_t lif_sep = 0x1;            // separator
inline constexpr uint32_t lif_sep_l = 0x2;          // separator picture at the left edge
inline constexpr uint32_t lif_sep_r = 0x4;          // at the right edge
inline constexpr uint32_t lif_sep_t = 0x8;          // at the top edge
inline constexpr uint32_t lif_sep_b = 0x10;         // at the bottom edge
inline constexpr uint32_t lif_hdr = 0x20;           // header or title item
inline constexpr uint32_t lif_label = 0x40;         // label item
inline constexpr uint32_t lif_disabled = 0x100;     // greyed, not selectable
inline constexpr uint32_t lif_never_hot = 0x200;    // never hot
inline constexpr uint32_t lif_hidden = 0x400;       // not drawn, keeps its place
inline constexpr uint32_t lif_marked = 0x800;       // marked (selected)
inline constexpr uint32_t lif_repeat = 0x1000;      // a held press on a command item repeats
inline constexpr uint32_t lif_checked = 0x10000;    // checked
inline constexpr uint32_t lif_no_check = 0x20000;   // no check box
inline constexpr uint32_t lif_check_grey = 0x40000; // check box greyed
inline constexpr uint32_t lif_unselectable = 0x561; // the flags that refuse selection
// Item button b hidden / disabled.
constexpr uint32_t lif_btn_hidden(int b) { return 0x100000u << b; }
constexpr uint32_t lif_btn_disabled(int b) { return 0x1000000u << b; }

// Item part indices of item_parts: 0-3 the buttons, then these.
inline constexpr int lip_check = 4;    // the check box
inline constexpr int lip_icon = 5;     // the icon
inline constexpr int lip_caption = 7;  // the caption
inline constexpr int lip_item = 8;     // the whole item

// List attachment: an owner's object attached to an item and deleted with it.
struct li_attach_t {
    virtual ~li_attach_t() = default;
};

// List item (also the menu item and the tab).
class li_t {
public:
    mtxt_t txt;                 // the caption as mark-up
    Str tip;                    // tooltip text
    tex_t* icon = nullptr;      // icon picture (image cache)
    uint32_t icon_arg = 0;      // icon colour (0: the list's tint)
    uint32_t flags = 0;         // lif_* bits
    int32_t indent = 0;         // indent level
    int32_t group = 0;          // radio group (0: check box)
    int32_t key = 0;            // shortcut key code (0: none)
    int32_t sel_mode = 0;       // selection mode
    int32_t value = 0;          // id or value
    Str text2;                  // a second text for owners
    void* data = nullptr;       // owner's user data (not owned)
    uint32_t bg_color = 0;      // own background colour (0: none)
    std::unique_ptr<tex_t> tex; // owner-laid-out texture
    std::vector<std::unique_ptr<li_attach_t>> attach;  // attached objects

    li_t();
    virtual ~li_t();
    // Set icon: the picture by name (null clears it) and its colour.
    void set_icon(const char16_t* name, const uint32_t* colour);
    // Set check: on sets checked and shows the box; off clears it and hides the box.
    void set_check(bool on);
    // Caption text.
    const Str& caption() const { return txt.text(); }
    // Is marked / checked / disabled.
    bool marked() const { return flags & lif_marked; }
    bool checked() const { return flags & lif_checked; }
    bool disabled() const { return flags & lif_disabled; }
};

// Item button: one button shared by all items.
struct item_btn_t {
    tex_t* pic = nullptr;  // picture
    uint32_t color = 0;    // tint (0: white)
    Str tip;               // tooltip text
};

// List layout record: gaps between items.
struct lv_lay_t {
    lv_t* owner = nullptr;  // the list
    int32_t gap_x = 0;      // horizontal gap
    int32_t gap_y = 0;      // vertical gap
};

// Draw callback: owner drawing of an item's content; non-zero when it drew it.
using lv_draw_cb = int (*)(lv_t* list, li_t* item, int32_t index, const rect_t& inner);

// Global list state: the last item added, the kept selection, skipping unselectable items.
extern li_t* lv_last_added;
extern int32_t lv_kept_sel;
extern bool lv_skip_unsel;
// List item died: every global that named the item forgets it (lists and menus call it).
void lv_forget_item(const li_t* it);
// List add forget hook: another holder of item pointers asks to hear when an item dies.
void lv_add_forget_hook(void (*fn)(const li_t*));

// Item parts: nine rectangles.
using li_parts_t = std::array<rect_t, 9>;

// List view.
class lv_t : public title_wnd_t {
public:
    int32_t sel_mode = 0;              // selection mode of new items
    std::vector<li_t*> items;          // items in display order (owned unless 0x80)
    int32_t hover = -1;                // item under the mouse
    int32_t hot = -1;                  // hot item
    int32_t chk_hot = -1;              // item whose check box is under the mouse
    int32_t btn_hot = -1;              // item whose button is under the mouse
    int32_t btn_hot_idx = -1;          // which button
    int32_t pressed = -1;              // command item pressed, awaiting release
    int32_t clicked = -1;              // last item clicked
    int32_t sel = -1;                  // selected item
    int32_t keep_row = -1;             // row a resize scrolls back into view
    int32_t hilite = -1;               // item drawn with the hot frame
    int32_t chk_size = 16;             // check box size
    int32_t icon_gap = 4;              // gap between icon and caption
    std::vector<item_btn_t> btns;      // item buttons
    int32_t btn_size = 16;             // item button size
    int32_t btn_kind = 0;              // button picture state layout
    int32_t btn_skin_mode = 0;         // button skin draw mode
    int32_t btns_on_hot = 0;           // buttons on the hot item only
    int32_t item_w = 40;               // item width
    int32_t item_h = 40;               // item height
    int32_t inset_l = 4;               // inner margins of every item
    int32_t inset_r = 4;
    int32_t inset_t = 4;
    int32_t inset_b = 4;
    int32_t tint_bg = 0;               // tint bg_skin with the item's colour
    tex_t* bg_skin = nullptr;          // behind every item
    tex_t* sel_bg_skin = nullptr;      // behind a selected item
    tex_t* sel_frame_skin = nullptr;   // frame of a selected item
    tex_t* hot_frame_skin = nullptr;   // highlight of the hot item
    tex_t* dis_skin = nullptr;         // over a disabled item
    tex_t* icon_bg_skin = nullptr;     // under the icon
    tex_t* icon_fg_skin = nullptr;     // over the icon
    int32_t skin_mode = 0;             // draw mode of these pictures
    int32_t skin_flags = 0;            // their draw flags
    int32_t icon_align = 0x300;        // icon alignment
    int32_t frame_w = 1;               // selected frame width
    int32_t indent_w = 16;             // pixels per indent level
    uint32_t icon_dis_tint = 0;        // disabled icon tint (0: halved)
    uint32_t spare_colors[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};  // for derived lists
    uint32_t icon_tint = 0xFFFFFFFF;   // icon tint
    uint32_t icon_tint_sel = 0xFFFFFFFF;  // selected icon tint
    uint32_t sel_bg_color = 0xFFFF8C00;   // selected background fill
    uint32_t sel_frame_color = 0;      // selected frame colour
    uint32_t hot_frame_color = 0x22FFFFFF;  // hot fill
    int32_t sep_skin = 0;              // separators in grids use "ui/sep_v"
    uint32_t def_bg_color = 0;         // every item's background (0: none)
    uint32_t def_border_color = 0;     // every item's border (0: none)
    int32_t grid_cols = 0;             // fixed grid columns
    int32_t grid_rows = 0;             // fixed grid rows
    std::vector<int32_t> col_spec{-1}; // column widths (-1: a share of the rest)
    std::vector<int32_t> col_w;        // computed column widths
    std::vector<int32_t> col_aux{0};   // kept for derived lists
    lv_draw_cb draw_cb = nullptr;      // owner drawing
    std::unique_ptr<lv_lay_t> lay;     // gaps

    lv_t();
    ~lv_t() override;

    // ---- Window slots ----
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Dispatch: the window base's held-button repeat shares the item-button repeat bit; a list
    // repeats its item buttons itself and never the window command.
    bool dispatch(const ui_msg_t& m) override;
    void draw_imgs() override;
    bool is_list() const override { return true; }
    // Text: every caption followed by "\n".
    Str text() const override;
    // Refresh: the layout.
    void refresh() override;
    // Fit content: client size content_w by the height of all rows.
    void fit_content() override;
    void on_aligned() override { refresh(); }
    void draw_drag_src() override;
    void draw_drop_tgt() override;
    sz_t content_size() const override { return extent_; }
    // Step y: one row.
    int32_t step_y() const override { return item_h + lay->gap_y; }

    // ---- List slots ----
    // Select: by the item's selection mode; the new sel or -1.
    virtual int32_t select(int32_t index);
    virtual void draw_item_btns(li_t* it, int32_t index, const rect_t& r, const rect_t& inner);
    virtual void item_bg_color(uint32_t& out, li_t* it, int32_t index);
    virtual void item_border_color(uint32_t& out, li_t* it, int32_t index);
    virtual void item_parts(int32_t index, li_parts_t& out);
    virtual void on_mouse(const ui_msg_t& m);
    virtual void draw_item(li_t* it, int32_t index, const rect_t& r, const rect_t& inner);
    virtual void draw_item_bg(li_t* it, int32_t index, const rect_t& r, const rect_t& inner);
    virtual void fill_rect(const rect_t& r, uint32_t colour);
    virtual void draw_item_icon(li_t* it, int32_t index, const rect_t& r, const rect_t& inner);
    virtual void draw_item_extra(li_t* it, int32_t index, const rect_t& r, const rect_t& inner, int32_t arg);
    virtual void draw_check(li_t* it, int32_t index, const rect_t& r);
    // Is selectable: false for -1 or an item with lif_unselectable flags.
    virtual bool is_selectable(int32_t index) const;
    // Layout item: owner drawing into the item's texture.
    virtual void layout_item(li_t* it, int32_t index, const rect_t& r);
    // Content width: the widest caption and the parts beside it.
    virtual int32_t content_w() const;
    virtual void on_drag_msg(const ui_msg_t& m);
    virtual void drag_start();
    virtual void drag_over();
    virtual void on_drop();
    virtual bool can_drag(int32_t index, li_t* it);
    virtual void begin_drag(int32_t index, li_t* it);
    virtual void swap_items(int32_t a, int32_t b);
    // Item text: the item's tooltip text.
    virtual void item_text(Str& out, li_t* it, int32_t index);

    // ---- Item management ----
    li_t* add_item(const Str& caption, const Str& tip, tex_t* icon, uint32_t flags, int32_t value, void* data,
                   const uint32_t* bg);
    li_t* append_item(li_t* it);
    li_t* add_hdr(const Str& text);
    li_t* add_color_hdr(const Str& text, uint32_t colour);
    void add_btn(tex_t* pic, const uint32_t* colour, const Str& tip);
    // Add plus/minus buttons: two 32-pixel repeating buttons.
    void add_pm_btns();
    void clear();
    void clear_quiet();
    void save_sel_clear();
    void end_refill();
    void remove_item(int32_t index);
    void remove_items(const std::vector<int32_t>& indices);
    void set_items(const std::vector<li_t*>& v);
    void fill_grid(int32_t cols, int32_t rows);
    void add_data_items(const std::vector<void*>& v);
    void add_text_items(const std::vector<std::pair<Str, Str>>& v);
    void add_text_value_items(const std::vector<Str>& texts, const std::vector<int32_t>& values);
    void add_text_data_items(const std::vector<Str>& texts, const std::vector<intptr_t>& data);
    void resize_items(int32_t n);
    void number_items();

    // ---- Queries and bulk changes ----
    li_t* item_at(int32_t index) const;
    bool is_valid(int32_t index) const { return index >= 0 && index < count(); }
    int32_t count() const { return int32_t(items.size()); }
    int32_t find_value(int32_t value) const;
    int32_t select_value(int32_t value);
    int32_t select_first();
    std::vector<int32_t> checked_indices() const;
    std::vector<int32_t> checked_values() const;
    std::vector<li_t*> checked_items() const;
    int32_t count_checked() const;
    void set_all_checks(bool on);
    std::vector<int32_t> marked_indices() const;
    uint64_t marked_mask() const;
    int32_t marked_values_or() const;
    void mark_by_mask(uint32_t mask);
    void marks_to_mask(uint32_t& mask) const;
    void mark_by_index_mask(uint64_t mask);
    void clear_marks();
    void unmark_modes(uint32_t mask);
    void enable_all(bool on);
    void enable_only(bool on, int32_t index);
    void enable_value(int32_t value, bool on);
    void enable_values(const std::vector<int32_t>& values, bool on);
    void enable_in(const std::vector<int32_t>& values, bool on);
    void set_hot(int32_t index);
    void ensure_row_visible(int32_t row);
    void toggle_check(int32_t index);
    void click_item(int32_t index, int32_t kind);

    // ---- Sizes ----
    void set_item_size(int32_t w, int32_t h) { item_w = w, item_h = h; }
    void set_item_gap(int32_t gx, int32_t gy) { lay->gap_x = gx, lay->gap_y = gy; }
    int32_t rows_height(int32_t n) const;
    int32_t cols_width(int32_t n) const;
    sz_t grid_size(int32_t cols, int32_t rows) const { return {cols_width(cols), rows_height(rows)}; }
    void fit_rows(int32_t n);
    void fit_cols(int32_t n);
    int32_t cols_fitting() const;
    int32_t rows_fitting() const;
    rect_t inner_rect(const rect_t& r) const;
    rect_t grid_row_rect(int32_t row) const;
    rect_t item_rect(int32_t index) const;
    rect_t part_rect(int32_t index, int part);
    int32_t hit_test(int32_t px, int32_t py, int* part);
    void fit_to_items(int32_t index);
    void layout_items();
    void relayout_item(int32_t index);
    // Per row: the items in one row of a grid (at least 1).
    int32_t per_row() const;

    // ---- Drawing helpers ----
    void draw_item_frame(int32_t index, const rect_t& r);
    void draw_sel_frame(const rect_t& r);
    void draw_content(li_t* it, int32_t index, const rect_t& r, const rect_t& inner);
    void draw_table();
    // Item tooltip: fills the tooltip record; true when handled.
    bool item_tooltip();
    void fill_xywh(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) { fill_rect({x, y, w, h}, colour); }

    // List style (class_ex_style | ex_style) and the bits read from ex_style alone.
    uint32_t lstyle() const { return class_ex_style | ex_style | held_ls_; }
    bool has_ls(uint32_t bit) const { return lstyle() & bit; }
    bool has_ls_own(uint32_t bit) const { return ex_style & bit; }
    // Is vertical / horizontal / grid.
    bool is_vertical() const { return has_ls(lvs_vlist); }
    bool is_horizontal() const { return !is_vertical() && has_ls(lvs_hrow); }

protected:
    // Deletes an item with its attachments unless the list does not own it.
    void kill_item(li_t* it);
    // After removals: the rule that moves sel and hot past the index removed.
    void after_removal(int32_t index);
    // Hover tracking on the frame update and on a button message, from the mouse's place now.
    void track_hover();
    // Checks, item buttons and the idle repeats.
    void on_checks_btns(const ui_msg_t& m);
    // Shortcut keys on a key release.
    void on_key_up(const ui_msg_t& m);
    // Selectable for hover: disabled items count with lvs_dis_active.
    bool active_item(int32_t index) const;

    sz_t extent_{0, 0};    // the scroll extent
    int32_t drag_src_ = -1;  // index of the dragged item
    uint32_t held_ls_ = 0;   // list bits set aside while the window base sees the message
};

// Selectable by flags: the selection refusal rule shared by select and hover.
bool lv_item_refused(const li_t* it, bool dis_active);
// Repeat state of item presses and item buttons (tests reset it).
void lv_repeat_reset();

// ---- Factories and presets ----
lv_t* ui_new_lv(wnd_t* parent, const Str* title, uint32_t style, int32_t width, uint32_t list_style);
lv_t* ui_new_dsc_lv(wnd_t* parent);
void use_std_skin(lv_t* lv, int32_t title_h);
void set_item_layout(lv_t* lv, sz_t content, int32_t l, int32_t r, int32_t t, int32_t b, int32_t gap);
void set_icon_preset(lv_t* lv, int32_t icon_size);
void set_size_preset(lv_t* lv, int32_t kind);
void set_frame_skins(lv_t* lv, int32_t w, int32_t h);
li_t* add_item_v(lv_t* lv, int32_t mode, const char16_t* icon, const Str& caption, const Str& tip, int32_t value,
                 uint32_t flags, const Str& text2, void* data);
li_t* add_icon_item(lv_t* lv, const char16_t* icon, const Str& tip, int32_t mode);
li_t* lv_add_ico_li(lv_t* lv, const char16_t* icon, const Str& tip, int32_t value, int32_t group, void* data,
                    int32_t mode);
// Make header: the header mark-up around a text.
Str mk_hdr(const Str& text);
