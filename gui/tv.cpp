// Tree view: building, numbering, state changes, geometry, drawing and input.
#include "gui/tv.h"

#include <algorithm>

#include "app/draw.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "base/snippet.h"
#include "gui/wnd_seams.h"

namespace tv_cpp {

constexpr int32_t tv_step = 16;            // indentation step and box side
constexpr uint32_t tv_grey = 0xFF808080;   // greyed check box
constexpr uint32_t tv_white = 0xFFFFFFFF;  // check box
constexpr int32_t tv_no_limit = 1000000000; // text width without a limit
// Shift and Alt bits of a key message's modifier state (Ctrl: ui_kmod_ctrl).
constexpr uint32_t kmod_shift = 0x0003, kmod_alt = 0x0300;

// The tree's pictures, loaded once per image epoch.
struct tv_pics_t {
    uint32_t epoch = 0xFFFFFFFF;  // image epoch they were loaded in
    tex_t* open = nullptr;        // "ico/node_open"
    tex_t* close = nullptr;       // "ico/node_close"
    tex_t* chk0 = nullptr;        // "ico/_s_chk_16_0"
    tex_t* chk1 = nullptr;        // "ico/_s_chk_16_1"
    tex_t* sel = nullptr;         // "ui/li_512x64_bdr_sel"
    tex_t* hot = nullptr;         // "ui/li_512x64_bdr_hot"
};
// The first call loads the pictures and later calls reuse them until img_cache_epoch() changes,
// when all six are fetched again. The pointers belong to one epoch, so take them through this
// function at each draw and do not keep them.
tv_pics_t& tv_pics()
{
    static tv_pics_t p;
    if (p.epoch != img_cache_epoch()) {
        p.epoch = img_cache_epoch();
        p.open = texture_if_exists(Str(u"ico/node_open"));
        p.close = texture_if_exists(Str(u"ico/node_close"));
        p.chk0 = texture_if_exists(Str(u"ico/_s_chk_16_0"));
        p.chk1 = texture_if_exists(Str(u"ico/_s_chk_16_1"));
        p.sel = texture_if_exists(Str(u"ui/li_512x64_bdr_sel"));
        p.hot = texture_if_exists(Str(u"ui/li_512x64_bdr_hot"));
    }
    return p;
}

// Index of a node in a list (-1 when absent).
int32_t index_in(const std::vector<ti_t*>& v, const ti_t* n)
{
    auto it = std::find(v.begin(), v.end(), n);
    return it == v.end() ? -1 : int32_t(it - v.begin());
}


}  // namespace tv_cpp

// False for a leaf and also for a node whose children are all hidden; item_rect then gives no
// expand box and set_expanded does nothing.
bool ti_t::has_shown_child() const
{
    return std::any_of(children.begin(), children.end(), [](const ti_t* c) { return !(c->flags & TI_HIDDEN); });
}

tv_t::tv_t()
{
    // next_visible enters a node's children only when this bit is set, so the root needs it for a
    // walk to start there. refresh does not depend on it: it passes shown = true for the top level
    // itself.
    root.flags = TI_EXPANDED;
    // One level above the top-level nodes, which get depth 0. flatten numbers children and not the
    // node it is given, so this value stays.
    root.info->depth = -1;
    font = 3;
}

// nodes_ frees the nodes; the child lists and row lists hold plain pointers and own nothing.
tv_t::~tv_t() = default;

// ---- References ----

ti_t* tv_t::resolve(ti_ref_t r, ti_t* base) const
{
    auto& top = const_cast<ti_t&>(root).children;
    switch (r.code) {
    case 0: return r.node;
    case tv_root: return const_cast<ti_t*>(&root);
    case tv_first_top: return top.empty() ? nullptr : top.front();
    case tv_last_top: return top.empty() ? nullptr : top.back();
    // Child codes need a base. add_node passes the parent and move_node the moved node; other
    // callers here pass none, so these codes give them null.
    case -4:
    case -6: return base && !base->children.empty() ? base->children.front() : nullptr;
    case -5:
    case -7: return base && !base->children.empty() ? base->children.back() : nullptr;
    default: return nullptr;
    }
}

