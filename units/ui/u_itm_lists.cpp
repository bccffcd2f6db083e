// Plain item lists, the item pickers, the goods box and the item panel set-up.
#include "units/ui/u_itm_lists.h"

#include <algorithm>
#include <memory>

#include "app/run_loop.h"
#include "app/tex.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/ctl_fact.h"
#include "gui/dlg_lv.h"
#include "gui/lv.h"
#include "gui/sel_box.h"
#include "items/bag_ops.h"
#include "units/ui/u_itm_ui.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty_load.h"
#include "units/party/u_pty.h"

namespace itm_lists {

// Line flags of the goods box rows.
constexpr uint32_t goods_line_flags = 0x8900000;
// Line flag that the pickers add.
constexpr uint32_t pick_line_flag = 0x80000;
// Header values of the pickers start below this.
constexpr int32_t hdr_value = -1000;

}  // namespace itm_lists

// Rows are not reordered: with categories A, B, A the third item adds no header and stands below
// B's, so items should arrive grouped. Start each rebuild with an empty seen.
void fill_item_list_hdr(lv_t* lv, int32_t tmpl, std::vector<int32_t>& seen)
{
    Str name;
    const int32_t c = itm_category(tmpl, false, &name);
    if (std::find(seen.begin(), seen.end(), c) != seen.end()) return;
    seen.push_back(c);
    lv->add_hdr(name);
}

void fill_item_list(lv_t* lv, std::vector<itm2_t>& items, int32_t icon, int32_t flags, int32_t value,
                    const fil_cb_t& cb)
{
    // Read before the clear, which may drop the selection that fil_keep_sel has to restore.
    const int32_t kept = lv->sel;
    lv->clear_quiet();
    std::vector<int32_t> seen;
    for (itm2_t& it : items) {
        if (it.id == 0) continue;
        if (flags & fil_hdrs) fill_item_list_hdr(lv, it.id, seen);
        // Each row starts again from the caller's value. With fil_lines the same number also
        // serves as the caption's line flags, so cb must run before the caption is built.
        int32_t v = value;
        if (cb) cb(it, v);
        const Str caption = (flags & fil_lines) ? itm_list_line(it, uint32_t(v)) : it.disp_name();
        tex_t* ic = (flags & fil_icons) ? texture_or_placeholder(it.icon_path(icon)) : nullptr;
        // The row keeps the item's address, so the vector must outlive the rows and must not be
        // resized while they are in use.
        li_t* li = lv->add_item(caption, (flags & fil_tips) ? itm_tip_text(it) : Str(), ic, 0, v, &it, nullptr);
        li->text2 = it.disp_name();
    }
    lv->refresh();
    // std::clamp needs an upper bound no lower than the lower one, so an empty list is handled
    // apart. If index 4 was selected and four rows remain, row 3 is selected; a former -1 becomes
    // row 0.
    if (flags & fil_keep_sel) lv->select(lv->count() == 0 ? -1 : std::clamp(kept, 0, lv->count() - 1));
}

// Null and empty entries get no row, but the others keep their input position: {item, empty, item}
// gives the values 0 and 2. Texts and values stay parallel.
itm_pick_rows_t itm_pick_rows(const std::vector<itm2_t*>& items, uint32_t line_flags, int32_t group_flags)
{
    itm_pick_rows_t r;
    const bool group = (group_flags & 0x18) != 0;
    const bool coarse = (group_flags & 0x10) != 0;
    std::vector<int32_t> seen;
    for (size_t i = 0; i < items.size(); ++i) {
        const itm2_t* it = items[i];
        if (!it || it->id == 0) continue;
        if (group) {
            Str name;
            const int32_t c = itm_category(it->id, coarse, &name);
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
                seen.push_back(c);
                // The category is already in seen, so the first header gets -1001 and the second
                // -1002. These collide neither with an item index nor with -1, the answer for no
                // choice.
                const int32_t hv = itm_lists::hdr_value - int32_t(seen.size());
                r.texts.push_back(str_fmt(u"<b>%s</b>", name));
                r.values.push_back(hv);
                r.headers.push_back(hv);
            }
        }
        r.texts.push_back(itm_list_line(*it, line_flags | itm_lists::pick_line_flag));
        r.values.push_back(int32_t(i));
    }
    return r;
}

namespace itm_lists {

// The parameter block of a picker: the larger layout with line flag 0x200.
void pick_cfg(sel_dlg_cfg_t& cfg, const itm_pick_rows_t& rows, uint32_t line_flags)
{
    // Both pickers share this layout; itm_pick_many passes its larger block through the base
    // reference.
    const bool big = (line_flags & 0x200) != 0;
    cfg.w = 800;
    cfg.font = big ? 9 : 7;
    cfg.item_h = big ? 40 : 24;
    cfg.h = big ? -15 : -25;
    cfg.title = get_text(u"s_pick_itm").n;
    cfg.texts = rows.texts;
    cfg.values = rows.values;
    cfg.excluded = rows.headers;
}

}  // namespace itm_lists

