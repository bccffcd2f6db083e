/*
 * Builds a sortable unit table from a panel, header buttons and a list, with its whole view state
 * packed in cfg. A header click or a choice in the options menu changes cfg, stores it, then
 * refills from rows_, the copy of the last rows given. Filling sorts those rows, rebuilds the list
 * and lays out the headers again, so both take their column positions from the same calculation.
 * Because rows_ keeps plain unit pointers, the units must stay alive as long as a re-sort or
 * column change can happen.
 */
#include "sheets/u_cols_lv.h"

#include <algorithm>
#include <numeric>

#include "app/app_cfg.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/btn.h"
#include "gui/menu.h"
#include "rules/race.h"
#include "units/make/u_names.h"
#include "units/progress/u_cls.h"
#include "units/record/u_unit.h"

namespace u_cols_lv_cpp {

// Header row height, the list's margins and its items' side insets; the scroll bar's room.
constexpr int32_t hdr_h = 28, margin = 8, inset = 6, bar_room = 24;
// Colour of the sorting column's header.
constexpr uint32_t sorted_col = 0xFFEECC88, plain_col = 0xFFF8F8EE;
// Face size in the name column; the row height that holds it.
constexpr int32_t face_sz = 32, row_h = 44;
// Face flag: no tooltip (the row's own description says more).
constexpr uint32_t face_no_tip = 0x80000;
// Name flag: bold.
constexpr uint32_t name_bold = 0x4000000;

// Plain text of a cell, for sorting by text.
Str plain(const Str& mk) { return mk_to_plain(mk.c_str(), 1); }

}  // namespace u_cols_lv_cpp

std::vector<u_col_t> u_cols_std()
{
    namespace p = u_cols_lv_cpp;
    std::vector<u_col_t> v(4);
    v[0] = {get_text(u"pc_name").n, 3,
            [](const unit_t& u) { return str_cat(mk_u_face(u, p::face_sz, p::face_no_tip), str_cat(Str(u" "), mk_u_name(u, p::name_bold))); },
            nullptr};
    v[1] = {get_text(u"s_cls").n, 2,
            [](const unit_t& u) {
                Str s;
                u_cls_short_text(u, s);
                return s;
            },
            nullptr};
    // Level has a numeric key because as text "10" would sort before "9"; the other columns leave
    // it null and sort by their plain cell text.
    v[2] = {get_text(u"lv").n, 1, [](const unit_t& u) { return str_fmt(u"<b>%d</b>", u.lv); },
            [](const unit_t& u) { return int64_t(u.lv); }};
    v[3] = {get_text(u"s_race").n, 2, [](const unit_t& u) { return race_name_text(race_by_id(u.race)); }, nullptr};
    return v;
}

// A hidden or out-of-range sort column falls back to column 0 without changing cfg, so showing the
// column again brings its sorting back.
int32_t u_cols_lv_t::sort_col() const
{
    const int32_t c = cfg & ucl_sort_mask;
    return c < int32_t(cols.size()) && col_shown(c) ? c : 0;
}

bool u_cols_lv_t::col_shown(int32_t i) const { return i == 0 || !(cfg & (ucl_hide0 << i)); }

// Divides the row by weight among the shown columns. With weights 3, 2, 1, 2 and room 400 the
// edges are 0, 150, 250, 300; hiding column 1 gives 0, -1, 200, 266.
std::vector<int32_t> u_cols_lv_t::col_xs() const
{
    namespace p = u_cols_lv_cpp;
    const int32_t room = std::max(1, list->item_w - list->inset_l - list->inset_r);
    int32_t total = 0;
    for (int32_t i = 0; i < int32_t(cols.size()); ++i)
        if (col_shown(i))
            total += std::max(1, cols[size_t(i)].weight);
    std::vector<int32_t> xs(cols.size(), -1);
    int32_t acc = 0;
    for (int32_t i = 0; i < int32_t(cols.size()); ++i) {
        if (!col_shown(i))
            continue;
        // Scaling the running weight, not adding up rounded widths, keeps rounding errors from
        // piling up; the 64-bit product avoids overflow.
        xs[size_t(i)] = int32_t(int64_t(acc) * room / std::max(1, total));
        acc += std::max(1, cols[size_t(i)].weight);
    }
    return xs;
}