// ---- Building ----

void tv_t::lay_out(ti_t* n, const Str& text, int32_t fnt, uint32_t colour)
{
    n->txt.set_flags(n->txt.flags | mtf_no_break_runs);
    // One line as wide as the text needs.
    n->txt.set_text(text, {tv_cpp::tv_no_limit, row_h}, fnt, &colour, 0);
}

// The returned pointer stays good until clear() or the tree's end, since nodes_ may grow without
// moving the nodes themselves. Null means the parent did not resolve, and then nothing was made.
// The node has row and vis_row -1 until the next refresh numbers it.
ti_t* tv_t::add_node(const Str& text, uint32_t flags, int32_t id, void* data, uint32_t colour, int32_t indent,
                     ti_ref_t parent, ti_ref_t position)
{
    ti_t* p = resolve(parent);
    if (!p)
        return nullptr;
    auto owned = std::make_unique<ti_t>();
    ti_t* n = owned.get();
    n->flags = flags;
    n->id = id;
    n->data = data;
    n->indent = indent;
    n->info->parent = p;
    lay_out(n, text, font, colour);
    nodes_.push_back(std::move(owned));
    // Any position that is not one of the parent's children appends.
    ti_t* after = position.code == tv_last_child ? nullptr : resolve(position, p);
    // A position node from another list is not found and gives -1, which appends. With children A,
    // B, C and position B the index is 1, the insert goes to slot 2 and the list becomes A, B,
    // new, C. So tv_first_child puts the node second, not first.
    int32_t at = after ? tv_cpp::index_in(p->children, after) : -1;
    if (at < 0)
        p->children.push_back(n);
    else
        p->children.insert(p->children.begin() + at + 1, n);
    return n;
}

void tv_t::set_node_text(ti_ref_t node, const Str& text, int32_t fnt, uint32_t colour)
{
    // No renumbering is needed: rows share the height row_h, and item_rect reads the text's width
    // anew at each call, so a check box follows the new text.
    if (ti_t* n = resolve(node); n && n != &root)
        lay_out(n, text, fnt, colour);
}

void tv_t::clear()
{
    // The lists of plain pointers are emptied before nodes_ frees what they point to.
    root.children.clear();
    rows->all.clear();
    rows->shown.clear();
    nodes_.clear();
    // These would otherwise point at freed nodes. The owner gets no UI_SEL_CHG or UI_HOT_CHG for
    // this.
    sel = hot = hot_exp = hot_chk = nullptr;
}

// ---- Numbering ----

void tv_t::flatten(ti_t* n, bool shown, int32_t depth)
{
    // Goes into collapsed and hidden nodes too, so that row counts all nodes and an old vis_row is
    // reset to -1. With A collapsed over A1, followed by B, the row numbers are 0, 1, 2 and the
    // vis_row numbers 0, -1, 1.
    for (ti_t* c : n->children) {
        rows->all.push_back(c);
        c->info->depth = depth;
        c->info->row = ++rows->all_n;
        if ((c->flags & TI_HIDDEN) || !shown) {
            c->info->vis_row = -1;
        } else {
            c->info->vis_row = ++rows->shown_n;
            rows->shown.push_back(c);
        }
        // Only TI_EXPANDED is passed down, not TI_HIDDEN: the children of a hidden but expanded
        // node still get rows.
        flatten(c, shown && (c->flags & TI_EXPANDED), depth + 1);
    }
}

