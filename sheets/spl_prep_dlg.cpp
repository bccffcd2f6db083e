// The spell preparation dialog and its spell grids.
#include "sheets/spl_prep_dlg.h"

#include <algorithm>
#include <memory>

#include "app/ani.h"
#include "app/draw.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "base/text_rec.h"
#include "gui/bar.h"
#include "gui/menu.h"
#include "rules/pwr.h"
#include "sheets/pwr_text.h"
#include "sheets/sheet_opts.h"
#include "sheets/u_bar.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty.h"
#include "units/powers/u_pwr_q.h"
#include "units/progress/u_cls.h"
#include "units/record/u_opts.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"

namespace spl_prep_dlg_cpp {

constexpr int32_t lv_margin_l = 44, cell = 40, gap_x = 4, gap_y = 8, title_h = 48, pad = 4;
constexpr int32_t top_h = 74, max_grid = 9;
// Tints of usable and dim rows.
constexpr uint32_t col_normal = 0xFFFFFFFF, col_dim = 0xFF5A5A5A;

Str tn(const char16_t* key) { return get_text(key).n; }

tex_t* pic(const char16_t* name) { return get_texture(Str(name)); }

// The rows a dialog shows when the unit has none for the class.
spl_rows_t& empty_rows()
{
    // One static object serves every caller, so the reference stays valid after the return. It is
    // emptied on each call, so nothing kept in it lasts.
    static spl_rows_t rows;
    rows.clear();
    return rows;
}

// Rows may differ in length; the longest sets the number of grid columns, and 0 comes back when
// there are no rows.
int32_t longest(const spl_rows_t& rows)
{
    size_t n = 0;
    for (const auto& r : rows) n = std::max(n, r.size());
    return int32_t(n);
}

// Does not own the dialog: ownership goes to the window registry when it is made, and the
// destructor clears this pointer.
spl_slots_dlg_t* the_dlg = nullptr;

}  // namespace spl_prep_dlg_cpp

// ---- Spell grid ----

spl_lv_t::spl_lv_t()
{
    namespace p = spl_prep_dlg_cpp;
    set_item_size(p::cell, p::cell);
    set_item_gap(p::gap_x, p::gap_y);
    inset_l = inset_r = inset_t = inset_b = 0;
    hot_frame_skin = p::pic(u"ui/z_hot");
    sel_frame_skin = p::pic(u"ui/z_sel");
    tip_width = 320;
    // A mode 0 item is only selected on a press and never sends its click; the grids act on clicks.
    sel_mode = 1;
}

// Maps an item index to a value in the row data. With 9 columns, index 11 is row 1, column 2. The
// grid is a full rectangle while rows may be shorter, so -1 marks a cell with no data behind it; 0
// is an existing but empty slot.
int32_t spl_lv_t::cell(int32_t index) const
{
    const int32_t c = cols();
    if (!src || c <= 0 || index < 0) return -1;
    const size_t y = size_t(index / c), x = size_t(index % c);
    if (y >= src->size() || x >= (*src)[y].size()) return -1;
    return (*src)[y][x];
}

// Must be called after the rows behind src change shape, since the item count comes from here and
// not from src.
void spl_lv_t::size_to(int32_t c, int32_t rows)
{
    namespace p = spl_prep_dlg_cpp;
    c = std::max(c, 0);
    rows = std::max(rows, 0);
    grid_cols = c;
    grid_rows = rows;
    // The selection is read before the items are resized and put back only if that index still
    // exists; otherwise nothing is selected.
    const int32_t keep = sel;
    resize_items(c * rows);
    sel = is_valid(keep) ? keep : -1;
    if (!is_valid(hot)) hot = -1;
    // The window is sized for room_cols even when fewer columns hold cells: 4 columns with room
    // for 9 still take the width of 9. The minimum of one row and one column keeps an empty grid
    // from shrinking to nothing.
    const sz_t g = grid_size(std::max({c, room_cols, 1}), std::max(rows, 1));
    set_client_size(g.w, g.h);
    refresh();
}

