// Item lists, item store bars and item buttons.
#include "units/ui/u_itm_grids.h"

#include <algorithm>

#include "app/drag.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "gui/dlg.h"
#include "gui/wnd_seams.h"
#include "items/bag_ops.h"
#include "items/bag_sort.h"
#include "units/ui/u_itm_ui.h"

namespace itm_lv {

// Icon of an instance at a size (none for an empty one).
tex_t* icon_of(const itm2_t* it, int32_t size)
{
    if (!it || it->id == 0) return nullptr;
    return texture_or_placeholder(it->icon_path(size));
}

// Binds the cells of a list to n instances. The list items are kept and only added or removed at
// the end: a handler that refills its own list while the list is still handling a click on one of
// them leaves that item alive, or gone from its index, never freed in place.
void bind(itm_lv_t* lv, itm2_t* items, int32_t n)
{
    // A negative count is treated as 0, so it empties the list and the resize of the labels below
    // never gets a negative size.
    n = std::max(n, 0);
    if (lv->count() != n) {
        while (lv->count() > n) lv->remove_item(lv->count() - 1);
        while (lv->count() < n) lv->add_item(Str(), Str(), nullptr, 0, lv->count(), nullptr, nullptr);
        // The refresh runs just when the number of cells changed and the list is live; rebinding
        // the same number of cells only swaps their pointers and icons.
        if (lv->is_live()) lv->refresh();
    }
    for (int32_t i = 0; i < n; ++i) {
        li_t* li = lv->items[size_t(i)];
        // The cell keeps a bare pointer into the caller's array. That array must outlive the
        // binding, and a vector that reallocates must be bound again before the list uses its
        // cells.
        li->data = items ? &items[i] : nullptr;
        li->icon = icon_of(items ? &items[i] : nullptr, lv->icon_sz);
        li->value = i;
    }
    // Resizing keeps the labels of the cells that remain. itm_lv_fill overwrites them afterwards,
    // while itm_lv_fill_page leaves them as they were.
    lv->labels.resize(size_t(n));
}

}  // namespace itm_lv

bool itm_drop(itm2_t& src, itm2_t& dst, int32_t q)
{
    if (&src == &dst || src.id == 0) return false;
    // Both places are copied first, because itm_bag_swap changes them in place and the result is
    // found by comparing id and count before and after.
    const itm2_t s0 = src, d0 = dst;
    itm_bag_swap(src, dst, q);
    return src.id != s0.id || src.count() != s0.count() || dst.id != d0.id || dst.count() != d0.count();
}

itm_lv_t::itm_lv_t() = default;

itm2_t* itm_lv_t::itm_at(int32_t i) const
{
    li_t* li = item_at(i);
    return li ? static_cast<itm2_t*>(li->data) : nullptr;
}

void itm_lv_t::reload_icons()
{
    for (int32_t i = 0; i < count(); ++i) items[size_t(i)]->icon = itm_lv::icon_of(itm_at(i), icon_sz);
}

bool itm_lv_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // Sent by on_drop after a change. The cells still point to the same places, but their contents
    // may differ, so just the icons are chosen anew.
    if (m.code == msg_itms_changed) {
        reload_icons();
        return lv_t::on_msg(m, sender);
    }
    const bool handled = lv_t::on_msg(m, sender);
    if (sender == this && m.code == UI_HOT_CHG && name_on && name_lbl) {
        const int32_t i = static_cast<int32_t>(m.a2);
        const itm2_t* it = itm_at(i);
        li_t* li = item_at(i);
        // An item gives its display name and an empty cell its caption. When the index has no cell
        // the label is cleared, so the last name does not linger.
        name_lbl->set_text(it && it->id != 0 ? it->disp_name() : (li ? li->caption() : Str()), false);
    }
    return handled;
}

void itm_lv_t::draw_item(li_t* li, int32_t index, const rect_t& r, const rect_t& inner)
{
    const itm2_t* it = static_cast<const itm2_t*>(li->data);
    if (!plain) {
        if (it && it->id != 0)
            draw_itm_cell_bg(it, r);
        else
            draw_tex(get_texture(Str(u"ui/itm_bg_bdr")), r);
    }
    if (li->icon) draw_tex(li->icon, inner);
    if (it && it->id != 0) {
        // An index beyond the labels or an empty label gives null, so the marks are drawn without
        // a label of the cell's own.
        const Str* lbl = size_t(index) < labels.size() && !labels[size_t(index)].empty() ? &labels[size_t(index)] : nullptr;
        draw_itm_marks(*it, lbl, inner, deco);
    } else if (!li->caption().empty()) {
        // A cell without an item but with a caption, as itm_lv_show makes it, is drawn as an
        // ordinary list item.
        lv_t::draw_item(li, index, r, inner);
    }
}