void tv_t::refresh()
{
    rows->all.clear();
    rows->shown.clear();
    // flatten increments before it assigns, so starting at -1 makes the first number 0.
    rows->all_n = rows->shown_n = -1;
    flatten(&root, true, 0);
    int32_t ch = int32_t(rows->shown.size()) * row_h;
    int32_t cw = w - margin.l - margin.r;
    // Rows higher than the inner height leave room for the scroll bar. With h 200 and margins of
    // 8, 184 is free: 7 rows of 24 (168) fit, 8 rows (192) narrow the content.
    if (h - margin.t - margin.b < ch)
        cw -= scroll_bar_px;
    set_extent(cw, ch);
    set_live(true);
}

void tv_t::refresh_live()
{
    // Before the first refresh the state changes just set flags, so a tree can be filled without
    // renumbering at each step.
    if (is_live())
        refresh();
}

// Uses the rows of the last refresh, so refresh first; 10 rows of 24 give a height of 240.
void tv_t::fit_content() { set_client_size(200, int32_t(rows->shown.size()) * row_h); }

Str tv_t::text() const
{
    Str s;
    for (const ti_t* c : root.children) {
        s.append(c->txt.text());
        s.append(u"\n");
    }
    return s;
}

// ---- State changes ----

void tv_t::fix_sel(ti_t* n)
{
    // Reads the numbering, so it must run after refresh_live. The cause is 0 here, where user
    // input passes its message code. For the root, select returns and the selection stays.
    if (sel && sel->vis_row() < 0)
        select(n, 0);
}

void tv_t::expand(ti_ref_t node, int32_t mode)
{
    ti_t* n = resolve(node);
    if (!n)
        return;
    bool open = n->flags & TI_EXPANDED;
    // Mode 2 on an open node fails this test and falls to the next, which clears the bit. Any
    // other mode leaves the bit alone.
    if (mode == 0 || (mode == 2 && !open))
        n->flags |= TI_EXPANDED;
    else if (mode == 1 || mode == 2)
        n->flags &= ~TI_EXPANDED;
    refresh_live();
    fix_sel(n);
}

void tv_t::set_expanded(ti_ref_t node, bool on)
{
    ti_t* n = resolve(node);
    if (!n || !n->has_shown_child())
        return;
    n->flags = on ? (n->flags | TI_EXPANDED) : (n->flags & ~TI_EXPANDED);
    refresh_live();
    fix_sel(n);
}

void tv_t::expand_top()
{
    for (ti_t* c : root.children)
        c->flags |= TI_EXPANDED;
}

void tv_t::reveal(ti_ref_t node)
{
    ti_t* n = resolve(node);
    // The root never has a row, and a node that has one needs nothing opened.
    if (!n || n == &root || n->vis_row() >= 0)
        return;
    // Climbs to the root, whose parent is null. The node's own TI_HIDDEN is left as it is, so a
    // hidden node still has no row afterwards; scroll_to checks for that.
    for (ti_t* p = parent_of(n); p; p = parent_of(p))
        p->flags |= TI_EXPANDED;
    refresh_live();
}

void tv_t::show_node(ti_ref_t node, bool show)
{
    ti_t* n = resolve(node);
    // Returns when the node is already in the wanted state, which is why the flip below can go
    // only the right way.
    if (!n || show == !(n->flags & TI_HIDDEN))
        return;
    n->flags ^= TI_HIDDEN;
    refresh_live();
}

// Sends no notification and ignores TI_NO_CHECK, TI_CHECK_OFF and TV_CHECKS, unlike click_check.
void tv_t::toggle_check(ti_ref_t node)
{
    if (ti_t* n = resolve(node))
        n->flags ^= TI_MARKED;
}

bool tv_t::click_check(ti_ref_t node)
{
    ti_t* n = resolve(node);
    if (!n || n == &root || !has_ex_style(TV_CHECKS) || (n->flags & (TI_NO_CHECK | TI_CHECK_OFF)))
        return false;
    n->flags ^= TI_MARKED;
    // The node travels as an integer, so the receiver has to cast it back to ti_t*.
    notify({UI_CHECK, reinterpret_cast<intptr_t>(n)});
    return true;
}

