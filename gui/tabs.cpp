// Tabs: the shared tab control operations, both variants' page switching, the tab strip and the
// factories.
#include "gui/tabs.h"

#include "app/draw.h"
#include "app/tex.h"
#include "base/debug_out.h"
#include "gui/dlg.h"

namespace tabs_cpp {

// Nearest tab from `from` walking by `dir` (excluded) whose flags lack `bits`; -1 for none.
int32_t walk_tabs(const tab_ctrl_t& tc, int32_t from, int32_t dir, int32_t bits, int32_t (*flags_of)(const tab_ctrl_t&, int32_t))
{
    const int32_t n = tc.page_count();
    // The start itself is stepped over before the first test, so a walk from -1 upwards begins at
    // tab 0, a walk from n downwards begins at tab n - 1, and a walk from the current tab cannot
    // return that same tab.
    for (int32_t i = from + dir; i >= 0 && i < n; i += dir)
        if (!(flags_of(tc, i) & bits))
            return i;
    return -1;
}

}  // namespace tabs_cpp

// ---- tab_ctrl_t ----

void tab_ctrl_t::refresh()
{
    if (strip)
        strip->refresh();
    wnd_t::refresh();
}

void tab_ctrl_t::set_tab_size_pt(const sz_t* s)
{
    if (s)
        set_tab_size(s->w, s->h);
}

void tab_ctrl_t::set_tab_size(int32_t nw, int32_t nh)
{
    set_tab_w(nw);
    set_tab_h(nh);
}

void tab_ctrl_t::clear_marks()
{
    // The selection is held twice, as cur here and as sel in the strip, and both are reset
    // together so that they agree.
    cur = -1;
    if (strip) {
        strip->clear_marks();
        strip->sel = -1;
    }
}

li_t* tab_ctrl_t::tab_item(int32_t index) { return strip ? strip->item_at(index) : nullptr; }

wnd_t* tab_ctrl_t::page_at(int32_t index)
{
    return index >= 0 && index < page_count() ? pages[size_t(index)] : nullptr;
}

int32_t tab_ctrl_t::page_index(const wnd_t* page) const
{
    // Pages not made yet are null entries in the vector, so a search for null would match the
    // first of them; it is refused before the loop.
    if (!page)
        return -1;
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i] == page)
            return int32_t(i);
    return -1;
}

li_t* tab_ctrl_t::enable_tab(int32_t index, bool on)
{
    li_t* it = tab_item(index);
    // Only the flag changes, and it is the one that the tab_..._enabled codes of resolve_index
    // test. An index without a tab gives null, so callers must check the result.
    if (it)
        it->flags = on ? it->flags & ~lif_disabled : it->flags | lif_disabled;
    return it;
}

void tab_ctrl_t::set_body_style(uint32_t s)
{
    // Kept even when there is no body yet, because create in both variants makes the body from
    // body_style, body_w and body_h; an existing body is changed at once.
    body_style = s;
    if (body)
        body->set_style(s);
}

void tab_ctrl_t::set_body_size(const sz_t* s)
{
    if (!s)
        return;
    body_w = s->w;
    body_h = s->h;
    if (body)
        body->set_size(body_w, body_h);
}

void tab_ctrl_t::set_body(uint32_t s, const sz_t* size)
{
    set_body_style(s);
    set_body_size(size);
}

int32_t tab_ctrl_t::select_by(int32_t code)
{
    // The result is the index that was resolved; it is not read back from cur after the selection.
    const int32_t i = resolve_index(code);
    if (i >= 0)
        select_page(i);
    return i;
}

// Without a strip the flags read as 0, so resolve_index then treats the tab as neither hidden nor
// disabled.
int32_t tab_ctrl_t::tab_flags(int32_t i) const { return strip && strip->is_valid(i) ? int32_t(strip->items[size_t(i)]->flags) : 0; }

