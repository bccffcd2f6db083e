// The items-received dialog and the gifts that use it.
#include "units/ui/u_itms_dlg.h"

#include <algorithm>
#include <memory>

#include "app/hooks.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/dlg.h"
#include "items/bag_sort.h"
#include "items/itm_spec.h"
#include "units/ui/u_itm_grids.h"
#include "units/ui/u_itm_ui.h"

namespace itms_dlg {

// Items dialog: a text, a list of item cells and "s_take_all".
class itms_dlg_t : public dlg2_t {
public:
    lbl_t* txt = nullptr;         // text above the list
    itm_lv_t* list = nullptr;     // the items
    btn_t* take_all = nullptr;    // "s_take_all"
    bool take_single = false;     // clicks take single items
    bool taken = false;           // something was taken
    // Set for one modal run and cleared after it, because the vector belongs to the caller or is a
    // local copy.
    std::vector<itm2_t>* items = nullptr;  // the items shown (not owned)

    ~itms_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Take: the amount the keys choose of cell i; ends the run once nothing is left.
    void take(int32_t i);
};

// The one dialog (cleared when it is destroyed).
itms_dlg_t* the_dlg = nullptr;

itms_dlg_t::~itms_dlg_t()
{
    if (the_dlg == this) the_dlg = nullptr;
}

void itms_dlg_t::create()
{
    // client and ok_btn belong to the base dialog, so its create must run before they are used.
    dlg2_t::create();
    client->pad = {16, 16, 8, 8};
    client->spacing = 8;
    auto l = ui_new_lbl();
    rect_t r{0, 0, 400, 56};
    ui_setup_wnd(l.get(), ws_dock_top | ws_fill_w, client, &r, 0, 0, nullptr);
    txt = ui_create_reg(std::move(l));
    txt->set_font(17);
    list = itm_lv_create(client, ws_dock_top | ws_hcentre, 64, igd_cols, 2);
    list->name_on = false;
    list->drag_flags = 0;
    // The OK button is "s_take_all".
    const text2_t& t = get_text(u"s_take_all");
    take_all = ok_btn;
    if (take_all) {
        take_all->set_text(t.n, true);
        take_all->set_tip_text(t.d);
    }
}

void itms_dlg_t::take(int32_t i)
{
    itm2_t* it = list->itm_at(i);
    if (!it || it->id == 0) return;
    const int32_t n = it->count();
    // Without a key the whole stack goes. Ctrl is tested before Alt and Alt before Shift, so the
    // earlier one decides. Alt halves downward but takes at least one: 7 gives 3, and 1 gives 1.
    int32_t q = n;
    if (ui_ctrl_down())
        q = 1;
    else if (ui_alt_down())
        q = std::max(n / 2, 1);
    else if (ui_shift_down()) {
        q = 1;
        if (!z_trk_box(q, 1, n, 1, nullptr, box_txt_t(nullptr), box_txt_t(nullptr), 0, {})) return;
    }
    // Set from the units actually given, not from the click, since take_itm can return 0.
    if (take_itm(*it, q) > 0) taken = true;
    list->reload_icons();
    const bool left = items && std::any_of(items->begin(), items->end(), [](const itm2_t& x) { return x.id != 0; });
    // Taking the last item ends the run like OK. itms_got_dlg then finds nothing left to announce
    // or take, but still broadcasts and returns 1.
    if (!left) end_modal(modal_ok);
}

bool itms_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // With take_single off, as in show_itms_dlg, clicks go to the base dialog and take nothing
    // here.
    if (sender == list && m.code == UI_ITEM_CLICK && take_single) {
        take(static_cast<int32_t>(m.a1));
        return true;
    }
    return dlg2_t::on_msg(m, sender);
}

// Make: the dialog on first use.
itms_dlg_t* make()
{
    // One dialog serves all runs, so each run must set title, take_single, items, text visibility
    // and size again.
    if (the_dlg) return the_dlg;
    auto d = std::make_unique<itms_dlg_t>();
    rect_t r{0, 0, 5 * 66 + 80, 400};
    ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    d->flags = df_ok;
    the_dlg = ui_create_reg(std::move(d));
    return the_dlg;
}

}  // namespace itms_dlg