void spl_lv_t::draw_bg()
{
    namespace p = spl_prep_dlg_cpp;
    lv_t::draw_bg();
    const int32_t c = cols();
    if (c <= 0) return;
    tex_t* box = p::pic(u"ico/_io_32");
    // Steps through the first item of each row, whose rectangle places the row's number in the
    // left margin.
    for (int32_t i = 0; i * c < count(); ++i) {
        const rect_t r = item_rect(i * c);
        // Centres a 32 pixel box in the 44 pixel margin, 6 pixels from each side, and centres it
        // vertically on the row.
        const rect_t b{r.x - p::lv_margin_l + (p::lv_margin_l - 32) / 2, r.y + (r.h - 32) / 2, 32, 32};
        // usable is the index of the last bright row, not a count: 2 lights rows 0 to 2, and -1
        // dims them all.
        const uint32_t tint = i <= usable ? p::col_normal : p::col_dim;
        if (box) draw_tex_tinted(box, tint, b);
        // Only the first nine rows get a number picture; a later row would show the bare box.
        if (i < 9)
            if (tex_t* n = get_texture(str_fmt(u"ico/_n_32_20_%d", i + 1))) draw_tex_tinted(n, tint, b);
    }
    if (!row_frame || !is_valid(sel)) return;
    if (tex_t* f = p::pic(u"ui/z_grd_b")) {
        const rect_t row = grid_row_rect(sel / c);
        const rect_t vr = view_rect();
        // The frame reaches 4 pixels beyond its row, so the clip is widened by the same amount;
        // otherwise its edges would be cut off at the border of the view.
        const rect_t v{vr.x - 4, vr.y - 4, vr.w + 8, vr.h + 8};
        const rect_t* old = clip_rect();
        // The old clip is copied by value, so restoring it does not depend on what the returned
        // pointer refers to once a new clip is set.
        const rect_t keep = old ? *old : rect_t{};
        set_clip_rect(&v);
        draw_skin(skin_9, f, {row.x - 4, row.y - 4, row.w + 8, row.h + 8}, 4);
        set_clip_rect(old ? &keep : nullptr);
    }
}

void spl_lv_t::draw_item_icon(li_t*, int32_t index, const rect_t& r, const rect_t&)
{
    namespace p = spl_prep_dlg_cpp;
    const int32_t v = cell(index);
    // Cells past the end of a shorter row stay blank, with no background or frame, so they do not
    // look like slots.
    if (v < 0) return;
    // The column count is raised to 1 to keep the division valid.
    const uint32_t tint = index / std::max(cols(), 1) <= usable ? p::col_normal : p::col_dim;
    if (tex_t* bg = p::pic(u"ui/act_btn_bg")) draw_tex_tinted(bg, tint, r);
    // An empty slot keeps its background without an icon. A spell's icon is inset by 4 pixels a
    // side, so a 40 pixel cell shows it at 32.
    if (v != 0)
        if (tex_t* ic = get_texture(pwr_icon_by_id(v))) draw_tex_tinted(ic, tint, {r.x + 4, r.y + 4, r.w - 8, r.h - 8});
    draw_item_frame(index, r);
}

void spl_lv_t::item_text(Str& out, li_t* it, int32_t index)
{
    const int32_t v = cell(index);
    // Only a real spell id has a text of its own; empty slots and cells without data fall back to
    // the base list.
    if (v > 0) {
        out = pwr_act_text(pwr_by_id(v), 0);
        return;
    }
    lv_t::item_text(out, it, index);
}

spl_lv_t* spl_lv_new(wnd_t* parent, uint32_t style, const Str& title)
{
    namespace p = spl_prep_dlg_cpp;
    auto l = std::make_unique<spl_lv_t>();
    // Without a parent the grid becomes a child of the desktop window.
    ui_setup_wnd(l.get(), style, parent ? parent : &ui_desktop_wnd(), nullptr, 0, 0, nullptr);
    l->ex_style = 0;
    l->set_title(1, title);
    l->set_title_size(p::title_h);
    l->set_margins(p::lv_margin_l, p::pad, p::pad, p::pad);
    // Ownership moves to the registry here; the returned pointer is for use only and must not be
    // deleted by the caller.
    return ui_create_reg(std::move(l));
}

// ---- Dialog ----

spl_slots_dlg_t::~spl_slots_dlg_t()
{
    // Without this the next run would use a destroyed dialog instead of making a new one.
    if (spl_prep_dlg_cpp::the_dlg == this) spl_prep_dlg_cpp::the_dlg = nullptr;
}