// Turns a code into an index without changing the selection. There is no wrapping at either end.
// With four tabs, cur at 1 and tab 2 disabled, tab_next gives 2 and tab_next_enabled gives 3. The
// shown codes test only the hidden flag and the enabled codes only the disabled flag, so
// tab_next_enabled can land on a hidden tab.
int32_t tab_ctrl_t::resolve_index(int32_t code)
{
    const int32_t n = page_count();
    const int32_t c = cur;
    // tab_flags is protected, so walk_tabs cannot call it itself; a lambda written inside the
    // member function can, and having no captures it converts to the plain function pointer that
    // walk_tabs takes.
    auto flags_of = [](const tab_ctrl_t& tc, int32_t i) { return tc.tab_flags(i); };
    int32_t r = -1;
    switch (code) {
    case tab_cur: r = c; break;
    case tab_first: r = 0; break;
    case tab_last: r = n - 1; break;
    case tab_prev: r = c - 1; break;
    case tab_next: r = c + 1; break;
    case tab_first_shown: r = tabs_cpp::walk_tabs(*this, -1, 1, lif_hidden, flags_of); break;
    case tab_last_shown: r = tabs_cpp::walk_tabs(*this, n, -1, lif_hidden, flags_of); break;
    case tab_prev_shown: r = tabs_cpp::walk_tabs(*this, c, -1, lif_hidden, flags_of); break;
    case tab_next_shown: r = tabs_cpp::walk_tabs(*this, c, 1, lif_hidden, flags_of); break;
    case tab_first_enabled: r = tabs_cpp::walk_tabs(*this, -1, 1, lif_disabled, flags_of); break;
    case tab_last_enabled: r = tabs_cpp::walk_tabs(*this, n, -1, lif_disabled, flags_of); break;
    case tab_prev_enabled: r = tabs_cpp::walk_tabs(*this, c, -1, lif_disabled, flags_of); break;
    case tab_next_enabled: r = tabs_cpp::walk_tabs(*this, c, 1, lif_disabled, flags_of); break;
    // Zero and above is a plain index; a negative value that is no known code resolves to none.
    default: r = code >= 0 ? code : -1; break;
    }
    // The single range check for all the cases. It turns tab_first on an empty control, tab_next
    // on the last tab and tab_prev on tab 0 into -1.
    return r >= 0 && r < n ? r : -1;
}

void tab_ctrl_t::make_strip(uint32_t strip_style, uint32_t strip_ex)
{
    auto s = std::make_unique<lv_t>();
    const bool column = has_ex_style(tcx_column);
    // The strip's fixed side is one tab wide in a column or one tab high in a row; the other side
    // keeps the default size. This reads tab_w and tab_h, so both must hold their final values
    // before the call.
    const rect_t r = column ? rect_t{0, 0, tab_w, wnd_default_size} : rect_t{0, 0, wnd_default_size, tab_h};
    ui_setup_wnd(s.get(), strip_style | (column ? 0x804000u : 0x408000u), this, &r, 0, 0, nullptr);
    s->ex_style = strip_ex;
    s->text_color = tab_text_color;
    // Radio tabs: the list view's mode 3, where choosing the selected tab again changes nothing.
    s->sel_mode = 3;
    s->set_item_size(tab_w, tab_h);
    s->set_item_gap(0, 0);
    s->set_font(17);
    s->text_dirty = 1;
    // Ownership goes to ui_create_reg; strip is a plain pointer from here on, and s must not be
    // used again.
    strip = ui_create_reg(std::move(s));
}

// ---- _tab_ctrl_t ----

_tab_ctrl_t::_tab_ctrl_t()
{
    tab_w = 128;
    tab_h = 40;
}

void _tab_ctrl_t::create()
{
    wnd_t::create();
    bg_color = 0;
    // The mask is tcx_square, tcx_column and tcx_row together (0x4000 + 0x20 + 0x10).
    const uint32_t ex = (class_ex_style | ex_style) & 0x4030;
    // Square tabs replace a width set earlier by 40, which equals the default height. It has to
    // happen before make_strip, which sizes the strip and its items from tab_w.
    if (ex & tcx_square)
        tab_w = 40;
    make_strip(style & tcs_passive, ex);
    strip->use_sub_bg_k();
    if (ex & tcx_square) {
        set_frame_skins(strip, tab_w, tab_h);
        strip->sel_frame_skin = get_texture(Str(u"ui/z_sel"));
    }
    strip->tip_mode = has_ex_style(tcx_column) ? 2 : 0;
    if (has_style(tcs_passive))
        strip->sel_bg_color = 0x11FFFFFF;
    auto b = ui_new_spt();
    const rect_t br{0, 0, body_w, body_h};
    ui_setup_wnd(b.get(), body_style, this, &br, 0, 0, nullptr);
    body = ui_create_reg(std::move(b));
}