int32_t itms_got_dlg_h(int32_t rows, bool with_text)
{
    // Two rows with a text give 2 * 64 + 172 + 64 = 364; zero rows count as one.
    return std::clamp(rows, 1, igd_rows_max) * 64 + 172 + (with_text ? 64 : 0);
}

int32_t itms_got_dlg(std::vector<itm2_t>& items, int32_t flags, const Str& caption, const Str& text)
{
    using namespace itms_dlg;
    // Without igf_show the items go straight to the party.
    if (flags & igf_show) {
        itms_dlg_t* d = make();
        d->set_title(caption.empty() ? get_text(u"s_got_itms_c").n : caption);
        d->take_single = (flags & igf_single) != 0;
        d->taken = false;
        d->items = &items;
        // Whole rows of five, and ten cells at least.
        items.resize((items.size() + 9) / 10 * 10);
        // Rounding turns 12 slots into 20 but leaves 0 at 0, hence this step. The size is settled
        // before the list is filled, because growing a vector can move its slots.
        if (items.empty()) items.resize(10);
        const int32_t rows = itm_lv_fill_padded(d->list, items, igd_cols, igd_rows_max, 0);
        const int32_t shown = std::min(rows, igd_rows_max);
        d->txt->set_text(text, false);
        // The flag is set or cleared each time, because an earlier run may have left the label
        // hidden.
        d->txt->style = text.empty() ? d->txt->style | ws_hidden : d->txt->style & ~ws_hidden;
        // A scroll bar beside the cells beyond ten rows.
        const int32_t lw = d->list->cols_width(igd_cols) + d->list->margin.l + d->list->margin.r + (rows > shown ? 20 : 0);
        d->list->set_size(lw, d->list->rows_height(shown) + d->list->margin.t + d->list->margin.b);
        d->set_size(std::max(lw + 80, 480), itms_got_dlg_h(rows, !text.empty()));
        const int32_t r = d->run_modal((flags & igf_no_escape) ? drf_no_escape : 0, 0);
        d->items = nullptr;
        // Closed without OK: stacks already clicked are with the party, so the answer is 1 if
        // there were some, and the rest stay in the vector.
        if (r != modal_ok) return d->taken ? 1 : 0;
    }
    // Announced before the loop, because taking empties the stacks the notice reads. The loop
    // takes quietly to avoid a second notice.
    notify_got_itms(items);
    for (itm2_t& it : items)
        if (it.id != 0) take_itm_quiet(it, -1);
    ui_broadcast(msg_itms_changed);
    return 1;
}

int32_t give_itm_by_id(int32_t id, int32_t n, int32_t flags, const Str& caption, const Str& text)
{
    std::vector<itm2_t> v(1);
    v[0].set(id, n);
    return itms_got_dlg(v, flags, caption, text);
}

int32_t give_itm_list(const char* spec, int32_t flags, const Str& caption, const Str& text)
{
    std::vector<itm2_t> v;
    // The pointer is tested before its first character is read. A missing, unparsed or empty list
    // gives 0 without opening a dialog.
    if (!spec || !*spec || !parse_item_list(spec, v) || v.empty()) return 0;
    return itms_got_dlg(v, flags, caption, text);
}

bool show_itms_dlg(const std::vector<itm2_t>& items)
{
    using namespace itms_dlg;
    itms_dlg_t* d = make();
    // The list is filled from a copy, as the fill needs a changeable vector and the input is
    // const. Nothing is handed to the party here.
    std::vector<itm2_t> copy = items;
    d->set_title(get_text(u"s_got_itms_c").n);
    d->take_single = false;
    d->items = &copy;
    const int32_t rows = std::max(itm_lv_fill_padded(d->list, copy, igd_cols, 2, ilf_pad), 2);
    // rows is at least 2, so shown is 2 and the dialog is 2 * 64 + 172 = 300 high.
    const int32_t shown = std::min(rows, 2);
    d->list->set_size(d->list->cols_width(igd_cols) + 20, d->list->rows_height(shown));
    d->txt->style |= ws_hidden;
    d->set_size(480, itms_got_dlg_h(shown, false));
    align_on_screen(d, 0x300, {});
    const bool ok = d->run_modal(0, 0) == modal_ok;
    d->items = nullptr;
    return ok;
}

// Null before the dialog is first made and after it is destroyed.
itm_lv_t* itms_dlg_list() { return itms_dlg::the_dlg ? itms_dlg::the_dlg->list : nullptr; }