void tv_t::select(ti_ref_t node, int32_t cause)
{
    ti_t* n = resolve(node);
    // A null node passes and clears the selection.
    if (n == &root)
        return;
    ti_t* prev = sel;
    sel = n;
    if (n && n->vis_row() < 0)
        reveal(n);
    // Sent last, so in a live tree the listener finds sel set and its ancestors already expanded.
    // Selecting the same node again sends nothing.
    if (sel != prev)
        notify({UI_SEL_CHG, cause});
}

void tv_t::scroll_to(ti_ref_t node)
{
    ti_t* n = resolve(node);
    if (!n || n == &root)
        return;
    reveal(n);
    // reveal may have renumbered the rows, so vis_row is read only now; row 5 at height 24 scrolls
    // to 120.
    if (n->vis_row() >= 0)
        scroll_to_y(row_h * n->vis_row());
}

void tv_t::move_node(ti_ref_t node, ti_ref_t target, uint32_t how)
{
    ti_t* n = resolve(node);
    ti_t* t = resolve(target, n);
    if (!n || !t || n == t || n == &root)
        return;
    // A node moved under its own subtree would cut the subtree off the tree.
    for (ti_t* p = t; p; p = parent_of(p))
        if (p == n)
            return;
    // The target is the new parent with 0x2, otherwise its sibling. The root has no parent, so it
    // is a valid target only with 0x2.
    ti_t* np = (how & 0x2) ? t : parent_of(t);
    if (!np)
        return;
    if (!(how & 0x4)) {
        // Must come before info->parent changes, because parent_of(n) has to name the old list.
        auto& old = parent_of(n)->children;
        old.erase(std::remove(old.begin(), old.end(), n), old.end());
    }
    n->info->parent = np;
    if (how & 0x2) {
        np->children.push_back(n);
        return;
    }
    // Looked up after the removal, which may have shifted the target. Moving A after C in A, B, C,
    // D leaves B, C, D, finds C at 1 and inserts at 2, giving B, C, A, D.
    int32_t at = tv_cpp::index_in(np->children, t);
    np->children.insert(np->children.begin() + at + ((how & 0x1) ? 1 : 0), n);
}

// ---- Queries ----

bool tv_t::walk(ti_ref_t node, const ti_fn& fn, bool recursive)
{
    ti_t* n = resolve(node);
    if (!n)
        return true;
    // Children come before grandchildren: A with A1 and B with B1 are visited as A, B, A1, B1. A
    // false from fn ends the whole walk, outer levels included. fn must not add or remove nodes in
    // the list being walked, as that would invalidate the loop.
    for (ti_t* c : n->children)
        if (!fn(c))
            return false;
    if (recursive)
        for (ti_t* c : n->children)
            if (!walk(c, fn, true))
                return false;
    return true;
}

ti_t* tv_t::child_at(int32_t index, ti_ref_t node) const
{
    ti_t* n = resolve(node);
    if (!n || index < 0 || index >= int32_t(n->children.size()))
        return nullptr;
    return n->children[size_t(index)];
}

ti_t* tv_t::next_sibling(ti_ref_t node) const
{
    ti_t* n = resolve(node);
    // parent_of takes null and gives null for the root too, so one test covers both.
    ti_t* p = parent_of(n);
    if (!p)
        return nullptr;
    int32_t i = tv_cpp::index_in(p->children, n);
    return i >= 0 && i + 1 < int32_t(p->children.size()) ? p->children[size_t(i + 1)] : nullptr;
}

ti_t* tv_t::prev_sibling(ti_ref_t node) const
{
    ti_t* n = resolve(node);
    ti_t* p = parent_of(n);
    if (!p)
        return nullptr;
    int32_t i = tv_cpp::index_in(p->children, n);
    return i > 0 ? p->children[size_t(i - 1)] : nullptr;
}