bool itm_lv_t::can_drag(int32_t index, li_t*)
{
    const itm2_t* it = itm_at(index);
    return it && it->id != 0;
}

void itm_lv_t::begin_drag(int32_t index, li_t*)
{
    itm2_t* it = itm_at(index);
    // The amount is fixed when the drag starts and kept in drag_qty until on_drop uses it and sets
    // it back to 0.
    drag_qty = it ? itm_drag_qty(*it) : 0;
    drag_mgr_t& d = drag_mgr();
    if (it) d.set_icon(it->icon_path(64), 64);
}

void itm_lv_t::drag_over()
{
    drag_mgr_t& d = drag_mgr();
    // Refusal is the starting point: a target that is neither an item list nor a store bar matches
    // no branch below and stays refused.
    d.drop_ok = 0;
    if (auto* t = dynamic_cast<itm_lv_t*>(d.tgt)) {
        d.tgt_idx = t->hover;
        // An empty place (id 0) is a valid target as long as the cell has an instance behind it;
        // the cell the drag came from is not.
        d.drop_ok = t->itm_at(t->hover) != nullptr && !(t == this && t->hover == drag_src_);
    } else if (auto* b = dynamic_cast<itm_store_bar_t*>(d.tgt)) {
        d.tgt_idx = b->hover;
        d.drop_ok = b->slot_at(b->hover) != nullptr;
    }
}

void itm_lv_t::on_drop()
{
    drag_mgr_t& d = drag_mgr();
    // The source is looked up before drag_src_ is reset below; after the reset the index would no
    // longer lead to it.
    itm2_t* src = itm_at(drag_src_);
    itm2_t* dst = nullptr;
    if (auto* t = dynamic_cast<itm_lv_t*>(d.tgt))
        dst = t->itm_at(t->hover);
    else if (auto* b = dynamic_cast<itm_store_bar_t*>(d.tgt))
        dst = b->slot_at(b->hover);
    drag_src_ = -1;
    // The broadcast goes out just when something changed. It is what makes this list and other
    // item lists reload their icons, since the drop alters the instances and not the cells.
    if (src && dst && itm_drop(*src, *dst, drag_qty)) ui_broadcast(msg_itms_changed);
    drag_qty = 0;
}

void itm_lv_t::item_text(Str& out, li_t* li, int32_t index)
{
    const itm2_t* it = itm_at(index);
    if (it && it->id != 0)
        out = itm_tip_text(*it);
    else if (li)
        out = li->tip.empty() ? li->caption() : li->tip;
}

itm2_t* itm_store_bar_t::slot_at(int32_t i) const
{
    if (!store || !store->items || i < 0) return nullptr;
    const int32_t s = first + i;
    // Slots count through the opened pages in one run: with 2 opened pages of 50, slots 0 to 99
    // are accepted and 100 gives null. An accepted slot may still hold an empty item.
    if (s < 0 || s >= store->opened * store->per_page) return nullptr;
    return &store->items[s];
}

bool itm_btn_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // The item's own tooltip, also for a button that carries no tooltip text of its own.
    if (m.code == UI_TIP_REQ && sender == this && itm && itm->id != 0) {
        tip_info_t& rec = tip_record();
        tip_info(rec);
        rec.text = &tip_text;
        return true;
    }
    if (sender == this && m.code == UI_DRAG_START && drag_mgr().src == this) {
        if (!itm || itm->id == 0) {
            // An empty button cancels the drag here and the base class does not see the message;
            // with an item, the icon is set and the base class handles the start as usual.
            drag_mgr().go_on = 0;
            return true;
        }
        drag_mgr().set_icon(itm->icon_path(64), 64);
    }
    return btn_t::on_msg(m, sender);
}

void itm_btn_t::tip_info(tip_info_t& out)
{
    // The base class fills the record first, so the item's text set afterwards replaces the
    // button's own.
    btn_t::tip_info(out);
    if (itm && itm->id != 0) out.own_text = itm_tip_text(*itm);
}

void itm_btn_t::draw_imgs()
{
    if (!itm || itm->id == 0) {
        btn_t::draw_imgs();
        return;
    }
    const rect_t r{x, y, w, h};
    // The order is the layering: background, icon, marks, hover frame, and last the overlay for an
    // item the selected unit cannot use.
    draw_itm_cell_bg(itm, r);
    if (icon) draw_tex(icon, r);
    draw_itm_marks(*itm, nullptr, r, 0);
    if (icon_state(this) == ist_hot) draw_tex(get_texture(Str(u"ui/itm_hot")), r);
    if (itm_sel_unit_cannot_use(*itm)) draw_tex(get_texture(Str(u"ui/z_hot2")), r);
}