// Before create the width is only stored, and make_strip picks it up later. In a column it is also
// the width of the whole strip; in a row only the items change.
void _tab_ctrl_t::set_tab_w(int32_t nw)
{
    tab_w = nw;
    if (!strip)
        return;
    if (has_ex_style(tcx_column))
        strip->set_size(nw, strip->h);
    strip->item_w = nw;
    // The skins depend on both sides. set_tab_size sets the width first, so this call may still
    // see the old height; the one in set_tab_h then settles the pair.
    set_frame_skins(strip, tab_w, tab_h);
}

void _tab_ctrl_t::set_tab_h(int32_t nh)
{
    tab_h = nh;
    if (!strip)
        return;
    if (!has_ex_style(tcx_column))
        strip->set_size(strip->w, nh);
    strip->item_h = nh;
    set_frame_skins(strip, tab_w, tab_h);
}

wnd_t* _tab_ctrl_t::add_page(const Str& caption, const char16_t* icon, const uint32_t* icon_color)
{
    // The null entry keeps pages in step with the strip's items, one index for both. on_msg takes
    // null as the sign that the page has still to be made.
    pages.push_back(nullptr);
    if (strip) {
        li_t* it = strip->add_item(caption, Str(), nullptr, 0, 0, nullptr, nullptr);
        it->set_icon(icon, icon_color);
        it->sel_mode = 0;
    }
    return nullptr;
}

// Only the strip is told. Hiding, making and showing pages is done in on_msg when the strip
// reports UI_SEL_CHG.
void _tab_ctrl_t::select_page(int32_t index)
{
    if (strip)
        strip->select(index);
}

// Runs a page switch and tells the owner about each stage. Going from tab 0 to tab 2 for the first
// time sends UI_TAB_LEFT for 0, then UI_TAB_NEW, UI_TAB_LAYOUT and UI_TAB_SHOWN for 2, and last
// UI_SEL_CHG with 0 and 2. A page that already exists skips UI_TAB_NEW and UI_TAB_LAYOUT.
bool _tab_ctrl_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_SEL_CHG && strip && sender == strip) {
        if (cur != -1) {
            // Sent while cur is still the old index and before its page is hidden, so a handler
            // can still read the page being left.
            notify({UI_TAB_LEFT, cur, intptr_t(page_at(cur))});
            // A handler may bring the control down, so each notify here is followed by this check,
            // and the function returns without touching its members again.
            if (is_dying())
                return true;
        }
        for (wnd_t* p : pages)
            if (p && p->shown())
                p->set_visible(false);
        // Read before cur is overwritten, for the UI_SEL_CHG at the end.
        const int32_t prev = cur_page();
        // The strip's selection is the page to show; none (-1) shows no page.
        cur = strip->sel >= 0 && strip->sel < page_count() ? strip->sel : -1;
        if (cur != -1) {
            wnd_t* page = pages[size_t(cur)];
            if (page) {
                page->set_visible(true);
            } else {
                auto p = ui_new_spt();
                const rect_t pr{0, 0, wnd_default_size, wnd_default_size};
                ui_setup_wnd(p.get(), 0xC00000, body, &pr, 0, 0, nullptr);
                p->spacing = 8;
                // The page is stored before UI_TAB_NEW goes out, so page_at and page_index already
                // find it while the handler fills it.
                page = pages[size_t(cur)] = ui_create_reg(std::move(p));
                notify({UI_TAB_NEW, cur, intptr_t(page)});
                if (is_dying())
                    return true;
                // Laid out between the two messages: UI_TAB_NEW is the moment to add contents, and
                // UI_TAB_LAYOUT comes once the body has been laid out with them.
                if (body)
                    body->layout();
                notify({UI_TAB_LAYOUT, cur, intptr_t(page)});
                if (is_dying())
                    return true;
            }
            notify({UI_TAB_SHOWN, cur, intptr_t(page)});
            if (is_dying())
                return true;
        }
        // Sent for an empty selection too, with -1 as the new index.
        notify({UI_SEL_CHG, prev, cur});
        if (is_dying())
            return true;
    }
    return tab_ctrl_t::on_msg(m, sender);
}