ti_t* tv_t::next_visible(ti_ref_t node) const
{
    ti_t* n = resolve(node);
    if (!n)
        return nullptr;
    if ((n->flags & TI_EXPANDED) && !n->children.empty())
        return n->children.front();
    // Climbs until an ancestor has a later sibling. With A open over A1 and A2, followed by B, A2
    // has none, so A is tried and B is returned; from B the result is null.
    for (ti_t* a = n; a && a != &root; a = parent_of(a))
        if (ti_t* s = next_sibling(a))
            return s;
    return nullptr;
}

ti_t* tv_t::prev_visible(ti_ref_t node) const
{
    ti_t* n = resolve(node);
    ti_t* p = parent_of(n);
    if (!p)
        return nullptr;
    ti_t* s = prev_sibling(n);
    if (!s)
        return p;
    // Goes down to the last open descendant: from B in that tree, the previous sibling A leads to
    // A2. A first child returns its parent, which is the root for the first top-level node.
    while ((s->flags & TI_EXPANDED) && !s->children.empty())
        s = s->children.back();
    return s;
}

rect_t tv_t::item_rect(ti_ref_t node, int32_t part) const
{
    using tv_cpp::tv_step;
    ti_t* n = resolve(node);
    if (!n || n == &root || n->vis_row() < 0)
        return {};
    rect_t c = content_rect();
    // For content at (100, 50), depth 1, no indent and row 2: x0 is 100 + 4 + 16 = 120, y0 is 50 +
    // 48 + 4 = 102, and a 16-pixel box centred in a 24-pixel row starts at 106.
    int32_t x0 = c.x + 4 + (n->info->depth + n->indent) * tv_step;
    int32_t y0 = c.y + n->vis_row() * row_h + 4;
    int32_t box_y = y0 + (row_h - tv_step) / 2;
    const rect_t& tb = n->txt.bounds();
    switch (part) {
    case tvp_expand: return n->has_shown_child() ? rect_t{x0, box_y, tv_step, tv_step} : rect_t{};
    case tvp_check:
        // A TI_CHECK_OFF node keeps its rectangle, so the grey box is drawn and hit, and
        // click_check refuses it.
        if (!has_ex_style(TV_CHECKS) || (n->flags & TI_NO_CHECK))
            return {};
        // The text starts 16 after x0, so 20 leaves a gap of 4 between text and box.
        return {x0 + tb.w + 20, box_y, tv_step, tv_step};
    case tvp_text: return {x0 + tv_step, y0, tb.w, tb.h};
    case tvp_row: return {c.x, y0, c.w, row_h};
    default: return {};
    }
}

ti_t* tv_t::hit_test(pt_t p, int32_t* part) const
{
    // Rows scrolled out of the view still have rectangles, so the point must first lie in the
    // view.
    if (!view_rect().contains(p))
        return nullptr;
    for (ti_t* n : rows->shown) {
        if (!item_rect(n, tvp_row).contains(p))
            continue;
        // The boxes are tested before the row they lie in; a point on the text counts as tvp_row.
        // On a miss part is not written, so the caller must preset it.
        if (part)
            *part = item_rect(n, tvp_expand).contains(p) ? tvp_expand
                    : item_rect(n, tvp_check).contains(p) ? tvp_check
                                                          : tvp_row;
        return n;
    }
    return nullptr;
}

ti_t* tv_t::top_visible() const
{
    int32_t top = view_rect().y;
    // shown runs from top to bottom, so the first match is the topmost; a row cut off at the top
    // is passed over.
    for (ti_t* n : rows->shown)
        if (item_rect(n, tvp_row).y >= top)
            return n;
    return nullptr;
}

