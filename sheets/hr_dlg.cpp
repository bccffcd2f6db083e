// The house-rule dialog.
#include "sheets/hr_dlg.h"

#include "app/run_loop.h"
#include "app/tex.h"
#include "base/text_rec.h"
#include "rules/hr.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "gui/kept_dlg.h"

namespace hr_dlg_cpp {

// The one dialog (cleared when destroyed).
hr_dlg_t* the_dlg = nullptr;


// The rule row an item names, or none for headers and stale values.
hr_t* hr_row_of_item(const li_t* it)
{
    // The value is the hr_tbl index that refill stored, so it is checked against the table size
    // before use. Headers are added with value 0, so they resolve to row 0; they yield none as
    // long as that row has no variable or is hidden.
    if (!it || it->value < 0 || it->value >= static_cast<int32_t>(hr_tbl.size()))
        return nullptr;
    hr_t& r = hr_tbl[static_cast<size_t>(it->value)];
    return (r.var && r.hide == 0) ? &r : nullptr;
}

// Sets the check mark alone: the item keeps its check box when unmarked.
void hr_set_mark(li_t* it, bool on) { it->flags = on ? (it->flags | lif_checked) : (it->flags & ~lif_checked); }

}  // namespace hr_dlg_cpp

// Any nonzero mode allows edits whatever the count: mode 1 with 0 left gives true, mode 0 with 0
// left gives false.
bool hr_dlg_editable(int32_t mode, int32_t left) { return mode != 0 || left > 0; }

void hr_dlg_t::create()
{
    dlg2_t::create();
    dlg_help_key = Str(u"s_hr");
    list = ui_new_lv(client, nullptr, 0xC00000, 0, 0x11220);
    use_std_skin(list, 0);
    list->lay->gap_x = 10;
    list->lay->gap_y = 10;
    list->sel_mode = 2;
    list->focus_order = 1;
    def_btn = add_btn(u"ico/omr", Str(u"$s_hr_omr"), 0x4000);
    clr_btn = add_btn(u"ico/ogl", Str(u"$s_hr_ogl"), 0x4000);
    rst_btn = add_btn(u"ico/rst", Str(u"$s_hr_rst"), 0x4000);
    // Wide enough for the icon and a two-digit count on one line.
    mods_lbl = add_row_lbl(Str(), Str(), ws_dock_left, 96, nullptr);
}

void hr_dlg_t::on_show()
{
    dlg2_t::on_show();
    // The dialog object is kept between runs, so the list is rebuilt at each showing. This drops
    // marks left by a cancelled run and picks up the current mode and count.
    refill();
    const bool shown = hr_mods_left > 0 && hr_dlg_mode == 0;
    if (shown)
        mods_lbl->set_text(str_fmt(u"<t=$s_mods_left><ico=ico/modfs> %d</t>", hr_mods_left), true);
    mods_lbl->set_visible(shown);
}

void hr_dlg_t::refill()
{
    const bool editable = hr_dlg_editable(hr_dlg_mode, hr_mods_left);
    // The bit is cleared as well as set, because the same list serves later runs that may be
    // editable again.
    list->ex_style = editable ? (list->ex_style & ~lvs_checks_ro) : (list->ex_style | lvs_checks_ro);
    list->clear_quiet();
    for (size_t i = 0; i < hr_tbl.size(); ++i) {
        const hr_t& r = hr_tbl[i];
        if (!r.key || r.hide)
            continue;
        if (!r.var) {
            list->add_item(text_name(str_from_ansi(r.key).buf), Str(), nullptr, lif_hdr | lif_no_check, 0, nullptr,
                           nullptr);
            continue;
        }
        Str txt;
        hr_text(txt, r);
        uint32_t f = (*r.var ? lif_checked : 0u) | (editable ? 0u : lif_check_grey);
        // The value is the table index, not the list position, so skipped rows do not shift the
        // link back to hr_tbl.
        list->add_item(txt, Str(), nullptr, f, static_cast<int32_t>(i), nullptr, nullptr);
    }
    list->refresh();
}

// Only hr_op_changed can return true, at the first differing mark; the others walk the whole list
// and return false. Only hr_op_apply writes the variables, so the bulk buttons change marks alone
// and a cancel leaves the rules as they were.
bool hr_dlg_t::apply_checks(int32_t op)
{
    for (li_t* it : list->items) {
        hr_t* r = hr_dlg_cpp::hr_row_of_item(it);
        if (!r)
            continue;
        switch (op) {
        case hr_op_changed:
            // Both sides are compared as yes or no, so a variable holding 2 matches a set mark.
            if (it->checked() != (*r->var != 0))
                return true;
            break;
        case hr_op_apply: *r->var = it->checked() ? 1 : 0; break;
        case hr_op_revert: hr_dlg_cpp::hr_set_mark(it, *r->var != 0); break;
        case hr_op_defaults: hr_dlg_cpp::hr_set_mark(it, r->def != 0); break;
        case hr_op_clear: hr_dlg_cpp::hr_set_mark(it, false); break;
        default: break;
        }
    }
    return false;
}

bool hr_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_COMMAND && sender) {
        if (sender == rst_btn)
            apply_checks(hr_op_revert);
        else if (sender == def_btn)
            apply_checks(hr_op_defaults);
        else if (sender == clr_btn)
            apply_checks(hr_op_clear);
    }
    return lv_dsc_dlg_t::on_msg(m, sender);
}

void hr_dlg_t::update()
{
    lv_dsc_dlg_t::update();
    // Computed from the marks each time instead of kept as a flag, so a mark switched on and back
    // off counts as no change.
    const bool changed = apply_checks(hr_op_changed);
    rst_btn->enable(changed);
    if (ok_btn)
        ok_btn->enable(hr_dlg_mode != 0 || (changed && hr_mods_left > 0));
}

void hr_dlg_t::on_ok()
{
    // The variables must be written before the recalculation below, so that recalc can see the new
    // rules. A nonzero mode stops after this step: no unit is recalculated and no change is used
    // up.
    apply_checks(hr_op_apply);
    if (hr_dlg_mode != 0)
        return;
    for (unit_t* u : pc_list(pcl_party | pcl_reserve))
        u->recalc();
    if (hr_mods_left > 0)
        --hr_mods_left;
}

hr_dlg_t* hr_dlg_new(const Str& caption, int32_t dlg_flags, int32_t w, int32_t h, uint32_t style)
{
    auto d = std::make_unique<kept_dlg_t<hr_dlg_t>>(&hr_dlg_cpp::the_dlg);
    rect_t r{0, 0, w, h};
    ui_setup_wnd(d.get(), style, &ui_desktop_wnd(), &r, -1, 0, nullptr);
    if (!caption.empty())
        d->title_text = Str::copy(caption);
    if (dlg_flags)
        d->flags = dlg_flags;
    // Ownership moves to the registration here; callers get a plain pointer that they must not
    // delete.
    return ui_create_reg(std::move(d));
}

bool hr_dlg_run(int32_t mode)
{
    using namespace hr_dlg_cpp;
    hr_dlg_open = 1;
    if (!the_dlg)
        the_dlg = hr_dlg_new(text_name(u"s_hr"), df_ok_cancel, 1280, 800, 0x300000);
    // Set before run_modal, since on_show, update and on_ok read the mode while the dialog runs.
    hr_dlg_mode = mode;
    const int32_t r = the_dlg->run_modal(0, 0);
    hr_dlg_open = 0;
    return r == modal_ok;
}

hr_dlg_t* hr_dlg() { return hr_dlg_cpp::the_dlg; }