// ---- _tab_ctrl2_t ----

_tab_ctrl2_t::_tab_ctrl2_t()
{
    tab_w = 128;
    tab_h = 48;
}

void _tab_ctrl2_t::create()
{
    wnd_t::create();
    // The mask keeps tcx_row and tcx_column; tcx_square is not passed on in this variant.
    make_strip(style & tcs_passive, (class_ex_style | ex_style) & 0x30);
    // The frame skins are chosen once, for 128 x 48; unlike in _tab_ctrl_t, the size setters leave
    // them alone.
    set_frame_skins(strip, 128, 48);
    if (has_style(tcs_passive)) {
        strip->bg_color = 0xFF222222;
        strip->sel_bg_color = 0xFF1D1D1D;
    }
    auto b = ui_new_splitter();
    const rect_t br{0, 0, body_w, body_h};
    ui_setup_wnd(b.get(), body_style, this, &br, 0, 0, nullptr);
    body = ui_create_reg(std::move(b));
}

void _tab_ctrl2_t::set_tab_w(int32_t nw)
{
    tab_w = nw;
    if (!strip)
        return;
    if (has_ex_style(tcx_column))
        strip->set_size(nw, strip->h);
    strip->item_w = nw;
}

void _tab_ctrl2_t::set_tab_h(int32_t nh)
{
    tab_h = nh;
    if (!strip)
        return;
    if (!has_ex_style(tcx_column))
        strip->set_size(strip->w, nh);
    strip->item_h = nh;
}

wnd_t* _tab_ctrl2_t::add_page(const Str& caption, const char16_t* icon, const uint32_t* icon_color)
{
    auto p = ui_new_splitter();
    const rect_t pr{0, 0, wnd_default_size, wnd_default_size};
    ui_setup_wnd(p.get(), 0xC00001, body ? body : this, &pr, 0, 0, nullptr);
    p->spacing = 8;
    wnd_t* page = ui_create_reg(std::move(p));
    // Page and tab are appended in the same call, so with a strip present they share one index.
    pages.push_back(page);
    if (strip)
        strip->add_item(caption, Str(), nullptr, 0, 0, nullptr, nullptr)->set_icon(icon, icon_color);
    return page;
}

// Relies on cur naming the page that is visible, since only that one is hidden. With three pages
// and cur at 0, index 5 hides page 0, sets cur to -1 and shows nothing.
void _tab_ctrl2_t::switch_to(int32_t index)
{
    if (wnd_t* old = page_at(cur))
        old->set_visible(false);
    cur = index >= 0 && index < page_count() ? index : -1;
    if (wnd_t* now = page_at(cur))
        now->set_visible(true);
}

void _tab_ctrl2_t::select_page(int32_t index)
{
    if (strip)
        strip->select(index);
    // On a live control the switch is left to on_msg, which also lays out the body and sends
    // UI_SEL_CHG; the direct switch here does neither.
    if (!is_live())
        switch_to(index);
}

bool _tab_ctrl2_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_SEL_CHG && strip && sender == strip) {
        // Saved before switch_to changes cur. The pages exist already, so one UI_SEL_CHG replaces
        // the stages that _tab_ctrl_t reports.
        const int32_t prev = cur;
        switch_to(strip->sel);
        if (body)
            body->layout();
        notify({UI_SEL_CHG, prev, cur});
        if (is_dying())
            return true;
    }
    return tab_ctrl2_t::on_msg(m, sender);
}

// ---- _tabs_t ----

_tabs_t::_tabs_t()
{
    class_style |= ws_auto_w;
    sel_mode = 3;
}

li_t* _tabs_t::add_tab(const Str* caption, const Str* tip)
{
    // A null caption or tooltip becomes an empty string.
    li_t* it = add_item(caption ? *caption : Str(), tip ? *tip : Str(), nullptr, 0, 0, nullptr, nullptr);
    it->sel_mode = 3;
    return it;
}

// Writes the colours into the laid-out captions, so it has to run again after a layout as well as
// after a change of mark; refresh covers the first and on_msg the second.
void _tabs_t::recolour(uint32_t marked_colour, uint32_t other_colour)
{
    for (int32_t i = 0; i < count(); ++i) {
        li_t* it = items[size_t(i)];
        // A caption not laid out yet has no run to colour.
        if (it->txt.layout.runs.empty())
            relayout_item(i);
        it->txt.set_color(it->marked() ? marked_colour : other_colour, 1);
    }
}