void spl_slots_dlg_t::create()
{
    namespace p = spl_prep_dlg_cpp;
    dlg_help_key = Str(u"s_prep_spls");
    dlg2_t::create();
    client->pad = {16, 16, 16, 16};
    client->spacing = 16;
    wnd_t* top = ui_new_panel(client, ws_dock_top | ws_fill_w, p::top_h, 0);
    top->spacing = 16;
    // The casters and their classes are chosen by a click (mode 3: selected on the release, which
    // sends the item click the dialog acts on); a mode 0 item is selected on the press, silently.
    units = u_bar_new_spl(top, 3, nullptr);
    units->ex_style = bar_ls_h;
    units->wnd_t::style |= ws_dock_left;
    clss = ui_new_sel_bar(true, 40, top, ws_dock_left | ws_vcentre, nullptr);
    clss->set_skin(u"ui/sub_bg_k", 0, 0);
    clss->set_margins(4, 4, 4, 4);
    clss->tip_mode = 0;
    wnd_t* body = ui_new_panel(client, ws_dock_top | ws_fill_w | ws_fill_h, 0, 0);
    body->spacing = 16;
    slots = spl_lv_new(body, ws_dock_left, p::tn(u"s_spl_slots"));
    slots->row_frame = 1;
    // Slots keep their selection (the row spells go into) and send a click on every press.
    slots->sel_mode = 3;
    slots->tip_width = 512;
    // The slot grid keeps the room of a full row, so that the known spells beside it stand in one
    // place for every caster and class.
    slots->room_cols = p::max_grid;
    slots->size_to(p::max_grid, p::max_grid);
    learned = spl_lv_new(body, ws_dock_left, p::tn(u"s_learned_spls"));
    learned->tip_width = 512;
    // The grid reads this member through a pointer, so refilling learned_rows in place is enough
    // to change its content; a size_to call must follow to match the new shape.
    learned->src = &learned_rows;
    clr_sel = add_btn(u"ico/clr_sel_slots", p::tn(u"s_clr_sel_slots"), ws_dock_left);
    clr_all = add_btn(u"ico/clr_all_slots", p::tn(u"s_clr_all_slots"), ws_dock_left);
    // The uses follow the slots when the party rests (the full restore rebuilds them), not at once.
    lbl_t* when = add_row_lbl(p::tn(u"s_prep_at_rest"), Str(), ws_dock_left, 720, nullptr);
    when->text_flags = 0x201;
    when->set_font(17);
}

unit_t* spl_slots_dlg_t::unit() const
{
    // Falls back to the blank unit, so the result is never null and the other methods use it
    // without a check.
    if (unit_t* u = units ? lv_sel_unit(units) : nullptr) return u;
    return &blank_unit();
}

// Rebuilds the class bar for the selected caster and selects the first class. refresh_slots has to
// run afterwards, because the grids still show the previous caster or class until then.
void spl_slots_dlg_t::fill_clss()
{
    unit_t* u = unit();
    // Set for as long as the dialog shows this caster; prep_spls_dlg_run clears it when the dialog
    // closes.
    screen_unit = u;
    clss->clear_quiet();
    for (int32_t c : u_prep_spl_clss(*u)) {
        li_t* it = clss->add_item(Str(), str_fmt(u"#cls_%d_n", c), get_texture(str_fmt(u"clss/cls_%d", c)), 0, c,
                                  nullptr, nullptr);
        it->sel_mode = 3;
    }
    // Sized for at least one class, so a caster without any still leaves a bar of one cell.
    const sz_t g = clss->grid_size(std::max(clss->count(), 1), 1);
    clss->set_client_size(g.w, g.h);
    clss->refresh();
    clss->select(0);
}