bool tv_t::row_in_view(ti_ref_t node) const
{
    ti_t* n = resolve(node);
    if (!n || n == &root || n->vis_row() < 0)
        return false;
    // The row's span and the view compared on the screen (the content scrolls under the view).
    rect_t v = view_rect();
    int32_t top = content_rect().y + row_h * n->vis_row();
    // Touching edges do not count: in a view from 100, a row from 76 to 100 is out and one from 77
    // to 101 is in.
    return top < v.y + v.h && top + row_h > v.y;
}

int32_t count_marked(const std::vector<ti_t*>& nodes)
{
    return int32_t(std::count_if(nodes.begin(), nodes.end(), [](const ti_t* n) { return n && (n->flags & TI_MARKED); }));
}

void tv_setup_title(tv_t* tree, int32_t title_h)
{
    if (!tree)
        return;
    if (title_h > 0)
        tree->set_title_size(title_h);
    tree->set_margins(8, 8, 8, 8);
    tree->use_sub_bg();
}

// ---- Drawing ----

void tv_t::draw_items()
{
    using namespace tv_cpp;
    if (root.children.empty())
        return;
    tv_pics_t& pics = tv_pics();
    bool checks = has_ex_style(TV_CHECKS);
    for (ti_t* n : rows->shown) {
        if (n->has_shown_child())
            draw_tex((n->flags & TI_EXPANDED) ? pics.open : pics.close, item_rect(n, tvp_expand));
        if (checks && !(n->flags & TI_NO_CHECK))
            draw_tex_tinted((n->flags & TI_MARKED) ? pics.chk1 : pics.chk0,
                            (n->flags & TI_CHECK_OFF) ? tv_grey : tv_white, item_rect(n, tvp_check));
        rect_t t = item_rect(n, tvp_text);
        n->txt.draw_at(t.x, t.y);
    }
    // Drawn after the loop so that the frames lie over the texts, the hot frame on top.
    if (sel && sel->vis_row() >= 0)
        draw_tex(pics.sel, item_rect(sel, tvp_row));
    if (!scroll_drag_active && hot && hot->vis_row() >= 0)
        draw_tex(pics.hot, item_rect(hot, tvp_row));
}

// ---- Input ----

void tv_t::track_hot()
{
    // hit_test leaves part alone on a miss, and -1 matches none of the parts.
    int32_t part = -1;
    ti_t* n = hit_test(mouse_logical_pos(), &part);
    ti_t* old = hot;
    hot = part == tvp_row ? n : nullptr;
    hot_exp = part == tvp_expand ? n : nullptr;
    hot_chk = part == tvp_check ? n : nullptr;
    if (!n)
        hot = hot_exp = hot_chk = nullptr;
    // Tells of row changes only: moving from a row's text to its check box reports the row as
    // left, with a null new node.
    if (hot != old && is_live())
        notify({UI_HOT_CHG, reinterpret_cast<intptr_t>(old), reinterpret_cast<intptr_t>(hot)});
}