void _tabs_t::refresh()
{
    tabs_t::refresh();
    // The list's layout gives every caption the plain colour.
    recolour(0xFFFFFFFF, text_color);
}

bool _tabs_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (sender == this && (m.code == UI_MODAL_START || m.code == UI_SEL_CHG))
        recolour(0xFFFFFFFF, text_color);
    return tabs_t::on_msg(m, sender);
}

void _tabs_t::draw_imgs()
{
    tabs_t::draw_imgs();
    static kept_tex_t arrow(u"ui/tab_down");
    // No arrow without a selected tab or when that tab is hidden. The arrow is centred below the
    // tab: for a tab at x 128, y 8 of 128 x 32 it lands at x 184, y 42.
    if (li_t* it = item_at(sel); it && !(it->flags & lif_hidden)) {
        const rect_t r = item_rect(sel);
        draw_tex_tinted(arrow.get(), 0xFFFFFFFF, {r.x + r.w / 2 - 8, r.y + r.h + 2, 16, 16});
    }
}

// ---- Factories ----

_tab_ctrl2_t* ui_new_tab_ctrl2(wnd_t* parent, int32_t count)
{
    // count is the divisor for the tab width below, so zero must not get through. It only sizes
    // the tabs; the caller still adds them with add_page.
    if (count < 1) {
        debug_print(str_fmt(u"tab control: %d tabs asked for, sized for one", count));
        count = 1;
    }
    auto t = new_tab_ctrl2();
    ui_setup_wnd_ex(t.get(), tcx_row, 0xC00000, parent ? parent : &ui_desktop_wnd(), nullptr, 0, 0, nullptr);
    _tab_ctrl2_t* tc = ui_create_reg(std::move(t));
    tc->bg_color = 0;
    // Whole-number division: three tabs get 309 each and leave one pixel of the 928 over.
    tc->set_tab_size(928 / count, 48);
    return tc;
}

std::unique_ptr<_tab_ctrl_t> new_tab_ctrl() { return std::make_unique<_tab_ctrl_t>(); }
std::unique_ptr<_tab_ctrl2_t> new_tab_ctrl2() { return std::make_unique<_tab_ctrl2_t>(); }

wnd_t* add_icon_page(tab_ctrl_t* tc, const char16_t* icon, const Str& text)
{
    if (!tc)
        return nullptr;
    // The icon is written into the caption markup, which is why add_page gets no icon of its own.
    wnd_t* page = tc->add_page(str_fmt(u"<m><ico32=ico/%s> <c=lbl>%s", icon ? icon : u"", text), nullptr, nullptr);
    // _tab_ctrl_t returns no page here, so insets and spacing are set only in the variant that
    // makes its pages at once.
    if (page) {
        page->pad = {16, 16, 16, 16};
        page->spacing = 16;
    }
    return page;
}

_tabs_t* ui_new_tabs(wnd_t* parent, uint32_t style)
{
    auto t = std::make_unique<_tabs_t>();
    const rect_t r{0, 0, wnd_default_size, 48};
    ui_setup_wnd(t.get(), style, parent ? parent : &ui_desktop_wnd(), &r, 0, 0, nullptr);
    _tabs_t* tabs = ui_create_reg(std::move(t));
    tabs->set_font(17);
    tabs->text_flags = 0x300;
    tabs->text_color = tab_text_color;
    tabs->bg_color = 0;
    tabs->sel_bg_color = tabs->sel_frame_color = 0;
    tabs->icon_tint_sel = 0xFFFFFFFF;
    tabs->sel_frame_skin = get_texture(Str(u"ui/li_512x64_bdr_sel"));
    tabs->hot_frame_skin = get_texture(Str(u"ui/li_512x64_bdr_hot"));
    tabs->skin_mode = 0;
    tabs->h = 48;
    // Margins of 8 above and below a 32-high tab add up to the strip's height of 48.
    tabs->set_margins(8, 8, 8, 8);
    tabs->set_item_size(128, 32);
    tabs->set_item_gap(0, 0);
    tabs->tip_mode = 0;
    return tabs;
}