// Loads both grids for the selected caster and class. It must run after each change of either,
// since slot_rows would otherwise still point at the rows of the previous one.
void spl_slots_dlg_t::refresh_slots()
{
    namespace p = spl_prep_dlg_cpp;
    unit_t* u = unit();
    const li_t* ci = clss->item_at(clss->sel);
    // Class 0 stands for no class selected; both grids then come out empty.
    const int32_t cls = ci ? ci->value : 0;
    learned_rows.clear();
    if (cls != 0) u_castable_spls(*u, cls, learned_rows);
    learned->size_to(p::longest(learned_rows), int32_t(learned_rows.size()));
    // Starts with the first row, matching the first slot selected below.
    set_ring(0);
    // slot_rows points straight into the unit's prepared spells, so each later edit changes the
    // unit at once and there is nothing to confirm or undo. A class without an entry gets the
    // shared empty rows instead, and no entry is added to the map.
    auto found = u->prep_spls.find(cls);
    slot_rows = cls != 0 && found != u->prep_spls.end() ? &found->second : &p::empty_rows();
    slots->src = slot_rows;
    slots->size_to(p::longest(*slot_rows), int32_t(slot_rows->size()));
    // sel is assigned directly here, so the marks are set by hand: all are cleared, then the first
    // slot alone is marked.
    for (li_t* it : slots->items) it->flags &= ~lif_marked;
    slots->sel = slots->count() > 0 ? 0 : -1;
    if (li_t* first = slots->item_at(slots->sel)) first->flags |= lif_marked;
    refresh();
}

// Limits the learned rows to those that fit the given slot row and the casting ability. An ability
// value of 14 gives a limit of 14 - 11 = 3, so for row 5 the rows 0 to 3 stay usable, and for row
// 1 only 0 and 1.
void spl_slots_dlg_t::set_ring(int32_t row)
{
    unit_t* u = unit();
    const li_t* ci = clss->item_at(clss->sel);
    const int32_t abi = ci ? u->cast_abi(ci->value) : -1;
    // A class without a casting ability gives no usable row.
    const int32_t limit = abi >= 0 && abi <= 5 ? u->drv[size_t(drv_abi + abi)] - 11 : -1;
    learned->usable = std::min(limit, row);
}

// Puts a learned spell into the first free slot of the selected slot's row, not into the selected
// slot itself. Any failed check leaves the slots as they were.
void spl_slots_dlg_t::put_spl(int32_t index)
{
    const int32_t lc = learned->cols(), sc = slots->cols();
    // A grid without columns has nothing to put or to put into.
    if (lc <= 0 || sc <= 0 || !slot_rows || index < 0) return;
    const int32_t b = index / lc;
    // Dimmed rows cannot be used, so the limit from set_ring governs clicks as well as colours.
    if (b > learned->usable) return;
    if (!slots->is_valid(slots->sel)) return;
    const int32_t c = slots->sel / sc;
    // A spell fits its own row or a higher one: a spell of row 1 may go into slot row 3, but not
    // into row 0.
    if (c < b || size_t(c) >= slot_rows->size()) return;
    const int32_t id = learned->cell(index);
    // Cells past the end of a shorter row hold -1: nothing to put.
    if (id < 1) return;
    // With a row of 12, 0, 0 the spell takes the second slot. The same spell may be put in several
    // times, and a full row stays unchanged.
    for (int32_t& s : (*slot_rows)[size_t(c)]) {
        if (s != 0) continue;
        s = id;
        return;
    }
}

// The index counts over the full rectangle, so it is checked against the length of its own row; a
// click past the end of a shorter row changes nothing.
void spl_slots_dlg_t::clear_slot(int32_t index)
{
    const int32_t sc = slots->cols();
    if (sc <= 0 || !slot_rows || index < 0) return;
    const size_t y = size_t(index / sc), x = size_t(index % sc);
    if (y < slot_rows->size() && x < (*slot_rows)[y].size()) (*slot_rows)[y][x] = 0;
}

void spl_slots_dlg_t::clear_row()
{
    const int32_t sc = slots->cols();
    if (sc <= 0 || !slot_rows || !slots->is_valid(slots->sel)) return;
    const size_t y = size_t(slots->sel / sc);
    // Slots are set to 0 and not erased: the row's length is the number of slots the unit has.
    if (y < slot_rows->size()) std::fill((*slot_rows)[y].begin(), (*slot_rows)[y].end(), 0);
}