void itm_btn_t::bind(itm2_t* it)
{
    itm = it;
    if (it && it->id != 0) {
        // The icon's name looks for files: a refresh of the same kind of item keeps the picture.
        const bool same = icon && icon_of.id == it->id && icon_of.uniq == it->uniq && icon_of.pwr == it->pwr &&
                          icon_of.sub == it->sub && icon_of.mat == it->mat;
        // The copy is renewed even when the picture stays, because the bound instance can change
        // in place and the next bind must compare with what was there now.
        icon_of = *it;
        if (same) {
            icon_size = w > 0 ? w : 64;
            return;
        }
        icon = texture_or_placeholder(it->icon_path(64));
        icon_size = w > 0 ? w : 64;
    } else {
        icon = nullptr;
        icon_of = itm2_t();
    }
}

itm_lv_t* itm_lv_create(wnd_t* parent, uint32_t style, int32_t icon, int32_t cols, int32_t rows)
{
    auto w = std::make_unique<itm_lv_t>();
    ui_setup_wnd(w.get(), style, parent, nullptr, 0, 0, nullptr);
    itm_lv_t* lv = ui_create_reg(std::move(w));
    lv->icon_sz = icon;
    lv->set_font(17);
    lv->hot_frame_skin = texture_if_exists(Str(u"ui/z_hot_a"));
    lv->hot_frame_color = 0;
    lv->sel_bg_color = 0;
    // Each cell is 4 pixels larger than the icon, which matches the inset of 2 on each side: a
    // 64-pixel icon gets a 68-pixel cell.
    lv->set_item_size(icon + 4, icon + 4);
    lv->inset_l = lv->inset_r = lv->inset_t = lv->inset_b = 2;
    lv->set_item_gap(2, 2);
    lv->grid_cols = cols;
    lv->grid_rows = rows;
    lv->drag_flags = drag_bits_for(drag_by_lpress);
    // This comes last because the widths and heights of the grid depend on the cell size and gaps
    // set above.
    lv->set_size(lv->cols_width(cols) + lv->margin.l + lv->margin.r, lv->rows_height(rows) + lv->margin.t + lv->margin.b);
    return lv;
}

void itm_lv_fill(itm_lv_t* lv, std::vector<itm2_t>& items, const std::vector<Str>* labels)
{
    itm_lv::bind(lv, items.data(), int32_t(items.size()));
    for (size_t i = 0; i < lv->labels.size(); ++i)
        lv->labels[i] = labels && i < labels->size() ? (*labels)[i] : Str();
}

void itm_lv_fill_page(itm_lv_t* lv, itm2_t* items, int32_t n) { itm_lv::bind(lv, items, n); }

int32_t itm_lv_fill_padded(itm_lv_t* lv, std::vector<itm2_t>& items, int32_t cols, int32_t rows, int32_t flags)
{
    cols = std::max(cols, 1);
    // Rounds up to whole rows: 7 items in 5 columns give (7 + 4) / 5 = 2 rows, so 10 cells. With
    // ilf_pad and 3 rows this grows to 15.
    size_t n = (items.size() + size_t(cols) - 1) / size_t(cols) * size_t(cols);
    if (flags & ilf_pad) n = std::max(n, size_t(cols) * size_t(std::max(rows, 0)));
    // The caller's own vector grows and may move in memory; the fill below binds the cells to its
    // new place. It never shrinks, as n is at least the old size.
    items.resize(n);
    const int32_t used_rows = int32_t(n / size_t(cols));
    lv->grid_cols = cols;
    // The grid shows at most the asked number of rows, while the returned count may be higher,
    // which tells the caller that the list needs scrolling.
    lv->grid_rows = std::min(used_rows, std::max(rows, 1));
    itm_lv_fill(lv, items);
    return used_rows;
}

void itm_lv_show(itm_lv_t* lv, itm2_t* item, const Str& label, const Str& text)
{
    itm_lv::bind(lv, item, 1);
    li_t* li = lv->items[0];
    // With an item the caption is cleared, so text from an earlier empty cell cannot remain behind
    // it.
    li->txt.set_text(item ? Str() : text, {0, 0}, lv->font, nullptr, 0);
    lv->labels[0] = item ? label : Str();
}
