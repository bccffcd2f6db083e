// The window base: construction and set-up, the state, style and look operations, and the
// operations whose base behaviour is a plain store or nothing.
#include "gui/wnd.h"

#include <algorithm>

#include "app/font.h"
#include "app/run_loop.h"
#include "app/sound.h"
#include "app/tex.h"
#include "gui/tooltip.h"
#include "gui/wnd_internal.h"
#include "gui/wnd_seams.h"

namespace {

// The window's bits with one style bit set or cleared (the class bits folded in).
uint32_t with_bit(const wnd_t& w, uint32_t bit, bool on)
{
    // The class bits are merged into the result, which callers store in the instance style;
    // has_style tests the union of both, so its answer for the other bits does not change.
    uint32_t s = w.class_style | w.style;
    return on ? (s | bit) : (s & ~bit);
}

// True when a is w or one of w's ancestors.
bool is_self_or_ancestor(const wnd_t* w, const wnd_t* a)
{
    // The walk starts at w itself, so init and set_parent also refuse a window as its own parent.
    for (const wnd_t* p = w; p; p = p->parent)
        if (p == a)
            return true;
    return false;
}

}  // namespace

wnd_t::wnd_t() : state(std::make_unique<wnd_state_t>())
{
    state->owner = this;
    wnd_live_add(this);
}

wnd_t::~wnd_t()
{
    dying_ = true;
    if (parent)
        wnd_unlink_child(parent, this);
    // Children outlive a window only when somebody else owns them: they must not point back here.
    for (const auto* list : {&children, &held_})
        for (wnd_t* k : *list)
            if (k->parent == this)
                k->parent = nullptr;
    // buddy is a plain pointer, so siblings placed against this window must let go of it before
    // its memory is freed.
    if (parent)
        for (wnd_t* s : parent->children)
            if (s->buddy == this)
                s->buddy = nullptr;
    wnd_forget_refs(this);
    wnd_live_remove(this);
}

void wnd_t::create() { state->bits |= wst_created; }

void wnd_t::init(uint32_t s, wnd_t* p, const rect_t* r, int32_t cmd_id, intptr_t val, const char16_t* img_name)
{
    // The style must be stored first, because has_style(ws_outer_rel) below decides what the
    // rectangle is relative to.
    style = s;
    id = cmd_id;
    value = val;
    if (img_name)
        img = texture_or_placeholder(Str(img_name));
    // An explicit rectangle wins; without one a 64 x 32 picture makes a 64 x 32 window. A null
    // name leaves img alone, so a picture set earlier counts too.
    if (r) {
        x = r->x;
        y = r->y;
        w = r->w;
        h = r->h;
    } else if (img) {
        x = y = 0;
        w = img->width();
        h = img->height();
    } else {
        x = y = 0;
        w = h = wnd_default_size;
    }
    if (this != &ui_desktop_wnd()) {
        wnd_t* np = p ? p : &ui_desktop_wnd();
        if (is_self_or_ancestor(np, this))
            np = &ui_desktop_wnd();  // a window cannot live inside its own subtree
        if (parent)
            wnd_unlink_child(parent, this);
        parent = np;
        wnd_link_child(parent, this);
        // x and y become absolute here: with the parent at x 100 and a left margin of 8, a
        // relative x of 10 ends at 118, or at 110 with ws_outer_rel.
        pt_t o = has_style(ws_outer_rel) ? pt_t{parent->x, parent->y} : parent->client_origin();
        x += o.x;
        y += o.y;
    }
    state->bits |= wst_created;
}

void wnd_t::init_ex(uint32_t ex, uint32_t s, wnd_t* p, const rect_t* r)
{
    init(s, p, r, 0, 0, nullptr);
    ex_style = ex;
}

int wnd_t::on_event(int32_t) { return 0; }

bool wnd_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (msg_fn && msg_fn(m, sender, this))
        return true;
    return def_msg(m, sender);
}

void wnd_t::on_child_cmd(wnd_t*) {}