bool spl_slots_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_ITEM_CLICK) {
        const int32_t i = int32_t(m.a1);
        if (sender == learned) {
            put_spl(i);
        } else if (sender == slots) {
            // A click on a slot empties it and also makes its row the one that limits the learned
            // spells: with 9 columns, slot 20 gives row 2.
            clear_slot(i);
            if (slots->cols() > 0) set_ring(i / slots->cols());
        } else if (sender == units) {
            // The classes come first, because refresh_slots reads the class selected in the bar.
            fill_clss();
            refresh_slots();
        } else if (sender == clss) {
            refresh_slots();
        }
    } else if (m.code == UI_COMMAND) {
        if (sender == clr_sel) clear_row();
        if (sender == clr_all && slot_rows) clear_spl_rows(*slot_rows);
    }
    // Messages handled above still go on to the base dialog, which gets every message.
    return dlg2_t::on_msg(m, sender);
}

// The grids are filled here and not in create, because the casters are put in the bar only after
// the window has been made.
void spl_slots_dlg_t::on_shown()
{
    fill_clss();
    refresh_slots();
    // The help that opens the first time shows over the filled grids.
    dlg2_t::on_shown();
}

void spl_cfg_fill(menu_t* mn)
{
    namespace p = spl_prep_dlg_cpp;
    const struct {
        int32_t v;
        const char16_t* key;
        bool on;
    } rows[] = {{spl_cfg_auto, u"s_auto_slots", auto_prep_spls != 0},
                {spl_cfg_bar_preps, u"s_act_bar_preps", act_bar_preps != 0}};
    for (const auto& r : rows) {
        li_t* it = mn->add_value_item(r.v, p::tn(r.key), nullptr);
        if (!it) continue;
        // The item is made a checked check item first; the mark is then taken away for an option
        // that is off.
        it->set_check(true);
        if (!r.on) it->flags &= ~lif_checked;
    }
}

// Any value other than the two options changes nothing, so a popup result that matches neither is
// harmless.
void spl_cfg_apply(int32_t value)
{
    if (value == spl_cfg_auto) auto_prep_spls = auto_prep_spls ? 0 : 1;
    if (value == spl_cfg_bar_preps) act_bar_preps = act_bar_preps ? 0 : 1;
}

void spl_slots_dlg_t::on_cfg()
{
    namespace p = spl_prep_dlg_cpp;
    menu_t* mn = ui_menu_begin(0, 320, 0);
    // Filled anew each time the menu opens, so the marks show the current options.
    spl_cfg_fill(mn);
    spl_cfg_apply(int32_t(mn->popup(cfg_btn, -1, mf_value)));
}

spl_slots_dlg_t* spl_slots_dlg_make(const Str& caption, int32_t dlg_flags, int32_t w, int32_t h, uint32_t style)
{
    auto d = std::make_unique<spl_slots_dlg_t>();
    rect_t r{0, 0, w, h};
    ui_setup_wnd(d.get(), style | ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    // An empty caption or zero flags leave the dialog's own defaults in place.
    if (!caption.empty()) d->title_text = caption;
    if (dlg_flags != 0) d->flags = dlg_flags;
    return ui_create_reg(std::move(d));
}

void prep_spls_dlg_run()
{
    namespace p = spl_prep_dlg_cpp;
    std::vector<unit_t*> casters;
    for (unit_t* u : plyr_pty().members) {
        // Empty party places and members without a preparing class are left out of the unit bar.
        if (!u || !u_has_prep_caster(*u)) continue;
        // Runs before the dialog opens, so the grids show what the automatic preparation leaves in
        // the slots.
        u_auto_prep_spls(*u);
        casters.push_back(u);
    }
    if (casters.empty()) {
        ui_notify(p::tn(u"s_no_slots_pc"), 0xFFF8F8EE, 19, 3);
        return;
    }
    // Made on the first run and reused later; the caster bar is refilled each time because the
    // party may have changed.
    if (!p::the_dlg) p::the_dlg = spl_slots_dlg_make(p::tn(u"s_prep_spls"), 1025, 1280, 800, 0x300000);
    spl_slots_dlg_t* d = p::the_dlg;
    u_bar_fill(d->units, casters);
    d->units->select(0);
    d->run_modal(0, 0);
    // Clears the unit set by fill_clss once the modal run is over, so it does not outlast the
    // dialog.
    screen_unit = nullptr;
}

// Null until the first run with a caster, and null again after the dialog is destroyed.
spl_slots_dlg_t* spl_slots_dlg() { return spl_prep_dlg_cpp::the_dlg; }