void u_cols_lv_t::layout_hdrs()
{
    namespace p = u_cols_lv_cpp;
    const std::vector<int32_t> xs = col_xs();
    const int32_t room = list->item_w - list->inset_l - list->inset_r;
    // The list stands at the panel's left edge: a row's text starts inside its margin and inset.
    const int32_t left = p::margin + list->inset_l;
    const int32_t sorted = sort_col();
    for (int32_t i = 0; i < int32_t(cols.size()); ++i) {
        btn_t* b = hdrs[size_t(i)];
        if (xs[size_t(i)] < 0) {
            b->show(false);
            continue;
        }
        // A header ends 4 pixels before the next shown column, skipping hidden ones. With edges
        // 150 and 250 it is 96 wide.
        int32_t next = room;
        for (int32_t j = i + 1; j < int32_t(cols.size()); ++j)
            if (xs[size_t(j)] >= 0) {
                next = xs[size_t(j)];
                break;
            }
        // The last header stops short of the options button.
        int32_t right = left + next - 4;
        if (opts)
            right = std::min(right, opts->x - panel->x - 4);
        b->move(left + xs[size_t(i)], 0);
        b->set_size(std::max(8, right - left - xs[size_t(i)]), p::hdr_h);
        Str cap = cols[size_t(i)].title;
        if (i == sorted)
            cap += (cfg & ucl_desc) ? Str(u" \u25BC") : Str(u" \u25B2");
        b->set_text(str_fmt(u"<c=#%08x>%s</c>", i == sorted ? p::sorted_col : p::plain_col, cap), true);
        b->show(true);
    }
}

// Safe to call with rows_ itself, as the sort and column changes do: the self-assignment leaves it
// unchanged.
void u_cols_lv_t::fill(const std::vector<std::pair<const unit_t*, int32_t>>& rows)
{
    rows_ = rows;
    const int32_t c = sort_col();
    const u_col_t& col = cols[size_t(c)];
    const bool desc = (cfg & ucl_desc) != 0;
    // Each row's key once; equal keys keep the callers' order.
    std::vector<size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::vector<int64_t> nums(rows_.size());
    std::vector<Str> texts(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        // A null unit keeps its slot with an empty key, so the key arrays stay aligned with rows_;
        // it gets no list row later.
        if (!rows_[i].first)
            continue;
        if (col.num)
            nums[i] = col.num(*rows_[i].first);
        else
            texts[i] = u_cols_lv_cpp::plain(col.cell(*rows_[i].first));
    }
    // Sorts indices, not rows. Descending tests for greater instead of reversing the result, so
    // ties keep their order both ways and the comparison stays strict.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int cmp = col.num ? (nums[a] < nums[b] ? -1 : nums[a] > nums[b] ? 1 : 0) : texts[a].view().compare(texts[b].view());
        return desc ? cmp > 0 : cmp < 0;
    });
    // The selected value must be read before the list is cleared; the row's index may differ after
    // sorting. A negative value counts as no selection.
    const li_t* was = list->item_at(list->sel);
    const int32_t keep = was ? was->value : -1;
    const std::vector<int32_t> xs = col_xs();
    list->set_live(false);
    list->clear();
    for (size_t k : order) {
        const unit_t* u = rows_[k].first;
        if (!u)
            continue;
        Str line;
        for (int32_t i = 0; i < int32_t(cols.size()); ++i) {
            if (xs[size_t(i)] < 0)
                continue;
            if (xs[size_t(i)] > 0)
                line += str_fmt(u"<x=%d>", xs[size_t(i)]);
            line += cols[size_t(i)].cell(*u);
        }
        list->add_item(line, Str(), nullptr, 0, rows_[k].second, nullptr, nullptr);
    }
    list->refresh();
    // When the old value is gone, the first row is selected, or none in an empty list.
    if (keep < 0 || list->select_value(keep) < 0)
        list->select(list->count() > 0 ? 0 : -1);
    layout_hdrs();
}

void u_cols_lv_t::store() { cfg_main_set_int(key.c_str(), cfg); }