// Needs a selection, which on_msg checks. True ends the message; false lets title_wnd_t handle the
// key as well, even if the selection moved.
bool tv_t::on_key(const ui_msg_t& m)
{
    using namespace tv_cpp;
    const int32_t key = int32_t(m.a1);
    // The modifiers the key went down with count as well as those held now: keys typed fast come
    // in one batch, and Alt may be up again by the time its Left is read.
    const uint32_t mods = uint32_t(m.a2);
    const bool ctrl = (ui_ctrl_down() || (mods & ui_kmod_ctrl)) && !ui_shift_down() && !ui_alt_down() &&
                      !(mods & (kmod_shift | kmod_alt));
    const bool plain = !ui_any_mod_down() && !(mods & (kmod_shift | ui_kmod_ctrl | kmod_alt));
    const bool may_move = has_ex_style(TV_REORDER) && !(sel->flags & TI_LOCKED);
    ti_t* p = parent_of(sel);
    if (ctrl && (key == key_home || key == key_end)) {
        if (may_move && p) {
            // If sel is already at that end, the target is sel itself and move_node does nothing.
            move_node(sel, key == key_home ? p->children.front() : p->children.back(), key == key_home ? 0 : 1);
            refresh_live();
        }
        return true;
    }
    if (plain && key == key_left) {
        if ((sel->flags & TI_EXPANDED) && !sel->children.empty())
            expand(sel, 1);
        else if (p && p != &root)
            select(p, UI_KEY_DOWN);
        return false;
    }
    if (plain && key == key_right) {
        if (!sel->children.empty()) {
            if (sel->flags & TI_EXPANDED)
                select(sel->children.front(), UI_KEY_DOWN);
            else
                expand(sel, 0);
        }
        return false;
    }
    if (ctrl && (key == key_up || key == key_down)) {
        ti_t* other = key == key_up ? prev_sibling(sel) : next_sibling(sel);
        // The swap would move the neighbour too, so a locked one blocks it. The key still counts
        // as handled.
        if (!may_move || !other || (other->flags & TI_LOCKED))
            return true;
        auto& v = p->children;
        // Both nodes keep their parent, so exchanging the two pointers is enough; the refresh then
        // renumbers the rows.
        std::iter_swap(v.begin() + index_in(v, sel), v.begin() + index_in(v, other));
        refresh_live();
        return row_in_view(sel);
    }
    if (plain && (key == key_up || key == key_down)) {
        ti_t* n = key == key_up ? prev_visible(sel) : next_visible(sel);
        // prev_visible gives the root above the first top-level node, and the root cannot be
        // selected.
        if (!n || n == &root)
            return false;
        select(n, int32_t(m.code));
        // A new selection outside the view returns false, so the key goes on to title_wnd_t.
        return row_in_view(n);
    }
    return false;
}

bool tv_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (sender != this)
        return title_wnd_t::on_msg(m, sender);
    switch (m.code) {
    case UI_TIP_REQ:
        if (hot) {
            rect_t t = item_rect(hot, tvp_text);
            mtxt_tip_hit_t hit;
            // The text origin is the one draw_items uses, so the spots match what is on the
            // screen.
            if (mtxt_hot_spot_hit(hot->txt, {t.x, t.y}, mouse_logical_pos(), hit) &&
                !(hit.own_text.empty() && hit.help.empty())) {
                tip_info_t& rec = tip_record();
                rec.own_text = hit.own_text;
                rec.help = hit.help;
                rec.item = hit.item;
                rec.rect = hit.rect;
            }
            return true;
        }
        break;
    case UI_KEY_DOWN:
        if (sel && on_key(m))
            return true;
        break;
    case UI_MOUSE_MOVE:
        // sel is the dragged node and hot the row under the mouse from the last UI_UPDATE.
        // Requiring the same parent keeps a drag among siblings.
        if (ui_capture_wnd() == this && has_ex_style(TV_REORDER) && hot && sel && hot != sel &&
            !(sel->flags & TI_LOCKED) && parent_of(hot) == parent_of(sel)) {
            move_node(sel, hot, 0);
            refresh_live();
        }
        break;
    case UI_LBTN_DOWN:
    case UI_RBTN_DOWN:
        if (hot) {
            // A click on the row selects it and, with TV_CHECKS, also flips its mark; clicks on
            // the two boxes leave the selection alone, unless a collapse takes its row away.
            select(hot, int32_t(m.code));
            click_check(hot);
        } else if (hot_exp) {
            toggle(hot_exp);
        } else if (hot_chk) {
            click_check(hot_chk);
        }
        break;
    case UI_LBTN_DBL:
        if (hot)
            toggle(hot);
        break;
    // Hover is worked out on updates and not on mouse moves, so it also follows rows that scroll
    // under a resting mouse.
    case UI_UPDATE: track_hot(); break;
    default: break;
    }
    return title_wnd_t::on_msg(m, sender);
}
