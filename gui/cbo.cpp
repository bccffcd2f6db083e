// Combo box: items, selection and the drop-down menu.
#include "gui/cbo.h"

#include "app/draw.h"
#include "app/tex.h"
#include "gui/menu.h"

// Keeps the entries in parallel vectors and shows the selected one as the button's caption. On a
// UI_COMMAND from itself the combo builds a menu with one row per entry, reports the choice
// through notify and, unless that returns true, passes it to select. One index means the same
// entry in every vector and in the menu, so entries must be added and cleared in all of them
// together.
cbo_t::cbo_t() { set_state_colors(0x22000000, 0x33000000, 0x11000000, 0x11FFFFFF); }

void cbo_t::set_all_on(bool on)
{
    for (int32_t i = 0; i < count(); ++i)
        set_item_on(i, on);
}

void cbo_t::ensure_selection()
{
    if (count() == 0) {
        if (sel != -1)
            sel = -1;
        return;
    }
    if (sel >= 0 && sel < count() && item_on(sel))
        return;
    for (int32_t i = 0; i < count(); ++i)
        if (item_on(i)) {
            select(i);
            return;
        }
    select(-1);
}

int32_t _cbo_t::add_item(const Str& text, void* data, void* data2, void* pair_p, int32_t pair_i)
{
    items.push_back(text);
    item_data_v.push_back(data);
    item_pairs.emplace_back(pair_p, pair_i);
    item_data2_v.push_back(data2);
    item_on_v.push_back(1);
    return count() - 1;
}

// Leaves sel and the caption as they were. After a refill call select, since ensure_selection
// keeps an index that is still enabled without renewing the caption.
void _cbo_t::clear()
{
    items.clear();
    item_data_v.clear();
    item_pairs.clear();
    item_data2_v.clear();
    item_on_v.clear();
}

void _cbo_t::set_item_on(int32_t i, bool on)
{
    if (valid(i))
        item_on_v[size_t(i)] = on ? 1 : 0;
}

bool _cbo_t::item_on(int32_t i) const { return valid(i) && item_on_v[size_t(i)] != 0; }

// The caption is a separate text, so renaming the selected entry shows on the button only after
// another select.
void _cbo_t::set_item_text(int32_t i, const Str& t)
{
    if (valid(i))
        items[size_t(i)] = t;
}

Str _cbo_t::item_text(int32_t i) const { return valid(i) ? items[size_t(i)] : Str(); }

void _cbo_t::set_item_data(int32_t i, void* p)
{
    if (valid(i))
        item_data_v[size_t(i)] = p;
}

void* _cbo_t::item_data(int32_t i) const { return valid(i) ? item_data_v[size_t(i)] : nullptr; }

void _cbo_t::set_item_pair(int32_t i, void* p, int32_t v)
{
    if (valid(i))
        item_pairs[size_t(i)] = {p, v};
}

std::pair<void*, int32_t> _cbo_t::item_pair(int32_t i) const
{
    return valid(i) ? item_pairs[size_t(i)] : std::pair<void*, int32_t>{nullptr, 0};
}

void _cbo_t::set_item_data2(int32_t i, void* p)
{
    if (valid(i))
        item_data2_v[size_t(i)] = p;
}

void* _cbo_t::item_data2(int32_t i) const { return valid(i) ? item_data2_v[size_t(i)] : nullptr; }

// With duplicates the lowest index wins, and disabled entries are found too.
int32_t _cbo_t::find_data(const void* p) const
{
    for (int32_t i = 0; i < count(); ++i)
        if (item_data_v[size_t(i)] == p)
            return i;
    return -1;
}

int32_t _cbo_t::find_data2(const void* p) const
{
    for (int32_t i = 0; i < count(); ++i)
        if (item_data2_v[size_t(i)] == p)
            return i;
    return -1;
}

// A disabled entry counts as no selection and empties the caption. No UI_SEL_CHG is sent from
// here.
void _cbo_t::select(int32_t i)
{
    if (valid(i) && item_on(i)) {
        set_text(items[size_t(i)], true);
        sel = i;
    } else {
        set_text(Str(), true);
        sel = -1;
    }
}

bool _cbo_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_COMMAND && sender == this) {
        menu_t* menu = ui_menu_begin(0, 320, 2);
        menu->list_min_w = w;
        for (int32_t i = 0; i < count(); ++i) {
            if (items[size_t(i)].equals(cbo_sep_text)) {
                // Always added, so that menu indices stay the combo's indices.
                menu->add_item(ui_new_menu_item(Str(), lif_sep, 0, nullptr), nullptr);
                continue;
            }
            li_t* it = menu->add_text_item(items[size_t(i)], nullptr);
            if (!item_on(i))
                it->flags |= lif_disabled;
            // The current entry carries the menus' mark.
            if (i == sel)
                it->set_check(true);
        }
        int32_t chosen = int32_t(menu->popup_at_rect(rect(), popup_pos, 0));
        // The combo may be dying once the popup or notify returns, so this is tested again after
        // each. An index outside the entries changes nothing.
        if (!is_dying() && valid(chosen)) {
            // sel still holds the old index during the call, so the handler gets old and new and
            // can refuse the change by returning true.
            if (!notify({UI_SEL_CHG, sel, chosen}) && !is_dying())
                select(chosen);
        }
        if (is_dying())
            return true;
    }
    return btn_t::on_msg(m, sender);
}

void _cbo_t::draw()
{
    btn_t::draw();
    tex_t* t = get_texture(Str(tip_mode == 1 ? u"ui/menu_up_8" : u"ui/menu_down_8"));
    rect_t c = client_rect();
    // An 8 x 8 arrow, 4 from the right edge and centred vertically: a 100 x 24 client area puts it
    // at offset (88, 8).
    draw_tex(t, {c.x + c.w - 4 - 8, c.y + (c.h - 8) / 2, 8, 8});
}

_cbo_t* ui_new_cbo(wnd_t* parent, uint32_t style, int32_t w, int32_t h)
{
    auto c = std::make_unique<_cbo_t>();
    rect_t r{0, 0, w, h};
    ui_setup_wnd(c.get(), style, parent ? parent : &ui_desktop_wnd(), &r, 0, 0, nullptr);
    return ui_create_reg(std::move(c));
}

_cbo_t* ui_new_int_cbo(const std::vector<int32_t>& v, wnd_t* parent, uint32_t style, int32_t w, int32_t h)
{
    _cbo_t* c = ui_new_cbo(parent, style, w, h);
    for (int32_t n : v) {
        Str s;
        s.set_fmt(u"%d", n);
        // The number itself is stored as the pointer value, so find_data needs the same cast, and
        // 0 reads back as null.
        c->add_item(s, reinterpret_cast<void*>(intptr_t(n)), nullptr, nullptr, 0);
    }
    return c;
}