int32_t itm_pick(const std::vector<itm2_t*>& items, uint32_t line_flags, int32_t group_flags)
{
    const itm_pick_rows_t rows = itm_pick_rows(items, line_flags, group_flags);
    if (rows.texts.empty()) return -1;
    sel_dlg_cfg_t cfg;
    itm_lists::pick_cfg(cfg, rows, line_flags);
    // The answer is a row value and becomes an index into items after three tests: not negative,
    // inside the vector, and present among the rows, which rules out null and empty entries.
    const int r = z_list_box(cfg);
    // A header or a cancelled box chooses nothing.
    return r >= 0 && size_t(r) < items.size() && std::find(rows.values.begin(), rows.values.end(), r) != rows.values.end()
               ? r
               : -1;
}

std::vector<itm2_t*> itm_pick_many(const std::vector<itm2_t*>& items, uint32_t line_flags, int32_t group_flags)
{
    const itm_pick_rows_t rows = itm_pick_rows(items, line_flags, group_flags);
    if (rows.texts.empty()) return {};
    sel_dlg_cfg2_t cfg;
    itm_lists::pick_cfg(cfg, rows, line_flags);
    if (!z_sel_box(cfg)) return {};
    std::vector<itm2_t*> out;
    // The range test drops header values. The result points at the caller's own items, and it is
    // empty alike for no rows, a cancelled box or nothing checked.
    for (int32_t v : cfg.checked)
        if (v >= 0 && size_t(v) < items.size()) out.push_back(items[size_t(v)]);
    return out;
}

namespace itm_lists {

// Goods box: the party's goods with discard and supplies buttons.
class box_dlg_t : public lv_dsc_dlg_t {
public:
    btn_t* discard = nullptr;  // "discard"
    btn_t* del_sup = nullptr;  // "del_sup"
    lbl_t* load = nullptr;     // the party's load

    ~box_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void update() override;
    Str item_dsc(li_t* it) override { return it ? it->text2 : Str(); }
    // Refill: the goods again, the selection kept.
    void refill() { fill_item_list(list, plyr_pty().goods, 64, 0x25, int32_t(goods_line_flags)); }
};

box_dlg_t* the_box = nullptr;

// Lets the next goods_box_open build a new box instead of using a dangling pointer.
box_dlg_t::~box_dlg_t()
{
    if (the_box == this) the_box = nullptr;
}

void box_dlg_t::create()
{
    lv_dsc_dlg_t::create();
    const text2_t& d = get_text(u"discard");
    discard = add_icon_caption_btn(u"ico/trash", d.n, d.d, ws_dock_left);
    const text2_t& s = get_text(u"del_sup");
    del_sup = add_icon_caption_btn(u"ico/sup_del", s.n, s.d, ws_dock_left);
    load = add_row_lbl(Str(), Str(u"$pty_load_nd"), ws_dock_right, 220, nullptr);
}

// Quantity of the goods box: the track box from 1 to hi, preset 1; 0 when cancelled.
int32_t ask_qty(int32_t hi)
{
    // With nothing to take no box opens, and the 0 lets callers treat that like a cancel.
    return hi >= 1 ? qty_trk_box(1, hi, 1) : 0;
}

bool box_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_COMMAND && sender == discard) {
        li_t* li = list->item_at(list->sel);
        auto* it = li ? static_cast<itm2_t*>(li->data) : nullptr;
        if (it && it->id != 0) {
            if (const int32_t n = ask_qty(it->count())) {
                // The row points into the goods that goods_take is about to change, so the kind is
                // copied first. The rows are rebuilt before the broadcast because their old
                // addresses may be stale.
                const itm2_t kind = *it;
                goods_take(kind, n);
                refill();
                ui_broadcast(0xB005);
            }
        }
        return true;
    }
    if (m.code == UI_COMMAND && sender == del_sup) {
        plyr_pty_t& p = plyr_pty();
        // The box offers at most p.sup, so the supplies do not drop below zero.
        if (const int32_t n = ask_qty(p.sup)) p.sup -= n;
        return true;
    }
    return lv_dsc_dlg_t::on_msg(m, sender);
}

void box_dlg_t::update()
{
    lv_dsc_dlg_t::update();
    const Str t = pty_load_text();
    // Laid out at once: a label is laid out again only when its dialog lays out its rows.
    if (!(load->text() == t)) load->set_text(t, true);
    li_t* li = list->item_at(list->sel);
    // Needs a selected row with an item behind it, the same pointer that on_msg casts.
    discard->enable(li && li->data);
    del_sup->enable(plyr_pty().sup > 0);
}

}  // namespace itm_lists

void goods_box_open()
{
    using itm_lists::the_box;
    // Built on first use and then reused; ui_create_reg receives the ownership and the_box is a
    // plain pointer to it.
    if (!the_box) {
        auto d = std::make_unique<itm_lists::box_dlg_t>();
        rect_t r{0, 0, 960, 800};
        ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        d->flags = df_close;
        d->title_text = get_text(u"s_goods").n;
        the_box = ui_create_reg(std::move(d));
    }
    // Refilled at each opening, since the goods may have changed while the box was closed.
    the_box->refill();
    the_box->run_modal(0, 0);
}

// Configures a window the caller made and keeps no pointer to it.
void itm_panel_init(wnd_t* w, wnd_t* parent, const rect_t& r, uint32_t style)
{
    ui_setup_wnd(w, style, parent, &r, 0, 0, nullptr);
    w->set_bg(texture_if_exists(Str(u"ui/sub_2_a")), {2, 2, 2, 2}, 4);
    w->tip_mode = 2;
}