bool wnd_t::def_msg(const ui_msg_t& m, wnd_t* sender)
{
    // A request sent by some other window, such as a child, is not answered with this window's
    // tooltip.
    if (m.code != UI_TIP_REQ || sender != this)
        return false;
    tip_info_t& rec = tip_record();
    mtxt_tip_hit_t hit;
    // A hot spot takes precedence over the window's own tooltip, but one with neither text nor
    // help falls through to it.
    if (mtxt_hot_spot_hit(mtext, text_pos(), hit) && !(hit.own_text.empty() && hit.help.empty())) {
        rec.own_text = hit.own_text;
        rec.help = hit.help;
        rec.item = hit.item;
        rec.rect = hit.rect;
        if (hit.width)
            rec.width = hit.width;
        if (hit.mode)
            rec.mode = hit.mode;
        return true;
    }
    if (tip_text.empty())
        return false;
    tip_info(rec);
    // Borrowed, not copied: the record may only be used while this window exists.
    rec.text = &tip_text;
    rec.keys = keys;
    return true;
}

void wnd_t::update() {}

rect_t wnd_t::rect() const { return {x, y, w, h}; }

void wnd_t::draw_pre() {}
void wnd_t::draw_post() {}

void wnd_t::set_bg_color(uint32_t c) { bg_color = c; }

void wnd_t::set_text(const Str& t, bool relayout)
{
    mtext.layout.text.assign(t);
    text_dirty = 1;
    if (!relayout)
        return;
    // An auto-sized window that the parent docks, centres or fills can shift its siblings when its
    // text changes, so the parent lays out its children. text_dirty stays 1 for that layout to
    // pick up. has_style needs just one bit from each group.
    if (parent && has_style(ws_auto_w | ws_auto_h) && has_style(ws_layout_mask)) {
        parent->layout();
        return;
    }
    text_dirty = 0;
    lay_out_text();
    on_text_laid_out();
}

bool wnd_t::is_list() const { return false; }

Str wnd_t::text() const { return mtext.text(); }

rect_t wnd_t::text_rect() const
{
    rect_t c = client_rect();
    return {c.x + text_pad.l, c.y + text_pad.t, c.w - text_pad.l - text_pad.r, c.h - text_pad.t - text_pad.b};
}

pt_t wnd_t::text_pos() const
{
    // Based on content_rect, not client_rect, so that a class overriding it moves the text along
    // with its content.
    rect_t c = content_rect();
    if (text_pad == sides_t{})
        return {c.x, c.y};
    return {c.x + text_pad.l, c.y + text_pad.t};
}

void wnd_t::measure(sz_t&, bool, bool) {}
void wnd_t::on_text_laid_out() {}
void wnd_t::refresh() { state->bits |= wst_live; }

void wnd_t::set_tip(const Str& t, int32_t mode)
{
    tip_text.assign(t);
    tip_mode = mode;
}

void wnd_t::set_tip_text(const Str& t)
{
    // Setting the same text repeatedly must not hide a tooltip that is on show.
    if (tip_text == t)
        return;
    tip_text.assign(t);
    // A tooltip on show keeps the words it was made with: it goes, and while the mouse stays the
    // next frame shows the new ones (a button that turns from Next into Done says so at once).
    if (tip_shown_for(this))
        tip_hide();
}

void wnd_t::tip_info(tip_info_t& out)
{
    out.rect = tip_rect == tip_rect_unset ? rect() : tip_rect;
    out.mode = tip_mode;
    out.width = tip_width;
    out.help.assign(help_key);
}

rect_t wnd_t::view_rect() const { return client_rect(); }
rect_t wnd_t::content_rect() const { return client_rect(); }

void wnd_t::set_margins(int32_t l, int32_t r, int32_t t, int32_t b) { margin = {l, r, t, b}; }

void wnd_t::fit_content() {}
void wnd_t::on_aligned() {}
void wnd_t::on_moved(int32_t, int32_t) {}
void wnd_t::on_end(int32_t) {}
void wnd_t::on_ok() {}
void wnd_t::on_laid_out() {}
void wnd_t::deactivate() {}
void wnd_t::activate() {}
void wnd_t::on_show() {}
void wnd_t::on_shown() {}

void wnd_t::set_img(tex_t* t) { img = t; }

void wnd_t::set_img_name(const char16_t* name, tex_t* fallback)
{
    // An empty name clears the picture even when a fallback is given; the fallback serves only
    // names without a texture.
    if (!name || !*name) {
        img = nullptr;
        return;
    }
    tex_t* t = texture_if_exists(Str(name));
    img = t ? t : fallback;
}

// ---- State ----