// Example: from 0x12 (column 2, descending) a click on column 2 gives 0x02, and a click on column
// 1 gives 0x01, so a new column starts ascending. The hide bits survive both.
void u_cols_lv_t::set_sort(int32_t i)
{
    if (i < 0 || i >= int32_t(cols.size()) || !col_shown(i))
        return;
    if (sort_col() == i)
        cfg ^= ucl_desc;
    else
        cfg = (cfg & ~(ucl_sort_mask | ucl_desc)) | i;
    store();
    fill(rows_);
}

// Hiding the sort column leaves its sort bits and the direction in cfg; the refill then sorts by
// column 0 in that direction.
void u_cols_lv_t::toggle_col(int32_t i)
{
    if (i <= 0 || i >= int32_t(cols.size()))
        return;
    cfg ^= ucl_hide0 << i;
    store();
    fill(rows_);
}

bool u_cols_lv_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code != UI_COMMAND || sender == nullptr)
        return false;
    for (int32_t i = 0; i < int32_t(hdrs.size()); ++i)
        if (sender == hdrs[size_t(i)]) {
            set_sort(i);
            return true;
        }
    if (sender != opts)
        return false;
    // Item values are column indices, starting at 1 because the first column can't be hidden. A
    // null chosen after the popup leaves the settings as they are.
    menu_t* menu = ui_menu_begin(0, 320, 2);
    for (int32_t i = 1; i < int32_t(cols.size()); ++i)
        if (li_t* it = menu->add_value_item(i, cols[size_t(i)].title, nullptr))
            it->set_check(col_shown(i));
    menu->popup_at_rect(opts->rect(), -1, 0);
    if (menu->chosen)
        toggle_col(menu->chosen->value);
    return true;
}

// The caller owns the returned object and must pass it the panel's messages and call fill for
// rows. The list's item size and insets, the headers and the options button must exist before the
// layout, which reads them all.
std::unique_ptr<u_cols_lv_t> u_cols_lv_new(wnd_t* parent, const rect_t& r, int32_t id, const Str& key, int32_t def,
                                           std::vector<u_col_t> cols)
{
    namespace p = u_cols_lv_cpp;
    auto ul = std::make_unique<u_cols_lv_t>();
    ul->cols = std::move(cols);
    ul->key = key;
    ul->cfg = cfg_main_int(key.c_str(), def);
    std::unique_ptr<wnd_t> w = ui_new_wnd();
    ui_setup_wnd(w.get(), 0, parent, &r, 0, 0, nullptr);
    ul->panel = ui_create_reg(std::move(w));
    ul->panel->set_margins(0, 0, 0, 0);
    const rect_t lr{0, p::hdr_h + 2, r.w, r.h - p::hdr_h - 2};
    auto l = std::make_unique<lv_t>();
    ui_setup_wnd(l.get(), 0, ul->panel, &lr, id, 0, nullptr);
    lv_t* lv = ui_create_reg(std::move(l));
    lv->ex_style |= lvs_vlist;
    lv->use_sub_bg();
    lv->set_margins(p::margin, p::margin, p::margin, p::margin);
    lv->set_font(17);
    lv->sel_mode = 0;
    lv->sel_bg_color = 0;
    lv->sel_frame_color = 0xFFEECC88;
    lv->frame_w = 2;
    // At r.w 400 items are 360 wide, leaving 348 for the columns after both insets.
    lv->set_item_size(r.w - 2 * p::margin - p::bar_room, p::row_h);
    lv->set_item_gap(0, 0);
    lv->inset_l = lv->inset_r = p::inset;
    ul->list = lv;
    for (size_t i = 0; i < ul->cols.size(); ++i) {
        // Headers are added in column order, since a header's index in hdrs is taken as its column
        // number on a click.
        btn_t* b = ui_new_text_btn(ul->panel, 0, ul->cols[i].title, Str(u"$s_sort_by_col_nd"), 64, p::hdr_h);
        b->set_font(17);
        ul->hdrs.push_back(b);
    }
    ul->opts = ui_new_icon_btn(ul->panel, 0, u"ico/cfg_16", Str(u"$s_cols_nd"), p::bar_room, p::bar_room, 0);
    // Over the list's scroll bar, clear of the last header.
    ul->opts->move(r.w - p::margin - p::bar_room, 2);
    ul->layout_hdrs();
    return ul;
}
