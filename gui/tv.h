// Tree view: a titled scroll window of text rows in a hierarchy, with expand boxes, optional check
// boxes, a selection and a hover highlight. The owner fills it with nodes, refreshes it, and hears
// the selection (0xA02F), hot row (0xA02E) and check (0xA030) notifications.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gui/title_wnd.h"

struct ti_t;

// Node flags.
inline constexpr uint32_t TI_HIDDEN = 0x400;          // no row of its own (children keep theirs)
inline constexpr uint32_t TI_MARKED = 0x10000;        // the check mark is set
inline constexpr uint32_t TI_NO_CHECK = 0x20000;      // no check box
inline constexpr uint32_t TI_CHECK_OFF = 0x40000;     // check box greyed, not clickable
inline constexpr uint32_t TI_EXPANDED = 0x40000000;   // the children are shown
inline constexpr uint32_t TI_LOCKED = 0x80000000;     // the user cannot move it

// Tree extended style bits.
inline constexpr uint32_t TV_CHECKS = 0x400;   // nodes show check boxes
inline constexpr uint32_t TV_REORDER = 0x800;  // the user may reorder siblings

// Node references accepted wherever a node is taken.
inline constexpr int32_t tv_root = -1;         // the root
inline constexpr int32_t tv_first_top = -2;    // the first top-level node
inline constexpr int32_t tv_last_top = -3;     // the last top-level node
inline constexpr int32_t tv_first_child = -4;  // the given node's first child (also -6)
inline constexpr int32_t tv_last_child = -5;   // the given node's last child (also -7)

// Item parts of item_rect and hit_test.
inline constexpr int32_t tvp_expand = 0;  // the expand box
inline constexpr int32_t tvp_check = 4;   // the check box
inline constexpr int32_t tvp_text = 6;    // the text
inline constexpr int32_t tvp_row = 8;     // the whole row

// Node info: where refresh put the node.
struct ti_info_t {
    ti_t* parent = nullptr;  // parent (the root for top-level nodes)
    int32_t depth = 0;       // 0 for top-level nodes
    int32_t row = -1;        // depth-first number over all nodes
    int32_t vis_row = -1;    // number among the rows on screen (-1: no row)
};

// Tree node, owned by its tree.
struct ti_t {
    mtxt_t txt;                       // the laid-out text
    uint32_t flags = 0;               // TI_* bits
    int32_t id = 0;                   // the owner's value
    void* data = nullptr;             // the owner's pointer (not owned)
    int32_t indent = 0;               // extra indentation in 16-pixel steps
    std::vector<ti_t*> children;      // children in display order (owned by the tree)
    std::unique_ptr<ti_info_t> info = std::make_unique<ti_info_t>();  // placement

    // Visible row: -1 without a row.
    int32_t vis_row() const { return info->vis_row; }
    // Has a child without TI_HIDDEN: the node gets an expand box.
    bool has_shown_child() const;
};

// Node reference: a node, or one of the tv_* reference codes.
struct ti_ref_t {
    ti_t* node = nullptr;  // the node itself (code 0)
    int32_t code = 0;      // reference code (0: the node)
    ti_ref_t(ti_t* n) : node(n) {}
    ti_ref_t(int32_t c) : code(c) {}
};

// Tree rows: the numbering refresh makes.
struct tv_rows_t {
    std::vector<ti_t*> all;    // every node, depth first
    std::vector<ti_t*> shown;  // the nodes that have a row
    int32_t all_n = -1;        // last depth-first number given
    int32_t shown_n = -1;      // last row number given
};

// Node filter: the owner's test of a node during a walk.
using ti_fn = std::function<bool(ti_t*)>;

// Tree view.
class tv_t : public title_wnd_t {
public:
    ti_t root;                 // never shown; its children are the top-level nodes
    ti_t* sel = nullptr;       // the selected node
    ti_t* hot = nullptr;       // the node whose row is under the mouse
    ti_t* hot_exp = nullptr;   // the node whose expand box is under the mouse
    ti_t* hot_chk = nullptr;   // the node whose check box is under the mouse
    int32_t row_h = 24;        // row height
    std::unique_ptr<tv_rows_t> rows = std::make_unique<tv_rows_t>();  // numbering

    tv_t();
    ~tv_t() override;

    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Draw images: the rows in place of the window picture.
    void draw_imgs() override { draw_items(); }
    bool is_list() const override { return true; }
    // Text: the top-level nodes' texts, each followed by a line break.
    Str text() const override;
    // Refresh: numbers the nodes, sets the scroll extent, marks the window live.
    void refresh() override;
    // Fit content: 200 wide, as high as the rows.
    void fit_content() override;
    // Step y: one row.
    int32_t step_y() const override { return row_h; }