void wnd_t::set_z(int32_t z)
{
    if (parent && z != state->z)
        parent->kids_unsorted_ = true;
    state->z = z;
}

void wnd_t::set_live(bool on)
{
    if (on)
        state->bits |= wst_live;
    else
        state->bits &= ~wst_live;
}

bool wnd_t::is_focus() const { return ui_focus == this; }
bool wnd_t::is_hover() const { return ui_hover == this; }

bool wnd_t::enabled_chain() const
{
    for (const wnd_t* p = this; p; p = p->parent)
        if (!p->is_created() || p->has_style(ws_disabled))
            return false;
    return true;
}

bool wnd_t::clickable() const
{
    // A marked radio member has nothing left to switch, while a marked window with group 0 can
    // still be clicked.
    return enabled_chain() && !(is_created() && has_style(ws_marked) && group != 0);
}

// ---- Style ----

void wnd_t::show(bool on)
{
    // A window that comes or goes on its own (a tooltip after its delay) shows in the next frame.
    if (has_style(ws_hidden) == on)
        frame_request_draw();
    // Written before notify, so that handlers of UI_SHOWN already see the new state. A live window
    // sends the message on each call, changed or not.
    style = with_bit(*this, ws_hidden, !on);
    if (is_live())
        notify({UI_SHOWN, id, on ? 1 : 0});
}

void wnd_t::set_visible(bool on) { style = with_bit(*this, ws_hidden, !on); }

void wnd_t::enable(bool on)
{
    if (has_style(ws_disabled) == !on)
        return;
    style = with_bit(*this, ws_disabled, !on);
    if (mtext.text().empty())
        return;
    // The caption's colour is taken when the text is laid out: a window not live yet lays it out
    // at its next layout or text, never keeping the colour of the other state.
    if (is_live())
        lay_out_text_and_notify();
    else
        text_dirty = 1;
}

void wnd_t::set_marked(bool on)
{
    // Marking B in group 3 clears ws_marked on its sibling A of group 3 directly, without a
    // message. Unmarking touches no sibling, so a group can end up with none marked.
    if (on && group != 0 && parent) {
        for (wnd_t* s : parent->children)
            if (s != this && s->group == group)
                s->style = with_bit(*s, ws_marked, false);
    }
    style = with_bit(*this, ws_marked, on);
}

void wnd_t::toggle_marked() { set_marked(!(is_created() && has_style(ws_marked))); }

void wnd_t::set_keys(int32_t k1, int32_t k2, int32_t k3, int32_t k4)
{
    keys.clear();
    for (int32_t k : {k1, k2, k3, k4})
        if (k)
            keys.push_back(k);
}

// ---- Place ----

void wnd_t::set_parent(wnd_t* p)
{
    if (this == &ui_desktop_wnd())
        return;
    wnd_t* np = p ? p : &ui_desktop_wnd();
    // The call is ignored and the old parent stays, whereas init falls back to the desktop in this
    // case.
    if (is_self_or_ancestor(np, this))
        return;  // a window cannot live inside its own subtree
    if (parent)
        wnd_unlink_child(parent, this);
    // x and y are absolute and not recalculated here, so a caller that wants a place relative to
    // the new parent sets it afterwards.
    parent = np;
    wnd_link_child(parent, this);
}

void wnd_t::set_rect(const rect_t& r)
{
    pt_t o{0, 0};
    if (parent)
        o = has_style(ws_outer_rel) ? pt_t{parent->x, parent->y} : parent->client_origin();
    // Stored directly: the minimum and maximum sizes are not applied, and the children keep their
    // absolute places.
    x = o.x + r.x;
    y = o.y + r.y;
    w = r.w;
    h = r.h;
}

rect_t wnd_t::rel_rect() const
{
    if (!parent)
        return rect();
    pt_t o = parent->client_origin();
    return {x - o.x, y - o.y, w, h};
}

rect_t wnd_t::client_rect() const { return {x + margin.l, y + margin.t, w - margin.l - margin.r, h - margin.t - margin.b}; }

// The inverse of client_rect: a client width of 144 with side margins of 8 asks set_size for 160,
// whose limits may still change it.
void wnd_t::set_client_size(int32_t cw, int32_t ch) { set_size(cw + margin.l + margin.r, ch + margin.t + margin.b); }

void wnd_t::set_indent(int32_t level) { margin.l = 24 * level; }

// ---- Look ----

void wnd_t::set_font(int32_t n)
{
    font = n;
    mtext.line_spacing = font_spacing(n);
}

void wnd_t::set_bg(tex_t* t, const sides_t& out, int32_t mode)
{
    skin = t;
    skin_out = out;
    skin_mode = mode;
}

void wnd_t::set_skin(const char16_t* name, int32_t kind, int32_t mode)
{
    skin_kind = kind;
    skin_mode = mode;
    if (name && *name) {
        skin = get_texture(Str(name));
        mtext.set_flags(mtf_shadow);
    } else {
        skin = nullptr;
        mtext.set_flags(0);
    }
}

void wnd_t::use_wnd_bg(uint32_t c)
{
    skin = get_texture(Str(u"ui/wnd_bg_v1"));
    bg_color = c;
}

void wnd_t::use_sub_bg() { set_bg(get_texture(Str(u"ui/sub_bg")), {}, 4); }
void wnd_t::use_sub_bg_k() { set_bg(get_texture(Str(u"ui/sub_bg_k")), {}, 4); }
void wnd_t::use_sub_2_a() { set_bg(get_texture(Str(u"ui/sub_2_a")), {2, 2, 2, 2}, 4); }
void wnd_t::use_sub_2_k() { set_bg(get_texture(Str(u"ui/sub_2_k")), {2, 2, 2, 2}, 4); }

// The values follow the field order of wnd_img_t, where tag comes before color, unlike the
// parameters.
void wnd_t::add_img(tex_t* t, int32_t flags, uint32_t color, int32_t tag) { imgs.push_back({t, flags, tag, color}); }

void wnd_t::flash(int32_t n)
{
    // A call during a running flash starts it over; n = 3 lasts 1.5 seconds.
    flash_on = 1;
    flash_time = 0;
    flash_len = n * 0.5;
}

void wnd_t::play_click()
{
    if (has_ex_style(wsx_play_click))
        play_sound(u"ui_click", 0);
}

void wnd_t::attach(wnd_t* p, uint32_t s, int32_t nw, int32_t nh)
{
    set_parent(p);
    style = s;
    set_size(nw, nh);
}

bool wnd_t::mouse_in_view() const { return view_rect().contains(ui_mouse_pos()); }

// ---- Tree ----

wnd_t* wnd_t::next_focus_child(const wnd_t* after) const
{
    // Starting from 0 leaves out children with order 0. With orders 30, 10 and 20, a null after
    // yields 10, the child with 10 leads to 20, and the one with 30 yields null, so wrapping round
    // is up to the caller. Of children sharing an order, only the first in the list is found.
    int32_t floor = after ? after->focus_order : 0;
    wnd_t* best = nullptr;
    for (wnd_t* c : children)
        if (c->focus_order > floor && c->focus_order < wnd_no_max && (!best || c->focus_order < best->focus_order))
            best = c;
    return best;
}

wnd_t* wnd_t::find_child_by_result(int32_t code) const
{
    // The direct children are all tried before the search goes deeper, so they win over a match
    // nested in an earlier child. result defaults to 0, so code 0 matches ordinary children.
    for (wnd_t* c : children)
        if (c->result == code)
            return c;
    for (wnd_t* c : children)
        if (wnd_t* d = c->find_child_by_result(code))
            return d;
    return nullptr;
}

void wnd_t::swap_children(wnd_t* a, wnd_t* b)
{
    if (!a || !b || a == b)
        return;
    auto ia = std::find(children.begin(), children.end(), a);
    auto ib = std::find(children.begin(), children.end(), b);
    if (ia != children.end() && ib != children.end()) {
        std::iter_swap(ia, ib);
        // With equal z the list order alone decides who paints first, so the swap is the whole
        // effect; with different z the list may no longer ascend and is flagged for sorting.
        if (a->z() != b->z())
            kids_unsorted_ = true;
    }
}

wnd_t* wnd_t::find_dlg() const
{
    // Begins at the parent, so a dialog gets an enclosing dialog, never itself.
    for (wnd_t* p = parent; p; p = p->parent)
        if (wnd_is_dlg(p))
            return p;
    return nullptr;
}

Str text_with_int(const Str& text, int32_t n)
{
    // Works on a copy and adds no separator: "Slot " and 3 give "Slot 3".
    Str s(text);
    s.append_fmt(u"%d", n);
    return s;
}