    // Draw items: expand boxes, check boxes, texts, then the selection and hot frames.
    void draw_items();

    // ---- Building ----
    // Add node: laid out in the tree's font and colour; parent -1 is the root; position -5
    // appends, else the new node goes right after that child. No refresh.
    ti_t* add_node(const Str& text, uint32_t flags, int32_t id, void* data, uint32_t colour, int32_t indent,
                   ti_ref_t parent, ti_ref_t position);
    // Set node text: lays the text out again.
    void set_node_text(ti_ref_t node, const Str& text, int32_t font, uint32_t colour);
    // Clear: every node goes; sel and the hot nodes become null (no refresh).
    void clear();

    // ---- State changes (refresh when live) ----
    // Expand: mode 0 expands, 1 collapses, 2 toggles; a selection that loses its row moves here.
    void expand(ti_ref_t node, int32_t mode);
    // Toggle: expand with mode 2.
    void toggle(ti_ref_t node) { expand(node, 2); }
    // Set expanded: only for nodes with a child that is not hidden.
    void set_expanded(ti_ref_t node, bool on);
    // Expand top: every top-level node expanded (no refresh).
    void expand_top();
    // Reveal: a node without a row gets its ancestors expanded.
    void reveal(ti_ref_t node);
    // Show node: clears or sets TI_HIDDEN.
    void show_node(ti_ref_t node, bool show);
    // Toggle check: flips TI_MARKED.
    void toggle_check(ti_ref_t node);
    // Click check: with TV_CHECKS on a clickable box, flips the mark and notifies 0xA030.
    bool click_check(ti_ref_t node);
    // Select: never the root; a node without a row is revealed; notifies 0xA02F (cause) on change.
    void select(ti_ref_t node, int32_t cause);
    // Scroll to: reveals the node and scrolls its row to the top.
    void scroll_to(ti_ref_t node);
    // Move node: bit 0x4 keeps it in its old list, 0x2 appends to the target, else before the
    // target (after it with 0x1). No refresh.
    void move_node(ti_ref_t node, ti_ref_t target, uint32_t how);

    // ---- Queries ----
    // Resolve: a reference to a node (relative codes count from base), null when none.
    ti_t* resolve(ti_ref_t r, ti_t* base = nullptr) const;
    // Walk: the function over the node's children, then (recursive) over each child's subtree.
    bool walk(ti_ref_t node, const ti_fn& fn, bool recursive);
    // Child at: the index-th child, null when out of range.
    ti_t* child_at(int32_t index, ti_ref_t node) const;
    // Next / previous visible: keyboard order through expanded nodes.
    ti_t* next_visible(ti_ref_t node) const;
    ti_t* prev_visible(ti_ref_t node) const;
    // Next / previous sibling, null at the ends.
    ti_t* next_sibling(ti_ref_t node) const;
    ti_t* prev_sibling(ti_ref_t node) const;
    // Item rect: a part of a node's row (empty for a node without a row).
    rect_t item_rect(ti_ref_t node, int32_t part) const;
    // Hit test: the node whose row holds the point, with the part hit.
    ti_t* hit_test(pt_t p, int32_t* part) const;
    // Top visible: the first row whose top lies in the view.
    ti_t* top_visible() const;
    // Row in view: the node's row overlaps the view.
    bool row_in_view(ti_ref_t node) const;

private:
    // Flatten: numbers a node's children depth first.
    void flatten(ti_t* n, bool shown, int32_t depth);
    // Refresh if live.
    void refresh_live();
    // Lays a node's text out in a font and colour.
    void lay_out(ti_t* n, const Str& text, int32_t fnt, uint32_t colour);
    // Key press with a selection; true when handled.
    bool on_key(const ui_msg_t& m);
    // Per-frame hover tracking.
    void track_hot();
    // Keeps a selection that lost its row on the node that hid it.
    void fix_sel(ti_t* n);
    // Parent of a node as the list it lives in (null for the root).
    static ti_t* parent_of(const ti_t* n) { return n ? n->info->parent : nullptr; }

    std::vector<std::unique_ptr<ti_t>> nodes_;  // every node the tree owns
};

// Tree setup title: the title height when positive, margins of 8 and the sub-background skin.
void tv_setup_title(tv_t* tree, int32_t title_h);
// Count marked: the nodes with TI_MARKED.
int32_t count_marked(const std::vector<ti_t*>& nodes);
